// Modal points over a blank record: the add/modify/delete grid opens a point
// of the definition in a modal window; what is accepted reaches the table
// files, what is cancelled leaves them as they were.

#include "EstadoModal.h"
#include "TPanelContenedor.h"
#include "TVistaFormulario.h"
#include "edfModelo.h"
#include "ModoAnalisis.h"
#include "data_source.h"
#include "dmQuillane.h"
#include "errors.h"
#include "formulario_prueba.h"
#include "mem_dataset.h"
#include "modal_prueba.h"
#include "printing.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>

using namespace prueba;

namespace {

// A point kept out of the whole ficha: shown only in modal windows.
QStringList PuntoOculto(const QString& titulo, const QStringList& items)
{
    // Punto always writes Visible="1" in its opening line, index 0; switching it to "0" keeps the
    // point out of the whole ficha.
    QStringList lineas = Punto(titulo, items);
    lineas[0].replace(QStringLiteral("Visible=\"1\""), QStringLiteral("Visible=\"0\""));
    return lineas;
}

// A type-10 grid over `tabla` with add, modify and delete buttons that open point `punto`. The
// Campos, Titulos and Medidas lists are separated by XML character references for CR and LF. Its
// clicks reach AlClickBoton as the pair (Punto, EventoID), for example {1, 40} for the point-0
// grid.
QStringList GrillaABM(const QString& tabla, int punto, bool transaccion, bool edicion, int eventoID)
{
    return Item(10, {{"Nombre", "abm" + tabla}, {"Tabla", tabla}, {"Ancho", "500"}, {"Alto", "90"},
                     {"Campos", "Titulo&#13;&#10;Pais"}, {"Titulos", "Título&#13;&#10;País"},
                     {"Medidas", "300&#13;&#10;150"}, {"Punto", QString::number(punto)}, {"TablaABM", tabla},
                     {"Transaccion", transaccion ? "1" : "0"}, {"Edicion", edicion ? "1" : "0"},
                     {"BotonAgregar", "1"}, {"BotonModificar", "1"}, {"BotonEliminar", "1"},
                     {"EventoID", QString::number(eventoID)}});
}

// A required type-1 edit. Its Descripcion is the accessible name Cuadro looks for, and together
// with Articulo and Plural it shapes the required-field message: "países" with both flags set
// gives "Debe especificar los países.".
QStringList CuadroTitulos(const QString& campo, const QString& descripcion, bool articulo, bool plural,
                          const QString& tabla = QStringLiteral("ndsTitulosGrado"))
{
    return Item(1, {{"Nombre", "txt" + campo}, {"Tabla", tabla}, {"Campo", campo}, {"Requerido", "1"},
                    {"Descripcion", descripcion}, {"Articulo", articulo ? "1" : "0"},
                    {"Plural", plural ? "1" : "0"}, {"Ancho", "300"}});
}

// Point 0 lists the first degrees; point 1 edits one (with a list of
// postgraduate degrees inside, point 2); point 3 is taller than any screen.
QStringList Definicion(bool transaccion = false, bool edicion = false, const QString& campoOtro = {})
{
    // Thirty one-line items, enough to make point 3 taller than the screen.
    QStringList alto;
    for (int i = 0; i < 30; ++i)
        alto << Item(1, {{"Nombre", QStringLiteral("txt%1").arg(i)}, {"Tabla", "ndsTitulosGrado"},
                         {"Campo", "Titulo"}, {"Descripcion", QStringLiteral("línea %1").arg(i)}});
    QStringList grado;
    // Point 1 holds a label, three required edits and a grid over postgraduate degrees that opens
    // point 2 with event 41.
    grado << Item(0, {{"Titulo", "Título de grado obtenido"}, {"Ancho", "450"}, {"Margen", "0"}})
          << CuadroTitulos("Titulo", "título", true, false) << CuadroTitulos("Pais", "países", true, true)
          << CuadroTitulos("OtraInstitucion", "institución", false, false)
          << GrillaABM("ndsTitulosPosgrado", 2, false, false, 41);
    // A type-17 selection opening point 4 with event 50; when campoOtro is empty, its modal window
    // has no "other" checkbox.
    const QStringList seleccion =
        Item(17, {{"Tabla", "ndsTitulosGrado"}, {"Campo", "Institucion"}, {"Descripcion", "institución"},
                  {"Punto", "4"}, {"MostrarPunto", "1"}, {"TablaSeleccion", "ndsInstitucionesUniversitarias"},
                  {"CampoSeleccion", "idInstitucionesUniversitarias"}, {"CampoOtro", campoOtro},
                  {"CampoAsignar", "InstitucionUniversitaria"}, {"EventoID", "50"}, {"Ancho", "400"}});
    // Point 4 is the grid of institutions that the selection window shows.
    const QStringList instituciones =
        Item(5, {{"Tabla", "ndsInstitucionesUniversitarias"}, {"Ancho", "420"}, {"Alto", "120"},
                 {"Campos", "idInstitucionesUniversitarias&#13;&#10;InstitucionUniversitaria"},
                 {"Titulos", "Código&#13;&#10;Institución"}, {"Medidas", "80&#13;&#10;300"}});
    // Points come out in order 0 to 4: the visible "Títulos" point with the degree grid (opening
    // point 1, event 40) and the selection, then the four hidden ones.
    return prueba::Definicion(
        Punto("Títulos", GrillaABM("ndsTitulosGrado", 1, transaccion, edicion, 40) + seleccion) +
        PuntoOculto("título de grado", grado) +
        PuntoOculto("título de posgrado", CuadroTitulos("Titulo", "título", true, false, "ndsTitulosPosgrado")) +
        PuntoOculto("muy alto", alto) + PuntoOculto("institución universitaria", instituciones));
}

class PuntosModales : public ::testing::Test {
protected:
    // The handlers are set once the definition is open, on the view and presenter it built; they
    // record every modal result, button click and required message for the checks.
    void Abrir(bool transaccion = false, bool edicion = false, const QString& campoOtro = {})
    {
        f.Abrir(Definicion(transaccion, edicion, campoOtro));
        f.Vista().Notificaciones().AlResultadoModal = [this](TOperacionModal& o) { resultados.push_back(o); };
        f.Vista().Notificaciones().AlClickBoton = [this](int punto, int id) { clicks.push_back({punto, id}); };
        f.Presentador().AlMostrarRequerido() = [this](int, int, int, const QString& mensaje) {
            requeridos << mensaje;
        };
    }
    // The in-memory dataset behind ndsTitulosGrado, as the grid sees it. FilasTitulos instead
    // reads the file, so it shows only what was saved, in id order.
    MemDataset& Titulos() { return *f.Modulo()->fuenteDatos("ndsTitulosGrado").dataset(); }
    std::vector<QVariantList> FilasTitulos()
    {
        return LeerTabla(f.Carpeta(), "Titulos", "SELECT Titulo, Pais FROM Titulos ORDER BY idTitulos");
    }
    // Adds and posts a row straight through the dataset, without any modal window.
    void AgregarFila(const QString& titulo)
    {
        Titulos().append();
        Titulos().setValue("Titulo", titulo);
        Titulos().post();
    }
    // Captions keep the & of their mnemonic, as in "&Agregar".
    QPushButton* BotonGrilla(const QString& texto) { return Boton(*f.Vista().PanelCompuesto(), texto); }
    // After every way out: no window left, no current button, no principal point.
    void EsperarTodoLiberado()
    {
        EXPECT_TRUE(f.Ventana().findChildren<TfrmPuntoModal*>().isEmpty());
        EXPECT_EQ(f.Presentador().BotonActual(), nullptr);
        // PuntoPrincipalModal is shared state that every way out must set back to 0.
        EXPECT_EQ(PuntoPrincipalModal, 0);
        EXPECT_EQ(f.Presentador().PresentadorModal(), nullptr);
    }

    // Scripted answers for messages and file dialogs, consumed in order; every message shown is
    // recorded for the checks.
    ScopedScriptedInteraction interaccion;
    // A blank record and a connected module, which Titulos() and LeerTabla on Carpeta() both need.
    Formulario f{true};
    std::vector<TOperacionModal> resultados;
    std::vector<std::pair<int, int>> clicks;
    QStringList requeridos;
};

}  // namespace

TEST_F(PuntosModales, AgregarYAceptarGuardaLaFilaEInformaLosRequeridos)
{
    Abrir();
    QString titulo;
    QStringList botones;
    // The click on Agregar blocks in the modal window's nested event loop until the window closes,
    // so the step is queued with EnLaVentana before the click.
    EnLaVentana([&](TfrmPuntoModal& v) {
        titulo = v.windowTitle();
        for (QPushButton* b : v.findChildren<QPushButton*>())
            if (b->parentWidget()->objectName() == u"PanelBotones")
                botones << b->text();
        // While the window is open, the grid's Agregar is the presenter's current button and
        // PuntoPrincipalModal reads 1.
        EXPECT_EQ(f.Presentador().BotonActual(), BotonGrilla("&Agregar"));
        EXPECT_EQ(PuntoPrincipalModal, 1);
        QLineEdit* cuadro = Cuadro(v, "título");
        cuadro->setFocus();
        Escribir(cuadro, "Licenciatura en Física");
        // Only the title is typed, yet accepting saves the row; the missing countries and
        // institution are only reported through AlMostrarRequerido.
        QTest::mouseClick(v.BotonAceptar(), Qt::LeftButton);
    });
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);

    EXPECT_EQ(titulo, "Agregar título de grado");
    EXPECT_EQ(botones, (QStringList{"&Aceptar", "&Cancelar"}));
    ASSERT_EQ(FilasTitulos().size(), 1u);
    EXPECT_EQ(FilasTitulos()[0][0], "Licenciatura en Física");
    EXPECT_EQ(requeridos, (QStringList{"Debe especificar los países.", "Debe especificar la institución."}));
    ASSERT_EQ(resultados.size(), 1u);
    EXPECT_EQ(resultados[0].Punto, 1);
    EXPECT_EQ(resultados[0].PuntoPrincipal, 0);
    // Resultado 1 marks an accepted window; cancelled windows give 2.
    EXPECT_EQ(resultados[0].Resultado, 1);
    // An add through the grid reports the grid's data source; view-only and selection windows
    // report nullptr.
    EXPECT_EQ(resultados[0].OrigenDatos, &f.Modulo()->fuenteDatos("ndsTitulosGrado"));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 40}}));
    EXPECT_FALSE(Titulos().isEditing());
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, CancelarConCambiosPreguntaYNoGuardaNada)
{
    Abrir();
    bool abiertaTrasNo = false;
    EnLaVentana([&](TfrmPuntoModal& v) {
        Escribir(Cuadro(v, "título"), "Profesorado");
        // The answers are used in order. No to the first Cancel keeps the window open with its
        // typed text, and Yes to the second closes it, so the same question is asked twice.
        interaccion->messageAnswers = {MessageButton::No, MessageButton::Yes};
        QTest::mouseClick(v.BotonCancelar(), Qt::LeftButton);
        abiertaTrasNo = v.isVisible();
        QTest::mouseClick(v.BotonCancelar(), Qt::LeftButton);
    });
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);

    EXPECT_TRUE(abiertaTrasNo);
    EXPECT_EQ(interaccion->messageTexts(), (QStringList{"¿Está seguro que desea cancelar los cambios?",
                                                        "¿Está seguro que desea cancelar los cambios?"}));
    EXPECT_EQ(interaccion->messages[0].caption, "Confirmación");
    // Nothing reaches the file or the dataset, and cancelling raises no required message.
    EXPECT_TRUE(FilasTitulos().empty());
    EXPECT_TRUE(Titulos().isEmpty());
    ASSERT_EQ(resultados.size(), 1u);
    EXPECT_EQ(resultados[0].Resultado, 2);
    EXPECT_TRUE(requeridos.isEmpty());
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, SinCambiosSeCierraConEscOLaCajaDeCierreSinPreguntar)
{
    Abrir();
    // Without changes, Esc and close() each end the window with Resultado 2 and no confirmation.
    EnLaVentana([](TfrmPuntoModal& v) { QTest::keyClick(&v, Qt::Key_Escape); });
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);
    EnLaVentana([](TfrmPuntoModal& v) { v.close(); });
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);

    EXPECT_TRUE(interaccion->messages.empty());
    ASSERT_EQ(resultados.size(), 2u);
    EXPECT_EQ(resultados[1].Resultado, 2);
    EXPECT_TRUE(FilasTitulos().empty());
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, ConTransaccionCancelarDejaLasTablasComoEstaban)
{
    // Transaccion and Edicion are set on the point-0 grid; antes is the saved state after
    // AgregarFila.
    Abrir(true, true);
    AgregarFila("Ingeniería");
    const auto antes = FilasTitulos();
    // Modify: the typed change goes; add with Edicion: the row posted at once goes too.
    for (const QString boton : {"&Modificar", "&Agregar"}) {
        EnLaVentana([&](TfrmPuntoModal& v) {
            QLineEdit* cuadro = Cuadro(v, "título");
            cuadro->selectAll();
            Escribir(cuadro, "Arquitectura");
            // Each pass answers Yes to one cancel confirmation, two in all.
            interaccion->messageAnswers = {MessageButton::Yes};
            QTest::keyClick(&v, Qt::Key_Escape);
        });
        QTest::mouseClick(BotonGrilla(boton), Qt::LeftButton);
        // After either button, both the file and the dataset are back to the single "Ingeniería"
        // row.
        EXPECT_EQ(FilasTitulos(), antes) << boton.toStdString();
        EXPECT_EQ(Titulos().recordCount(), 1);
        EXPECT_EQ(Titulos().fieldByName("Titulo").asString(), "Ingeniería");
    }
    EXPECT_EQ(interaccion->messages.size(), 2u);
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, ModificarYAceptarConTransaccionGuardaAlMomento)
{
    Abrir(true, true);
    AgregarFila("Ingeniería");
    EnLaVentana([&](TfrmPuntoModal& v) {
        EXPECT_EQ(v.windowTitle(), "Modificar título de grado");
        QLineEdit* cuadro = Cuadro(v, "título");
        EXPECT_EQ(cuadro->text(), "Ingeniería");
        cuadro->selectAll();
        Escribir(cuadro, "Ingeniería Civil");
        // With a transaction, accepting commits at once: the file shows the new title as soon as
        // the click returns.
        QTest::mouseClick(v.BotonAceptar(), Qt::LeftButton);
    });
    QTest::mouseClick(BotonGrilla("&Modificar"), Qt::LeftButton);
    ASSERT_EQ(FilasTitulos().size(), 1u);
    EXPECT_EQ(FilasTitulos()[0][0], "Ingeniería Civil");
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, EliminarAvisaAntesDePreguntarYBorraSoloConSi)
{
    Abrir();
    AgregarFila("Ingeniería");
    // The click is reported before the question, so clicks grows to 1 even though No keeps the
    // row.
    interaccion->messageAnswers = {MessageButton::No};
    QTest::mouseClick(BotonGrilla("&Eliminar"), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(FilasTitulos().size(), 1u);

    interaccion->messageAnswers = {MessageButton::Yes};
    QTest::mouseClick(BotonGrilla("&Eliminar"), Qt::LeftButton);
    EXPECT_TRUE(FilasTitulos().empty());
    EXPECT_EQ(interaccion->messageTexts(), (QStringList{"¿Está seguro que desea eliminar el registro seleccionado?",
                                                        "¿Está seguro que desea eliminar el registro seleccionado?"}));
    EXPECT_EQ(interaccion->messages[0].caption, "Confirmación");

    // Over an empty table: the click is told, nothing is asked or opened.
    QTest::mouseClick(BotonGrilla("&Eliminar"), Qt::LeftButton);
    QTest::mouseClick(BotonGrilla("&Modificar"), Qt::LeftButton);
    EXPECT_EQ(interaccion->messages.size(), 2u);
    // Four clicks in all: the two deletes that were asked about, plus these two over the empty
    // table.
    EXPECT_EQ(clicks.size(), 4u);
    EXPECT_TRUE(resultados.empty());
}

TEST_F(PuntosModales, VentanasAnidadasInformanElPuntoPrincipal)
{
    Abrir();
    int principalDentro = -1;
    // The inner step is queued inside the outer one, just before the outer window's own Agregar
    // blocks in a second nested loop.
    EnLaVentana([&](TfrmPuntoModal& exterior) {
        EnLaVentana([&](TfrmPuntoModal& interior) {
            EXPECT_EQ(interior.windowTitle(), "Agregar título de posgrado");
            // Inside the inner window PuntoPrincipalModal is 1, the outer window's point.
            principalDentro = PuntoPrincipalModal;
            Escribir(Cuadro(interior, "título"), "Doctorado");
            QTest::mouseClick(interior.BotonAceptar(), Qt::LeftButton);
        });
        QTest::mouseClick(Boton(*exterior.Vista().PanelCompuesto(), "&Agregar"), Qt::LeftButton);
        // After the inner window closes, the main presenter's modal presenter is still the outer
        // window's, which itself has none.
        EXPECT_EQ(f.Presentador().PresentadorModal(), &exterior.Presentador());
        EXPECT_EQ(exterior.Presentador().PresentadorModal(), nullptr);
        exterior.close();
    });
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);

    EXPECT_EQ(principalDentro, 1);
    ASSERT_EQ(resultados.size(), 2u);
    // Results arrive innermost first: the inner add (point 2, principal 1) accepted, then the
    // outer one (point 1, principal 0) cancelled by close.
    EXPECT_EQ(resultados[0].Punto, 2);
    EXPECT_EQ(resultados[0].PuntoPrincipal, 1);
    EXPECT_EQ(resultados[0].Resultado, 1);
    EXPECT_EQ(resultados[1].Punto, 1);
    EXPECT_EQ(resultados[1].PuntoPrincipal, 0);
    EXPECT_EQ(resultados[1].Resultado, 2);
    // The inner window's clicks reach the outer view's handler.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 41}, {1, 40}}));
    // The postgraduate row is stored in the same Titulos file; idTiposTitulo <> 1 picks it out,
    // and it survives the outer window being closed.
    const auto posgrado = LeerTabla(f.Carpeta(), "Titulos", "SELECT Titulo FROM Titulos WHERE idTiposTitulo <> 1");
    ASSERT_EQ(posgrado.size(), 1u);
    EXPECT_EQ(posgrado[0][0], "Doctorado");
    // The whole table holds only that row, so the cancelled outer add left nothing behind.
    EXPECT_TRUE(FilasTitulos().size() == 1u);
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, ElTamanoSigueAlContenidoYALaPantalla)
{
    Abrir();
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    struct Caso {
        int punto;
        bool ampliado;
    };
    // The cases are point 2 at normal size, point 3 (taller than the screen) and point 2 enlarged.
    for (const Caso caso : {Caso{2, false}, Caso{3, false}, Caso{2, true}}) {
        QSize tamano;
        int anchoContenido = 0, fondo = 0;
        EnLaVentana([&](TfrmPuntoModal& v) {
            tamano = v.size();
            QWidget* contenido = v.Vista().PanelCompuesto();
            // Content height is the lowest bottom edge among the direct containers, and content
            // width is taken from the first one.
            for (TPanelContenedor* c : contenido->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
                fondo = std::max(fondo, c->geometry().bottom() + 1);
                if (anchoContenido == 0)
                    anchoContenido = c->width();
            }
            v.close();
        });
        // The fifth argument asks for the enlarged size; the step closes each window so the call
        // can return.
        f.Presentador().AbrirPuntoModal(caso.punto, nullptr, 0, false, caso.ampliado, false, false);
        if (caso.ampliado) {
            // Enlarged width is the screen width divided by 1.3 and rounded: a 1920-pixel screen
            // gives 1477.
            EXPECT_EQ(tamano.width(), qRound(pantalla.width() / 1.3));
        } else if (caso.punto == 3) {
            // When the content is too tall, the height stops 80 pixels short of the screen and the
            // width gains 16 more than content plus 20.
            EXPECT_EQ(tamano.height(), pantalla.height() - 80);
            EXPECT_EQ(tamano.width(), anchoContenido + 20 + 16);
        } else {
            // Otherwise the window fits its content: width is content + 20, and height is lowest
            // bottom + 20 + kAltoPanel − 10.
            EXPECT_EQ(tamano, QSize(anchoContenido + 20, fondo + 20 + TfrmPuntoModal::kAltoPanel - 10));
        }
    }
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, UnAbortoSilenciosoAlIniciarNoAbreNadaNiAvisa)
{
    Abrir();
    // ESilentAbort thrown while the modal window starts: no window, message, result or row
    // follows.
    f.Vista().Notificaciones().AlIniciarModal = [](int) { throw ESilentAbort(); };
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);
    EXPECT_TRUE(interaccion->messages.empty());
    EXPECT_TRUE(resultados.empty());
    EXPECT_TRUE(Titulos().isEmpty());
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, UnaFallaAlMostrarDeshaceLaFilaYLaTransaccion)
{
    Abrir(true, true);
    // A failure while showing, with a transaction open, gives one Error message and undoes both
    // the appended row and the transaction.
    f.Vista().Notificaciones().AlMostrarModal = [](int) { throw std::runtime_error("falla"); };
    QTest::mouseClick(BotonGrilla("&Agregar"), Qt::LeftButton);
    EXPECT_EQ(interaccion->messageTexts(), QStringList{"La operación no pudo ser finalizada."});
    EXPECT_EQ(interaccion->messages[0].caption, "Error");
    EXPECT_TRUE(FilasTitulos().empty());
    EXPECT_TRUE(Titulos().isEmpty());
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, UnaFallaAlConstruirSeInformaConSuCodigo)
{
    Abrir();
    try {
        // Only points 0 to 4 exist, so opening point 99 throws EEDFError with code 5390 and the
        // method's name as its Informacion.
        f.Presentador().AbrirPuntoModal(99, nullptr, 0, false, false, false, false);
        ADD_FAILURE() << "sin error";
    } catch (const EEDFError& error) {
        EXPECT_EQ(error.Codigo, 5390);
        EXPECT_EQ(error.mensaje(), "Ocurrió un error general en el punto actual. Si el problema persiste, "
                                   "contáctese con el administrador.");
        EXPECT_EQ(error.Informacion, "edfClasses.TComponentePresentadorMVP.AbrirPuntoModal");
    }
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, UnaVistaDeshabilitadaNoAbrePuntos)
{
    Abrir();
    f.Presentador().Deshabilitar();
    // A disabled presenter returns false without opening or reporting anything.
    EXPECT_FALSE(f.Presentador().AbrirPuntoModal(1, nullptr, 1, true, false, false, false));
    EXPECT_TRUE(resultados.empty());
}

TEST_F(PuntosModales, EnSoloLecturaSeVeLaFilaActualConSoloCerrar)
{
    Abrir();
    // In read-only mode the grid offers a "&Ver formulario de la fila actual" button.
    f.Vista().SetSoloLectura(true);
    QPushButton* ver = BotonGrilla("&Ver formulario de la fila actual");
    ASSERT_NE(ver, nullptr);
    QTest::mouseClick(ver, Qt::LeftButton);  // empty table: nothing opens
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(resultados.empty());

    AgregarFila("Ingeniería");
    QString titulo;
    QStringList botones;
    bool cuadroSoloLectura = false;
    // The window shows the current row with a read-only edit and only a Cerrar button. Closing it
    // gives a result with no data source and leaves the dataset out of edit mode.
    EnLaVentana([&](TfrmPuntoModal& v) {
        titulo = v.windowTitle();
        for (QPushButton* b : v.findChildren<QPushButton*>())
            if (b->parentWidget()->objectName() == u"PanelBotones")
                botones << b->text();
        cuadroSoloLectura = Cuadro(v, "título")->isReadOnly();
        CapturaVentana(v, "modal_solo_lectura");
        QTest::mouseClick(v.BotonCancelar(), Qt::LeftButton);
    });
    QTest::mouseClick(ver, Qt::LeftButton);
    EXPECT_EQ(titulo, "Ver formulario de título de grado");
    EXPECT_EQ(botones, QStringList{"&Cerrar"});
    EXPECT_TRUE(cuadroSoloLectura);
    ASSERT_EQ(resultados.size(), 1u);
    EXPECT_EQ(resultados[0].OrigenDatos, nullptr);
    EXPECT_FALSE(Titulos().isEditing());
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, EnElAnalisisLaVentanaSeImprimeEnUnPdf)
{
    // The PDF route is checked only when no printer is installed.
    if (printing::hasPrinters())
        GTEST_SKIP() << "hay una impresora instalada";
    Abrir();
    const QString pdf = QDir(f.Carpeta()).absoluteFilePath("../punto.pdf");
    // The scripted file dialog answers with this path, one level above the record folder and still
    // inside the temporary directory.
    interaccion->fileAnswers = {pdf};
    // Analysis mode, for this scope, adds the print button to the modal window.
    TModoAnalisisTemporal analisis(true);
    EnLaVentana([](TfrmPuntoModal& v) {
        ASSERT_NE(v.BotonImprimir(), nullptr);
        EXPECT_EQ(v.BotonImprimir()->text(), "&Imprimir");
        QTest::mouseClick(v.BotonImprimir(), Qt::LeftButton);
    });
    // Printing ends the window and the call returns false; exactly one file dialog was asked for,
    // with a pdf suffix.
    EXPECT_FALSE(f.Presentador().AbrirPuntoModal(2, nullptr, 0, false, false, false, false));
    ASSERT_EQ(interaccion->dialogs.size(), 1u);
    EXPECT_EQ(interaccion->dialogs[0].defaultSuffix, "pdf");
    QFile archivo(pdf);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The output must start with the PDF header.
    EXPECT_TRUE(archivo.read(5) == "%PDF-");
    EsperarTodoLiberado();
}

// The installed definition over a blank record: a degree added through its
// modal point, and a post whose activities are added inside its window and
// dropped with it.
class FichaInstaladaModal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loads the installed definition from the source tree instead of writing one.
        f.Presentador().AbrirDefinicion(QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf"));
        f.Presentador().AbrirPunto(-1, -1);
    }
    ScopedScriptedInteraction interaccion;
    Formulario f{true, QSize(1000, 800)};
};

TEST_F(FichaInstaladaModal, UnTituloDeGradoSeAgregaDesdeSuPunto)
{
    const QStringList tablas{"ndsTitulosGrado"};
    EnLaVentana([](TfrmPuntoModal& v) {
        EXPECT_EQ(v.windowTitle(), "Agregar título de grado");
        CapturaVentana(v, "modal_agregar_titulo_de_grado");
        Escribir(Cuadro(v, "título"), "Licenciatura en Letras");
        QLineEdit* anio = Cuadro(v, "año de obtención");
        anio->selectAll();
        Escribir(anio, "1998");
        QTest::mouseClick(v.BotonAceptar(), Qt::LeftButton);
    });
    // Point 10 is opened with ndsTitulosGrado as its table list; accepting makes the call return
    // true.
    EXPECT_TRUE(f.Presentador().AbrirPuntoModal(10, &tablas, 1, true, false, false, false));
    const auto filas = LeerTabla(f.Carpeta(), "Titulos", "SELECT Titulo, AnioObtencion, idTiposTitulo FROM Titulos");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Licenciatura en Letras");
    EXPECT_EQ(filas[0][1].toString(), "1998");
    // The row is stored with idTiposTitulo 1, the value the postgraduate query in the
    // nested-window test excludes.
    EXPECT_EQ(filas[0][2].toLongLong(), 1LL);
    EXPECT_TRUE(interaccion->messages.empty()) << interaccion->messageTexts().join('\n').toStdString();
}

TEST_F(FichaInstaladaModal, UnCargoCanceladoSeLlevaSusActividades)
{
    const QStringList tablas{"ndsCargosDocentesActual", "ndsCargosDocentesActividadesGrado",
                             "ndsCargosDocentesActividadesPosgrado"};
    int principalDentro = -1;
    EnLaVentana([&](TfrmPuntoModal& cargo) {
        CapturaVentana(cargo, "modal_cargo_docente_actual");
        EnLaVentana([&](TfrmPuntoModal& actividad) {
            principalDentro = PuntoPrincipalModal;
            CapturaVentana(actividad, "modal_actividad_de_grado");
            QTest::mouseClick(actividad.BotonAceptar(), Qt::LeftButton);
        });
        QTest::mouseClick(Boton(*cargo.Vista().PanelCompuesto(), "&Agregar"), Qt::LeftButton);
        interaccion->messageAnswers = {MessageButton::Yes};
        QTest::mouseClick(cargo.BotonCancelar(), Qt::LeftButton);
    });
    // The activity window accepts, then the post window is cancelled with Yes. The call returns
    // false, and both the post and its activity are gone from the files and the dataset.
    EXPECT_FALSE(f.Presentador().AbrirPuntoModal(14, &tablas, 1, true, false, true, true));
    // Inside the activity window, the principal modal point was 14, the post's point.
    EXPECT_EQ(principalDentro, 14);
    EXPECT_TRUE(LeerTabla(f.Carpeta(), "CargosDocentes", "SELECT * FROM CargosDocentes").empty());
    EXPECT_TRUE(LeerTabla(f.Carpeta(), "CargosActividadesGrado", "SELECT * FROM CargosActividadesGrado").empty());
    EXPECT_TRUE(f.Modulo()->fuenteDatos("ndsCargosDocentesActual").dataset()->isEmpty());
    EXPECT_EQ(PuntoPrincipalModal, 0);
}

TEST_F(PuntosModales, LaSeleccionSinOtroAsignaLaFilaElegida)
{
    Abrir();
    AgregarFila("Ingeniería");
    MemDataset& instituciones = *f.Modulo()->fuenteDatos("ndsInstitucionesUniversitarias").dataset();
    EnLaVentana([&](TfrmPuntoModal& v) {
        EXPECT_EQ(v.windowTitle(), "Seleccionar institución universitaria");
        EXPECT_EQ(v.CasillaOtro(), nullptr);
        // While the selection window is open, the current button is the selection box itself.
        EXPECT_EQ(f.Presentador().BotonActual(), f.PorNombre("institución"));
        instituciones.first();
        QTest::mouseClick(v.BotonAceptar(), Qt::LeftButton);
    });
    auto* cuadro = qobject_cast<QLineEdit*>(f.PorNombre("institución"));
    ASSERT_NE(cuadro, nullptr);
    // Triggering the box's first action opens point 4 modally.
    cuadro->actions().first()->trigger();

    const auto filas = LeerTabla(f.Carpeta(), "Titulos", "SELECT idInstitucionesUniversitarias FROM Titulos");
    ASSERT_EQ(filas.size(), 1u);
    // The chosen row's id goes to idInstitucionesUniversitarias, and its name, from CampoAsignar,
    // goes into the box.
    EXPECT_EQ(filas[0][0].toLongLong(), 1LL);
    EXPECT_EQ(cuadro->text(), "Universidad del Norte");
    // The click is reported with point 4 and event 50, and the result has no data source.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{4, 50}}));
    ASSERT_EQ(resultados.size(), 1u);
    EXPECT_EQ(resultados[0].Punto, 4);
    EXPECT_EQ(resultados[0].OrigenDatos, nullptr);
    EsperarTodoLiberado();
}

TEST_F(PuntosModales, LaSeleccionConOtroGuardaElTextoPropio)
{
    Abrir(false, false, "OtraInstitucion");
    AgregarFila("Ingeniería");
    MemDataset& instituciones = *f.Modulo()->fuenteDatos("ndsInstitucionesUniversitarias").dataset();
    EnLaVentana([&](TfrmPuntoModal& v) {
        ASSERT_NE(v.CasillaOtro(), nullptr);
        EXPECT_FALSE(v.CasillaOtro()->isChecked());
        EXPECT_FALSE(v.EditOtro()->isEnabled());
        // Clicked 6 pixels from the checkbox's left edge, at mid-height.
        QTest::mouseClick(v.CasillaOtro(), Qt::LeftButton, {}, QPoint(6, v.CasillaOtro()->height() / 2));
        EXPECT_TRUE(v.EditOtro()->isEnabled());
        EXPECT_TRUE(v.CasillaOtro()->font().bold());
        // Checking enables the own-text edit, bolds the checkbox, disables the list and moves it
        // to the row with id 1000.
        EXPECT_FALSE(v.Vista().PanelCompuesto()->isEnabled());
        EXPECT_EQ(instituciones.fieldByName("idInstitucionesUniversitarias").asInteger(), 1000);
        Escribir(v.EditOtro(), "Instituto Balseiro");
        CapturaVentana(v, "modal_seleccion_con_otro");
        QTest::mouseClick(v.BotonAceptar(), Qt::LeftButton);
    });
    auto* cuadro = qobject_cast<QLineEdit*>(f.PorNombre("institución"));
    cuadro->actions().first()->trigger();

    const auto filas =
        LeerTabla(f.Carpeta(), "Titulos", "SELECT idInstitucionesUniversitarias, OtraInstitucion FROM Titulos");
    ASSERT_EQ(filas.size(), 1u);
    // Saved with id 1000 and the typed text, which the box then shows.
    EXPECT_EQ(filas[0][0].toLongLong(), 1000LL);
    EXPECT_EQ(filas[0][1], "Instituto Balseiro");
    EXPECT_EQ(cuadro->text(), "Instituto Balseiro");

    // Opened again: the box is checked with the text; unchecking gives it up.
    EnLaVentana([&](TfrmPuntoModal& v) {
        EXPECT_TRUE(v.CasillaOtro()->isChecked());
        EXPECT_EQ(v.EditOtro()->text(), "Instituto Balseiro");
        // Unchecking moves the list back to its first row, so accepting stores id 1 and clears
        // OtraInstitucion to NULL.
        QTest::mouseClick(v.CasillaOtro(), Qt::LeftButton, {}, QPoint(6, v.CasillaOtro()->height() / 2));
        EXPECT_EQ(instituciones.recNo(), 0);
        QTest::mouseClick(v.BotonAceptar(), Qt::LeftButton);
    });
    cuadro->actions().first()->trigger();
    const auto despues =
        LeerTabla(f.Carpeta(), "Titulos", "SELECT idInstitucionesUniversitarias, OtraInstitucion FROM Titulos");
    EXPECT_EQ(despues[0][0].toLongLong(), 1LL);
    EXPECT_TRUE(despues[0][1].isNull());
    EXPECT_EQ(cuadro->text(), "Universidad del Norte");
    EsperarTodoLiberado();
}

TEST_F(FichaInstaladaModal, EnSoloLecturaUnTituloSeVeSinPoderCambiarlo)
{
    MemDataset& titulos = *f.Modulo()->fuenteDatos("ndsTitulosGrado").dataset();
    titulos.append();
    titulos.setValue("Titulo", "Licenciatura en Letras");
    titulos.post();
    f.Vista().SetSoloLectura(true);
    QPushButton* ver = nullptr;
    for (QPushButton* b : f.Vista().PanelCompuesto()->findChildren<QPushButton*>()) {
        // The view button is found by its item: a TBoton of type 1 whose first ABM table is
        // ndsTitulosGrado.
        auto* item = dynamic_cast<TBoton*>(ItemDeControl(b));
        if (item && item->BotonTipo() == 1 && item->TablaABM().Textos().value(0) == "ndsTitulosGrado")
            ver = b;
    }
    ASSERT_NE(ver, nullptr);
    EXPECT_EQ(ver->text(), "&Ver formulario de la fila actual");
    QString titulo, texto;
    EnLaVentana([&](TfrmPuntoModal& v) {
        titulo = v.windowTitle();
        texto = Cuadro(v, "título")->text();
        EXPECT_TRUE(Cuadro(v, "título")->isReadOnly());
        // There is no accept button in read-only mode, and Esc closes without any message.
        EXPECT_EQ(v.BotonAceptar(), nullptr);
        CapturaVentana(v, "modal_ver_titulo_de_grado");
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    QTest::mouseClick(ver, Qt::LeftButton);
    EXPECT_EQ(titulo, "Ver formulario de título de grado");
    EXPECT_EQ(texto, "Licenciatura en Letras");
    EXPECT_TRUE(interaccion->messages.empty());
    // Scrolls the button into view before taking the whole-window picture.
    f.Vista().ContenedorDesplazable()->ensureWidgetVisible(ver);
    f.Captura("ficha_solo_lectura");
}

TEST_F(PuntosModales, SinListaDeTablasElHijoEditaComoElFormulario)
{
    Abrir();
    bool sinTablas = false, sinEdicion = true;
    QStringList botones;
    EnLaVentana([&](TfrmPuntoModal& v) {
        // Point 2 opened with no table list: the child presenter reports SinTablas true, keeps
        // automatic editing and shows only Cerrar.
        sinTablas = v.Presentador().SinTablas();
        sinEdicion = v.Presentador().SinEdicionAutomatica();
        for (QPushButton* b : v.findChildren<QPushButton*>())
            if (b->parentWidget()->objectName() == u"PanelBotones")
                botones << b->text();
        EXPECT_EQ(v.windowTitle(), "Modificar título de posgrado");
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(f.Presentador().AbrirPuntoModal(2, nullptr, 0, false, false, false, false));
    EXPECT_TRUE(sinTablas);
    EXPECT_FALSE(sinEdicion);
    EXPECT_EQ(botones, QStringList{"&Cerrar"});

    const QStringList tablas{"ndsTitulosGrado"};
    EnLaVentana([&](TfrmPuntoModal& v) {
        sinTablas = v.Presentador().SinTablas();
        sinEdicion = v.Presentador().SinEdicionAutomatica();
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    // With a table list the flags flip: SinTablas is false and SinEdicionAutomatica is true.
    f.Presentador().AbrirPuntoModal(1, &tablas, 1, true, false, false, false);
    EXPECT_FALSE(sinTablas);
    EXPECT_TRUE(sinEdicion);
    EsperarTodoLiberado();
}
