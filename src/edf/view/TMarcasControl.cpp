#include "TMarcasControl.h"

#include <QObject>

#include <unordered_map>

namespace {

// Never freed: a control destroyed while the program ends still finds it.
// A node map, so that the marks a caller holds stay where they are when
// another control's marks are added.
using TTablaMarcas = std::unordered_map<const QObject*, TMarcasControl>;
TTablaMarcas& Tabla()
{
    static auto* tabla = new TTablaMarcas;
    return *tabla;
}

}  // namespace

const TMarcasControl* MarcasDe(const QObject* control)
{
    if (!control)
        return nullptr;
    const auto& tabla = Tabla();
    const auto it = tabla.find(control);
    return it == tabla.end() ? nullptr : &it->second;
}

TMarcasControl& MarcasPara(QObject* control)
{
    auto& tabla = Tabla();
    auto it = tabla.find(control);
    if (it != tabla.end())
        return it->second;
    QObject::connect(control, &QObject::destroyed, [](QObject* destruido) { Tabla().erase(destruido); });
    return tabla.emplace(control, TMarcasControl{}).first->second;
}

QColor ColorRecordado(const QObject* control)
{
    const TMarcasControl* marcas = MarcasDe(control);
    return marcas ? marcas->color : QColor();
}
