#include "TMarcasControl.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <unordered_map>

namespace {

// The marks with a guard on their control. A guard costs far less than a
// connection to the control's destroyed signal (the first connection gives
// a control its whole signal table), and controls shown with accessibility
// on already carry the shared count a guard uses. An entry whose control is
// gone counts as absent and is swept out as the table grows.
struct TEntradaMarcas {
    QPointer<const QObject> control;
    TMarcasControl marcas;
};

// A node map, so that the marks a caller holds stay where they are when
// another control's marks are added.
using TTablaMarcas = std::unordered_map<const QObject*, TEntradaMarcas>;

struct TRegistroMarcas {
    TTablaMarcas tabla;
    size_t umbralBarrido = 1024;

    void Barrer()
    {
        std::erase_if(tabla, [](const auto& par) { return par.second.control.isNull(); });
        umbralBarrido = std::max<size_t>(1024, 2 * tabla.size());
    }
};

// Never freed: a control destroyed while the program ends still finds it.
TRegistroMarcas& Registro()
{
    static auto* registro = new TRegistroMarcas;
    return *registro;
}

}  // namespace

const TMarcasControl* MarcasDe(const QObject* control)
{
    if (!control)
        return nullptr;
    const auto& tabla = Registro().tabla;
    const auto it = tabla.find(control);
    // A dead entry may share its address with a newer control.
    return it == tabla.end() || it->second.control != control ? nullptr : &it->second.marcas;
}

TMarcasControl& MarcasPara(QObject* control)
{
    TRegistroMarcas& registro = Registro();
    auto it = registro.tabla.find(control);
    if (it != registro.tabla.end()) {
        if (it->second.control == control)
            return it->second.marcas;
        it->second = TEntradaMarcas{control, {}};  // the address of a control that is gone
        return it->second.marcas;
    }
    if (registro.tabla.size() >= registro.umbralBarrido)
        registro.Barrer();
    return registro.tabla.emplace(control, TEntradaMarcas{control, {}}).first->second.marcas;
}

QColor ColorRecordado(const QObject* control)
{
    const TMarcasControl* marcas = MarcasDe(control);
    return marcas ? marcas->color : QColor();
}
