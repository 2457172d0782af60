/*
 * Implements the SQLite helpers. Identifiers are wrapped in double quotes, and QVariant values are
 * bound by the engine's storage rules. Result columns are read once into an NxCell and turned into
 * QVariant. Failing result codes become EnxDatabaseError through one chain: nxExec passes a non-OK
 * code to the db-based nxRaise, which picks the extended code and the message, then nxErrorCode
 * maps the code and the message-based nxRaise throws.
 */
#include "NxSqlite.h"

#include "errors.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

std::string nxQuoteIdentifier(const std::string& name)
{
    // Each inner quote is doubled before the whole name is wrapped, so a"b becomes "a""b" and
    // reads as one identifier even with quotes or spaces in it.
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string nxQuoteIdentifier(const QString& name)
{
    return nxQuoteIdentifier(name.toStdString());
}

static int bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // The UTF-8 buffer is local and dies on return, so SQLITE_TRANSIENT makes SQLite take its own
    // copy during the bind.
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

int nxBindVariant(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // An invalid variant and a typed null both bind NULL before any type dispatch, so a null QDate
    // never reaches the date branch.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every integer width, signed or unsigned, and the char types bind as a 64-bit INTEGER.
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? bindText(stmt, index, date.toString(Qt::ISODate)) : sqlite3_bind_null(stmt, index);
    }
    case QMetaType::QDateTime: {
        // Every date column of the record holds a calendar date only.
        const QDateTime moment = value.toDateTime();
        // Only the date part is written, so two moments of the same day bind the same "YYYY-MM-DD"
        // text.
        return moment.isValid() ? bindText(stmt, index, moment.date().toString(Qt::ISODate))
                                : sqlite3_bind_null(stmt, index);
    }
    default:
        // Anything else, QString included, binds as the UTF-8 of toString().
        return bindText(stmt, index, value.toString());
    }
}

NxCell nxReadColumn(sqlite3_stmt* stmt, int column, bool utf8)
{
    NxCell cell;
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    cell.type = sqlite3_value_type(value);
    switch (cell.type) {
    case SQLITE_INTEGER:
        cell.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // A TEXT value read as a blob comes back as its bytes, unchanged.
        const void* data = cell.type == SQLITE_TEXT && !utf8 ? sqlite3_value_text(value) : sqlite3_value_blob(value);
        // The size is taken after the pointer accessor, so it measures the form just fetched,
        // converted or not.
        const int size = sqlite3_value_bytes(value);
        // An empty value has no bytes but is still a (non-null) value.
        cell.bytes = data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))
                          : std::string_view("", 0);
        break;
    }
    default:
        break;
    }
    return cell;
}

QVariant nxColumnVariant(sqlite3_stmt* stmt, int column)
{
    // The cell's view is copied into the QVariant at once, so the result outlives the next step or
    // reset.
    return nxCellVariant(nxReadColumn(stmt, column, true));
}

QVariant nxCellVariant(const NxCell& cell)
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(cell.bytes.data(), static_cast<qsizetype>(cell.bytes.size())));
    case SQLITE_BLOB:
        return QVariant(QByteArray(cell.bytes.data(), static_cast<qsizetype>(cell.bytes.size())));
    default:
        return QVariant();
    }
}

bool nxIsUtf8(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    // A prepare or step failure answers false, so a connection whose encoding cannot be read
    // counts as not UTF-8.
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    // Owning the statement finalizes it on every return path below.
    const NxStatementPtr stmt(raw);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        return false;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    return name && sqlite3_stricmp(name, "UTF-8") == 0;
}

int nxErrorCode(int extendedResultCode, const QString& sqliteMessage)
{
    // Only these two extended codes count as a duplicate key; NOT NULL, CHECK and other constraint
    // failures keep SQLite's code.
    if (extendedResultCode == SQLITE_CONSTRAINT_UNIQUE || extendedResultCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        return EnxDatabaseError::ClaveDuplicada;
    // A missing table has no result code of its own, so it is recognised by the primary code
    // SQLITE_ERROR (the low byte) together with SQLite's message text.
    if ((extendedResultCode & 0xff) == SQLITE_ERROR && sqliteMessage.startsWith(QLatin1String("no such table")))
        return EnxDatabaseError::TablaInvalida;
    return extendedResultCode;
}

void nxRaise(int extendedResultCode, const QString& sqliteMessage)
{
    const int code = nxErrorCode(extendedResultCode, sqliteMessage);
    switch (code) {
    case EnxDatabaseError::ClaveDuplicada:
        throw EnxDatabaseError(
            QStringLiteral("El valor que se intenta guardar ya existe en una clave única (%1).").arg(sqliteMessage),
            code);
    case EnxDatabaseError::TablaInvalida:
        throw EnxDatabaseError(
            QStringLiteral("La tabla no existe o no es válida (%1).").arg(sqliteMessage), code);
    default:
        throw EnxDatabaseError(sqliteMessage, code);
    }
}

void nxRaise(sqlite3* db, int resultCode)
{
    // Without a connection, only resultCode and SQLite's generic text for it are known.
    const int extended = db ? sqlite3_extended_errcode(db) : resultCode;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    // The connection's extended code is used only when its low byte matches resultCode, so an
    // error left over on db from an earlier call cannot stand in for this one.
    nxRaise((extended & 0xff) == (resultCode & 0xff) ? extended : resultCode, message);
}

int nxTryExec(sqlite3* db, const char* sql)
{
    // There is no callback and no message buffer; a failure's text is read from the connection
    // afterwards.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void nxExec(sqlite3* db, const char* sql)
{
    const int rc = nxTryExec(db, sql);
    if (rc != SQLITE_OK)
        nxRaise(db, rc);
}
