#pragma once
// Generation of a record file from a record folder, without Qt: each table
// file compacted in memory (the folder is only read), the integrity code
// made from the compacted teacher table, every entry deflated once on every
// core and the archive written whole. The window program (through
// FGeneracion) and `quillane-cli generar` both run it. Paths and texts are
// UTF-8.

#include <cstdint>
#include <functional>
#include <string>

// What a generation tells its caller as it goes; every member is optional.
struct TAvisosGeneracion {
    // A step done: percentage and message.
    std::function<void(int porcentaje, const std::string& mensaje)> progreso;
    // A line for the debug log.
    std::function<void(const std::string& linea)> registrar;
    // Shows the user an error (title "Error") before the operation ends
    // with EGeneracionAbandonada.
    std::function<void(const std::string& texto)> mostrarError;
    // Runs now and then while the workers compress.
    std::function<void()> alEsperar;
};

// The integrity code of a teacher table file of that many bytes: 8
// upper-case hexadecimal digits.
std::string codigoIntegridad(std::int64_t tamanioDocentes);

// The file of that name in the folder. Table names ignore letter case, so a
// record zipped as "DOCENTES.NX1" holds its teacher table all the same.
std::string rutaEnCarpeta(const std::string& carpeta, const std::string& nombre);

// Writes the folder's integrity code into its "CheckSum.nx1" (a file that
// already holds it is left as it is) and returns it. EFalloGeneracion when
// "Docentes.nx1" is missing or the file cannot be written.
std::string generarCheckSum(const std::string& carpeta, const TAvisosGeneracion& avisos = {});

// The rule of the record's table list: leaves out names that begin with
// "_" and the integrity file "CheckSum" in any letter case.
bool esNombreDeTablaDeFicha(const std::string& nombre);

// Whether a crash left work half done in the folder's table files: a
// table's journal or WAL, or a super-journal of the folder's connection
// beside it. Connecting the folder (the database engine) finishes or undoes
// it; generation must not start before.
bool quedoTrabajoDeUnaCaida(const std::string& carpeta);

// Compresses the closed, signed record folder's table files into the record
// file `archivo`, each compacted in memory. Progress 30 to 50, one step per
// table as it is done ("Optimizando segmento i de n..."), then 50. A table
// that cannot be compacted is shown through `mostrarError`, then ends the
// operation (EGeneracionAbandonada); other failures are EFalloGeneracion.
// The record file is left as it was on any failure.
void generarFichaCompactada(const std::string& origen, const std::string& archivo, const TAvisosGeneracion& avisos);

// The whole generation from a folder no process has open: the folder locked
// for the whole operation (EFalloGeneracion with the engine's code 10018
// when a process has it, or when it does not exist), its integrity code
// written, then generarFichaCompactada. Progress 0, 30, 30 to 50, 60, 100
// and 100 ("Guardando y eliminando archivos temporales..."). Work a crash
// left half done must have been undone first (quedoTrabajoDeUnaCaida).
void generarFichaDeCarpeta(const std::string& carpeta, const std::string& archivo, const TAvisosGeneracion& avisos);
