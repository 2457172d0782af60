// The record's own rules that the main window adds to the form engine, and
// the hand-over of a record file from a second start.

#include "ventana_principal_prueba.h"

#include "AreaFicha.h"
#include "ArranqueAplicacion.h"
#include "BandaModo.h"
#include "ConfiguracionSistema.h"
#include "frmSplash.h"
#include "CanalInstancia.h"
#include "EventosFichaPrincipal.h"
#include "EventosFormulario.h"
#include "IComponentePresentadorMVP.h"
#include "TIDs.h"
#include "errors.h"
#include "radio_group.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <thread>

using namespace ficha_instalada;
using namespace ventana_principal_prueba;
using namespace ventanas_prueba;

namespace {

void agregarFilas(TnxMemQuery& consulta, int filas)
{
    for (int i = 0; i < filas; ++i) {
        consulta.append();
        consulta.post();
    }
}

}  // namespace

TEST_F(VentanaPrincipal, TheOtherDisciplineStoresAndShowsTheTypedText)
{
    TnxMemQuery& cargos = modulo.consulta(QStringLiteral("nxqCargosDocentesActual"));
    cargos.append();  // the row being edited in its modal point
    alAbrirseModal([](QWidget& seleccion) {
        seleccion.findChild<QCheckBox*>("chkOtra")->click();
        QTest::keyClicks(seleccion.findChild<QLineEdit*>("edtOtra"), QStringLiteral("Biofisica marina"));
        pulsar(seleccion, "btnAceptar");
    });
    ventana->Area()->Notificaciones().AlClickBoton(0, 15);
    EXPECT_TRUE(cargos.isEditing());
    EXPECT_EQ(cargos.value("idDisciplinas").toInt(), TEventosFichaPrincipal::kOtra);
    EXPECT_EQ(cargos.value("OtraDisciplina").toString(), "Biofisica marina");
    EXPECT_EQ(cargos.value("Disciplina").toString(), "Biofisica marina");
    EXPECT_FALSE(cargos.value("idSubdisciplinas").isNull());
    EXPECT_FALSE(modulo.consulta(QStringLiteral("nxqSubdisciplinas")).isFiltered());
    cargos.cancel();
}

TEST_F(VentanaPrincipal, TheTeachersDisciplineIsPostedAndACancelledChoiceChangesNothing)
{
    TnxMemQuery& docentes = modulo.consulta(QStringLiteral("nxqDocentes"));
    const QVariant antes = docentes.value("idDisciplinas");
    alAbrirseModal([](QWidget& seleccion) { pulsar(seleccion, "btnCancelar"); });
    ventana->EventosFicha().ClickBoton(0, 17);
    EXPECT_FALSE(docentes.isEditing());
    EXPECT_EQ(docentes.value("idDisciplinas"), antes);

    alAbrirseModal([](QWidget& seleccion) {
        seleccion.findChild<QCheckBox*>("chkOtra")->click();
        QTest::keyClicks(seleccion.findChild<QLineEdit*>("edtOtra"), QStringLiteral("Otra cosa"));
        pulsar(seleccion, "btnAceptar");
    });
    ventana->EventosFicha().ClickBoton(0, 17);
    EXPECT_FALSE(docentes.isEditing());
    EXPECT_EQ(docentes.value("OtraDisciplina").toString(), "Otra cosa");
}

TEST_F(VentanaPrincipal, AFourthResearchProjectIsRefusedButTheThreeStillOpen)
{
    TNotificacionesVista& eventos = ventana->Area()->Notificaciones();
    QPushButton agregar(QStringLiteral("&Agregar"));
    QPushButton modificar(QStringLiteral("&Modificar"));
    IComponentePresentadorMVP* presentador = ventana->Area()->Presentador();

    agregarFilas(modulo.consulta(QStringLiteral("nxqProyectosInvestigacion")), 2);
    presentador->SetBotonActual(&agregar);
    EXPECT_NO_THROW(eventos.AlIniciarModal(24));  // the third is still welcome

    agregarFilas(modulo.consulta(QStringLiteral("nxqProyectosInvestigacion")), 1);
    EXPECT_THROW(eventos.AlIniciarModal(24), ESilentAbort);
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].text, "Ya se ingresaron tres proyectos de investigación. Si desea agregar, "
                                         "primero deberá eliminar uno existente.");
    EXPECT_EQ(usuario->messages[0].caption, "Información");

    presentador->SetBotonActual(&modificar);
    EXPECT_NO_THROW(eventos.AlIniciarModal(24));
    presentador->SetBotonActual(nullptr);

    // Scientific meetings likewise.
    agregarFilas(modulo.consulta(QStringLiteral("nxqReunionesCientificas")), 3);
    presentador->SetBotonActual(&agregar);
    EXPECT_THROW(eventos.AlIniciarModal(32), ESilentAbort);
    EXPECT_TRUE(usuario->messages.back().text.startsWith("Ya se ingresaron tres reuniones científicas."));
    presentador->SetBotonActual(nullptr);
}

TEST_F(VentanaPrincipal, TheNonAcademicQuestionGovernsItsItemsAndNoEmptiesItsTables)
{
    TNotificacionesVista& eventos = ventana->Area()->Notificaciones();
    TIDs opciones1, opciones2, desactivar1, desactivar2;
    QString mensaje;
    bool mostrar = false, borrar = false, transaccion = false;
    eventos.AlPreDesactivar(nullptr, 3, opciones1, opciones2, desactivar1, desactivar2, mensaje, mostrar, borrar,
                            transaccion);
    EXPECT_EQ(desactivar1, (TIDs{4}));
    EXPECT_EQ(opciones1, (TIDs{1}));
    EXPECT_TRUE(mensaje.startsWith("Esta opción causará la pérdida de la información de los dos cuadros"));

    // The lookup lists enable their governed item on "other".
    eventos.AlPreDesactivar(nullptr, 33, opciones1, opciones2, desactivar1, desactivar2, mensaje, mostrar, borrar,
                            transaccion);
    EXPECT_EQ(desactivar1, (TIDs{34}));
    EXPECT_EQ(opciones1, (TIDs{255}));

    TnxMemQuery& noAcademicos = modulo.consulta(QStringLiteral("nxqCargosDocentesNoAcademicoActual"));
    TnxMemQuery& hospitalarios = modulo.consulta(QStringLiteral("nxqCargosDocentesHospitalarioActual"));
    agregarFilas(noAcademicos, 2);
    agregarFilas(hospitalarios, 1);
    RadioGroup pregunta;
    pregunta.setItems({QStringLiteral("Sí"), QStringLiteral("No")}, {QStringLiteral("1"), QStringLiteral("0")});
    pregunta.setCurrentIndex(0);
    eventos.AlDesactivarControles(&pregunta, 3);
    EXPECT_EQ(noAcademicos.recordCount(), 2);
    pregunta.setCurrentIndex(1);
    eventos.AlDesactivarControles(&pregunta, 3);
    EXPECT_EQ(noAcademicos.recordCount(), 0);
    EXPECT_EQ(hospitalarios.recordCount(), 0);
}

TEST(CanalInstancia, ASecondStartHandsItsFileToTheRunningCopy)
{
    const QString nombre = QStringLiteral("QuillanePruebaCanal-%1").arg(QRandomGenerator::global()->generate());
    EXPECT_FALSE(EntregarAInstanciaActiva(nombre, QStringLiteral("/tmp/ficha.ql06")));  // nobody listens

    QString recibido;
    TCanalInstancia canal(nombre, [&recibido](const QString& archivo) { recibido = archivo; });
    ASSERT_TRUE(canal.Escuchando());
    // The second copy is another process; here a thread of its own, while
    // the running copy answers from its message loop.
    std::atomic<bool> entregado = false;
    std::thread segunda([&] { entregado = EntregarAInstanciaActiva(nombre, QStringLiteral("/tmp/Mis fichas/a.ql06")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recibido.isEmpty(); }, 5000));
    QTest::qWait(50);
    segunda.join();
    EXPECT_TRUE(entregado);
    EXPECT_EQ(recibido, "/tmp/Mis fichas/a.ql06");
}

namespace {

class ArranquePrincipal : public ProgramaInstalado, protected ConConfiguracion {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        for (const QString& archivo : {ArchivosInstalacion::Formulario, ArchivosInstalacion::Ayuda})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/") + archivo, programa.file(archivo)));
        ConfiguracionSistema::PrimerUsoCompilacion.Escribir(configuracion(), false);
        ConfiguracionSistema::PrimerUso.Escribir(configuracion(), false);
    }

    static QString nombre()
    {
        return QStringLiteral("QuillanePruebaPrincipal-%1").arg(QRandomGenerator::global()->generate());
    }

    ScopedScriptedInteraction usuario;
};

// The whole start-up with the record and the real main window; the message
// loop waits for the splash to go, then hands a file over as a second start
// would, and ends.
class TArranqueCompleto : public TArranqueAplicacion {
public:
    using TArranqueAplicacion::TArranqueAplicacion;
    QString segundoArchivo;
    bool entregado = false;
    TModoFicha modoInicial = TModoFicha::Sistema;
    QString bandaFinal;

protected:
    int EjecutarBucleMensajes() override
    {
        QTest::qWaitFor([this] { return Splash() && !Splash()->isVisible(); }, 10000);
        modoInicial = Flujos()->Ficha().Modo;
        if (!segundoArchivo.isEmpty()) {
            std::thread segunda([this] { entregado = EntregarAInstanciaActiva(NombreInstancia(), segundoArchivo); });
            QTest::qWaitFor([this] { return Flujos()->Ficha().ArchivoFicha == segundoArchivo; }, 10000);
            segunda.join();
        }
        bandaFinal = Principal()->Banda()->Texto();
        return 0;
    }
};

}  // namespace

TEST_F(ArranquePrincipal, TheMainWindowOpensTheCommandLineFileAndTakesOneFromASecondStart)
{
    const QString primero = programa.file(QStringLiteral("primera.ql06"));
    const QString segundo = programa.file(QStringLiteral("segunda.ql06"));
    crearArchivoFicha(primero, QStringLiteral("Primera"));
    crearArchivoFicha(segundo, QStringLiteral("Segunda"));

    TArranqueCompleto arranque({primero}, nombre());
    arranque.segundoArchivo = segundo;
    EXPECT_EQ(arranque.Ejecutar(), 0);
    ASSERT_NE(arranque.Principal(), nullptr);
    EXPECT_EQ(arranque.modoInicial, TModoFicha::Generada);
    EXPECT_TRUE(arranque.entregado);
    EXPECT_EQ(arranque.bandaFinal, "Ficha generada - segunda.ql06");
    EXPECT_TRUE(arranque.Splash()->Estado().endsWith("Inicializando el entorno...\nCreando el formulario...\n"
                                                     "Finalizando...\n"));
}
