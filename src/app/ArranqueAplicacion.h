#pragma once
// The program's start-up with its windows: the splash with the running list
// of steps, the debug-log window, the news window of a new build, the main
// window with its creation steps, the quick-help tips and status reports
// of the record flows, and the channel through which a second start hands
// over its record file.

#include "Arranque.h"

#include <QPointer>
#include <memory>

class TCanalInstancia;
class TfrmDebug;
class TfrmPrincipal;
class TfrmSplash;

class TArranqueAplicacion : public TArranque {
public:
    static constexpr int kEsperaPrimeraPintura = 500;  // milliseconds
    // Read only by the start-up benchmark: the run ends at the main
    // window's first paint.
    static constexpr const char* kVariableSalirTrasPintar = "QUILLANE_BENCH_SALIR_TRAS_PINTAR";

    explicit TArranqueAplicacion(QStringList argumentos, QString nombreInstancia = {});
    ~TArranqueAplicacion() override;

    TfrmSplash* Splash() const { return splash_.get(); }
    TfrmDebug* Debug() const { return debug_.get(); }
    // The main window, once created with the record.
    TfrmPrincipal* Principal() const;
    TCanalInstancia* Canal() const { return canal_.get(); }

protected:
    void MostrarSplash() override;
    void AgregarEstado(const QString& estado) override;
    void MostrarDebug() override;
    void CrearModuloDatos() override;
    void MostrarNovedades() override;
    void CrearVentanaPrincipal() override;
    TAvisosFicha AvisosFicha() override;

private:
    // Once the main window has painted itself, the splash goes and, on the
    // program's first use, the conversion wizard starts.
    void alPrimeraPintura();
    void recibirFicha(const QString& archivo);

    std::unique_ptr<TfrmSplash> splash_;
    std::unique_ptr<TfrmDebug> debug_;
    std::unique_ptr<TCanalInstancia> canal_;
    QPointer<TfrmPrincipal> principal_;
};
