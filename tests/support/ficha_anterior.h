#pragma once
// A 2002 record for the conversion tests and benchmarks: every old table with
// the fields the old program declared, rows given by field name.

#include "tinydb_writer.h"

#include <QString>
#include <QVariantMap>
#include <map>
#include <vector>

class FichaAnterior {
public:
    // Every table, with one teacher row and no other rows.
    FichaAnterior();

    QVariantMap& docente() { return filas_[QStringLiteral("QDocentes")].front(); }
    FichaAnterior& agregar(const QString& tabla, QVariantMap fila, bool borrada = false);
    void quitarTabla(const QString& tabla) { sinTabla_ << tabla; }
    int filas(const QString& tabla) const;

    QByteArray bytes(const TinyDbWriterOptions& opciones = {}) const;
    void guardar(const QString& ruta) const;

    // One row in every table with the values the tests check.
    static FichaAnterior completa();

private:
    std::map<QString, std::vector<QVariantMap>> filas_;
    std::map<QString, std::vector<bool>> borradas_;
    QStringList sinTabla_;
};

// The old tables and their fields, in the old program's order.
std::vector<TinyDbTableSpec> tablasAnteriores();
