#include "FichaAbierta.h"

TOperacionEnCurso::TOperacionEnCurso(const TAvisosFicha& avisos, const QString& estado) : avisos_(avisos)
{
    if (avisos_.Ocupado)
        avisos_.Ocupado(true);
    if (avisos_.Estado)
        avisos_.Estado(estado);
}

TOperacionEnCurso::~TOperacionEnCurso()
{
    // Runs while a failure may be on its way out: a report that fails here
    // must not replace it.
    try {
        if (avisos_.Estado)
            avisos_.Estado(QStringLiteral("Listo"));
        if (avisos_.Ocupado)
            avisos_.Ocupado(false);
    } catch (...) {
    }
}
