#pragma once
// The open-record state of the main window and the ways the record flows
// report to it: status text, busy cursor, quick-help tips and the start of
// the conversion wizard. Every report is optional; an empty one does nothing.

#include <QString>
#include <functional>

enum class TModoFicha {
    Sistema,   // the system record is shown; every change is written at once
    Generada,  // a record file is shown; changes reach the file on saving
};

struct TFichaAbierta {
    TModoFicha Modo = TModoFicha::Sistema;
    QString ArchivoFicha;    // the record file shown in generated mode
    QString CarpetaTrabajo;  // the folder it was extracted into
    bool Modificado = false;
};

struct TAvisosFicha {
    // The status-bar text; "Listo" when an operation ends.
    std::function<void(const QString& texto)> Estado;
    // The hourglass cursor on (true) and off (false).
    std::function<void(bool ocupado)> Ocupado;
    // A quick-help tip: its name (for the "do not show again" setting),
    // title and text.
    std::function<void(const QString& nombre, const QString& titulo, const QString& texto)> AyudaRapida;
    // The user chose to convert a record of the previous version.
    std::function<void(const QString& archivo)> AsistenteConversion;
};

// Shows the busy cursor and a status text for the lifetime of the object;
// ends with the normal cursor and "Listo", also when the operation fails.
class TOperacionEnCurso {
public:
    TOperacionEnCurso(const TAvisosFicha& avisos, const QString& estado);
    ~TOperacionEnCurso();
    TOperacionEnCurso(const TOperacionEnCurso&) = delete;
    TOperacionEnCurso& operator=(const TOperacionEnCurso&) = delete;

private:
    const TAvisosFicha& avisos_;
};
