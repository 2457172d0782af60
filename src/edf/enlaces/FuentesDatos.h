#pragma once
// The data sources of the data module as the form binds them: by name, with
// the fields of their queries. Names compare without regard to case, as the
// engine finds components and fields.

#include "ConsultasCatalogo.h"

#include <QString>

// The query whose data source has this name; null when there is none.
const DefinicionConsulta* BuscarFuenteDatos(const QString& nombre);

bool TieneCampo(const DefinicionConsulta& consulta, const QString& campo);

// The field a cell of a table of components shows: the text after a prefix
// such as "calc$" or "total$", or the whole entry.
QString CampoDeCelda(const QString& entrada);
