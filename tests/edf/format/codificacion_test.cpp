// The value encoding of EDF lines: the code page, finding attributes and
// reading and writing each value type.
#include "AtributosEDF.h"
#include "Windows1252.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace AtributosEDF;

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    const QString texto = Windows1252::Decodificar(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(Windows1252::Codificar(texto), todos);
    // No two bytes share a character.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(texto.indexOf(texto[b]), b) << "byte " << b;
}

TEST(Windows1252, BytesMapToTheCodePageCharacters)
{
    EXPECT_EQ(Windows1252::Caracter(0x41), QChar(u'A'));
    EXPECT_EQ(Windows1252::Caracter(0x80), QChar(0x20AC));  // euro sign
    EXPECT_EQ(Windows1252::Caracter(0x93), QChar(0x201C));
    EXPECT_EQ(Windows1252::Caracter(0x9F), QChar(0x0178));
    EXPECT_EQ(Windows1252::Caracter(0xE1), QChar(u'á'));
    EXPECT_EQ(Windows1252::Caracter(0xF1), QChar(u'ñ'));
    // Undefined in the code page: kept as the control character of that code.
    for (uchar b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Windows1252::Caracter(b), QChar(b));

    // Where Qt knows the code page, every defined byte agrees with it.
    QStringDecoder qt("windows-1252");
    if (!qt.isValid())
        GTEST_SKIP() << "Qt has no windows-1252 decoder here";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const char byte = static_cast<char>(b);
        const QString esperado = qt.decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(QString(Windows1252::Caracter(static_cast<uchar>(b))), esperado) << "byte " << b;
    }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(Windows1252::Codificar(u"a\u0100€"), QByteArray("a?\x80"));
}

TEST(AtributosEDF, KeyIsBlankNameEqualsQuoteCaseSensitiveFirstOccurrence)
{
    const QString linea = QStringLiteral(R"(<Item TituloColumnas="2" Titulo="Uno" Titulo="Dos" titulo="x" XNombre="y">)");
    EXPECT_EQ(LeerTexto(linea, u"Titulo"), u"Uno");
    EXPECT_EQ(LeerEntero(linea, u"TituloColumnas"), 2);
    EXPECT_FALSE(ValorCrudo(linea, u"Nombre").has_value());
    EXPECT_FALSE(ValorCrudo(linea, u"Columnas").has_value());
    // A value without its closing quote reads as empty, but is present.
    const auto abierto = ValorCrudo(u"<Item Nombre=\"abc", u"Nombre");
    ASSERT_TRUE(abierto.has_value());
    EXPECT_TRUE(abierto->isEmpty());
}

// A line read once into its keys finds what searching the line finds, for
// every name, on lines a hand or another program may have written.
TEST(AtributosEDF, KeysFoundInOnePassMatchTheSearchOfTheLine)
{
    struct Caso {
        QString linea;
        QString nombre;
        std::optional<QString> valor;  // what both find
    };
    const Caso casos[] = {
        {R"(<Item Titulo="Uno" Titulo="Dos">)", "Titulo", "Uno"},            // first occurrence
        {R"(<Item titulo="x" Titulo="y">)", "Titulo", "y"},                  // case-sensitive
        {R"(<Item TituloColumnas="2">)", "Titulo", std::nullopt},            // a longer name
        {R"(<Item XTitulo="2">)", "Titulo", std::nullopt},
        {R"(<Item Tabla="a Campo="b" Campo="c">)", "Campo", "b"},            // a key inside a value
        {R"(<Item Tabla="a Campo=" Nombre="n">)", "Campo", " Nombre="},      // a value ending like a key
        {R"(<Item Tabla="a Campo=" Nombre="n">)", "Nombre", "n"},
        {R"(<Item Tabla="a Campo=" Nombre="n">)", "Tabla", "a Campo="},
        {R"(<Item A="1"B="2">)", "B", std::nullopt},                         // no blank before the name
        {"<Item\tB=\"2\">", "B", std::nullopt},                           // only a blank separates
        {R"(Nombre="x" Tipo="1")", "Nombre", std::nullopt},                  // the line's start is no blank
        {R"(<Item Nombre = "x">)", "Nombre", std::nullopt},
        {R"(<Item Nombre=x Nombre="y">)", "Nombre", "y"},
        {R"(<Item Nombre="abc)", "Nombre", ""},                               // no closing quote
        {R"(<Item Nombre=")", "Nombre", ""},
        {R"(<Item Nombre=)", "Nombre", std::nullopt},
        {R"(<Item Nombre="">)", "Nombre", ""},
        {R"(<Item  Nombre="a" ="b">)", "Nombre", "a"},
        {R"(<Item a"b="v">)", "a\"b", "v"},                                  // odd names still match exactly
        {R"(<Item a=b="v">)", "a=b", "v"},
        {R"(<Item Nombre="a" Tipo="1">)", "e=\"a", std::nullopt},
        {R"(<Item X="  Nombre="a">)", " Nombre", "a"},                        // names with a blank
        {R"(< Item Nombre="a">)", "Item Nombre", "a"},
        {R"(<Item Nombre="a">)", "", std::nullopt},
        {"", "Nombre", std::nullopt},
    };
    for (const Caso& caso : casos) {
        const TLineaAtributos linea(caso.linea);
        const auto buscado = ValorCrudo(caso.linea, caso.nombre);
        const auto leido = linea.ValorCrudo(caso.nombre);
        const std::string contexto = (caso.linea + QStringLiteral(" / ") + caso.nombre).toStdString();
        ASSERT_EQ(buscado.has_value(), caso.valor.has_value()) << contexto;
        ASSERT_EQ(leido.has_value(), caso.valor.has_value()) << contexto;
        if (caso.valor) {
            EXPECT_EQ(*buscado, *caso.valor) << contexto;
            EXPECT_EQ(*leido, *caso.valor) << contexto;
        }
    }
}

// Many keys, repeated names among them: the first of each is found.
TEST(AtributosEDF, LongLinesFindTheFirstOccurrenceOfEachName)
{
    TEscritorAtributos escritor;
    for (int i = 0; i < 200; ++i)
        escritor.Entero(QStringLiteral("A%1").arg(i % 150), i);
    const TLineaAtributos linea(escritor.Resultado());
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(LeerEntero(linea, QStringLiteral("A%1").arg(i)), i);
    EXPECT_EQ(LeerEntero(linea, u"A150"), 0);
    EXPECT_TRUE(LeerBooleano(linea, u"A150", true));
    EXPECT_EQ(LeerLista(linea, u"A7"), (QStringList{"7"}));
}

TEST(AtributosEDF, IntegersReadAbsentAndEmptyAsZeroAndRefuseAnythingElse)
{
    EXPECT_EQ(LeerEntero(u"<Item>", u"Ancho"), 0);
    EXPECT_EQ(LeerEntero(u"<Item Ancho=\"\">", u"Ancho"), 0);
    EXPECT_EQ(LeerEntero(u"<Item Ancho=\"-15\">", u"Ancho"), -15);
    EXPECT_EQ(LeerEntero(u"<Item Ancho=\"+7\">", u"Ancho"), 7);
    EXPECT_EQ(LeerEntero(u"<Item Ancho=\"2147483647\">", u"Ancho"), 2147483647);
    for (const char16_t* malo : {u"<Item Ancho=\"12a\">", u"<Item Ancho=\" 12\">", u"<Item Ancho=\"-\">",
                                 u"<Item Ancho=\"1.5\">", u"<Item Ancho=\"2147483648\">"})
        EXPECT_THROW(LeerEntero(malo, u"Ancho"), EValorInvalido) << QString::fromUtf16(malo).toStdString();
}

TEST(AtributosEDF, SmallIntegersAreKeptModulo256)
{
    EXPECT_EQ(LeerEnteroCorto(u" Requerido=\"2\"", u"Requerido"), 2);
    EXPECT_EQ(LeerEnteroCorto(u" Requerido=\"300\"", u"Requerido"), 44);
    EXPECT_EQ(LeerEnteroCorto(u" Requerido=\"-1\"", u"Requerido"), 255);
}

TEST(AtributosEDF, BooleansAreTrueOnlyForOneAndAbsentGivesTheAttributesDefault)
{
    EXPECT_TRUE(LeerBooleano(u" Visible=\"1\"", u"Visible", false));
    EXPECT_FALSE(LeerBooleano(u" Visible=\"true\"", u"Visible", true));
    EXPECT_FALSE(LeerBooleano(u" Visible=\"\"", u"Visible", true));
    EXPECT_TRUE(LeerBooleano(u"<Item>", u"Visible", true));
    EXPECT_FALSE(LeerBooleano(u"<Item>", u"Visible", false));
}

TEST(AtributosEDF, CharacterReferences)
{
    struct Caso {
        QString crudo;
        QString leido;
    };
    const Caso casos[] = {
        {QStringLiteral("a&#34;b"), QStringLiteral("a\"b")},
        {QStringLiteral("&#60;x&#62;"), QStringLiteral("<x>")},
        {QStringLiteral("uno&#13;&#10;dos"), QStringLiteral("uno\r\ndos")},
        {QStringLiteral("A & B"), QStringLiteral("A & B")},             // a lone ampersand
        {QStringLiteral("a&amp;b&quot;"), QStringLiteral("a&amp;b&quot;")},  // named entities stay
        {QStringLiteral("&#;&#x41;&#65"), QStringLiteral("&#;&#x41;&#65")},  // not references
        {QStringLiteral("&#321;"), QStringLiteral("A")},                 // low byte of 321
        {QStringLiteral("&#128;"), QString(QChar(0x20AC))},              // a byte of the code page
        {QStringLiteral("&&#38;#34;"), QStringLiteral("&&#34;")},        // decoded once only
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(DecodificarReferencias(caso.crudo), caso.leido) << caso.crudo.toStdString();

    EXPECT_EQ(CodificarReferencias(u"Dijo \"sí\" <b> & \r\n"), u"Dijo &#34;sí&#34; &#60;b&#62; & &#13;&#10;");
}

TEST(AtributosEDF, TextsWithQuotesAndLineBreaksComeBackUnchanged)
{
    const QString valor = QStringLiteral("Línea \"uno\"\r\nA & B <c>");
    TEscritorAtributos escritor;
    escritor.Texto(u"Titulo", valor);
    EXPECT_EQ(escritor.Resultado(), u" Titulo=\"Línea &#34;uno&#34;&#13;&#10;A & B &#60;c&#62;\"");
    EXPECT_EQ(LeerTexto(escritor.Resultado(), u"Titulo"), valor);
}

TEST(AtributosEDF, ListsJoinWithCrLfAndSplitEverySegment)
{
    TEscritorAtributos escritor;
    escritor.Lista(u"Items", {QStringLiteral("a"), QStringLiteral("b"), QString()});
    EXPECT_EQ(escritor.Resultado(), u" Items=\"a&#13;&#10;b&#13;&#10;\"");
    EXPECT_EQ(LeerLista(escritor.Resultado(), u"Items"), (QStringList{"a", "b", ""}));

    EXPECT_TRUE(LeerLista(u" Items=\"\"", u"Items").isEmpty());
    EXPECT_TRUE(LeerLista(u"<Item>", u"Items").isEmpty());
    // Decoded twice: a reference inside an entry comes back as its character.
    EXPECT_EQ(LeerLista(u" Items=\"x&#38;#34;y\"", u"Items"), (QStringList{"x\"y"}));
    // Only CR LF separates entries.
    EXPECT_EQ(LeerLista(u" Items=\"a&#10;b&#13;c\"", u"Items"), (QStringList{"a\nb\rc"}));
}

TEST(AtributosEDF, WriterEmitsEveryAttributeInCallOrder)
{
    TEscritorAtributos escritor;
    escritor.Texto(u"Nombre", u"").Entero(u"Tipo", -3).Booleano(u"Visible", true).Booleano(u"Negrita", false);
    EXPECT_EQ(escritor.Resultado(), u" Nombre=\"\" Tipo=\"-3\" Visible=\"1\" Negrita=\"0\"");
}
