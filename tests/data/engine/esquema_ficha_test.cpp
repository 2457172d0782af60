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
        EXPECT_EQ(tabla.clave(), QStringLiteral("id") + tabla.nombre);
        if (tabla.clase == ClaseTabla::Referencia)
            ++referencias;
    }
    EXPECT_EQ(referencias, 13);
    const DefinicionColumna* apellido = buscarColumnaDeFicha(QStringLiteral("docentes"), QStringLiteral("APELLIDO"));
    ASSERT_NE(apellido, nullptr);
    EXPECT_EQ(apellido->tipo, TipoColumna::Texto);
    EXPECT_EQ(apellido->longitud, 35);
    EXPECT_EQ(buscarColumnaDeFicha(QStringLiteral("Titulos"), QStringLiteral("idTitulos"))->tipo, TipoColumna::Entero);
    EXPECT_EQ(buscarColumnaDeFicha(QStringLiteral("Titulos"), QStringLiteral("NoExiste")), nullptr);
}

TEST_F(RecordFolderTest, CreatedFolderHoldsEveryTableAndConnects)
{
    NxDatabase db;
    connect(db);
    QStringList expected;
    for (const DefinicionTabla& tabla : tablasDeFicha())
        expected << tabla.nombre;
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(db.tableNames(), expected);
    // Every file holds its table with the defined columns, in order and typed.
    for (const DefinicionTabla& tabla : tablasDeFicha()) {
        const NxResult result = db.execute(QStringLiteral("SELECT * FROM %1").arg(tabla.nombre));
        EXPECT_TRUE(result.rows.empty());
        QStringList names;
        QStringList types;
        for (const DefinicionColumna& columna : tabla.columnas) {
            names << columna.nombre;
            switch (columna.tipo) {
            case TipoColumna::Entero: types << QStringLiteral("INTEGER"); break;
            case TipoColumna::Texto: types << QStringLiteral("VARCHAR(%1)").arg(columna.longitud); break;
            case TipoColumna::Booleano: types << QStringLiteral("BOOLEAN"); break;
            case TipoColumna::Fecha: types << QStringLiteral("DATE"); break;
            }
        }
        EXPECT_EQ(result.columns, names) << tabla.nombre.toStdString();
        EXPECT_EQ(result.declaredTypes, types) << tabla.nombre.toStdString();
    }
}

TEST_F(RecordFolderTest, CreatingOverAnExistingRecordOrInAFileIsRefused)
{
    EXPECT_EQ(engineErrorCode([&] { crearCarpetaDeFicha(folder()); }), EnxDatabaseError::NoSePuedeAbrir);
    // A folder that cannot exist: its parent is a table file.
    EXPECT_EQ(engineErrorCode([&] { crearCarpetaDeFicha(tableFile("Docentes") + QStringLiteral("/Otra")); }),
              EnxDatabaseError::NoSePuedeAbrir);
}

TEST(EsquemaFicha, TableListRuleLeavesOutUnderscoreAndIntegrityFile)
{
    EXPECT_EQ(filtrarTablasDeFicha({"Docentes", "_Temporal", "CheckSum", "CHECKSUM", "Titulos"}),
              (QStringList{"Docentes", "Titulos"}));
}
