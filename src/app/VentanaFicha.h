#pragma once
// The main window until the real one arrives: the form area (explorer tree
// and the whole ficha of the program folder's Quillane.edf) over the record
// the data module is connected to, so that what the teacher types reaches
// the record.

#include <QMainWindow>

class TdmQuillane;
class TPanelFicha;

class TVentanaFicha : public QMainWindow {
    Q_OBJECT
public:
    explicit TVentanaFicha(TdmQuillane* modulo, QWidget* parent = nullptr);
    ~TVentanaFicha() override;

    // Reads the definition and builds the whole ficha; a missing or broken
    // file has been reported to the user and leaves the form empty.
    void AbrirFicha(const QString& rutaDefinicion);

    TPanelFicha& Panel() const { return *panel_; }

private:
    TdmQuillane* modulo_ = nullptr;
    TPanelFicha* panel_ = nullptr;
};
