/*
 * Draws the start-up splash: a fixed picture with a version label and a list of start-up steps,
 * plus a gradient strip under the picture whose starting colour pulses on a timer while the window
 * is visible. AgregarEstado appends a step to the TListaPasos, which repaints only the new line
 * when it can. TfrmSplash releases the full picture after each full paint and later repaints the
 * list area from a separately kept background. The splash registers itself in splashActual, so
 * other code reaches it through Actual.
 */
#include "frmSplash.h"

#include "FControlador.h"
#include "Recursos.h"
#include "widget_font_family.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>

namespace {

constexpr int kAnchoImagen = 500;
constexpr int kAltoImagen = 300;
// Height of the gradient strip drawn below the 500 by 300 picture.
constexpr int kAltoFranja = 7;

// Held in a QPointer, so Actual returns null once the splash is destroyed.
QPointer<TfrmSplash> splashActual;

// The splash picture is opaque: its pixels are drawn as they are, not
// blended.
QImage Opaca(QImage imagen)
{
    imagen.reinterpretAsFormat(QImage::Format_RGB32);
    return imagen;
}

QFont fuenteVerdana(bool negrita, bool cursiva)
{
    QFont fuente(installedFontFamily(QStringLiteral("Verdana")));
    fuente.setPointSize(8);
    fuente.setBold(negrita);
    fuente.setItalic(cursiva);
    return fuente;
}

// Text over the picture: a black shadow one pixel down and right, then the
// text in its own colour.
void PintarSombreado(QPainter& pintor, const QRect& area, int banderas, const QString& texto, const QColor& color)
{
    pintor.setPen(Qt::black);
    pintor.drawText(area.translated(1, 1), banderas, texto);
    pintor.setPen(color);
    pintor.drawText(area, banderas, texto);
}

}  // namespace

void TEtiquetaSombreada::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // The label's own alignment and word wrap are passed on to the shadowed text.
    const int banderas = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    PintarSombreado(pintor, contentsRect(), banderas, text(), palette().color(QPalette::WindowText));
}

TListaPasos::TListaPasos(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Pasos del inicio"));
}

QString TListaPasos::Texto() const
{
    QString texto;
    // Each line ends in a newline, the last one included.
    for (const QString& linea : lineas_)
        texto += linea + QLatin1Char('\n');
    return texto;
}

void TListaPasos::Mostrar(const QStringList& lineas)
{
    // Counts as an append only when there is exactly one more line, the old lines stand unchanged
    // in front, and TLineasCompuestas accepts the text. For example, going from ["A...", "B..."]
    // to ["A...", "B...", "C..."] qualifies; once the list is full and a first line is dropped,
    // the count stays equal and the whole list repaints.
    const bool agregada = lineas.size() == lineas_.size() + 1 && lineas.mid(0, lineas_.size()) == lineas_ &&
                          TLineasCompuestas::Admite(lineas.join(QLatin1Char('\n')), font(), layoutDirection());
    // Where the new line starts, from the text laid out before it (its
    // shadow and the glyphs above it reach a pixel or two into it).
    const int desde = agregada ? compuestas_.Alto(font(), rect(), Texto()) - 2 : 0;
    lineas_ = lineas;
    setAccessibleDescription(Texto());
    if (agregada)
        repaint(QRect(0, std::max(0, desde), width(), height()));
    else
        repaint();
}

void TListaPasos::paintEvent(QPaintEvent* evento)
{
    QPainter pintor(this);
    const QString texto = Texto();
    const QRect area = rect();
    // Both paths draw the black shadow one pixel down and right before the text; the
    // TLineasCompuestas path draws only within the dirty rectangle.
    if (TLineasCompuestas::Admite(texto, pintor.font(), pintor.layoutDirection())) {
        pintor.setPen(Qt::black);
        compuestas_.Pintar(pintor, area.translated(1, 1), texto, evento->rect());
        pintor.setPen(palette().color(QPalette::WindowText));
        compuestas_.Pintar(pintor, area, texto, evento->rect());
        return;
    }
    PintarSombreado(pintor, area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto,
                    palette().color(QPalette::WindowText));
}

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      imagen_(Imagen())
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Quillane"));
    // 300 pixels of picture plus the 7-pixel strip give 500 by 307.
    setFixedSize(kAnchoImagen, kAltoImagen + kAltoFranja);
    setCursor(Qt::WaitCursor);

    auto* lblVersion = new TEtiquetaSombreada(QStringLiteral("Versión %1").arg(QLatin1String(kVersionSistema)), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(fuenteVerdana(true, true));
    QPalette clara = lblVersion->palette();
    clara.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xe0));
    lblVersion->setPalette(clara);
    lblVersion->setGeometry(8, 4, 240, 16);

    lblEstado_ = new TListaPasos(this);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    lblEstado_->setFont(fuenteVerdana(false, false));
    QPalette blanca = lblEstado_->palette();
    blanca.setColor(QPalette::WindowText, Qt::white);
    lblEstado_->setPalette(blanca);
    // The list's area; FondoEstado supplies the part of the picture behind it for later repaints.
    lblEstado_->setGeometry(12, 85, 476, 144);

    // Centred on the primary screen's available area; with no screen the window stays at its
    // default position.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    splashActual = this;
}

TfrmSplash::~TfrmSplash() = default;

TfrmSplash* TfrmSplash::Actual()
{
    return splashActual.data();
}

void TfrmSplash::AgregarEstado(const QString& mensaje)
{
    QStringList lineas;
    // An empty message gives an empty list, which clears the steps.
    if (!mensaje.isEmpty()) {
        lineas = lblEstado_->Lineas();
        lineas << mensaje + QStringLiteral("...");
        // Each call adds one line, so removing one line keeps the list at kMaximoLineas at most.
        if (lineas.size() > kMaximoLineas)
            lineas.removeFirst();
    }
    lblEstado_->Mostrar(lineas);
    cfProcesarMensajes();
}

QString TfrmSplash::Estado() const
{
    return lblEstado_->Texto();
}

void TfrmSplash::Pulsar()
{
    // Only red decides when to turn back, once it leaves the range 10 to 245; green and blue
    // follow the same step and may wrap.
    if (colorInicial_.red() > 245 || colorInicial_.red() < 10)
        paso_ = -paso_;
    // Adding 256 keeps the result from going negative when the step is negative; for example,
    // green 1 with a step of -3 gives (1 - 3 + 256) % 256 = 254.
    const auto avanzar = [this](int componente) { return (componente + paso_ + 256) % 256; };
    colorInicial_ = QColor(avanzar(colorInicial_.red()), avanzar(colorInicial_.green()), avanzar(colorInicial_.blue()));
    // Only the strip is repainted, so PintarImagen finds no picture area and returns.
    update(0, kAltoImagen, width(), kAltoFranja);
}

QImage TfrmSplash::Imagen()
{
    return Opaca(Recursos::ImagenGuardada(Recursos::ImagenSplash, QSize(kAnchoImagen, kAltoImagen)));
}

QImage TfrmSplash::FondoEstado() const
{
    // Returns the copy kept in memory, if PintarImagen had to make one.
    if (!fondoEstado_.isNull())
        return fondoEstado_;
    return Opaca(
        Recursos::ParteGuardada(Recursos::ImagenSplash, QSize(kAnchoImagen, kAltoImagen), lblEstado_->geometry()));
}

void TfrmSplash::PintarImagen(QPainter& pintor, const QRect& area)
{
    const QRect areaEstado = lblEstado_->geometry();
    const QRect areaImagen = area & QRect(0, 0, kAnchoImagen, kAltoImagen);
    if (areaImagen.isEmpty())
        return;  // only the strip
    // After the first full paint the picture is released; a repaint that lies wholly inside the
    // list needs only the list's background.
    if (imagen_.isNull() && areaEstado.contains(areaImagen)) {
        if (const QImage fondo = FondoEstado(); !fondo.isNull()) {
            pintor.drawImage(areaEstado.topLeft(), fondo);
            return;
        }
    }
    // The picture is reloaded for any other repaint, such as one that reaches outside the list.
    if (imagen_.isNull())
        imagen_ = Imagen();
    pintor.drawImage(0, 0, imagen_);
    // The list's part of the picture is read from the saved pixels at each
    // step; it stays in memory only when they could not be saved.
    if (FondoEstado().isNull()) {
        const qreal escala = imagen_.devicePixelRatio();
        // The copy is taken in device pixels; with a ratio of 2, the list area (12, 85, 476, 144)
        // becomes (24, 170, 952, 288).
        fondoEstado_ = imagen_.copy(QRect(areaEstado.topLeft() * escala, areaEstado.size() * escala));
        fondoEstado_.setDevicePixelRatio(escala);
    }
    // The full picture is dropped after each full paint and loaded again only when needed.
    imagen_ = QImage();
}

void TfrmSplash::paintEvent(QPaintEvent* evento)
{
    QPainter pintor(this);
    PintarImagen(pintor, evento->rect());
    QLinearGradient degradado(0, 0, width(), 0);
    degradado.setColorAt(0, colorInicial_);
    degradado.setColorAt(1, kColorFinal);
    // The strip fades from the pulsing colour on the left to kColorFinal on the right.
    pintor.fillRect(QRect(0, kAltoImagen, width(), kAltoFranja), degradado);
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    // The pulse runs only while the splash is visible.
    pulso_.start(kIntervaloPulso, this);
    QWidget::showEvent(event);
}

void TfrmSplash::hideEvent(QHideEvent* event)
{
    pulso_.stop();
    QWidget::hideEvent(event);
}

void TfrmSplash::timerEvent(QTimerEvent* event)
{
    // Timers other than the pulse go on to QWidget.
    if (event->timerId() == pulso_.timerId())
        Pulsar();
    else
        QWidget::timerEvent(event);
}

std::unique_ptr<TfrmSplash> MostrarSplash()
{
    auto splash = std::make_unique<TfrmSplash>();
    // This first call comes before show, so the list is set before the first paint.
    splash->AgregarEstado();
    splash->show();
    cfProcesarMensajes();
    return splash;
}
