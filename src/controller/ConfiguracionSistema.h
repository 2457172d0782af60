#pragma once
// The entries of the per-user settings store, each with its section, name
// and the default a missing entry reads as.

#include "FControlador.h"
#include "settings_store.h"

#include <QString>
#include <type_traits>

namespace ConfiguracionSistema {

// Where the store lives: organisation, application and the group that holds
// every section.
inline const QString Organizacion = QStringLiteral("sisTRELUX");
inline const QString Aplicacion = QStringLiteral("Quillane");
inline const QString Grupo = QStringLiteral("ZireZuzuz");

inline const QString SeccionGeneral = QStringLiteral("General");
inline const QString SeccionVentanaPrincipal = QStringLiteral("VentanaPrincipal");
inline const QString SeccionFormulario = QStringLiteral("Formulario");
inline const QString SeccionAyudaRapida = QStringLiteral("AyudaRapida");

}  // namespace ConfiguracionSistema

// One entry of the store. Colours are integers laid out as $BBGGRR (red in
// the low byte).
template <typename T>
struct TEntradaConfiguracion {
    QString Seccion;
    QString Nombre;
    T PorDefecto;

    T Leer(const SettingsStore& almacen) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return almacen.readBool(Seccion, Nombre, PorDefecto);
        else if constexpr (std::is_same_v<T, int>)
            return almacen.readInteger(Seccion, Nombre, PorDefecto);
        else
            return almacen.readText(Seccion, Nombre, PorDefecto);
    }

    bool Escribir(SettingsStore& almacen, const T& valor) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return almacen.writeBool(Seccion, Nombre, valor);
        else if constexpr (std::is_same_v<T, int>)
            return almacen.writeInteger(Seccion, Nombre, valor);
        else
            return almacen.writeText(Seccion, Nombre, valor);
    }
};

using TEntradaLogica = TEntradaConfiguracion<bool>;
using TEntradaEntera = TEntradaConfiguracion<int>;
using TEntradaTexto = TEntradaConfiguracion<QString>;

namespace ConfiguracionSistema {

// First use of this build: "PrimerUso" followed by the build number.
inline const TEntradaLogica PrimerUsoCompilacion{SeccionGeneral,
                                                 QStringLiteral("PrimerUso%1").arg(kCompilacionSistema), true};
// First use of the program at all (cleared by the conversion wizard).
inline const TEntradaLogica PrimerUso{SeccionGeneral, QStringLiteral("PrimerUso"), true};

// Shown and stored by the options window only.
inline const TEntradaLogica RecordarPosicion{SeccionGeneral, QStringLiteral("VP_RecordarPosicion"), false};
inline const TEntradaLogica RecordarMenu{SeccionGeneral, QStringLiteral("VP_RecordarMenu"), false};
inline const TEntradaLogica Transparencias{SeccionGeneral, QStringLiteral("Transparencias"), false};
inline const TEntradaEntera EstiloVisual{SeccionGeneral, QStringLiteral("E_EstiloVisual"), 4};  // 0..4
inline const TEntradaEntera Fondo1{SeccionVentanaPrincipal, QStringLiteral("E_Fondo1"), 14215660};  // RGB 236,233,216
inline const TEntradaEntera Fondo2{SeccionVentanaPrincipal, QStringLiteral("E_Fondo2"), 12771042};  // RGB 226,222,194

// The look of the form.
inline const TEntradaTexto FormularioFuente{SeccionFormulario, QStringLiteral("Fuente"), QStringLiteral("Tahoma")};
inline const TEntradaEntera FormularioFuenteSize{SeccionFormulario, QStringLiteral("FuenteSize"), 8};
// Meant as the desktop's window-text colour. The controller links no GUI
// code and cannot ask the desktop, so the default is black (0), the
// window-text colour of every usual theme; the main window may substitute
// the palette's colour while the entry is missing.
inline const TEntradaEntera FormularioFuenteColor{SeccionFormulario, QStringLiteral("FuenteColor"), 0};
inline const TEntradaEntera FormularioFondo{SeccionFormulario, QStringLiteral("Fondo"), 14215660};  // RGB 236,233,216
inline const TEntradaEntera FormularioAlturaCuadro{SeccionFormulario, QStringLiteral("AlturaCuadro"), 46};  // pixels

// Whether the quick-help tip of that name is still shown.
inline TEntradaLogica MostrarAyudaRapida(const QString& consejo)
{
    return {SeccionAyudaRapida, QStringLiteral("Mostrar") + consejo, true};
}

}  // namespace ConfiguracionSistema
