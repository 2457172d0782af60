/*
 * Holds the command-line dispatcher to its fixed behaviour: exact version and help texts, status 2
 * with the usage text on standard error for wrong usage, and status 1 with a Spanish message for
 * failures. Most tests run the dispatcher in this process through `ejecutar`, with either the
 * program's command table or a small table of throwing commands built in the test. The last three
 * tests start the built binary with QProcess: without any display variable, with standard output
 * on a full device, and with an engine error that must reach the log.
 */
#include "cli_prueba.h"

#include "FControlador.h"
#include "errors.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Resultado = ResultadoConsola;

// The default is the real command table. Tests that need a failure pass their own commands, so the
// dispatcher's error handling runs without touching any file.
Resultado ejecutar(const QStringList& argumentos, const std::vector<TComandoCli>& comandos = ComandosCli())
{
    return EjecutarCliPrueba(argumentos, false, comandos);
}

}  // namespace

TEST(Cli, VersionAndUsage)
{
    const Resultado version = ejecutar({"--version"});
    EXPECT_EQ(version.estado, 0);
    // Compared byte for byte, trailing newline included. Standard error must stay empty.
    EXPECT_EQ(version.salida, "Versión 2.0.0.6 (compilación 29)\n");
    EXPECT_TRUE(version.errores.isEmpty());

    // No arguments at all and `--ayuda` both print the same help with status 0.
    for (const QStringList& argumentos : {QStringList{}, QStringList{"--ayuda"}}) {
        const Resultado ayuda = ejecutar(argumentos);
        EXPECT_EQ(ayuda.estado, 0);
        EXPECT_TRUE(ayuda.salida.startsWith("Uso: quillane-cli <orden> [argumentos]\n"));
        EXPECT_TRUE(ayuda.salida.contains("  --version\n      Muestra la versión del sistema.\n"));
        EXPECT_TRUE(ayuda.salida.contains("  --ayuda\n      Muestra esta ayuda.\n"));
        EXPECT_TRUE(ayuda.salida.contains(
            "  formulario <archivo.edf> [--reescribir <salida.edf>] | <archivo.edf> [--enlaces] [--cobertura]\n"));
    }
}

TEST(Cli, FormularioChecksTheBindingsOfTheShippedDefinition)
{
    const QString instalado = QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf");
    const Resultado enlaces = ejecutar({"formulario", instalado, "--enlaces", "--cobertura"});
    EXPECT_EQ(enlaces.estado, 0) << enlaces.salida.toStdString();
    EXPECT_TRUE(enlaces.salida.startsWith("Enlaces correctos: ")) << enlaces.salida.toStdString();
    // `--enlaces` combined with `--reescribir` is rejected as wrong usage (status 2), as the help
    // line offers these as alternatives.
    EXPECT_EQ(ejecutar({"formulario", instalado, "--enlaces", "--reescribir", "x.edf"}).estado, 2);
}

TEST(Cli, WrongUsageIsStatusTwoOnStandardError)
{
    // An unknown order and an extra argument after `--version` are both wrong usage: nothing goes
    // to standard output, and the usage goes to standard error.
    for (const QStringList& argumentos : {QStringList{"--nada"}, QStringList{"--version", "x"}}) {
        const Resultado r = ejecutar(argumentos);
        EXPECT_EQ(r.estado, 2) << argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
        EXPECT_TRUE(r.errores.contains("Uso: quillane-cli")) << r.errores.toStdString();
    }
    EXPECT_TRUE(ejecutar({"--nada"}).errores.startsWith("Orden desconocida: --nada\n"));
}

TEST(Cli, FailuresAreStatusOneWithTheSpanishMessage)
{
    const std::vector<TComandoCli> comandos = {
        {"falla", {}, "Falla.", [](const QStringList&, TConsolaCli&) -> TSalidaCli {
             // The message of an EError reaches standard error unchanged, followed by a newline.
             throw EError("No se pudo abrir el archivo");
         }},
        {"calla", {}, "Calla.", [](const QStringList&, TConsolaCli&) -> TSalidaCli { throw ESilentAbort(); }},
    };
    const Resultado falla = ejecutar({"falla"}, comandos);
    EXPECT_EQ(falla.estado, 1);
    EXPECT_EQ(falla.errores, "No se pudo abrir el archivo\n");
    // A silent abort still ends with status 1 and still leaves something on standard error.
    const Resultado calla = ejecutar({"calla"}, comandos);
    EXPECT_EQ(calla.estado, 1);
    EXPECT_FALSE(calla.errores.isEmpty());
}

TEST(Cli, TheProgramNeedsNoDisplay)
{
    QProcess programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    programa.setProcessEnvironment(env);
    programa.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"--version"});
    ASSERT_TRUE(programa.waitForFinished(30000));
    EXPECT_EQ(programa.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(programa.readAllStandardOutput()), "Versión 2.0.0.6 (compilación 29)\n");

    programa.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"--nada"});
    ASSERT_TRUE(programa.waitForFinished(30000));
    EXPECT_EQ(programa.exitCode(), 2);
}

TEST(Cli, AFullStandardOutputIsAFailure)
{
    QProcess programa;
    // On Linux every write to /dev/full fails, so the help text cannot be written. The program
    // must notice this, report it on standard error and exit with 1.
    programa.setStandardOutputFile(QStringLiteral("/dev/full"));
    programa.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"--ayuda"});
    ASSERT_TRUE(programa.waitForFinished(30000));
    EXPECT_EQ(programa.exitCode(), 1);
    EXPECT_FALSE(programa.readAllStandardError().isEmpty());
}

TEST(Cli, EngineMessagesReachTheUserInSpanishAndTheLogInFull)
{
    const std::vector<TComandoCli> comandos = {
        {"motor", {}, "Motor.", [](const QStringList&, TConsolaCli&) -> TSalidaCli {
             // The raw engine text, including a temporary path, must not reach the user. Only the
             // generic Spanish message with the error code is shown, while the full text is
             // written to the log.
             throw EnxDatabaseError("no such column: P.Autores (/tmp/Temporales/ql06_0001A2F3)", 1);
         }},
    };
    const Resultado r = ejecutar({"motor"}, comandos);
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.errores, "La base de datos de la ficha no pudo completar la operación (código 1). Si el problema "
                         "persiste, contáctese con el Soporte Técnico.\n");
    // On failure, the log's last entry is printed.
    EXPECT_TRUE(cfUltimaEntrada().contains("no such column: P.Autores")) << cfUltimaEntrada().toStdString();
}
