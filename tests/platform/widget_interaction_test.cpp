/*
 * Checks WidgetInteraction's pure helpers: "name|patterns" pairs become Qt's "name (patterns);;"
 * filter with the semicolons between patterns turned into spaces, and a MailRequest becomes a
 * separate argument list, so shell characters in the subject stay literal.
 */
#include "widget_interaction.h"

#include <gtest/gtest.h>

TEST(WidgetInteraction, TranslatesFilters)
{
    EXPECT_EQ(WidgetInteraction::toQtFilter("Quillane 2006|*.ql06|Todos los archivos|*.*"),
              "Quillane 2006 (*.ql06);;Todos los archivos (*.*)");
    EXPECT_EQ(WidgetInteraction::toQtFilter("Fichas|*.ql06;*.tdb"), "Fichas (*.ql06 *.tdb)");
}

TEST(WidgetInteraction, MailArgumentsAreAListNotAShellString)
{
    MailRequest mail{"Asunto; rm -rf /", "cuerpo \"citado\"", "Soporte", "soporte@example.org", {"/tmp/a b.ql06"}};
    const QStringList args = WidgetInteraction::mailArguments(mail);
    EXPECT_EQ(args, (QStringList{"--utf8", "--subject", "Asunto; rm -rf /", "--body", "cuerpo \"citado\"", "--attach",
                                 "/tmp/a b.ql06", "soporte@example.org"}));
}
