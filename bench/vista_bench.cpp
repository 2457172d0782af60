// Building the form on screen: a generated definition of 2,000 items of every
// leaf kind over a connected blank record, built and painted by the view,
// against a floor that creates the same Qt widgets at the same geometry in
// one parent and paints them; and a mode 3 re-layout (a resize) against the
// full build. Times are wall clock and the main thread's CPU time (the
// machine may be shared: the ratios are taken on CPU time, medians of runs
// with the cases interleaved). Each case runs in a child process of its own (this program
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
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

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

// Wall clock and CPU time of the calling thread since start or restart.
class Reloj {
public:
    Reloj() { restart(); }
    void restart()
    {
        pared_.start();
        cpu0_ = CpuMs();
    }
    double pared() const { return pared_.nsecsElapsed() / 1e6; }
    double cpu() const { return CpuMs() - cpu0_; }

private:
    static double CpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    QElapsedTimer pared_;
    double cpu0_ = 0;
};

struct Medida {
    double ms = 0;   // wall clock
    double cpu = 0;  // main thread CPU
    long kb = 0;     // peak resident memory of the process
};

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
void CasoVista(bool relayout, const QString& geometrias, Medida& m)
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
    Reloj reloj;
    presentador.AbrirPunto(-1, -1);
    QApplication::processEvents();
    ventana.grab();
    m.ms = reloj.pared();
    m.cpu = reloj.cpu();
    if (relayout) {
        reloj.restart();
        ventana.resize(1100, 700);
        QApplication::processEvents();
        presentador.RefrescarVista(3);
        ventana.grab();
        m.ms = reloj.pared();
        m.cpu = reloj.cpu();
    }
    if (!geometrias.isEmpty()) {
        QFile archivo(geometrias);
        archivo.open(QIODevice::WriteOnly);
        QTextStream salida(&archivo);
        for (auto* contenedor : vista->PanelCompuesto()->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
            for (QWidget* control : contenedor->Controles()) {
                const QRect g(control->mapTo(vista->PanelCompuesto(), QPoint()), control->size());
                salida << control->metaObject()->className() << ' ' << g.x() << ' ' << g.y() << ' ' << g.width()
                       << ' ' << g.height() << '\n';
            }
        }
    }
    presentador.SoltarVista();
}

// The floor: the same kinds of Qt widgets at the same places in one parent.
// With `paneles` (for information, not the floor), each widget sits in a
// filled panel of its own the way the view's containers hold their items:
// what that layer alone costs.
void CasoPiso(const QString& geometrias, Medida& m, bool paneles = false)
{
    Entorno entorno;  // the same data in memory, for a fair comparison
    QFile archivo(geometrias);
    archivo.open(QIODevice::ReadOnly);
    const QStringList filas = QString::fromUtf8(archivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QScrollArea ventana;
    ventana.resize(1000, 700);
    ventana.show();
    QApplication::processEvents();
    Reloj reloj;
    auto* panel = new QWidget;
    int alto = 0;
    for (const QString& fila : filas) {
        const QStringList c = fila.split(u' ');
        const QString clase = c[0];
        const QRect g(c[1].toInt(), c[2].toInt(), c[3].toInt(), c[4].toInt());
        QWidget* padre = panel;
        if (paneles) {
            padre = new QFrame(padre);
            padre->setAutoFillBackground(true);
            padre->setGeometry(g.adjusted(-1, -1, 1, 1));
        }
        QWidget* w = nullptr;
        if (clase == u"QLabel") {
            w = new QLabel(QStringLiteral("Título del campo"), padre);
        } else if (clase == u"QLineEdit") {
            w = new QLineEdit(padre);
        } else if (clase == u"QPlainTextEdit") {
            w = new QPlainTextEdit(padre);
        } else if (clase == u"QComboBox") {
            w = new QComboBox(padre);
        } else if (clase == u"QCheckBox") {
            w = new QCheckBox(padre);
        } else if (clase == u"QPushButton" || clase == u"TBotonAjustado") {  // the view's button is a QPushButton
            w = new QPushButton(QStringLiteral("Aceptar"), padre);
        } else if (clase == u"NullableDateEdit") {
            w = new QWidget(padre);
            new QDateEdit(w);
            new QToolButton(w);
        } else if (clase == u"RadioGroup") {
            w = new QWidget(padre);
            (new QRadioButton(QStringLiteral("F"), w))->move(0, 0);
            (new QRadioButton(QStringLiteral("M"), w))->move(g.width() / 2, 0);
        } else if (clase == u"DataGrid") {
            w = new QTableView(padre);
        } else {
            w = new QFrame(padre);
        }
        w->setGeometry(paneles ? QRect(QPoint(1, 1), g.size()) : g);
        alto = std::max(alto, g.bottom() + 1);
    }
    panel->resize(1000, alto);
    ventana.setWidget(panel);
    QApplication::processEvents();
    ventana.grab();
    m.ms = reloj.pared();
    m.cpu = reloj.cpu();
}

// Runs one case in a child process; answers its times and peak memory.
Medida EnHijo(const QString& caso, const QString& geometrias)
{
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(), {caso, geometrias});
    hijo.waitForFinished(-1);
    const QStringList partes = QString::fromUtf8(hijo.readAllStandardOutput()).split(u' ');
    if (partes.size() < 3)
        return {};
    return {partes[0].toDouble(), partes[1].toDouble(), partes[2].toLong()};
}

double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.empty() ? 0 : valores[valores.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() >= 3) {
        Medida m;
        if (args[1] == u"vista")
            CasoVista(false, args[2], m);
        else if (args[1] == u"relayout")
            CasoVista(true, {}, m);
        else if (args[1] == u"piso")
            CasoPiso(args[2], m);
        else if (args[1] == u"paneles")
            CasoPiso(args[2], m, true);
        else if (args[1] == u"base")
            Entorno entorno;
        std::printf("%.1f %.1f %ld", m.ms, m.cpu, PicoKB());
        return 0;
    }
    QTemporaryDir carpeta;
    const QString geometrias = carpeta.filePath(QStringLiteral("geometrias.txt"));
    constexpr int kRepeticiones = 5;
    // The cases interleaved, so that a change in the machine's load falls
    // on all of them; the view's build writes the geometries the floor reads.
    const QString casos[] = {QStringLiteral("vista"), QStringLiteral("piso"), QStringLiteral("relayout"),
                             QStringLiteral("base"), QStringLiteral("paneles")};
    std::map<QString, std::vector<Medida>> medidas;
    std::printf("Formulario generado de %d ítems sobre una ficha conectada\n", kItems);
    std::printf("%-8s %26s %26s %24s\n", "corrida", "vista/piso (cpu; pared)", "memoria vista/piso",
                "modo 3/construcción (cpu)");
    for (int i = 0; i < kRepeticiones; ++i) {
        for (const QString& caso : casos)
            medidas[caso].push_back(EnHijo(caso, geometrias));
        const Medida& v = medidas[casos[0]].back();
        const Medida& p = medidas[casos[1]].back();
        const Medida& r = medidas[casos[2]].back();
        const Medida& b = medidas[casos[3]].back();
        std::printf("%-8d %12.2f; %11.2f %26.2f %24.2f\n", i + 1, p.cpu > 0 ? v.cpu / p.cpu : 0,
                    p.ms > 0 ? v.ms / p.ms : 0, p.kb > b.kb ? double(v.kb - b.kb) / double(p.kb - b.kb) : 0,
                    v.cpu > 0 ? r.cpu / v.cpu : 0);
    }
    auto mediana = [&](const QString& caso, auto campo) {
        std::vector<double> valores;
        for (const Medida& m : medidas[caso])
            valores.push_back(double(m.*campo));
        return Mediana(valores);
    };
    struct Fila {
        const char* nombre;
        QString caso;
    };
    const double baseKB = mediana(casos[3], &Medida::kb);
    std::printf("\n%-50s %10s %10s %16s\n", "caso (medianas)", "cpu ms", "pared ms", "memoria añadida");
    std::printf("%-50s %10s %10s %13.0f KB\n", "base: módulo de datos conectado", "-", "-", baseKB);
    for (const Fila& f : {Fila{"piso: los mismos widgets Qt, un padre", casos[1]},
                          Fila{"(informativo) piso con un panel por ítem", casos[4]},
                          Fila{"vista: construir y pintar (modo 0)", casos[0]},
                          Fila{"vista: re-disposición al redimensionar (modo 3)", casos[2]}}) {
        std::printf("%-50s %10.1f %10.1f %13.0f KB\n", f.nombre, mediana(f.caso, &Medida::cpu),
                    mediana(f.caso, &Medida::ms), mediana(f.caso, &Medida::kb) - baseKB);
    }
    const double vistaCpu = mediana(casos[0], &Medida::cpu);
    const double pisoCpu = mediana(casos[1], &Medida::cpu);
    const double vistaKB = mediana(casos[0], &Medida::kb) - baseKB;
    const double pisoKB = mediana(casos[1], &Medida::kb) - baseKB;
    const double relayoutCpu = mediana(casos[2], &Medida::cpu);
    std::printf("relación tiempo vista/piso (cpu): %.2f (objetivo <= 1.5); en pared: %.2f\n",
                pisoCpu > 0 ? vistaCpu / pisoCpu : 0,
                mediana(casos[1], &Medida::ms) > 0 ? mediana(casos[0], &Medida::ms) / mediana(casos[1], &Medida::ms)
                                                    : 0);
    std::printf("relación memoria vista/piso: %.2f (objetivo <= 1.3)\n", pisoKB > 0 ? vistaKB / pisoKB : 0);
    std::printf("relación modo 3/construcción (cpu): %.2f (objetivo <= 0.25)\n",
                vistaCpu > 0 ? relayoutCpu / vistaCpu : 0);
    return 0;
}
