// Statement text helpers of the memory queries.
#include "SentenciasSQL.h"

#include <QDate>
#include <gtest/gtest.h>

// The string hides parameter-like names inside single quotes, double quotes and a line comment,
// and has a `::text` cast. None of these may count as parameters.
TEST(SentenciasSQL, FindsEachParameterOnceOutsideQuotesAndComments)
{
    const QString sql = QStringLiteral(
        "SELECT ':nada', \":tampoco\" FROM T -- :comentario\n"
        "WHERE a = :idDocentes AND b = :OLD_idTitulos AND c = :IDDOCENTES AND d = x::text AND e = :e_2");
    // Each name appears once, in order of first appearance. `:IDDOCENTES` is dropped as a repeat
    // of `idDocentes`, so the repeat check ignores case. Underscores and digits stay part of a
    // name.
    EXPECT_EQ(SentenciasSQL::parametros(sql), (QStringList{"idDocentes", "OLD_idTitulos", "e_2"}));
}

TEST(SentenciasSQL, TakesTheTableOfAnInsertAndTheLastRealLine)
{
    EXPECT_EQ(SentenciasSQL::tablaDeInsert({"Insert Into CargosDocentes ", "(a) VALUES (:a);"}),
              QStringLiteral("CargosDocentes"));
    EXPECT_EQ(SentenciasSQL::tablaDeInsert({"UPDATE X"}), QString());
    // Empty and whitespace-only lines are not real lines, so index 1 ("ORDER BY a") is the last.
    // An empty list gives -1.
    EXPECT_EQ(SentenciasSQL::ultimaLinea({"SELECT", "ORDER BY a", "", "  "}), 1);
    EXPECT_EQ(SentenciasSQL::ultimaLinea({}), -1);
}

TEST(SentenciasSQL, StoresBooleansAsNumbersAndDatesAsIsoText)
{
    // Booleans go to the engine as 64-bit integers, so true becomes 1.
    EXPECT_EQ(SentenciasSQL::valorParaMotor(true), QVariant(qlonglong(1)));
    EXPECT_EQ(SentenciasSQL::valorParaMotor(QDate(2006, 5, 4)), QVariant(QStringLiteral("2006-05-04")));
    EXPECT_TRUE(SentenciasSQL::valorParaMotor(QVariant()).isNull());
    EXPECT_EQ(SentenciasSQL::valorParaMotor(QStringLiteral("x")), QVariant(QStringLiteral("x")));
}
