#pragma once
// A form on screen for the view tests: a window, a view and its presenter
// over a definition written from item lines, optionally over a blank record
// connected through the data module.

#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QWidget>
#include <memory>

class TdmQuillane;

namespace prueba {

// One item: its "<Item" line (with the general attributes every item has,
// overridden or extended by `atributos`) and its closing line.
QStringList Item(int tipo, const QMap<QString, QString>& atributos = {});
// A point holding the given item lines.
QStringList Punto(const QString& titulo, const QStringList& items, const QString& extra = {});
// A whole definition from its points.
QStringList Definicion(const QStringList& puntos);

// Rows of a SELECT run on one table file through a fresh connection.
std::vector<QVariantList> LeerTabla(const QString& carpeta, const QString& tabla, const QString& select);

class Formulario {
public:
    // With conFicha, a blank record is created and the data module
    // connected to it with every query open.
    explicit Formulario(bool conFicha = false, QSize tamano = QSize(820, 600));
    ~Formulario();

    // Writes the definition and opens the whole ficha.
    void Abrir(const QStringList& lineas);

    QWidget& Ventana() { return *ventana_; }
    TVistaFormulario& Vista() { return *vista_; }
    TComponentePresentadorMVP& Presentador() { return *presentador_; }
    TdmQuillane* Modulo() { return modulo_.get(); }
    QString Carpeta() const { return carpeta_.path() + QStringLiteral("/ficha"); }
    QString RutaDefinicion() const { return carpeta_.path() + QStringLiteral("/prueba.edf"); }

    // The container registered for the item on that line; nullptr if none.
    class TPanelContenedor* Contenedor(int linea) const;
    // The control of a container, in creation order.
    QWidget* Control(int linea, int indice = 0) const;
    // The data control a screen reader finds by that name.
    QWidget* PorNombre(const QString& nombreAccesible) const;
    // Saves a picture of the window under the build folder.
    QString Captura(const QString& nombre);

private:
    QTemporaryDir carpeta_;
    std::unique_ptr<TdmQuillane> modulo_;
    std::unique_ptr<QWidget> ventana_;
    std::shared_ptr<TVistaFormulario> vista_;
    std::unique_ptr<TComponentePresentadorMVP> presentador_;
};

// Position in the definition of the n-th item line (0-based) of a
// one-point definition: declaration, ficha and point lines come first.
inline int LineaItem(int n)
{
    return 3 + 2 * n;
}

}  // namespace prueba
