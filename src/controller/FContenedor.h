#pragma once
// The record file container: a standard ZIP archive (deflate, strongest
// level) holding the table files of one record folder at its root.

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>
#include <QtGlobal>

// What extraction accepts. A record holds a few dozen table files of a few
// megabytes at most; the limits leave ample room for that while refusing an
// archive built to fill the disk or the folder.
namespace limites_contenedor {
inline constexpr qint64 kMaximoEntradas = 1024;
inline constexpr qint64 kMaximoBytesPorEntrada = qint64(1) << 30;  // 1 GiB
inline constexpr qint64 kMaximoBytesTotales = qint64(2) << 30;     // 2 GiB
}  // namespace limites_contenedor

// Writes into the record file every file that matches the mask (a folder
// plus "/*.nx1", or plus "/*.*" for every file), each as an entry at the
// archive root. The record file is replaced whole, and only once the new
// archive is complete on disk: a failure leaves the previous file untouched.
// Any failure raises EError "La operación de compresión no pudo ser
// completada. Por favor vuelva a intentarla.".
void cfComprimir(const QString& mascara, const QString& archivo);

// The same for entries whose content may be made while the archive is
// prepared: each entry is named after its file and holds the file's bytes,
// or those `preparar` hands to the function it gets (run on a worker
// thread, one entry per core at a time). `alTerminar` runs on the calling thread for each entry in order,
// once it is compressed, with the reason it failed (empty when it did not);
// an exception from it ends the operation with that exception. Without
// `alTerminar` a failed entry ends it with the compression message. Either
// way the record file is left as it was.
// Both compress the files on every core, each entry deflated on its own.
struct TEntradaPreparada {
    QString ruta;
    std::function<void(const std::function<void(const char* bytes, std::size_t largo)>& usar)> preparar;
    std::function<void(const QString& fallo)> alTerminar;
    // The content is made in memory and no file holds it (`ruta` only names
    // the entry): it is dated now, with the permissions of a new file.
    bool sinArchivo = false;
};
void cfComprimirPreparado(const std::vector<TEntradaPreparada>& entradas, const QString& archivo);

// Extracts every entry of the record file into the destination folder
// (created when missing), replacing files of the same name, read-only ones
// included. The archive is checked before anything reaches the destination:
// entries with a folder part, "..", an absolute or drive name, links and
// other non-regular entries, duplicate names, encrypted entries and sizes
// past the limits above are refused, and every entry must pass its CRC
// check. Any failure leaves the destination as it was and raises EError:
// for an archive that can never be extracted (damaged, refused entries) a
// message that says the file is damaged, naming the file but no folder;
// otherwise "La operación de descompresión no pudo ser completada. Por favor
// vuelva a intentarla.".
void cfDescomprimir(const QString& archivo, const QString& destino);
