#pragma once
// The form view: turns the items of a model root into window controls and
// lays them out row by row on one scrolling content panel, one container
// panel per top-level item (Algorithms of the view, the layout rules and the
// control factory live in the Vista*.cpp files, one concern each).
//
// Widgets: "PanelFinal" (outer panel, child of the window the form is shown
// in) > "frmVistaEDF" (TScrollBoxContenedor) > "pnlCompuesto" (content
// panel) > TPanelContenedor per item > the item's controls. The widgets
// belong to the window; the view only points at them and frees the outer
// panel when it goes first.

#include "IVistaFormulario.h"
#include "TRegistroControles.h"
#include "TScrollBoxContenedor.h"
#include "edfItemPunto.h"
#include "edfModeloMVP.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class BalloonHint;
class QLabel;
class QLineEdit;
class QPushButton;
class TBoton;
class QFrame;
class TManejadorEntrada;
class TIconoSeleccion;
class TItemPuntoComponente;
class TScrollBoxContenedor;

// A rectangle as the layout rules speak of it: right and bottom are the
// first pixel past the area.
struct TRectangulo {
    int left = 0, top = 0, right = 0, bottom = 0;
    static TRectangulo De(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
};

class TVistaFormulario : public QObject, public IVistaFormulario, public IObservador {
    Q_OBJECT
public:
    // The widgets are created in (or found on) the owner window.
    explicit TVistaFormulario(QWidget* propietario);
    ~TVistaFormulario() override;

    // IObservador: the model root changed.
    void Actualizar(TModeloMVP* modelo) override;

    // IVistaFormulario.
    void CrearFormulario(const std::shared_ptr<TItemPuntoCompuesto>& modelo, int modo) override;
    void HabilitarControles(bool habilitar) override;
    bool ActivarControles(const TIDs& ids, bool habilitar, bool borrarDatos) override;
    void ActualizarControles() override;
    TPanelContenedor* BuscarContenedor(int eventoID) const override;
    void AgregarItemCreado(const std::shared_ptr<TItemPuntoComponente>& item) override { creados_.append(item); }
    void QuitarItemCreado(const std::shared_ptr<TItemPuntoComponente>& item) override { creados_.removeAll(item); }
    std::shared_ptr<TItemPuntoComponente> ItemCreado(int i) const override { return creados_.value(i); }
    void PonerItemCreado(int i, const std::shared_ptr<TItemPuntoComponente>& item) override { creados_[i] = item; }
    void LimpiarItemsCreados() override { creados_.clear(); }
    int CantidadItemsCreados() const override { return static_cast<int>(creados_.size()); }
    TRegistroControles& ControlesRegistrados() override { return registro_; }
    QWidget* PanelFinal() const override;
    TScrollBoxContenedor* ContenedorDesplazable() const override { return scroll_; }
    QWidget* PanelCompuesto() const override { return panelCompuesto_; }
    QWidget* Formulario() const override;
    IComponentePresentadorMVP* Presentador() const override { return presentador_; }
    void SetPresentador(IComponentePresentadorMVP* presentador) override;
    bool SoloLectura() const override { return soloLectura_; }
    void SetSoloLectura(bool valor) override;
    int GrosorBorde() const override { return grosorBorde_; }
    void SetGrosorBorde(int valor) override { grosorBorde_ = valor; }
    bool Ampliado() const override { return ampliado_; }
    void SetAmpliado(bool valor) override { ampliado_ = valor; }
    bool AjustarTitulos() const override { return ajustarTitulos_; }
    void SetAjustarTitulos(bool valor) override { ajustarTitulos_ = valor; }
    bool ColorearContenedores() const override { return colorearContenedores_; }
    void SetColorearContenedores(bool valor) override;
    bool ResaltarContenedores() const override { return resaltarContenedores_; }
    void SetResaltarContenedores(bool valor) override;
    bool Deshabilitado() const override { return deshabilitado_; }
    void SetDeshabilitado(bool valor) override { deshabilitado_ = valor; }
    int AnchoContenido() const override { return anchoContenido_; }
    int AltoContenido() const override { return altoContenido_; }
    bool HayAnclados() const override { return hayAnclados_; }
    QString Titulo() const override { return titulo_; }
    void SetTitulo(const QString& valor) override { titulo_ = valor; }
    bool SeleccionMultiple() const override { return seleccionMultiple_; }
    void SetSeleccionMultiple(bool valor) override { seleccionMultiple_ = valor; }
    bool Secundaria() const override { return secundaria_; }
    void SetSecundaria(bool valor) override { secundaria_ = valor; }
    void RepintarFondo() override;
    TNotificacionesVista& Notificaciones() override { return eventos_; }

    // Frees every control of the content panel and empties the registry.
    void VaciarPanel();

    BalloonHint* Globo() const { return globo_; }
    TManejadorEntrada& Entrada() const { return *entrada_; }

    // Frames of the application: the classes a container item can name
    // ("T" + Frame). Registered once for the whole program.
    using TFabricaMarco = std::function<QWidget*(QWidget* padre)>;
    static void RegistrarMarco(const QString& clase, TFabricaMarco fabrica);
    static void OlvidarMarcos();

    // Extension point of the selection boxes (type 17): what the box's
    // button runs. Without one, the button runs SeleccionarCuadro.
    std::function<void(QWidget* cuadro)> AlSeleccionarCuadro;
    // The selection box's button: the selection window over the box's
    // selection table and the chosen row written back (VistaSeleccion.cpp).
    void SeleccionarCuadro(QWidget* cuadro);

private:
    // --- Building (TVistaFormulario.cpp) ---
    void ConstruirControles(QWidget* propietario);
    void LiberarRegistrados(const std::function<bool(QObject*)>& condicion);
    void AjustarPanelCompuesto();
    // Shows the content panel after a new build (mode 0), or keeps it
    // hidden when there is no composite to show.
    void MostrarPanelNuevo();
    void Recorrer(TItemPuntoCompuesto& compuesto, int modo);
    // --- Containers and placement (VistaDisposicion.cpp) ---
    TRectangulo CrearContenedor(const PItem& item, const TRectangulo& entrada, int modo, bool reutilizar);
    void ColocarContenedor(TPanelContenedor& contenedor, const PItem& item, const TRectangulo& entrada);
    TRectangulo CrearControlHijos(TPanelContenedor& contenedor, const PItem& item, const TRectangulo& w,
                                  int modo, bool reutilizar);
    TRectangulo ColocarHoja(QWidget& control, TItemPuntoComponente& item, const TRectangulo& entrada);
    int AltoEfectivo(TItemPuntoComponente& item) const;
    // --- Control factory and configuration (VistaFabrica.cpp) ---
    QWidget* CrearControl(TPanelContenedor* contenedor, const PItem& item, const TRectangulo& entrada,
                          TRectangulo& salida, QWidget* existente);
    QWidget* NuevoControl(TPanelContenedor* contenedor, const PItem& item);
    // With soloUbicar (a re-layout of a control already configured) only
    // the control's size follows its item; data, colours, font and name stay.
    void Configurar(QWidget& control, TPanelContenedor& contenedor, TItemPuntoComponente& item, bool soloUbicar);
    void ConfigurarCuadro(QLineEdit& edit, TItemPuntoComponente& item, bool soloLectura, const QFont& fuenteItem,
                          const QString& accesible);
    void AplicarSoloLectura(TItemPuntoComponente& item);
    bool CrearMarcoAcoplado(const PItem& item);
    void ConfigurarBoton(QPushButton& boton, TPanelContenedor& contenedor, TItemPuntoComponente& item);
    void ClickBoton(QPushButton* boton);
    void ClickBotonABM(QPushButton* boton, TBoton& item);
    // --- Re-colouring ---
    QColor ColorContenedor() const;

    // The height of a title wrapped to a width, laid out once per text, font
    // and width: a re-layout asks again for every title.
    int AltoTitulo(const QLabel& etiqueta, int ancho, const QString& texto);

    QPointer<QFrame> panelFinal_;
    // Cleared by the scroll container as it dies.
    TScrollBoxContenedor* scroll_ = nullptr;
    QPointer<QWidget> panelCompuesto_;
    BalloonHint* globo_ = nullptr;
    TManejadorEntrada* entrada_ = nullptr;
    TIconoSeleccion* iconoSeleccion_ = nullptr;  // the selection boxes' icon, made with the first box
    bool panelPropio_ = false;

    bool seleccionMultiple_ = false;
    bool secundaria_ = false;
    bool ampliado_ = false;
    bool ajustarTitulos_ = true;
    bool hayAnclados_ = false;
    QString titulo_;
    bool colorearContenedores_ = true;
    bool resaltarContenedores_ = true;
    QList<std::shared_ptr<TItemPuntoComponente>> creados_;
    TRegistroControles registro_;
    TNotificacionesVista eventos_;
    int grosorBorde_ = 4;
    IComponentePresentadorMVP* presentador_ = nullptr;
    int anchoContenido_ = 0;
    // Heights of wrapped titles by font, width and text, so that a
    // re-layout at the same width measures none again. A form has few
    // fonts: they are told apart by comparing them, not by building a key.
    struct TAltosTitulos {
        QFont fuente;
        QHash<std::pair<int, QString>, int> altos;
    };
    std::vector<TAltosTitulos> altosTitulos_;
    int altoContenido_ = 0;
    bool soloLectura_ = false;
    bool deshabilitado_ = false;

    // During a build: the content panel's client width and lowest bottom.
    int anchoCliente_ = 0;
    // The mode of the build under way.
    int modo_ = 0;
    int fondoContenido_ = 0;
    // Whether the build under way made a control (a re-layout mostly only
    // moves the ones there are).
    bool controlNuevo_ = false;
};

// The item a control or container shows (its tag); nullptr when none.
TItemPuntoComponente* ItemDeControl(const QObject* control);
void AsignarItemAControl(QObject* control, TItemPuntoComponente* item);
