/*
 * Tests the checksum pair of the controller. cfGenerarCheckSum writes the size of Docentes.nx1
 * into CheckSum.nx1 as eight upper-case hex digits plus CRLF, and also returns that code.
 * cfComprobarCheckSum compares the first line of CheckSum.nx1 with the current size. Each test
 * builds a record folder under a ProgramFolderGuard, then checks the returned codes, the file
 * bytes, the modification times and the latest log entries. Failures are checked through the
 * message that errorMessageOf captures from the call.
 */
#include "FCheckSum.h"
#include "FControlador.h"
#include "errors.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Fills Docentes.nx1 with the given number of 'd' bytes, so the expected code is that count in
// hex. Returns the folder path ending in a slash, so file names are appended to it directly.
QString carpetaCon(const ProgramFolderGuard& programa, qint64 bytesDocentes)
{
    const QString carpeta = programa.file("ficha/");
    writeFile(carpeta + "Docentes.nx1", QByteArray(bytesDocentes, 'd'));
    return carpeta;
}

}  // namespace

TEST(CheckSum, WritesSizeAsEightUpperCaseHexDigitsWithLogLines)
{
    struct Caso {
        qint64 bytes;
        const char* linea;
    };
    // 4096 is 0x1000, giving 00001000. 43981 is 0xABCD, which shows the letters are upper case. 0
    // gives all zeros, so an empty table still yields a code. Each case gets a fresh guard.
    for (const Caso& caso : {Caso{4096, "00001000"}, Caso{43981, "0000ABCD"}, Caso{0, "00000000"}}) {
        ProgramFolderGuard programa;
        const QString carpeta = carpetaCon(programa, caso.bytes);
        EXPECT_EQ(cfGenerarCheckSum(carpeta), caso.linea);
        EXPECT_EQ(readFile(carpeta + "CheckSum.nx1"), QByteArray(caso.linea) + "\r\n");
        // Generation logs an announcement and then a result, so the announcement must be among the
        // last three entries and the result must be the very last.
        EXPECT_TRUE(cfUltimasEntradas(3).contains(
            "FControlador.cfGenerarCheckSum: Realizando la operación de sumatoria de chequeo"));
        EXPECT_TRUE(cfUltimaEntrada().endsWith(
            QStringLiteral("] FControlador.cfGenerarCheckSum: Resultado de la operación de sumatoria de chequeo: ") +
            caso.linea));
        EXPECT_TRUE(cfComprobarCheckSum(carpeta));
        EXPECT_TRUE(cfUltimaEntrada().endsWith(
            "FControlador.cfComprobarCheckSum: Resultado de la operación de sumatoria de chequeo: Válido"));
    }
}

// Generation signs the system record every time: a file that already holds
// the code is not written again.
TEST(CheckSum, AFileThatHoldsTheCodeIsLeftAsItIs)
{
    ProgramFolderGuard programa;
    const QString carpeta = carpetaCon(programa, 4096);
    ASSERT_EQ(cfGenerarCheckSum(carpeta), "00001000");
    // The file is backdated by a day so that any rewrite would be visible: writing the same bytes
    // again would move the modification time to now.
    const QDateTime antes = QDateTime::currentDateTime().addDays(-1);
    {
        QFile archivo(carpeta + "CheckSum.nx1");
        ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(archivo.setFileTime(antes, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(cfGenerarCheckSum(carpeta), "00001000");
    EXPECT_EQ(QFileInfo(carpeta + "CheckSum.nx1").lastModified().toSecsSinceEpoch(), antes.toSecsSinceEpoch());
    // The same code without its line break is written again, whole.
    writeFile(carpeta + "CheckSum.nx1", "00001000");
    EXPECT_EQ(cfGenerarCheckSum(carpeta), "00001000");
    EXPECT_EQ(readFile(carpeta + "CheckSum.nx1"), "00001000\r\n");
}

TEST(CheckSum, ComparisonIgnoresLetterCaseAndLineBreakStyle)
{
    ProgramFolderGuard programa;
    const QString carpeta = carpetaCon(programa, 43981);
    // Only the first line counts: lower or mixed case hex, LF instead of CRLF, no line break at
    // all, and extra lines after it all pass against 0xABCD.
    for (const QByteArray& linea :
         {QByteArray("0000abcd\r\nsegunda\r\n"), QByteArray("0000aBcD\nsegunda"), QByteArray("0000ABCD")}) {
        writeFile(carpeta + "CheckSum.nx1", linea);
        EXPECT_TRUE(cfComprobarCheckSum(carpeta)) << linea.constData();
    }
}

TEST(CheckSum, SameSizeChangePassesButSizeChangeFails)
{
    ProgramFolderGuard programa;
    const QString carpeta = carpetaCon(programa, 4096);
    cfGenerarCheckSum(carpeta);

    // The code holds only the size, so a byte changed in place at length 4096 still passes.
    // Lengths of 4097 or 4095 fail with the negative-result message and a "No válido" log line.
    QByteArray docentes = readFile(carpeta + "Docentes.nx1");
    docentes[100] = 'X';
    writeFile(carpeta + "Docentes.nx1", docentes);
    EXPECT_TRUE(cfComprobarCheckSum(carpeta));

    for (const QByteArray& cambiado : {docentes + "+", docentes.left(4095)}) {
        writeFile(carpeta + "Docentes.nx1", cambiado);
        EXPECT_EQ(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }), "La comprobación de sumatoria dió negativo");
        EXPECT_TRUE(cfUltimaEntrada().endsWith(
            "FControlador.cfComprobarCheckSum: Resultado de la operación de sumatoria de chequeo: No válido"));
    }
}

TEST(CheckSum, MissingOrEmptyFilesRaiseErrors)
{
    ProgramFolderGuard programa;
    const QString carpeta = carpetaCon(programa, 10);

    // Each of three malformed integrity files must raise an error: no file, zero bytes, and an
    // empty first line even when a valid code follows on the second.
    EXPECT_FALSE(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }).isEmpty()) << "no CheckSum.nx1";
    writeFile(carpeta + "CheckSum.nx1", "");
    EXPECT_FALSE(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }).isEmpty()) << "empty CheckSum.nx1";
    writeFile(carpeta + "CheckSum.nx1", "\r\n0000000A\r\n");
    EXPECT_FALSE(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }).isEmpty()) << "empty first line";

    writeFile(carpeta + "CheckSum.nx1", "0000000A\r\n");
    // With the table gone, both calls fail, and a failed generation must not truncate the old
    // code.
    QFile::remove(carpeta + "Docentes.nx1");
    EXPECT_FALSE(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }).isEmpty()) << "no Docentes.nx1";
    EXPECT_FALSE(errorMessageOf([&] { cfGenerarCheckSum(carpeta); }).isEmpty());
    EXPECT_EQ(readFile(carpeta + "CheckSum.nx1"), "0000000A\r\n") << "a failed generation keeps the old code";
}

TEST(CheckSum, AFullDiskIsAnErrorAndKeepsTheOldCode)
{
    ProgramFolderGuard programa;
    const QString carpeta = carpetaCon(programa, 10);
    writeFile(carpeta + "CheckSum.nx1", "0000000A\r\n");
    // With 11 bytes in the table, a successful generation would write 0000000B, but the write
    // limit stops it.
    writeFile(carpeta + "Docentes.nx1", QByteArray(11, 'd'));
    QString mensaje;
    {
        DiskFullGuard discoLleno(4);  // room for half the code
        mensaje = errorMessageOf([&] { cfGenerarCheckSum(carpeta); });
    }
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_EQ(readFile(carpeta + "CheckSum.nx1"), "0000000A\r\n");
    // Only the two original files may remain, so nothing written during the failed attempt is left
    // behind.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), (QStringList{"CheckSum.nx1", "Docentes.nx1"}));
}

TEST(CheckSum, NamesInAnyLetterCaseAndMissingFilesAreADamagedRecord)
{
    ProgramFolderGuard programa;
    const QString carpeta = programa.file("ficha/");
    writeFile(carpeta + "DOCENTES.NX1", QByteArray(43981, 'd'));
    writeFile(carpeta + "CHECKSUM.NX1", "0000ABCD\r\n");
    EXPECT_TRUE(cfComprobarCheckSum(carpeta));
    writeFile(carpeta + "DOCENTES.NX1", QByteArray(4096, 'd'));
    EXPECT_EQ(cfGenerarCheckSum(carpeta), "00001000");
    // Generation writes into the existing CHECKSUM.NX1 rather than adding a second file with other
    // letter case.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), (QStringList{"CHECKSUM.NX1", "DOCENTES.NX1"}));

    const QString daniada = QStringLiteral(
        "El archivo seleccionado parece dañado. Verifique que su disco local disponga de espacio libre y de ser "
        "necesario contáctese con el Soporte Técnico.");
    // A missing table, or a missing integrity file once the table is back, each gives the
    // damaged-record message.
    ASSERT_TRUE(QFile::remove(carpeta + "DOCENTES.NX1"));
    EXPECT_EQ(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }), daniada);
    writeFile(carpeta + "Docentes.nx1", QByteArray(4096, 'd'));
    ASSERT_TRUE(QFile::remove(carpeta + "CHECKSUM.NX1"));
    EXPECT_EQ(errorMessageOf([&] { cfComprobarCheckSum(carpeta); }), daniada);
}
