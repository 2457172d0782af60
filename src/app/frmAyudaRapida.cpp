/*
 * Builds and runs a quick-help tip dialog: a title band, an icon beside a bold title and the tip
 * text, and a check box to stop the tip. MostrarAyudaRapida reads the tip's on/off entry from the
 * settings and skips the dialog when it is off. After the dialog closes, it writes the entry back
 * from the check box.
 */
#include "frmAyudaRapida.h"

#include "ConfiguracionSistema.h"
#include "ObjetosPrograma.h"
#include "Recursos.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TfrmAyudaRapida::TfrmAyudaRapida(const QString& titulo, const QString& texto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAyudaRapida"));
    setWindowTitle(QStringLiteral("Tips"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* imagen = new QLabel(this);
    imagen->setPixmap(Recursos::Imagen(Recursos::IconoConsejo, QSize(48, 48)));
    imagen->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* lblTitulo = new QLabel(titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTituloConsejo"));
    QFont negrita = lblTitulo->font();
    negrita.setBold(true);
    lblTitulo->setFont(negrita);
    auto* separador = new QFrame(this);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    // Carriage-return and newline pairs are reduced to single newlines before the text reaches the
    // label.
    auto* lblTexto = new QLabel(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    lblTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTexto->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* textos = new QVBoxLayout;
    textos->addWidget(lblTitulo);
    textos->addWidget(separador);
    textos->addWidget(lblTexto, 1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(imagen);
    cuerpo->addSpacing(10);
    cuerpo->addLayout(textos, 1);

    chkNoMostrar_ = new QCheckBox(QStringLiteral("&No volver a mostrar este mensaje"), this);
    chkNoMostrar_->setObjectName(QStringLiteral("chkNoMostrar"));
    auto* btnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    btnCerrar->setObjectName(QStringLiteral("btnCerrar"));
    // Enter closes the tip.
    btnCerrar->setDefault(true);
    connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    auto* pie = new QHBoxLayout;
    pie->addWidget(chkNoMostrar_);
    pie->addStretch(1);
    pie->addWidget(btnCerrar);

    auto* contenido = new QVBoxLayout;
    contenido->setContentsMargins(14, 12, 14, 12);
    contenido->addLayout(cuerpo, 1);
    contenido->addSpacing(10);
    contenido->addLayout(pie);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    // The outer layout has no margins or spacing, so the band runs to the dialog's edges; the
    // inner layout adds its own margins.
    disposicion->addWidget(new TBandaTitulo(QStringLiteral("Tips sobre la nueva versión de Quillane"),
                                            Recursos::IconoConsejo, this));
    disposicion->addLayout(contenido, 1);
    // Only the width is fixed; the height follows the wrapped text.
    setFixedWidth(460);
}

bool TfrmAyudaRapida::NoVolverAMostrar() const
{
    return chkNoMostrar_->isChecked();
}

void MostrarAyudaRapida(const QString& titulo, const QString& texto, const QString& nombre, QWidget* parent)
{
    SettingsStore& configuracion = cfConfiguracion();
    const TEntradaLogica mostrar = ConfiguracionSistema::MostrarAyudaRapida(nombre);
    // A switched-off tip returns at once, with no dialog.
    if (!mostrar.Leer(configuracion))
        return;
    TfrmAyudaRapida ventana(titulo, texto, parent);
    // Sizing first gives the rectangle used to centre the dialog in the primary screen's free
    // area.
    ventana.adjustSize();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    ventana.exec();
    // The entry is written after every showing: an unticked box writes true and keeps the tip on,
    // while a ticked one writes false.
    mostrar.Escribir(configuracion, !ventana.NoVolverAMostrar());
}
