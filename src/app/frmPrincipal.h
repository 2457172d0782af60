#pragma once
// The main window: the form of the record with its explorer, the band that
// tells which record is open, the menus and the "Estándar" toolbar, and
// the status bar. It turns its commands into the record flows and answers
// the form engine's events with the rules of this record.
//
// Files: frmPrincipal.cpp (arrangement, creation, mode, look, idle and hint
// handling, closing), ComandosPrincipal.cpp (what each command does),
// AccionesPrincipal.* (the commands table, menus and toolbar),
// EventosFichaPrincipal.* (the form engine's events), GeometriaPrincipal.cpp
// (position and size remembered between runs).

#include "FichaAbierta.h"
#include "RegistroPlantilla.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class TAccionesPrincipal;
class TAreaFicha;
class TBandaModo;
class TEventosFichaPrincipal;
class TFlujosFicha;
class TdmQuillane;
class TfrmAyuda;
class TInformacionRequerida;
struct TEnlaceFormulario;
struct TEnlacesAsistente;

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kFuenteMinima = 5;   // "Reducir fuente" while the size is above it
    static constexpr int kFuenteMaxima = 19;  // "Aumentar fuente" while the size is below it
    static inline const QString kTitulo = QStringLiteral("Quillane 2006");

    TfrmPrincipal(TdmQuillane& modulo, TFlujosFicha& flujos, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // The creation steps: the form definition is read and built with the
    // user's look, then the record file named on the command line (if it
    // exists) is opened. `estado` receives the splash lines.
    void Crear(const QString& definicion, const QString& archivoFicha,
               const std::function<void(const QString&)>& estado = {});
    // Gives the hidden window the place and size it will be shown at:
    // maximised, or where it was when the options say so. Done before the
    // form is built, the form is laid out once, at its final size.
    void PrepararGeometria();
    // Shows the window so prepared.
    void Mostrar();

    QAction* Accion(const QString& nombre) const;
    TAccionesPrincipal& Acciones() const { return *acciones_; }
    TAreaFicha* Area() const { return area_; }
    TBandaModo* Banda() const { return banda_; }
    QLabel* EtiquetaEstado() const { return lblEstado_; }
    QProgressBar* Progreso() const { return prgCarga_; }
    TEventosFichaPrincipal& EventosFicha() const { return *eventos_; }
    TFlujosFicha& Flujos() const { return flujos_; }
    const TRegistroPlantilla& Plantilla() const { return plantilla_; }
    TfrmAyuda* Ayuda() const;
    TInformacionRequerida& Requeridos() const { return *requeridos_; }

    // What the record flows report, shown here.
    void MostrarEstado(const QString& texto);
    void MostrarOcupado(bool ocupado);
    // The band, the title and the modified mark after the state changed.
    void MostrarModo();

    // The look settings of the form ("Formulario" section) applied again.
    void AplicarAspecto();
    void AumentarFuente();
    void ReducirFuente();

    // The idle pass: the commands of the current mode shown, once per mode.
    void AlInactivo();

    // A record file handed over by dropping it, or by a second start of the
    // program: an old record offers the conversion wizard, any other is
    // opened as a record file.
    void AbrirFichaRecibida(const QString& archivo);
    // The conversion wizard on an old record file.
    void EjecutarAsistenteArchivo(const QString& archivo);
    // The conversion wizard in first-use mode (first paint of the first run).
    void EjecutarAsistentePrimerUso();
    // The ending asked by the wizard: the window closes without questions.
    void Terminar();

    // The generated file kept for the mail program, once the e-mail command ran.
    QString ArchivoCorreo() const { return archivoCorreo_; }

protected:
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void construirBarraEstado();
    void conectarComandos();
    void conectarFormulario();
    void conectarRequeridos();
    void actualizarFuentes();
    void ejecutar(const std::function<void()>& comando);
    void comando(const char* accion, void (TfrmPrincipal::*metodo)());
    TEnlaceFormulario enlaceFormulario();
    TEnlacesAsistente enlacesAsistente();

    // The commands (ComandosPrincipal.cpp).
    void NuevaBlanco();
    void Abrir();
    void Generar();
    void Guardar();
    void Cerrar();
    void ImportarFichaGenerada();
    void EnviarCorreo();
    void Salir();
    void VerArbol();
    void VerBarraEstado();
    void InformacionRequerida();
    void Imprimir();
    void ConvertirFichaTDB();
    void ComprimirFicha();
    void Opciones();
    void Contenidos();
    void AcercaDe();

    // Position, size, splitter and toolbar (GeometriaPrincipal.cpp).
    void RestaurarGeometria();
    bool geometriaPreparada_ = false;
    void GuardarGeometria() const;

    TdmQuillane& modulo_;
    TFlujosFicha& flujos_;
    TAccionesPrincipal* acciones_;
    TBandaModo* banda_;
    TAreaFicha* area_;
    QLabel* lblEstado_;
    QProgressBar* prgCarga_;
    std::unique_ptr<TEventosFichaPrincipal> eventos_;
    TInformacionRequerida* requeridos_ = nullptr;
    TRegistroPlantilla plantilla_;
    // The mode last applied to the menus; the opposite of the starting mode
    // until the first idle pass.
    TModoFicha modoAplicado_ = TModoFicha::Generada;
    QPointer<TfrmAyuda> ayuda_;
    QString archivoCorreo_;
    bool terminando_ = false;
    int ocupados_ = 0;
};
