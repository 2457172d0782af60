#pragma once
// The presenter the analysis opens points with: a form-definition document
// and a model root, without a view. Opening a point reads its items into the
// model root (in the analysis mode only the point's own items, not those of
// its sub-points); nothing is built on screen.

#include "TArchivoEDF.h"
#include "edfItemPunto.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

// The progress shown while the analysis walks points or records. The GUI
// hands a progress bar over; the headless program has none.
class IProgresoAnalisis {
public:
    virtual ~IProgresoAnalisis() = default;
    // Position 0 of `maximo`, shown.
    virtual void Iniciar(int maximo) = 0;
    virtual void Avanzar() = 0;
    virtual void Terminar() = 0;
};

class TPresentadorAnalisis : public IPresentadorModelo {
public:
    using TModulos = QList<QObject*>;

    TPresentadorAnalisis();

    // Loads and parses the file (unless it is the file last read and has not
    // changed since); a missing or malformed file has been told to the user
    // and ends with the silent abort.
    void AbrirDefinicion(const QString& ruta);
    // Reads point `punto` (with `subPunto`, or -1 for the point itself) into
    // the model root in place of what it held.
    void AbrirPunto(int punto, int subPunto);
    // The items read by the last AbrirPunto, in file order.
    QList<PItem> Items() const;

    std::shared_ptr<IModeloMVP> Modelo() const override { return modelo_; }
    TArchivoEDF& Documento() { return documento_; }
    TFicha& Ficha() { return documento_.Ficha(); }
    int CantidadPuntos() const { return documento_.CantidadPuntos(); }
    std::shared_ptr<TPunto> Punto(int indice) const { return documento_.Puntos(indice); }

    // The data modules in which items find their tables.
    TModulos& Modulos() { return modulos_; }
    IProgresoAnalisis* Progreso() const { return progreso_; }
    void SetProgreso(IProgresoAnalisis* progreso) { progreso_ = progreso; }

private:
    struct TVersionArchivo {
        QString ruta;
        qint64 tamanio = 0;
        QDateTime modificado;
        bool operator==(const TVersionArchivo&) const = default;
    };

    TArchivoEDF documento_;
    std::optional<TVersionArchivo> leida_;  // the file as it was when last read
    std::shared_ptr<TItemPuntoCompuesto> modelo_;
    TModulos modulos_;
    IProgresoAnalisis* progreso_ = nullptr;
};
