// Reading a large form definition: a generated file of 5,000 items of every
// type, read as the form engine reads the whole ficha (load, parse the
// points, read every item into a model), against the floor of merely
// splitting the same file into lines. Each case runs in a child process so
// that its peak resident memory is its own.

#include "TArchivoEDF.h"
#include "ItemsEDF.h"
#include "Windows1252.h"

#include "edfModelo.h"
#include "user_interaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kItems = 5000;
constexpr int kItemsPorPunto = 100;
constexpr int kRepeticiones = 7;

// Every item type but the plain group, with a few values set as a real
// definition has them.
QStringList LineasGeneradas()
{
    const int tipos[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18};
    QStringList lineas = TArchivoEDF::LineasDefinicionVacia().mid(0, 2);
    for (int i = 0; i < kItems; ++i) {
        if (i % kItemsPorPunto == 0) {
            if (i > 0)
                lineas << QStringLiteral("</Punto>");
            lineas << QStringLiteral("<Punto Nombre=\"%1\" Resumen=\"Punto %1\" Titulo=\"Punto %1\" Detalle=\"\" "
                                     "FondoEstatico=\"0\" Visible=\"1\" SiempreActivado=\"0\">")
                          .arg(i / kItemsPorPunto + 1);
        }
        const PItem item = CrearItemCompleto(tipos[i % std::size(tipos)]);
        item->SetNombre(QStringLiteral("item%1").arg(i));
        if (auto* hoja = dynamic_cast<IItemPuntoHojaPropiedades*>(item.get())) {
            hoja->SetTabla(QStringLiteral("Docentes"));
            hoja->SetCampo(QStringLiteral("Campo%1").arg(i));
            hoja->SetDescripcion(QStringLiteral("descripción del campo %1").arg(i));
        }
        lineas << ItemsEDF::LineaItem(*item) << QStringLiteral("</Item>");
    }
    lineas << QStringLiteral("</Punto>") << QStringLiteral("</Ficha>");
    return lineas;
}

void EscribirArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        std::exit(2);
    for (const QString& linea : LineasGeneradas())
        archivo.write(Windows1252::Codificar(linea) + "\r\n");
}

// The floor: the file's bytes as text, split into lines.
std::size_t SepararLineas(const QString& ruta)
{
    QFile archivo(ruta);
    archivo.open(QIODevice::ReadOnly);
    const QStringList lineas = QString::fromLatin1(archivo.readAll()).split(QStringLiteral("\r\n"));
    return static_cast<std::size_t>(lineas.size());
}

// The document's structure only: lines and points.
std::size_t AnalizarDefinicion(const QString& ruta)
{
    TArchivoEDF documento;
    documento.SetArchivo(ruta);
    documento.Cargar();
    documento.Analizar();
    return static_cast<std::size_t>(documento.CantidadPuntos());
}

// As the engine opens the whole ficha.
std::size_t LeerDefinicion(const QString& ruta)
{
    TArchivoEDF documento;
    documento.SetArchivo(ruta);
    documento.Cargar();
    documento.Analizar();
    auto raiz = std::make_shared<TItemPuntoCompuesto>();
    documento.SetModelo(raiz);
    documento.MostrarPunto(-1, -1);
    const auto& grupo = static_cast<TItemPuntoCompuesto&>(*raiz->Hijo(0));
    return static_cast<std::size_t>(grupo.CantidadHijos());
}

struct TMedida {
    double milisegundos = 0;  // median of the repetitions
    long picoKB = 0;          // peak resident set of the child process
    std::size_t resultado = 0;
};

// Runs the case in a child process: one warm-up, then the repetitions.
TMedida Medir(const std::function<std::size_t()>& caso, int repeticiones)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        std::exit(2);
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        TMedida medida;
        std::vector<double> tiempos;
        for (int i = 0; i < repeticiones; ++i) {
            QElapsedTimer reloj;
            reloj.start();
            medida.resultado = caso();
            tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        }
        if (!tiempos.empty()) {
            std::sort(tiempos.begin(), tiempos.end());
            medida.milisegundos = tiempos[tiempos.size() / 2];
        }
        if (write(tubo[1], &medida, sizeof medida) != sizeof medida)
            _exit(3);
        _exit(0);
    }
    close(tubo[1]);
    TMedida medida;
    if (read(tubo[0], &medida, sizeof medida) != sizeof medida)
        std::exit(3);
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    wait4(hijo, &estado, 0, &uso);
    medida.picoKB = uso.ru_maxrss;
    return medida;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Generada.edf"));
    // Generated in a child as well, so the parent stays small for the others.
    Medir([&] { EscribirArchivo(ruta); return std::size_t{0}; }, 1);
    const qint64 bytes = QFile(ruta).size();

    const TMedida base = Medir([] { return std::size_t{0}; }, 1);
    const TMedida piso = Medir([&] { return SepararLineas(ruta); }, kRepeticiones + 1);
    const TMedida estructura = Medir([&] { return AnalizarDefinicion(ruta); }, kRepeticiones + 1);
    const TMedida lectura = Medir([&] { return LeerDefinicion(ruta); }, kRepeticiones + 1);

    std::printf("Lectura de una definición EDF generada: %d ítems, %lld bytes, %zu líneas\n", kItems,
                static_cast<long long>(bytes), piso.resultado);
    std::printf("%-44s %10s %16s\n", "caso", "ms (mediana)", "pico RSS (+base)");
    auto fila = [&](const char* nombre, const TMedida& m) {
        std::printf("%-44s %10.1f %9ld KB (+%ld KB)\n", nombre, m.milisegundos, m.picoKB, m.picoKB - base.picoKB);
    };
    fila("proceso vacío (base)", base);
    fila("piso: leer y separar en líneas", piso);
    fila("Cargar + Analizar (líneas y puntos)", estructura);
    fila("Cargar + Analizar + leer todos los ítems", lectura);
    std::printf("ítems leídos: %zu; relación de tiempo lectura/piso: %.1f\n", lectura.resultado,
                piso.milisegundos > 0 ? lectura.milisegundos / piso.milisegundos : 0.0);
    return lectura.resultado == static_cast<std::size_t>(kItems) ? 0 : 1;
}
