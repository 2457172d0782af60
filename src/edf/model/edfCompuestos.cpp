/*
 * Defines the composite items of a form, which forward their properties to the leaf items they
 * hold as children. TComponenteCompuesto applies each set to its own leaf, if it has one, and then
 * to every child leaf. Titled composites put a title leaf at child 0 and the control from
 * CrearControl at child 1. TGrillaABMCompuesto puts a grid at child 0 and its add, modify and
 * delete buttons after it. TGrillaComponentes rebuilds its children as a table of caption and
 * value cells. The accessors reach children by index, so CrearCompuesto must run before them. Most
 * accessors return a default or an emptied list when the child is missing or of another kind.
 */
#include "edfCompuestos.h"

#include <QString>

#include <stdexcept>

// ---------------------------------------------------------------------------
// TComponenteCompuesto

TComponenteCompuesto::TComponenteCompuesto()
{
    // Doubles whatever width the base constructor left, so a base width of 100 makes the composite
    // start at 200.
    ancho_ = 2 * ancho_;
}

void TComponenteCompuesto::SetAlto(int valor)
{
    TItemPuntoCompuesto::SetAlto(valor);
    // Only the first two children follow the height, and only when both exist; with zero or one
    // child, just the composite's own height changes.
    if (CantidadHijos() > 1) {
        Hijo(0)->SetAlto(valor);
        Hijo(1)->SetAlto(valor);
    }
}

void TComponenteCompuesto::SetLinea(int valor)
{
    // Every child carries the line of the composite it belongs to.
    TItemPuntoCompuesto::SetLinea(valor);
    for (const PItem& hijo : Hijos())
        hijo->SetLinea(valor);
}

TListaTexto& TComponenteCompuesto::ListaVacia()
{
    // The fallback list is emptied on every call, so anything a caller added to an earlier
    // fallback is discarded.
    listaVacia_.Limpiar();
    return listaVacia_;
}

const QList<IItemPuntoHojaPropiedades*>& TComponenteCompuesto::HojasHijas()
{
    // The list is rebuilt only when the children's version changed, and children that are not
    // leaves are skipped. Its raw pointers stay valid only while the children stay unchanged.
    if (versionHojasHijas_ != VersionHijos()) {
        hojasHijas_.clear();
        for (const PItem& hijo : Hijos()) {
            if (auto* hoja = HojaDe(hijo.get()))
                hojasHijas_.append(hoja);
        }
        versionHojasHijas_ = VersionHijos();
    }
    return hojasHijas_;
}

template <class V, class P>
void TComponenteCompuesto::ATodos(void (IItemPuntoHojaPropiedades::*setter)(P), const V& valor)
{
    // The composite's own leaf is set first, then each cached child leaf in order.
    if (auto* propia = HojaPropia())
        (propia->*setter)(valor);
    for (IItemPuntoHojaPropiedades* hoja : HojasHijas())
        (hoja->*setter)(valor);
}

using IHoja = IItemPuntoHojaPropiedades;

bool TComponenteCompuesto::IgnorarPlantilla() const { return Leer(&IHoja::IgnorarPlantilla); }
void TComponenteCompuesto::SetIgnorarPlantilla(bool valor) { ATodos(&IHoja::SetIgnorarPlantilla, valor); }

// Without its own leaf, the first child's list is used; failing that, the emptied fallback is
// used, and edits to it are not kept.
TListaTexto& TComponenteCompuesto::Acciones()
{
    if (auto* propia = HojaPropia())
        return propia->Acciones();
    auto hoja = HijoComo<IHoja>(0);
    return hoja ? hoja->Acciones() : ListaVacia();
}

bool TComponenteCompuesto::Articulo() const { return Leer(&IHoja::Articulo); }
QString TComponenteCompuesto::Descripcion() const { return Leer(&IHoja::Descripcion); }
void TComponenteCompuesto::SetArticulo(bool valor) { ATodos(&IHoja::SetArticulo, valor); }
void TComponenteCompuesto::SetDescripcion(const QString& valor) { ATodos(&IHoja::SetDescripcion, valor); }
int TComponenteCompuesto::Referencia() const { return Leer(&IHoja::Referencia); }
void TComponenteCompuesto::SetReferencia(int valor) { ATodos(&IHoja::SetReferencia, valor); }
quint8 TComponenteCompuesto::Requerido() const { return Leer(&IHoja::Requerido); }
void TComponenteCompuesto::SetRequerido(quint8 valor) { ATodos(&IHoja::SetRequerido, valor); }
QString TComponenteCompuesto::Fuente() const { return Leer(&IHoja::Fuente); }

void TComponenteCompuesto::SetFuente(const QString& valor)
{
    ATodos(&IHoja::SetFuente, valor);
    // SetFuente, SetNegrita and SetSubrayado re-apply the width after forwarding; SetItalica and
    // SetFuenteSize do not.
    ReaplicarAncho();
}

bool TComponenteCompuesto::Plural() const { return Leer(&IHoja::Plural); }
void TComponenteCompuesto::SetPlural(bool valor) { ATodos(&IHoja::SetPlural, valor); }
int TComponenteCompuesto::FuenteSize() const { return Leer(&IHoja::FuenteSize); }
bool TComponenteCompuesto::Negrita() const { return Leer(&IHoja::Negrita); }
bool TComponenteCompuesto::Italica() const { return Leer(&IHoja::Italica); }
bool TComponenteCompuesto::Subrayado() const { return Leer(&IHoja::Subrayado); }
void TComponenteCompuesto::SetFuenteSize(int valor) { ATodos(&IHoja::SetFuenteSize, valor); }

void TComponenteCompuesto::SetNegrita(bool valor)
{
    ATodos(&IHoja::SetNegrita, valor);
    ReaplicarAncho();
}

void TComponenteCompuesto::SetItalica(bool valor) { ATodos(&IHoja::SetItalica, valor); }

void TComponenteCompuesto::SetSubrayado(bool valor)
{
    ATodos(&IHoja::SetSubrayado, valor);
    ReaplicarAncho();
}

bool TComponenteCompuesto::SoloLectura() const { return Leer(&IHoja::SoloLectura); }
int TComponenteCompuesto::EventoID() const { return Leer(&IHoja::EventoID); }
void TComponenteCompuesto::SetEventoID(int valor) { ATodos(&IHoja::SetEventoID, valor); }
void TComponenteCompuesto::SetSoloLectura(bool valor) { ATodos(&IHoja::SetSoloLectura, valor); }
QString TComponenteCompuesto::Tabla() const { return Leer(&IHoja::Tabla); }
QString TComponenteCompuesto::Campo() const { return Leer(&IHoja::Campo); }
int TComponenteCompuesto::Longitud() const { return Leer(&IHoja::Longitud); }
bool TComponenteCompuesto::BordePlano() const { return Leer(&IHoja::BordePlano); }
void TComponenteCompuesto::SetBordePlano(bool valor) { ATodos(&IHoja::SetBordePlano, valor); }

void TComponenteCompuesto::SetTabla(const QString& valor)
{
    // The table is stored on the composite itself as well as forwarded; Tabla() still reads
    // through Leer, not tabla_.
    tabla_ = valor;
    ATodos(&IHoja::SetTabla, valor);
}

void TComponenteCompuesto::SetCampo(const QString& valor) { ATodos(&IHoja::SetCampo, valor); }
void TComponenteCompuesto::SetLongitud(int valor) { ATodos(&IHoja::SetLongitud, valor); }

// ---------------------------------------------------------------------------
// Titled composites

void TTituloCompuesto::CrearCompuesto()
{
    // The title must be added first and the control second, because every accessor below finds
    // them at indexes 0 and 1.
    Agregar(std::make_shared<THojaTitulo>());
    const PItem control = CrearControl();
    Agregar(control);
    control->SetAlineacion(0);  // beside the title
    // Both children take the composite's Linea, the same rule SetLinea keeps later.
    Hijo(0)->SetLinea(Linea());
    control->SetLinea(Linea());
}

int TTituloCompuesto::Punto() const
{
    // Gives 0 when child 0 is missing or is not a title.
    const auto* titulo = HijoComo<IHojaTituloPropiedades>(0);
    return titulo ? titulo->Punto() : 0;
}

void TTituloCompuesto::SetPunto(int valor)
{
    if (auto titulo = HijoComo<IHojaTituloPropiedades>(0))
        titulo->SetPunto(valor);
}

QString TTituloCompuesto::Titulo() const
{
    const auto* titulo = HijoComo<IHojaTituloPropiedades>(0);
    return titulo ? titulo->Titulo() : QString();
}

void TTituloCompuesto::SetTitulo(const QString& valor)
{
    if (auto titulo = HijoComo<IHojaTituloPropiedades>(0))
        titulo->SetTitulo(valor);
}

PItem TTituloCuadroCompuesto::CrearControl() const { return std::make_shared<THojaCuadro>(); }

bool TTituloCuadroCompuesto::Calculado() const
{
    const auto* cuadro = HijoComo<IHojaCuadroPropiedades>(1);
    return cuadro && cuadro->Calculado();
}

void TTituloCuadroCompuesto::SetCalculado(bool valor)
{
    if (auto cuadro = HijoComo<IHojaCuadroPropiedades>(1))
        cuadro->SetCalculado(valor);
}

bool TTituloCuadroCompuesto::Autollenado() const
{
    const auto* cuadro = HijoComo<IHojaCuadroPropiedades>(1);
    return cuadro && cuadro->Autollenado();
}

void TTituloCuadroCompuesto::SetAutollenado(bool valor)
{
    if (auto cuadro = HijoComo<IHojaCuadroPropiedades>(1))
        cuadro->SetAutollenado(valor);
}

PItem TTituloListaCompuesto::CrearControl() const { return std::make_shared<THojaListaDesplegable>(); }

TListaTexto& TTituloListaCompuesto::Items()
{
    auto lista = HijoComo<IHojaListaPropiedades>(1);
    return lista ? lista->Items() : ListaVacia();
}

void TTituloListaCompuesto::SetItems(const QStringList& valor)
{
    if (auto lista = HijoComo<IHojaListaPropiedades>(1))
        lista->SetItems(valor);
}

PItem TTituloCasillaCompuesto::CrearControl() const { return std::make_shared<THojaCasillaVerificacion>(); }

PItem TTituloOpcionesCompuesto::CrearControl() const { return std::make_shared<THojaListaOpciones>(); }

int TTituloOpcionesCompuesto::Columnas() const
{
    // Unlike SetColumnas, which does nothing when the child is missing, this goes through
    // HijoRequerido and has no fallback; Items and Valores below do the same.
    return HijoRequerido<IHojaListaOpcionesPropiedades>(1).Columnas();
}

void TTituloOpcionesCompuesto::SetColumnas(int valor)
{
    if (auto opciones = HijoComo<IHojaListaOpcionesPropiedades>(1))
        opciones->SetColumnas(valor);
}

TListaTexto& TTituloOpcionesCompuesto::Items()
{
    return HijoRequerido<IHojaListaOpcionesPropiedades>(1).Items();
}

TListaTexto& TTituloOpcionesCompuesto::Valores()
{
    return HijoRequerido<IHojaListaOpcionesPropiedades>(1).Valores();
}

// ---------------------------------------------------------------------------
// TGrillaABMCompuesto

TGrillaABMCompuesto::TGrillaABMCompuesto()
{
    // These defaults replace whatever the base constructor set.
    ancho_ = 385;
    alto_ = 100;
}

void TGrillaABMCompuesto::CrearCompuesto()
{
    Agregar(std::make_shared<THojaGrilla>());
    const QString titulos[] = {QStringLiteral("&Agregar"), QStringLiteral("&Modificar"),
                               QStringLiteral("&Eliminar")};
    // tipo runs over 1, 2 and 3, giving children 1 to 3 the titles add, modify and delete and that
    // same number as their button type; "&" marks the Qt mnemonic letter.
    for (quint8 tipo = 1; tipo <= 3; ++tipo) {
        auto boton = std::make_shared<TBoton>();
        Agregar(boton);
        boton->SetAlto(24);
        boton->SetAncho(80);
        boton->SetMargen(5);
        boton->SetAlineacion(2);
        boton->SetLinea(Linea());
        boton->SetTitulo(titulos[tipo - 1]);
        boton->SetBotonTipo(tipo);
    }
    Hijo(0)->SetLinea(Linea());
}

void TGrillaABMCompuesto::SetAlto(int valor)
{
    // Ignored until the grid exists; the height goes only to the grid, and the buttons keep their
    // 24.
    if (CantidadHijos() < 1)
        return;
    TItemPuntoComponente::SetAlto(valor);
    Hijo(0)->SetAlto(valor);
}

void TGrillaABMCompuesto::SetAncho(int valor)
{
    // Needs the grid and at least one button. For example, a width of 385 with 80-wide buttons and
    // a margin of 5 leaves 300 for the grid.
    if (CantidadHijos() < 2)
        return;
    TItemPuntoComponente::SetAncho(valor);
    // The buttons stand in a column at the grid's right.
    const PItem boton = Hijo(1);
    Hijo(0)->SetAncho(valor - boton->Ancho() - boton->Margen());
}

TListaTexto& TGrillaABMCompuesto::Campos()
{
    auto grilla = HijoComo<IHojaGrillaPropiedades>(0);
    return grilla ? grilla->Campos() : ListaVacia();
}

TListaTexto& TGrillaABMCompuesto::Medidas()
{
    auto grilla = HijoComo<IHojaGrillaPropiedades>(0);
    return grilla ? grilla->Medidas() : ListaVacia();
}

TListaTexto& TGrillaABMCompuesto::Titulos()
{
    auto grilla = HijoComo<IHojaGrillaPropiedades>(0);
    return grilla ? grilla->Titulos() : ListaVacia();
}

TListaTexto& TGrillaABMCompuesto::TiposTotales()
{
    auto grilla = HijoComo<IHojaGrillaPropiedades>(0);
    return grilla ? grilla->TiposTotales() : ListaVacia();
}

bool TGrillaABMCompuesto::AutoAjustarColumnas() const
{
    const auto* grilla = HijoComo<IHojaGrillaPropiedades>(0);
    return grilla && grilla->AutoAjustarColumnas();
}

void TGrillaABMCompuesto::SetAutoAjustarColumnas(bool valor)
{
    if (auto grilla = HijoComo<IHojaGrillaPropiedades>(0))
        grilla->SetAutoAjustarColumnas(valor);
}

bool TGrillaABMCompuesto::Totales() const
{
    const auto* grilla = HijoComo<IHojaGrillaPropiedades>(0);
    return grilla && grilla->Totales();
}

void TGrillaABMCompuesto::SetTotales(bool valor)
{
    if (auto grilla = HijoComo<IHojaGrillaPropiedades>(0))
        grilla->SetTotales(valor);
}

int TGrillaABMCompuesto::Punto() const
{
    // Read from the first button only.
    const auto* boton = HijoComo<IBotonPropiedades>(1);
    return boton ? boton->Punto() : 0;
}

void TGrillaABMCompuesto::SetPunto(int valor)
{
    // With fewer than three children there is no set of buttons to update. With the four children
    // CrearCompuesto makes, the indexes are 1, 2 and 3.
    if (CantidadHijos() <= 2)
        return;
    for (qsizetype indice : {qsizetype(1), qsizetype(2), CantidadHijos() - 1}) {
        if (auto boton = HijoComo<IBotonPropiedades>(indice))
            boton->SetPunto(valor);
    }
}

TListaTexto& TGrillaABMCompuesto::TablaABM()
{
    auto agregar = HijoComo<IBotonPropiedades>(1);
    if (!agregar)
        return ListaVacia();
    TListaTexto& lista = agregar->TablaABM();
    // Whoever fills the add button's list fills every button's.
    std::weak_ptr<TItemPuntoComponente> yo = weak_from_this();
    // Each call installs the callback again on the add button's list. The weak pointer keeps the
    // list from holding the composite alive, and the callback does nothing once the composite is
    // gone. It also does nothing when the composite was never owned by a shared_ptr, because
    // weak_from_this is then empty.
    lista.SetAlCambiar([yo, &lista] {
        const auto compuesto = std::static_pointer_cast<TGrillaABMCompuesto>(yo.lock());
        if (!compuesto)
            return;
        // Index 1 is the add button itself, so the copying starts at 2.
        for (qsizetype i = 2; i < compuesto->CantidadHijos(); ++i) {
            if (auto boton = compuesto->HijoComo<IBotonPropiedades>(i))
                boton->TablaABM().Asignar(lista.Textos());
        }
    });
    return lista;
}

// ---------------------------------------------------------------------------
// TGrillaComponentes

TGrillaComponentes::TGrillaComponentes()
{
    ancho_ = 330;
    alto_ = 90;
}

namespace {

void CopiarValoresHoja(const IItemPuntoHojaPropiedades& de, IItemPuntoHojaPropiedades& a)
{
    a.SetIgnorarPlantilla(de.IgnorarPlantilla());
    // The const_cast is there only because Acciones() is not const.
    a.Acciones().Asignar(const_cast<IItemPuntoHojaPropiedades&>(de).Acciones());
    a.SetArticulo(de.Articulo());
    a.SetDescripcion(de.Descripcion());
    a.SetReferencia(de.Referencia());
    a.SetRequerido(de.Requerido());
    a.SetFuente(de.Fuente());
    a.SetPlural(de.Plural());
    a.SetFuenteSize(de.FuenteSize());
    a.SetNegrita(de.Negrita());
    a.SetItalica(de.Italica());
    a.SetSubrayado(de.Subrayado());
    a.SetSoloLectura(de.SoloLectura());
    a.SetEventoID(de.EventoID());
    a.SetBordePlano(de.BordePlano());
    a.SetTabla(de.Tabla());
    a.SetCampo(de.Campo());
    a.SetLongitud(de.Longitud());
}

}  // namespace

void TGrillaComponentes::CrearCompuesto()
{
    // Reconstruir makes the cells first. valores_ is then a separate cuadro that copies the first
    // cell's leaf properties, or keeps its defaults when child 0 is not a leaf.
    Reconstruir();
    auto valores = std::make_shared<THojaCuadro>();
    if (const auto* primera = HijoComo<IItemPuntoHojaPropiedades>(0))
        CopiarValoresHoja(*primera, *valores);
    valores_ = valores;
}

void TGrillaComponentes::Reconstruir()
{
    // The event id is read before SoltarHijos drops the old cells, so the new cells keep it.
    const auto* primera = HijoComo<IItemPuntoHojaPropiedades>(0);
    const int eventoID = primera ? primera->EventoID() : 0;

    SoltarHijos();

    // Column 0 holds the row captions: an empty caption heads it while the
    // cells are made.
    columnas_.Insertar(0, QString());
    // Records whether IniciarCambios ran, so a failure only closes a batch that was actually
    // opened.
    bool abierto = false;
    try {
        const Medidas medidas = MedirTabla();
        // Grows campos_ until it has more entries than this count, which covers every index
        // CrearCelda uses. For example, C=3, F=4, TC=1 and TF=1 give 2*3+2=8, so campos_ ends with
        // 9 entries.
        while ((medidas.F - medidas.TF) * (medidas.C - medidas.TC) + (medidas.C - medidas.TC) >= campos_.Cantidad())
            campos_.Agregar(QString());

        Sujeto().IniciarCambios();
        abierto = true;
        for (qint64 r = 0; r < medidas.F; ++r) {
            for (qint64 c = 0; c < medidas.C; ++c)
                CrearCelda(medidas, r, c, eventoID);
        }
    } catch (...) {
        // On both paths the empty caption column is removed, so columnas_ ends as it began.
        columnas_.Eliminar(0);
        if (abierto)
            Sujeto().TerminarCambios();
        throw;
    }
    columnas_.Eliminar(0);
    Sujeto().TerminarCambios();
}

TGrillaComponentes::Medidas TGrillaComponentes::MedirTabla() const
{
    // Counts far beyond any screen would only ask for an unbounded list of
    // cells or of empty fields: such a table is refused, and the reader
    // reports it as an error of its line. Anything smaller, negative title
    // counts included, is built as the rebuild says.
    const Medidas m{columnas_.Cantidad(), filas_.Cantidad(), tituloColumnas_, tituloFilas_};
    // Each count is bounded on both sides; negative values pass as long as they stay within
    // -kMaximoCeldas.
    const auto fuera = [](qint64 valor) { return valor < -kMaximoCeldas || valor > kMaximoCeldas; };
    if (fuera(m.C) || fuera(m.F) || fuera(m.TC) || fuera(m.TF) || m.C * m.F > kMaximoCeldas ||
        (m.F - m.TF) * (m.C - m.TC) + (m.C - m.TC) > kMaximoCeldas)
        throw std::length_error("table of components beyond what a form can show");
    return m;
}

void TGrillaComponentes::CrearCelda(const Medidas& m, qint64 r, qint64 c, int eventoID)
{
    std::shared_ptr<TItemPuntoHoja> celda;
    std::shared_ptr<THojaCuadro> cuadro;
    // A cell is a caption when its row is among the first TF rows or its column among the first TC
    // columns. Column captions come from columnas_[c] for c>0 and row captions from filas_[r], so
    // (0,1) takes columnas_[1], (2,0) takes filas_[2], and (0,0) takes filas_[0].
    if (r < m.TF || c < m.TC) {
        auto titulo = std::make_shared<THojaTitulo>();
        Agregar(titulo);
        titulo->SetEnGrilla(true);
        titulo->SetEventoID(eventoID);
        titulo->SetTitulo(c > 0 ? columnas_[c] : filas_[r]);
        celda = titulo;
    } else {
        cuadro = std::make_shared<THojaCuadro>();
        Agregar(cuadro);
        celda = cuadro;
    }

    celda->SetBordePlano(true);
    celda->SetTabla(TablaPropia());
    celda->SetEventoID(eventoID);
    if (cuadro)
        celda->SetCampo(campos_[(m.C - m.TC) * (r - m.TF) + (c - m.TC)]);

    celda->SetAlto(filaAlto_);
    celda->SetAncho(columnaAncho_);
    // Caption columns take the header width and caption rows the header height, overriding the
    // defaults set just above.
    if (c < m.TC)
        celda->SetAncho(encabezadoAncho_);
    if (r < m.TF)
        celda->SetAlto(encabezadoAlto_);
    // Only the corner cell (0,0) keeps the composite's margin. Cells in column 0 get alignment 1
    // and all other cells get 0.
    celda->SetMargen(r == 0 && c == 0 ? Margen() : 0);
    celda->SetAlineacion(c == 0 ? 1 : 0);
    celda->SetLinea(Linea());

    if (cuadro) {
        const QString fila = QString::number(r);
        const QString columna = QString::number(c);
        // Rows and columns are matched by their number as text, so "3" in filasTotal_ marks every
        // value cell in row 3 as autofilled.
        if (filasTotal_.Contiene(fila) || columnasTotal_.Contiene(columna))
            cuadro->SetAutollenado(true);
        if (filasCalculadas_.Contiene(fila) || columnasCalculadas_.Contiene(columna))
            cuadro->SetCalculado(true);
    }
}
