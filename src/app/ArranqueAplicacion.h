#pragma once
// The program's start-up with its windows: the splash with the running list
// of steps, the debug-log window, the news window of a new build, and the
// quick-help tips of the record flows.

#include "Arranque.h"

#include <memory>

class TfrmDebug;
class TfrmSplash;

class TArranqueAplicacion : public TArranque {
public:
    static constexpr int kEsperaPrimeraPintura = 500;  // milliseconds

    explicit TArranqueAplicacion(QStringList argumentos, QString nombreInstancia = {});
    ~TArranqueAplicacion() override;

    TfrmSplash* Splash() const { return splash_.get(); }
    TfrmDebug* Debug() const { return debug_.get(); }

protected:
    void MostrarSplash() override;
    void AgregarEstado(const QString& estado) override;
    void MostrarDebug() override;
    void CrearModuloDatos() override;
    void MostrarNovedades() override;
    void CrearVentanaPrincipal() override;
    TAvisosFicha AvisosFicha() override;

private:
    // Once the main window has painted itself, the splash goes.
    void ocultarSplashTrasPrimeraPintura();

    std::unique_ptr<TfrmSplash> splash_;
    std::unique_ptr<TfrmDebug> debug_;
};
