/*
 * Answers questions about the rows of a data source by its name. Dataset resolves the name to an
 * active dataset, or to null, and every reader goes through it. So an empty, unknown or closed
 * source gives 0 rows and null values instead of an error. TextoDeValor turns those values into
 * the text that is printed.
 */
#include "DatosImpresion.h"

#include "data_source.h"
#include "dmQuillane.h"
#include "errors.h"
#include "mem_dataset.h"

#include <QDate>

MemDataset* TDatosImpresion::Dataset(const QString& fuente) const
{
    // An empty name never reaches the data module.
    if (fuente.isEmpty())
        return nullptr;
    try {
        MemDataset* datos = modulo_.fuenteDatos(fuente).dataset();
        // An inactive dataset is treated the same as a missing one.
        return datos && datos->isActive() ? datos : nullptr;
    } catch (const EError&) {
        return nullptr;  // a source the data module does not have prints empty
    }
}

int TDatosImpresion::CantidadFilas(const QString& fuente) const
{
    const MemDataset* datos = Dataset(fuente);
    return datos ? datos->recordCount() : 0;
}

QVariant TDatosImpresion::Valor(const QString& fuente, int fila, const QString& campo) const
{
    const MemDataset* datos = Dataset(fuente);
    const Field* definicion = datos ? datos->findField(campo) : nullptr;
    // Unknown fields and rows out of range give a null QVariant. datos is non-null here whenever
    // definicion is.
    if (!definicion || fila < 0 || fila >= datos->recordCount())
        return {};
    // The current row holds the edit buffer and the computed fields.
    if (fila == datos->recNo())
        return definicion->value();
    // Other rows are read from the stored records by field index, without moving the cursor.
    return datos->valueAt(fila, definicion->index());
}

QVariant TDatosImpresion::Valor(const QString& fuente, const QString& campo) const
{
    const MemDataset* datos = Dataset(fuente);
    return datos ? Valor(fuente, datos->recNo(), campo) : QVariant();
}

QVariant TDatosImpresion::Buscar(const QString& fuente, const QString& campoClave, const QVariant& clave,
                                 const QString& campoMostrado) const
{
    // A null key never matches, not even a row whose key field is also null.
    if (clave.isNull())
        return {};
    for (int fila = 0, n = CantidadFilas(fuente); fila < n; ++fila) {
        const QVariant valor = Valor(fuente, fila, campoClave);
        // Values are compared as text, so an integer key 5 matches a stored "5".
        if (!valor.isNull() && valor.toString() == clave.toString())
            return Valor(fuente, fila, campoMostrado);
    }
    return {};
}

QString TextoDeValor(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A date-time prints only its date part.
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: {
        // The value is rounded to two places, then trailing zeros and a bare point are trimmed:
        // 2.50 gives "2.5", 3.00 gives "3" and 3.456 gives "3.46".
        QString texto = QString::number(valor.toDouble(), 'f', 2);
        while (texto.contains(u'.') && (texto.endsWith(u'0') || texto.endsWith(u'.')))
            texto.chop(1);
        return texto;
    }
    default: return valor.toString();
    }
}
