// Pictures of the shipped form for whoever changes its layout: one PNG per
// point and sub-point of the main form, and one per modal point, opened as
// the add button of its grid opens it (nested lists from inside their
// window). Off by default: set QUILLANE_CAPTURAS=1 and run
//   app_ventanas_tests --gtest_filter='CapturasFormulario.*'
// The pictures land in the "capturas/formulario" folder beside the test.

#include "formulario_ficha_prueba.h"

#include "TFicha.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TRegistroControles.h"
#include "TfrmPuntoModal.h"

#include <QDir>
#include <QRegularExpression>
#include <QScrollArea>

using namespace formulario_ficha;

namespace {

QString carpetaCapturas()
{
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas/formulario");
    QDir().mkpath(carpeta);
    return carpeta;
}

QString nombreArchivo(QString texto)
{
    texto = texto.toLower().simplified();
    texto.replace(QRegularExpression(QStringLiteral("[^a-z0-9áéíóúñü.]+")), QStringLiteral("_"));
    return texto;
}

class CapturasFormulario : public FormularioFicha {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUILLANE_CAPTURAS"))
            GTEST_SKIP() << "capturas desactivadas (QUILLANE_CAPTURAS=1 las toma)";
        FormularioFicha::SetUp();
    }

    // Where a point's first container begins on the content panel.
    int inicio(const std::shared_ptr<TPunto>& punto)
    {
        QObject* control = presentador().Vista()->ControlesRegistrados().Buscar(QString::number(punto->Inicio() + 1));
        return control ? GeometriaRegistrada(control).y() : -1;
    }

    // Opens every grid's add window under `raiz`, saves it, opens the grids
    // inside it in turn, and closes it without changes.
    void capturarModales(QWidget& raiz, int nivel)
    {
        QList<QPushButton*> agregar;
        for (QPushButton* b : raiz.findChildren<QPushButton*>())
            if (b->text() == u"&Agregar" && ContenedorDe(b) && ContenedorDe(b)->Control<DataGrid>())
                agregar << b;
        for (QPushButton* b : agregar) {
            // A list governed by a question is disabled until it is
            // answered; the picture wants it open anyway.
            for (QWidget* w = b; w && w != &raiz; w = w->parentWidget())
                w->setEnabled(true);
            enLaVentana([this, nivel](QWidget& modal) {
                QApplication::processEvents();
                modal.grab().save(carpetaCapturas() + QStringLiteral("/modal_%1.png").arg(nombreArchivo(modal.windowTitle())));
                ++modales;
                if (nivel < 2)
                    capturarModales(modal, nivel + 1);
                if (auto* punto = qobject_cast<TfrmPuntoModal*>(&modal))
                    QTest::mouseClick(punto->BotonCancelar(), Qt::LeftButton);
                else
                    modal.close();
            });
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }

    int modales = 0;
};

}  // namespace

TEST_F(CapturasFormulario, CadaPuntoYCadaPuntoModal)
{
    // Every visible point and sub-point, in order, with where it begins.
    struct Tramo {
        QString nombre;
        int y;
    };
    std::vector<Tramo> tramos;
    for (int p = 0; p < presentador().CantidadPuntos(); ++p) {
        const auto punto = presentador().Punto(p);
        if (!punto->Visible())
            continue;
        tramos.push_back({punto->Nombre() + u' ' + punto->Titulo(), inicio(punto)});
        for (int s = 0; s < punto->CantidadSubPuntos(); ++s)
            tramos.push_back({punto->SubPunto(s)->Nombre() + u' ' + punto->SubPunto(s)->Titulo(),
                              inicio(punto->SubPunto(s))});
    }
    QWidget& panel = formulario();
    const QPixmap todo = panel.grab();
    for (size_t i = 0; i < tramos.size(); ++i) {
        ASSERT_GE(tramos[i].y, 0) << tramos[i].nombre.toStdString();
        const int fin = i + 1 < tramos.size() ? tramos[i + 1].y : panel.height();
        todo.copy(0, tramos[i].y, std::min(panel.width(), 800), fin - tramos[i].y)
            .save(carpetaCapturas() + QStringLiteral("/punto_%1.png").arg(nombreArchivo(tramos[i].nombre)));
    }
    ventanas_prueba::capturar(*ventana, QStringLiteral("formulario/ventana"));

    capturarModales(panel, 0);
    EXPECT_GE(modales, 24);
}
