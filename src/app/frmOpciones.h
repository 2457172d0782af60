#pragma once
// The options window: the look settings of the program on two pages,
// "General" and "Formulario", with a preview of the form's font. Nothing is
// written unless the user accepts.

#include <QDialog>

class ColorPicker;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class SettingsStore;

class TfrmOpciones : public QDialog {
    Q_OBJECT
public:
    TfrmOpciones(SettingsStore& configuracion, QWidget* parent = nullptr);

    // Writes every entry from the controls.
    void Guardar();

private:
    QWidget* crearPaginaGeneral();
    QWidget* crearPaginaFormulario();
    void cargar();
    void actualizarVistaPrevia();

    SettingsStore& configuracion_;
    QCheckBox* chkRecordarPosicion_;
    QCheckBox* chkRecordarMenu_;
    QCheckBox* chkTransparencias_;
    QComboBox* cmbEstiloVisual_;
    ColorPicker* clrFondo1_;
    ColorPicker* clrFondo2_;
    QFontComboBox* cmbFuente_;
    QSpinBox* spnTamanio_;
    ColorPicker* clrFuente_;
    QSpinBox* spnAlturaCuadro_;
    ColorPicker* clrFondo_;
    QLabel* lblVistaPrevia_;
    // The stored font name and the family the list showed for it: a name
    // the desktop lacks is written back unchanged unless the user picks another.
    QString fuenteGuardada_;
    QString fuenteMostrada_;
};

// The form's font colour; while the entry is missing, the desktop's
// window-text colour (so dark themes stay readable).
int LeerColorFuenteFormulario(const SettingsStore& configuracion);

// Shows the options window modally; true when the user accepted (the
// entries are then written). The caller applies the look again either way.
bool MostrarOpciones(QWidget* parent = nullptr);
