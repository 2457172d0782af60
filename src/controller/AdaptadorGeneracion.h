#pragma once
// The Qt program's face of the generation code that runs without Qt
// (src/generacion): paths as the system names them, progress, the debug log
// and messages through the program's own channels, and failures as the
// program's exceptions.

#include "FControlador.h"
#include "GeneracionFicha.h"

#include <QString>

#include <string>

// A path as the system names it (UTF-8 on this platform).
std::string rutaNativa(const QString& ruta);

// Progress through cfInformarProgreso, log lines through cfRegistrar,
// errors through showMessage, the window painted while the workers compress.
TAvisosGeneracion avisosDelPrograma(const TProgreso& progreso);

// Runs `paso`, turning EFalloGeneracion into EError (EnxDatabaseError when
// it carries the engine's code) and EGeneracionAbandonada into ESilentAbort.
void conFallosDelPrograma(const std::function<void()>& paso);
