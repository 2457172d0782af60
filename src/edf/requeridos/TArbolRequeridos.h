#pragma once
// The required-information component of the main window (edfRequeridos):
// it owns the analysis object over a presenter of its own without a view,
// runs the analysis for the form a builder shows and has that form's
// presenter paint the result (Resaltar).
//
// The hooks it publishes are kept but never passed on: the component always
// runs the analysis without them.

#include "TArbolCamposFaltantes.h"

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <memory>
#include <vector>

class TComponentePresentadorMVP;

class TArbolRequeridos : public QObject {
    Q_OBJECT
public:
    explicit TArbolRequeridos(QObject* parent = nullptr);
    ~TArbolRequeridos() override;

    // Runs the whole analysis for the form of a builder: its definition file
    // (taken beside the program when it names no existing file) and its
    // presenter, whose modules are searched for the tables and which paints
    // the result on its view. A missing or malformed file ends with the
    // errors of the definition reader.
    void Evaluar(TComponentePresentadorMVP& presentador, const QString& archivo);
    // The same for anything that has a presenter and a file, as a builder.
    template <class TEdificador>
    void Evaluar(TEdificador& edificador)
    {
        Evaluar(*edificador.Presentador(), edificador.Archivo());
    }

    // The report of the last evaluation over the modules it was run with
    // (the record reported once).
    std::vector<TLineaInforme> Informe();

    TArbolCamposFaltantes& Analisis() { return *analisis_; }

    QProgressBar* Progreso() const { return progreso_; }
    void SetProgreso(QProgressBar* barra);

    TEvaluarPuntosEvento AlEvaluarPuntos;
    TEvaluarHojaEvento AlEvaluarHoja;
    TAgregarManualEvento AlAgregarManual;

    // The file the analysis reads for a builder's file name.
    static QString RutaDefinicion(const QString& archivo);

private:
    class TProgresoBarra;

    QPointer<QProgressBar> progreso_;
    std::unique_ptr<TProgresoBarra> adaptador_;
    std::shared_ptr<TPresentadorAnalisis> presentador_;
    std::unique_ptr<TArbolCamposFaltantes> analisis_;
    TPresentadorAnalisis::TModulos modulos_;
};
