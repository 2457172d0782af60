#pragma once
// The virtual-table module that shows every table file of a record folder
// inside the main connection under its plain name. Reads, writes and
// transactions are forwarded to the file's own connection (NxTableFile).

#include <QString>
#include <map>
#include <sqlite3.h>

class NxTableFile;

// The table files the module can bind, by name (letter case ignored).
class NxTableCatalog {
public:
    void add(NxTableFile* table);
    NxTableFile* find(const QString& name) const;
    void clear() { tables_.clear(); }

private:
    std::map<QString, NxTableFile*> tables_;
};

// Name of the module in SQL: CREATE VIRTUAL TABLE "<Tabla>" USING nxtabla.
inline constexpr const char* kNxTableModuleName = "nxtabla";

// Registers the module on the main connection; the catalog must outlive it.
int nxRegisterTableModule(sqlite3* db, NxTableCatalog* catalog);
