#pragma once
// Writes a record file: a ZIP archive whose entries are deflated at the
// strongest level on every core (TCompresorEntradas), laid out in memory
// and written whole through ArchivoAtomico, so that the previous file
// survives any failure. Without Qt; paths and messages are UTF-8.

#include "CompresorEntradas.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct TEntradaZip {
    std::string ruta;              // names the entry (its last part)
    TPrepararContenido preparar;   // when set, the content (else the file's)
    // Runs on the calling thread for each entry in order, once compressed,
    // with the reason it failed (empty when it did not); an exception from
    // it ends the operation with that exception. Without it a failed entry
    // ends the operation with EFalloZip.
    std::function<void(const std::string& fallo)> alTerminar;
    // The content is made in memory and no file holds it: the entry is
    // dated now, with the permissions of a new file.
    bool sinArchivo = false;
};

// Why an archive could not be written, for the debug log.
class EFalloZip : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the entries, in their order, into the archive `destino`.
// `alEsperar` runs now and then while the workers compress (the window
// program keeps painting through it).
void escribirArchivoZip(const std::vector<TEntradaZip>& entradas, const std::string& destino,
                        const std::function<void()>& alEsperar = {});
