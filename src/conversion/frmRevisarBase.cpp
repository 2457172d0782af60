/*
 * Implements the shared machinery of the review, view and degree-name dialogs. Each builder call
 * adds controls to the editable form or to the lazily made reference panel, and pushes a closure
 * into refrescos_ that reloads that control from consulta_, the module's query. terminar then lays
 * everything out with buttons that depend on the mode. Ejecutar must come after construction: it
 * puts the query in the state the mode needs, runs every refresh closure and shows the dialog. On
 * close, done decides whether to check and post, to cancel after a confirmation, or only to lift
 * the read-only guard; the discipline buttons open pickers and write the choice back into the same
 * row.
 */
#include "frmRevisar.h"

#include "FControlador.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "errors.h"
#include "frmSeleccionar.h"
#include "user_interaction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Id of the 'other' entry in both the discipline and subdiscipline lists; its name comes from the
// text typed into OtraDisciplina or OtraSubdisciplina instead of from the list.
constexpr int kOtra = 1000;

// Formats a value for display: a QDate as two-digit day, two-digit month and four-digit year
// separated by slashes, anything else through toString, so a null value shows as an empty string.
QString textoDe(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString();
}

// Turns a visible label into an accessible name by dropping mnemonic ampersands and colons, e.g.
// "Año de inicio:" becomes "Año de inicio".
QString sinAmpersand(QString texto)
{
    return texto.remove(QLatin1Char('&')).remove(QLatin1Char(':'));
}

}  // namespace

// Keeps the query read-only while a view dialog is open: editing, inserting
// and deleting are refused; closing puts the query's own handlers back.
class TfrmRevisarBase::SoloLectura {
public:
    // Saves the query's current BeforeEdit, BeforeInsert and BeforeDelete handlers and replaces
    // each with one that throws EDatabaseError, so any attempt to change the row fails with the
    // reference-only message.
    explicit SoloLectura(TnxMemQuery& consulta) : consulta_(consulta)
    {
        for (DatasetEvent evento : {DatasetEvent::BeforeEdit, DatasetEvent::BeforeInsert, DatasetEvent::BeforeDelete}) {
            previos_.emplace_back(evento, consulta.eventHandler(evento));
            consulta.setEventHandler(evento, [](MemDataset&) {
                throw EDatabaseError(QStringLiteral("La información se muestra solo como referencia."));
            });
        }
    }
    // Puts back the saved handlers. The guard holds a reference to the module's query, so it has
    // to be destroyed while that query still exists; done and Ejecutar do this by resetting
    // soloLectura_.
    ~SoloLectura()
    {
        for (auto& [evento, manejador] : previos_)
            consulta_.setEventHandler(evento, manejador);
    }

private:
    TnxMemQuery& consulta_;
    // One saved handler per replaced event, in the order they were replaced.
    std::vector<std::pair<DatasetEvent, MemDataset::Handler>> previos_;
};

// The module resolves the query by name once, here. The form layout has no parent until terminar
// either adds it to raiz_ or deletes it.
TfrmRevisarBase::TfrmRevisarBase(TdmQuillane& modulo, const QString& consulta, Modo modo, QWidget* parent)
    : QDialog(parent), modulo_(modulo), consulta_(modulo.consulta(consulta)), modo_(modo)
{
    raiz_ = new QVBoxLayout(this);
    editables_ = new QFormLayout;
    editables_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
}

TfrmRevisarBase::~TfrmRevisarBase() = default;

void TfrmRevisarBase::explicacion(const QString& texto)
{
    auto* etiqueta = new QLabel(texto, this);
    etiqueta->setWordWrap(true);
    // While the form has no rows, the label goes straight into raiz_; because the form itself is
    // only added in terminar, that label ends up above it. Later labels become full-width form
    // rows between fields.
    if (editables_->rowCount() == 0)
        raiz_->addWidget(etiqueta);
    else
        editables_->addRow(etiqueta);
}

// Binds a line edit to one field of the row. textEdited fires only on user typing, so the
// refresh's setText does not write back. Writes are skipped unless the query is editing, and empty
// text stores a null so the isNull checks in chequear catch a cleared field.
void TfrmRevisarBase::campoTexto(const QString& etiqueta, const QString& campo, bool entero)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edt") + campo);
    edit->setAccessibleName(sinAmpersand(etiqueta));
    if (entero)
        edit->setValidator(new QIntValidator(0, 999999, edit));
    connect(edit, &QLineEdit::textEdited, this, [this, campo](const QString& texto) {
        if (!consulta_.isEditing())
            return;
        consulta_.setValue(campo, texto.isEmpty() ? QVariant() : QVariant(texto));
    });
    refrescos_.push_back([this, edit, campo] { edit->setText(textoDe(consulta_.value(campo))); });
    editables_->addRow(etiqueta, edit);
}

// Radio pair for idTiposDesignacion: the group ids 1 and 2 are the values written on click and
// compared on refresh.
void TfrmRevisarBase::campoDesignacion()
{
    auto* fila = new QWidget(this);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* grupo = new QButtonGroup(fila);
    const std::pair<const char*, int> opciones[] = {{"Ad honorem", 1}, {"Rentado", 2}};
    for (const auto& [texto, valor] : opciones) {
        auto* opcion = new QRadioButton(QString::fromUtf8(texto), fila);
        opcion->setObjectName(QStringLiteral("rbDesignacion%1").arg(valor));
        grupo->addButton(opcion, valor);
        capa->addWidget(opcion);
    }
    capa->addStretch();
    fila->setAccessibleName(QStringLiteral("Tipo de designación"));
    connect(grupo, &QButtonGroup::idClicked, this, [this](int valor) {
        if (consulta_.isEditing())
            consulta_.setValue(QStringLiteral("idTiposDesignacion"), valor);
    });
    refrescos_.push_back([this, grupo] {
        const int valor = consulta_.value(QStringLiteral("idTiposDesignacion")).toInt();
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while the states are set; a value matching neither id, such as a null read as 0,
        // then leaves both unchecked.
        grupo->setExclusive(false);
        for (QAbstractButton* b : grupo->buttons())
            b->setChecked(grupo->id(b) == valor);
        grupo->setExclusive(true);
    });
    editables_->addRow(QStringLiteral("Tipo de designación:"), fila);
}

// Adds the Disciplina and Subdisciplina rows, each a read-only box showing the name field next to
// a "..." button that runs the matching picker, plus a "?" button that shows kTextoAyudaArea in a
// pop-up next to it.
void TfrmRevisarBase::campoArea()
{
    const auto fila = [this](const QString& campo, const QString& boton, auto accion) {
        auto* contenedor = new QWidget(this);
        auto* capa = new QHBoxLayout(contenedor);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QLineEdit(contenedor);
        edit->setObjectName(QStringLiteral("edt") + campo);
        edit->setAccessibleName(campo);
        edit->setReadOnly(true);  // the stored values change only through the button
        auto* elegir = new QToolButton(contenedor);
        elegir->setObjectName(boton);
        elegir->setText(QStringLiteral("..."));
        elegir->setAccessibleName(QStringLiteral("Elegir ") + campo.toLower());
        connect(elegir, &QToolButton::clicked, this, accion);
        capa->addWidget(edit, 1);
        capa->addWidget(elegir);
        // The refresh shows the name fields Disciplina or Subdisciplina, which the pickers fill,
        // not the id fields.
        refrescos_.push_back([this, edit, campo] { edit->setText(consulta_.value(campo).toString()); });
        return contenedor;
    };
    editables_->addRow(QStringLiteral("Disciplina:"),
                       fila(QStringLiteral("Disciplina"), QStringLiteral("btnDisciplina"), [this] { alDisciplina(); }));
    editables_->addRow(QStringLiteral("Subdisciplina:"), fila(QStringLiteral("Subdisciplina"),
                                                              QStringLiteral("btnSubdisciplina"),
                                                              [this] { alSubdisciplina(); }));
    auto* informacion = new QPushButton(QStringLiteral("?"), this);
    informacion->setObjectName(QStringLiteral("btnInformacion"));
    informacion->setAccessibleName(QStringLiteral("Información sobre la disciplina"));
    // With autoDefault left on, focusing this button would make Enter press it instead of Aceptar.
    informacion->setAutoDefault(false);
    // Wide enough for three question marks plus 12 pixels of margin.
    informacion->setFixedWidth(informacion->fontMetrics().horizontalAdvance(QStringLiteral("???")) + 12);
    connect(informacion, &QPushButton::clicked, this,
            [informacion] { cfMostrarAyudaEmergente(QString::fromUtf8(kTextoAyudaArea), informacion); });
    editables_->addRow(QString(), informacion);
}

// Creates the reference group box and its form on first use; a dialog with no reference rows never
// creates it, and terminar adds it only when it exists.
QGroupBox* TfrmRevisarBase::panelReferencia()
{
    if (!panel_) {
        panel_ = new QGroupBox(QStringLiteral("La siguiente información se muestra como referencia."), this);
        panel_->setObjectName(QStringLiteral("pnlReferencia"));
        referencias_ = new QFormLayout(panel_);
        referencias_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    }
    return panel_;
}

// Adds one read-only reference row whose control is named "ref" plus the field. Memo rows use a
// plain-text box four lines high plus 12 pixels instead of a single-line edit.
void TfrmRevisarBase::referencia(const QString& etiqueta, const QString& campo, bool memo)
{
    panelReferencia();
    QWidget* control = nullptr;
    if (memo) {
        auto* texto = new QPlainTextEdit(panel_);
        texto->setReadOnly(true);
        texto->setFixedHeight(texto->fontMetrics().lineSpacing() * 4 + 12);
        refrescos_.push_back([this, texto, campo] { texto->setPlainText(textoDe(consulta_.value(campo))); });
        control = texto;
    } else {
        auto* edit = new QLineEdit(panel_);
        edit->setReadOnly(true);
        refrescos_.push_back([this, edit, campo] { edit->setText(textoDe(consulta_.value(campo))); });
        control = edit;
    }
    control->setObjectName(QStringLiteral("ref") + campo);
    control->setAccessibleName(sinAmpersand(etiqueta));
    auto* titulo = new QLabel(etiqueta, panel_);
    titulo->setWordWrap(true);
    referencias_->addRow(titulo, control);
}

// Shows a field as a pair of disabled radio buttons. Auto-exclusivity is off so a refresh can set
// each state on its own, including leaving both off. A Bool expected value matches only a non-null
// field with the same truth value; other values compare as strings, so a stored "Director" matches
// the text "Director".
void TfrmRevisarBase::referenciaEleccion(const QString& etiqueta, const QString& campo, const QString& siVerdadero,
                                         const QVariant& valorVerdadero, const QString& siFalso,
                                         const QVariant& valorFalso)
{
    panelReferencia();
    auto* fila = new QWidget(panel_);
    fila->setObjectName(QStringLiteral("ref") + campo);
    fila->setAccessibleName(sinAmpersand(etiqueta));
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* uno = new QRadioButton(siVerdadero, fila);
    auto* otro = new QRadioButton(siFalso, fila);
    for (QRadioButton* opcion : {uno, otro}) {
        opcion->setAutoExclusive(false);
        opcion->setEnabled(false);
        capa->addWidget(opcion);
    }
    capa->addStretch();
    refrescos_.push_back([this, uno, otro, campo, valorVerdadero, valorFalso] {
        const QVariant valor = consulta_.value(campo);
        const auto igual = [&](const QVariant& v) {
            return v.typeId() == QMetaType::Bool ? (!valor.isNull() && valor.toBool() == v.toBool())
                                                 : valor.toString() == v.toString();
        };
        uno->setChecked(igual(valorVerdadero));
        otro->setChecked(igual(valorFalso));
    });
    auto* titulo = new QLabel(etiqueta, panel_);
    titulo->setWordWrap(true);
    referencias_->addRow(titulo, fila);
}

// One disabled check box per label, each bound to the field at the same index in campos, which
// must have at least as many entries as textos.
void TfrmRevisarBase::referenciaCasillas(const QString& etiqueta, const QStringList& textos, const QStringList& campos)
{
    panelReferencia();
    auto* fila = new QWidget(panel_);
    auto* capa = new QVBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < textos.size(); ++i) {
        auto* casilla = new QCheckBox(textos[i], fila);
        casilla->setObjectName(QStringLiteral("ref") + campos[i]);
        casilla->setEnabled(false);
        capa->addWidget(casilla);
        const QString campo = campos[i];
        refrescos_.push_back([this, casilla, campo] { casilla->setChecked(consulta_.value(campo).toBool()); });
    }
    auto* titulo = new QLabel(etiqueta, panel_);
    titulo->setWordWrap(true);
    referencias_->addRow(titulo, fila);
}

// Must be the last builder call: it attaches or deletes the form and clears editables_. View
// dialogs get only a Close button with the reject role, the others get Aceptar and Cancelar; both
// roles go through accept or reject and so through the overridden done.
void TfrmRevisarBase::terminar()
{
    if (editables_->rowCount() > 0)
        raiz_->addLayout(editables_);
    else
        delete editables_;  // a view dialog has nothing to edit
    editables_ = nullptr;
    if (panel_)
        raiz_->addWidget(panel_);
    raiz_->addStretch();
    auto* botones = new QDialogButtonBox(this);
    if (modo_ == Modo::Ver) {
        auto* cerrar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
        cerrar->setObjectName(QStringLiteral("btnCerrar"));
        cerrar->setDefault(true);
    } else {
        auto* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
        aceptar->setObjectName(QStringLiteral("btnAceptar"));
        aceptar->setDefault(true);
        botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("btnCancelar"));
    }
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    raiz_->addWidget(botones);
    setMinimumWidth(560);
}

// Runs every refresh closure in build order. It is called before the dialog is shown and after
// each discipline or subdiscipline pick, since a pick changes several fields at once.
void TfrmRevisarBase::refrescar()
{
    for (const auto& refresco : refrescos_)
        refresco();
}

// Opens the query if needed, then acts by mode: Ver installs the read-only guard, Denominacion on
// an empty query appends a row, and any other case enters edit on the current row unless it is
// already editing. The controls are loaded only after this, so an appended row shows the new row's
// values.
bool TfrmRevisarBase::Ejecutar()
{
    if (!consulta_.isActive())
        consulta_.open();
    if (modo_ == Modo::Ver) {
        soloLectura_ = std::make_unique<SoloLectura>(consulta_);
    } else if (modo_ == Modo::Denominacion && consulta_.isEmpty()) {
        consulta_.append();
    } else if (!consulta_.isEditing()) {
        consulta_.edit();
    }
    refrescar();
    // In Ver mode done always closes with Rejected, so a view dialog makes this return false.
    const bool aceptado = exec() == QDialog::Accepted;
    // Releases the guard if done did not already; resetting an empty pointer does nothing.
    soloLectura_.reset();
    return aceptado;
}

// Runs the checks enabled in chequeos_ in a fixed order and reports only the first failure,
// returning false so done keeps the dialog open. With chequeos_ = 6, a null HsRelojSemanales fails
// first; once the hours are set, idDisciplinas 1000 with an empty OtraDisciplina fails next.
bool TfrmRevisarBase::chequear()
{
    const auto falla = [](const QString& mensaje) {
        showMessage(mensaje, QStringLiteral("Información"), MessageIcon::Information);
        return false;
    };
    const auto vacio = [this](const char* campo) {
        return consulta_.value(QString::fromUtf8(campo)).toString().isEmpty();
    };
    if ((chequeos_ & Anio) && consulta_.fieldByName(QStringLiteral("AnioInicio")).isNull())
        return falla(QStringLiteral("Debe ingresar el año de inicio del cargo."));
    if ((chequeos_ & Horas) && consulta_.fieldByName(QStringLiteral("HsRelojSemanales")).isNull())
        return falla(QStringLiteral("Debe ingresar la dedicación en horas reloj semanales."));
    if ((chequeos_ & Area) && consulta_.value(QStringLiteral("idDisciplinas")).toInt() == kOtra && vacio("OtraDisciplina"))
        return falla(QStringLiteral("Debe ingresar la disciplina."));
    if ((chequeos_ & Area) && consulta_.value(QStringLiteral("idSubdisciplinas")).toInt() == kOtra &&
        vacio("OtraSubdisciplina"))
        return falla(QStringLiteral("Debe ingresar la subdisciplina."));
    return true;
}

// Ver restores the query's handlers and closes as rejected whatever the button. On accept, Revisar
// runs chequear, sets REVISADO and posts, while Denominacion only posts; an EError is shown and
// the dialog stays open. On reject, Escape or the close box, a modified row needs a Yes before its
// changes are cancelled, and any other answer keeps the dialog open.
void TfrmRevisarBase::done(int resultado)
{
    if (modo_ == Modo::Ver) {
        soloLectura_.reset();
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (resultado == QDialog::Accepted) {
        if (modo_ == Modo::Revisar && !chequear())
            return;
        try {
            if (modo_ == Modo::Revisar)
                consulta_.setValue(QStringLiteral("REVISADO"), true);
            consulta_.post();
        } catch (const EError& e) {
            showMessage(e.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
            return;
        }
        QDialog::done(resultado);
        return;
    }
    if (consulta_.isEditing() && consulta_.isModified() &&
        showMessage(QStringLiteral("¿Está seguro que desea cancelar los cambios?"), QStringLiteral("Confirmación"),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    if (consulta_.isEditing())
        consulta_.cancel();
    QDialog::done(resultado);
}

// Opens the discipline picker on the current id and typed name; a cancel changes nothing. On OK
// the chosen id is read from the current row of nxqDisciplinas, which the picker moved, and the
// typed text is stored too. The subdiscipline list is then filtered to the new discipline plus the
// 1000 entries, and its first row replaces the stored subdiscipline, so picking a discipline also
// replaces the subdiscipline.
void TfrmRevisarBase::alDisciplina()
{
    TnxMemQuery& disciplinas = modulo_.consulta(QStringLiteral("nxqDisciplinas"));
    TnxMemQuery& subdisciplinas = modulo_.consulta(QStringLiteral("nxqSubdisciplinas"));
    QString texto = consulta_.value(QStringLiteral("OtraDisciplina")).toString();
    if (!SeleccionarDisciplina(modulo_, consulta_.value(QStringLiteral("idDisciplinas")).toInt(), texto, this))
        return;
    const int id = disciplinas.value(QStringLiteral("idDisciplinas")).toInt();
    consulta_.setValue(QStringLiteral("idDisciplinas"), id);
    consulta_.setValue(QStringLiteral("OtraDisciplina"), texto);
    try {
        // For id 12 the filter reads "idDisciplinas = 1000 or idDisciplinas = 12", so the 'other'
        // subdisciplines stay available under every discipline.
        subdisciplinas.setFilter(QStringLiteral("idDisciplinas = 1000 or idDisciplinas = %1").arg(id));
        subdisciplinas.setFiltered(true);
        subdisciplinas.first();
        consulta_.setValue(QStringLiteral("idSubdisciplinas"), subdisciplinas.value(QStringLiteral("idSubdisciplinas")));
        // For id 1000 the display name is the typed text; otherwise it is the list's name.
        consulta_.setValue(QStringLiteral("Disciplina"),
                           id == kOtra ? texto : disciplinas.value(QStringLiteral("Disciplina")).toString());
        consulta_.setValue(QStringLiteral("Subdisciplina"), subdisciplinas.value(QStringLiteral("Subdisciplina")));
    } catch (...) {
        subdisciplinas.setFiltered(false);
        throw;
    }
    subdisciplinas.setFiltered(false);
    // Refreshes so both boxes show the new names.
    refrescar();
}

// Filters the subdiscipline list to the row's discipline plus the 1000 entries, so the picker
// offers only those. On OK it stores the id, the typed text and the display name the same way
// alDisciplina does; the refresh runs either way.
void TfrmRevisarBase::alSubdisciplina()
{
    TnxMemQuery& subdisciplinas = modulo_.consulta(QStringLiteral("nxqSubdisciplinas"));
    // Guard whose destructor clears the filter text and turns filtering off on every exit,
    // including an exception from the picker.
    struct Quitar {
        TnxMemQuery& lista;
        ~Quitar()
        {
            lista.setFilter(QString());
            lista.setFiltered(false);
        }
    } quitar{subdisciplinas};
    subdisciplinas.setFilter(QStringLiteral("idDisciplinas = 1000 or idDisciplinas = %1")
                                 .arg(consulta_.value(QStringLiteral("idDisciplinas")).toInt()));
    subdisciplinas.setFiltered(true);
    QString texto = consulta_.value(QStringLiteral("OtraSubdisciplina")).toString();
    if (SeleccionarSubdisciplina(modulo_, consulta_.value(QStringLiteral("idSubdisciplinas")).toInt(), texto, this)) {
        const int id = subdisciplinas.value(QStringLiteral("idSubdisciplinas")).toInt();
        consulta_.setValue(QStringLiteral("idSubdisciplinas"), id);
        consulta_.setValue(QStringLiteral("OtraSubdisciplina"), texto);
        consulta_.setValue(QStringLiteral("Subdisciplina"),
                           id == kOtra ? texto : subdisciplinas.value(QStringLiteral("Subdisciplina")).toString());
    }
    refrescar();
}
