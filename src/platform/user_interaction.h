#pragma once
// The one seam through which the program asks the user anything: message
// boxes, file dialogs and handing a mail to the desktop's mail program.
// The GUI installs a widget implementation; tests install ScriptedInteraction;
// headless code gets a non-interactive default that answers the default button.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <variant>
#include <vector>

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class MessageButton {
    NoButton = 0x0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::NoButton;  // NoButton: the first of buttons
};

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;
    QString filter;         // "Descripción|*.ext|Todos los archivos|*.*" pairs
    QString defaultSuffix;  // without the point
    QString directory;
    QString fileName;
    bool mustExist = true;  // Open: the chosen file must exist
};

struct MailRequest {
    QString subject;
    QString body;
    QString toName;
    QString toAddress;
    QStringList attachments;
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    virtual MessageButton message(const MessageRequest& request) = 0;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;
    // True when the mail was handed over; false on cancel or failure.
    virtual bool sendMail(const MailRequest& request) = 0;

    // The button a request answers when nobody is asked.
    static MessageButton defaultAnswer(const MessageRequest& request);
};

// The process-wide seam. Never null: before anything is installed it is a
// non-interactive implementation that answers every message with its default
// button, cancels every dialog and sends no mail.
UserInteraction& userInteraction();
// Installs an implementation; nullptr restores the non-interactive one.
void setUserInteraction(std::shared_ptr<UserInteraction> implementation);

// Convenience wrapper used throughout the program.
MessageButton showMessage(const QString& text, const QString& caption, MessageIcon icon,
                          MessageButtons buttons = MessageButton::Ok,
                          MessageButton defaultButton = MessageButton::NoButton);

// Test double: answers from scripted queues and records every request.
// An unscripted message answers its default button, an unscripted dialog
// cancels and an unscripted mail fails, so a test never blocks.
class ScriptedInteraction : public UserInteraction {
public:
    std::deque<MessageButton> messageAnswers;
    std::deque<QString> fileAnswers;
    std::deque<bool> mailAnswers;

    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> dialogs;
    std::vector<MailRequest> mails;

    MessageButton message(const MessageRequest& request) override;
    QString fileDialog(const FileDialogRequest& request) override;
    bool sendMail(const MailRequest& request) override;

    QStringList messageTexts() const;
};

// Installs a ScriptedInteraction for the lifetime of the guard, then puts
// back the implementation it found.
class ScopedScriptedInteraction {
public:
    ScopedScriptedInteraction();
    ~ScopedScriptedInteraction();
    ScriptedInteraction* operator->() const { return scripted_.get(); }
    ScriptedInteraction& operator*() const { return *scripted_; }

private:
    std::shared_ptr<ScriptedInteraction> scripted_;
    std::shared_ptr<UserInteraction> previous_;
};
