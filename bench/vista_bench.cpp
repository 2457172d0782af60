// Building the form on screen: a generated definition of 2,000 items of every
// leaf kind over a connected blank record, built and painted by the view,
// against a floor that creates the same Qt widgets at the same geometry in
// one parent and paints them; and a mode 3 re-layout (a resize) against the
// full build. Each case runs in a child process of its own (this program
// started again with the case's name), so that its peak memory is its own.

#include "EsquemaFicha.h"
#include "TPanelContenedor.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "Windows1252.h"
#include "dmQuillane.h"
#include "edfModelo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kItems = 2000;
constexpr int kItemsPorPunto = 100;

QString Item(int tipo, int n, const QString& extra)
{
    return QStringLiteral("<Item Nombre=\"i%1\" Tipo=\"%2\" Ancho=\"%3\" Alto=\"%4\" Margen=\"5\" "
                          "AnclaDerecha=\"%5\" Alineacion=\"%6\" Descripcion=\"campo %1\"%7>")
        .arg(n)
        .arg(tipo)
        .arg(tipo == 5 ? 400 : 200)
        .arg(tipo == 5 ? 80 : tipo == 4 ? 26 : 21)
        .arg(n % 7 == 0 ? 1 : 0)
        .arg(n % 3 == 2 ? 0 : 1)
        .arg(extra);
}

// Every leaf kind bound to the teacher's row, as a ficha has them.
QStringList Definicion()
{
    const QString d = QStringLiteral(" Tabla=\"ndsDocentes\"");
    const QString extras[] = {
        QStringLiteral(" Titulo=\"Título del campo\""),
        d + QStringLiteral(" Campo=\"Apellido\""),
        d + QStringLiteral(" Campo=\"FechaNacimiento\""),
        d + QStringLiteral(" Campo=\"InvestigacionIncentivos\""),
        d + QStringLiteral(" Campo=\"Sexo\" Items=\"F&#13;&#10;M\" Valores=\"F&#13;&#10;M\""),
        QStringLiteral(" Tabla=\"ndsProvincias\" Campos=\"idProvincias&#13;&#10;Provincia\" "
                       "Titulos=\"Código&#13;&#10;Provincia\""),
        d + QStringLiteral(" Campo=\"idDisciplinas\" TablaLookup=\"ndsDisciplinas\" CampoLookup=\"Disciplina\" "
                           "CampoClave=\"idDisciplinas\""),
        d + QStringLiteral(" Campo=\"Especialidad\""),
        QStringLiteral(" Titulo=\"Aceptar\" BotonTipo=\"0\""),
        QString(),
        d + QStringLiteral(" Campo=\"Nombre\""),
    };
    const int tipos[] = {0, 1, 2, 3, 4, 5, 16, 17, 13, 14, 1};
    QStringList lineas{QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                       QStringLiteral("<Ficha Nombre=\"B\" Resumen=\"B\" Titulo=\"B\" Detalle=\"\">")};
    for (int i = 0; i < kItems; ++i) {
        if (i % kItemsPorPunto == 0) {
            if (i > 0)
                lineas << QStringLiteral("</Punto>");
            lineas << QStringLiteral("<Punto Nombre=\"%1\" Resumen=\"P\" Titulo=\"P\" Detalle=\"\" FondoEstatico=\"0\" "
                                     "Visible=\"1\" SiempreActivado=\"0\">")
                          .arg(i / kItemsPorPunto + 1);
        }
        const int k = i % static_cast<int>(std::size(tipos));
        QString linea = Item(tipos[k], i, extras[k]);
        if (i % kItemsPorPunto == 0)  // a point starts a row
            linea.replace(QStringLiteral("Alineacion=\"0\""), QStringLiteral("Alineacion=\"1\""));
        lineas << linea << QStringLiteral("</Item>");
    }
    lineas << QStringLiteral("</Punto>") << QStringLiteral("</Ficha>");
    return lineas;
}

long PicoKB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

struct Entorno {
    QTemporaryDir carpeta;
    std::unique_ptr<TdmQuillane> modulo;
    QString definicion;
    Entorno()
    {
        const QString ficha = carpeta.filePath(QStringLiteral("ficha"));
        crearCarpetaDeFicha(ficha);
        modulo = std::make_unique<TdmQuillane>();
        modulo->Conectar(ficha);
        modulo->AbrirConsultas();
        definicion = carpeta.filePath(QStringLiteral("Generada.edf"));
        QFile archivo(definicion);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(Windows1252::Codificar(Definicion().join(QStringLiteral("\r\n"))));
    }
};

// The view's build and paint; with `relayout`, the time of a resize (mode 3)
// of the built form instead. Also writes the geometry of every control.
void CasoVista(bool relayout, const QString& geometrias, double& ms)
{
    Entorno entorno;
    QWidget ventana;
    ventana.resize(1000, 700);
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->setContentsMargins(0, 0, 0, 0);
    auto vista = std::make_shared<TVistaFormulario>(&ventana);
    disposicion->addWidget(vista->PanelFinal());
    TComponentePresentadorMVP presentador(std::make_shared<TItemPuntoCompuesto>(), vista);
    presentador.Modulos().append(entorno.modulo.get());
    ventana.show();
    QApplication::processEvents();
    presentador.AbrirDefinicion(entorno.definicion);
    QElapsedTimer reloj;
    reloj.start();
    presentador.AbrirPunto(-1, -1);
    QApplication::processEvents();
    ventana.grab();
    ms = reloj.nsecsElapsed() / 1e6;
    if (relayout) {
        reloj.restart();
        ventana.resize(1100, 700);
        QApplication::processEvents();
        presentador.RefrescarVista(3);
        ventana.grab();
        ms = reloj.nsecsElapsed() / 1e6;
    }
    if (!geometrias.isEmpty()) {
        QFile archivo(geometrias);
        archivo.open(QIODevice::WriteOnly);
        QTextStream salida(&archivo);
        for (auto* contenedor : vista->PanelCompuesto()->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
            for (QWidget* control : contenedor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect g(contenedor->mapTo(vista->PanelCompuesto(), control->pos()), control->size());
                salida << control->metaObject()->className() << ' ' << g.x() << ' ' << g.y() << ' ' << g.width()
                       << ' ' << g.height() << '\n';
            }
        }
    }
    presentador.SoltarVista();
}

// The floor: the same kinds of Qt widgets at the same places in one parent.
void CasoPiso(const QString& geometrias, double& ms)
{
    Entorno entorno;  // the same data in memory, for a fair comparison
    QFile archivo(geometrias);
    archivo.open(QIODevice::ReadOnly);
    const QStringList filas = QString::fromUtf8(archivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QScrollArea ventana;
    ventana.resize(1000, 700);
    ventana.show();
    QApplication::processEvents();
    QElapsedTimer reloj;
    reloj.start();
    auto* panel = new QWidget;
    int alto = 0;
    for (const QString& fila : filas) {
        const QStringList c = fila.split(u' ');
        const QString clase = c[0];
        const QRect g(c[1].toInt(), c[2].toInt(), c[3].toInt(), c[4].toInt());
        QWidget* w = nullptr;
        if (clase == u"QLabel") {
            w = new QLabel(QStringLiteral("Título del campo"), panel);
        } else if (clase == u"QLineEdit") {
            w = new QLineEdit(panel);
        } else if (clase == u"QPlainTextEdit") {
            w = new QPlainTextEdit(panel);
        } else if (clase == u"QComboBox") {
            w = new QComboBox(panel);
        } else if (clase == u"QCheckBox") {
            w = new QCheckBox(panel);
        } else if (clase == u"QPushButton") {
            w = new QPushButton(QStringLiteral("Aceptar"), panel);
        } else if (clase == u"NullableDateEdit") {
            w = new QWidget(panel);
            new QDateEdit(w);
            new QToolButton(w);
        } else if (clase == u"RadioGroup") {
            w = new QWidget(panel);
            (new QRadioButton(QStringLiteral("F"), w))->move(0, 0);
            (new QRadioButton(QStringLiteral("M"), w))->move(g.width() / 2, 0);
        } else if (clase == u"DataGrid") {
            w = new QTableView(panel);
        } else {
            w = new QFrame(panel);
        }
        w->setGeometry(g);
        alto = std::max(alto, g.bottom() + 1);
    }
    panel->resize(1000, alto);
    ventana.setWidget(panel);
    QApplication::processEvents();
    ventana.grab();
    ms = reloj.nsecsElapsed() / 1e6;
}

// Runs one case in a child process; answers its time and peak memory.
std::pair<double, long> EnHijo(const QString& caso, const QString& geometrias)
{
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(), {caso, geometrias});
    hijo.waitForFinished(-1);
    const QStringList partes = QString::fromUtf8(hijo.readAllStandardOutput()).split(u' ');
    if (partes.size() < 2)
        return {0, 0};
    return {partes[0].toDouble(), partes[1].toLong()};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() >= 3) {
        double ms = 0;
        if (args[1] == u"vista")
            CasoVista(false, args[2], ms);
        else if (args[1] == u"relayout")
            CasoVista(true, {}, ms);
        else if (args[1] == u"piso")
            CasoPiso(args[2], ms);
        else if (args[1] == u"base")
            Entorno entorno;
        std::printf("%.1f %ld", ms, PicoKB());
        return 0;
    }
    QTemporaryDir carpeta;
    const QString geometrias = carpeta.filePath(QStringLiteral("geometrias.txt"));
    constexpr int kRepeticiones = 3;
    auto mediana = [&](const QString& caso) {
        std::vector<std::pair<double, long>> medidas;
        for (int i = 0; i < kRepeticiones; ++i)
            medidas.push_back(EnHijo(caso, geometrias));
        std::sort(medidas.begin(), medidas.end());
        return medidas[medidas.size() / 2];
    };
    const auto base = mediana(QStringLiteral("base"));
    const auto vista = mediana(QStringLiteral("vista"));
    const auto piso = mediana(QStringLiteral("piso"));
    const auto relayout = mediana(QStringLiteral("relayout"));
    std::printf("Formulario generado de %d ítems sobre una ficha conectada\n", kItems);
    std::printf("%-46s %12s %14s\n", "caso", "ms (mediana)", "memoria añadida");
    std::printf("%-46s %12s %11ld KB\n", "base: módulo de datos conectado", "-", base.second);
    std::printf("%-46s %12.1f %11ld KB\n", "piso: los mismos widgets Qt, un padre", piso.first, piso.second - base.second);
    std::printf("%-46s %12.1f %11ld KB\n", "vista: construir y pintar (modo 0)", vista.first, vista.second - base.second);
    std::printf("%-46s %12.1f\n", "vista: re-disposición al redimensionar (modo 3)", relayout.first);
    const double tiempo = piso.first > 0 ? vista.first / piso.first : 0;
    const double memoria = piso.second > base.second
                               ? double(vista.second - base.second) / double(piso.second - base.second)
                               : 0;
    const double redisposicion = vista.first > 0 ? relayout.first / vista.first : 0;
    std::printf("relación tiempo vista/piso: %.2f (objetivo <= 1.5)\n", tiempo);
    std::printf("relación memoria vista/piso: %.2f (objetivo <= 1.3)\n", memoria);
    std::printf("relación modo 3/construcción: %.2f (objetivo <= 0.25)\n", redisposicion);
    return 0;
}
