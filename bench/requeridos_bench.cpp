// The missing-information analysis of a complete record (the real form over
// the build's blank record with every required piece of information filled
// in, lists with rows) against building the whole ficha on screen. The
// analysis reads the definition, walks every point, reports the record and
// paints the built form; the aim is below a tenth of the build.

#include "FContenedor.h"
#include "TArbolRequeridos.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "dmQuillane.h"
#include "edfModelo.h"
#include "field.h"
#include "mem_dataset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Each median is taken over seven runs, so Mediana reads index 3 of the sorted seven times.
constexpr int kRepeticiones = 7;
// Lists are topped up to ten rows; a list that already holds ten or more rows gets none.
constexpr int kFilasPorLista = 10;

// Gives a value of the field's own type; text is a run of 'x' clamped to 1..4 characters, so size
// 0 gives "x" and size 10 gives "xxxx".
QVariant ValorDe(const Field& campo)
{
    switch (campo.type()) {
    case FieldType::Integer: return 1;
    case FieldType::Float: return 1.0;
    case FieldType::Boolean: return true;
    case FieldType::Date: return QDate(2000, 1, 1);
    case FieldType::Text: break;
    }
    return QString(std::max(1, std::min(campo.size(), 4)), u'x');
}

// Fills every field the analysis finds missing: single rows in place, lists
// with rows of their own. Answers how many pieces are still missing.
int Completar(TdmQuillane& modulo, const QString& definicion)
{
    const TPresentadorAnalisis::TModulos modulos{&modulo};
    auto presentador = std::make_shared<TPresentadorAnalisis>();
    presentador->AbrirDefinicion(definicion);
    // Message processing is turned off, so the walk runs without handing control back to the event
    // loop.
    TArbolCamposFaltantes analisis(presentador);
    analisis.SetProcesarMensajes(false);
    analisis.Recorrer(modulos);
    std::map<MemDataset*, std::set<Field*>> listas;
    for (const PCampoFaltante& entrada : analisis.Lista()) {
        MemDataset* datos = entrada->DataSet();
        // The dataset is opened before its state or rows are read, since edit and append need it
        // active.
        if (!datos->isActive())
            datos->open();
        // Entries on points that are not visible are gathered per dataset and filled later as list
        // rows; the set keeps each field once even if several entries name it.
        if (!presentador->Punto(entrada->Punto())->Visible()) {
            listas[datos].insert(entrada->Campo());
            continue;
        }
        // Fields already holding a value are left alone, and an empty dataset has no row to edit
        // in place.
        if (CampoLleno(*entrada) || datos->isEmpty())
            continue;
        try {
            datos->edit();
            entrada->Campo()->setValue(ValorDe(*entrada->Campo()));
            datos->post();
        } catch (...) {
            datos->cancel();
        }
    }
    for (auto& [datos, campos] : listas) {
        // Counting starts at the current row count, so a list with 3 rows gets 7 appended.
        for (int fila = datos->recordCount(); fila < kFilasPorLista; ++fila) {
            try {
                datos->append();
                for (Field* campo : campos)
                    campo->setValue(ValorDe(*campo));
                datos->post();
            } catch (...) {
                datos->cancel();
                break;
            }
        }
    }
    int faltantes = 0;
    std::vector<TLineaInforme> informe;
    // The walk is repeated after filling, so the report reflects the values just written.
    analisis.Recorrer(modulos);
    analisis.Informar(informe, QString(), modulos);
    for (const TLineaInforme& linea : informe) {
        // A missing line counts once per row it names, at least once: a line naming 3 rows adds 3,
        // one naming none adds 1.
        faltantes += linea.clase == TLineaInforme::Clase::Faltante ? std::max<int>(1, linea.filas.size()) : 0;
        std::printf("  still missing: %s\n", qPrintable(linea.texto));
    }
    return faltantes;
}

double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    // For an even count this takes the upper of the two middle values, e.g. index 2 of 4.
    return valores[valores.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, because the platform is chosen during its construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    // The unpacked files live in a temporary folder that is removed when carpeta goes out of scope
    // at the end of main.
    cfDescomprimir(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"), carpeta.path());
    const QString definicion = QStringLiteral(QUILLANE_PROGRAM_DIR "/Quillane.edf");
    TdmQuillane modulo;
    modulo.Conectar(carpeta.path());
    modulo.AbrirConsultas();
    // Filling happens once, before any timing, so every timed run sees the same completed record.
    const int faltantes = Completar(modulo, definicion);

    QWidget ventana;
    ventana.resize(1000, 700);
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->setContentsMargins(0, 0, 0, 0);
    auto vista = std::make_shared<TVistaFormulario>(&ventana);
    disposicion->addWidget(vista->PanelFinal());
    TComponentePresentadorMVP presentador(std::make_shared<TItemPuntoCompuesto>(), vista);
    presentador.Modulos().append(&modulo);
    ventana.show();
    // Processing events here keeps the window's first show out of the timed build.
    QApplication::processEvents();

    std::vector<double> construccion, analisis;
    TArbolRequeridos arbol;
    std::size_t lineas = 0;
    for (int i = 0; i < kRepeticiones; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        presentador.AbrirDefinicion(definicion);
        // The build time covers opening the definition, opening the point with both arguments at
        // -1, and the painting done by processEvents.
        presentador.AbrirPunto(-1, -1);
        QApplication::processEvents();
        construccion.push_back(reloj.nsecsElapsed() / 1e6);

        reloj.restart();
        arbol.Evaluar(presentador, definicion);
        lineas = arbol.Informe().size();
        // Events are processed inside the timing so the analysis also pays for repainting what it
        // marks.
        QApplication::processEvents();
        analisis.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // Where the analysis spends its time.
    {
        QElapsedTimer reloj;
        reloj.start();
        // A fresh analysis presenter splits one run into read, walk, paint and report.
        auto solo = std::make_shared<TPresentadorAnalisis>();
        solo->AbrirDefinicion(definicion);
        const double msLectura = reloj.nsecsElapsed() / 1e6;
        TArbolCamposFaltantes recorrido(solo);
        reloj.restart();
        recorrido.Recorrer(presentador.Modulos());
        const double msRecorrido = reloj.nsecsElapsed() / 1e6;
        reloj.restart();
        // Painting goes through the main presenter, so the view shows this walk's results.
        presentador.Resaltar(recorrido);
        const double msPintura = reloj.nsecsElapsed() / 1e6;
        reloj.restart();
        std::vector<TLineaInforme> informe;
        recorrido.Informar(informe, QString(), presentador.Modulos());
        std::printf("  parts: read %.2f ms, walk %.2f ms, paint %.2f ms, report %.2f ms\n", msLectura, msRecorrido,
                    msPintura, reloj.nsecsElapsed() / 1e6);
    }
    const double msConstruccion = Mediana(construccion);
    const double msAnalisis = Mediana(analisis);
    std::printf("requeridos_bench: %d entries, %d still missing after filling (%zu report lines)\n",
                arbol.Analisis().Cantidad(), faltantes, lineas);
    std::printf("  whole ficha built:      %8.2f ms (median of %d)\n", msConstruccion, kRepeticiones);
    std::printf("  analysis (eval+report): %8.2f ms (median of %d)\n", msAnalisis, kRepeticiones);
    // The ratio of the two medians, compared with the aim of 0.1.
    std::printf("  ratio analysis/build:   %8.3f (aim < 0.1)\n", msAnalisis / msConstruccion);
    // The view is released before main returns and its locals are destroyed.
    presentador.SoltarVista();
    return 0;
}
