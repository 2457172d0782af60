#pragma once
// The review, view and degree-name dialogs of the conversion. Each edits or
// shows the current row of one memory query of the record data module; it
// owns no data.
//
//  - Review dialogs put the row in edit mode, check it on OK, mark it as
//    reviewed (REVISADO) and post it; cancelling a changed row asks first.
//  - View dialogs show the row read-only and keep the query read-only until
//    they close.
//  - The degree-name dialog asks for the postgraduate degree's name and posts
//    the link row (a new one on an empty query).

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QFormLayout;
class QGroupBox;
class QVBoxLayout;
class TdmQuillane;
class TnxMemQuery;

class TfrmRevisarBase : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Revisar, Ver, Denominacion };
    enum Chequeo { Anio = 1, Horas = 2, Area = 4 };

    TfrmRevisarBase(TdmQuillane& modulo, const QString& consulta, Modo modo, QWidget* parent = nullptr);
    ~TfrmRevisarBase() override;

    TnxMemQuery& Consulta() const { return consulta_; }
    // Prepares the query (edit mode, or read-only), shows the dialog modally
    // and answers whether it closed with the OK result.
    bool Ejecutar();
    void done(int resultado) override;

protected:
    // --- building, in the order the controls appear ---
    void explicacion(const QString& texto);
    void campoTexto(const QString& etiqueta, const QString& campo, bool entero = false);
    void campoDesignacion();
    void campoArea();  // "Disciplina:" and "Subdisciplina:" with their buttons
    void referencia(const QString& etiqueta, const QString& campo, bool memo = false);
    void referenciaEleccion(const QString& etiqueta, const QString& campo, const QString& siVerdadero,
                            const QVariant& valorVerdadero, const QString& siFalso, const QVariant& valorFalso);
    void referenciaCasillas(const QString& etiqueta, const QStringList& textos, const QStringList& campos);
    void chequeos(int cuales) { chequeos_ = cuales; }
    void terminar();
    // Everything the current and the past non-academic post dialogs show.
    void construirDesempenoNoAcademico();

private:
    bool chequear();
    void alDisciplina();
    void alSubdisciplina();
    void refrescar();
    QGroupBox* panelReferencia();

    TdmQuillane& modulo_;
    TnxMemQuery& consulta_;
    Modo modo_;
    int chequeos_ = 0;
    QVBoxLayout* raiz_ = nullptr;
    QFormLayout* editables_ = nullptr;
    QFormLayout* referencias_ = nullptr;
    QGroupBox* panel_ = nullptr;
    std::vector<std::function<void()>> refrescos_;
    class SoloLectura;
    std::unique_ptr<SoloLectura> soloLectura_;
};

#define QUILLANE_DIALOGO_REVISION(Clase) \
    class Clase : public TfrmRevisarBase { \
    public: \
        explicit Clase(TdmQuillane& modulo, QWidget* parent = nullptr); \
    };

QUILLANE_DIALOGO_REVISION(TfrmRevisarCargosDocentesActual)
QUILLANE_DIALOGO_REVISION(TfrmRevisarCargosDocentesPasado)
QUILLANE_DIALOGO_REVISION(TfrmRevisarCargosDocentesGestion)
QUILLANE_DIALOGO_REVISION(TfrmRevisarCargosDocentesNoAcademicoActual)
QUILLANE_DIALOGO_REVISION(TfrmRevisarCargosDocentesNoAcademicoPasado)
QUILLANE_DIALOGO_REVISION(TfrmRevisarProyectosInvestigacion)
QUILLANE_DIALOGO_REVISION(TfrmRevisarVinculacionPosgrado)
QUILLANE_DIALOGO_REVISION(TfrmRevisarCargosDocentesActualVinculacion)
QUILLANE_DIALOGO_REVISION(TfrmDenominacion)

#undef QUILLANE_DIALOGO_REVISION

// Creates the dialog, runs it and answers whether it closed with OK.
template <typename Dialogo>
bool AbrirDialogoRevision(TdmQuillane& modulo, QWidget* parent = nullptr)
{
    Dialogo dialogo(modulo, parent);
    return dialogo.Ejecutar();
}

inline constexpr const char* kTextoAyudaArea =
    "En este punto se solicita que se inscriba la función desarrollada en el cargo docente en la disciplina y "
    "subdisciplina que corresponda, pudiendo no coincidir con lo declarado en el punto 3 de esta ficha (área "
    "principal de desempeño profesional).";
