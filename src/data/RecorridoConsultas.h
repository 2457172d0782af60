#pragma once
// Every row a memory query shows, read from the engine one row at a time
// without loading the query: for exports of records of any size, whose
// memory must not grow with the record.
//
// A row comes as the values of the query's fields, in field order and typed
// as the query keeps them once loaded (Booleans, dates...). A query without
// master gives the rows its SELECT loads. A detail gives the rows of every
// row of its master, master row after master row, its master showing the
// rows of its own master's first row: what a walk over the master's rows
// with the loaded queries shows. Where the master's keys allow it (one key,
// ascending) the detail is read in one pass ordered by the master key;
// otherwise its statement runs once per master row, prepared once.

#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

class NxRow;
class TnxMemQuery;

using TAlLeerFila = std::function<void(const QVector<QVariant>& valores)>;

// The query's database must be connected; the query itself may be closed.
void RecorrerConsulta(TnxMemQuery& consulta, const TAlLeerFila& alLeerFila);

// The same rows as the engine gives them, before they become field values
// (for a reader that writes most values straight from the engine's bytes):
// `columnas` holds, for each field of the query, its column in `fila`, or
// -1 where the field has none (it shows empty). TnxMemQuery::valorDeCelda
// turns a cell into the field's value as the query loads it.
using TAlLeerCeldas = std::function<void(const NxRow& fila, const std::vector<int>& columnas)>;
void RecorrerConsultaCeldas(TnxMemQuery& consulta, const TAlLeerCeldas& alLeerFila);
