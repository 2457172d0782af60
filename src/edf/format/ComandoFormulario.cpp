#include "ComandoFormulario.h"

#include "ModoAnalisis.h"
#include "TArchivoEDF.h"

#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <optional>
#include <vector>

namespace {

const QString kUso = QStringLiteral("Uso: quillane-cli formulario ARCHIVO.edf [--reescribir SALIDA.edf]");

struct TArgumentos {
    QString archivo;
    QString salida;  // empty: no rewrite
};

std::optional<TArgumentos> LeerArgumentos(const QStringList& argumentos)
{
    TArgumentos resultado;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (argumento == u"--reescribir") {
            if (i + 1 >= argumentos.size() || !resultado.salida.isEmpty())
                return std::nullopt;
            resultado.salida = argumentos[++i];
        } else if (resultado.archivo.isEmpty() && !argumento.startsWith(u"--")) {
            resultado.archivo = argumento;
        } else {
            return std::nullopt;
        }
    }
    if (resultado.archivo.isEmpty())
        return std::nullopt;
    return resultado;
}

// Messages are printed on one line each way the terminal shows them.
QString ParaConsola(QString mensaje)
{
    return mensaje.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Items as the file holds them: a plain group and each item it encloses
// count; the children a composite makes for itself do not.
int ContarItems(const TItemPuntoCompuesto& compuesto)
{
    int cantidad = 0;
    for (const PItem& hijo : compuesto.Hijos()) {
        ++cantidad;
        const auto* grupo = dynamic_cast<const TItemPuntoCompuesto*>(hijo.get());
        if (grupo && !dynamic_cast<const IComponenteCompuesto*>(hijo.get()))
            cantidad += ContarItems(*grupo);
    }
    return cantidad;
}

// One point or sub-point of the report.
struct TLecturaPunto {
    QString numero;  // "2" or "2.1"
    std::shared_ptr<TPunto> punto;
    int items = 0;
    QStringList errores;  // as the engine showed them
};

class TVerificacion {
public:
    TVerificacion(TArchivoEDF& documento, ScriptedInteraction& mensajes)
        : documento_(documento), mensajes_(mensajes)
    {
    }

    // Reads point i (subPunto -1) or one of its sub-points into a fresh model.
    TLecturaPunto Leer(int i, int subPunto)
    {
        TLecturaPunto lectura;
        lectura.punto = documento_.Puntos(i);
        lectura.numero = QString::number(i + 1);
        if (subPunto >= 0) {
            lectura.punto = lectura.punto->SubPunto(subPunto);
            lectura.numero += u'.' + QString::number(subPunto + 1);
        }
        auto raiz = std::make_shared<TItemPuntoCompuesto>();
        documento_.SetModelo(raiz);
        const std::size_t antes = mensajes_.messages.size();
        try {
            documento_.MostrarPunto(i, subPunto);
            lectura.items = ContarItems(static_cast<const TItemPuntoCompuesto&>(*raiz->Hijo(0)));
        } catch (const ESilentAbort&) {
            lectura.errores = MensajesDesde(antes);
        }
        return lectura;
    }

private:
    // The item's own message when there is one, otherwise the file message.
    QStringList MensajesDesde(std::size_t indice) const
    {
        QStringList textos;
        for (std::size_t i = indice; i < mensajes_.messages.size(); ++i)
            textos << mensajes_.messages[i].text;
        if (textos.size() > 1)
            textos.removeLast();
        return textos;
    }

    TArchivoEDF& documento_;
    ScriptedInteraction& mensajes_;
};

void ImprimirFicha(TFicha& ficha, QTextStream& salida)
{
    salida << "Ficha | Nombre: " << ficha.Nombre() << " | Resumen: " << ficha.Resumen() << " | Título: "
           << ficha.Titulo() << " | Detalle: " << ficha.Detalle() << '\n';
}

void ImprimirPunto(const TLecturaPunto& lectura, QTextStream& salida)
{
    const TPunto& punto = *lectura.punto;
    salida << (lectura.numero.contains(u'.') ? "  Subpunto " : "Punto ") << lectura.numero
           << " | Nombre: " << punto.Nombre() << " | Título: " << punto.Titulo() << " | línea "
           << punto.Inicio() + 1 << ", " << punto.Lineas() << " líneas | ";
    if (lectura.errores.isEmpty())
        salida << lectura.items << " ítems\n";
    else
        salida << "ítems no leídos\n";
}

// Every item of every point comes back in the writer's form; then the point
// lines and the ficha line, and the whole document goes to the output file.
void Reescribir(TArchivoEDF& documento, const QString& salida)
{
    TModoAnalisisTemporal modo(true);  // the only mode in which item lines are written back
    for (int i = 0; i < documento.CantidadPuntos(); ++i) {
        for (int s = -1; s < documento.Puntos(i)->CantidadSubPuntos(); ++s) {
            documento.SetModelo(std::make_shared<TItemPuntoCompuesto>());
            documento.MostrarPunto(i, s);
            documento.GuardarPunto();
            documento.Analizar();  // the positions after this block have moved
        }
    }
    documento.SetArchivo(salida);
    documento.SetPuntoActual(-1);
    documento.EscribirEncabezados();
    documento.GuardarTodo();
}

int Verificar(const TArgumentos& argumentos, QTextStream& salida, QTextStream& error)
{
    // The engine tells the user through message boxes; here they are kept
    // and printed.
    ScopedScriptedInteraction mensajes;
    TArchivoEDF documento;
    documento.SetArchivo(argumentos.archivo);
    try {
        documento.Cargar();
        documento.Analizar();
    } catch (const ESilentAbort&) {
        for (const MessageRequest& mensaje : mensajes->messages)
            error << ParaConsola(mensaje.text) << '\n';
        return 1;
    }

    ImprimirFicha(documento.Ficha(), salida);
    TVerificacion verificacion(documento, *mensajes);
    std::vector<TLecturaPunto> lecturas;
    {
        TModoAnalisisTemporal modo(true);  // each block with its own items only
        for (int i = 0; i < documento.CantidadPuntos(); ++i) {
            for (int s = -1; s < documento.Puntos(i)->CantidadSubPuntos(); ++s) {
                lecturas.push_back(verificacion.Leer(i, s));
                ImprimirPunto(lecturas.back(), salida);
            }
        }
    }

    bool conErrores = false;
    for (const TLecturaPunto& lectura : lecturas) {
        for (const QString& texto : lectura.errores) {
            salida << (lectura.numero.contains(u'.') ? "Subpunto " : "Punto ") << lectura.numero << ": "
                   << ParaConsola(texto) << '\n';
            conErrores = true;
        }
    }
    if (conErrores) {
        if (!argumentos.salida.isEmpty())
            error << "No se reescribe la definición: tiene ítems que no se pudieron leer.\n";
        return 1;
    }

    if (!argumentos.salida.isEmpty()) {
        try {
            Reescribir(documento, argumentos.salida);
        } catch (const ESilentAbort&) {
            error << "No se pudo reescribir la definición.\n";
            return 1;
        }
        salida << "Definición reescrita en " << QFileInfo(argumentos.salida).fileName() << '\n';
    }
    return 0;
}

}  // namespace

int EjecutarComandoFormulario(const QStringList& argumentos, QTextStream& salida, QTextStream& error)
{
    const auto argumentosLeidos = LeerArgumentos(argumentos);
    if (!argumentosLeidos) {
        error << kUso << '\n';
        return 2;
    }
    try {
        return Verificar(*argumentosLeidos, salida, error);
    } catch (const EError& falla) {
        error << ParaConsola(falla.mensaje()) << '\n';
        return 1;
    }
}
