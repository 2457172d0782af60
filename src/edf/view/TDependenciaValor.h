#pragma once
// Dependent values: an option group, a data lookup list or a check box whose
// value governs other items enables or disables them (clearing their data
// when the user changed the value, after asking when the rules say so).
//
// User mode runs when the user changes the value; initial mode runs each
// time input handling is attached to the control's container, to bring the
// governed items into line with the stored data: it asks nothing, clears
// nothing and raises neither AlDesactivarControles nor AlModificar.
//
// Pre-notifications and AlDesactivarControles go to the principal view (the
// outermost one when the control belongs to a modal window); enabling and
// AlModificar go to the control's own view.

#include "TIDs.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
class TPanelContenedor;
class TVistaFormulario;
class IVistaFormulario;

class TDependenciaValor : public QObject {
    Q_OBJECT
public:
    static const QString kMensajePredeterminado;

    explicit TDependenciaValor(TVistaFormulario* vista);

    // Hooks the user-mode handling to the control (once) and runs the
    // initial mode.
    void Adjuntar(QWidget* control, bool adjuntar);
    void Evaluar(QWidget* control, bool usuario);

    // The option values and governed ids of an item's action lines: each
    // non-empty line is two skipped characters, a decimal option value up
    // to "|", then event ids separated by blanks.
    struct TAccion {
        int opcion = -1;
        TIDs ids;
        bool conIds = false;
    };
    static QList<TAccion> LeerAcciones(const QStringList& lineas);

private:
    struct TEstado;
    bool Aplicable(QWidget* control, TEstado& e) const;
    bool Preguntar(const TEstado& e) const;
    void Revertir(TEstado& e);
    void Activar(const TEstado& e);
    void Terminar(TEstado& e);
    IVistaFormulario* VistaPrincipal() const;

    TVistaFormulario* vista_;
};
