/*
 * Builds the record panel: a splitter with the tree on the left and the form area on the right,
 * plus the builder, manager and template components made as the panel's children. The constructor
 * gives the manager to the template and the tree, then calls Loaded on each component. AbrirFicha
 * gives the manager its modules and the builder its definition file before opening group 0. The
 * destructor deletes the components itself, in a fixed order.
 */
#include "PanelFicha.h"

#include "ConfiguracionSistema.h"
#include "Recursos.h"
#include "TAdministradorEDF.h"
#include "TArbolEDF.h"
#include "TEdificador.h"
#include "TPlantillaEDF.h"
#include "frmOpciones.h"

#include <QHBoxLayout>
#include <QSplitter>

namespace CS = ConfiguracionSistema;

// The three tree icons, in the order the tree receives them: record, point and sub-point.
QList<QIcon> ImagenesArbol()
{
    return {Recursos::Icono(Recursos::IconoArbolFicha), Recursos::Icono(Recursos::IconoArbolPunto),
            Recursos::Icono(Recursos::IconoArbolSubPunto)};
}

TPanelFicha::TPanelFicha(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFicha"));
    auto* disposicion = new QHBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    divisor_ = new QSplitter(Qt::Horizontal, this);
    divisor_->setObjectName(QStringLiteral("splArbol"));
    // Neither pane can be collapsed, and the tree is held between 100 and 300 pixels wide.
    divisor_->setChildrenCollapsible(false);
    disposicion->addWidget(divisor_);

    arbol_ = new TArbolEDF(divisor_);
    arbol_->setMinimumWidth(100);
    arbol_->setMaximumWidth(300);
    arbol_->SetImagenes(ImagenesArbol());
    areaFormulario_ = new QWidget(divisor_);
    areaFormulario_->setObjectName(QStringLiteral("pnlFormulario"));
    divisor_->addWidget(arbol_);
    divisor_->addWidget(areaFormulario_);
    // Only the form area takes extra width when the panel grows. The starting widths are 200 and
    // 800, with the tree's width inside its bounds.
    divisor_->setStretchFactor(0, 0);
    divisor_->setStretchFactor(1, 1);
    divisor_->setSizes({200, 800});

    // The components belong to the panel, in this order: the manager finds
    // the builders among the panel's children.
    edificador_ = new TEdificador(this);
    edificador_->setObjectName(QStringLiteral("edfDocentes"));
    edificador_->SetCategoria(QStringLiteral("Fichas"));
    edificador_->SetGrosorBorde(4);
    edificador_->SetIndiceVista(0);
    // The form area is given to the builder through SetPariente. The destructor's comment relies
    // on the builder taking its form off this area.
    edificador_->SetPariente(areaFormulario_);

    administrador_ = new TAdministradorEDF(this);
    administrador_->setObjectName(QStringLiteral("edfAdministrador"));
    administrador_->SetFichaActiva(-1);

    plantilla_ = new TPlantillaEDF(this);
    plantilla_->setObjectName(QStringLiteral("edfPlantilla"));
    plantilla_->SetAdministrador(administrador_);
    plantilla_->BotonAyuda().SetAlto(26);
    plantilla_->BotonAyuda().SetAncho(30);
    plantilla_->Memo().SetAlto(46);
    plantilla_->FuenteGeneral().SetNombre(QStringLiteral("Tahoma"));
    plantilla_->FuenteGeneral().SetSize(8);
    plantilla_->FuenteGeneral().SetColor(0);
    plantilla_->SetColorFondo(0);

    arbol_->SetAdministrador(administrador_);
    arbol_->SetActivo(true);

    // Loaded runs only after every property is set and the manager has been given to the template
    // and the tree, in the order the components were made.
    edificador_->Loaded();
    administrador_->Loaded();
    plantilla_->Loaded();
    arbol_->Loaded();
}

TPanelFicha::~TPanelFicha()
{
    // The tree and the template let go of the manager, the manager of the
    // builder, and the builder takes its form off the area before the
    // widgets go.
    delete arbol_;
    delete plantilla_;
    delete administrador_;
    delete edificador_;
}

TEdificador* TPanelFicha::EdificadorActivo() const
{
    return administrador_->EdificadorActivo();
}

void TPanelFicha::AplicarAspecto(const SettingsStore& configuracion)
{
    plantilla_->SetColorFondo(CS::FormularioFondo.Leer(configuracion));
    plantilla_->Memo().SetAlto(CS::FormularioAlturaCuadro.Leer(configuracion));
    plantilla_->FuenteGeneral().SetNombre(CS::FormularioFuente.Leer(configuracion));
    plantilla_->FuenteGeneral().SetSize(CS::FormularioFuenteSize.Leer(configuracion));
    plantilla_->FuenteGeneral().SetColor(LeerColorFuenteFormulario(configuracion));
}

void TPanelFicha::AbrirFicha(const QString& archivoDefinicion, const QList<QObject*>& modulos)
{
    administrador_->AsignarModulos(modulos);
    edificador_->SetArchivo(archivoDefinicion);
    // When group 0 is already open it is reopened. In any other case group 0 is opened.
    if (administrador_->GrupoAbierto() == 0)
        administrador_->Reabrir();
    else
        administrador_->AbrirGrupo(0);
}
