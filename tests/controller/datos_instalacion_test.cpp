// The reference data sources of the installation: their format, and the code
// values that the program relies on.

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A tab-separated table as read from disk: the header cells and every following row split into
// cells. ids and porId treat the first cell of each row as the integer key. toInt gives 0 for text
// that is not a number. The set in ids collapses repeated keys, and QMap::insert in porId keeps
// the last row for a repeated key.
struct Tabla {
    QStringList columnas;
    QList<QStringList> filas;

    int columna(const QString& nombre) const { return columnas.indexOf(nombre); }
    std::set<int> ids() const
    {
        std::set<int> valores;
        for (const QStringList& fila : filas)
            valores.insert(fila[0].toInt());
        return valores;
    }
    QMap<int, QStringList> porId() const
    {
        QMap<int, QStringList> mapa;
        for (const QStringList& fila : filas)
            mapa.insert(fila[0].toInt(), fila);
        return mapa;
    }
};

// Reads installation/datos/<tabla>.tsv under the source folder as UTF-8 and splits it on newlines
// and tabs. A file that cannot be opened records a non-fatal failure and yields an empty Tabla.
// Callers then see no columns and no rows.
Tabla leer(const QString& tabla)
{
    QFile archivo(QStringLiteral(QUILLANE_SOURCE_DIR "/installation/datos/%1.tsv").arg(tabla));
    if (!archivo.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "falta " << tabla.toStdString();
        return {};
    }
    const QString texto = QString::fromUtf8(archivo.readAll());
    // The trailing newline is required because split then leaves one empty element at the end,
    // which removeLast drops. For example, "id\tX\n1\ta\n" gives ["id\tX", "1\ta", ""]. Without
    // that newline, removeLast would drop the last real row instead.
    EXPECT_TRUE(texto.endsWith(QLatin1Char('\n'))) << tabla.toStdString();
    QStringList lineas = texto.split(QLatin1Char('\n'));
    lineas.removeLast();
    Tabla resultado;
    resultado.columnas = lineas.takeFirst().split(QLatin1Char('\t'));
    for (const QString& linea : lineas)
        resultado.filas << linea.split(QLatin1Char('\t'));
    return resultado;
}

// What a text column of the record can hold: Windows-1252.
bool esWindows1252(QChar c)
{
    // The printable characters that Windows-1252 places in 0x80–0x9F. Together with ASCII and
    // 0xA0–0xFF they make up the accepted set, so C1 control characters and anything beyond
    // Latin-1 are rejected.
    static const QString extras = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF) || extras.contains(c);
}

// The expected layout of one table: its header, and for each column either a maximum text length
// or 0 for a positive-integer column.
struct Esquema {
    const char* tabla;
    QStringList columnas;
    QList<int> largos;  // 0 for an integer column
};

// A function-local static, built once, holding the expected layout of the 13 tables that the tests
// read.
const QList<Esquema>& esquemas()
{
    static const QList<Esquema> lista = {
        {"AreasDisciplinarias", {"idAreasDisciplinarias", "AreaDisciplinaria"}, {0, 80}},
        {"CategoriasCONICET", {"idCategoriasCONICET", "CategoriaCONICET"}, {0, 30}},
        {"CategoriasIncentivos", {"idCategoriasIncentivos", "CategoriaIncentivos"}, {0, 30}},
        {"Disciplinas", {"idDisciplinas", "Disciplina", "idAreasDisciplinarias"}, {0, 80, 0}},
        {"InstitucionesUniversitarias", {"idInstitucionesUniversitarias", "InstitucionUniversitaria"}, {0, 100}},
        {"Provincias", {"idProvincias", "Provincia"}, {0, 35}},
        {"SituacionesCargoDocente", {"idSituacionesCargoDocente", "SituacionCargoDocente"}, {0, 30}},
        {"Subdisciplinas", {"idSubdisciplinas", "idDisciplinas", "Subdisciplina"}, {0, 0, 80}},
        {"TiposDesignacion", {"idTiposDesignacion", "TipoDesignacion"}, {0, 20}},
        {"TiposExperienciaDocente", {"idTiposExperienciaDocente", "TipoExperienciaDocente"}, {0, 70}},
        {"TiposParticipacion", {"idTiposParticipacion", "TipoParticipacion"}, {0, 50}},
        {"TiposPublicacion", {"idTiposPublicacion", "TipoPublicacion"}, {0, 30}},
        {"TiposTitulo", {"idTiposTitulo", "TipoTitulo"}, {0, 20}},
    };
    return lista;
}

}  // namespace

TEST(DatosInstalacion, EveryTableHasItsColumnsSortedKeysAndTextsThatFit)
{
    for (const Esquema& esquema : esquemas()) {
        SCOPED_TRACE(esquema.tabla);
        const Tabla tabla = leer(esquema.tabla);
        EXPECT_EQ(tabla.columnas, esquema.columnas);
        // ASSERT leaves the whole test, so an empty table also skips the checks of every table
        // after it in the list.
        ASSERT_FALSE(tabla.filas.isEmpty());
        int anterior = 0;
        QSet<QString> nombres;
        for (const QStringList& fila : tabla.filas) {
            SCOPED_TRACE(fila.join(QLatin1Char('|')).toStdString());
            // A short or long row stops the test here, before largos[i] or fila[i] could be
            // indexed out of range.
            ASSERT_EQ(fila.size(), esquema.columnas.size());
            for (int i = 0; i < fila.size(); ++i) {
                if (esquema.largos[i] == 0) {
                    bool entero = false;
                    // toInt returns 0 when parsing fails, so "12a" fails both checks, while "0" or
                    // "-3" parses but fails the GT check.
                    EXPECT_GT(fila[i].toInt(&entero), 0);
                    EXPECT_TRUE(entero);
                    continue;
                }
                EXPECT_FALSE(fila[i].trimmed().isEmpty());
                EXPECT_EQ(fila[i], fila[i].trimmed());
                // The length is counted in UTF-16 units. Every accepted character lies in the
                // Basic Multilingual Plane, so this equals the character count.
                EXPECT_LE(fila[i].size(), esquema.largos[i]);
                EXPECT_TRUE(std::all_of(fila[i].begin(), fila[i].end(), esWindows1252));
                // Lists are looked up by name: a repeated name would hide a row.
                EXPECT_FALSE(nombres.contains(fila[i].toLower()));
                // nombres is shared by all text columns of one table and compares in lower case,
                // so "Salta" and "salta" collide.
                nombres.insert(fila[i].toLower());
            }
            // anterior starts at 0, so the first key must be at least 1, and every later key must
            // be larger than the one before.
            EXPECT_GT(fila[0].toInt(), anterior) << "keys ascending and unique";
            anterior = fila[0].toInt();
        }
    }
}

TEST(DatosInstalacion, CodeValuesTheProgramReliesOn)
{
    using Ids = std::set<int>;
    // An exact set comparison, so an extra row fails just like a missing one.
    EXPECT_EQ(leer("TiposTitulo").ids(), (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(leer("TiposPublicacion").ids(), (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(leer("TiposExperienciaDocente").ids(), (Ids{1, 2, 3, 4, 5, 6, 7, 8, 1000}));
    EXPECT_EQ(leer("CategoriasIncentivos").ids(), (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(leer("CategoriasCONICET").ids(), (Ids{1, 2, 3, 4, 5, 6}));
    for (const char* otra : {"InstitucionesUniversitarias", "Disciplinas", "Subdisciplinas", "SituacionesCargoDocente",
                             "TiposParticipacion", "TiposExperienciaDocente"})
        EXPECT_TRUE(leer(otra).ids().count(1000)) << otra << " lacks the entry 1000 (other)";
    for (const char* tabla : {"SituacionesCargoDocente", "TiposDesignacion"})
        EXPECT_TRUE(leer(tabla).ids().count(1)) << tabla << ": default of new posts";
    EXPECT_TRUE(leer("SituacionesCargoDocente").ids().count(2));
    EXPECT_TRUE(leer("SituacionesCargoDocente").ids().count(3));
    EXPECT_GE(leer("TiposParticipacion").ids(), (Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}));

    // New posts point at discipline 1 and sub-discipline 258: one coherent pair.
    const auto subdisciplinas = leer("Subdisciplinas").porId();
    ASSERT_TRUE(subdisciplinas.contains(258));
    // Column 1 of Subdisciplinas is idDisciplinas, so this checks that sub-discipline 258 belongs
    // to discipline 1.
    EXPECT_EQ(subdisciplinas[258][1], "1");
    EXPECT_TRUE(leer("Disciplinas").ids().count(1));
}

TEST(DatosInstalacion, ProvincesInTheOrderOldRecordsAreConvertedWith)
{
    QStringList nombres;
    for (const QStringList& fila : leer("Provincias").filas)
        nombres << fila[1];
    EXPECT_EQ(nombres, (QStringList{"Buenos Aires", "Catamarca", "Chaco", "Chubut", "Córdoba", "Corrientes",
                                    "Entre Ríos", "Formosa", "Jujuy", "La Pampa", "La Rioja", "Mendoza", "Misiones",
                                    "Neuquén", "Río Negro", "Salta", "San Juan", "San Luis", "Santa Cruz", "Santa Fe",
                                    "Santiago del Estero", "Tierra del Fuego", "Tucumán",
                                    "Ciudad Autónoma de Buenos Aires"}));
    // Keys are positive and strictly ascending (first test), there are 24 of them, and the largest
    // is 24. Together these force the keys to be exactly 1..24, so the row at position n has key
    // n.
    EXPECT_EQ(leer("Provincias").ids().size(), 24u);
    EXPECT_EQ(*leer("Provincias").ids().rbegin(), 24);
}

TEST(DatosInstalacion, ClassificationLinksResolveAndEveryDisciplineHasSubdisciplines)
{
    const std::set<int> areas = leer("AreasDisciplinarias").ids();
    const Tabla disciplinas = leer("Disciplinas");
    const Tabla subdisciplinas = leer("Subdisciplinas");
    std::set<int> conSubdisciplinas;
    for (const QStringList& fila : subdisciplinas.filas)
        conSubdisciplinas.insert(fila[subdisciplinas.columna("idDisciplinas")].toInt());
    for (const QStringList& fila : disciplinas.filas) {
        EXPECT_TRUE(areas.count(fila[disciplinas.columna("idAreasDisciplinarias")].toInt())) << fila[1].toStdString();
        // Every discipline needs at least one sub-discipline; the loop below checks the reverse,
        // that each referenced discipline exists.
        EXPECT_TRUE(conSubdisciplinas.count(fila[0].toInt())) << fila[1].toStdString();
    }
    for (const int disciplina : conSubdisciplinas)
        EXPECT_TRUE(disciplinas.ids().count(disciplina)) << disciplina;
    EXPECT_GE(leer("InstitucionesUniversitarias").filas.size(), 120);
}
