#include "ComandoFormulario.h"

#include "ModoAnalisis.h"
#include "ItemsEDF.h"
#include "TArchivoEDF.h"

#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <optional>
#include <stdexcept>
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

// The lines of a point that lie after one of its sub-points and before the
// next one (or the point's closing line): items written there belong to the
// point, but reading a point for analysis stops at its first sub-point.
std::vector<std::vector<int>> LineasTrasSubPuntos(const TPunto& punto)
{
    std::vector<std::vector<int>> tramos;
    const int cierre = punto.Lineas() > 0 ? punto.Inicio() + punto.Lineas() - 1 : -1;
    for (int s = 0; s < punto.CantidadSubPuntos(); ++s) {
        const TPunto& sub = *punto.SubPunto(s);
        if (sub.Lineas() <= 0)
            break;  // never closed: it runs to the end
        const int hasta = s + 1 < punto.CantidadSubPuntos() ? punto.SubPunto(s + 1)->Inicio() : cierre;
        std::vector<int> tramo;
        for (int p = sub.Inicio() + sub.Lineas(); p < hasta; ++p)
            tramo.push_back(p);
        if (!tramo.empty())
            tramos.push_back(std::move(tramo));
    }
    return tramos;
}

// Reads the item lines at the positions into a fresh model; the group read
// is child 0 of the model.
std::shared_ptr<TItemPuntoCompuesto> LeerTramo(const TLineasEDF& lineas, const std::vector<int>& posiciones)
{
    auto raiz = std::make_shared<TItemPuntoCompuesto>();
    try {
        ItemsEDF::LeerItemsEnModelo(lineas, posiciones, *raiz);
    } catch (const std::out_of_range&) {
        showMessage(QStringLiteral("Error de formato EDF. Un grupo de ítems no tiene su línea de cierre."),
                    QStringLiteral("Error"), MessageIcon::Error);
        throw ESilentAbort();
    }
    return raiz;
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
        if (subPunto < 0)
            LeerLineasTrasSubPuntos(lectura);
        return lectura;
    }

private:
    // The point's item lines that follow its sub-points are checked too.
    void LeerLineasTrasSubPuntos(TLecturaPunto& lectura)
    {
        for (const std::vector<int>& tramo : LineasTrasSubPuntos(*lectura.punto)) {
            const std::size_t antes = mensajes_.messages.size();
            try {
                const auto raiz = LeerTramo(documento_.Lineas(), tramo);
                lectura.items += ContarItems(static_cast<const TItemPuntoCompuesto&>(*raiz->Hijo(0)));
            } catch (const ESilentAbort&) {
                for (std::size_t i = antes; i < mensajes_.messages.size(); ++i)
                    lectura.errores << mensajes_.messages[i].text;
            }
        }
    }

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
        // The point's items after its sub-points, last stretch first so that
        // the positions of the earlier ones hold.
        const auto tramos = LineasTrasSubPuntos(*documento.Puntos(i));
        for (auto tramo = tramos.rbegin(); tramo != tramos.rend(); ++tramo) {
            const auto raiz = LeerTramo(documento.Lineas(), *tramo);
            const QStringList nuevas = ItemsEDF::LineasDeItems(*raiz);
            TLineasEDF& lineas = documento.Lineas();
            lineas.remove(tramo->front(), static_cast<qsizetype>(tramo->size()));
            for (qsizetype k = 0; k < nuevas.size(); ++k)
                lineas.insert(tramo->front() + k, nuevas[k]);
        }
        if (!tramos.empty())
            documento.Analizar();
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
