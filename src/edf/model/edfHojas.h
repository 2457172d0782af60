/*
 * Declares the concrete leaf items of a point. TItemPuntoHoja keeps every property of
 * IItemPuntoHojaPropiedades as a plain field, and each subclass adds the fields of one more
 * property interface. Where a subclass's default size or anchoring differs, its constructor
 * overwrites the inherited ancho_, alto_, anclaDerecha_ or margen_. The interfaces are inherited
 * virtually, so a class reaching one through two paths, such as THojaListaDesplegableLookup
 * through THojaListaDesplegable, holds a single copy of it. The setters with bodies of their own
 * (SetTabla, and TBoton's SetPunto) are defined in edfHojas.cpp.
 */
#pragma once
// Leaf items: items of a point with no children. Each holds its properties
// with the values of a newly constructed item; the few setters with side
// effects are noted where they are declared. No leaf setter notifies.

#include "edfItemPunto.h"

// Common base of every leaf below; subclasses add fields and never override these accessors, apart
// from TBoton's SetTabla.
class TItemPuntoHoja : public TItemPuntoComponente, public virtual IItemPuntoHojaPropiedades {
public:
    TItemPuntoHoja() = default;

    // Answers itself, so code holding only the item base reaches the leaf properties without a
    // cast.
    IItemPuntoHojaPropiedades* PropiedadesHoja() override { return this; }

    bool IgnorarPlantilla() const override { return ignorarPlantilla_; }
    void SetIgnorarPlantilla(bool valor) override { ignorarPlantilla_ = valor; }
    // Handed out by reference and with no setter: callers edit the list in place.
    TListaTexto& Acciones() override { return acciones_; }
    bool Articulo() const override { return articulo_; }
    QString Descripcion() const override { return descripcion_; }
    void SetArticulo(bool valor) override { articulo_ = valor; }
    void SetDescripcion(const QString& valor) override { descripcion_ = valor; }
    int Referencia() const override { return referencia_; }
    void SetReferencia(int valor) override { referencia_ = valor; }
    quint8 Requerido() const override { return requerido_; }
    void SetRequerido(quint8 valor) override { requerido_ = valor; }
    QString Fuente() const override { return fuente_; }
    void SetFuente(const QString& valor) override { fuente_ = valor; }
    bool Plural() const override { return plural_; }
    void SetPlural(bool valor) override { plural_ = valor; }
    int FuenteSize() const override { return fuenteSize_; }
    bool Negrita() const override { return negrita_; }
    bool Italica() const override { return italica_; }
    bool Subrayado() const override { return subrayado_; }
    void SetFuenteSize(int valor) override { fuenteSize_ = valor; }
    void SetNegrita(bool valor) override { negrita_ = valor; }
    void SetItalica(bool valor) override { italica_ = valor; }
    void SetSubrayado(bool valor) override { subrayado_ = valor; }
    bool SoloLectura() const override { return soloLectura_; }
    int EventoID() const override { return eventoID_; }
    void SetEventoID(int valor) override { eventoID_ = valor; }
    void SetSoloLectura(bool valor) override { soloLectura_ = valor; }
    QString Tabla() const override { return tabla_; }
    QString Campo() const override { return campo_; }
    int Longitud() const override { return longitud_; }
    bool BordePlano() const override { return bordePlano_; }
    void SetBordePlano(bool valor) override { bordePlano_ = valor; }
    // Also names the value in messages while Descripcion is still empty.
    void SetTabla(const QString& valor) override;
    void SetCampo(const QString& valor) override { campo_ = valor; }
    void SetLongitud(int valor) override { longitud_ = valor; }

private:
    TListaTexto acciones_;
    // These defaults are what a new leaf shows; a composite's getters read child 0, so a freshly
    // built composite reports them too.
    QString fuente_ = QStringLiteral("Tahoma");
    int fuenteSize_ = 8;
    bool negrita_ = false;
    bool italica_ = false;
    bool subrayado_ = false;
    bool bordePlano_ = true;
    QString tabla_;
    QString campo_;
    int longitud_ = 0;
    int eventoID_ = 0;
    bool soloLectura_ = false;
    quint8 requerido_ = 0;
    int referencia_ = 0;
    bool articulo_ = true;
    bool plural_ = false;
    // Empty until SetDescripcion, or until the first SetTabla while it is still empty. For
    // example, SetTabla("Clientes") on a new leaf makes Descripcion "Clientes", and a later
    // SetTabla("Ventas") leaves it as "Clientes".
    QString descripcion_;
    bool ignorarPlantilla_ = false;
};

// Type 0: a text label.
class THojaTitulo : public TItemPuntoHoja, public virtual IHojaTituloPropiedades {
public:
    THojaTitulo() = default;
    int Punto() const override { return punto_; }
    void SetPunto(int valor) override { punto_ = valor; }
    QString Titulo() const override { return titulo_; }
    void SetTitulo(const QString& valor) override { titulo_ = valor; }
    // True on the title cells a table of components creates for itself.
    bool EnGrilla() const { return enGrilla_; }
    // Set by the table of components on the title cells it builds; every other label keeps the
    // false default.
    void SetEnGrilla(bool valor) { enGrilla_ = valor; }

private:
    QString titulo_ = QStringLiteral("Título");
    int punto_ = 0;
    bool enGrilla_ = false;
};

// Type 1: a text box.
class THojaCuadro : public TItemPuntoHoja, public virtual IHojaCuadroPropiedades {
public:
    THojaCuadro() = default;
    bool Calculado() const override { return calculado_; }
    void SetCalculado(bool valor) override { calculado_ = valor; }
    bool Autollenado() const override { return autollenado_; }
    void SetAutollenado(bool valor) override { autollenado_ = valor; }

protected:
    // Protected so that THojaCuadroSeleccion's constructor can start autollenado_ as true.
    bool autollenado_ = false;
    bool calculado_ = false;
};

// Type 17: a text box with a button that opens a selection.
class THojaCuadroSeleccion : public THojaCuadro, public virtual IHojaCuadroSeleccionPropiedades {
public:
    THojaCuadroSeleccion() { autollenado_ = true; }
    QString CampoSeleccion() const override { return campoSeleccion_; }
    bool MostrarPunto() const override { return mostrarPunto_; }
    // A field of this class alone, separate from the punto_ of THojaTitulo and TBoton.
    int Punto() const override { return punto_; }
    QString TablaSeleccion() const override { return tablaSeleccion_; }
    QString CampoOtro() const override { return campoOtro_; }
    QString CampoAsignar() const override { return campoAsignar_; }
    void SetCampoAsignar(const QString& valor) override { campoAsignar_ = valor; }
    void SetCampoOtro(const QString& valor) override { campoOtro_ = valor; }
    void SetCampoSeleccion(const QString& valor) override { campoSeleccion_ = valor; }
    void SetMostrarPunto(bool valor) override { mostrarPunto_ = valor; }
    void SetPunto(int valor) override { punto_ = valor; }
    void SetTablaSeleccion(const QString& valor) override { tablaSeleccion_ = valor; }

private:
    QString campoSeleccion_;
    bool mostrarPunto_ = true;
    int punto_ = 0;
    QString tablaSeleccion_;
    QString campoOtro_;
    QString campoAsignar_;
};

// Type 2: a drop-down list.
class THojaListaDesplegable : public TItemPuntoHoja, public virtual IHojaListaPropiedades {
public:
    THojaListaDesplegable() = default;
    TListaTexto& Items() override { return items_; }
    // Replaces the contents through Asignar, so a reference taken earlier from Items stays valid
    // and sees the new entries.
    void SetItems(const QStringList& valor) override { items_.Asignar(valor); }

private:
    TListaTexto items_;
};

// Type 16: a drop-down list of the rows of a second table.
class THojaListaDesplegableLookup : public THojaListaDesplegable,
                                    public virtual IHojaListaDesplegableLookupPropiedades {
public:
    THojaListaDesplegableLookup() = default;
    QString CampoClave() const override { return campoClave_; }
    bool PostAlDesactivar() const override { return postAlDesactivar_; }
    QString CampoLookup() const override { return campoLookup_; }
    QString TablaLookup() const override { return tablaLookup_; }
    void SetCampoClave(const QString& valor) override { campoClave_ = valor; }
    void SetCampoLookup(const QString& valor) override { campoLookup_ = valor; }
    void SetTablaLookup(const QString& valor) override { tablaLookup_ = valor; }
    void SetPostAlDesactivar(bool valor) override { postAlDesactivar_ = valor; }

private:
    QString tablaLookup_;
    QString campoLookup_;
    QString campoClave_;
    bool postAlDesactivar_ = true;
};

// Type 3: a check box.
class THojaCasillaVerificacion : public TItemPuntoHoja, public virtual IHojaCasillaPropiedades {
public:
    THojaCasillaVerificacion()
    {
        // Overrides the base size so a new check box starts square, 20 by 20.
        ancho_ = 20;
        alto_ = 20;
    }
    bool Marcado() const override { return marcado_; }
    void SetMarcado(bool valor) override { marcado_ = valor; }

private:
    bool marcado_ = false;
};

// Type 4: a group of option buttons.
class THojaListaOpciones : public TItemPuntoHoja, public virtual IHojaListaOpcionesPropiedades {
public:
    THojaListaOpciones()
    {
        ancho_ = 90;
        alto_ = 26;
    }
    int Columnas() const override { return columnas_; }
    void SetColumnas(int valor) override { columnas_ = valor; }
    TListaTexto& Items() override { return items_; }
    TListaTexto& Valores() override { return valores_; }

private:
    int columnas_ = 2;
    // The two lists pair by position, so option "Sí" stores "True" and "No" stores "False".
    // Nothing here keeps their lengths equal when one is edited through Items or Valores.
    TListaTexto items_{QStringLiteral("Sí"), QStringLiteral("No")};
    TListaTexto valores_{QStringLiteral("True"), QStringLiteral("False")};
};

// Type 5: a read-only grid of a table's rows.
class THojaGrilla : public TItemPuntoHoja, public virtual IHojaGrillaPropiedades {
public:
    THojaGrilla()
    {
        ancho_ = 300;
        alto_ = 100;
    }
    TListaTexto& Campos() override { return campos_; }
    TListaTexto& Medidas() override { return medidas_; }
    TListaTexto& Titulos() override { return titulos_; }
    bool AutoAjustarColumnas() const override { return autoAjustarColumnas_; }
    void SetAutoAjustarColumnas(bool valor) override { autoAjustarColumnas_ = valor; }
    bool Totales() const override { return totales_; }
    void SetTotales(bool valor) override { totales_ = valor; }
    TListaTexto& TiposTotales() override { return tiposTotales_; }

private:
    // These four lists describe the grid's columns by index. By default column 0 shows idTabla
    // titled "Código", 80 wide, and column 1 shows DescripcionTabla titled "Descripción", 220
    // wide. Both have an empty total type, and nothing here keeps the lists the same length.
    TListaTexto campos_{QStringLiteral("idTabla"), QStringLiteral("DescripcionTabla")};
    TListaTexto titulos_{QStringLiteral("Código"), QStringLiteral("Descripción")};
    TListaTexto tiposTotales_{QString(), QString()};
    TListaTexto medidas_{QStringLiteral("80"), QStringLiteral("220")};
    bool autoAjustarColumnas_ = true;
    bool totales_ = false;
};

// Type 15: a container for a frame of the application.
class THojaContenedora : public TItemPuntoHoja, public virtual IHojaContenedoraPropiedades {
public:
    // Anchored to the right edge from construction, like the separator and the navigation bar.
    THojaContenedora() { anclaDerecha_ = true; }
    QString Frame() const override { return frame_; }
    void SetFrame(const QString& valor) override { frame_ = valor; }

private:
    QString frame_;
};

// Type 14: a horizontal separator.
class TSeparador : public TItemPuntoHoja {
public:
    TSeparador()
    {
        ancho_ = 200;
        alto_ = 2;
        // Stretches with its container's right edge, so the 200 width is only a starting size.
        anclaDerecha_ = true;
    }
};

// Type 18: a navigation bar over a table's rows.
class TNavegadorABM : public TItemPuntoHoja,
                      public virtual INavegadorABMPropiedades,
                      public virtual INavegadorABM {
public:
    TNavegadorABM()
    {
        anclaDerecha_ = true;
        alto_ = 30;
        // No margin, unlike the base default, so the bar sits against its neighbours.
        margen_ = 0;
    }
    TListaTexto& DescripcionABM() override { return descripcionABM_; }
    TListaTexto& CamposABM() override { return camposABM_; }
    bool MostrarABM() const override { return mostrarABM_; }
    void SetMostrarABM(bool valor) override { mostrarABM_ = valor; }

private:
    bool mostrarABM_ = true;
    TListaTexto camposABM_;
    TListaTexto descripcionABM_;
};

// Type 13: a button.
class TBoton : public TItemPuntoHoja, public virtual IBotonPropiedades {
public:
    // A new button is 80 by 24; its TablaABM starts empty until SetTabla or SetPunto fills it.
    TBoton()
    {
        ancho_ = 80;
        alto_ = 24;
    }
    bool MostrarImagen() const override { return mostrarImagen_; }
    void SetMostrarImagen(bool valor) override { mostrarImagen_ = valor; }
    QString Titulo() const override { return titulo_; }
    quint8 BotonTipo() const override { return botonTipo_; }
    int Punto() const override { return punto_; }
    void SetTitulo(const QString& valor) override { titulo_ = valor; }
    void SetBotonTipo(quint8 valor) override { botonTipo_ = valor; }
    // Also gives an empty TablaABM the button's Tabla.
    void SetPunto(int valor) override;
    // Also gives an empty TablaABM the new Tabla.
    void SetTabla(const QString& valor) override;
    // While tablaABM_ is empty, this answers reserva_ instead, so a reader sees one empty entry.
    // Edits made through that reference land in reserva_, not in tablaABM_. After
    // SetTabla("Clientes") on a new button, it answers tablaABM_, holding "Clientes".
    TListaTexto& TablaABM() override;
    // Lets callers reach the one-entry stand-by list directly, whichever list TablaABM answers.
    TListaTexto& ListaReserva() override { return reserva_; }

private:
    // Called after both Tabla and Punto change; it adds an entry only while tablaABM_ is empty.
    void CompletarTablaABM();

    QString titulo_;
    quint8 botonTipo_ = 0;
    TListaTexto tablaABM_;
    // Holds one empty string, so a button without tables still reports one entry from TablaABM.
    TListaTexto reserva_{QString()};
    int punto_ = 0;
    bool mostrarImagen_ = true;
};
