// The balloon hint, reached from the controller through the program-wide
// objects.
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "ObjetosPrograma.h"
#include "settings_store.h"
#include "widget_balloon_hint.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AyudaEmergente, ShowsTheMessageBelowTheControl)
{
    QTemporaryDir dirConfiguracion;
    // The program-wide objects get a factory that makes a BalloonHint and a settings store in a
    // temporary folder, so the real configuration is never touched; cfMostrarAyudaEmergente finds
    // the hint only through these objects.
    const TObjetosPrograma objetos([] { return std::make_unique<BalloonHint>(); },
                                   std::make_unique<SettingsStore>(dirConfiguracion.filePath("Quillane.conf"),
                                                                   ConfiguracionSistema::Grupo));
    QLineEdit control;
    control.resize(120, 20);
    // The control is shown so that it has a place on screen; the expected popup position below is
    // taken from its global mapping.
    control.show();

    cfMostrarAyudaEmergente(QStringLiteral("Debe especificar el apellido."), &control);
    const auto* hint = qobject_cast<BalloonHint*>(objetos.AyudaEmergente());
    ASSERT_NE(hint, nullptr);
    QLabel* popup = hint->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->text(), "Debe especificar el apellido.");
    EXPECT_LE(popup->width(), BalloonHint::kMaximumWidth);
    EXPECT_EQ(popup->font().family(), "Tahoma");
    // The control is 120 by 20, so the point (60, 20) is the middle of its bottom edge: the
    // popup's corner sits centred under the control.
    EXPECT_EQ(popup->pos(), control.mapToGlobal(QPoint(60, 20)));

    // A second hint replaces the first; a non-widget is ignored.
    cfMostrarAyudaEmergente(QStringLiteral("Otro"), &control);
    ASSERT_NE(hint->popup(), nullptr);
    EXPECT_EQ(hint->popup()->text(), "Otro");
    // A bare QObject gives the hint no widget to sit under, so the call must leave the previous
    // popup and its text as they were.
    QObject noEsControl;
    cfMostrarAyudaEmergente(QStringLiteral("Nada"), &noEsControl);
    EXPECT_EQ(hint->popup()->text(), "Otro");
}

TEST(AyudaEmergente, WithoutAHintNothingHappens)
{
    QTemporaryDir dirConfiguracion;
    // The factory is empty, so the program-wide objects hold no balloon hint.
    const TObjetosPrograma objetos({}, std::make_unique<SettingsStore>(dirConfiguracion.filePath("Quillane.conf"),
                                                                       ConfiguracionSistema::Grupo));
    QLineEdit control;
    // With no hint to show, the call must return without failing and without creating one.
    cfMostrarAyudaEmergente(QStringLiteral("x"), &control);
    EXPECT_EQ(objetos.AyudaEmergente(), nullptr);
}
