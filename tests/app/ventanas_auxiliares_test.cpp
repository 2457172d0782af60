// The auxiliary windows: splash, tips, options, debug log, news and about,
// and Qt's own texts in Spanish.

#include "AplicacionQuillane.h"
#include "ArranqueAplicacion.h"
#include "cache_prueba.h"
#include "FControlador.h"
#include "frmAcercaDe.h"
#include "frmAyudaRapida.h"
#include "frmDebug.h"
#include "frmNovedades.h"
#include "frmOpciones.h"
#include "frmSplash.h"
#include "Recursos.h"
#include "user_interaction.h"
#include "ventanas_prueba.h"
#include "widget_color_picker.h"
#include "widget_colorref.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ventanas_prueba;
namespace CS = ConfiguracionSistema;

// --- Splash ---

TEST(Splash, KeepsTheLastElevenLines)
{
    // Constructing the splash registers it as the current one, so Actual() returns this object
    // while it lives.
    TfrmSplash splash;
    EXPECT_EQ(TfrmSplash::Actual(), &splash);
    // Twelve steps are added, one more than the eleven lines kept, so the oldest line ("Paso 1")
    // must drop out.
    for (int i = 1; i <= 12; ++i)
        splash.AgregarEstado(QStringLiteral("Paso %1").arg(i));
    // AgregarEstado appends "..." to each step, and every line ends in a newline, so the expected
    // text is steps 2 to 12 joined with '\n' plus one trailing '\n'.
    QStringList esperadas;
    for (int i = 2; i <= 12; ++i)
        esperadas << QStringLiteral("Paso %1...").arg(i);
    EXPECT_EQ(splash.Estado(), esperadas.join('\n') + '\n');
    // The list widget on screen holds exactly the text Estado() reports, so the two cannot drift
    // apart.
    EXPECT_EQ(splash.findChild<TListaPasos*>("lblEstado")->Texto(), splash.Estado());
    EXPECT_EQ(splash.findChild<QLabel*>("lblVersion")->text(), "Versión 2.0.0.6");
    EXPECT_EQ(splash.size(), QSize(500, 307));

    // Called with no argument, AgregarEstado empties the list instead of adding a blank line.
    splash.AgregarEstado();
    EXPECT_EQ(splash.Estado(), "");
}

TEST(Splash, TheStripPulsesFromBlackToLightAndBack)
{
    TfrmSplash splash;
    // Before the window is shown the strip is black and nothing pulses; showing it starts the
    // pulse and hiding it stops the pulse.
    EXPECT_EQ(splash.ColorInicial(), QColor(Qt::black));
    EXPECT_FALSE(splash.Pulsando());
    splash.show();
    EXPECT_TRUE(splash.Pulsando());

    // Each Pulsar moves every channel by 10. From black, one call gives 10 and 24 more give 250
    // (10 + 24 × 10). The next call turns back down to 240, 24 more reach 0, and the call after
    // that climbs again to 10.
    splash.Pulsar();
    EXPECT_EQ(splash.ColorInicial(), QColor(10, 10, 10));
    for (int i = 0; i < 24; ++i)
        splash.Pulsar();
    EXPECT_EQ(splash.ColorInicial(), QColor(250, 250, 250));
    splash.Pulsar();
    EXPECT_EQ(splash.ColorInicial(), QColor(240, 240, 240));
    for (int i = 0; i < 24; ++i)
        splash.Pulsar();
    EXPECT_EQ(splash.ColorInicial(), QColor(0, 0, 0));
    splash.Pulsar();
    EXPECT_EQ(splash.ColorInicial(), QColor(10, 10, 10));

    // Twelve identical long lines fill the list, so the screenshot shows it full.
    for (int i = 0; i < 12; ++i)
        splash.AgregarEstado(QStringLiteral("Comprobando integridad del sistema"));
    capturar(splash, QStringLiteral("frmSplash"));
    splash.hide();
    EXPECT_FALSE(splash.Pulsando());
}

// After its first paint the splash keeps only the part of its picture under
// the list of steps: the steps added then, and the window painted whole
// again, look as they would with the whole picture kept.
TEST(Splash, StepsAddedAfterTheFirstPaintLookAsOverTheWholePicture)
{
    // The list's part of the picture is read from the saved pixels at each
    // step, or kept in memory when the picture could not be saved; a step
    // added below the others paints only its own line (five steps), a step
    // that drops the first line paints the list whole (twelve).
    for (const bool guardable : {true, false}) {
        for (const int pasos : {5, 12}) {
            SCOPED_TRACE(std::string(guardable ? "picture saved, " : "picture not saved, ") + std::to_string(pasos) +
                         " steps");
            // Each case gets its own temporary cache folder, so a picture saved by one case is
            // never read by the next.
            const TCacheDePrueba cache;
            // Pointing the cache under /dev/null makes saving impossible, which forces the splash
            // to keep its part of the picture in memory.
            if (!guardable)
                qputenv("XDG_CACHE_HOME", "/dev/null/sin-cache");
            TfrmSplash splash;
            splash.show();
            // The wait for exposure and the event processing make sure the first paint has
            // happened before any step is added, which is the situation under test.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
            QCoreApplication::processEvents();
            for (int i = 1; i <= pasos; ++i)
                splash.AgregarEstado(QStringLiteral("Paso %1 de la prueba").arg(i));
            const QRect imagen(0, 0, 500, 300);  // the strip below it pulses meanwhile
            // The on-screen pixels, built from the partial repaints, are compared with a full
            // fresh render from grab(). Both are converted to RGB32 so that a difference in pixel
            // format alone does not count.
            const QImage enPantalla = splash.screen()->grabWindow(splash.winId()).toImage().copy(imagen);
            ASSERT_FALSE(enPantalla.isNull());
            const QImage entera = splash.grab().toImage().copy(imagen);
            EXPECT_EQ(enPantalla.convertToFormat(QImage::Format_RGB32), entera.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// The splash picture is drawn once and read from the user's cache folder
// afterwards; what is read is what was drawn, and a cache file of the
// wrong size is drawn afresh.
TEST(Splash, ThePictureIsKeptOnceDrawnAndReadBackTheSame)
{
    const TCacheDePrueba cache;
    const QSize tamanio(200, 120);
    const QImage dibujada = Recursos::Imagen(Recursos::ImagenSplash, tamanio).toImage();
    // This first ImagenGuardada call draws the picture and stores it in the cache, which is why
    // the directory walk that follows finds a file.
    const QImage primera = Recursos::ImagenGuardada(Recursos::ImagenSplash, tamanio);
    QDirIterator archivos(cache.Ruta(), QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(archivos.hasNext()) << "the picture was kept";
    const QString archivo = archivos.next();
    // The second call reads the stored file back. It must equal the first result, and the first
    // result equals the drawn image once converted to the same format.
    const QImage leida = Recursos::ImagenGuardada(Recursos::ImagenSplash, tamanio);
    EXPECT_EQ(primera, dibujada.convertToFormat(primera.format()));
    EXPECT_EQ(leida, primera);

    {
        // Overwriting the cached file with five bytes leaves a file of the wrong size.
        QFile danado(archivo);
        ASSERT_TRUE(danado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        danado.write("corto");
    }
    // The short file is not used: the picture is drawn again, equals the first one, and is stored
    // again as a file larger than the image's pixel data.
    EXPECT_EQ(Recursos::ImagenGuardada(Recursos::ImagenSplash, tamanio), primera);
    EXPECT_GT(QFileInfo(archivo).size(), primera.sizeInBytes()) << "drawn afresh and kept again";
}

// --- Quick-help tips ---

class AyudaRapida : public ::testing::Test, protected ConConfiguracion {
protected:
    // Shows the tip; the window, when it opens, is answered by `responder`.
    bool mostrar(const QString& nombre, std::function<void(QWidget&)> responder)
    {
        // `mostrada` is captured by reference. This is safe only because the timer fires inside
        // MostrarAyudaRapida's modal loop, or during the qWait below, while this frame still
        // exists.
        bool mostrada = false;
        // Only five retries are allowed, so when a tip is suppressed and no window opens, the
        // search gives up quickly instead of running on for 200 rounds.
        alAbrirseModal([&mostrada, responder](QWidget& ventana) {
            mostrada = true;
            responder(ventana);
        }, 5);
        // The last argument is the key under which the tip's show flag is stored.
        MostrarAyudaRapida(QStringLiteral("Modalidad del sistema"),
                           QStringLiteral("Ha abierto una ficha generada.\r\n\r\nLos cambios se guardan en el archivo."),
                           nombre);
        QTest::qWait(20);  // lets a search for a window that never came run out
        return mostrada;
    }
};

TEST_F(AyudaRapida, ATickedTipIsNeverShownAgainAndTheOthersStill)
{
    EXPECT_TRUE(mostrar("AbrirFicha", [](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), "Tips");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblTituloConsejo")->text(), "Modalidad del sistema");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblTitulo")->text(), "Tips sobre la nueva versión de Quillane");
        auto* casilla = ventana.findChild<QCheckBox*>("chkNoMostrar");
        EXPECT_EQ(casilla->text(), "&No volver a mostrar este mensaje");
        EXPECT_FALSE(casilla->isChecked());
        capturar(ventana, QStringLiteral("frmAyudaRapida"));
        // Ticking the box and then closing is what stores the flag as false for this key.
        casilla->click();
        pulsar(ventana, "btnCerrar");
    }));
    EXPECT_FALSE(CS::MostrarAyudaRapida("AbrirFicha").Leer(configuracion()));

    // The ticked tip no longer opens a window, while a tip under a different key still does.
    // Closing that tip without the tick leaves its flag true.
    EXPECT_FALSE(mostrar("AbrirFicha", [](QWidget& ventana) { pulsar(ventana, "btnCerrar"); }));
    EXPECT_TRUE(mostrar("CerrarFicha", [](QWidget& ventana) { pulsar(ventana, "btnCerrar"); }));
    EXPECT_TRUE(CS::MostrarAyudaRapida("CerrarFicha").Leer(configuracion()));
}

TEST_F(AyudaRapida, EscapeWithoutTheTickKeepsTheTipOn)
{
    // Escape closes the tip without the tick, yet the entry
    // "AyudaRapida/MostrarImportarFichaSistema" is still written, with a true value, so the tip
    // appears again.
    EXPECT_TRUE(mostrar("ImportarFichaSistema", [](QWidget& ventana) { QTest::keyClick(&ventana, Qt::Key_Escape); }));
    EXPECT_TRUE(configuracion().contains("AyudaRapida", "MostrarImportarFichaSistema"));
    EXPECT_TRUE(CS::MostrarAyudaRapida("ImportarFichaSistema").Leer(configuracion()));
    EXPECT_TRUE(mostrar("ImportarFichaSistema", [](QWidget& ventana) { pulsar(ventana, "btnCerrar"); }));
}

// --- Options ---

class Opciones : public ::testing::Test, protected ConConfiguracion {
protected:
    // These are the eleven section/key pairs the options window can write; escritas() counts how
    // many of them exist in the settings file.
    const std::vector<std::pair<QString, QString>> entradas{
        {"General", "VP_RecordarPosicion"}, {"General", "VP_RecordarMenu"}, {"General", "Transparencias"},
        {"General", "E_EstiloVisual"},      {"VentanaPrincipal", "E_Fondo1"}, {"VentanaPrincipal", "E_Fondo2"},
        {"Formulario", "Fuente"},           {"Formulario", "FuenteSize"},  {"Formulario", "FuenteColor"},
        {"Formulario", "AlturaCuadro"},     {"Formulario", "Fondo"}};

    int escritas()
    {
        int n = 0;
        for (const auto& [seccion, nombre] : entradas)
            n += configuracion().contains(seccion, nombre) ? 1 : 0;
        return n;
    }
};

TEST_F(Opciones, CancellingWritesNothing)
{
    // Controls are changed before Cancelar is pressed, so any write made on a change, rather than
    // on accept, would show up in the count.
    alAbrirseModal([](QWidget& ventana) {
        ventana.findChild<QCheckBox*>("chkRecordarPosicion")->click();
        ventana.findChild<QSpinBox*>("spnTamanio")->setValue(14);
        pulsar(ventana, "btnCancelar");
    });
    // On cancel MostrarOpciones returns false, and none of the eleven keys exist afterwards.
    EXPECT_FALSE(MostrarOpciones());
    EXPECT_EQ(escritas(), 0);
}

TEST_F(Opciones, AcceptingWritesTheElevenEntries)
{
    // Storing a size of 10 first shows that the window starts from stored values rather than from
    // defaults.
    CS::FormularioFuenteSize.Escribir(configuracion(), 10);
    alAbrirseModal([](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), "Opciones");
        auto* paginas = ventana.findChild<QTabWidget*>("pgcOpciones");
        EXPECT_EQ(paginas->tabText(0), "General");
        EXPECT_EQ(paginas->tabText(1), "Formulario");
        capturar(ventana, QStringLiteral("frmOpciones-General"));

        // The controls start from the stored values and the defaults.
        auto* tamanio = ventana.findChild<QSpinBox*>("spnTamanio");
        // The 10 comes from the stored entry. The 46, the style name and the colour 14215660 are
        // defaults, since nothing else is stored.
        EXPECT_EQ(tamanio->value(), 10);
        EXPECT_EQ(ventana.findChild<QSpinBox*>("spnAlturaCuadro")->value(), 46);
        EXPECT_EQ(ventana.findChild<QComboBox*>("cmbEstiloVisual")->currentText(), "Microsoft Office 2003");
        auto* fondo1 = ventana.findChild<ColorPicker*>("clrFondo1");
        // colorRefFromColor gives the $BBGGRR integer; 14215660 is QColor(236, 233, 216), as the
        // colour picker test below checks.
        EXPECT_EQ(colorRefFromColor(fondo1->color()), 14215660);
        // A missing font colour is the desktop's window-text colour.
        EXPECT_EQ(ventana.findChild<ColorPicker*>("clrFuente")->color(),
                  QGuiApplication::palette().color(QPalette::WindowText));

        // The preview follows the size, the colour and the box height.
        auto* vista = ventana.findChild<QLabel*>("lblVistaPrevia");
        // Selecting the text and typing "12", as a user would, is what must update the preview
        // font.
        tamanio->selectAll();
        QTest::keyClicks(tamanio, "12");
        EXPECT_EQ(vista->font().pointSize(), 12);
        auto* color = ventana.findChild<ColorPicker*>("clrFuente");
        color->setCurrentIndex(color->findText("Azul marino"));
        // Setting the index does not emit activated, so the signal is emitted by hand to make the
        // preview follow the colour, which is navy (0, 0, 128).
        emit color->activated(color->currentIndex());
        EXPECT_EQ(vista->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        ventana.findChild<QSpinBox*>("spnAlturaCuadro")->setValue(60);
        EXPECT_EQ(vista->height(), 60);

        // Clicking the box flips the transparency setting, and style index 1 is later stored as 1.
        ventana.findChild<QCheckBox*>("chkTransparencias")->click();
        ventana.findChild<QComboBox*>("cmbEstiloVisual")->setCurrentIndex(1);
        paginas->setCurrentIndex(1);
        capturar(ventana, QStringLiteral("frmOpciones-Formulario"));
        pulsar(ventana, "btnAceptar");
    });
    EXPECT_TRUE(MostrarOpciones());

    // Accepting writes all eleven keys, including the ones left untouched, such as the backgrounds
    // and the font name.
    EXPECT_EQ(escritas(), 11);
    EXPECT_FALSE(CS::RecordarPosicion.Leer(configuracion()));
    EXPECT_TRUE(CS::Transparencias.Leer(configuracion()));
    EXPECT_EQ(CS::EstiloVisual.Leer(configuracion()), 1);
    EXPECT_EQ(CS::Fondo1.Leer(configuracion()), 14215660);
    EXPECT_EQ(CS::Fondo2.Leer(configuracion()), 12771042);
    EXPECT_EQ(CS::FormularioFuenteSize.Leer(configuracion()), 12);
    EXPECT_EQ(CS::FormularioFuenteColor.Leer(configuracion()), 0x800000);  // navy as $BBGGRR
    EXPECT_EQ(CS::FormularioAlturaCuadro.Leer(configuracion()), 60);
    EXPECT_EQ(CS::FormularioFondo.Leer(configuracion()), 14215660);
    EXPECT_EQ(CS::FormularioFuente.Leer(configuracion()), "Tahoma");  // unchanged, even where it is not installed
}

TEST_F(Opciones, TheFontColourFollowsTheDesktopUntilItIsStored)
{
    // With no stored value, the form's font colour is the desktop palette's window-text colour as
    // a colour ref; a stored value takes its place.
    const int texto = colorRefFromColor(QGuiApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(LeerColorFuenteFormulario(configuracion()), texto);
    CS::FormularioFuenteColor.Escribir(configuracion(), 0x0000FF);
    EXPECT_EQ(LeerColorFuenteFormulario(configuracion()), 0x0000FF);
}

TEST(SelectorColor, NamesItsColoursInSpanishAndKeepsAnyOther)
{
    ColorPicker selector;
    // findText returning 0 or more means the Spanish-named entry exists; the last entry is always
    // the custom one.
    EXPECT_GE(selector.findText("Negro"), 0);
    EXPECT_GE(selector.findText("Blanco"), 0);
    EXPECT_GE(selector.findText("Texto de la ventana"), 0);
    EXPECT_EQ(selector.itemText(selector.count() - 1), "Personalizado...");
    // A colour that matches a named entry selects that entry. A colour with no name selects
    // "Personalizado..." while color() still returns the exact value.
    selector.setColor(QColor(255, 0, 0));
    EXPECT_EQ(selector.currentText(), "Rojo");
    selector.setColor(QColor(236, 233, 216));
    EXPECT_EQ(selector.currentText(), "Personalizado...");
    EXPECT_EQ(selector.color(), QColor(236, 233, 216));
    EXPECT_EQ(colorFromColorRef(14215660), QColor(236, 233, 216));
}

// --- Debug log ---

TEST(Debug, FollowsTheLogAsItChanges)
{
    // The log is a single shared instance, so it is emptied first to make the line counts
    // predictable.
    TRegistroDepuracion::instancia().vaciar();
    cfRegistrar(QStringLiteral("Antes.DeLaVentana: primera"));
    std::unique_ptr<TfrmDebug> ventana = MostrarDebug();
    EXPECT_EQ(ventana->windowTitle(), "Debug");
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(ventana->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window starts empty even though an entry already exists; it loads the log only at the
    // next change.
    EXPECT_EQ(ventana->Texto(), "");  // earlier entries appear at the next change

    // The first change after opening loads the whole log, including the entry made before the
    // window existed.
    cfRegistrar(QStringLiteral("Prueba.Paso: 1"));
    EXPECT_TRUE(ventana->Texto().contains("Antes.DeLaVentana: primera"));
    EXPECT_TRUE(ventana->Texto().endsWith("Prueba.Paso: 1"));
    // There are 102 entries in all, and only the last 100 remain (steps 2 to 101). The oldest
    // entry and step 1 drop out, and 100 lines with no trailing newline contain 99 '\n'.
    for (int i = 2; i <= 101; ++i)
        cfRegistrar(QStringLiteral("Prueba.Paso: %1").arg(i));
    EXPECT_FALSE(ventana->Texto().contains("Antes.DeLaVentana"));
    EXPECT_FALSE(ventana->Texto().contains("Prueba.Paso: 1\n"));
    EXPECT_EQ(ventana->Texto().count('\n'), 99);

    // Closing only hides it.
    ventana->resize(420, 160);
    capturar(*ventana, QStringLiteral("frmDebug"));
    // Closing only hides the window; the unique_ptr still owns it and destroys it at scope end.
    ventana->close();
    EXPECT_FALSE(ventana->isVisible());
}

// --- News and about ---

TEST(Novedades, ShowsTheVersionAndRevision)
{
    alAbrirseModal([](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), "Novedades - Quillane 2006");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblVersion")->text(), "2.0.0.6");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblRevision")->text(), "29");
        capturar(ventana, QStringLiteral("frmNovedades"));
        QTest::keyClick(&ventana, Qt::Key_Escape);
    });
    // MostrarNovedades runs modally, and the timer set above closes it with Escape.
    MostrarNovedades();
}

TEST(AcercaDe, ShowsTheUserAndSendsTheReport)
{
    // The scripted interaction answers the mail prompt with false and records mails and messages
    // instead of showing them.
    ScopedScriptedInteraction usuario;
    usuario->mailAnswers = {false};
    // The three user-name variables are saved and emptied so the window falls back to
    // "usuario_sin_nombre". They are restored once the modal call returns.
    const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME"), username = qgetenv("USERNAME");
    qputenv("USER", "");
    qputenv("LOGNAME", "");
    qputenv("USERNAME", "");
    alAbrirseModal([](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), "Acerca de Quillane 2006");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblUsuario")->text(), "usuario_sin_nombre");
        EXPECT_EQ(ventana.findChild<QLabel*>("lblEquipo")->text(), NombreEquipo());
        EXPECT_FALSE(NombreEquipo().isEmpty());
        capturar(ventana, QStringLiteral("frmAcercaDe"));
        // Contactar leaves the window open. It produces one recorded mail and one "Información"
        // message, as checked after the dialog ends.
        pulsar(ventana, "btnContactar");
        EXPECT_TRUE(ventana.isVisible());
        pulsar(ventana, "btnAceptar");
    });
    MostrarAcercaDe(QStringLiteral("Quillane 2006"), QStringLiteral("Versión 2.0.0.6 (compilación 29)"),
                    QStringLiteral("Interfaz construida con Qt. Base de datos SQLite. Archivos ZIP con libzip."));
    qputenv("USER", user);
    qputenv("LOGNAME", logname);
    qputenv("USERNAME", username);
    ASSERT_EQ(usuario->mails.size(), 1u);
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].caption, "Información");
}

// --- Qt's own texts ---

TEST(TraduccionesQt, QtSpeaksSpanish)
{
    // Loading Qt's Spanish catalogue into the application makes Qt's own "Cancel" (context
    // QPlatformTheme) read "Cancelar".
    ASSERT_TRUE(CargarTraduccionesQt(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
}
