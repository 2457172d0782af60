#include "TPresentadorAnalisis.h"

#include "edfModelo.h"

#include <QFileInfo>

TPresentadorAnalisis::TPresentadorAnalisis() : modelo_(std::make_shared<TItemPuntoCompuesto>())
{
    documento_.SetModelo(modelo_);
}

void TPresentadorAnalisis::AbrirDefinicion(const QString& ruta)
{
    // The same file, unchanged since it was read, is not read again: the
    // form re-evaluated while the teacher types reads it once.
    const QFileInfo info(ruta);
    const TVersionArchivo version{info.absoluteFilePath(), info.size(), info.lastModified()};
    if (leida_ && version == *leida_ && info.exists())
        return;
    leida_.reset();
    documento_.SetArchivo(ruta);
    documento_.Cargar();
    documento_.Analizar();
    leida_ = version;
}

void TPresentadorAnalisis::AbrirPunto(int punto, int subPunto)
{
    // Nobody observes this model root: the old items simply go. The file is
    // parsed once, when it is opened; its lines do not change meanwhile.
    modelo_->Limpiar(false);
    documento_.MostrarPunto(punto, subPunto);
}

QList<PItem> TPresentadorAnalisis::Items() const
{
    // Reading a point adds one plain group holding the point's items.
    if (modelo_->CantidadHijos() == 0)
        return {};
    const auto* grupo = dynamic_cast<const TItemPuntoCompuesto*>(modelo_->Hijo(0).get());
    return grupo ? grupo->Hijos() : QList<PItem>();
}
