#pragma once
// Read-only access to a TinyDB 2.0 database file (".tdb"), the single-file
// embedded database that records of the previous version were kept in.
//
// Layout of the file, little-endian throughout (sizes in bytes):
//   file header      12  "TinyDB\0" and the format version "2.0"
//   extra data     2305  comments and user data (not used here)
//   options         472  Blob compression flag and algorithm, encryption flag...
//   table directory 1032 table count and the offset of each table header
//   per table: a header of 4821 bytes (name, record-table offset, record
//   total, field table of 96 entries, index table of 8 entries), a chain of
//   record-table blocks (next-block offset, then up to 1024 entries of
//   data offset + delete mark) and fixed-size record data. Text fields hold
//   a zero-terminated Windows-1252 string; memo and blob fields hold a
//   20-byte header that points at their data, which may be compressed with
//   zlib (a 4-byte original size first; a negative size marks stored data).
//
// The whole file is read into memory once; every offset and size read from
// it is checked before use, so a damaged file is refused with a TinyDbError
// and never read out of bounds. Encrypted files and other format versions
// are refused as well.
//
// Null values. The format has no null marks: a field reads as null when it
// holds the engine's empty value, an empty text or memo or a date of day 0.

#include "errors.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TinyDbError : public EError {
public:
    using EError::EError;
};

// The engine's field types, numbered as the file stores them.
enum class TinyDbFieldType : quint8 {
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    Date = 9,
    Time = 10,
    DateTime = 11,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
    Graphic = 17,
    FormattedMemo = 18,
    FixedChar = 23,
    LargeInt = 25,
};

struct TinyDbField {
    QString name;
    TinyDbFieldType type = TinyDbFieldType::String;
    int declaredSize = 0;  // characters of a text field
    int offset = 0;        // within the record data
    int diskSize = 0;      // bytes within the record data
    bool processed = true; // false: stored as is, never compressed
    QString typeName() const;
};

class TinyDbFile;

// One table of an open file: its fields and its live rows in stored order,
// with a cursor. Field values are read from the current row.
class TinyDbTable {
public:
    const QString& name() const { return name_; }
    const std::vector<TinyDbField>& fields() const { return fields_; }
    const TinyDbField* findField(const QString& name) const;  // letter case ignored
    bool hasField(const QString& name) const { return findField(name) != nullptr; }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int deletedCount() const { return deleted_; }
    // The cursor: first() and next() move it, atEnd() is true past the last row.
    void first() { current_ = 0; }
    void next() { if (current_ < rowCount()) ++current_; }
    bool atEnd() const { return current_ >= rowCount(); }
    void moveTo(int row);

    // Values of the current row. Unknown fields raise TinyDbError.
    bool isNull(const QString& field) const;
    QString asText(const QString& field) const;    // numbers as decimal text, dates as dd/MM/yyyy
    qint64 asInteger(const QString& field) const;  // 0 when null or not a number
    bool asBoolean(const QString& field) const;
    QDate asDate(const QString& field) const;      // invalid when null

private:
    friend class TinyDbFile;
    const TinyDbField& field(const QString& name) const;
    const char* rowData(const TinyDbField& field) const;
    QByteArray blobData(const TinyDbField& field) const;
    QString textOf(const TinyDbField& field) const;

    const TinyDbFile* file_ = nullptr;
    QString name_;
    std::vector<TinyDbField> fields_;
    std::vector<qint64> rows_;  // data offset of each live row
    int deleted_ = 0;
    int current_ = 0;
};

class TinyDbFile {
public:
    // Reads and checks the file; TinyDbError (Spanish message) when it cannot
    // be read or is not a readable TinyDB 2.0 database.
    static TinyDbFile open(const QString& path);
    // The same over bytes already in memory; `name` names them in messages.
    static TinyDbFile fromBytes(QByteArray bytes, const QString& name);

    QStringList tableNames() const;
    bool hasTable(const QString& name) const;  // letter case ignored
    // The table with its rows, cursor on the first; TinyDbError when absent
    // or damaged.
    TinyDbTable table(const QString& name) const;

    bool blobsCompressed() const { return compressed_; }
    const QString& fileName() const { return name_; }

    // Largest file and largest single Blob value the reader accepts.
    static constexpr qint64 kMaxFileSize = 512LL * 1024 * 1024;
    static constexpr qint64 kMaxBlobSize = 64LL * 1024 * 1024;

private:
    friend class TinyDbTable;
    struct TableEntry {
        QString name;
        qint64 headerOffset = 0;
    };

    TinyDbFile() = default;
    void parse();
    [[noreturn]] void damaged() const;
    void need(qint64 offset, qint64 size) const;  // damaged() unless inside the file
    qint32 int32At(qint64 offset) const;
    quint8 byteAt(qint64 offset) const;
    QString fixedName(qint64 offset, int size) const;
    TinyDbTable readTable(const TableEntry& entry) const;
    QByteArray inflateBlob(const QByteArray& stored) const;

    QByteArray bytes_;
    QString name_;
    bool compressed_ = false;
    std::vector<TableEntry> tables_;
};

// Windows-1252 bytes to Unicode (the 2002 program's code page).
QString decodeWindows1252(const char* data, int size);
// Unicode to Windows-1252; characters outside the code page become '?'.
QByteArray encodeWindows1252(const QString& text);
