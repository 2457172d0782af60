// TComponentePresentadorMVP::Resaltar and the painting helpers it uses.

#include "PresentadorResaltar.h"

#include "TArbolCamposFaltantes.h"
#include "TManejadorEntrada.h"
#include "TMarcasControl.h"
#include "TPanelContenedor.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "data_grid.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "field_binding.h"

#include <QTableView>

namespace {

// A control whose Base colour is exactly this red counts as painted, both when saving its own
// colour and when restoring it.
const QColor kRojo(255, 0, 0);

// Only box and memo controls bound to a field are painted or restored. Other controls in a
// container are left alone.
bool EsEditOMemoEnlazado(const QWidget& control)
{
    const TClaseControl clase = TManejadorEntrada::Clase(&control);
    return (clase == TClaseControl::Cuadro || clase == TClaseControl::Memo) && FieldBinding::of(&control);
}

// The add/modify/delete grids of the view with the dataset their Tabla names.
struct TGrillaVista {
    TGrillaABMCompuesto* item;
    DataGrid* grilla;
    // The dataset's objectName. It is compared by name with a missing entry's dataset.
    QString dataset;
};

// Keeps only the containers holding a TGrillaABMCompuesto whose Tabla finds a DataSource with a
// dataset among the modules. Any other container is skipped.
QList<TGrillaVista> GrillasDeLaVista(const QList<TPanelContenedor*>& contenedores,
                                    const IComponentePresentadorMVP::TModulos& modulos)
{
    QList<TGrillaVista> grillas;
    for (TPanelContenedor* contenedor : contenedores) {
        auto* item = dynamic_cast<TGrillaABMCompuesto*>(contenedor->Item().get());
        if (!item)
            continue;
        auto* fuente = qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, item->Tabla()));
        if (fuente && fuente->dataset())
            grillas << TGrillaVista{item, contenedor->Control<DataGrid>(), fuente->dataset()->objectName()};
    }
    return grillas;
}

// The first grid that lists the entry's field of the same dataset; nullptr
// when none.
DataGrid* GrillaDeLaEntrada(const QList<TGrillaVista>& grillas, const ICampoFaltante& entrada)
{
    const MemDataset* datos = entrada.DataSet();
    if (!datos)
        return nullptr;
    for (const TGrillaVista& g : grillas) {
        // Field names are compared ignoring case, so "Nombre" matches "NOMBRE".
        if (g.dataset == datos->objectName() &&
            g.item->Campos().Textos().contains(entrada.NombreCampo(), Qt::CaseInsensitive))
            return g.grilla;
    }
    return nullptr;
}

// Adds the rows of the grid whose column of that field is empty.
void MarcarFilas(DataGrid& grilla, const QString& nombreCampo)
{
    DatasetTableModel* modelo = grilla.model();
    MemDataset* datos = modelo->dataset();
    if (!datos)
        return;
    int campo = -1;
    // The first grid column naming the field wins. fieldIndex turns that column into the field's
    // index in the dataset.
    for (int c = 0; c < modelo->columnCount() && campo < 0; ++c) {
        if (modelo->columns().at(c).fieldName.compare(nombreCampo, Qt::CaseInsensitive) == 0)
            campo = modelo->fieldIndex(c);
    }
    if (campo < 0)
        return;
    QStringList& marcadas = grilla.markedRows();
    for (int fila = 0; fila < modelo->rowCount(); ++fila) {
        const QVariant valor = datos->valueAt(fila, campo);
        // A null value, or one whose text is empty, counts as missing.
        if (!valor.isNull() && !Field::toText(valor).isEmpty())
            continue;
        // A row is stored as its number in text, so row 3 becomes "3". It is added only once, even
        // when several of its fields are missing.
        const QString texto = QString::number(fila);
        if (!marcadas.contains(texto))
            marcadas << texto;
    }
    grilla.updateRows();
}

}  // namespace

void PintarControlFaltante(QWidget& control)
{
    QPalette p = control.palette();
    // The colour is saved only while the control is not red yet, so painting a control twice does
    // not replace the saved colour with red.
    if (p.color(QPalette::Base) != kRojo)
        MarcasPara(&control).color = p.color(QPalette::Base);
    // Both the Active and Inactive groups turn red, so the mark stays when the window loses focus.
    // The Disabled group is not changed.
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Base, kRojo);
        p.setColor(grupo, QPalette::Text, Qt::white);
    }
    control.setPalette(p);
}

void DevolverColor(QWidget& control)
{
    const QColor recordado = ColorRecordado(&control);
    // Nothing changes when the control is not red or no colour was ever saved for it.
    if (control.palette().color(QPalette::Base) != kRojo || !recordado.isValid())
        return;
    QPalette p = control.palette();
    p.setColor(QPalette::Base, recordado);
    // Text goes back to black rather than to a saved text colour.
    p.setColor(QPalette::Text, Qt::black);
    control.setPalette(p);
}

void QuitarResaltado(TVistaFormulario& vista)
{
    for (TPanelContenedor* contenedor : Contenedores(vista)) {
        for (QWidget* control : contenedor->Controles()) {
            if (EsEditOMemoEnlazado(*control))
                DevolverColor(*control);
        }
        // Only grids that hold marks are cleared and repainted.
        if (auto* grilla = contenedor->Control<DataGrid>(); grilla && !grilla->markedRows().isEmpty()) {
            grilla->markedRows().clear();
            grilla->updateRows();
        }
    }
}

void TComponentePresentadorMVP::Resaltar(TArbolCamposFaltantes& faltantes)
{
    if (!vista_)
        return;
    // Built once per call, and every missing entry is matched against this list.
    const QList<TGrillaVista> grillas = GrillasDeLaVista(Contenedores(*vista_), modulos_);
    for (const PCampoFaltante& entrada : faltantes.Lista()) {
        auto* contenedor =
            qobject_cast<TPanelContenedor*>(vista_->ControlesRegistrados().Buscar(entrada->ID()));
        // A control found by the entry's ID counts only when it is a container whose item's Linea
        // equals that same ID.
        if (contenedor && (!contenedor->Item() || contenedor->Item()->Linea() != entrada->ID()))
            contenedor = nullptr;

        // Empty fields of modal points show as the rows of the grid that
        // edits them.
        if (DataGrid* grilla = GrillaDeLaEntrada(grillas, *entrada))
            MarcarFilas(*grilla, entrada->NombreCampo());

        // Grid rows are marked before this check, so an entry with no container of its own still
        // marks rows. A field that is filled paints nothing.
        if (!contenedor || CampoLleno(*entrada))
            continue;
        for (QWidget* control : contenedor->Controles()) {
            // Disabled controls are never painted.
            if (control->isEnabled() && EsEditOMemoEnlazado(*control))
                PintarControlFaltante(*control);
        }
    }
}

QList<TPanelContenedor*> Contenedores(TVistaFormulario& vista)
{
    QList<TPanelContenedor*> contenedores;
    TRegistroControles& registro = vista.ControlesRegistrados();
    for (int i = 0; i < registro.Cantidad(); ++i) {
        if (auto* contenedor = qobject_cast<TPanelContenedor*>(registro.Control(i)))
            contenedores << contenedor;
    }
    return contenedores;
}
