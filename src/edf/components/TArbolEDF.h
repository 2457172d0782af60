#pragma once
// The explorer tree: the ficha of the manager's active builder, its visible
// points and their visible sub-points in two columns ("Punto" and
// "Descripción"). Focusing a node scrolls the form to that point; a double
// click on a point opens it enlarged and read-only in a modal window.
//
// The tree follows its manager by chaining itself into the manager's
// AlCambiarFicha and AlCambiarIndice when it takes the manager: assign those
// two handlers before giving the tree its manager.
//
// Node numbers: low 16 bits the point index + 1, high 16 bits the sub-point
// index + 1 (0 for a point); the ficha node is 0.

#include "TAdministradorEDF.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTreeWidget>
#include <functional>

class TComponentePresentadorMVP;

class TArbolEDF : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(QString AVersion READ AVersion WRITE SetAVersion)
public:
    // Images of the nodes: the ficha, a point, a sub-point.
    enum TImagen { ImagenFicha = 0, ImagenPunto = 1, ImagenSubPunto = 2 };

    explicit TArbolEDF(QWidget* parent = nullptr);
    ~TArbolEDF() override;

    // Empties the tree and, with a manager and Activo, rebuilds it.
    void Loaded();

    bool Activo() const { return activo_; }
    void SetActivo(bool valor);
    TAdministradorEDF* Administrador() const { return administrador_; }
    void SetAdministrador(TAdministradorEDF* valor);
    QString AVersion() const;
    void SetAVersion(const QString&) {}
    // The three images, in the order of TImagen (the window's image list).
    void SetImagenes(const QList<QIcon>& imagenes) { imagenes_ = imagenes; }

    // The user's handler of a focus change; it runs after the tree has
    // scrolled the form.
    std::function<void(QTreeWidgetItem* anterior, QTreeWidgetItem* actual)> OnFocusedNodeChanged;

    void Reconstruir();
    void Vaciar() { clear(); }

    static quint32 Numero(const QTreeWidgetItem* nodo);
    static int Imagen(const QTreeWidgetItem* nodo);

protected:
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    // Opens point `punto` of the active ficha enlarged and read-only, in a
    // modal window closed with "&Cerrar".
    virtual void AbrirPuntoAmpliado(TComponentePresentadorMVP& presentador, int punto);

private:
    void NodoEnfocado(QTreeWidgetItem* actual, QTreeWidgetItem* anterior);
    // The presenter of the active builder while its view is on a window.
    TComponentePresentadorMVP* PresentadorEnVentana() const;
    QTreeWidgetItem* AgregarNodo(QTreeWidgetItem* padre, const QString& punto, const QString& descripcion,
                                 TImagen imagen, quint32 numero);
    void AjustarColumnas();

    bool activo_ = false;
    QPointer<TAdministradorEDF> administrador_;
    QList<QIcon> imagenes_;
};
