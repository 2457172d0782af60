#pragma once
// The record navigator of a navigator item: optional "&Nueva" and
// "&Eliminar" buttons, a lookup box of the rows and the four buttons that
// move to the first, previous, next and last row of its data source.

#include <QFrame>
#include <QPointer>

#include "data_source.h"
class IVistaFormulario;
class INavegadorABMPropiedades;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TItemPuntoComponente;

class TPanelNavegador : public QFrame {
    Q_OBJECT
public:
    explicit TPanelNavegador(QWidget* parent);

    // Once per navigator: creates the child controls and, outside the
    // analysis mode, takes the data source named by the item's Tabla.
    void Configurar(TItemPuntoComponente* item, IVistaFormulario* vista);
    void SetFuente(DataSource* fuente);
    DataSource* Fuente() const { return fuente_; }

    QPushButton* BotonNueva() const { return nueva_; }
    QPushButton* BotonEliminar() const { return eliminar_; }
    QLabel* Etiqueta() const { return etiqueta_; }
    QComboBox* Lista() const { return lista_; }
    QToolButton* Primero() const { return primero_; }
    QToolButton* Anterior() const { return anterior_; }
    QToolButton* Siguiente() const { return siguiente_; }
    QToolButton* Ultimo() const { return ultimo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CrearControles(bool conABM);
    void ActualizarEstado();
    void ElegirEntrada(int indice);
    QString Campo() const;

    TItemPuntoComponente* item_ = nullptr;
    QPointer<DataSource> fuente_;
    QPushButton* nueva_ = nullptr;
    QPushButton* eliminar_ = nullptr;
    QLabel* etiqueta_ = nullptr;
    QComboBox* lista_ = nullptr;
    QToolButton* primero_ = nullptr;
    QToolButton* anterior_ = nullptr;
    QToolButton* siguiente_ = nullptr;
    QToolButton* ultimo_ = nullptr;
    bool llenando_ = false;
};
