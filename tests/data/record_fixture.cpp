/*
 * Builds the test record folder with plain SQLite, one .nx1 file per table, and reads files back
 * through separate connections so tests see what was committed to disk. A small Connection wrapper
 * opens a file, runs statements and turns any SQLite error into std::runtime_error. RecordFixture
 * writes every table file first, each connection closed on return, and only then points an
 * NxDatabase at the folder and connects; the factories return unopened TnxMemQuery objects bound
 * to that database, and degreesInFile reads Titulos directly.
 */
#include "record_fixture.h"

#include <sqlite3.h>

#include <QDir>
#include <stdexcept>

namespace {

// Owns one sqlite3 handle for its lifetime; exec runs every statement in the text and, on failure,
// frees SQLite's message and throws it with the SQL appended, using ? when SQLite gave none.
struct Connection {
    explicit Connection(const QString& file)
    {
        if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
    }
    ~Connection() { sqlite3_close(db); }
    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql.toStdString());
        }
    }
    sqlite3* db = nullptr;
};

}  // namespace

void createTableFile(const QString& folder, const QString& table, const QString& columns, const QStringList& valueRows)
{
    Connection c(folder + u'/' + table + QStringLiteral(".nx1"));
    // DELETE journal mode leaves no journal file beside the table once each statement commits.
    c.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // The key column is id plus the table name, so each value row lists the key first: Docentes
    // with 1, 'Pérez' gives idDocentes 1. AUTOINCREMENT hands out one past the largest key used,
    // which makes the next Titulos row 4.
    c.exec(QStringLiteral("CREATE TABLE %1 (id%1 INTEGER PRIMARY KEY AUTOINCREMENT, %2)").arg(table, columns));
    // Rows are pasted into the INSERT text as given, each in its own auto-committed statement.
    for (const QString& row : valueRows)
        c.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, row));
}

std::vector<QVariantList> readTableFile(const QString& folder, const QString& table, const QString& select)
{
    // A new connection per call, so it reads what the file holds, not what NxDatabase keeps.
    Connection c(folder + u'/' + table + QStringLiteral(".nx1"));
    sqlite3_stmt* st = nullptr;
    // Only the first statement of select is prepared; text after it is ignored.
    if (sqlite3_prepare_v2(c.db, select.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c.db));
    std::vector<QVariantList> rows;
    // Stepping stops at the first result that is not a row, which ends the list there.
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // NULL becomes an invalid QVariant and INTEGER a qlonglong; every other type, REAL
            // included, comes back as UTF-8 text, which is why tests compare with qlonglong and
            // QString.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(st, i)));
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            }
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    return rows;
}

namespace {

// QTemporaryDir replaces XXXXXX with a unique suffix; the system temp path is used when /dev/shm
// is absent.
QString temporaryTemplate()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/quillane-record-XXXXXX");
}

}  // namespace

// dir_, a QTemporaryDir, removes the folder and its files when the fixture goes; db_ is declared
// after it, so the database is destroyed before the files vanish. Institution 1000 is the one the
// degrees query treats as other, and TiposParticipacion rows are inserted out of key order, so
// ORDER BY decides which comes first.
RecordFixture::RecordFixture() : dir_(temporaryTemplate())
{
    const QString f = dir_.path();
    createTableFile(f, QStringLiteral("Docentes"), QStringLiteral("Apellido VARCHAR(35) CHECK (length(Apellido) <= 35)"),
                    {QStringLiteral("1, 'Pérez'"), QStringLiteral("2, 'Gómez'")});
    createTableFile(f, QStringLiteral("TiposTitulo"), QStringLiteral("TipoTitulo VARCHAR(20)"),
                    {QStringLiteral("1, 'Grado'"), QStringLiteral("2, 'Especialización'"), QStringLiteral("5, 'Terciario'")});
    createTableFile(f, QStringLiteral("InstitucionesUniversitarias"), QStringLiteral("InstitucionUniversitaria VARCHAR(100)"),
                    {QStringLiteral("7, 'Universidad Nacional'"), QStringLiteral("1000, 'Otra'")});
    createTableFile(f, QStringLiteral("TiposParticipacion"), QStringLiteral("TipoParticipacion VARCHAR(50)"),
                    {QStringLiteral("3, 'Asistente'"), QStringLiteral("1, 'Expositor'"), QStringLiteral("2, 'Panelista'")});
    // Titulos values run key, idDocentes, idTiposTitulo, Titulo, institution, OtraInstitucion,
    // Pais, AnioObtencion; the CHECK limits turn an over-length text into a statement error, as
    // with the 41-character Pais.
    createTableFile(f, QStringLiteral("Titulos"),
                    QStringLiteral("idDocentes INTEGER, idTiposTitulo INTEGER, "
                                   "Titulo VARCHAR(160) CHECK (length(Titulo) <= 160), "
                                   "idInstitucionesUniversitarias INTEGER, "
                                   "OtraInstitucion VARCHAR(100) CHECK (length(OtraInstitucion) <= 100), "
                                   "Pais VARCHAR(40) CHECK (length(Pais) <= 40), "
                                   "AnioObtencion VARCHAR(4) CHECK (length(AnioObtencion) <= 4)"),
                    {QStringLiteral("1, 1, 1, 'Licenciatura', 7, NULL, 'Argentina', '1990'"),
                     QStringLiteral("2, 1, 1, 'Profesorado', 1000, 'Instituto Propio', 'Chile', '1992'"),
                     QStringLiteral("3, 2, 1, 'Ingeniería', 7, NULL, 'Argentina', '1985'")});
    // Connects only after every table file has been written and closed.
    db_ = std::make_unique<NxDatabase>();
    db_->setFolder(f);
    db_->connect();
}

// Returned unopened; the update finds the row by its old key :OLD_idDocentes.
std::unique_ptr<TnxMemQuery> RecordFixture::teachersQuery()
{
    auto q = std::make_unique<TnxMemQuery>();
    q->setObjectName(QStringLiteral("nxqDocentes"));
    q->setDatabase(db_.get());
    q->setIdentityField(QStringLiteral("idDocentes"));
    q->setActivarMaestro(false);
    q->addField(QStringLiteral("idDocentes"), FieldType::Integer);
    q->addField(QStringLiteral("Apellido"), FieldType::Text, 35);
    q->SQL() = QStringList{"SELECT", "D.idDocentes,", "D.Apellido", "FROM", "Docentes D"};
    q->SQLUpdate() = QStringList{"UPDATE Docentes", "SET", "Apellido = :Apellido", "WHERE",
                                 "idDocentes = :OLD_idDocentes;"};
    return q;
}

// Fields follow the SELECT's column order. Institucion and TipoTitulo exist only through the joins
// and no write statement sets them. The insert hard-codes idTiposTitulo 1, the value the WHERE
// filters on, so a new row stays among the query's rows; the update matches on :OLD_idTitulos
// while the delete uses :idTitulos.
std::unique_ptr<TnxMemQuery> RecordFixture::degreesQuery(DataSource* master)
{
    auto q = std::make_unique<TnxMemQuery>();
    q->setObjectName(QStringLiteral("nxqTitulosGrado"));
    q->setDatabase(db_.get());
    q->setIdentityField(QStringLiteral("idTitulos"));
    q->setMasterFields(QStringLiteral("idDocentes"));
    q->setDetailFields(QStringLiteral("idDocentes"));
    q->setMasterSource(master);
    q->addField(QStringLiteral("idTitulos"), FieldType::Integer);
    q->addField(QStringLiteral("idDocentes"), FieldType::Integer);
    q->addField(QStringLiteral("idTiposTitulo"), FieldType::Integer);
    q->addField(QStringLiteral("Titulo"), FieldType::Text, 160);
    q->addField(QStringLiteral("idInstitucionesUniversitarias"), FieldType::Integer);
    q->addField(QStringLiteral("OtraInstitucion"), FieldType::Text, 100);
    q->addField(QStringLiteral("Institucion"), FieldType::Text, 100);
    q->addField(QStringLiteral("Pais"), FieldType::Text, 40);
    q->addField(QStringLiteral("AnioObtencion"), FieldType::Text, 4);
    q->addField(QStringLiteral("TipoTitulo"), FieldType::Text, 20);
    q->SQL() = QStringList{
        "SELECT",
        "T.idTitulos,",
        "T.idDocentes,",
        "T.idTiposTitulo,",
        "T.Titulo,",
        "T.idInstitucionesUniversitarias,",
        "T.OtraInstitucion,",
        "CASE WHEN T.idInstitucionesUniversitarias = 1000 THEN T.OtraInstitucion ELSE IU.InstitucionUniversitaria "
        "END AS Institucion,",
        "T.Pais,",
        "T.AnioObtencion,",
        "TT.TipoTitulo",
        "FROM",
        "Titulos T",
        "INNER JOIN TiposTitulo TT ON T.idTiposTitulo = TT.idTiposTitulo",
        "LEFT OUTER JOIN InstitucionesUniversitarias IU ON IU.idInstitucionesUniversitarias = "
        "T.idInstitucionesUniversitarias",
        "WHERE",
        "(T.idTiposTitulo = 1) AND",
        "(T.idDocentes = :idDocentes)"};
    q->SQLUpdate() = QStringList{"UPDATE Titulos",
                                 "SET",
                                 "idDocentes = :idDocentes,",
                                 "Titulo = :Titulo,",
                                 "idInstitucionesUniversitarias = :idInstitucionesUniversitarias,",
                                 "OtraInstitucion = :OtraInstitucion,",
                                 "Pais = :Pais,",
                                 "AnioObtencion = :AnioObtencion",
                                 "WHERE",
                                 "idTitulos = :OLD_idTitulos;"};
    q->SQLInsert() = QStringList{
        "INSERT INTO Titulos",
        "(idDocentes, idTiposTitulo, Titulo, idInstitucionesUniversitarias, OtraInstitucion, Pais, AnioObtencion)",
        "VALUES",
        "(:idDocentes, 1, :Titulo, :idInstitucionesUniversitarias, :OtraInstitucion, :Pais, :AnioObtencion);"};
    q->SQLDelete() = QStringList{"DELETE FROM Titulos", "WHERE", "idTitulos = :idTitulos;"};
    return q;
}

// Columns by index: 0 idTitulos, 1 idDocentes, 2 Titulo, 3 institution, 4 OtraInstitucion, 5 Pais,
// 6 AnioObtencion, ordered by idTitulos. teacher 0 drops the WHERE and returns every degree.
std::vector<QVariantList> RecordFixture::degreesInFile(int teacher) const
{
    QString sql = QStringLiteral("SELECT idTitulos, idDocentes, Titulo, idInstitucionesUniversitarias, OtraInstitucion, "
                                 "Pais, AnioObtencion FROM Titulos");
    if (teacher)
        sql += QStringLiteral(" WHERE idDocentes = %1").arg(teacher);
    return readTableFile(folder(), QStringLiteral("Titulos"), sql + QStringLiteral(" ORDER BY idTitulos"));
}
