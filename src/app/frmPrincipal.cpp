/*
 * Builds and runs the main window. The constructor lays out the mode band over the record area and
 * builds the status bar, then wires the form notifications, the required-information panel and the
 * commands, in that order because each step uses widgets the one before made. Crear applies the
 * stored look, opens the form definition and any command-line record, and primes modoAplicado_ so
 * the next idle pass rebuilds the menus. The record state lives in the flows object; MostrarModo
 * and AlInactivo read it back to refresh the title, band and commands, and closing and dropped
 * files also go through the flows.
 */
#include "frmPrincipal.h"

#include "AccionesPrincipal.h"
#include "AreaFicha.h"
#include "ArchivosInstalacion.h"
#include "BandaModo.h"
#include "ConfiguracionSistema.h"
#include "EventosFichaPrincipal.h"
#include "EventosFormulario.h"
#include "FControlador.h"
#include "ObjetosPrograma.h"
#include "FlujosFicha.h"
#include "InformacionRequerida.h"
#include "PanelFicha.h"
#include "TAdministradorEDF.h"
#include "TEdificador.h"
#include "ManejadorExcepciones.h"
#include "Recursos.h"
#include "dmQuillane.h"
#include "frmAyuda.h"
#include "frmOpciones.h"
#include "widget_font_family.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace {

void registrar(const char* mensaje)
{
    // Every log line from the creation steps carries the same prefix, so they can be told apart
    // from other log entries.
    cfRegistrar(QStringLiteral("frmPrincipal.Crear: ") + QString::fromUtf8(mensaje));
}

bool esFichaReconocida(const QString& archivo)
{
    // The suffix is lowered first, so "Ficha.QL06" and "ficha.Tdb" are both recognised; a name
    // with no dot gives an empty suffix and is refused.
    const QString extension = QFileInfo(archivo).suffix().toLower();
    return extension == QLatin1String("ql06") || extension == QLatin1String("tdb");
}

}  // namespace

TfrmPrincipal::TfrmPrincipal(TdmQuillane& modulo, TFlujosFicha& flujos, QWidget* parent)
    : QMainWindow(parent), modulo_(modulo), flujos_(flujos)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(kTitulo);
    setWindowIcon(Recursos::Icono(Recursos::IconoAplicacion));
    setAcceptDrops(true);
    // The family comes from installedFontFamily and the point size from the application's default,
    // so only the family changes.
    QFont fuente(installedFontFamily(QStringLiteral("Tahoma")));
    fuente.setPointSize(QApplication::font().pointSize());
    setFont(fuente);

    // Created first because later steps, starting with actualizarFuentes through Accion, look the
    // commands up in it.
    acciones_ = new TAccionesPrincipal(*this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlCentral"));
    auto* disposicion = new QVBoxLayout(central);
    // No margins or spacing, so the band sits flush on top of the record area.
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    banda_ = new TBandaModo(central);
    disposicion->addWidget(banda_);
    area_ = new TAreaFicha(modulo_, central);
    // Stretch 1 gives all spare height to the record area, and the band keeps its own height.
    disposicion->addWidget(area_, 1);
    setCentralWidget(central);

    // Must come before conectarFormulario and conectarRequeridos, which hand prgCarga_ to the area
    // and to the tree.
    construirBarraEstado();
    // Created before conectarFormulario, which connects it to the area's notifications.
    eventos_ = std::make_unique<TEventosFichaPrincipal>(modulo_, this);
    conectarFormulario();
    conectarComandos();

    // The idle pass runs whenever the message loop is about to wait.
    if (auto* despachador = QAbstractEventDispatcher::instance())
        connect(despachador, &QAbstractEventDispatcher::aboutToBlock, this, &TfrmPrincipal::AlInactivo);
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::construirBarraEstado()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("pnlEstado"));
    barra->setSizeGripEnabled(true);
    lblEstado_ = new QLabel(QStringLiteral("Listo"), barra);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    lblEstado_->setAccessibleName(QStringLiteral("Estado"));
    lblEstado_->setMinimumWidth(200);
    barra->addWidget(lblEstado_, 1);
    prgCarga_ = new QProgressBar(barra);
    prgCarga_->setObjectName(QStringLiteral("prgCarga"));
    prgCarga_->setAccessibleName(QStringLiteral("Progreso de la carga"));
    prgCarga_->setMaximumWidth(200);
    prgCarga_->setMaximumHeight(16);
    prgCarga_->hide();
    barra->addPermanentWidget(prgCarga_);
    // Two more panels, kept for what the record may show one day.
    for (const char* nombre : {"lblPanel2", "lblPanel3"}) {
        auto* panel = new QLabel(barra);
        panel->setObjectName(QString::fromLatin1(nombre));
        panel->setMinimumWidth(60);
        barra->addPermanentWidget(panel);
    }
}

void TfrmPrincipal::conectarFormulario()
{
    TNotificacionesVista& notificaciones = area_->Notificaciones();
    eventos_->Conectar(notificaciones, area_->Presentador());
    // Only the first edit of an unmodified record (Modificado going from false to true) refreshes
    // the band and title; further edits just mark it again.
    notificaciones.AlModificar = [this](QObject*) {
        const bool antes = flujos_.Ficha().Modificado;
        flujos_.MarcarModificada();
        if (!antes)
            MostrarModo();
    };
    area_->SetProgreso(prgCarga_);
    conectarRequeridos();
}

void TfrmPrincipal::conectarRequeridos()
{
    TPanelFicha& panel = area_->Panel();
    TEnlaceInformacionRequerida enlace;
    // Uses the active builder's presenter when one is active, otherwise the panel's main builder.
    enlace.Presentador = [&panel] {
        TEdificador* activo = panel.EdificadorActivo();
        return &(activo ? *activo : panel.Edificador()).Presentador();
    };
    enlace.Archivo = [&panel] { return panel.Edificador().Archivo(); };
    enlace.Reconstruir = [&panel] { panel.Administrador().ActivarFicha(0); };
    // The blocker keeps setChecked from emitting toggled, so syncing the check mark does not fire
    // the command again.
    enlace.AlCambiarMarcado = [this](bool marcado) {
        QAction* accion = Accion(QStringLiteral("actInformacionRequerida"));
        const QSignalBlocker sinAviso(accion);
        accion->setChecked(marcado);
    };
    requeridos_ = new TInformacionRequerida(area_->PanelRequeridos(), std::move(enlace), this);
    requeridos_->Arbol().SetProgreso(prgCarga_);
}

void TfrmPrincipal::Crear(const QString& definicion, const QString& archivoFicha,
                          const std::function<void(const QString&)>& estado)
{
    // An empty std::function is skipped, so Crear also runs with no splash at all.
    auto splash = [&estado](const QString& linea) {
        if (estado)
            estado(linea);
    };
    registrar("Adosando el módulo a la lista para contactarse con el formulario EDF");
    splash(QStringLiteral("Creando el formulario"));
    registrar("Asignando la hoja de estilos al formulario EDF");
    registrar("Cargando el módulo adosado a la lista");
    registrar("Leyendo y cargando el formulario dinámico de la ficha");
    // Applied before the definition is opened, so the form is built with the user's colours and
    // font.
    AplicarAspecto();
    if (QFileInfo::exists(definicion))
        area_->AbrirFicha(definicion);
    // The command-line record file; without one (or when it cannot be
    // opened) the system record stays.
    if (!archivoFicha.isEmpty() && QFileInfo(archivoFicha).isFile())
        EjecutarComando([&] { flujos_.AbrirAlIniciar(archivoFicha); });
    // Set to the opposite of the mode just reached, so AlInactivo sees a difference and applies
    // the commands of the current mode on its next run; for example, a record opened in Generada
    // leaves Sistema here.
    modoAplicado_ = flujos_.Ficha().Modo == TModoFicha::Sistema ? TModoFicha::Generada : TModoFicha::Sistema;
    MostrarModo();
    splash(QStringLiteral("Finalizando"));
}

void TfrmPrincipal::Mostrar()
{
    PrepararGeometria();
    show();
    // Called right away so the menus match the mode before the first idle wait.
    AlInactivo();
}

QAction* TfrmPrincipal::Accion(const QString& nombre) const
{
    return acciones_->Accion(nombre);
}

void TfrmPrincipal::MostrarEstado(const QString& texto)
{
    lblEstado_->setText(texto);
    // repaint draws at once, so the text shows even while a long command keeps the event loop from
    // running.
    lblEstado_->repaint();
}

void TfrmPrincipal::MostrarOcupado(bool ocupado)
{
    if (ocupado) {
        // Each busy call pushes one wait cursor. The count lets a false arriving with nothing
        // pushed (ocupados_ at 0) be ignored, so restoreOverrideCursor never runs more often than
        // setOverrideCursor.
        ++ocupados_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (ocupados_ > 0) {
        --ocupados_;
        QApplication::restoreOverrideCursor();
    }
}

void TfrmPrincipal::MostrarModo()
{
    const TFichaAbierta& ficha = flujos_.Ficha();
    banda_->MostrarModo(ficha.Modo, ficha.ArchivoFicha);
    if (ficha.Modo == TModoFicha::Generada) {
        // Qt replaces "[*]" with the modified mark when setWindowModified is true; for example
        // "datos.ql06[*] - Quillane 2006" shows as "datos.ql06* - Quillane 2006".
        setWindowTitle(QStringLiteral("%1[*] - %2").arg(QFileInfo(ficha.ArchivoFicha).fileName(), kTitulo));
        setWindowModified(ficha.Modificado);
    } else {
        setWindowTitle(QStringLiteral("Ficha del Sistema - ") + kTitulo);
        setWindowModified(false);
    }
}

void TfrmPrincipal::AplicarAspecto()
{
    const SettingsStore& configuracion = cfConfiguracion();
    using namespace ConfiguracionSistema;
    const int fondo = FormularioFondo.Leer(configuracion);
    QPalette paleta = centralWidget()->palette();
    // The stored value holds red in the low byte, then green, then blue; for example 0x00FF8040
    // gives red 0x40, green 0x80 and blue 0xFF.
    paleta.setColor(QPalette::Window, QColor(fondo & 0xFF, (fondo >> 8) & 0xFF, (fondo >> 16) & 0xFF));
    centralWidget()->setPalette(paleta);
    // Without auto-fill the central widget would not paint its palette's Window colour.
    centralWidget()->setAutoFillBackground(true);

    plantilla_.ColorFondo = fondo;
    plantilla_.AltoMemo = FormularioAlturaCuadro.Leer(configuracion);
    plantilla_.FuenteNombre = FormularioFuente.Leer(configuracion);
    plantilla_.FuenteSize = FormularioFuenteSize.Leer(configuracion);
    plantilla_.FuenteColor = LeerColorFuenteFormulario(configuracion);
    area_->AplicarPlantilla(plantilla_);
    actualizarFuentes();
}

void TfrmPrincipal::AumentarFuente()
{
    cfRegistrar(QStringLiteral("frmPrincipal.actAumentarFuenteExecute: Cambiando el tamaño de fuente del formulario"));
    // The size moves in steps of 2, and actualizarFuentes then disables the command at the limit.
    plantilla_.FuenteSize += 2;
    area_->AplicarPlantilla(plantilla_);
    actualizarFuentes();
}

void TfrmPrincipal::ReducirFuente()
{
    cfRegistrar(QStringLiteral("frmPrincipal.actReducirFuenteExecute: Cambiando el tamaño de fuente del formulario"));
    plantilla_.FuenteSize -= 2;
    area_->AplicarPlantilla(plantilla_);
    actualizarFuentes();
}

void TfrmPrincipal::actualizarFuentes()
{
    // With the limits 5 and 19, a size of 8 can be reduced to 6 and then 4, where Reducir is
    // disabled; 17 grows to 19, where Aumentar is disabled.
    Accion(QStringLiteral("actReducirFuente"))->setEnabled(plantilla_.FuenteSize > kFuenteMinima);
    Accion(QStringLiteral("actAumentarFuente"))->setEnabled(plantilla_.FuenteSize < kFuenteMaxima);
}

void TfrmPrincipal::AlInactivo()
{
    const TModoFicha modo = flujos_.Ficha().Modo;
    // This runs on every wait of the event loop, so it returns at once until the mode changes.
    if (modo == modoAplicado_)
        return;
    // Checked at each mode change, so the help command follows whether the help file is present.
    const bool hayAyuda = QFileInfo::exists(cfRutaAplicacion() + ArchivosInstalacion::Ayuda);
    acciones_->AplicarModo(modo, hayAyuda);
    modoAplicado_ = modo;
}

bool TfrmPrincipal::event(QEvent* evento)
{
    // The hint of what the mouse points at, or "Listo".
    if (evento->type() == QEvent::StatusTip) {
        // An empty tip arrives when the mouse leaves a widget with a hint, and brings back
        // "Listo". Returning true keeps QMainWindow from also showing the tip as a temporary
        // status message.
        const QString texto = static_cast<QStatusTipEvent*>(evento)->tip();
        lblEstado_->setText(texto.isEmpty() ? QStringLiteral("Listo") : texto);
        return true;
    }
    return QMainWindow::event(evento);
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    // Terminar sets terminando_, so the wizard's ending closes the window without the
    // confirmation.
    bool salir = terminando_;
    if (!salir)
        EjecutarComando([&] { salir = flujos_.ConfirmarSalida(); });
    if (!salir) {
        evento->ignore();
        // A refused close leaves the window open, and the band and title are redrawn to match
        // whatever state the confirmation left.
        MostrarModo();
        return;
    }
    // Saved only once the close is accepted; the help window closes along with the main one.
    GuardarGeometria();
    if (ayuda_)
        ayuda_->close();
    evento->accept();
}

void TfrmPrincipal::Terminar()
{
    terminando_ = true;
    close();
}

void TfrmPrincipal::dragEnterEvent(QDragEnterEvent* evento)
{
    const QList<QUrl> urls = evento->mimeData()->urls();
    // Only a single local file with a recognised suffix is accepted; anything else leaves the drag
    // refused.
    if (urls.size() == 1 && urls.first().isLocalFile() && esFichaReconocida(urls.first().toLocalFile()))
        evento->acceptProposedAction();
}

void TfrmPrincipal::dropEvent(QDropEvent* evento)
{
    const QList<QUrl> urls = evento->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    evento->acceptProposedAction();
    const QString archivo = urls.first().toLocalFile();
    // The drop ends before the record is loaded, so that the desktop is not
    // kept waiting for the file manager.
    QMetaObject::invokeMethod(this, [this, archivo] { AbrirFichaRecibida(archivo); }, Qt::QueuedConnection);
}

void TfrmPrincipal::AbrirFichaRecibida(const QString& archivo)
{
    // The file may have gone between the drop and this queued call, or the path handed over may
    // not be a regular file; in either case nothing happens.
    if (!QFileInfo(archivo).isFile())
        return;
    ejecutar([&] { flujos_.AbrirArchivo(archivo); });
}
