/*
 * Carries out this record's rules when the form engine raises its notifications: Conectar binds
 * lambdas over this object, so it must outlive the notifications. A selection button finds its
 * contract by event id, puts the row in edit when it is not already, runs the matching picker,
 * then posts or cancels. Each picker calls the selection dialog, and when it returns true reads
 * the chosen row from the list's current record and copies its id, free text and shown name into
 * the edited row. The other handlers refuse a fourth row, fill the governed items, and empty
 * lists.
 */
#include "EventosFichaPrincipal.h"

#include "EventosFormulario.h"
#include "IComponentePresentadorMVP.h"
#include "TIDs.h"
#include "TnxMemQuery.h"
#include "data_source.h"
#include "dmQuillane.h"
#include "errors.h"
#include "frmSeleccionar.h"
#include "radio_group.h"
#include "user_interaction.h"

#include <QAbstractButton>
#include <algorithm>

namespace {

const QString kIdInstitucion = QStringLiteral("idInstitucionesUniversitarias");
const QString kIdDisciplina = QStringLiteral("idDisciplinas");
const QString kIdSubdisciplina = QStringLiteral("idSubdisciplinas");

// The rows of posts show the names of their choices in columns of their
// own; the teacher's row has none.
void ponerSiExiste(TnxMemQuery& fila, const QString& campo, const QVariant& valor)
{
    // Only rows with a column for the shown name get it; the teacher's row would otherwise be
    // given a field it lacks.
    if (fila.findField(campo))
        fila.setValue(campo, valor);
}

// The sub-disciplines of one discipline and those of "other", while alive.
class TFiltroSubdisciplinas {
public:
    TFiltroSubdisciplinas(TnxMemQuery& lista, int idDisciplina) : lista_(lista)
    {
        // For discipline 7 the filter reads "idDisciplinas = 1000 or idDisciplinas = 7"; 1000 is
        // the same value as kOtra, so the "other" sub-disciplines always remain.
        lista_.setFilter(QStringLiteral("idDisciplinas = 1000 or idDisciplinas = %1").arg(idDisciplina));
        lista_.setFiltered(true);
    }
    // Runs on early return and on exception alike, leaving the shared list unfiltered for every
    // later user.
    ~TFiltroSubdisciplinas()
    {
        lista_.setFiltered(false);
        lista_.setFilter(QString());
    }
    // Copies are refused so the filter is lifted exactly once.
    TFiltroSubdisciplinas(const TFiltroSubdisciplinas&) = delete;
    TFiltroSubdisciplinas& operator=(const TFiltroSubdisciplinas&) = delete;

private:
    TnxMemQuery& lista_;
};

// Linear search over the window's contract buttons; null when no button carries that event id.
const TBotonContrato* botonDe(int eventoID)
{
    const auto& botones = BotonesVentanaPrincipal();
    const auto encontrado =
        std::find_if(botones.begin(), botones.end(), [eventoID](const auto& b) { return b.eventoID == eventoID; });
    return encontrado == botones.end() ? nullptr : &*encontrado;
}

}  // namespace

TEventosFichaPrincipal::TEventosFichaPrincipal(TdmQuillane& modulo, QWidget* ventana)
    : modulo_(modulo), ventana_(ventana)
{
}

void TEventosFichaPrincipal::Conectar(TNotificacionesVista& eventos, IComponentePresentadorMVP* presentador)
{
    presentador_ = presentador;
    eventos.AlClickBoton = [this](int puntoModal, int eventoID) { ClickBoton(puntoModal, eventoID); };
    eventos.AlIniciarModal = [this](int punto) {
        // The point opens to add when the button that opened it is "&Agregar".
        const auto* boton = presentador_ ? qobject_cast<QAbstractButton*>(presentador_->BotonActual()) : nullptr;
        IniciarModal(punto, boton && boton->text() == QLatin1String("&Agregar"));
    };
    // Only the first option and disable sets and the message are filled; the other references are
    // left untouched.
    eventos.AlPreDesactivar = [](QObject*, int idEvento, TIDs& opciones1, TIDs&, TIDs& desactivar1, TIDs&,
                                 QString& mensaje, bool&, bool&, bool&) {
        PreDesactivar(idEvento, opciones1, desactivar1, mensaje);
    };
    eventos.AlDesactivarControles = [this](QObject* sender, int idEvento) { DesactivarControles(sender, idEvento); };
}

void TEventosFichaPrincipal::ClickBoton(int /*puntoModal*/, int eventoID)
{
    const TBotonContrato* boton = botonDe(eventoID);
    if (!boton)
        return;
    TnxMemQuery& fila = modulo_.consulta(boton->consulta);
    // The teacher's row is edited in place; the rows of the other lists are
    // already being edited in their modal point.
    const bool enLugar = !fila.isEditing();
    if (enLugar)
        fila.edit();
    try {
        switch (boton->seleccion) {
        case TSeleccion::Institucion: seleccionarInstitucion(fila); break;
        case TSeleccion::Disciplina: seleccionarDisciplina(fila); break;
        case TSeleccion::Subdisciplina: seleccionarSubdisciplina(fila); break;
        }
    } catch (...) {
        if (enLugar)
            fila.cancel();
        throw;
    }
    // An unchanged row is cancelled rather than posted, ending the edit without a write.
    if (enLugar) {
        if (fila.isModified())
            fila.post();
        else
            fila.cancel();
    }
}

void TEventosFichaPrincipal::seleccionarInstitucion(TnxMemQuery& fila)
{
    TnxMemQuery& instituciones = modulo_.consulta(QStringLiteral("nxqInstitucionesUniversitarias"));
    // The current free text goes to the dialog by reference and comes back as the user left it.
    QString texto = fila.value(QStringLiteral("OtraInstitucion")).toString();
    if (!SeleccionarInstitucion(modulo_, fila.value(kIdInstitucion).toInt(), texto, ventana_))
        return;
    const int id = instituciones.value(kIdInstitucion).toInt();
    fila.setValue(kIdInstitucion, id);
    // For the "other" entry the typed text is the shown name; otherwise the list's own name is
    // shown and the stored free text is kept as it was.
    if (id == kOtra) {
        fila.setValue(QStringLiteral("OtraInstitucion"), texto);
        ponerSiExiste(fila, QStringLiteral("Institucion"), texto);
    } else {
        ponerSiExiste(fila, QStringLiteral("Institucion"), instituciones.value(QStringLiteral("InstitucionUniversitaria")));
    }
}

void TEventosFichaPrincipal::seleccionarDisciplina(TnxMemQuery& fila)
{
    TnxMemQuery& disciplinas = modulo_.consulta(QStringLiteral("nxqDisciplinas"));
    TnxMemQuery& subdisciplinas = modulo_.consulta(QStringLiteral("nxqSubdisciplinas"));
    QString texto = fila.value(QStringLiteral("OtraDisciplina")).toString();
    if (!SeleccionarDisciplina(modulo_, fila.value(kIdDisciplina).toInt(), texto, ventana_))
        return;
    const int id = disciplinas.value(kIdDisciplina).toInt();
    fila.setValue(kIdDisciplina, id);
    fila.setValue(QStringLiteral("OtraDisciplina"), texto);
    // The new discipline's filter is in place before reading: the row's sub-discipline is reset to
    // the first filtered row, so it never keeps a sub-discipline of the previous discipline.
    TFiltroSubdisciplinas filtro(subdisciplinas, id);
    subdisciplinas.first();
    fila.setValue(kIdSubdisciplina, subdisciplinas.value(kIdSubdisciplina));
    ponerSiExiste(fila, QStringLiteral("Disciplina"),
                  id == kOtra ? QVariant(texto) : disciplinas.value(QStringLiteral("Disciplina")));
    ponerSiExiste(fila, QStringLiteral("Subdisciplina"), subdisciplinas.value(QStringLiteral("Subdisciplina")));
}

void TEventosFichaPrincipal::seleccionarSubdisciplina(TnxMemQuery& fila)
{
    TnxMemQuery& subdisciplinas = modulo_.consulta(QStringLiteral("nxqSubdisciplinas"));
    // The filter stays in place while the dialog runs and while the chosen row is read.
    TFiltroSubdisciplinas filtro(subdisciplinas, fila.value(kIdDisciplina).toInt());
    QString texto = fila.value(QStringLiteral("OtraSubdisciplina")).toString();
    if (!SeleccionarSubdisciplina(modulo_, fila.value(kIdSubdisciplina).toInt(), texto, ventana_))
        return;
    const int id = subdisciplinas.value(kIdSubdisciplina).toInt();
    fila.setValue(kIdSubdisciplina, id);
    fila.setValue(QStringLiteral("OtraSubdisciplina"), texto);
    ponerSiExiste(fila, QStringLiteral("Subdisciplina"),
                  id == kOtra ? QVariant(texto) : subdisciplinas.value(QStringLiteral("Subdisciplina")));
}

void TEventosFichaPrincipal::IniciarModal(int punto, bool agregando)
{
    // Points 24 and 32 have messages; any other limited point would show an empty one.
    static const QHash<int, QString> mensajes = {
        {24, QStringLiteral("Ya se ingresaron tres proyectos de investigación. Si desea agregar, primero deberá "
                            "eliminar uno existente.")},
        {32, QStringLiteral("Ya se ingresaron tres reuniones científicas. Si desea agregar, primero deberá eliminar "
                            "una existente.")},
    };
    if (!agregando)
        return;
    for (const TPuntoLimitado& limitado : PuntosLimitadosVentanaPrincipal()) {
        if (limitado.punto != punto)
            continue;
        const MemDataset* filas = modulo_.fuenteDatos(limitado.fuenteDatos).dataset();
        // Adding is refused only from the third row on: with 2 rows the add goes ahead, with 3 the
        // message shows and ESilentAbort cancels the opening. An inactive or missing dataset never
        // refuses.
        if (!filas || !filas->isActive() || filas->recordCount() <= 2)
            return;
        showMessage(mensajes.value(punto), QStringLiteral("Información"), MessageIcon::Information);
        throw ESilentAbort();
    }
}

void TEventosFichaPrincipal::PreDesactivar(int idEvento, TIDs& opciones1, TIDs& desactivar1, QString& mensaje)
{
    for (const TDependenciaContrato& dependencia : DependenciasVentanaPrincipal()) {
        if (dependencia.eventoID != idEvento)
            continue;
        // Both sets are cleared before filling, so only the first matching dependency's ids
        // remain.
        desactivar1 = TIDs();
        for (int gobernado : dependencia.gobernados)
            desactivar1.Incluir(gobernado);
        opciones1 = TIDs();
        for (int opcion : dependencia.opciones)
            opciones1.Incluir(opcion);
        if (idEvento == 3)
            mensaje = QStringLiteral("Esta opción causará la pérdida de la información de los dos cuadros siguientes "
                                     "(Desempeño no académico y actividad hospitalaria). ¿Desea continuar?");
        return;
    }
}

void TEventosFichaPrincipal::DesactivarControles(QObject* sender, int idEvento)
{
    const auto* grupo = qobject_cast<RadioGroup*>(sender);
    // Lists are emptied only when the group stands on its second option; other senders are
    // ignored.
    if (!grupo || grupo->currentIndex() != 1)
        return;
    static const QHash<int, QStringList> listas = {
        {1, {QStringLiteral("nxqCarreraFormacionDocente")}},
        {3, {QStringLiteral("nxqCargosDocentesNoAcademicoActual"), QStringLiteral("nxqCargosDocentesHospitalarioActual")}},
        {9, {QStringLiteral("nxqAntecedentesInvestigacion")}},
    };
    // An event with no lists gets an empty list from value(), so nothing is emptied.
    for (const QString& consulta : listas.value(idEvento))
        modulo_.consulta(consulta).Vaciar();
}
