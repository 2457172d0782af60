#include "ComandoCli.h"

#include "DatosImpresion.h"
#include "DocumentoFicha.h"
#include "FichaCli.h"
#include "PaginasImpresion.h"
#include "dmQuillane.h"

#include <QFileInfo>

TComandoCli ComandoImprimir()
{
    return {QStringLiteral("imprimir"), QStringLiteral("<archivo.ql06> <salida.pdf> [--reemplazar]"),
            QStringLiteral("Escribe la ficha impresa, con sus puntos, preguntas y listas, en un PDF."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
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
            },
            true};
}
