#pragma once
// The Windows-1252 code page of the form-definition file: one byte per
// character. Decoding maps every one of the 256 bytes to a character and
// encoding maps it back, so a file read and written unchanged keeps its bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace Windows1252 {

// The character of one byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// code, as Windows does, so that they survive a round trip.
QChar Caracter(uchar byte);

QString Decodificar(QByteArrayView bytes);

// Characters outside the code page are written as "?".
QByteArray Codificar(QStringView texto);

}  // namespace Windows1252
