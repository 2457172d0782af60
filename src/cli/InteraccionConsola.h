#pragma once
// The user-interaction seam of the headless program: messages go to
// standard error and take their default answer; nothing is ever asked.

#include "user_interaction.h"

#include <QTextStream>

class TInteraccionConsola : public UserInteraction {
public:
    explicit TInteraccionConsola(QTextStream& errores) : errores_(errores) {}
    MessageButton message(const MessageRequest& request) override;
    QString fileDialog(const FileDialogRequest&) override { return {}; }
    bool sendMail(const MailRequest&) override { return false; }

private:
    QTextStream& errores_;
};
