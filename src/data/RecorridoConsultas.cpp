#include "RecorridoConsultas.h"

#include "NxDatabase.h"
#include "NxTextPool.h"
#include "SentenciasSQL.h"
#include "TnxMemQuery.h"
#include "errors.h"

#include <QRegularExpression>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The read statement of a query as it loads it for one row of its master.
struct TLectura {
    QString texto;
    QVariantMap parametros;
};

// A master row's field value by field name; nullopt when the master is empty.
using TFilaMaestra = std::optional<QVector<QVariant>>;

TnxMemQuery* maestroDe(const TnxMemQuery& consulta)
{
    if (!consulta.masterSource() || !consulta.ActivarMaestro())
        return nullptr;
    auto* maestro = qobject_cast<TnxMemQuery*>(consulta.masterSource()->dataset());
    if (!maestro)
        throw EDatabaseError(
            QStringLiteral("%1: la fuente de datos maestra no es una consulta.").arg(consulta.objectName()));
    return maestro;
}

// The master fields that fill the statement's parameters, in parameter order
// (as the query binds them when it loads).
QStringList camposMaestros(const TnxMemQuery& consulta, const QStringList& parametros)
{
    if (parametros.size() == 1)
        return {consulta.masterFields()};
    const QString texto = consulta.masterFields();
    const int separador = texto.indexOf(u';');
    const QStringList campos =
        separador < 0 ? QStringList{texto} : QStringList{texto.left(separador), texto.mid(separador + 1)};
    QStringList nombres;
    for (int i = 0; i < parametros.size() && i < campos.size(); ++i)
        nombres << campos[i].trimmed();
    return nombres;
}

// The statement text without master, or with the master filter dropped
// when the master link is off.
QString textoSinMaestro(const TnxMemQuery& consulta)
{
    QStringList lineas = const_cast<TnxMemQuery&>(consulta).SQL();
    if (!consulta.ActivarMaestro()) {
        const int ultima = SentenciasSQL::ultimaLinea(lineas);
        if (ultima >= 1 && lineas[ultima].contains(u':'))
            lineas = lineas.mid(0, ultima - 1);
    }
    return lineas.join(u'\n');
}

// The result column of each field of the query (-1: none, a computed field
// or one the statement does not give).
std::vector<int> columnasDeCampos(const TnxMemQuery& consulta, const QStringList& columnas)
{
    std::vector<int> mapa(static_cast<std::size_t>(consulta.fieldCount()), -1);
    for (int i = 0; i < consulta.fieldCount(); ++i) {
        const Field& campo = consulta.field(i);
        if (campo.isComputed())
            continue;
        for (int c = 0; c < columnas.size(); ++c) {
            if (columnas[c].compare(campo.name(), Qt::CaseInsensitive) == 0) {
                mapa[static_cast<std::size_t>(i)] = c;
                break;
            }
        }
    }
    return mapa;
}

// Turns result rows into field values the way the query loads them.
class TConversorFilas {
public:
    explicit TConversorFilas(const TnxMemQuery& consulta) : consulta_(consulta) {}

    const QVector<QVariant>& convertir(const NxRow& fila, const std::vector<int>& mapa)
    {
        valores_.resize(consulta_.fieldCount());
        textos_.resize(std::size_t(fila.columnCount()));
        for (int i = 0; i < consulta_.fieldCount(); ++i) {
            const int columna = mapa[static_cast<std::size_t>(i)];
            valores_[i] = columna < 0 ? QVariant()
                                      : TnxMemQuery::valorDeCelda(consulta_.field(i), fila.cell(columna),
                                                                  textos_[std::size_t(columna)]);
        }
        return valores_;
    }

private:
    const TnxMemQuery& consulta_;
    QVector<QVariant> valores_;
    std::vector<NxTextPool> textos_;
};

// The walk hands over result rows; a walk of field values converts them.
TAlLeerCeldas enValores(const TnxMemQuery& consulta, const TAlLeerFila& alLeerFila)
{
    auto conversor = std::make_shared<TConversorFilas>(consulta);
    return [conversor, &alLeerFila](const NxRow& fila, const std::vector<int>& mapa) {
        alLeerFila(conversor->convertir(fila, mapa));
    };
}

void leerFilas(TnxMemQuery& consulta, const TLectura& lectura, const TAlLeerCeldas& alLeerFila)
{
    if (!consulta.Database())
        throw EDatabaseError(QStringLiteral("%1: no tiene asignada una base de datos.").arg(consulta.objectName()));
    std::vector<int> mapa;
    consulta.Database()->forEachRow(
        lectura.texto, lectura.parametros,
        [&](const NxColumns& columnas) { mapa = columnasDeCampos(consulta, columnas.names()); },
        [&](const NxRow& fila) { alLeerFila(fila, mapa); });
}

// The parameter values a master row gives the detail's statement.
QVector<QVariant> valoresDeParametros(const TnxMemQuery& maestro, const QStringList& campos,
                                      const TFilaMaestra& fila)
{
    QVector<QVariant> valores;
    for (const QString& campo : campos) {
        QVariant valor;
        if (fila) {
            const Field& definido = maestro.fieldByName(campo);
            valor = (*fila)[definido.index()];
        }
        // A master without a key (an empty master) loads no rows.
        valores << (valor.isNull() ? QVariant(qlonglong(0)) : SentenciasSQL::valorParaMotor(valor));
    }
    return valores;
}

TLectura lecturaCon(const TnxMemQuery& consulta, const QStringList& parametros, const QVector<QVariant>& valores)
{
    TLectura lectura{const_cast<TnxMemQuery&>(consulta).SQL().join(u'\n'), {}};
    for (int i = 0; i < parametros.size(); ++i)
        lectura.parametros[parametros[i]] = i < valores.size() ? valores[i] : QVariant(qlonglong(0));
    return lectura;
}

void recorrerCargada(TnxMemQuery& consulta, const TAlLeerCeldas& alLeerFila);

// The first row a query shows once loaded.
TFilaMaestra primeraFila(TnxMemQuery& consulta)
{
    TFilaMaestra primera;
    const TAlLeerFila guardar = [&](const QVector<QVariant>& valores) {
        if (!primera)
            primera = valores;
    };
    recorrerCargada(consulta, enValores(consulta, guardar));
    return primera;
}

// The rows a query holds once loaded: those of its master's first row.
void recorrerCargada(TnxMemQuery& consulta, const TAlLeerCeldas& alLeerFila)
{
    TnxMemQuery* maestro = maestroDe(consulta);
    if (!maestro) {
        leerFilas(consulta, {textoSinMaestro(consulta), {}}, alLeerFila);
        return;
    }
    const QStringList parametros = SentenciasSQL::parametros(consulta.SQL().join(u'\n'));
    const QVector<QVariant> valores =
        valoresDeParametros(*maestro, camposMaestros(consulta, parametros), primeraFila(*maestro));
    leerFilas(consulta, lecturaCon(consulta, parametros, valores), alLeerFila);
}

// ---------------------------------------------------------------- one pass

// A detail read in one pass: its master condition made true for every key,
// the master key as an extra column, rows ordered by that key and, within
// a key, as one execution for that key gives them (the base table's order).
struct TLecturaDeUnaPasada {
    QString texto;
};

std::optional<TLecturaDeUnaPasada> lecturaDeUnaPasada(const TnxMemQuery& consulta, const QString& parametro)
{
    QStringList lineas = const_cast<TnxMemQuery&>(consulta).SQL();
    const int ultima = SentenciasSQL::ultimaLinea(lineas);
    if (ultima < 0)
        return std::nullopt;
    lineas = lineas.mid(0, ultima + 1);
    static const QRegularExpression condicion(QStringLiteral(R"(^\s*\(\s*([A-Za-z_][\w.]*)\s*=\s*:(\w+)\s*\)\s*;?\s*$)"));
    const QRegularExpressionMatch filtro = condicion.match(lineas[ultima]);
    if (!filtro.hasMatch() || filtro.captured(2).compare(parametro, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The key is used by the filter alone (not by a column's sub-query).
    if (!SentenciasSQL::parametros(lineas.mid(0, ultima).join(u'\n')).isEmpty())
        return std::nullopt;
    const int from = int(lineas.indexOf(QStringLiteral("FROM")));
    const int select = int(lineas.indexOf(QStringLiteral("SELECT")));
    const int where = int(lineas.lastIndexOf(QStringLiteral("WHERE")));
    if (select != 0 || from < 2 || from + 1 >= where || where + 1 > ultima)
        return std::nullopt;
    for (const QString& linea : lineas) {
        if (linea.contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive) ||
            linea.contains(QStringLiteral("GROUP BY"), Qt::CaseInsensitive) ||
            linea.contains(QStringLiteral("LIMIT"), Qt::CaseInsensitive) ||
            linea.contains(QStringLiteral("DISTINCT"), Qt::CaseInsensitive) ||
            linea.contains(QStringLiteral("UNION"), Qt::CaseInsensitive))
            return std::nullopt;
    }
    // Only outer joins: the base table drives the join, so the rows of one
    // key come in its order whatever plan the engine picks.
    for (int i = from + 2; i < where; ++i) {
        if (!lineas[i].startsWith(QStringLiteral("LEFT OUTER JOIN "), Qt::CaseInsensitive) &&
            !lineas[i].startsWith(QStringLiteral("LEFT JOIN "), Qt::CaseInsensitive))
            return std::nullopt;
    }
    // "Tabla Alias" or "Tabla": the base table whose order a key keeps.
    const QStringList base = lineas[from + 1].simplified().split(u' ');
    if (base.isEmpty() || base.size() > 2)
        return std::nullopt;
    const QString expresion = filtro.captured(1);
    lineas[from - 1] += u',';
    lineas.insert(from, expresion + QStringLiteral(" AS NxClaveMaestra"));
    lineas[ultima + 1] = QStringLiteral("(%1 = %1)").arg(expresion);
    lineas << QStringLiteral("ORDER BY %1, %2.rowid").arg(expresion, base.last());
    return TLecturaDeUnaPasada{lineas.join(u'\n')};
}

// Keys that can be merged with a pass ordered by key: integers, ascending,
// none repeated.
bool clavesAscendentes(const std::vector<QVector<QVariant>>& claves)
{
    qint64 anterior = 0;
    for (std::size_t i = 0; i < claves.size(); ++i) {
        const QVariant& clave = claves[i].front();
        if (clave.typeId() != QMetaType::LongLong && clave.typeId() != QMetaType::Int)
            return false;
        const qint64 valor = clave.toLongLong();
        if (i > 0 && valor <= anterior)
            return false;
        anterior = valor;
    }
    return true;
}

void leerEnUnaPasada(TnxMemQuery& consulta, const TLecturaDeUnaPasada& lectura,
                     const std::vector<QVector<QVariant>>& claves, const TAlLeerCeldas& alLeerFila)
{
    std::vector<int> mapa;
    int columnaClave = -1;
    std::size_t siguiente = 0;
    consulta.Database()->forEachRow(
        lectura.texto, {},
        [&](const NxColumns& columnas) {
            const QStringList nombres = columnas.names();
            mapa = columnasDeCampos(consulta, nombres);
            columnaClave = int(nombres.lastIndexOf(QStringLiteral("NxClaveMaestra")));
        },
        [&](const NxRow& fila) {
            const NxCell celda = fila.cell(columnaClave);
            if (celda.type != SQLITE_INTEGER)
                return;
            while (siguiente < claves.size() && claves[siguiente].front().toLongLong() < celda.integer)
                ++siguiente;
            if (siguiente < claves.size() && claves[siguiente].front().toLongLong() == celda.integer)
                alLeerFila(fila, mapa);
        });
}

}  // namespace

void RecorrerConsultaCeldas(TnxMemQuery& consulta, const TAlLeerCeldas& alLeerFila)
{
    TnxMemQuery* maestro = maestroDe(consulta);
    if (!maestro) {
        recorrerCargada(consulta, alLeerFila);
        return;
    }
    // The parameter values of every master row: all the walk keeps.
    const QStringList parametros = SentenciasSQL::parametros(consulta.SQL().join(u'\n'));
    const QStringList campos = camposMaestros(consulta, parametros);
    std::vector<QVector<QVariant>> claves;
    const TAlLeerFila guardarClave = [&](const QVector<QVariant>& fila) {
        claves.push_back(valoresDeParametros(*maestro, campos, fila));
    };
    recorrerCargada(*maestro, enValores(*maestro, guardarClave));

    if (claves.size() > 1 && parametros.size() == 1 && clavesAscendentes(claves)) {
        if (const auto unaPasada = lecturaDeUnaPasada(consulta, parametros.front())) {
            leerEnUnaPasada(consulta, *unaPasada, claves, alLeerFila);
            return;
        }
    }
    // Otherwise one execution per master row, of one prepared statement.
    for (const QVector<QVariant>& valores : claves)
        leerFilas(consulta, lecturaCon(consulta, parametros, valores), alLeerFila);
}

void RecorrerConsulta(TnxMemQuery& consulta, const TAlLeerFila& alLeerFila)
{
    RecorrerConsultaCeldas(consulta, enValores(consulta, alLeerFila));
}
