#pragma once
// A small record folder made with plain SQLite (one file per table, as the
// engine keeps them), the degree queries over it, and a fresh-connection
// reader to see what the files really hold.

#include "NxDatabase.h"
#include "TnxMemQuery.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <vector>

// Creates "<table>.nx1" holding one table with key id<table>.
void createTableFile(const QString& folder, const QString& table, const QString& columns,
                     const QStringList& valueRows = {});
// Rows of a SELECT run on one table file through a new connection.
std::vector<QVariantList> readTableFile(const QString& folder, const QString& table, const QString& select);

// Teachers 1 and 2, degree kinds, institutions and degrees:
// teacher 1 has degrees 1 and 2, teacher 2 has degree 3 (all first degrees).
class RecordFixture {
public:
    // The folder lies in memory (/dev/shm) when the system has one: the files
    // are synced on every commit and a disk would make the tests slow.
    RecordFixture();
    QString folder() const { return dir_.path(); }
    NxDatabase& db() { return *db_; }

    // nxqDocentes: every teacher, no master.
    std::unique_ptr<TnxMemQuery> teachersQuery();
    // nxqTitulosGrado: the first degrees of the master teacher, with the
    // institution name and degree kind joined in, and all three write statements.
    std::unique_ptr<TnxMemQuery> degreesQuery(DataSource* master);

    // idTitulos -> Titulo of the file, for one teacher (0: all).
    std::vector<QVariantList> degreesInFile(int teacher = 0) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<NxDatabase> db_;
};
