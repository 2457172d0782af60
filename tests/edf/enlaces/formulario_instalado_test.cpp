// The form definition the program ships: its bindings and identifiers are
// in order, every column the teacher writes has a control, and the writer
// gives it back byte for byte.
#include "ComandoEnlaces.h"
#include "ComandoFormulario.h"
#include "TArchivoEDF.h"

#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path is built from QUILLANE_SOURCE_DIR, so every test here reads the definition kept in the
// source tree's installation folder rather than one generated by the test.
const QString kInstalado = QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf");

// The enlaces command checks bindings and identifiers, and with --cobertura it also checks the
// columns. Any problem it finds makes the exit code non-zero. Its report goes into the failure
// message, so a failing run shows which entry broke.
TEST(FormularioInstalado, BindingsIdentifiersAndCoverageAreClean)
{
    QString salida;
    QString error;
    QTextStream flujoSalida(&salida);
    QTextStream flujoError(&error);
    const int codigo = EjecutarComandoEnlaces({kInstalado, QStringLiteral("--enlaces"), QStringLiteral("--cobertura")},
                                              flujoSalida, flujoError);
    // QTextStream buffers its writes, so both strings can still be empty until flushed, and the
    // failure message would then lose the command's report.
    flujoSalida.flush();
    flujoError.flush();
    EXPECT_EQ(codigo, 0) << salida.toStdString() << error.toStdString();
}

TEST(FormularioInstalado, IsInTheWritersCanonicalForm)
{
    QTemporaryDir carpeta;
    // The rewrite goes to a separate folder so the definition being compared is never overwritten.
    const QString reescrito = carpeta.filePath(QStringLiteral("Quillane.edf"));
    QString salida;
    QString error;
    QTextStream flujoSalida(&salida);
    QTextStream flujoError(&error);
    // ASSERT rather than EXPECT, so a failed rewrite stops before readFile compares a file that
    // was never written.
    ASSERT_EQ(EjecutarComandoFormulario({kInstalado, QStringLiteral("--reescribir"), reescrito}, flujoSalida, flujoError),
              0);
    EXPECT_TRUE(readFile(reescrito) == readFile(kInstalado));
}

// The visible points and sub-points, "name title", in file order.
QStringList PuntosVisibles()
{
    // The order matters: Cargar reads the lines from the path just set, and only Analizar builds
    // the points that the loop below walks.
    TArchivoEDF documento;
    documento.SetArchivo(kInstalado);
    documento.Cargar();
    documento.Analizar();
    QStringList puntos;
    for (int i = 0; i < documento.CantidadPuntos(); ++i) {
        const auto punto = documento.Puntos(i);
        // The continue comes before the sub-point loop, so a hidden point also hides every
        // sub-point it holds, visible or not.
        if (!punto->Visible())
            continue;
        puntos << punto->Nombre() + u' ' + punto->Titulo();
        // Sub-points are visited only one level deep and listed under their parent in file order;
        // each entry is the Nombre as written, a blank, then the Titulo.
        for (int s = 0; s < punto->CantidadSubPuntos(); ++s)
            if (punto->SubPunto(s)->Visible())
                puntos << punto->SubPunto(s)->Nombre() + u' ' + punto->SubPunto(s)->Titulo();
    }
    return puntos;
}

TEST(FormularioInstalado, HasThePointsTheConversionAndTheWizardName)
{
    // The list is joined into one string so a mismatch prints the whole expected and actual lists
    // side by side.
    EXPECT_EQ(PuntosVisibles().join('\n').toStdString(),
              "1 Datos personales\n"
              "2 Títulos\n"
              "2.1 Títulos de grado\n"
              "2.2 Títulos de Posgrado\n"
              "2.3 Títulos terciarios\n"
              "2.4 Carrera docente\n"
              "3 Área principal de desempeño profesional\n"
              "4 Docencia universitaria\n"
              "4.1 Situación actual\n"
              "4.2 Trayectoria\n"
              "4.2.3 Dirección de tesis, tesinas y trabajos finales\n"
              "5 Experiencia en gestión académica\n"
              "6 Desempeño no académico\n"
              "6.1 Desempeño no académico actual\n"
              "6.2 Desempeño no académico pasado\n"
              "7 Antecedentes en investigación\n"
              "7.1 Pertenencia a sistemas de promoción científico-tecnológicas\n"
              "7.2 Proyectos de investigación\n"
              "7.3.1 Publicaciones\n"
              "7.3.2 Otros productos\n"
              "8 Participación en reuniones científicas\n"
              "9 Experiencia en evaluación\n"
              "9.1 Experiencia en evaluación y acreditación\n"
              "10 Vínculo y desempeño en carreras de Posgrado");
}

}  // namespace
