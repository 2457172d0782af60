#pragma once
// Helpers for the modal-point tests: acting on a modal window once its
// nested event loop runs, and finding its controls as a user sees them.

#include "TfrmPuntoModal.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace prueba {

// Runs the step on the modal window that is open when the event loop next
// turns (the window about to be shown by the call that follows).
inline void EnLaVentana(std::function<void(TfrmPuntoModal&)> paso)
{
    QTimer::singleShot(0, [paso = std::move(paso)] {
        auto* ventana = qobject_cast<TfrmPuntoModal*>(QApplication::activeModalWidget());
        if (!ventana) {
            ADD_FAILURE() << "no se abrió la ventana modal";
            return;
        }
        paso(*ventana);
    });
}

// Types a text as the keyboard would, accented letters included.
inline void Escribir(QWidget* control, const QString& texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(control, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The data edit of a window with that accessible name.
inline QLineEdit* Cuadro(QWidget& ventana, const QString& nombre)
{
    for (QLineEdit* edit : ventana.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == nombre)
            return edit;
    }
    ADD_FAILURE() << "sin cuadro " << nombre.toStdString();
    return nullptr;
}

// The button with that caption among the widget's children.
inline QPushButton* Boton(QWidget& padre, const QString& texto)
{
    for (QPushButton* boton : padre.findChildren<QPushButton*>()) {
        if (boton->text() == texto)
            return boton;
    }
    return nullptr;
}

// Saves a picture of a window under the build folder.
inline QString CapturaVentana(QWidget& ventana, const QString& nombre)
{
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + u'/' + nombre + QStringLiteral(".png");
    ventana.grab().save(ruta);
    return ruta;
}

}  // namespace prueba
