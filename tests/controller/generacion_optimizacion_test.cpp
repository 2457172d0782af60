// Generation of a record file from the system record and optimisation of
// record files, on a real program folder.

#include "FGeneracion.h"
#include "FOptimizacion.h"
#include "FlujosFicha.h"
#include "NxFolderLock.h"
#include "ficha_instalada.h"

#include "FControlador.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QLocale>
#include <utility>

using namespace ficha_instalada;

namespace {

using Pasos = std::vector<std::pair<int, QString>>;

// Tests generating a record file from the system record, through a connected module or straight
// from its closed folder, optimising record files, and the size figures shown afterwards.
// registrarEn turns a Pasos vector into a TProgreso callback that appends each (percent, message)
// pair, so whole progress sequences can be compared; it captures the vector by reference, so the
// vector must outlive the call. The Generacion fixture connects the module to the system record
// and opens its queries; tests that touch the folder directly disconnect it first and reconnect
// afterwards. dejarEspacioLibre gives compaction something to reclaim, and results are checked by
// reading the produced file back through a separate module and flows.
TProgreso registrarEn(Pasos& pasos)
{
    return [&pasos](int porcentaje, const QString& mensaje) { pasos.emplace_back(porcentaje, mensaje); };
}

class Generacion : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
    }

    TdmQuillane modulo;
    ScopedScriptedInteraction usuario;
};

// Fills a record folder with rows and deletes most of them again, so that
// its table files hold free pages that compaction gives back.
void dejarEspacioLibre(const QString& carpeta)
{
    // Works on the folder directly, so callers disconnect the module before calling it.
    NxDatabase db;
    db.setFolder(carpeta);
    db.connect();
    // All 400 inserts and the delete are committed together.
    db.startTransaction();
    for (int i = 0; i < 400; ++i) {
        // Row i has an author text of "Autor i " eight times and a publication of i*7919 repeated
        // 25 times, capped at 200 characters; for i = 1 that is "7919" 25 times, 100 characters.
        db.execute(QStringLiteral("INSERT INTO Publicaciones (idDocentes, Autores, Publicacion) VALUES (1, :a, :p)"),
                   {{"a", QStringLiteral("Autor %1 ").arg(i).repeated(8)}, {"p", QString::number(i * 7919).repeated(25).left(200)}});
    }
    // The optimisation test later expects 10 rows left in Publicaciones.
    db.execute(QStringLiteral("DELETE FROM Publicaciones WHERE idPublicaciones > 10"));
    db.commit();
    db.disconnect();
}

}  // namespace

TEST_F(Generacion, GeneratesFromTheSystemRecordAndComesBackToIt)
{
    ponerApellido(modulo, "Generada");
    const QString archivo = programa.file("generada.ql06");
    Pasos pasos;
    // Generation reports five fixed steps, from disconnecting to 100.
    ASSERT_TRUE(cfGenerarFicha(modulo, archivo, registrarEn(pasos)));
    EXPECT_EQ(pasos, (Pasos{{0, "Desconectando la ficha actual..."},
                            {30, "Generando el código de integridad..."},
                            {50, "Generando la Ficha del Sistema..."},
                            {60, "Restaurando al estado anterior..."},
                            {100, "Operación finalizada."}}));
    // The disconnect is also written to the log.
    EXPECT_TRUE(cfUltimasEntradas(100).contains(
        "FControlador.cfGenerarFicha: Se está desconectando al módulo de la Ficha del Sistema"));

    // The system record is connected again with the same data.
    EXPECT_TRUE(modulo.Conectado());
    EXPECT_EQ(QDir(modulo.Carpeta()).canonicalPath(), QDir(sistema()).canonicalPath());
    EXPECT_TRUE(modulo.consulta("nxqDocentes").isActive());
    EXPECT_EQ(apellido(modulo), "Generada");
    // The module is still writable after generation.
    ponerApellido(modulo, "Sigue editable");

    // The generated file opens at once and holds every table.
    TdmQuillane lector;
    TFlujosFicha flujos(lector);
    ASSERT_TRUE(flujos.AbrirArchivo(archivo));
    EXPECT_EQ(apellido(lector), "Generada");
    QStringList tablas;
    lector.ObtenerTablas(tablas);
    // The generated file holds all 26 tables.
    EXPECT_EQ(tablas.size(), 26);
    EXPECT_TRUE(usuario->messages.empty());
}

TEST_F(Generacion, AFailedGenerationRestoresTheSystemRecord)
{
    // The target's folder does not exist: the archive cannot be written.
    Pasos pasos;
    // A missing target folder makes generation throw EError.
    EXPECT_THROW(cfGenerarFicha(modulo, programa.file("no-existe/ficha.ql06"), registrarEn(pasos)), EError);
    ASSERT_FALSE(pasos.empty());
    // The last step reached is restoring the previous state, at 60.
    EXPECT_EQ(pasos.back(), (std::pair<int, QString>{60, "Restaurando al estado anterior..."}));
    EXPECT_TRUE(modulo.Conectado());
    EXPECT_TRUE(modulo.consulta("nxqDocentes").isActive());
    EXPECT_EQ(apellido(modulo), "Sistema");
}

TEST_F(Generacion, OptimisationCompactsEveryTableWithItsProgressSteps)
{
    QTemporaryDir carpeta;
    // A blank record with free pages, its integrity code regenerated after the changes so the file
    // passes its check.
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    dejarEspacioLibre(carpeta.path());
    cfGenerarCheckSum(carpeta.path());
    // Name with two dots; the optimisation folder is named from the part before the first one.
    const QString archivo = programa.file("ficha.2006.ql06");
    cfComprimir(carpeta.path() + "/*.nx1", archivo);
    const qint64 bytesAntes = QFileInfo(archivo).size();

    TTamaniosFicha tamanios;
    Pasos pasos;
    cfOptimizarFicha(archivo, tamanios, registrarEn(pasos));

    Pasos esperados{{0, "Obteniendo estructura de la ficha..."}};
    // 26 segment steps at i*4, from 0 for segment 1 to 100 for segment 26.
    for (int i = 0; i < 26; ++i)
        esperados.emplace_back(i * 4, QStringLiteral("Optimizando segmento %1 de 26...").arg(i + 1));
    esperados.emplace_back(100, "Guardando y eliminando archivos temporales...");
    EXPECT_EQ(pasos, esperados);

    // Sizes are in KB: bytes divided by 1024.
    EXPECT_FLOAT_EQ(tamanios.Anterior, float(bytesAntes) / 1024.0f);
    EXPECT_FLOAT_EQ(tamanios.Actual, float(QFileInfo(archivo).size()) / 1024.0f);
    EXPECT_LT(tamanios.Actual, tamanios.Anterior);
    // The optimisation folder is removed when done.
    EXPECT_FALSE(QFileInfo::exists(cfRutaTemporal() + "ficha"));  // the folder is gone

    // Still a valid record with the same rows.
    TdmQuillane lector;
    TFlujosFicha flujos(lector);
    ASSERT_TRUE(flujos.AbrirArchivo(archivo));
    EXPECT_EQ(lector.baseDatos().execute("SELECT COUNT(*) FROM Publicaciones").rows.at(0).at(0).toInt(), 10);
}

TEST_F(Generacion, OptimisingTheOpenRecordFileLeavesTheOpenRecordAlone)
{
    const QString archivo = programa.file("abierta.ql06");
    crearArchivoFicha(archivo, "Abierta");
    TFlujosFicha flujos(modulo);
    ASSERT_TRUE(flujos.AbrirArchivo(archivo));
    ponerApellido(modulo, "Sin guardar");
    // Snapshot of the open record's working folder before optimising its file.
    const auto trabajo = contenido(flujos.Ficha().CarpetaTrabajo);

    TTamaniosFicha tamanios;
    cfOptimizarFicha(archivo, tamanios);
    // Optimising the file uses its own folder, so the open working folder and its unsaved change
    // are untouched.
    EXPECT_EQ(contenido(flujos.Ficha().CarpetaTrabajo), trabajo);
    EXPECT_EQ(apellido(modulo), "Sin guardar");
    EXPECT_TRUE(QFileInfo::exists(flujos.Ficha().CarpetaTrabajo));
}

TEST_F(Generacion, OptimisationFolderNeverReusesAFolderOrTheTemporaryFolder)
{
    cfCrearTemporal();
    ASSERT_TRUE(QDir().mkpath(cfRutaTemporal() + "ocupada"));
    // The folder name is the file name up to its first dot.
    EXPECT_EQ(cfCarpetaOptimizacion("/x/ficha.2006.ql06"), cfRutaTemporal() + "ficha");
    // A name already taken under the temporary folder gets "-2".
    EXPECT_EQ(cfCarpetaOptimizacion("/x/ocupada.ql06"), cfRutaTemporal() + "ocupada-2");
    // An empty name falls back to "ficha", never the temporary folder itself.
    EXPECT_EQ(cfCarpetaOptimizacion("/x/.ql06"), cfRutaTemporal() + "ficha");
}

TEST_F(Generacion, OptimisingAMissingFileFails)
{
    TTamaniosFicha tamanios;
    try {
        cfOptimizarFicha(programa.file("falta.ql06"), tamanios);
        FAIL() << "no error";
    } catch (const EError& e) {
        EXPECT_EQ(e.mensaje(), "No se pudo encontrar el archivo especificado. Por favor verifique la información y "
                               "vuelva a intentar la operación");
    }
}

TEST_F(Generacion, ARecordThatFailsItsCheckOrCannotBeCompactedStaysAsItWasAndLeavesNoFolder)
{
    QTemporaryDir carpeta;
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    // An integrity code that does not match the tables.
    writeFile(carpeta.path() + "/CheckSum.nx1", "0000ABCD\r\n");
    const QString noValida = programa.file("no-valida.ql06");
    cfComprimir(carpeta.path() + "/*.nx1", noValida);
    const QByteArray antes = readFile(noValida);
    TTamaniosFicha tamanios;
    EXPECT_EQ(errorMessageOf([&] { cfOptimizarFicha(noValida, tamanios); }),
              "La comprobación de sumatoria dió negativo");
    // The failed file keeps its bytes, and no folder stays under the temporary path.
    EXPECT_EQ(readFile(noValida), antes);
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // The integrity code is valid again, so this file gets past the check and fails at compacting
    // the broken table.
    cfGenerarCheckSum(carpeta.path());
    writeFile(carpeta.path() + "/Publicaciones.nx1", "no es una tabla");
    const QString danada = programa.file("danada.ql06");
    cfComprimir(carpeta.path() + "/*.nx1", danada);
    EXPECT_ANY_THROW(cfOptimizarFicha(danada, tamanios));
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

TEST(TamaniosFicha, FiguresOfTheResultsWithTwoDecimals)
{
    // Previous size 400 KB, current 300 KB; the compression percentage is (400 - 300) / 400 * 100
    // = 25.
    const TTamaniosFicha tamanios{400, 300};
    EXPECT_DOUBLE_EQ(tamanios.OptimizacionEstimada(), 12.5);
    EXPECT_EQ(tamanios.PorcentajeCompresion(), 25);
    // Zero sizes give 0.
    EXPECT_EQ(TTamaniosFicha{}.OptimizacionEstimada(), 0);  // no division by zero

    // The default locale is saved here and restored at the end, because the texts use the default
    // locale.
    const QLocale anterior;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(cfTextoTamanio(tamanios.Anterior), "400.00 KB");
    EXPECT_EQ(cfTextoOptimizacion(tamanios.OptimizacionEstimada()), "12.50 % datos/tiempo");
    // A tiny negative value prints as 0.00.
    EXPECT_EQ(cfTextoOptimizacion(-0.001), "0.00 % datos/tiempo");
    // A Spanish locale for Argentina uses a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(cfTextoTamanio(300), "300,00 KB");
    QLocale::setDefault(anterior);
}

TEST_F(Generacion, GenerationWithOneCompressionMakesTheFileOfGenerationThenOptimisation)
{
    // Free pages for compaction to give back, and a teacher of its own.
    modulo.Desconectar();
    dejarEspacioLibre(sistema());
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    ponerApellido(modulo, "Una sola vez");

    const QString enDosPasos = programa.file("dos-pasos.ql06");
    // Reference file: generation, then optimisation as a separate step.
    ASSERT_TRUE(cfGenerarFicha(modulo, enDosPasos));
    TTamaniosFicha tamanios;
    cfOptimizarFicha(enDosPasos, tamanios);

    const QString enUnPaso = programa.file("un-paso.ql06");
    Pasos pasos;
    cfGenerarFichaOptimizada(modulo, enUnPaso, registrarEn(pasos));

    // Every entry with the same bytes: tables compacted, integrity code of
    // the compacted teacher table.
    esperarMismasEntradas(enUnPaso, enDosPasos);
    EXPECT_EQ(pasos.front(), (std::pair<int, QString>{0, "Desconectando la ficha actual..."}));
    EXPECT_EQ(pasos[1], (std::pair<int, QString>{30, "Generando el código de integridad..."}));
    // Segment steps begin at 30 and the last one reaches 50, between the integrity and generation
    // steps.
    EXPECT_EQ(pasos[2], (std::pair<int, QString>{30, "Optimizando segmento 1 de 26..."}));
    EXPECT_EQ(pasos[27], (std::pair<int, QString>{50, "Optimizando segmento 26 de 26..."}));
    // Generation's own last steps come first, then the optimisation's final step at 100.
    EXPECT_EQ(std::vector(pasos.end() - 4, pasos.end()), (Pasos{{50, "Generando la Ficha del Sistema..."},
                                                                 {60, "Restaurando al estado anterior..."},
                                                                 {100, "Operación finalizada."},
                                                                 {100, "Guardando y eliminando archivos temporales..."}}));

    // The system record is back and no working folder stays.
    EXPECT_TRUE(modulo.consulta("nxqDocentes").isActive());
    EXPECT_EQ(apellido(modulo), "Una sola vez");
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A target that cannot be written: the system record comes back.
    EXPECT_THROW(cfGenerarFichaOptimizada(modulo, programa.file("no-existe/ficha.ql06")), EError);
    EXPECT_TRUE(modulo.consulta("nxqDocentes").isActive());
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Generacion, ATableThatCannotBeCompactedEndsGenerationAndLeavesEverythingAsItWas)
{
    const QString archivo = programa.file("anterior.ql06");
    // An earlier file at the same path, whose bytes must survive the failures.
    ASSERT_TRUE(cfGenerarFicha(modulo, archivo));
    const QByteArray anterior = readFile(archivo);

    // A table file that is not a database (the teacher's and another one):
    // the user is told, and the operation ends silently.
    for (const char* tabla : {"Publicaciones.nx1", "Docentes.nx1"}) {
        // The module is disconnected so the table file can be overwritten directly.
        modulo.Desconectar();
        const QString ruta = sistema() + "/" + tabla;
        const QByteArray tablaBuena = readFile(ruta);
        writeFile(ruta, "no es una tabla");
        usuario->messages.clear();
        // The user is told once and the call throws ESilentAbort.
        EXPECT_THROW(cfGenerarFichaOptimizada(modulo, archivo), ESilentAbort) << tabla;
        ASSERT_EQ(usuario->messages.size(), 1u) << tabla;
        EXPECT_TRUE(usuario->messages[0].text.startsWith("No se pudo finalizar la operación.")) << tabla;
        EXPECT_EQ(readFile(archivo), anterior) << tabla;
        EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << tabla;
        // The good table is put back and the module reconnected for the next pass.
        writeFile(ruta, tablaBuena);
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
    }
}

// quillane-cli generates from the folder itself, with no module: the same
// file, with the folder locked against the program meanwhile and what a
// crash left in it undone first.
TEST_F(Generacion, GenerationFromTheClosedFolderMakesTheSameFileAndRespectsTheProgramsLock)
{
    modulo.Desconectar();
    dejarEspacioLibre(sistema());
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    const QString conModulo = programa.file("modulo.ql06");
    // Reference file made through the module.
    cfGenerarFichaOptimizada(modulo, conModulo);

    // The program has the system record open.
    const QString bloqueada = programa.file("bloqueada.ql06");
    // While the module holds the folder, generating from it throws EnxDatabaseError and creates no
    // file.
    EXPECT_THROW(cfGenerarFichaOptimizadaDeCarpeta(sistema(), bloqueada), EnxDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(bloqueada));

    modulo.Desconectar();
    // A journal a crash left (empty: its file was never touched) goes, as
    // connecting the folder removes it.
    writeFile(sistema() + "/Titulos.nx1-journal", QByteArray());
    const QString deCarpeta = programa.file("carpeta.ql06");
    Pasos pasos;
    cfGenerarFichaOptimizadaDeCarpeta(sistema(), deCarpeta, registrarEn(pasos));
    EXPECT_FALSE(QFileInfo::exists(sistema() + "/Titulos.nx1-journal"));
    // The folder lock is released after generation.
    EXPECT_FALSE(NxFolderLock::isHeld(sistema()));
    // Same entries as the file generated through the module.
    EXPECT_TRUE(contenidoDeArchivo(deCarpeta) == contenidoDeArchivo(conModulo));
    EXPECT_EQ(pasos.front(), (std::pair<int, QString>{0, "Desconectando la ficha actual..."}));
    EXPECT_EQ(pasos.size(), 32u);  // 0, 30, 26 tables, 50, 60, 100, 100
    EXPECT_EQ(pasos.back(), (std::pair<int, QString>{100, "Guardando y eliminando archivos temporales..."}));
    // The temporary folder is either absent or empty.
    EXPECT_FALSE(QFileInfo::exists(cfRutaTemporal()) &&
                 !QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A missing folder also throws EnxDatabaseError.
    EXPECT_THROW(cfGenerarFichaOptimizadaDeCarpeta(programa.file("no-existe"), programa.file("otra.ql06")),
                 EnxDatabaseError);
    // The module is reconnected, leaving it as SetUp did.
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
}
