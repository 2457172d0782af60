// The printed record: `quillane-cli imprimir` over a filled record, what
// the PDF says (through pdftotext when it is installed) and the exit
// statuses of the command.

#include "ComandosImpresion.h"
#include "cli_prueba.h"
#include "DependenciasImpresion.h"
#include "ImprimirFicha.h"
#include "ficha_instalada.h"

#include "FControlador.h"
#include "InteraccionConsola.h"
#include "printing.h"
#include "user_interaction.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>

using namespace ficha_instalada;

namespace {

using Resultado = ResultadoConsola;

// The command as the printing program runs it, in this process.
Resultado ejecutar(const QStringList& argumentos) { return EjecutarCliPrueba(argumentos, false, ComandosImpresion()); }

// A teacher with a degree, who answered "No" to the teaching-career question
// (which disables its list) while a row of that list is still stored, and
// "Sí" to the non-academic work (which keeps its lists).
void crearFichaCompleta(const QString& archivo)
{
    QTemporaryDir carpeta;
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    NxDatabase db;
    db.setFolder(carpeta.path());
    db.connect();
    db.execute(QStringLiteral("UPDATE Docentes SET Apellido = 'Zamudio', Nombre = 'Ana Lía', "
                              "CarreraFormacionDocente = 0, DesempenioNoAcademico = 1, InvestigacionCONICET = 0 "
                              "WHERE idDocentes = 1"));
    db.execute(QStringLiteral("INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo, "
                              "idInstitucionesUniversitarias, OtraInstitucion, Pais, AnioObtencion) "
                              "VALUES (1, 1, 'Licenciatura en Quimeras', 1000, 'Universidad de Tlön', "
                              "'Argentina', '1998')"));
    db.execute(QStringLiteral("INSERT INTO CarreraFormacionDocente (idDocentes, idInstitucionesUniversitarias, "
                              "OtraInstitucion, Titulo, AnioObtencion, DuracionCarrera) "
                              "VALUES (1, 1000, 'Instituto Uqbar', 'Profesorado Xilofónico', '2001', 4)"));
    db.disconnect();
    cfGenerarCheckSum(carpeta.path());
    cfComprimir(carpeta.path() + QStringLiteral("/*.nx1"), archivo);
}

QString textoDePdf(const QString& pdf)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0)
        return {};
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

class Imprimir : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf"),
                                programa.file(QStringLiteral("Quillane.edf"))));
        ficha = programa.file(QStringLiteral("Zamudio.ql06"));
        crearFichaCompleta(ficha);
    }

    void esperarTemporalesVacio()
    {
        EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    QString ficha;
};

}  // namespace

TEST_F(Imprimir, ElPdfLlevaAlDocenteLasListasYNadaDeLoDesactivado)
{
    const QString pdf = programa.file(QStringLiteral("Zamudio.pdf"));
    const Resultado impresa = ejecutar({"imprimir", ficha, pdf});
    ASSERT_EQ(impresa.estado, 0) << impresa.errores.toStdString();
    EXPECT_TRUE(impresa.salida.contains(QStringLiteral("páginas"))) << impresa.salida.toStdString();
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(QDir(programa.path()).entryList({"*quillane-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    esperarTemporalesVacio();

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado: no se lee el texto del PDF";
    const QString texto = textoDePdf(pdf);
    ASSERT_FALSE(texto.isEmpty());
    // The header of every page and the footer.
    EXPECT_GE(texto.count(QStringLiteral("Zamudio, Ana Lía")), 2);
    EXPECT_TRUE(texto.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de ")));
    // Points, questions and answers in the order of the ficha.
    const qsizetype punto1 = texto.indexOf(QStringLiteral("1. Datos personales"));
    const qsizetype punto2 = texto.indexOf(QStringLiteral("2.1. Títulos de grado"));
    const qsizetype punto10 = texto.indexOf(QStringLiteral("10. Vínculo y desempeño"));
    EXPECT_TRUE(punto1 >= 0 && punto1 < punto2 && punto2 < punto10) << punto1 << ' ' << punto2 << ' ' << punto10;
    EXPECT_TRUE(texto.contains(QStringLiteral("Apellido:")));
    // A row of a list, with its joined institution.
    EXPECT_TRUE(texto.contains(QStringLiteral("Licenciatura en Quimeras")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Universidad de Tlön")));
    // "No" to the teaching career disables its list: its row stays out.
    EXPECT_FALSE(texto.contains(QStringLiteral("Xilofónico")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Instituto Uqbar")));
    // "No" to CONICET disables its category, and the category's title goes with it.
    EXPECT_FALSE(texto.contains(QStringLiteral("Categoría CONICET")));
    // "Sí" to non-academic work keeps the hospital activity.
    EXPECT_TRUE(texto.contains(QStringLiteral("Actividad hospitalaria actual")));
    // Hidden points (the modal ones) are not printed.
    EXPECT_FALSE(texto.contains(QStringLiteral("Complete los datos del título")));
}

TEST_F(Imprimir, EstadosDeSalida)
{
    const QString pdf = programa.file(QStringLiteral("salida.pdf"));
    struct Caso {
        QStringList argumentos;
        int estado;
    };
    const std::vector<Caso> casos = {
        {{"imprimir"}, SalidaUsoIncorrecto},
        {{"imprimir", ficha}, SalidaUsoIncorrecto},
        {{"imprimir", ficha, pdf, "otro.pdf"}, SalidaUsoIncorrecto},
        {{"imprimir", ficha, pdf, "--color"}, SalidaUsoIncorrecto},
        {{"imprimir", programa.file("no-existe.ql06"), pdf}, SalidaFallida},
        {{"imprimir", programa.file("Quillane.edf"), pdf}, SalidaFallida},  // not a record
        {{"imprimir", ficha, programa.file("no/hay/carpeta.pdf")}, SalidaFallida},
        {{"imprimir", ficha, programa.path()}, SalidaFallida},  // a folder
    };
    for (const Caso& caso : casos) {
        const Resultado resultado = ejecutar(caso.argumentos);
        EXPECT_EQ(resultado.estado, caso.estado) << caso.argumentos.join(' ').toStdString();
        EXPECT_FALSE(resultado.errores.isEmpty()) << caso.argumentos.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }

    ASSERT_EQ(ejecutar({"imprimir", ficha, pdf}).estado, SalidaTerminada);
    // An existing file is replaced only when asked to, and stays as it was otherwise.
    writeFile(pdf, "anterior");
    const Resultado repetida = ejecutar({"imprimir", ficha, pdf});
    EXPECT_EQ(repetida.estado, SalidaFallida);
    EXPECT_TRUE(repetida.errores.contains(QStringLiteral("ya existe")));
    EXPECT_EQ(readFile(pdf), "anterior");
    EXPECT_EQ(ejecutar({"imprimir", ficha, pdf, "--reemplazar"}).estado, SalidaTerminada);
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_TRUE(EjecutarCliPrueba({"--ayuda"}).salida.contains(QStringLiteral("imprimir <archivo.ql06> <salida.pdf>")));
    esperarTemporalesVacio();
}

TEST_F(Imprimir, ElProgramaImprimeSinPantalla)
{
    QProcess programa_;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();  // carries the program folder
    entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
    entorno.remove(QStringLiteral("DISPLAY"));
    entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
    programa_.setProcessEnvironment(entorno);
    const QString pdf = programa.file(QStringLiteral("proceso.pdf"));
    programa_.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"imprimir", ficha, pdf});
    ASSERT_TRUE(programa_.waitForFinished(120000));
    EXPECT_EQ(programa_.exitCode(), 0) << programa_.readAllStandardError().toStdString();
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_TRUE(QString::fromUtf8(programa_.readAllStandardOutput()).contains(QStringLiteral("páginas")));

    // The printing program's messages and exit status reach the caller.
    programa_.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"imprimir", ficha});
    ASSERT_TRUE(programa_.waitForFinished(120000));
    EXPECT_EQ(programa_.exitCode(), int(SalidaUsoIncorrecto));
    EXPECT_TRUE(QString::fromUtf8(programa_.readAllStandardError()).contains(QStringLiteral("imprimir necesita")));
}

TEST(AccionesDeDependencia, LineasDeOpcionesYEventos)
{
    const TReglaAcciones regla = LeerAcciones({"xx1|4 5", "", "yy2|6", "zzno|7", "ww300|8"});
    EXPECT_TRUE(regla.definida);
    EXPECT_EQ(regla.opciones, (QSet<int>{1, 2}));
    ASSERT_EQ(regla.gobernados.size(), 4u);
    EXPECT_EQ(regla.gobernados[0], (QSet<int>{4, 5}));
    EXPECT_EQ(regla.gobernados[1], (QSet<int>{6}));
    EXPECT_FALSE(LeerAcciones({"", "xx1|4"}).definida);  // an empty first line: the window's table decides
    EXPECT_FALSE(LeerAcciones({}).definida);
}

TEST_F(Imprimir, SinImpresoraLaVentanaPideUnPdf)
{
    if (printing::hasPrinters())
        GTEST_SKIP() << "hay impresoras instaladas: se mostraría el diálogo de impresión";
    QTemporaryDir carpeta;
    cfDescomprimir(ficha, carpeta.path());
    TdmQuillane modulo;
    modulo.Conectar(carpeta.path());
    modulo.AbrirConsultas();
    const QString pdf = programa.file(QStringLiteral("ventana.pdf"));

    ScopedScriptedInteraction respuestas;
    respuestas->fileAnswers = {QString()};  // cancelled
    EXPECT_FALSE(ImprimirFicha(nullptr, modulo));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    ASSERT_EQ(respuestas->dialogs.size(), 1u);
    EXPECT_EQ(respuestas->dialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(respuestas->dialogs[0].fileName, QStringLiteral("Ficha Zamudio Ana Lía.pdf"));

    respuestas->fileAnswers = {pdf};
    EXPECT_TRUE(ImprimirFicha(nullptr, modulo));
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_TRUE(respuestas->messages.empty());
    modulo.Desconectar();
}
