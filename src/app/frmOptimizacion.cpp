/*
 * Compresses and optimises a record file chosen by the user, in a modal dialog. The Aceptar button
 * stays enabled only while the path names an existing file. Pressing it disables the inputs, shows
 * the progress panel and runs cfOptimizarFicha on the GUI thread. On success the panel is swapped
 * for a results box showing the sizes, and Cancelar comes back as Cerrar. On failure the exception
 * is stored, the dialog is rejected and MostrarOptimizacion rethrows it after exec. The panel and
 * the results box start hidden.
 */
#include "frmOptimizacion.h"

#include "FControlador.h"
#include "FOptimizacion.h"
#include "FlujosFicha.h"
#include "Recursos.h"
#include "errors.h"
#include "user_interaction.h"
#include "widget_copy_animation.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starts empty and is filled by mostrarResultados; the text can be selected with the mouse so the
// sizes can be copied.
QLabel* valorResultado(const QString& nombre, QWidget* padre)
{
    auto* etiqueta = new QLabel(padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiqueta;
}

void filaResultado(QFormLayout* filas, const QString& texto, QWidget* valor)
{
    auto* etiqueta = new QLabel(texto, valor->parentWidget());
    etiqueta->setBuddy(valor);
    // For example, "&Tamaño anterior:" becomes the accessible name "Tamaño anterior".
    valor->setAccessibleName(QString(texto).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    filas->addRow(etiqueta, valor);
}

}  // namespace

TfrmOptimizacion::TfrmOptimizacion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptimizacion"));
    setWindowTitle(QStringLiteral("Comprimir y optimizar"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* lblTexto = new QLabel(QStringLiteral("Seleccione el archivo de Quillane que desea optimizar y presione el "
                                               "botón Aceptar para continuar.\nEsta operación no es necesario "
                                               "hacerla sobre la Quillane del sistema: Se realizará automáticamente "
                                               "al generarla."),
                                this);
    lblTexto->setWordWrap(true);

    edtUbicacion_ = new QLineEdit(this);
    edtUbicacion_->setObjectName(QStringLiteral("edtUbicacion"));
    edtUbicacion_->setAccessibleName(QStringLiteral("Ubicación de la ficha"));
    // Read-only, so the path only comes from Examinar. setText still emits textChanged, which runs
    // comprobarArchivo.
    edtUbicacion_->setReadOnly(true);
    lblUbicacion_ = new QLabel(QStringLiteral("&Ubicación de la ficha:"), this);
    lblUbicacion_->setBuddy(edtUbicacion_);
    btnExaminar_ = new QToolButton(this);
    btnExaminar_->setObjectName(QStringLiteral("btnExaminar"));
    btnExaminar_->setAccessibleName(QStringLiteral("Examinar"));
    btnExaminar_->setToolTip(QStringLiteral("Examinar"));
    // The theme's icon is used when there is one; otherwise the style's standard open-folder icon.
    btnExaminar_->setIcon(QIcon::fromTheme(QStringLiteral("folder-open"), style()->standardIcon(QStyle::SP_DirOpenIcon)));
    auto* ubicacion = new QHBoxLayout;
    ubicacion->addWidget(edtUbicacion_, 1);
    ubicacion->addWidget(btnExaminar_);

    // The "#" target only makes the text a link so that linkActivated fires; the connected slot
    // ignores the target.
    lblBeneficios_ = new QLabel(QStringLiteral("<a href=\"#\">¿Qué beneficios se obtienen al realizar esta "
                                               "operación?</a>"),
                                this);
    lblBeneficios_->setObjectName(QStringLiteral("lblBeneficios"));
    lblBeneficios_->setCursor(Qt::PointingHandCursor);

    btnAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar_->setDefault(true);
    btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);

    auto* contenido = new QVBoxLayout;
    contenido->setContentsMargins(14, 12, 14, 12);
    contenido->addWidget(lblTexto);
    contenido->addSpacing(8);
    contenido->addWidget(lblUbicacion_);
    contenido->addLayout(ubicacion);
    contenido->addWidget(lblBeneficios_);
    contenido->addWidget(crearPanelProgreso());
    contenido->addWidget(crearResultados());
    contenido->addSpacing(6);
    contenido->addLayout(botones);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(new TBandaTitulo(QStringLiteral("Utilidad de compresión y optimización de Quillane"),
                                            Recursos::IconoHerramientas, this));
    disposicion->addLayout(contenido);
    // A fixed-size constraint sizes the window to the layout's size hint, so hidden panels take no
    // room and showing one grows the window.
    disposicion->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(460);

    connect(btnExaminar_, &QToolButton::clicked, this, &TfrmOptimizacion::examinar);
    connect(edtUbicacion_, &QLineEdit::textChanged, this, &TfrmOptimizacion::comprobarArchivo);
    connect(lblBeneficios_, &QLabel::linkActivated, this, [this] {
        cfMostrarAyudaEmergente(QStringLiteral("La compresión y optimización mejorará la velocidad de lectura y "
                                               "escritura de la información. Además permitirá disminuir el tamaño "
                                               "en disco de la ficha, lo que permitirá, por ejemplo, que se envíe mas "
                                               "rápidamente a través de un mensaje de correo electrónico."),
                                lblBeneficios_);
    });
    connect(btnAceptar_, &QPushButton::clicked, this, &TfrmOptimizacion::optimizar);
    connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the starting state: with an empty path, QFileInfo reports no file, so Aceptar starts
    // disabled.
    comprobarArchivo();
}

QWidget* TfrmOptimizacion::crearPanelProgreso()
{
    pnlProgreso_ = new QWidget(this);
    pnlProgreso_->setObjectName(QStringLiteral("pnlProgreso"));
    aniCopia_ = new CopyAnimation(pnlProgreso_);
    aniCopia_->setObjectName(QStringLiteral("aniCopia"));
    lblEstado_ = new QLabel(pnlProgreso_);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    pbProgreso_ = new QProgressBar(pnlProgreso_);
    pbProgreso_->setObjectName(QStringLiteral("pbProgreso"));
    pbProgreso_->setAccessibleName(QStringLiteral("Progreso de la optimización"));
    pbProgreso_->setRange(0, 100);
    auto* disposicion = new QVBoxLayout(pnlProgreso_);
    disposicion->setContentsMargins(0, 8, 0, 0);
    disposicion->addWidget(aniCopia_, 0, Qt::AlignHCenter);
    disposicion->addWidget(lblEstado_);
    disposicion->addWidget(pbProgreso_);
    pnlProgreso_->hide();
    return pnlProgreso_;
}

QGroupBox* TfrmOptimizacion::crearResultados()
{
    grpResultados_ = new QGroupBox(QStringLiteral(" Resultados "), this);
    grpResultados_->setObjectName(QStringLiteral("grpResultados"));
    lblTamanioAnterior_ = valorResultado(QStringLiteral("lblTamanioAnterior"), grpResultados_);
    lblTamanioActual_ = valorResultado(QStringLiteral("lblTamanioActual"), grpResultados_);
    lblOptimizacion_ = valorResultado(QStringLiteral("lblOptimizacion"), grpResultados_);
    pbCompresion_ = new QProgressBar(grpResultados_);
    pbCompresion_->setObjectName(QStringLiteral("pbCompresion"));
    pbCompresion_->setRange(0, 100);
    auto* filas = new QFormLayout(grpResultados_);
    filaResultado(filas, QStringLiteral("&Tamaño anterior:"), lblTamanioAnterior_);
    filaResultado(filas, QStringLiteral("T&amaño actual:"), lblTamanioActual_);
    filaResultado(filas, QStringLiteral("&Optimización estimada:"), lblOptimizacion_);
    filaResultado(filas, QStringLiteral("Porcentaje de compresión:"), pbCompresion_);
    grpResultados_->hide();
    return grpResultados_;
}

void TfrmOptimizacion::examinar()
{
    // An empty result means the dialog was cancelled, and the current path is kept.
    const QString archivo = userInteraction().fileDialog(TFlujosFicha::DialogoAbrir());
    if (!archivo.isEmpty())
        edtUbicacion_->setText(archivo);
}

void TfrmOptimizacion::comprobarArchivo()
{
    btnAceptar_->setEnabled(QFileInfo(edtUbicacion_->text()).isFile());
}

void TfrmOptimizacion::optimizar()
{
    // The file may have gone since it was chosen.
    comprobarArchivo();
    // The enabled state of the button doubles as the result of the check just made.
    if (!btnAceptar_->isEnabled())
        return;
    // Both buttons and the path controls are disabled for the whole run. Only Cancelar comes back,
    // in mostrarResultados, so Aceptar cannot start a second run.
    for (QWidget* control : {static_cast<QWidget*>(btnAceptar_), static_cast<QWidget*>(btnCancelar_),
                             static_cast<QWidget*>(lblUbicacion_), static_cast<QWidget*>(edtUbicacion_),
                             static_cast<QWidget*>(btnExaminar_)})
        control->setEnabled(false);
    const int altoAnterior = height();
    pnlProgreso_->show();
    adjustSize();
    // Moves the window up by half of its growth so it stays centred vertically; for example,
    // growing from 300 to 380 pixels moves it up 40.
    move(x(), y() - (height() - altoAnterior) / 2);
    aniCopia_->start();
    const TProgreso progreso = [this](int porcentaje, const QString& mensaje) {
        pbProgreso_->setValue(porcentaje);
        lblEstado_->setText(mensaje);
    };
    // Filled by cfOptimizarFicha with the before and after sizes that mostrarResultados shows.
    TTamaniosFicha tamanios;
    try {
        cfOptimizarFicha(edtUbicacion_->text(), tamanios, progreso);
    } catch (...) {
        // The failure is kept for MostrarOptimizacion; reject ends exec without a results box.
        fallo_ = std::current_exception();
        aniCopia_->stop();
        reject();
        return;
    }
    aniCopia_->stop();
    pnlProgreso_->hide();
    // The notice comes first, and the results box is filled and shown after it is dismissed.
    showMessage(QStringLiteral("La operación de compresión y optimización ha finalizado. Se presentará un informe con "
                               "los resultados. Para continuar trabajando, cierre este cuadro de diálogo."),
                QStringLiteral("Información"), MessageIcon::Information);
    mostrarResultados(tamanios);
}

void TfrmOptimizacion::mostrarResultados(const TTamaniosFicha& tamanios)
{
    lblTamanioAnterior_->setText(cfTextoTamanio(tamanios.Anterior));
    lblTamanioActual_->setText(cfTextoTamanio(tamanios.Actual));
    lblOptimizacion_->setText(cfTextoOptimizacion(tamanios.OptimizacionEstimada()));
    pbCompresion_->setValue(tamanios.PorcentajeCompresion());
    grpResultados_->show();
    // Cancelar is renamed Cerrar and made the default with focus, so Enter closes the window;
    // Aceptar stays disabled.
    btnCancelar_->setText(QStringLiteral("&Cerrar"));
    btnCancelar_->setEnabled(true);
    btnCancelar_->setDefault(true);
    btnCancelar_->setFocus();
    // Resizes the window for the results box now shown in place of the hidden progress panel.
    adjustSize();
}

void MostrarOptimizacion(QWidget* parent)
{
    TfrmOptimizacion ventana(parent);
    ventana.exec();
    // The dialog reports no result to the caller; only a stored failure leaves this function, as
    // an exception.
    if (ventana.Fallo())
        std::rethrow_exception(ventana.Fallo());
}
