/*
 * Reports the required information that a record file lacks, judged against a form definition. The
 * arguments give the record and optionally the form, which defaults to the installed one. The
 * record is extracted and connected with its queries open, and the report is built from the form
 * and the data module. The module is disconnected before printing. An empty report prints a
 * completion line and exits 0; otherwise each line is printed and the status is SalidaFaltanDatos.
 */
#include "ComandoCli.h"

#include "ArchivosInstalacion.h"
#include "FichaCli.h"
#include "TArbolCamposFaltantes.h"
#include "dmQuillane.h"

namespace {

struct TArgumentosRequeridos {
    QString ficha;
    QString formulario;
};

// Accepts one record path and at most one --formulario value, in any order. A second --formulario,
// or one at the end without a value, fails the first test and is then rejected as an option.
// Example: "f.ql06 --formulario a.edf" sets both, while "--formulario" alone is a usage error.
TArgumentosRequeridos LeerArgumentos(const QStringList& argumentos)
{
    TArgumentosRequeridos leidos;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos.at(i);
        if (argumento == QLatin1String("--formulario") && i + 1 < argumentos.size() && leidos.formulario.isEmpty())
            leidos.formulario = argumentos.at(++i);
        else if (argumento.startsWith(QLatin1String("--")) || !leidos.ficha.isEmpty())
            throw EUsoIncorrecto(QStringLiteral("requeridos: argumento no válido: %1").arg(argumento));
        else
            leidos.ficha = argumento;
    }
    // This check catches a missing record; extra positionals were already rejected in the loop.
    if (leidos.ficha.isEmpty())
        throw EUsoIncorrecto(QStringLiteral("requeridos necesita exactamente un archivo."));
    if (leidos.formulario.isEmpty())
        leidos.formulario = cfRutaAplicacion() + ArchivosInstalacion::Formulario;
    return leidos;
}

}  // namespace

// The report the main window shows, for a record file and without windows.
TComandoCli ComandoRequeridos()
{
    return {QStringLiteral("requeridos"), QStringLiteral("<archivo.ql06> [--formulario <archivo.edf>]"),
            QStringLiteral("Informa la información requerida que la ficha no completa (estado 3 cuando falta "
                           "alguna, 0 cuando está completa)."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TArgumentosRequeridos leidos = LeerArgumentos(argumentos);
                const TFichaExtraida ficha(leidos.ficha);
                TdmQuillane modulo;
                modulo.Conectar(ficha.Carpeta());
                modulo.AbrirConsultas();

                const std::vector<TLineaInforme> informe =
                    InformeRequeridos(leidos.formulario, TPresentadorAnalisis::TModulos{&modulo});
                modulo.Desconectar();

                if (informe.empty()) {
                    consola.salida << QStringLiteral("La ficha tiene completa toda la información requerida.\n");
                    return SalidaTerminada;
                }
                for (const TLineaInforme& linea : informe)
                    consola.salida << linea.texto << '\n';
                return SalidaFaltanDatos;
            }};
}
