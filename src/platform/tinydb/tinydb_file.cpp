/*
 * Reads a TinyDB 2.0 file wholly into memory and serves its tables row by row. open or fromBytes
 * check the signature, version, options and table directory once. table() then reads a table's
 * field list and walks its chained record blocks, keeping only the data offsets of live rows. A
 * TinyDbTable holds a pointer to its TinyDbFile and reads values straight from that file's bytes,
 * so the file must stay where it is while its tables are used. Every offset taken from the file is
 * checked with need(), and a failed check throws TinyDbError through damaged().
 */
#include "tinydb_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace {

// Fixed sizes and offsets of the file layout (see the header).
constexpr qint64 kFileHeaderSize = 12;
// The signature and the version together fill the 12-byte file header (7 + 5).
constexpr qint64 kSignatureSize = 7;
constexpr qint64 kVersionSize = 5;
constexpr qint64 kExtraDataSize = 2305;
// The options block starts after the file header and the extra data, at 12 + 2305 = 2317.
constexpr qint64 kOptionsOffset = kFileHeaderSize + kExtraDataSize;
constexpr qint64 kOptionsSize = 472;
// These are byte offsets inside the options block, not file offsets. parse adds kOptionsOffset to
// them.
constexpr qint64 kCompressFlag = 0;
constexpr qint64 kCompressAlgorithm = 2;
constexpr qint64 kEncryptFlag = 35;
constexpr int kAlgorithmNameSize = 33;
// The directory starts at 2317 + 472 = 2789. No table header or row data may start before its end,
// at 2789 + 1032 = 3821.
constexpr qint64 kDirectoryOffset = kOptionsOffset + kOptionsSize;
constexpr qint64 kDirectorySize = 1032;
// The directory holds the table count and then a 4-byte header offset per table from byte 8 on: 8
// + 256 × 4 = 1032 bytes.
constexpr int kMaxTables = 256;

constexpr int kNameSize = 33;
constexpr qint64 kTableHeaderSize = 4821;
// These are offsets inside a table header.
constexpr qint64 kRecordTableOffset = 33;
constexpr qint64 kRecordTotal = 37;
constexpr qint64 kFieldCount = 45;
constexpr qint64 kFieldTable = 49;
constexpr int kMaxFields = 96;
// Field entries follow one another from offset 49 of the header. The largest table ends its field
// list at 49 + 96 × 43 = 4177, inside the 4821-byte header.
constexpr qint64 kFieldEntrySize = 43;
// These are offsets inside one field entry, after its 33-byte name.
constexpr qint64 kFieldType = 33;
constexpr qint64 kFieldSize = 34;
constexpr qint64 kFieldMode = 38;
constexpr int kMaxTextSize = 8192;

// Record entries come in blocks of up to 1024. Each block starts with the 4-byte offset of the
// next one, followed by 5-byte entries: a 4-byte data offset and a deleted flag.
constexpr int kRecordTableUnit = 1024;
constexpr qint64 kRecordEntrySize = 5;
// In the row, a blob field holds a header whose first 4 bytes are the data offset and whose next 4
// are the stored size.
constexpr int kBlobHeaderSize = 20;

// Day number of 30 December 1899 in the engine's calendar (day 1 is
// 1 January of year 1).
constexpr qint64 kDayOf1899 = 693594;
constexpr qint64 kMillisecondsPerDay = 86400000;

bool isBlobType(TinyDbFieldType type)
{
    switch (type) {
    case TinyDbFieldType::Blob:
    case TinyDbFieldType::Memo:
    case TinyDbFieldType::Graphic:
    case TinyDbFieldType::FormattedMemo:
        return true;
    default:
        return false;
    }
}

bool isTextType(TinyDbFieldType type)
{
    return type == TinyDbFieldType::String || type == TinyDbFieldType::FixedChar;
}

// Bytes a field takes in the record data; 0 for a type the engine does not have.
int diskSizeOf(TinyDbFieldType type, int declaredSize)
{
    // A text field takes one byte beyond its declared size, so a String of 30 takes 31 bytes.
    // Readers stop at the first zero byte within it.
    switch (type) {
    case TinyDbFieldType::String:
    case TinyDbFieldType::FixedChar:
        return declaredSize + 1;
    case TinyDbFieldType::SmallInt:
    case TinyDbFieldType::Word:
    case TinyDbFieldType::Boolean:
        return 2;
    case TinyDbFieldType::Integer:
    case TinyDbFieldType::AutoInc:
    case TinyDbFieldType::Date:
    case TinyDbFieldType::Time:
        return 4;
    case TinyDbFieldType::Float:
    case TinyDbFieldType::Currency:
    case TinyDbFieldType::DateTime:
    case TinyDbFieldType::LargeInt:
        return 8;
    case TinyDbFieldType::Blob:
    case TinyDbFieldType::Memo:
    case TinyDbFieldType::Graphic:
    case TinyDbFieldType::FormattedMemo:
        return kBlobHeaderSize;
    }
    // This is reached for a type byte outside the enumeration, because readTable casts the byte
    // straight to TinyDbFieldType and treats the 0 as damage.
    return 0;
}

// The characters 0x80 to 0x9F of Windows-1252; 0 where the code page has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QDate dateOfDay(qint64 day)
{
    // Day 693594 gives the base date itself, and 693595 the day after it.
    return QDate(1899, 12, 30).addDays(day - kDayOf1899);
}

}  // namespace

// Each byte becomes exactly one QChar. Bytes 0x80 to 0x9F with a table entry go through the table.
// Every other byte, the table's empty slots included, maps to the same code point.
QString decodeWindows1252(const char* data, int size)
{
    QString text;
    text.reserve(size);
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
            text.append(QChar(kHighControls[byte - 0x80]));
        else
            text.append(QChar(byte));
    }
    return text;
}

// Characters below 0x80 and from 0xA0 to 0xFF map to their own byte. Others are looked up in the
// table and become 0x80 plus their index. A character with no byte in the code page becomes '?',
// so encoding is not always reversible.
QByteArray encodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            byte = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i)
                if (kHighControls[i] == u && u != 0)
                    byte = static_cast<char>(0x80 + i);
        }
        bytes.append(byte);
    }
    return bytes;
}

QString TinyDbField::typeName() const
{
    switch (type) {
    // A text type includes its declared size, so a String of 40 is named "texto 40".
    case TinyDbFieldType::String: return QStringLiteral("texto %1").arg(declaredSize);
    case TinyDbFieldType::FixedChar: return QStringLiteral("texto fijo %1").arg(declaredSize);
    case TinyDbFieldType::SmallInt: return QStringLiteral("entero corto");
    case TinyDbFieldType::Word: return QStringLiteral("entero sin signo");
    case TinyDbFieldType::Integer: return QStringLiteral("entero");
    case TinyDbFieldType::LargeInt: return QStringLiteral("entero largo");
    case TinyDbFieldType::AutoInc: return QStringLiteral("autoincremental");
    case TinyDbFieldType::Boolean: return QStringLiteral("lógico");
    case TinyDbFieldType::Float: return QStringLiteral("real");
    case TinyDbFieldType::Currency: return QStringLiteral("moneda");
    case TinyDbFieldType::Date: return QStringLiteral("fecha");
    case TinyDbFieldType::Time: return QStringLiteral("hora");
    case TinyDbFieldType::DateTime: return QStringLiteral("fecha y hora");
    case TinyDbFieldType::Blob: return QStringLiteral("binario");
    case TinyDbFieldType::Memo: return QStringLiteral("memo");
    case TinyDbFieldType::Graphic: return QStringLiteral("imagen");
    case TinyDbFieldType::FormattedMemo: return QStringLiteral("memo con formato");
    }
    // A type byte outside the enumeration gives an empty name.
    return {};
}

// --- TinyDbFile ---

TinyDbFile TinyDbFile::open(const QString& path)
{
    // Only the file name, not the full path, goes into the error messages.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TinyDbError(QStringLiteral("No se pudo abrir el archivo %1.").arg(name));
    // The size is checked before readAll, so an oversized file is refused without being read.
    if (file.size() > kMaxFileSize)
        throw TinyDbError(QStringLiteral("El archivo %1 es demasiado grande para ser una ficha anterior.").arg(name));
    QByteArray bytes = file.readAll();
    // A short read is reported as a read error instead of being parsed as a truncated file.
    if (bytes.size() != file.size())
        throw TinyDbError(QStringLiteral("No se pudo leer el archivo %1.").arg(name));
    return fromBytes(std::move(bytes), name);
}

TinyDbFile TinyDbFile::fromBytes(QByteArray bytes, const QString& name)
{
    TinyDbFile file;
    file.bytes_ = std::move(bytes);
    file.name_ = name;
    file.parse();
    return file;
}

// Every damage check ends here. It throws and never returns.
void TinyDbFile::damaged() const
{
    throw TinyDbError(QStringLiteral("El archivo %1 está dañado o incompleto.").arg(name_));
}

void TinyDbFile::need(qint64 offset, qint64 size) const
{
    // No sum can overflow here: size is compared with what remains after offset instead of adding
    // the two. A zero size at offset equal to the file size passes.
    if (offset < 0 || size < 0 || offset > bytes_.size() || size > bytes_.size() - offset)
        damaged();
}

qint32 TinyDbFile::int32At(qint64 offset) const
{
    need(offset, 4);
    return qFromLittleEndian<qint32>(bytes_.constData() + offset);
}

quint8 TinyDbFile::byteAt(qint64 offset) const
{
    need(offset, 1);
    return static_cast<quint8>(bytes_.at(offset));
}

QString TinyDbFile::fixedName(qint64 offset, int size) const
{
    need(offset, size);
    const char* start = bytes_.constData() + offset;
    // Names are zero-padded fields. Without a zero byte, the whole field is the name.
    const auto* end = static_cast<const char*>(std::memchr(start, 0, static_cast<std::size_t>(size)));
    return decodeWindows1252(start, end ? static_cast<int>(end - start) : size);
}

void TinyDbFile::parse()
{
    // The signature includes its zero byte, hence the explicit length of 7.
    static const QByteArray signature("TinyDB\0", 7);
    if (bytes_.size() < kSignatureSize || bytes_.left(kSignatureSize) != signature)
        throw TinyDbError(QStringLiteral("El archivo %1 no es una ficha de la versión anterior.").arg(name_));
    const QString version = fixedName(kSignatureSize, kVersionSize);
    if (version != QLatin1String("2.0"))
        throw TinyDbError(QStringLiteral("El archivo %1 tiene un formato de una versión no admitida (%2).")
                              .arg(name_, version.isEmpty() ? QStringLiteral("desconocida") : version));

    // A file too short for the whole options block is damage, even when the flags read below lie
    // inside it.
    need(kOptionsOffset, kOptionsSize);
    if (byteAt(kOptionsOffset + kEncryptFlag) != 0)
        throw TinyDbError(QStringLiteral("El archivo %1 está encriptado y no puede leerse.").arg(name_));
    // Compression affects only blob fields that are marked processed (see blobData).
    compressed_ = byteAt(kOptionsOffset + kCompressFlag) != 0;
    if (compressed_) {
        const QString algorithm = fixedName(kOptionsOffset + kCompressAlgorithm, kAlgorithmNameSize);
        // Only zlib is accepted, and the name is compared ignoring case.
        if (algorithm.compare(QLatin1String("ZLIB"), Qt::CaseInsensitive) != 0)
            throw TinyDbError(QStringLiteral("El archivo %1 usa una compresión desconocida (%2).").arg(name_, algorithm));
    }

    need(kDirectoryOffset, kDirectorySize);
    const qint32 count = int32At(kDirectoryOffset);
    if (count < 0 || count > kMaxTables)
        damaged();
    for (qint32 i = 0; i < count; ++i) {
        // Header offsets are signed 32-bit values, so a negative one fails need() as damage.
        const qint64 headerOffset = int32At(kDirectoryOffset + 8 + 4LL * i);
        need(headerOffset, kTableHeaderSize);
        // A header that starts before the end of the directory is damage. This keeps table headers
        // off the fixed area.
        if (headerOffset < kDirectoryOffset + kDirectorySize)
            damaged();
        // Lookups by name walk this list ignoring case and take the first match, so a later
        // duplicate name is never reached.
        tables_.push_back({fixedName(headerOffset, kNameSize), headerOffset});
    }
}

QStringList TinyDbFile::tableNames() const
{
    QStringList names;
    for (const TableEntry& entry : tables_)
        names << entry.name;
    return names;
}

bool TinyDbFile::hasTable(const QString& name) const
{
    for (const TableEntry& entry : tables_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TinyDbTable TinyDbFile::table(const QString& name) const
{
    for (const TableEntry& entry : tables_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return readTable(entry);
    throw TinyDbError(QStringLiteral("La ficha anterior %1 no tiene la tabla %2.").arg(name_, name));
}

TinyDbTable TinyDbFile::readTable(const TableEntry& entry) const
{
    TinyDbTable table;
    table.file_ = this;
    table.name_ = entry.name;

    const qint64 header = entry.headerOffset;
    const qint32 fieldCount = int32At(header + kFieldCount);
    if (fieldCount < 0 || fieldCount > kMaxFields)
        damaged();
    // Fields lie back to back in table order with no padding. A String of 10 (11 bytes) followed
    // by an Integer puts the Integer at 11 and makes the record 15 bytes.
    int recordSize = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const qint64 entryOffset = header + kFieldTable + kFieldEntrySize * i;
        TinyDbField field;
        field.name = fixedName(entryOffset, kNameSize);
        field.type = static_cast<TinyDbFieldType>(byteAt(entryOffset + kFieldType));
        field.declaredSize = int32At(entryOffset + kFieldSize);
        // A zero mode byte marks the field as processed. Only processed blob fields are inflated
        // in a compressed file.
        field.processed = byteAt(entryOffset + kFieldMode) == 0;
        // The declared size of a text field sets how much of the row is read. Other types are not
        // checked here, because diskSizeOf ignores their declared size.
        if (isTextType(field.type) && (field.declaredSize < 0 || field.declaredSize > kMaxTextSize))
            damaged();
        field.diskSize = diskSizeOf(field.type, field.declaredSize);
        if (field.diskSize == 0)
            damaged();
        field.offset = recordSize;
        recordSize += field.diskSize;
        table.fields_.push_back(field);
    }

    const qint32 total = int32At(header + kRecordTotal);
    // The record table is a chain of blocks that starts at this offset.
    qint64 block = int32At(header + kRecordTableOffset);
    // Every entry takes five bytes of the file, so a larger total is damage.
    if (total < 0 || total > bytes_.size() / kRecordEntrySize)
        damaged();
    table.rows_.reserve(static_cast<std::size_t>(total));
    for (qint32 read = 0; read < total;) {
        // Every block but the last holds a full 1024 entries. For 2500 records the blocks hold
        // 1024, 1024 and 452.
        const qint32 inBlock = std::min<qint32>(total - read, kRecordTableUnit);
        // The whole block, its link and all its entries must lie inside the file before any of
        // them is read.
        need(block, 4 + kRecordEntrySize * inBlock);
        // The link is read before the entries. The last block's link is read but never followed.
        const qint64 nextBlock = int32At(block);
        for (qint32 i = 0; i < inBlock; ++i) {
            const qint64 item = block + 4 + kRecordEntrySize * i;
            const qint64 dataOffset = int32At(item);
            // A nonzero flag marks a deleted record. It is counted, and its data offset is neither
            // checked nor kept.
            if (byteAt(item + 4) != 0) {
                ++table.deleted_;
                continue;
            }
            // A live row needs its whole record of recordSize bytes inside the file.
            need(dataOffset, recordSize);
            if (dataOffset < kDirectoryOffset + kDirectorySize)
                damaged();
            table.rows_.push_back(dataOffset);
        }
        read += inBlock;
        block = nextBlock;
    }
    return table;
}

// The stored form is a 4-byte little-endian original size followed by a zlib stream. A 1000-byte
// value compressed to 300 bytes is stored as 304 bytes beginning with 1000.
QByteArray TinyDbFile::inflateBlob(const QByteArray& stored) const
{
    if (stored.isEmpty())
        return {};
    if (stored.size() < 4)
        damaged();
    const qint32 originalSize = qFromLittleEndian<qint32>(stored.constData());
    if (originalSize < 0)  // kept uncompressed because compression did not pay
        return stored.mid(4);
    // The size taken from the file is capped before it sizes the output buffer.
    if (originalSize > kMaxBlobSize)
        damaged();
    QByteArray plain(originalSize, Qt::Uninitialized);
    uLongf produced = static_cast<uLongf>(originalSize);
    const int result = uncompress(reinterpret_cast<Bytef*>(plain.data()), &produced,
                                  reinterpret_cast<const Bytef*>(stored.constData() + 4),
                                  static_cast<uLong>(stored.size() - 4));
    // The output must be exactly the announced size. A failed stream, or one that produces fewer
    // bytes, is damage.
    if (result != Z_OK || produced != static_cast<uLongf>(originalSize))
        damaged();
    return plain;
}

// --- TinyDbTable ---

const TinyDbField* TinyDbTable::findField(const QString& name) const
{
    // Case is ignored, and the first match wins.
    for (const TinyDbField& f : fields_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TinyDbField& TinyDbTable::field(const QString& name) const
{
    if (const TinyDbField* f = findField(name))
        return *f;
    throw TinyDbError(QStringLiteral("La tabla %1 de la ficha anterior no tiene el campo %2.").arg(name_, name));
}

void TinyDbTable::moveTo(int row)
{
    // The row is clamped to the range 0 to rowCount(), both included, so an out-of-range row never
    // fails.
    current_ = std::clamp(row, 0, rowCount());
}

const char* TinyDbTable::rowData(const TinyDbField& field) const
{
    if (atEnd())
        throw TinyDbError(QStringLiteral("La tabla %1 de la ficha anterior no tiene una fila actual.").arg(name_));
    // Offsets were checked when the table was read.
    return file_->bytes_.constData() + rows_[static_cast<std::size_t>(current_)] + field.offset;
}

QByteArray TinyDbTable::blobData(const TinyDbField& field) const
{
    // The field holds the blob header: the data offset and the stored size, as little-endian
    // 32-bit words.
    const char* header = rowData(field);
    const qint64 offset = qFromLittleEndian<qint32>(header);
    const qint64 size = qFromLittleEndian<qint32>(header + 4);
    // A zero size is an empty blob and needs no offset check. isNull reads the same size word.
    if (size == 0)
        return {};
    // A stored size above kMaxBlobSize is damage, even when the file is large enough to hold it.
    if (size > TinyDbFile::kMaxBlobSize)
        file_->damaged();
    file_->need(offset, size);
    const QByteArray stored = file_->bytes_.mid(offset, size);
    // The stored bytes are inflated only when the file is compressed and the field is processed.
    // Otherwise they are the value as they stand.
    return file_->compressed_ && field.processed ? file_->inflateBlob(stored) : stored;
}

QString TinyDbTable::textOf(const TinyDbField& field) const
{
    // Text fields are read in place, up to their first zero byte or their whole disk size. Blob
    // fields are read from their data, up to its first zero byte.
    if (isTextType(field.type)) {
        const char* data = rowData(field);
        const auto* end = static_cast<const char*>(std::memchr(data, 0, static_cast<std::size_t>(field.diskSize)));
        return decodeWindows1252(data, end ? static_cast<int>(end - data) : field.diskSize);
    }
    const QByteArray blob = blobData(field);
    const int end = blob.indexOf('\0');
    return decodeWindows1252(blob.constData(), end >= 0 ? end : static_cast<int>(blob.size()));
}

bool TinyDbTable::isNull(const QString& name) const
{
    const TinyDbField& f = field(name);
    const char* data = rowData(f);
    // Only text, blob and date fields can be null. Numbers, booleans and times never are.
    switch (f.type) {
    case TinyDbFieldType::String:
    case TinyDbFieldType::FixedChar:
        return data[0] == '\0';
    case TinyDbFieldType::Blob:
    case TinyDbFieldType::Memo:
    case TinyDbFieldType::Graphic:
    case TinyDbFieldType::FormattedMemo:
        return qFromLittleEndian<qint32>(data + 4) == 0;
    case TinyDbFieldType::Date:
        // A zero day, an out-of-range day or an unusable DateTime value reads as an invalid date,
        // and so as null.
        return !asDate(name).isValid();
    case TinyDbFieldType::DateTime:
        return !asDate(name).isValid();
    default:
        return false;
    }
}

qint64 TinyDbTable::asInteger(const QString& name) const
{
    const TinyDbField& f = field(name);
    const char* data = rowData(f);
    switch (f.type) {
    // Each type is read at its disk width, little-endian. Word and Boolean are read as unsigned.
    case TinyDbFieldType::SmallInt: return qFromLittleEndian<qint16>(data);
    case TinyDbFieldType::Word: return qFromLittleEndian<quint16>(data);
    case TinyDbFieldType::Boolean: return qFromLittleEndian<quint16>(data) != 0 ? 1 : 0;
    case TinyDbFieldType::Integer:
    case TinyDbFieldType::AutoInc:
    case TinyDbFieldType::Date:
    case TinyDbFieldType::Time:
        return qFromLittleEndian<qint32>(data);
    case TinyDbFieldType::LargeInt: return qFromLittleEndian<qint64>(data);
    case TinyDbFieldType::Float:
    case TinyDbFieldType::Currency: {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        // The 9e18 bound keeps llround within qint64, whose largest value is about 9.22e18. NaN,
        // infinities and larger magnitudes give 0, and 2.5 rounds to 3.
        return std::isfinite(value) && std::fabs(value) < 9e18 ? std::llround(value) : 0;
    }
    default:
        // Text and blob fields are parsed as a number, and text that is not one gives 0.
        return textOf(f).trimmed().toLongLong();
    }
}

bool TinyDbTable::asBoolean(const QString& name) const
{
    const TinyDbField& f = field(name);
    if (isTextType(f.type) || isBlobType(f.type)) {
        const QString text = textOf(f).trimmed();
        // Text reads true only as "true" in any case or as "1". "yes", "0" and empty text read
        // false.
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
    }
    // Numbers read true when they are nonzero. A Float of 0.4 rounds to 0 and reads false.
    return asInteger(name) != 0;
}

QDate TinyDbTable::asDate(const QString& name) const
{
    const TinyDbField& f = field(name);
    const char* data = rowData(f);
    qint64 day = 0;
    if (f.type == TinyDbFieldType::Date) {
        day = qFromLittleEndian<qint32>(data);
    } else if (f.type == TinyDbFieldType::DateTime) {
        double milliseconds = 0;
        std::memcpy(&milliseconds, data, sizeof milliseconds);
        if (!std::isfinite(milliseconds) || milliseconds < 0 || milliseconds > 4e15)
            return {};
        // The division truncates, so any time within a day gives that day's number.
        day = static_cast<qint64>(milliseconds / kMillisecondsPerDay);
    } else if (isTextType(f.type)) {
        // The text must match dd/MM/yyyy exactly. A day or month without its leading zero gives an
        // invalid date.
        return QDate::fromString(textOf(f).trimmed(), QStringLiteral("dd/MM/yyyy"));
    } else {
        return {};
    }
    // Day 0 is the engine's empty date; days beyond year 9999 are damage.
    if (day <= 0 || day > 3652059)
        return {};
    return dateOfDay(day);
}

QString TinyDbTable::asText(const QString& name) const
{
    const TinyDbField& f = field(name);
    if (isTextType(f.type) || isBlobType(f.type))
        return textOf(f);
    if (f.type == TinyDbFieldType::Date || f.type == TinyDbFieldType::DateTime) {
        const QDate date = asDate(name);
        // Dates are written in the same dd/MM/yyyy form that asDate parses from text, and an empty
        // date gives empty text.
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    if (f.type == TinyDbFieldType::Float || f.type == TinyDbFieldType::Currency) {
        double value = 0;
        std::memcpy(&value, rowData(f), sizeof value);
        // QString::number uses six significant digits by default, so 1234567.5 becomes
        // "1.23457e+06".
        return QString::number(value);
    }
    // Integer, boolean and time fields go through asInteger, so a Time gives its raw stored
    // number.
    return QString::number(asInteger(name));
}
