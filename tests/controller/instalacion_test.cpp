// The installation files that the build puts into the program folder, and
// the generator that makes the record files.

#include "ficha_instalada.h"

#include "ArchivosInstalacion.h"
#include "EsquemaFicha.h"
#include "FControlador.h"
#include "FControladorArranque.h"
#include "user_interaction.h"

#include <QProcess>

using namespace ficha_instalada;

namespace {

int filasDeFuente(const QString& tabla)
{
    const QByteArray texto = readFile(QStringLiteral(QUILLANE_SOURCE_DIR "/installation/datos/%1.tsv").arg(tabla));
    return int(texto.count('\n')) - 1;  // without the header
}

int ejecutarGenerador(const QStringList& argumentos)
{
    QProcess generador;
    generador.start(QStringLiteral(QUILLANE_GENERADOR), argumentos);
    if (!generador.waitForFinished(60000))
        return -1;
    return generador.exitCode();
}

}  // namespace

TEST(Instalacion, TheBlankRecordHoldsEveryTableTheReferenceRowsAndOneTeacher)
{
    QTemporaryDir carpeta;
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    EXPECT_TRUE(cfComprobarCheckSum(carpeta.path()));

    NxDatabase db;
    db.setFolder(carpeta.path());
    db.connect();
    ASSERT_EQ(db.tableNames().size(), int(tablasDeFicha().size()));
    for (const DefinicionTabla& tabla : tablasDeFicha()) {
        SCOPED_TRACE(tabla.nombre.toStdString());
        const qint64 filas =
            db.execute(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla.nombre)).rows.at(0).at(0).toLongLong();
        if (tabla.clase == ClaseTabla::Referencia)
            EXPECT_EQ(filas, filasDeFuente(tabla.nombre));
        else if (tabla.nombre == "Docentes" || tabla.nombre == "Domicilios")
            EXPECT_EQ(filas, 1);
        else
            EXPECT_EQ(filas, 0);
    }
    const NxResult docente = db.execute(
        "SELECT d.idDocentes, m.idDomicilios FROM Docentes d JOIN Domicilios m ON m.idDomicilios = d.idDomicilios");
    ASSERT_EQ(docente.rows.size(), 1u);
    EXPECT_EQ(docente.rows[0][0].toInt(), 1);
    // Reference texts keep their accents.
    EXPECT_EQ(db.execute("SELECT TipoTitulo FROM TiposTitulo WHERE idTiposTitulo = 2").rows.at(0).at(0).toString(),
              "Especialización");
    db.disconnect();
}

TEST(Instalacion, TheProgramFolderIsCompleteAndPassesTheInstallationCheck)
{
    const QString programa = QStringLiteral(QUILLANE_PROGRAM_DIR "/");
    EXPECT_TRUE(QFileInfo(programa + ArchivosInstalacion::FichaDelSistema + "/Docentes.nx1").isFile());
    EXPECT_TRUE(cfComprobarCheckSum(programa + ArchivosInstalacion::FichaDelSistema));
    EXPECT_TRUE(QFileInfo::exists(programa + ArchivosInstalacion::Ayuda));

    // The form definition travels byte for byte: Windows-1252 and CR LF.
    const QByteArray formulario = readFile(programa + ArchivosInstalacion::Formulario);
    EXPECT_EQ(formulario, readFile(QUILLANE_SOURCE_DIR "/installation/Quillane.edf"));
    EXPECT_TRUE(formulario.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Ficha "));
    EXPECT_TRUE(formulario.endsWith("</Punto>\r\n</Ficha>\r\n"));
    EXPECT_TRUE(formulario.contains("Titulo=\"Datos personales\""));
    EXPECT_FALSE(formulario.contains("\xC3"));  // no UTF-8

    ProgramFolderGuard guarda;
    qputenv("QUILLANE_CARPETA_PROGRAMA", QByteArray(QUILLANE_PROGRAM_DIR));
    ScopedScriptedInteraction usuario;
    cfAnularTerminacion();
    cfComprobarIntegridad();
    EXPECT_TRUE(usuario->messages.empty()) << usuario->messageTexts().join('\n').toStdString();
    EXPECT_FALSE(cfTerminacionSolicitada());
}

TEST(Instalacion, TheSystemRecordIsMadeOnlyWhenMissing)
{
    QTemporaryDir programa;
    const QString sistema = programa.filePath("Ficha del Sistema");
    ASSERT_EQ(ejecutarGenerador({"ficha-del-sistema", fichaEnBlancoConstruida(), sistema}), 0);
    EXPECT_TRUE(cfComprobarCheckSum(sistema));

    ponerApellidoEnCarpeta(sistema, "Del docente");
    const auto lleno = contenido(sistema);
    ASSERT_EQ(ejecutarGenerador({"ficha-del-sistema", fichaEnBlancoConstruida(), sistema}), 0);
    EXPECT_EQ(contenido(sistema), lleno);

    EXPECT_NE(ejecutarGenerador({"ficha-en-blanco", programa.filePath("no-hay-datos"), programa.filePath("x")}), 0);
    EXPECT_FALSE(QFileInfo::exists(programa.filePath("x")));
}

namespace {

// Points QUILLANE_CARPETA_DATOS at a folder for the guard's lifetime: a user's
// data folder apart from the program folder, as an installed program has.
class CarpetaDatosDeUsuario {
public:
    CarpetaDatosDeUsuario() : carpeta_(raiz_.filePath("usuario/datos"))
    {
        qputenv("QUILLANE_CARPETA_DATOS", QFile::encodeName(carpeta_));
    }
    ~CarpetaDatosDeUsuario() { qunsetenv("QUILLANE_CARPETA_DATOS"); }
    QString ruta() const { return carpeta_ + QLatin1Char('/'); }

private:
    QTemporaryDir raiz_;
    QString carpeta_;
};

// A program folder with the read-only program files only, no system record.
void instalarArchivosDePrograma(const ProgramFolderGuard& programa)
{
    using namespace ArchivosInstalacion;
    for (const QString& archivo : {FichaEnBlanco, Formulario, Ayuda})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/") + archivo, programa.file(archivo)));
}

}  // namespace

TEST(Instalacion, APortableFolderThatCanBeWrittenKeepsItsOwnData)
{
    ProgramFolderGuard programa;
    instalarArchivosDePrograma(programa);
    EXPECT_EQ(cfRutaDatos(), cfRutaAplicacion());
    EXPECT_FALSE(cfDatosPorUsuario());
    EXPECT_EQ(cfRutaTemporal(), programa.file("Temporales/"));
    // A portable folder brings its own record: a missing one is reported by
    // the check, not quietly made.
    cfPrepararFichaDelSistema();
    EXPECT_FALSE(QFileInfo::exists(programa.file(ArchivosInstalacion::FichaDelSistema)));
}

TEST(Instalacion, TheUsersSystemRecordIsMadeFromTheBlankRecordOnFirstStartAndKeptAfterwards)
{
    ProgramFolderGuard programa;
    instalarArchivosDePrograma(programa);
    const CarpetaDatosDeUsuario datos;
    ASSERT_TRUE(cfDatosPorUsuario());
    EXPECT_EQ(cfRutaTemporal(), datos.ruta() + "Temporales/");
    const QString sistema = datos.ruta() + ArchivosInstalacion::FichaDelSistema;

    // First start: nothing of the user's exists yet.
    cfCrearTemporal();
    cfPrepararFichaDelSistema();
    EXPECT_TRUE(cfComprobarCheckSum(sistema));
    EXPECT_TRUE(QFileInfo(datos.ruta() + "Temporales").isDir());
    EXPECT_FALSE(QFileInfo::exists(programa.file(ArchivosInstalacion::FichaDelSistema)));
    EXPECT_FALSE(QFileInfo::exists(programa.file("Temporales")));
    // No half-made folder is left beside it.
    EXPECT_EQ(QDir(datos.ruta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({ArchivosInstalacion::FichaDelSistema, "Temporales"}));

    ScopedScriptedInteraction usuario;
    cfAnularTerminacion();
    cfComprobarIntegridad();  // the record in the data folder, the rest in the program folder
    EXPECT_TRUE(usuario->messages.empty()) << usuario->messageTexts().join('\n').toStdString();
    EXPECT_FALSE(cfTerminacionSolicitada());

    // The program works on the user's record, and the next start uses it.
    {
        TdmQuillane modulo;
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
        ponerApellido(modulo, "Del usuario");
        modulo.Desconectar();
    }
    cfPrepararFichaDelSistema();
    TdmQuillane modulo;
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    EXPECT_EQ(apellido(modulo), "Del usuario");
    modulo.Desconectar();
    cfEliminarTemporal();
}

TEST(Instalacion, WithoutItsSystemRecordTheUsersDataFolderFailsTheCheckWhenNoBlankRecordIsInstalled)
{
    ProgramFolderGuard programa;
    const CarpetaDatosDeUsuario datos;
    cfPrepararFichaDelSistema();  // nothing to make it from
    ScopedScriptedInteraction usuario;
    cfAnularTerminacion();
    cfComprobarIntegridad();
    EXPECT_TRUE(cfTerminacionSolicitada());
    EXPECT_EQ(usuario->messages.size(), 4u);
    cfAnularTerminacion();
}
