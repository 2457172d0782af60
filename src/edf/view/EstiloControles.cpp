/*
 * Turns an item's leaf properties, or the active template, into a font and a text colour. It gives
 * controls fonts, palette colours and accessible names only when these differ from what the
 * control already has. Fuente caches the last font it built, so consecutive items with equal
 * properties reuse it. NombreAccesible takes a name from the description, then from the enclosing
 * titled composite, then from the preceding title sibling, and finally from the field.
 */
#include "EstiloControles.h"

#include "RegistroPlantilla.h"
#include "TMarcasControl.h"
#include "color_bgr.h"
#include "edfModelo.h"
#include "widget_font_family.h"

#include <QFontInfo>
#include <QWidget>

namespace {

// What a font is made of; a form's items nearly all share one.
struct DatosFuente {
    QString familia;
    int puntos = 0;
    bool negrita = false, italica = false, subrayada = false;
    bool operator==(const DatosFuente&) const = default;
};

QFont Fuente(const DatosFuente& datos)
{
    // The last font made serves the next item that asks for the same one.
    static DatosFuente ultimos;
    static QFont ultima;
    // Checking ultimos.puntos == 0 forces a build on the first call, while the cache still holds
    // default data. FuenteDeHoja never asks for 0 points, so later calls reuse the cache.
    if (datos != ultimos || ultimos.puntos == 0) {
        QFont fuente;
        fuente.setFamily(installedFontFamily(datos.familia));
        fuente.setPointSize(datos.puntos);
        fuente.setBold(datos.negrita);
        fuente.setItalic(datos.italica);
        fuente.setUnderline(datos.subrayada);
        ultimos = datos;
        ultima = fuente;
    }
    return ultima;
}

}  // namespace

QFont FuenteDeItem(TItemPuntoComponente& item, QColor* color, bool siemprePlantilla)
{
    return FuenteDeHoja(item.PropiedadesHoja(), color, siemprePlantilla);
}

QFont FuenteDeHoja(IItemPuntoHojaPropiedades* hoja, QColor* color, bool siemprePlantilla)
{
    DatosFuente datos;
    QColor texto = Qt::black;
    // The template applies while it is active unless the leaf asks to ignore it, and
    // siemprePlantilla overrides that request. Without a leaf, the font is Tahoma at 8 points with
    // black text.
    if (RegistroPlantilla.Activa && (siemprePlantilla || !(hoja && hoja->IgnorarPlantilla()))) {
        datos.familia = RegistroPlantilla.FuenteNombre;
        datos.puntos = RegistroPlantilla.FuenteSize > 0 ? RegistroPlantilla.FuenteSize : 8;
        texto = colorFromBgr(RegistroPlantilla.FuenteColor);
    } else {
        datos.familia = hoja && !hoja->Fuente().isEmpty() ? hoja->Fuente() : QStringLiteral("Tahoma");
        datos.puntos = hoja && hoja->FuenteSize() > 0 ? hoja->FuenteSize() : 8;
    }
    // Bold, italic and underline always come from the leaf, even when the template applies.
    if (hoja) {
        datos.negrita = hoja->Negrita();
        datos.italica = hoja->Italica();
        datos.subrayada = hoja->Subrayado();
    }
    if (color)
        *color = texto;
    return Fuente(datos);
}

void PonerFuente(QWidget& control, const QFont& fuente)
{
    if (control.font() != fuente)
        control.setFont(fuente);
}

void PonerColor(QWidget& control, QPalette::ColorRole rol, const QColor& color)
{
    QPalette p = control.palette();
    p.setColor(rol, color);
    if (p != control.palette())
        control.setPalette(p);
}

void PonerNombreAccesible(QWidget& control, const QString& nombre)
{
    if (control.accessibleName() != nombre)
        control.setAccessibleName(nombre);
}

void ColorearControl(QWidget& control, const QColor& base, const QColor& deshabilitado)
{
    QPalette p = control.palette();
    // The active and inactive groups share the base colour so it stays the same when the window
    // loses focus; the text colour is set for all groups.
    p.setColor(QPalette::Active, QPalette::Base, base);
    p.setColor(QPalette::Inactive, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Base, deshabilitado);
    p.setColor(QPalette::Text, Qt::black);
    if (p != control.palette())
        control.setPalette(p);
    // The base colour is also recorded in the control's marks, whether or not the palette changed.
    MarcasPara(&control).color = base;
}

QColor ColorBaseDeshabilitada()
{
    return colorFromBgr(0xD8E9EC);
}

QString NombreAccesible(TItemPuntoComponente& item)
{
    auto* hoja = item.PropiedadesHoja();
    // A Descripcion that equals the table name is not taken as a name.
    if (hoja && !hoja->Descripcion().isEmpty() && hoja->Descripcion() != hoja->Tabla())
        return hoja->Descripcion();
    auto limpiar = [](QString titulo) {
        if (titulo.startsWith(u'%'))
            titulo.remove(0, 1);
        // A leading % and every & are removed and whitespace is collapsed: "%&Nombre  del alumno"
        // gives "Nombre del alumno".
        return titulo.remove(u'&').simplified();
    };
    const PCompuesto padre = item.Padre();
    if (auto* compuesto = dynamic_cast<TTituloCompuesto*>(padre.get()); compuesto && !compuesto->Titulo().isEmpty())
        return limpiar(compuesto->Titulo());
    if (auto* titulo = dynamic_cast<THojaTitulo*>(HermanoAnterior(item).get()))
        return limpiar(titulo->Titulo());
    return hoja ? hoja->Campo() : QString();
}

int AltoPixelesFuente(const QFont& fuente)
{
    // The size is read from the font actually matched, so a font set in points gets its pixel
    // height from the system.
    return QFontInfo(fuente).pixelSize();
}
