#pragma once
// The application's exception handler. Every failure that leaves a window
// event (through TAplicacionQuillane::notify) or a command (through
// EjecutarComando) ends here: it is written to the debug log, and by its
// class the user sees the error window, a message, or nothing.

#include <QString>
#include <exception>
#include <functional>

// How the handler shows the error window; true when the user chose to go on.
using TMostrarVentanaError = std::function<bool(const QString& descripcion, const QString& tipoError)>;

// Replaces the error window (tests); an empty function restores it.
void EstablecerVentanaError(TMostrarVentanaError mostrar);

// Handles one failure. Never raises.
void ManejarExcepcion(std::exception_ptr error) noexcept;

// Runs a command; a failure goes to the handler. False when it failed.
bool EjecutarComando(const std::function<void()>& comando) noexcept;
