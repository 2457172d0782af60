/*
 * Loads and analyzes a definition while the engine's message boxes are captured. In analysis mode
 * it then shows each point, and each of its sub-points, into a fresh root model and collects the
 * flattened items with their type, 1-based line, position and view. An ESilentAbort from the
 * engine turns the captured messages into the error list instead.
 */
#include "FormularioLeido.h"

#include "ModoAnalisis.h"
#include "TArchivoEDF.h"
#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

namespace {

// The items that get a container: a plain group gives its items in its place.
void Aplanar(const TItemPuntoCompuesto& compuesto, std::vector<PItem>& items)
{
    for (const PItem& hijo : compuesto.Hijos()) {
        const auto* grupo = dynamic_cast<const TItemPuntoCompuesto*>(hijo.get());
        // A composite item that is also a composite component stays whole; only plain groups are
        // opened, and their children are taken in order.
        if (grupo && !dynamic_cast<const IComponenteCompuesto*>(hijo.get()))
            Aplanar(*grupo, items);
        else
            items.push_back(hijo);
    }
}

QString ParaConsola(QString mensaje)
{
    // CRLF becomes a space so each message prints on one console line.
    return mensaje.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

}  // namespace

TFormularioLeido LeerFormulario(const QString& archivo)
{
    TFormularioLeido leido;
    ScopedScriptedInteraction mensajes;  // the engine's message boxes are kept
    TArchivoEDF documento;
    documento.SetArchivo(archivo);
    try {
        documento.Cargar();
        documento.Analizar();
        leido.tituloFicha = documento.Ficha().Titulo();
        // Each block with its own items only, as the analysis reads them.
        TModoAnalisisTemporal modo(true);
        for (int i = 0; i < documento.CantidadPuntos(); ++i) {
            const auto punto = documento.Puntos(i);
            TPuntoLeido leidoPunto{punto->Nombre(), punto->Titulo(), punto->Visible(), punto->Inicio() + 1, {}};
            for (int s = 0; s < punto->CantidadSubPuntos(); ++s) {
                const auto sub = punto->SubPunto(s);
                leidoPunto.subPuntos.push_back({sub->Nombre(), sub->Titulo(), sub->Visible(), sub->Inicio() + 1, {}});
            }
            leido.puntos.push_back(std::move(leidoPunto));
            // s of -1 shows the point's own items, and 0 upward shows each sub-point. A block is
            // visible only when its point is visible too; items of a hidden block take the point's
            // index as their view.
            for (int s = -1; s < punto->CantidadSubPuntos(); ++s) {
                const bool visible = punto->Visible() && (s < 0 || punto->SubPunto(s)->Visible());
                auto raiz = std::make_shared<TItemPuntoCompuesto>();
                documento.SetModelo(raiz);
                documento.MostrarPunto(i, s);
                std::vector<PItem> items;
                // The shown block is read from the root's first child, taken as a compound.
                Aplanar(static_cast<const TItemPuntoCompuesto&>(*raiz->Hijo(0)), items);
                for (const PItem& item : items)
                    leido.items.push_back({item, TipoItem(*item), item->Linea() + 1, i, s, visible ? -1 : i});
            }
        }
    } catch (const ESilentAbort&) {
        for (const MessageRequest& mensaje : mensajes->messages)
            leido.errores << ParaConsola(mensaje.text);
        if (leido.errores.isEmpty())
            leido.errores << QStringLiteral("No se pudo leer la definición.");
    }
    return leido;
}
