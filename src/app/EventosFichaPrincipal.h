#pragma once
// The rules of this record that the main window adds to the form engine:
// the buttons that pick an institution, a discipline or a sub-discipline
// for the row being edited, the modal points limited to three rows, the
// questions that govern other items, and the lists emptied when a question
// is answered "No". The identifiers come from the window's contract with
// Quillane.edf.

#include "ContratoVentanaPrincipal.h"

class QObject;
class QWidget;
class TdmQuillane;
class TIDs;
class TnxMemQuery;
class IComponentePresentadorMVP;
struct TNotificacionesVista;

class TEventosFichaPrincipal {
public:
    static constexpr int kOtra = 1000;  // the "other" entry of the lists

    TEventosFichaPrincipal(TdmQuillane& modulo, QWidget* ventana);

    // Assigns the handlers to the form's notifications.
    void Conectar(TNotificacionesVista& eventos, IComponentePresentadorMVP* presentador);

    // AlClickBoton: the selection of that button, if it has one.
    void ClickBoton(int puntoModal, int eventoID);
    // AlIniciarModal: a fourth row of a limited point is refused (silent
    // abort after the message) when the point opens to add.
    void IniciarModal(int punto, bool agregando);
    // AlPreDesactivar: the governed items, the values and the message.
    static void PreDesactivar(int idEvento, TIDs& opciones1, TIDs& desactivar1, QString& mensaje);
    // AlDesactivarControles: empties the lists of the item when the option
    // group stands on its option 1.
    void DesactivarControles(QObject* sender, int idEvento);

private:
    void seleccionarInstitucion(TnxMemQuery& fila);
    void seleccionarDisciplina(TnxMemQuery& fila);
    void seleccionarSubdisciplina(TnxMemQuery& fila);

    TdmQuillane& modulo_;
    QWidget* ventana_;
    IComponentePresentadorMVP* presentador_ = nullptr;
};
