/*
 * Pairs a definition path with a data source name. The list owns its entries through unique
 * pointers, so a reference returned by Agregar stays valid as the vector grows. Asignar rebuilds
 * the list by appending a fresh copy of each source entry.
 */
#include "TFichaEDF.h"

QString TFichaEDF::NombreMostrado() const
{
    // Paths may come with either separator.
    const qsizetype corte = std::max(archivo_.lastIndexOf(u'/'), archivo_.lastIndexOf(u'\\'));
    // With no separator, corte is -1 and mid(0) keeps the whole path; "a/b\c.edf" gives "c.edf".
    const QString nombre = archivo_.mid(corte + 1);
    return (archivo_.isEmpty() ? QStringLiteral("Sin archivo") : nombre) + QStringLiteral(" (") +
           (dataSource_.isEmpty() ? QStringLiteral("Sin DataSource") : dataSource_) + QStringLiteral(")");
}

void TFichaEDF::Asignar(const TFichaEDF& otra)
{
    archivo_ = otra.archivo_;
    dataSource_ = otra.dataSource_;
}

TFichaEDF& TFichasEDF::Agregar()
{
    fichas_.push_back(std::make_unique<TFichaEDF>());
    return *fichas_.back();
}

void TFichasEDF::Asignar(const TFichasEDF& otras)
{
    if (&otras == this)
        return;
    fichas_.clear();
    for (const auto& ficha : otras.fichas_)
        Agregar().Asignar(*ficha);
}
