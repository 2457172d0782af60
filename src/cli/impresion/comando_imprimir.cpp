/*
 * Runs `imprimir` inside the printing program: the record file is extracted, its data opened
 * through the data module, laid out with the program's form definition and written as a PDF whose
 * page count is reported. The command keeps quillane-cli's name and description and swaps only its
 * action.
 */
#include "ComandosImpresion.h"

#include "DatosImpresion.h"
#include "DocumentoFicha.h"
#include "FichaCli.h"
#include "PaginasImpresion.h"
#include "dmQuillane.h"

namespace {

TSalidaCli imprimir(const QStringList& argumentos, TConsolaCli& consola)
{
    // The record file must come first; an option in its place, or no argument at all, is a usage
    // error.
    if (argumentos.isEmpty() || argumentos.constFirst().startsWith(QLatin1String("--")))
        throw EUsoIncorrecto(QStringLiteral("imprimir necesita la ficha y el archivo PDF."));
    const QString archivo = argumentos.constFirst();
    const TDestinoCli destino = DestinoDeArgumentos(argumentos.mid(1), QStringLiteral("imprimir"));
    ComprobarDestino(destino);

    const TFichaExtraida extraida(archivo);  // fails with the reason
    TdmQuillane modulo;
    modulo.Conectar(extraida.Carpeta());
    modulo.AbrirConsultas();
    const TDatosImpresion datos(modulo);
    TFichaImpresa ficha = ConstruirFichaImpresa(cfRutaAplicacion() + QStringLiteral("Quillane.edf"), datos);
    const int paginas = EscribirPdfFichaImpresa(ficha, destino.archivo);
    modulo.CerrarConsultas();
    modulo.Desconectar();
    consola.salida << QStringLiteral("%1: %2 páginas\n").arg(destino.archivo).arg(paginas);
    return SalidaTerminada;
}

}  // namespace

TComandoCli ComandoImprimirEnProceso()
{
    // Named and described as quillane-cli lists it.
    TComandoCli comando = ComandoImprimir();
    comando.Ejecutar = imprimir;
    return comando;
}

const std::vector<TComandoCli>& ComandosImpresion()
{
    // Built once on the first call, so the returned reference stays valid for the life of the
    // process.
    static const std::vector<TComandoCli> comandos = {ComandoImprimirEnProceso()};
    return comandos;
}
