/*
 * Declares the callback types the form view and its presenter raise to each other, the steps of
 * opening a point, and the record a modal point hands back when it closes. Each notification is a
 * std::function field, and the modal opening code tests a field before calling it, so an
 * unassigned one is skipped. TPreDesactivarEvento takes its ID lists, message and flags by
 * reference, so a handler fills them in and the caller reads them after the call.
 */
#pragma once
// The notifications of the form view and presenter, as callables: each is
// raised only when assigned.

#include "TIDs.h"

#include <QString>
#include <functional>

class DataSource;
class QObject;
class RadioGroup;

// The steps of opening a point, in order.
enum class TAbrirOperacion {
    fcoInicializar,
    fcoLimpiarSistema,
    fcoLeerPropiedades,
    fcoCrearCompuesto,
    fcoGenerarVista,
    fcoFinalizar,
    fcoCargarTabla,
};

// What a modal point reports when it closes.
struct TOperacionModal {
    int Punto = 0;
    // Set to the first modal point opened while the presenter has no current point (PuntoActual
    // -1), and 0 when there is none.
    int PuntoPrincipal = 0;
    // The window's exec() result, which the modal code compares with mrAceptar and mrImprimir.
    int Resultado = 0;
    // Not owned. It is the DataSource whose row the window edited, or nullptr when none was found
    // and always for a selection window.
    DataSource* OrigenDatos = nullptr;
};

using TNotifyEvento = std::function<void(QObject* sender)>;
using TSeleccionarEvento = std::function<void(QObject* control, bool agregando)>;
using TCambiarOpcionEvento = std::function<void(RadioGroup* sender, int idEvento, int indiceAnterior)>;
using TPreDesactivarEvento =
    std::function<void(QObject* sender, int idEvento, TIDs& opciones1, TIDs& opciones2, TIDs& desactivar1,
                       TIDs& desactivar2, QString& mensaje, bool& mostrarMensaje, bool& borrarDatos,
                       bool& transaccion)>;
using TDesactivarControlesEvento = std::function<void(QObject* sender, int idEvento)>;
using TCambiarCasillaEvento = std::function<void(QObject* sender, int idEvento)>;
using TModalEvento = std::function<void(TOperacionModal& operacion)>;
using TIniciarModalEvento = std::function<void(int punto)>;
using TClickControlEvento = std::function<void(int puntoModal, int eventoID)>;
using TEtapaEvento = std::function<void(int etapa)>;
using TAbrirPuntoEvento = std::function<void(int punto, TAbrirOperacion operacion)>;
using TMostrarRequeridoEvento =
    std::function<void(int punto, int subPunto, int eventoID, const QString& mensaje)>;

struct TNotificacionesVista {
    TSeleccionarEvento AlSeleccionarComponente;
    TNotifyEvento AlPulsarComponente;
    TCambiarOpcionEvento AlCambiarOpcion;
    TPreDesactivarEvento AlPreDesactivar;
    TDesactivarControlesEvento AlDesactivarControles;
    TCambiarCasillaEvento AlCambiarCasilla;
    // Raised on the outermost presenter's view when a modal point closes. An edit window closed to
    // print does not raise it.
    TModalEvento AlResultadoModal;
    // For edit windows it is raised before the window is built, while AlMostrarModal comes right
    // before the window runs.
    TIniciarModalEvento AlIniciarModal;
    TNotifyEvento AlCrearModulo;
    TClickControlEvento AlClickBoton;
    TIniciarModalEvento AlMostrarModal;
    TNotifyEvento AlModificar;
    TEtapaEvento AlEtapaConstruccion;
};
