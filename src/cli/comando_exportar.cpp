#include "ComandoCli.h"

#include "EsquemaFicha.h"
#include "FichaCli.h"
#include "NxDatabase.h"
#include "NxSqlite.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "atomic_file.h"
#include "errors.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One exported list: its columns in order and its rows.
struct TListaExportada {
    QString nombre;
    QStringList columnas;
    std::vector<QVariantList> filas;
};

// Values as the export shows them: integers, Booleans, dates as
// "YYYY-MM-DD" text and null.
QVariant valorDeColumna(const QVariant& valor, const DefinicionColumna* columna)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    if (columna && columna->tipo == TipoColumna::Booleano)
        return valor.toLongLong() != 0;
    return valor;
}

QVariant valorDeCampo(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(Qt::ISODate);
    return valor;
}

// Every table read directly, with the types of the record's schema.
std::vector<TListaExportada> leerTablas(TdmQuillane& modulo)
{
    QStringList tablas;
    modulo.ObtenerTablas(tablas);
    std::vector<TListaExportada> listas;
    for (const QString& tabla : tablas) {
        const NxResult resultado = modulo.baseDatos().execute(
            QStringLiteral("SELECT * FROM %1").arg(QString::fromStdString(nxQuoteIdentifier(tabla))));
        TListaExportada lista{tabla, resultado.columns, {}};
        std::vector<const DefinicionColumna*> columnas;
        for (const QString& columna : resultado.columns)
            columnas.push_back(buscarColumnaDeFicha(tabla, columna));
        for (const QVariantList& fila : resultado.rows) {
            QVariantList valores;
            for (std::size_t i = 0; i < columnas.size(); ++i)
                valores << valorDeColumna(fila.at(int(i)), columnas[i]);
            lista.filas.push_back(std::move(valores));
        }
        listas.push_back(std::move(lista));
    }
    return listas;
}

// Every query of the data module, loaded as the program loads it.
std::vector<TListaExportada> leerConsultas(TdmQuillane& modulo)
{
    std::vector<TListaExportada> listas;
    for (const auto& [nombre, filas] : LeerConsultasDeLaFicha(modulo)) {
        const TnxMemQuery& consulta = modulo.consulta(nombre);
        TListaExportada lista{nombre, {}, {}};
        for (int i = 0; i < consulta.fieldCount(); ++i)
            lista.columnas << consulta.field(i).name();
        for (const QVariantMap& fila : filas) {
            QVariantList valores;
            for (const QString& columna : lista.columnas)
                valores << valorDeCampo(fila.value(columna));
            lista.filas.push_back(std::move(valores));
        }
        listas.push_back(std::move(lista));
    }
    return listas;
}

QJsonObject comoJson(const std::vector<TListaExportada>& listas)
{
    QJsonObject objeto;
    for (const TListaExportada& lista : listas) {
        QJsonArray filas;
        for (const QVariantList& fila : lista.filas) {
            QJsonObject registro;
            for (int i = 0; i < lista.columnas.size(); ++i)
                registro.insert(lista.columnas[i], QJsonValue::fromVariant(fila.at(i)));
            filas.append(registro);
        }
        objeto.insert(lista.nombre, filas);
    }
    return objeto;
}

QString campoCsv(const QVariant& valor)
{
    if (!valor.isValid())
        return {};
    QString texto = valor.typeId() == QMetaType::Bool ? (valor.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                                      : valor.toString();
    if (texto.contains(QLatin1Char(',')) || texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\n')) ||
        texto.contains(QLatin1Char('\r')))
        texto = QLatin1Char('"') + texto.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return texto;
}

void escribirCsv(const QDir& carpeta, const TListaExportada& lista)
{
    QString texto = lista.columnas.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QVariantList& fila : lista.filas) {
        QStringList campos;
        for (const QVariant& valor : fila)
            campos << campoCsv(valor);
        texto += campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    const QString ruta = carpeta.filePath(lista.nombre + QStringLiteral(".csv"));
    QString razon;
    if (!AtomicFile::writeWhole(ruta, texto.toUtf8(), &razon))
        throw EError(QStringLiteral("No se pudo escribir %1: %2").arg(ruta, razon));
}

struct TOpcionesExportar {
    QString archivo;
    bool csv = false;
    QString salida;
};

TOpcionesExportar leerOpciones(const QStringList& argumentos)
{
    TOpcionesExportar opciones;
    QString formato = QStringLiteral("json");
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (argumento == QLatin1String("--formato") || argumento == QLatin1String("--salida")) {
            if (i + 1 >= argumentos.size())
                throw EUsoIncorrecto(QStringLiteral("exportar: falta el valor de %1.").arg(argumento));
            (argumento == QLatin1String("--formato") ? formato : opciones.salida) = argumentos[++i];
        } else if (argumento.startsWith(QLatin1String("--")) || !opciones.archivo.isEmpty()) {
            throw EUsoIncorrecto(QStringLiteral("exportar: argumento no válido: %1").arg(argumento));
        } else {
            opciones.archivo = argumento;
        }
    }
    if (opciones.archivo.isEmpty())
        throw EUsoIncorrecto(QStringLiteral("exportar necesita el archivo de la ficha."));
    if (formato != QLatin1String("json") && formato != QLatin1String("csv"))
        throw EUsoIncorrecto(QStringLiteral("exportar: formato desconocido: %1 (json o csv).").arg(formato));
    opciones.csv = formato == QLatin1String("csv");
    if (opciones.csv && opciones.salida.isEmpty())
        throw EUsoIncorrecto(QStringLiteral("exportar: el formato csv necesita --salida CARPETA."));
    if (!opciones.csv && !opciones.salida.isEmpty())
        throw EUsoIncorrecto(QStringLiteral("exportar: --salida solo se usa con --formato csv."));
    return opciones;
}

}  // namespace

TComandoCli ComandoExportar()
{
    return {QStringLiteral("exportar"), QStringLiteral("<archivo.ql06> [--formato json|csv] [--salida CARPETA]"),
            QStringLiteral("Exporta las tablas y las consultas de la ficha."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TOpcionesExportar opciones = leerOpciones(argumentos);
                const TFichaExtraida ficha(opciones.archivo);
                TdmQuillane modulo;
                modulo.Conectar(ficha.Carpeta());
                const std::vector<TListaExportada> tablas = leerTablas(modulo);
                const std::vector<TListaExportada> consultas = leerConsultas(modulo);
                modulo.Desconectar();

                if (!opciones.csv) {
                    const QJsonObject documento{{QStringLiteral("tablas"), comoJson(tablas)},
                                                {QStringLiteral("consultas"), comoJson(consultas)}};
                    consola.salida << QString::fromUtf8(QJsonDocument(documento).toJson(QJsonDocument::Indented));
                    return SalidaTerminada;
                }
                const QDir carpeta(opciones.salida);
                if (!QDir().mkpath(carpeta.absolutePath()))
                    throw EError(QStringLiteral("No se pudo crear la carpeta %1").arg(opciones.salida));
                for (const auto* listas : {&tablas, &consultas})
                    for (const TListaExportada& lista : *listas)
                        escribirCsv(carpeta, lista);
                consola.salida << QStringLiteral("Exportadas %1 tablas y %2 consultas en %3\n")
                                      .arg(tablas.size())
                                      .arg(consultas.size())
                                      .arg(opciones.salida);
                return SalidaTerminada;
            }};
}
