// The main window driven as a user would: menus in each mode, the record
// commands, the font commands, the look, the hints, exit, dropping a file.

#include "ventana_principal_prueba.h"

#include "AccionesPrincipal.h"
#include "AreaFicha.h"
#include "BandaModo.h"
#include "ConfiguracionSistema.h"
#include "EventosFormulario.h"
#include "PanelRequeridos.h"
#include "frmAyuda.h"
#include "printing.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

using namespace ficha_instalada;
using namespace ventana_principal_prueba;
using namespace ventanas_prueba;

namespace ventana_principal_prueba {

// The menu is found by object name anywhere below the menu bar, so a submenu can be asked for as
// well. It must exist, because the result of findChild is used without a check.
QStringList VentanaPrincipal::visibles(const char* menu) const
{
    QStringList elementos;
    const auto* lista = ventana->menuBar()->findChild<QMenu*>(QString::fromLatin1(menu));
    for (QAction* elemento : lista->actions()) {
        // Hidden actions are left out, so the list follows whatever the current mode hides.
        if (!elemento->isVisible())
            continue;
        // Every visible separator becomes "-", so two separators with nothing visible between them
        // both appear in the expectation.
        if (elemento->isSeparator())
            elementos << "-";
        else if (elemento->menu())
            elementos << elemento->menu()->objectName();
        else
            elementos << elemento->objectName();
    }
    return elementos;
}

}  // namespace ventana_principal_prueba

TEST_F(VentanaPrincipal, EachModeShowsItsOwnFileCommandsAndColours)
{
    // In the system record mode the list holds the blank-record and generate commands, with two
    // separators in a row before mnuImportar.
    EXPECT_EQ(visibles("mnuArchivo"),
              (QStringList{"actNuevaBlanco", "actAbrir", "-", "actGenerar", "-", "-", "mnuImportar",
                           "actEnviarCorreo", "-", "actImprimirFicha", "-", "actSalir"}));
    EXPECT_EQ(ventana->Banda()->Texto(), "Ficha del Sistema");
    EXPECT_EQ(ventana->Banda()->ColorInicial(), TBandaModo::kAzulInicial);
    EXPECT_EQ(ventana->EtiquetaEstado()->text(), "Listo");
    // The progress bar is hidden while nothing is being worked on.
    EXPECT_FALSE(ventana->Progreso()->isVisible());
    // Nothing of the built form stays locked against painting.
    for (const QWidget* w : ventana->findChildren<QWidget*>())
        ASSERT_TRUE(w->updatesEnabled()) << w->metaObject()->className() << " " << w->objectName().toStdString();
    // The size is set only for the screenshot; the checks above ran at the window's starting size.
    ventana->resize(1280, 720);
    capturar(*ventana, QStringLiteral("frmPrincipal-sistema"));

    // abrirFichaGenerada writes ficha.ql06 with the surname Generada, queues it as the file
    // dialog's answer, triggers actAbrir and then calls AlInactivo.
    const QString archivo = abrirFichaGenerada();
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
    EXPECT_EQ(visibles("mnuArchivo"),
              (QStringList{"actAbrir", "-", "actGuardar", "-", "actCerrar", "-", "actEnviarCorreo", "-",
                           "actImprimirFicha", "-", "actSalir"}));
    EXPECT_EQ(ventana->Banda()->Texto(), "Ficha generada - ficha.ql06");
    EXPECT_EQ(ventana->Banda()->ColorFinal(), TBandaModo::kVerdeFinal);
    // [*] is Qt's placeholder for the modified mark in a window title; it is shown only while
    // isWindowModified is true.
    EXPECT_EQ(ventana->windowTitle(), "ficha.ql06[*] - Quillane 2006");
    // Opening the file showed the AbrirFicha quick hint exactly once, as caught by the fixture's
    // AyudaRapida callback.
    EXPECT_EQ(consejos, QStringList{"AbrirFicha"});
    capturar(*ventana, QStringLiteral("frmPrincipal-generada"));

    // A change marks the record modified; Ctrl+G saves it into the file.
    ponerApellido(modulo, QStringLiteral("Guardada"));
    // The change is announced by calling the form notifications' AlModificar directly, with no
    // sender.
    ventana->Area()->Notificaciones().AlModificar(nullptr);
    EXPECT_TRUE(ventana->isWindowModified());
    // Ctrl+G is also the shortcut listed for actGenerar in the table test. Here, with a generated
    // record open, it saves.
    QTest::keyClick(ventana.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(flujos->Ficha().Modificado);
    EXPECT_FALSE(ventana->isWindowModified());
    // The saved record is read back from the Docentes.nx1 entry of the file's contents.
    const QByteArray guardado = contenidoDeArchivo(archivo)["Docentes.nx1"];
    EXPECT_TRUE(guardado.contains("Guardada"));

    // Closing it brings the system record and its commands back.
    accion("actCerrar")->trigger();
    // As after every command in the fixture, AlInactivo runs before the window's state is checked.
    ventana->AlInactivo();
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Sistema);
    EXPECT_TRUE(accion("actGenerar")->isVisible());
    EXPECT_EQ(ventana->windowTitle(), "Ficha del Sistema - Quillane 2006");
}

TEST_F(VentanaPrincipal, MenusAndToolbarFollowTheCommandsTable)
{
    QStringList menus;
    for (QAction* menu : ventana->menuBar()->actions())
        menus << menu->text();
    // Menu titles are compared with their & mnemonics, in menu bar order.
    EXPECT_EQ(menus, (QStringList{"&Archivo", "&Edición", "&Ver", "&Utilidades", "&Herramientas", "&?"}));
    EXPECT_EQ(visibles("mnuVer"), (QStringList{"actArbol", "actBarraEstado", "-", "actInformacionRequerida", "-",
                                               "actAumentarFuente", "actReducirFuente"}));
    // Information required starts unchecked, while the tree and status bar commands start checked;
    // the hide and show steps below depend on these starting states.
    EXPECT_FALSE(accion("actInformacionRequerida")->isChecked());
    EXPECT_EQ(accion("actImprimirFicha")->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(accion("actGenerar")->shortcut(), QKeySequence("Ctrl+G"));
    EXPECT_EQ(accion("actSeleccionarTodo")->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(accion("actContenidos")->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(accion("actAbrir")->toolTip(), "Abrir ficha");
    EXPECT_EQ(accion("actAbrir")->statusTip(), "Permite abrir una ficha guardada anteriormente con esta aplicación.");
    EXPECT_EQ(accion("actAbrir")->property("categoria").toString(), "Archivo");
    EXPECT_TRUE(accion("actArbol")->isChecked());
    EXPECT_TRUE(accion("actBarraEstado")->isChecked());

    const auto* barra = ventana->findChild<QToolBar*>("tbEstandar");
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->windowTitle(), "Estándar");
    // actions() also returns any separators, so 39 counts them together with the commands.
    EXPECT_EQ(barra->actions().size(), 39);
    EXPECT_EQ(barra->actions().first()->objectName(), "actNuevaBlanco");
    EXPECT_EQ(barra->actions().last()->objectName(), "actAcercaDe");

    // The explorer and status bar commands hide and show them.
    ASSERT_NE(ventana->Area()->Explorador(), nullptr);
    EXPECT_TRUE(ventana->Area()->Explorador()->isVisible());
    // The tree command toggles: one trigger hides the explorer and unchecks the action.
    accion("actArbol")->trigger();
    EXPECT_FALSE(ventana->Area()->Explorador()->isVisible());
    EXPECT_FALSE(accion("actArbol")->isChecked());
    // Two triggers of the status bar command leave the bar shown, as it started.
    accion("actBarraEstado")->trigger();
    EXPECT_FALSE(ventana->statusBar()->isVisible());
    accion("actBarraEstado")->trigger();
    EXPECT_TRUE(ventana->statusBar()->isVisible());
}

TEST_F(VentanaPrincipal, FontCommandsStopAtTwentyAndFour)
{
    ASSERT_EQ(ventana->Plantilla().FuenteSize, 8);
    int pulsaciones = 0;
    // The loop stops once the command is disabled. pulsaciones caps it at 20 presses, so a command
    // that never disables still lets the test end.
    while (accion("actAumentarFuente")->isEnabled() && pulsaciones < 20) {
        accion("actAumentarFuente")->trigger();
        ++pulsaciones;
    }
    EXPECT_EQ(ventana->Plantilla().FuenteSize, 20);
    // Six presses take the size from 8 to 20, after which the command is disabled.
    EXPECT_EQ(pulsaciones, 6);
    // pulsaciones carries on from 6, so this loop is capped at 34 more presses.
    while (accion("actReducirFuente")->isEnabled() && pulsaciones < 40) {
        accion("actReducirFuente")->trigger();
        ++pulsaciones;
    }
    EXPECT_EQ(ventana->Plantilla().FuenteSize, 4);
    // Once reduced, the increase command is enabled again.
    EXPECT_TRUE(accion("actAumentarFuente")->isEnabled());
    // The size is not a setting.
    EXPECT_EQ(ConfiguracionSistema::FormularioFuenteSize.Leer(configuracion()), 8);
}

TEST_F(VentanaPrincipal, TheHintOfWhatThePointerShowsAndListoWithoutOne)
{
    QStatusTipEvent conSugerencia(QStringLiteral("Guarda los cambios realizados en la ficha actual."));
    // sendEvent delivers the event at once, so the label can be read right after.
    QApplication::sendEvent(ventana.get(), &conSugerencia);
    EXPECT_EQ(ventana->EtiquetaEstado()->text(), "Guarda los cambios realizados en la ficha actual.");
    // Braces are used because QStatusTipEvent sinSugerencia(QString()) would declare a function,
    // not construct an event.
    QStatusTipEvent sinSugerencia{QString()};
    QApplication::sendEvent(ventana.get(), &sinSugerencia);
    EXPECT_EQ(ventana->EtiquetaEstado()->text(), "Listo");
}

TEST_F(VentanaPrincipal, ContenidosOpensTheHelpAndHidesOnceTheFileIsGone)
{
    ASSERT_TRUE(accion("actContenidos")->isVisible());
    accion("actContenidos")->trigger();
    // The help window is fetched only after the command has opened it.
    TfrmAyuda* ayuda = ventana->Ayuda();
    ASSERT_NE(ayuda, nullptr);
    EXPECT_TRUE(ayuda->isVisible());
    const int secciones = ayuda->Contenidos()->count();
    EXPECT_GT(secciones, 3);
    // Typing a search narrows the contents list, which must keep at least one section and fewer
    // than before.
    QTest::keyClicks(ayuda->Busqueda(), QStringLiteral("Guardar"));
    EXPECT_GE(ayuda->Contenidos()->count(), 1);
    EXPECT_LT(ayuda->Contenidos()->count(), secciones);
    capturar(*ayuda, QStringLiteral("frmAyuda"));
    ayuda->close();

    // With the help file removed, opening a record leaves the contents command hidden.
    ASSERT_TRUE(QFile::remove(programa.file(ArchivosInstalacion::Ayuda)));
    abrirFichaGenerada();
    EXPECT_FALSE(accion("actContenidos")->isVisible());
}

TEST_F(VentanaPrincipal, FinalizarAplicacionAnsweredNoKeepsTheWindowAndYesClosesIt)
{
    // The scripted user answers No to the exit question, so close() returns false and the window
    // stays.
    usuario->messageAnswers = {MessageButton::No};
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].text, "¿Está seguro que desea salir de la aplicación?");

    // A modified record file asks about its changes; Cancel keeps it open.
    abrirFichaGenerada();
    ventana->Area()->Notificaciones().AlModificar(nullptr);
    // Answers are used in order: Yes to leaving, then Cancel to the question about the modified
    // record. The connection to the system record therefore stays open.
    usuario->messageAnswers = {MessageButton::Yes, MessageButton::Cancel};
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(modulo.Conectado());

    // Yes to leaving and No to the changes lets actSalir close the window.
    usuario->messageAnswers = {MessageButton::Yes, MessageButton::No};
    accion("actSalir")->trigger();
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(VentanaPrincipal, OptionsCancelledWriteNothingAndTheLookStays)
{
    // The setting and the template are both at 10. The one press on the font command then moves
    // the template away from the setting before the options open.
    ConfiguracionSistema::FormularioFuenteSize.Escribir(configuracion(), 10);
    ventana->AplicarAspecto();
    accion("actAumentarFuente")->trigger();
    // The handler runs when the options dialog opens modally. Every spin box is raised by 4, so a
    // Cancel that still wrote would change the setting.
    alAbrirseModal([](QWidget& opciones) {
        for (auto* tamanio : opciones.findChildren<QSpinBox*>())
            tamanio->setValue(tamanio->value() + 4);
        capturar(opciones, QStringLiteral("frmOpciones-desde-principal"));
        pulsar(opciones, "btnCancelar");
    });
    accion("actOpciones")->trigger();
    // Nothing was written, and the template is back at the setting's 10, losing the earlier press.
    EXPECT_EQ(ConfiguracionSistema::FormularioFuenteSize.Leer(configuracion()), 10);
    // The look is applied again from the settings.
    EXPECT_EQ(ventana->Plantilla().FuenteSize, 10);
}

TEST_F(VentanaPrincipal, ARecordFileDroppedOnTheWindowIsOpened)
{
    const QString archivo = programa.file(QStringLiteral("soltada.ql06"));
    crearArchivoFicha(archivo, QStringLiteral("Soltada"));
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(archivo)});
    // The drag enter must be accepted for a drop to follow.
    QDragEnterEvent entrada(QPoint(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana.get(), &entrada);
    EXPECT_TRUE(entrada.isAccepted());
    QDropEvent soltar(QPointF(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana.get(), &soltar);
    // qWaitFor runs the event loop for up to 5000 ms, since the record may be opened only after
    // the drop event returns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return flujos->Ficha().Modo == TModoFicha::Generada; }, 5000));
    EXPECT_EQ(apellido(modulo), "Soltada");

    // Anything else is not taken.
    datos.setUrls({QUrl::fromLocalFile(programa.file(QStringLiteral("notas.txt")))});
    QDragEnterEvent otra(QPoint(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    // The flag is cleared first, so the check sees the window's own answer and not the event's
    // starting state.
    otra.setAccepted(false);
    QApplication::sendEvent(ventana.get(), &otra);
    EXPECT_FALSE(otra.isAccepted());
}

TEST_F(VentanaPrincipal, TheEmailCommandKeepsTheGeneratedFileAndSaysWhereWhenNoMailProgramStarts)
{
    // With false as the mail answer, the generated file is kept in the temporary folder and one
    // message gives its path.
    usuario->mailAnswers = {false};
    accion("actEnviarCorreo")->trigger();
    const QString archivo = cfRutaTemporal() + QStringLiteral("Quillane.ql06");
    ASSERT_EQ(usuario->mails.size(), 1u);
    EXPECT_EQ(usuario->mails[0].subject, "Quillane");
    EXPECT_EQ(usuario->mails[0].attachments, QStringList{archivo});
    EXPECT_TRUE(QFileInfo(archivo).isFile());
    // The generated file holds exactly one CheckSum.nx1 entry.
    EXPECT_EQ(contenidoDeArchivo(archivo).count("CheckSum.nx1"), 1u);
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_TRUE(usuario->messages[0].text.contains(archivo)) << usuario->messages[0].text.toStdString();

    // When the mail goes out, a second mail is recorded, no new message appears and the file is
    // still kept.
    usuario->mailAnswers = {true};
    accion("actEnviarCorreo")->trigger();
    EXPECT_EQ(usuario->mails.size(), 2u);
    EXPECT_EQ(usuario->messages.size(), 1u);
    EXPECT_TRUE(QFileInfo(archivo).isFile());
}

TEST_F(VentanaPrincipal, SizeIsRememberedOnlyWhenTheOptionsSaySo)
{
    // The first window closes at 700x500, not maximized, while remembering is off, so a new window
    // comes up maximized.
    ventana->showNormal();
    ventana->resize(700, 500);
    ventana->Terminar();  // closes without questions
    // otra builds and shows a fresh main window over the same module and flows, as a restart
    // would.
    auto otra = [this] {
        auto nueva = std::make_unique<TfrmPrincipal>(modulo, *flujos);
        nueva->Mostrar();
        return nueva;
    };
    EXPECT_TRUE(otra()->isMaximized());

    // With RecordarPosicion on, the same close is remembered: the next window comes back
    // unmaximized at 700x500.
    ConfiguracionSistema::RecordarPosicion.Escribir(configuracion(), true);
    ventana->show();
    ventana->showNormal();
    ventana->resize(700, 500);
    ventana->Terminar();
    auto recordada = otra();
    EXPECT_FALSE(recordada->isMaximized());
    EXPECT_EQ(recordada->size(), QSize(700, 500));
}

TEST_F(VentanaPrincipal, TheConversionCommandShowsItsTipThenTheOldRecordDialog)
{
    QString titulo;
    // The tip dialog's title is read, its do-not-show box is ticked, and it is closed; the
    // old-record file dialog then opens.
    alAbrirseModal([&titulo](QWidget& consejo) {
        titulo = consejo.findChild<QLabel*>("lblTituloConsejo")->text();
        consejo.findChild<QCheckBox*>("chkNoMostrar")->click();
        pulsar(consejo, "btnCerrar");
    });
    accion("actConvertirFichaTDB")->trigger();
    EXPECT_EQ(titulo, "Convertir al nuevo formato");
    ASSERT_EQ(usuario->dialogs.size(), 1u);
    EXPECT_EQ(usuario->dialogs[0].title, "Abrir ficha anterior");
    EXPECT_EQ(usuario->dialogs[0].filter, "Quillane anteriores|*.tdb|Todos los archivos|*.*");
    EXPECT_EQ(usuario->dialogs[0].defaultSuffix, "tdb");

    // Switched off, the tip is not shown again: the dialog comes at once.
    titulo.clear();
    accion("actConvertirFichaTDB")->trigger();
    EXPECT_EQ(usuario->dialogs.size(), 2u);
    EXPECT_TRUE(titulo.isEmpty());
    // Ticking the box wrote false to the ConvertirFicha quick-help setting.
    EXPECT_FALSE(ConfiguracionSistema::MostrarAyudaRapida("ConvertirFicha").Leer(configuracion()));
}

TEST_F(VentanaPrincipal, InformationRequiredShowsItsReportBesideTheFormUntilUnchecked)
{
    TPanelRequeridos* panel = ventana->Area()->PanelRequeridos();
    ASSERT_NE(panel, nullptr);
    // The report panel starts hidden.
    EXPECT_FALSE(panel->isVisible());

    ventana->resize(1280, 720);
    accion("actInformacionRequerida")->trigger();
    EXPECT_TRUE(accion("actInformacionRequerida")->isChecked());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->Faltantes(), 0);  // the blank system record misses its personal data
    QTest::qWait(100);                 // the form is painted again once laid out beside the panel
    capturar(*ventana, QStringLiteral("frmPrincipal-requeridos"));

    // A second trigger unchecks the command and hides the panel.
    accion("actInformacionRequerida")->trigger();
    EXPECT_FALSE(accion("actInformacionRequerida")->isChecked());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(VentanaPrincipal, PrintingWithoutAPrinterWritesThePdfTheTeacherNames)
{
    // With no printer found, the print command writes to the PDF file given as the file dialog's
    // answer.
    if (printing::hasPrinters())
        GTEST_SKIP() << "this machine has a printer: the print dialog would open";
    ponerApellido(modulo, QStringLiteral("Impresa"));
    const QString pdf = programa.file(QStringLiteral("ficha.pdf"));
    usuario->fileAnswers.push_back(pdf);
    accion("actImprimirFicha")->trigger();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    QFile documento(pdf);
    ASSERT_TRUE(documento.open(QIODevice::ReadOnly));
    // A PDF file starts with %PDF, so four bytes are enough to tell that one was written.
    EXPECT_TRUE(documento.read(4) == "%PDF");
}
