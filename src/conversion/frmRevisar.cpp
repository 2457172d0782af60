// The nine dialogs: which query each one edits or shows, its texts, fields
// and checks.
#include "frmRevisar.h"

namespace {

// Shown just above the weekly-hours field in the current-post, management and both non-academic
// dialogs; the field itself shows whatever the row holds.
const QString kHoras = QStringLiteral(
    "La dedicación en horas reloj semanales es un aproximado que el sistema calcula a partir de los datos de la "
    "ficha anterior. Por favor revise la misma y, de ser necesario, modifique la información.");
// Shown just above the discipline and subdiscipline rows wherever campoArea is used: the current
// and past teaching posts and both non-academic dialogs.
const QString kArea = QStringLiteral(
    "El área de desempeño (ahora dividida en disciplina y subdisciplina) se calcula a partir de los datos de la "
    "ficha anterior. Por favor revise la misma y, de ser necesario, modifique la información.");
const QString kInstitucion = QStringLiteral("Institución Universitaria:");
const QString kDedicacion = QStringLiteral("Dedicación en horas reloj semanales:");

}  // namespace

using Modo = TfrmRevisarBase::Modo;

// Builds the shared body of the two non-academic dialogs, so those differ only in query, object
// name and title. The first explicacion lands above the form because the form is still empty; the
// second becomes a full-width form row. chequeos(Horas | Area), that is 2 | 4 = 6, makes OK
// require the hours and, for id 1000, a typed name. terminar must come last, since it lays out the
// form, the reference panel and the buttons.
void TfrmRevisarBase::construirDesempenoNoAcademico()
{
    explicacion(kHoras);
    // true installs an integer validator from 0 to 999999; clearing the text writes a null, which
    // the Horas check then refuses.
    campoTexto(kDedicacion, QStringLiteral("HsRelojSemanales"), true);
    explicacion(kArea);
    campoArea();
    // Reference rows go into a separate read-only group box that is created on the first such call
    // and placed below the editable form.
    referencia(kInstitucion, QStringLiteral("Institucion"));
    referencia(QStringLiteral("Cargo:"), QStringLiteral("Cargo"));
    chequeos(Horas | Area);
    terminar();
}

// Review dialog for the current teaching post: it edits AnioInicio, HsRelojSemanales,
// idTiposDesignacion and the discipline pair of the current nxqCargosDocentesActual row, and on OK
// marks the row REVISADO and posts it.
TfrmRevisarCargosDocentesActual::TfrmRevisarCargosDocentesActual(TdmQuillane& modulo, QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqCargosDocentesActual"), Modo::Revisar, parent)
{
    setObjectName(QStringLiteral("frmRevisarCargosDocentesActual"));
    setWindowTitle(QStringLiteral("Revisar situación actual"));
    explicacion(QStringLiteral("Por favor complete el año de inicio para este cargo. El sistema mostrará el año "
                               "actual por defecto."));
    campoTexto(QStringLiteral("Año de inicio:"), QStringLiteral("AnioInicio"), true);
    explicacion(kHoras);
    campoTexto(kDedicacion, QStringLiteral("HsRelojSemanales"), true);
    explicacion(QStringLiteral("Por favor complete el tipo de designación para este cargo."));
    // Radio buttons with ids 1 and 2 write those numbers to idTiposDesignacion; no Chequeo flag
    // exists for this field, so chequear does not look at it.
    campoDesignacion();
    explicacion(kArea);
    campoArea();
    // Added after the area rows, so this text becomes a spanning form row rather than a heading
    // above the form.
    explicacion(QStringLiteral("Al finalizar el asistente, por favor revise los cursos de grado y posgrado para cada "
                               "cargo, ya que la información requerida ha sido modificada en esta nueva versión."));
    referencia(kInstitucion, QStringLiteral("Institucion"));
    referencia(QStringLiteral("Cargo:"), QStringLiteral("Cargo"));
    referencia(QStringLiteral("Situación:"), QStringLiteral("Situacion"));
    // 1 | 2 | 4 = 7 turns on all three checks: the year, the hours, and the typed discipline or
    // subdiscipline name for id 1000.
    chequeos(Anio | Horas | Area);
    terminar();
}

// Review dialog for a past post: only the designation and the discipline pair are editable, while
// dates, institution, post and situation are shown read-only.
TfrmRevisarCargosDocentesPasado::TfrmRevisarCargosDocentesPasado(TdmQuillane& modulo, QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqCargosDocentesPasado"), Modo::Revisar, parent)
{
    setObjectName(QStringLiteral("frmRevisarCargosDocentesPasado"));
    setWindowTitle(QStringLiteral("Revisar trayectoria"));
    explicacion(QStringLiteral("Por favor seleccione el tipo de designación para este cargo."));
    campoDesignacion();
    explicacion(kArea);
    campoArea();
    referencia(kInstitucion, QStringLiteral("Institucion"));
    referencia(QStringLiteral("Cargo:"), QStringLiteral("Cargo"));
    referencia(QStringLiteral("Situación:"), QStringLiteral("Situacion"));
    // textoDe shows date fields as day, month and year separated by slashes when the value is a
    // QDate.
    referencia(QStringLiteral("Fecha de inicio:"), QStringLiteral("FechaInicio"));
    referencia(QStringLiteral("Fecha de finalización:"), QStringLiteral("FechaFinalizacion"));
    // Only the Area check runs, so neither a start year nor hours are required here.
    chequeos(Area);
    terminar();
}

// Review dialog for academic management: only the weekly hours are edited, and only they are
// checked.
TfrmRevisarCargosDocentesGestion::TfrmRevisarCargosDocentesGestion(TdmQuillane& modulo, QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqCargosDocentesGestion"), Modo::Revisar, parent)
{
    setObjectName(QStringLiteral("frmRevisarCargosDocentesGestion"));
    setWindowTitle(QStringLiteral("Revisar experiencia en gestión académica"));
    explicacion(kHoras);
    campoTexto(kDedicacion, QStringLiteral("HsRelojSemanales"), true);
    referencia(kInstitucion, QStringLiteral("Institucion"));
    referencia(QStringLiteral("Cargo:"), QStringLiteral("Cargo"));
    chequeos(Horas);
    terminar();
}

TfrmRevisarCargosDocentesNoAcademicoActual::TfrmRevisarCargosDocentesNoAcademicoActual(TdmQuillane& modulo,
                                                                                       QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqCargosDocentesNoAcademicoActual"), Modo::Revisar, parent)
{
    setObjectName(QStringLiteral("frmRevisarCargosDocentesNoAcademicoActual"));
    setWindowTitle(QStringLiteral("Revisar desempeño no académico actual"));
    // Same controls and checks as the past non-academic dialog; only the query, object name and
    // title differ.
    construirDesempenoNoAcademico();
}

TfrmRevisarCargosDocentesNoAcademicoPasado::TfrmRevisarCargosDocentesNoAcademicoPasado(TdmQuillane& modulo,
                                                                                       QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqCargosDocentesNoAcademicoPasado"), Modo::Revisar, parent)
{
    setObjectName(QStringLiteral("frmRevisarCargosDocentesNoAcademicoPasado"));
    setWindowTitle(QStringLiteral("Revisar desempeño no académico Pasado"));
    construirDesempenoNoAcademico();
}

// View dialog: Ver mode makes the query refuse edit, insert and delete while the dialog is open,
// shows only a Close button and always closes with the rejected result.
TfrmRevisarProyectosInvestigacion::TfrmRevisarProyectosInvestigacion(TdmQuillane& modulo, QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqProyectosInvestigacion"), Modo::Ver, parent)
{
    setObjectName(QStringLiteral("frmRevisarProyectosInvestigacion"));
    setWindowTitle(QStringLiteral("Revisar proyectos de investigación"));
    referencia(QStringLiteral("Título del proyecto:"), QStringLiteral("TituloProyecto"));
    referencia(QStringLiteral("Institución:"), QStringLiteral("InstitucionSede"));
    referencia(QStringLiteral("Institución financiadora y/o evaluadora:"), QStringLiteral("InstitucionFinanciadora"));
    referencia(QStringLiteral("Fecha de inicio:"), QStringLiteral("FechaInicio"));
    referencia(QStringLiteral("Fecha de finalización:"), QStringLiteral("FechaFinalizacion"));
    // String values compare as text: "Director" checks the first button, "Investigador" the
    // second, and any other value checks neither.
    referenciaEleccion(QStringLiteral("Carácter de la participación del docente:"),
                       QStringLiteral("CaracterParticipacion"), QStringLiteral("Director/Codirector"),
                       QStringLiteral("Director"), QStringLiteral("Investigador"), QStringLiteral("Investigador"));
    // true shows the text in a read-only four-line plain-text box instead of a single line.
    referencia(QStringLiteral("Principales resultados:"), QStringLiteral("Resultados"), true);
    terminar();
}

// Read-only view of the same nxqVinculacionCarrerasPosgrado query whose row TfrmDenominacion
// creates or edits.
TfrmRevisarVinculacionPosgrado::TfrmRevisarVinculacionPosgrado(TdmQuillane& modulo, QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqVinculacionCarrerasPosgrado"), Modo::Ver, parent)
{
    setObjectName(QStringLiteral("frmRevisarVinculacionPosgrado"));
    setWindowTitle(QStringLiteral("Revisar vinculación con carrera de Posgrado"));
    // Boolean values: true checks "Sí", false checks "No", and a null field checks neither.
    referenciaEleccion(QStringLiteral("Indicar si su lugar de residencia habitual coincide con la localidad donde se "
                                      "desarrolla la carrera:"),
                       QStringLiteral("ResideLugarDictado"), QStringLiteral("Sí"), true, QStringLiteral("No"), false);
    referencia(QStringLiteral("Describir las actividades desarrolladas en la carrera:"),
               QStringLiteral("DescripcionActividades"), true);
    referenciaEleccion(QStringLiteral("Señalar las características del vínculo con la carrera:"),
                       QStringLiteral("VinculacionEstable"), QStringLiteral("Estable"), true,
                       QStringLiteral("Invitado"), false);
    // Labels and field names pair by position; each disabled box is checked when its field
    // converts to true.
    referenciaCasillas(QStringLiteral("Si se desempeña como integrante de la conducción del posgrado, especificar su "
                                      "papel:"),
                       {QStringLiteral("Director o coordinador"), QStringLiteral("Miembro del comité académico")},
                       {QStringLiteral("Director"), QStringLiteral("MiembroComiteAcademico")});
    referencia(QStringLiteral("En el caso de desempeñarse como Director o Coordinador del posgrado indicar la fecha de "
                              "designación:"),
               QStringLiteral("FechaDesignacion"));
    terminar();
}

// Read-only view of the nxqCargosDocentesActual row that TfrmRevisarCargosDocentesActual edits,
// adding faculty, department and chair.
TfrmRevisarCargosDocentesActualVinculacion::TfrmRevisarCargosDocentesActualVinculacion(TdmQuillane& modulo,
                                                                                       QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqCargosDocentesActual"), Modo::Ver, parent)
{
    setObjectName(QStringLiteral("frmRevisarCargosDocentesActualVinculacion"));
    setWindowTitle(QStringLiteral("Ver situación actual"));
    referencia(kInstitucion, QStringLiteral("Institucion"));
    referencia(QStringLiteral("Cargo:"), QStringLiteral("Cargo"));
    referencia(QStringLiteral("Situación:"), QStringLiteral("Situacion"));
    referencia(QStringLiteral("Año de inicio:"), QStringLiteral("AnioInicio"));
    referencia(QStringLiteral("Facultad/Unidad Académica:"), QStringLiteral("Facultad"));
    referencia(QStringLiteral("Departamento:"), QStringLiteral("Departamento"));
    referencia(QStringLiteral("Cátedra:"), QStringLiteral("Catedra"));
    terminar();
}

// Denominacion mode: Ejecutar appends a row when the query is empty and otherwise edits the
// current one; OK posts without running chequear or setting REVISADO.
TfrmDenominacion::TfrmDenominacion(TdmQuillane& modulo, QWidget* parent)
    : TfrmRevisarBase(modulo, QStringLiteral("nxqVinculacionCarrerasPosgrado"), Modo::Denominacion, parent)
{
    setObjectName(QStringLiteral("frmDenominacion"));
    setWindowTitle(QStringLiteral("Denominación de la carrera de Posgrado"));
    explicacion(QStringLiteral("Por favor ingrese la denominación de la carrera de Posgrado que va a vincular. No "
                               "olvide incluír el tipo de carrera (ej.: \"Doctorado en Filosofía\")."));
    // Free text with no validator; an emptied box stores a null Carrera.
    campoTexto(QStringLiteral("Denominación de la carrera:"), QStringLiteral("Carrera"));
    terminar();
}
