/*
 * Builds the record navigator panel: an optional new and delete pair, a labelled combo listing the
 * values of the item's field across all rows, and four auto-repeat buttons that step the data set.
 * Configurar runs once, building the controls and binding the data source found by the table of
 * the item's sheet. SetFuente connects the source's data and active-state signals to
 * ActualizarEstado, which enables the buttons by row position and refills the combo. ElegirEntrada
 * moves the data set to the chosen value, and llenando_ keeps refills from reaching it.
 */
#include "TPanelNavegador.h"

#include "IComponentePresentadorMVP.h"
#include "IVistaFormulario.h"
#include "ModoAnalisis.h"
#include "color_bgr.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "mem_dataset.h"
#include "user_interaction.h"

#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* BotonRepeticion(QWidget* padre, const QString& nombre, QStyle::StandardPixmap icono,
                             const QString& accesible)
{
    auto* boton = new QToolButton(padre);
    boton->setObjectName(nombre);
    // Auto-repeat keeps stepping while a button is held; the accessible name also serves as its
    // tooltip.
    boton->setAutoRepeat(true);
    boton->setIcon(padre->style()->standardIcon(icono));
    boton->setAccessibleName(accesible);
    boton->setToolTip(accesible);
    return boton;
}

}  // namespace

TPanelNavegador::TPanelNavegador(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

void TPanelNavegador::Configurar(TItemPuntoComponente* item, IVistaFormulario* vista)
{
    // A second call is ignored, so the controls are built only once.
    if (item_)
        return;
    item_ = item;
    auto* propiedades = dynamic_cast<INavegadorABMPropiedades*>(item);
    // The new and delete buttons exist only when the item implements INavegadorABMPropiedades and
    // asks for them.
    CrearControles(propiedades && propiedades->MostrarABM());
    auto* hoja = HojaDe(item);
    // In analysis mode, or without a sheet, view or presenter, no source is bound and the stepping
    // buttons do nothing.
    if (!ModoAnalisis && hoja && vista && vista->Presentador()) {
        SetFuente(qobject_cast<DataSource*>(
            edfDBFunciones::BuscarComponente(vista->Presentador()->Modulos(), hoja->Tabla())));
    }
}

void TPanelNavegador::CrearControles(bool conABM)
{
    // With both buttons 75 wide: new spans 3 to 77, delete 80 to 154, and the label starts at 154
    // + 1 + 8 = 163.
    int x = 3;
    if (conABM) {
        nueva_ = new QPushButton(QStringLiteral("&Nueva"), this);
        nueva_->setAccessibleName(QStringLiteral("Nueva"));
        nueva_->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
        // At least 75 pixels wide, wider when text and icon need it.
        nueva_->setGeometry(3, 2, std::max(75, nueva_->sizeHint().width()), 25);
        eliminar_ = new QPushButton(QStringLiteral("&Eliminar"), this);
        eliminar_->setAccessibleName(QStringLiteral("Eliminar"));
        eliminar_->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
        eliminar_->setGeometry(nueva_->geometry().right() + 1 + 2, 2, std::max(75, eliminar_->sizeHint().width()), 25);
        x = eliminar_->geometry().right() + 1 + 8;
    }
    etiqueta_ = new QLabel(QStringLiteral("&Ficha:"), this);
    etiqueta_->adjustSize();
    etiqueta_->move(x, 9);
    lista_ = new QComboBox(this);
    lista_->setAccessibleName(QStringLiteral("Ficha"));
    lista_->setGeometry(etiqueta_->geometry().right() + 1 + 2, 5, 200, 22);
    // The buddy lets the label's mnemonic focus the combo.
    etiqueta_->setBuddy(lista_);
    // activated fires only on user picks; ElegirEntrada also checks llenando_.
    connect(lista_, &QComboBox::activated, this, &TPanelNavegador::ElegirEntrada);
    primero_ = BotonRepeticion(this, QStringLiteral("PRIMERO"), QStyle::SP_MediaSkipBackward, QStringLiteral("Primera"));
    anterior_ = BotonRepeticion(this, QStringLiteral("ANTERIOR"), QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"));
    siguiente_ = BotonRepeticion(this, QStringLiteral("SIGUIENTE"), QStyle::SP_MediaSeekForward, QStringLiteral("Siguiente"));
    ultimo_ = BotonRepeticion(this, QStringLiteral("ULTIMO"), QStyle::SP_MediaSkipForward, QStringLiteral("Última"));
    int izquierda = lista_->geometry().right() + 1 + 6;
    for (QToolButton* boton : {primero_, anterior_, siguiente_, ultimo_}) {
        boton->setGeometry(izquierda, 4, 24, 22);
        izquierda = boton->geometry().right() + 1 + 1;
    }
    // Builds one slot per data-set step; it does nothing while no source is bound or its data set
    // is inactive.
    auto mover = [this](void (MemDataset::*paso)()) {
        return [this, paso] {
            if (fuente_ && fuente_->dataset() && fuente_->dataset()->isActive())
                (fuente_->dataset()->*paso)();
        };
    };
    connect(primero_, &QToolButton::clicked, this, mover(&MemDataset::first));
    connect(anterior_, &QToolButton::clicked, this, mover(&MemDataset::prior));
    connect(siguiente_, &QToolButton::clicked, this, mover(&MemDataset::next));
    connect(ultimo_, &QToolButton::clicked, this, mover(&MemDataset::last));
}

QString TPanelNavegador::Campo() const
{
    auto* hoja = HojaDe(item_);
    return hoja ? hoja->Campo() : QString();
}

void TPanelNavegador::SetFuente(DataSource* fuente)
{
    // The same source again is a no-op; the old one is disconnected from all this panel's slots
    // first.
    if (fuente == fuente_)
        return;
    if (fuente_)
        fuente_->disconnect(this);
    fuente_ = fuente;
    if (fuente_) {
        connect(fuente_, &DataSource::dataChanged, this, [this](Field*) { ActualizarEstado(); });
        connect(fuente_, &DataSource::activeChanged, this, [this] { ActualizarEstado(); });
    }
    // Runs once so the controls match the new source, null included.
    ActualizarEstado();
}

void TPanelNavegador::ActualizarEstado()
{
    MemDataset* datos = fuente_ ? fuente_->dataset() : nullptr;
    const bool activo = datos && datos->isActive();
    const bool vacio = !activo || datos->isEmpty();
    if (primero_) {
        // recNo is taken as zero-based: with 5 rows, row 0 disables first and previous, row 4
        // disables next and last.
        const bool alInicio = !activo || datos->recNo() <= 0;
        const bool alFinal = !activo || datos->recNo() >= datos->recordCount() - 1;
        primero_->setEnabled(!alInicio);
        anterior_->setEnabled(!alInicio);
        siguiente_->setEnabled(!alFinal);
        ultimo_->setEnabled(!alFinal);
    }
    // An inactive data set leaves the combo's entries as they are; it is disabled below.
    if (lista_ && activo) {
        // The entries are the rows' values of the item's field.
        llenando_ = true;
        lista_->clear();
        Field* campo = datos->findField(Campo());
        if (campo) {
            for (int fila = 0; fila < datos->recordCount(); ++fila)
                lista_->addItem(Field::toText(datos->valueAt(fila, campo->index())));
            if (!vacio)
                lista_->setCurrentIndex(lista_->findText(campo->asString()));
        }
        llenando_ = false;
    }
    if (eliminar_)
        eliminar_->setEnabled(!vacio);
    if (etiqueta_)
        etiqueta_->setEnabled(!vacio);
    if (lista_)
        lista_->setEnabled(!vacio);
}

void TPanelNavegador::ElegirEntrada(int indice)
{
    MemDataset* datos = fuente_ ? fuente_->dataset() : nullptr;
    if (llenando_ || !datos || !datos->isActive())
        return;
    // Looks up the row by the field's name and the chosen text; a failure only shows an error
    // message.
    if (!datos->locate(Campo(), lista_->itemText(indice))) {
        showMessage(QStringLiteral("No se pudo encontrar la ficha seleccionada. Si el problema persiste, "
                                   "contáctese con el administrador."),
                    QStringLiteral("Error"), MessageIcon::Error);
    }
}

void TPanelNavegador::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    QLinearGradient degradado(0, 0, 0, height());
    degradado.setColorAt(0, colorFromBgr(0xF7E1CE));
    degradado.setColorAt(1, colorFromBgr(0xE9AF7C));
    p.fillRect(rect(), degradado);
    // The painter is ended before QFrame paints, so its box border is drawn over the gradient.
    p.end();
    QFrame::paintEvent(event);
}
