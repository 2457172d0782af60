#pragma once
// The property interfaces through which the engine reads and changes items.
// A property X is a getter X() and a setter SetX(valor); a list property has a
// getter returning the item's own TListaTexto, filled or read in place.
// Interfaces that extend IItemPuntoPropiedades do so virtually, so one item
// implements the general properties once whatever interfaces it offers.

#include "edfListaTexto.h"

#include <QString>
#include <QtGlobal>

// General properties: every item.
class IItemPuntoPropiedades {
public:
    virtual ~IItemPuntoPropiedades() = default;
    virtual int Alto() const = 0;
    virtual int Ancho() const = 0;
    virtual int Margen() const = 0;
    virtual quint8 Alineacion() const = 0;
    virtual bool AnclaDerecha() const = 0;
    virtual QString Nombre() const = 0;
    virtual void SetAlto(int valor) = 0;
    virtual void SetAncho(int valor) = 0;
    virtual void SetMargen(int valor) = 0;
    virtual void SetAlineacion(quint8 valor) = 0;
    virtual void SetAnclaDerecha(bool valor) = 0;
    virtual void SetNombre(const QString& valor) = 0;
};

// Leaf properties: every leaf class and every composite component.
class IItemPuntoHojaPropiedades {
public:
    virtual ~IItemPuntoHojaPropiedades() = default;
    virtual bool IgnorarPlantilla() const = 0;
    virtual void SetIgnorarPlantilla(bool valor) = 0;
    virtual TListaTexto& Acciones() = 0;
    virtual bool Articulo() const = 0;
    virtual QString Descripcion() const = 0;
    virtual void SetArticulo(bool valor) = 0;
    virtual void SetDescripcion(const QString& valor) = 0;
    virtual int Referencia() const = 0;
    virtual void SetReferencia(int valor) = 0;
    virtual quint8 Requerido() const = 0;
    virtual void SetRequerido(quint8 valor) = 0;
    virtual QString Fuente() const = 0;
    virtual void SetFuente(const QString& valor) = 0;
    virtual bool Plural() const = 0;
    virtual void SetPlural(bool valor) = 0;
    virtual int FuenteSize() const = 0;
    virtual bool Negrita() const = 0;
    virtual bool Italica() const = 0;
    virtual bool Subrayado() const = 0;
    virtual void SetFuenteSize(int valor) = 0;
    virtual void SetNegrita(bool valor) = 0;
    virtual void SetItalica(bool valor) = 0;
    virtual void SetSubrayado(bool valor) = 0;
    virtual bool SoloLectura() const = 0;
    virtual int EventoID() const = 0;
    virtual void SetEventoID(int valor) = 0;
    virtual void SetSoloLectura(bool valor) = 0;
    virtual QString Tabla() const = 0;
    virtual QString Campo() const = 0;
    virtual int Longitud() const = 0;
    virtual bool BordePlano() const = 0;
    virtual void SetBordePlano(bool valor) = 0;
    virtual void SetTabla(const QString& valor) = 0;
    virtual void SetCampo(const QString& valor) = 0;
    virtual void SetLongitud(int valor) = 0;
};

// Titles and titled composites (types 0, 6, 7, 8, 9).
class IHojaTituloPropiedades : public virtual IItemPuntoPropiedades {
public:
    virtual int Punto() const = 0;
    virtual void SetPunto(int valor) = 0;
    virtual QString Titulo() const = 0;
    virtual void SetTitulo(const QString& valor) = 0;
};

// Text boxes (types 1, 6, 17).
class IHojaCuadroPropiedades : public virtual IItemPuntoPropiedades {
public:
    virtual bool Calculado() const = 0;
    virtual void SetCalculado(bool valor) = 0;
    virtual bool Autollenado() const = 0;
    virtual void SetAutollenado(bool valor) = 0;
};

// Drop-down lists (types 2, 7, 16).
class IHojaListaPropiedades : public virtual IItemPuntoPropiedades {
public:
    virtual TListaTexto& Items() = 0;
    // Copies the given entries into the item's own list.
    virtual void SetItems(const QStringList& valor) = 0;
};

// Check boxes (type 3).
class IHojaCasillaPropiedades : public virtual IItemPuntoPropiedades {
public:
    // State of a check box that is not bound to data; not in the file.
    virtual bool Marcado() const = 0;
    virtual void SetMarcado(bool valor) = 0;
};

// Option buttons (types 4, 9).
class IHojaListaOpcionesPropiedades : public virtual IItemPuntoPropiedades {
public:
    virtual int Columnas() const = 0;
    virtual void SetColumnas(int valor) = 0;
    virtual TListaTexto& Items() = 0;
    virtual TListaTexto& Valores() = 0;
};

// Read-only grids (types 5, 10).
class IHojaGrillaPropiedades : public virtual IItemPuntoPropiedades {
public:
    virtual TListaTexto& Campos() = 0;
    virtual TListaTexto& Medidas() = 0;
    virtual TListaTexto& Titulos() = 0;
    virtual bool AutoAjustarColumnas() const = 0;
    virtual void SetAutoAjustarColumnas(bool valor) = 0;
    virtual bool Totales() const = 0;
    virtual void SetTotales(bool valor) = 0;
    virtual TListaTexto& TiposTotales() = 0;
};

// Add/modify/delete grids (type 10).
class IGrillaABMPropiedades {
public:
    virtual ~IGrillaABMPropiedades() = default;
    virtual bool Edicion() const = 0;
    virtual bool Transaccion() const = 0;
    virtual void SetEdicion(bool valor) = 0;
    virtual void SetTransaccion(bool valor) = 0;
    virtual bool BotonAgregar() const = 0;
    virtual bool BotonEliminar() const = 0;
    virtual void SetBotonAgregar(bool valor) = 0;
    virtual void SetBotonEliminar(bool valor) = 0;
    virtual bool BotonModificar() const = 0;
    virtual void SetBotonModificar(bool valor) = 0;
    virtual int Punto() const = 0;
    virtual void SetPunto(int valor) = 0;
    virtual TListaTexto& TablaABM() = 0;
};

// Tables of components (type 12).
class IGrillaComponentesPropiedades {
public:
    virtual ~IGrillaComponentesPropiedades() = default;
    virtual TListaTexto& Columnas() = 0;
    virtual TListaTexto& Filas() = 0;
    virtual TListaTexto& Campos() = 0;
    virtual int EncabezadoAlto() const = 0;
    virtual int EncabezadoAncho() const = 0;
    virtual void SetEncabezadoAlto(int valor) = 0;
    virtual void SetEncabezadoAncho(int valor) = 0;
    virtual void SetColumnaAncho(int valor) = 0;
    virtual void SetFilaAlto(int valor) = 0;
    virtual int ColumnaAncho() const = 0;
    virtual int FilaAlto() const = 0;
    virtual int TituloColumnas() const = 0;
    virtual int TituloFilas() const = 0;
    virtual void SetTituloColumnas(int valor) = 0;
    virtual void SetTituloFilas(int valor) = 0;
    virtual TListaTexto& ColumnasTotal() = 0;
    virtual TListaTexto& FilasTotal() = 0;
    virtual TListaTexto& ColumnasCalculadas() = 0;
    virtual TListaTexto& FilasCalculadas() = 0;
};

// Buttons (type 13).
class IBotonPropiedades : public virtual IItemPuntoPropiedades {
public:
    virtual bool MostrarImagen() const = 0;
    virtual void SetMostrarImagen(bool valor) = 0;
    virtual QString Titulo() const = 0;
    virtual quint8 BotonTipo() const = 0;
    virtual int Punto() const = 0;
    virtual void SetTitulo(const QString& valor) = 0;
    virtual void SetBotonTipo(quint8 valor) = 0;
    virtual void SetPunto(int valor) = 0;
    // The button's own list when it has entries, otherwise its spare list.
    virtual TListaTexto& TablaABM() = 0;
    // The spare list: one empty entry.
    virtual TListaTexto& ListaReserva() = 0;
};

// Containers of an application frame (type 15).
class IHojaContenedoraPropiedades {
public:
    virtual ~IHojaContenedoraPropiedades() = default;
    virtual QString Frame() const = 0;
    virtual void SetFrame(const QString& valor) = 0;
};

// Lookup lists (type 16).
class IHojaListaDesplegableLookupPropiedades : public virtual IHojaListaPropiedades {
public:
    virtual QString CampoClave() const = 0;
    virtual bool PostAlDesactivar() const = 0;
    virtual QString CampoLookup() const = 0;
    virtual QString TablaLookup() const = 0;
    virtual void SetCampoClave(const QString& valor) = 0;
    virtual void SetCampoLookup(const QString& valor) = 0;
    virtual void SetTablaLookup(const QString& valor) = 0;
    virtual void SetPostAlDesactivar(bool valor) = 0;
};

// Selection boxes (type 17).
class IHojaCuadroSeleccionPropiedades : public virtual IHojaCuadroPropiedades {
public:
    virtual QString CampoSeleccion() const = 0;
    virtual bool MostrarPunto() const = 0;
    virtual int Punto() const = 0;
    virtual QString TablaSeleccion() const = 0;
    virtual QString CampoOtro() const = 0;
    virtual QString CampoAsignar() const = 0;
    virtual void SetCampoAsignar(const QString& valor) = 0;
    virtual void SetCampoOtro(const QString& valor) = 0;
    virtual void SetCampoSeleccion(const QString& valor) = 0;
    virtual void SetMostrarPunto(bool valor) = 0;
    virtual void SetPunto(int valor) = 0;
    virtual void SetTablaSeleccion(const QString& valor) = 0;
};

// Navigation bars (type 18).
class INavegadorABMPropiedades {
public:
    virtual ~INavegadorABMPropiedades() = default;
    virtual TListaTexto& DescripcionABM() = 0;
    virtual TListaTexto& CamposABM() = 0;
    virtual bool MostrarABM() const = 0;
    virtual void SetMostrarABM(bool valor) = 0;
};

// Identity of the navigation bar; no operations.
class INavegadorABM {
public:
    virtual ~INavegadorABM() = default;
};
