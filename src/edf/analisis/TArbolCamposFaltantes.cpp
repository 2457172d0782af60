/*
 * Finds the required fields left empty in a form definition and turns them into report lines.
 * Recorrer walks every point and sub-point the presenter holds with the analysis mode on, and
 * Recolectar keeps one entry for each required field it finds in its dataset. Informar then asks
 * Mensaje about each entry, once for each record of a given table or once in all, and groups the
 * lines under record and form headings. Recorrer must run before Informar, because entradas_ is
 * all Informar reads. The hooks may skip points, skip fields or add lines of the caller's own.
 */
#include "TArbolCamposFaltantes.h"

#include "FControlador.h"
#include "ModoAnalisis.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Stands for "no number seen yet" in TextoDetalle, so the first number can never extend a range.
constexpr int kSinNumero = 99999999;

void Depurar(const QString& mensaje)
{
    TRegistroDepuracion::instancia().agregar(QStringLiteral("TArbolCamposFaltantes.Recorrer: ") + mensaje);
}

// The analysis mode is off again on every way out of the walk.
struct TModoAnalisisDelRecorrido {
    // Unlike TModoAnalisisTemporal, the destructor sets the mode to false rather than to the value
    // it found, so a walk begun with the mode already on leaves it off.
    TModoAnalisisDelRecorrido() { ModoAnalisis = true; }
    ~TModoAnalisisDelRecorrido() { ModoAnalisis = false; }
};

struct TProgresoTerminado {
    IProgresoAnalisis* progreso;
    // Terminar runs on every exit from the scope that holds this, early returns included; a null
    // progreso is skipped.
    ~TProgresoTerminado()
    {
        if (progreso)
            progreso->Terminar();
    }
};

MemDataset* DatasetDe(const TArbolCamposFaltantes::TModulos& modulos, const QString& tabla)
{
    // Null when no component is found for the table, when it is not a DataSource, or when it has
    // no dataset.
    auto* fuente = qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, tabla));
    return fuente ? fuente->dataset() : nullptr;
}

// The name of a point or sub-point in a message: Nombre, or Titulo when it
// has none.
QString NombreDe(const TPunto& punto)
{
    return punto.Nombre().isEmpty() ? punto.Titulo() : punto.Nombre();
}

QString ConInicialMayuscula(QString texto)
{
    // Only ASCII a to z are raised, so an accented first letter stays as it is.
    if (!texto.isEmpty() && texto[0] >= u'a' && texto[0] <= u'z')
        texto[0] = QChar(texto[0].unicode() - u'a' + u'A');
    return texto;
}

}  // namespace

// ------------------------------------------------------------ detail text

QString TextoDetalle(const QList<int>& registros)
{
    // A run of numbers, each one more than the one before, becomes "N al M", and a lone number
    // stays single. The s goes in front once there is a range or a second piece, which turns the
    // caller's "Detalle" into "Detalles". For {1, 2, 3, 5} the result is "s 1 al 3, 5", and for
    // {4} it is " 4". An empty list leaves the lone space.
    QString texto = QStringLiteral(" ");
    auto agregar = [&texto](const QString& pieza) {
        if (texto == QStringLiteral(" ")) {
            texto += pieza;
            if (pieza.contains(QStringLiteral("al")))
                texto.prepend(u's');
        } else {
            if (!texto.startsWith(u's'))
                texto.prepend(u's');
            texto += QStringLiteral(", ") + pieza;
        }
    };
    int ultimo = kSinNumero;
    int inicio = 0;
    bool rango = false;
    for (int numero : registros) {
        // A run opens at the number before this one; its piece is only added once the run breaks
        // or the list ends.
        if (numero == ultimo + 1) {
            if (!rango) {
                inicio = ultimo;
                rango = true;
            }
        } else if (ultimo != kSinNumero) {
            agregar(rango ? QStringLiteral("%1 al %2").arg(inicio).arg(ultimo) : QString::number(ultimo));
            rango = false;
        }
        ultimo = numero;
    }
    if (rango)
        agregar(QStringLiteral("%1 al %2").arg(inicio).arg(ultimo));
    else if (ultimo != kSinNumero)
        agregar(QString::number(ultimo));
    return texto;
}

// ------------------------------------------------------------ collection

TArbolCamposFaltantes::TArbolCamposFaltantes(std::shared_ptr<TPresentadorAnalisis> presentador)
    : presentador_(std::move(presentador))
{
}

void TArbolCamposFaltantes::ProcesarPendientes()
{
    // Often enough for the window to stay responsive, seldom enough to cost
    // nothing next to the work.
    constexpr qint64 kIntervaloMensajes = 40;  // milliseconds
    if (!procesarMensajes_)
        return;
    // The first call, with the clock not yet started, always processes events; after that it does
    // so at most once every 40 ms.
    if (relojMensajes_.isValid() && relojMensajes_.elapsed() < kIntervaloMensajes)
        return;
    QCoreApplication::processEvents();
    relojMensajes_.start();
}

void TArbolCamposFaltantes::Recorrer(const TModulos& modulos)
{
    TModoAnalisisDelRecorrido modo;
    // Entries from an earlier walk are dropped, so Informar reports only on this walk's fields.
    entradas_.clear();
    IProgresoAnalisis* progreso = presentador_->Progreso();
    TProgresoTerminado terminado{progreso};
    if (progreso)
        progreso->Iniciar(presentador_->CantidadPuntos() - 1);
    presentador_->Modulos() = modulos;
    for (int i = 0; i < presentador_->CantidadPuntos(); ++i) {
        if (progreso)
            progreso->Avanzar();
        bool evaluar = true;
        // The hook gets -1 as the sub-point when it judges the point itself. Vetoing a point also
        // skips all of its sub-points, because the loop continues before it reaches them.
        if (alEvaluarPuntos_)
            alEvaluarPuntos_(indice_, i, -1, evaluar);
        if (!evaluar)
            continue;
        // AbrirPunto has to come first, because Recolectar reads the items of whatever point the
        // presenter has open.
        presentador_->AbrirPunto(i, -1);
        Recolectar(i, -1, modulos);
        const int subPuntos = presentador_->Punto(i)->CantidadSubPuntos();
        for (int j = 0; j < subPuntos; ++j) {
            evaluar = true;
            if (alEvaluarPuntos_)
                alEvaluarPuntos_(indice_, i, j, evaluar);
            if (!evaluar)
                continue;
            presentador_->AbrirPunto(i, j);
            Recolectar(i, j, modulos);
        }
    }
}

void TArbolCamposFaltantes::Recolectar(int punto, int subPunto, const TModulos& modulos)
{
    for (const PItem& item : presentador_->Items()) {
        auto* hoja = HojaDe(item.get());
        // Only items whose leaf names a table and has Requerido equal to 1 count as required
        // fields.
        if (!hoja || hoja->Tabla().isEmpty() || hoja->Requerido() != 1)
            continue;
        ProcesarPendientes();
        MemDataset* datos = DatasetDe(modulos, hoja->Tabla());
        QStringList campos;
        // A composite grid adds one entry for each field it lists; any other item adds its single
        // Campo.
        if (auto* grilla = dynamic_cast<TGrillaABMCompuesto*>(item.get()))
            campos = grilla->Campos().Textos();
        else
            campos << hoja->Campo();
        for (const QString& nombre : campos) {
            Field* campo = datos ? datos->findField(nombre) : nullptr;
            // Without a field there is nothing to judge, paint or report.
            if (!campo) {
                // The item's line is shown counting from 1, and the message tells a missing table
                // apart from a missing field.
                Depurar(QStringLiteral("se omite el ítem de la línea %1: %2")
                            .arg(item->Linea() + 1)
                            .arg(datos ? QStringLiteral("la tabla %1 no tiene el campo \"%2\"").arg(hoja->Tabla(), nombre)
                                       : QStringLiteral("no se encontró la tabla \"%1\"").arg(hoja->Tabla())));
                continue;
            }
            auto entrada = std::make_shared<TCampoFaltante>();
            entrada->SetPunto(punto)
                .SetSubPunto(subPunto)
                .SetID(item->Linea())
                .SetEventoID(hoja->EventoID())
                .SetDescripcion(hoja->Descripcion())
                .SetPlural(hoja->Plural())
                .SetArticulo(hoja->Articulo() ? 1 : 0)
                .SetCampo(campo);
            entradas_.push_back(std::move(entrada));
        }
    }
}

// ------------------------------------------------------------ report

void TArbolCamposFaltantes::Informar(QStringList& lista, const QString& tabla, const TModulos& modulos)
{
    std::vector<TLineaInforme> lineas;
    Informar(lineas, tabla, modulos);
    for (const TLineaInforme& linea : lineas)
        lista << linea.texto;
}

void TArbolCamposFaltantes::Informar(std::vector<TLineaInforme>& lineas, const QString& tabla,
                                     const TModulos& modulos)
{
    const std::size_t n0 = lineas.size();
    IProgresoAnalisis* progreso = presentador_->Progreso();
    TProgresoTerminado terminado{progreso};
    MemDataset* datos = tabla.isEmpty() ? nullptr : DatasetDe(modulos, tabla);
    if (datos) {
        // A closed master dataset is opened before the detail dataset.
        if (DataSource* maestro = datos->masterSource(); maestro && maestro->dataset() && !maestro->dataset()->isActive())
            maestro->dataset()->open();
        if (!datos->isActive())
            datos->open();
        const int total = datos->recordCount();
        if (progreso)
            progreso->Iniciar(total);
        // Every record in turn; the record shown before comes back.
        const MemDataset::Bookmark marca = datos->bookmark();
        datos->first();
        // InformarRegistro is called with the dataset standing on record r; r counts from 1 and
        // serves only the heading.
        for (int r = 1; r <= total; ++r) {
            InformarRegistro(lineas, r, total);
            if (progreso)
                progreso->Avanzar();
            datos->next();
        }
        datos->gotoBookmark(marca);
    } else {
        // With no table, or none found, a single pass is made and no record heading is added.
        InformarRegistro(lineas, -1, -1);
    }
    // The form heading, marked !!, goes before the first line this call added, and only when it
    // added any; lines already in the vector stay above it.
    if (lineas.size() > n0) {
        TFicha& ficha = presentador_->Ficha();
        TLineaInforme encabezado;
        encabezado.clase = TLineaInforme::Clase::Ficha;
        encabezado.texto = QStringLiteral("!!") + ficha.Titulo() + QStringLiteral(" - ") + ficha.Detalle();
        lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(n0), encabezado);
    }
}

void TArbolCamposFaltantes::InformarRegistro(std::vector<TLineaInforme>& lineas, int registro, int total)
{
    const std::size_t n1 = lineas.size();
    // Lines of the caller's own come first, as it wrote them.
    if (alAgregarManual_) {
        QStringList manuales;
        alAgregarManual_(indice_, manuales);
        for (const QString& texto : manuales) {
            TLineaInforme linea;
            linea.clase = TLineaInforme::Clase::Manual;
            linea.texto = texto;
            lineas.push_back(linea);
        }
    }
    std::vector<TLineaInforme> mensajes;
    for (const PCampoFaltante& entrada : entradas_) {
        ProcesarPendientes();
        if (auto mensaje = Mensaje(*entrada))
            mensajes.push_back(std::move(*mensaje));
    }
    // stable_sort keeps entries with equal text in collection order; the manual lines are left out
    // of the sort.
    std::stable_sort(mensajes.begin(), mensajes.end(),
                     [](const TLineaInforme& a, const TLineaInforme& b) { return a.texto < b.texto; });
    lineas.insert(lineas.end(), mensajes.begin(), mensajes.end());
    // The record heading goes above this record's lines, manual ones included, only for a real
    // record and only when something was added; for record 2 of 5 it reads "!Ficha 2 de 5".
    if (registro != -1 && lineas.size() > n1) {
        TLineaInforme encabezado;
        encabezado.clase = TLineaInforme::Clase::Registro;
        encabezado.texto = QStringLiteral("!Ficha %1 de %2").arg(registro).arg(total);
        lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(n1), encabezado);
    }
}

std::optional<TLineaInforme> TArbolCamposFaltantes::Mensaje(const ICampoFaltante& entrada)
{
    MemDataset* datos = entrada.DataSet();
    const std::shared_ptr<TPunto> punto = presentador_->Punto(entrada.Punto());
    if (!datos || !punto)
        return std::nullopt;
    if (!datos->isActive())
        datos->open();
    TLineaInforme linea;
    linea.punto = entrada.Punto();
    linea.subPunto = entrada.SubPunto();
    linea.id = entrada.ID();
    linea.dataset = datos->objectName();
    linea.campo = entrada.NombreCampo();

    // A top-level entry of a point that is not Visible is checked row by row; rows are counted
    // from 0 in filas and from 1 in the text.
    if (entrada.SubPunto() == -1 && !punto->Visible()) {
        // A point shown only modally: its fields belong to the rows of a list.
        QList<int> registros;
        if (alEvaluarHoja_) {
            // The hook judges the record the dataset stands on.
            const MemDataset::Bookmark marca = datos->bookmark();
            for (int fila = 0; fila < datos->recordCount(); ++fila) {
                // The dataset is moved so that both the hook and CampoLleno see row fila; the
                // bookmark then brings back the row the form showed.
                datos->moveTo(fila);
                bool evaluar = true;
                alEvaluarHoja_(indice_, entrada.Punto(), entrada.SubPunto(), entrada.EventoID(), evaluar);
                if (evaluar && !CampoLleno(entrada))
                    linea.filas << fila;
            }
            datos->gotoBookmark(marca);
        } else {
            // Read in place: the rows shown on the form stay where they are.
            for (int fila = 0; fila < datos->recordCount(); ++fila) {
                if (!CampoLlenoEnFila(entrada, fila))
                    linea.filas << fila;
            }
        }
        for (int fila : linea.filas)
            registros << fila + 1;
        const QString detalle = TextoDetalle(registros);
        // When no row is empty the detail stays a lone space and no line is made. With rows 0, 1,
        // 2 and 4 empty, the text reads "Name (Detalles 1 al 3, 5): Completar ...".
        if (detalle == QStringLiteral(" "))
            return std::nullopt;
        linea.texto = QStringLiteral("%1 (Detalle%2): Completar %3.")
                          .arg(ConInicialMayuscula(NombreDe(*punto)), detalle, entrada.TextoCompletar());
        return linea;
    }

    bool evaluar = true;
    if (alEvaluarHoja_)
        alEvaluarHoja_(indice_, entrada.Punto(), entrada.SubPunto(), entrada.EventoID(), evaluar);
    // Here the hook can veto the entry, and a filled field gives no line either.
    if (!evaluar || CampoLleno(entrada))
        return std::nullopt;
    // A sub-point entry is named after its sub-point, and after the point when that sub-point is
    // not found.
    const std::shared_ptr<TPunto> lugar = entrada.SubPunto() != -1 ? punto->SubPunto(entrada.SubPunto()) : punto;
    linea.texto = QStringLiteral("%1 - Completar %2.").arg(lugar ? NombreDe(*lugar) : NombreDe(*punto),
                                                          entrada.TextoCompletar());
    return linea;
}

std::vector<TLineaInforme> InformeRequeridos(const QString& definicion, const TArbolCamposFaltantes::TModulos& modulos,
                                             bool procesarMensajes)
{
    auto presentador = std::make_shared<TPresentadorAnalisis>();
    presentador->AbrirDefinicion(definicion);
    TArbolCamposFaltantes analisis(presentador);
    analisis.SetIndice(-1);
    analisis.SetProcesarMensajes(procesarMensajes);
    analisis.Recorrer(modulos);
    std::vector<TLineaInforme> informe;
    // The empty table name makes Informar run a single pass, so the report gets no !Ficha
    // headings.
    analisis.Informar(informe, QString(), modulos);
    return informe;
}
