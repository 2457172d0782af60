#pragma once
// A record folder connected as one SQLite connection: the folder locked
// against other processes, a main database beside it and every table file
// "<Tabla>.nx1" attached under its table name, so that plain table names
// resolve to the files and a transaction that writes several of them
// commits all or nothing (SQLite's super-journal, which it writes beside a
// main database that is a named file).
//
// Nothing new goes inside the folder: the folder's files are compressed as
// they are. Beside it lie, while it is connected, the lock "<folder>.lock"
// and the main database "<folder>.nxdb" (an empty database, removed on
// disconnection), and, during a commit over several table files, the
// super-journal "<folder>.nxdb-mj...". After a crash, connecting the folder
// again finishes or undoes the interrupted transaction in every file.

#include "NxFolderLock.h"
#include "NxSqlite.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A table file as found in a folder.
struct NxTableFileEntry {
    QString name;      // the table name: the file name without its extension
    QString fileName;  // as found in the folder (the extension in any case)
};

// A table file attached to the connection.
struct NxAttachedTable {
    QString name;
    QString path;
    std::string schema;  // the attached database's name: the table name in UTF-8
    // Set while a compaction works on the file with a connection of its
    // own: statements of the folder's connection on the table are refused.
    std::atomic<bool> compacting{false};
};

class NxFolderConnection {
public:
    // The table files of a folder sorted by table name; the integrity file
    // "CheckSum.nx1" is not a table.
    static std::vector<NxTableFileEntry> tableFiles(const QString& folder);
    // The same among the file names of a folder already listed.
    static std::vector<NxTableFileEntry> tableFilesAmong(const QStringList& files);

    // Locks the folder, opens the main database and attaches every table
    // file, which rolls back what a crash left half done in it. Raises
    // EnxDatabaseError 10018 when the folder cannot be used (missing, locked
    // by another process, a file that cannot be opened) and 10024 when a
    // table file is not a valid table.
    explicit NxFolderConnection(const QString& folder);
    // Closes the connection (an open transaction is rolled back), removes
    // the main database and unlocks the folder.
    ~NxFolderConnection();
    NxFolderConnection(const NxFolderConnection&) = delete;
    NxFolderConnection& operator=(const NxFolderConnection&) = delete;

    sqlite3* db() const { return db_.get(); }
    const std::vector<std::unique_ptr<NxAttachedTable>>& tables() const { return tables_; }
    // By table name, letter case ignored; null when the folder lacks it.
    NxAttachedTable* find(const QString& name) const;
    // By the attached database's name as SQLite reports it.
    NxAttachedTable* findSchema(const char* schema) const;

private:
    void open();
    std::unique_ptr<NxAttachedTable> attach(sqlite3_stmt* attachStatement, const NxTableFileEntry& entry);
    // The tables each attached file holds, SQLite's own left out.
    std::vector<std::vector<std::string>> tablesInFiles() const;
    // True when the file holds a table named like the file, found without
    // touching the file again.
    bool holdsOwnTable(const NxAttachedTable& table) const;
    void resolveTables(sqlite3_stmt* attachStatement);
    void removeLeftJournals(const QStringList& filesInFolder) const;
    void close();

    QString folder_;
    QString mainPath_;
    std::unique_ptr<NxFolderLock> lock_;
    NxConnectionPtr db_;
    std::vector<std::unique_ptr<NxAttachedTable>> tables_;
};
