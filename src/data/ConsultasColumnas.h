#pragma once
// Types of the record tables' columns as the queries see them: what a field
// of a memory query is when it shows a table column as it stands.

#include "ConsultasCatalogo.h"

#include <QString>

struct ColumnaTabla {
    QString tabla;
    QString columna;
    TipoCampo tipo = TipoCampo::Entero;
    int tamanio = 0;  // characters, texts only
};

// The column of a table (names compared without letter case); null when the
// table or the column is unknown.
const ColumnaTabla* buscarColumnaTabla(const QString& tabla, const QString& columna);
