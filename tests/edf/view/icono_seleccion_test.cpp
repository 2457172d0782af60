// The selection box's icon: painted as Qt paints a line edit's side button,
// and a click on it, F4 or Alt+Down choose.

#include "TIconoSeleccion.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Both boxes get the same standard icon, so the grabs compare like with like.
QIcon Icono()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
}

// One appearance case: a text and states applied identically to both boxes.
struct CasoAspecto {
    const char* nombre;
    QString texto;
    bool habilitado;
    bool soloLectura;
};

TEST(IconoSeleccion, SeVeComoElBotonLateralDeUnCuadro)
{
    // Text long enough to run under the icon shows the right text margin.
    const CasoAspecto casos[] = {
        {"vacío", QString(), true, false},
        {"texto largo", QStringLiteral("Universidad Nacional de Tucumán, Facultad de Ciencias Exactas"), true, false},
        {"solo lectura", QStringLiteral("Universidad del Norte"), true, true},
        {"deshabilitado", QStringLiteral("Universidad del Norte"), false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QWidget ventana;
        // Both boxes get the same parent, size, text and states, 30 px apart, so any pixel
        // difference comes only from how the icon is attached.
        auto preparar = [&](QLineEdit& cuadro, int y) {
            cuadro.setParent(&ventana);
            cuadro.setGeometry(0, y, 200, 21);
            cuadro.setText(caso.texto);
            cuadro.setReadOnly(caso.soloLectura);
            cuadro.setEnabled(caso.habilitado);
        };
        QLineEdit deQt, nuestro;
        TIconoSeleccion icono(&ventana);
        preparar(deQt, 0);
        preparar(nuestro, 30);
        // Qt's own trailing action gives the reference picture; ours goes through
        // TIconoSeleccion::Instalar.
        deQt.addAction(new QAction(Icono(), QStringLiteral("Seleccionar"), &deQt), QLineEdit::TrailingPosition);
        icono.Instalar(nuestro, *new QAction(Icono(), QStringLiteral("Seleccionar"), &nuestro));
        ventana.resize(200, 60);
        ventana.setFocusPolicy(Qt::StrongFocus);  // neither box shows a text cursor
        ventana.show();
        ventana.setFocus();
        QApplication::processEvents();
        // The two grabs must be equal pixel for pixel in each case.
        EXPECT_EQ(nuestro.grab().toImage(), deQt.grab().toImage());
        // The icon is drawn without adding any child widget to the box.
        EXPECT_TRUE(nuestro.findChildren<QWidget*>().isEmpty());
    }
}

TEST(IconoSeleccion, ElClicLasTeclasYLaAyudaEligen)
{
    QLineEdit cuadro;
    cuadro.resize(200, 21);
    cuadro.setReadOnly(true);  // a selection box is usually filled only by choosing
    auto* accion = new QAction(Icono(), QStringLiteral("Seleccionar"), &cuadro);
    int elegidas = 0;
    QObject::connect(accion, &QAction::triggered, [&] { ++elegidas; });
    TIconoSeleccion icono(nullptr);
    icono.Instalar(cuadro, *accion);
    cuadro.show();
    QApplication::processEvents();
    // Clicks aim at the centre of the rectangle TIconoSeleccion::Boton reports; (10, 10) lies in
    // the text part of the 200×21 box.
    const QPoint centro = TIconoSeleccion::Boton(cuadro).center();
    const QPoint texto(10, 10);

    QTest::mouseClick(&cuadro, Qt::LeftButton, {}, centro);
    EXPECT_EQ(elegidas, 1);
    // A left click on the text and a right click on the icon both leave the count at 1.
    QTest::mouseClick(&cuadro, Qt::LeftButton, {}, texto);
    QTest::mouseClick(&cuadro, Qt::RightButton, {}, centro);
    EXPECT_EQ(elegidas, 1);
    // Pressed on the icon and let go over the text: no choice, as with a button.
    QTest::mousePress(&cuadro, Qt::LeftButton, {}, centro);
    QTest::mouseRelease(&cuadro, Qt::LeftButton, {}, texto);
    EXPECT_EQ(elegidas, 1);

    struct Tecla {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int elegidas;
    };
    // Counts are cumulative: F4 makes 2 and Alt+Down makes 3, while plain Down and Ctrl+F4 leave
    // it at 3.
    for (const Tecla& t : {Tecla{Qt::Key_F4, {}, 2}, Tecla{Qt::Key_Down, Qt::AltModifier, 3},
                           Tecla{Qt::Key_Down, {}, 3}, Tecla{Qt::Key_F4, Qt::ControlModifier, 3}}) {
        QTest::keyClick(&cuadro, t.tecla, t.modificadores);
        EXPECT_EQ(elegidas, t.elegidas) << t.tecla << ' ' << t.modificadores;
    }

    // A tooltip request at the icon shows the action's text.
    QHelpEvent sobreIcono(QEvent::ToolTip, centro, cuadro.mapToGlobal(centro));
    QApplication::sendEvent(&cuadro, &sobreIcono);
    EXPECT_EQ(QToolTip::text(), "Seleccionar");

    // With the action disabled, neither a click nor F4 chooses, so the count stays at 3.
    accion->setEnabled(false);
    QTest::mouseClick(&cuadro, Qt::LeftButton, {}, centro);
    QTest::keyClick(&cuadro, Qt::Key_F4);
    EXPECT_EQ(elegidas, 3);
}

}  // namespace
