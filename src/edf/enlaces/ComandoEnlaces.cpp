/*
 * Parses the command arguments, reads the form once and runs the requested checks on it. Problems
 * go to the output stream, while usage and read errors go to the error stream. The exit code is
 * the worst of the checks that ran.
 */
#include "ComandoEnlaces.h"

#include "CoberturaEnlaces.h"
#include "FormularioLeido.h"
#include "VerificacionEventos.h"
#include "VerificacionNombres.h"

#include <algorithm>

namespace {

const QString kEnlaces = QStringLiteral("--enlaces");
const QString kCobertura = QStringLiteral("--cobertura");
const QString kUso = QStringLiteral("Uso: quillane-cli formulario ARCHIVO.edf [--enlaces] [--cobertura]");

int InformarEnlaces(const TFormularioLeido& formulario, QTextStream& salida)
{
    TProblemas problemas = VerificarNombres(formulario);
    TProblemas eventos = VerificarEventos(formulario);
    problemas.insert(problemas.end(), eventos.begin(), eventos.end());
    // The stable sort keeps name problems before event problems when they share a line, each group
    // in the order it was found.
    std::stable_sort(problemas.begin(), problemas.end(),
                     [](const TProblema& a, const TProblema& b) { return a.linea < b.linea; });
    for (const TProblema& problema : problemas)
        salida << "Línea " << problema.linea << ": " << problema.texto << '\n';
    if (problemas.empty())
        salida << "Enlaces correctos: " << formulario.items.size() << " ítems en " << formulario.puntos.size()
               << " puntos.\n";
    return problemas.empty() ? 0 : 1;
}

int InformarCobertura(const TFormularioLeido& formulario, QTextStream& salida)
{
    const auto faltantes = ColumnasSinControl(formulario);
    for (const TColumnaSinControl& columna : faltantes)
        salida << columna.consulta << '.' << columna.campo << ": ningún control la enlaza.\n";
    if (faltantes.empty())
        salida << "Cobertura completa: cada columna que escribe el docente tiene su control.\n";
    return faltantes.empty() ? 0 : 1;
}

}  // namespace

bool PideVerificacionEnlaces(const QStringList& argumentos)
{
    return argumentos.contains(kEnlaces) || argumentos.contains(kCobertura);
}

int EjecutarComandoEnlaces(const QStringList& argumentos, QTextStream& salida, QTextStream& error)
{
    QString archivo;
    bool enlaces = false;
    bool cobertura = false;
    // Each flag is accepted once and one non-flag argument is the file; a repeated flag, a second
    // file or any other "--" option prints the usage text and returns 2.
    for (const QString& argumento : argumentos) {
        if (argumento == kEnlaces && !enlaces) {
            enlaces = true;
        } else if (argumento == kCobertura && !cobertura) {
            cobertura = true;
        } else if (archivo.isEmpty() && !argumento.startsWith(u"--")) {
            archivo = argumento;
        } else {
            error << kUso << '\n';
            return 2;
        }
    }
    if (archivo.isEmpty() || (!enlaces && !cobertura)) {
        error << kUso << '\n';
        return 2;
    }

    const TFormularioLeido formulario = LeerFormulario(archivo);
    // A file the engine cannot read is reported through its messages and returns 1 before any
    // check runs.
    if (!formulario.errores.isEmpty()) {
        for (const QString& mensaje : formulario.errores)
            error << mensaje << '\n';
        return 1;
    }
    // max keeps the worse result: enlaces 0 and cobertura 1 give 1.
    int codigo = 0;
    if (enlaces)
        codigo = std::max(codigo, InformarEnlaces(formulario, salida));
    if (cobertura)
        codigo = std::max(codigo, InformarCobertura(formulario, salida));
    return codigo;
}
