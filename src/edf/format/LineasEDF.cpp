#include "LineasEDF.h"

#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>

TLineasEDF::TLineasEDF(const QStringList& lineas)
{
    lineas_.reserve(lineas.size());
    for (const QString& linea : lineas)
        lineas_.append(Utf8Justo(linea));
}

QByteArray TLineasEDF::Utf8Justo(QStringView linea)
{
    QByteArray utf8 = linea.toUtf8();
    utf8.squeeze();
    return utf8;
}

namespace {

// The UTF-8 form of each Windows-1252 byte from 0x80 up: two or three bytes.
struct TUtf8 {
    char largo;
    char bytes[3];
};

const std::array<TUtf8, 128>& TablaUtf8()
{
    static const std::array<TUtf8, 128> tabla = [] {
        std::array<TUtf8, 128> t{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t c = Windows1252::Caracter(static_cast<uchar>(b)).unicode();
            TUtf8& e = t[b - 0x80];
            if (c < 0x800) {
                e = {2, {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}};
            } else {
                e = {3, {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (c & 0x3F))}};
            }
        }
        return t;
    }();
    return tabla;
}

// Where the line from `linea` ends: at its first CR or LF, or at `fin`.
const char* FinDeLinea(const char* linea, const char* fin)
{
    const auto* lf = static_cast<const char*>(std::memchr(linea, '\n', fin - linea));
    const char* hasta = lf ? lf : fin;
    const auto* cr = static_cast<const char*>(std::memchr(linea, '\r', hasta - linea));
    return cr ? cr : hasta;
}

// The first byte from 0x80 up in [desde, hasta), or `hasta`: eight bytes at
// a time, as most of a form file is plain ASCII and its Spanish texts carry
// an accented letter in a long run of plain ones.
const char* SiguienteNoAscii(const char* desde, const char* hasta)
{
    constexpr quint64 kBitsAltos = 0x8080808080808080ULL;
    for (; hasta - desde >= 8; desde += 8) {
        quint64 ocho;
        std::memcpy(&ocho, desde, 8);
        if (ocho & kBitsAltos)
            break;
    }
    while (desde < hasta && static_cast<uchar>(*desde) < 0x80)
        ++desde;
    return desde;
}

bool EsAscii(const char* desde, const char* hasta)
{
    return SiguienteNoAscii(desde, hasta) == hasta;
}

// The plain runs are copied whole; each byte from 0x80 up becomes its UTF-8
// sequence.
QByteArray Utf8DeWindows1252(const char* desde, const char* hasta)
{
    const std::array<TUtf8, 128>& tabla = TablaUtf8();
    qsizetype largo = hasta - desde;
    for (const char* p = SiguienteNoAscii(desde, hasta); p < hasta; p = SiguienteNoAscii(p + 1, hasta))
        largo += tabla[static_cast<uchar>(*p) - 0x80].largo - 1;
    QByteArray utf8(largo, Qt::Uninitialized);
    char* destino = utf8.data();
    for (const char* p = desde; p < hasta;) {
        const char* alto = SiguienteNoAscii(p, hasta);
        std::memcpy(destino, p, static_cast<std::size_t>(alto - p));
        destino += alto - p;
        if (alto == hasta)
            break;
        const TUtf8& e = tabla[static_cast<uchar>(*alto) - 0x80];
        std::memcpy(destino, e.bytes, static_cast<std::size_t>(e.largo));
        destino += e.largo;
        p = alto + 1;
    }
    return utf8;
}

}  // namespace

TLineasEDF TLineasEDF::DeWindows1252(QByteArrayView contenido)
{
    TLineasEDF resultado;
    const char* const fin = contenido.data() + contenido.size();
    const char* linea = contenido.data();
    while (linea < fin) {
        const char* p = FinDeLinea(linea, fin);
        resultado.lineas_.append(EsAscii(linea, p) ? QByteArray(linea, p - linea) : Utf8DeWindows1252(linea, p));
        if (p < fin && *p == '\r' && p + 1 < fin && p[1] == '\n')
            ++p;
        linea = p + 1;
    }
    // The list lives as long as the document: no slack from growing.
    resultado.lineas_.squeeze();
    return resultado;
}

QStringList TLineasEDF::mid(qsizetype desde, qsizetype cantidad) const
{
    QStringList textos;
    const qsizetype hasta = cantidad < 0 ? size() : std::min(size(), desde + cantidad);
    for (qsizetype i = std::max<qsizetype>(desde, 0); i < hasta; ++i)
        textos.append((*this)[i]);
    return textos;
}
