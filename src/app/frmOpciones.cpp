/*
 * Edits the program's look settings in a dialog with two tab pages, each control bound to a
 * ConfiguracionSistema entry in a SettingsStore. The constructor builds the pages, which set the
 * control pointers; cargar then fills the controls from the store. Only after that are the preview
 * signals connected and the preview drawn once. Guardar writes every control back, and
 * MostrarOptimizacion's sibling MostrarOpciones centres the dialog on the primary screen and calls
 * Guardar only when the user accepts.
 */
#include "frmOpciones.h"

#include "ConfiguracionSistema.h"
#include "ObjetosPrograma.h"
#include "widget_color_picker.h"
#include "widget_colorref.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace CS = ConfiguracionSistema;

namespace {

// Returns the same pointer with its own type, so a call that creates a control can set the names
// and still be assigned to a typed member.
template <typename Control>
Control* nombrar(Control* control, const QString& nombre, const QString& accesible)
{
    control->setObjectName(nombre);
    control->setAccessibleName(accesible);
    return control;
}

QCheckBox* casilla(const QString& texto, const QString& ayuda, const QString& nombre, QWidget* padre)
{
    // The accessible name is the text without the '&' mnemonic marker, for example "&Colores"
    // becomes "Colores". In the tooltip, CR LF breaks become plain LF, because the help texts are
    // written with "\r\n".
    auto* control = nombrar(new QCheckBox(texto, padre), nombre, QString(texto).remove(QLatin1Char('&')));
    control->setToolTip(QString(ayuda).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return control;
}

// A form row whose label names the control for the keyboard and screen readers.
void fila(QFormLayout* filas, const QString& texto, QWidget* control)
{
    // The label is given the control's parent so it sits in the same group box. As buddy, it
    // passes focus to the control through its mnemonic. The accessible name drops ':' and '&', so
    // "Color de fondo 1:" becomes "Color de fondo 1".
    auto* etiqueta = new QLabel(texto, control->parentWidget());
    etiqueta->setBuddy(control);
    control->setAccessibleName(QString(texto).remove(QLatin1Char(':')).remove(QLatin1Char('&')));
    filas->addRow(etiqueta, control);
}

}  // namespace

int LeerColorFuenteFormulario(const SettingsStore& configuracion)
{
    const auto& entrada = CS::FormularioFuenteColor;
    // The entry's presence is checked rather than relying on its default: when the entry is
    // missing, the desktop's active window-text colour is converted to the stored integer form.
    // Once Guardar has run, the entry exists and the fallback no longer applies.
    if (!configuracion.contains(entrada.Seccion, entrada.Nombre))
        return colorRefFromColor(QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText));
    return entrada.Leer(configuracion);
}

TfrmOpciones::TfrmOpciones(SettingsStore& configuracion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), configuracion_(configuracion)
{
    setObjectName(QStringLiteral("frmOpciones"));
    setWindowTitle(QStringLiteral("Opciones"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("pgcOpciones"));
    paginas->addTab(crearPaginaGeneral(), QStringLiteral("General"));
    paginas->addTab(crearPaginaFormulario(), QStringLiteral("Formulario"));

    auto* botones = new QDialogButtonBox(this);
    QPushButton* btnAceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    QPushButton* btnCancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(paginas);
    disposicion->addWidget(botones);

    cargar();
    // The signals are connected only after cargar, so loading the controls does not redraw the
    // preview once per control.
    connect(cmbFuente_, &QFontComboBox::currentFontChanged, this, &TfrmOpciones::actualizarVistaPrevia);
    connect(spnTamanio_, &QSpinBox::valueChanged, this, &TfrmOpciones::actualizarVistaPrevia);
    connect(clrFuente_, &ColorPicker::colorChanged, this, &TfrmOpciones::actualizarVistaPrevia);
    connect(spnAlturaCuadro_, &QSpinBox::valueChanged, this, &TfrmOpciones::actualizarVistaPrevia);
    connect(clrFondo_, &ColorPicker::colorChanged, this, &TfrmOpciones::actualizarVistaPrevia);
    // A single draw, because cargar ran before any signal was connected.
    actualizarVistaPrevia();
}

QWidget* TfrmOpciones::crearPaginaGeneral()
{
    auto* pagina = new QWidget;
    auto* general = new QGroupBox(QStringLiteral("General"), pagina);
    chkRecordarPosicion_ = casilla(
        QStringLiteral("Recordar la posición en la pantalla al iniciar la aplicación"),
        QStringLiteral("Al activar esta casilla, la aplicación recordará la posición\r\nde su ventana principal cuando "
                       "la misma sea reiniciada."),
        QStringLiteral("chkRecordarPosicion"), general);
    chkRecordarMenu_ = casilla(
        QStringLiteral("Recordar la configuración de las barras de menú y herramientas"),
        QStringLiteral("Al activar esta casilla, la aplicación recordará la posición\r\nde las barras de menú y "
                       "herramientas principales cuando la\r\nmisma sea reiniciada."),
        QStringLiteral("chkRecordarMenu"), general);
    chkTransparencias_ = casilla(
        QStringLiteral("Utilizar efectos de transparencias para las ventanas de transición"),
        QStringLiteral("Ésta opción permite aplicar un efecto de desvanecimiento a las ventanas de\r\ntransición (como "
                       "la del inicio del sistema). Marcar esta opción puede reducir\r\nel rendimiento general de la "
                       "aplicación."),
        QStringLiteral("chkTransparencias"), general);
    auto* casillas = new QVBoxLayout(general);
    casillas->addWidget(chkRecordarPosicion_);
    casillas->addWidget(chkRecordarMenu_);
    casillas->addWidget(chkTransparencias_);

    auto* colores = new QGroupBox(QStringLiteral("&Colores y estilos"), pagina);
    cmbEstiloVisual_ = new QComboBox(colores);
    cmbEstiloVisual_->setObjectName(QStringLiteral("cmbEstiloVisual"));
    // The item order is the stored value: cargar and Guardar use the current index, 0 to 4, with
    // no mapping.
    cmbEstiloVisual_->addItems({QStringLiteral("Bordes planos"), QStringLiteral("Bordes ultra-planos"),
                                QStringLiteral("Windows XP nativo"), QStringLiteral("Estándar de Windows"),
                                QStringLiteral("Microsoft Office 2003")});
    clrFondo1_ = new ColorPicker(colores);
    clrFondo1_->setObjectName(QStringLiteral("clrFondo1"));
    clrFondo2_ = new ColorPicker(colores);
    clrFondo2_->setObjectName(QStringLiteral("clrFondo2"));
    auto* filas = new QFormLayout(colores);
    fila(filas, QStringLiteral("Estilo visual de la aplicación:"), cmbEstiloVisual_);
    fila(filas, QStringLiteral("Color de fondo 1:"), clrFondo1_);
    fila(filas, QStringLiteral("Color de fondo 2:"), clrFondo2_);

    auto* disposicion = new QVBoxLayout(pagina);
    disposicion->addWidget(general);
    disposicion->addWidget(colores);
    disposicion->addStretch(1);
    return pagina;
}

QWidget* TfrmOpciones::crearPaginaFormulario()
{
    auto* pagina = new QWidget;
    auto* fuente = new QGroupBox(QStringLiteral("Fuente"), pagina);
    cmbFuente_ = new QFontComboBox(fuente);
    cmbFuente_->setObjectName(QStringLiteral("cmbFuente"));
    spnTamanio_ = new QSpinBox(fuente);
    spnTamanio_->setObjectName(QStringLiteral("spnTamanio"));
    // Stored sizes outside 4 to 32 are clamped by the spin box when cargar sets them, and the
    // clamped value is what Guardar writes.
    spnTamanio_->setRange(4, 32);
    clrFuente_ = new ColorPicker(fuente);
    clrFuente_->setObjectName(QStringLiteral("clrFuente"));
    auto* filasFuente = new QFormLayout(fuente);
    fila(filasFuente, QStringLiteral("Fuente:"), cmbFuente_);
    fila(filasFuente, QStringLiteral("Tamaño:"), spnTamanio_);
    fila(filasFuente, QStringLiteral("Color:"), clrFuente_);

    auto* general = new QGroupBox(QStringLiteral("General"), pagina);
    spnAlturaCuadro_ = new QSpinBox(general);
    spnAlturaCuadro_->setObjectName(QStringLiteral("spnAlturaCuadro"));
    // Box heights outside 30 to 96 are clamped the same way on load.
    spnAlturaCuadro_->setRange(30, 96);
    auto* filasGeneral = new QFormLayout(general);
    fila(filasGeneral, QStringLiteral("Altura de los cuadros de texto (píxeles):"), spnAlturaCuadro_);

    auto* colores = new QGroupBox(QStringLiteral("&Colores"), pagina);
    clrFondo_ = new ColorPicker(colores);
    clrFondo_->setObjectName(QStringLiteral("clrFondo"));
    auto* filasColores = new QFormLayout(colores);
    fila(filasColores, QStringLiteral("Color de fondo:"), clrFondo_);

    lblVistaPrevia_ = new QLabel(QStringLiteral("Quillane"), pagina);
    lblVistaPrevia_->setObjectName(QStringLiteral("lblVistaPrevia"));
    lblVistaPrevia_->setAlignment(Qt::AlignCenter);
    lblVistaPrevia_->setFrameShape(QFrame::StyledPanel);
    // Needed so the Window colour that actualizarVistaPrevia puts in the palette actually paints
    // the background.
    lblVistaPrevia_->setAutoFillBackground(true);

    auto* disposicion = new QVBoxLayout(pagina);
    disposicion->addWidget(fuente);
    disposicion->addWidget(general);
    disposicion->addWidget(colores);
    disposicion->addWidget(new QLabel(QStringLiteral("Vista previa:"), pagina));
    disposicion->addWidget(lblVistaPrevia_);
    disposicion->addStretch(1);
    return pagina;
}

void TfrmOpciones::cargar()
{
    chkRecordarPosicion_->setChecked(CS::RecordarPosicion.Leer(configuracion_));
    chkRecordarMenu_->setChecked(CS::RecordarMenu.Leer(configuracion_));
    chkTransparencias_->setChecked(CS::Transparencias.Leer(configuracion_));
    // Clamps the stored index into 0..count-1, which is 0..4: a stored 7 shows as index 4, and -1
    // shows as 0.
    cmbEstiloVisual_->setCurrentIndex(qBound(0, CS::EstiloVisual.Leer(configuracion_), cmbEstiloVisual_->count() - 1));
    clrFondo1_->setColor(colorFromColorRef(CS::Fondo1.Leer(configuracion_)));
    clrFondo2_->setColor(colorFromColorRef(CS::Fondo2.Leer(configuracion_)));
    // Keeps the stored name as it was read. fuenteMostrada_ records the family the list actually
    // picked for it, which differs when the name is not installed. For example, if the stored name
    // is "X" and the list shows "Y", Guardar writes "X" back unless the user picks another family.
    fuenteGuardada_ = CS::FormularioFuente.Leer(configuracion_);
    cmbFuente_->setCurrentFont(QFont(fuenteGuardada_));
    fuenteMostrada_ = cmbFuente_->currentFont().family();
    spnTamanio_->setValue(CS::FormularioFuenteSize.Leer(configuracion_));
    clrFuente_->setColor(colorFromColorRef(LeerColorFuenteFormulario(configuracion_)));
    spnAlturaCuadro_->setValue(CS::FormularioAlturaCuadro.Leer(configuracion_));
    clrFondo_->setColor(colorFromColorRef(CS::FormularioFondo.Leer(configuracion_)));
}

void TfrmOpciones::Guardar()
{
    CS::RecordarPosicion.Escribir(configuracion_, chkRecordarPosicion_->isChecked());
    CS::RecordarMenu.Escribir(configuracion_, chkRecordarMenu_->isChecked());
    CS::Transparencias.Escribir(configuracion_, chkTransparencias_->isChecked());
    // The index is written as it stands, so the order of the list items must stay the same.
    CS::EstiloVisual.Escribir(configuracion_, cmbEstiloVisual_->currentIndex());
    CS::Fondo1.Escribir(configuracion_, colorRefFromColor(clrFondo1_->color()));
    CS::Fondo2.Escribir(configuracion_, colorRefFromColor(clrFondo2_->color()));
    const QString familia = cmbFuente_->currentFont().family();
    // Only a family different from the one shown at load counts as a change of font.
    CS::FormularioFuente.Escribir(configuracion_, familia == fuenteMostrada_ ? fuenteGuardada_ : familia);
    CS::FormularioFuenteSize.Escribir(configuracion_, spnTamanio_->value());
    // Always written, even when it was loaded from the desktop fallback, so after the first accept
    // the colour is fixed in the store.
    CS::FormularioFuenteColor.Escribir(configuracion_, colorRefFromColor(clrFuente_->color()));
    CS::FormularioAlturaCuadro.Escribir(configuracion_, spnAlturaCuadro_->value());
    CS::FormularioFondo.Escribir(configuracion_, colorRefFromColor(clrFondo_->color()));
}

void TfrmOpciones::actualizarVistaPrevia()
{
    // Combines the chosen family with the spin box's point size. The palette's WindowText and
    // Window colours give the text and background colours, and the box-height spin box becomes the
    // preview's fixed height.
    QFont fuente = cmbFuente_->currentFont();
    fuente.setPointSize(spnTamanio_->value());
    lblVistaPrevia_->setFont(fuente);
    QPalette colores = lblVistaPrevia_->palette();
    colores.setColor(QPalette::WindowText, clrFuente_->color());
    colores.setColor(QPalette::Window, clrFondo_->color());
    lblVistaPrevia_->setPalette(colores);
    lblVistaPrevia_->setFixedHeight(spnAlturaCuadro_->value());
}

bool MostrarOpciones(QWidget* parent)
{
    TfrmOpciones ventana(cfConfiguracion(), parent);
    // The size is settled before centring: the screen's centre minus the window's own centre gives
    // the top-left point.
    ventana.adjustSize();
    // With no primary screen, the window keeps its default position.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    // Guardar runs only on Accepted, so Cancelar, Esc or the close box leave the store untouched.
    if (ventana.exec() != QDialog::Accepted)
        return false;
    ventana.Guardar();
    return true;
}
