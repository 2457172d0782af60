// Buttons of the form (configuration and clicks) and the enabling of the
// controls governed by a dependent value.

#include "EstiloControles.h"
#include "IComponentePresentadorMVP.h"
#include "ModoAnalisis.h"
#include "RegistroPlantilla.h"
#include "TMarcasControl.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "color_bgr.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "errors.h"
#include "field_binding.h"
#include "mem_dataset.h"
#include "user_interaction.h"
#include "widget_balloon_hint.h"

#include <QApplication>
#include <QStyle>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Maps the upper-case glyph names used by ConfigurarBoton to an icon; the two tables share their
// keys.
QIcon Glifo(const QString& nombre)
{
    static const QHash<QString, QString> tema = {{"AGREGAR", "list-add"},
                                                 {"MODIFICAR", "document-edit"},
                                                 {"ELIMINAR", "list-remove"},
                                                 {"AYUDARAPIDA", "help-contents"},
                                                 {"VISUALIZAR", "document-open"}};
    static const QHash<QString, QStyle::StandardPixmap> estilo = {{"AGREGAR", QStyle::SP_FileDialogNewFolder},
                                                                 {"MODIFICAR", QStyle::SP_FileDialogDetailedView},
                                                                 {"ELIMINAR", QStyle::SP_TrashIcon},
                                                                 {"AYUDARAPIDA", QStyle::SP_MessageBoxQuestion},
                                                                 {"VISUALIZAR", QStyle::SP_FileDialogContentsView}};
    // The desktop's icon theme when it has the glyph, else the style's own;
    // looked up once per glyph (the style reads image files).
    static QHash<QString, QIcon> cargados;
    // A cached name returns at once without asking the theme or the style again.
    if (const auto hallado = cargados.constFind(nombre); hallado != cargados.cend())
        return *hallado;
    QIcon icono = QIcon::fromTheme(tema.value(nombre));
    if (icono.isNull())
        icono = QApplication::style()->standardIcon(estilo.value(nombre));
    cargados.insert(nombre, icono);
    return icono;
}

// True only when the item's direct parent is an ABM grid composite.
bool EnGrillaABM(const TItemPuntoComponente& item)
{
    return dynamic_cast<TGrillaABMCompuesto*>(item.Padre().get()) != nullptr;
}

}  // namespace

// Sets a button from its TBoton item: text, tooltip, font, accessible name, enabled state, glyph,
// template size for help buttons, the read-only "view" form of an ABM add button, visibility and
// colour. It may run again on a reused button: the botonConectado mark keeps the click connection
// to one per button.
void TVistaFormulario::ConfigurarBoton(QPushButton& boton, TPanelContenedor& c, TItemPuntoComponente& a)
{
    auto& item = dynamic_cast<TBoton&>(a);
    const int tipo = item.BotonTipo();
    const bool soloLectura = item.SoloLectura();
    // A help button shows only its glyph: its title goes to the tooltip.
    const bool ayuda = tipo == 4;
    boton.setText(ayuda ? QString() : item.Titulo());
    // Other buttons take the first text of their ABM table list as tooltip; an empty list gives an
    // empty tooltip.
    boton.setToolTip(ayuda ? item.Titulo() : item.TablaABM().Textos().value(0));
    PonerFuente(boton, FuenteDeItem(a));
    // The copy is stripped of '&' so the mnemonic marker is not part of the accessible name.
    PonerNombreAccesible(boton, QString(item.Titulo()).remove(u'&'));
    boton.setEnabled(!soloLectura);
    if (item.MostrarImagen()) {
        // Slot 0 is empty so the button type indexes the table directly: 1 add, 2 modify, 3
        // delete, 4 help; other types get no glyph.
        static const char* const glifos[] = {"", "AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA"};
        if (tipo >= 1 && tipo <= 4)
            boton.setIcon(Glifo(QString::fromLatin1(glifos[tipo])));
        // The container is resized around the help button. Starting a row (alignment not 0) it
        // takes the button's width and the item's margin plus its height. Continuing a row it adds
        // the item's margin to the width and the previous sibling's margin (0 when none) to the
        // height: margin 4, previous margin 6 and a 24x24 button give 28x30.
        if (tipo == 4 && RegistroPlantilla.Activa && !item.IgnorarPlantilla()) {
            boton.resize(RegistroPlantilla.AnchoBotonAyuda, RegistroPlantilla.AltoBotonAyuda);
            if (a.Alineacion() != 0) {
                c.resize(boton.width(), a.Margen() + boton.height());
            } else {
                const PItem anterior = HermanoAnterior(a);
                c.resize(a.Margen() + boton.width(), (anterior ? anterior->Margen() : 0) + boton.height());
            }
        }
    }
    const bool enABM = EnGrillaABM(a);
    if (tipo == 1 && enABM && soloLectura_) {
        // Read-only: the add button opens the current row for reading.
        boton.setIcon(Glifo(QStringLiteral("VISUALIZAR")));
        boton.setText(QStringLiteral("&Ver formulario de la fila actual"));
        boton.setAccessibleName(QStringLiteral("Ver formulario de la fila actual"));
        const QRect g = boton.geometry();
        // The button grows 30 pixels to the left and 12 in height for its longer text, and stays
        // enabled though the view is read-only. For example x 100 and width 80 become x 70 and
        // width 110. The container's first control, when it is not this button, gives up the same
        // 30 pixels.
        boton.setGeometry(g.x() - 30, g.y(), g.width() + 30, g.height() + 12);
        boton.setEnabled(true);
        const QList<QWidget*> hijos = c.Controles();
        if (!hijos.isEmpty() && hijos.first() != &boton)
            hijos.first()->resize(hijos.first()->width() - 30, hijos.first()->height());
    }
    const bool enCompuesto = dynamic_cast<IComponenteCompuesto*>(a.Padre().get()) != nullptr;
    // In a read-only view the buttons of a composite are hidden, except add (now the view button)
    // and help; the flag is kept in the button's marks as well.
    const bool oculto = soloLectura_ && enCompuesto && tipo != 1 && tipo != 4;
    MarcasPara(&boton).oculto = oculto;
    boton.setVisible(!oculto);
    PonerColor(boton, QPalette::Button, item.BordePlano() ? colorFromBgr(0xF0F4F4) : QColor(0xF0, 0xF0, 0xF0));
    if (!MarcasPara(&boton).botonConectado) {
        MarcasPara(&boton).botonConectado = true;
        // The button is the sender, so the connection goes with it and the captured reference is
        // only used while the button lives.
        connect(&boton, &QPushButton::clicked, this, [this, &boton] { ClickBoton(&boton); });
    }
}

// Types 1 to 3 go to ClickBotonABM. Help (4) records the current button, raises the click event
// and shows the tooltip, the help title, in a balloon. Other types only raise the event. The event
// ID comes from the container's sheet, 0 without one. ESilentAbort ends the click quietly, EError
// is shown as a message, and anything else propagates.
void TVistaFormulario::ClickBoton(QPushButton* boton)
{
    auto* item = dynamic_cast<TBoton*>(ItemDeControl(boton));
    if (!item)
        return;
    auto* contenedor = ContenedorDe(boton);
    auto* hojaContenedor = contenedor ? HojaDe(contenedor->Item().get()) : nullptr;
    const int eventoID = hojaContenedor ? hojaContenedor->EventoID() : 0;
    try {
        switch (item->BotonTipo()) {
        case 1:
        case 2:
        case 3: ClickBotonABM(boton, *item); break;
        case 4:
            if (presentador_)
                presentador_->SetBotonActual(boton);
            if (eventos_.AlClickBoton)
                eventos_.AlClickBoton(item->Punto(), eventoID);
            globo_->show(boton->toolTip(), boton);
            break;
        default:
            if (eventos_.AlClickBoton)
                eventos_.AlClickBoton(item->Punto(), eventoID);
            break;
        }
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}

// The ABM source is found by the first table name among the presenter's modules; conFilas requires
// it to be active and not empty. The tables are copied before any handler runs, since the result
// handler may rebuild the form.
void TVistaFormulario::ClickBotonABM(QPushButton* boton, TBoton& item)
{
    auto* contenedor = ContenedorDe(boton);
    auto* hojaContenedor = contenedor ? HojaDe(contenedor->Item().get()) : nullptr;
    const int eventoID = hojaContenedor ? hojaContenedor->EventoID() : 0;
    // Copied: a handler of the window's result may rebuild the form.
    const QStringList tablas = item.TablaABM().Textos();
    const int punto = item.Punto();
    DataSource* fuente = presentador_ ? qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(
                                            presentador_->Modulos(), tablas.value(0)))
                                      : nullptr;
    MemDataset* datos = fuente ? fuente->dataset() : nullptr;
    const bool conFilas = datos && datos->isActive() && !datos->isEmpty();
    // The lambdas capture the locals by reference and are only called within this method.
    auto click = [&] {
        if (eventos_.AlClickBoton)
            eventos_.AlClickBoton(punto, eventoID);
    };
    auto abrir = [&](int indice, bool editable, bool transaccion, bool edicion) {
        if (presentador_)
            presentador_->AbrirPuntoModal(punto, &tablas, indice, editable, false, transaccion, edicion);
    };
    auto confirmar = [] {
        return showMessage(QStringLiteral("¿Está seguro que desea eliminar el registro seleccionado?"),
                           QStringLiteral("Confirmación"), MessageIcon::Question,
                           MessageButton::Yes | MessageButton::No) == MessageButton::Yes;
    };
    // Delete sets the current button in its own branch: in a grid before the click event, outside
    // a grid only after the user confirms.
    if (presentador_ && item.BotonTipo() != 3)
        presentador_->SetBotonActual(boton);

    if (auto* abm = dynamic_cast<TGrillaABMCompuesto*>(item.Padre().get())) {
        const bool transaccion = abm->Transaccion();
        const bool edicion = abm->Edicion();
        switch (item.BotonTipo()) {
        case 1:
            // In a read-only view, add opens the current row for reading, and only when there are
            // rows; the click event is raised in every case.
            if (soloLectura_) {
                if (conFilas)
                    abrir(0, false, transaccion, edicion);
            } else {
                abrir(1, true, transaccion, edicion);
            }
            click();
            break;
        case 2:
            if (conFilas)
                abrir(0, true, transaccion, edicion);
            click();
            break;
        case 3:
            if (presentador_)
                presentador_->SetBotonActual(boton);
            click();
            // The click event runs before the question, so handlers see it even when the user
            // answers no; without rows the question is not asked.
            if (conFilas && confirmar())
                datos->deleteRecord();
            break;
        }
        return;
    }
    // Outside an ABM grid, add and modify open without transaction or edition, and delete asks
    // first, raising the click event only after a yes.
    switch (item.BotonTipo()) {
    case 1: abrir(1, true, false, false); click(); break;
    case 2: abrir(0, true, false, false); click(); break;
    case 3:
        if (!confirmar())
            return;
        if (presentador_)
            presentador_->SetBotonActual(boton);
        click();
        if (datos && datos->isActive() && !datos->isEmpty())
            datos->deleteRecord();
        break;
    }
}

// Enables or disables every control of each container on the composite panel whose sheet's event
// ID is in ids. In a read-only view, buttons with text stay disabled; glyph-only buttons follow
// habilitar. When disabling with borrarDatos, text controls bound to a non-null field have it
// cleared. A dataset this call puts into edit is posted at the end. The wait cursor and the update
// lock are released on both the normal and the exception path.
bool TVistaFormulario::ActivarControles(const TIDs& ids, bool habilitar, bool borrarDatos)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* formulario = Formulario();
    // Not while an ancestor is locked (a build): the form would stay dark.
    const bool actualizaciones = formulario && formulario->updatesEnabled();
    if (actualizaciones)
        formulario->setUpdatesEnabled(false);
    // Guarded pointers, so a dataset deleted meanwhile is skipped at posting.
    QList<QPointer<MemDataset>> editados;
    auto terminar = [&] {
        for (const auto& datos : editados) {
            // Only datasets that this call put into edit are posted; a dataset already editing is
            // left as it was.
            if (datos && datos->isEditing())
                datos->post();
        }
        QGuiApplication::restoreOverrideCursor();
        if (formulario && actualizaciones)
            formulario->setUpdatesEnabled(true);
    };
    try {
        // Only the containers placed directly on the composite panel are visited.
        for (auto* contenedor : panelCompuesto_->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
            auto* hoja = HojaDe(contenedor->Item().get());
            if (!hoja || !ids.Contiene(hoja->EventoID()))
                continue;
            for (QWidget* control : contenedor->Controles()) {
                if (auto* boton = qobject_cast<QPushButton*>(control)) {
                    boton->setEnabled(soloLectura_ && !boton->text().isEmpty() ? false : habilitar);
                    continue;
                }
                const bool texto = qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control);
                FieldBinding* enlace = FieldBinding::of(control);
                Field* campo = enlace ? enlace->field() : nullptr;
                if (borrarDatos && !habilitar && texto && campo && !campo->isNull()) {
                    MemDataset& datos = campo->dataset();
                    if (!datos.isEditing()) {
                        datos.edit();
                        editados.append(&datos);
                    }
                    campo->clear();
                }
                control->setEnabled(habilitar);
            }
        }
    } catch (...) {
        terminar();
        throw;
    }
    terminar();
    return true;
}
