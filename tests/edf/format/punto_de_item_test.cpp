// Which point or sub-point holds a line of the document.
#include "PuntoDeItem.h"
#include "TArchivoEDF.h"
#include "Windows1252.h"

#include "test_support.h"
#include "user_interaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PuntoDeItem, FirstMatchingPointDecidesAndSubPointsNarrowIt)
{
    const QStringList lineas = {
        R"(<?xml version="1.0" encoding="utf-8"?>)",  // 0
        R"(<Ficha Nombre="F">)",                      // 1
        R"(<Punto Nombre="A">)",                      // 2  A: 2..7
        "<Item Tipo=\"0\">",                          // 3
        "</Item>",                                    // 4
        R"(<Punto Nombre="A1">)",                     // 5  A1: 5..6
        "</Punto>",                                   // 6
        "</Punto>",                                   // 7
        R"(<Punto Nombre="B" SiempreActivado="1">)",  // 8  B: 8..13
        R"(<Punto Nombre="B1">)",                     // 9
        "<Item Tipo=\"1\">",                          // 10
        "</Item>",                                    // 11
        "</Punto>",                                   // 12
        "</Punto>",                                   // 13
        R"(<Punto Nombre="C">)",                      // 14 C: 14..15
        "</Punto>",                                   // 15
        "</Ficha>",                                   // 16
    };
    QTemporaryDir carpeta;
    ScopedScriptedInteraction mensajes;
    const QString ruta = carpeta.filePath("Prueba.edf");
    writeFile(ruta, Windows1252::Codificar(lineas.join("\r\n") + "\r\n"));
    TArchivoEDF documento;
    documento.SetArchivo(ruta);
    documento.Cargar();
    documento.Analizar();
    ASSERT_EQ(documento.CantidadPuntos(), 3);

    struct Caso {
        int linea;
        const char* punto;  // nullptr: none (an empty name)
    };
    const Caso casos[] = {
        {-3, nullptr},  // before A's early margin
        {-2, "A"},      // A opens 4 lines early; A1 does not yet
        {3, "A1"},      // A1's early margin covers A's own items
        {7, "A1"},      // A1's range reaches Inicio + Lineas = 7
        {8, "A"},       // past A1, still within A (2 + 6 = 8): the point itself
        {9, "B"},       // B is SiempreActivado: B1 never answers
        {11, "B"},
        {14, "B"},      // still within B (8 + 6): later points are not searched
        {15, "C"},
        {16, "C"},      // 14 + 2 = 16
        {17, nullptr},
    };
    for (const Caso& caso : casos) {
        const auto punto = PuntoQueContieneLinea(documento, caso.linea);
        const QString nombre = punto ? punto->Nombre() : QString();
        EXPECT_EQ(nombre, QString::fromLatin1(caso.punto)) << caso.linea;
    }
}
