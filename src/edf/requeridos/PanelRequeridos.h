#pragma once
// The report panel of the command "Información requerida": beside the form,
// the lines of the analysis report in Spanish, the ficha's and each record's
// headers as headings. Activating a line (double click, Enter) hands it to
// whoever takes the teacher to the missing control.

#include "TArbolCamposFaltantes.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

class TPanelRequeridos : public QWidget {
    Q_OBJECT
public:
    explicit TPanelRequeridos(QWidget* parent = nullptr);

    // Shows a new report; the selected line stays selected when it is
    // still there.
    void Mostrar(const std::vector<TLineaInforme>& informe);
    const std::vector<TLineaInforme>& Informe() const { return informe_; }
    // Missing pieces of information of the report shown (a list line
    // counts each of its rows).
    int Faltantes() const;

    QListWidget* Lista() const { return lista_; }
    // Activates the n-th line of the report as the teacher would.
    void Activar(int indiceInforme);

    // The line the teacher activated (a missing piece of information).
    std::function<void(const TLineaInforme&)> AlActivarLinea;

signals:
    // The same: the point, the sub-point (-1: the point's own items), the
    // item's line in the definition and the first list row (-1: none).
    void lineaActivada(int punto, int subPunto, int item, int fila);

private:
    void AlActivarItem(QListWidgetItem* item);

    QLabel* lblResumen_;
    QListWidget* lista_;
    std::vector<TLineaInforme> informe_;
};

// Counts the pieces of information a report misses.
int ContarFaltantes(const std::vector<TLineaInforme>& informe);
