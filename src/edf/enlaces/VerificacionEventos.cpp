/*
 * Checks a read form against the main window's contract. TVerificador indexes every item by
 * nonzero EventoID and gathers the identifiers that the contract's dependencies and the items'
 * Acciones lines govern. Verificar then runs the uniqueness check, the button checks, the
 * dependency checks and the limited-point checks in that order, recording each problem with its
 * line. Anything missing from the file is reported on the ficha's line.
 */
#include "VerificacionEventos.h"

#include "ContratoVentanaPrincipal.h"
#include "FuentesDatos.h"
#include "edfModelo.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

int EventoID(const TItemLeido& leido)
{
    // Items that are not leaves count as EventoID 0, which the index skips.
    const auto* hoja = dynamic_cast<const IItemPuntoHojaPropiedades*>(leido.item.get());
    return hoja ? hoja->EventoID() : 0;
}

QString Tabla(const TItemLeido& leido)
{
    const auto* hoja = dynamic_cast<const IItemPuntoHojaPropiedades*>(leido.item.get());
    return hoja ? hoja->Tabla() : QString();
}

// The EventoIDs an `Acciones` line governs: two leading characters, an
// option value up to "|", then identifiers separated by blanks.
QSet<int> GobernadosPorAcciones(const TItemLeido& leido)
{
    QSet<int> ids;
    auto* hoja = HojaDe(leido.item.get());
    if (!hoja)
        return ids;
    for (const QString& linea : hoja->Acciones().Textos()) {
        // "xx1|14 15" governs 14 and 15; a line without '|' is ignored, and a non-numeric
        // identifier counts as 0.
        const qsizetype barra = linea.indexOf(QLatin1Char('|'));
        if (barra < 0)
            continue;
        for (const QString& id : linea.mid(barra + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ids.insert(id.toInt());
    }
    return ids;
}

// Option buttons shown by an option group: as many as the shorter list.
int CantidadOpciones(TItemLeido const& leido)
{
    auto& opciones = dynamic_cast<IHojaListaOpcionesPropiedades&>(*leido.item);
    // A group with 3 items and 2 values shows 2 options.
    return static_cast<int>(std::min(opciones.Items().Cantidad(), opciones.Valores().Cantidad()));
}

QString Lista(const QSet<int>& valores)
{
    QList<int> ordenados = valores.values();
    std::sort(ordenados.begin(), ordenados.end());
    QStringList textos;
    for (int valor : ordenados)
        textos << QString::number(valor);
    // Sorting keeps the text stable: a set holding 2 and 0 prints as "{0, 2}".
    return u'{' + textos.join(QStringLiteral(", ")) + u'}';
}

class TVerificador {
public:
    explicit TVerificador(const TFormularioLeido& formulario) : formulario_(formulario)
    {
        // Governed identifiers are exempt from the uniqueness check, so they may repeat within a
        // view.
        for (const TDependenciaContrato& dependencia : DependenciasVentanaPrincipal())
            gobernados_ += dependencia.gobernados;
        for (const TItemLeido& leido : formulario_.items) {
            gobernados_ += GobernadosPorAcciones(leido);
            // The pointers refer into formulario_.items, so the form must outlive the verifier and
            // stay unchanged.
            if (const int id = EventoID(leido); id != 0)
                porEvento_[id].push_back(&leido);
        }
    }

    TProblemas Verificar()
    {
        VerificarUnicos();
        for (const TBotonContrato& boton : BotonesVentanaPrincipal())
            VerificarBoton(boton);
        for (const TDependenciaContrato& dependencia : DependenciasVentanaPrincipal())
            VerificarDependencia(dependencia);
        for (const TPuntoLimitado& limitado : PuntosLimitadosVentanaPrincipal())
            VerificarPuntoLimitado(limitado);
        // Problems keep the order in which the checks ran; the command sorts them by line
        // afterwards.
        return std::move(problemas_);
    }

private:
    void Problema(int linea, const QString& texto) { problemas_.push_back({linea, texto}); }

    const std::vector<const TItemLeido*>& Items(int id) const
    {
        // An unknown identifier yields a shared empty list rather than inserting an entry into the
        // index.
        static const std::vector<const TItemLeido*> ninguno;
        const auto it = porEvento_.find(id);
        return it == porEvento_.end() ? ninguno : it.value();
    }

    // An identifier that is not a governed one names one item of its view.
    void VerificarUnicos()
    {
        for (auto it = porEvento_.cbegin(); it != porEvento_.cend(); ++it) {
            if (gobernados_.contains(it.key()))
                continue;
            // Maps each view to the first line seen there, so the same identifier in two different
            // views, such as the main view and a modal point, is allowed.
            QHash<int, int> primeraPorVista;
            for (const TItemLeido* leido : it.value()) {
                if (primeraPorVista.contains(leido->vista))
                    Problema(leido->linea, QStringLiteral("EventoID %1 repetido en la misma vista (ya está en la línea %2).")
                                               .arg(it.key())
                                               .arg(primeraPorVista.value(leido->vista)));
                else
                    primeraPorVista.insert(leido->vista, leido->linea);
            }
        }
    }

    void VerificarBoton(const TBotonContrato& contrato)
    {
        // Contract 17 gives "disciplina de nxqDocentes".
        const QString destino = QStringLiteral("%1 de %2").arg(NombreSeleccion(contrato.seleccion), contrato.consulta);
        const auto& items = Items(contrato.eventoID);
        if (items.empty()) {
            Problema(formulario_.lineaFicha,
                     QStringLiteral("Falta el botón de EventoID %1 (selección de %2).").arg(contrato.eventoID).arg(destino));
            return;
        }
        const DefinicionConsulta* consulta = buscarDefinicionConsulta(contrato.consulta);
        const QString fuente = consulta ? consulta->fuenteDatos : QString();
        for (const TItemLeido* leido : items) {
            const auto* boton = dynamic_cast<const IBotonPropiedades*>(leido->item.get());
            // Every item carrying the identifier is checked, so a copy in another view must also
            // be a proper button.
            if (!boton || boton->BotonTipo() != 0)
                Problema(leido->linea, QStringLiteral("EventoID %1 abre la selección de %2: debe ser un botón (Tipo 13, BotonTipo 0).")
                                           .arg(contrato.eventoID)
                                           .arg(destino));
            if (!EditaFuente(*leido, fuente))
                Problema(leido->linea, QStringLiteral("EventoID %1 está en un punto que no edita %2.").arg(contrato.eventoID).arg(fuente));
        }
    }

    // Some control of the item's point or sub-point is bound to the source.
    bool EditaFuente(const TItemLeido& boton, const QString& fuente) const
    {
        return std::any_of(formulario_.items.begin(), formulario_.items.end(), [&](const TItemLeido& otro) {
            // The button itself counts, so a button bound to the source satisfies this on its own;
            // subPunto -1 matches only the point's own items.
            return otro.punto == boton.punto && otro.subPunto == boton.subPunto &&
                   Tabla(otro).compare(fuente, Qt::CaseInsensitive) == 0;
        });
    }

    void VerificarDependencia(const TDependenciaContrato& contrato)
    {
        const auto& items = Items(contrato.eventoID);
        if (items.empty()) {
            // A missing controller is reported once, on the ficha line, and its governed items are
            // not checked.
            Problema(formulario_.lineaFicha, QStringLiteral("Falta el control de EventoID %1, que gobierna %2.")
                                                 .arg(contrato.eventoID)
                                                 .arg(Lista(contrato.gobernados)));
            return;
        }
        for (const TItemLeido* leido : items) {
            VerificarClaseDeControl(*leido, contrato);
            // Each governed identifier needs at least one item in this controller's view; items in
            // other views do not count.
            for (int gobernado : contrato.gobernados) {
                const auto& destino = Items(gobernado);
                const bool enSuVista = std::any_of(destino.begin(), destino.end(),
                                                   [&](const TItemLeido* otro) { return otro->vista == leido->vista; });
                if (!enSuVista)
                    Problema(leido->linea, QStringLiteral("EventoID %1 gobierna el EventoID %2, que no está en su misma vista.")
                                               .arg(contrato.eventoID)
                                               .arg(gobernado));
            }
        }
    }

    // {255}: a lookup list whose "other" key enables. Otherwise the values
    // disable: an option group (or a check box, when 0 and 1 suffice) with
    // some option left that enables.
    void VerificarClaseDeControl(const TItemLeido& leido, const TDependenciaContrato& contrato)
    {
        const int id = contrato.eventoID;
        // Lookup-list contracts are exactly {255}, and for them only the item type is checked.
        if (contrato.opciones == QSet<int>{255}) {
            if (leido.tipo != 16)
                Problema(leido.linea, QStringLiteral("EventoID %1 debe ser una lista de búsqueda (Tipo 16): la opción \"otra\" habilita %2.")
                                          .arg(id)
                                          .arg(Lista(contrato.gobernados)));
            return;
        }
        // The largest disabling value; the group's options must reach past it.
        const int mayor = *std::max_element(contrato.opciones.begin(), contrato.opciones.end());
        const bool grupo = leido.tipo == 4 || leido.tipo == 9;
        const bool casilla = leido.tipo == 3 || leido.tipo == 8;
        // A check box passes when the disabling values fit in 0 and 1 and lists are not emptied on
        // option 1; for example, contract 29 with {0} accepts type 3.
        if (casilla && !contrato.vaciaConOpcion1 && mayor <= 1)
            return;
        if (!grupo) {
            Problema(leido.linea, QStringLiteral("EventoID %1 debe ser un grupo de opciones (Tipo 4 o 9)%2.")
                                      .arg(id)
                                      .arg(mayor <= 1 && !contrato.vaciaConOpcion1 ? QStringLiteral(" o una casilla (Tipo 3 u 8)")
                                                                                  : QString()));
            return;
        }
        const int cantidad = CantidadOpciones(leido);
        int habilitan = 0;
        // Counts the option indices from 0 to cantidad - 1 that are not disabling, that is, the
        // options that enable.
        for (int i = 0; i < cantidad; ++i)
            habilitan += contrato.opciones.contains(i) ? 0 : 1;
        // For {0, 1, 2}, a group of 3 options has mayor 2 and cantidad 3 but no enabling option,
        // so it fails and the message asks for max(3, 4) = 4.
        if (cantidad <= mayor || habilitan == 0)
            Problema(leido.linea, QStringLiteral("EventoID %1: las opciones %2 deshabilitan %3; el grupo necesita al menos %4 opciones y tiene %5.")
                                      .arg(id)
                                      .arg(Lista(contrato.opciones), Lista(contrato.gobernados))
                                      .arg(std::max(mayor + 1, static_cast<int>(contrato.opciones.size()) + 1))
                                      .arg(cantidad));
    }

    // The point is hidden, and every grid or button that adds rows of the
    // table opens it (the main window counts the rows by the point's number).
    void VerificarPuntoLimitado(const TPuntoLimitado& limitado)
    {
        const int cantidad = static_cast<int>(formulario_.puntos.size());
        // A number beyond the file's points cannot be checked further and is reported on the ficha
        // line.
        if (limitado.punto >= cantidad) {
            Problema(formulario_.lineaFicha, QStringLiteral("Falta el punto %1, punto modal de %2.").arg(limitado.punto).arg(limitado.fuenteDatos));
            return;
        }
        bool abierto = false;
        for (const TItemLeido& leido : formulario_.items) {
            QStringList fuentes;
            int punto = -1;
            // Only grids exposing IGrillaABMPropiedades and buttons with BotonTipo 1 are
            // considered, and only their first TablaABM entry is compared.
            if (auto* abm = dynamic_cast<IGrillaABMPropiedades*>(leido.item.get())) {
                fuentes = abm->TablaABM().Textos();
                punto = abm->Punto();
            } else if (auto* boton = dynamic_cast<IBotonPropiedades*>(leido.item.get()); boton && boton->BotonTipo() == 1) {
                fuentes = boton->TablaABM().Textos();
                punto = boton->Punto();
            }
            if (fuentes.isEmpty() || fuentes.first().compare(limitado.fuenteDatos, Qt::CaseInsensitive) != 0)
                continue;
            // Each opener aimed at another point is reported on its own line; one aimed at this
            // point marks it as opened.
            if (punto == limitado.punto)
                abierto = true;
            else
                Problema(leido.linea, QStringLiteral("Las filas de %1 se agregan en el punto %2: la ventana principal las limita solo en el punto %3.")
                                          .arg(limitado.fuenteDatos)
                                          .arg(punto)
                                          .arg(limitado.punto));
        }
        const TPuntoLeido& punto = formulario_.puntos[limitado.punto];
        // Also reported when nothing opens the point or when it is visible; point 24 that is
        // opened but still visible fails.
        if (!abierto || punto.visible)
            Problema(punto.linea, QStringLiteral("El punto %1 debe ser el punto modal (oculto) en el que se agregan las filas de %2.")
                                      .arg(limitado.punto)
                                      .arg(limitado.fuenteDatos));
    }

    const TFormularioLeido& formulario_;
    QSet<int> gobernados_;
    QHash<int, std::vector<const TItemLeido*>> porEvento_;
    TProblemas problemas_;
};

}  // namespace

TProblemas VerificarEventos(const TFormularioLeido& formulario)
{
    // A fresh verifier indexes this form for a single run.
    return TVerificador(formulario).Verificar();
}
