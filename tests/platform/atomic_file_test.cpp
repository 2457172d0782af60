// Files replaced whole through a temporary file beside them.
#include "atomic_file.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList entradas(const QTemporaryDir& carpeta)
{
    // Hidden and system entries are listed as well, sorted by name, so a leftover temporary with a
    // leading dot still makes the comparisons fail.
    return QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The id of a process that has ended.
qint64 procesoTerminado()
{
    // The child exits at once and waitpid reaps it, so the returned id belongs to a process that
    // no longer runs.
    const pid_t hijo = fork();
    if (hijo == 0)
        _exit(0);
    waitpid(hijo, nullptr, 0);
    return hijo;
}

}  // namespace

TEST(AtomicFile, AFullDiskKeepsThePreviousFileAndLeavesNoTemporary)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("datos.txt");
    writeFile(ruta, "anterior");
    QString error;
    {
        // While the guard lives, writing 100000 bytes is expected to fail; the block ends it
        // before the second write, which must succeed.
        DiskFullGuard discoLleno(4);
        EXPECT_FALSE(AtomicFile::writeWhole(ruta, QByteArray(100000, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(ruta), "anterior");
    // The previous content survives the failed write and no temporary remains beside it.
    EXPECT_EQ(entradas(carpeta), QStringList{"datos.txt"});

    EXPECT_TRUE(AtomicFile::writeWhole(ruta, "nuevo"));
    EXPECT_EQ(readFile(ruta), "nuevo");
    EXPECT_EQ(entradas(carpeta), QStringList{"datos.txt"});
}

TEST(AtomicFile, ALinkIsFollowedAndStaysALink)
{
    QTemporaryDir carpeta;
    const QString real = carpeta.filePath("real.txt");
    const QString enlace = carpeta.filePath("enlace.txt");
    writeFile(real, "anterior");
    // The link target is relative, so it resolves inside the same folder.
    ASSERT_EQ(symlink("real.txt", QFile::encodeName(enlace).constData()), 0);

    EXPECT_TRUE(AtomicFile::writeWhole(enlace, "nuevo"));
    // The write goes through to the target file, and the link itself is not replaced by a regular
    // file.
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(readFile(real), "nuevo");
}

TEST(AtomicFile, DevicesFifosAndFoldersAreRefused)
{
    QTemporaryDir carpeta;
    const QString fifo = carpeta.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A fifo, a device and the folder itself are all paths that are not regular files, and each
    // must be refused with an error message.
    for (const QString& ruta : {fifo, QStringLiteral("/dev/null"), carpeta.path()}) {
        QString error;
        EXPECT_FALSE(AtomicFile::writeWhole(ruta, "x", &error)) << ruta.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // No temporary was created beside the refused fifo.
    EXPECT_EQ(entradas(carpeta), QStringList{"fifo"});
}

TEST(AtomicFile, LeftoversOfEndedCopiesGoThoseOfRunningCopiesStay)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("f.ql06");
    // Leftovers are named after the target, the marker, a process id and a suffix. One names the
    // ended child, one names this still-running process, and one belongs to another file.
    const QString muerto = carpeta.filePath(QStringLiteral("f.ql06.quillane-%1-abc123").arg(procesoTerminado()));
    const QString vivo = carpeta.filePath(QStringLiteral("f.ql06.quillane-%1-abc123").arg(getpid()));
    const QString ajeno = carpeta.filePath("g.ql06.quillane-1-abc123");
    writeFile(muerto, "x");
    // A file whose name extends a leftover of an ended process is expected to go with it.
    writeFile(muerto + ".XyZ123", "x");  // a library's own temporary through ours
    writeFile(vivo, "x");
    writeFile(ajeno, "x");
    // A folder named like a leftover of an ended process, with content inside, is removed whole as
    // well.
    QDir().mkpath(carpeta.filePath(QStringLiteral("f.ql06.quillane-%1-carpeta/sub").arg(procesoTerminado())));

    EXPECT_TRUE(AtomicFile::writeWhole(ruta, "nuevo"));
    // Only the target, the leftover of the running process and the leftover of the other file
    // remain; the message lists what is actually there.
    EXPECT_EQ(entradas(carpeta), (QStringList{"f.ql06", QFileInfo(vivo).fileName(), QFileInfo(ajeno).fileName()}))
        << entradas(carpeta).join(' ').toStdString();
}
