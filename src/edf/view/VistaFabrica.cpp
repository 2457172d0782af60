// The control factory of the view: which control an item gets, its
// read-only state, and the configuration of each kind of control.

#include "EstiloControles.h"
#include "IComponentePresentadorMVP.h"
#include "ModoAnalisis.h"
#include "PuntoDeItem.h"
#include "RegistroPlantilla.h"
#include "TBotonAjustado.h"
#include "TIconoSeleccion.h"
#include "TArchivoEDF.h"
#include "TManejadorEntrada.h"
#include "TMarcasControl.h"
#include "TPanelContenedor.h"
#include "TPanelNavegador.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "TvfCelda.h"
#include "color_bgr.h"
#include "data_controls.h"
#include "data_grid.h"
#include "data_source.h"
#include "date_edit.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "lookup_list_model.h"
#include "mem_dataset.h"
#include "radio_group.h"
#include "user_interaction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <typeindex>
#include <unordered_map>

namespace {

using C = TClaseControl;

// The four colours paint the base of edit controls: white for an editable field, kCalculado for a
// calculated box, and kSoloLectura for a read-only or auto-filled one. kDeshabilitado is the
// second colour passed to every ColorearControl call in this file.
const QColor kBlanco = Qt::white;
const QColor kCalculado = colorFromBgr(0xD8E9EC);
const QColor kSoloLectura = colorFromBgr(0xE7F3F4);
const QColor kDeshabilitado = ColorBaseDeshabilitada();

// This is a function-local static, so the registry is built on its first use rather than at
// program start. RegistrarMarco fills it and OlvidarMarcos empties it. NuevoControl and
// CrearMarcoAcoplado look up the key "T" plus the container's Frame().
QHash<QString, TVistaFormulario::TFabricaMarco>& Marcos()
{
    static QHash<QString, TVistaFormulario::TFabricaMarco> marcos;
    return marcos;
}

// CrearControl and Configurar later switch on TManejadorEntrada::Clase. A control that is not made
// here must therefore record its class itself, as both frame paths do.
template <class W>
W* Nuevo(QWidget* padre, C clase)
{
    auto* w = new W(padre);
    TManejadorEntrada::SetClase(w, clase);
    return w;
}

// The leaf class that decides an item's control, most derived first.
enum class THoja {
    Boton,
    Separador,
    Navegador,
    Contenedora,
    CuadroSeleccion,
    Lookup,
    Titulo,
    Cuadro,
    Lista,
    Casilla,
    Opciones,
    Grilla,
    Otra,
};

// The first cast that matches wins. An item whose class derives from several leaf classes gets the
// earliest one in this list, so reordering these tests changes the control such items receive.
THoja FormaSinMemoria(const TItemPuntoComponente& item)
{
    if (dynamic_cast<const TBoton*>(&item))
        return THoja::Boton;
    if (dynamic_cast<const TSeparador*>(&item))
        return THoja::Separador;
    if (dynamic_cast<const TNavegadorABM*>(&item))
        return THoja::Navegador;
    if (dynamic_cast<const THojaContenedora*>(&item))
        return THoja::Contenedora;
    if (dynamic_cast<const THojaCuadroSeleccion*>(&item))
        return THoja::CuadroSeleccion;
    if (dynamic_cast<const THojaListaDesplegableLookup*>(&item))
        return THoja::Lookup;
    if (dynamic_cast<const THojaTitulo*>(&item))
        return THoja::Titulo;
    if (dynamic_cast<const THojaCuadro*>(&item))
        return THoja::Cuadro;
    if (dynamic_cast<const THojaListaDesplegable*>(&item))
        return THoja::Lista;
    if (dynamic_cast<const THojaCasillaVerificacion*>(&item))
        return THoja::Casilla;
    if (dynamic_cast<const THojaListaOpciones*>(&item))
        return THoja::Opciones;
    if (dynamic_cast<const THojaGrilla*>(&item))
        return THoja::Grilla;
    return THoja::Otra;
}

// The answer depends only on the item's class: the chain of casts (about a
// thousand instructions each through the virtual bases) runs once per class.
THoja FormaDe(const TItemPuntoComponente& item)
{
    // The cache is keyed by the item's dynamic type. The first item of a class runs the cast chain
    // and stores the result, and emplace hands back that stored value. Later items of the same
    // class are answered from the map alone.
    static std::unordered_map<std::type_index, THoja> formas;
    const std::type_index clase(typeid(item));
    const auto it = formas.find(clase);
    if (it != formas.end())
        return it->second;
    return formas.emplace(clase, FormaSinMemoria(item)).first->second;
}

bool PadreEsGrillaComponentes(const TItemPuntoComponente& item)
{
    // A null parent gives false, since a dynamic_cast of a null pointer yields null.
    return dynamic_cast<TGrillaComponentes*>(item.Padre().get()) != nullptr;
}

bool EsPrimerHijo(const TItemPuntoComponente& item)
{
    const PCompuesto padre = item.Padre();
    // The check compares identity, not equality. A missing parent or a parent with no children
    // gives false.
    return padre && padre->CantidadHijos() > 0 && padre->Hijo(0).get() == &item;
}

// With Alineacion 1 the row margin is the item's own. Otherwise the margin is taken from the
// previous sibling, falling back to the item's own when there is none. Configurar sizes containers
// as this margin plus the control's height plus a small gap.
int MargenDeFila(TItemPuntoComponente& a)
{
    if (a.Alineacion() == 1)
        return a.Margen();
    const PItem anterior = HermanoAnterior(a);
    return anterior ? anterior->Margen() : a.Margen();
}

}  // namespace

void TVistaFormulario::RegistrarMarco(const QString& clase, TFabricaMarco fabrica)
{
    // insert replaces any factory already registered under the same class name.
    Marcos().insert(clase, std::move(fabrica));
}

void TVistaFormulario::OlvidarMarcos()
{
    // Until factories are registered again, container items get no control from NuevoControl, and
    // CrearMarcoAcoplado shows its error message.
    Marcos().clear();
}

// ------------------------------------------------------------ factory

QWidget* TVistaFormulario::NuevoControl(TPanelContenedor* c, const PItem& itemP)
{
    // The kind of control comes from the item's leaf class. A few kinds also look at the parent (a
    // component grid turns titles and boxes into cells), the height, or the field type. A null
    // return means no control: an unknown class, analysis mode, an unregistered frame or a missing
    // list field.
    TItemPuntoComponente& item = *itemP;
    QWidget* const padre = c->Anfitrion();  // the container's widget, or the panel it lies on
    controlNuevo_ = true;
    // Without a presenter the module list is empty, and the fuente lambda searches that empty
    // list.
    const edfDBFunciones::TModulos modulos = presentador_ ? presentador_->Modulos() : edfDBFunciones::TModulos{};
    auto fuente = [&](const QString& nombre) {
        return qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, nombre));
    };
    switch (FormaDe(item)) {
    case THoja::Boton:
        return Nuevo<TBotonAjustado>(padre, C::Boton);
    case THoja::Separador: {
        auto* linea = Nuevo<QFrame>(padre, C::Separador);
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        return linea;
    }
    case THoja::Navegador:
        return Nuevo<TPanelNavegador>(padre, C::Navegador);
    case THoja::Contenedora: {
        if (ModoAnalisis)
            return nullptr;
        auto& contenedora = dynamic_cast<THojaContenedora&>(item);
        // For example, Frame() returning "Clientes" looks up the factory registered as
        // "TClientes".
        const auto fabrica = Marcos().value(QStringLiteral("T") + contenedora.Frame());
        if (!fabrica)
            return nullptr;
        // The factory is called directly rather than through Nuevo, so the class is recorded on
        // the line after.
        QWidget* marco = fabrica(padre);
        TManejadorEntrada::SetClase(marco, C::Marco);
        return marco;
    }
    case THoja::CuadroSeleccion:
        return Nuevo<QLineEdit>(padre, C::CuadroSeleccion);
    case THoja::Lookup:
        return Nuevo<QComboBox>(padre, C::Lookup);
    case THoja::Titulo:
        if (PadreEsGrillaComponentes(item))
            return Nuevo<TvfCelda>(padre, C::Celda);
        return Nuevo<QLabel>(padre, C::Etiqueta);
    case THoja::Cuadro:
        if (PadreEsGrillaComponentes(item))
            return Nuevo<TvfCelda>(padre, C::Celda);
        // The height picks the text control: Alto 30 gives a one-line QLineEdit, and Alto 31 gives
        // a QPlainTextEdit memo. CrearControl uses the same threshold of 31 to replace a reused
        // box.
        if (item.Alto() < 31)
            return Nuevo<QLineEdit>(padre, C::Cuadro);
        return Nuevo<QPlainTextEdit>(padre, C::Memo);
    case THoja::Lista:
        // When the list's table resolves to a source, the field decides. A field missing from the
        // dataset, or a source without a dataset, gives no control, and a Date field gives a date
        // editor. With no source found the item falls through to a plain combo box.
        if (DataSource* ds = fuente(item.PropiedadesHoja()->Tabla())) {
            Field* campo = ds->dataset() ? ds->dataset()->findField(item.PropiedadesHoja()->Campo()) : nullptr;
            if (!campo)
                return nullptr;
            if (campo->type() == FieldType::Date)
                return Nuevo<NullableDateEdit>(padre, C::Fecha);
        }
        return Nuevo<QComboBox>(padre, C::Lista);
    case THoja::Casilla:
        return Nuevo<QCheckBox>(padre, C::Casilla);
    case THoja::Opciones:
        return Nuevo<RadioGroup>(padre, C::Opciones);
    case THoja::Grilla:
        return Nuevo<DataGrid>(padre, C::Grilla);
    case THoja::Otra:
        break;
    }
    return nullptr;
}

bool TVistaFormulario::CrearMarcoAcoplado(const PItem& item)
{
    // The item must be a THojaContenedora, because the cast result is dereferenced without a
    // check.
    auto* contenedora = dynamic_cast<THojaContenedora*>(item.get());
    const auto fabrica = Marcos().value(QStringLiteral("T") + contenedora->Frame());
    if (!fabrica) {
        showMessage(QStringLiteral("No se pudo cargar un contenedor asociado a este formulario. Si el problema "
                                   "persiste, contáctese con el administrador para solucionar el problema."),
                    QStringLiteral("Error"), MessageIcon::Error);
        return false;
    }
    // The frame docks at the top of the scroll box, below whatever is already docked there. It is
    // placed at the current top margin, with full width and a height equal to the larger of the
    // item height and the size hint. The margin then grows by that height: a top margin of 40,
    // Alto 100 and a hint of 120 place the frame at y 40 with height 120, and the new margin is
    // 160.
    QWidget* marco = fabrica(scroll_);
    TManejadorEntrada::SetClase(marco, C::Marco);
    AsignarItemAControl(marco, item.get());
    const QMargins margenes = scroll_->Margenes();
    const int alto = std::max(item->Alto(), marco->sizeHint().height());
    marco->setGeometry(0, margenes.top(), scroll_->width(), alto);
    scroll_->SetMargenes(QMargins(0, margenes.top() + alto, 0, 0));
    if (presentador_) {
        // The DataSource property is set only when there is a presenter and the item's table
        // resolves to a component.
        if (QObject* ds = edfDBFunciones::BuscarComponente(presentador_->Modulos(), item->PropiedadesHoja()->Tabla()))
            marco->setProperty("DataSource", QVariant::fromValue(ds));
    }
    marco->show();
    // The frame is recorded in registro_ under the item's Linea, as the Marco case of Configurar
    // does for frames placed in containers.
    registro_.Agregar(item->Linea(), marco);
    return true;
}

QWidget* TVistaFormulario::CrearControl(TPanelContenedor* c, const PItem& item, const TRectangulo& entrada,
                                        TRectangulo& salida, QWidget* existente)
{
    // salida starts as the input rectangle, so a null return leaves the input rectangle in place.
    salida = entrada;
    QWidget* control = existente;
    // An existing control is kept unless its text-box kind no longer fits the height. A Cuadro
    // whose item grows to 31 becomes a Memo, and a Memo whose item shrinks below 31 becomes a
    // Cuadro.
    if (existente) {
        const C clase = TManejadorEntrada::Clase(existente);
        if ((clase == C::Cuadro && item->Alto() >= 31) || (clase == C::Memo && item->Alto() < 31)) {
            // The kind of text box changed with its height: a new control
            // takes the old one's place.
            delete existente;
            control = NuevoControl(c, item);
        }
    } else {
        control = NuevoControl(c, item);
    }
    if (!control) {
        // For a container item with no control, the container shows a placeholder that carries the
        // frame name. Other items just return null.
        if (auto* contenedora = dynamic_cast<THojaContenedora*>(item.get()))
            c->SetMarcadorLugar(true, contenedora->Frame());
        return nullptr;
    }
    const bool sinTablas = presentador_ && presentador_->SinTablas();
    // A navigator is docked at the top of the scroll box when it is its parent's first child, or
    // when the presenter reports no tables. It is docked like a frame: placed at the current top
    // margin, which then grows by Alto. For example, a margin of 0 and Alto 28 give y 0 and a new
    // margin of 28. Once the navigator is already parented to scroll_, later calls return it
    // unchanged and unconfigured.
    if (auto* navegador = qobject_cast<TPanelNavegador*>(control);
        navegador && (EsPrimerHijo(*item) || sinTablas)) {
        if (navegador->parentWidget() != scroll_) {
            c->SoltarControl(navegador);
            navegador->setParent(scroll_);
            const int arriba = scroll_->Margenes().top();
            navegador->setGeometry(0, arriba, scroll_->width(), item->Alto());
            scroll_->SetMargenes(QMargins(0, arriba + item->Alto(), 0, 0));
            AsignarItemAControl(navegador, item.get());
            navegador->Configurar(item.get(), this);
            navegador->show();
            registro_.Agregar(item->Linea(), navegador);
        }
        return navegador;
    }
    // The control joins the container first, because ColocarHoja, Configurar and GeometriaDe place
    // and measure it through c.
    c->AgregarControl(control);
    // A resize moves and sizes the controls it finds; a control made now
    // (or in another mode) is configured whole, its read-only state too.
    const bool soloUbicar = control == existente && modo_ == 3;
    if (!soloUbicar && item->PropiedadesHoja())
        AplicarSoloLectura(*item);
    ColocarHoja(*control, *item, entrada);
    Configurar(*control, *c, *item, soloUbicar);
    // The output rectangle is read after Configurar, which may have resized the control or the
    // container.
    salida = TRectangulo::De(c->GeometriaDe(*control));
    const TMarcasControl* marcas = MarcasDe(control);
    // A hidden control is shown unless its marks say it was hidden by itself or by its container.
    // A control with no marks is always shown.
    if (control->isHidden() && !(marcas && (marcas->oculto || marcas->ocultoPorContenedor)))
        c->MostrarControl(*control);
    return control;
}

void TVistaFormulario::AplicarSoloLectura(TItemPuntoComponente& item)
{
    // The view-wide flag is the default. A point that is always enabled makes its item editable,
    // and with no presenter or no such point the flag stands.
    bool soloLectura = soloLectura_;
    if (presentador_) {
        // A child of a table of components shares the table's Linea.
        const auto punto = PuntoQueContieneLinea(presentador_->Documento(), item.Linea());
        if (punto && punto->SiempreActivado())
            soloLectura = false;
    }
    item.PropiedadesHoja()->SetSoloLectura(soloLectura);
}

// ------------------------------------------------------------ configuration

void TVistaFormulario::ConfigurarCuadro(QLineEdit& edit, TItemPuntoComponente& a, bool soloLectura,
                                        const QFont& fuenteItem, const QString& accesible)
{
    // A calculated box takes precedence over the other cases: it gets kCalculado and is read-only
    // even when also auto-filled. An auto-filled box, or any box while soloLectura is set, gets
    // kSoloLectura. Every other box is white and editable.
    IItemPuntoHojaPropiedades* hoja = a.PropiedadesHoja();
    auto* cuadro = dynamic_cast<IHojaCuadroPropiedades*>(&a);
    QColor color = kBlanco;
    bool lectura = false;
    if (cuadro && cuadro->Calculado())
        color = kCalculado, lectura = true;
    else if ((cuadro && cuadro->Autollenado()) || soloLectura)
        color = kSoloLectura, lectura = true;
    edit.setReadOnly(lectura);
    ColorearControl(edit, color, kDeshabilitado);
    // The binding is created only on the first configuration. Later calls reuse it and update only
    // its read-only flag, which always follows the widget's.
    if (!FieldBinding::of(&edit)) {
        const edfDBFunciones::TModulos modulos = presentador_ ? presentador_->Modulos() : edfDBFunciones::TModulos{};
        bindLineEdit(&edit, qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, hoja->Tabla())),
                     hoja->Campo());
    }
    FieldBinding::of(&edit)->setReadOnly(lectura);
    const bool seleccion = TManejadorEntrada::Clase(&edit) == C::CuadroSeleccion;
    // Selection boxes take their font from FuenteDeItem with its third argument set, rather than
    // from the leaf font the caller passed.
    PonerFuente(edit, seleccion ? FuenteDeItem(a, nullptr, true) : fuenteItem);
    edit.setFrame(true);
    // The action is added only while the box has no actions, so configuring the same box again
    // does not add a second button. A single TIconoSeleccion is made lazily and serves every box
    // of the view.
    if (seleccion && edit.actions().isEmpty()) {
        // One icon for every box: the style reads it from image files.
        static const QIcon icono = edit.style()->standardIcon(QStyle::SP_FileDialogContentsView);
        auto* elegir = new QAction(icono, QStringLiteral("Seleccionar"), &edit);
        if (!iconoSeleccion_)
            iconoSeleccion_ = new TIconoSeleccion(this);
        iconoSeleccion_->Instalar(edit, *elegir);
        // The action is a child of the box, so Qt destroys the action and its connection with the
        // box. A handler set in AlSeleccionarCuadro replaces the default SeleccionarCuadro.
        connect(elegir, &QAction::triggered, this, [this, &edit] {
            if (AlSeleccionarCuadro)
                AlSeleccionarCuadro(&edit);
            else
                SeleccionarCuadro(&edit);
        });
    }
    PonerNombreAccesible(edit, accesible);
}

void TVistaFormulario::Configurar(QWidget& control, TPanelContenedor& c, TItemPuntoComponente& a, bool soloUbicar)
{
    // The method dispatches on the class recorded when the control was made. With soloUbicar, most
    // kinds skip their set-up entirely, and Etiqueta, Cuadro, Memo and Opciones still redo their
    // sizing.
    IItemPuntoHojaPropiedades* hoja = a.PropiedadesHoja();
    const edfDBFunciones::TModulos modulos = presentador_ ? presentador_->Modulos() : edfDBFunciones::TModulos{};
    auto fuente = [&](const QString& nombre) {
        return qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, nombre));
    };
    QColor colorTexto;
    const QFont fuenteItem = FuenteDeHoja(hoja, &colorTexto);
    // An item without leaf properties is treated as editable.
    const bool soloLectura = hoja && hoja->SoloLectura();
    // The accessible name is computed only when it will be applied, since soloUbicar skips every
    // call that uses it.
    const QString accesible = soloUbicar ? QString() : NombreAccesible(a);

    switch (TManejadorEntrada::Clase(&control)) {
    case C::Etiqueta: {
        auto& etiqueta = static_cast<QLabel&>(control);
        auto* titulo = dynamic_cast<IHojaTituloPropiedades*>(&a);
        QString texto = titulo ? titulo->Titulo() : QString();
        // A leading '%' marks a link. It is stripped from the shown text, and the label gets an
        // underline, a pointing cursor and a fixed link colour. For example, "%Ver más" shows "Ver
        // más".
        const bool enlace = texto.startsWith(u'%');
        if (enlace)
            texto.remove(0, 1);
        if (!soloUbicar) {
            etiqueta.setTextFormat(Qt::PlainText);
            etiqueta.setWordWrap(true);
            etiqueta.setAlignment(Qt::AlignLeft | Qt::AlignTop);
            etiqueta.setText(texto);
            QFont f = fuenteItem;
            if (enlace) {
                f.setUnderline(true);
                etiqueta.setCursor(Qt::PointingHandCursor);
            } else {
                etiqueta.unsetCursor();
            }
            PonerColor(etiqueta, QPalette::WindowText, enlace ? QColor(0x00, 0x66, 0xCC) : colorTexto);
            PonerFuente(etiqueta, f);
        }
        const QRect g = c.GeometriaDe(etiqueta);
        const PCompuesto padre = a.Padre();
        // Under a composite parent the label is as wide as its text plus 2. When the container is
        // not anchored right and the parent has a second child, that child gets the remaining
        // width. For example, a container of 300, a label of 62 and a child margin of 4 give the
        // child 300-62-4-6 = 228.
        if (dynamic_cast<IComponenteCompuesto*>(padre.get())) {
            // The title of a composite is as wide as its caption; the
            // control beside it takes the rest of the container.
            const int ancho = etiqueta.fontMetrics().horizontalAdvance(texto) + 2;
            c.ColocarControl(etiqueta, QRect(g.x(), g.y(), ancho, a.Alto()));
            if (!c.AnclaDerecha && padre->CantidadHijos() > 1) {
                const PItem segundo = padre->Hijo(1);
                segundo->SetAncho(c.width() - ancho - segundo->Margen() - 6);
            }
        } else {
            // Anchored right, the label runs to one pixel short of the container's right edge.
            // With ajustarTitulos_ and a title longer than one character, the height comes from
            // wrapping the text plus 13, and the container grows to fit that height below the row
            // margin.
            const int ancho = c.AnclaDerecha ? c.width() - g.x() - 1 : a.Ancho();
            int alto = a.Alto();
            if (ajustarTitulos_ && titulo && titulo->Titulo().size() > 1) {
                alto = AltoTitulo(etiqueta, ancho, texto) + 13;
                c.resize(c.width(), MargenDeFila(a) + alto + 3);
            }
            c.ColocarControl(etiqueta, QRect(g.x(), g.y(), ancho, alto));
        }
        break;
    }
    case C::Cuadro:
    case C::CuadroSeleccion: {
        auto& edit = static_cast<QLineEdit&>(control);
        if (!soloUbicar)
            ConfigurarCuadro(edit, a, soloLectura, fuenteItem, accesible);
        // The height follows the font: a font of 8 pixels gives 2*8-1 = 15. The container then
        // becomes row margin + 15 + 3. This runs even when only repositioning.
        const int alto = 2 * AltoPixelesFuente(edit.font()) - 1;
        edit.resize(edit.width(), alto);
        c.resize(c.width(), MargenDeFila(a) + alto + 3);
        break;
    }
    case C::Memo: {
        auto& memo = static_cast<QPlainTextEdit&>(control);
        if (!soloUbicar) {
            auto* cuadro = dynamic_cast<IHojaCuadroPropiedades*>(&a);
            const bool lectura = (cuadro && cuadro->Autollenado()) || soloLectura;
            memo.setReadOnly(lectura);
            ColorearControl(memo, lectura ? kSoloLectura : kBlanco, kDeshabilitado);
            memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo.setTabChangesFocus(true);
            if (!FieldBinding::of(&memo))
                bindPlainTextEdit(&memo, fuente(hoja->Tabla()), hoja->Campo());
            FieldBinding::of(&memo)->setReadOnly(lectura);
            PonerFuente(memo, fuenteItem);
            PonerNombreAccesible(memo, accesible);
        }
        // While the template register is active, every memo takes its fixed height, unless the
        // item ignores the template or the view is ampliado_. The container is sized to that
        // height plus the item's own margin and 2.
        if (RegistroPlantilla.Activa && !hoja->IgnorarPlantilla() && !ampliado_) {
            memo.resize(memo.width(), RegistroPlantilla.AltoMemo);
            c.resize(c.width(), a.Margen() + RegistroPlantilla.AltoMemo + 2);
        }
        break;
    }
    case C::Lista: {
        if (soloUbicar)
            break;
        auto& lista = static_cast<QComboBox&>(control);
        ColorearControl(lista, soloLectura ? kSoloLectura : kBlanco, kDeshabilitado);
        lista.setMaxVisibleItems(16);
        lista.setEditable(false);
        // The entries are rebuilt on each full configuration. The list is cleared, then filled
        // with the field's non-null value from every record of an active dataset, in record order
        // and without removing duplicates.
        lista.clear();
        if (DataSource* ds = fuente(hoja->Tabla()); ds && ds->dataset() && ds->dataset()->isActive()) {
            MemDataset& datos = *ds->dataset();
            if (Field* campo = datos.findField(hoja->Campo())) {
                for (int fila = 0; fila < datos.recordCount(); ++fila) {
                    const QVariant v = datos.valueAt(fila, campo->index());
                    if (!v.isNull())
                        lista.addItem(Field::toText(v));
                }
            }
        }
        // Read-only lists are disabled rather than bound, since this kind of list has no field
        // binding.
        lista.setEnabled(!soloLectura);
        PonerFuente(lista, fuenteItem);
        PonerNombreAccesible(lista, accesible);
        break;
    }
    case C::Fecha: {
        if (soloUbicar)
            break;
        auto& fecha = static_cast<NullableDateEdit&>(control);
        fecha.setReadOnly(soloLectura);
        // Colour goes to the inner editor, and both the widget and its editor get the accessible
        // name.
        ColorearControl(*fecha.editor(), soloLectura ? kSoloLectura : kBlanco, kDeshabilitado);
        if (!FieldBinding::of(&fecha))
            bindDateEdit(&fecha, fuente(hoja->Tabla()), hoja->Campo());
        FieldBinding::of(&fecha)->setReadOnly(soloLectura);
        PonerFuente(fecha, fuenteItem);
        PonerNombreAccesible(fecha, accesible);
        PonerNombreAccesible(*fecha.editor(), accesible);
        break;
    }
    case C::Lookup: {
        if (soloUbicar)
            break;
        auto& lista = static_cast<QComboBox&>(control);
        auto* lookup = dynamic_cast<IHojaListaDesplegableLookupPropiedades*>(&a);
        // The lookup model and the binding are made once. Later calls only update the read-only
        // flag, colour, font and name.
        if (!FieldBinding::of(&lista)) {
            auto* modelo = LookupListModel::shared(fuente(lookup->TablaLookup()), lookup->CampoClave(),
                                                   lookup->CampoLookup(), &lista);
            bindLookupComboBox(&lista, modelo, fuente(hoja->Tabla()), hoja->Campo());
        }
        FieldBinding::of(&lista)->setReadOnly(soloLectura);
        lista.setMaxVisibleItems(16);
        ColorearControl(lista, soloLectura ? kSoloLectura : kBlanco, kDeshabilitado);
        PonerFuente(lista, fuenteItem);
        PonerNombreAccesible(lista, accesible);
        break;
    }
    case C::Casilla: {
        if (soloUbicar)
            break;
        auto& casilla = static_cast<QCheckBox&>(control);
        casilla.setText(QString());
        // With a data source the box is bound to the field. Without one, it is only enabled or
        // disabled and checked from the item's Marcado value.
        if (DataSource* ds = fuente(hoja->Tabla())) {
            if (!FieldBinding::of(&casilla))
                bindCheckBox(&casilla, ds, hoja->Campo());
            FieldBinding::of(&casilla)->setReadOnly(soloLectura);
        } else {
            casilla.setEnabled(!soloLectura);
            if (auto* marcada = dynamic_cast<IHojaCasillaPropiedades*>(&a))
                casilla.setChecked(marcada->Marcado());
        }
        PonerNombreAccesible(casilla, accesible);
        break;
    }
    case C::Opciones: {
        auto& grupo = static_cast<RadioGroup&>(control);
        auto* opciones = dynamic_cast<IHojaListaOpcionesPropiedades*>(&a);
        if (!soloUbicar) {
            grupo.setColumns(opciones->Columnas());
            // Items are loaded only into an empty group. A group that already has buttons keeps
            // them across configurations.
            if (grupo.count() == 0)
                grupo.setItems(opciones->Items().Textos(), opciones->Valores().Textos());
            PonerFuente(grupo, fuenteItem);
            if (!FieldBinding::of(&grupo))
                bindRadioGroup(&grupo, fuente(hoja->Tabla()), hoja->Campo());
            FieldBinding::of(&grupo)->setReadOnly(soloLectura);
            grupo.setReadOnly(soloLectura);
        }
        // The group's caption strip (12 pixels) is not drawn here: the
        // buttons take the height it would leave them.
        grupo.resize(grupo.width(), AltoEfectivo(a) + 4);
        if (!soloUbicar)
            PonerNombreAccesible(grupo, accesible);
        break;
    }
    case C::Grilla: {
        if (soloUbicar)
            break;
        auto& grilla = static_cast<DataGrid&>(control);
        auto* g = dynamic_cast<IHojaGrillaPropiedades*>(&a);
        QVector<DatasetTableModel::Column> columnas;
        QList<int> anchos;
        const QStringList campos = g->Campos().Textos();
        for (int i = 0; i < campos.size(); ++i) {
            // Each field becomes a column with the title and total kind at the same index. The
            // width comes from Medidas at that index, falling back to 80 when the entry is missing
            // or not a number. For example, Medidas "120","x" gives widths 120 and 80.
            columnas.append({campos[i], g->Titulos().Textos().value(i),
                             summaryKindFromText(g->TiposTotales().Textos().value(i))});
            bool ok = false;
            const int ancho = g->Medidas().Textos().value(i).toInt(&ok);
            anchos.append(ok ? ancho : 80);
        }
        // The data source is attached only once, while the grid's model has none.
        if (!grilla.model()->dataSource())
            grilla.setDataSource(fuente(hoja->Tabla()));
        grilla.setColumns(columnas, anchos);
        grilla.setFooterVisible(g->Totales());
        grilla.setStretchLastColumn(g->AutoAjustarColumnas());
        PonerFuente(grilla, fuenteItem);
        grilla.setTableName(accesible);
        PonerNombreAccesible(grilla, accesible);
        break;
    }
    case C::Boton: ConfigurarBoton(static_cast<QPushButton&>(control), c, a); break;
    case C::Separador: {
        auto& linea = static_cast<QFrame&>(control);
        // The line is painted with the container's colour and is as tall as the item.
        PonerColor(linea, QPalette::Window, c.Color());
        linea.resize(linea.width(), a.Alto());
        break;
    }
    case C::Navegador: static_cast<TPanelNavegador&>(control).Configurar(&a, this); break;
    case C::Celda: {
        auto& celda = static_cast<TvfCelda&>(control);
        celda.Configurar(&a, modulos);
        // The cell's editor, when first opened, sits beside it: a control of
        // the container, handled as the container's others are.
        celda.AlCrearEditor([this, &c, &a, fuenteItem](QLineEdit& editor) {
            // The editor joins the container as a Cuadro, and the container's input handling is
            // attached again so that it covers the editor.
            c.AgregarControl(&editor);
            TManejadorEntrada::SetClase(&editor, C::Cuadro);
            AsignarItemAControl(&editor, &a);
            ColorearControl(editor, kBlanco, kDeshabilitado);
            PonerFuente(editor, fuenteItem);
            entrada_->Adjuntar(c, true);
        });
        break;
    }
    case C::Marco:
        if (QObject* ds = edfDBFunciones::BuscarComponente(modulos, hoja->Tabla()))
            control.setProperty("DataSource", QVariant::fromValue(ds));
        // Frames placed in containers are recorded in registro_ under the item's Linea, as docked
        // frames are.
        registro_.Agregar(a.Linea(), &control);
        break;
    case C::Ninguna: break;
    }
    // Every kind, including Ninguna and the kinds skipped when only repositioning, ends linked to
    // its item.
    AsignarItemAControl(&control, &a);
}
