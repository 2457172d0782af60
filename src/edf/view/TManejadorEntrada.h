#pragma once
// The input handling the view attaches to the controls of its containers:
// a container click when a label or cell is clicked, starting an edit when a
// data control is entered, storing the row when it is left (with the
// Requerido 3 check and the numeric-value message), the remaining-characters
// hint and the memo's overflow cut. The dependent-value handling of option
// groups, lookup lists and check boxes attaches here too (DependenciaValor).

#include <QObject>
#include <QPointer>

class QWidget;
class TDependenciaValor;
class TPanelContenedor;
class TVistaFormulario;
class TItemPuntoComponente;

// The kinds of control the factory builds, kept on each control.
enum class TClaseControl {
    Ninguna,
    Etiqueta,
    Cuadro,
    Memo,
    CuadroSeleccion,
    Lista,
    Fecha,
    Lookup,
    Casilla,
    Opciones,
    Grilla,
    Boton,
    Separador,
    Navegador,
    Celda,
    Marco,
};

class TManejadorEntrada : public QObject {
    Q_OBJECT
public:
    explicit TManejadorEntrada(TVistaFormulario* vista);

    static TClaseControl Clase(const QObject* control);
    static void SetClase(QObject* control, TClaseControl clase);

    // Attaches the handlers of every control of the container (attach true,
    // after a build) or only re-runs the initial evaluations (false).
    void Adjuntar(TPanelContenedor& contenedor, bool adjuntar);

    // The steps a data control runs; public for the cells and the navigator.
    void IniciarEdicion(QWidget* control);
    void Almacenar(QWidget* control);
    void ContarCaracteres(QWidget* control);
    void ClickContenedor(QWidget* control);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Inactivo(QWidget* control) const;
    static bool EnEdicion(const QWidget* control);  // its row is being edited
    void AlmacenarSinCapturar(QWidget* control);
    void InformarError(const std::exception& error) const;

    TVistaFormulario* vista_;
    TDependenciaValor* dependencia_;
    bool cortando_ = false;
};

// The container that holds a control (its parent, or its parent's parent
// for the parts of a compound control); nullptr when none.
TPanelContenedor* ContenedorDe(QWidget* control);
