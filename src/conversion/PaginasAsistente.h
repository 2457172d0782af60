#pragma once
// Builds the pages of the conversion wizard into its page stack, in page
// order, and hands the wizard the controls its logic needs.

#include "ModeloConsulta.h"
#include "frmAsistenteConvertirFicha.h"

#include <functional>
#include <vector>

class QRadioButton;
class QTableView;
class QVBoxLayout;
class QWidget;

class TConstructorPaginas {
public:
    explicit TConstructorPaginas(TfrmAsistenteConvertirFicha& asistente);
    void construir();

    static const QString kTextoRevision;

private:
    QWidget* pagina(QVBoxLayout*& capa);
    QTableView* grilla(QWidget* padre, const QString& fuente, std::vector<TColumnaModelo> columnas, bool marcas);
    void panelRevision(QVBoxLayout* capa, int pagina, const char* titulo, const char* fuente,
                       std::vector<TColumnaModelo> columnas, std::function<void()> revisar);
    QRadioButton* opcion(QVBoxLayout* capa, const QString& nombre, const QString& titulo);
    static void par(QRadioButton* primera, QRadioButton* segunda);
    void construirProyectos();
    void construirVinculacion();
    void construirResumen();

    TfrmAsistenteConvertirFicha& a_;
};
