// Recovery after a crash: a copy that opened a record file, changed it and
// died leaves its working folder; the next start offers it, and recovers or
// discards it as the user answers.

#include "FlujosFicha.h"
#include "RecuperacionFichas.h"
#include "ficha_instalada.h"

#include "FControlador.h"
#include "NxFolderLock.h"
#include "user_interaction.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace ficha_instalada;

namespace {

class Recuperacion : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        cfCrearTemporal();
        archivo = programa.file(QStringLiteral("Perdida.ql06"));
        crearArchivoFicha(archivo, QStringLiteral("Guardada"));
        archivoAntes = readFile(archivo);
    }

    // A copy of the program opens the record file, changes the teacher and
    // dies without closing anything: no destructor, no clean-up.
    void copiaQueSeCuelga(const QString& apellidoNuevo)
    {
        const pid_t copia = fork();
        if (copia == 0) {
            try {
                TdmQuillane suyo;
                TFlujosFicha flujosSuyos(suyo);
                if (flujosSuyos.AbrirArchivo(archivo)) {
                    ponerApellido(suyo, apellidoNuevo);
                    _exit(0);  // the crash: nothing of the copy is closed
                }
            } catch (...) {
            }
            _exit(1);
        }
        int estado = -1;
        ASSERT_EQ(waitpid(copia, &estado, 0), copia);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }

    // The start-up of the next run: the system record, then the offer.
    bool arrancar(std::deque<MessageButton> respuestas, const QString& lineaComandos = {})
    {
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
        flujos = std::make_unique<TFlujosFicha>(modulo);
        mensajes->messageAnswers = std::move(respuestas);
        return OfrecerRecuperacion(flujos.get(), lineaComandos);
    }

    QStringList temporales() const
    {
        return QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QString archivo;
    QByteArray archivoAntes;
    ScopedScriptedInteraction mensajes;
    TdmQuillane modulo;
    std::unique_ptr<TFlujosFicha> flujos;
};

}  // namespace

TEST_F(Recuperacion, SeOfreceYSeRecuperaComoLaFichaModificada)
{
    copiaQueSeCuelga(QStringLiteral("SinGuardar"));
    const auto encontradas = TRecuperacionFichas::Buscar();
    ASSERT_EQ(encontradas.size(), 1u) << temporales().join(' ').toStdString();
    EXPECT_EQ(encontradas[0].archivo, QFileInfo(archivo).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(NxFolderLock::lockPath(encontradas[0].carpeta)));  // left, but nobody holds it

    ASSERT_TRUE(arrancar({MessageButton::Yes}));
    ASSERT_EQ(mensajes->messages.size(), 1u);
    EXPECT_TRUE(mensajes->messages[0].text.startsWith(QStringLiteral("Se encontraron cambios sin guardar de Perdida.ql06")))
        << mensajes->messages[0].text.toStdString();
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Generada);
    EXPECT_EQ(flujos->Ficha().ArchivoFicha, QFileInfo(archivo).absoluteFilePath());
    EXPECT_EQ(flujos->Ficha().CarpetaTrabajo, encontradas[0].carpeta);
    EXPECT_TRUE(flujos->Ficha().Modificado);
    EXPECT_EQ(apellido(modulo), QStringLiteral("SinGuardar"));
    EXPECT_EQ(readFile(archivo), archivoAntes);  // nothing reached the file yet

    // The recovered record saves as any opened one; at exit its folder goes.
    ASSERT_TRUE(flujos->Guardar());
    EXPECT_FALSE(flujos->Ficha().Modificado);
    mensajes->messageAnswers = {MessageButton::Yes};
    ASSERT_TRUE(flujos->ConfirmarSalida());
    modulo.Desconectar();
    cfEliminarTemporal();
    EXPECT_EQ(temporales(), QStringList());
    QTemporaryDir leida;
    cfDescomprimir(archivo, leida.path());
    TdmQuillane lector;
    lector.Conectar(leida.path());
    lector.AbrirConsultas();
    EXPECT_EQ(apellido(lector), QStringLiteral("SinGuardar"));
}

TEST_F(Recuperacion, DescartarBorraLaCarpetaYCancelarLaGuarda)
{
    copiaQueSeCuelga(QStringLiteral("Descartada"));
    const QStringList dejadas = temporales();
    // The folder, its note, the lock file and the engine's own file.
    ASSERT_EQ(dejadas.size(), 4) << dejadas.join(' ').toStdString();

    // Cancel: asked, nothing changes; the next start asks again.
    EXPECT_FALSE(arrancar({MessageButton::Cancel}));
    EXPECT_EQ(mensajes->messages.size(), 1u);
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Sistema);
    EXPECT_EQ(temporales(), dejadas);

    // A record file named on the command line is what the user wants: no question.
    mensajes->messages.clear();
    EXPECT_FALSE(OfrecerRecuperacion(flujos.get(), archivo));
    EXPECT_TRUE(mensajes->messages.empty());

    // No: the folder and all beside it go; the system record stays.
    mensajes->messageAnswers = {MessageButton::No};
    EXPECT_FALSE(OfrecerRecuperacion(flujos.get(), QString()));
    EXPECT_EQ(mensajes->messages.size(), 1u);
    EXPECT_EQ(temporales(), QStringList());
    EXPECT_EQ(flujos->Ficha().Modo, TModoFicha::Sistema);
    EXPECT_EQ(apellido(modulo), QStringLiteral("Sistema"));
    EXPECT_EQ(readFile(archivo), archivoAntes);
}

TEST_F(Recuperacion, LaCarpetaDeUnaCopiaVivaOSinOrigenNoSeOfrece)
{
    // A record this copy has open: its folder is locked.
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    TFlujosFicha abierta(modulo);
    ASSERT_TRUE(abierta.AbrirArchivo(archivo));
    EXPECT_TRUE(QFileInfo::exists(cfNotaDeOrigen(abierta.Ficha().CarpetaTrabajo)));
    // A working folder of a command (no note of origin).
    QDir().mkpath(cfRutaTemporal() + QStringLiteral("ql06_00000001"));
    EXPECT_TRUE(TRecuperacionFichas::Buscar().empty());

    // Closed and ended normally: nothing is left to offer.
    modulo.Desconectar();
    cfEliminarTemporal();
    EXPECT_FALSE(QFileInfo::exists(cfNotaDeOrigen(abierta.Ficha().CarpetaTrabajo)));
    EXPECT_TRUE(TRecuperacionFichas::Buscar().empty());
}
