/*
 * Keeps the process-wide UserInteraction in a function-local shared pointer that starts as a
 * non-interactive implementation, and routes showMessage through it. setUserInteraction replaces
 * that pointer and falls back to the non-interactive one on nullptr, so userInteraction() can
 * dereference it without a check. ScriptedInteraction records each request and pops the next
 * scripted answer from its queue. ScopedScriptedInteraction swaps one in for its own lifetime.
 */
#include "user_interaction.h"

namespace {

class NonInteractive final : public UserInteraction {
public:
    MessageButton message(const MessageRequest& request) override { return defaultAnswer(request); }
    QString fileDialog(const FileDialogRequest&) override { return {}; }
    bool sendMail(const MailRequest&) override { return false; }
};

// Returned by reference so setUserInteraction can assign it; the static is built on first use, so
// a default exists before anything is installed.
std::shared_ptr<UserInteraction>& current()
{
    static std::shared_ptr<UserInteraction> instance = std::make_shared<NonInteractive>();
    return instance;
}

}  // namespace

MessageButton UserInteraction::defaultAnswer(const MessageRequest& request)
{
    if (request.defaultButton != MessageButton::NoButton)
        return request.defaultButton;
    // With no default named, the first offered button in this fixed order answers; for Yes|No that
    // is Yes, because Yes is checked before No. An empty button set answers Ok.
    for (MessageButton b : {MessageButton::Ok, MessageButton::Yes, MessageButton::No, MessageButton::Cancel,
                            MessageButton::Abort, MessageButton::Retry, MessageButton::Ignore}) {
        if (request.buttons.testFlag(b))
            return b;
    }
    return MessageButton::Ok;
}

UserInteraction& userInteraction()
{
    return *current();
}

void setUserInteraction(std::shared_ptr<UserInteraction> implementation)
{
    current() = implementation ? std::move(implementation) : std::make_shared<NonInteractive>();
}

MessageButton showMessage(const QString& text, const QString& caption, MessageIcon icon, MessageButtons buttons,
                          MessageButton defaultButton)
{
    return userInteraction().message({text, caption, icon, buttons, defaultButton});
}

MessageButton ScriptedInteraction::message(const MessageRequest& request)
{
    // The request is recorded even when unscripted, so a test can inspect it after the queue has
    // run dry.
    messages.push_back(request);
    if (messageAnswers.empty())
        return defaultAnswer(request);
    MessageButton answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

QString ScriptedInteraction::fileDialog(const FileDialogRequest& request)
{
    dialogs.push_back(request);
    if (fileAnswers.empty())
        return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

bool ScriptedInteraction::sendMail(const MailRequest& request)
{
    mails.push_back(request);
    if (mailAnswers.empty())
        return false;
    bool answer = mailAnswers.front();
    mailAnswers.pop_front();
    return answer;
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList texts;
    for (const MessageRequest& m : messages)
        texts << m.text;
    return texts;
}

ScopedScriptedInteraction::ScopedScriptedInteraction()
    : scripted_(std::make_shared<ScriptedInteraction>()), previous_(current())
{
    setUserInteraction(scripted_);
}

ScopedScriptedInteraction::~ScopedScriptedInteraction()
{
    // The implementation that was there before comes back: a guard used
    // inside the running program (reading a definition quietly) must not
    // leave it without its dialogs.
    setUserInteraction(previous_);
}
