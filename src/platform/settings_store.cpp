/*
 * Wraps one QSettings and files every entry under root group, section and entry, joined by
 * slashes. Reads go through value() and then convert leniently for each type, falling back to the
 * caller's default. Writes go through write(), which syncs at once and reports the QSettings
 * status.
 */
#include "settings_store.h"

#include <QSettings>

SettingsStore::SettingsStore(const QString& organisation, const QString& application, const QString& rootGroup)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation, application)),
      rootGroup_(rootGroup)
{
}

SettingsStore::SettingsStore(const QString& fileName, const QString& rootGroup)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::NativeFormat)), rootGroup_(rootGroup)
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::key(const QString& section, const QString& entry) const
{
    // For root "app", section "window" and entry "width" the key is "app/window/width". QSettings
    // treats each slash as a group.
    return rootGroup_ + QLatin1Char('/') + section + QLatin1Char('/') + entry;
}

QVariant SettingsStore::value(const QString& section, const QString& entry) const
{
    return settings_->value(key(section, entry));
}

bool SettingsStore::contains(const QString& section, const QString& entry) const
{
    return settings_->contains(key(section, entry));
}

QString SettingsStore::fileName() const
{
    return settings_->fileName();
}

bool SettingsStore::readBool(const QString& section, const QString& entry, bool defaultValue) const
{
    const QVariant stored = value(section, entry);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // Text formats hand back text; anything but a clear yes or no is foreign.
    const QString text = stored.toString().trimmed().toLower();
    // The text is trimmed and lowered first, so " TRUE " reads true, while "yes" or a missing
    // entry falls to the default.
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

int SettingsStore::readInteger(const QString& section, const QString& entry, int defaultValue) const
{
    const QVariant stored = value(section, entry);
    // A missing entry is an invalid variant. A present one is read through its text, so 42 stored
    // as a number or as "42" both give 42, while "4.2" or "" give the default.
    if (!stored.isValid())
        return defaultValue;
    bool ok = false;
    const int number = stored.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

QString SettingsStore::readText(const QString& section, const QString& entry, const QString& defaultValue) const
{
    const QVariant stored = value(section, entry);
    // Only a missing entry, or a value with no text form, gives the default. A number stored here
    // reads as its decimal text.
    if (!stored.isValid() || !stored.canConvert<QString>())
        return defaultValue;
    return stored.toString();
}

bool SettingsStore::write(const QString& section, const QString& entry, const QVariant& value)
{
    settings_->setValue(key(section, entry), value);
    // sync() pushes the change to the backing store now, so status() reflects this write rather
    // than a later one.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool SettingsStore::writeBool(const QString& section, const QString& entry, bool value)
{
    // The typed writers store the QVariant of their argument, which the matching reader then reads
    // back.
    return write(section, entry, value);
}

bool SettingsStore::writeInteger(const QString& section, const QString& entry, int value)
{
    return write(section, entry, value);
}

bool SettingsStore::writeText(const QString& section, const QString& entry, const QString& value)
{
    return write(section, entry, value);
}
