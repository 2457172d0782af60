#pragma once
// What the main window expects of Quillane.edf: the identifiers its handlers
// answer and the modal points it limits. The window's handlers and this
// table must agree; the definition check verifies the file against it.

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// A selection the main window opens for a button (AlClickBoton, by EventoID)
// and writes into the row of the named query.
enum class TSeleccion { Institucion, Disciplina, Subdisciplina };

struct TBotonContrato {
    int eventoID;
    TSeleccion seleccion;
    QString consulta;  // "nxq..."
};

// A controlling item (AlPreDesactivar, by AIDEvento): the items it governs
// and the values of the control that disable them (option groups and check
// boxes) or, with {255}, the "other" key that enables them (lookup lists).
struct TDependenciaContrato {
    int eventoID;
    QSet<int> gobernados;
    QSet<int> opciones;
    // The window empties lists when the option group stands on option 1
    // (AlDesactivarControles): the control must be an option group.
    bool vaciaConOpcion1 = false;
};

// A modal point the main window limits to three rows, by its number.
struct TPuntoLimitado {
    int punto;
    QString fuenteDatos;  // "nds..."
};

const std::vector<TBotonContrato>& BotonesVentanaPrincipal();
const std::vector<TDependenciaContrato>& DependenciasVentanaPrincipal();
const std::vector<TPuntoLimitado>& PuntosLimitadosVentanaPrincipal();

// The columns of the target query that the selection writes.
QStringList ColumnasDeSeleccion(TSeleccion seleccion);
QString NombreSeleccion(TSeleccion seleccion);
