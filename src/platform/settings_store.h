#pragma once
// A per-user settings store with sections and typed entries, each read with
// a default. Every entry lives under one root group and then its section, so
// several stores can share one settings file without meeting.

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

class SettingsStore {
public:
    // The current user's store of organisation/application, in the
    // platform's native format.
    SettingsStore(const QString& organisation, const QString& application, const QString& rootGroup);
    // A store kept in the given file (tests and portable use).
    SettingsStore(const QString& fileName, const QString& rootGroup);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing entry, or one that holds a value that is not of the asked
    // type, reads as the default.
    bool readBool(const QString& section, const QString& entry, bool defaultValue) const;
    int readInteger(const QString& section, const QString& entry, int defaultValue) const;
    QString readText(const QString& section, const QString& entry, const QString& defaultValue) const;

    // Writes reach the backing file at once; false when that failed.
    bool writeBool(const QString& section, const QString& entry, bool value);
    bool writeInteger(const QString& section, const QString& entry, int value);
    bool writeText(const QString& section, const QString& entry, const QString& value);

    bool contains(const QString& section, const QString& entry) const;
    QString fileName() const;

private:
    QString key(const QString& section, const QString& entry) const;
    QVariant value(const QString& section, const QString& entry) const;
    bool write(const QString& section, const QString& entry, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
    QString rootGroup_;
};
