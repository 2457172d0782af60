// `quillane-cli exportar` writes its rows as it reads them. These tests hold
// its output to the document the export has always produced, built here the
// way it used to be built: every list read whole (the queries loaded by the
// data module, each detail reloaded for every row of its master), then put
// into a QJsonDocument or into CSV texts.

#include "cli_prueba.h"
#include "generador_ficha.h"
#include "ficha_instalada.h"

#include "EsquemaFicha.h"
#include "FControlador.h"
#include "InteraccionConsola.h"
#include "NxSqlite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

using namespace ficha_instalada;

namespace {

// One table or query as read: its columns, and rows whose values follow the order of `columnas`.
struct ListaLeida {
    QString nombre;
    QStringList columnas;
    std::vector<QVariantList> filas;
};

// Reads every table whole with SELECT *, the name quoted through nxQuoteIdentifier. NULL stays an
// invalid QVariant. Columns the schema marks Booleano become bool, so a stored 2 becomes true.
// Columns unknown to the schema (null `c`) and all other columns keep their stored value.
std::vector<ListaLeida> tablasLeidas(TdmQuillane& modulo)
{
    QStringList tablas;
    modulo.ObtenerTablas(tablas);
    std::vector<ListaLeida> listas;
    for (const QString& tabla : tablas) {
        const NxResult r = modulo.baseDatos().execute(
            QStringLiteral("SELECT * FROM %1").arg(QString::fromStdString(nxQuoteIdentifier(tabla))));
        ListaLeida lista{tabla, r.columns, {}};
        for (const QVariantList& fila : r.rows) {
            QVariantList valores;
            for (int i = 0; i < r.columns.size(); ++i) {
                const DefinicionColumna* c = buscarColumnaDeFicha(tabla, r.columns[i]);
                const QVariant& v = fila[i];
                valores << (v.isNull() ? QVariant()
                                       : c && c->tipo == TipoColumna::Booleano ? QVariant(v.toLongLong() != 0) : v);
            }
            lista.filas.push_back(valores);
        }
        listas.push_back(lista);
    }
    return listas;
}

// The rows come as maps from LeerConsultasDeLaFicha. Their values are put in the field order of
// the module's query of the same name, and a column absent from a map gives an invalid value.
// Dates become ISO text such as "2001-03-04".
std::vector<ListaLeida> consultasLeidas(TdmQuillane& modulo)
{
    std::vector<ListaLeida> listas;
    for (const auto& [nombre, filas] : LeerConsultasDeLaFicha(modulo)) {
        const TnxMemQuery& consulta = modulo.consulta(nombre);
        ListaLeida lista{nombre, {}, {}};
        for (int i = 0; i < consulta.fieldCount(); ++i)
            lista.columnas << consulta.field(i).name();
        for (const QVariantMap& fila : filas) {
            QVariantList valores;
            for (const QString& columna : lista.columnas) {
                const QVariant v = fila.value(columna);
                valores << (v.isNull() ? QVariant()
                                       : v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate)) : v);
            }
            lista.filas.push_back(valores);
        }
        listas.push_back(lista);
    }
    return listas;
}

// Builds one key per list holding an array of row objects, with invalid values becoming JSON null.
// QJsonObject keeps its keys sorted, so neither the order of the lists nor the order of the
// columns shows in the document.
QJsonObject comoJson(const std::vector<ListaLeida>& listas)
{
    QJsonObject objeto;
    for (const ListaLeida& lista : listas) {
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

// The header line holds the unquoted column names. Each line ends in CRLF. NULL gives an empty
// field and bool gives true or false. A field with a comma, quote, CR or LF is quoted with its
// quotes doubled, so a"b,c becomes "a""b,c".
QByteArray comoCsv(const ListaLeida& lista)
{
    QString texto = lista.columnas.join(',') + "\r\n";
    for (const QVariantList& fila : lista.filas) {
        QStringList campos;
        for (const QVariant& v : fila) {
            QString campo = !v.isValid() ? QString()
                            : v.typeId() == QMetaType::Bool ? QString(v.toBool() ? "true" : "false")
                                                            : v.toString();
            if (campo.contains(',') || campo.contains('"') || campo.contains('\n') || campo.contains('\r'))
                campo = '"' + campo.replace("\"", "\"\"") + '"';
            campos << campo;
        }
        texto += campos.join(',') + "\r\n";
    }
    return texto.toUtf8();
}

class Exportar : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        // The C locale keeps number and date texts from depending on the machine. TearDown
        // restores the system locale for later tests.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Every run must leave standard error empty. The status is returned, and the output comes back
    // through `salida`.
    int ejecutar(const QStringList& argumentos, QString& salida)
    {
        const ResultadoConsola resultado = EjecutarCliPrueba(argumentos);
        EXPECT_TRUE(resultado.errores.isEmpty()) << resultado.errores.toStdString();
        salida = resultado.salida;
        return resultado.estado;
    }

    // A record file of the generator, and the lists as they used to be read.
    QString crearFicha(const OpcionesFichaGenerada& opciones, std::vector<ListaLeida>& tablas,
                       std::vector<ListaLeida>& consultas)
    {
        // The temporary folder holds the unpacked record only until it is compressed into
        // `archivo` at the end.
        QTemporaryDir carpeta;
        cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
        LlenarFichaGenerada(carpeta.path(), opciones);
        {
            // The module lives in its own block, so it is destroyed before the second module
            // connects to the same folder.
            TdmQuillane modulo;
            modulo.Conectar(carpeta.path());
            tablas = tablasLeidas(modulo);
            consultas = consultasLeidas(modulo);
            modulo.Desconectar();
        }
        if (opciones.segundoDocente) {
            // With a second teacher, the walk above leaves the activities
            // of the posts behind (a record holds one teacher): they are
            // read here by walking the posts of the first teacher alone.
            TdmQuillane modulo;
            modulo.Conectar(carpeta.path());
            modulo.AbrirConsultas();
            // For each row of the current posts, the detail is walked from its first row again.
            // This relies on the detail following its master's current row, as the export reads
            // it.
            TnxMemQuery& cargos = modulo.consulta("nxqCargosDocentesActual");
            for (ListaLeida& lista : consultas) {
                if (!lista.nombre.startsWith("nxqCargosDocentesActividades"))
                    continue;
                TnxMemQuery& detalle = modulo.consulta(lista.nombre);
                // The rows from the first read are dropped and replaced by those gathered per
                // post.
                lista.filas.clear();
                for (cargos.first(); !cargos.eof(); cargos.next()) {
                    for (detalle.first(); !detalle.eof(); detalle.next()) {
                        QVariantList valores;
                        for (int i = 0; i < detalle.fieldCount(); ++i) {
                            const QVariant v = detalle.field(i).value();
                            valores << (v.isNull() ? QVariant()
                                        : v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate))
                                                                         : v);
                        }
                        lista.filas.push_back(valores);
                    }
                }
            }
            modulo.Desconectar();
        }
        // The checksum is made after every change to the folder and before compressing, so the
        // record file matches its data.
        cfGenerarCheckSum(carpeta.path());
        const QString archivo = programa.file("exportar.ql06");
        cfComprimir(carpeta.path() + "/*.nx1", archivo);
        return archivo;
    }
};

}  // namespace

TEST_F(Exportar, TheJsonDocumentAndTheCsvFilesAreTheOnesTheExportAlwaysWrote)
{
    struct Caso {
        const char* nombre;
        OpcionesFichaGenerada opciones;
    };
    // Hard texts and NULLs; a second teacher, so every list of the teacher
    // walks two master rows; activities spread over many current posts.
    const Caso casos[] = {{"one teacher", {24, true, false}}, {"two teachers", {17, true, true}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::vector<ListaLeida> tablas, consultas;
        const QString archivo = crearFicha(caso.opciones, tablas, consultas);

        QString json;
        ASSERT_EQ(ejecutar({"exportar", archivo}, json), 0);
        // The expected document has the tables under "tablas" and the queries under "consultas",
        // written as indented JSON.
        const QJsonObject documento{{"tablas", comoJson(tablas)}, {"consultas", comoJson(consultas)}};
        const QString esperado = QString::fromUtf8(QJsonDocument(documento).toJson(QJsonDocument::Indented));
        // The size is compared first. `diferencia` is the index of the first differing character,
        // and the failure shows 300 characters before it and 100 after it in both texts.
        EXPECT_EQ(json.size(), esperado.size());
        const qsizetype diferencia =
            std::mismatch(json.begin(), json.end(), esperado.begin(), esperado.end()).first - json.begin();
        EXPECT_TRUE(json == esperado) << "first difference at " << diferencia << ":\n"
                                      << json.mid(diferencia - 300, 400).toStdString() << "\n----- expected:\n"
                                      << esperado.mid(diferencia - 300, 400).toStdString();
        // The cases hold what they are meant to: hard texts, activities.
        EXPECT_TRUE(json.contains("\\u0001")) << "control characters";
        EXPECT_TRUE(json.contains("😀"));
        // More than three activity rows for the grade query shows that activities from several
        // posts made it into the comparison.
        EXPECT_GT(documento["consultas"].toObject()["nxqCargosDocentesActividadesGrado"].toArray().size(), 3);

        const QString carpetaCsv = programa.file("csv");
        QString mensaje;
        // CSV output goes to a folder. Only the status and an empty standard error are checked
        // here, not the message.
        ASSERT_EQ(ejecutar({"exportar", archivo, "--formato", "csv", "--salida", carpetaCsv}, mensaje), 0);
        for (const auto* listas : {&tablas, &consultas}) {
            for (const ListaLeida& lista : *listas) {
                SCOPED_TRACE(lista.nombre.toStdString());
                // Each list must appear as a file named after it, equal byte for byte to comoCsv.
                EXPECT_TRUE(readFile(carpetaCsv + "/" + lista.nombre + ".csv") == comoCsv(lista));
            }
        }
        // Removing the folder lets the second case write into an empty one, so no file left by the
        // first case can pass its checks.
        QDir(carpetaCsv).removeRecursively();
    }
}
