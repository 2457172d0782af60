#pragma once
// What the controller offers the start-up of the program: the single-copy
// guard, the installation check and its error messages, and the request to
// terminate that a fatal error leaves for start-up to read.

#include <QString>

// The name under which the running copy marks itself.
inline const QString kNombreInstanciaUnica = QStringLiteral("ZireZuzuz");

// True when another live copy of this installation (any user) holds
// `nombre`; otherwise this copy takes it and keeps it until the process
// ends. The lock file lies in the data folder.
bool cfInstanciaActiva(const QString& nombre);

// On the first start of an installed program, makes the user's system
// record from the installed blank record. Does nothing when the data folder
// is the program folder or the record is already there. Raises EError when
// the record cannot be made.
void cfPrepararFichaDelSistema();

// Checks that the installation is complete: the system record in the data
// folder, the program files in the program folder. Every
// check runs even when an earlier one failed; a missing required entry is
// fatal (see cfMostrarError), a missing help file only warns.
void cfComprobarIntegridad();

// Tells the user of an error. Fatal: caption "Error fatal", and the program
// is told to terminate (the call returns; callers read
// cfTerminacionSolicitada). Otherwise a warning.
void cfMostrarError(const QString& mensaje, bool fatal);

// The request to terminate left by a fatal error.
bool cfTerminacionSolicitada();
void cfSolicitarTerminacion();
// Clears the request (a new run in the same process, as tests do).
void cfAnularTerminacion();
