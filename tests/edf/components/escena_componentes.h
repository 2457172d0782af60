#pragma once
// A window holding the form components as the main window does: an explorer
// tree, an area for the form, a builder of group 0, a manager and a look
// template; the definition is written into a program folder of the test's
// own. The look template record is given back when the scene ends.

#include "RegistroPlantilla.h"
#include "TAdministradorEDF.h"
#include "TArbolEDF.h"
#include "TEdificador.h"
#include "TPlantillaEDF.h"
#include "test_support.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class TdmQuillane;

namespace prueba {

// A tree that records the points it would open instead of opening them.
class ArbolEspia : public TArbolEDF {
public:
    using TArbolEDF::TArbolEDF;
    QList<int> abiertos;

protected:
    void AbrirPuntoAmpliado(TComponentePresentadorMVP&, int punto) override { abiertos << punto; }
};

// A point with `items` and `subPuntos` (each already a whole point block);
// hidden when `visible` is false.
QStringList PuntoCon(const QString& nombre, const QStringList& items, bool visible = true,
                     const QStringList& subPuntos = {});
// Ten titles 30 pixels high: enough to scroll.
QStringList Titulos(const QString& prefijo, int cantidad = 10);

class Escena {
public:
    // With conFicha, a blank record is created and connected through a data
    // module handed to the manager.
    explicit Escena(bool conFicha = false);
    ~Escena();

    // Writes the definition as `nombre` in the program folder.
    void Escribir(const QStringList& definicion, const QString& nombre = QStringLiteral("Prueba.edf"));
    // Writes it, points the builder at its bare name and opens group 0.
    void Abrir(const QStringList& definicion);

    QString Programa() const { return programa_.path(); }
    QString CarpetaFicha() const;
    TdmQuillane* Modulo() const { return modulo_.get(); }

    QWidget ventana;
    QWidget* area = nullptr;
    ArbolEspia* arbol = nullptr;
    TEdificador* edificador = nullptr;
    TAdministradorEDF* administrador = nullptr;
    TPlantillaEDF* plantilla = nullptr;

private:
    ProgramFolderGuard programa_;
    TRegistroPlantilla registroAnterior_ = RegistroPlantilla;
    std::unique_ptr<TdmQuillane> modulo_;
};

}  // namespace prueba
