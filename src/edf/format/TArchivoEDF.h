#pragma once
// The EDF document: the form-definition file held as a list of lines, its
// ficha and its points with their line ranges. It reads the items of a point
// into a model and writes them back into its lines in the writer's form.
//
// Positions are 0-based indexes into Lineas(); a line number shown to the
// user is the position + 1.

#include "LineasEDF.h"
#include "TFicha.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class IModeloMVP;

// What reading a point into a presenter needs from it: its model root. The
// view's presenter interface offers this as its first operation.
class IPresentadorModelo {
public:
    virtual ~IPresentadorModelo() = default;
    virtual std::shared_ptr<IModeloMVP> Modelo() const = 0;
};

class IArchivoEDF {
public:
    virtual ~IArchivoEDF() = default;
    virtual QString Archivo() const = 0;
    virtual std::shared_ptr<IModeloMVP> Modelo() const = 0;
    virtual bool Modificado() const = 0;
    virtual TFicha& Ficha() = 0;
    virtual std::shared_ptr<TPunto> Puntos(int indice) const = 0;
    virtual int CantidadPuntos() const = 0;
    virtual int PuntoActual() const = 0;
    virtual TLineasEDF& Lineas() = 0;
    virtual int SubPuntoActual() const = 0;
    virtual void SetSubPuntoActual(int valor) = 0;
    virtual void SetArchivo(const QString& valor) = 0;
    virtual void SetModelo(std::shared_ptr<IModeloMVP> modelo) = 0;
    virtual void SetModificado(bool valor) = 0;
    virtual void SetPuntoActual(int valor) = 0;
    virtual void Analizar() = 0;
    virtual void EscribirEncabezados() = 0;
    virtual void LeerPunto(const std::shared_ptr<IModeloMVP>& modelo) = 0;
    virtual int LineaError() const = 0;
    virtual void GuardarPunto() = 0;
    virtual void AgregarPunto(std::shared_ptr<TPunto> nuevo) = 0;
    virtual void InsertarPunto(const std::shared_ptr<TPunto>& antes, std::shared_ptr<TPunto> nuevo) = 0;
    virtual void MostrarPunto(int punto, int subPunto) = 0;
    virtual void LeerPuntoEn(IPresentadorModelo& presentador, int punto) = 0;
    virtual bool VerificarFormato() const = 0;
    virtual void SetVerificarFormato(bool valor) = 0;
    virtual void Guardar() = 0;
    virtual void Cargar() = 0;
    virtual void GuardarTodo() = 0;
};

class TArchivoEDF : public IArchivoEDF {
public:
    // A form definition is a few hundred kilobytes; anything past this is
    // not one.
    static constexpr qint64 kTamanioMaximoDefinicion = qint64(32) << 20;

    // The lines of a new, empty definition.
    static QStringList LineasDefinicionVacia();

    QString Archivo() const override { return archivo_; }
    std::shared_ptr<IModeloMVP> Modelo() const override { return modelo_; }
    bool Modificado() const override { return modificado_; }
    TFicha& Ficha() override { return ficha_; }
    std::shared_ptr<TPunto> Puntos(int indice) const override;
    int CantidadPuntos() const override { return static_cast<int>(puntos_.size()); }
    int PuntoActual() const override { return puntoActual_; }
    TLineasEDF& Lineas() override { return lineas_; }
    int SubPuntoActual() const override { return subPuntoActual_; }
    void SetSubPuntoActual(int valor) override { subPuntoActual_ = valor; }
    void SetArchivo(const QString& valor) override { archivo_ = valor; }
    void SetModelo(std::shared_ptr<IModeloMVP> modelo) override { modelo_ = std::move(modelo); }
    void SetModificado(bool valor) override { modificado_ = valor; }
    void SetPuntoActual(int valor) override { puntoActual_ = valor; }

    // Rebuilds the ficha and the points from the lines; refuses a file
    // without the declaration line when VerificarFormato is set.
    void Analizar() override;
    // Rewrites the ficha line and the point lines selected by PuntoActual
    // and SubPuntoActual.
    void EscribirEncabezados() override;
    // Reads the items of the selected point into one new plain group added
    // to the model; on any failure tells the user and aborts silently.
    void LeerPunto(const std::shared_ptr<IModeloMVP>& modelo) override;
    int LineaError() const override;
    // Replaces the selected point's item lines with those of Modelo (only
    // in analysis mode); with PuntoActual -1 writes the lines to Archivo.
    void GuardarPunto() override;
    void AgregarPunto(std::shared_ptr<TPunto> nuevo) override;
    void InsertarPunto(const std::shared_ptr<TPunto>& antes, std::shared_ptr<TPunto> nuevo) override;
    void MostrarPunto(int punto, int subPunto) override;
    void LeerPuntoEn(IPresentadorModelo& presentador, int punto) override;
    bool VerificarFormato() const override { return verificarFormato_; }
    void SetVerificarFormato(bool valor) override { verificarFormato_ = valor; }
    void Guardar() override;
    // Replaces the lines with those of Archivo (Windows-1252; CR LF, LF or
    // CR end a line); tells the user and aborts when there is no such file.
    void Cargar() override;
    void GuardarTodo() override;

private:
    // Parses the point whose line is at `inicio`; returns the position of
    // its closing line, or of the last line when it is never closed.
    int AnalizarPunto(int inicio, TPunto* padre);
    TPunto& PuntoSeleccionado() const;
    TPunto& DestinoSeleccionado() const;
    std::vector<int> PosicionesDeItems() const;
    void EscribirLineaPunto(TPunto& punto);
    void EscribirArchivo() const;
    void DesplazarPuntos(int desplazamiento);
    QString NombreArchivo() const;

    QString archivo_;
    TLineasEDF lineas_;
    TFicha ficha_;
    std::vector<std::shared_ptr<TPunto>> puntos_;
    int puntoActual_ = 0;
    int subPuntoActual_ = 0;
    std::shared_ptr<IModeloMVP> modelo_;
    bool modificado_ = false;
    bool verificarFormato_ = true;
};
