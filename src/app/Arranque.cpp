#include "Arranque.h"

#include "ArchivosInstalacion.h"
#include "CanalInstancia.h"
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "FControladorArranque.h"
#include "ObjetosPrograma.h"
#include "VentanaFicha.h"
#include "FlujosFicha.h"
#include "RecuperacionFichas.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>

TArranque::TArranque(QStringList argumentos, QString nombreInstancia)
    : argumentos_(std::move(argumentos)),
      nombreInstancia_(nombreInstancia.isEmpty() ? kNombreInstanciaUnica : std::move(nombreInstancia)),
      lineaComandos_(InterpretarLineaComandos(argumentos_))
{
}

TArranque::~TArranque() = default;

int TArranque::Ejecutar()
{
    switch (Preparar()) {
    case TPreparacion::OtraInstancia: return 0;
    case TPreparacion::InstalacionIncompleta: return 1;
    case TPreparacion::Lista: break;
    }
    try {
        return Continuar();
    } catch (const EError& error) {
        // The system record could not be opened. Until the application's
        // exception handler exists the user is told here, and the run ends
        // without touching the record.
        showMessage(cfMensajeParaUsuario(error), QStringLiteral("Error"), MessageIcon::Error);
        return 1;
    }
}

TArranque::TPreparacion TArranque::Preparar()
{
    if (cfInstanciaActiva(nombreInstancia_)) {
        // A record file named on the command line goes to the running copy,
        // which opens it; only when that copy cannot take it is the user told.
        const QString archivo = lineaComandos_.ArchivoFicha;
        if (!archivo.isEmpty() && QFileInfo(archivo).isFile() && EntregarAInstanciaActiva(nombreInstancia_, archivo))
            return TPreparacion::OtraInstancia;
        showMessage(QStringLiteral("Existe una instancia de Quillane ejecutándose. No puede iniciarse más de una vez "
                                   "en un mismo equipo."),
                    QStringLiteral("Información"), MessageIcon::Information);
        return TPreparacion::OtraInstancia;
    }

    MostrarSplash();
    AgregarEstado(QStringLiteral("Inicializando la aplicación"));

    try {
        cfCrearTemporal();
        cfPrepararFichaDelSistema();
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
        return TPreparacion::InstalacionIncompleta;
    }

    QCoreApplication::setApplicationName(ConfiguracionSistema::Aplicacion);
    QCoreApplication::setOrganizationName(ConfiguracionSistema::Organizacion);
    archivoAyuda_ = cfRutaAplicacion() + ArchivosInstalacion::Ayuda;

    if (lineaComandos_.Depuracion)
        MostrarDebug();

    CrearModuloDatos();

    AgregarEstado(QStringLiteral("Comprobando integridad del sistema"));
    cfComprobarIntegridad();

    // A fatal fault has been reported: nothing is connected, no window made.
    if (cfTerminacionSolicitada())
        return TPreparacion::InstalacionIncompleta;
    return TPreparacion::Lista;
}

int TArranque::Continuar()
{
    SettingsStore& configuracion = cfConfiguracion();
    const bool primeraEjecucion = ConfiguracionSistema::PrimerUsoCompilacion.Leer(configuracion);
    if (primeraEjecucion)
        MostrarNovedades();

    AgregarEstado(QStringLiteral("Conectando a la ficha del sistema"));
    ConectarFichaSistema();

    AgregarEstado(QStringLiteral("Accediendo a la información de la ficha"));
    AbrirConsultas();
    OfrecerRecuperacion(flujos_.get(), lineaComandos_.ArchivoFicha);

    AgregarEstado(QStringLiteral("Inicializando el entorno"));
    CrearVentanaPrincipal();

    // Written on this build's first run only: saving the settings file
    // again at every start would come before the window's first paint.
    if (primeraEjecucion)
        ConfiguracionSistema::PrimerUsoCompilacion.Escribir(configuracion, false);

    const int estado = EjecutarBucleMensajes();
    Finalizar();
    return estado;
}

void TArranque::AbrirFichaDeLineaComandos()
{
    const QString archivo = lineaComandos_.ArchivoFicha;
    if (!flujos_ || archivo.isEmpty() || !QFileInfo(archivo).isFile())
        return;  // the system record stays open
    flujos_->AbrirAlIniciar(archivo);
}

void TArranque::Finalizar()
{
    cfRegistrar(QStringLiteral("frmPrincipal.Cerrar: Limpiando la lista y el módulo adosado"));
    if (dmQuillane_) {
        dmQuillane_->CerrarConsultas();
        // The engine's lock of an opened record file lies in the working
        // folder's parent; it is released before the folders go.
        dmQuillane_->Desconectar();
    }
    cfEliminarTemporal();
}

void TArranque::CrearModuloDatos()
{
    dmQuillane_ = std::make_unique<TdmQuillane>();
}

void TArranque::ConectarFichaSistema()
{
    dmQuillane_->ConectarFichaSistema();
}

void TArranque::AbrirConsultas()
{
    dmQuillane_->AbrirConsultas();
    flujos_ = std::make_unique<TFlujosFicha>(*dmQuillane_, AvisosFicha());
}

void TArranque::CrearVentanaPrincipal()
{
    auto ventana = std::make_unique<TVentanaFicha>(dmQuillane_.get());
    ventana->resize(1000, 700);
    // The installation check has vouched for the definition; without a
    // record there is nothing to show it over.
    const QString definicion = cfRutaAplicacion() + QStringLiteral("Quillane.edf");
    if (dmQuillane_ && QFileInfo::exists(definicion))
        ventana->AbrirFicha(definicion);
    ventanaPrincipal_ = std::move(ventana);
    AbrirFichaDeLineaComandos();
    ventanaPrincipal_->show();
}

void TArranque::EstablecerVentanaPrincipal(std::unique_ptr<QMainWindow> ventana)
{
    ventanaPrincipal_ = std::move(ventana);
}

int TArranque::EjecutarBucleMensajes()
{
    return QApplication::exec();
}
