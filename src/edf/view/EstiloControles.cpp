#include "EstiloControles.h"

#include "RegistroPlantilla.h"
#include "color_bgr.h"
#include "edfModelo.h"

#include <QFontInfo>
#include <QWidget>

QFont FuenteDeItem(TItemPuntoComponente& item, QColor* color, bool siemprePlantilla)
{
    auto* hoja = dynamic_cast<IItemPuntoHojaPropiedades*>(&item);
    QFont fuente;
    QColor texto = Qt::black;
    if (RegistroPlantilla.Activa && (siemprePlantilla || !(hoja && hoja->IgnorarPlantilla()))) {
        fuente.setFamily(RegistroPlantilla.FuenteNombre);
        fuente.setPointSize(RegistroPlantilla.FuenteSize > 0 ? RegistroPlantilla.FuenteSize : 8);
        texto = colorFromBgr(RegistroPlantilla.FuenteColor);
    } else {
        fuente.setFamily(hoja && !hoja->Fuente().isEmpty() ? hoja->Fuente() : QStringLiteral("Tahoma"));
        fuente.setPointSize(hoja && hoja->FuenteSize() > 0 ? hoja->FuenteSize() : 8);
    }
    if (hoja) {
        fuente.setBold(hoja->Negrita());
        fuente.setItalic(hoja->Italica());
        fuente.setUnderline(hoja->Subrayado());
    }
    if (color)
        *color = texto;
    return fuente;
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
    p.setColor(QPalette::Active, QPalette::Base, base);
    p.setColor(QPalette::Inactive, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Base, deshabilitado);
    p.setColor(QPalette::Text, Qt::black);
    control.setPalette(p);
    control.setProperty("edfColor", base);
}

QString NombreAccesible(TItemPuntoComponente& item)
{
    auto* hoja = dynamic_cast<IItemPuntoHojaPropiedades*>(&item);
    if (hoja && !hoja->Descripcion().isEmpty() && hoja->Descripcion() != hoja->Tabla())
        return hoja->Descripcion();
    auto limpiar = [](QString titulo) {
        if (titulo.startsWith(u'%'))
            titulo.remove(0, 1);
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
    return QFontInfo(fuente).pixelSize();
}
