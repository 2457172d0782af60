#include "IconoSvg.h"

#include "DibujosGuardados.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>
#include <optional>

namespace {

// What every copy of one icon shares: the file, whether it is there and
// the sizes drawn. The picture read is kept only until a size has been drawn
// from it: an icon is mostly drawn at one size, and the drawn sizes are
// kept.
struct TDibujoSvg {
    QString archivo;
    std::optional<QSvgRenderer> dibujo;
    std::optional<bool> existe;
    QHash<quint64, QPixmap> hechos;  // by size, mode and state

    QSvgRenderer& Dibujo()
    {
        if (!dibujo)
            dibujo.emplace(archivo);
        return *dibujo;
    }

    // As Qt's own SVG icons: an icon is there when its file is. Menus and
    // buttons ask for every icon they hold, drawn or not, and reading each
    // picture to answer cost more than drawing the ones on screen.
    bool Existe()
    {
        if (!existe)
            existe = QFileInfo::exists(archivo);
        return *existe;
    }

    QPixmap Pixmap(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado)
    {
        const quint64 clave = (quint64(quint32(tamanio.width())) << 32 | quint64(quint16(tamanio.height())) << 16) ^
                              quint64(modo) << 8 ^ quint64(estado);
        if (const auto hecho = hechos.constFind(clave); hecho != hechos.cend())
            return *hecho;
        QPixmap resultado = Dibujar(tamanio, modo);
        dibujo.reset();
        if (!resultado.isNull())
            hechos.insert(clave, resultado);
        return resultado;
    }

private:
    // The picture scaled into the size with its proportions kept.
    QImage Normal(const QSize& tamanio)
    {
        QSvgRenderer& svg = Dibujo();
        if (!svg.isValid())
            return {};
        QSize medida = svg.defaultSize();
        if (!medida.isNull())
            medida.scale(tamanio, Qt::KeepAspectRatio);
        if (medida.isEmpty())
            return {};
        QImage imagen(medida, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(0x00000000);
        QPainter pintor(&imagen);
        svg.render(&pintor);
        return imagen;
    }

    QPixmap Dibujar(const QSize& tamanio, QIcon::Mode modo)
    {
        QImage imagen = DibujosGuardados::Leer(archivo, tamanio);
        if (imagen.isNull()) {
            imagen = Normal(tamanio);
            if (!imagen.isNull())
                DibujosGuardados::Guardar(archivo, tamanio, imagen);
        }
        if (imagen.isNull())
            return {};
        QPixmap resultado = QPixmap::fromImage(imagen);
        // The disabled, active and selected looks are the style's, made
        // from the normal one.
        if (modo != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption opcion(0);
            opcion.palette = QGuiApplication::palette();
            const QPixmap generado = QApplication::style()->generatedIconPixmap(modo, resultado, &opcion);
            if (!generado.isNull())
                resultado = generado;
        }
        return resultado;
    }
};

class TMotorIconoSvg : public QIconEngine {
public:
    explicit TMotorIconoSvg(std::shared_ptr<TDibujoSvg> dibujo) : dibujo_(std::move(dibujo)) {}

    QPixmap pixmap(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado) override
    {
        return dibujo_->Pixmap(tamanio, modo, estado);
    }
    QSize actualSize(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado) override
    {
        const QPixmap hecho = pixmap(tamanio, modo, estado);
        return hecho.isNull() ? QSize() : hecho.size();
    }
    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override
    {
        QSize tamanio = rect.size();
        if (pintor->device())
            tamanio *= pintor->device()->devicePixelRatio();
        pintor->drawPixmap(rect, pixmap(tamanio, modo, estado));
    }
    bool isNull() override { return !dibujo_->Existe(); }
    QString key() const override { return QStringLiteral("TMotorIconoSvg"); }
    QIconEngine* clone() const override { return new TMotorIconoSvg(dibujo_); }

private:
    std::shared_ptr<TDibujoSvg> dibujo_;
};

}  // namespace

QIcon IconoSvg(const QString& archivo)
{
    auto dibujo = std::make_shared<TDibujoSvg>();
    dibujo->archivo = archivo;
    return QIcon(new TMotorIconoSvg(std::move(dibujo)));
}
