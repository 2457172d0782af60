/*
 * Maps a line to the first top-level point whose range, opened four lines early, holds it,
 * narrowed to a matching sub-point.
 */
#include "PuntoDeItem.h"

#include "TArchivoEDF.h"

namespace {

constexpr int kMargenAntesDelPunto = 4;

bool EmpiezaDespues(const TPunto& punto, int linea)
{
    return linea < punto.Inicio() - kMargenAntesDelPunto;
}

}  // namespace

std::shared_ptr<TPunto> PuntoQueContieneLinea(const IArchivoEDF& documento, int linea)
{
    for (int i = 0; i < documento.CantidadPuntos(); ++i) {
        const std::shared_ptr<TPunto> punto = documento.Puntos(i);
        if (EmpiezaDespues(*punto, linea) || punto->Inicio() + punto->Lineas() < linea)
            continue;
        if (punto->SiempreActivado())
            return punto;
        for (int j = 0; j < punto->CantidadSubPuntos(); ++j) {
            const std::shared_ptr<TPunto> subPunto = punto->SubPunto(j);
            if (EmpiezaDespues(*subPunto, linea))
                continue;
            if (subPunto->Inicio() + subPunto->Lineas() >= linea)
                return subPunto;
        }
        return punto;
    }
    return nullptr;
}
