#pragma once
// The desktop implementation of the user-interaction seam: Qt message boxes,
// Qt file dialogs and the desktop's mail program through xdg-email.

#include "user_interaction.h"

class WidgetInteraction : public UserInteraction {
public:
    MessageButton message(const MessageRequest& request) override;
    QString fileDialog(const FileDialogRequest& request) override;
    bool sendMail(const MailRequest& request) override;

    // "Desc|*.a;*.b|Otro|*.*" → "Desc (*.a *.b);;Otro (*.*)"
    static QString toQtFilter(const QString& filter);
    // The xdg-email argument list for a mail; never a shell string.
    static QStringList mailArguments(const MailRequest& request);
};
