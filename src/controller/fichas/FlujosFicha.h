#pragma once
// The flows that move the main window between the system record ("Ficha
// del Sistema") and record files: new blank record, open (from the command,
// or named on the command line), save, close, exit and import. They ask the
// user only through the message seam and report status, cursor and tips
// through TAvisosFicha; the window calls them from its commands.
//
// Every command answers true when it did its work and false when the user
// declined or cancelled, or when it does not apply in the current mode. A
// failure that has been told to the user ends with ESilentAbort: the open
// and import messages, and any failure to write or read a record file
// (shown with its own message). Engine errors go on to the caller (the
// application's handler shows them). Either way the record that was shown
// is connected again wherever that is possible.

#include "FichaAbierta.h"
#include "user_interaction.h"

#include <QString>

class TdmQuillane;

class TFlujosFicha {
public:
    explicit TFlujosFicha(TdmQuillane& modulo, TAvisosFicha avisos = {});

    const TFichaAbierta& Ficha() const { return ficha_; }
    TdmQuillane& Modulo() const { return modulo_; }
    // The form reported a change of data.
    void MarcarModificada() { ficha_.Modificado = true; }

    // New blank record (system mode): replaces the system record with the
    // blank-record archive after a warning.
    bool NuevaFicha();

    // Open: the open dialog, then AbrirArchivo.
    bool Abrir();
    // Opens the record file in a new working folder. A file that cannot be
    // read or fails its integrity check gives E1, a folder the engine cannot
    // use gives E2; either way the previous record stays current.
    bool AbrirArchivo(const QString& archivo);
    // The record file named on the command line, while the window is
    // created: no dialog, no tip. On failure the message is shown, the
    // system record is current and the answer is false.
    bool AbrirAlIniciar(const QString& archivo);

    // Opens a working folder left by a run that ended without closing it
    // (TRecuperacionFichas) as the record file it came from, modified. A
    // folder the engine cannot use gives E2, and the previous record stays.
    bool Recuperar(const QString& carpeta, const QString& archivo);

    // Save (generated mode): the working folder into the record file.
    bool Guardar();
    // Close (generated mode): asks about unsaved changes, then shows the
    // system record again.
    bool Cerrar();
    // The main window is about to close. False: it stays open (the user
    // said no or cancelled). True: any save asked for is done and the record
    // is disconnected in generated mode.
    bool ConfirmarSalida();

    // Import (system mode): the open dialog, then ImportarArchivo.
    bool Importar();
    // Replaces the system record with the record file, keeping a backup
    // archive of the previous one beside the program.
    bool ImportarArchivo(const QString& archivo);

    // The open dialog of record files, also used by the optimisation window.
    static FileDialogRequest DialogoAbrir();

private:
    enum class TResultadoCarga { Cargada, ArchivoInvalido, CarpetaInvalida };

    TResultadoCarga cargar(const QString& archivo);
    bool ofrecerConversion(const QString& archivo);
    MessageButton preguntarGuardar();
    void guardarFicha();
    void reconectar(const QString& carpeta) noexcept;
    void mostrarAyuda(const QString& nombre, const QString& titulo, const QString& texto) const;

    TdmQuillane& modulo_;
    TAvisosFicha avisos_;
    TFichaAbierta ficha_;
};
