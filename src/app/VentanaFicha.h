#pragma once
// The main window until the real one arrives: it shows the whole ficha of
// the program folder's Quillane.edf over the record the data module is
// connected to, so that what the teacher types reaches the record.

#include <QMainWindow>
#include <memory>

class TComponentePresentadorMVP;
class TdmQuillane;
class TVistaFormulario;

class TVentanaFicha : public QMainWindow {
    Q_OBJECT
public:
    explicit TVentanaFicha(TdmQuillane* modulo, QWidget* parent = nullptr);
    ~TVentanaFicha() override;

    // Reads the definition and builds the whole ficha; a missing or broken
    // file has been reported to the user and leaves the window empty.
    void AbrirFicha(const QString& rutaDefinicion);

    TComponentePresentadorMVP* Presentador() const { return presentador_.get(); }
    TVistaFormulario* Vista() const { return vista_.get(); }

private:
    std::shared_ptr<TVistaFormulario> vista_;
    std::unique_ptr<TComponentePresentadorMVP> presentador_;
};
