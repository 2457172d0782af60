// The formulario command: the report of a definition and its rewrite in the
// writer's form.
#include "ComandoFormulario.h"

#include "TArchivoEDF.h"
#include "consola_prueba.h"
#include "test_support.h"

#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture holds every item type with non-default values. Two tests below rely on it already
// being in the writer's form.
const QString kFixture = QStringLiteral(QUILLANE_SOURCE_DIR "/tests/edf/format/datos/todos_los_tipos.edf");

// CapturarConsola passes the output and error streams to the command and returns its exit code
// together with everything written to each stream.
ResultadoConsola Ejecutar(const QStringList& argumentos)
{
    return CapturarConsola([&](QTextStream& salida, QTextStream& errores) {
        return EjecutarComandoFormulario(argumentos, salida, errores);
    });
}

// Every line, the last one included, ends in CR LF, as the writer's output does; for example {"a",
// "b"} gives "a\r\nb\r\n".
QString Lineas(const QStringList& lineas)
{
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TEST(ComandoFormulario, EveryItemTypeWithNonDefaultValuesSurvivesARewriteByteForByte)
{
    QTemporaryDir carpeta;
    const QString salida = carpeta.filePath(QStringLiteral("Salida.edf"));
    // Writing the file back out and getting identical bytes shows that every attribute of every
    // item type is both read and written, and in the same order.
    const ResultadoConsola r = Ejecutar({kFixture, QStringLiteral("--reescribir"), salida});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_EQ(readFile(salida), readFile(kFixture));
}

TEST(ComandoFormulario, ReportsTheFichaAndEveryPointWithItsLinesAndItems)
{
    const ResultadoConsola r = Ejecutar({kFixture});
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida.toStdString(),
              "Ficha | Nombre: Ficha docente | Resumen: Ficha del año | Título: FD | Detalle: Con <todo>\n"
              "Punto 1 | Nombre: 1 | Título: Datos personales | línea 3, 34 líneas | 10 ítems\n"
              "  Subpunto 1.1 | Nombre: 1.1 | Título: Cargos | línea 24, 8 líneas | 3 ítems\n"
              "  Subpunto 1.2 | Nombre: 1.2 | Título: Oculto | línea 32, 4 líneas | 1 ítems\n"
              "Punto 2 | Nombre: 2 | Título: Otros | línea 37, 10 líneas | 4 ítems\n"
              "Punto 3 | Nombre: 3 | Título: Vacío | línea 47, 2 líneas | 0 ítems\n");
}

TEST(ComandoFormulario, HandWrittenLinesComeOutInTheWritersOrder)
{
    QTemporaryDir carpeta;
    const QString entrada = carpeta.filePath(QStringLiteral("Entrada.edf"));
    const QString salida = carpeta.filePath(QStringLiteral("Salida.edf"));
    // This file is written by hand, in a form the writer never produces. Attributes are out of
    // order and Modulos is present. There is an item of Tipo 11 wrapping another item, and a blank
    // line sits before </Punto>.
    writeFile(entrada, Lineas({
                           R"(<?xml version="1.0" encoding="utf-8"?>)",
                           R"(<Ficha Titulo="T">)",
                           R"(<Punto Visible="1" Nombre="1" Modulos="m">)",
                           R"(<Item Tipo="11">)",
                           R"(<Item Alto="5" Tipo="14" Nombre="s">)",
                           "</Item>",
                           "</Item>",
                           "",
                           "</Punto>",
                           "</Ficha>",
                       })
                           .toLatin1());
    const ResultadoConsola r = Ejecutar({entrada, QStringLiteral("--reescribir"), salida});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    // The expected output writes every attribute in a fixed order, with defaults for missing ones.
    // Modulos is dropped. Of the two nested items only the Tipo 14 one is written, with a single
    // </Item>, and the blank line is gone.
    EXPECT_EQ(QString::fromLatin1(readFile(salida)),
              Lineas({
                  R"(<?xml version="1.0" encoding="utf-8"?>)",
                  R"(<Ficha Nombre="" Resumen="" Titulo="T" Detalle="">)",
                  R"(<Punto Nombre="1" Resumen="" Titulo="" Detalle="" FondoEstatico="0" Visible="1" SiempreActivado="0">)",
                  R"(<Item Nombre="s" Tipo="14" Ancho="0" Alto="5" Margen="0" AnclaDerecha="0" Alineacion="0" )"
                  R"(Fuente="" FuenteSize="0" Negrita="0" Italica="0" Subrayado="0" BordePlano="0" Tabla="" Campo="" )"
                  R"(Longitud="0" EventoID="0" SoloLectura="0" Requerido="0" Referencia="0" Descripcion="" )"
                  R"(Articulo="0" Plural="0" Acciones="" IgnorarPlantilla="0">)",
                  "</Item>",
                  "</Punto>",
                  "</Ficha>",
              }));
}

TEST(ComandoFormulario, ItemErrorsAreListedWithTheirLinesAndNothingIsRewritten)
{
    QTemporaryDir carpeta;
    const QString entrada = carpeta.filePath(QStringLiteral("Errores.edf"));
    const QString salida = carpeta.filePath(QStringLiteral("Salida.edf"));
    // Two faults sit at two levels. An Ancho of "12a" is not an integer, and the sub-point
    // contains an item of Tipo 11.
    writeFile(entrada, Lineas({
                           R"(<?xml version="1.0" encoding="utf-8"?>)",
                           R"(<Ficha Nombre="F">)",
                           R"(<Punto Nombre="1" Titulo="Uno">)",
                           R"(<Item Tipo="1" Ancho="12a">)",
                           "</Item>",
                           R"(<Punto Nombre="1.1">)",
                           R"(<Item Tipo="11">)",
                           "</Item>",
                           "</Punto>",
                           "</Punto>",
                           "</Ficha>",
                       })
                           .toLatin1());
    const ResultadoConsola r = Ejecutar({entrada, QStringLiteral("--reescribir"), salida});
    // Exit code 1 marks a definition that was read but is faulty.
    EXPECT_EQ(r.estado, 1);
    // Both faults are listed, not just the first. Each one names its point or sub-point and gives
    // the 1-based line of the item: 4 for the bad Ancho, 7 for the unknown type. A level with a
    // faulty item reports "ítems no leídos" instead of a count.
    EXPECT_TRUE(r.salida.endsWith(
        "Punto 1 | Nombre: 1 | Título: Uno | línea 3, 8 líneas | ítems no leídos\n"
        "  Subpunto 1.1 | Nombre: 1.1 | Título:  | línea 6, 4 líneas | ítems no leídos\n"
        "Punto 1: Error de formato EDF. No se pudo leer una propiedad general del componente.\n\nEn línea: 4\n"
        "Subpunto 1.1: Error de formato EDF. No existe el tipo de componente especificado.\n\nEn línea: 7\n"))
        << r.salida.toStdString();
    // With any item error the rewrite is not attempted at all, so no partial output exists.
    EXPECT_FALSE(QFile::exists(salida));
}

TEST(ComandoFormulario, RefusedFilesAndWrongArguments)
{
    QTemporaryDir carpeta;
    const QString sinDeclaracion = carpeta.filePath(QStringLiteral("Mal.edf"));
    // The file has no declaration line. It is refused with the format message on the error stream
    // and exit code 1.
    writeFile(sinDeclaracion, "<Ficha>\r\n</Ficha>\r\n");
    ResultadoConsola r = Ejecutar({sinDeclaracion});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.errores, "Error de formato EDF. El archivo no es válido o está corrupto.\n");

    r = Ejecutar({carpeta.filePath(QStringLiteral("Falta.edf"))});
    EXPECT_EQ(r.estado, 1);
    // The message names the file without its folder.
    EXPECT_EQ(r.errores, "El archivo \"Falta.edf\" no existe.\n");

    // Every argument list here is malformed: no file, two files, --reescribir with no target, or
    // an unknown option. Each gives exit code 2 and the usage text, which tells usage errors apart
    // from file errors.
    for (const QStringList& malos : {QStringList{}, QStringList{"a.edf", "b.edf"}, QStringList{"a.edf", "--reescribir"},
                                     QStringList{"--otra", "a.edf"}}) {
        r = Ejecutar(malos);
        EXPECT_EQ(r.estado, 2);
        EXPECT_TRUE(r.errores.startsWith("Uso: quillane-cli formulario")) << r.errores.toStdString();
    }
}

TEST(ComandoFormulario, ARewriteOntoAFullDiskFailsAndKeepsThePreviousFile)
{
    QTemporaryDir carpeta;
    const QString salida = carpeta.filePath(QStringLiteral("Salida.edf"));
    // The previous content lets the test tell whether a failed rewrite touched the existing file.
    writeFile(salida, "anterior");
    ResultadoConsola r;
    {
        // The guard is released at the end of this block, so the checks below read the folder with
        // the disk back to normal.
        DiskFullGuard discoLleno(100);
        r = Ejecutar({kFixture, QStringLiteral("--reescribir"), salida});
    }
    EXPECT_EQ(r.estado, 1);
    EXPECT_FALSE(r.errores.isEmpty());
    EXPECT_EQ(readFile(salida), "anterior");
    // QDir::Hidden is included so that a hidden temporary file left by the failed write would also
    // show up. Only Salida.edf may remain.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Salida.edf"});
}

TEST(ComandoFormulario, OnlyRegularFilesOfADefinitionsSizeAreRead)
{
    QTemporaryDir carpeta;
    const QString fifo = carpeta.filePath(QStringLiteral("Fifo.edf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO is refused as "no es un archivo común" before anything is read from it.
    ResultadoConsola r = Ejecutar({fifo});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.errores, "El archivo \"Fifo.edf\" no es un archivo común.\n");

    r = Ejecutar({QStringLiteral("/dev/zero")});
    EXPECT_EQ(r.estado, 1);
    // /dev/zero is a device, not a regular file, and is refused the same way; the message uses
    // only its last path component.
    EXPECT_EQ(r.errores, "El archivo \"zero\" no es un archivo común.\n");

    const QString grande = carpeta.filePath(QStringLiteral("Grande.edf"));
    {
        QFile archivo(grande);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        // One byte over kTamanioMaximoDefinicion is enough to be refused. The file is never
        // filled, so the test costs no real disk space.
        ASSERT_TRUE(archivo.resize(TArchivoEDF::kTamanioMaximoDefinicion + 1));  // sparse
    }
    r = Ejecutar({grande});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.errores, "El archivo \"Grande.edf\" es demasiado grande para ser una definición de formulario.\n");
}

TEST(ComandoFormulario, ItemsAfterThePointsSubPointsAreCheckedAndRewritten)
{
    QTemporaryDir carpeta;
    const QString entrada = carpeta.filePath(QStringLiteral("Tras.edf"));
    const QString salida = carpeta.filePath(QStringLiteral("Salida.edf"));
    const auto definicion = [](const QString& itemTras) {
        return Lineas({
                          R"(<?xml version="1.0" encoding="utf-8"?>)",
                          R"(<Ficha Nombre="F">)",
                          R"(<Punto Nombre="1" Titulo="Uno" Visible="1">)",
                          R"(<Punto Nombre="1.1" Visible="1">)",
                          "</Punto>",
                          itemTras,
                          "</Item>",
                          "</Punto>",
                          "</Ficha>",
                      })
            .toLatin1();
    };
    writeFile(entrada, definicion(R"(<Item Tipo="1" Ancho="12a">)"));
    ResultadoConsola r = Ejecutar({entrada, QStringLiteral("--reescribir"), salida});
    EXPECT_EQ(r.estado, 1);
    EXPECT_TRUE(r.salida.endsWith(
        "Punto 1: Error de formato EDF. No se pudo leer una propiedad general del componente.\n\nEn línea: 6\n"))
        << r.salida.toStdString();
    EXPECT_FALSE(QFile::exists(salida));

    writeFile(entrada, definicion(R"(<Item Alto="5" Tipo="14">)"));
    r = Ejecutar({entrada, QStringLiteral("--reescribir"), salida});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.contains("Punto 1 | Nombre: 1 | Título: Uno | línea 3, 6 líneas | 1 ítems\n"))
        << r.salida.toStdString();
    // Splitting on CR LF leaves an empty string after the final line. Requiring at least 8 entries
    // guarantees indices 5 to 7 exist.
    const QStringList escritas = QString::fromLatin1(readFile(salida)).split(QStringLiteral("\r\n"));
    ASSERT_GE(escritas.size(), 8);
    EXPECT_TRUE(escritas[5].startsWith(R"(<Item Nombre="" Tipo="14" Ancho="0" Alto="5")")) << escritas[5].toStdString();
    EXPECT_EQ(escritas[6], "</Item>");
    EXPECT_EQ(escritas[7], "</Punto>");
}

}  // namespace
