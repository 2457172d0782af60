#pragma once
// The dialog and wizard tests answer a modal dialog by its name.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace prueba_conversion {

// Runs the action on the modal dialog with that name as soon as it is open.
inline void cuandoAbra(const QString& nombre, std::function<void(QDialog&)> accion)
{
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, [reloj, nombre, accion] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo || dialogo->objectName() != nombre)
            return;
        reloj->stop();
        reloj->deleteLater();
        accion(*dialogo);
    });
    reloj->start();
}

}  // namespace prueba_conversion
