#pragma once
// The support report: the state of the system and the last entries of the
// debug log, handed to the desktop's mail program addressed to technical
// support, for the user to add their own words and send.

#include "ConfiguracionSistema.h"

#include <QString>

class TdmQuillane;

namespace ConfiguracionSistema {

// Where support reports go; an installation may set its own address.
inline const TEntradaTexto CorreoSoporte{SeccionGeneral, QStringLiteral("CorreoSoporte"),
                                         QStringLiteral("soporte@sistrelux.example")};

}  // namespace ConfiguracionSistema

// The data module whose engine the report describes; none until start-up
// has created it.
void EstablecerModuloInforme(const TdmQuillane* modulo);

// The state of the system: version, year, screen, engine cursors and
// transaction, each line ending with "\r\n". A value that cannot be read
// ends the text there.
QString cfInformacionSistema();

// The support address of this installation.
QString DireccionSoporte();

// Hands the report to the mail program. When it is refused or cannot be
// handed over, tells the user the address and ends with ESilentAbort.
void EnviarInformeSoporte();
