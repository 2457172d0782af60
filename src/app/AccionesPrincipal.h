#pragma once
// The commands of the main window: one table with caption, category,
// shortcut, when each is visible and its hint ("short|long": the short text
// is the tool tip, the long one goes to the status bar), and the menus and
// the "Estándar" toolbar built from it in their order.

#include "FichaAbierta.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

// When a command is shown.
enum class TVisibilidadAccion {
    Siempre,
    ModoSistema,
    ModoGenerada,
    ConAyuda,  // while the help file exists
    Nunca,
};

struct TDefinicionAccion {
    QString nombre;  // objectName, "act..."
    QString titulo;
    QString categoria;
    QKeySequence atajo;
    TVisibilidadAccion visible = TVisibilidadAccion::Siempre;
    QString sugerencia;  // "short|long"
    bool marcable = false;
    QString icono;  // a freedesktop icon name
};

// The whole table, in the order of the commands list.
const std::vector<TDefinicionAccion>& DefinicionesAcciones();

class TAccionesPrincipal : public QObject {
    Q_OBJECT
public:
    // The actions are children of the window, so that their shortcuts work
    // wherever the focus is inside it.
    explicit TAccionesPrincipal(QMainWindow& ventana);

    QAction* Accion(const QString& nombre) const { return acciones_.value(nombre); }
    QMenu* MenuImportar() const { return menuImportar_; }
    QToolBar* Barra() const { return barra_; }

    // Shows what the mode and the help file allow, with the menu bar's
    // updates held until all is done.
    void AplicarModo(TModoFicha modo, bool hayAyuda);

private:
    QAction* crear(const TDefinicionAccion& definicion);
    void construirMenus(QMenuBar& barra);
    void construirBarra();
    void agregar(QMenu& menu, const QStringList& elementos);

    QMainWindow& ventana_;
    QHash<QString, QAction*> acciones_;
    QMenu* menuImportar_ = nullptr;
    QToolBar* barra_ = nullptr;
};

// The text of a hint before and after its bar.
QString SugerenciaCorta(const QString& sugerencia);
QString SugerenciaLarga(const QString& sugerencia);
