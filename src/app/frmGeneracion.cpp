/*
 * Generates the system record file in a modal window that shows progress and then closes on its
 * own. The constructor lays out the text, the copy animation, the status label, the progress bar
 * and the close button. The first paint starts a timer, and when it fires the generation runs on
 * the GUI thread. While it runs, ocupada_ blocks Esc, the button and the close box, and any
 * exception is stored rather than thrown. MostrarGeneracion runs the window with exec and rethrows
 * the stored failure after it closes; GenerarFicha asks for the target before that.
 */
#include "frmGeneracion.h"

#include "FGeneracion.h"
#include "FOptimizacion.h"
#include "FlujosFicha.h"
#include "Recursos.h"
#include "user_interaction.h"
#include "widget_copy_animation.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

TfrmGeneracion::TfrmGeneracion(TdmQuillane& modulo, QString archivo, TEnlaceFormulario enlace, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      modulo_(modulo),
      archivo_(std::move(archivo)),
      enlace_(std::move(enlace))
{
    setObjectName(QStringLiteral("frmGeneracion"));
    setWindowTitle(QStringLiteral("Generando Ficha..."));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* lblTexto = new QLabel(QStringLiteral("Por favor espere mientras el sistema genera su Quillane.\n"
                                               "Esta operación puede demorar unos instantes..."),
                                this);
    lblTexto->setWordWrap(true);
    aniCopia_ = new CopyAnimation(this);
    aniCopia_->setObjectName(QStringLiteral("aniCopia"));
    lblEstado_ = new QLabel(QStringLiteral("Esperando al controlador de generación..."), this);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    pbProgreso_ = new QProgressBar(this);
    pbProgreso_->setObjectName(QStringLiteral("pbProgreso"));
    pbProgreso_->setAccessibleName(QStringLiteral("Progreso de la generación"));
    pbProgreso_->setRange(0, 100);
    pbProgreso_->setValue(0);
    btnCerrar_ = new QPushButton(QStringLiteral("&Cerrar"), this);
    btnCerrar_->setObjectName(QStringLiteral("btnCerrar"));
    // Cerrar goes through reject, so the busy check in reject also covers the button, which is
    // disabled while busy as well.
    connect(btnCerrar_, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnCerrar_);

    auto* contenido = new QVBoxLayout;
    contenido->setContentsMargins(14, 12, 14, 12);
    contenido->addWidget(lblTexto);
    contenido->addWidget(aniCopia_, 0, Qt::AlignHCenter);
    contenido->addWidget(lblEstado_);
    contenido->addWidget(pbProgreso_);
    contenido->addSpacing(6);
    contenido->addLayout(botones);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(new TBandaTitulo(QStringLiteral("Generación de Quillane del Sistema"),
                                            Recursos::IconoAplicacion, this));
    disposicion->addLayout(contenido);
    setFixedWidth(420);
}

void TfrmGeneracion::setEsperas(int inicial, int final)
{
    esperaInicial_ = inicial;
    esperaFinal_ = final;
}

// Waiting from the first paint lets the window show its text before the generation blocks the
// event loop; pintada_ stops later repaints from restarting the wait. With the default 500 ms,
// generation starts half a second after the window first paints.
void TfrmGeneracion::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!pintada_) {
        pintada_ = true;
        inicio_.start(esperaInicial_, this);
    }
}

// QBasicTimer repeats until it is stopped, so stopping it before generar makes the generation run
// exactly once; other timers go to the base class.
void TfrmGeneracion::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != inicio_.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    inicio_.stop();
    generar();
}

void TfrmGeneracion::informar(int porcentaje, const QString& mensaje)
{
    lblEstado_->setText(mensaje);
    pbProgreso_->setValue(porcentaje);
}

void TfrmGeneracion::generar()
{
    // Busy is set and the button disabled before any work, so reject and closeEvent ignore the
    // user for the whole run.
    ocupada_ = true;
    btnCerrar_->setEnabled(false);
    aniCopia_->start();
    const TProgreso progreso = [this](int porcentaje, const QString& mensaje) { informar(porcentaje, mensaje); };
    try {
        if (enlace_.Desactivar)
            enlace_.Desactivar();
        cfGenerarFichaOptimizada(modulo_, archivo_, progreso);
        generada_ = true;
    } catch (...) {
        fallo_ = std::current_exception();
    }
    // The same closing steps whether it worked or not.
    cfEsperar(esperaFinal_, true);
    aniCopia_->stop();
    if (enlace_.Reactivar)
        enlace_.Reactivar();
    ocupada_ = false;
    btnCerrar_->setEnabled(true);
    // Accepted even after a failure, so callers read Generada and Fallo, not exec's result.
    accept();
}

void TfrmGeneracion::reject()
{
    if (!ocupada_)
        QDialog::reject();
}

void TfrmGeneracion::closeEvent(QCloseEvent* event)
{
    if (ocupada_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// If the user closes the window before the timer fires, nothing was busy, so the close is allowed:
// Fallo is empty and the result is false.
bool MostrarGeneracion(TdmQuillane& modulo, const QString& archivo, const TEnlaceFormulario& enlace, QWidget* parent)
{
    TfrmGeneracion ventana(modulo, archivo, enlace, parent);
    ventana.exec();
    if (ventana.Fallo())
        std::rethrow_exception(ventana.Fallo());
    return ventana.Generada();
}

// Starts from the request used to open a record file and changes only its kind, title and
// mustExist, so every other setting matches opening.
FileDialogRequest DialogoGenerar()
{
    FileDialogRequest dialogo = TFlujosFicha::DialogoAbrir();
    dialogo.kind = FileDialogRequest::Kind::Save;  // the save dialog asks before replacing a file
    dialogo.title = QStringLiteral("Guardar");
    dialogo.mustExist = false;
    return dialogo;
}

// An empty AntesDeGenerar is skipped; a refusal or an empty path from the dialog returns false
// without showing the window.
bool GenerarFicha(TdmQuillane& modulo, const TEnlaceFormulario& enlace, QWidget* parent)
{
    if (enlace.AntesDeGenerar && !enlace.AntesDeGenerar())
        return false;
    const QString archivo = userInteraction().fileDialog(DialogoGenerar());
    if (archivo.isEmpty())
        return false;
    return MostrarGeneracion(modulo, archivo, enlace, parent);
}
