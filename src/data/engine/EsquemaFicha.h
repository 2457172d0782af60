#pragma once
// The tables of a teacher's record: every table, column, type and length
// in one place. The same definitions create a record folder from nothing
// (the blank-record archive is built from it) and tell the rest of the
// system the type and size of each column.
//
// Storage rules of every table file "<Tabla>.nx1":
//  - key "id<Tabla>" INTEGER PRIMARY KEY AUTOINCREMENT (an identity that
//    is never reused);
//  - Booleans as 0/1, dates as "YYYY-MM-DD" text, texts as UTF-8;
//  - CHECK constraints refuse an over-long text (length in characters), a
//    Boolean other than 0/1 and a date not written as "YYYY-MM-DD", so a
//    wrong value is refused by the engine instead of stored or truncated.

#include <QString>
#include <QStringList>
#include <vector>

enum class TipoColumna { Entero, Texto, Booleano, Fecha };

struct DefinicionColumna {
    QString nombre;
    TipoColumna tipo;
    int longitud = 0;  // characters, texts only
};

enum class ClaseTabla {
    Ficha,       // the teacher's own data
    Referencia,  // reference lists, read only, delivered with the blank record
};

struct DefinicionTabla {
    QString nombre;
    ClaseTabla clase;
    // Every column in the table's order, the key "id" + nombre first.
    std::vector<DefinicionColumna> columnas;
    // Columns with an index of their own (the links detail queries filter by).
    QStringList indices;

    const QString& clave() const { return columnas.front().nombre; }
};

// The 26 tables of a record.
const std::vector<DefinicionTabla>& tablasDeFicha();
// The definition of a table by name (letter case ignored); null if none.
const DefinicionTabla* buscarTablaDeFicha(QStringView nombre);
// The definition of a column (the key included); null if none.
const DefinicionColumna* buscarColumnaDeFicha(QStringView tabla, QStringView columna);

// SQL that creates a table and its indexes inside its own file.
QStringList sentenciasCrearTabla(const DefinicionTabla& tabla);

// Creates a complete, empty record folder: the folder itself if missing and
// one table file per table. Refuses (EnxDatabaseError) a folder that
// already holds any of the table files, and leaves nothing half made.
void crearCarpetaDeFicha(const QString& carpeta);

// The rule of the record's table list: leaves out names that begin with
// "_" and the integrity file "CheckSum" in any letter case.
bool esTablaDeFicha(const QString& nombre);
QStringList filtrarTablasDeFicha(const QStringList& nombres);
