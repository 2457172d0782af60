/*
 * Wraps a function that makes an icon in an engine that calls it only on first use. IconoDiferido
 * puts the function in a shared TIconoPendiente and hands that to a TMotorIconoDiferido. Each
 * request the engine gets goes through Real(), which makes the icon once and then forwards the
 * request to it. Engines cloned when a QIcon is copied hold the same pending icon, so copies made
 * before or after first use share one result.
 */
#include "IconoDiferido.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>

namespace {

struct TIconoPendiente {
    std::function<QIcon()> crear;
    std::optional<QIcon> real;

    // Calls the function on the first request only and returns the stored icon after that, so the
    // function runs at most once for each pending icon.
    const QIcon& Real()
    {
        if (!real) {
            real = crear();
            crear = nullptr;  // what it held goes with it
        }
        return *real;
    }
};

class TMotorIconoDiferido : public QIconEngine {
public:
    explicit TMotorIconoDiferido(std::shared_ptr<TIconoPendiente> icono) : icono_(std::move(icono)) {}

    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override
    {
        Real().paint(pintor, rect, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado) override
    {
        return Real().pixmap(tamanio, 1.0, modo, estado);
    }
    QPixmap scaledPixmap(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        // Qt asks for a device-pixel size at a ratio, and dividing gives the logical size that the
        // real icon draws at that ratio. For example, 32x32 at 2.0 becomes 16x16 at 2.0.
        return Real().pixmap(tamanio / escala, escala, modo, estado);
    }
    QSize actualSize(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado) override
    {
        // The icon's own answer is in device pixels only at a ratio of one;
        // else its pixmap has the size asked of the engine.
        if (!(qApp->devicePixelRatio() > 1.0))
            return Real().actualSize(tamanio, modo, estado);
        return Real().pixmap(tamanio, 1.0, modo, estado).size();
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override
    {
        return Real().availableSizes(modo, estado);
    }
    QString iconName() override { return Real().name(); }
    // Answers without making the real icon, so a null check never runs the function. An icon whose
    // function returns a null icon still reports itself as not null.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TMotorIconoDiferido"); }
    // The clone shares the pending icon instead of copying it, so making the icon through one copy
    // makes it for all of them.
    QIconEngine* clone() const override { return new TMotorIconoDiferido(icono_); }

private:
    const QIcon& Real() { return icono_->Real(); }

    std::shared_ptr<TIconoPendiente> icono_;
};

}  // namespace

QIcon IconoDiferido(std::function<QIcon()> crear)
{
    auto pendiente = std::make_shared<TIconoPendiente>();
    pendiente->crear = std::move(crear);
    return QIcon(new TMotorIconoDiferido(std::move(pendiente)));
}
