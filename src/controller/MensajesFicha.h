#pragma once
// The two messages with which a record file that cannot be used is refused.

#include <QString>

// E1: the file cannot be read as a record file.
inline const QString kMensajeFichaInvalida = QStringLiteral(
    "El archivo seleccionado no es válido o no pudo ser leído. Por favor verifique que sea un archivo de Quillane "
    "2006 y que su disco local disponga de espacio libre.");
// E2: the file is a record file, but something inside it is damaged.
inline const QString kMensajeFichaDaniada = QStringLiteral(
    "El archivo seleccionado parece dañado. Verifique que su disco local disponga de espacio libre y de ser "
    "necesario contáctese con el Soporte Técnico.");
