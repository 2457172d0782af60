#pragma once
// The application object of the GUI program: every exception that leaves a
// window event goes to the application's exception handler instead of
// ending the program.

#include <QApplication>

class TAplicacionQuillane : public QApplication {
    Q_OBJECT
public:
    TAplicacionQuillane(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;
};

// Loads Qt's own Spanish texts (standard buttons, context menus, file and
// colour dialogs). False when the translations are not installed.
bool CargarTraduccionesQt(QCoreApplication& aplicacion);
