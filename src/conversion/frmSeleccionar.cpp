/*
 * Implements a modal picker over one list of the record module, and the three pickers built on it.
 * The list's current row is the selection: a TModeloConsulta exposes the list, TOrdenGrilla sorts
 * it for the grid only, and two connections keep the grid row and the list row in step, with
 * sincronizando_ breaking the loop. A check box switches to the entry with id 1000 and enables a
 * text box for a name that is not in the list; suspendido_ stops the row-following logic from
 * undoing that switch. The Seleccionar functions position the list on a given id, run a picker and
 * hand back the typed text, and callers read the chosen id from the list's current row.
 */
#include "frmSeleccionar.h"

#include "TnxMemQuery.h"
#include "data_source.h"
#include "dmQuillane.h"
#include "user_interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Id of the 'other' entry in every list; the check box follows whether the current row has it.
constexpr int kOtra = 1000;

// The grid's own order: by the given fields, ascending, without touching the
// list's order (which the search follows).
class TOrdenGrilla : public QSortFilterProxyModel {
public:
    // Proxy that sorts only the grid's view; its rows map back to list rows, so the selection can
    // follow the list.
    TOrdenGrilla(TModeloConsulta& modelo, QStringList claves, QObject* parent)
        : QSortFilterProxyModel(parent), modelo_(modelo), claves_(std::move(claves))
    {
        setSourceModel(&modelo);
    }

protected:
    // Compares two rows by each key in turn and ignores the column being sorted. If either value
    // is a string it uses locale-aware text comparison, otherwise a numeric one: 3 against 7 gives
    // -1 and 7 against 3 gives 1. Rows equal on every key keep their list order.
    bool lessThan(const QModelIndex& izquierda, const QModelIndex& derecha) const override
    {
        for (const QString& clave : claves_) {
            const QVariant a = modelo_.valor(izquierda.row(), clave);
            const QVariant b = modelo_.valor(derecha.row(), clave);
            const int comparacion = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString
                                        ? QString::localeAwareCompare(a.toString(), b.toString())
                                        : (a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong());
            if (comparacion != 0)
                return comparacion < 0;
        }
        return izquierda.row() < derecha.row();
    }

private:
    TModeloConsulta& modelo_;
    QStringList claves_;
};

// Bold text marks the check box while it is on.
void negrita(QCheckBox* casilla, bool activa)
{
    QFont fuente = casilla->font();
    fuente.setBold(activa);
    casilla->setFont(fuente);
}

}  // namespace

// The title bar keeps only the system menu and the close button. The model wraps the given list
// with the configured columns, and construir then builds the whole dialog.
TfrmSeleccionar::TfrmSeleccionar(DataSource& lista, TConfiguracionSeleccion configuracion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      configuracion_(std::move(configuracion))
{
    setObjectName(configuracion_.nombre);
    setAttribute(Qt::WA_DeleteOnClose, false);  // the operation owns it for one use
    modelo_ = new TModeloConsulta(lista, configuracion_.columnas, this);
    construir();
}

// The list behind the model; its current row is what the picker returns.
MemDataset& TfrmSeleccionar::lista() const
{
    return *modelo_->consulta();
}

// Builds, from top to bottom, the search bar, the grid, the 'other' check box with its text box,
// and the buttons.
void TfrmSeleccionar::construir()
{
    auto* raiz = new QVBoxLayout(this);

    auto* busqueda = new QGroupBox(QStringLiteral("Búsqueda y filtro"), this);
    auto* fila = new QHBoxLayout(busqueda);
    auto* etiqueta = new QLabel(QStringLiteral("&Buscar por"), busqueda);
    cmbBuscarPor_ = new QComboBox(busqueda);
    cmbBuscarPor_->setObjectName(QStringLiteral("cmbBuscarPor"));
    cmbBuscarPor_->setAccessibleName(QStringLiteral("Buscar por"));
    // Each item stores its field name as data, which Buscar reads.
    for (const auto& [item, campo] : configuracion_.buscarPor)
        cmbBuscarPor_->addItem(item, campo);
    cmbBuscarPor_->setCurrentIndex(configuracion_.buscarPorInicial);
    // Both search controls pass their key presses through eventFilter.
    cmbBuscarPor_->installEventFilter(this);
    etiqueta->setBuddy(cmbBuscarPor_);
    edtBuscar_ = new QLineEdit(busqueda);
    edtBuscar_->setObjectName(QStringLiteral("edtBuscar"));
    edtBuscar_->setAccessibleName(QStringLiteral("Buscar"));
    edtBuscar_->setPlaceholderText(QStringLiteral("Buscar"));
    edtBuscar_->installEventFilter(this);
    auto* btnBuscar = new QPushButton(QStringLiteral("&Buscar"), busqueda);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    btnBuscar->setAutoDefault(false);
    connect(btnBuscar, &QPushButton::clicked, this, [this] { Buscar(); });
    fila->addWidget(etiqueta);
    fila->addWidget(cmbBuscarPor_);
    fila->addWidget(edtBuscar_, 1);
    fila->addWidget(btnBuscar);
    raiz->addWidget(busqueda);

    orden_ = new TOrdenGrilla(*modelo_, configuracion_.orden, this);
    grilla_ = new QTableView(this);
    grilla_->setObjectName(QStringLiteral("grdLista"));
    grilla_->setAccessibleName(QStringLiteral("Lista"));
    grilla_->setModel(orden_);
    grilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla_->verticalHeader()->hide();
    grilla_->horizontalHeader()->setStretchLastSection(true);
    grilla_->setWordWrap(false);
    // Triggers the proxy's sort; lessThan uses only its keys, so the column number has no effect.
    orden_->sort(0);
    for (const QString& oculta : configuracion_.ocultas)
        grilla_->setColumnHidden(modelo_->columnaDeCampo(oculta), true);
    grilla_->resizeColumnsToContents();
    grilla_->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(grilla_, 1);

    // Grid to list: maps the grid row back to a list row and moves the list only when that row
    // differs. It is skipped while alCambiarFila is itself moving the grid, so the two directions
    // do not loop.
    connect(grilla_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (sincronizando_ || !actual.isValid())
                    return;
                const int filaLista = orden_->mapToSource(actual).row();
                if (filaLista != lista().recNo())
                    lista().moveTo(filaLista);
            });
    // List to grid: each change of the list's current row moves the grid and updates the check
    // box.
    connect(modelo_, &TModeloConsulta::filaActualCambiada, this, &TfrmSeleccionar::alCambiarFila);
    // A double-click accepts through done, so the empty-name check still applies.
    connect(grilla_, &QTableView::doubleClicked, this, [this] { done(QDialog::Accepted); });

    // The text box starts disabled and is enabled only while the box is checked.
    chkOtra_ = new QCheckBox(configuracion_.textoCasilla, this);
    chkOtra_->setObjectName(QStringLiteral("chkOtra"));
    connect(chkOtra_, &QCheckBox::toggled, this, &TfrmSeleccionar::alMarcar);
    edtOtra_ = new QLineEdit(this);
    edtOtra_->setObjectName(QStringLiteral("edtOtra"));
    edtOtra_->setAccessibleName(configuracion_.textoCasilla);
    edtOtra_->setEnabled(false);
    raiz->addWidget(chkOtra_);
    raiz->addWidget(edtOtra_);

    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    raiz->addWidget(botones);
    resize(620, 460);
}

// alCambiarFila skips its check-box logic while the dialog is hidden, so this first visible call
// sets the check box from the starting row.
void TfrmSeleccionar::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    alCambiarFila(lista().recNo());  // the reaction runs once when first shown
}

// Only key presses are intercepted; every other event goes through QDialog's own handling.
bool TfrmSeleccionar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        // The search-by list is picked from its drop-down only.
        if (objeto == cmbBuscarPor_)
            return true;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (objeto == edtBuscar_ && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            Buscar();
            return true;  // consumed: the dialog's default button stays put
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The grid moves inside the sincronizando_ flag, so the grid-to-list connection ignores it. The
// check-box part waits until the dialog is visible and is skipped during alMarcar, which moves the
// list itself. With desactivarConUnaFila the box is disabled for a list of exactly one row; it is
// checked only when the list is non-empty and the current id is 1000.
void TfrmSeleccionar::alCambiarFila(int fila)
{
    // Keep the grid on the list's current row.
    if (fila >= 0 && fila < modelo_->rowCount()) {
        sincronizando_ = true;
        const QModelIndex indice = orden_->mapFromSource(modelo_->index(fila, 0));
        grilla_->selectionModel()->setCurrentIndex(
            indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grilla_->scrollTo(indice);
        sincronizando_ = false;
    }
    if (!isVisible() || suspendido_)
        return;
    if (configuracion_.desactivarConUnaFila)
        chkOtra_->setEnabled(lista().recordCount() != 1);
    const bool otra = !lista().isEmpty() && lista().value(configuracion_.campoId).toInt() == kOtra;
    if (chkOtra_->isChecked() != otra)
        chkOtra_->setChecked(otra);
}

// Checking disables the grid, enables the text box and moves the list to the id 1000 row;
// unchecking optionally clears the text and moves to the first row. suspendido_ stops the
// resulting row changes from setting the check box back.
void TfrmSeleccionar::alMarcar(bool marcada)
{
    suspendido_ = true;
    edtOtra_->setEnabled(marcada);
    grilla_->setEnabled(!marcada);
    negrita(chkOtra_, marcada);
    if (marcada) {
        lista().locate(configuracion_.campoId, kOtra);
        edtOtra_->setFocus();
    } else {
        if (configuracion_.vaciarAlDesmarcar)
            edtOtra_->clear();
        lista().first();
        grilla_->setFocus();
    }
    suspendido_ = false;
}

// Scans the rows in list order, not grid order, for the first value of the chosen field that
// starts with the text, ignoring case; e.g. "fil" matches "Filosofía", and an empty text matches
// the first row. Moving the list moves the grid through filaActualCambiada. With no match it shows
// a message and returns false.
bool TfrmSeleccionar::Buscar()
{
    const QString texto = edtBuscar_->text();
    const QString campo = cmbBuscarPor_->currentData().toString();
    for (int fila = 0; fila < modelo_->rowCount(); ++fila)
        if (modelo_->valor(fila, campo).toString().startsWith(texto, Qt::CaseInsensitive)) {
            lista().moveTo(fila);
            grilla_->setFocus();
            return true;
        }
    showMessage(QStringLiteral("No se encontraron coincidencias con su criterio de búsqueda."),
                QStringLiteral("Información"), MessageIcon::Information);
    return false;
}

// Refuses acceptance while the 'other' box is checked and its text is empty, whatever triggered
// it: Aceptar, Enter or a double-click. Cancelling always closes.
void TfrmSeleccionar::done(int resultado)
{
    if (resultado == QDialog::Accepted && chkOtra_->isChecked() && edtOtra_->text().isEmpty()) {
        showMessage(configuracion_.mensajeVacio, QStringLiteral("Información"), MessageIcon::Information);
        return;
    }
    QDialog::done(resultado);
}

// ------------------------------------------------------------ the three lists

TfrmSeleccionarDisciplina::TfrmSeleccionarDisciplina(TdmQuillane& modulo, QWidget* parent)
    : TfrmSeleccionar(modulo.fuenteDatos(QStringLiteral("ndsDisciplinas")),
                      {QStringLiteral("frmSeleccionarDisciplina"),
                       QStringLiteral("idDisciplinas"),
                       {{QStringLiteral("Código"), QStringLiteral("idDisciplinas")},
                        {QStringLiteral("Área disciplinaria"), QStringLiteral("AreaDisciplinaria")},
                        {QStringLiteral("Disciplina"), QStringLiteral("Disciplina")}},
                       {QStringLiteral("idDisciplinas")},
                       {QStringLiteral("Disciplina"), QStringLiteral("AreaDisciplinaria")},
                       {{QStringLiteral("Área disciplinaria"), QStringLiteral("AreaDisciplinaria")},
                        {QStringLiteral("Disciplina"), QStringLiteral("Disciplina")}},
                       1,
                       QStringLiteral("Ingresar una disciplina que no se encuentre en la lista"),
                       QStringLiteral("Por favor ingrese una nueva disciplina para poder aceptar los cambios."),
                       false,
                       false},
                      parent)
{
    // The configuration binds this picker to the ndsDisciplinas source, with idDisciplinas as the
    // id compared against 1000.
    setWindowTitle(QStringLiteral("Seleccionar disciplina"));
}

TfrmSeleccionarSubdisciplina::TfrmSeleccionarSubdisciplina(TdmQuillane& modulo, QWidget* parent)
    : TfrmSeleccionar(modulo.fuenteDatos(QStringLiteral("ndsSubdisciplinas")),
                      {QStringLiteral("frmSeleccionarSubdisciplina"),
                       QStringLiteral("idSubdisciplinas"),
                       {{QStringLiteral("Código"), QStringLiteral("idSubdisciplinas")},
                        {QStringLiteral("Disciplina"), QStringLiteral("Disciplina")},
                        {QStringLiteral("Subdisciplina"), QStringLiteral("Subdisciplina")}},
                       {QStringLiteral("idSubdisciplinas")},
                       {QStringLiteral("Disciplina"), QStringLiteral("Subdisciplina")},
                       {{QStringLiteral("Disciplina"), QStringLiteral("Disciplina")},
                        {QStringLiteral("Subdisciplina"), QStringLiteral("Subdisciplina")}},
                       0,
                       QStringLiteral("Ingresar una subdisciplina que no se encuentre en la lista"),
                       QStringLiteral("Por favor ingrese una nueva subdisciplina para poder aceptar los cambios."),
                       false,
                       true},
                      parent)
{
    // The configuration binds this picker to the ndsSubdisciplinas source, with idSubdisciplinas
    // as the id compared against 1000.
    setWindowTitle(QStringLiteral("Seleccionar subdisciplina"));
}

TfrmSeleccionarInstitucion::TfrmSeleccionarInstitucion(TdmQuillane& modulo, QWidget* parent)
    : TfrmSeleccionar(modulo.fuenteDatos(QStringLiteral("ndsInstitucionesUniversitarias")),
                      {QStringLiteral("frmSeleccionarInstitucion"),
                       QStringLiteral("idInstitucionesUniversitarias"),
                       {{QStringLiteral("Código"), QStringLiteral("idInstitucionesUniversitarias"),
                         Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("Institución Universitaria"), QStringLiteral("InstitucionUniversitaria")}},
                       {},
                       {QStringLiteral("InstitucionUniversitaria")},
                       {{QStringLiteral("Código"), QStringLiteral("idInstitucionesUniversitarias")},
                        {QStringLiteral("Institución"), QStringLiteral("InstitucionUniversitaria")}},
                       1,
                       QStringLiteral("Ingresar una institución que no se encuentre en la lista"),
                       QStringLiteral("Por favor ingrese una nueva institución para poder aceptar los cambios."),
                       true,
                       false},
                      parent)
{
    // The configuration binds this picker to the ndsInstitucionesUniversitarias source, with
    // idInstitucionesUniversitarias as the id compared against 1000.
    setWindowTitle(QStringLiteral("Seleccionar institución universitaria"));
}

// ------------------------------------------------------------ operations

namespace {

// Opens the named query if needed and positions it before the picker is built, so the grid and the
// check box start on that row. With desdeLaPrimera it first locates id 1, then locates the given
// id when the list is empty or the current id differs. The typed name goes into the picker's text
// box and is read back even on cancel; the result says only whether OK closed the picker.
template <typename Dialogo>
bool seleccionar(TdmQuillane& modulo, const QString& lista, const QString& campoId, int id, QString& texto,
                 QWidget* parent, bool desdeLaPrimera)
{
    TnxMemQuery& consulta = modulo.consulta(lista);
    if (!consulta.isActive())
        consulta.open();
    // Locating is exact; an id not in the list leaves it where it was.
    if (desdeLaPrimera)
        consulta.locate(campoId, 1);
    if (consulta.isEmpty() || consulta.value(campoId).toInt() != id)
        consulta.locate(campoId, id);
    // Built on the stack, so the picker is destroyed when this function returns.
    Dialogo dialogo(modulo, parent);
    dialogo.edtOtra()->setText(texto);
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    texto = dialogo.edtOtra()->text();
    return aceptado;
}

}  // namespace

// Discipline picker starting at id; on true the chosen id is in the current row of nxqDisciplinas.
bool SeleccionarDisciplina(TdmQuillane& modulo, int id, QString& texto, QWidget* parent)
{
    return seleccionar<TfrmSeleccionarDisciplina>(modulo, QStringLiteral("nxqDisciplinas"),
                                                  QStringLiteral("idDisciplinas"), id, texto, parent, false);
}

// Subdiscipline picker starting at id; on true the chosen id is in the current row of
// nxqSubdisciplinas.
bool SeleccionarSubdisciplina(TdmQuillane& modulo, int id, QString& texto, QWidget* parent)
{
    return seleccionar<TfrmSeleccionarSubdisciplina>(modulo, QStringLiteral("nxqSubdisciplinas"),
                                                     QStringLiteral("idSubdisciplinas"), id, texto, parent, false);
}

// Institution picker with desdeLaPrimera set, so an id not in the list leaves the list on the row
// with id 1 instead of where it was.
bool SeleccionarInstitucion(TdmQuillane& modulo, int id, QString& texto, QWidget* parent)
{
    return seleccionar<TfrmSeleccionarInstitucion>(modulo, QStringLiteral("nxqInstitucionesUniversitarias"),
                                                   QStringLiteral("idInstitucionesUniversitarias"), id, texto,
                                                   parent, true);
}
