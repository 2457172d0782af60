#pragma once
// Which columns the teacher writes through the form: for every query that
// writes back, the fields its UPDATE and INSERT send to the table, less the
// ones the teacher neither types nor chooses (the key, the master link,
// computed fields and the columns the system keeps, listed with their
// reasons in ColumnasQueGuardaElSistema). A column counts as bound when an
// editable control of the form edits it, or when a selection button of the
// main window writes it.

#include "FormularioLeido.h"

#include <QString>
#include <vector>

struct TColumnaSinControl {
    QString consulta;  // "nxq..."
    QString campo;
};

std::vector<TColumnaSinControl> ColumnasSinControl(const TFormularioLeido& formulario);

struct TColumnaDelSistema {
    QString consulta;  // empty: in every query
    QString campo;
    QString motivo;
};

// The written columns no control needs to bind, and why.
const std::vector<TColumnaDelSistema>& ColumnasQueGuardaElSistema();
