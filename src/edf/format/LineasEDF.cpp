#include "LineasEDF.h"

#include "Windows1252.h"

#include <algorithm>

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

// The UTF-8 length of the Windows-1252 byte `b`.
int LargoUtf8(uchar b)
{
    if (b < 0x80)
        return 1;
    return Windows1252::Caracter(b).unicode() < 0x800 ? 2 : 3;
}

void EscribirUtf8(char16_t c, char*& destino)
{
    if (c < 0x80) {
        *destino++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *destino++ = static_cast<char>(0xC0 | (c >> 6));
        *destino++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *destino++ = static_cast<char>(0xE0 | (c >> 12));
        *destino++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *destino++ = static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

TLineasEDF TLineasEDF::DeWindows1252(QByteArrayView contenido)
{
    TLineasEDF resultado;
    const char* const fin = contenido.data() + contenido.size();
    const char* linea = contenido.data();
    while (linea < fin) {
        // One pass finds the line's end and its UTF-8 length; a second one,
        // only for a line that is not plain ASCII, converts it.
        const char* p = linea;
        qsizetype largoUtf8 = 0;
        for (; p < fin && *p != '\r' && *p != '\n'; ++p)
            largoUtf8 += LargoUtf8(static_cast<uchar>(*p));
        if (largoUtf8 == p - linea) {
            resultado.lineas_.append(QByteArray(linea, p - linea));
        } else {
            QByteArray utf8(largoUtf8, Qt::Uninitialized);
            char* destino = utf8.data();
            for (const char* q = linea; q < p; ++q)
                EscribirUtf8(Windows1252::Caracter(static_cast<uchar>(*q)).unicode(), destino);
            resultado.lineas_.append(std::move(utf8));
        }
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
