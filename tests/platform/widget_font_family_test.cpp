// A family asked for by name is drawn in itself where the system has it,
// and otherwise in the family Qt falls back on for it.
#include "widget_font_family.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

TEST(FamiliaInstalada, UnaFamiliaQueFaltaSeDibujaEnLaQueQtEligeYUnaQueEstaQuedaIgual)
{
    const QString falta = QStringLiteral("Quillane Familia Que No Existe");
    ASSERT_FALSE(QFontDatabase::hasFamily(falta));
    const QString sustituta = installedFontFamily(falta);
    EXPECT_NE(sustituta, falta);
    EXPECT_TRUE(QFontDatabase::hasFamily(sustituta));
    EXPECT_EQ(sustituta, QFontInfo(QFont(falta)).family());
    EXPECT_EQ(installedFontFamily(falta), sustituta);  // remembered

    const QStringList familias = QFontDatabase::families();
    ASSERT_FALSE(familias.isEmpty());
    EXPECT_EQ(installedFontFamily(familias.first()), familias.first());
    EXPECT_EQ(installedFontFamily(QString()), QString());
}
