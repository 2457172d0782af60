#pragma once
// A small writer of TinyDB 2.0 files, the layout that tinydb_file.h reads,
// for test fixtures and benchmarks: tables with their fields, rows (deleted
// ones keep their place with the delete mark), Blob and memo values stored
// behind their 20-byte headers, compressed with zlib when asked.
//
// Values: a null QVariant leaves the field's bytes at zero (the engine's
// empty value); QString for texts and memos, integers, bool and QDate.

#include "tinydb_file.h"

#include <QByteArray>
#include <QVariant>
#include <vector>

struct TinyDbFieldSpec {
    QString name;
    TinyDbFieldType type = TinyDbFieldType::String;
    int size = 0;  // characters of a text field
};

struct TinyDbTableSpec {
    struct Row {
        QVariantList values;
        bool deleted = false;
    };
    QString name;
    std::vector<TinyDbFieldSpec> fields;
    std::vector<Row> rows;

    explicit TinyDbTableSpec(QString tableName = {}) : name(std::move(tableName)) {}
    TinyDbTableSpec& field(const QString& fieldName, TinyDbFieldType type, int size = 0)
    {
        fields.push_back({fieldName, type, size});
        return *this;
    }
    TinyDbTableSpec& row(QVariantList values, bool deleted = false)
    {
        rows.push_back({std::move(values), deleted});
        return *this;
    }
};

struct TinyDbWriterOptions {
    bool compressBlobs = true;
    bool encrypted = false;
    QByteArray version = "2.0";
    QByteArray compressAlgorithm = "ZLIB";
};

// Where the writer put things, for tests that damage a file on purpose.
struct TinyDbLayout {
    std::vector<qint64> tableHeaders;
    std::vector<qint64> recordTables;           // first block of each table
    std::vector<std::vector<qint64>> rowData;   // per table, per row
    std::vector<qint64> blobs;                  // every stored Blob value
};

QByteArray writeTinyDb(const std::vector<TinyDbTableSpec>& tables, const TinyDbWriterOptions& options = {},
                       TinyDbLayout* layout = nullptr);

// Fixed offsets of the layout.
namespace tinydb_layout {
constexpr qint64 kVersion = 7;
constexpr qint64 kOptions = 2317;
constexpr qint64 kEncryptFlag = kOptions + 35;
constexpr qint64 kCompressAlgorithm = kOptions + 2;
constexpr qint64 kDirectory = 2789;
constexpr qint64 kFieldCount = 45;        // within a table header
constexpr qint64 kFieldTable = 49;
constexpr qint64 kFieldEntrySize = 43;
constexpr qint64 kRecordTotal = 37;
constexpr qint64 kRecordTableOffset = 33;
}  // namespace tinydb_layout

void putInt32(QByteArray& bytes, qint64 offset, qint32 value);
