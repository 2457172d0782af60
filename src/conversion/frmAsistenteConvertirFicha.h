#pragma once
// The conversion wizard: converts a 2002 record (Part of the old-record
// module), walks the teacher through the review of what the conversion could
// only estimate, and ends with a printable summary of what the new form asks
// for. First-use mode converts the previous version's database into the
// system record; file mode converts a chosen file into a fresh working folder
// and writes a new record file next to it.

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QButtonGroup;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTextEdit;
class QGroupBox;
class QTimer;
class TdmQuillane;
class TnxMemQuery;

// What the wizard asks of the main window.
struct TEnlacesAsistente {
    std::function<void()> EstadoYDesactivar;  // empty status text, deactivate the form builder
    std::function<void()> Reabrir;            // open the form again when its builder is inactive
    std::function<void()> TerminarPrograma;   // first use refused: the program ends
};

class TfrmAsistenteConvertirFicha : public QDialog {
    Q_OBJECT
public:
    enum Pagina {
        PaginaBienvenida,
        Pagina0Conv,
        Pagina1Conv,
        Pagina2Conv,
        Pagina0Rev,
        Pagina1Rev,
        Pagina2Rev,
        Pagina3Rev,
        Pagina4Rev,
        Pagina5Rev,
        Pagina6Rev,
        PaginaFinalizar,
        CantidadPaginas
    };

    TfrmAsistenteConvertirFicha(TdmQuillane& modulo, bool modoArchivo, const QString& archivo,
                                TEnlacesAsistente enlaces, QWidget* parent = nullptr);
    ~TfrmAsistenteConvertirFicha() override;

    int PaginaActual() const;
    QWidget* PaginaWidget(Pagina pagina) const;
    void Siguiente();
    void Anterior();
    void done(int resultado) override;

    // The working folder of file mode, once prepared.
    const QString& CarpetaTrabajo() const { return carpeta_; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    friend class TConstructorPaginas;
    struct Panel {
        QGroupBox* caja = nullptr;
        QTableView* grilla = nullptr;
        TnxMemQuery* consulta = nullptr;
    };

    // navigation
    void irA(int pagina);
    void alEntrar(int pagina);
    void actualizarBotones();
    static void ajustarColumnas(QTableView* grilla);
    int primeraRevisionVisible(int desde);
    int anteriorRevisionVisible(int desde) const;
    bool paginaConPanel(int pagina) const;
    bool revisarConsulta(TnxMemQuery& consulta, const QString& mensaje);
    int paginaTrasProyectos() const;

    // steps
    void prepararArchivo();
    void noConvertir();
    void convertir();
    bool puedoCerrar();
    void limpiarVinculacion();
    void generarFicha();
    void formatearResumen();
    void imprimirResumen();
    void vincular();

    TdmQuillane& modulo_;
    bool modoArchivo_;
    QString archivo_;
    QString carpeta_;
    TEnlacesAsistente enlaces_;
    bool estadoCapturado_ = false;
    bool convirtiendo_ = false;
    bool cerrado_ = false;

    QStackedWidget* paginas_ = nullptr;
    QLabel* titulo_ = nullptr;
    QFrame* lineaTitulo_ = nullptr;
    QPushButton* btnAnterior_ = nullptr;
    QPushButton* btnSiguiente_ = nullptr;
    QPushButton* btnFinalizar_ = nullptr;
    QLabel* tituloBienvenida_ = nullptr;
    QLabel* textoBienvenida_ = nullptr;
    QRadioButton* rbConvertir_ = nullptr;
    QRadioButton* rbNoConvertir_ = nullptr;
    QRadioButton* rbVincular_ = nullptr;
    QRadioButton* rbDescartar_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QLabel* estado_ = nullptr;
    QLabel* animacion_ = nullptr;
    QTimer* relojAnimacion_ = nullptr;
    QTimer* relojConversion_ = nullptr;
    QTextEdit* resumen_ = nullptr;
    QPushButton* btnVincular_ = nullptr;
    std::array<std::vector<Panel>, CantidadPaginas> panelesPorPagina_;
};

// The wizard in first-use mode; true when it closed with the OK result.
bool EjecutarAsistente(TdmQuillane& modulo, const TEnlacesAsistente& enlaces = {}, QWidget* parent = nullptr);
// The wizard in file mode on an old record file.
bool EjecutarAsistenteArchivo(TdmQuillane& modulo, const QString& archivo, const TEnlacesAsistente& enlaces = {},
                              QWidget* parent = nullptr);

// The design text of the summary page, one paragraph per line with its
// markers ("!" bulleted heading, "!!" bold note).
QStringList TextoResumenAsistente();
