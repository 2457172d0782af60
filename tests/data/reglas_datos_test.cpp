// Data rules that need no database.
#include "NxDatabase.h"
#include "ReglasDatos.h"

#include <gtest/gtest.h>

namespace {

// First value named campo, or an invalid QVariant when none is, so a missing name and a null value
// compare the same.
QVariant valor(const ValoresIniciales& valores, const QString& campo)
{
    for (const auto& [nombre, v] : valores)
        if (nombre == campo)
            return v;
    return QVariant();
}

// Values carry their fields' types: dates as QDate, counts as qlonglong, flags as bool, some
// numbers as text; a query with no defaults gets an empty list.
TEST(ReglasDatos, ValoresDeUnRegistroNuevoTipadosComoSusCampos)
{
    const QDate hoy(2024, 5, 17);
    const auto gestion = valoresNuevoRegistro("nxqCargosDocentesGestion", hoy);
    ASSERT_EQ(gestion.size(), 4u);
    EXPECT_EQ(valor(gestion, "FechaInicio"), QVariant(hoy));
    EXPECT_EQ(valor(gestion, "FechaFinalizacion"), QVariant(hoy));
    EXPECT_EQ(valor(gestion, "HsRelojSemanales"), QVariant(qlonglong(0)));
    EXPECT_EQ(valor(gestion, "CantSemanasAnuales"), QVariant(qlonglong(0)));

    // "This year" is text for text columns and an integer for integer ones.
    EXPECT_EQ(valor(valoresNuevoRegistro("nxqTitulosGrado", hoy), "AnioObtencion"), QVariant(QString("2024")));
    EXPECT_EQ(valor(valoresNuevoRegistro("nxqCargosDocentesActual", hoy), "AnioInicio"), QVariant(qlonglong(2024)));
    EXPECT_EQ(valor(valoresNuevoRegistro("nxqTitulosPosgrado", hoy), "idTiposTitulo"), QVariant(qlonglong(2)));
    EXPECT_EQ(valor(valoresNuevoRegistro("nxqPublicacionesLibrosD", hoy), "Paginas"), QVariant(QString("0")));
    EXPECT_EQ(valor(valoresNuevoRegistro("nxqProyectosInvestigacion", hoy), "CaracterParticipacion"),
              QVariant(QString("Director")));

    const auto vinculacion = valoresNuevoRegistro("nxqVinculacionCarrerasPosgrado", hoy);
    EXPECT_EQ(vinculacion.size(), 23u);
    EXPECT_EQ(valor(vinculacion, "VinculacionEstable"), QVariant(true));
    EXPECT_EQ(valor(vinculacion, "Director"), QVariant(false));
    EXPECT_EQ(valor(vinculacion, "idDocentes"), QVariant(qlonglong(1)));
    // The two postgraduate queries get lists of the same length.
    EXPECT_EQ(vinculacion.size(), valoresNuevoRegistro("nxqCargosDocentesActividadesPosgrado", hoy).size());

    EXPECT_TRUE(valoresNuevoRegistro("nxqDocentes", hoy).empty());
}

TEST(ReglasDatos, TotalTituloResumenYVinculacion)
{
    // The null adds nothing: 1 + 2 + 3 + 5 + 6 = 17.
    EXPECT_EQ(totalHorasSemanales({1, 2, 3, QVariant(), 5, 6}), 17);
    EXPECT_EQ(columnasHorasSemanales().size(), 6u);

    NxResult vacio;
    // No rows or a null first value give 0; rows 3 then 5 give 3, the first row's value.
    EXPECT_EQ(tituloMaximoDeResultado(vacio), 0);
    NxResult nulo;
    nulo.rows.push_back({QVariant()});
    EXPECT_EQ(tituloMaximoDeResultado(nulo), 0);
    NxResult dos;
    dos.rows.push_back({qlonglong(3)});
    dos.rows.push_back({qlonglong(5)});
    EXPECT_EQ(tituloMaximoDeResultado(dos), 3);

    // A null summary reads No; a text passes through as it is.
    EXPECT_EQ(textoResumenEvaluacion(QVariant()), "No");
    EXPECT_EQ(textoResumenEvaluacion(QString("Sí")), "Sí");

    // Null and 0 give false, a nonzero key true.
    EXPECT_FALSE(vinculacionPerteneceACargo(QVariant()));
    EXPECT_FALSE(vinculacionPerteneceACargo(qlonglong(0)));
    EXPECT_TRUE(vinculacionPerteneceACargo(qlonglong(7)));
}

}  // namespace
