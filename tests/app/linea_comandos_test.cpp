/*
 * Checks InterpretarLineaComandos against a table of argument lists. A leading -debug in any
 * letter case sets Depuracion and then takes no file. Otherwise the arguments before the first
 * empty one are joined with spaces into ArchivoFicha, so a path split at its spaces comes back
 * whole.
 */
#include "LineaComandos.h"

#include <gtest/gtest.h>

TEST(LineaComandos, Cases)
{
    struct Caso {
        QStringList argumentos;
        bool depuracion;
        QString archivo;
    };
    const Caso casos[] = {
        {{}, false, ""},
        {{"-debug"}, true, ""},
        {{"-DEBUG"}, true, ""},
        {{"-DeBuG", "ficha.ql06"}, true, ""},  // no file with the debug window
        {{"C:\\Mis", "fichas\\ficha.ql06"}, false, "C:\\Mis fichas\\ficha.ql06"},
        {{"/home/ana/Mis", "fichas/ficha.ql06"}, false, "/home/ana/Mis fichas/ficha.ql06"},
        {{"/home/ana/Mis fichas/ficha.ql06"}, false, "/home/ana/Mis fichas/ficha.ql06"},
        {{"a.ql06", "", "b"}, false, "a.ql06"},
        {{"", "a.ql06"}, false, ""},
        {{"ficha.ql06", "-debug"}, false, "ficha.ql06 -debug"},  // only the first argument asks for the window
    };
    for (const Caso& caso : casos) {
        const TLineaComandos linea = InterpretarLineaComandos(caso.argumentos);
        // Each failure is labelled with the arguments joined by '|', so an empty argument shows as
        // two bars in a row.
        EXPECT_EQ(linea.Depuracion, caso.depuracion) << caso.argumentos.join('|').toStdString();
        EXPECT_EQ(linea.ArchivoFicha, caso.archivo) << caso.argumentos.join('|').toStdString();
    }
}
