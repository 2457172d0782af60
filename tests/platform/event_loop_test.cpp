#include "event_loop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A plugin folder whose platformthemes folder holds the given files.
QString pluginFolderWith(const QTemporaryDir& root, const QString& name, const QStringList& themes)
{
    const QString folder = root.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/platformthemes"));
    for (const QString& theme : themes) {
        QFile file(folder + QStringLiteral("/platformthemes/") + theme);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    return folder;
}

}  // namespace

TEST(EventLoop, GlibsLoopIsKeptWhereverAGtkThemeCouldLoad)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString portal = pluginFolderWith(root, QStringLiteral("portal"), {QStringLiteral("libqxdgdesktopportal.so")});
    const QString gtk = pluginFolderWith(root, QStringLiteral("gtk"), {QStringLiteral("libqgtk3.so")});
    const QString missing = root.filePath(QStringLiteral("missing"));

    struct Case {
        const char* theme;
        QStringList folders;
        bool plainIsSafe;
    };
    const Case cases[] = {
        {"", {}, true},
        {"", {missing, portal}, true},
        {"qt6ct", {portal}, true},
        {"gtk3", {portal}, false},
        {"", {portal, gtk}, false},
        {"xdgdesktopportal", {gtk}, false},  // Qt falls back on the others when the one asked for fails
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainEventLoopIsSafe(c.theme, c.folders), c.plainIsSafe) << c.theme << " " << c.folders.join(u' ').toStdString();
}

// The variable is the program's only for as long as the loop is chosen;
// one the user set stays as it is.
TEST(EventLoop, TheChoiceLeavesTheEnvironmentAsItWas)
{
    qunsetenv("QT_NO_GLIB");
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    preferPlainEventLoop();
    const bool chosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
    forgetPlainEventLoopChoice();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_NO_GLIB"));

    qputenv("QT_NO_GLIB", "0");
    preferPlainEventLoop();
    forgetPlainEventLoopChoice();
    EXPECT_EQ(qgetenv("QT_NO_GLIB"), QByteArray("0"));
    qunsetenv("QT_NO_GLIB");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    if (!chosen)
        GTEST_SKIP() << "Qt's plugin folder holds a GTK theme here";
}
