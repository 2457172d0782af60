#include "TMarcasControl.h"

#include <QHash>
#include <QObject>

namespace {

// Never freed: a control destroyed while the program ends still finds it.
QHash<const QObject*, TMarcasControl>& Tabla()
{
    static auto* tabla = new QHash<const QObject*, TMarcasControl>;
    return *tabla;
}

}  // namespace

const TMarcasControl* MarcasDe(const QObject* control)
{
    if (!control)
        return nullptr;
    const auto& tabla = Tabla();
    const auto it = tabla.constFind(control);
    return it == tabla.cend() ? nullptr : &*it;
}

TMarcasControl& MarcasPara(QObject* control)
{
    auto& tabla = Tabla();
    auto it = tabla.find(control);
    if (it != tabla.end())
        return *it;
    QObject::connect(control, &QObject::destroyed, [](QObject* destruido) { Tabla().remove(destruido); });
    return *tabla.insert(control, TMarcasControl{});
}

QColor ColorRecordado(const QObject* control)
{
    const TMarcasControl* marcas = MarcasDe(control);
    return marcas ? marcas->color : QColor();
}
