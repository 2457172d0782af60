/*
 * Converts between the one-byte code page and Qt text. Decodificar sends each byte through
 * Caracter, and Codificar sends each character through Byte. Both use the one 32-entry table for
 * bytes 0x80 to 0x9F.
 */
#include "Windows1252.h"

#include <array>

namespace Windows1252 {
namespace {

// Bytes 0x80 to 0x9F; every other byte is the Unicode character of its own code.
constexpr std::array<char16_t, 32> kBloque80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // Reverse lookup by a linear scan of the 32 entries: the position where the character is
    // found, plus 0x80, is its byte.
    for (std::size_t i = 0; i < kBloque80.size(); ++i) {
        if (kBloque80[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

QChar Caracter(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kBloque80[byte - 0x80]);
    return QChar(byte);
}

QString Decodificar(QByteArrayView bytes)
{
    // The text always has exactly one character per byte, so the buffer is sized up front and
    // filled in place.
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (char b : bytes)
        *destino++ = Caracter(static_cast<uchar>(b));
    return texto;
}

QByteArray Codificar(QStringView texto)
{
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    char* destino = bytes.data();
    for (QChar c : texto)
        *destino++ = Byte(c.unicode());
    return bytes;
}

}  // namespace Windows1252
