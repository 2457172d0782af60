/*
 * Carries out the user-interaction requests on the desktop. message maps a request's icon and
 * button flags onto a QMessageBox with Spanish captions, then turns the clicked button back into a
 * MessageButton. fileDialog converts the pipe-separated filter through toQtFilter and runs a
 * QFileDialog in the open, save or folder mode the request names. sendMail runs xdg-email with the
 * argument list mailArguments builds. Both dialogs are parented to the active window and run
 * modally through exec, returning only once the user closes them.
 */
#include "widget_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <vector>

namespace {

// None, and any value no case names, leaves the switch and ends at NoIcon.
QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// One row per possible answer: the flag a request may set, its caption with & marking the keyboard
// mnemonic, and the role Qt uses to place the button.
struct ButtonText {
    MessageButton button;
    const char* text;
    QMessageBox::ButtonRole role;
};

// Spanish captions whatever the desktop's language.
constexpr ButtonText kButtons[] = {
    {MessageButton::Yes, "&Sí", QMessageBox::YesRole},
    {MessageButton::No, "&No", QMessageBox::NoRole},
    {MessageButton::Ok, "Aceptar", QMessageBox::AcceptRole},
    {MessageButton::Cancel, "Cancelar", QMessageBox::RejectRole},
    {MessageButton::Abort, "&Anular", QMessageBox::RejectRole},
    {MessageButton::Retry, "&Reintentar", QMessageBox::AcceptRole},
    {MessageButton::Ignore, "&Ignorar", QMessageBox::AcceptRole},
};

}  // namespace

MessageButton WidgetInteraction::message(const MessageRequest& request)
{
    QMessageBox box(toQtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The button matching this answer gets the default (Enter) focus. It is also the result when
    // no added button was clicked and Cancel was not offered.
    const MessageButton fallback = defaultAnswer(request);
    std::vector<std::pair<QAbstractButton*, MessageButton>> added;  // button → answer
    // Buttons are added in kButtons order, whatever order the request's flags suggest.
    for (const ButtonText& b : kButtons) {
        if (!request.buttons.testFlag(b.button))
            continue;
        QPushButton* button = box.addButton(QString::fromUtf8(b.text), b.role);
        added.emplace_back(static_cast<QAbstractButton*>(button), b.button);
        if (b.button == fallback)
            box.setDefaultButton(button);
        // Escape goes to Cancel when it is offered, otherwise to No. With Yes|No|Cancel the No
        // test fails because Cancel is present, so Cancel takes it.
        if (b.button == MessageButton::Cancel || (b.button == MessageButton::No && !request.buttons.testFlag(MessageButton::Cancel)))
            box.setEscapeButton(button);
    }
    box.exec();
    // If clickedButton matches none of the added buttons, the loop ends and the last line decides.
    for (const auto& [button, value] : added) {
        if (box.clickedButton() == button)
            return value;
    }
    // Example: Yes|No with no button matched gives the default answer; Ok|Cancel in the same case
    // gives Cancel.
    return request.buttons.testFlag(MessageButton::Cancel) ? MessageButton::Cancel : fallback;
}

QString WidgetInteraction::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString WidgetInteraction::fileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, toQtFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    switch (request.kind) {
    case FileDialogRequest::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case FileDialogRequest::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogRequest::Kind::Folder:
        // Folder sets no accept mode, so the dialog keeps Qt's default of AcceptOpen.
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancelled dialog, and an accepted one with nothing selected, both give an empty string, so
    // callers read empty as "no choice".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList WidgetInteraction::mailArguments(const MailRequest& request)
{
    // --utf8 comes first because xdg-email applies it to the options that follow, so the subject
    // and body are read as UTF-8.
    QStringList arguments{QStringLiteral("--utf8")};
    if (!request.subject.isEmpty())
        arguments << QStringLiteral("--subject") << request.subject;
    if (!request.body.isEmpty())
        arguments << QStringLiteral("--body") << request.body;
    for (const QString& attachment : request.attachments)
        arguments << QStringLiteral("--attach") << attachment;
    // The recipient goes after every option. An empty address adds nothing.
    if (!request.toAddress.isEmpty())
        arguments << request.toAddress;
    return arguments;
}

// True only when xdg-email exits with 0. QProcess::execute returns -2 if the program cannot start
// and -1 if it crashes, and both give false.
bool WidgetInteraction::sendMail(const MailRequest& request)
{
    // A list of arguments: no shell ever sees the subject, body or paths.
    return QProcess::execute(QStringLiteral("xdg-email"), mailArguments(request)) == 0;
}
