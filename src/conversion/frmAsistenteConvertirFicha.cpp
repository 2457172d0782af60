/*
 * Runs a modal wizard that converts an old record into the new format and then walks the user
 * through review pages before closing. The constructor builds a title bar, a stack of pages and
 * three buttons, and `irA` is the single way to change page: it switches the stack, sets the title
 * and buttons, then runs that page's entry action in `alEntrar`. `Siguiente` and `Anterior` choose
 * the target page, skipping review pages whose queries are empty. The conversion itself runs from
 * a single-shot timer started on the progress page. Every way of closing passes through `done` and
 * `puedoCerrar`, which commit the transaction and, in file mode, write the converted file;
 * `estadoCapturado_`, `convirtiendo_`, `cerrado_` and `carpeta_` carry state between these steps.
 */
#include "frmAsistenteConvertirFicha.h"

#include "ConfiguracionSistema.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FControlador.h"
#include "ArchivosInstalacion.h"
#include "ObjetosPrograma.h"
#include "PaginasAsistente.h"
#include "TnxMemQuery.h"
#include "dmFichaTDB.h"
#include "dmQuillane.h"
#include "errors.h"
#include "frmRevisar.h"
#include "printing.h"
#include "user_interaction.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kInformacion = QStringLiteral("Información");
const QString kConfirmacion = QStringLiteral("Confirmación");

// Indexed directly by the page number in `irA`, so it holds one entry per page from
// `PaginaBienvenida` to `PaginaFinalizar`, twelve in all; the welcome entry is empty because the
// title bar is hidden on that page.
const char* const kTitulos[] = {
    "",
    "Se ha encontrado una Quillane cargada con una versión anterior",
    "Convirtiendo la ficha al nuevo formato...",
    "Conversión finalizada exitosamente",
    "Revisión general de información",
    "Revisión general de información",
    "Revisión general de información",
    "Revisión general de información",
    "Información de vinculación con carreras de Posgrado",
    "Vinculación con carreras de Posgrado",
    "Información adicional a revisar",
    "Fin del asistente",
};

void informar(const QString& texto)
{
    showMessage(texto, kInformacion, MessageIcon::Information);
}

bool confirmar(const QString& texto)
{
    // Only an explicit Yes counts as consent; any other button result returns false.
    return showMessage(texto, kConfirmacion, MessageIcon::Question, MessageButton::Yes | MessageButton::No) ==
           MessageButton::Yes;
}

void mostrarError(const std::exception& e)
{
    // Application errors of type `EError` carry their own message, which is preferred over the
    // generic `what()` text.
    const auto* error = dynamic_cast<const EError*>(&e);
    showMessage(error ? error->mensaje() : QString::fromUtf8(e.what()), QStringLiteral("Error"), MessageIcon::Error);
}

// The hourglass for the length of a scope.
struct CursorEspera {
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restoring in the destructor undoes the override even when an exception leaves the scope
    // early.
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

QStringList TextoResumenAsistente()
{
    // Consumed line by line by `formatearResumen`; an empty string becomes a blank paragraph, so
    // the empty entries here are spacing, not missing text.
    return {
        "!2.2. Títulos de Posgrado", "",
        "Deberá revisar el Tipo de Título para cada detalle (el mismo se calcula en forma probabilística a partir de "
        "la información ingresada en la ficha anterior).",
        "", "!2.3. Títulos terciarios", "",
        "La información de títulos terciarios ha sido incorporada en esta nueva versión, por lo que no tendrá "
        "información cargada al finalizar este asistente.",
        "", "!2.4. Carrera docente", "",
        "La información de carrera docente ha sido incorporada en esta nueva versión, por lo que no tendrá "
        "información cargada al finalizar este asistente.",
        "", "!4.1. Situación actual", "",
        "La información de cursos de grado y posgrado a su nombre ha sido rediseñada en esta nueva versión, por lo "
        "que no tendrá información cargada al finalizar este asistente.",
        "!!Nota: Esta información es fundamental para poder realizar la vinculación con los Instructivos.", "",
        "!4.2.3. Dirección de tesis, tesinas y trabajos finales", "",
        "La información de tesinas (últimos dos cuadros) ha sido incorporada en esta nueva versión, por lo que no "
        "tendrá información cargada al finalizar este asistente.",
        "", "!7.1. Pertenencia a sistemas de promoción científico-tecnológicas", "",
        "Deberá revisar las categorías CONICET y de programas de incentivos (las mismas se calculan en forma "
        "probabilística a partir de la información ingresada en la ficha anterior).",
        "", "!10. Vínculo y desempeño en carreras de Posgrado", "",
        "Deberá revisar la información de vinculación convertida a partir de su ficha anterior en su totalidad.",
    };
}

TfrmAsistenteConvertirFicha::TfrmAsistenteConvertirFicha(TdmQuillane& modulo, bool modoArchivo,
                                                         const QString& archivo, TEnlacesAsistente enlaces,
                                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      modulo_(modulo), modoArchivo_(modoArchivo), archivo_(archivo), enlaces_(std::move(enlaces))
{
    // Fixed-size dialog flags together with the equal minimum and initial size below keep the page
    // layout from being resized.
    setObjectName(QStringLiteral("frmAsistenteConvertirFicha"));
    setWindowTitle(QStringLiteral("Quillane 2006"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    titulo_ = new QLabel(this);
    titulo_->setObjectName(QStringLiteral("lblTitulo"));
    titulo_->setStyleSheet(QStringLiteral("font-weight: bold; padding: 12px; background: palette(base);"));
    titulo_->setWordWrap(true);
    raiz->addWidget(titulo_);
    lineaTitulo_ = new QFrame(this);
    lineaTitulo_->setFrameShape(QFrame::HLine);
    raiz->addWidget(lineaTitulo_);

    paginas_ = new QStackedWidget(this);
    paginas_->setContentsMargins(12, 8, 12, 8);
    raiz->addWidget(paginas_, 1);
    // Pages are built here, before the welcome labels and other page widgets are used further down
    // in this constructor.
    TConstructorPaginas(*this).construir();

    auto* linea2 = new QFrame(this);
    linea2->setFrameShape(QFrame::HLine);
    raiz->addWidget(linea2);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(12, 8, 12, 8);
    botones->addStretch();
    btnAnterior_ = new QPushButton(QStringLiteral("< &Anterior"), this);
    btnAnterior_->setObjectName(QStringLiteral("btnAnterior"));
    btnSiguiente_ = new QPushButton(QStringLiteral("&Siguiente >"), this);
    btnSiguiente_->setObjectName(QStringLiteral("btnSiguiente"));
    btnFinalizar_ = new QPushButton(QStringLiteral("&Finalizar"), this);
    btnFinalizar_->setObjectName(QStringLiteral("btnFinalizar"));
    // Auto-default is turned off so Enter triggers only the button that `actualizarBotones` marks
    // as default.
    for (QPushButton* b : {btnAnterior_, btnSiguiente_, btnFinalizar_}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    connect(btnAnterior_, &QPushButton::clicked, this, &TfrmAsistenteConvertirFicha::Anterior);
    connect(btnSiguiente_, &QPushButton::clicked, this, &TfrmAsistenteConvertirFicha::Siguiente);
    // Goes through the overridden `done`, so Finish is subject to the same closing rules as the
    // close box.
    connect(btnFinalizar_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    // Entering the progress page starts this timer instead of converting at once, so the page
    // shows its waiting text for 500 ms before the blocking `convertir` call begins.
    relojConversion_ = new QTimer(this);
    relojConversion_->setSingleShot(true);
    relojConversion_->setInterval(500);
    connect(relojConversion_, &QTimer::timeout, this, &TfrmAsistenteConvertirFicha::convertir);

    // File mode captures the data module's state later, in `prepararArchivo`; first-use mode
    // captures it here because its conversion uses the current connection.
    if (modoArchivo_) {
        tituloBienvenida_->setText(QStringLiteral("Asistente para conversión de fichas"));
        textoBienvenida_->setText(QStringLiteral(
            "Éste asistente lo guiará para convertir la ficha seleccionada a la nueva versión de Quillane.\n\nLe "
            "pedimos que siga los pasos que este asistente le irá indicando para que pueda recuperar la mayor "
            "cantidad de información posible."));
    } else {
        tituloBienvenida_->setText(QStringLiteral("Quillane 2006 - Bienvenido!"));
        textoBienvenida_->setText(QStringLiteral(
            "Éste asistente lo guiará para comenzar a trabajar con la nueva versión de Quillane.\n\nLe pedimos que "
            "siga los pasos que este asistente le irá indicando para que pueda recuperar la mayor cantidad de "
            "información posible."));
        // A failed conversion goes back to the record the wizard started on.
        modulo_.CapturarEstadoActual();
        estadoCapturado_ = true;
    }
    setMinimumSize(567, 457);
    resize(567, 457);
    irA(PaginaBienvenida);
}

TfrmAsistenteConvertirFicha::~TfrmAsistenteConvertirFicha() = default;

int TfrmAsistenteConvertirFicha::PaginaActual() const
{
    return paginas_->currentIndex();
}

QWidget* TfrmAsistenteConvertirFicha::PaginaWidget(Pagina pagina) const
{
    return paginas_->widget(pagina);
}

// ------------------------------------------------------------ navigation

void TfrmAsistenteConvertirFicha::irA(int pagina)
{
    // The stack must change before `actualizarBotones`, which reads the page back through
    // `PaginaActual`.
    paginas_->setCurrentIndex(pagina);
    // `pagina` must be a valid page index, from 0 to 11, because it indexes `kTitulos` without a
    // bounds check.
    titulo_->setText(QString::fromUtf8(kTitulos[pagina]));
    titulo_->setVisible(pagina != PaginaBienvenida);
    lineaTitulo_->setVisible(pagina != PaginaBienvenida);
    // Columns fit their captions and the rows they show now.
    for (const Panel& panel : panelesPorPagina_[std::size_t(pagina)])
        ajustarColumnas(panel.grilla);
    actualizarBotones();
    // Entry actions run last, after the page, title and buttons are already in their new state.
    alEntrar(pagina);
}

void TfrmAsistenteConvertirFicha::actualizarBotones()
{
    const int p = PaginaActual();
    // Example: on the welcome page Back is hidden and Next is shown; on `PaginaFinalizar` only
    // Finish is shown and becomes the default button.
    btnAnterior_->setVisible(p != PaginaBienvenida && p != PaginaFinalizar);
    btnSiguiente_->setVisible(p != PaginaFinalizar);
    btnFinalizar_->setVisible(p == PaginaFinalizar);
    // During the conversion page both buttons are disabled; after it, on `Pagina2Conv`, Back
    // remains disabled so the conversion cannot be stepped back over.
    btnAnterior_->setEnabled(p != Pagina1Conv && p != Pagina2Conv);
    btnSiguiente_->setEnabled(p != Pagina1Conv);
    (p == PaginaFinalizar ? btnFinalizar_ : btnSiguiente_)->setDefault(true);
}

void TfrmAsistenteConvertirFicha::alEntrar(int pagina)
{
    // Moves each listed query to its first row, so a review page opens with its grids at the top.
    const auto primeras = [this](std::initializer_list<const char*> nombres) {
        for (const char* nombre : nombres)
            modulo_.consulta(QString::fromUtf8(nombre)).first();
    };
    switch (pagina) {
    case Pagina0Conv:
        // First use converts into the system record inside the user transaction.
        if (!modoArchivo_)
            modulo_.IniciarTransaccion();
        break;
    case Pagina1Conv:
        estado_->setText(QStringLiteral("Esperando inicio de la conversión..."));
        relojConversion_->start();
        break;
    case Pagina0Rev: primeras({"nxqCargosDocentesActual", "nxqCargosDocentesPasado"}); break;
    case Pagina1Rev: primeras({"nxqCargosDocentesGestion"}); break;
    case Pagina2Rev: primeras({"nxqCargosDocentesNoAcademicoActual", "nxqCargosDocentesNoAcademicoPasado"}); break;
    case Pagina6Rev: formatearResumen(); break;
    default: break;
    }
}

// Caps every column at 220 px after fitting; for example, a content width of 350 becomes 220,
// while 80 stays 80.
void TfrmAsistenteConvertirFicha::ajustarColumnas(QTableView* grilla)
{
    grilla->resizeColumnsToContents();
    for (int columna = 0; columna < grilla->model()->columnCount(); ++columna)
        grilla->setColumnWidth(columna, std::min(grilla->columnWidth(columna), 220));
    // An empty caption on column 0 identifies the review-mark column, which is narrowed to 20 px.
    if (grilla->model()->headerData(0, Qt::Horizontal).toString().isEmpty())
        grilla->setColumnWidth(0, 20);  // the review mark
}

bool TfrmAsistenteConvertirFicha::paginaConPanel(int pagina) const
{
    // `isHidden` tests the widget's own hidden flag, so the answer is correct even for a page that
    // is not the current one in the stack; `isVisible` would report false for such a page.
    for (const Panel& panel : panelesPorPagina_[std::size_t(pagina)])
        if (!panel.caja->isHidden())
            return true;
    return false;
}

int TfrmAsistenteConvertirFicha::paginaTrasProyectos() const
{
    // With no current teaching posts there is nothing to link, so the two link pages are skipped
    // and the summary page follows.
    return modulo_.consulta(QStringLiteral("nxqCargosDocentesActual")).isEmpty() ? Pagina6Rev : Pagina4Rev;
}

// Returns the first page from `desde` through `Pagina3Rev` that has a panel with rows; if none has
// rows, it returns the page after projects. Example: from `Pagina1Rev` with the management query
// and both non-academic queries empty, the loop reaches `Pagina3Rev`.
int TfrmAsistenteConvertirFicha::primeraRevisionVisible(int desde)
{
    // A page's panels are decided when Next is about to pass over it.
    for (int pagina = desde; pagina <= Pagina3Rev; ++pagina) {
        // A panel is shown only when its query has rows; `anteriorRevisionVisible` later relies on
        // these flags for the pages already passed.
        for (const Panel& panel : panelesPorPagina_[std::size_t(pagina)])
            panel.caja->setVisible(!panel.consulta->isEmpty());
        if (paginaConPanel(pagina))
            return pagina;
    }
    return paginaTrasProyectos();
}

int TfrmAsistenteConvertirFicha::anteriorRevisionVisible(int desde) const
{
    // Only pages already passed going forward are searched, so their panel flags have been set;
    // `Pagina2Conv` is the fallback because Back is disabled there.
    for (int pagina = desde; pagina >= Pagina0Rev; --pagina)
        if (paginaConPanel(pagina))
            return pagina;
    return Pagina2Conv;
}

bool TfrmAsistenteConvertirFicha::revisarConsulta(TnxMemQuery& consulta, const QString& mensaje)
{
    // Every row must carry the review mark; the current row stays where it was.
    const int revisado = consulta.fieldByName(QStringLiteral("REVISADO")).index();
    for (int fila = 0; fila < consulta.recordCount(); ++fila)
        if (!consulta.valueAt(fila, revisado).toBool()) {
            informar(mensaje);
            return false;
        }
    return true;
}

void TfrmAsistenteConvertirFicha::Siguiente()
{
    TdmQuillane& m = modulo_;
    // Each branch advances only when its checks pass; otherwise the current page stays and a
    // message explains why.
    const auto revisar = [&](const char* consulta, const char* mensaje) {
        return revisarConsulta(m.consulta(QString::fromUtf8(consulta)), QString::fromUtf8(mensaje));
    };
    try {
        switch (PaginaActual()) {
        case PaginaBienvenida:
            if (modoArchivo_) {
                // In file mode the working folder must exist before the progress page starts the
                // timer. If preparation throws, `irA` is skipped and the welcome page stays.
                prepararArchivo();
                irA(Pagina1Conv);
            } else {
                // With no earlier version installed there is nothing to convert, so the wizard
                // goes straight to the last page.
                irA(cfVersionAnteriorInstalada() ? Pagina0Conv : PaginaFinalizar);
            }
            break;
        case Pagina0Conv:
            if (rbConvertir_->isChecked()) {
                irA(Pagina1Conv);
            } else {
                // If the copy throws, the catch below shows the error and the wizard stays on the
                // choice page.
                noConvertir();
                irA(PaginaFinalizar);
            }
            break;
        case Pagina2Conv: irA(primeraRevisionVisible(Pagina0Rev)); break;
        case Pagina0Rev:
            // The `&&` short-circuits, so the past-posts check runs only after every current post
            // is marked, and only one message is shown at a time.
            if (revisar("nxqCargosDocentesActual", "Por favor revise todos los cargos docentes actuales para continuar.") &&
                revisar("nxqCargosDocentesPasado", "Por favor revise todos los cargos docentes pasados para continuar."))
                irA(primeraRevisionVisible(Pagina1Rev));
            break;
        case Pagina1Rev:
            if (revisar("nxqCargosDocentesGestion", "Por favor revise todos los cargos en gestión académica para continuar."))
                irA(primeraRevisionVisible(Pagina2Rev));
            break;
        case Pagina2Rev:
            if (revisar("nxqCargosDocentesNoAcademicoActual",
                        "Por favor revise todos los cargos no académicos actuales para continuar.") &&
                revisar("nxqCargosDocentesNoAcademicoPasado",
                        "Por favor revise todos los cargos no académicos pasados para continuar."))
                irA(primeraRevisionVisible(Pagina3Rev));
            break;
        case Pagina3Rev:
            // Example: four projects block the step with a message; three or fewer continue.
            if (m.consulta(QStringLiteral("nxqProyectosInvestigacion")).recordCount() > 3)
                informar(QStringLiteral("Por favor elimine los proyectos excedentes. Deberá conservar tres proyectos o "
                                        "menos para continuar."));
            else
                irA(paginaTrasProyectos());
            break;
        case Pagina4Rev:
            if (rbVincular_->isChecked()) {
                // A false result from the review dialog keeps the wizard on this page.
                if (!AbrirDialogoRevision<TfrmDenominacion>(m, this))
                    break;
                // Rewinds to the first current post so the link page starts from a known row.
                m.consulta(QStringLiteral("nxqCargosDocentesActual")).first();
                irA(Pagina5Rev);
            } else {
                // Discarding the link empties its query so nothing unlinked is saved.
                m.consulta(QStringLiteral("nxqVinculacionCarrerasPosgrado")).Vaciar();
                irA(Pagina6Rev);
            }
            break;
        case Pagina5Rev: {
            const QVariant cargo = m.consulta(QStringLiteral("nxqVinculacionCarrerasPosgrado"))
                                       .value(QStringLiteral("idCargosDocentes"));
            // A null or zero post id both count as not linked.
            if (cargo.isNull() || cargo.toLongLong() == 0)
                informar(QStringLiteral("Debe vincular la carrera de Posgrado a un cargo para continuar."));
            else
                irA(Pagina6Rev);
            break;
        }
        case Pagina6Rev: irA(PaginaFinalizar); break;
        default: break;
        }
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void TfrmAsistenteConvertirFicha::Anterior()
{
    const int p = PaginaActual();
    switch (p) {
    case Pagina0Conv: irA(PaginaBienvenida); break;
    case Pagina0Rev: irA(Pagina2Conv); break;
    case Pagina1Rev:
    case Pagina2Rev:
    case Pagina3Rev:
    // `p - 1` starts the search on the page just before the current one; if no earlier page has a
    // visible panel, the search falls back to `Pagina2Conv`.
    case Pagina4Rev: irA(anteriorRevisionVisible(p - 1)); break;
    case Pagina5Rev: irA(Pagina4Rev); break;
    case Pagina6Rev:
        // Goes back to the link page only when the forward path could have passed through it,
        // meaning link was chosen and there are current posts.
        if (rbVincular_->isChecked() && !modulo_.consulta(QStringLiteral("nxqCargosDocentesActual")).isEmpty())
            irA(Pagina5Rev);
        else
            irA(anteriorRevisionVisible(Pagina3Rev));
        break;
    default: break;
    }
}

// ------------------------------------------------------------ steps

void TfrmAsistenteConvertirFicha::prepararArchivo()
{
    // State is captured before disconnecting so that both a failure here and a later close can
    // return the data module to the main window's record.
    modulo_.CapturarEstadoActual();
    estadoCapturado_ = true;
    try {
        modulo_.Desconectar();
        cfCrearTemporal();
        // `carpeta_` is set before unzipping, so the cleanup below also removes a partly extracted
        // folder.
        carpeta_ = cfRutaTemporal() + cfObtenerAlias();
        cfDescomprimir(cfRutaAplicacion() + ArchivosInstalacion::FichaEnBlanco, carpeta_);
        cfComprobarCheckSum(carpeta_);
        modulo_.Conectar(carpeta_);
        modulo_.AbrirConsultas();
    } catch (...) {
        // The main window keeps its record: the data module goes back to it.
        modulo_.RestaurarEstadoCapturado();
        if (!carpeta_.isEmpty())
            cfEliminar(carpeta_, true);
        carpeta_.clear();
        // Rethrown so that `Siguiente` reports the error and stays on the welcome page.
        throw;
    }
}

void TfrmAsistenteConvertirFicha::noConvertir()
{
    const QString carpeta = cfRutaDatos() + QStringLiteral("Ficha 2002");
    // Throws if the folder already exists, so an earlier copy is never overwritten, and also
    // throws if the folder cannot be created.
    if (QFileInfo::exists(carpeta) || !QDir().mkdir(carpeta))
        throw EError(QStringLiteral("No se pudo crear la carpeta %1.").arg(carpeta));
    cfCopiar(cfRutaVersionAnterior(), carpeta + QStringLiteral("/QuillD.tdb"));
}

void TfrmAsistenteConvertirFicha::convertir()
{
    relojConversion_->stop();
    // `convirtiendo_` is set before the import so that `done` and `closeEvent` refuse to close the
    // window while the progress callback still writes to its widgets.
    animacion_->show();
    relojAnimacion_->start();
    if (enlaces_.EstadoYDesactivar)
        enlaces_.EstadoYDesactivar();
    convirtiendo_ = true;
    try {
        const QString origen = modoArchivo_ ? archivo_ : cfRutaVersionAnterior();
        const QString destino = modoArchivo_ ? carpeta_ : cfRutaDatos() + QStringLiteral("Ficha del Sistema");
        // The callback updates the progress bar and status line with each reported percentage and
        // message.
        cfImportarFichaAnterior(modulo_, origen, destino, [this](int porcentaje, const QString& mensaje) {
            progreso_->setValue(porcentaje);
            estado_->setText(mensaje);
        });
    } catch (...) {
        // Cleared first so that the `done` call below is not blocked by the conversion guard.
        convirtiendo_ = false;
        relojAnimacion_->stop();
        animacion_->hide();
        estado_->setText(QStringLiteral("Error en la conversión."));
        try {
            // `estadoCapturado_` is cleared here so that `puedoCerrar` does not restore the state
            // a second time; errors during cleanup are shown but do not stop the window from
            // closing.
            if (estadoCapturado_)
                modulo_.RestaurarEstadoCapturado();
            estadoCapturado_ = false;
            if (modoArchivo_ && !carpeta_.isEmpty())
                cfEliminar(carpeta_, true);
            carpeta_.clear();
        } catch (const std::exception& e) {
            mostrarError(e);
        }
        if (enlaces_.Reabrir)
            enlaces_.Reabrir();
        done(QDialog::Rejected);  // the closing rules, on this page
        return;
    }
    convirtiendo_ = false;
    relojAnimacion_->stop();
    // Waits briefly, with the animation already stopped, before the result page replaces the
    // progress page.
    cfEsperar(500, true);
    irA(Pagina2Conv);
}

void TfrmAsistenteConvertirFicha::vincular()
{
    // The button is disabled during the update so it cannot be clicked again; it is enabled again
    // whether or not the update succeeded.
    btnVincular_->setEnabled(false);
    try {
        {
            // The inner scope ends the wait cursor before the message box, so the box does not
            // appear under the hourglass.
            CursorEspera espera;
            TnxMemQuery& vinculacion = modulo_.consulta(QStringLiteral("nxqVinculacionCarrerasPosgrado"));
            vinculacion.edit();
            // Copies the post id from the current row of the posts grid into the current link row.
            vinculacion.setValue(QStringLiteral("idCargosDocentes"),
                                 modulo_.consulta(QStringLiteral("nxqCargosDocentesActual"))
                                     .value(QStringLiteral("idCargosDocentes")));
            vinculacion.post();
        }
        informar(QStringLiteral("La información relativa a la carrera de Posgrado se ha vinculado exitosamente. Haga "
                                "clic en Siguiente para continuar."));
    } catch (const std::exception& e) {
        mostrarError(e);
    }
    btnVincular_->setEnabled(true);
}

void TfrmAsistenteConvertirFicha::limpiarVinculacion()
{
    TnxMemQuery& vinculacion = modulo_.consulta(QStringLiteral("nxqVinculacionCarrerasPosgrado"));
    const QVariant cargo = vinculacion.value(QStringLiteral("idCargosDocentes"));
    // Only an unlinked row is emptied; a row with a post id is kept.
    if (cargo.isNull() || cargo.toLongLong() == 0)
        vinculacion.Vaciar();
}

void TfrmAsistenteConvertirFicha::generarFicha()
{
    // Disconnects first so the data files are closed before their checksum is computed and they
    // are compressed.
    modulo_.Desconectar();
    cfGenerarCheckSum(carpeta_);
    const QString nuevo = TdmFichaTDB::ArchivoConvertido(archivo_);
    // Only the `*.nx1` files of the working folder go into the new file, whose name comes from the
    // original file's name.
    cfComprimir(carpeta_ + QStringLiteral("/*.nx1"), nuevo);
    informar(QStringLiteral("Se ha generado exitosamente la ficha ") + QFileInfo(nuevo).fileName() +
             QStringLiteral(" en la misma carpeta en que estaba ubicada la ficha anterior."));
    // The state is restored after compressing, and the working folder is deleted last.
    modulo_.RestaurarEstadoCapturado();
    estadoCapturado_ = false;
    cfEliminar(carpeta_, true);
}

// A false result keeps the wizard open. In file mode a close during review asks for confirmation,
// then commits; it writes the file once the conversion finished, or otherwise undoes the
// preparation.
bool TfrmAsistenteConvertirFicha::puedoCerrar()
{
    const int p = PaginaActual();
    // Page indices 3 to 10: from the end of the conversion to the summary.
    const bool revisando = p >= Pagina2Conv && p <= Pagina6Rev;
    if (modoArchivo_) {
        if (revisando &&
            !confirmar(QStringLiteral("¿Está seguro que desea salir del Asistente sin finalizar la revisión de la "
                                      "información?")))
            return false;
        if (revisando)
            limpiarVinculacion();
        modulo_.AceptarTransaccion();
        if (p >= Pagina2Conv) {
            generarFicha();
        } else if (estadoCapturado_) {
            // Closed before the conversion ran: nothing to write, and the
            // data module goes back to the main window's record.
            relojConversion_->stop();
            modulo_.RestaurarEstadoCapturado();
            estadoCapturado_ = false;
            cfEliminar(carpeta_, true);
        }
        return true;
    }
    // In first-use mode a close on the welcome, choice or progress page ends the program once
    // confirmed.
    if (p <= Pagina1Conv) {
        if (!confirmar(QStringLiteral("El sistema no ha terminado de reunir toda la información necesaria para "
                                      "iniciar. Si cierra este asistente, el programa finalizará su ejecución. ¿Está "
                                      "seguro que desea continuar?")))
            return false;
        if (enlaces_.TerminarPrograma)
            QTimer::singleShot(0, enlaces_.TerminarPrograma);
        return true;
    }
    if (revisando &&
        !confirmar(QStringLiteral("¿Está seguro que desea salir del Asistente sin finalizar la conversión de la "
                                  "información?\n\nNota: Igualmente podrá seguir completando la ficha en el "
                                  "formulario.")))
        return false;
    if (revisando)
        limpiarVinculacion();
    modulo_.AceptarTransaccion();
    // The first-use flag is written as false only when `TObjetosPrograma::Actuales()` is true.
    if (TObjetosPrograma::Actuales())
        ConfiguracionSistema::PrimerUso.Escribir(cfConfiguracion(), false);
    return true;
}

void TfrmAsistenteConvertirFicha::done(int resultado)
{
    // While converting the window stays: the conversion still uses it.
    if (convirtiendo_ || cerrado_)
        return;
    try {
        if (!puedoCerrar())
            return;
    } catch (const std::exception& e) {
        mostrarError(e);
        return;
    }
    cerrado_ = true;
    QDialog::done(resultado);
    if (enlaces_.Reabrir)
        enlaces_.Reabrir();
}

void TfrmAsistenteConvertirFicha::closeEvent(QCloseEvent* evento)
{
    if (convirtiendo_) {
        evento->ignore();
        return;
    }
    // The base handler rejects the dialog, which leads through `done` and its closing rules.
    QDialog::closeEvent(evento);
}

// ------------------------------------------------------------ summary

void TfrmAsistenteConvertirFicha::formatearResumen()
{
    // Each visit formats the design text again, so a second visit shows the
    // same summary.
    resumen_->clear();
    // The text color is taken from the palette and set explicitly on every paragraph.
    QTextCursor cursor(resumen_->document());
    const QColor colorTexto = resumen_->palette().color(QPalette::Text);
    const auto parrafo = [&](const QString& texto, int puntos, bool negrita, Qt::Alignment alineacion, int sangria,
                             bool vineta, bool primero = false) {
        QTextBlockFormat bloque;
        bloque.setAlignment(alineacion);
        bloque.setTextIndent(sangria);
        QTextCharFormat letra;
        letra.setFontPointSize(puntos);
        letra.setFontWeight(negrita ? QFont::Bold : QFont::Normal);
        letra.setForeground(colorTexto);
        // The document always has one empty block, so the first paragraph formats that block
        // instead of inserting a new one, which avoids a blank line at the top.
        if (primero)
            cursor.setBlockFormat(bloque);
        else
            cursor.insertBlock(bloque);
        if (vineta) {
            QTextListFormat lista;
            lista.setStyle(QTextListFormat::ListDisc);
            // Turns the block just inserted into a disc-bulleted list item.
            cursor.createList(lista);
        }
        cursor.setCharFormat(letra);
        cursor.insertText(texto, letra);
    };
    parrafo(QStringLiteral("Por favor revise la siguiente información."), 14, true, Qt::AlignHCenter, 0, false, true);
    parrafo(QStringLiteral("La misma será requerida para poder generar su ficha."), 12, true, Qt::AlignHCenter, 0, false);
    parrafo({}, 8, false, Qt::AlignLeft, 0, false);
    parrafo({}, 8, false, Qt::AlignLeft, 0, false);
    for (const QString& linea : TextoResumenAsistente()) {
        if (linea.isEmpty())
            parrafo({}, 8, false, Qt::AlignLeft, 0, false);
        else if (linea.startsWith(QLatin1String("!!")))
            parrafo(linea.mid(2), 8, true, Qt::AlignLeft, 20, false);
        else if (linea.startsWith(QLatin1Char('!')))
            parrafo(linea.mid(1), 10, true, Qt::AlignLeft, 0, true);
        else
            parrafo(linea, 8, false, Qt::AlignLeft, 20, false);
    }
    resumen_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Moves the cursor to the start so the view opens at the top of the summary.
    resumen_->moveCursor(QTextCursor::Start);
}

void TfrmAsistenteConvertirFicha::imprimirResumen()
{
    // Prints the summary document itself onto the paged device that `printing::print` provides.
    printing::print(this, QString(), QStringLiteral("Quillane 2006"), std::nullopt,
                    [this](QPagedPaintDevice& impresora) { resumen_->document()->print(&impresora); });
}

// ------------------------------------------------------------ entry points

bool EjecutarAsistente(TdmQuillane& modulo, const TEnlacesAsistente& enlaces, QWidget* parent)
{
    TfrmAsistenteConvertirFicha asistente(modulo, false, {}, enlaces, parent);
    // True only when the dialog closed with Accepted, which the Finish button gives; a failed
    // conversion closes with Rejected.
    return asistente.exec() == QDialog::Accepted;
}

bool EjecutarAsistenteArchivo(TdmQuillane& modulo, const QString& archivo, const TEnlacesAsistente& enlaces,
                              QWidget* parent)
{
    TfrmAsistenteConvertirFicha asistente(modulo, true, archivo, enlaces, parent);
    return asistente.exec() == QDialog::Accepted;
}
