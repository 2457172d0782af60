// The application's exception handler: which failure gives which window or
// message, the error window's three ways out, and the support report.

#include "FControlador.h"
#include "FControladorArranque.h"
#include "InformeSoporte.h"
#include "ManejadorExcepciones.h"
#include "errors.h"
#include "frmError.h"
#include "frmSplash.h"
#include "user_interaction.h"
#include "ventanas_prueba.h"

#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ventanas_prueba;

namespace {

struct VentanaMostrada {
    QString descripcion;
    QString tipo;
};

class Excepciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegistroDepuracion::instancia().vaciar();
        EstablecerVentanaError([this](const QString& descripcion, const QString& tipo) {
            // Each call is recorded in order; returning true stands in for the user closing the
            // window to go on, which is what MostrarVentanaError returns for Aceptar and Escape.
            ventanas.push_back({descripcion, tipo});
            return true;
        });
    }
    void TearDown() override
    {
        // An empty function puts the real error window back; cfAnularTerminacion clears any end of
        // the program a test requested (as the Finalizar test does), so the next test does not
        // start with it.
        EstablecerVentanaError({});
        cfAnularTerminacion();
    }

    // The debug log's entries in the order they were written; the first two are always the
    // handler's detection and original-message lines.
    QStringList registro() const { return TRegistroDepuracion::instancia().entradas(); }

    ScopedScriptedInteraction usuario;
    std::vector<VentanaMostrada> ventanas;
};

// True when some entry ends with the handler's prefix plus the given text. Matching only the end
// skips whatever comes before the closing bracket, so the check need not know that part of each
// entry.
bool registroContiene(const QStringList& registro, const QString& linea)
{
    for (const QString& entrada : registro) {
        if (entrada.endsWith(QStringLiteral("] frmPrincipal.appEventosException: ") + linea))
            return true;
    }
    return false;
}

// One row of the table: how to raise the failure and what the handler must then show and log. An
// empty ventanaDescripcion means no window is expected, and an empty mensaje means no message box.
struct Caso {
    const char* nombre;
    std::function<void()> lanzar;
    QString ventanaDescripcion;  // empty: no window
    QString ventanaTipo;
    QString mensaje;             // the message box's text, empty: none
    // Lines that must appear anywhere in the log after the two that every case writes; their order
    // is not checked.
    QStringList lineas;          // after the first two
};

// The heading the error window gets for every EnxDatabaseError, recognised or not.
const QString kTipoBase = QStringLiteral("Error de base de datos.");

// The engine's code picks the text: 9729 gives the integrity text, 10018 the connection text and
// 10024 the table text, while 5 is not recognised, so the engine's own "database is locked"
// becomes the description. EMapiError, the compression EError and std::out_of_range show neither
// window nor message; EDatabaseError shows only the generic information box.
std::vector<Caso> casos()
{
    return {
        {"mapi", [] { throw EMapiError(QStringLiteral("Cancelado por el usuario")); }, {}, {}, {},
         {"La excepción es del tipo EMapiError. La misma será ignorada por el sistema"}},
        {"duplicado", [] { throw EnxDatabaseError(QStringLiteral("UNIQUE constraint failed"), 9729); },
         QStringLiteral("Error de integridad. El valor que se está intentando guardar ya existe y no puede ser "
                        "duplicado."),
         kTipoBase, {}, {"La excepción es del tipo EnxDatabaseError. Intentando reconocerla"}},
        {"conexion", [] { throw EnxDatabaseError(QStringLiteral("no se abre"), 10018); },
         QStringLiteral("No se pudo conectar la base a la ruta especificada. Se recomienda reiniciar la aplicación "
                        "para reintentar la operación."),
         kTipoBase, {}, {}},
        {"tabla", [] { throw EnxDatabaseError(QStringLiteral("no es tabla"), 10024); },
         QStringLiteral("La tabla que se está intentando abrir no existe o ya no es válida. La operación será "
                        "cancelada."),
         kTipoBase, {}, {}},
        {"otro codigo", [] { throw EnxDatabaseError(QStringLiteral("database is locked"), 5); },
         QStringLiteral("database is locked"), kTipoBase, {},
         {"La excepción es del tipo EnxDatabaseError. Intentando reconocerla",
          "La excepción EnxDatabaseError no se ha reconocido. Mostrando la información original"}},
        {"datos", [] { throw EDatabaseError(QStringLiteral("\"abc\" no es un valor válido para el campo \"Anio\".")); },
         {}, {},
         QStringLiteral("La información no pudo ser almacenada. Por favor verifique que corresponda el tipo de "
                        "información ingresado."),
         {"La excepción es del tipo EDatabaseError. Mostrando el mensaje genérico"}},
        {"memoria", [] { throw EAccessViolation(QStringLiteral("acceso inválido")); },
         QStringLiteral("Error general de acceso a memoria protegida. Se recomienda guardar los cambios realizados "
                        "y reiniciar la aplicación."),
         QStringLiteral("Error de protección general."), {},
         {"La excepción es del tipo EAccessViolation. Mostrando el mensaje genérico"}},
        {"formulario",
         [] {
             // The code (174) and the location string each get their own log line after the
             // description, as this row's expected lines show.
             throw EEDFError(QStringLiteral("No se encontró la base de datos para poder realizar la operación."), 174,
                             QStringLiteral("edfDBFunciones.BuscarDatabase"));
         },
         QStringLiteral("No se encontró la base de datos para poder realizar la operación."),
         QStringLiteral("Error del controlador de formularios."), {},
         {"La excepción es del tipo EEDFError. Capturando información adicional", "Código de error: 174",
          "Información de desarrollo: edfDBFunciones.BuscarDatabase"}},
        {"compresion",
         [] {
             // Neither window nor message follows this failure; ACompressionFailureIsOnlyLogged
             // checks that its text still reaches the log as the original.
             throw EError(QStringLiteral("La operación de compresión no pudo ser completada. Por favor vuelva a "
                                         "intentarla."));
         },
         {}, {}, {}, {}},
        {"estandar", [] { throw std::out_of_range("vector::at"); }, {}, {}, {}, {}},
    };
}

}  // namespace

// Every row runs in one test body, so the fixture's SetUp runs only once; the log, the recorded
// windows and the scripted messages are reset by hand for each row.
TEST_F(Excepciones, EachClassAndCodeGivesItsWindowOrMessage)
{
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        TRegistroDepuracion::instancia().vaciar();
        ventanas.clear();
        usuario->messages.clear();

        // EjecutarComando returns false when the work threw and the handler took the failure, for
        // ignored classes too.
        EXPECT_FALSE(EjecutarComando(caso.lanzar));

        if (caso.ventanaDescripcion.isEmpty()) {
            EXPECT_TRUE(ventanas.empty());
        } else {
            // ASSERT stops this row before indexing when the handler opened no window or more than
            // one.
            ASSERT_EQ(ventanas.size(), 1u);
            EXPECT_EQ(ventanas[0].descripcion, caso.ventanaDescripcion);
            EXPECT_EQ(ventanas[0].tipo, caso.ventanaTipo);
        }
        if (caso.mensaje.isEmpty()) {
            EXPECT_TRUE(usuario->messages.empty());
        } else {
            // The generic data message is an information box with the caption "Información", not
            // the error window.
            ASSERT_EQ(usuario->messages.size(), 1u);
            EXPECT_EQ(usuario->messages[0].text, caso.mensaje);
            EXPECT_EQ(usuario->messages[0].caption, "Información");
            EXPECT_EQ(usuario->messages[0].icon, MessageIcon::Information);
        }
        const QStringList lineas = registro();
        // Even the ignored classes (EMapiError, std::out_of_range) write the detection line and
        // the original message before the handler decides what to do.
        ASSERT_GE(lineas.size(), 2);
        EXPECT_TRUE(lineas[0].endsWith("frmPrincipal.appEventosException: Se ha detectado una excepción. Intentando "
                                       "capturarla"));
        EXPECT_TRUE(lineas[1].contains("frmPrincipal.appEventosException: Se registra la excepción original: "));
        for (const QString& linea : caso.lineas)
            EXPECT_TRUE(registroContiene(lineas, linea)) << linea.toStdString();
    }
}

TEST_F(Excepciones, ACompressionFailureIsOnlyLogged)
{
    EjecutarComando([] {
        throw EError(QStringLiteral("La operación de compresión no pudo ser completada. Por favor vuelva a intentarla."));
    });
    EXPECT_TRUE(registroContiene(registro(), "Se registra la excepción original: La operación de compresión no pudo "
                                             "ser completada. Por favor vuelva a intentarla."));
    EXPECT_TRUE(ventanas.empty());
    EXPECT_TRUE(usuario->messages.empty());
}

// Unlike every row of the table, ESilentAbort leaves not even the detection line: the log stays
// empty.
TEST_F(Excepciones, TheSilentAbortIsIgnoredAltogether)
{
    EXPECT_FALSE(EjecutarComando([] { throw ESilentAbort(); }));
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(ventanas.empty());
    EXPECT_TRUE(usuario->messages.empty());
}

TEST_F(Excepciones, FailuresLeavingWindowEventsReachTheHandler)
{
    // A timer's slot runs inside an event: what it raises leaves through the
    // application object, not through the test.
    QEventLoop bucle;
    // Zero-delay timers fire in the order they were started, so the database failure is recorded
    // before the form-controller one, and the quit timer, started last, ends the loop after both.
    QTimer::singleShot(0, [] { throw EnxDatabaseError(QStringLiteral("duplicado"), 9729); });
    QTimer::singleShot(0, [] { throw EEDFError(QStringLiteral("Sin punto"), 3, QStringLiteral("edfArchivo.Leer")); });
    QTimer::singleShot(0, &bucle, &QEventLoop::quit);
    bucle.exec();
    ASSERT_EQ(ventanas.size(), 2u);
    EXPECT_EQ(ventanas[0].tipo, kTipoBase);
    EXPECT_EQ(ventanas[1].descripcion, "Sin punto");
}

TEST_F(Excepciones, AFailingButtonCommandReachesTheHandlerAndTheWindowGoesOn)
{
    QPushButton boton(QStringLiteral("Guardar"));
    int pulsaciones = 0;
    // A command wraps its work, so that its failure never unwinds through
    // the toolkit's own frames (which do not clean up after exceptions);
    // the application object catches only what a command forgot.
    QObject::connect(&boton, &QPushButton::clicked, [&pulsaciones] {
        // Each emission of clicked runs the command once; the failure stays inside
        // EjecutarComando, so the slot returns normally.
        EjecutarComando([&pulsaciones] {
            ++pulsaciones;
            throw EEDFError(QStringLiteral("Fallo del comando"), 7, QStringLiteral("frmPrincipal.actGuardar"));
        });
    });
    boton.show();
    // A mouse click and the Space key both emit clicked, so the command runs twice and two windows
    // are recorded.
    QTest::mouseClick(&boton, Qt::LeftButton);
    QTest::keyClick(&boton, Qt::Key_Space);
    EXPECT_EQ(pulsaciones, 2);
    ASSERT_EQ(ventanas.size(), 2u);
    EXPECT_EQ(ventanas[1].descripcion, "Fallo del comando");
    // The button's pressed state was released even though the command it ran failed.
    EXPECT_FALSE(boton.isDown());
}

TEST_F(Excepciones, TheHandlerHidesTheSplash)
{
    TfrmSplash splash;
    splash.show();
    // The handler hides a visible splash window before it reports the failure.
    EjecutarComando([] { throw EAccessViolation(QStringLiteral("x")); });
    EXPECT_FALSE(splash.isVisible());
}

// --- The error window itself ---

class VentanaError : public ::testing::Test {
protected:
    // Clears the end of the program that the Finalizar test requests.
    void TearDown() override { cfAnularTerminacion(); }
    ScopedScriptedInteraction usuario;
};

TEST_F(VentanaError, ShowsTheTypeAndDescriptionAndGoesOn)
{
    // The step runs on the modal window once it opens; it must close the window or
    // MostrarVentanaError never returns.
    alAbrirseModal([](QWidget& ventana) {
        EXPECT_EQ(ventana.objectName(), "frmError");
        EXPECT_EQ(ventana.windowTitle(), "Error");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblTipoError")->text(), "Error de base de datos.");
        EXPECT_EQ(ventana.findChild<QPlainTextEdit*>("memDescripcion")->toPlainText(), "El valor ya existe.");
        EXPECT_TRUE(ventana.findChild<QPlainTextEdit*>("memDescripcion")->isReadOnly());
        capturar(ventana, QStringLiteral("frmError"));
        pulsar(ventana, "btnAceptar");
    });
    EXPECT_TRUE(MostrarVentanaError(QStringLiteral("El valor ya existe."), QStringLiteral("Error de base de datos.")));
    // Aceptar goes on without asking for the program to end.
    EXPECT_FALSE(cfTerminacionSolicitada());
}

TEST_F(VentanaError, EscapeGoesOnToo)
{
    alAbrirseModal([](QWidget& ventana) { QTest::keyClick(&ventana, Qt::Key_Escape); });
    EXPECT_TRUE(MostrarVentanaError(QStringLiteral("x"), QStringLiteral("y")));
}

TEST_F(VentanaError, FinalizarAnsweredNoStaysOpenAndYesEndsTheProgram)
{
    // Answers are used in order: the first Finalizar confirmation gets No, the second Yes.
    usuario->messageAnswers = {MessageButton::No, MessageButton::Yes};
    bool seguiaAbierta = false;
    alAbrirseModal([&seguiaAbierta](QWidget& ventana) {
        pulsar(ventana, "btnFinalizar");  // answered No
        // After No the window is still open, so the second press reaches it.
        seguiaAbierta = ventana.isVisible();
        pulsar(ventana, "btnFinalizar");  // answered Yes
    });
    // The window runs inside the program's message loop, which must end too.
    bool resultado = true;
    // The window is opened from inside the application's own loop, started by exec below, because
    // confirming Finalizar must end that loop as well.
    QTimer::singleShot(0, [&] {
        resultado = MostrarVentanaError(QStringLiteral("x"), QStringLiteral("Error de protección general."));
    });
    QTimer guardia;
    // If the loop is not ended within five seconds it exits with 99, failing the check on exec
    // instead of hanging the test run.
    guardia.callOnTimeout([] { QCoreApplication::exit(99); });
    guardia.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_TRUE(seguiaAbierta);
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(cfTerminacionSolicitada());
    // Both presses ask the same question; only the first request is checked in detail.
    ASSERT_EQ(usuario->messages.size(), 2u);
    EXPECT_EQ(usuario->messages[0].text, "Esta acción puede causar la pérdida de información no guardada. ¿Está "
                                         "seguro que desea finalizar la aplicación ?");
    EXPECT_EQ(usuario->messages[0].caption, "Confirmación");
    EXPECT_EQ(usuario->messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(usuario->messages[0].buttons, MessageButton::Yes | MessageButton::No);
}

TEST_F(VentanaError, ARefusedReportTellsTheAddressAndTheWindowStays)
{
    // The first send fails and the second succeeds.
    usuario->mailAnswers = {false, true};
    bool abiertaTrasFallo = false;
    bool abiertaTrasEnvio = false;
    alAbrirseModal([&](QWidget& ventana) {
        pulsar(ventana, "btnSoporte");
        abiertaTrasFallo = ventana.isVisible();
        pulsar(ventana, "btnSoporte");
        abiertaTrasEnvio = ventana.isVisible();
        pulsar(ventana, "btnAceptar");
    });
    EXPECT_TRUE(MostrarVentanaError(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_TRUE(abiertaTrasFallo);
    EXPECT_TRUE(abiertaTrasEnvio);
    // Only the failed send shows a message; the successful one shows none, yet both requests are
    // recorded.
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].text,
              "El mensaje no ha sido enviado, posiblemente por haber cancelado el envío o un error general. Si desea "
              "escribir manualmente al soporte técnico, la dirección es " +
                  DireccionSoporte() + ".");
    EXPECT_EQ(usuario->messages[0].caption, "Información");
    ASSERT_EQ(usuario->mails.size(), 2u);
}

// --- The support report ---

TEST(InformeSoporte, TheReportCarriesTheSystemStateAndTheLastEntries)
{
    // A plain test with no fixture sets up its own scripted user and empties the log itself.
    ScopedScriptedInteraction usuario;
    usuario->mailAnswers = {true};
    TRegistroDepuracion::instancia().vaciar();
    // Thirty entries, more than the report carries, so the latest ("Prueba.Paso: 30") must be in
    // the body.
    for (int i = 1; i <= 30; ++i)
        cfRegistrar(QStringLiteral("Prueba.Paso: %1").arg(i));
    const QString entradas = cfUltimasEntradas(20);

    EnviarInformeSoporte();

    ASSERT_EQ(usuario->mails.size(), 1u);
    const MailRequest& correo = usuario->mails[0];
    EXPECT_EQ(correo.subject, "Soporte técnico");
    EXPECT_EQ(correo.toName, "TRELUX - Soporte Técnico");
    EXPECT_EQ(correo.toAddress, ConfiguracionSistema::CorreoSoporte.PorDefecto);
    EXPECT_TRUE(correo.attachments.isEmpty());
    // The body opens with three line breaks, then the 53-dash rule that starts the system
    // information.
    EXPECT_TRUE(correo.body.startsWith("\r\n\r\n\r\n" + QString(53, '-') + "\r\n"));
    EXPECT_TRUE(correo.body.contains("Prueba.Paso: 30"));
    EXPECT_FALSE(correo.body.contains("Prueba.Paso: 10\n"));
}

TEST(InformeSoporte, WithoutAnEngineTheTextEndsAtTheFirstValueItCannotRead)
{
    // With no report module the system text stops at the first value that needs the engine.
    EstablecerModuloInforme(nullptr);
    // Every line ends with "\r\n", so splitting leaves an empty last item: eight lines plus that
    // item give nine.
    const QStringList lineas = cfInformacionSistema().split("\r\n");
    // Four heading lines, four values, then the engine's cursor count fails.
    ASSERT_EQ(lineas.size(), 9);
    EXPECT_EQ(lineas[0], QString(53, '-'));
    EXPECT_EQ(lineas[1], "La siguiente información muestra el estado general del sistema en el momento de enviar "
                         "este correo electrónico.");
    EXPECT_EQ(lineas[2], "El equipo técnico la utilizará como ayuda para identificar el problema.");
    EXPECT_EQ(lineas[4], "Versión del sistema: " + cfVersionSistema());
    EXPECT_EQ(lineas[5], "Año del equipo: " + cfAnioActual());
    EXPECT_TRUE(lineas[6].startsWith("Resolución de pantalla: "));
    EXPECT_TRUE(lineas[7].startsWith("Píxeles por pulgada: "));
    EXPECT_EQ(lineas[8], "");  // every line ends with a line break
}
