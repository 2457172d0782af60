/*
 * Chooses Qt's own event loop at start-up by setting QT_NO_GLIB only when no GTK platform theme
 * could load, and remembers whether it set the variable so it can later take back only its own
 * choice.
 */
#include "event_loop.h"

#include <QDir>
#include <QLibraryInfo>

namespace {

const char* const kNoGlib = "QT_NO_GLIB";
bool chosenHere = false;

bool namesGtk(QByteArrayView text)
{
    // Matches only all-lowercase or all-uppercase spellings.
    return text.contains("gtk") || text.contains("GTK");
}

QStringList qtPluginFolders()
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    return folders;
}

}  // namespace

bool plainEventLoopIsSafe(const QByteArray& requestedTheme, const QStringList& pluginFolders)
{
    if (namesGtk(requestedTheme))
        return false;
    for (const QString& folder : pluginFolders) {
        const QStringList themes = QDir(folder + QStringLiteral("/platformthemes")).entryList(QDir::Files);
        for (const QString& theme : themes)
            if (namesGtk(theme.toLatin1()))
                return false;
    }
    return true;
}

void preferPlainEventLoop()
{
    // A value the user set, either way, is left as it is.
    if (qEnvironmentVariableIsSet(kNoGlib))
        return;
    chosenHere = plainEventLoopIsSafe(qgetenv("QT_QPA_PLATFORMTHEME"), qtPluginFolders());
    if (chosenHere)
        qputenv(kNoGlib, "1");
}

void forgetPlainEventLoopChoice()
{
    // Only a variable this file set is removed.
    if (chosenHere)
        qunsetenv(kNoGlib);
    chosenHere = false;
}
