/*
 * Tests the settings table and the program-objects holder. Each ConfiguracionSistema entry has a
 * section, a key and a default. An entry reads its default from an empty store, and values it
 * writes are read back by another store opened on the same file. TObjetosPrograma must be a single
 * live instance. It creates its objects in a fixed, logged order and is reachable through Actuales
 * and cfConfiguracion only while it is alive.
 */
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "ObjetosPrograma.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <variant>

namespace {

// dir is declared before almacen because members are initialized in declaration order, and
// almacen's path is built from dir. The temporary folder gives each test an empty settings file.
struct TablaDeEntradas : public ::testing::Test {
    QTemporaryDir dir;
    SettingsStore almacen{dir.filePath("Quillane.conf"), ConfiguracionSistema::Grupo};
};

}  // namespace

TEST_F(TablaDeEntradas, MissingEntriesReadAsTheirDefaults)
{
    using namespace ConfiguracionSistema;
    using Entrada = std::variant<TEntradaLogica, TEntradaEntera, TEntradaTexto>;
    struct Caso {
        Entrada entrada;
        QString seccion, nombre;
        std::variant<bool, int, QString> porDefecto;
    };
    // MostrarAyudaRapida builds its entry from its argument: for Explorador the key is
    // MostrarExplorador in the AyudaRapida section.
    const Caso casos[] = {
        {PrimerUsoCompilacion, "General", "PrimerUso29", true},
        {PrimerUso, "General", "PrimerUso", true},
        {RecordarPosicion, "General", "VP_RecordarPosicion", false},
        {RecordarMenu, "General", "VP_RecordarMenu", false},
        {Transparencias, "General", "Transparencias", false},
        {EstiloVisual, "General", "E_EstiloVisual", 4},
        {Fondo1, "VentanaPrincipal", "E_Fondo1", 14215660},
        {Fondo2, "VentanaPrincipal", "E_Fondo2", 12771042},
        {FormularioFuente, "Formulario", "Fuente", QString("Tahoma")},
        {FormularioFuenteSize, "Formulario", "FuenteSize", 8},
        {FormularioFuenteColor, "Formulario", "FuenteColor", 0},
        {FormularioFondo, "Formulario", "Fondo", 14215660},
        {FormularioAlturaCuadro, "Formulario", "AlturaCuadro", 46},
        {MostrarAyudaRapida("Explorador"), "AyudaRapida", "MostrarExplorador", true},
    };
    for (const Caso& caso : casos) {
        std::visit(
            [&](const auto& entrada) {
                EXPECT_EQ(entrada.Seccion, caso.seccion);
                EXPECT_EQ(entrada.Nombre, caso.nombre);
                using T = std::decay_t<decltype(entrada.PorDefecto)>;
                // The type of the entry's PorDefecto picks the alternative to read from
                // porDefecto. If a case lists a default of another type, std::get throws
                // bad_variant_access.
                EXPECT_EQ(entrada.Leer(almacen), std::get<T>(caso.porDefecto)) << caso.nombre.toStdString();
            },
            caso.entrada);
    }
    // RGB 236,233,216 laid out with red in the low byte.
    EXPECT_EQ(FormularioFondo.PorDefecto, 236 | 233 << 8 | 216 << 16);
}

TEST_F(TablaDeEntradas, WrittenValuesReadBack)
{
    using namespace ConfiguracionSistema;
    PrimerUsoCompilacion.Escribir(almacen, false);
    FormularioFuente.Escribir(almacen, "DejaVu Sans");
    FormularioAlturaCuadro.Escribir(almacen, 60);
    // A second store on the same file and group must see the three writes. PrimerUso was never
    // written and still reads its default, even though PrimerUsoCompilacion, in the same section,
    // was set to false.
    const SettingsStore otro(almacen.fileName(), Grupo);
    EXPECT_FALSE(PrimerUsoCompilacion.Leer(otro));
    EXPECT_TRUE(PrimerUso.Leer(otro));
    EXPECT_EQ(FormularioFuente.Leer(otro), "DejaVu Sans");
    EXPECT_EQ(FormularioAlturaCuadro.Leer(otro), 60);
}

TEST(ObjetosPrograma, CreatedInOrderWithTheirLogLines)
{
    QTemporaryDir dir;
    QString entradaAlCrearAyuda;
    {
        // The help-object factory records the last log entry at the moment it runs, which proves
        // the object is created after its announcement is logged.
        const TObjetosPrograma objetos(
            [&] {
                entradaAlCrearAyuda = cfUltimaEntrada();
                return std::make_unique<QObject>();
            },
            std::make_unique<SettingsStore>(dir.filePath("Quillane.conf"), ConfiguracionSistema::Grupo));
        EXPECT_EQ(TObjetosPrograma::Actuales(), &objetos);
        EXPECT_NE(objetos.AyudaEmergente(), nullptr);
        EXPECT_TRUE(cfConfiguracion().fileName().startsWith(dir.path()));
        // Constructing a second instance while this one is alive throws std::logic_error.
        EXPECT_THROW(TObjetosPrograma otros, std::logic_error);

        // The latest entries come back newest first and joined by newlines, so prepending each one
        // restores creation order. Keeping only the text after the first "] " drops each entry's
        // prefix.
        const QStringList ultimas = cfUltimasEntradas(4).split('\n');
        QStringList mensajes;
        for (const QString& entrada : ultimas)
            mensajes.prepend(entrada.mid(entrada.indexOf("] ") + 2));
        EXPECT_EQ(mensajes, (QStringList{
                                "FControlador.initialization: Se creará el control de la ayuda emergente",
                                "FControlador.initialization: Se creará el control de configuración del sistema",
                                "FControlador.initializacion: Se creará el control de compresión ZIP",
                                "FControlador.initializacion: Se creará el control de descompresión ZIP",
                            }));
        EXPECT_TRUE(entradaAlCrearAyuda.endsWith("Se creará el control de la ayuda emergente"));
    }
    // Once destroyed, the holder is no longer current: Actuales returns null and cfConfiguracion
    // throws.
    EXPECT_EQ(TObjetosPrograma::Actuales(), nullptr);
    EXPECT_THROW(cfConfiguracion(), std::logic_error);
}
