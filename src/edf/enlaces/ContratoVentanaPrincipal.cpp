/*
 * Holds what the main window expects as tables, each built once on first call and returned by
 * reference, and maps each selection kind to the columns it writes and to its display name.
 * Coverage uses the buttons and their columns to count columns as bound. The event check verifies
 * the file against all three tables.
 */
#include "ContratoVentanaPrincipal.h"

const std::vector<TBotonContrato>& BotonesVentanaPrincipal()
{
    using enum TSeleccion;
    // Each entry is EventoID, selection kind and target query; one query can appear under several
    // IDs, one per selection kind.
    static const std::vector<TBotonContrato> botones = {
        {11, Institucion, QStringLiteral("nxqCarreraFormacionDocente")},
        {12, Institucion, QStringLiteral("nxqCargosDocentesActual")},
        {15, Disciplina, QStringLiteral("nxqCargosDocentesActual")},
        {16, Subdisciplina, QStringLiteral("nxqCargosDocentesActual")},
        {17, Disciplina, QStringLiteral("nxqDocentes")},
        {18, Subdisciplina, QStringLiteral("nxqDocentes")},
        {19, Institucion, QStringLiteral("nxqCargosDocentesPasado")},
        {22, Disciplina, QStringLiteral("nxqCargosDocentesPasado")},
        {23, Subdisciplina, QStringLiteral("nxqCargosDocentesPasado")},
        {24, Institucion, QStringLiteral("nxqCargosDocentesGestion")},
        {25, Disciplina, QStringLiteral("nxqCargosDocentesNoAcademicoActual")},
        {26, Subdisciplina, QStringLiteral("nxqCargosDocentesNoAcademicoActual")},
        {27, Disciplina, QStringLiteral("nxqCargosDocentesNoAcademicoPasado")},
        {28, Subdisciplina, QStringLiteral("nxqCargosDocentesNoAcademicoPasado")},
        {37, Institucion, QStringLiteral("nxqTitulosGrado")},
        {39, Institucion, QStringLiteral("nxqTitulosPosgrado")},
        {41, Institucion, QStringLiteral("nxqTitulosTerciarios")},
    };
    return botones;
}

const std::vector<TDependenciaContrato>& DependenciasVentanaPrincipal()
{
    // Fields are EventoID, governed IDs, disabling values and vaciaConOpcion1 (false when
    // omitted). For example, {13, {14}, {0, 1, 2}} means options 0 to 2 of item 13 disable item
    // 14, so its group needs a fourth option that enables.
    static const std::vector<TDependenciaContrato> dependencias = {
        {1, {2}, {1}, true},
        {3, {4}, {1}, true},
        {5, {6}, {1}},
        {7, {8}, {1}},
        {9, {10}, {1}, true},
        {13, {14}, {0, 1, 2}},
        {20, {21}, {0, 1, 2}},
        {29, {30}, {0}},
        {31, {32}, {0}},
        {33, {34}, {255}},
        {35, {36}, {255}},
    };
    return dependencias;
}

const std::vector<TPuntoLimitado>& PuntosLimitadosVentanaPrincipal()
{
    // Point numbers are 0-based indices into the file's top-level points.
    static const std::vector<TPuntoLimitado> puntos = {
        {24, QStringLiteral("ndsProyectosInvestigacion")},
        {32, QStringLiteral("ndsReunionesCientificas")},
    };
    return puntos;
}

QStringList ColumnasDeSeleccion(TSeleccion seleccion)
{
    switch (seleccion) {
    case TSeleccion::Institucion:
        return {QStringLiteral("idInstitucionesUniversitarias"), QStringLiteral("OtraInstitucion")};
    case TSeleccion::Disciplina:
        // The discipline also resets the sub-discipline to the first of it.
        return {QStringLiteral("idDisciplinas"), QStringLiteral("OtraDisciplina"), QStringLiteral("idSubdisciplinas")};
    case TSeleccion::Subdisciplina:
        return {QStringLiteral("idSubdisciplinas"), QStringLiteral("OtraSubdisciplina")};
    }
    // Reached only for a value outside the enum, and gives no columns.
    return {};
}

QString NombreSeleccion(TSeleccion seleccion)
{
    switch (seleccion) {
    case TSeleccion::Institucion:
        return QStringLiteral("institución");
    case TSeleccion::Disciplina:
        return QStringLiteral("disciplina");
    case TSeleccion::Subdisciplina:
        return QStringLiteral("subdisciplina");
    }
    return {};
}
