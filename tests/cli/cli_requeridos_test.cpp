// quillane-cli requeridos: the report of a record file and its exit status
// (0 complete, 3 information missing, 1 failure).

#include "cli_prueba.h"
#include "ficha_instalada.h"

#include "FControlador.h"
#include "InteraccionConsola.h"
#include "Windows1252.h"

#include <QTextStream>

using namespace ficha_instalada;

namespace {

// The installed definition is copied beside the record files so that `requeridos` without
// `--formulario` has a form to read. The base SetUp must run first because it prepares `programa`,
// where the copy goes, and the ASSERT stops the test if the copy fails, which QFile::copy also
// does when the target already exists.
class CliRequeridos : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/Quillane.edf"), programa.file("Quillane.edf")));
    }

    using Resultado = ResultadoConsola;

    // Runs the command in this process with EjecutarCliPrueba's default arguments, so the
    // program's own command table is used.
    Resultado ejecutar(const QStringList& argumentos) { return EjecutarCliPrueba(argumentos); }

    // A definition that only requires the teacher's surname.
    QString soloApellido()
    {
        // The lines are joined with CRLF and encoded as Windows-1252. Every call rewrites the same
        // apellido.edf. The Ficha's Titulo "A" and Detalle "B" make up the heading "!!A - B" that
        // is checked below.
        const QString ruta = programa.file("apellido.edf");
        writeFile(ruta, Windows1252::Codificar(QStringList{
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
            "<Ficha Nombre=\"A\" Resumen=\"A\" Titulo=\"A\" Detalle=\"B\">",
            "<Punto Nombre=\"1\" Resumen=\"1\" Titulo=\"1\" Detalle=\"\" Visible=\"1\">",
            "<Item Nombre=\"txtApellido\" Tipo=\"1\" Tabla=\"ndsDocentes\" Campo=\"Apellido\" Requerido=\"1\" "
            "Descripcion=\"apellido\" Articulo=\"1\">",
            "</Item>", "</Punto>", "</Ficha>", ""}.join("\r\n")));
        return ruta;
    }
};

}  // namespace

TEST_F(CliRequeridos, ExitStatusSaysWhetherInformationIsMissing)
{
    const QString blanca = programa.file("blanca.ql06");
    // An empty surname leaves the record blank, so the surname is among the missing items.
    crearArchivoFicha(blanca, QString());

    // The real form over a blank record: a lot is missing.
    const Resultado faltan = ejecutar({"requeridos", blanca});
    EXPECT_EQ(faltan.estado, 3) << faltan.errores.toStdString();
    const QStringList lineas = faltan.salida.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lineas.size(), 10);
    // The report opens with the form's heading marked by "!!", followed by one numbered line per
    // missing item.
    EXPECT_EQ(lineas.first(), "!!Ficha docente - Ficha del docente universitario para la acreditación de carreras");
    EXPECT_TRUE(lineas.contains("1 - Completar el apellido.")) << faltan.salida.toStdString();

    // The surname is all this form requires.
    const Resultado vacia = ejecutar({"requeridos", blanca, "--formulario", soloApellido()});
    EXPECT_EQ(vacia.estado, 3);
    // The exact output is the heading of the one-item form plus its single requirement, numbered
    // from 1.
    EXPECT_EQ(vacia.salida, "!!A - B\n1 - Completar el apellido.\n");
    const QString completa = programa.file("completa.ql06");
    crearArchivoFicha(completa, QStringLiteral("Pérez"));
    const Resultado llena = ejecutar({"requeridos", completa, "--formulario", soloApellido()});
    EXPECT_EQ(llena.estado, 0) << llena.errores.toStdString();
    EXPECT_EQ(llena.salida, "La ficha tiene completa toda la información requerida.\n");

    // Failures: no such record, no such definition, wrong usage.
    EXPECT_EQ(ejecutar({"requeridos", programa.file("no-existe.ql06")}).estado, 1);
    const Resultado sinFormulario = ejecutar({"requeridos", completa, "--formulario", programa.file("no.edf")});
    EXPECT_EQ(sinFormulario.estado, 1);
    EXPECT_FALSE(sinFormulario.errores.isEmpty());
    // With no record argument the command is wrong usage, which gives status 2 rather than the
    // failure status 1.
    EXPECT_EQ(ejecutar({"requeridos"}).estado, 2);
    // Every run above, the failing ones included, must leave the shared temporary folder empty.
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
