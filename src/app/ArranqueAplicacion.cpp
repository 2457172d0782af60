#include "ArranqueAplicacion.h"

#include "ArchivosInstalacion.h"
#include "CanalInstancia.h"
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "ObjetosPrograma.h"
#include "InformeSoporte.h"
#include "frmAyudaRapida.h"
#include "frmDebug.h"
#include "frmNovedades.h"
#include "frmPrincipal.h"
#include "frmSplash.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

// Watches a window for its first paint, then removes itself.
class TPrimeraPintura : public QObject {
public:
    TPrimeraPintura(QWidget* ventana, std::function<void()> accion)
        : QObject(ventana), accion_(std::move(accion))
    {
        ventana->installEventFilter(this);
        // The window may have painted itself already while it was shown;
        // one more paint is asked for so that the watcher sees one.
        ventana->update();
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // A window whose central widget covers it whole never gets a paint
        // event of its own: the update request that paints its children is
        // what tells that the first paint is under way.
        if (evento->type() == QEvent::Paint || evento->type() == QEvent::UpdateRequest) {
            objeto->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                accion_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> accion_;
};

}  // namespace

TArranqueAplicacion::TArranqueAplicacion(QStringList argumentos, QString nombreInstancia)
    : TArranque(std::move(argumentos), std::move(nombreInstancia))
{
}

TArranqueAplicacion::~TArranqueAplicacion()
{
    EstablecerModuloInforme(nullptr);
}

TfrmPrincipal* TArranqueAplicacion::Principal() const
{
    return principal_;
}

void TArranqueAplicacion::MostrarSplash()
{
    splash_ = ::MostrarSplash();
    // Only the main window keeps the program running.
    splash_->setAttribute(Qt::WA_QuitOnClose, false);
}

void TArranqueAplicacion::AgregarEstado(const QString& estado)
{
    if (splash_)
        splash_->AgregarEstado(estado);
}

void TArranqueAplicacion::MostrarDebug()
{
    debug_ = ::MostrarDebug();
    debug_->setAttribute(Qt::WA_QuitOnClose, false);
}

void TArranqueAplicacion::CrearModuloDatos()
{
    TArranque::CrearModuloDatos();
    EstablecerModuloInforme(ModuloDatos());
}

void TArranqueAplicacion::MostrarNovedades()
{
    ::MostrarNovedades();
}

void TArranqueAplicacion::CrearVentanaPrincipal()
{
    if (!ModuloDatos() || !Flujos()) {
        // Without a record there is only the plain window; the splash lists
        // the steps the main window's creation would.
        AgregarEstado(QStringLiteral("Creando el formulario"));
        TArranque::CrearVentanaPrincipal();
        AgregarEstado(QStringLiteral("Finalizando"));
    } else {
        auto ventana = std::make_unique<TfrmPrincipal>(*ModuloDatos(), *Flujos());
        principal_ = ventana.get();
        ventana->PrepararGeometria();
        ventana->Crear(cfRutaAplicacion() + ArchivosInstalacion::Formulario, LineaComandos().ArchivoFicha,
                       [this](const QString& estado) { AgregarEstado(estado); });
        EstablecerVentanaPrincipal(std::move(ventana));
        principal_->Mostrar();
        canal_ = std::make_unique<TCanalInstancia>(NombreInstancia(),
                                                   [this](const QString& archivo) { recibirFicha(archivo); });
    }
    if (QMainWindow* ventana = VentanaPrincipal())
        new TPrimeraPintura(ventana, [this] { alPrimeraPintura(); });
}

void TArranqueAplicacion::alPrimeraPintura()
{
    if (qEnvironmentVariableIsSet(kVariableSalirTrasPintar)) {
        QCoreApplication::exit(0);
        return;
    }
    cfEsperar(kEsperaPrimeraPintura, true);
    if (splash_)
        splash_->hide();
    if (principal_ && ConfiguracionSistema::PrimerUso.Leer(cfConfiguracion()))
        principal_->EjecutarAsistentePrimerUso();
}

void TArranqueAplicacion::recibirFicha(const QString& archivo)
{
    if (!principal_)
        return;
    principal_->setWindowState((principal_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    principal_->raise();
    principal_->activateWindow();
    principal_->AbrirFichaRecibida(archivo);
}

TAvisosFicha TArranqueAplicacion::AvisosFicha()
{
    TAvisosFicha avisos = TArranque::AvisosFicha();
    avisos.AyudaRapida = [this](const QString& nombre, const QString& titulo, const QString& texto) {
        MostrarAyudaRapida(titulo, texto, nombre, principal_);
    };
    // The flows exist before the main window; their reports reach it once
    // it is there.
    avisos.Estado = [this](const QString& texto) {
        if (principal_)
            principal_->MostrarEstado(texto);
    };
    avisos.Ocupado = [this](bool ocupado) {
        if (principal_)
            principal_->MostrarOcupado(ocupado);
    };
    avisos.AsistenteConversion = [this](const QString& archivo) {
        if (principal_)
            principal_->EjecutarAsistenteArchivo(archivo);
    };
    return avisos;
}
