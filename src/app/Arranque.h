#pragma once
// The program's start-up: refuse a second copy, prepare the working folder,
// check the installation, then bring up the record and the main window and
// run the message loop. Each step that needs a window or the record data is
// a hook of its own; the windows and the data module fill them in.

#include "FichaAbierta.h"
#include "LineaComandos.h"

#include <QString>
#include <QStringList>
#include <memory>

class QMainWindow;
class TdmQuillane;
class TFlujosFicha;

class TArranque {
public:
    enum class TPreparacion {
        Lista,                  // the program goes on
        OtraInstancia,          // another copy runs; this one ends at once
        InstalacionIncompleta,  // a fatal installation fault was reported
    };

    // `argumentos` without the program's own name.
    explicit TArranque(QStringList argumentos, QString nombreInstancia = {});
    virtual ~TArranque();

    // The whole run; returns the exit status.
    int Ejecutar();

    // Everything before the record is opened: single copy, splash, working
    // folder, help file, debug window, data module, installation check.
    TPreparacion Preparar();
    // The record, the main window and the message loop. Only after a
    // preparation that is Lista.
    int Continuar();

    const TLineaComandos& LineaComandos() const { return lineaComandos_; }
    QString ArchivoAyuda() const { return archivoAyuda_; }
    QMainWindow* VentanaPrincipal() const { return ventanaPrincipal_.get(); }
    // The record data module; it lives for the whole run.
    TdmQuillane* ModuloDatos() const { return dmQuillane_.get(); }
    // The open record and its flows, once the system record is connected.
    TFlujosFicha* Flujos() const { return flujos_.get(); }

protected:
    // The splash window and its running list of steps.
    virtual void MostrarSplash() {}
    virtual void AgregarEstado(const QString& /*estado*/) {}
    // The debug-log window asked for by "-debug".
    virtual void MostrarDebug() {}
    // The data module: created unconnected, then connected to the system
    // record and its queries opened.
    virtual void CrearModuloDatos();
    virtual void ConectarFichaSistema();
    virtual void AbrirConsultas();
    // How the record flows report status, cursor and tips to the windows.
    virtual TAvisosFicha AvisosFicha() { return {}; }
    // The news window, on the first run of this build.
    virtual void MostrarNovedades() {}
    // The main window. Here a plain window that shows the form and carries
    // the main window's name (start-up without the application's windows);
    // like the real one, its creation opens the record file named on the
    // command line. TArranqueAplicacion makes the real main window.
    virtual void CrearVentanaPrincipal();
    void AbrirFichaDeLineaComandos();
    // The main window made by a subclass's CrearVentanaPrincipal.
    void EstablecerVentanaPrincipal(std::unique_ptr<QMainWindow> ventana);
    QString NombreInstancia() const { return nombreInstancia_; }
    // After the message loop: the queries are closed and the working folders
    // removed.
    void Finalizar();
    virtual int EjecutarBucleMensajes();

private:
    QStringList argumentos_;
    QString nombreInstancia_;
    TLineaComandos lineaComandos_;
    QString archivoAyuda_;
    std::unique_ptr<TdmQuillane> dmQuillane_;
    std::unique_ptr<TFlujosFicha> flujos_;
    std::unique_ptr<QMainWindow> ventanaPrincipal_;
};
