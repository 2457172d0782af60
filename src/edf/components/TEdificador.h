#pragma once
// The builder: one presenter, one view and one model root that load one
// form-definition file when the builder is activated, put the view on a
// parent widget and turn the view's and presenter's notifications into the
// builder's own events.
//
// A builder is a plain object owned by its window (its QObject parent) and
// configured in code; after setting its properties the window calls
// Loaded(), as the window's stored properties would have been read.

#include "EventosComponentes.h"
#include "TAdministradorEDF.h"

#include <QObject>
#include <QProgressBar>
#include <QPointer>
#include <QString>
#include <memory>

class DataSource;
class QWidget;
class TComponentePresentadorMVP;
class TVistaFormulario;

class TEdificador : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString AVersion READ AVersion WRITE SetAVersion)
public:
    explicit TEdificador(QObject* propietario = nullptr);
    ~TEdificador() override;

    // Runs the activation when the builder is active, has a parent for its
    // view and its file exists.
    void Loaded();

    bool Activo() const { return activo_; }
    void SetActivo(bool valor);
    // Empty or naming no file: taken relative to the program folder at
    // activation.
    QString Archivo() const { return archivo_; }
    void SetArchivo(const QString& valor);
    // A free label.
    QString Categoria() const { return categoria_; }
    void SetCategoria(const QString& valor) { categoria_ = valor; }
    // The data source whose dataset enables the form while it has rows.
    QString DataSource() const { return dataSource_; }
    void SetDataSource(const QString& valor) { dataSource_ = valor; }
    int GrosorBorde() const { return grosorBorde_; }
    void SetGrosorBorde(int valor);
    // The group the builder belongs to (see TAdministradorEDF).
    int IndiceVista() const { return indiceVista_; }
    void SetIndiceVista(int valor) { indiceVista_ = valor; }
    // The widget that receives the view; without one, the owner when it is
    // a widget.
    QWidget* Pariente() const { return pariente_; }
    void SetPariente(QWidget* valor);
    QProgressBar* Progreso() const { return progreso_; }
    void SetProgreso(QProgressBar* valor);
    // The presenter's current point; another value re-runs the activation.
    int Punto() const;
    void SetPunto(int valor);
    bool SoloLectura() const;
    void SetSoloLectura(bool valor);
    // Whether the view is on its parent.
    bool Visible() const { return visible_; }
    void SetVisible(bool valor);
    QString AVersion() const;
    void SetAVersion(const QString&) {}

    TComponentePresentadorMVP& Presentador() const { return *presentador_; }
    TVistaFormulario& Vista() const;
    // The manager that activated this builder.
    TAdministradorEDF* Administrador() const { return administrador_; }
    void SetAdministrador(TAdministradorEDF* administrador) { administrador_ = administrador; }

    // Asks AlMostrarOcultarPuntos about every point and sub-point.
    void EvaluarVisibilidadPuntos();
    // Starts watching the dataset of DataSource (end of activating a ficha).
    void VigilarOrigenDatos();
    // The manager hooks the view's module-created and button-click
    // notifications only while this builder is its active ficha.
    void EngancharFichaActiva(bool enganchar);

    // Events.
    TPreDesactivarEvento AlPreDesactivar;
    TDesactivarControlesEvento AlDesactivarControles;
    TNotifyEvento AlActivar;
    TNotifyEvento AlMostrar;
    TCambiarOpcionEvento AlCambiarOpcion;
    TIniciarModalEvento AlIniciarModal;
    TModalEvento AlResultadoModal;
    TCambiarCasillaEvento AlCambiarCasilla;
    TAbrirPuntoEvento AlAbrirPunto;
    TMostrarOcultarPuntosEvento AlMostrarOcultarPuntos;
    TClickControlEvento AlClickBoton;
    TIniciarModalEvento AlMostrarModal;

private:
    void CablearNotificaciones();
    void Activar();
    void Desactivar();
    // Puts the view's outer panel on `padre` (none: takes it off), filling it.
    void ColocarPanel(QWidget* padre);
    void ComprobarOrigenDatos();

    bool activo_ = false;
    QString archivo_;
    QString categoria_ = QStringLiteral("Fichas");
    QString dataSource_;
    int grosorBorde_ = 0;
    int indiceVista_ = 0;
    QPointer<QWidget> pariente_;
    QPointer<QProgressBar> progreso_;
    int punto_ = 0;
    bool visible_ = true;

    QPointer<QWidget> parienteGuardado_;
    QPointer<TAdministradorEDF> administrador_;
    ::DataSource* enlace_ = nullptr;
    bool ultimoVacio_ = false;
    std::unique_ptr<TComponentePresentadorMVP> presentador_;
    // Keeps the outer panel filling its parent.
    QObject* ajuste_ = nullptr;
};
