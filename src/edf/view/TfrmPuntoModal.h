#pragma once
// The window of a modal point: one point of the definition shown over the
// form in a view, model root and presenter of its own (the child presenter),
// with a bottom panel holding the accept, cancel and print buttons and, for
// a selection, the "other" check box and its edit.
//
// The window owns the child view, model and presenter and frees them before
// its widgets. Closing runs the closing query: leaving without accepting
// asks before unsaved changes are dropped; accepting reports the empty
// required fields through the child presenter's AlMostrarRequerido.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

class DataSource;
class TComponentePresentadorMVP;
class TItemPuntoCompuesto;
class TPanelContenedor;
class TVistaFormulario;

// The bottom panel: a gradient from the base colour to a darker one.
class TPanelDegradado : public QWidget {
    Q_OBJECT
public:
    explicit TPanelDegradado(QWidget* parent);
    void SetColores(const QColor& inicio, const QColor& fin);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor inicio_, fin_;
};

class TfrmPuntoModal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAltoPanel = 42;
    static constexpr int kAltoOtro = 50;

    explicit TfrmPuntoModal(QWidget* parent);
    ~TfrmPuntoModal() override;

    TVistaFormulario& Vista() const { return *vista_; }
    TComponentePresentadorMVP& Presentador() const { return *presentador_; }
    std::shared_ptr<TItemPuntoCompuesto> Modelo() const { return modelo_; }

    // The bottom buttons: print only in the analysis mode, accept when the
    // window edits, and cancel ("&Cancelar") or close ("&Cerrar").
    void CrearBotones(bool imprimir, bool aceptar, bool editable);
    QPushButton* BotonAceptar() const { return aceptar_; }
    QPushButton* BotonCancelar() const { return cancelar_; }
    QPushButton* BotonImprimir() const { return imprimir_; }

    // The selection's "other" panel: the check box and the edit holding the
    // user's own text.
    void CrearPanelOtro(const QString& otro, bool soloLectura);
    QCheckBox* CasillaOtro() const { return casillaOtro_; }
    QLineEdit* EditOtro() const { return editOtro_; }
    // Told when the check box is clicked (after the panel has followed it).
    std::function<void(bool marcada)> AlMarcarOtro;

    // The client size the point is built against.
    void PrepararTamano(const QSize& tamano);
    // The client size from the child view's content, limited by the screen.
    // The view is not re-laid out from here until the window shows.
    void AjustarTamano(bool ampliado);
    void Colorear(bool fondoEstatico);

    // The edited row's data source (none when the window does not edit).
    DataSource* Fuente() const { return fuente_; }
    void SetFuente(DataSource* fuente) { fuente_ = fuente; }

    // The closing query runs here: a refused close keeps the window open.
    void done(int resultado) override;
    // Esc and the close box leave as "&Cancelar" does.
    void reject() override;

private:
    bool HayCambiosSinGuardar() const;
    void InformarRequeridos();
    void Disponer();
    int AltoPaneles() const;

    std::shared_ptr<TItemPuntoCompuesto> modelo_;
    std::shared_ptr<TVistaFormulario> vista_;
    std::unique_ptr<TComponentePresentadorMVP> presentador_;
    TPanelDegradado* panel_ = nullptr;
    QWidget* separador_ = nullptr;
    QWidget* panelOtro_ = nullptr;
    QPointer<QPushButton> aceptar_, cancelar_, imprimir_;
    QCheckBox* casillaOtro_ = nullptr;
    QLineEdit* editOtro_ = nullptr;
    QPointer<DataSource> fuente_;
    bool cerrando_ = false;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
