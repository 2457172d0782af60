/*
 * Runs the missing-information analysis for a form. Evaluar opens the definition in its own
 * analysis presenter, clears the index and hooks, walks the modules of the form's presenter and
 * has that presenter paint the result. Informe then reports over those same stored modules.
 * SetProgreso swaps the adapter that forwards progress to a bar, detaching the old adapter from
 * the presenter before destroying it.
 */
#include "TArbolRequeridos.h"

#include "FControlador.h"
#include "TPresentadorMVP.h"

#include <QFileInfo>

// The analysis presenter's progress on a progress bar that may go away.
class TArbolRequeridos::TProgresoBarra : public IProgresoAnalisis {
public:
    explicit TProgresoBarra(QProgressBar* barra) : barra_(barra) {}

    void Iniciar(int maximo) override
    {
        if (!barra_)
            return;
        barra_->setValue(0);
        // A negative maximum is clamped to 0. Each call does nothing once the bar is destroyed,
        // because the QPointer becomes null.
        barra_->setMaximum(std::max(0, maximo));
        barra_->show();
    }
    void Avanzar() override
    {
        if (barra_)
            barra_->setValue(barra_->value() + 1);
    }
    void Terminar() override
    {
        if (barra_)
            barra_->hide();
    }

private:
    QPointer<QProgressBar> barra_;
};

TArbolRequeridos::TArbolRequeridos(QObject* parent)
    : QObject(parent), presentador_(std::make_shared<TPresentadorAnalisis>()),
      analisis_(std::make_unique<TArbolCamposFaltantes>(presentador_))
{
}

TArbolRequeridos::~TArbolRequeridos()
{
    // The adapter is detached before members are destroyed, because the presenter is shared and
    // may outlive this object.
    presentador_->SetProgreso(nullptr);
}

void TArbolRequeridos::SetProgreso(QProgressBar* barra)
{
    if (barra == progreso_)
        return;
    progreso_ = barra;
    presentador_->SetProgreso(nullptr);
    adaptador_.reset();
    if (!barra)
        return;
    barra->setValue(0);
    adaptador_ = std::make_unique<TProgresoBarra>(barra);
    presentador_->SetProgreso(adaptador_.get());
}

QString TArbolRequeridos::RutaDefinicion(const QString& archivo)
{
    // An empty name, or one that is not an existing file, gets the application path prepended.
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        return cfRutaAplicacion() + archivo;
    return archivo;
}

void TArbolRequeridos::Evaluar(TComponentePresentadorMVP& presentador, const QString& archivo)
{
    presentador_->AbrirDefinicion(RutaDefinicion(archivo));
    if (progreso_)
        progreso_->setValue(0);
    analisis_->SetIndice(-1);
    analisis_->AlEvaluarPuntos() = nullptr;
    analisis_->AlEvaluarHoja() = nullptr;
    analisis_->AlAgregarManual() = nullptr;
    // The modules are kept so that Informe reports on the same ones this run walked.
    modulos_ = presentador.Modulos();
    analisis_->Recorrer(modulos_);
    presentador.Resaltar(*analisis_);
}

std::vector<TLineaInforme> TArbolRequeridos::Informe()
{
    std::vector<TLineaInforme> lineas;
    analisis_->Informar(lineas, QString(), modulos_);
    return lineas;
}
