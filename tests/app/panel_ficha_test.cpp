// The form area of the main window over the installed definition and the
// system record: tree and form side by side, as the main window holds them.

#include "../controller/ficha_instalada.h"

#include "FControlador.h"
#include "PanelFicha.h"
#include "RegistroPlantilla.h"
#include "TAdministradorEDF.h"
#include "TArbolEDF.h"
#include "TEdificador.h"
#include "TPlantillaEDF.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "VentanaFicha.h"
#include "user_interaction.h"
#include "ventanas_prueba.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

using namespace ficha_instalada;
using namespace ventanas_prueba;

namespace {

class PanelFicha : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf"),
                                programa.file(QStringLiteral("Quillane.edf"))));
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
    }
    void TearDown() override { RegistroPlantilla = registro; }

    ConConfiguracion objetos;
    TdmQuillane modulo;
    ScopedScriptedInteraction usuario;
    TRegistroPlantilla registro = RegistroPlantilla;
};

}  // namespace

TEST_F(PanelFicha, MuestraElArbolYLaFichaDelSistemaLadoALado)
{
    TVentanaFicha ventana(&modulo);
    ventana.resize(1100, 700);
    ventana.show();
    ventana.AbrirFicha(QStringLiteral("Quillane.edf"));
    QApplication::processEvents();
    EXPECT_TRUE(usuario->messages.empty());

    TPanelFicha& panel = ventana.Panel();
    EXPECT_EQ(ventana.centralWidget(), &panel);
    EXPECT_EQ(panel.Edificador().objectName(), "edfDocentes");
    EXPECT_EQ(panel.Edificador().Archivo(), programa.file("Quillane.edf"));
    EXPECT_EQ(panel.EdificadorActivo(), &panel.Edificador());
    EXPECT_EQ(panel.Administrador().FichaActiva(), 0);
    EXPECT_TRUE(RegistroPlantilla.Activa);
    EXPECT_EQ(RegistroPlantilla.AltoBotonAyuda, 26);
    EXPECT_EQ(RegistroPlantilla.ColorFondo, 14215660);  // the user's background

    // The tree on the left, 100 to 300 pixels, beside the form.
    TArbolEDF& arbol = panel.Arbol();
    EXPECT_EQ(arbol.minimumWidth(), 100);
    EXPECT_EQ(arbol.maximumWidth(), 300);
    EXPECT_EQ(panel.Divisor().widget(0), &arbol);
    EXPECT_EQ(arbol.width(), 200);
    QWidget* formulario = panel.Edificador().Vista().Formulario();
    ASSERT_NE(formulario, nullptr);
    EXPECT_EQ(panel.Divisor().widget(1), formulario);
    ASSERT_EQ(arbol.topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = arbol.topLevelItem(0);
    EXPECT_GT(raiz->childCount(), 5);
    EXPECT_FALSE(raiz->icon(0).isNull());
    EXPECT_FALSE(raiz->child(0)->icon(0).isNull());

    // The teacher of the system record is on the form.
    bool hallado = false;
    for (auto* edit : panel.Edificador().Vista().PanelCompuesto()->findChildren<QLineEdit*>())
        hallado = hallado || edit->text() == "Sistema";
    EXPECT_TRUE(hallado);
    EXPECT_TRUE(formulario->updatesEnabled());
    EXPECT_TRUE(arbol.updatesEnabled());
    capturar(ventana, QStringLiteral("panel_ficha"));

    // Choosing a point of the tree scrolls the form to it.
    arbol.setCurrentItem(raiz->child(2));
    QScrollBar* barra = panel.Edificador().Vista().ContenedorDesplazable()->verticalScrollBar();
    EXPECT_GT(barra->value(), 0);
    capturar(ventana, QStringLiteral("panel_ficha_punto"));

    // Opening again rebuilds over the same record.
    ventana.AbrirFicha(QStringLiteral("Quillane.edf"));
    EXPECT_EQ(arbol.topLevelItemCount(), 1);
    EXPECT_GT(panel.Edificador().Vista().ControlesRegistrados().Cantidad(), 0);

    // Typing into the form tells the manager, which the main window hears.
    int modificaciones = 0;
    panel.Administrador().AlModificar = [&](QObject*) { ++modificaciones; };
    QLineEdit* apellido = nullptr;
    for (auto* edit : panel.Edificador().Vista().PanelCompuesto()->findChildren<QLineEdit*>()) {
        if (edit->text() == "Sistema")
            apellido = edit;
    }
    ASSERT_NE(apellido, nullptr);
    apellido->setFocus();
    QTest::keyClicks(apellido, "s");
    EXPECT_GT(modificaciones, 0);
}

TEST_F(PanelFicha, UnaDefinicionQueFaltaSeAvisaYDejaElPanelVacio)
{
    TVentanaFicha ventana(&modulo);
    ventana.AbrirFicha(QStringLiteral("NoEsta.edf"));
    EXPECT_FALSE(usuario->messages.empty());
    EXPECT_EQ(ventana.Panel().Arbol().topLevelItemCount(), 0);
}
