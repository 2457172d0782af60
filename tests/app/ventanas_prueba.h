#pragma once
// Helpers of the window tests: answering a modal window from a zero-time
// timer, settings in a file of the test's own, and screenshots.

#include "ConfiguracionSistema.h"
#include "ObjetosPrograma.h"
#include "settings_store.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ventanas_prueba {

// Runs `accion` on the active modal window once the event loop has shown
// it; keeps looking for a while when no modal window is up yet, then runs
// `siNoSeAbre` (when given).
inline void alAbrirseModal(std::function<void(QWidget&)> accion, int intentos = 200,
                           std::function<void()> siNoSeAbre = {})
{
    QTimer::singleShot(0, [accion = std::move(accion), intentos, siNoSeAbre = std::move(siNoSeAbre)]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            accion(*modal);
        else if (intentos > 0)
            alAbrirseModal(std::move(accion), intentos - 1, std::move(siNoSeAbre));
        else if (siNoSeAbre)
            siNoSeAbre();
    });
}

inline void pulsar(QWidget& ventana, const char* boton)
{
    auto* control = ventana.findChild<QPushButton*>(QString::fromLatin1(boton));
    if (control)
        control->click();
}

// The program-wide objects with a settings file of the test's own.
class ConConfiguracion {
public:
    SettingsStore& configuracion() { return objetos_.Configuracion(); }

private:
    QTemporaryDir carpeta_;
    TObjetosPrograma objetos_{{}, std::make_unique<SettingsStore>(carpeta_.filePath(QStringLiteral("Quillane.conf")),
                                                                  ConfiguracionSistema::Grupo)};
};

// Saves a picture of the window under the build folder, for a person to look at.
inline void capturar(QWidget& ventana, const QString& nombre)
{
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(carpeta);
    ventana.grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

}  // namespace ventanas_prueba
