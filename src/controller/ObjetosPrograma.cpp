#include "ObjetosPrograma.h"

#include "ConfiguracionSistema.h"
#include "FControlador.h"

#include <stdexcept>

namespace {

TObjetosPrograma* actuales = nullptr;

void registrar(const char* seccion, const char* texto)
{
    cfRegistrar(QStringLiteral("FControlador.%1: %2").arg(QLatin1String(seccion), QString::fromUtf8(texto)));
}

}  // namespace

TObjetosPrograma::TObjetosPrograma(TFabricaAyudaEmergente fabricaAyuda, std::unique_ptr<SettingsStore> configuracion)
{
    if (actuales)
        throw std::logic_error("TObjetosPrograma: only one set of program-wide objects may exist");

    TRegistroDepuracion::instancia();  // the debug log comes first: the others write into it

    registrar("initialization", "Se creará el control de la ayuda emergente");
    if (fabricaAyuda)
        ayudaEmergente_ = fabricaAyuda();

    registrar("initialization", "Se creará el control de configuración del sistema");
    configuracion_ = configuracion ? std::move(configuracion)
                                   : std::make_unique<SettingsStore>(ConfiguracionSistema::Organizacion,
                                                                     ConfiguracionSistema::Aplicacion,
                                                                     ConfiguracionSistema::Grupo);

    // The archive writer (strongest compression) and reader (overwrites,
    // extracts every entry) keep no state between archives: the record-file
    // code opens one per archive. The lines keep the start-up log complete.
    registrar("initializacion", "Se creará el control de compresión ZIP");
    registrar("initializacion", "Se creará el control de descompresión ZIP");

    actuales = this;
}

TObjetosPrograma::~TObjetosPrograma()
{
    actuales = nullptr;
}

TObjetosPrograma* TObjetosPrograma::Actuales()
{
    return actuales;
}

SettingsStore& cfConfiguracion()
{
    if (!actuales)
        throw std::logic_error("cfConfiguracion: no program-wide objects exist");
    return actuales->Configuracion();
}
