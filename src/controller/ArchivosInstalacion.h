#pragma once
// Names of the installation's entries. The system record and "Temporales"
// lie in the data folder (cfRutaDatos), the others in the program folder
// (cfRutaAplicacion); in a portable folder the two are one.

#include <QString>

namespace ArchivosInstalacion {

inline const QString FichaDelSistema = QStringLiteral("Ficha del Sistema");  // folder of the system record
inline const QString FichaEnBlanco = QStringLiteral("AddFiles.ZireZuzuz");   // blank-record archive
inline const QString Formulario = QStringLiteral("Quillane.edf");            // form definition
inline const QString Ayuda = QStringLiteral("Quillane2006.hlp");             // help file (optional)
inline const QString Temporales = QStringLiteral("Temporales");              // working folders

}  // namespace ArchivosInstalacion
