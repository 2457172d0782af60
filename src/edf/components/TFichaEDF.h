#pragma once
// A definition file and the data source that goes with it, and the list of
// them that the missing-information analysis holds.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TFichaEDF {
public:
    QString Archivo() const { return archivo_; }
    void SetArchivo(const QString& valor) { archivo_ = valor; }
    QString DataSource() const { return dataSource_; }
    void SetDataSource(const QString& valor) { dataSource_ = valor; }
    // "Quillane.edf (ndsDocentes)": the file name of Archivo ("Sin archivo"
    // when empty) and the data source ("Sin DataSource" when empty).
    QString NombreMostrado() const;
    void Asignar(const TFichaEDF& otra);

private:
    QString archivo_;
    QString dataSource_;
};

class TFichasEDF {
public:
    // The component that holds the list.
    explicit TFichasEDF(QObject* propietario = nullptr) : propietario_(propietario) {}
    QObject* Propietario() const { return propietario_; }

    TFichaEDF& Agregar();
    int Cantidad() const { return static_cast<int>(fichas_.size()); }
    TFichaEDF& operator[](int indice) const { return *fichas_.at(static_cast<size_t>(indice)); }
    void Limpiar() { fichas_.clear(); }
    // Copies every entry of `otras`.
    void Asignar(const TFichasEDF& otras);

private:
    QPointer<QObject> propietario_;
    std::vector<std::unique_ptr<TFichaEDF>> fichas_;
};
