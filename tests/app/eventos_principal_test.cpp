// The record's own rules that the main window adds to the form engine, and
// the hand-over of a record file from a second start.

#include "ventana_principal_prueba.h"

#include "AreaFicha.h"
#include "ArranqueAplicacion.h"
#include "BandaModo.h"
#include "ConfiguracionSistema.h"
#include "frmSplash.h"
#include "CanalInstancia.h"
#include "EventosFichaPrincipal.h"
#include "EventosFormulario.h"
#include "IComponentePresentadorMVP.h"
#include "TIDs.h"
#include "errors.h"
#include "frmAsistenteConvertirFicha.h"
#include "radio_group.h"
#include "data_grid.h"
#include "dataset_table_model.h"
#include "field_binding.h"
#include "mem_dataset.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <sqlite3.h>
#include <thread>

using namespace ficha_instalada;
using namespace ventana_principal_prueba;
using namespace ventanas_prueba;

namespace {

// Adds `filas` blank rows, posting each before the next append so every row is stored; zero or a
// negative count adds nothing.
void agregarFilas(TnxMemQuery& consulta, int filas)
{
    for (int i = 0; i < filas; ++i) {
        consulta.append();
        consulta.post();
    }
}

}  // namespace

TEST_F(VentanaPrincipal, TheOtherDisciplineStoresAndShowsTheTypedText)
{
    TnxMemQuery& cargos = modulo.consulta(QStringLiteral("nxqCargosDocentesActual"));
    // The appended row stays in edit state, as it would in its modal point, and the discipline
    // choice writes into that edited row.
    cargos.append();  // the row being edited in its modal point
    // alAbrirseModal must be set before the click, because the choice window is modal and the
    // script has to answer it from inside.
    alAbrirseModal([](QWidget& seleccion) {
        seleccion.findChild<QCheckBox*>("chkOtra")->click();
        QTest::keyClicks(seleccion.findChild<QLineEdit*>("edtOtra"), QStringLiteral("Biofisica marina"));
        pulsar(seleccion, "btnAceptar");
    });
    // Button 15 of point 0 is sent as the view's own notification, which opens the discipline
    // choice scripted above.
    ventana->Area()->Notificaciones().AlClickBoton(0, 15);
    EXPECT_TRUE(cargos.isEditing());
    // Choosing "other" stores the kOtra id and copies the typed text into both OtraDisciplina and
    // Disciplina.
    EXPECT_EQ(cargos.value("idDisciplinas").toInt(), TEventosFichaPrincipal::kOtra);
    EXPECT_EQ(cargos.value("OtraDisciplina").toString(), "Biofisica marina");
    EXPECT_EQ(cargos.value("Disciplina").toString(), "Biofisica marina");
    // A subdiscipline is filled in as well, and afterwards the subdiscipline list is left without
    // a filter.
    EXPECT_FALSE(cargos.value("idSubdisciplinas").isNull());
    EXPECT_FALSE(modulo.consulta(QStringLiteral("nxqSubdisciplinas")).isFiltered());
    // Cancelling drops the appended row so it does not stay in the module's data.
    cargos.cancel();
}

TEST_F(VentanaPrincipal, TheTeachersDisciplineIsPostedAndACancelledChoiceChangesNothing)
{
    TnxMemQuery& docentes = modulo.consulta(QStringLiteral("nxqDocentes"));
    // The value before the first choice is kept to check that a cancelled choice leaves it
    // untouched.
    const QVariant antes = docentes.value("idDisciplinas");
    alAbrirseModal([](QWidget& seleccion) { pulsar(seleccion, "btnCancelar"); });
    // This is the teacher's row, clicked through the record's events. Unlike the modal row above,
    // it is not left in edit state afterwards.
    ventana->EventosFicha().ClickBoton(0, 17);
    EXPECT_FALSE(docentes.isEditing());
    EXPECT_EQ(docentes.value("idDisciplinas"), antes);

    alAbrirseModal([](QWidget& seleccion) {
        seleccion.findChild<QCheckBox*>("chkOtra")->click();
        QTest::keyClicks(seleccion.findChild<QLineEdit*>("edtOtra"), QStringLiteral("Otra cosa"));
        pulsar(seleccion, "btnAceptar");
    });
    ventana->EventosFicha().ClickBoton(0, 17);
    // Accepting posts the teacher row at once: nothing is left pending in edit state.
    EXPECT_FALSE(docentes.isEditing());
    EXPECT_EQ(docentes.value("OtraDisciplina").toString(), "Otra cosa");
}

TEST_F(VentanaPrincipal, AFourthResearchProjectIsRefusedButTheThreeStillOpen)
{
    TNotificacionesVista& eventos = ventana->Area()->Notificaciones();
    QPushButton agregar(QStringLiteral("&Agregar"));
    QPushButton modificar(QStringLiteral("&Modificar"));
    IComponentePresentadorMVP* presentador = ventana->Area()->Presentador();

    // With two projects stored, starting an add checks the limit for a third.
    agregarFilas(modulo.consulta(QStringLiteral("nxqProyectosInvestigacion")), 2);
    // SetBotonActual tells the presenter which button opened modal point 24; the limit depends on
    // that button being "&Agregar".
    presentador->SetBotonActual(&agregar);
    EXPECT_NO_THROW(eventos.AlIniciarModal(24));  // the third is still welcome

    agregarFilas(modulo.consulta(QStringLiteral("nxqProyectosInvestigacion")), 1);
    // With three rows, starting an add shows exactly one message and aborts silently by throwing
    // ESilentAbort.
    EXPECT_THROW(eventos.AlIniciarModal(24), ESilentAbort);
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].text, "Ya se ingresaron tres proyectos de investigación. Si desea agregar, "
                                         "primero deberá eliminar uno existente.");
    EXPECT_EQ(usuario->messages[0].caption, "Información");

    // With three projects stored, modifying still opens, because only additions are limited.
    presentador->SetBotonActual(&modificar);
    EXPECT_NO_THROW(eventos.AlIniciarModal(24));
    // The current button is reset so that later calls do not see a button that is out of scope.
    presentador->SetBotonActual(nullptr);

    // Scientific meetings likewise.
    agregarFilas(modulo.consulta(QStringLiteral("nxqReunionesCientificas")), 3);
    presentador->SetBotonActual(&agregar);
    EXPECT_THROW(eventos.AlIniciarModal(32), ESilentAbort);
    EXPECT_TRUE(usuario->messages.back().text.startsWith("Ya se ingresaron tres reuniones científicas."));
    presentador->SetBotonActual(nullptr);
}

TEST_F(VentanaPrincipal, TheNonAcademicQuestionGovernsItsItemsAndNoEmptiesItsTables)
{
    TNotificacionesVista& eventos = ventana->Area()->Notificaciones();
    TIDs opciones1, opciones2, desactivar1, desactivar2;
    QString mensaje;
    bool mostrar = false, borrar = false, transaccion = false;
    // AlPreDesactivar fills its output arguments for the question of item 3: which option values
    // govern, which items they disable, and the warning to show.
    eventos.AlPreDesactivar(nullptr, 3, opciones1, opciones2, desactivar1, desactivar2, mensaje, mostrar, borrar,
                            transaccion);
    // For item 3, option value 1 is the governing answer and item 4 is the governed item.
    EXPECT_EQ(desactivar1, (TIDs{4}));
    EXPECT_EQ(opciones1, (TIDs{1}));
    EXPECT_TRUE(mensaje.startsWith("Esta opción causará la pérdida de la información de los dos cuadros"));

    // The lookup lists enable their governed item on "other".
    eventos.AlPreDesactivar(nullptr, 33, opciones1, opciones2, desactivar1, desactivar2, mensaje, mostrar, borrar,
                            transaccion);
    // For item 33, the governed item is 34 and the option value is 255, the lookup list's "other".
    EXPECT_EQ(desactivar1, (TIDs{34}));
    EXPECT_EQ(opciones1, (TIDs{255}));

    TnxMemQuery& noAcademicos = modulo.consulta(QStringLiteral("nxqCargosDocentesNoAcademicoActual"));
    TnxMemQuery& hospitalarios = modulo.consulta(QStringLiteral("nxqCargosDocentesHospitalarioActual"));
    agregarFilas(noAcademicos, 2);
    agregarFilas(hospitalarios, 1);
    // A standalone RadioGroup stands in for the question's control, with data value "1" for Sí and
    // "0" for No.
    RadioGroup pregunta;
    pregunta.setItems({QStringLiteral("Sí"), QStringLiteral("No")}, {QStringLiteral("1"), QStringLiteral("0")});
    pregunta.setCurrentIndex(0);
    // Answering Sí keeps the governed rows.
    eventos.AlDesactivarControles(&pregunta, 3);
    EXPECT_EQ(noAcademicos.recordCount(), 2);
    pregunta.setCurrentIndex(1);
    // Answering No empties both governed tables: the non-academic positions and the hospital ones.
    eventos.AlDesactivarControles(&pregunta, 3);
    EXPECT_EQ(noAcademicos.recordCount(), 0);
    EXPECT_EQ(hospitalarios.recordCount(), 0);
}

TEST(CanalInstancia, ASecondStartHandsItsFileToTheRunningCopy)
{
    // A random channel name keeps parallel or leftover runs from answering this test.
    const QString nombre = QStringLiteral("QuillanePruebaCanal-%1").arg(QRandomGenerator::global()->generate());
    // With nobody listening, the hand-over fails and returns false.
    EXPECT_FALSE(EntregarAInstanciaActiva(nombre, QStringLiteral("/tmp/ficha.ql06")));  // nobody listens

    QString recibido;
    // The callback only records the path it receives, so the test can compare it afterwards.
    TCanalInstancia canal(nombre, [&recibido](const QString& archivo) { recibido = archivo; });
    ASSERT_TRUE(canal.Escuchando());
    // The second copy is another process; here a thread of its own, while
    // the running copy answers from its message loop.
    std::atomic<bool> entregado = false;
    // EntregarAInstanciaActiva waits for the running copy, so it runs on its own thread while
    // qWaitFor keeps this thread's event loop serving the channel.
    std::thread segunda([&] { entregado = EntregarAInstanciaActiva(nombre, QStringLiteral("/tmp/Mis fichas/a.ql06")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recibido.isEmpty(); }, 5000));
    // The short wait keeps the loop running so the reply can reach the sending thread before join
    // blocks this one.
    QTest::qWait(50);
    segunda.join();
    EXPECT_TRUE(entregado);
    // A path containing a space and a folder arrives whole.
    EXPECT_EQ(recibido, "/tmp/Mis fichas/a.ql06");
}

namespace {

// An installed program with its own configuration, in which the real start-up can run.
class ArranquePrincipal : public ProgramaInstalado, protected ConConfiguracion {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        // The shipped form and help file are copied from the build's program folder; the test
        // stops if either copy fails.
        for (const QString& archivo : {ArchivosInstalacion::Formulario, ArchivosInstalacion::Ayuda})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/") + archivo, programa.file(archivo)));
        // Both first-use flags are cleared so that the wizard opens only in the tests that set
        // PrimerUso again.
        ConfiguracionSistema::PrimerUsoCompilacion.Escribir(configuracion(), false);
        ConfiguracionSistema::PrimerUso.Escribir(configuracion(), false);
    }

    static QString nombre()
    {
        // Each start gets a fresh instance name so it never reaches another run's channel.
        return QStringLiteral("QuillanePruebaPrincipal-%1").arg(QRandomGenerator::global()->generate());
    }

    // Records every message shown and answers them from `messageAnswers`.
    ScopedScriptedInteraction usuario;
};

// The whole start-up with the record and the real main window; the message
// loop waits for the splash to go, then hands a file over as a second start
// would, and ends.
class TArranqueCompleto : public TArranqueAplicacion {
public:
    using TArranqueAplicacion::TArranqueAplicacion;
    // The file a simulated second start hands over; if it is empty, no hand-over is made.
    QString segundoArchivo;
    // Set on the helper thread by the result of the hand-over, and read only after join.
    bool entregado = false;
    // The record's mode right after start-up, before any hand-over.
    TModoFicha modoInicial = TModoFicha::Sistema;
    // The mode band's text as it stands when the loop ends.
    QString bandaFinal;

protected:
    int EjecutarBucleMensajes() override
    {
        // The splash existing but hidden marks the end of start-up, which is waited for for up to
        // ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Splash() && !Splash()->isVisible(); }, 10000));
        // Read before the hand-over, so it reflects the file given on the command line.
        modoInicial = Flujos()->Ficha().Modo;
        if (!segundoArchivo.isEmpty()) {
            // A second start is simulated on another thread, sending to this start's own instance
            // name.
            std::thread segunda([this] { entregado = EntregarAInstanciaActiva(NombreInstancia(), segundoArchivo); });
            // The main thread keeps processing events until the current record's file is the
            // handed-over one, then joins the sender.
            EXPECT_TRUE(QTest::qWaitFor([this] { return Flujos()->Ficha().ArchivoFicha == segundoArchivo; }, 10000));
            segunda.join();
        }
        // Read after the hand-over, so it names the second file.
        bandaFinal = Principal()->Banda()->Texto();
        // Returning at once ends the run; Ejecutar returns this value.
        return 0;
    }
};

}  // namespace

TEST_F(ArranquePrincipal, TheMainWindowOpensTheCommandLineFileAndTakesOneFromASecondStart)
{
    const QString primero = programa.file(QStringLiteral("primera.ql06"));
    const QString segundo = programa.file(QStringLiteral("segunda.ql06"));
    crearArchivoFicha(primero, QStringLiteral("Primera"));
    crearArchivoFicha(segundo, QStringLiteral("Segunda"));

    // The command line carries the first file; the instance name is unique to this test.
    TArranqueCompleto arranque({primero}, nombre());
    arranque.segundoArchivo = segundo;
    EXPECT_EQ(arranque.Ejecutar(), 0);
    ASSERT_NE(arranque.Principal(), nullptr);
    // A file opened from the command line puts the record in Generada mode rather than Sistema.
    EXPECT_EQ(arranque.modoInicial, TModoFicha::Generada);
    EXPECT_TRUE(arranque.entregado);
    // The band shows the mode and the name of the file received second.
    EXPECT_EQ(arranque.bandaFinal, "Ficha generada - segunda.ql06");
    // The splash log must end with the last three start-up steps, in this order.
    EXPECT_TRUE(arranque.Splash()->Estado().endsWith("Inicializando el entorno...\nCreando el formulario...\n"
                                                     "Finalizando...\n"));
}

namespace {

// The wizard of the first use, answered by `guion` once it is the active
// modal window; the main window's message loop runs until `fin` holds.
class TArranquePrimerUso : public TArranqueAplicacion {
public:
    using TArranqueAplicacion::TArranqueAplicacion;
    // The wizard's script, run once the wizard is the active modal window.
    std::function<void(TfrmAsistenteConvertirFicha&)> guion;
    // The loop runs until this returns true, for up to twenty seconds.
    std::function<bool()> fin;
    bool splashVisibleConElAsistente = true;
    bool principalVisible = false;
    bool maximizada = false;
    // Taken from all of the wizard's labels at the moment it opened, before the script runs.
    QStringList textos;  // of the wizard as it opened

protected:
    int EjecutarBucleMensajes() override
    {
        // The wizard opens as a modal window during start-up, so a 20 ms timer polls for it
        // instead of waiting on a signal.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [this, &vigia] {
            auto* asistente = qobject_cast<TfrmAsistenteConvertirFicha*>(QApplication::activeModalWidget());
            if (!asistente)
                return;
            // The timer is stopped first so that the script's nested modal loops cannot run this
            // callback again.
            vigia.stop();
            // The window states are read while the wizard has just opened, before the script acts
            // on it.
            splashVisibleConElAsistente = Splash()->isVisible();
            maximizada = Principal()->isMaximized();
            capturar(*Principal(), QStringLiteral("frmPrincipal-arranque"));
            capturar(*asistente, QStringLiteral("asistente-primer-uso"));
            principalVisible = Principal()->isVisible();
            for (const QLabel* etiqueta : asistente->findChildren<QLabel*>())
                textos << etiqueta->text();
            guion(*asistente);
        });
        vigia.start(20);
        // `fin` is checked while events keep being processed.
        EXPECT_TRUE(QTest::qWaitFor(fin, 20000));
        return 0;
    }
};

}  // namespace

TEST_F(ArranquePrincipal, TheFirstUseWizardStartsAtTheFirstPaintAndWithoutAnOldRecordGoesStraightToItsEnd)
{
    // PrimerUso set to true makes the start-up open the first-use wizard.
    ConfiguracionSistema::PrimerUso.Escribir(configuracion(), true);
    // The system record's content before the start, compared at the end to show the wizard left it
    // untouched.
    const auto sistema = ficha_instalada::contenido(programa.file(ArchivosInstalacion::FichaDelSistema));
    TArranquePrimerUso arranque({}, nombre());
    int paginaTrasSiguiente = -1;
    bool terminado = false;
    arranque.guion = [&](TfrmAsistenteConvertirFicha& asistente) {
        // With no database from the earlier version, Siguiente goes straight to the finishing
        // page.
        pulsar(asistente, "btnSiguiente");  // no database of the earlier version here
        paginaTrasSiguiente = asistente.PaginaActual();
        pulsar(asistente, "btnFinalizar");
        terminado = true;
    };
    // The test ends once the script has finished and no modal window remains.
    arranque.fin = [&] { return terminado && !QApplication::activeModalWidget(); };

    EXPECT_EQ(arranque.Ejecutar(), 0);
    EXPECT_TRUE(terminado);
    // The splash is already hidden by the time the wizard appears.
    EXPECT_FALSE(arranque.splashVisibleConElAsistente);
    EXPECT_TRUE(arranque.principalVisible);
    EXPECT_TRUE(arranque.maximizada);
    EXPECT_TRUE(arranque.textos.contains("Quillane 2006 - Bienvenido!"));
    EXPECT_EQ(paginaTrasSiguiente, TfrmAsistenteConvertirFicha::PaginaFinalizar);
    // Finishing the wizard clears PrimerUso.
    EXPECT_FALSE(ConfiguracionSistema::PrimerUso.Leer(configuracion()));
    EXPECT_TRUE(arranque.Principal()->isVisible());  // the program goes on with the system record
    EXPECT_EQ(arranque.Flujos()->Ficha().Modo, TModoFicha::Sistema);
    EXPECT_TRUE(usuario->messages.empty());
    // The main window is ended before the system record file is compared with its content from
    // before the start.
    arranque.Principal()->Terminar();
    EXPECT_EQ(ficha_instalada::contenido(programa.file(ArchivosInstalacion::FichaDelSistema)), sistema);
}

TEST_F(ArranquePrincipal, ClosingTheFirstUseWizardOnItsWelcomePageAsksAndYesEndsTheProgram)
{
    ConfiguracionSistema::PrimerUso.Escribir(configuracion(), true);
    TArranquePrimerUso arranque({}, nombre());
    bool sigueTrasNo = false;
    arranque.guion = [&](TfrmAsistenteConvertirFicha& asistente) {
        // Answers are taken in order: the first close gets No, the second Yes.
        usuario->messageAnswers = {MessageButton::No, MessageButton::Yes};
        asistente.close();
        // After No, the wizard is still showing.
        sigueTrasNo = asistente.isVisible();
        asistente.close();
    };
    // The loop ends once the main window exists and has been hidden.
    arranque.fin = [&] { return arranque.Principal() && !arranque.Principal()->isVisible(); };

    EXPECT_EQ(arranque.Ejecutar(), 0);
    EXPECT_TRUE(sigueTrasNo);
    // Exactly two questions, both the wizard's, so the main window closed without asking its own.
    ASSERT_EQ(usuario->messages.size(), 2u);
    for (const auto& pregunta : usuario->messages) {
        EXPECT_TRUE(pregunta.text.startsWith("El sistema no ha terminado de reunir toda la información necesaria"));
        EXPECT_EQ(pregunta.caption, "Confirmación");
    }
    EXPECT_FALSE(arranque.Principal()->isVisible());  // the main window closed without its own questions
    EXPECT_TRUE(ConfiguracionSistema::PrimerUso.Leer(configuracion()));  // the wizard runs again next time
    // The Temporales folder under the program path is gone after the program ends.
    EXPECT_FALSE(QFileInfo::exists(cfRutaAplicacion() + QStringLiteral("Temporales")));
}

// ------------------------------------------------ through the form's own controls

namespace {

// Rows of a table file of the system record, read beside the running
// engine as another program would.
qint64 filasEnArchivo(const QString& carpeta, const QString& tabla, const QString& condicion)
{
    // Opens `<carpeta>/<tabla>.nx1` read-only as an SQLite database, for example
    // CargosDocentes.nx1 with "SELECT COUNT(*) FROM CargosDocentes WHERE Actual = 1 AND
    // idTiposCargo IN (3, 4)".
    sqlite3* base = nullptr;
    const QByteArray ruta = QFile::encodeName(carpeta + QLatin1Char('/') + tabla + QStringLiteral(".nx1"));
    // Stays -1 when the file cannot be opened or the query cannot be prepared or stepped.
    qint64 filas = -1;
    if (sqlite3_open_v2(ruta.constData(), &base, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condicion).toUtf8();
        sqlite3_stmt* sentencia = nullptr;
        if (sqlite3_prepare_v2(base, sql.constData(), -1, &sentencia, nullptr) == SQLITE_OK &&
            sqlite3_step(sentencia) == SQLITE_ROW)
            filas = sqlite3_column_int64(sentencia, 0);
        sqlite3_finalize(sentencia);
    }
    // SQLite needs its handle closed even after a failed open; closing a null handle does nothing.
    sqlite3_close(base);
    return filas;
}

// Reads the column from the first row of the table file. An integer becomes a qlonglong, NULL
// becomes an empty QVariant, and any other value becomes text.
QVariant valorEnArchivo(const QString& carpeta, const QString& tabla, const QString& columna)
{
    sqlite3* base = nullptr;
    const QByteArray ruta = QFile::encodeName(carpeta + QLatin1Char('/') + tabla + QStringLiteral(".nx1"));
    // Stays an empty QVariant when opening fails, the query fails, or the table has no rows.
    QVariant valor;
    if (sqlite3_open_v2(ruta.constData(), &base, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = QStringLiteral("SELECT %1 FROM %2").arg(columna, tabla).toUtf8();
        sqlite3_stmt* sentencia = nullptr;
        if (sqlite3_prepare_v2(base, sql.constData(), -1, &sentencia, nullptr) == SQLITE_OK &&
            sqlite3_step(sentencia) == SQLITE_ROW) {
            if (sqlite3_column_type(sentencia, 0) == SQLITE_INTEGER)
                valor = qlonglong(sqlite3_column_int64(sentencia, 0));
            else if (sqlite3_column_type(sentencia, 0) != SQLITE_NULL)
                valor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0)));
        }
        sqlite3_finalize(sentencia);
    }
    sqlite3_close(base);
    return valor;
}

// The option group of the built form bound to a field of the teacher.
RadioGroup* grupoDelCampo(QWidget& ventana, const QString& campo)
{
    // Returns the first option group whose binding names `campo`, or nullptr if no group does.
    for (RadioGroup* grupo : ventana.findChildren<RadioGroup*>()) {
        const FieldBinding* enlace = FieldBinding::of(grupo);
        if (enlace && enlace->fieldName() == campo)
            return grupo;
    }
    return nullptr;
}

// The grid of the built form that shows a data source's rows.
QWidget* grillaDeFuente(QWidget& ventana, const QString& consulta)
{
    // Matched by the data source's objectName; a grid with no dataset is skipped.
    for (DataGrid* grilla : ventana.findChildren<DataGrid*>()) {
        if (grilla->model()->dataset() && grilla->model()->dataset()->objectName() == consulta)
            return grilla;
    }
    return nullptr;
}

}  // namespace

TEST_F(VentanaPrincipal, AnsweringNoToAQuestionThroughItsButtonEmptiesTheTablesItGoverns)
{
    struct Caso {
        const char* campo;
        QStringList consultas;
        QString tabla;
        QString condicion;  // the rows of the governed lists in the table file
    };
    // Each case gives a question field, the lists that question governs, and the SQL condition
    // that finds their rows in the table file.
    const Caso casos[] = {
        {"DesempenioNoAcademico",
         {QStringLiteral("nxqCargosDocentesNoAcademicoActual"), QStringLiteral("nxqCargosDocentesHospitalarioActual")},
         QStringLiteral("CargosDocentes"), QStringLiteral("Actual = 1 AND idTiposCargo IN (3, 4)")},
        {"InvestigacionOtro", {QStringLiteral("nxqAntecedentesInvestigacion")},
         QStringLiteral("AntecedentesInvestigacion"), QStringLiteral("1 = 1")},
    };
    TnxMemQuery& docentes = modulo.consulta(QStringLiteral("nxqDocentes"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo);
        RadioGroup* pregunta = grupoDelCampo(*ventana, QString::fromLatin1(caso.campo));
        ASSERT_NE(pregunta, nullptr);
        QWidget* grilla = grillaDeFuente(*ventana, caso.consultas.first());
        ASSERT_NE(grilla, nullptr);
        // A blank record answers "No", so the governed grid starts disabled.
        EXPECT_EQ(pregunta->currentIndex(), 1);  // the blank record says "No"
        EXPECT_FALSE(grilla->isEnabled());

        QTest::mouseClick(pregunta->button(0), Qt::LeftButton);  // "Sí"
        EXPECT_EQ(pregunta->currentIndex(), 0);
        EXPECT_TRUE(grilla->isEnabled());
        for (const QString& consulta : caso.consultas)
            agregarFilas(modulo.consulta(consulta), 2);
        // Posted rows reach the file at once: two per list, so the first case expects 4 and the
        // second 2.
        ASSERT_EQ(filasEnArchivo(sistema(), caso.tabla, caso.condicion), 2 * caso.consultas.size());

        // Not confirmed: the answer and the rows stay.
        usuario->messageAnswers = {MessageButton::No};
        QTest::mouseClick(pregunta->button(1), Qt::LeftButton);
        EXPECT_EQ(pregunta->currentIndex(), 0);
        EXPECT_TRUE(grilla->isEnabled());
        EXPECT_EQ(filasEnArchivo(sistema(), caso.tabla, caso.condicion), 2 * caso.consultas.size());

        // Confirming the warning applies No, disables the grid, and empties the lists both in
        // memory and in the file.
        usuario->messageAnswers = {MessageButton::Yes};
        QTest::mouseClick(pregunta->button(1), Qt::LeftButton);
        EXPECT_EQ(pregunta->currentIndex(), 1);
        EXPECT_FALSE(grilla->isEnabled());
        for (const QString& consulta : caso.consultas)
            EXPECT_EQ(modulo.consulta(consulta).recordCount(), 0);
        EXPECT_EQ(filasEnArchivo(sistema(), caso.tabla, caso.condicion), 0);
        // The answer may leave the teacher row in edit state; it is posted so the next case starts
        // from a stored row.
        if (docentes.isEditing())
            docentes.post();
    }
    // The first warning shown belongs to the first case.
    ASSERT_FALSE(usuario->messages.empty());
    EXPECT_TRUE(usuario->messages.front().text.startsWith(
        "Esta opción causará la pérdida de la información de los dos cuadros siguientes"));
}

// A click on an option of the teacher's row while that row is not being
// edited sticks: entering edit mode shows the stored row again, which must
// not undo the click.
TEST_F(VentanaPrincipal, AClickOnAnOptionOfARowNotBeingEditedSticks)
{
    // The teacher row is checked to be outside edit state before the click, since that is the
    // situation under test.
    RadioGroup* pregunta = grupoDelCampo(*ventana, QStringLiteral("DesempenioNoAcademico"));
    ASSERT_NE(pregunta, nullptr);
    ASSERT_FALSE(modulo.consulta(QStringLiteral("nxqDocentes")).isEditing());
    QTest::mouseClick(pregunta->button(0), Qt::LeftButton);
    EXPECT_EQ(pregunta->currentIndex(), 0);
    // The governed grid follows the click, so the answer was not reverted.
    EXPECT_TRUE(grillaDeFuente(*ventana, QStringLiteral("nxqCargosDocentesNoAcademicoActual"))->isEnabled());
}

TEST_F(VentanaPrincipal, TheTeachersOtherDisciplineIsChosenWithTheFormsOwnButtonAndReachesTheTable)
{
    // The "Elegir..." button beside the teacher's discipline.
    const QList<QWidget*> controles = ventana->Area()->findChildren<QWidget*>();
    QPushButton* elegir = nullptr;
    bool trasDisciplina = false;
    for (QWidget* control : controles) {
        // Once the discipline edit has been passed in child order, the next button labelled
        // "Elegir..." is the one wanted.
        if (qobject_cast<QLineEdit*>(control) && control->accessibleName() == QLatin1String("disciplina"))
            trasDisciplina = true;
        auto* boton = qobject_cast<QPushButton*>(control);
        if (trasDisciplina && boton && boton->text() == QLatin1String("Elegir...")) {
            elegir = boton;
            break;
        }
    }
    ASSERT_NE(elegir, nullptr);

    alAbrirseModal([](QWidget& seleccion) { pulsar(seleccion, "btnCancelar"); });
    QTest::mouseClick(elegir, Qt::LeftButton);
    // A cancelled choice writes nothing, so OtraDisciplina stays NULL in the table file.
    EXPECT_TRUE(valorEnArchivo(sistema(), QStringLiteral("Docentes"), QStringLiteral("OtraDisciplina")).isNull());

    alAbrirseModal([](QWidget& seleccion) {
        seleccion.findChild<QCheckBox*>("chkOtra")->click();
        QTest::keyClicks(seleccion.findChild<QLineEdit*>("edtOtra"), QStringLiteral("Biofisica marina"));
        pulsar(seleccion, "btnAceptar");
    });
    QTest::mouseClick(elegir, Qt::LeftButton);
    // Accepting posts the teacher row, so the choice is in the file and not just in memory.
    EXPECT_FALSE(modulo.consulta(QStringLiteral("nxqDocentes")).isEditing());
    EXPECT_EQ(valorEnArchivo(sistema(), QStringLiteral("Docentes"), QStringLiteral("idDisciplinas")),
              qlonglong(TEventosFichaPrincipal::kOtra));
    EXPECT_EQ(valorEnArchivo(sistema(), QStringLiteral("Docentes"), QStringLiteral("OtraDisciplina")),
              QStringLiteral("Biofisica marina"));
    EXPECT_FALSE(valorEnArchivo(sistema(), QStringLiteral("Docentes"), QStringLiteral("idSubdisciplinas")).isNull());
    // The check accepts either the record marked as modified or a record in system mode.
    EXPECT_TRUE(flujos->Ficha().Modificado || flujos->Ficha().Modo == TModoFicha::Sistema);
}
