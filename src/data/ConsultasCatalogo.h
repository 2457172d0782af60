#pragma once
// The record queries of the data module as plain data: for each memory query
// its name, data source, master link, identity field, statements and fields.
// The data module builds its components from this catalogue, in this order;
// tests and tools read it to know what every query reads and writes.
//
// Statements are written in SQLite's dialect and keep the layout the memory
// query relies on: "SELECT", one line per column, "FROM", the base table,
// one line per join, then "WHERE" and one condition per line with the
// master condition last; write statements name their table on their first
// line and take one assignment or value per line.

#include <QString>
#include <QStringList>
#include <vector>

enum class TipoCampo { Entero, Texto, Booleano, Fecha };

struct DefinicionCampo {
    QString nombre;
    TipoCampo tipo = TipoCampo::Entero;
    int tamanio = 0;             // characters, texts only
    bool calculado = false;      // computed by the SELECT (not a table column)
    bool soloMemoria = false;    // no statement reads or writes it
    QString valorPorDefecto;     // default expression, empty when none
};

struct DefinicionConsulta {
    QString nombre;          // "nxq" + name
    QString fuenteDatos;     // "nds" + name
    QString maestro;         // master data source, empty when none
    QString camposMaestro;   // master key field(s)
    QString campoIdentidad;  // empty for the read-only lists
    bool activarMaestro = true;
    QStringList sql;
    QStringList sqlUpdate;
    QStringList sqlInsert;
    QStringList sqlDelete;
    std::vector<DefinicionCampo> campos;

    const DefinicionCampo* campo(const QString& nombreCampo) const;
    // Fields whose value one of the write statements sends to the table.
    QStringList camposEscritos(const QStringList& sentencia) const;
};

// Every memory query of the data module, in creation order.
const std::vector<DefinicionConsulta>& catalogoConsultas();
const DefinicionConsulta* buscarDefinicionConsulta(const QString& nombre);

// The highest-degree query: a plain engine query, not a memory query. Its one
// parameter, idDocentes, is used twice.
QStringList sqlTituloMaximoTexto();

// The five post queries that carry the in-memory review field REVISADO.
QStringList consultasConRevision();
