#pragma once
// The about window: the program's name, version and credits, who it is
// licensed to on this computer, and a way to write to technical support.

#include <QDialog>

class TfrmAcercaDe : public QDialog {
    Q_OBJECT
public:
    TfrmAcercaDe(const QString& nombre, const QString& version, const QString& creditos, QWidget* parent = nullptr);

private:
    QWidget* crearImagen();
    void contactarSoporte();
};

// The logon name of the user, or "usuario_sin_nombre" when it cannot be read.
QString NombreUsuarioSistema();
QString NombreEquipo();

void MostrarAcercaDe(const QString& nombre, const QString& version, const QString& creditos,
                     QWidget* parent = nullptr);
