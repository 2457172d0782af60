#pragma once
// The form area of the main window: the explorer tree of points on the left,
// a splitter, and the form of the active builder on the right. It holds the
// form components, configured as the main window needs them:
//   edfDocentes       builder: category "Fichas", border 4, group 0;
//   edfAdministrador  manager: no active ficha until a group opens;
//   edfPlantilla      look template of the manager: help button 26 x 30,
//                     memo height 46, "Tahoma" 8, black;
//   edfArbol          explorer tree of the manager, active, 100 to 300 px.
// The window that hosts the panel adds its own handlers (the builder's
// AlPreDesactivar, AlDesactivarControles, AlIniciarModal and AlClickBoton,
// the manager's AlModificar), its progress bar, and then calls AbrirFicha.

#include <QIcon>
#include <QList>
#include <QWidget>

class QSplitter;
class SettingsStore;
class TAdministradorEDF;
class TArbolEDF;
class TEdificador;
class TPlantillaEDF;

class TPanelFicha : public QWidget {
    Q_OBJECT
public:
    explicit TPanelFicha(QWidget* parent = nullptr);
    ~TPanelFicha() override;

    TAdministradorEDF& Administrador() const { return *administrador_; }
    // The builder of the record's form (edfDocentes).
    TEdificador& Edificador() const { return *edificador_; }
    // The manager's active builder; none before a ficha is open.
    TEdificador* EdificadorActivo() const;
    TArbolEDF& Arbol() const { return *arbol_; }
    TPlantillaEDF& Plantilla() const { return *plantilla_; }
    QSplitter& Divisor() const { return *divisor_; }

    // The user's look settings ("Formulario": background, memo height,
    // font name, size and colour) go to the template.
    void AplicarAspecto(const SettingsStore& configuracion);
    // Hands the data modules to the manager, points the builder at the
    // definition file (a bare name is looked for in the program folder) and
    // opens group 0: the whole ficha is read and built. Failures reach the
    // caller; opening again rebuilds.
    void AbrirFicha(const QString& archivoDefinicion, const QList<QObject*>& modulos);

private:
    QSplitter* divisor_ = nullptr;
    TArbolEDF* arbol_ = nullptr;
    QWidget* areaFormulario_ = nullptr;
    TEdificador* edificador_ = nullptr;
    TAdministradorEDF* administrador_ = nullptr;
    TPlantillaEDF* plantilla_ = nullptr;
};

// The three images of the explorer tree (ficha, point, sub-point).
QList<QIcon> ImagenesArbol();
