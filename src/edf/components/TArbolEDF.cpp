/*
 * Builds and drives the explorer tree of the manager's active ficha. Reconstruir walks the active
 * builder's presenter and adds one node per visible point and sub-point, storing a packed number
 * and an image index in each node's item data. The manager's AlCambiarFicha and AlCambiarIndice
 * handlers are wrapped so that the tree empties and rebuilds whenever the manager changes ficha or
 * index. Focus changes and double clicks decode a node's number back into point and sub-point
 * indices for the presenter, but only while Activo is set and the view sits on a form.
 */
#include "TArbolEDF.h"

#include "DelegadoDosLineas.h"
#include "GuardasVentana.h"
#include "TAdministradorEDF.h"
#include "TEdificador.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "VersionComponentes.h"
#include "errors.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {

// Both values are stored on column 0 only; Numero and Imagen read them back from there.
constexpr int kRolNumero = Qt::UserRole;
constexpr int kRolImagen = Qt::UserRole + 1;

}  // namespace

TArbolEDF::TArbolEDF(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("edfArbol"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Punto"), QStringLiteral("Descripción")});
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setUniformRowHeights(false);
    setItemDelegate(new TDelegadoDosLineas(this));
    setAccessibleName(QStringLiteral("Explorador de puntos"));
    // Only the width is set here; AjustarColumnas then splits that width between the two columns.
    resize(200, height());
    // Row heights follow the column widths the text wraps in. Both columns
    // change together (the second stretches) and a resize comes in steps
    // while the window is laid out: the rows are laid out once, afterwards.
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
    connect(this, &QTreeWidget::currentItemChanged, this, &TArbolEDF::NodoEnfocado);
    AjustarColumnas();
}

TArbolEDF::~TArbolEDF()
{
    // Cut before clearing, so that removing the items cannot reach NodoEnfocado and the presenter
    // while the tree is being destroyed.
    disconnect(this, &QTreeWidget::currentItemChanged, this, &TArbolEDF::NodoEnfocado);
    Vaciar();
}

QString TArbolEDF::AVersion() const
{
    return kVersionComponentes;
}

quint32 TArbolEDF::Numero(const QTreeWidgetItem* nodo)
{
    // A null node gives 0, the same number as the ficha node, so callers treat both alike.
    return nodo ? nodo->data(0, kRolNumero).toUInt() : 0;
}

int TArbolEDF::Imagen(const QTreeWidgetItem* nodo)
{
    return nodo ? nodo->data(0, kRolImagen).toInt() : -1;
}

void TArbolEDF::Loaded()
{
    Vaciar();
    if (administrador_ && activo_)
        Reconstruir();
}

// ------------------------------------------------------------ properties

void TArbolEDF::SetActivo(bool valor)
{
    if (valor == activo_)
        return;
    activo_ = valor;
    // Without a manager only the flag changes; SetAdministrador builds the tree later if the flag
    // is still set.
    if (!administrador_)
        return;
    if (activo_)
        Reconstruir();
    else
        Vaciar();
}

void TArbolEDF::SetAdministrador(TAdministradorEDF* valor)
{
    if (valor == administrador_)
        return;
    // Only the destroyed connection is cut; the handlers chained into the old manager stay, and
    // through their QPointer they do nothing once this tree is gone.
    if (administrador_)
        disconnect(administrador_, &QObject::destroyed, this, nullptr);
    administrador_ = valor;
    if (administrador_) {
        // The manager's own handlers keep running, around the tree's.
        QPointer<TArbolEDF> arbol(this);
        // Captures a copy of the handler assigned so far: it runs first, then the tree rebuilds.
        administrador_->AlCambiarFicha = [arbol, guardado = administrador_->AlCambiarFicha](QObject* sender) {
            if (guardado)
                guardado(sender);
            if (arbol) {
                arbol->Vaciar();
                arbol->Reconstruir();
            }
        };
        // Opposite order: the tree rebuilds first, so the saved handler already sees the new
        // nodes.
        administrador_->AlCambiarIndice = [arbol, guardado = administrador_->AlCambiarIndice](QObject* sender) {
            if (arbol) {
                arbol->Vaciar();
                arbol->Reconstruir();
            }
            if (guardado)
                guardado(sender);
        };
        // A manager that goes also switches the tree off, so a later SetActivo(true) without a
        // manager does not try to build.
        connect(administrador_, &QObject::destroyed, this, [this] {
            administrador_ = nullptr;
            activo_ = false;
        });
    }
    if (!activo_)
        return;
    if (administrador_)
        Reconstruir();
    else
        Vaciar();
}

// ------------------------------------------------------------ building

QTreeWidgetItem* TArbolEDF::AgregarNodo(QTreeWidgetItem* padre, const QString& punto, const QString& descripcion,
                                        TImagen imagen, quint32 numero)
{
    auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(this);
    nodo->setText(0, punto);
    nodo->setText(1, descripcion);
    nodo->setToolTip(0, punto);
    nodo->setToolTip(1, descripcion);
    QFont negrita = font();
    negrita.setBold(true);
    nodo->setFont(0, negrita);
    nodo->setData(0, kRolNumero, numero);
    nodo->setData(0, kRolImagen, static_cast<int>(imagen));
    // An image with no icon in the list leaves the node without one; its number and image index
    // are still stored.
    if (imagen < imagenes_.size())
        nodo->setIcon(0, imagenes_[imagen]);
    return nodo;
}

void TArbolEDF::Reconstruir()
{
    // FichaActiva() == -1 means the manager has no active builder, so the tree stays empty.
    if (!activo_ || !administrador_ || administrador_->FichaActiva() == -1)
        return;
    TEdificador* edificador = administrador_->EdificadorActivo();
    if (!edificador)
        return;
    TComponentePresentadorMVP& presentador = edificador->Presentador();
    TActualizacionesBloqueadas bloqueo(this);
    QTreeWidgetItem* raiz = nullptr;
    // The ficha node opens however the walk ends.
    struct Expandir {
        QTreeWidgetItem*& raiz;
        ~Expandir()
        {
            if (raiz)
                raiz->setExpanded(true);
        }
    } expandir{raiz};
    const TFicha& ficha = presentador.Ficha();
    raiz = AgregarNodo(nullptr, ficha.Titulo(), ficha.Resumen(), ImagenFicha, 0);
    // Point 0 is the ficha node itself.
    for (int b = 1; b < presentador.CantidadPuntos(); ++b) {
        const std::shared_ptr<TPunto> punto = presentador.Punto(b);
        // A hidden point also hides all its sub-points: they are never visited.
        if (!punto->Visible())
            continue;
        // Example: point b = 3 gets number 4; its sub-point i = 1 gets 4 + 2 × 65536 = 131076.
        const quint32 numeroPunto = static_cast<quint32>(b + 1);
        QTreeWidgetItem* nodoPunto = AgregarNodo(raiz, punto->Nombre(), punto->Titulo(), ImagenPunto, numeroPunto);
        for (int i = 0; i < punto->CantidadSubPuntos(); ++i) {
            const std::shared_ptr<TPunto> subPunto = punto->SubPunto(i);
            if (subPunto->Visible())
                AgregarNodo(nodoPunto, subPunto->Nombre(), subPunto->Titulo(), ImagenSubPunto,
                            numeroPunto + static_cast<quint32>(i + 1) * 65536u);
        }
    }
}

// ------------------------------------------------------------ focus and double click

TComponentePresentadorMVP* TArbolEDF::PresentadorEnVentana() const
{
    TEdificador* edificador = administrador_ ? administrador_->EdificadorActivo() : nullptr;
    // A builder whose view has no form yields no presenter, so focus and double click then leave
    // the presenter alone.
    if (!edificador || !edificador->Vista().Formulario())
        return nullptr;
    return &edificador->Presentador();
}

void TArbolEDF::NodoEnfocado(QTreeWidgetItem* actual, QTreeWidgetItem* anterior)
{
    if (actual && activo_) {
        if (TComponentePresentadorMVP* presentador = PresentadorEnVentana()) {
            const quint32 numero = Numero(actual);
            // Decoding 131076 gives point 4 − 1 = 3 and sub-point 2 − 1 = 1. A point node has high
            // bits 0, so its sub-point is −1. The ficha node's 0 gives −1, −1.
            presentador->IrAPunto(static_cast<int>(numero & 0xFFFFu) - 1, static_cast<int>(numero >> 16) - 1);
        }
    }
    // Runs even when the tree is inactive or no presenter is found.
    if (OnFocusedNodeChanged)
        OnFocusedNodeChanged(anterior, actual);
}

void TArbolEDF::mouseDoubleClickEvent(QMouseEvent* evento)
{
    QTreeWidgetItem* nodo = currentItem();
    TComponentePresentadorMVP* presentador = activo_ ? PresentadorEnVentana() : nullptr;
    // The ficha node and sub-points keep the ordinary double click.
    if (!nodo || Numero(nodo) == 0 || Imagen(nodo) > ImagenPunto || !presentador) {
        QTreeWidget::mouseDoubleClickEvent(evento);
        return;
    }
    try {
        // For a point node the high bits are 0, so Numero − 1 is the point index itself. A silent
        // abort raised inside ends the double click without the base handling.
        AbrirPuntoAmpliado(*presentador, static_cast<int>(Numero(nodo)) - 1);
    } catch (const ESilentAbort&) {
    }
}

void TArbolEDF::AbrirPuntoAmpliado(TComponentePresentadorMVP& presentador, int punto)
{
    const QStringList tablas;
    presentador.AbrirPuntoModal(punto, &tablas, 0, false, true, false, false);
}

// ------------------------------------------------------------ columns

void TArbolEDF::resizeEvent(QResizeEvent* evento)
{
    QTreeWidget::resizeEvent(evento);
    // The base call runs first so that viewport() already has its new width.
    AjustarColumnas();
}

void TArbolEDF::AjustarColumnas()
{
    // The first column takes the client width / 2.5, the second the rest.
    header()->resizeSection(0, qRound(viewport()->width() / 2.5));
}
