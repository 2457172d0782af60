#pragma once
// Fixtures of the engine tests: a fresh record folder in a temporary
// folder, and reading table files with a connection of their own.

#include "NxDatabase.h"
#include "errors.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

// A temporary folder holding an empty record folder "Ficha".
class RecordFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString folder() const { return dir_.path() + QStringLiteral("/Ficha"); }
    QString tableFile(const QString& table) const { return folder() + QLatin1Char('/') + table + QStringLiteral(".nx1"); }
    QString scratch(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    // A database connected to folder().
    void connect(NxDatabase& db) const;

    QTemporaryDir dir_{temporaryTemplate()};

private:
    static QString temporaryTemplate();
};

// First column of the first row of sql run on a fresh connection to file.
QVariant readWithFreshConnection(const QString& file, const QString& sql);

// Runs fn and answers the code of the EnxDatabaseError it raised (0 when
// it raised none).
template <typename Fn>
int engineErrorCode(Fn&& fn)
{
    try {
        fn();
    } catch (const EnxDatabaseError& error) {
        return error.codigo();
    }
    return 0;
}
