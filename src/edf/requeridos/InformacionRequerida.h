#pragma once
// The command "Información requerida" of the main window, without the main
// window: checking it rebuilds the form, evaluates it once its controls
// exist, paints what is missing and shows the report panel; the report then
// follows the teacher's edits (evaluated again a moment after the last
// change, not on every key). Activating a line of the panel scrolls to its
// point and focuses the first control of the item, or selects the row of the
// list whose modal point misses it. Unchecking rebuilds the normal form.
//
// It also offers the question that record generation asks before writing
// the file when required information is missing.

#include "PanelRequeridos.h"
#include "TArbolRequeridos.h"
#include "user_interaction.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class TComponentePresentadorMVP;

// How the command reaches the main window's form.
struct TEnlaceInformacionRequerida {
    // The presenter of the form shown (the active builder's).
    std::function<TComponentePresentadorMVP*()> Presentador;
    // The form-definition file of that builder ("Quillane.edf").
    std::function<QString()> Archivo;
    // Rebuilds the whole form (the manager's ActivarFicha with 0).
    std::function<void()> Reconstruir;
    // Tells the main window the command's new checked state (its action),
    // when the command checks itself (from the generation question).
    std::function<void(bool)> AlCambiarMarcado;
};

class TInformacionRequerida : public QObject {
    Q_OBJECT
public:
    static constexpr int kEsperaReevaluacion = 700;  // milliseconds after the last change

    TInformacionRequerida(TPanelRequeridos* panel, TEnlaceInformacionRequerida enlace, QObject* parent = nullptr);

    bool Marcado() const { return marcado_; }
    // Checks or unchecks the command (rebuild, evaluate, paint, show or hide
    // the panel). Failures of the rebuild or of reading the definition go
    // on to the caller, the command left unchecked.
    void SetMarcado(bool marcado);

    // Evaluates and paints again at once, and refreshes the panel.
    void Reevaluar();
    // Takes the teacher to what the line reports.
    void IrALinea(const TLineaInforme& linea);

    // Before a record file is generated: counts the required information
    // the record lacks and, when some is missing, asks whether to see it.
    // True: generate. False: do not (the teacher chose to see it, which
    // checks the command, or cancelled).
    bool ConfirmarGeneracion();

    TArbolRequeridos& Arbol() { return arbol_; }
    TPanelRequeridos* Panel() const { return panel_; }
    // Milliseconds to wait after a change (tests shorten it).
    void SetEspera(int milisegundos) { temporizador_.setInterval(milisegundos); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Evaluar(bool procesarMensajes);
    void VigilarCambios(bool vigilar);
    void CambioDeDatos();

    QPointer<TPanelRequeridos> panel_;
    TEnlaceInformacionRequerida enlace_;
    TArbolRequeridos arbol_;
    QTimer temporizador_;
    QList<QMetaObject::Connection> conexiones_;
    bool marcado_ = false;
    bool evaluando_ = false;
    bool repintarPendiente_ = false;
    QPointer<QObject> vigilado_;  // the form's scroll container, watched for resizes
};

// The question of generation: `faltantes` pieces of required information
// are missing. Returns Yes (show them), No (generate anyway) or Cancel.
MessageButton PreguntarGeneracionConFaltantes(int faltantes);
