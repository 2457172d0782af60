#pragma once
// Composite components: one item of the file that the model shows as a
// small fixed tree of leaf items it creates itself (CrearCompuesto). The
// composite presents its children's leaf properties as its own: getters
// answer child 0's value, setters pass the value to every child.

#include "edfHojas.h"

class TComponenteCompuesto : public TItemPuntoCompuesto,
                             public virtual IComponenteCompuesto,
                             public virtual IItemPuntoHojaPropiedades {
public:
    TComponenteCompuesto();

    IItemPuntoHojaPropiedades* PropiedadesHoja() override { return this; }

    // Alto also reaches children 0 and 1; Linea reaches every child.
    void SetAlto(int valor) override;
    void SetLinea(int valor) override;

    // Leaf properties: getters read child 0 (empty, 0 or false without
    // children), setters reach every child. Tabla is also kept by the
    // composite (TablaPropia) for the cells of a table of components.
    bool IgnorarPlantilla() const override;
    void SetIgnorarPlantilla(bool valor) override;
    // Child 0's list; without children an empty list of the composite's own.
    TListaTexto& Acciones() override;
    bool Articulo() const override;
    QString Descripcion() const override;
    void SetArticulo(bool valor) override;
    void SetDescripcion(const QString& valor) override;
    int Referencia() const override;
    void SetReferencia(int valor) override;
    quint8 Requerido() const override;
    void SetRequerido(quint8 valor) override;
    QString Fuente() const override;
    void SetFuente(const QString& valor) override;
    bool Plural() const override;
    void SetPlural(bool valor) override;
    int FuenteSize() const override;
    bool Negrita() const override;
    bool Italica() const override;
    bool Subrayado() const override;
    void SetFuenteSize(int valor) override;
    void SetNegrita(bool valor) override;
    void SetItalica(bool valor) override;
    void SetSubrayado(bool valor) override;
    bool SoloLectura() const override;
    int EventoID() const override;
    void SetEventoID(int valor) override;
    void SetSoloLectura(bool valor) override;
    QString Tabla() const override;
    QString Campo() const override;
    int Longitud() const override;
    bool BordePlano() const override;
    void SetBordePlano(bool valor) override;
    void SetTabla(const QString& valor) override;
    void SetCampo(const QString& valor) override;
    void SetLongitud(int valor) override;

    QString TablaPropia() const { return tabla_; }

protected:
    // The child at the index seen through an interface; null when the child
    // is missing or lacks the interface.
    template <class I>
    I* HijoComo(qsizetype indice) const
    {
        return indice >= 0 && indice < CantidadHijos() ? dynamic_cast<I*>(Hijos().at(indice).get())
                                                       : nullptr;
    }
    // Same, but a missing child is an error (std::out_of_range).
    template <class I>
    I& HijoRequerido(qsizetype indice) const
    {
        return dynamic_cast<I&>(*Hijo(indice));
    }

    // Where a composite keeps leaf values of its own (those read from its
    // line) apart from its children; none by default.
    virtual IItemPuntoHojaPropiedades* HojaPropia() const { return nullptr; }

    // A leaf value of the composite's own store, else of child 0; empty, 0
    // or false without either.
    template <class T>
    T Leer(T (IItemPuntoHojaPropiedades::*getter)() const) const
    {
        const IItemPuntoHojaPropiedades* hoja = HojaPropia();
        if (!hoja)
            hoja = HijoComo<IItemPuntoHojaPropiedades>(0);
        return hoja ? (hoja->*getter)() : T{};
    }

    // An empty list answered by list getters while the child they read is
    // missing; emptied every time it is handed out.
    TListaTexto& ListaVacia();

    template <class V, class P>
    void ATodos(void (IItemPuntoHojaPropiedades::*setter)(P), const V& valor);
    // The children that are leaves, seen as such: cast once, and again only
    // after the list of children changes (every setter passes its value on).
    const QList<IItemPuntoHojaPropiedades*>& HojasHijas();
    // Lays the children out again after a change of their font.
    void ReaplicarAncho() { SetAncho(Ancho()); }

private:
    QString tabla_;
    TListaTexto listaVacia_;
    QList<IItemPuntoHojaPropiedades*> hojasHijas_;
    quint32 versionHojasHijas_ = 0;  // VersionHijos when hojasHijas_ was made
};

// Base of the four titled composites: child 0 is the title, child 1 the
// control the subclass makes, placed beside the title.
class TTituloCompuesto : public TComponenteCompuesto, public virtual IHojaTituloPropiedades {
public:
    void CrearCompuesto() override;

    int Punto() const override;
    void SetPunto(int valor) override;
    QString Titulo() const override;
    void SetTitulo(const QString& valor) override;

protected:
    virtual PItem CrearControl() const = 0;
};

// Type 6: title followed by a text box.
class TTituloCuadroCompuesto : public TTituloCompuesto, public virtual IHojaCuadroPropiedades {
public:
    bool Calculado() const override;
    void SetCalculado(bool valor) override;
    bool Autollenado() const override;
    void SetAutollenado(bool valor) override;

protected:
    PItem CrearControl() const override;
};

// Type 7: title followed by a drop-down list.
class TTituloListaCompuesto : public TTituloCompuesto, public virtual IHojaListaPropiedades {
public:
    TListaTexto& Items() override;
    void SetItems(const QStringList& valor) override;

protected:
    PItem CrearControl() const override;
};

// Type 8: title followed by a check box.
class TTituloCasillaCompuesto : public TTituloCompuesto {
protected:
    PItem CrearControl() const override;
};

// Type 9: title followed by option buttons. Reading the option properties
// before CrearCompuesto throws std::out_of_range.
class TTituloOpcionesCompuesto : public TTituloCompuesto, public virtual IHojaListaOpcionesPropiedades {
public:
    int Columnas() const override;
    void SetColumnas(int valor) override;
    TListaTexto& Items() override;
    TListaTexto& Valores() override;

protected:
    PItem CrearControl() const override;
};

// Type 10: a grid (child 0) with add, modify and delete buttons (children
// 1 to 3) standing in a column at its right.
class TGrillaABMCompuesto : public TComponenteCompuesto,
                            public virtual IGrillaABMPropiedades,
                            public virtual IHojaGrillaPropiedades {
public:
    TGrillaABMCompuesto();
    void CrearCompuesto() override;

    // Alto is the grid's; Ancho leaves room for the buttons. Both need the
    // children and do nothing before CrearCompuesto.
    void SetAlto(int valor) override;
    void SetAncho(int valor) override;

    // IHojaGrillaPropiedades: the grid's.
    TListaTexto& Campos() override;
    TListaTexto& Medidas() override;
    TListaTexto& Titulos() override;
    bool AutoAjustarColumnas() const override;
    void SetAutoAjustarColumnas(bool valor) override;
    bool Totales() const override;
    void SetTotales(bool valor) override;
    TListaTexto& TiposTotales() override;

    // IGrillaABMPropiedades.
    bool Edicion() const override { return edicion_; }
    bool Transaccion() const override { return transaccion_; }
    void SetEdicion(bool valor) override { edicion_ = valor; }
    void SetTransaccion(bool valor) override { transaccion_ = valor; }
    bool BotonAgregar() const override { return botonAgregar_; }
    bool BotonEliminar() const override { return botonEliminar_; }
    void SetBotonAgregar(bool valor) override { botonAgregar_ = valor; }
    void SetBotonEliminar(bool valor) override { botonEliminar_ = valor; }
    bool BotonModificar() const override { return botonModificar_; }
    void SetBotonModificar(bool valor) override { botonModificar_ = valor; }
    // The add button's Punto; setting it reaches every button.
    int Punto() const override;
    void SetPunto(int valor) override;
    // The add button's TablaABM; changes made to it are copied to the other
    // buttons.
    TListaTexto& TablaABM() override;

private:
    bool botonAgregar_ = true;
    bool botonModificar_ = true;
    bool botonEliminar_ = true;
    bool edicion_ = false;
    bool transaccion_ = false;
};

// Type 12: a table of title cells and text boxes, rebuilt from its lists.
class TGrillaComponentes : public TComponenteCompuesto, public virtual IGrillaComponentesPropiedades {
public:
    TGrillaComponentes();
    // Builds the cells; the table's own leaf values start as those of its
    // first cell.
    void CrearCompuesto() override;
    // Recreates every cell from the lists and sizes. The cells are built as
    // new (flat border, their own field for data cells, none for titles);
    // the leaf values read from the table's line stay the table's, for the
    // writer.
    void Reconstruir();

    // Its size is its own: it does not reach the cells.
    void SetAlto(int valor) override { TItemPuntoComponente::SetAlto(valor); }

    TListaTexto& Columnas() override { return columnas_; }
    TListaTexto& Filas() override { return filas_; }
    TListaTexto& Campos() override { return campos_; }
    int EncabezadoAlto() const override { return encabezadoAlto_; }
    int EncabezadoAncho() const override { return encabezadoAncho_; }
    void SetEncabezadoAlto(int valor) override { encabezadoAlto_ = valor; }
    void SetEncabezadoAncho(int valor) override { encabezadoAncho_ = valor; }
    void SetColumnaAncho(int valor) override { columnaAncho_ = valor; }
    void SetFilaAlto(int valor) override { filaAlto_ = valor; }
    int ColumnaAncho() const override { return columnaAncho_; }
    int FilaAlto() const override { return filaAlto_; }
    int TituloColumnas() const override { return tituloColumnas_; }
    int TituloFilas() const override { return tituloFilas_; }
    void SetTituloColumnas(int valor) override { tituloColumnas_ = valor; }
    void SetTituloFilas(int valor) override { tituloFilas_ = valor; }
    TListaTexto& ColumnasTotal() override { return columnasTotal_; }
    TListaTexto& FilasTotal() override { return filasTotal_; }
    TListaTexto& ColumnasCalculadas() override { return columnasCalculadas_; }
    TListaTexto& FilasCalculadas() override { return filasCalculadas_; }

private:
    // Columns (with the caption column), rows, title columns, title rows.
    // The most cells, and the most fields, a table may ask for.
    static constexpr qint64 kMaximoCeldas = 10000;
    struct Medidas {
        qint64 C, F, TC, TF;
    };
    Medidas MedirTabla() const;
    void CrearCelda(const Medidas& m, qint64 r, qint64 c, int eventoID);
    IItemPuntoHojaPropiedades* HojaPropia() const override { return valores_.get(); }

    std::shared_ptr<THojaCuadro> valores_;

    TListaTexto columnas_{QStringLiteral("Columna1"), QStringLiteral("Columna2"), QStringLiteral("Total")};
    TListaTexto filas_{QString(), QStringLiteral("Fila1"), QStringLiteral("Fila2"), QStringLiteral("Total")};
    TListaTexto campos_{QString(), QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString()};
    int columnaAncho_ = 80;
    int filaAlto_ = 20;
    int encabezadoAncho_ = 80;
    int encabezadoAlto_ = 20;
    int tituloColumnas_ = 1;
    int tituloFilas_ = 1;
    TListaTexto filasTotal_{QStringLiteral("3")};
    TListaTexto columnasTotal_{QStringLiteral("3")};
    TListaTexto filasCalculadas_;
    TListaTexto columnasCalculadas_;
};
