#pragma once
// The record data as the printed record reads it: the rows of the datasets
// behind the form's data sources, read in place (no cursor moves, so the
// windows bound to them notice nothing), and the texts their values print as.

#include <QString>
#include <QVariant>

class MemDataset;
class TdmQuillane;

class TDatosImpresion {
public:
    explicit TDatosImpresion(const TdmQuillane& modulo) : modulo_(modulo) {}

    // Rows of the data source as its grid shows them (0 when the source is
    // unknown or closed).
    int CantidadFilas(const QString& fuente) const;
    // The value of a field in a row; null when there is no such field. The
    // current row gives what is being typed into it.
    QVariant Valor(const QString& fuente, int fila, const QString& campo) const;
    // The value in the current row of the data source.
    QVariant Valor(const QString& fuente, const QString& campo) const;
    // The first row of the data source whose `campoClave` equals `clave`:
    // its `campoMostrado`.
    QVariant Buscar(const QString& fuente, const QString& campoClave, const QVariant& clave,
                    const QString& campoMostrado) const;

private:
    MemDataset* Dataset(const QString& fuente) const;

    const TdmQuillane& modulo_;
};

// How a stored value prints: dates as dd/MM/yyyy, flags as "Sí"/"No",
// decimals with at most two places, everything else as its text.
QString TextoDeValor(const QVariant& valor);
