// The check of a form definition against the data module, on small
// definitions written for each case: names that resolve or not, points
// opened, the identifiers the main window relies on, and coverage.
#include "CoberturaEnlaces.h"
#include "ComandoEnlaces.h"
#include "FormularioLeido.h"
#include "VerificacionEventos.h"
#include "VerificacionNombres.h"

#include "consola_prueba.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A definition from its point blocks: line 1 the declaration, line 2 the
// ficha, the given lines from line 3 on.
class Definicion {
public:
    explicit Definicion(const QStringList& lineas)
    {
        const QString texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Ficha Nombre=\"F\">\r\n") +
                              lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n</Ficha>\r\n");
        writeFile(Archivo(), texto.toLatin1());
        leido = LeerFormulario(Archivo());
    }
    QString Archivo() const { return carpeta_.filePath(QStringLiteral("f.edf")); }

    TFormularioLeido leido;

private:
    QTemporaryDir carpeta_;
};

QString Item(const QString& atributos)
{
    return QStringLiteral("<Item %1>\r\n</Item>").arg(atributos);
}

QString Punto(const QString& nombre, bool visible, const QStringList& items)
{
    return QStringLiteral("<Punto Nombre=\"%1\" Visible=\"%2\">\r\n").arg(nombre).arg(visible ? 1 : 0) +
           items.join(QStringLiteral("\r\n")) + (items.isEmpty() ? QString() : QStringLiteral("\r\n")) +
           QStringLiteral("</Punto>");
}

// "line: text" per problem, in line order, one per line.
QStringList Lineas(TProblemas problemas)
{
    std::stable_sort(problemas.begin(), problemas.end(),
                     [](const TProblema& a, const TProblema& b) { return a.linea < b.linea; });
    QStringList textos;
    for (const TProblema& p : problemas)
        textos << QStringLiteral("%1: %2").arg(p.linea).arg(p.texto);
    return textos;
}

std::string Textos(const TProblemas& problemas)
{
    // An empty string when there are no problems.
    return Lineas(problemas).join(u'\n').toStdString();
}

// The problems that mention a text, to pick one check out of the contract's.
std::string Con(const TProblemas& problemas, const QString& texto)
{
    // QStringList::filter matches the text as a case-sensitive substring.
    return Lineas(problemas).filter(texto).join(u'\n').toStdString();
}

// Every kind of bound item, including one in a hidden point, resolves against the data module
// without a problem.
TEST(VerificacionNombres, EveryNameThatResolvesGivesNoProblem)
{
    const Definicion d({Punto("1", true,
                              {Item("Tipo=\"6\" Tabla=\"ndsDocentes\" Campo=\"apellido\""),
                               Item("Tipo=\"16\" Tabla=\"ndsDocentes\" Campo=\"idProvincias\" TablaLookup=\"ndsProvincias\" "
                                    "CampoLookup=\"Provincia\" CampoClave=\"idProvincias\""),
                               Item("Tipo=\"12\" Tabla=\"ndsExperienciasEvaluacionDocente\" Columnas=\"A\" "
                                    "Filas=\"&#13;&#10;E1\" Campos=\"calc$E1&#13;&#10;&#13;&#10;\" "
                                    "TituloColumnas=\"1\" TituloFilas=\"1\""),
                               Item("Tipo=\"10\" Tabla=\"ndsTitulosGrado\" Campos=\"Titulo\" Titulos=\"T\" Medidas=\"9\" "
                                    "Punto=\"1\" TablaABM=\"ndsTitulosGrado\""),
                               Item("Tipo=\"0\" Titulo=\"%Ver\" Punto=\"1\"")}),
                        Punto("oculto", false, {Item("Tipo=\"1\" Tabla=\"ndsTitulosGrado\" Campo=\"Titulo\"")})});
    // The reader's errors are printed if reading itself failed.
    ASSERT_TRUE(d.leido.errores.isEmpty()) << d.leido.errores.join('\n').toStdString();
    EXPECT_EQ(Textos(VerificarNombres(d.leido)), "");
}

TEST(VerificacionNombres, ReportsEachNameThatResolvesToNothingWithItsLine)
{
    const Definicion d({Punto(
        "1", true,
        {Item("Tipo=\"1\" Tabla=\"ndsNada\" Campo=\"X\""),                       // line 4
         Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Apelido\""),             // 6
         Item("Tipo=\"16\" Tabla=\"ndsDocentes\" Campo=\"idProvincias\" TablaLookup=\"ndsProvincias\" "
              "CampoLookup=\"Nombre\" CampoClave=\"idProvincias\""),            // 8
         Item("Tipo=\"12\" Tabla=\"ndsDocentes\" Columnas=\"A\" Filas=\"&#13;&#10;B\" Campos=\"calc$E9\""),  // 10
         Item("Tipo=\"17\" Tabla=\"ndsDocentes\" Campo=\"Disciplina\" TablaSeleccion=\"ndsDisciplinas\" "
              "CampoSeleccion=\"idDisciplinas\" CampoOtro=\"Otra\""),           // 12
         Item("Tipo=\"3\""),                                                     // 14
         Item("Tipo=\"5\" Tabla=\"ndsTitulosGrado\" Campos=\"Titulo&#13;&#10;Anio\" Titulos=\"T\" Medidas=\"1\"")})});  // 16
    ASSERT_TRUE(d.leido.errores.isEmpty()) << d.leido.errores.join('\n').toStdString();
    EXPECT_EQ(Textos(VerificarNombres(d.leido)),
              "4: Tabla \"ndsNada\" no es una fuente de datos del módulo de datos.\n"
              "6: Campo \"Apelido\" no es un campo de ndsDocentes.\n"
              "8: CampoLookup \"Nombre\" no es un campo de ndsProvincias.\n"
              "10: Campos: \"E9\" no es un campo de ndsDocentes.\n"
              "12: CampoOtro \"Otra\" no es un campo de ndsDocentes.\n"
              "14: El control no está enlazado: le falta Tabla o Campo.\n"
              "16: Campos: \"Anio\" no es un campo de ndsTitulosGrado.\n"
              "16: La grilla tiene 2 Campos, 1 Titulos y 1 Medidas.");
}

// A grid's Punto must exist and be hidden, and its TablaABM must exist and match the table it
// shows.
TEST(VerificacionNombres, AGridOpensAHiddenPointOverTheTableItShows)
{
    const Definicion d({Punto("1", true,
                              {Item("Tipo=\"10\" Tabla=\"ndsTitulosGrado\" Punto=\"0\" TablaABM=\"ndsTitulosGrado\""),   // 4
                               Item("Tipo=\"10\" Tabla=\"ndsTitulosGrado\" Punto=\"7\" TablaABM=\"ndsTitulosGrado\""),   // 6
                               Item("Tipo=\"10\" Tabla=\"ndsTitulosGrado\" Punto=\"1\" TablaABM=\"ndsTitulosPosgrado\""),  // 8
                               Item("Tipo=\"10\" Tabla=\"ndsTitulosGrado\" Punto=\"1\" TablaABM=\"\""),                   // 10
                               Item("Tipo=\"13\" BotonTipo=\"1\" Punto=\"0\" TablaABM=\"ndsOtra\"")}),                   // 12
                        Punto("oculto", false, {})});
    EXPECT_EQ(Textos(VerificarNombres(d.leido)),
              "4: Punto 0 (\"1\") se abre como ventana modal pero es visible (Visible 1).\n"
              "6: Punto 7 no existe: la definición tiene los puntos 0 a 1.\n"
              "8: La grilla muestra ndsTitulosGrado pero agrega y modifica filas de ndsTitulosPosgrado (TablaABM).\n"
              "10: La grilla ABM no tiene TablaABM.\n"
              "12: TablaABM: \"ndsOtra\" no es una fuente de datos del módulo de datos.\n"
              "12: Punto 0 (\"1\") se abre como ventana modal pero es visible (Visible 1).");
}

TEST(VerificacionEventos, AMissingIdentifierOfTheMainWindowIsReportedOnTheFichaLine)
{
    const Definicion d({Punto("1", true, {})});
    const TProblemas problemas = VerificarEventos(d.leido);
    // The trailing space and the comma in the filters below pick out one message and keep, for
    // example, "EventoID 120" from matching.
    EXPECT_EQ(Con(problemas, "EventoID 12 "), "2: Falta el botón de EventoID 12 (selección de institución de "
                                                           "nxqCargosDocentesActual).");
    EXPECT_EQ(Con(problemas, "EventoID 33,"), "2: Falta el control de EventoID 33, que gobierna {34}.");
    EXPECT_EQ(Con(problemas, "punto 24"), "2: Falta el punto 24, punto modal de ndsProyectosInvestigacion.");
}

TEST(VerificacionEventos, IdentifiersAreUniqueInTheirViewExceptGovernedOnes)
{
    const Definicion d({Punto("1", true,
                              {Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Nombre\" EventoID=\"60\""),    // 4
                               Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Apellido\" EventoID=\"60\""),  // 6
                               Item("Tipo=\"10\" Tabla=\"ndsCargosDocentesNoAcademicoActual\" EventoID=\"4\""),
                               Item("Tipo=\"10\" Tabla=\"ndsCargosDocentesHospitalarioActual\" EventoID=\"4\"")}),
                        Punto("a", false, {Item("Tipo=\"1\" Tabla=\"ndsTitulosGrado\" Campo=\"Pais\" EventoID=\"61\"")}),
                        Punto("b", false, {Item("Tipo=\"1\" Tabla=\"ndsTitulosGrado\" Campo=\"Pais\" EventoID=\"61\"")})});
    const TProblemas problemas = VerificarEventos(d.leido);
    EXPECT_EQ(Con(problemas, "repetido"), "6: EventoID 60 repetido en la misma vista (ya está en la línea 4).");
}

TEST(VerificacionEventos, ControlsOfTheMainWindowHaveTheKindItsTableImplies)
{
    const Definicion d({Punto("1", true,
                              {Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Cuit\" EventoID=\"17\""),      // 4: not a button
                               Item("Tipo=\"13\" EventoID=\"18\""),                                         // 6: fine
                               Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Apellido\" EventoID=\"33\""), // 8: not a lookup
                               Item("Tipo=\"4\" Tabla=\"ndsDocentes\" Campo=\"Sexo\" EventoID=\"3\" "
                                    "Items=\"S&#13;&#10;N\" Valores=\"S&#13;&#10;N\""),                     // 10: fine, governs 4
                               Item("Tipo=\"3\" Tabla=\"ndsDocentes\" Campo=\"InvestigacionOtro\" EventoID=\"9\""),  // 12
                               Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Nombre\" EventoID=\"4\""),
                               Item("Tipo=\"13\" EventoID=\"12\"")}),                                       // 16: wrong point
                        Punto("modal", false,
                              {Item("Tipo=\"9\" Tabla=\"ndsCargosDocentesActual\" Campo=\"idSituacionesCargoDocente\" "
                                    "EventoID=\"13\" Items=\"a&#13;&#10;b&#13;&#10;c\" Valores=\"1&#13;&#10;2&#13;&#10;3\"")})});  // 20
    const TProblemas problemas = VerificarEventos(d.leido);
    EXPECT_EQ(Con(problemas, "debe ser"),
              "4: EventoID 17 abre la selección de disciplina de nxqDocentes: debe ser un botón (Tipo 13, BotonTipo 0).\n"
              "8: EventoID 33 debe ser una lista de búsqueda (Tipo 16): la opción \"otra\" habilita {34}.\n"
              "12: EventoID 9 debe ser un grupo de opciones (Tipo 4 o 9).");
    // Three options where at least 4 are needed.
    EXPECT_EQ(Con(problemas, "EventoID 13:"), "20: EventoID 13: las opciones {0, 1, 2} deshabilitan {14}; "
                                                           "el grupo necesita al menos 4 opciones y tiene 3.");
    EXPECT_EQ(Con(problemas, "que no edita"), "16: EventoID 12 está en un punto que no edita "
                                                           "ndsCargosDocentesActual.");
    EXPECT_EQ(Con(problemas, "gobierna el"),
              "8: EventoID 33 gobierna el EventoID 34, que no está en su misma vista.\n"
              "12: EventoID 9 gobierna el EventoID 10, que no está en su misma vista.\n"
              "20: EventoID 13 gobierna el EventoID 14, que no está en su misma vista.");
    EXPECT_EQ(Con(problemas, "EventoID 3 "), "");
    EXPECT_EQ(Con(problemas, "EventoID 18"), "");
}

TEST(VerificacionEventos, TheLimitedTablesAddTheirRowsInTheirNumberedPointOnly)
{
    QStringList puntos;
    for (int i = 0; i < 25; ++i)
        puntos << Punto(QString::number(i), i == 0 || i == 24, {});
    // Point 0 is replaced by one whose grid adds rows in point 23 instead of 24.
    puntos[0] = Punto("0", true, {Item("Tipo=\"10\" Tabla=\"ndsProyectosInvestigacion\" Punto=\"23\" "
                                       "TablaABM=\"ndsProyectosInvestigacion\"")});
    const Definicion d(puntos);
    const TProblemas problemas = VerificarEventos(d.leido);
    EXPECT_EQ(Con(problemas, "Proyectos"),
              "4: Las filas de ndsProyectosInvestigacion se agregan en el punto 23: la ventana principal las limita "
              "solo en el punto 24.\n"
              "53: El punto 24 debe ser el punto modal (oculto) en el que se agregan las filas de "
              "ndsProyectosInvestigacion.");
}

// A column counts as covered by an editable control or by a selection button. Read-only controls,
// calculated cells and columns the system keeps itself do not count as covering.
TEST(CoberturaEnlaces, AColumnIsCoveredByAnEditableControlOrASelectionButton)
{
    const Definicion d({Punto("1", true,
                              {Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Apellido\""),
                               Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Nombre\" SoloLectura=\"1\""),
                               Item("Tipo=\"12\" Tabla=\"ndsDocentes\" Columnas=\"A\" Filas=\"&#13;&#10;B\" "
                                    "Campos=\"Cuit&#13;&#10;calc$Sexo\""),
                               Item("Tipo=\"13\" EventoID=\"17\"")})});
    // Collects the nxqDocentes columns left without a control.
    QStringList docentes;
    for (const TColumnaSinControl& c : ColumnasSinControl(d.leido))
        if (c.consulta == u"nxqDocentes")
            docentes << c.campo;
    EXPECT_FALSE(docentes.contains("Apellido"));
    EXPECT_TRUE(docentes.contains("Nombre"));  // read-only
    EXPECT_FALSE(docentes.contains("Cuit"));
    EXPECT_TRUE(docentes.contains("Sexo"));  // a calculated cell
    EXPECT_FALSE(docentes.contains("idDisciplinas"));
    EXPECT_FALSE(docentes.contains("OtraDisciplina"));
    // The EventoID 17 button covers idDisciplinas and OtraDisciplina but not OtraSubdisciplina.
    EXPECT_TRUE(docentes.contains("OtraSubdisciplina"));
    // Kept by the system, never asked of the teacher.
    EXPECT_FALSE(docentes.contains("idTiposTitulo"));
    EXPECT_FALSE(docentes.contains("idDocentes"));
    EXPECT_FALSE(docentes.contains("Disciplina"));
}

// Runs the command with its output and error streams captured, along with its exit status.
ResultadoConsola Ejecutar(const QStringList& argumentos)
{
    return CapturarConsola([&](QTextStream& salida, QTextStream& errores) {
        return EjecutarComandoEnlaces(argumentos, salida, errores);
    });
}

TEST(ComandoEnlaces, PrintsOneLinePerProblemInLineOrderAndAnswersOne)
{
    const Definicion d({Punto("1", true, {Item("Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Apelido\"")})});
    const ResultadoConsola r = Ejecutar({d.Archivo(), QStringLiteral("--enlaces")});
    EXPECT_EQ(r.estado, 1);
    const QStringList lineas = r.salida.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lineas.size(), 2);
    EXPECT_TRUE(lineas.first().startsWith("Línea 2: Falta")) << lineas.first().toStdString();
    EXPECT_EQ(lineas.last().toStdString(), "Línea 4: Campo \"Apelido\" no es un campo de ndsDocentes.");
}

TEST(ComandoEnlaces, RefusesWrongArgumentsAndUnreadableFiles)
{
    // Status 2 for a file without an option, an option without a file, or an option given twice.
    EXPECT_EQ(Ejecutar({QStringLiteral("a.edf")}).estado, 2);
    EXPECT_EQ(Ejecutar({QStringLiteral("--enlaces")}).estado, 2);
    EXPECT_EQ(Ejecutar({QStringLiteral("a.edf"), QStringLiteral("--enlaces"), QStringLiteral("--enlaces")}).estado, 2);
    // A missing file gives status 1 and names the problem on the error stream.
    const ResultadoConsola r = Ejecutar({QStringLiteral("/no/existe.edf"), QStringLiteral("--cobertura")});
    EXPECT_EQ(r.estado, 1);
    EXPECT_TRUE(r.errores.contains("no existe")) << r.errores.toStdString();
    // "12a" is not a number, so reading fails and the error gives the item's line, 4.
    const Definicion d({Punto("1", true, {Item("Tipo=\"1\" Ancho=\"12a\"")})});
    const ResultadoConsola ilegible = Ejecutar({d.Archivo(), QStringLiteral("--enlaces")});
    EXPECT_EQ(ilegible.estado, 1);
    EXPECT_TRUE(ilegible.errores.contains("En línea: 4")) << ilegible.errores.toStdString();
}

}  // namespace
