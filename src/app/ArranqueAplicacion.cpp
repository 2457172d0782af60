#include "ArranqueAplicacion.h"

#include "FControlador.h"
#include "InformeSoporte.h"
#include "frmAyudaRapida.h"
#include "frmDebug.h"
#include "frmNovedades.h"
#include "frmSplash.h"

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

void TArranqueAplicacion::MostrarSplash()
{
    splash_ = ::MostrarSplash();
}

void TArranqueAplicacion::AgregarEstado(const QString& estado)
{
    if (splash_)
        splash_->AgregarEstado(estado);
}

void TArranqueAplicacion::MostrarDebug()
{
    debug_ = ::MostrarDebug();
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
    // The steps of the main window's creation, as the splash lists them.
    AgregarEstado(QStringLiteral("Creando el formulario"));
    TArranque::CrearVentanaPrincipal();
    AgregarEstado(QStringLiteral("Finalizando"));
    ocultarSplashTrasPrimeraPintura();
}

void TArranqueAplicacion::ocultarSplashTrasPrimeraPintura()
{
    QMainWindow* ventana = VentanaPrincipal();
    if (!ventana || !splash_)
        return;
    QPointer<TfrmSplash> splash = splash_.get();
    new TPrimeraPintura(ventana, [splash] {
        cfEsperar(kEsperaPrimeraPintura, true);
        if (splash)
            splash->hide();
    });
}

TAvisosFicha TArranqueAplicacion::AvisosFicha()
{
    TAvisosFicha avisos = TArranque::AvisosFicha();
    avisos.AyudaRapida = [](const QString& nombre, const QString& titulo, const QString& texto) {
        MostrarAyudaRapida(titulo, texto, nombre);
    };
    return avisos;
}
