#pragma once
// The headless program's commands. Each command lives in a file of its own
// (comando_<nombre>.cpp) and is listed once in the table of comandos.cpp.

#include "SalidaCli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>


struct TConsolaCli {
    QTextStream& salida;
    QTextStream& errores;
    // Progress lines go to standard error only when a person watches it.
    bool mostrarProgreso = false;
};

struct TComandoCli {
    QString Nombre;       // as typed: "--version", "generar"...
    QString Argumentos;   // shown after the name in the usage, e.g. "<archivo.ql06>"
    QString Descripcion;  // one line
    // The arguments after the name. Failures are thrown: EError (failed),
    // EUsoIncorrecto (wrong arguments).
    std::function<TSalidaCli(const QStringList& argumentos, TConsolaCli& consola)> Ejecutar;
};

// Wrong arguments for a command; the message says what is wrong.
class EUsoIncorrecto : public std::exception {
public:
    explicit EUsoIncorrecto(QString mensaje) : mensaje_(std::move(mensaje)) {}
    const QString& mensaje() const noexcept { return mensaje_; }
    const char* what() const noexcept override { return "wrong usage"; }

private:
    QString mensaje_;
};

// Every command, in the order the usage lists them.
const std::vector<TComandoCli>& ComandosCli();
QString UsoCli(const std::vector<TComandoCli>& comandos = ComandosCli());

// Runs the command the arguments name (without the program's own name);
// no arguments mean "--ayuda". Returns the exit status.
int EjecutarCli(const QStringList& argumentos, TConsolaCli& consola,
                const std::vector<TComandoCli>& comandos = ComandosCli());

// A whole console program around a table of commands: answers to the
// user's questions on standard error, the command run, and output that
// never reached its file (a full disk, a closed pipe) reported as a failure
// whatever the command said. Returns the exit status.
int EjecutarProgramaCli(const QStringList& argumentos, bool mostrarProgreso,
                        const std::vector<TComandoCli>& comandos = ComandosCli());

// The commands; one file each.
TComandoCli ComandoVersion();
TComandoCli ComandoAyuda();
TComandoCli ComandoFormulario();
TComandoCli ComandoNueva();
TComandoCli ComandoVerificar();
TComandoCli ComandoTablas();
TComandoCli ComandoExportar();
TComandoCli ComandoOptimizar();
TComandoCli ComandoGenerar();
TComandoCli ComandoImportar();
TComandoCli ComandoConvertir();
TComandoCli ComandoTdb();
TComandoCli ComandoRequeridos();
// Runs the printing program installed beside quillane-cli, which has the
// GUI application that lays the record out (src/cli/impresion).
TComandoCli ComandoImprimir();
