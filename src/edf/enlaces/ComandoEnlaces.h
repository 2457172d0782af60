#pragma once
// The command-line check of a form definition against the data module:
//
//   formulario ARCHIVO.edf --enlaces [--cobertura]
//   formulario ARCHIVO.edf --cobertura
//
// --enlaces resolves every name of every item (VerificacionNombres) and
// checks the identifiers and modal points the main window relies on
// (VerificacionEventos): one line per problem, "Línea N: ...", in line
// order. --cobertura lists the columns the teacher writes that no control
// binds (CoberturaEnlaces), one line each.
//
// Answers 0 when everything is in order, 1 when the file cannot be read or
// there is any problem, 2 for wrong arguments.

#include <QStringList>
#include <QTextStream>

// True when the arguments ask for this check rather than the plain report.
bool PideVerificacionEnlaces(const QStringList& argumentos);

// argumentos: what follows the command's name.
int EjecutarComandoEnlaces(const QStringList& argumentos, QTextStream& salida, QTextStream& error);
