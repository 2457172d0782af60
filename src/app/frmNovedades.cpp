/*
 * Shows a fixed-width modal dialog announcing this build. It has a title band, an introduction, a
 * form that pairs bold labels with the version, the build number and a fixed note of changes, and
 * a close button. MostrarNovedades builds it on the stack and blocks in exec until it is closed;
 * the dialog's result is not used.
 */
#include "frmNovedades.h"

#include "FControlador.h"
#include "Recursos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Copies the font the label inherits from the dialog, Tahoma 8, which is set before any label is
// made, and only turns on bold, so the size stays the same.
QLabel* negrita(const QString& contenido, QWidget* padre)
{
    auto* etiqueta = new QLabel(contenido, padre);
    QFont fuente = etiqueta->font();
    fuente.setBold(true);
    etiqueta->setFont(fuente);
    return etiqueta;
}

// The object name lets each value be looked up by name; word wrap lets the long note fit the fixed
// width.
QLabel* valor(const QString& contenido, QWidget* padre, const QString& nombre)
{
    auto* etiqueta = new QLabel(contenido, padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

}  // namespace

TfrmNovedades::TfrmNovedades(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmNovedades"));
    setWindowTitle(QStringLiteral("Novedades - Quillane 2006"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* introduccion = new QLabel(QStringLiteral("A continuación presentamos un resumen de las novedades de la "
                                                   "actualización que acaba de instalar en su sistema."),
                                    this);
    introduccion->setWordWrap(true);

    auto* datos = new QFormLayout;
    // Top alignment keeps each bold label level with the first line of a value that wraps onto
    // several lines.
    datos->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    datos->addRow(negrita(QStringLiteral("Versión:"), this),
                  valor(QLatin1String(kVersionSistema), this, QStringLiteral("lblVersion")));
    datos->addRow(negrita(QStringLiteral("Revisión:"), this),
                  valor(QString::number(kCompilacionSistema), this, QStringLiteral("lblRevision")));
    datos->addRow(negrita(QStringLiteral("Novedades:"), this),
                  valor(QStringLiteral("Se amplió el uso del punto 10 -vinculación con carreras de posgrado- para "
                                       "poder llenar la información de vinculación en el caso de ser director, "
                                       "coordinador o miembro del comité académico sin necesidad de crear un cargo "
                                       "docente en el punto 4.1."),
                        this, QStringLiteral("lblNovedades")));

    auto* btnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    btnCerrar->setObjectName(QStringLiteral("btnCerrar"));
    // Default, so Enter closes the window.
    btnCerrar->setDefault(true);
    connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnCerrar);

    auto* contenido = new QVBoxLayout;
    contenido->setContentsMargins(14, 10, 14, 12);
    contenido->addWidget(introduccion);
    contenido->addSpacing(8);
    contenido->addLayout(datos);
    contenido->addSpacing(10);
    contenido->addLayout(botones);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(new TBandaTitulo(QStringLiteral("Novedades - Nueva versión de Quillane 2006"),
                                            Recursos::IconoNovedades, this));
    disposicion->addLayout(contenido);
    // The width is fixed, and the height follows from the layout with the wrapped note.
    setFixedWidth(440);
}

void MostrarNovedades(QWidget* parent)
{
    TfrmNovedades ventana(parent);
    ventana.exec();
}
