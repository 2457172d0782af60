// The conversion of a 2002 record: the lookups of the mapping, a whole old
// record converted into a blank record of the build and read back, the
// estimates of weekly hours and the failures.
#include "FContenedor.h"
#include "FControlador.h"
#include "TnxMemQuery.h"
#include "dmFichaTDB.h"
#include "dmQuillane.h"
#include "ficha_anterior.h"
#include "prueba_conversion.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Busqueda = int (*)(const QString&);

// One lookup case: a static lookup of the conversion, its UTF-8 input text and the id it must
// return.
struct Caso {
    Busqueda busqueda;
    const char* texto;
    int esperado;
};

TEST(BusquedasConversion, TextsOfTheOldRecordBecomeIdsOfTheNewLists)
{
    // Unlisted texts such as Atlántida or "nada de eso" fall back to 1 in these lookups. The texts
    // Otro and OTROS give 1000, and an empty category text gives 5.
    const Caso casos[] = {
        {&TdmFichaTDB::ObtenerProvincia, "Río Negro", 15},
        {&TdmFichaTDB::ObtenerProvincia, "RÍO NEGRO", 1},  // only A to Z are lower-cased
        {&TdmFichaTDB::ObtenerProvincia, "CATAMARCA", 2},
        {&TdmFichaTDB::ObtenerProvincia, "Ciudad de Buenos Aires", 24},
        {&TdmFichaTDB::ObtenerProvincia, "Buenos Aires", 1},
        {&TdmFichaTDB::ObtenerProvincia, "Atlántida", 1},
        {&TdmFichaTDB::ObtenerTipoTitulo, "Magister en Doctorado", 4},  // "doctor" is tested first
        {&TdmFichaTDB::ObtenerTipoTitulo, "Especialista en Cirugía", 2},
        {&TdmFichaTDB::ObtenerTipoTitulo, "MAGÍSTER EN FÍSICA", 3},
        {&TdmFichaTDB::ObtenerTipoTitulo, "PhD. in Physics", 4},
        {&TdmFichaTDB::ObtenerTipoTitulo, "Maestría en Educación", 3},
        {&TdmFichaTDB::ObtenerCategoriaCONICET, "Investigador Adjunto", 4},
        {&TdmFichaTDB::ObtenerCategoriaCONICET, "Inv. sup.", 1},
        {&TdmFichaTDB::ObtenerCategoriaCONICET, "", 5},
        {&TdmFichaTDB::ObtenerCategoriaCONICET, "Personal de apoyo", 6},
        {&TdmFichaTDB::ObtenerCategoriaCONICET, "Investigador Pcipal", 2},
        {&TdmFichaTDB::ObtenerSituacionCargo, "Interino", 2},
        {&TdmFichaTDB::ObtenerSituacionCargo, "Contratado", 3},
        {&TdmFichaTDB::ObtenerSituacionCargo, "Otro", 1000},
        {&TdmFichaTDB::ObtenerSituacionCargo, "otro", 1},  // letter case counts
        {&TdmFichaTDB::ObtenerTipoExperiencia, "Acreditación", 8},
        {&TdmFichaTDB::ObtenerTipoExperiencia, "OTROS", 1000},
        {&TdmFichaTDB::ObtenerTipoExperiencia, "Jurado", 1},
    };
    // The input text is printed with a failure, so the failing case can be told apart.
    for (const Caso& c : casos)
        EXPECT_EQ(c.busqueda(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(BusquedasConversion, WeeklyHoursRoundHalvesToTheEvenNeighbour)
{
    // The weekly value is the total hours over the weeks: 120 / 30 = 4 exactly, with nothing to
    // round.
    EXPECT_EQ(TdmFichaTDB::HorasSemanales(120, 30), 4);
    EXPECT_EQ(TdmFichaTDB::HorasSemanales(90, 36), 2);   // 2.5
    EXPECT_EQ(TdmFichaTDB::HorasSemanales(126, 36), 4);  // 3.5
    EXPECT_EQ(TdmFichaTDB::HorasSemanales(100, 36), 3);  // 2.78
    // Zero weeks give 0 rather than a quotient.
    EXPECT_EQ(TdmFichaTDB::HorasSemanales(60, 0), 0);
}

TEST(BusquedasConversion, ActivitiesSplitAtTheFirstSeparatorTheTextHolds)
{
    // The text is split only once, so any later separator stays in the second part. A space after
    // the separator is dropped, but a space before a hyphen stays in the first part.
    EXPECT_EQ(TdmFichaTDB::SepararActividades("Álgebra, Análisis; Geometría"),
              QStringList({"Álgebra", "Análisis; Geometría"}));
    EXPECT_EQ(TdmFichaTDB::SepararActividades("Álgebra - Análisis/Geometría"), QStringList({"Álgebra ", "Análisis/Geometría"}));
    EXPECT_EQ(TdmFichaTDB::SepararActividades("Álgebra\rAnálisis"), QStringList({"Álgebra", "Análisis"}));
    EXPECT_EQ(TdmFichaTDB::SepararActividades("Álgebra;Análisis"), QStringList({"Álgebra", "Análisis"}));
    // A text without any separator gives an empty list rather than a one-item list, and the
    // conversion then adds no activity rows, as EstimatesOfHoursDatesAndActivities shows.
    EXPECT_TRUE(TdmFichaTDB::SepararActividades("Álgebra I").isEmpty());
}

// The conversion on a blank record of the build, with an empty debug log.
class ConversionSobreFicha : public prueba_conversion::FichaEnBlanco {
protected:
    void SetUp() override
    {
        FichaEnBlanco::SetUp();
        // The debug log is emptied so that the log checks only see entries written by this test's
        // conversion.
        TRegistroDepuracion::instancia().vaciar();
    }

    void convertir(const FichaAnterior& ficha)
    {
        // Writes the old record to QuillD.tdb in the test folder, then converts it into the
        // fixture's module, storing each progress report in `informes` as a percentage and message
        // pair.
        ficha.guardar(anterior());
        TdmFichaTDB(*modulo).Convertir(anterior(), [this](int p, const QString& m) { informes << qMakePair(p, m); });
    }
    QString anterior() const { return dir.filePath("QuillD.tdb"); }
    // Reads a field from the query's current row, taking the field name as UTF-8.
    QVariant v(const char* consulta, const char* campo) { return q(consulta).value(QString::fromUtf8(campo)); }
    // The first row of a list whose text starts with the prefix, in the list's own order.
    int primeraQueEmpieza(const char* consulta, const char* columna, const char* id, const QString& prefijo)
    {
        // Rows are read by index through valueAt, so the list's stored order decides which row
        // matches first, and the prefix check ignores letter case.
        TnxMemQuery& lista = q(consulta);
        for (int fila = 0; fila < lista.recordCount(); ++fila)
            if (lista.valueAt(fila, lista.fieldByName(columna).index()).toString().startsWith(prefijo, Qt::CaseInsensitive))
                return lista.valueAt(fila, lista.fieldByName(id).index()).toInt();
        // The result is -1 when no row matches, and callers that need a real id assert that it is
        // above zero.
        return -1;
    }

    QList<QPair<int, QString>> informes;
};

TEST_F(ConversionSobreFicha, InstitutionsAndDisciplinesMatchByPrefixInTheListsOwnOrder)
{
    TdmFichaTDB anterior(*modulo);
    const int universidad = primeraQueEmpieza("nxqInstitucionesUniversitarias", "InstitucionUniversitaria",
                                              "idInstitucionesUniversitarias", "Universidad");
    ASSERT_GT(universidad, 0);
    // The lookup ignores letter case and matches by prefix, so "universidad" finds the same first
    // institution as the helper.
    EXPECT_EQ(anterior.ObtenerInstitucion("universidad"), universidad);
    // An empty text is a prefix of every name, so it gets row 0 of the list, read here at column
    // position 1.
    EXPECT_EQ(anterior.ObtenerInstitucion(""), q("nxqInstitucionesUniversitarias").valueAt(0, 1).toInt());
    // A text that begins no name in the list gives 1000.
    EXPECT_EQ(anterior.ObtenerInstitucion("Universidad de Atlántida"), 1000);
    EXPECT_EQ(anterior.ObtenerDisciplina("ciencias"), primeraQueEmpieza("nxqDisciplinas", "Disciplina", "idDisciplinas", "Ciencias"));
    EXPECT_EQ(anterior.ObtenerDisciplina("Alquimia"), 1000);
    // Participation types ignore letter case, and a text that matches nothing gives 1.
    EXPECT_EQ(anterior.ObtenerTipoParticipacion("PANELISTA"), 3);
    EXPECT_EQ(anterior.ObtenerTipoParticipacion("Moderación"), 5);
    EXPECT_EQ(anterior.ObtenerTipoParticipacion("nada de eso"), 1);
}

TEST_F(ConversionSobreFicha, AWholeOldRecordLandsInEveryQueryAndStaysInTheTables)
{
    convertir(FichaAnterior::completa());

    // Progress: every step with its percentage, in order.
    QList<int> porcentajes;
    for (const auto& informe : informes)
        porcentajes << informe.first;
    // The sequence of percentages is fixed, so adding, removing or reordering a conversion step
    // changes it.
    EXPECT_EQ(porcentajes, QList<int>({0, 0, 0, 7, 13, 25, 30, 40, 48, 50, 60, 65, 70, 74, 80, 87, 92, 95, 97, 100}));
    EXPECT_EQ(informes.front().second, "Conectando a la ficha original");
    EXPECT_EQ(informes.back().second, "Conversión finalizada exitosamente.");
    // Once the conversion ends, Responsivo is false and the last debug entry records that the old
    // tables were closed.
    EXPECT_FALSE(modulo->Responsivo());
    EXPECT_TRUE(cfUltimaEntrada().endsWith("dmFichaTDB.CerrarTablas: Cerrando todas las tablas"));

    // 1, 3, 4.2.3, 5, 7: the teacher.
    EXPECT_EQ(v("nxqDocentes", "Apellido"), "Pérez Núñez");
    EXPECT_EQ(v("nxqDocentes", "idProvincias").toInt(), 15);
    // A leap-day birth date comes through as that same date.
    EXPECT_EQ(v("nxqDocentes", "FechaNacimiento").toDate(), QDate(1960, 2, 29));
    // A discipline that matches nothing is stored as 1000, with its text kept in OtraDisciplina,
    // and likewise for the sub-discipline.
    EXPECT_EQ(v("nxqDocentes", "idDisciplinas").toInt(), 1000);
    EXPECT_EQ(v("nxqDocentes", "OtraDisciplina"), "Didáctica");
    EXPECT_EQ(v("nxqDocentes", "OtraSubdisciplina"), "Didáctica de la matemática");
    EXPECT_EQ(v("nxqDocentes", "TesisMasterConcluidas").toInt(), 3);
    EXPECT_TRUE(v("nxqDocentes", "ExperienciaEducacionDistancia").toString().startsWith("Cursos a distancia."));
    EXPECT_TRUE(v("nxqDocentes", "DesempenioNoAcademico").toBool());
    EXPECT_EQ(v("nxqDocentes", "idCategoriasCONICET").toInt(), 4);
    EXPECT_EQ(v("nxqDocentes", "idCategoriasIncentivos").toInt(), 3);

    // 2: degrees, the deleted old row left out.
    EXPECT_EQ(q("nxqTitulosGrado").recordCount(), 1);
    EXPECT_EQ(v("nxqTitulosGrado", "idInstitucionesUniversitarias").toInt(),
              primeraQueEmpieza("nxqInstitucionesUniversitarias", "InstitucionUniversitaria",
                                "idInstitucionesUniversitarias", "Universidad"));
    EXPECT_EQ(v("nxqTitulosPosgrado", "idTiposTitulo").toInt(), 4);
    // An institution text that begins no listed name gives 1000, and its text is kept in
    // OtraInstitucion.
    EXPECT_EQ(v("nxqTitulosPosgrado", "idInstitucionesUniversitarias").toInt(), 1000);
    EXPECT_EQ(v("nxqTitulosPosgrado", "OtraInstitucion"), "Una universidad que no existe");

    // 4.1: 120 hours over 30 weeks are 4 a week; "Otro" keeps its own text.
    EXPECT_EQ(v("nxqCargosDocentesActual", "HsRelojSemanales").toInt(), 4);
    EXPECT_EQ(v("nxqCargosDocentesActual", "CantSemanasAnuales").toInt(), 30);
    EXPECT_EQ(v("nxqCargosDocentesActual", "idSituacionesCargoDocente").toInt(), 1000);
    EXPECT_EQ(v("nxqCargosDocentesActual", "OtraSituacion"), "Por concurso");
    const int ciencias = primeraQueEmpieza("nxqDisciplinas", "Disciplina", "idDisciplinas", "Ciencias Agropecuarias");
    // The post's discipline is matched by prefix, so the expected id is the first Ciencias
    // Agropecuarias row in list order.
    EXPECT_EQ(v("nxqCargosDocentesActual", "idDisciplinas").toInt(), ciencias);
    QStringList actividades;
    TnxMemQuery& a = q("nxqCargosDocentesActividadesGrado");
    // Rows are read in query order, giving the two parts of the single old activity text as
    // SepararActividades splits it.
    for (a.first(); !a.eof(); a.next())
        actividades << a.value("ActividadCurricular").toString();
    EXPECT_EQ(actividades, QStringList({"Álgebra", "Análisis; Geometría"}));

    // 4.2: the discipline not in the list, its first sub-discipline is 1000's.
    EXPECT_EQ(v("nxqCargosDocentesPasado", "idSituacionesCargoDocente").toInt(), 2);
    EXPECT_EQ(v("nxqCargosDocentesPasado", "idDisciplinas").toInt(), 1000);
    EXPECT_EQ(v("nxqCargosDocentesPasado", "OtraDisciplina"), "Una disciplina nueva");
    EXPECT_EQ(v("nxqCargosDocentesPasado", "idSubdisciplinas").toInt(), 1000);
    EXPECT_EQ(v("nxqCargosDocentesPasado", "FechaInicio").toDate(), QDate(1984, 3, 1));
    // An empty end date stays null instead of taking a default date.
    EXPECT_TRUE(v("nxqCargosDocentesPasado", "FechaFinalizacion").isNull());
    // The conversion leaves nxqSubdisciplinas unfiltered, so later users of the list see all of
    // it.
    EXPECT_FALSE(q("nxqSubdisciplinas").isFiltered());

    // 5, 6: 90 total hours are 2 a week (2.5 to the even neighbour) over 36 weeks.
    EXPECT_EQ(v("nxqCargosDocentesGestion", "HsRelojSemanales").toInt(), 2);
    EXPECT_EQ(v("nxqCargosDocentesGestion", "CantSemanasAnuales").toInt(), 36);
    EXPECT_EQ(v("nxqCargosDocentesNoAcademicoActual", "HsRelojSemanales").toInt(), 2);
    EXPECT_EQ(v("nxqCargosDocentesNoAcademicoActual", "FechaInicio").toDate(), QDate(2001, 8, 1));
    EXPECT_EQ(v("nxqCargosDocentesHospitalarioActual", "Institucion"), "Hospital de Clínicas");
    EXPECT_EQ(v("nxqCargosDocentesHospitalarioActual", "AnioInicio").toInt(), 1995);
    // 54 / 36 = 1.5, which rounds to the even neighbour 2.
    EXPECT_EQ(v("nxqCargosDocentesNoAcademicoPasado", "HsRelojSemanales").toInt(), 2);  // 54 / 36 = 1.5

    // 7 to 9.
    EXPECT_EQ(v("nxqAntecedentesInvestigacion", "Institucion"), "CONICOR");
    EXPECT_EQ(v("nxqProyectosInvestigacion", "InstitucionEvaluadora"), "SECyT");
    EXPECT_EQ(v("nxqPublicacionesRevistasConArbitrajeD", "Expuesto"), "Revista de la UMA");
    EXPECT_EQ(v("nxqPublicacionesRevistasSinArbitrajeD", "Volumen"), "41");
    EXPECT_EQ(v("nxqPublicacionesTrabajosD", "LugarRealizacion"), "Tucumán");
    EXPECT_EQ(v("nxqPublicacionesLibrosCapD", "Editores"), "Gómez, A.");
    EXPECT_EQ(v("nxqPublicacionesLibrosD", "Editorial"), "Eudecor");
    EXPECT_EQ(v("nxqProductosNoProtegidosD", "Descripcion"), "Software libre");
    EXPECT_EQ(v("nxqProductosProtegidosD", "FechaOtorgamiento").toDate(), QDate(1998, 5, 6));
    EXPECT_EQ(v("nxqReunionesCientificas", "idTiposParticipacion").toInt(), 3);
    EXPECT_EQ(v("nxqExperienciasEvaluacion", "idTiposExperienciaDocente").toInt(), 8);

    // 10: hours above 59 are a yearly total; 59 or less stay.
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "HsDocencia").toInt(), 4);
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "HsInvestigacion").toInt(), 10);
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "HsGestion").toInt(), 59);
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "HsDireccionTesis").toInt(), 2);
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "HsTutor").toInt(), 0);
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "SemanasDocencia").toInt(), 30);
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "FechaDesignacion").toDate(), QDate(1999, 5, 1));
    EXPECT_TRUE(v("nxqVinculacionCarrerasPosgrado", "CuerpoTutores").toBool());
    // The postgraduate link is not tied to any post row, so idCargosDocentes stays null.
    EXPECT_TRUE(v("nxqVinculacionCarrerasPosgrado", "idCargosDocentes").isNull());

    // Everything reached the table files: a fresh module reads the same.
    modulo->Desconectar();
    TdmQuillane otro;
    otro.Conectar(carpeta);
    int filas = 0;
    for (const auto& [nombre, lista] : LeerConsultasDeLaFicha(otro))
        if (nombre == "nxqCargosDocentesActividadesGrado" || nombre == "nxqPublicacionesLibrosD" ||
            nombre == "nxqVinculacionCarrerasPosgrado" || nombre == "nxqExperienciasEvaluacion")
            filas += int(lista.size());
    // The total of 5 is the two activity rows plus exactly one row in each of the other three
    // queries.
    EXPECT_EQ(filas, 5);
    EXPECT_EQ(otro.consulta("nxqDocentes").value("Apellido"), "Pérez Núñez");
}

TEST_F(ConversionSobreFicha, WithoutCurrentPostsThereIsNoPostgraduateLink)
{
    FichaAnterior ficha;
    ficha.docente().insert("DOCAPE", "Sola");
    // A record holding only a surname has no current post, and without one no postgraduate link
    // row is made.
    convertir(ficha);
    EXPECT_TRUE(q("nxqCargosDocentesActual").isEmpty());
    EXPECT_TRUE(q("nxqVinculacionCarrerasPosgrado").isEmpty());
}

TEST_F(ConversionSobreFicha, EstimatesOfHoursDatesAndActivities)
{
    FichaAnterior ficha;
    // Month 13 is no date, so the designation date falls back to today. Then 60 hours with zero
    // weeks is above 59, so it is a yearly total divided by zero weeks, which gives 0 as
    // HorasSemanales(60, 0) does.
    ficha.docente().insert({{"DESIGDIRMES", 13}, {"DESIGDIRANO", 2001}, {"DEDHSDOC", 60}, {"DEDSEMDOC", 0}});
    ficha.agregar("CargosAcadActualidad", {{"DEDHSACT", 120}, {"DEDSEMACT", 0}, {"CURGRAACT", "Álgebra I"}});
    convertir(ficha);
    // With zero weeks the post's 120 hours are kept unchanged, not turned into the 0 that
    // HorasSemanales would give.
    EXPECT_EQ(v("nxqCargosDocentesActual", "HsRelojSemanales").toInt(), 120);
    // "Álgebra I" holds no separator, so no activity row is made.
    EXPECT_TRUE(q("nxqCargosDocentesActividadesGrado").isEmpty());
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "FechaDesignacion").toDate(), QDate::currentDate());
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "HsDocencia").toInt(), 0);
}

TEST_F(ConversionSobreFicha, ALongerTextIsCutToItsColumnAndTheCutIsLogged)
{
    // The width is read from the query, so the test holds for whatever width the blank record
    // declares for Cargo.
    const int ancho = q("nxqCargosDocentesPasado").fieldByName("Cargo").size();
    ASSERT_GT(ancho, 0);
    FichaAnterior ficha;
    ficha.agregar("CargosAcadPasado", {{"CARGOPAS", QString("x").repeated(40)}});
    // The cut is checked only when the column is narrower than the 40-character text.
    if (ancho < 40) {
        convertir(ficha);
        EXPECT_EQ(v("nxqCargosDocentesPasado", "Cargo").toString().size(), ancho);
        EXPECT_TRUE(cfUltimasEntradas(100).contains("nxqCargosDocentesPasado.Cargo recortado de 40 a"));
    }
    // A text wider than any column of the record: the docent's description.
    ficha.docente().insert("ACTIVDESC", QString("y").repeated(1100));
    // A current post is added because without one no postgraduate link row exists to hold the
    // description.
    ficha.agregar("CargosAcadActualidad", {{"CARGOACT", "Adjunta"}});
    convertir(ficha);
    const int descripcion = q("nxqVinculacionCarrerasPosgrado").fieldByName("DescripcionActividades").size();
    EXPECT_EQ(v("nxqVinculacionCarrerasPosgrado", "DescripcionActividades").toString().size(),
              descripcion > 0 ? std::min(descripcion, 1100) : 1100);
}

TEST_F(ConversionSobreFicha, AFailureIsToldOnceAndLeavesTheOldTablesClosed)
{
    // The scripted interaction records each message instead of showing it, so the count and texts
    // can be checked.
    ScopedScriptedInteraction usuario;
    FichaAnterior ficha = FichaAnterior::completa();
    ficha.quitarTabla("ReunionesCientificas");
    ficha.guardar(anterior());
    // The import shows the failure to the user, then throws ESilentAbort, so callers stop without
    // showing a second message.
    EXPECT_THROW(cfImportarFichaAnterior(*modulo, anterior(), carpeta, {}), ESilentAbort);
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].text,
              "No se pudo importar la ficha. Es posible que esté corrupta. Ante cualquier duda, contáctese con el "
              "Soporte Técnico para mayor información.");
    EXPECT_EQ(usuario->messages[0].caption, "Error");
    EXPECT_FALSE(modulo->Responsivo());
    // The debug log names the missing old table, while the user sees only the general message.
    EXPECT_TRUE(cfUltimasEntradas(100).contains("no tiene la tabla ReunionesCientificas"));

    // A file that is not an old record at all, and one that does not exist.
    writeFile(anterior(), "no es una ficha");
    EXPECT_THROW(cfImportarFichaAnterior(*modulo, anterior(), carpeta, {}), ESilentAbort);
    EXPECT_THROW(cfImportarFichaAnterior(*modulo, dir.filePath("falta.tdb"), carpeta, {}), ESilentAbort);
    // Each failed import adds exactly one message, three in all.
    EXPECT_EQ(usuario->messages.size(), 3u);
}

}  // namespace
