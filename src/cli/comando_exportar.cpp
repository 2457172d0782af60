/*
 * Exports a record file's queries and then its tables, either as JSON on the program's output or
 * as CSV files in a folder. The options choose the writer, and the record is extracted and
 * connected. The rows of each query and each table are converted value by value by one reused
 * TFilaExportada. Each row goes to the writer between iniciarLista and terminarLista, inside one
 * section per kind. Text values are views into the engine's bytes or the row's own buffers, not
 * copies, so the writer must use each row before the next one is filled.
 */
#include "ComandoCli.h"

#include "EscritorExportacion.h"
#include "EsquemaFicha.h"
#include "FichaCli.h"
#include "NxDatabase.h"
#include "NxSqlite.h"
#include "NxTextPool.h"
#include "RecorridoConsultas.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "errors.h"

#include <QDate>
#include <QDir>
#include <QStringDecoder>
#include <algorithm>
#include <memory>

namespace {

// The values of one row as the export writes them, with the bytes of its
// texts kept until the row is written.
class TFilaExportada {
public:
    // Sets the row width: every value is reset and one text buffer is kept per column. It must
    // come before the desde methods, which index by column without bounds checks.
    void reiniciar(std::size_t columnas)
    {
        valores_.assign(columnas, {});
        textos_.resize(columnas);
    }
    std::vector<TValorExportado>& valores() { return valores_; }

    // A value of a table column: Booleans as true/false, texts as stored.
    void desdeCelda(std::size_t i, const NxCell& celda, bool booleano)
    {
        TValorExportado& valor = valores_[i];
        switch (celda.type) {
        case SQLITE_NULL: valor.clase = TValorExportado::Nulo; return;
        case SQLITE_INTEGER:
            valor.clase = booleano ? TValorExportado::Logico : TValorExportado::Entero;
            // In a Boolean column any nonzero integer becomes 1. Other columns keep the integer.
            valor.entero = booleano ? celda.integer != 0 : celda.integer;
            return;
        case SQLITE_FLOAT:
            valor.clase = booleano ? TValorExportado::Logico : TValorExportado::Real;
            // A float in a Boolean column is true when its truncation is nonzero, so 0.7 gives
            // false and 1.5 gives true. entero is filled even for Real values.
            valor.entero = qint64(celda.real) != 0;
            valor.real = celda.real;
            return;
        default:
            if (booleano) {
                valor.clase = TValorExportado::Logico;
                // Boolean text is parsed as a whole number. Text that does not parse, such as
                // "yes" or "1.0", gives 0 and so false.
                valor.entero = QString::fromUtf8(celda.bytes.data(), qsizetype(celda.bytes.size())).toLongLong() != 0;
                return;
            }
            valor.clase = TValorExportado::Texto;
            // Text and blob cells alike are exported as their raw bytes in text form.
            valor.texto = celda.bytes;
        }
    }

    // A value of a query's field: dates as "YYYY-MM-DD" text.
    void desdeCampo(std::size_t i, const QVariant& campo)
    {
        TValorExportado& valor = valores_[i];
        // The value is reset first, so a null or invalid field leaves a default-constructed value.
        valor = {};
        if (campo.isNull() || !campo.isValid())
            return;
        switch (campo.typeId()) {
        case QMetaType::Bool:
            valor.clase = TValorExportado::Logico;
            valor.entero = campo.toBool();
            return;
        case QMetaType::Int:
        case QMetaType::LongLong:
            valor.clase = TValorExportado::Entero;
            valor.entero = campo.toLongLong();
            return;
        case QMetaType::Double:
            valor.clase = TValorExportado::Real;
            valor.real = campo.toDouble();
            return;
        case QMetaType::QDate:
            // The UTF-8 bytes stay in this column's buffer, so the view set below is valid until
            // this column is filled again.
            textos_[i] = campo.toDate().toString(Qt::ISODate).toUtf8();
            break;
        default:
            // Any other type, including unsigned integers, is written in its string form.
            textos_[i] = campo.toString().toUtf8();
        }
        valor.clase = TValorExportado::Texto;
        valor.texto = std::string_view(textos_[i].constData(), std::size_t(textos_[i].size()));
    }

    // A query's field from its cell: texts, whole numbers, Booleans and
    // empty values straight from the engine's bytes, the rest (dates,
    // conversions) as the query would load them.
    void desdeCeldaDeCampo(std::size_t i, const Field& campo, const NxCell& celda, NxTextPool& textos)
    {
        TValorExportado& valor = valores_[i];
        valor = {};
        if (celda.type == SQLITE_NULL)
            return;
        // The fast paths apply only when the stored type matches the field type exactly. For
        // example, a text cell in an Integer field falls through to the query's own conversion.
        if (celda.type == SQLITE_TEXT && campo.type() == FieldType::Text) {
            valor.clase = TValorExportado::Texto;
            valor.texto = celda.bytes;
            return;
        }
        if (celda.type == SQLITE_INTEGER && campo.type() == FieldType::Integer) {
            valor.clase = TValorExportado::Entero;
            valor.entero = celda.integer;
            return;
        }
        if (celda.type == SQLITE_INTEGER && campo.type() == FieldType::Boolean) {
            valor.clase = TValorExportado::Logico;
            valor.entero = celda.integer != 0;
            return;
        }
        // Anything else is converted as the query would load it and then exported like any query
        // field.
        desdeCampo(i, TnxMemQuery::valorDeCelda(campo, celda, textos));
    }

private:
    std::vector<TValorExportado> valores_;
    // Holds one UTF-8 buffer per column; these own the bytes that converted texts point to.
    std::vector<QByteArray> textos_;
};

// Every table of the record, straight from its file, in name order.
void exportarTablas(TdmQuillane& modulo, TEscritorExportacion& escritor)
{
    QStringList tablas;
    modulo.ObtenerTablas(tablas);
    // QString ordering compares UTF-16 code units, so uppercase table names sort before lowercase
    // ones.
    std::sort(tablas.begin(), tablas.end());
    TFilaExportada fila;
    for (const QString& tabla : tablas) {
        // The row callback reads as many columns as this holds, so it depends on the header
        // callback having filled it first.
        std::vector<bool> booleanos;
        modulo.baseDatos().forEachRow(
            QStringLiteral("SELECT * FROM %1").arg(QString::fromStdString(nxQuoteIdentifier(tabla))), {},
            [&](const NxColumns& resultado) {
                const QStringList columnas = resultado.names();
                for (const QString& columna : columnas) {
                    const DefinicionColumna* definicion = buscarColumnaDeFicha(tabla, columna);
                    // A column counts as Boolean only when the record's schema defines it so.
                    // Columns missing from the schema export as their stored type.
                    booleanos.push_back(definicion && definicion->tipo == TipoColumna::Booleano);
                }
                escritor.iniciarLista(tabla, columnas);
                fila.reiniciar(booleanos.size());
            },
            [&](const NxRow& celdas) {
                for (std::size_t i = 0; i < booleanos.size(); ++i)
                    fila.desdeCelda(i, celdas.cell(int(i)), booleanos[i]);
                escritor.escribirFila(fila.valores());
            });
        escritor.terminarLista();
    }
}

// Every query of the data module, in name order, with the rows it shows
// (a detail: those of every row of its master).
void exportarConsultas(TdmQuillane& modulo, TEscritorExportacion& escritor)
{
    // Queries are sorted by objectName, which is also the name of their list in the output.
    std::vector<TnxMemQuery*> consultas = modulo.consultas();
    std::sort(consultas.begin(), consultas.end(),
              [](const TnxMemQuery* a, const TnxMemQuery* b) { return a->objectName() < b->objectName(); });
    TFilaExportada fila;
    for (TnxMemQuery* consulta : consultas) {
        QStringList columnas;
        for (int i = 0; i < consulta->fieldCount(); ++i)
            columnas << consulta->field(i).name();
        escritor.iniciarLista(consulta->objectName(), columnas);
        const std::size_t campos = std::size_t(columnas.size());
        fila.reiniciar(campos);
        // One text pool per field, reused across all the rows of this query.
        std::vector<NxTextPool> textos(campos);
        RecorrerConsultaCeldas(*consulta, [&](const NxRow& resultado, const std::vector<int>& columnaDe) {
            for (std::size_t i = 0; i < campos; ++i) {
                // columnaDe maps each field to its result column. A negative entry means the field
                // has no column, and that field is exported empty.
                if (columnaDe[i] < 0)
                    fila.desdeCampo(i, QVariant());
                else
                    fila.desdeCeldaDeCampo(i, consulta->field(int(i)), resultado.cell(columnaDe[i]), textos[i]);
            }
            escritor.escribirFila(fila.valores());
        });
        escritor.terminarLista();
    }
}

// The document's bytes to the program's output: straight to its device
// when it has one, else (a text stream on a string) decoded.
std::function<void(const QByteArray&)> salidaDeConsola(QTextStream& salida)
{
    if (QIODevice* dispositivo = salida.device()) {
        // Pending text is flushed first, so it comes out before the raw bytes written straight to
        // the device.
        salida.flush();
        return [dispositivo](const QByteArray& bloque) {
            // A short write counts as a failure of the program's output.
            if (dispositivo->write(bloque) != bloque.size())
                throw EError(QStringLiteral("No se pudo escribir la salida del programa."));
        };
    }
    // One shared decoder keeps its state between blocks, so a UTF-8 sequence split across two
    // blocks still decodes. The lambda holds the stream by reference, so the stream must outlive
    // the writer.
    auto decodificador = std::make_shared<QStringDecoder>(QStringDecoder::Utf8);
    return [&salida, decodificador](const QByteArray& bloque) { salida << decodificador->decode(bloque); };
}

struct TOpcionesExportar {
    QString archivo;
    bool csv = false;
    QString salida;
};

// --formato and --salida each take the next argument, and the last one given wins. Only one
// positional file is allowed, and the format defaults to json. Example: "f.ql06 --formato csv
// --salida out" writes CSV into the folder out. "--formato csv" without --salida is a usage error,
// and so is --salida with json.
TOpcionesExportar leerOpciones(const QStringList& argumentos)
{
    TOpcionesExportar opciones;
    QString formato = QStringLiteral("json");
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (argumento == QLatin1String("--formato") || argumento == QLatin1String("--salida")) {
            // An option at the end with no value is a usage error rather than a read past the
            // list.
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
                std::unique_ptr<TEscritorExportacion> escritor;
                if (opciones.csv) {
                    // mkpath also succeeds when the folder already exists, so an existing folder
                    // is reused.
                    if (!QDir().mkpath(QDir(opciones.salida).absolutePath()))
                        throw EError(QStringLiteral("No se pudo crear la carpeta %1").arg(opciones.salida));
                    escritor = EscritorCsv(opciones.salida);
                } else {
                    // The JSON writer streams its document to standard output through
                    // salidaDeConsola.
                    escritor = EscritorJson(salidaDeConsola(consola.salida));
                }
                // Queries come before tables, and terminar closes the whole document after both
                // sections.
                escritor->iniciarSeccion(QStringLiteral("consultas"));
                exportarConsultas(modulo, *escritor);
                escritor->terminarSeccion();
                escritor->iniciarSeccion(QStringLiteral("tablas"));
                exportarTablas(modulo, *escritor);
                escritor->terminarSeccion();
                escritor->terminar();
                // The table list is read again for the summary while still connected. The query
                // count comes from the module's list after disconnecting.
                QStringList tablas;
                modulo.ObtenerTablas(tablas);
                modulo.Desconectar();
                // Only CSV prints a summary, because in JSON mode the output stream carries the
                // document itself.
                if (opciones.csv)
                    consola.salida << QStringLiteral("Exportadas %1 tablas y %2 consultas en %3\n")
                                          .arg(tablas.size())
                                          .arg(modulo.consultas().size())
                                          .arg(opciones.salida);
                return SalidaTerminada;
            }};
}
