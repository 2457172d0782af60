/*
 * Paints and edits one cell of a table of components. Configurar reads the item once: a title item
 * makes a title cell (tipo 0); any other item makes a field cell (tipo 1) with its calculated and
 * total flags, the field name after the '$' and the data source found among the modules. Formato
 * and TextoMostrado read the active dataset's field at each paint, and ColorPincel picks the
 * background from the kind, the flags and the hover state. A click on an editable field cell shows
 * a sibling QLineEdit over the cell, made at the first click, and the event filter hides it again
 * when it loses focus. While Configurar runs, actualizando_ is above zero and repaints are held
 * back.
 */
#include "TvfCelda.h"

#include "EstiloControles.h"
#include "ModoAnalisis.h"
#include "RegistroPlantilla.h"
#include "color_bgr.h"
#include "data_controls.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "mem_dataset.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
// Shared by every cell and never reset, so each inner edit gets a distinct object name.
int contadorCuadros = 0;
}

// A null value gives an empty text whatever the format, so an empty field never shows "$ 0.00" or
// "0".
QString TextoCelda(const QVariant& valor, TFormatoCelda formato)
{
    if (valor.isNull())
        return {};
    switch (formato) {
    case TFormatoCelda::Moneda: return QStringLiteral("$ ") + QString::number(valor.toDouble(), 'f', 2);
    case TFormatoCelda::Real: {
        // "#0.##": at most two decimals, no trailing zeros.
        QString texto = QString::number(valor.toDouble(), 'f', 2);
        // The dot check stops the trimming once the fraction is gone: 3.50 gives "3.50", then
        // "3.5"; 100.00 gives "100.0", "100." and then "100", where the loop stops instead of
        // eating the integer zeros.
        while (texto.contains(u'.') && (texto.endsWith(u'0') || texto.endsWith(u'.')))
            texto.chop(1);
        return texto;
    }
    case TFormatoCelda::Entero: return QString::number(valor.toLongLong());
    case TFormatoCelda::Texto: break;
    }
    // Texto, and any value not handled above, is written as the variant's own text.
    return valor.toString();
}

Qt::Alignment AlineacionCelda(TFormatoCelda formato)
{
    return (formato == TFormatoCelda::Texto ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

TvfCelda::TvfCelda(QWidget* parent) : QWidget(parent) {}

QLineEdit* TvfCelda::Editor()
{
    // An edit that already exists is returned even if the cell has since become non-editable
    // (Configurar hides it then); a non-editable cell without one gets null.
    if (interno_ || !editable_)
        return interno_;
    // The edit is made in the cell's parent, not in the cell, so it shares the cell's coordinate
    // space and Click can give it the cell's geometry.
    interno_ = new QLineEdit(parentWidget());
    interno_->setObjectName(QStringLiteral("CuadroInterno%1").arg(++contadorCuadros));
    interno_->setGeometry(0, 0, 1, 1);
    interno_->hide();
    interno_->installEventFilter(this);
    // The parent owns and may delete the edit; clearing the pointer makes the next Editor call
    // build a new one.
    connect(interno_, &QObject::destroyed, this, [this] { interno_ = nullptr; });
    bindLineEdit(interno_, fuente_, campo_);
    interno_->setAccessibleName(nombreEditor_);
    if (prepararEditor_)
        prepararEditor_(*interno_);
    return interno_;
}

void TvfCelda::Configurar(TItemPuntoComponente* item, const QList<QObject*>& modulos)
{
    // Nested calls are counted, and only the outermost one repaints at the end, so the flags and
    // source are never painted half-set.
    ++actualizando_;
    item_ = item;
    if (dynamic_cast<THojaTitulo*>(item)) {
        tipo_ = 0;
    } else {
        tipo_ = 1;
        auto* hoja = HojaDe(item);
        auto* cuadro = dynamic_cast<IHojaCuadroPropiedades*>(item);
        const QString campo = hoja ? hoja->Campo() : QString();
        // The check on the name ignores case: a field "Calc$Importe" is calculated even without
        // the property, and its field name becomes "Importe".
        calculado_ = (cuadro && cuadro->Calculado()) || campo.toLower().contains(u"calc$");
        total_ = (cuadro && cuadro->Autollenado()) || (hoja && hoja->SoloLectura()) ||
                 campo.toLower().contains(u"total$");
        setCursor(calculado_ || total_ ? Qt::ArrowCursor : Qt::IBeamCursor);
        const int dolar = campo.indexOf(u'$');
        // Only the text after the first '$' names the field: "Pedidos$Precio" gives "Precio"; a
        // name without '$' is used whole.
        campo_ = dolar >= 0 ? campo.mid(dolar + 1) : campo;
        fuente_ = hoja ? qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, hoja->Tabla()))
                       : nullptr;
        if (fuente_)
            connect(fuente_, &DataSource::dataChanged, this, [this](Field*) {
                // Changes that arrive while a configuration is in progress are not painted; the
                // final update in Configurar covers them.
                if (actualizando_ == 0)
                    update();
            });
        editable_ = !calculado_ && !total_;
        if (interno_ && !editable_)
            interno_->hide();
        // A description that only repeats the table names nothing.
        const bool descrita = hoja && !hoja->Descripcion().isEmpty() && hoja->Descripcion() != hoja->Tabla();
        // A description that equals the table name falls back to the bare field name.
        nombreEditor_ = descrita ? hoja->Descripcion() : campo_;
    }
    if (--actualizando_ == 0)
        update();
}

// Never yields Moneda: an inactive dataset, a missing source or an unknown field gives Texto, an
// integer field Entero and a float field Real.
TFormatoCelda TvfCelda::Formato() const
{
    MemDataset* datos = fuente_ ? fuente_->dataset() : nullptr;
    Field* campo = datos && datos->isActive() ? datos->findField(campo_) : nullptr;
    if (!campo)
        return TFormatoCelda::Texto;
    switch (campo->type()) {
    case FieldType::Integer: return TFormatoCelda::Entero;
    case FieldType::Float: return TFormatoCelda::Real;
    default: return TFormatoCelda::Texto;
    }
}

QString TvfCelda::TextoMostrado() const
{
    MemDataset* datos = fuente_ ? fuente_->dataset() : nullptr;
    Field* campo = datos && datos->isActive() ? datos->findField(campo_) : nullptr;
    if (!campo)
        return {};
    const TFormatoCelda formato = Formato();
    // Text fields keep the field's own string form; numeric fields go through TextoCelda, so a
    // float of 12.50 shows as "12.5".
    return formato == TFormatoCelda::Texto ? campo->asString() : TextoCelda(campo->value(), formato);
}

QColor TvfCelda::ColorPincel() const
{
    auto* hoja = HojaDe(item_);
    // Field cells choose in this order: calculated, then total, then hover, then the plain
    // background, so a calculated cell never shows the hover colour.
    if (tipo_ == 1)
        return colorFromBgr(calculado_ ? 0xD8E9EC : total_ ? 0xE7F3F4 : hover_ ? 0xF0F4FB : 0xFFFFFF);
    if (hover_)
        return colorFromBgr(0xC8DBE6);
    // Title cells: hover comes first; with an active template they take the template's background
    // unless the item ignores the template.
    if (RegistroPlantilla.Activa)
        return colorFromBgr(hoja && hoja->IgnorarPlantilla() ? 0xD8E9EC : RegistroPlantilla.ColorFondo);
    return colorFromBgr(0xD8E9EC);
}

void TvfCelda::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor colorTexto = Qt::black;
    const QFont fuente = item_ ? FuenteDeItem(*item_, &colorTexto) : font();
    if (!isEnabled())
        colorTexto = Qt::gray;
    p.fillRect(rect(), ColorPincel());
    p.setPen(colorFromBgr(0xC49D84));
    // The border is drawn one pixel in from the right and bottom so it falls inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(fuente);
    p.setPen(colorTexto);
    const QRect texto = rect().adjusted(1, 3, -1, 0);
    // Title cells wrap the caption from the top left, inset 1 pixel on the sides and 3 from the
    // top, and draw no field text.
    if (tipo_ == 0) {
        auto* titulo = dynamic_cast<IHojaTituloPropiedades*>(item_);
        QString caption = titulo ? titulo->Titulo() : QString();
        p.drawText(texto, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, caption);
        return;
    }
    p.drawText(QRect(rect().left() + 4, rect().top(), width() - 8, height()), AlineacionCelda(Formato()),
               TextoMostrado());
}

void TvfCelda::Click()
{
    // Title cells and the analysis mode never open an edit.
    if (ModoAnalisis || tipo_ != 1)
        return;
    QLineEdit* editor = Editor();
    if (!editor)
        return;
    // The cell's geometry fits because the edit lives in the same parent; raise keeps it above the
    // cell.
    editor->setGeometry(geometry());
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
}

void TvfCelda::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    Click();
}

void TvfCelda::enterEvent(QEnterEvent*)
{
    hover_ = true;
    if (actualizando_ == 0)
        update();
}

void TvfCelda::leaveEvent(QEvent*)
{
    hover_ = false;
    if (actualizando_ == 0)
        update();
}

bool TvfCelda::eventFilter(QObject* objeto, QEvent* evento)
{
    // Losing focus hides the edit and repaints the cell so the written value shows; every event,
    // this one included, still goes on to the base filter.
    if (objeto == interno_ && evento->type() == QEvent::FocusOut) {
        static_cast<QWidget*>(objeto)->hide();
        update();
    }
    return QWidget::eventFilter(objeto, evento);
}
