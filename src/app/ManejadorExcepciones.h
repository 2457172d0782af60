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
// Every command slot wraps its work in it: an exception that unwinds through
// Qt's own frames skips their clean-up (the toolkit is built without it), so
// the application object's catch is only the safety net for what a command
// forgot.
bool EjecutarComando(const std::function<void()>& comando) noexcept;
