/*
 * Builds a TinyDB file image in memory from table specs. The file header, holding signature,
 * version, options and a table directory, comes first. Each table then gets a header with its
 * field entries, a chain of record-table blocks, and for each row a fixed-size record followed by
 * the areas of that row's Blob values. An offset is known only once its bytes are appended, so
 * each piece is written at the current end of the array and its position patched into earlier
 * bytes with putInt32. The positions can also be returned through TinyDbLayout.
 */
#include "tinydb_writer.h"

#include <QDate>
#include <QtEndian>
#include <zlib.h>

namespace {

constexpr int kTableHeaderSize = 4821;
constexpr int kRecordTableUnit = 1024;
constexpr int kRecordEntrySize = 5;
constexpr int kBlobUnit = 64;
constexpr qint64 kDayOf1899 = 693594;

// Text fields take one byte more than their character count. The default of 20 bytes covers the
// Blob types, whose record slot holds the offset, stored size and area of the value.
int fieldBytes(const TinyDbFieldSpec& field)
{
    switch (field.type) {
    case TinyDbFieldType::String:
    case TinyDbFieldType::FixedChar: return field.size + 1;
    case TinyDbFieldType::SmallInt:
    case TinyDbFieldType::Word:
    case TinyDbFieldType::Boolean: return 2;
    case TinyDbFieldType::Integer:
    case TinyDbFieldType::AutoInc:
    case TinyDbFieldType::Date:
    case TinyDbFieldType::Time: return 4;
    case TinyDbFieldType::Float:
    case TinyDbFieldType::Currency:
    case TinyDbFieldType::DateTime:
    case TinyDbFieldType::LargeInt: return 8;
    default: return 20;
    }
}

bool isBlob(TinyDbFieldType type)
{
    return type == TinyDbFieldType::Blob || type == TinyDbFieldType::Memo || type == TinyDbFieldType::Graphic ||
           type == TinyDbFieldType::FormattedMemo;
}

// Writes over existing bytes and never grows the array, so the caller must already have made room
// for offset plus the value's size.
void putBytes(QByteArray& bytes, qint64 offset, const QByteArray& value)
{
    std::copy(value.begin(), value.end(), bytes.begin() + offset);
}

// Blob bytes as the engine stores them: the original size, then the zlib
// stream; a negative size and the bytes themselves when that is not smaller.
QByteArray storedBlob(const QByteArray& plain, bool compress)
{
    // Empty or uncompressed values are returned as they are, with no size prefix.
    if (plain.isEmpty() || !compress)
        return plain;
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(plain.constData()),
              static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(static_cast<qsizetype>(packedSize));
    QByteArray stored(4, '\0');
    // A short text may compress to more bytes than it has. A 10-byte value whose zlib stream takes
    // 18 bytes is stored as -10 followed by the 10 plain bytes.
    if (packed.size() >= plain.size()) {
        qToLittleEndian<qint32>(-static_cast<qint32>(plain.size()), stored.data());
        return stored + plain;
    }
    qToLittleEndian<qint32>(static_cast<qint32>(plain.size()), stored.data());
    return stored + packed;
}

// The fixed-size bytes of one value.
QByteArray fixedValue(const TinyDbFieldSpec& field, const QVariant& value)
{
    QByteArray bytes(fieldBytes(field), '\0');
    if (value.isNull())
        return bytes;
    switch (field.type) {
    case TinyDbFieldType::String:
    case TinyDbFieldType::FixedChar:
        // The text is cut to field.size bytes, so the last of the size + 1 bytes stays zero.
        putBytes(bytes, 0, encodeWindows1252(value.toString()).left(field.size));
        break;
    case TinyDbFieldType::SmallInt:
    case TinyDbFieldType::Word:
        qToLittleEndian<qint16>(static_cast<qint16>(value.toInt()), bytes.data());
        break;
    case TinyDbFieldType::Boolean:
        // True is stored as -1, all bits set.
        qToLittleEndian<qint16>(value.toBool() ? -1 : 0, bytes.data());
        break;
    case TinyDbFieldType::Integer:
    case TinyDbFieldType::AutoInc:
        qToLittleEndian<qint32>(value.toInt(), bytes.data());
        break;
    case TinyDbFieldType::Date:
        // Days are counted from 1899-12-30, then kDayOf1899 is added. For 1900-01-01 that gives 2
        // + kDayOf1899.
        qToLittleEndian<qint32>(static_cast<qint32>(QDate(1899, 12, 30).daysTo(value.toDate()) + kDayOf1899),
                                bytes.data());
        break;
    // Float, Currency, Time, DateTime, LargeInt and the Blob types stay zero here; writeTinyDb
    // fills in Blob slots after the record is placed.
    default:
        break;
    }
    return bytes;
}

}  // namespace

void putInt32(QByteArray& bytes, qint64 offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

QByteArray writeTinyDb(const std::vector<TinyDbTableSpec>& tables, const TinyDbWriterOptions& options,
                       TinyDbLayout* layout)
{
    using namespace tinydb_layout;
    // The directory stores the table count at kDirectory and each table's header offset from
    // kDirectory + 8, 4 bytes apiece, so these 1032 bytes hold 256 offsets.
    QByteArray file(kDirectory + 1032, '\0');
    // The seven signature bytes include the closing zero, so the version starts at kVersion, which
    // is 7.
    putBytes(file, 0, QByteArray("TinyDB\0", 7));
    putBytes(file, kVersion, options.version.left(4));
    file[kOptions] = options.compressBlobs ? 1 : 0;
    putBytes(file, kCompressAlgorithm, options.compressAlgorithm.left(32));
    file[kEncryptFlag] = options.encrypted ? 1 : 0;
    putInt32(file, kDirectory, static_cast<qint32>(tables.size()));

    TinyDbLayout where;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const TinyDbTableSpec& table = tables[t];
        const qint64 header = file.size();
        where.tableHeaders.push_back(header);
        putInt32(file, kDirectory + 8 + 4 * static_cast<qint64>(t), static_cast<qint32>(header));
        file.append(QByteArray(kTableHeaderSize, '\0'));
        putBytes(file, header, encodeWindows1252(table.name).left(32));
        putInt32(file, header + kRecordTotal, static_cast<qint32>(table.rows.size()));
        putInt32(file, header + kFieldCount, static_cast<qint32>(table.fields.size()));
        for (std::size_t f = 0; f < table.fields.size(); ++f) {
            // Each 43-byte field entry holds the name in up to 32 bytes, the type byte at 33 and
            // the size at 34.
            const qint64 entry = header + kFieldTable + kFieldEntrySize * static_cast<qint64>(f);
            putBytes(file, entry, encodeWindows1252(table.fields[f].name).left(32));
            file[entry + 33] = static_cast<char>(table.fields[f].type);
            putInt32(file, entry + 34, table.fields[f].size);
        }

        // The record table: whole blocks of 1024 entries chained by offset.
        const int blocks = static_cast<int>((table.rows.size() + kRecordTableUnit - 1) / kRecordTableUnit);
        // Each block is 4 + 1024 * 5 = 5124 bytes, beginning with the offset of the next block;
        // the last block keeps 0. A table of 1500 rows gets 2 blocks, and a table with no rows
        // gets none and a record-table offset of 0.
        const qint64 firstBlock = file.size();
        const qint64 blockSize = 4 + kRecordTableUnit * kRecordEntrySize;
        where.recordTables.push_back(blocks ? firstBlock : 0);
        putInt32(file, header + kRecordTableOffset, blocks ? static_cast<qint32>(firstBlock) : 0);
        file.append(QByteArray(blocks * blockSize, '\0'));
        for (int b = 0; b + 1 < blocks; ++b)
            putInt32(file, firstBlock + b * blockSize, static_cast<qint32>(firstBlock + (b + 1) * blockSize));

        std::vector<qint64> rowOffsets;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TinyDbTableSpec::Row& row = table.rows[r];
            // Row r sits in block r / 1024 at slot r % 1024. Row 1030, for example, is at
            // firstBlock + 5124 + 4 + 6 * 5.
            const qint64 entry = firstBlock + (static_cast<qint64>(r) / kRecordTableUnit) * blockSize + 4 +
                                 (static_cast<qint64>(r) % kRecordTableUnit) * kRecordEntrySize;
            QByteArray record;
            for (std::size_t f = 0; f < table.fields.size(); ++f)
                record.append(fixedValue(table.fields[f], f < std::size_t(row.values.size()) ? row.values[int(f)] : QVariant()));
            const qint64 data = file.size();
            putInt32(file, entry, static_cast<qint32>(data));
            // The slot's fifth byte marks a deleted row, which keeps its record and place.
            file[entry + 4] = row.deleted ? 1 : 0;
            rowOffsets.push_back(data);
            // The record is appended before its Blob values, so that its Blob slots sit at known
            // offsets that the loop below patches.
            file.append(record);

            int fieldOffset = 0;
            for (std::size_t f = 0; f < table.fields.size(); ++f) {
                const TinyDbFieldSpec& field = table.fields[f];
                const QVariant value = f < std::size_t(row.values.size()) ? row.values[int(f)] : QVariant();
                if (isBlob(field.type) && !value.isNull()) {
                    const QByteArray stored = storedBlob(encodeWindows1252(value.toString()), options.compressBlobs);
                    const qint64 blob = file.size();
                    where.blobs.push_back(blob);
                    putInt32(file, data + fieldOffset, static_cast<qint32>(blob));
                    putInt32(file, data + fieldOffset + 4, static_cast<qint32>(stored.size()));
                    // The area is rounded up to 64 bytes and is always larger than the stored
                    // bytes: 100 bytes take 128, and 128 take 192.
                    const qint32 area = static_cast<qint32>(stored.size() + (kBlobUnit - stored.size() % kBlobUnit));
                    putInt32(file, data + fieldOffset + 8, area);
                    file.append(stored);
                    file.append(QByteArray(area - stored.size(), '\0'));
                }
                fieldOffset += fieldBytes(field);
            }
        }
        where.rowData.push_back(rowOffsets);
    }
    // The layout is filled only after the whole file is built.
    if (layout)
        *layout = where;
    return file;
}
