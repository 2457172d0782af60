/*
 * Finds catalog queries by data source name and checks their fields, ignoring case, and strips
 * cell prefixes.
 */
#include "FuentesDatos.h"

const DefinicionConsulta* BuscarFuenteDatos(const QString& nombre)
{
    for (const DefinicionConsulta& consulta : catalogoConsultas())
        if (consulta.fuenteDatos.compare(nombre, Qt::CaseInsensitive) == 0)
            return &consulta;
    return nullptr;
}

bool TieneCampo(const DefinicionConsulta& consulta, const QString& campo)
{
    return consulta.campo(campo) != nullptr;
}

QString CampoDeCelda(const QString& entrada)
{
    const qsizetype prefijo = entrada.indexOf(QLatin1Char('$'));
    // "calc$Total" gives "Total"; an entry with no '$' comes back unchanged.
    return prefijo < 0 ? entrada : entrada.mid(prefijo + 1);
}
