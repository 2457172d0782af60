#include "NxDatabase.h"
#include "engine_test_support.h"
#include "errors.h"

using EngineTest = RecordFolderTest;

TEST_F(EngineTest, InsertGivesIdentityAndRowsComeBackByName)
{
    NxDatabase db;
    connect(db);
    db.execute(QStringLiteral("INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo) VALUES (:idDocentes, 1, :Titulo);"),
               {{"IDDOCENTES", 1}, {"titulo", QStringLiteral("Ingeniería")}});
    EXPECT_EQ(db.lastInsertId(), 1);
    db.execute(QStringLiteral("INSERT INTO Titulos (idTitulos, idDocentes, Titulo) VALUES (:idTitulos, 1, 'B')"),
               {{"idTitulos", QVariant()}});
    EXPECT_EQ(db.lastInsertId(), 2);
    const NxResult result = db.execute(QStringLiteral("SELECT idTitulos, Titulo, Pais FROM Titulos ORDER BY idTitulos"));
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.value(0, "titulo").toString(), QStringLiteral("Ingeniería"));
    EXPECT_TRUE(result.value(0, "Pais").isNull());
    EXPECT_EQ(result.value(1, "IDTITULOS").toLongLong(), 2);
}
