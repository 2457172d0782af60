#pragma once
// The two forms of `quillane-cli exportar`, written as the rows arrive:
// nothing but the row being written and a small output buffer is held, so
// memory does not grow with the record.
//
// JSON: one document {"consultas": {...}, "tablas": {...}}, each list an
// array of row objects, laid out as QJsonDocument's indented form lays out
// the same document (keys in order, four blanks per level, texts escaped
// the same way), so the document reads the same as it always has.
// CSV: one file per list, "<lista>.csv", header line and rows ended by
// "\r\n", each file replaced whole once complete.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class AtomicFile;

// One value of an exported row. Texts are UTF-8 bytes owned by the caller
// for the duration of the call that hands them over.
struct TValorExportado {
    enum Clase { Nulo, Logico, Entero, Real, Texto };
    Clase clase = Nulo;
    qint64 entero = 0;  // Logico: 0 or 1
    double real = 0;
    std::string_view texto;
};

class TEscritorExportacion {
public:
    virtual ~TEscritorExportacion() = default;
    // "consultas", then "tablas", in that order (JSON keys go in order).
    virtual void iniciarSeccion(const QString& nombre) = 0;
    virtual void iniciarLista(const QString& nombre, const QStringList& columnas) = 0;
    virtual void escribirFila(const std::vector<TValorExportado>& valores) = 0;
    virtual void terminarLista() = 0;
    virtual void terminarSeccion() = 0;
    virtual void terminar() = 0;
};

// Bytes of the JSON document go to `destino` in blocks.
std::unique_ptr<TEscritorExportacion> EscritorJson(std::function<void(const QByteArray&)> destino);
// One CSV file per list in `carpeta` (which exists).
std::unique_ptr<TEscritorExportacion> EscritorCsv(const QString& carpeta);
