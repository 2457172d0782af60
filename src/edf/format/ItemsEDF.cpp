#include "ItemsEDF.h"

#include "AtributosItem.h"

#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

#include <stdexcept>

namespace ItemsEDF {
namespace {

const QString kFinItem = QStringLiteral("</Item>");

// The message of an item that cannot be read, with the line number the user
// sees; the line is remembered for whoever asks afterwards.
[[noreturn]] void FallarItem(const QString& mensaje, int posicion)
{
    LineaErrorEDF = posicion;
    showMessage(mensaje + QStringLiteral("\r\n\r\nEn línea: ") + QString::number(posicion + 1),
                QStringLiteral("Error"), MessageIcon::Error);
    throw ESilentAbort();
}

// A plain group holds items of the file; a composite component's children
// are its own and never come from or go to the file.
bool EsGrupo(const TItemPuntoComponente& item)
{
    return dynamic_cast<const TItemPuntoCompuesto*>(&item) && !dynamic_cast<const IComponenteCompuesto*>(&item);
}

TItemPuntoCompuesto& RaizDelModelo(IModeloMVP& modelo)
{
    auto* raiz = dynamic_cast<TItemPuntoCompuesto*>(&modelo);
    if (!raiz)
        throw EEDFError(QStringLiteral("El modelo del formulario no puede contener ítems."), 0,
                        QStringLiteral("edfArchivo.TArchivoEDF.LeerPunto"));
    return *raiz;
}

void EscribirHijos(const TItemPuntoCompuesto& compuesto, QStringList& lineas)
{
    for (const PItem& hijo : compuesto.Hijos()) {
        if (EsGrupo(*hijo)) {
            EscribirHijos(static_cast<const TItemPuntoCompuesto&>(*hijo), lineas);
            continue;
        }
        lineas.append(LineaItem(*hijo));
        lineas.append(kFinItem);
    }
}

}  // namespace

void LeerItemsEnModelo(const TLineasEDF& lineas, const std::vector<int>& posiciones, IModeloMVP& modelo)
{
    TItemPuntoCompuesto& raiz = RaizDelModelo(modelo);
    const PItem grupo = CrearItem(11);
    auto& compuesto = dynamic_cast<TItemPuntoCompuesto&>(*grupo);
    int siguiente = 0;
    for (int p : posiciones) {
        if (p >= siguiente && lineas.Utf8(p).startsWith("<Item"))
            siguiente = LeerItem(lineas, p, compuesto);
    }
    raiz.Agregar(grupo);
}

int LeerItem(const TLineasEDF& lineas, int posicion, TItemPuntoCompuesto& padre)
{
    if (posicion < 0 || posicion >= lineas.size())
        throw std::out_of_range("item line beyond the end of the file");
    const QString texto = lineas[posicion];  // the attributes below look into it
    const AtributosEDF::TLineaAtributos linea(texto);
    int resultado = posicion + 1;

    // A Tipo that is not a number fails the read without an item message.
    const int tipo = AtributosEDF::LeerEntero(linea, u"Tipo");
    PItem item;
    if (!EsTipoGrupo(tipo))
        item = CrearItem(tipo);
    else if (!(posicion + 1 < lineas.size() && lineas.Utf8(posicion + 1).startsWith("</Item>")))
        item = CrearItem(11);
    if (!item)
        FallarItem(QStringLiteral("Error de formato EDF. No existe el tipo de componente especificado."), posicion);

    // A composite makes its children before any attribute reaches them.
    if (auto* componente = dynamic_cast<IComponenteCompuesto*>(item.get()))
        componente->CrearCompuesto();
    item->SetLinea(posicion);

    try {
        AtributosItem::LeerGenerales(linea, *item);
    } catch (const std::exception&) {
        FallarItem(QStringLiteral("Error de formato EDF. No se pudo leer una propiedad general del componente."),
                   posicion);
    }
    try {
        AtributosItem::LeerAvanzados(linea, tipo, *item);
        if (auto* tabla = dynamic_cast<TGrillaComponentes*>(item.get()))
            tabla->Reconstruir();
    } catch (const std::exception&) {
        FallarItem(QStringLiteral("Error de formato EDF. No se pudo leer una propiedad avanzada del componente."),
                   posicion);
    }

    // A group's items are taken from every second line, each assumed to
    // occupy two lines, up to the group's own closing line.
    if (EsGrupo(*item)) {
        auto& grupo = static_cast<TItemPuntoCompuesto&>(*item);
        for (int k = 1;; k += 2) {
            const int hijo = posicion + k;
            if (hijo >= lineas.size())
                throw std::out_of_range("group without its closing line");
            if (lineas.Utf8(hijo).startsWith("</Item>"))
                break;
            resultado = LeerItem(lineas, hijo, grupo);
        }
    }

    padre.Agregar(item);
    return resultado;
}

QStringList LineasDeItems(IModeloMVP& modelo)
{
    QStringList lineas;
    EscribirHijos(RaizDelModelo(modelo), lineas);
    return lineas;
}

QString LineaItem(TItemPuntoComponente& item)
{
    AtributosEDF::TEscritorAtributos escritor;
    AtributosItem::Escribir(TipoItem(item), item, escritor);
    return QStringLiteral("<Item") + escritor.Resultado() + u'>';
}

}  // namespace ItemsEDF
