#pragma once
// One entry of the missing-information analysis: a required item (or one
// field of a required add/modify/delete grid), where it was found, the words
// that name it in the report and the database field whose value decides
// whether it is filled.

#include <QPointer>
#include <QString>
#include <memory>

class Field;
class MemDataset;

class ICampoFaltante {
public:
    virtual ~ICampoFaltante() = default;
    virtual int ID() const = 0;
    virtual int EventoID() const = 0;
    virtual ICampoFaltante& SetID(int valor) = 0;
    virtual ICampoFaltante& SetEventoID(int valor) = 0;
    virtual quint8 Articulo() const = 0;
    virtual bool Plural() const = 0;
    virtual ICampoFaltante& SetPlural(bool valor) = 0;
    // The dataset of Campo; none when Campo is none.
    virtual MemDataset* DataSet() const = 0;
    // Descripcion, or "información" when it is empty.
    virtual QString Descripcion() const = 0;
    // The article and the description: "la información", "los datos".
    virtual QString TextoCompletar() const = 0;
    virtual Field* Campo() const = 0;
    // The field's name, or "(Desconocido)" without a field.
    virtual QString NombreCampo() const = 0;
    virtual int Punto() const = 0;
    virtual int SubPunto() const = 0;
    virtual ICampoFaltante& SetArticulo(quint8 valor) = 0;
    virtual ICampoFaltante& SetDescripcion(const QString& valor) = 0;
    virtual ICampoFaltante& SetCampo(Field* valor) = 0;
    virtual ICampoFaltante& SetPunto(int valor) = 0;
    virtual ICampoFaltante& SetSubPunto(int valor) = 0;
};

using PCampoFaltante = std::shared_ptr<ICampoFaltante>;

class TCampoFaltante : public ICampoFaltante {
public:
    int ID() const override { return id_; }
    int EventoID() const override { return eventoID_; }
    ICampoFaltante& SetID(int valor) override;
    ICampoFaltante& SetEventoID(int valor) override;
    quint8 Articulo() const override { return articulo_; }
    bool Plural() const override { return plural_; }
    ICampoFaltante& SetPlural(bool valor) override;
    MemDataset* DataSet() const override;
    QString Descripcion() const override;
    QString TextoCompletar() const override;
    Field* Campo() const override;
    QString NombreCampo() const override;
    int Punto() const override { return punto_; }
    int SubPunto() const override { return subPunto_; }
    ICampoFaltante& SetArticulo(quint8 valor) override;
    ICampoFaltante& SetDescripcion(const QString& valor) override;
    ICampoFaltante& SetCampo(Field* valor) override;
    ICampoFaltante& SetPunto(int valor) override;
    ICampoFaltante& SetSubPunto(int valor) override;

private:
    quint8 articulo_ = 0;
    Field* campo_ = nullptr;
    // A field lives as long as its dataset: the field is good while this is.
    QPointer<MemDataset> dataset_;
    QString descripcion_;
    int punto_ = -1;
    int subPunto_ = -1;
    int id_ = 0;
    int eventoID_ = 0;
    bool plural_ = false;
};

// Whether the entry's field holds a value in the dataset's current row: not
// null and not empty as text (a single blank counts as a value). An entry
// without a field is never filled.
bool CampoLleno(const ICampoFaltante& entrada);
// The same for the row at a 0-based index of the dataset's visible order.
bool CampoLlenoEnFila(const ICampoFaltante& entrada, int fila);
