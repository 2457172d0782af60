/*
 * Checks the message and dialog seam. With no interaction installed, showMessage returns the
 * default button it is given, or Yes when it gets none. File dialogs return an empty path and
 * sendMail fails. ScopedScriptedInteraction answers from queued lists in order and records every
 * message and dialog it was asked for.
 */
#include "user_interaction.h"

#include <gtest/gtest.h>

TEST(UserInteraction, NonInteractiveDefaultAnswersTheDefaultButton)
{
    EXPECT_EQ(showMessage("t", "c", MessageIcon::Question, MessageButton::Yes | MessageButton::No, MessageButton::No),
              MessageButton::No);
    EXPECT_EQ(showMessage("t", "c", MessageIcon::Question, MessageButton::Yes | MessageButton::No), MessageButton::Yes);
    EXPECT_TRUE(userInteraction().fileDialog({}).isEmpty());
    EXPECT_FALSE(userInteraction().sendMail({}));
}

TEST(UserInteraction, ScriptedAnswersInOrderAndRecords)
{
    ScopedScriptedInteraction scripted;
    scripted->messageAnswers = {MessageButton::Cancel};
    scripted->fileAnswers = {"/tmp/a.ql06"};
    EXPECT_EQ(showMessage("uno", "Confirmación", MessageIcon::Question,
                          MessageButton::Yes | MessageButton::No | MessageButton::Cancel),
              MessageButton::Cancel);
    // The one scripted message answer was used by the first call, so this message with no buttons
    // given returns Ok.
    EXPECT_EQ(showMessage("dos", "Error", MessageIcon::Error), MessageButton::Ok);
    EXPECT_EQ(userInteraction().fileDialog({FileDialogRequest::Kind::Open, "Abrir"}), "/tmp/a.ql06");
    EXPECT_EQ(scripted->messageTexts(), (QStringList{"uno", "dos"}));
    EXPECT_EQ(scripted->dialogs.at(0).title, "Abrir");
}
