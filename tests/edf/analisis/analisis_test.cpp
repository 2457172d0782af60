// Collection and report of the missing-information analysis over a small
// record: which items make entries, how entries are named and judged, the
// walk's exclusions, and the report's lines, order and headers.

#include "analisis_prueba.h"

#include "FControlador.h"
#include "ModoAnalisis.h"
#include "NxDatabase.h"
#include "TnxMemQuery.h"
#include "Windows1252.h"
#include "dmQuillane.h"
#include "errors.h"
#include "ficha_prueba.h"
#include "mem_dataset.h"
#include "user_interaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace analisis_prueba;

namespace {

// A record with one teacher (Pérez, Ana) and a definition to analyse.
class Analisis : public ::testing::Test {
protected:
    // The temporary directory must exist before the record is built in its "ficha" subfolder.
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        ficha_prueba::crear(Carpeta());
    }

    QString Carpeta() const { return carpeta_.path() + QStringLiteral("/ficha"); }

    // Opens its own connection on the record folder, runs one statement and disconnects. Tests
    // call it before Preparar so that the module's queries, opened there, read the changed rows.
    void Sql(const QString& sentencia)
    {
        NxDatabase db;
        db.setFolder(Carpeta());
        db.connect();
        db.execute(sentencia);
        db.disconnect();
    }

    // Connects the module and reads the definition into a new analysis.
    TArbolCamposFaltantes& Preparar(const QStringList& puntos)
    {
        // Each call builds a new module and opens its queries, so data changed through Sql
        // beforehand is visible. The definition is written as Windows-1252 text with CRLF line
        // ends and a final CRLF, then read by a new presenter that the analysis shares.
        modulo_ = std::make_unique<TdmQuillane>();
        modulo_->Conectar(Carpeta());
        modulo_->AbrirConsultas();
        const QString ruta = carpeta_.path() + QStringLiteral("/prueba.edf");
        QFile archivo(ruta);
        EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(Windows1252::Codificar(prueba::Definicion(puntos).join(QStringLiteral("\r\n")) +
                                             QStringLiteral("\r\n")));
        archivo.close();
        auto presentador = std::make_shared<TPresentadorAnalisis>();
        presentador->AbrirDefinicion(ruta);
        analisis_ = std::make_unique<TArbolCamposFaltantes>(presentador);
        // Index -1 is what the hooks in these tests receive as their first argument.
        analisis_->SetIndice(-1);
        return *analisis_;
    }

    // Only valid after Preparar, since the module pointer is empty until then.
    TPresentadorAnalisis::TModulos Modulos() const { return {modulo_.get()}; }

    // Collects the text form of the report for the given table; the default empty name asks for it
    // without a table of records.
    QStringList Informe(const QString& tabla = {})
    {
        QStringList lista;
        analisis_->Informar(lista, tabla, Modulos());
        return lista;
    }

    QTemporaryDir carpeta_;
    std::unique_ptr<TdmQuillane> modulo_;
    std::unique_ptr<TArbolCamposFaltantes> analisis_;
};

// Joins the item and point blocks in the given order into one list of definition lines.
QStringList Concatenar(std::initializer_list<QStringList> partes)
{
    QStringList todo;
    for (const QStringList& p : partes)
        todo << p;
    return todo;
}

}  // namespace

TEST_F(Analisis, OnlyRequiredItemsBoundToAResolvedFieldMakeEntries)
{
    // The log is emptied first so that the checks below see only this walk's messages.
    TRegistroDepuracion::instancia().vaciar();
    QMap<QString, QString> grilla{{"Campos", "Titulo&#13;&#10;Pais"}};
    // Of the six items, three make no entry: the one without Tabla, the one with Requerido 2, and
    // the two whose field or table is missing (four in all dropped). The grid item makes two
    // entries, one per name in its Campos list, which the encoded CR LF separates.
    TArbolCamposFaltantes& analisis = Preparar({Punto(
        "1", Concatenar({
                 Requerido(1, "", "Apellido", "apellido"),                 // no Tabla
                 prueba::Item(1, {{"Tabla", "ndsDocentes"}, {"Campo", "Cuit"}, {"Requerido", "2"}}),
                 Requerido(1, "ndsDocentes", "Apellido", "apellido"),
                 Requerido(1, "ndsDocentes", "NoExiste", "campo perdido"),  // no such field
                 Requerido(1, "ndsNoExiste", "Apellido", "tabla perdida"),  // no such table
                 Requerido(10, "ndsTitulosGrado", "", "títulos", 1, 1, grilla),
             }))});
    analisis.Recorrer(Modulos());

    ASSERT_EQ(analisis.Cantidad(), 3);
    EXPECT_EQ(analisis.Campo(0).NombreCampo(), "Apellido");
    // The ID is the definition line of the third item (index 2), the first one that survives.
    EXPECT_EQ(analisis.Campo(0).ID(), prueba::LineaItem(2));
    EXPECT_EQ(analisis.Campo(0).Punto(), 0);
    // Punto 0 is the first point; SubPunto -1 means the entry belongs to the point itself, not to
    // one of its sub-points.
    EXPECT_EQ(analisis.Campo(0).SubPunto(), -1);
    // One entry per field of the required grid, in list order.
    EXPECT_EQ(analisis.Campo(1).NombreCampo(), "Titulo");
    EXPECT_EQ(analisis.Campo(2).NombreCampo(), "Pais");
    EXPECT_EQ(analisis.Campo(2).ID(), prueba::LineaItem(5));
    // Articulo 1 with Plural 1 turns the description "títulos" into "los títulos".
    EXPECT_EQ(analisis.Campo(2).TextoCompletar(), "los títulos");
    // The entry points at the module's query, named nxq…, although the definition names the table
    // nds….
    EXPECT_EQ(analisis.Campo(1).DataSet()->objectName(), "nxqTitulosGrado");
    // The analysis mode flag is off again once the walk ends.
    EXPECT_FALSE(ModoAnalisis);

    // What did not resolve is named in the debug log.
    const QString log = TRegistroDepuracion::instancia().entradas().join('\n');
    EXPECT_TRUE(log.contains("la tabla ndsDocentes no tiene el campo \"NoExiste\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("no se encontró la tabla \"ndsNoExiste\"")) << log.toStdString();
}

TEST(CampoFaltante, ArticleAndPluralNameTheMissingInformation)
{
    struct Caso {
        QString descripcion;
        quint8 articulo;
        bool plural;
        const char* texto;
    };
    // Articulo 0 picks "la" or "las" and 1 picks "el" or "los", as plural chooses. An empty
    // description falls back to "la información".
    const Caso casos[] = {
        {"", 0, false, "la información"}, {"datos", 1, true, "los datos"}, {"fecha", 0, false, "la fecha"},
        {"título", 1, false, "el título"}, {"personas", 0, true, "las personas"},
    };
    for (const Caso& c : casos) {
        TCampoFaltante entrada;
        entrada.SetDescripcion(c.descripcion).SetArticulo(c.articulo).SetPlural(c.plural);
        EXPECT_EQ(entrada.TextoCompletar(), QString::fromUtf8(c.texto)) << c.texto;
    }
    // An entry with no field has a placeholder name and no dataset, and counts as not filled.
    TCampoFaltante sinCampo;
    EXPECT_EQ(sinCampo.NombreCampo(), "(Desconocido)");
    EXPECT_EQ(sinCampo.DataSet(), nullptr);
    EXPECT_FALSE(CampoLleno(sinCampo));
}

TEST(CampoFaltante, ASingleBlankIsAValueAnEmptyTextOrNullIsNot)
{
    MemDataset datos;
    Field& campo = datos.addField(QStringLiteral("Texto"), FieldType::Text, 20);
    datos.open();
    for (const QVariant& valor : {QVariant(QStringLiteral(" ")), QVariant(QString()), QVariant(), QVariant("x")}) {
        datos.append();
        campo.setValue(valor);
        datos.post();
    }
    TCampoFaltante entrada;
    entrada.SetCampo(&campo);
    // A single blank counts as a value. An empty string and null do not.
    const bool esperado[] = {true, false, false, true};
    for (int fila = 0; fila < 4; ++fila) {
        // CampoLlenoEnFila checks a given row without moving. CampoLleno reads whatever row is
        // current, hence the moveTo before it.
        EXPECT_EQ(CampoLlenoEnFila(entrada, fila), esperado[fila]) << fila;
        datos.moveTo(fila);
        EXPECT_EQ(CampoLleno(entrada), esperado[fila]) << fila;
    }
}

TEST_F(Analisis, ExcludingAPointSkipsItsSubPoints)
{
    // Each point holds one required item and a sub-point "n.1" with the same item, so every point
    // offers two places to evaluate.
    auto punto = [](const QString& n, const QString& campo) {
        return Punto(n, Requerido(1, "ndsDocentes", campo, campo),
                     true, {}, Punto(n + ".1", Requerido(1, "ndsDocentes", campo, campo)));
    };
    TArbolCamposFaltantes& analisis =
        Preparar(Concatenar({punto("1", "Cuit"), punto("2", "Sexo"), punto("3", "Especialidad")}));
    QStringList ofrecidos;
    analisis.AlEvaluarPuntos() = [&](int indice, int p, int s, bool& evaluar) {
        EXPECT_EQ(indice, -1);
        ofrecidos << QStringLiteral("%1,%2").arg(p).arg(s);
        // Refusing point 2 (index 2, "3") also keeps its sub-point from being offered, so the list
        // ends at "2,-1". Points 0 and 1 give four entries, and none of them is Especialidad.
        evaluar = p != 2;
    };
    analisis.Recorrer(Modulos());
    EXPECT_EQ(ofrecidos, QStringList({"0,-1", "0,0", "1,-1", "1,0", "2,-1"}));
    ASSERT_EQ(analisis.Cantidad(), 4);
    for (int i = 0; i < analisis.Cantidad(); ++i)
        EXPECT_NE(analisis.Campo(i).NombreCampo(), "Especialidad");
}

TEST_F(Analisis, AVisibleSubPointNamesItsMissingEntry)
{
    TArbolCamposFaltantes& analisis = Preparar(Concatenar({
        Punto("2", {}, true, "Títulos",
              Punto("2.1", Requerido(1, "ndsDocentes", "FechaNacimiento", "fecha", 0))),
    }));
    analisis.Recorrer(Modulos());
    ASSERT_EQ(analisis.Cantidad(), 1);
    EXPECT_EQ(analisis.Campo(0).SubPunto(), 0);
    // The report opens with a "!!" line for the ficha. The entry is named by the visible
    // sub-point's own name, "2.1", and Articulo 0 gives "la fecha".
    EXPECT_EQ(Informe(), QStringList({"!!Prueba - ", "2.1 - Completar la fecha."}));

    // Filled, it is not reported and the report stays empty.
    TnxMemQuery& docentes = modulo_->consulta(QStringLiteral("nxqDocentes"));
    docentes.edit();
    docentes.setValue(QStringLiteral("FechaNacimiento"), QDate(1970, 5, 1));
    docentes.post();
    EXPECT_TRUE(Informe().isEmpty());
}

TEST_F(Analisis, ARecordReportIsSortedAfterTheManualLinesUnderItsHeaders)
{
    // Nombre is cleared before Preparar so that the module's queries see it as null. Apellido
    // stays filled and is never reported.
    Sql("UPDATE Docentes SET Nombre = NULL");
    TArbolCamposFaltantes& analisis = Preparar(Concatenar({
        Punto("1", Concatenar({Requerido(1, "ndsDocentes", "Sexo", "sexo"),
                               Requerido(1, "ndsDocentes", "Apellido", "apellido"),
                               Requerido(1, "ndsDocentes", "Cuit", "CUIT"),
                               Requerido(1, "ndsDocentes", "Nombre", "nombre")})),
    }));
    analisis.Recorrer(Modulos());
    // A hook set after Recorrer is still called by Informe. Its line goes right after the two
    // headers and before the entries, which are sorted by text (CUIT, nombre, sexo) rather than by
    // item order.
    analisis.AlAgregarManual() = [](int indice, QStringList& lista) {
        EXPECT_EQ(indice, -1);
        lista << QStringLiteral("Zeta: agregada a mano");
    };
    EXPECT_EQ(Informe(QStringLiteral("ndsDocentes")),
              QStringList({"!!Prueba - ", "!Ficha 1 de 1", "Zeta: agregada a mano", "1 - Completar el CUIT.",
                           "1 - Completar el nombre.", "1 - Completar el sexo."}));

    // Without a table of records: one report, no record header; a hook
    // may leave an entry out.
    analisis.AlAgregarManual() = nullptr;
    // Refusing every leaf leaves no entries, and then no header lines are written either.
    analisis.AlEvaluarHoja() = [](int, int, int, int, bool& evaluar) { evaluar = false; };
    EXPECT_TRUE(Informe(QStringLiteral("ninguna")).isEmpty());
}

TEST(TextoDetalle, ConsecutiveRecordsMakeRanges)
{
    // An empty list gives a lone space and one record gives " 4". More records add "s" and write
    // each run of consecutive numbers as "a al b", even a run of two such as "9 al 10". Runs and
    // single numbers are joined by ", ".
    EXPECT_EQ(TextoDetalle({}), " ");
    EXPECT_EQ(TextoDetalle({4}), " 4");
    EXPECT_EQ(TextoDetalle({1, 2, 3}), "s 1 al 3");
    EXPECT_EQ(TextoDetalle({1, 2, 5}), "s 1 al 2, 5");
    EXPECT_EQ(TextoDetalle({2, 7}), "s 2, 7");
    EXPECT_EQ(TextoDetalle({1, 3, 4, 5, 9, 10}), "s 1, 3 al 5, 9 al 10");
}

TEST_F(Analisis, TheRowsOfAModalPointAreReportedAsDetails)
{
    // The rows are 'A', NULL, '', ' ', NULL, 'B', NULL. A blank is a value, so rows 2, 3, 5 and 7
    // are missing.
    for (const char* titulo : {"'A'", "NULL", "''", "' '", "NULL", "'B'", "NULL"})
        Sql(QStringLiteral("INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo) VALUES (1, 1, %1)").arg(titulo));
    TArbolCamposFaltantes& analisis = Preparar(Concatenar({
        Punto("", Requerido(1, "ndsTitulosGrado", "Titulo", "título"), false, "título de grado"),
    }));
    analisis.Recorrer(Modulos());
    std::vector<TLineaInforme> lineas;
    // This overload gives each line a class, its rows and its dataset. Here there are two lines:
    // the record header and one detail line.
    analisis.Informar(lineas, QString(), Modulos());
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].clase, TLineaInforme::Clase::Ficha);
    // Name from the title, first letter raised; rows 2, 3, 5 and 7.
    EXPECT_EQ(lineas[1].texto, "Título de grado (Detalles 2 al 3, 5, 7): Completar el título.");
    // Detail numbers in the text are 1-based, and the rows list holds the same rows 0-based.
    EXPECT_EQ(lineas[1].filas, QList<int>({1, 2, 4, 6}));
    EXPECT_EQ(lineas[1].dataset, "nxqTitulosGrado");
}

TEST_F(Analisis, TheAnalysisModeEndsAlsoWhenAPointCannotBeRead)
{
    TArbolCamposFaltantes& analisis = Preparar(Concatenar({
        Punto("1", Requerido(1, "ndsDocentes", "Cuit", "CUIT")),
        Punto("2", {QStringLiteral("<Item Nombre=\"roto\" Tipo=\"x\">"), QStringLiteral("</Item>")}),
    }));
    // The scripted interaction captures the one message shown before the silent abort.
    ScopedScriptedInteraction mensajes;
    EXPECT_THROW(analisis.Recorrer(Modulos()), ESilentAbort);
    EXPECT_FALSE(ModoAnalisis);
    EXPECT_EQ(mensajes->messages.size(), 1u);
}
