#pragma once
// The look template record: fonts, colours and sizes every control built by
// the form view takes unless its item asks to ignore the template. One value
// for the whole process; the template component writes it once it has
// loaded, the view only reads it. Colours are $BBGGRR integers.

#include <QString>

struct TRegistroPlantilla {
    bool Activa = false;
    int AltoBotonAyuda = 26;
    int AnchoBotonAyuda = 30;
    QString FuenteNombre = QStringLiteral("Tahoma");
    int FuenteSize = 8;
    int AltoMemo = 46;
    int FuenteColor = 0x000000;
    // Until a template has loaded, the form stands on the light colour its
    // controls are drawn for.
    int ColorFondo = 0xD8E9EC;
};

inline TRegistroPlantilla RegistroPlantilla;
