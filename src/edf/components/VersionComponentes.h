#pragma once
// The version text every form component reports; assigning it is accepted
// and ignored.

#include <QString>

inline const QString kVersionComponentes = QStringLiteral("2.7 (Requeridos)");
