#pragma once
// The missing-information analysis: walks every point and sub-point of a
// form definition, makes one entry for every required item bound to a table
// (one per field of a required add/modify/delete grid), and writes the
// report of the entries the record leaves empty.
//
// Report lines: "!!" + the ficha's title and detail heads the whole report;
// "!Ficha R de T" heads the lines of record R when the report runs over the
// records of a table; every other line is one missing piece of information,
// "2.1 - Completar la fecha." or, for the rows of a list edited in a modal
// point, "4.1. Cargos (Detalles 1 al 3): Completar el cargo.".

#include "TCampoFaltante.h"
#include "TPresentadorAnalisis.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// May exclude a point (ASubPunto -1) or a sub-point from the walk.
using TEvaluarPuntosEvento = std::function<void(int indice, int punto, int subPunto, bool& evaluar)>;
// May exclude an entry (or one record of it) from the report.
using TEvaluarHojaEvento = std::function<void(int indice, int punto, int subPunto, int eventoID, bool& evaluar)>;
// May add lines of its own to the report of a record, before the computed ones.
using TAgregarManualEvento = std::function<void(int indice, QStringList& lista)>;

// One line of the report with what it points at.
struct TLineaInforme {
    enum class Clase {
        Ficha,     // "!!" + title + " - " + detail
        Registro,  // "!Ficha R de T"
        Manual,    // added by AlAgregarManual
        Faltante,  // a missing piece of information
    };
    Clase clase = Clase::Faltante;
    QString texto;  // as Informar writes it, marks included
    // Faltante: the entry the line reports.
    int punto = -1;
    int subPunto = -1;
    int id = 0;              // line of the item in the definition
    QString dataset;         // component name of the entry's dataset
    QString campo;           // the entry's field name
    QList<int> filas;        // rows of a list (0-based) that miss it; empty for a single value
};

class TArbolCamposFaltantes {
public:
    using TModulos = TPresentadorAnalisis::TModulos;

    explicit TArbolCamposFaltantes(std::shared_ptr<TPresentadorAnalisis> presentador);

    // Entries, in order of collection.
    int Cantidad() const { return static_cast<int>(entradas_.size()); }
    const std::vector<PCampoFaltante>& Lista() const { return entradas_; }
    std::vector<PCampoFaltante>& Lista() { return entradas_; }
    ICampoFaltante& Campo(int indice) const { return *entradas_.at(static_cast<std::size_t>(indice)); }
    void Limpiar() { entradas_.clear(); }

    int Indice() const { return indice_; }
    void SetIndice(int valor) { indice_ = valor; }
    TPresentadorAnalisis& Presentador() const { return *presentador_; }

    TEvaluarPuntosEvento& AlEvaluarPuntos() { return alEvaluarPuntos_; }
    TEvaluarHojaEvento& AlEvaluarHoja() { return alEvaluarHoja_; }
    TAgregarManualEvento& AlAgregarManual() { return alAgregarManual_; }

    // Whether the walk and the report let the window process its pending
    // messages between items (on by default). Off for a re-evaluation that
    // runs while the teacher types: it is short and must not see their keys.
    bool ProcesarMensajes() const { return procesarMensajes_; }
    void SetProcesarMensajes(bool valor) { procesarMensajes_ = valor; }

    // Collects the entries of every point of the presenter's definition;
    // tables are looked up in `modulos`. ModoAnalisis is on while it runs.
    void Recorrer(const TModulos& modulos);

    // Appends the report to `lista`. `tabla` names a data source whose
    // records are reported one by one; a name that matches none reports the
    // record once.
    void Informar(QStringList& lista, const QString& tabla, const TModulos& modulos);
    // The same report as lines that keep what each one points at.
    void Informar(std::vector<TLineaInforme>& lineas, const QString& tabla, const TModulos& modulos);

    // Whether the entry is filled in the current row of its dataset.
    static bool Lleno(const ICampoFaltante& entrada) { return CampoLleno(entrada); }

private:
    void Recolectar(int punto, int subPunto, const TModulos& modulos);
    void InformarRegistro(std::vector<TLineaInforme>& lineas, int registro, int total);
    std::optional<TLineaInforme> Mensaje(const ICampoFaltante& entrada);
    void ProcesarPendientes();

    std::shared_ptr<TPresentadorAnalisis> presentador_;
    std::vector<PCampoFaltante> entradas_;
    int indice_ = 0;
    bool procesarMensajes_ = true;
    QElapsedTimer relojMensajes_;  // since the window last processed its messages
    TEvaluarPuntosEvento alEvaluarPuntos_;
    TEvaluarHojaEvento alEvaluarHoja_;
    TAgregarManualEvento alAgregarManual_;
};

// The whole analysis of a record without painting: reads the definition,
// collects and reports the record once. The reader's errors go on.
std::vector<TLineaInforme> InformeRequeridos(const QString& definicion, const TArbolCamposFaltantes::TModulos& modulos,
                                             bool procesarMensajes = false);

// The detail text of the missing record numbers (1-based, increasing):
// " 4", "s 1 al 3", "s 1 al 2, 5"; a single blank when there are none.
QString TextoDetalle(const QList<int>& registros);
