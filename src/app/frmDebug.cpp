/*
 * A tool window that shows the shared debug log in a read-only monospaced editor. The editor is
 * refreshed each time TRegistroDepuracion signals a change. Closing the window only hides it, and
 * the caller of MostrarDebug owns it.
 */
#include "frmDebug.h"

#include "FControlador.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmDebug::TfrmDebug(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debug"));
    memDebug_ = new QPlainTextEdit(this);
    memDebug_->setObjectName(QStringLiteral("memDebug"));
    memDebug_->setAccessibleName(QStringLiteral("Registro de depuración"));
    memDebug_->setReadOnly(true);
    memDebug_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDebug_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memDebug_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fuente(QStringLiteral("Courier New"), 8);
    fuente.setStyleHint(QFont::Monospace);
    memDebug_->setFont(fuente);
    QPalette botones = memDebug_->palette();
    botones.setColor(QPalette::Base, botones.color(QPalette::Button));
    botones.setColor(QPalette::Text, botones.color(QPalette::ButtonText));
    memDebug_->setPalette(botones);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(memDebug_);
    // First placed low on the screen, small; the user sizes it as needed.
    setGeometry(870, 677, 112, 27);
    // Until the first change signal the editor stays empty, even if the log already holds entries.
    connect(&TRegistroDepuracion::instancia(), &TRegistroDepuracion::cambiado, this, &TfrmDebug::mostrarRegistro);
}

QString TfrmDebug::Texto() const
{
    return memDebug_->toPlainText();
}

void TfrmDebug::mostrarRegistro()
{
    // Every change rewrites the whole text from all entries, one per line, then scrolls to the
    // last one.
    memDebug_->setPlainText(TRegistroDepuracion::instancia().entradas().join(QLatin1Char('\n')));
    memDebug_->moveCursor(QTextCursor::End);
}

void TfrmDebug::closeEvent(QCloseEvent* event)
{
    // The close is refused and the window hidden, so it keeps following the log and can be shown
    // again.
    event->ignore();
    hide();
}

std::unique_ptr<TfrmDebug> MostrarDebug()
{
    auto ventana = std::make_unique<TfrmDebug>();
    // The returned pointer owns the window; having no parent, it lives until that pointer lets it
    // go.
    ventana->show();
    return ventana;
}
