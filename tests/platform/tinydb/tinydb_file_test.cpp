// The reader of old-format files: values of every kind read back from a
// fixture written with the same layout, and damaged files refused with a
// clear error instead of a crash or an endless loop.
#include "tinydb_file.h"
#include "tinydb_writer.h"

#include "test_support.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using T = TinyDbFieldType;

// Offset of the memo header in a QDocentes row of the fixture.
constexpr qint64 kMemo = 4 + 36 + 36 + 4 + 2 + 4 + 2;

// Forty repeats give the writer text that compresses well, and the accented letters check that
// non-ASCII text comes back unchanged.
const QString kLongMemo = QString("Docencia a distancia en Río Cuarto, año ").repeated(40);

// kMemo adds one term for each field declared ahead of EXPEDUpDST, in this order, so adding,
// removing or resizing a field before the memo means changing kMemo too. Otherwise the "Blob
// outside" and "negative Blob size" damages below write into the wrong bytes.
TinyDbTableSpec docentes()
{
    TinyDbTableSpec t("QDocentes");
    t.field("ID", T::AutoInc)
        .field("DOCAPE", T::String, 35)
        .field("DOCPROV", T::String, 35)
        .field("DOCFECNAC", T::Date)
        .field("AREADIS", T::SmallInt)
        .field("DESIGDIRANO", T::Integer)
        .field("DESACTNAC", T::Boolean)
        .field("EXPEDUpDST", T::Memo);
    // 29 February 1960 is a leap day and -3 is a negative small integer, so the date and the sign
    // of the small integer are both checked on the way back.
    t.row({1, "Pérez Núñez", "Córdoba", QDate(1960, 2, 29), -3, 1999, true, kLongMemo});
    return t;
}

// Four rows: the second is marked deleted and the third has a null title and year. The reading
// test expects three live rows with IDs 1, 3 and 4.
TinyDbTableSpec titulos()
{
    TinyDbTableSpec t("TitulosGrado");
    t.field("ID", T::AutoInc).field("ID_QDocentes", T::SmallInt).field("TITGRA", T::String, 160).field("ANOGRA", T::Integer);
    t.row({1, 1, "Licenciado en Matemática", 1985});
    t.row({2, 1, "Borrado", 1986}, true);
    t.row({3, 1, QVariant(), QVariant()});
    // The euro sign, en dash and curly quotes lie outside Latin-1, so this title checks the text
    // encoding beyond accented letters.
    t.row({4, 1, "Profesor €uro – “comillas”", 1990});
    return t;
}

// When layout is given, the writer fills it with the offsets of the headers, record tables, row
// data and Blobs it wrote. The damage table aims its edits with those offsets.
QByteArray fixture(const TinyDbWriterOptions& options = {}, TinyDbLayout* layout = nullptr)
{
    return writeTinyDb({docentes(), titulos()}, options, layout);
}

// Reads every value of every table, as the support command does.
void readEverything(const QByteArray& bytes)
{
    // Each accessor is called on every field and the results are thrown away. Only whether reading
    // throws, crashes or hangs matters here.
    const TinyDbFile file = TinyDbFile::fromBytes(bytes, "prueba.tdb");
    for (const QString& name : file.tableNames()) {
        TinyDbTable table = file.table(name);
        for (table.first(); !table.atEnd(); table.next())
            for (const TinyDbField& field : table.fields()) {
                table.isNull(field.name);
                table.asText(field.name);
                table.asDate(field.name);
                table.asInteger(field.name);
            }
    }
}

// Returns an empty string when the whole file reads without error. Only TinyDbError is caught, so
// any other exception escapes and fails the calling test.
QString errorOf(const QByteArray& bytes)
{
    try {
        readEverything(bytes);
    } catch (const TinyDbError& e) {
        return e.mensaje();
    }
    return {};
}

TEST(TinyDbFile, ReadsEveryKindOfValueOfTheFixture)
{
    const TinyDbFile file = TinyDbFile::fromBytes(fixture(), "QuillD.tdb");
    // Names come back in the order the tables were written. The lookup by name ignores case, as
    // "qdocentes" and "docprov" show.
    EXPECT_EQ(file.tableNames(), QStringList({"QDocentes", "TitulosGrado"}));
    EXPECT_TRUE(file.hasTable("qdocentes"));

    TinyDbTable d = file.table("QDocentes");
    ASSERT_EQ(d.rowCount(), 1);
    d.first();
    EXPECT_EQ(d.asText("DOCAPE"), "Pérez Núñez");
    EXPECT_EQ(d.asText("docprov"), "Córdoba");
    EXPECT_EQ(d.asDate("DOCFECNAC"), QDate(1960, 2, 29));
    EXPECT_EQ(d.asInteger("AREADIS"), -3);
    // An Integer field read as text gives its decimal digits.
    EXPECT_EQ(d.asText("DESIGDIRANO"), "1999");
    EXPECT_TRUE(d.asBoolean("DESACTNAC"));
    EXPECT_EQ(d.asText("EXPEDUpDST"), kLongMemo);
    EXPECT_FALSE(d.isNull("EXPEDUpDST"));
    EXPECT_FALSE(d.isNull("AREADIS"));

    // Deleted rows are skipped; the others come in stored order.
    TinyDbTable t = file.table("TitulosGrado");
    // rowCount counts only live rows, and deletedCount reports the skipped row separately.
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.deletedCount(), 1);
    QStringList titles;
    QList<qint64> ids;
    for (t.first(); !t.atEnd(); t.next()) {
        titles << t.asText("TITGRA");
        ids << t.asInteger("ID");
    }
    // The null title of row ID 3 reads as an empty string, not as an error.
    EXPECT_EQ(titles, QStringList({"Licenciado en Matemática", "", "Profesor €uro – “comillas”"}));
    EXPECT_EQ(ids, QList<qint64>({1, 3, 4}));
    // moveTo counts live rows only, so position 1 is the row with ID 3 (the deleted ID 2 is
    // skipped), which holds the nulls.
    t.moveTo(1);
    EXPECT_TRUE(t.isNull("TITGRA"));
    // A null Integer reads as 0.
    EXPECT_EQ(t.asInteger("ANOGRA"), 0);
}

TEST(TinyDbFile, MissingDateAndEmptyMemoReadAsNull)
{
    TinyDbTableSpec t("Fechas");
    t.field("F", T::Date).field("M", T::Memo).field("S", T::String, 5);
    // The string column is declared with size 5 but is given eight characters.
    t.row({QVariant(), QVariant(), "12345678"});
    const TinyDbFile file = TinyDbFile::fromBytes(writeTinyDb({t}), "f.tdb");
    TinyDbTable table = file.table("Fechas");
    EXPECT_TRUE(table.isNull("F"));
    EXPECT_FALSE(table.asDate("F").isValid());
    EXPECT_EQ(table.asText("F"), "");
    EXPECT_TRUE(table.isNull("M"));
    EXPECT_EQ(table.asText("M"), "");
    EXPECT_EQ(table.asText("S"), "12345");  // the writer cuts at the declared size
}

TEST(TinyDbFile, MemosStoredWithoutCompressionOrKeptRawAreRead)
{
    TinyDbWriterOptions plain;
    // With compression off, the long memo goes through the uncompressed Blob path, which must read
    // back the same text.
    plain.compressBlobs = false;
    EXPECT_EQ(TinyDbFile::fromBytes(fixture(plain), "a.tdb").table("QDocentes").asText("EXPEDUpDST"), kLongMemo);

    // A value that does not shrink is stored as is behind a negative size.
    TinyDbTableSpec t("Cortos");
    t.field("M", T::Memo).row({"ab"});
    EXPECT_EQ(TinyDbFile::fromBytes(writeTinyDb({t}), "b.tdb").table("Cortos").asText("M"), "ab");
}

TEST(TinyDbFile, UnknownTablesAndFieldsAreNamedInTheError)
{
    const TinyDbFile file = TinyDbFile::fromBytes(fixture(), "QuillD.tdb");
    // errorMessageOf runs the lambda and returns the message of the error it raises. The message
    // names both the file and the missing table.
    EXPECT_EQ(QString(errorMessageOf([&] { file.table("Proyectos"); })),
              "La ficha anterior QuillD.tdb no tiene la tabla Proyectos.");
    TinyDbTable d = file.table("QDocentes");
    EXPECT_EQ(QString(errorMessageOf([&] { d.asText("NOEXISTE"); })),
              "La tabla QDocentes de la ficha anterior no tiene el campo NOEXISTE.");
}

TEST(TinyDbFile, OpensFromDiskAndRefusesMissingFiles)
{
    // The directory and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("QuillD.tdb");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fixture());
    out.close();
    EXPECT_EQ(TinyDbFile::open(path).table("QDocentes").rowCount(), 1);
    // A missing file fails in open, before any reading, and the message gives only the file name.
    EXPECT_EQ(QString(errorMessageOf([&] { TinyDbFile::open(dir.filePath("no.tdb")); })),
              "No se pudo abrir el archivo no.tdb.");
}

// One way of spoiling a good fixture. apply edits the bytes in place, using layout for offsets
// that depend on the written data, and message only needs to appear somewhere in the resulting
// error.
struct Damage {
    const char* what;
    std::function<void(QByteArray&, const TinyDbLayout&)> apply;
    const char* message;  // a part of the expected message
};

TEST(TinyDbFile, DamagedFilesAreRefusedWithAClearError)
{
    using namespace tinydb_layout;
    // Each entry covers one check the reader makes: the identity and version of the header, the
    // encryption and compression flags, truncation at several points, and counts, sizes and
    // offsets set outside the file or out of range. putInt32 writes a 32-bit value at the given
    // offset.
    const std::vector<Damage> damages = {
        {"empty file", [](QByteArray& b, const TinyDbLayout&) { b.clear(); }, "no es una ficha de la versión anterior"},
        {"another format", [](QByteArray& b, const TinyDbLayout&) { b = QByteArray("PK\3\4 not a tdb").repeated(300); },
         "no es una ficha de la versión anterior"},
        {"version 1.00", [](QByteArray& b, const TinyDbLayout&) { b.replace(kVersion, 4, "1.00"); }, "versión no admitida (1.00)"},
        {"version 3.0", [](QByteArray& b, const TinyDbLayout&) { b.replace(kVersion, 3, "3.0"); }, "versión no admitida (3.0)"},
        {"encrypted", [](QByteArray& b, const TinyDbLayout&) { b[kEncryptFlag] = 1; }, "está encriptado"},
        {"other compression", [](QByteArray& b, const TinyDbLayout&) { b.replace(kCompressAlgorithm, 4, "LZMA"); },
         "compresión desconocida"},
        {"cut in the options", [](QByteArray& b, const TinyDbLayout&) { b.truncate(kOptions + 10); }, "dañado"},
        {"cut after the directory", [](QByteArray& b, const TinyDbLayout&) { b.truncate(kDirectory + 1032); }, "dañado"},
        {"cut in the last Blob", [](QByteArray& b, const TinyDbLayout& l) { b.truncate(l.blobs.back() + 3); }, "dañado"},
        {"too many tables", [](QByteArray& b, const TinyDbLayout&) { putInt32(b, kDirectory, 300); }, "dañado"},
        {"negative table count", [](QByteArray& b, const TinyDbLayout&) { putInt32(b, kDirectory, -1); }, "dañado"},
        {"table header outside", [](QByteArray& b, const TinyDbLayout&) { putInt32(b, kDirectory + 8, 0x7fffff00); }, "dañado"},
        {"table header inside the directory", [](QByteArray& b, const TinyDbLayout&) { putInt32(b, kDirectory + 8, 16); },
         "dañado"},
        {"too many fields", [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.tableHeaders[0] + kFieldCount, 97); },
         "dañado"},
        {"unknown field type",
         [](QByteArray& b, const TinyDbLayout& l) { b[l.tableHeaders[0] + kFieldTable + 33] = char(99); }, "dañado"},
        {"huge text size",
         [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.tableHeaders[0] + kFieldTable + kFieldEntrySize + 34, 1 << 30); },
         "dañado"},
        {"huge record total",
         [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.tableHeaders[1] + kRecordTotal, 0x7fffffff); }, "dañado"},
        {"more rows than one block with no next block",
         [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.tableHeaders[1] + kRecordTotal, 1500); }, "dañado"},
        {"record table outside",
         [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.tableHeaders[1] + kRecordTableOffset, -8); }, "dañado"},
        {"row data outside", [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.recordTables[1] + 4, b.size() - 2); },
         "dañado"},
        {"Blob outside", [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.rowData[0][0] + kMemo, 0x7ffffff0); },
         "dañado"},
        {"negative Blob size", [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.rowData[0][0] + kMemo + 4, -5); }, "dañado"},
        {"corrupt zlib stream", [](QByteArray& b, const TinyDbLayout& l) { b.replace(l.blobs[0] + 6, 8, "garbage!"); }, "dañado"},
        {"huge declared Blob", [](QByteArray& b, const TinyDbLayout& l) { putInt32(b, l.blobs[0], 0x7ffffff0); }, "dañado"},
    };
    // A fresh fixture and layout for each damage keeps edits from piling up. errorOf runs a second
    // time only to print the actual message when the check fails.
    for (const Damage& damage : damages) {
        TinyDbLayout layout;
        QByteArray bytes = fixture({}, &layout);
        damage.apply(bytes, layout);
        EXPECT_TRUE(errorOf(bytes).contains(QString::fromUtf8(damage.message))) << damage.what << ": " << errorOf(bytes).toStdString();
    }
}

// Any cut or any flipped byte either reads or is refused with TinyDbError:
// never a crash, an out-of-bounds read (the sanitizers watch) or a hang.
TEST(TinyDbFile, CutsAndFlippedBytesNeverCrash)
{
    // Prefixes at every 97th length, starting with the empty file, cut the fixture at many
    // different points in its structure.
    const QByteArray good = fixture();
    for (qsizetype cut = 0; cut < good.size(); cut += 97)
        errorOf(good.left(cut));
    // The fixed seed 2002 makes the 400 damaged copies the same on every run, so a failure can be
    // reproduced. Each copy gets four random bytes at random positions.
    QRandomGenerator random(2002);
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes = good;
        for (int n = 0; n < 4; ++n)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        errorOf(bytes);
    }
    // The loops check nothing themselves. The test fails only through a crash, a hang, an
    // exception other than TinyDbError, or a sanitizer report.
    SUCCEED();
}

}  // namespace
