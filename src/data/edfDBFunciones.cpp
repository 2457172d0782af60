/*
 * Runs database and dataset transactions over a list of data source names found in the registered
 * modules. Each of the four transaction functions returns at once while ModoAnalisis is set.
 * Otherwise it finds the database through BuscarDatabase and acts on it first. Then, through
 * paraCada, it acts on the dataset of each named source. All of this runs inside conTablas, which
 * turns a failure into an EEDFError naming the table being handled.
 */
#include "edfDBFunciones.h"

#include "TnxBaseDatos.h"
#include "data_source.h"
#include "edfModoAnalisis.h"
#include "errors.h"

#include <QPointer>
#include <functional>

namespace edfDBFunciones {

namespace {

// The database found first. A module may be destroyed while the program runs
// (the optimisation's second module), so the remembered component is watched
// and searched again once it is gone.
QPointer<TnxBaseDatos>& baseRecordada()
{
    // A function-local static, so there is one remembered database for the whole program, set by
    // BuscarDatabase; the QPointer turns null by itself when that component is destroyed.
    static QPointer<TnxBaseDatos> base;
    return base;
}

// Gives null when no module has a direct child of that name, when the child is not a DataSource,
// or when the source has no dataset; callers then skip the name.
MemDataset* datasetDe(const TModulos& modulos, const QString& nombre)
{
    auto* fuente = qobject_cast<DataSource*>(BuscarComponente(modulos, nombre));
    return fuente ? fuente->dataset() : nullptr;
}

struct Operacion {
    const char* nombre;
    const char* mensaje;
    int codigo;
};

// Runs an operation over the named tables; any failure but the silent abort
// becomes the operation's EEDFError naming the table being handled.
void conTablas(const Operacion& operacion, const std::function<void(QString& tablaActual)>& cuerpo)
{
    // The body fills this as it visits each name, so it holds the name being handled when a
    // failure happens; a failure before the first name leaves it empty.
    QString tablaActual;
    try {
        cuerpo(tablaActual);
    } catch (const ESilentAbort&) {
        // Passed on unchanged before the std::exception handler can wrap it; exceptions not
        // derived from std::exception also pass through as they are.
        throw;
    } catch (const std::exception&) {
        throw EEDFError(QString::fromUtf8(operacion.mensaje), operacion.codigo,
                        QStringLiteral("edfDBFunciones.%1 (Tabla %2)")
                            .arg(QLatin1String(operacion.nombre), tablaActual));
    }
}

void paraCada(const TModulos& modulos, const QStringList& nombres, bool alReves, QString& tablaActual,
              const std::function<void(MemDataset&)>& accion)
{
    for (int i = 0; i < nombres.size(); ++i) {
        // With alReves the index runs backwards: for three names, i = 0, 1, 2 visits indexes 2, 1,
        // 0.
        tablaActual = nombres[alReves ? nombres.size() - 1 - i : i];
        if (MemDataset* dataset = datasetDe(modulos, tablaActual))
            accion(*dataset);
    }
}

}  // namespace

QObject* BuscarComponente(const TModulos& modulos, const QString& nombre)
{
    for (QObject* modulo : modulos) {
        if (!modulo)
            continue;
        if (QObject* componente = modulo->findChild<QObject*>(nombre, Qt::FindDirectChildrenOnly))
            return componente;
    }
    return nullptr;
}

TnxBaseDatos* BuscarDatabase(const TModulos& modulos)
{
    QPointer<TnxBaseDatos>& base = baseRecordada();
    // A remembered database is returned whatever modules are passed; the modules are searched only
    // when none is remembered or the remembered one was destroyed.
    if (base)
        return base;
    for (QObject* modulo : modulos) {
        if (!modulo)
            continue;
        for (QObject* componente : modulo->children()) {
            if (auto* encontrada = qobject_cast<TnxBaseDatos*>(componente)) {
                base = encontrada;
                return encontrada;
            }
        }
    }
    throw EEDFError(QStringLiteral("No se encontró la base de datos para poder realizar la operación."), 174,
                    QStringLiteral("edfDBFunciones.BuscarDatabase"));
}

void IniciarTransaccion(const TModulos& modulos, const QStringList& tablas)
{
    if (ModoAnalisis)
        return;
    NxDatabase& db = BuscarDatabase(modulos)->database();
    conTablas({"IniciarTransaccion", "No se pudo iniciar la transacción. Es posible que la tabla no exista.", 83},
              [&](QString& tablaActual) {
                  // Already inside a transaction, the call does nothing more, so the datasets
                  // start no in-memory transaction either.
                  if (db.inTransaction())
                      return;
                  db.startTransaction();
                  paraCada(modulos, tablas, false, tablaActual, [](MemDataset& d) { d.startTransaction(); });
              });
}

void AceptarTransaccion(const TModulos& modulos, const QStringList& tablas)
{
    if (ModoAnalisis)
        return;
    NxDatabase& db = BuscarDatabase(modulos)->database();
    conTablas({"AceptarTransaccion", "No se pudo aceptar la transacción. Es posible que la tabla no exista.", 105},
              [&](QString& tablaActual) {
                  if (db.inTransaction())
                      db.commit();
                  // The datasets commit after the database, in reverse order of the names, and
                  // they commit even when the database was not in a transaction.
                  paraCada(modulos, tablas, true, tablaActual, [](MemDataset& d) { d.commit(); });
              });
}

void CancelarTransaccion(const TModulos& modulos, const QStringList& tablas)
{
    if (ModoAnalisis)
        return;
    NxDatabase& db = BuscarDatabase(modulos)->database();
    conTablas({"CancelarTransaccion", "No se pudo cancelar la transacción. Es posible que la tabla no exista.", 126},
              [&](QString& tablaActual) {
                  if (db.inTransaction())
                      db.rollback();
                  paraCada(modulos, tablas, false, tablaActual, [](MemDataset& d) { d.rollback(); });
              });
}

void VolverAlEstadoInicial(const TModulos& modulos, const QStringList& tablas)
{
    if (ModoAnalisis)
        return;
    NxDatabase& db = BuscarDatabase(modulos)->database();
    conTablas({"VolverAlEstadoInicial",
               "No se pudo restablecer el sistema al estado inicial. Es posible que la tabla no exista.", 152},
              [&](QString& tablaActual) {
                  if (db.inTransaction())
                      db.rollback();
                  // Every named dataset is closed before any is reopened; reopening reads its rows
                  // again from the database as the rollback left it.
                  paraCada(modulos, tablas, false, tablaActual, [](MemDataset& d) { d.close(); });
                  paraCada(modulos, tablas, false, tablaActual, [](MemDataset& d) { d.open(); });
              });
}

}  // namespace edfDBFunciones
