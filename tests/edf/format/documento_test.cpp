// The EDF document without items: loading, the declaration check, points and
// sub-points with their line ranges, and the header writer.
#include "ModoAnalisis.h"
#include "TArchivoEDF.h"
#include "Windows1252.h"

#include "errors.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// This is the exact first line that LineasDefinicionVacia produces and that the writer keeps.
const QString kDeclaracion = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");

// Each test gets its own temporary folder and a fresh document. Messages the document reports to
// the user are collected in mensajes, so tests can check their text, caption and icon.
class DocumentoEDF : public ::testing::Test {
protected:
    // Writes the lines (CR LF) and loads them.
    void Cargar(const QStringList& lineas) { CargarBytes(Windows1252::Codificar(lineas.join("\r\n") + "\r\n")); }

    // The order matters: the bytes are written first, then the path is set, then Cargar reads from
    // that path.
    void CargarBytes(const QByteArray& bytes)
    {
        writeFile(Ruta(), bytes);
        documento.SetArchivo(Ruta());
        documento.Cargar();
    }

    QString Ruta() const { return carpeta.filePath(QStringLiteral("Prueba.edf")); }

    QTemporaryDir carpeta;
    ScopedScriptedInteraction mensajes;
    TArchivoEDF documento;
};

TEST_F(DocumentoEDF, LinesEndAtCrLfLfOrCrAndBytesAreWindows1252)
{
    // CR LF, a lone LF and a lone CR each end a line. "\r\n\r\n" yields one empty line. The last
    // line needs no terminator. 0x80 and 0xF1 decode as € and ñ.
    CargarBytes(QByteArray("uno\r\ndos\nres\rcuatro\r\n\r\nfin \x80\xf1"));
    EXPECT_EQ(documento.Lineas(), (QStringList{"uno", "dos", "res", "cuatro", "", QStringLiteral("fin €ñ")}));
    // VerificarFormato is set after loading and is only cleared by a successful Analizar.
    EXPECT_TRUE(documento.VerificarFormato());
}

TEST_F(DocumentoEDF, LettersFromTheUpperHalfAnywhereInARunOfPlainOnesAreKept)
{
    // Plain runs are taken eight bytes at a time: upper-half bytes at every
    // place of a block, alone and together, after and before runs of every
    // length.
    QByteArray contenido;
    QStringList esperadas;
    // There are 18 × 10 = 180 lines. Values of antes up to 17 cover two full eight-byte blocks and
    // every remainder, and antes % 9 adds 0 to 8 trailing letters after the upper-half bytes.
    for (int antes = 0; antes < 18; ++antes) {
        for (int despues = 0; despues < 10; ++despues) {
            const QByteArray linea = QByteArray(antes, 'a') + "\xf1" + QByteArray(despues, 'b') + "\x80\xe9" +
                                     QByteArray(antes % 9, 'c');
            contenido += linea + "\r\n";
            esperadas << Windows1252::Decodificar(linea);
        }
    }
    CargarBytes(contenido);
    EXPECT_EQ(documento.Lineas(), esperadas);
}

TEST_F(DocumentoEDF, EveryByteOfTheCodePageAndEveryEditedTextIsKept)
{
    QByteArray todos;
    // CR and LF are left out because they would split the line, so all 254 other bytes share one
    // line.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            todos.append(static_cast<char>(b));
    }
    CargarBytes(todos + "\r\n<Item Nombre=\"a\">");
    ASSERT_EQ(documento.Lineas().size(), 2);
    EXPECT_EQ(documento.Lineas()[0], Windows1252::Decodificar(todos));
    // Texts typed in the editor keep what the code page lacks until saved.
    const QString editada = QStringLiteral("<Item Nombre=\"✓ 𝄞 ñ\">");
    // Lineas() returns the document's own list, so this insert edits the document directly.
    documento.Lineas().insert(1, editada);
    EXPECT_EQ(documento.Lineas().mid(1), (QStringList{editada, "<Item Nombre=\"a\">"}));
    // After the insert there are three lines, so index 3 is out of range, and QStringList::value
    // returns an empty string instead of failing.
    EXPECT_EQ(documento.Lineas().value(3), QString());
}

TEST_F(DocumentoEDF, LoadingAMissingFileTellsTheUserAndKeepsTheLines)
{
    // Lines are set first so the test can show a failed load leaves them as they were.
    documento.Lineas() = QStringList{"x"};
    documento.SetArchivo(carpeta.filePath(QStringLiteral("No Existe.edf")));
    // Exactly one error message reaches the user before the silent abort, so callers need not
    // report it again.
    EXPECT_THROW(documento.Cargar(), ESilentAbort);
    ASSERT_EQ(mensajes->messages.size(), 1u);
    EXPECT_EQ(mensajes->messages[0].text, QStringLiteral("El archivo \"No Existe.edf\" no existe."));
    EXPECT_EQ(mensajes->messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(mensajes->messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(documento.Lineas(), QStringList{"x"});
}

TEST_F(DocumentoEDF, DeclarationIsCheckedOnceAfterLoadingInAnyLetterCase)
{
    // The declaration is written in upper case to show the check ignores letter case. The &#34;
    // references in Detalle are decoded into quotes by Analizar.
    Cargar({kDeclaracion.toUpper(), R"(<Ficha Nombre="F" Resumen="R" Titulo="T" Detalle="D &#34;x&#34;">)",
            "</Ficha>"});
    documento.Analizar();
    EXPECT_EQ(documento.Ficha().Nombre(), u"F");
    EXPECT_EQ(documento.Ficha().Detalle(), u"D \"x\"");
    EXPECT_FALSE(documento.VerificarFormato());
    EXPECT_TRUE(mensajes->messages.empty());
}

TEST_F(DocumentoEDF, FileNotStartingWithTheDeclarationIsRefused)
{
    // The blank first line pushes the declaration to index 1, so the file does not start with it.
    Cargar({"", kDeclaracion, R"(<Ficha Nombre="F">)", R"(<Punto Nombre="1" Visible="1">)", "</Punto>",
            "</Ficha>"});
    // A known name is set beforehand so the test can show a refused analysis leaves the ficha
    // untouched.
    documento.Ficha().SetNombre(QStringLiteral("anterior"));
    EXPECT_THROW(documento.Analizar(), ESilentAbort);
    EXPECT_EQ(mensajes->messageTexts(),
              QStringList{QStringLiteral("Error de formato EDF. El archivo no es válido o está corrupto.")});
    EXPECT_EQ(documento.Ficha().Nombre(), u"anterior");
    EXPECT_EQ(documento.CantidadPuntos(), 0);
    // The flag stays set after the refusal, so the next Analizar checks again unless it is turned
    // off.
    EXPECT_TRUE(documento.VerificarFormato());

    // Without the check the ficha is left alone and the points are found.
    documento.SetVerificarFormato(false);
    documento.Analizar();
    EXPECT_EQ(documento.Ficha().Nombre(), u"anterior");
    EXPECT_EQ(documento.CantidadPuntos(), 1);
}

TEST_F(DocumentoEDF, PointsThatAreNeverClosedAreAnalysedInOnePass)
{
    // Each unclosed point line once started a scan of every later line.
    QStringList lineas{kDeclaracion, R"(<Ficha Nombre="F">)"};
    // Every one of the 200 point lines is left open.
    for (int i = 0; i < 200; ++i)
        lineas << QStringLiteral("<Punto Nombre=\"%1\" Visible=\"1\">").arg(i);
    lineas << "</Ficha>";
    Cargar(lineas);
    documento.Analizar();
    // Only the first line becomes a point, with 0 lines because it is never closed. The second
    // becomes its only sub-point, starting at index 3. The remaining 198 lines count as neither.
    ASSERT_EQ(documento.CantidadPuntos(), 1);
    EXPECT_EQ(documento.Puntos(0)->Lineas(), 0);
    ASSERT_EQ(documento.Puntos(0)->CantidadSubPuntos(), 1);
    EXPECT_EQ(documento.Puntos(0)->SubPunto(0)->Inicio(), 3);
}

TEST_F(DocumentoEDF, PointsAndSubPointsWithTheirLineRanges)
{
    // Index 2 is in lower case and is not taken as a top-level point, while lower case is accepted
    // for the sub-point at index 6.
    Cargar({
        kDeclaracion,                                                             // 0
        R"(<Ficha Nombre="F">)",                                                  // 1
        R"(<punto Nombre="fuera">)",                                              // 2 not a top-level point
        R"(<Punto Nombre="A" Titulo="Primero" Visible="1" SiempreActivado="1" Modulos="m1&#13;&#10;m2">)",  // 3
        "<Item Tipo=\"0\">",                                                      // 4
        "</Item>",                                                                // 5
        R"(<punto Nombre="A1" FondoEstatico="1">)",                               // 6 sub-point, any case
        "</PUNTO>",                                                               // 7
        R"(<Punto Nombre="A2" Visible="1">)",                                     // 8
        "<Item Tipo=\"1\">",                                                      // 9
        "</Item>",                                                                // 10
        "</Punto>",                                                               // 11
        "</Punto>",                                                               // 12
        R"(<Punto Nombre="B">)",                                                  // 13 never closed
        "</Ficha>",                                                               // 14
    });
    documento.Analizar();
    ASSERT_EQ(documento.CantidadPuntos(), 2);

    const auto a = documento.Puntos(0);
    EXPECT_EQ(a->Nombre(), u"A");
    EXPECT_EQ(a->Titulo(), u"Primero");
    EXPECT_EQ(a->Inicio(), 3);
    // Point A runs from index 3 through its closing line at 12, so 10 lines. A1 covers indexes 6
    // and 7, and A2 covers indexes 8 to 11.
    EXPECT_EQ(a->Lineas(), 10);
    EXPECT_TRUE(a->Visible());
    EXPECT_TRUE(a->SiempreActivado());
    EXPECT_FALSE(a->FondoEstatico());
    EXPECT_EQ(a->Modulos(), (QStringList{"m1", "m2"}));
    EXPECT_EQ(a->Archivo(), &documento);
    ASSERT_EQ(a->CantidadSubPuntos(), 2);
    EXPECT_EQ(a->SubPunto(0)->Nombre(), u"A1");
    EXPECT_EQ(a->SubPunto(0)->Inicio(), 6);
    EXPECT_EQ(a->SubPunto(0)->Lineas(), 2);
    EXPECT_TRUE(a->SubPunto(0)->FondoEstatico());
    EXPECT_FALSE(a->SubPunto(0)->Visible());  // a point line without Visible is invisible
    EXPECT_EQ(a->SubPunto(1)->Inicio(), 8);
    EXPECT_EQ(a->SubPunto(1)->Lineas(), 4);

    const auto b = documento.Puntos(1);
    EXPECT_EQ(b->Nombre(), u"B");
    EXPECT_EQ(b->Inicio(), 13);
    EXPECT_EQ(b->Lineas(), 0);  // no closing line
    EXPECT_FALSE(b->Visible());

    // Asking for a point past the end throws instead of returning null.
    EXPECT_THROW(documento.Puntos(2), EEDFError);
}

TEST_F(DocumentoEDF, AddingAPointToTheBlankDefinition)
{
    // The blank definition comes straight from LineasDefinicionVacia, with no file on disk.
    documento.Lineas() = TArchivoEDF::LineasDefinicionVacia();
    documento.SetVerificarFormato(true);
    documento.Analizar();
    auto nuevo = std::make_shared<TPunto>();
    nuevo->SetNombre(QStringLiteral("2"));
    // AgregarPunto writes the new point's opening and closing lines just before </Ficha>. It also
    // rewrites the existing headers in the writer's form.
    documento.AgregarPunto(nuevo);

    EXPECT_EQ(documento.Lineas(),
              (QStringList{
                  kDeclaracion,
                  R"(<Ficha Nombre="Sin título" Resumen="Ficha sin título" Titulo="ST" Detalle="Ficha sin título">)",
                  R"(<Punto Nombre="1" Resumen="Punto 1" Titulo="Punto 1" Detalle="Punto Nro. 1" FondoEstatico="0" Visible="1" SiempreActivado="0">)",
                  "</Punto>",
                  R"(<Punto Nombre="2" Resumen="" Titulo="" Detalle="" FondoEstatico="0" Visible="1" SiempreActivado="0">)",
                  "</Punto>",
                  "</Ficha>",
              }));
    EXPECT_EQ(documento.PuntoActual(), 0);  // restored after writing every header
    documento.Analizar();
    EXPECT_EQ(documento.CantidadPuntos(), 2);
    // The new point starts at index 4 and has 2 lines, its opening and closing lines.
    EXPECT_EQ(documento.Puntos(1)->Inicio(), 4);
    EXPECT_EQ(documento.Puntos(1)->Lineas(), 2);
}

TEST_F(DocumentoEDF, InsertingAPointKeepsTheFollowingPointIntact)
{
    documento.Lineas() = TArchivoEDF::LineasDefinicionVacia();
    documento.Analizar();
    auto nuevo = std::make_shared<TPunto>();
    nuevo->SetNombre(QStringLiteral("0"));
    // With the current point set to -1, InsertarPunto places the new point before point 1. Point 1
    // keeps both its lines and its title.
    documento.SetPuntoActual(-1);
    documento.InsertarPunto(documento.Puntos(0), nuevo);
    documento.Analizar();
    ASSERT_EQ(documento.CantidadPuntos(), 2);
    EXPECT_EQ(documento.Puntos(0)->Nombre(), u"0");
    EXPECT_EQ(documento.Puntos(0)->Lineas(), 2);
    EXPECT_EQ(documento.Puntos(1)->Nombre(), u"1");
    EXPECT_EQ(documento.Puntos(1)->Titulo(), u"Punto 1");
    EXPECT_EQ(documento.Puntos(1)->Lineas(), 2);
}

TEST_F(DocumentoEDF, AddingASubPointWritesItInsideItsPoint)
{
    documento.Lineas() = TArchivoEDF::LineasDefinicionVacia();
    documento.Analizar();
    // The point is selected before AgregarSubPunto. The new sub-point becomes the current one,
    // index 0.
    documento.SetPuntoActual(0);
    auto sub = std::make_shared<TPunto>();
    sub->SetNombre(QStringLiteral("1.1"));
    documento.Puntos(0)->AgregarSubPunto(sub);
    EXPECT_EQ(documento.SubPuntoActual(), 0);
    documento.Analizar();
    ASSERT_EQ(documento.Puntos(0)->CantidadSubPuntos(), 1);
    EXPECT_EQ(documento.Puntos(0)->SubPunto(0)->Nombre(), u"1.1");
    // The sub-point is written right after the point's own line, at index 3. The point grows from
    // 2 lines to 4 (indexes 2 to 5).
    EXPECT_EQ(documento.Puntos(0)->SubPunto(0)->Inicio(), 3);
    EXPECT_EQ(documento.Puntos(0)->Lineas(), 4);
}

TEST_F(DocumentoEDF, RewritingPointLinesUsesTheWritersOrderAndDropsModulos)
{
    Cargar({kDeclaracion, R"(<Ficha Titulo="T" Nombre="N">)",
            R"(<Punto Visible="1" Modulos="m" Nombre="P" Titulo="A &#34;b&#34;">)", R"(<punto Nombre="S">)",
            "</punto>", "</Punto>", "</Ficha>"});
    documento.Analizar();
    // With no current point, EscribirEncabezados rewrites the ficha line and every point and
    // sub-point header.
    documento.SetPuntoActual(-1);
    documento.EscribirEncabezados();
    EXPECT_EQ(documento.Lineas()[1], u"<Ficha Nombre=\"N\" Resumen=\"\" Titulo=\"T\" Detalle=\"\">");
    // The attributes follow the writer's order and Modulos is dropped. The encoded &#34; is
    // written back as it was read, not as a bare quote.
    EXPECT_EQ(documento.Lineas()[2], u"<Punto Nombre=\"P\" Resumen=\"\" Titulo=\"A &#34;b&#34;\" Detalle=\"\" "
                                     "FondoEstatico=\"0\" Visible=\"1\" SiempreActivado=\"0\">");
    // A sub-point written in lower case is replaced, not duplicated.
    EXPECT_EQ(documento.Lineas()[3], u"<Punto Nombre=\"S\" Resumen=\"\" Titulo=\"\" Detalle=\"\" "
                                     "FondoEstatico=\"0\" Visible=\"0\" SiempreActivado=\"0\">");
    // Headers are replaced in place, so the document keeps its 7 lines.
    EXPECT_EQ(documento.Lineas().size(), 7);
}

TEST_F(DocumentoEDF, SavingTheWholeFileWritesCrLfAfterEveryLineOnlyInAnalysisMode)
{
    Cargar({kDeclaracion, R"(<Ficha Nombre="Año €">)", "</Ficha>"});
    documento.Analizar();
    const QString copia = carpeta.filePath(QStringLiteral("Copia.edf"));
    documento.SetArchivo(copia);
    // Outside the analysis mode this call writes no file.
    documento.GuardarTodo();
    EXPECT_FALSE(QFile::exists(copia));  // outside the analysis mode nothing is written

    {
        // The temporary mode lasts only for this block, and GuardarTodo writes the file within it.
        TModoAnalisisTemporal modo(true);
        documento.GuardarTodo();
    }
    // The first save rewrote the ficha line in memory; the file gets it now.
    EXPECT_EQ(readFile(copia), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                          "<Ficha Nombre=\"A\xf1o \x80\" Resumen=\"\" Titulo=\"\" Detalle=\"\">\r\n"
                                          "</Ficha>\r\n"));
    // The current point is back at 0 after the save.
    EXPECT_EQ(documento.PuntoActual(), 0);
}

}  // namespace
