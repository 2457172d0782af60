/*
 * Shows an error in a modal white dialog with its type, a read-only description and three choices:
 * send a support report, continue, or end the program after a confirmation. MostrarVentanaError
 * centres the dialog on the primary screen and runs it. The kFinalizar result makes it call
 * TerminarAplicacion and return false; every other way out returns true. TerminarAplicacion logs
 * the user's request, asks for termination and leaves the event loop.
 */
#include "frmError.h"

#include "FControlador.h"
#include "FControladorArranque.h"
#include "InformeSoporte.h"
#include "Recursos.h"
#include "errors.h"
#include "user_interaction.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* etiquetaNegrita(const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    QFont fuente = etiqueta->font();
    fuente.setBold(true);
    etiqueta->setFont(fuente);
    return etiqueta;
}

}  // namespace

TfrmError::TfrmError(const QString& descripcion, const QString& tipoError, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(QStringLiteral("Error"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // White whatever the desktop theme, so its own text colours stay dark.
    QPalette blanca = palette();
    blanca.setColor(QPalette::Window, Qt::white);
    blanca.setColor(QPalette::Base, Qt::white);
    blanca.setColor(QPalette::WindowText, Qt::black);
    blanca.setColor(QPalette::Text, Qt::black);
    setPalette(blanca);
    // Without auto-fill, the white Window colour would not be painted behind the widgets.
    setAutoFillBackground(true);

    auto* icono = new QLabel(this);
    icono->setPixmap(Recursos::Imagen(Recursos::IconoError, QSize(32, 32)));
    icono->setAlignment(Qt::AlignTop);

    lblTipoError_ = etiquetaNegrita(tipoError, this);
    lblTipoError_->setObjectName(QStringLiteral("lblTipoError"));
    auto* persiste = new QLabel(QStringLiteral("Si el problema persiste, contáctese con el administrador."), this);
    auto* encabezado = new QVBoxLayout;
    encabezado->addWidget(lblTipoError_);
    encabezado->addWidget(persiste);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(icono);
    cabecera->addSpacing(8);
    cabecera->addLayout(encabezado, 1);

    auto* separador = new QFrame(this);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);

    memDescripcion_ = new QPlainTextEdit(descripcion, this);
    memDescripcion_->setObjectName(QStringLiteral("memDescripcion"));
    memDescripcion_->setAccessibleName(QStringLiteral("Descripción del error"));
    memDescripcion_->setReadOnly(true);
    memDescripcion_->setFrameShape(QFrame::NoFrame);
    memDescripcion_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memDescripcion_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed 420 x 90 box scrolls vertically for long descriptions and never horizontally,
    // since lines wrap at its width.
    memDescripcion_->setFixedSize(420, 90);

    btnSoporte_ = new QPushButton(QStringLiteral("&Enviar informe"), this);
    btnSoporte_->setObjectName(QStringLiteral("btnSoporte"));
    btnSoporte_->setAutoDefault(false);
    btnAceptar_ = new QPushButton(QStringLiteral("&Continuar"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    // Continuar is the default button and also gets focus, so Enter continues.
    btnAceptar_->setDefault(true);
    btnFinalizar_ = new QPushButton(QStringLiteral("&Finalizar aplicación"), this);
    btnFinalizar_->setObjectName(QStringLiteral("btnFinalizar"));
    btnFinalizar_->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnSoporte_);
    botones->addStretch(1);
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnFinalizar_);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(14, 14, 14, 12);
    disposicion->addLayout(cabecera);
    disposicion->addSpacing(10);
    disposicion->addWidget(etiquetaNegrita(QStringLiteral("Descripción del error:"), this));
    disposicion->addWidget(separador);
    disposicion->addWidget(memDescripcion_, 1);
    disposicion->addSpacing(6);
    disposicion->addLayout(botones);
    disposicion->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSoporte_, &QPushButton::clicked, this, &TfrmError::enviarInforme);
    connect(btnAceptar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFinalizar_, &QPushButton::clicked, this, &TfrmError::finalizar);
    btnAceptar_->setFocus();
}

void TfrmError::reject()
{
    // Escape and the title-bar close count as Continuar, so exec returns Accepted and never a
    // rejection.
    accept();
}

void TfrmError::enviarInforme()
{
    try {
        // Exceptions other than ESilentAbort leave this method.
        EnviarInformeSoporte();
    } catch (const ESilentAbort&) {
        // The user has been told; the window stays for them to decide.
    }
}

void TfrmError::finalizar()
{
    const MessageButton respuesta =
        showMessage(QStringLiteral("Esta acción puede causar la pérdida de información no guardada. ¿Está seguro que "
                                   "desea finalizar la aplicación ?"),
                    QStringLiteral("Confirmación"), MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                    MessageButton::No);
    // No is the default answer; only Yes closes the dialog, with the result kFinalizar, and any
    // other answer leaves it open.
    if (respuesta == MessageButton::Yes)
        done(kFinalizar);
}

bool MostrarVentanaError(const QString& descripcion, const QString& tipoError)
{
    TfrmError ventana(descripcion, tipoError);
    // Sizing first gives the rectangle used for centring.
    ventana.adjustSize();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    const int resultado = ventana.exec();
    if (resultado == TfrmError::kFinalizar) {
        TerminarAplicacion();
        // A false result tells the caller that the program is ending.
        return false;
    }
    return true;
}

void TerminarAplicacion()
{
    cfRegistrar(QStringLiteral("frmPrincipal.appEventosException: Se finaliza la aplicación a pedido del usuario"));
    // The termination request comes first; exit(0) then makes the running event loop return 0
    // rather than ending the process right here.
    cfSolicitarTerminacion();
    QCoreApplication::exit(0);
}
