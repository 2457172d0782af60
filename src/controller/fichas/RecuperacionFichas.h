#pragma once
// Recovery after a crash. A run that ends without closing leaves the working
// folders of the record files it opened under "Temporales", with the note
// that names each one's record file beside it (cfNotaDeOrigen). At the next
// start the folders that no running copy holds (the engine's folder lock)
// are offered one by one, newest first: recovering opens one as the record
// file it came from, marked modified, and the rest wait for the next start;
// discarding removes the folder and its note.

#include <QDateTime>
#include <QString>
#include <vector>

class TFlujosFicha;

struct TFichaRecuperable {
    QString carpeta;  // the working folder
    QString archivo;  // the record file it was extracted from
    QDateTime modificada;
};

class TRecuperacionFichas {
public:
    explicit TRecuperacionFichas(TFlujosFicha& flujos) : flujos_(flujos) {}

    // The working folders left by earlier runs, newest first.
    static std::vector<TFichaRecuperable> Buscar();
    // Removes a folder and what its run left beside it (note, lock, engine files).
    static void Descartar(const TFichaRecuperable& ficha);
    // The question, for each folder: Yes recovers it, No discards it,
    // Cancel leaves it for the next start. True when one was recovered.
    bool Ofrecer();

private:
    TFlujosFicha& flujos_;
};

// The one call of the start-up, once the system record is open and before
// the main window is made: nothing is offered when a record file was named
// on the command line (it is what the user asked to see).
bool OfrecerRecuperacion(TFlujosFicha* flujos, const QString& archivoLineaComandos);
