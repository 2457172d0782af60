#pragma once
// Definitions and records for the analysis tests: item and point lines, a
// small record with one teacher, and the analysis run over both.

#include "TArbolCamposFaltantes.h"
#include "formulario_prueba.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace analisis_prueba {

// A required item (Requerido 1) bound to a field.
inline QStringList Requerido(int tipo, const QString& tabla, const QString& campo, const QString& descripcion,
                             int articulo = 1, int plural = 0, QMap<QString, QString> extra = {})
{
    extra.insert({{"Tabla", tabla}, {"Campo", campo}, {"Requerido", "1"}, {"Descripcion", descripcion},
                  {"Articulo", QString::number(articulo)}, {"Plural", QString::number(plural)},
                  {"Nombre", campo.isEmpty() ? QStringLiteral("item") : campo}});
    return prueba::Item(tipo, extra);
}

// A point (or sub-point) with its items; `puntos` are its sub-points.
inline QStringList Punto(const QString& nombre, const QStringList& items, bool visible = true,
                         const QString& titulo = {}, const QStringList& subPuntos = {})
{
    QStringList lineas{QStringLiteral("<Punto Nombre=\"%1\" Resumen=\"%1\" Titulo=\"%2\" Detalle=\"\" "
                                      "FondoEstatico=\"0\" Visible=\"%3\" SiempreActivado=\"0\">")
                           .arg(nombre, titulo.isEmpty() ? nombre : titulo)
                           .arg(visible ? 1 : 0)};
    lineas << items << subPuntos << QStringLiteral("</Punto>");
    return lineas;
}

}  // namespace analisis_prueba
