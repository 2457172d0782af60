#pragma once
// The data rules of the record queries that need no database: defaults of new
// rows, the weekly-hours total of a postgraduate link, the highest degree
// from the rows of the highest-degree query, the display of the evaluation
// summary and the link that may not be deleted from the list of all links.

#include <QDate>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

struct NxResult;

using ValoresIniciales = std::vector<std::pair<QString, QVariant>>;

// The values a new row of the query gets before its master key is copied in,
// typed like the query's fields ("this year" as text or integer, "now" as a
// date). Empty for a query without defaults.
ValoresIniciales valoresNuevoRegistro(const QString& consulta, const QDate& hoy);

// The six weekly-hour columns of a link, in the order they are summed.
const std::vector<QString>& columnasHorasSemanales();
// Total rule: the sum of the six weekly hours, an empty one counting as none.
qint64 totalHorasSemanales(const std::vector<QVariant>& horas);

// The teacher's highest degree kind: the first row of the highest-degree
// query, or 0 when there is no row or its value is null.
int tituloMaximoDeResultado(const NxResult& resultado);

// E1 to E8 are shown as their text, "No" when null.
QString textoResumenEvaluacion(const QVariant& valor);

// A link with a post (idCargosDocentes neither 0 nor null) belongs to that
// post and is deleted with it, never from the list of all links.
bool vinculacionPerteneceACargo(const QVariant& idCargosDocentes);
inline const char* const kMensajeVinculacionDeCargo =
    "No se puede eliminar la vinculación seleccionada ya que pertenece a un cargo docente actual (Punto 4.1). "
    "Elimine el cargo correspondiente para quitar esta vinculación.";
