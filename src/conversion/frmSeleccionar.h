#pragma once
// The selection dialogs: pick a discipline, a sub-discipline or a university
// institution from its reference list, or type one that is not in the list
// (the list's entry 1000, "other"). The dialog moves the list's current row;
// the caller reads the chosen entry from it.

#include "ModeloConsulta.h"

#include <QDialog>
#include <QSortFilterProxyModel>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class DataSource;
class MemDataset;
class TdmQuillane;

// What tells one selection dialog from another.
struct TConfiguracionSeleccion {
    QString nombre;          // objectName
    QString campoId;         // the list's key column
    std::vector<TColumnaModelo> columnas;
    QStringList ocultas;     // fields of hidden columns
    QStringList orden;       // sort keys of the grid, in order
    std::vector<std::pair<QString, QString>> buscarPor;  // item -> searched field
    int buscarPorInicial = 0;
    QString textoCasilla;
    QString mensajeVacio;
    bool vaciarAlDesmarcar = false;     // institution: the edit is emptied
    bool desactivarConUnaFila = false;  // sub-discipline: a single row disables the box
};

class TfrmSeleccionar : public QDialog {
    Q_OBJECT
public:
    TfrmSeleccionar(DataSource& lista, TConfiguracionSeleccion configuracion, QWidget* parent = nullptr);

    QLineEdit* edtOtra() const { return edtOtra_; }
    QCheckBox* chkOtra() const { return chkOtra_; }
    QTableView* grilla() const { return grilla_; }

    // Search in the list's own order; false (after the message) when no row
    // starts with the text.
    bool Buscar();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void alCambiarFila(int fila);
    void alMarcar(bool marcada);
    MemDataset& lista() const;

    TConfiguracionSeleccion configuracion_;
    TModeloConsulta* modelo_ = nullptr;
    QSortFilterProxyModel* orden_ = nullptr;
    QComboBox* cmbBuscarPor_ = nullptr;
    QLineEdit* edtBuscar_ = nullptr;
    QTableView* grilla_ = nullptr;
    QCheckBox* chkOtra_ = nullptr;
    QLineEdit* edtOtra_ = nullptr;
    bool suspendido_ = false;
    bool sincronizando_ = false;
};

class TfrmSeleccionarDisciplina : public TfrmSeleccionar {
    Q_OBJECT
public:
    explicit TfrmSeleccionarDisciplina(TdmQuillane& modulo, QWidget* parent = nullptr);
};

class TfrmSeleccionarSubdisciplina : public TfrmSeleccionar {
    Q_OBJECT
public:
    explicit TfrmSeleccionarSubdisciplina(TdmQuillane& modulo, QWidget* parent = nullptr);
};

class TfrmSeleccionarInstitucion : public TfrmSeleccionar {
    Q_OBJECT
public:
    explicit TfrmSeleccionarInstitucion(TdmQuillane& modulo, QWidget* parent = nullptr);
};

// The selection operations: position the list on the id, show the dialog
// modally with the text in its free-text edit; true when accepted. The text
// receives the edit's text in every case.
bool SeleccionarDisciplina(TdmQuillane& modulo, int id, QString& texto, QWidget* parent = nullptr);
bool SeleccionarSubdisciplina(TdmQuillane& modulo, int id, QString& texto, QWidget* parent = nullptr);
bool SeleccionarInstitucion(TdmQuillane& modulo, int id, QString& texto, QWidget* parent = nullptr);
