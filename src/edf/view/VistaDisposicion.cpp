// The layout rules of the view: one container per top-level item, placed
// row by row, and the placement of each control inside its container. The
// rules are pixel rules; they give every machine the same form.

#include "IComponentePresentadorMVP.h"
#include "ModoAnalisis.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "edfModelo.h"
#include "errors.h"

namespace {

// The item's kind indexes 19 names, 0 to 18; any other value is named "Compuesto".
const char* NombreTipo(int tipo)
{
    static const char* const nombres[] = {"Titulo",   "Cuadro",     "Lista",    "Casilla",   "Opciones",
                                          "Grilla",   "tCuadro",    "tLista",   "tCasilla",  "tOpciones",
                                          "GrillaABM", "Compuesto", "GrillaComp", "Boton",   "Separador",
                                          "Contenedor", "ListaClave", "CuadroSeleccion", "NavegadorABM"};
    return tipo >= 0 && tipo <= 18 ? nombres[tipo] : "Compuesto";
}

// The hint of a container in the analysis mode: kind, size and what it
// is bound to.
QString SugerenciaContenedor(TItemPuntoComponente& item)
{
    // Height comes before width: a text box 20 high and 100 wide reads "Cuadro (20x100)".
    QString texto = QStringLiteral("%1 (%2x%3)\n").arg(QLatin1String(NombreTipo(TipoItem(item)))).arg(item.Alto()).arg(item.Ancho());
    auto* hoja = item.PropiedadesHoja();
    if (!hoja)
        return texto;
    const std::pair<const char*, QString> pares[] = {{"Identificador", QString::number(hoja->EventoID())},
                                                     {"Fuente", hoja->Tabla()},
                                                     {"Campo", hoja->Campo()},
                                                     {"Descripción", hoja->Descripcion()}};
    for (const auto& [etiqueta, valor] : pares) {
        // Empty values and a lone space are left out; the identifier always shows, since a number
        // is never empty (0 shows as "0").
        if (!valor.isEmpty() && valor != u" ")
            texto += QStringLiteral("\n%1: %2").arg(QString::fromUtf8(etiqueta), valor);
    }
    return texto;
}

// False when there is no parent or the parent has no children.
bool EsPrimerHijo(const TItemPuntoComponente& item)
{
    const PCompuesto padre = item.Padre();
    return padre && padre->CantidadHijos() > 0 && padre->Hijo(0).get() == &item;
}

// Linear search by item tag; null when the container holds no control for the item.
QWidget* ControlExistente(TPanelContenedor& contenedor, TItemPuntoComponente* item)
{
    for (QWidget* control : contenedor.Controles()) {
        if (ItemDeControl(control) == item)
            return control;
    }
    return nullptr;
}

}  // namespace

// Only the enlarged view changes heights. Grids and ABM grids double, and text boxes (plain or
// titled composites) triple only when taller than 25: 30 gives 90, while 20 stays 20.
int TVistaFormulario::AltoEfectivo(TItemPuntoComponente& item) const
{
    const int alto = item.Alto();
    if (!ampliado_)
        return alto;
    if (dynamic_cast<THojaGrilla*>(&item) || dynamic_cast<TGrillaABMCompuesto*>(&item))
        return alto * 2;
    const bool cuadro = dynamic_cast<THojaCuadro*>(&item) || dynamic_cast<TTituloCuadroCompuesto*>(&item);
    return cuadro && alto > 25 ? alto * 3 : alto;
}

// Containers are keyed by the item's line number. Outside the analysis mode, a containing sheet
// that is the first child, or any one when the presenter has no tables, gets a docked frame
// instead and the input rectangle comes back unchanged. A reused container that is not registered
// also returns the input; in mode 2 a reused container keeps its place.
TRectangulo TVistaFormulario::CrearContenedor(const PItem& item, const TRectangulo& entrada, int modo,
                                              bool reutilizar)
{
    const QString clave = QString::number(item->Linea());
    const bool sinTablas = presentador_ && presentador_->SinTablas();
    if (!ModoAnalisis && (EsPrimerHijo(*item) || sinTablas) && dynamic_cast<THojaContenedora*>(item.get())) {
        if (!reutilizar)
            CrearMarcoAcoplado(item);
        return entrada;
    }

    TPanelContenedor* contenedor = nullptr;
    if (reutilizar) {
        contenedor = qobject_cast<TPanelContenedor*>(registro_.Buscar(clave));
        if (!contenedor)
            return entrada;
        if (modo != 2)
            ColocarContenedor(*contenedor, item, entrada);
    } else {
        contenedor = new TPanelContenedor(this, panelCompuesto_);
        contenedor->hide();
        contenedor->SetItem(item);
        ColocarContenedor(*contenedor, item, entrada);
    }

    // Children are laid out in the container's own coordinates, from 0, 0 to the input's right and
    // bottom.
    TRectangulo w{0, 0, entrada.right, entrada.bottom};
    CrearControlHijos(*contenedor, item, w, modo, reutilizar);
    if (!reutilizar)
        registro_.Agregar(clave, contenedor);

    const QRect g = contenedor->geometry();
    TRectangulo salida = TRectangulo::De(g);
    if (!reutilizar)
        salida.right += 1;
    // A container that continues a row never returns a bottom above the input's, so the row keeps
    // its lowest edge for the next row.
    if (item->Alineacion() == 0 && salida.bottom < entrada.bottom)
        salida.bottom = entrada.bottom;
    fondoContenido_ = std::max(fondoContenido_, g.y() + g.height());
    // Shown only after placing it and its children, since a new container starts hidden.
    contenedor->show();
    return salida;
}

// A row start (alignment 1) goes to the border's x and at least the border's y. Border 2, width
// 100, height 20 and margin 4 give 102x26 at (2, 2). Alignments 0 and 2 continue at the input's
// right and top, with the previous sibling's margin in the height; other alignments keep the
// current geometry. A right anchor stretches the width to the client's width less x and the
// border.
void TVistaFormulario::ColocarContenedor(TPanelContenedor& contenedor, const PItem& item,
                                         const TRectangulo& entrada)
{
    TItemPuntoComponente& a = *item;
    const int alto = AltoEfectivo(a);
    QRect g = contenedor.geometry();
    if (a.Alineacion() == 1) {
        g = QRect(grosorBorde_, std::max(entrada.bottom, grosorBorde_), a.Ancho() + 2, alto + a.Margen() + 2);
    } else if (a.Alineacion() == 0 || a.Alineacion() == 2) {
        const PItem anterior = HermanoAnterior(a);
        if (!anterior)
            throw EEDFError(QStringLiteral("Un componente que continúa una fila no tiene un componente anterior."));
        g = QRect(entrada.right, entrada.top, a.Ancho() + a.Margen() + 2, anterior->Margen() + alto + 2);
    }
    contenedor.SetColor(colorearContenedores_ ? ColorContenedor()
                                              : panelCompuesto_->palette().color(QPalette::Window));
    contenedor.SetResaltar(resaltarContenedores_);
    if (ModoAnalisis) {
        if (presentador_ && presentador_->ModeloRaiz())
            contenedor.SetSeleccionado(false);
        contenedor.setToolTip(SugerenciaContenedor(a));
        contenedor.SetAlCambiarSeleccion([this, &contenedor](TItemPuntoComponente*, bool) {
            if (eventos_.AlSeleccionarComponente)
                eventos_.AlSeleccionarComponente(&contenedor, seleccionMultiple_);
        });
    }
    contenedor.AnclaDerecha = a.AnclaDerecha();
    if (a.AnclaDerecha()) {
        g.setWidth(anchoCliente_ - g.x() - grosorBorde_);
        hayAnclados_ = true;
    }
    contenedor.setGeometry(g);
}

// A non-composite item gets one control placed in the rectangle. A composite's children are placed
// in order, each starting from the rectangle its predecessor returned. Alignment 0, or a forced
// same-row child, moves left to the previous right and rewrites the child's alignment to 0 in the
// model. Alignment 1 moves down to the previous bottom. Alignment 2 moves down only once past the
// second child. The mode is not used here.
TRectangulo TVistaFormulario::CrearControlHijos(TPanelContenedor& contenedor, const PItem& item,
                                                const TRectangulo& inicial, int /*modo*/, bool reutilizar)
{
    TRectangulo w = inicial;
    if (!dynamic_cast<IComponenteCompuesto*>(item.get())) {
        QWidget* existente = reutilizar ? ControlExistente(contenedor, item.get()) : nullptr;
        TRectangulo salida = w;
        CrearControl(&contenedor, item, w, salida, existente);
        return salida;
    }
    auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(item.get());
    auto* abm = dynamic_cast<TGrillaABMCompuesto*>(item.get());
    bool primeraFila = true, mismaFila = false, pasadoSegundo = false;
    const QList<PItem> hijos = compuesto->Hijos();
    for (int j = 0; j < hijos.size(); ++j) {
        const PItem& hijo = hijos[j];
        auto* boton = abm ? dynamic_cast<TBoton*>(hijo.get()) : nullptr;
        if (boton && abm) {
            const int tipo = boton->BotonTipo();
            // A disabled add button of an ABM grid is retitled "OCULTAR" in the model and skipped,
            // like disabled modify and delete buttons.
            if (tipo == 1 && !abm->BotonAgregar()) {
                boton->SetTitulo(QStringLiteral("OCULTAR"));
                continue;
            }
            if ((tipo == 2 && !abm->BotonModificar()) || (tipo == 3 && !abm->BotonEliminar()))
                continue;
            // Only the first button reached on the first row is pulled onto that row; once a child
            // joins the row, primeraFila is false and later buttons follow their own alignment.
            if (primeraFila)
                mismaFila = tipo >= 1 && tipo <= 3;
        } else {
            // A non-button child at index 1 always joins the first row.
            mismaFila = j == 1;
            pasadoSegundo = j > 1;
        }
        if (j > 0) {
            if (hijo->Alineacion() == 0 || mismaFila) {
                w.left = w.right;
                primeraFila = false;
                mismaFila = false;
                hijo->SetAlineacion(0);
                pasadoSegundo = true;
            } else if (hijo->Alineacion() == 1) {
                w.top = w.bottom;
            } else if (hijo->Alineacion() == 2 && pasadoSegundo) {
                w.top = w.bottom;
            }
        }
        QWidget* existente = reutilizar ? ControlExistente(contenedor, hijo.get()) : nullptr;
        TRectangulo salida = w;
        CrearControl(&contenedor, hijo, w, salida, existente);
        w = salida;
    }
    return w;
}

// Works out the control's rectangle in its container from the item's alignment and margins, the
// kind of composite parent and the container's right anchor, then places it through the container
// when there is one. Other alignments return the current geometry untouched.
TRectangulo TVistaFormulario::ColocarHoja(QWidget& control, TItemPuntoComponente& a, const TRectangulo& entrada)
{
    const PCompuesto padre = a.Padre();
    TItemPuntoComponente* p = dynamic_cast<IComponenteCompuesto*>(padre.get()) ? padre.get() : nullptr;
    const bool padreABM = dynamic_cast<TGrillaABMCompuesto*>(p) != nullptr;
    const bool padreCeldas = dynamic_cast<TGrillaComponentes*>(p) != nullptr;
    TPanelContenedor* contenedor = TPanelContenedor::De(&control);
    const int anchoContenedor = contenedor ? contenedor->width()
                                           : control.parentWidget() ? control.parentWidget()->width() : 0;
    const bool anclado = contenedor && contenedor->AnclaDerecha;
    const bool esEtiqueta = TManejadorEntrada::Clase(&control) == TClaseControl::Etiqueta;

    int left = 0, top = 0, width = a.Ancho();
    if (a.Alineacion() == 1) {
        // The left edge is the parent's margin when the parent continues a row, 0 otherwise, and 1
        // without a composite parent. The top adds the parent's margin for its first child,
        // otherwise the item's own, and one more pixel without a parent.
        left = p ? (p->Alineacion() == 0 || p->Alineacion() == 2 ? p->Margen() : 0) : 1;
        if (p)
            top = (EsPrimerHijo(a) ? p->Margen() : a.Margen()) + entrada.top;
        else
            top = a.Margen() + entrada.top + 1;
        // In an anchored container the control stretches to the container's width less its left
        // edge and one pixel; labels and children of a cell grid keep their width. In an ABM grid
        // 81 pixels more are kept free: a 300 wide container and left 0 give 219.
        if (p && !padreABM)
            width = esEtiqueta || !anclado || padreCeldas ? a.Ancho() : anchoContenedor - left - 1;
        else if (padreABM)
            width = anclado ? anchoContenedor - left - 81 : a.Ancho();
        else
            width = anclado ? anchoContenedor - left - 1 : a.Ancho();
    } else if (a.Alineacion() == 0 || a.Alineacion() == 2) {
        // Alignment 0 adds the item's margin to the left edge; alignment 2 starts at the input's
        // left.
        left = a.Alineacion() == 0 ? a.Margen() + entrada.left : entrada.left;
        const PItem anterior = HermanoAnterior(a);
        if (!p) {
            const bool enLista = IndiceEnPadre(a) >= 0;
            top = !enLista || !anterior ? a.Margen() + entrada.top : anterior->Margen() + entrada.top + 1;
        } else if (a.Alineacion() == 0) {
            top = entrada.top;
        } else {
            // After a row-start sibling, alignment 2 stays on the input's top and takes its margin
            // sideways; otherwise it takes the margin downwards.
            const bool anteriorInicia = anterior && anterior->Alineacion() == 1;
            top = anteriorInicia ? entrada.top : a.Margen() + entrada.top;
            left = anteriorInicia ? a.Margen() + entrada.left : entrada.left;
        }
        width = anclado ? anchoContenedor - left - 1 : a.Ancho();
    } else {
        return TRectangulo::De(contenedor ? contenedor->GeometriaDe(control) : control.geometry());
    }
    // The control's item tag is set once its configuration ends.
    const QRect rectangulo(left, top, width, AltoEfectivo(a));
    if (contenedor)
        contenedor->ColocarControl(control, rectangulo);
    else
        control.setGeometry(rectangulo);
    return TRectangulo::De(rectangulo);
}
