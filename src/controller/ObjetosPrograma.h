#pragma once
// The objects the controller keeps for the whole run. They are created
// before the start-up sequence, in a fixed order that the debug log shows,
// and released when the run ends.

#include "settings_store.h"

#include <QObject>
#include <functional>
#include <memory>

// The balloon-hint popup is a window, and the controller links no GUI code:
// the GUI program hands in how to make it. A headless run has none.
using TFabricaAyudaEmergente = std::function<std::unique_ptr<QObject>()>;

class TObjetosPrograma {
public:
    // Without a store, the current user's store is used.
    explicit TObjetosPrograma(TFabricaAyudaEmergente fabricaAyuda = {},
                              std::unique_ptr<SettingsStore> configuracion = {});
    ~TObjetosPrograma();
    TObjetosPrograma(const TObjetosPrograma&) = delete;
    TObjetosPrograma& operator=(const TObjetosPrograma&) = delete;

    // The objects of the current run; nullptr outside one.
    static TObjetosPrograma* Actuales();

    SettingsStore& Configuracion() { return *configuracion_; }
    QObject* AyudaEmergente() const { return ayudaEmergente_.get(); }

private:
    std::unique_ptr<QObject> ayudaEmergente_;
    std::unique_ptr<SettingsStore> configuracion_;
};

// The settings store of the current run. Calling it outside a run is a
// programming error (std::logic_error).
SettingsStore& cfConfiguracion();
