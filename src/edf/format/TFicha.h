#pragma once
// The ficha and its points as the EDF document finds them: names and texts
// of the definition, and for each point the range of lines it occupies.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class IArchivoEDF;
class TPunto;

class IFicha {
public:
    virtual ~IFicha() = default;
    virtual QString Nombre() const = 0;
    virtual void SetNombre(const QString& valor) = 0;
    virtual QString Resumen() const = 0;
    virtual void SetResumen(const QString& valor) = 0;
    virtual QString Titulo() const = 0;
    virtual void SetTitulo(const QString& valor) = 0;
    virtual QString Detalle() const = 0;
    virtual void SetDetalle(const QString& valor) = 0;
};

class TFicha : public virtual IFicha {
public:
    QString Nombre() const override { return nombre_; }
    void SetNombre(const QString& valor) override { nombre_ = valor; }
    QString Resumen() const override { return resumen_; }
    void SetResumen(const QString& valor) override { resumen_ = valor; }
    QString Titulo() const override { return titulo_; }
    void SetTitulo(const QString& valor) override { titulo_ = valor; }
    QString Detalle() const override { return detalle_; }
    void SetDetalle(const QString& valor) override { detalle_ = valor; }

private:
    QString nombre_;
    QString resumen_;
    QString titulo_;
    QString detalle_;
};

class IPunto : public virtual IFicha {
public:
    virtual bool SiempreActivado() const = 0;
    virtual void SetSiempreActivado(bool valor) = 0;
    virtual int Inicio() const = 0;
    virtual void SetInicio(int valor) = 0;
    virtual int Lineas() const = 0;
    virtual void SetLineas(int valor) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool valor) = 0;
    virtual bool FondoEstatico() const = 0;
    virtual void SetFondoEstatico(bool valor) = 0;
    virtual void SetMarca(bool valor) = 0;
    virtual QStringList& Modulos() = 0;
    virtual std::shared_ptr<TPunto> SubPunto(int indice) const = 0;
    virtual int CantidadSubPuntos() const = 0;
    virtual TPunto& Objeto() = 0;
    // Design mode: appends a new sub-point and writes its two lines at the
    // end of this point's block (through the owning document).
    virtual void AgregarSubPunto(std::shared_ptr<TPunto> nuevo) = 0;
    virtual void EliminarSubPunto(int indice) = 0;
    virtual void LimpiarSubPuntos() = 0;
    virtual IArchivoEDF* Archivo() const = 0;
    virtual void SetArchivo(IArchivoEDF* archivo) = 0;
};

// A point or sub-point. `Inicio` is the position of its `<Punto` line and
// `Lineas` the size of its block, both tag lines included (0 while the
// closing line is missing; 1 for a point whose lines are not written yet).
class TPunto : public TFicha, public IPunto {
public:
    bool SiempreActivado() const override { return siempreActivado_; }
    void SetSiempreActivado(bool valor) override { siempreActivado_ = valor; }
    int Inicio() const override { return inicio_; }
    void SetInicio(int valor) override { inicio_ = valor; }
    int Lineas() const override { return lineas_; }
    void SetLineas(int valor) override { lineas_ = valor; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool valor) override { visible_ = valor; }
    bool FondoEstatico() const override { return fondoEstatico_; }
    void SetFondoEstatico(bool valor) override { fondoEstatico_ = valor; }
    bool Marca() const { return marca_; }
    void SetMarca(bool valor) override { marca_ = valor; }
    QStringList& Modulos() override { return modulos_; }
    const QStringList& Modulos() const { return modulos_; }
    std::shared_ptr<TPunto> SubPunto(int indice) const override;
    int CantidadSubPuntos() const override { return static_cast<int>(subPuntos_.size()); }
    TPunto& Objeto() override { return *this; }
    void AgregarSubPunto(std::shared_ptr<TPunto> nuevo) override;
    void EliminarSubPunto(int indice) override;
    void LimpiarSubPuntos() override { subPuntos_.clear(); }
    IArchivoEDF* Archivo() const override { return archivo_; }
    void SetArchivo(IArchivoEDF* archivo) override { archivo_ = archivo; }

    // Appends a sub-point found while parsing the lines; writes nothing.
    void AnexarSubPunto(std::shared_ptr<TPunto> subPunto);

    // Whether the point's own lines still have to be written (a point added
    // in design mode before the headers are rewritten).
    bool EsNuevo() const { return lineas_ == 1; }

private:
    int inicio_ = 0;
    int lineas_ = 0;
    bool visible_ = true;
    bool siempreActivado_ = false;
    bool fondoEstatico_ = false;
    bool marca_ = false;
    QStringList modulos_;
    std::vector<std::shared_ptr<TPunto>> subPuntos_;
    IArchivoEDF* archivo_ = nullptr;  // the owning document, not owned
};
