/*
 * Checks the record schema. It covers the table definitions with their key columns, lookup of a
 * column by table and name, and creating a record folder whose every table opens empty through
 * NxDatabase. It also checks that creating over an existing folder is refused, and the rule that
 * picks table names out of a folder listing.
 */
#include "EsquemaFicha.h"
#include "engine_test_support.h"
#include "errors.h"

#include <QDir>
#include <QFileInfo>

TEST(EsquemaFicha, DefinesTheTwentySixTablesWithTheirKeysFirst)
{
    const auto& tablas = tablasDeFicha();
    ASSERT_EQ(tablas.size(), 26u);
    int referencias = 0;
    for (const DefinicionTabla& tabla : tablas) {
        // Each key column is "id" followed by the table name, e.g. table Titulos is keyed by
        // idTitulos.
        EXPECT_EQ(tabla.clave(), QStringLiteral("id") + tabla.nombre);
        if (tabla.clase == ClaseTabla::Referencia)
            ++referencias;
    }
    EXPECT_EQ(referencias, 13);
    // The table is given as "docentes" in lower case and is still found.
    const DefinicionColumna* apellido = buscarColumnaDeFicha(QStringLiteral("docentes"), QStringLiteral("APELLIDO"));
    ASSERT_NE(apellido, nullptr);
    EXPECT_EQ(apellido->tipo, TipoColumna::Texto);
    EXPECT_EQ(apellido->longitud, 35);
    EXPECT_EQ(buscarColumnaDeFicha(QStringLiteral("Titulos"), QStringLiteral("idTitulos"))->tipo, TipoColumna::Entero);
    // An unknown column answers nullptr rather than throwing.
    EXPECT_EQ(buscarColumnaDeFicha(QStringLiteral("Titulos"), QStringLiteral("NoExiste")), nullptr);
}

TEST_F(RecordFolderTest, CreatedFolderHoldsEveryTableAndConnects)
{
    NxDatabase db;
    connect(db);
    QStringList expected;
    for (const DefinicionTabla& tabla : tablasDeFicha())
        expected << tabla.nombre;
    // tableNames() is expected back already in case-insensitive order, so the expected list is
    // sorted the same way before comparing.
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(db.tableNames(), expected);
    for (const QString& table : expected)
        EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table)).value(0, "n").toInt(), 0)
            << table.toStdString();
}

TEST_F(RecordFolderTest, CreatingOverAnExistingRecordIsRefused)
{
    // SetUp has already created the folder, so a second creation at the same path fails with
    // NoSePuedeAbrir.
    EXPECT_EQ(engineErrorCode([&] { crearCarpetaDeFicha(folder()); }), EnxDatabaseError::NoSePuedeAbrir);
}

TEST(EsquemaFicha, TableListRuleLeavesOutUnderscoreAndIntegrityFile)
{
    // Names starting with an underscore are dropped, and so is CheckSum in any letter case. The
    // rest keep their order.
    EXPECT_EQ(filtrarTablasDeFicha({"Docentes", "_Temporal", "CheckSum", "CHECKSUM", "Titulos"}),
              (QStringList{"Docentes", "Titulos"}));
}
