/*
 * Implements one entry of the missing-information analysis and the tests that decide whether it is
 * filled. Each setter stores one value and returns the entry itself, so an entry can be built in
 * one chained expression. The field and its dataset are kept together: SetCampo records both, and
 * the dataset pointer tracks the dataset's life, so Campo and DataSet stop handing out the field
 * once the dataset is gone. CampoLleno reads the current row; CampoLlenoEnFila reads any row
 * without leaving the current one.
 */
#include "TCampoFaltante.h"

#include "field.h"
#include "mem_dataset.h"

ICampoFaltante& TCampoFaltante::SetID(int valor)
{
    id_ = valor;
    return *this;
}

ICampoFaltante& TCampoFaltante::SetEventoID(int valor)
{
    eventoID_ = valor;
    return *this;
}

ICampoFaltante& TCampoFaltante::SetPlural(bool valor)
{
    plural_ = valor;
    return *this;
}

MemDataset* TCampoFaltante::DataSet() const
{
    return dataset_.data();
}

Field* TCampoFaltante::Campo() const
{
    // The field pointer is returned only while the tracked dataset still exists, so a field whose
    // dataset was destroyed reads as no field.
    return dataset_ ? campo_ : nullptr;
}

QString TCampoFaltante::Descripcion() const
{
    return descripcion_.isEmpty() ? QStringLiteral("información") : descripcion_;
}

QString TCampoFaltante::TextoCompletar() const
{
    static const char* const singular[] = {"la ", "el "};
    static const char* const plural[] = {"las ", "los "};
    // Article 0 picks the first form and any other value the second: article 2 with Plural on
    // gives "los " followed by Descripcion().
    const int indice = articulo_ == 0 ? 0 : 1;
    return QString::fromUtf8(plural_ ? plural[indice] : singular[indice]) + Descripcion();
}

QString TCampoFaltante::NombreCampo() const
{
    const Field* campo = Campo();
    return campo ? campo->name() : QStringLiteral("(Desconocido)");
}

ICampoFaltante& TCampoFaltante::SetArticulo(quint8 valor)
{
    articulo_ = valor;
    return *this;
}

ICampoFaltante& TCampoFaltante::SetDescripcion(const QString& valor)
{
    descripcion_ = valor;
    return *this;
}

ICampoFaltante& TCampoFaltante::SetCampo(Field* valor)
{
    campo_ = valor;
    // The dataset is taken from the field itself so that the two always match; a null field clears
    // both.
    dataset_ = valor ? &valor->dataset() : nullptr;
    return *this;
}

ICampoFaltante& TCampoFaltante::SetPunto(int valor)
{
    punto_ = valor;
    return *this;
}

ICampoFaltante& TCampoFaltante::SetSubPunto(int valor)
{
    subPunto_ = valor;
    return *this;
}

namespace {

bool ValorLleno(const QVariant& valor)
{
    // A null value, an invalid value and a value whose text is empty all count as empty.
    return !valor.isNull() && valor.isValid() && !Field::toText(valor).isEmpty();
}

}  // namespace

bool CampoLleno(const ICampoFaltante& entrada)
{
    const Field* campo = entrada.Campo();
    return campo && ValorLleno(campo->value());
}

bool CampoLlenoEnFila(const ICampoFaltante& entrada, int fila)
{
    Field* campo = entrada.Campo();
    if (!campo)
        return false;
    MemDataset& datos = campo->dataset();
    // A stored field is read straight from the row by index, without moving the dataset's cursor.
    if (!campo->isComputed())
        return ValorLleno(datos.valueAt(fila, campo->index()));
    // A computed value exists on the current row only: visit the row quietly
    // (no controls told, no detail reloaded) and come back.
    const MemDataset::Bookmark marca = datos.bookmark();
    datos.disableControls();
    datos.moveTo(fila);
    const bool lleno = ValorLleno(campo->value());
    // The cursor goes back to the bookmark before controls are enabled again, so the controls
    // never see the row visited.
    datos.gotoBookmark(marca);
    datos.enableControls();
    return lleno;
}
