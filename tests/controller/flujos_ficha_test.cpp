// The record lifecycle flows on a real program folder: open, save, close,
// exit, new blank record and import, driven with scripted answers.

#include "FlujosFicha.h"
#include "ficha_instalada.h"

#include "FControlador.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <zip.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace ficha_instalada;

namespace {

// Tests drive TFlujosFicha against an installed program folder through a scripted user, checking
// what each record flow asks, shows and leaves on disk. The fixture connects a module to the
// system record, opens its queries, and gives the flows an Avisos collector, so status texts, busy
// flags, tips and wizard requests can be compared afterwards as whole sequences. Each test queues
// answers in the scripted interaction before calling a flow, then checks the recorded dialogs and
// messages, the current record's mode, file and working folder, and the teacher surname read back
// through the module or through a second reading module. E1 is the text expected when an archive
// cannot be read or fails its integrity check, and E2 the one expected when a table inside it is
// rejected by the engine.
const QString E1 = QStringLiteral(
    "El archivo seleccionado no es válido o no pudo ser leído. Por favor verifique que sea un archivo de Quillane "
    "2006 y que su disco local disponga de espacio libre.");
const QString E2 = QStringLiteral(
    "El archivo seleccionado parece dañado. Verifique que su disco local disponga de espacio libre y de ser "
    "necesario contáctese con el Soporte Técnico.");

// What the flows reported to the window.
struct Avisos {
    // Status-bar texts in the order the flows sent them; a successful open yields exactly
    // {"Cargando ficha: a.ql06...", "Listo"}.
    QStringList estados;
    // One entry per busy toggle, so a flow that marks itself busy and then idle leaves {true,
    // false}.
    QList<bool> ocupado;
    // Tips as "name|title"; the third callback argument is dropped, so tests check only which tip
    // was shown and under which title.
    QStringList ayudas;
    // Files the flows handed to the old-version wizard instead of opening them.
    QStringList asistente;

    // The four callbacks capture this, so the Avisos object must outlive the flows that call them;
    // the fixture declares avisos before flujos, which therefore is destroyed first.
    TAvisosFicha conectar()
    {
        return {[this](const QString& t) { estados << t; }, [this](bool o) { ocupado << o; },
                [this](const QString& nombre, const QString& titulo, const QString&) {
                    ayudas << nombre + QLatin1Char('|') + titulo;
                },
                [this](const QString& archivo) { asistente << archivo; }};
    }
};

// Number of entries in a zip archive, or -1 when libzip cannot open it; used to prove a save
// rewrites the archive instead of appending to it.
int entradasDeArchivo(const QString& archivo)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return -1;
    const int n = int(zip_get_num_entries(zip, 0));
    // Read-only access, so the archive is closed without writing anything back.
    zip_discard(zip);
    return n;
}

// Each test starts from a fresh installed program folder prepared by the base fixture, with the
// flows bound to the system record.
class Flujos : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        // The base SetUp lays down the program folder; the module can connect to the system record
        // only after it exists.
        ProgramaInstalado::SetUp();
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
        // The flows are built once the module has its queries open, and report to avisos.
        flujos = std::make_unique<TFlujosFicha>(modulo, avisos.conectar());
    }

    // The system record is current: system mode, connected to its folder,
    // queries open, the teacher as it was.
    void esperarFichaSistema(const QString& apellidoEsperado = QStringLiteral("Sistema"))
    {
        // Checks the flows' view, the module's connection, its folder and an open query, then the
        // stored surname; the default surname is that of the installed system record, and an empty
        // one is passed after a new blank record.
        EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Sistema);
        EXPECT_TRUE(modulo.Conectado());
        // Canonical paths, so the comparison ignores symlinks and trailing separators.
        EXPECT_EQ(QDir(modulo.Carpeta()).canonicalPath(), QDir(sistema()).canonicalPath());
        EXPECT_TRUE(modulo.consulta(QStringLiteral("nxqDocentes")).isActive());
        EXPECT_EQ(apellido(modulo), apellidoEsperado);
    }

    // Creates a record file in the program folder whose teacher has the given surname, and returns
    // its path.
    QString archivo(const QString& nombre, const QString& apellidoFicha)
    {
        const QString ruta = programa.file(nombre);
        crearArchivoFicha(ruta, apellidoFicha);
        return ruta;
    }

    // Scripted user: fileAnswers and messageAnswers are consumed in order by the dialogs and
    // questions, and every dialog and message is recorded for the checks.
    ScopedScriptedInteraction usuario;
    Avisos avisos;
    TdmQuillane modulo;
    // Declared after modulo, so the flows, which work on that module, are destroyed before it.
    std::unique_ptr<TFlujosFicha> flujos;
};

}  // namespace

// ---------------------------------------------------------------- open

TEST_F(Flujos, OpeningARecordFileSwitchesToItWithTheTipOnlyFromSystemMode)
{
    const QString a = archivo("a.ql06", "Alfa");
    const QString b = archivo("b.ql06", "Beta");
    // The open dialog will return file a.
    usuario->fileAnswers = {a};
    ASSERT_TRUE(flujos->Abrir());
    // Exactly one file dialog, with the title, filter and default suffix checked below.
    ASSERT_EQ(usuario->dialogs.size(), 1u);
    EXPECT_EQ(usuario->dialogs[0].title, "Abrir");
    EXPECT_EQ(usuario->dialogs[0].filter, "Quillane 2006|*.ql06|Todos los archivos|*.*");
    EXPECT_EQ(usuario->dialogs[0].defaultSuffix, "ql06");

    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
    EXPECT_EQ(flujos->Ficha().ArchivoFicha, a);
    // Opening extracts into a new working folder under the temporary path whose name starts with
    // "ql06_".
    EXPECT_TRUE(flujos->Ficha().CarpetaTrabajo.startsWith(cfRutaTemporal() + "ql06_"));
    EXPECT_EQ(QDir(modulo.Carpeta()).canonicalPath(), QDir(flujos->Ficha().CarpetaTrabajo).canonicalPath());
    EXPECT_EQ(apellido(modulo), "Alfa");
    EXPECT_EQ(avisos.estados, (QStringList{"Cargando ficha: a.ql06...", "Listo"}));
    EXPECT_EQ(avisos.ocupado, (QList<bool>{true, false}));
    // The open-record tip is shown because the open started from system mode.
    EXPECT_EQ(avisos.ayudas, QStringList{"AbrirFicha|Modalidad del sistema"});

    // A second file while one is open: no question, no tip again; the
    // first working folder stays with its content.
    const QString primeraCarpeta = flujos->Ficha().CarpetaTrabajo;
    // AbrirArchivo skips the dialog; opening over a generated record asks nothing.
    ASSERT_TRUE(flujos->AbrirArchivo(b));
    EXPECT_EQ(apellido(modulo), "Beta");
    EXPECT_NE(flujos->Ficha().CarpetaTrabajo, primeraCarpeta);
    // The earlier working folder is not removed: its teacher table is still there.
    EXPECT_TRUE(QFileInfo::exists(primeraCarpeta + "/Docentes.nx1"));
    EXPECT_EQ(avisos.ayudas.size(), 1);
    EXPECT_TRUE(usuario->messages.empty());

    usuario->fileAnswers = {QString()};  // cancelled dialog
    EXPECT_FALSE(flujos->Abrir());
    // A cancelled dialog returns false and leaves b as the open record.
    EXPECT_EQ(flujos->Ficha().ArchivoFicha, b);
}

TEST_F(Flujos, AFileThatFailsToOpenLeavesThePreviousRecordCurrent)
{
    // One case per kind of bad archive, with the error text it must produce.
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> crear;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"text file named .ql06", [](const QString& r) { writeFile(r, "esto no es una ficha\r\n"); }, E1},
        {"integrity code that does not match",
         [](const QString& r) {
             // The temporary folder lives only inside the lambda, long enough to repack the blank
             // record with a wrong integrity file.
             QTemporaryDir carpeta;
             cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
             // The integrity file no longer matches the tables, so the archive unpacks but fails
             // its check.
             writeFile(carpeta.path() + "/CheckSum.nx1", "00001000\r\n");
             cfComprimir(carpeta.path() + "/*.nx1", r);
         },
         E1},
        {"table the engine refuses", [](const QString& r) { crearArchivoConTablaDaniada(r); }, E2},
    };
    // A good file to open between cases, to test failure from generated mode.
    const QString abierto = archivo("abierto.ql06", "Abierto");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A file whose whole name is the suffix, reused by every case.
        const QString ruta = programa.file(".ql06");
        caso.crear(ruta);

        // From system mode.
        usuario->messages.clear();
        // The flow shows its message and then throws ESilentAbort, so the caller has nothing more
        // to report.
        EXPECT_THROW(flujos->AbrirArchivo(ruta), ESilentAbort);
        ASSERT_EQ(usuario->messages.size(), 1u);
        EXPECT_EQ(usuario->messages[0].text, caso.mensaje);
        EXPECT_EQ(usuario->messages[0].caption, "Error");
        EXPECT_EQ(usuario->messages[0].icon, MessageIcon::Error);
        // From system mode a failed open leaves the system record connected and untouched.
        esperarFichaSistema();
        EXPECT_EQ(avisos.estados.last(), "Listo");

        // From generated mode: the open record file and its folder stay.
        ASSERT_TRUE(flujos->AbrirArchivo(abierto));
        // Snapshot of the open record, to prove the failed open changed none of its fields.
        const TFichaAbierta antes = flujos->Ficha();
        EXPECT_THROW(flujos->AbrirArchivo(ruta), ESilentAbort);
        EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
        EXPECT_EQ(flujos->Ficha().ArchivoFicha, abierto);
        EXPECT_EQ(flujos->Ficha().CarpetaTrabajo, antes.CarpetaTrabajo);
        EXPECT_EQ(QDir(modulo.Carpeta()).canonicalPath(), QDir(antes.CarpetaTrabajo).canonicalPath());
        EXPECT_EQ(apellido(modulo), "Abierto");
        // Back to system mode for the next case; the record is unmodified, so no question is
        // asked.
        ASSERT_TRUE(flujos->Cerrar());
        // Removed so the next case writes its own content at the same path.
        QFile::remove(ruta);
    }
}

TEST_F(Flujos, AnOldVersionFileOffersTheWizardWhateverTheLetterCase)
{
    // An upper-case suffix, to check the old-version suffix is matched regardless of case.
    const QString viejo = programa.file("FICHA.TDB");
    writeFile(viejo, "TinyDB");

    usuario->messageAnswers = {MessageButton::Yes};
    // With Yes the file goes to the wizard and the open reports false without changing the record.
    EXPECT_FALSE(flujos->AbrirArchivo(viejo));
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].caption, "Advertencia");
    // The warning defaults to No.
    EXPECT_EQ(usuario->messages[0].defaultButton, MessageButton::No);
    EXPECT_TRUE(usuario->messages[0].text.startsWith("Está intentando abrir una ficha que parece ser de una versión"));
    EXPECT_EQ(avisos.asistente, QStringList{viejo});
    esperarFichaSistema();

    // No: it is opened like any file, and fails as one.
    usuario->messageAnswers = {MessageButton::No};
    // With No the file is parsed as a current record file, fails, and shows E1.
    EXPECT_THROW(flujos->AbrirArchivo(viejo), ESilentAbort);
    EXPECT_EQ(usuario->messageTexts().last(), E1);
    // The wizard is not called a second time.
    EXPECT_EQ(avisos.asistente.size(), 1);
}

TEST_F(Flujos, OpeningAtStartUpShowsNoTipAndFallsBackToTheSystemRecord)
{
    ASSERT_TRUE(flujos->AbrirAlIniciar(archivo("inicio.ql06", "Inicio")));
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
    EXPECT_EQ(apellido(modulo), "Inicio");
    // No tip at start-up.
    EXPECT_TRUE(avisos.ayudas.isEmpty());

    // The fixture's module now uses the working folder, so a second module can connect to the
    // system folder.
    TdmQuillane otro;
    otro.ConectarFichaSistema();
    otro.AbrirConsultas();
    // Flows built with no Avisos.
    TFlujosFicha inicio(otro);
    const QString roto = programa.file("roto.ql06");
    writeFile(roto, "no");
    // At start-up a failed open returns false instead of throwing, after showing E1, and the
    // system record stays current.
    EXPECT_FALSE(inicio.AbrirAlIniciar(roto));
    EXPECT_EQ(usuario->messageTexts(), QStringList{E1});
    EXPECT_EQ(inicio.Ficha().Modo, TModoFicha::Sistema);
    EXPECT_TRUE(otro.Conectado());
    EXPECT_EQ(apellido(otro), "Sistema");
}

// ---------------------------------------------------------------- save, close

TEST_F(Flujos, SavingWritesTheWorkingFolderIntoTheFileOnceEntryPerTable)
{
    const QString ruta = archivo("guardar.ql06", "Antes");
    ASSERT_TRUE(flujos->AbrirArchivo(ruta));
    // The change is made through the module; MarcarModificada is what tells the flows there is
    // something to save.
    ponerApellido(modulo, "Después");
    flujos->MarcarModificada();

    avisos.estados.clear();
    ASSERT_TRUE(flujos->Guardar());
    // A second save with nothing pending also succeeds.
    ASSERT_TRUE(flujos->Guardar());
    // Saving clears the modified flag.
    EXPECT_FALSE(flujos->Ficha().Modificado);
    EXPECT_EQ(avisos.estados.first(), "Guardando cambios: guardar.ql06...");
    // After two saves the archive still has one entry per table, so saving replaces the archive
    // rather than adding to it.
    EXPECT_EQ(entradasDeArchivo(ruta), 27);  // 26 tables and the integrity file
    // Saving keeps the working folder connected.
    EXPECT_TRUE(modulo.Conectado());

    // A separate module and flows read the saved file back from disk.
    TdmQuillane lector;
    TFlujosFicha otro(lector);
    ASSERT_TRUE(otro.AbrirArchivo(ruta));
    EXPECT_EQ(apellido(lector), "Después");
}

TEST_F(Flujos, ClosingAsksAboutChangesOnlyWhenModified)
{
    // Each case: whether to edit, the answers to queue, whether Cerrar reports the record closed,
    // and the surname the file should hold afterwards.
    struct Caso {
        const char* nombre;
        bool modificar;
        std::deque<MessageButton> respuestas;
        bool cerrada;
        const char* apellidoEnArchivo;
    };
    const std::vector<Caso> casos = {
        {"unmodified: no question", false, {}, true, "Archivo"},
        {"cancel: stays open", true, {MessageButton::Cancel}, false, "Archivo"},
        {"no: file unchanged", true, {MessageButton::No}, true, "Archivo"},
        {"yes: saved", true, {MessageButton::Yes}, true, "Cambiado"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The file is recreated with surname "Archivo" each time, so every case starts from the
        // same content.
        const QString ruta = archivo("cerrar.ql06", "Archivo");
        ASSERT_TRUE(flujos->AbrirArchivo(ruta));
        if (caso.modificar) {
            ponerApellido(modulo, "Cambiado");
            flujos->MarcarModificada();
        }
        usuario->messages.clear();
        avisos.ayudas.clear();
        usuario->messageAnswers = caso.respuestas;

        EXPECT_EQ(flujos->Cerrar(), caso.cerrada);
        // One question per queued answer: none when unmodified, one otherwise.
        EXPECT_EQ(usuario->messages.size(), caso.respuestas.size());
        if (!usuario->messages.empty()) {
            EXPECT_EQ(usuario->messages[0].text, "¿Desea guardar los cambios realizados a la ficha cerrar.ql06?");
            EXPECT_EQ(usuario->messages[0].caption, "Confirmación");
            // The save question offers Yes, No and Cancel.
            EXPECT_EQ(usuario->messages[0].buttons,
                      MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
        }
        if (caso.cerrada) {
            esperarFichaSistema();
            EXPECT_FALSE(flujos->Ficha().Modificado);
            // Closing shows its tip, and the flows are back on the system record with the modified
            // flag cleared.
            EXPECT_EQ(avisos.ayudas, QStringList{"CerrarFicha|Cerrar fichas generadas"});
        } else {
            EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
            EXPECT_EQ(apellido(modulo), "Cambiado");
            // After Cancel the record is still open with its change; it is saved and closed so the
            // next case starts from system mode.
            ASSERT_TRUE(flujos->Guardar());
            ASSERT_TRUE(flujos->Cerrar());
            continue;
        }
        TdmQuillane lector;
        TFlujosFicha otro(lector);
        // Reads the file back to see whether the answer saved the change.
        ASSERT_TRUE(otro.AbrirArchivo(ruta));
        EXPECT_EQ(apellido(lector), caso.apellidoEnArchivo);
    }
    // Nothing to close in system mode.
    EXPECT_FALSE(flujos->Cerrar());
}

TEST_F(Flujos, ExitAsksFirstAndSavesOnlyWhenTold)
{
    // Each case: whether a record file is open and edited, the answers, the number of questions
    // expected, whether exit is allowed, whether the module ends disconnected, and the surname to
    // read back, or null to skip reading.
    struct Caso {
        const char* nombre;
        bool generada;
        bool modificada;
        std::deque<MessageButton> respuestas;
        int preguntas;
        bool sale;
        bool desconectada;
        const char* apellidoEnArchivo;
    };
    const std::vector<Caso> casos = {
        {"no to leaving", true, true, {MessageButton::No}, 1, false, false, "Archivo"},
        {"system mode", false, false, {MessageButton::Yes}, 1, true, false, nullptr},
        {"generated, unmodified", true, false, {MessageButton::Yes}, 1, true, true, "Archivo"},
        {"cancel at the save question", true, true, {MessageButton::Yes, MessageButton::Cancel}, 2, false, false,
         "Archivo"},
        {"no at the save question", true, true, {MessageButton::Yes, MessageButton::No}, 2, true, true, "Archivo"},
        {"yes at the save question", true, true, {MessageButton::Yes, MessageButton::Yes}, 2, true, true,
         "Cambiado"},
    };
    // Each case starts from a module of its own; the engine lets one module
    // at a time use a folder.
    modulo.Desconectar();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Built inside the loop, so the module and its flows are destroyed at the end of each
        // case.
        TdmQuillane m;
        m.ConectarFichaSistema();
        m.AbrirConsultas();
        TFlujosFicha f(m);
        const QString ruta = archivo("salir.ql06", "Archivo");
        if (caso.generada) {
            ASSERT_TRUE(f.AbrirArchivo(ruta));
        }
        if (caso.modificada) {
            ponerApellido(m, "Cambiado");
            f.MarcarModificada();
        }
        usuario->messages.clear();
        usuario->messageAnswers = caso.respuestas;

        // Exit asks for confirmation first, then asks about saving only for a modified generated
        // record; Cancel at that second question keeps the program open.
        EXPECT_EQ(f.ConfirmarSalida(), caso.sale);
        ASSERT_EQ(int(usuario->messages.size()), caso.preguntas);
        // The first question is always the exit confirmation.
        EXPECT_EQ(usuario->messages[0].text, "¿Está seguro que desea salir de la aplicación?");
        EXPECT_EQ(usuario->messages[0].caption, "Confirmación");
        // Only an exit allowed from a generated record disconnects the module; system mode stays
        // connected.
        EXPECT_EQ(m.Conectado(), !caso.desconectada);
        if (caso.apellidoEnArchivo) {
            // The module is disconnected before the file is read back by another module.
            m.Desconectar();
            TdmQuillane lector;
            TFlujosFicha otro(lector);
            ASSERT_TRUE(otro.AbrirArchivo(ruta));
            EXPECT_EQ(apellido(lector), caso.apellidoEnArchivo);
        }
    }
}

// ---------------------------------------------------------------- new blank record

TEST_F(Flujos, NewBlankRecordReplacesTheSystemRecordOnlyAfterYes)
{
    usuario->messageAnswers = {MessageButton::No};
    // With No the warning returns false and nothing changes.
    EXPECT_FALSE(flujos->NuevaFicha());
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].caption, "Advertencia");
    EXPECT_EQ(usuario->messages[0].defaultButton, MessageButton::No);
    // The warning's text ends with the continue question, after a blank line.
    EXPECT_TRUE(usuario->messages[0].text.endsWith("\r\n\r\n¿Está seguro que desea continuar?"));
    esperarFichaSistema();

    usuario->messageAnswers = {MessageButton::Yes};
    avisos.estados.clear();
    ASSERT_TRUE(flujos->NuevaFicha());
    // The system record is now blank: its teacher surname is empty.
    esperarFichaSistema(QString());
    EXPECT_EQ(avisos.estados, (QStringList{"Borrando el contenido de la ficha del sistema...", "Listo"}));

    // Followed by exit with no edit: the system record is the blank record.
    usuario->messageAnswers = {MessageButton::Yes};
    ASSERT_TRUE(flujos->ConfirmarSalida());
    // Disconnected so the system folder's table files can be compared byte by byte.
    modulo.Desconectar();
    auto enBlanco = contenidoDeArchivo(fichaEnBlancoConstruida());
    auto actual = contenido(sistema());
    for (const auto& [nombre, bytes] : enBlanco)
        EXPECT_EQ(actual[nombre], bytes) << nombre.toStdString();
}

// ---------------------------------------------------------------- import

TEST_F(Flujos, ImportReplacesEveryTableAndLeavesTheBackup)
{
    const QString ruta = archivo("importar.ql06", "Importada");
    // Snapshot of the system record taken before the import, to compare with the backup.
    const auto antes = contenido(sistema());
    usuario->fileAnswers = {ruta};
    // Importar asks for the file through the dialog, then replaces the system record with it.
    ASSERT_TRUE(flujos->Importar());
    esperarFichaSistema("Importada");
    EXPECT_EQ(avisos.ayudas, QStringList{"ImportarFichaSistema|Importación finalizada"});
    EXPECT_EQ(avisos.estados, (QStringList{"Cargando ficha: importar.ql06...", "Listo"}));

    modulo.Desconectar();
    const auto importada = contenidoDeArchivo(ruta);
    const auto ahora = contenido(sistema());
    for (const auto& [nombre, bytes] : importada)
        EXPECT_EQ(ahora.at(nombre), bytes) << nombre.toStdString();

    // The backup is the system record just before the import.
    ASSERT_TRUE(QFileInfo::exists(respaldo()));
    const auto copia = contenidoDeArchivo(respaldo());
    for (const auto& [nombre, bytes] : antes)
        EXPECT_EQ(copia.at(nombre), bytes) << nombre.toStdString();

    // Importing the backup brings the previous record back.
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    // ImportarArchivo takes the path directly, with no dialog.
    ASSERT_TRUE(flujos->ImportarArchivo(respaldo()));
    EXPECT_EQ(apellido(modulo), "Sistema");
    TdmQuillane lector;
    TFlujosFicha otro(lector);
    // This import made a fresh backup of the record it replaced, so the backup now holds the
    // "Importada" record.
    ASSERT_TRUE(otro.AbrirArchivo(respaldo()));
    EXPECT_EQ(apellido(lector), "Importada");
}

TEST_F(Flujos, ImportSwapsTheWholeFolderAndLeavesNothingBeside)
{
    // A leftover of an import that was stopped, by a copy no longer running.
    const pid_t terminado = fork();
    if (terminado == 0)
        _exit(0);
    waitpid(terminado, nullptr, 0);
    // A leftover folder beside the system folder, named with that finished pid.
    const QString resto = sistema() + QStringLiteral(".quillane-%1-abcdef").arg(terminado);
    writeFile(resto + "/Docentes.nx1", "viejo");
    // A file of the previous record that the imported one does not hold:
    // replacing table by table would keep it beside the new tables.
    modulo.Desconectar();
    // The extra file is written while the module is disconnected, then the module reconnects.
    writeFile(sistema() + "/Notas.txt", "x");
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();

    const QString ruta = archivo("importar.ql06", "Importada");
    ASSERT_TRUE(flujos->ImportarArchivo(ruta));
    esperarFichaSistema("Importada");
    // The file the imported record does not hold is gone, so the whole folder was replaced.
    EXPECT_FALSE(QFileInfo::exists(sistema() + "/Notas.txt"));
    // Everything beside the system folder that starts with its name, hidden entries included.
    QStringList junto = QDir(programa.path()).entryList({"Ficha del Sistema*"}, QDir::AllEntries | QDir::Hidden);
    junto.removeAll("Ficha del Sistema.lock");  // the engine's, while connected
    junto.removeAll("Ficha del Sistema.nxdb");  // the engine's main database, while connected
    // Only the system folder and its backup remain: the leftover folder is gone too.
    EXPECT_EQ(junto, (QStringList{"Ficha del Sistema", "Ficha del Sistema-Backup.ql06"}));
}

TEST_F(Flujos, AFailedImportBringsTheSystemRecordBack)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> crear;
        QString mensaje;
    };
    // One case per failure: an unreadable archive and a table the engine rejects.
    const std::vector<Caso> casos = {
        {"text file named .ql06", [](const QString& r) { writeFile(r, "texto"); }, E1},
        {"table the engine refuses", [](const QString& r) { crearArchivoConTablaDaniada(r); }, E2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString ruta = programa.file("mala.ql06");
        caso.crear(ruta);
        // Disconnected to snapshot the folder, then reconnected for the import.
        modulo.Desconectar();
        const auto antes = contenido(sistema());
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
        usuario->messages.clear();

        // The import shows its message and throws ESilentAbort.
        EXPECT_THROW(flujos->ImportarArchivo(ruta), ESilentAbort);
        EXPECT_EQ(usuario->messageTexts(), QStringList{caso.mensaje});
        esperarFichaSistema();
        // These failures come after the backup, which stays.
        EXPECT_TRUE(QFileInfo::exists(respaldo()));
        modulo.Desconectar();
        auto ahora = contenido(sistema());
        for (const auto& [nombre, bytes] : antes) {
            if (nombre != "CheckSum.nx1") {  // rewritten for the backup
                EXPECT_EQ(ahora[nombre], bytes) << nombre.toStdString();
            }
        }
        // Reconnected for the next case.
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
    }
}

TEST_F(Flujos, AnImportFailingBeforeItsBackupNeverRestoresAnOlderBackup)
{
    // An older backup with surname "Vieja" is already present.
    crearArchivoFicha(respaldo(), "Vieja");
    // The integrity file cannot be written: the failure comes before the
    // backup and before anything is extracted over the system record.
    ASSERT_TRUE(QFile::remove(sistema() + "/CheckSum.nx1"));
    // A folder in place of the integrity file makes writing that file fail.
    ASSERT_TRUE(QDir().mkpath(sistema() + "/CheckSum.nx1"));

    EXPECT_THROW(flujos->ImportarArchivo(archivo("nueva.ql06", "Nueva")), ESilentAbort);
    EXPECT_EQ(usuario->messageTexts(), QStringList{E1});
    // The record is still "Sistema": the older backup was not restored over it.
    esperarFichaSistema();
}

TEST_F(Flujos, CommandsOfTheOtherModeDoNothing)
{
    ASSERT_TRUE(flujos->AbrirArchivo(archivo("g.ql06", "G")));
    // In generated mode, new blank record and import return false without asking anything or
    // opening a dialog.
    EXPECT_FALSE(flujos->NuevaFicha());
    EXPECT_FALSE(flujos->Importar());
    EXPECT_TRUE(usuario->messages.empty());
    EXPECT_TRUE(usuario->dialogs.size() == 0);
    ASSERT_TRUE(flujos->Cerrar());
    // In system mode there is nothing to save.
    EXPECT_FALSE(flujos->Guardar());
}

TEST_F(Flujos, AFailedSaveIsToldAndKeepsTheRecordWithItsChanges)
{
    // The record file lives in a subfolder so that removing the subfolder makes the save fail.
    const QString ruta = programa.file("sub/guardar.ql06");
    ASSERT_TRUE(QDir().mkpath(programa.file("sub")));
    crearArchivoFicha(ruta, "Antes");
    ASSERT_TRUE(flujos->AbrirArchivo(ruta));
    ponerApellido(modulo, "Cambiado");
    flujos->MarcarModificada();
    // The record file's folder goes away: the archive cannot be written.
    ASSERT_TRUE(QDir(programa.file("sub")).removeRecursively());

    const QString mensaje = "La operación de compresión no pudo ser completada. Por favor vuelva a intentarla.";
    // The compression message is shown, then ESilentAbort is thrown.
    EXPECT_THROW(flujos->Guardar(), ESilentAbort);
    EXPECT_EQ(usuario->messageTexts(), QStringList{mensaje});
    EXPECT_EQ(usuario->messages[0].caption, "Error");
    // The change is still pending and the status ends at "Listo".
    EXPECT_TRUE(flujos->Ficha().Modificado);
    EXPECT_EQ(avisos.estados.last(), "Listo");

    // Closing with Yes: still told, and the record stays on screen.
    usuario->messages.clear();
    usuario->messageAnswers = {MessageButton::Yes};
    // Yes at the save question runs the same failing save, and the record stays open.
    EXPECT_THROW(flujos->Cerrar(), ESilentAbort);
    EXPECT_EQ(usuario->messageTexts().last(), mensaje);
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
    EXPECT_TRUE(modulo.Conectado());
    EXPECT_EQ(apellido(modulo), "Cambiado");

    // Once the folder is back the same record saves.
    ASSERT_TRUE(QDir().mkpath(programa.file("sub")));
    // Once the subfolder exists again, the same record saves and its modified flag clears.
    ASSERT_TRUE(flujos->Guardar());
    EXPECT_FALSE(flujos->Ficha().Modificado);
}
