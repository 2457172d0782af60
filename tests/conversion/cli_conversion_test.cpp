// quillane-cli convertir and tdb, end to end on a program folder made from
// the build's blank record: the converted record file read back through
// `exportar`.
#include "cli_prueba.h"
#include "dmFichaTDB.h"
#include "ficha_anterior.h"
#include "ficha_instalada.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ficha_instalada;

namespace {

using Resultado = ResultadoConsola;

// Each test runs the command line against files placed in the fixture's program folder, whose
// paths come from `programa.file`.
class CliConversion : public ProgramaInstalado {
protected:
    // Runs one command and returns its exit status, standard output and standard error as
    // `estado`, `salida` and `errores`, which the tests below check.
    Resultado ejecutar(const QStringList& argumentos) { return EjecutarCliPrueba(argumentos, true); }
};

TEST_F(CliConversion, ConvertsAnOldRecordIntoARecordFileBesideIt)
{
    // The old record has a .tdb extension, and the converted file is expected beside it as
    // a.b.ql06, so only the last extension is replaced.
    const QString anterior = programa.file("a.b.tdb");
    FichaAnterior::completa().guardar(anterior);

    const Resultado r = ejecutar({"convertir", anterior});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    // Every target query received rows; progress went to standard error.
    for (const QString& consulta : TdmFichaTDB::ConsultasDestino()) {
        // Each target query must appear on its own output line as its name, a tab and a row count.
        // MultilineOption lets ^ and $ match at every line, and the complete old record must give
        // each query more than zero rows.
        const QRegularExpression linea("^" + consulta + "\\t([0-9]+)$", QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = linea.match(r.salida);
        ASSERT_TRUE(m.hasMatch()) << consulta.toStdString();
        EXPECT_GT(m.captured(1).toInt(), 0) << consulta.toStdString();
    }
    // Progress lines go to standard error with a padded percentage before the step's text.
    EXPECT_TRUE(r.errores.contains(" 97 % Convirtiendo punto 10."));
    const QString convertida = programa.file("a.b.ql06");
    ASSERT_TRUE(QFileInfo::exists(convertida));
    // The last line of standard output names the full path of the converted file.
    EXPECT_TRUE(r.salida.endsWith("Ficha convertida: " + convertida + "\n"));

    // Read back as any record file.
    const Resultado exportada = ejecutar({"exportar", convertida});
    ASSERT_EQ(exportada.estado, 0) << exportada.errores.toStdString();
    // The export is JSON: "consultas" maps each query name to an array of row objects, and
    // "tablas" maps each table name to its stored rows.
    const QJsonObject documento = QJsonDocument::fromJson(exportada.salida.toUtf8()).object();
    const QJsonObject consultas = documento["consultas"].toObject();
    EXPECT_EQ(consultas["nxqDocentes"].toArray()[0].toObject()["Apellido"].toString(), "Pérez Núñez");
    EXPECT_EQ(consultas["nxqTitulosPosgrado"].toArray()[0].toObject()["idTiposTitulo"].toInt(), 4);
    EXPECT_EQ(consultas["nxqCargosDocentesPasado"].toArray()[0].toObject()["FechaInicio"].toString(), "1984-03-01");
    // The count is of the rows stored in the table that the post queries share, not of one query's
    // rows.
    EXPECT_EQ(documento["tablas"].toObject()["CargosDocentes"].toArray().size(), 6);

    // The destination is replaced only when asked to; an explicit one is used.
    EXPECT_EQ(ejecutar({"convertir", anterior}).estado, 1);
    EXPECT_EQ(ejecutar({"convertir", anterior, "--reemplazar"}).estado, 0);
    EXPECT_EQ(ejecutar({"convertir", anterior, programa.file("otra.ql06")}).estado, 0);
    EXPECT_TRUE(QFileInfo::exists(programa.file("otra.ql06")));
    // After the three conversions no file or folder is left in the temporary folder.
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(CliConversion, FilesItCannotReadEndWithTheirReason)
{
    const Resultado falta = ejecutar({"convertir", programa.file("falta.tdb")});
    EXPECT_EQ(falta.estado, 1);
    // The message names the file by its bare name, not by its full path.
    EXPECT_EQ(falta.errores, "No se pudo abrir el archivo falta.tdb.\n");

    TinyDbWriterOptions encriptado;
    encriptado.encrypted = true;
    // The same complete record is written encrypted, so the command must fail on reading it rather
    // than on its contents.
    writeFile(programa.file("cerrada.tdb"), FichaAnterior::completa().bytes(encriptado));
    const Resultado cerrada = ejecutar({"convertir", programa.file("cerrada.tdb")});
    EXPECT_EQ(cerrada.estado, 1);
    EXPECT_TRUE(cerrada.errores.contains("está encriptado")) << cerrada.errores.toStdString();

    // A readable file without one of the old tables: the import's message.
    FichaAnterior incompleta = FichaAnterior::completa();
    // Without ProductosPZK the file still opens, and the failure comes from the import step
    // instead.
    incompleta.quitarTabla("ProductosPZK");
    incompleta.guardar(programa.file("incompleta.tdb"));
    const Resultado r = ejecutar({"convertir", programa.file("incompleta.tdb")});
    EXPECT_EQ(r.estado, 1);
    EXPECT_TRUE(r.errores.contains("No se pudo importar la ficha.")) << r.errores.toStdString();
    // A failed import leaves no converted file behind.
    EXPECT_FALSE(QFileInfo::exists(programa.file("incompleta.ql06")));
    // A missing argument is a usage error with status 2, distinct from the status 1 of a file that
    // fails.
    EXPECT_EQ(ejecutar({"convertir"}).estado, 2);
}

TEST_F(CliConversion, TdbListsTablesFieldsAndRows)
{
    FichaAnterior::completa().guardar(programa.file("QuillD.tdb"));
    const Resultado r = ejecutar({"tdb", programa.file("QuillD.tdb")});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    const QStringList lineas = r.salida.split('\n');
    // Table lines give the name, the live row count and the deleted row count, separated by tabs.
    // Field lines are indented two spaces and give the field name and a type word, with the width
    // after texto.
    EXPECT_TRUE(lineas.contains("QDocentes\t1 filas\t0 borradas"));
    EXPECT_TRUE(lineas.contains("TitulosGrado\t1 filas\t1 borradas"));
    EXPECT_TRUE(lineas.contains("  DOCAPE\ttexto 35"));
    EXPECT_TRUE(lineas.contains("  EXPEDUpDST\tmemo"));
    EXPECT_TRUE(lineas.contains("  DOCFECNAC\tfecha"));
    // A file that does not exist gives status 1.
    EXPECT_EQ(ejecutar({"tdb", programa.file("nada.tdb")}).estado, 1);
}

}  // namespace
