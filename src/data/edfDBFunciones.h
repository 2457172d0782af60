#pragma once
// Per-table transactions of the form engine: a database transaction that
// makes the table files roll back together, plus in-memory transactions on
// the datasets of the named data sources so that the rows shown roll back
// with them. They work on the data modules the main window registers with
// the form manager, and do nothing while the missing-information analysis
// runs (ModoAnalisis).

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TnxBaseDatos;

namespace edfDBFunciones {

using TModulos = QList<QObject*>;

// The component of that name in the first module that has one; none if none.
QObject* BuscarComponente(const TModulos& modulos, const QString& nombre);
// The first database component of the modules, in list and creation order.
// Remembered once found; raises EEDFError 174 when there is none.
TnxBaseDatos* BuscarDatabase(const TModulos& modulos);

void IniciarTransaccion(const TModulos& modulos, const QStringList& tablas);
void AceptarTransaccion(const TModulos& modulos, const QStringList& tablas);
void CancelarTransaccion(const TModulos& modulos, const QStringList& tablas);
// Rolls the database back and reloads the named datasets from it.
void VolverAlEstadoInicial(const TModulos& modulos, const QStringList& tablas);

}  // namespace edfDBFunciones
