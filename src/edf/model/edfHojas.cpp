#include "edfHojas.h"

void TItemPuntoHoja::SetTabla(const QString& valor)
{
    tabla_ = valor;
    if (descripcion_.isEmpty())
        descripcion_ = valor;
}

void TBoton::SetTabla(const QString& valor)
{
    TItemPuntoHoja::SetTabla(valor);
    CompletarTablaABM();
}

void TBoton::SetPunto(int valor)
{
    punto_ = valor;
    CompletarTablaABM();
}

void TBoton::CompletarTablaABM()
{
    // A button works on its own table unless it was given others; an empty
    // Tabla still counts as the entry, and then keeps later tables out.
    if (tablaABM_.Vacia())
        tablaABM_.Agregar(Tabla());
}

TListaTexto& TBoton::TablaABM()
{
    return tablaABM_.Vacia() ? reserva_ : tablaABM_;
}
