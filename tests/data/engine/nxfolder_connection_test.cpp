// The folder as one connection: transactions all or nothing across table
// files, also when the process dies half way through a commit; nothing new
// inside the folder; files other programs read as they are.
#include "NxDatabase.h"
#include "NxSqlite.h"
#include "engine_test_support.h"
#include "errors.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Each transaction writes one row with the same mark into each table.
const struct {
    const char* table;
    const char* column;
} kMarkedTables[] = {{"Titulos", "Titulo"}, {"Productos", "Producto"}, {"ReunionesCientificas", "ReunionCientifica"}};

// The child's work until it is killed: transactions over three table files,
// one after the other. Never returns.
[[noreturn]] void commitUntilKilled(const QString& folder, int round, int readyFd)
{
    try {
        NxDatabase db;
        db.setFolder(folder);
        db.connect();
        for (int i = 0;; ++i) {
            const QString mark = QStringLiteral("%1.%2").arg(round).arg(i);
            db.startTransaction();
            for (const auto& marked : kMarkedTables)
                db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (:marca)").arg(marked.table, marked.column),
                           {{"marca", mark}});
            db.commit();
            // The parent's clock starts once the first transaction is in.
            const char ready = 1;
            if (i == 0 && ::write(readyFd, &ready, 1) != 1)
                ::_exit(2);
        }
    } catch (...) {
        ::_exit(3);
    }
}

// Starts the processes that commit until killed. Forking the test process
// itself gets slower as it grows (sanitizer builds keep freed memory for a
// while), so a small process forked at the start forks every child and
// reaps it for the test.
class ChildStarter {
public:
    explicit ChildStarter(const QString& folder) : folder_(folder)
    {
        int commands[2];
        int replies[2];
        if (::pipe(commands) != 0 || ::pipe(replies) != 0)
            return;
        starter_ = ::fork();
        if (starter_ == 0) {
            ::close(commands[1]);
            ::close(replies[0]);
            serve(commands[0], replies[1]);
        }
        ::close(commands[0]);
        ::close(replies[1]);
        commands_ = commands[1];
        replies_ = replies[0];
    }
    ~ChildStarter()
    {
        const int stop = -1;
        [[maybe_unused]] const auto written = ::write(commands_, &stop, sizeof stop);
        ::close(commands_);
        ::close(replies_);
        ::waitpid(starter_, nullptr, 0);
    }
    bool started() const { return starter_ > 0; }
    // A child for this round; once it has committed once unless
    // waitForCommit is false. Answers its process id, or 0.
    pid_t start(int round, bool waitForCommit)
    {
        const int command[2] = {round, waitForCommit ? 1 : 0};
        pid_t child = 0;
        if (::write(commands_, command, sizeof command) != sizeof command
            || ::read(replies_, &child, sizeof child) != sizeof child)
            return 0;
        return child;
    }
    // The status the child ended with.
    int reap()
    {
        int status = 0;
        return ::read(replies_, &status, sizeof status) == sizeof status ? status : 0;
    }

private:
    [[noreturn]] void serve(int commands, int replies)
    {
        int command[2];
        while (::read(commands, command, sizeof command) == sizeof command && command[0] >= 0) {
            int ready[2];
            if (::pipe(ready) != 0)
                break;
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                commitUntilKilled(folder_, command[0], ready[1]);
            }
            ::close(ready[1]);
            char committed = 0;
            if (command[1] != 0 && ::read(ready[0], &committed, 1) != 1)
                committed = 0;
            ::close(ready[0]);
            int status = 0;
            if (::write(replies, &child, sizeof child) != sizeof child || ::waitpid(child, &status, 0) != child
                || ::write(replies, &status, sizeof status) != sizeof status)
                break;
        }
        ::_exit(0);
    }

    QString folder_;
    pid_t starter_ = -1;
    int commands_ = -1;
    int replies_ = -1;
};

// The marks of a table in one text, sorted.
QString marks(NxDatabase& db, const char* table, const char* column)
{
    return db.execute(QStringLiteral("SELECT group_concat(m, ' ') AS m FROM (SELECT %2 AS m FROM %1 ORDER BY m)")
                          .arg(table, column))
        .value(0, "m")
        .toString();
}

// Every file of a folder, hidden ones included.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The files beside the folder that belong to its connection.
QStringList besideFolder(const QString& folder)
{
    const QFileInfo info(folder);
    QStringList found;
    for (const QString& file : filesIn(info.absolutePath()))
        if (file.startsWith(info.fileName() + QLatin1Char('.')))
            found << file;
    return found;
}

}  // namespace

class FolderConnectionTest : public RecordFolderTest {
protected:
    // Only the table files, whatever the connection is doing.
    void expectOnlyTableFiles() const
    {
        for (const QString& file : filesIn(folder()))
            EXPECT_TRUE(file.endsWith(QStringLiteral(".nx1"))) << file.toStdString();
    }
};

// A child process commits transactions that insert into three table files
// and is killed at random moments (also while it connects, which recovers
// what the previous kill left). After each kill the folder is connected
// again: every transaction is in all three files or in none.
TEST_F(FolderConnectionTest, KilledCommitsAreAllOrNothingAcrossTableFiles)
{
    constexpr int kKills = 100;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int torn = 0;
    int committed = 0;
    // Three table files make a folder quicker to connect than a record's 26.
    for (const QString& table : NxDatabase::tableNamesOf(folder()))
        if (std::none_of(std::begin(kMarkedTables), std::end(kMarkedTables),
                         [&](const auto& marked) { return table == QLatin1String(marked.table); }))
            QFile::remove(tableFile(table));
    ChildStarter children(folder());
    ASSERT_TRUE(children.started());
    for (int round = 0; round < kKills; ++round) {
        // Most kills land among the commits; every fourth may land while
        // the child connects (and recovers what the last kill left).
        const pid_t child = children.start(round, round % 4 != 0);
        ASSERT_GT(child, 0) << "the child could not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        const int status = children.reap();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;

        NxDatabase db;
        connect(db);
        const QString first = marks(db, kMarkedTables[0].table, kMarkedTables[0].column);
        for (const auto& marked : kMarkedTables)
            if (marks(db, marked.table, marked.column) != first)
                ++torn;
        expectOnlyTableFiles();
        db.disconnect();
        committed = static_cast<int>(first.count(QLatin1Char(' '))) + (first.isEmpty() ? 0 : 1);
        // Recovery left no journal behind, inside the folder or beside it.
        EXPECT_TRUE(besideFolder(folder()).isEmpty()) << besideFolder(folder()).join(' ').toStdString();
    }
    EXPECT_EQ(torn, 0);
    // The kills came among commits, not before the first one.
    EXPECT_GE(committed, kKills * 3 / 4);
}

// While connected the folder holds its table files and nothing else (its
// files are compressed as they are); the connection's own files lie beside
// it and go away with it. The files are ordinary databases that the
// system's sqlite3 and a fresh connection read.
TEST_F(FolderConnectionTest, FolderHoldsOnlyTableFilesReadableByOtherPrograms)
{
    writeFile(tableFile("CheckSum"), QByteArray("12345678\n"));
    NxDatabase db;
    connect(db);
    db.startTransaction();
    for (const auto& marked : kMarkedTables)
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('ñandú')").arg(marked.table, marked.column));
    db.commit();
    QStringList expected = NxDatabase::tableNamesOf(folder());
    for (QString& name : expected)
        name += QStringLiteral(".nx1");
    expected << QStringLiteral("CheckSum.nx1");
    expected.sort(Qt::CaseInsensitive);
    QStringList present = filesIn(folder());
    present.sort(Qt::CaseInsensitive);
    EXPECT_EQ(present, expected);
    EXPECT_EQ(besideFolder(folder()), (QStringList{"Ficha.lock", "Ficha.nxdb"}));

    EXPECT_EQ(readWithFreshConnection(tableFile("Productos"), "SELECT Producto FROM Productos").toString(),
              QStringLiteral("ñandú"));
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!sqlite3.isEmpty()) {
        QProcess shell;
        shell.start(sqlite3, {tableFile("ReunionesCientificas"),
                              "SELECT ReunionCientifica FROM ReunionesCientificas; PRAGMA integrity_check;"});
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), QStringLiteral("ñandú\nok\n"));
    }
    db.disconnect();
    EXPECT_TRUE(besideFolder(folder()).isEmpty());
}

// A crash can leave a super-journal that no table file points to yet (it
// dies before any file wrote its journal): connecting removes it once
// every file has been recovered. A main database left behind is replaced.
TEST_F(FolderConnectionTest, ConnectingClearsWhatACrashLeftBesideTheFolder)
{
    writeFile(folder() + QStringLiteral(".nxdb"), QByteArray("restos de otra sesión"));
    writeFile(folder() + QStringLiteral(".nxdb-mj0A1B2C93D"), QByteArray("Titulos.nx1-journal"));
    NxDatabase db;
    connect(db);
    EXPECT_EQ(besideFolder(folder()), (QStringList{"Ficha.lock", "Ficha.nxdb"}));
    db.execute(QStringLiteral("INSERT INTO Titulos (Titulo) VALUES ('sigue')"));
    db.disconnect();
    EXPECT_TRUE(besideFolder(folder()).isEmpty());
}

// While a table is compacted (held here by another reader of its file, so
// that the compaction waits), statements on it are refused, also those the
// engine had kept prepared; the other tables work, a transaction over them
// included.
TEST_F(FolderConnectionTest, StatementsOnATableBeingCompactedAreRefused)
{
    NxDatabase db;
    connect(db);
    const QString select = QStringLiteral("SELECT count(*) AS n FROM Productos");
    const QString insert = QStringLiteral("INSERT INTO Productos (Producto) VALUES ('x')");
    db.execute(insert);
    db.execute(select);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(tableFile("Productos").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    NxConnectionPtr reader(raw);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN; SELECT count(*) FROM Productos;", nullptr, nullptr, nullptr), SQLITE_OK);

    auto task = db.startCompact(QStringLiteral("Productos"));
    for (const QString& sql : {select, insert}) {
        try {
            db.execute(sql);
            ADD_FAILURE() << "ran while compacting: " << sql.toStdString();
        } catch (const EnxDatabaseError& error) {
            EXPECT_EQ(error.mensaje(), QStringLiteral("La tabla Productos se está compactando.")) << sql.toStdString();
        }
    }
    EXPECT_EQ(engineErrorCode([&] { db.startCompact(QStringLiteral("Productos")); }), NxDatabase::kCodigoTablaEnUso);
    db.startTransaction();
    db.execute(QStringLiteral("INSERT INTO Titulos (Titulo) VALUES ('durante')"));
    db.execute(QStringLiteral("INSERT INTO Publicaciones (Publicacion) VALUES ('durante')"));
    db.commit();
    EXPECT_FALSE(task->poll());

    ASSERT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    while (!task->poll())
        QThread::msleep(2);
    db.execute(insert);
    EXPECT_EQ(db.execute(select).value(0, "n").toInt(), 2);
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Publicaciones")).value(0, "n").toInt(), 1);
}

// A table file copied under another name holds the table of the original:
// the plain table name keeps reaching the original file, and the copy's
// own name reads the copy.
TEST_F(FolderConnectionTest, ACopyOfATableFileNeverTakesTheOriginalsName)
{
    NxDatabase db;
    connect(db);
    db.execute(QStringLiteral("INSERT INTO Titulos (Titulo) VALUES ('antes de la copia')"));
    db.disconnect();
    ASSERT_TRUE(QFile::copy(tableFile("Titulos"), tableFile("_copia")));
    ASSERT_TRUE(QFile::copy(tableFile("Titulos"), tableFile("Asombro")));
    connect(db);
    db.execute(QStringLiteral("INSERT INTO Titulos (Titulo) VALUES ('después')"));
    EXPECT_EQ(readWithFreshConnection(tableFile("Titulos"), "SELECT count(*) FROM Titulos").toInt(), 2);
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM _copia")).value(0, "n").toInt(), 1);
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Asombro")).value(0, "n").toInt(), 1);
    EXPECT_TRUE(db.tableExists(QStringLiteral("_copia")));
}
