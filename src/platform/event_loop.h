#pragma once
// Which event loop the program runs on.
//
// Qt on Linux runs its event loop on glib's by default. That loop wakes
// itself with a system call for every event posted to it, and showing the
// form posts some 700 of them (a polish request for each new widget, an
// update for each one shown); Qt's own loop wakes once for all that wait.
// Glib's loop is only needed where GTK runs inside the program: a GTK
// platform theme shows the desktop's file dialogs with GTK, which runs on
// glib's loop and would leave the program's own windows unanswered (and the
// desktop asking whether the program hangs) while such a dialog is open.

#include <QByteArray>
#include <QStringList>

// True when no GTK platform theme can be loaded: none is asked for by name
// (`requestedTheme`, the value of QT_QPA_PLATFORMTHEME) and none lies in the
// platformthemes folder of any of `pluginFolders`.
bool plainEventLoopIsSafe(const QByteArray& requestedTheme, const QStringList& pluginFolders);

// Chooses Qt's own event loop (QT_NO_GLIB) when that is safe and the user
// has not set the variable either way. Call it before the application
// object is made: the loop is chosen with it.
void preferPlainEventLoop();

// Takes back the variable preferPlainEventLoop set, once the application
// object is made, so that programs started from this one (the mail program,
// the help browser) choose their own loop.
void forgetPlainEventLoopChoice();
