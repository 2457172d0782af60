#pragma once
// What the view keeps about each control it builds: the item it shows, its
// kind, the handlers attached to it and its own background colour. One table
// beside the controls rather than Qt dynamic properties, which would give
// every control a property list and a QVariant per mark. An entry goes away
// with its control.

#include "TManejadorEntrada.h"

#include <QColor>

class QObject;
class TItemPuntoComponente;
class TPanelContenedor;

struct TMarcasControl {
    TItemPuntoComponente* item = nullptr;
    TPanelContenedor* contenedor = nullptr;  // the container that holds it directly
    TClaseControl clase = TClaseControl::Ninguna;
    int adjunto = 0;  // the handlers attached (TManejadorEntrada's flags)
    QColor color;     // the control's own background, invalid when not set
    bool oculto = false;                 // a button hidden on purpose (read-only composite)
    bool botonConectado = false;         // a button's click reaches the view
    bool dependenciaConectada = false;   // its value changes reach the dependent-value handling
    bool evaluandoDependencia = false;   // its dependent values are being evaluated
    bool ocultoPorContenedor = false;    // hidden with its geometry-only container
    bool deshabilitadoPorContenedor = false;  // disabled with its geometry-only container
};

// The marks of a control; nullptr when it has none.
const TMarcasControl* MarcasDe(const QObject* control);
// The marks of a control, created empty the first time.
TMarcasControl& MarcasPara(QObject* control);

// The background colour the control was given, invalid when none.
QColor ColorRecordado(const QObject* control);
