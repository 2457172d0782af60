/*
 * Builds the modal about dialog. A picture sits on the left; a fixed-width column holds the name,
 * version, authorship text, licence rows filled from the system's user and host names, and the
 * credits in a smaller font. Contactar hands off to EnviarInformeSoporte and keeps the dialog open
 * when that aborts; Aceptar closes it. MostrarAcercaDe creates the dialog on the stack and runs it
 * until it closes.
 */
#include "frmAcercaDe.h"

#include "InformeSoporte.h"
#include "Recursos.h"
#include "errors.h"
#include "frmSplash.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

constexpr QSize kTamanioImagen(200, 120);

// Every text is a selectable, word-wrapped label; an empty name leaves the object unnamed.
QLabel* texto(const QString& contenido, QWidget* padre, const QString& nombre = {})
{
    auto* etiqueta = new QLabel(contenido, padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setWordWrap(true);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiqueta;
}

}  // namespace

QString NombreUsuarioSistema()
{
    // The variables are tried in this order, and the first value that is not blank after trimming
    // wins; if all three are empty or unset, the fixed fallback name is used.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString nombre = qEnvironmentVariable(variable).trimmed();
        if (!nombre.isEmpty())
            return nombre;
    }
    return QStringLiteral("usuario_sin_nombre");
}

QString NombreEquipo()
{
    return QSysInfo::machineHostName();
}

TfrmAcercaDe::TfrmAcercaDe(const QString& nombre, const QString& version, const QString& creditos, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de ") + nombre);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* lblNombre = texto(nombre, this, QStringLiteral("lblNombre"));
    lblNombre->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(lblNombre);
    derecha->addWidget(texto(version, this, QStringLiteral("lblVersion")));
    derecha->addSpacing(6);
    derecha->addWidget(texto(QStringLiteral("Autor: sisTRELUX, desarrollo de sistemas."), this));
    derecha->addWidget(texto(QStringLiteral("Quillane fue desarrollado por el equipo de sisTRELUX, que también "
                                            "ofrece la asistencia técnica del programa a sus usuarios."),
                             this));
    derecha->addSpacing(6);
    derecha->addWidget(texto(QStringLiteral("Este producto está licenciado a:"), this));
    auto* licencia = new QFormLayout;
    licencia->addRow(QStringLiteral("Usuario:"), texto(NombreUsuarioSistema(), this, QStringLiteral("lblUsuario")));
    licencia->addRow(QStringLiteral("Equipo:"), texto(NombreEquipo(), this, QStringLiteral("lblEquipo")));
    licencia->addRow(QStringLiteral("Producto:"), texto(QStringLiteral("2006-029-0006"), this));
    derecha->addLayout(licencia);
    derecha->addSpacing(6);
    auto* lblCreditos = texto(creditos, this, QStringLiteral("lblCreditos"));
    QFont pequenia = lblCreditos->font();
    pequenia.setPointSize(7);
    lblCreditos->setFont(pequenia);
    derecha->addWidget(lblCreditos);
    derecha->addStretch(1);

    auto* columna = new QWidget(this);
    columna->setLayout(derecha);
    // The fixed width makes the wrapped labels grow taller instead of widening the dialog.
    columna->setFixedWidth(300);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(crearImagen(), 0, Qt::AlignTop);
    cuerpo->addSpacing(12);
    cuerpo->addWidget(columna, 1);

    auto* btnContactar = new QPushButton(QStringLiteral("&Contactar al Soporte Técnico"), this);
    btnContactar->setObjectName(QStringLiteral("btnContactar"));
    // Without auto-default, Enter still goes to Aceptar even when this button has focus.
    btnContactar->setAutoDefault(false);
    auto* btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnContactar);
    botones->addStretch(1);
    botones->addWidget(btnAceptar);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addLayout(cuerpo);
    disposicion->addSpacing(8);
    disposicion->addLayout(botones);
    disposicion->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnContactar, &QPushButton::clicked, this, &TfrmAcercaDe::contactarSoporte);
}

QWidget* TfrmAcercaDe::crearImagen()
{
    // The pixmap is made in device pixels: 200 x 120 at ratio 2 becomes 400 x 240, painted back at
    // 200 x 120.
    QPixmap imagen(kTamanioImagen * devicePixelRatioF());
    imagen.setDevicePixelRatio(devicePixelRatioF());
    imagen.fill(QColor(43, 60, 19));
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    // The splash picture is painted only while TfrmSplash::Actual() returns a window; otherwise
    // the fill colour shows behind the icon.
    if (TfrmSplash::Actual())
        pintor.drawPixmap(QRect(QPoint(0, 0), kTamanioImagen), Recursos::Imagen(Recursos::ImagenSplash, kTamanioImagen));
    const QPixmap icono = Recursos::Imagen(Recursos::IconoAplicacion, QSize(48, 48));
    // The 48-pixel icon sits 8 pixels in from the right and bottom edges, at 144, 64 in the 200 x
    // 120 picture.
    pintor.drawPixmap(QRect(kTamanioImagen.width() - 56, kTamanioImagen.height() - 56, 48, 48), icono);
    pintor.end();
    auto* etiqueta = new QLabel(this);
    etiqueta->setObjectName(QStringLiteral("imgAcercaDe"));
    etiqueta->setPixmap(imagen);
    etiqueta->setFrameShape(QFrame::StyledPanel);
    return etiqueta;
}

void TfrmAcercaDe::contactarSoporte()
{
    try {
        // Exceptions other than ESilentAbort leave this method.
        EnviarInformeSoporte();
    } catch (const ESilentAbort&) {
        // The user has been told; the window stays.
    }
}

void MostrarAcercaDe(const QString& nombre, const QString& version, const QString& creditos, QWidget* parent)
{
    TfrmAcercaDe ventana(nombre, version, creditos, parent);
    // exec blocks until the dialog closes, and the dialog is destroyed when this function returns.
    ventana.exec();
}
