// The builder, the manager and the look template: activation, groups, the
// active ficha, rebuilding over a reconnected record, restyling, the events.

#include "ModoAnalisis.h"
#include "RegistroPlantilla.h"
#include "TFichaEDF.h"
#include "TPanelContenedor.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "dmQuillane.h"
#include "errors.h"
#include "escena_componentes.h"
#include "ficha_prueba.h"
#include "formulario_prueba.h"
#include "data_source.h"
#include "mem_dataset.h"
#include "user_interaction.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Two visible points, "1" and "2", each with three titles from Titulos. Opening it therefore
// yields 2 points and 3 + 3 = 6 registered controls, the counts the tests below expect.
QStringList DefinicionSimple()
{
    return Definicion(PuntoCon("1", Titulos("Uno", 3)) + PuntoCon("2", Titulos("Dos", 3)));
}

// The teacher's surname and name, in one point.
QStringList DefinicionDocente()
{
    // Both items read the ndsDocentes table. The tests find the surname's edit by the name
    // "Apellido" and expect the first teacher's value in it.
    const QString d = QStringLiteral("ndsDocentes");
    return Definicion(PuntoCon("1", Item(1, {{"Tabla", d}, {"Campo", "Apellido"}, {"Descripcion", "Apellido"}}) +
                                        Item(1, {{"Tabla", d}, {"Campo", "Nombre"}, {"Descripcion", "Nombre"}})));
}

// findChildren searches recursively, so edits nested anywhere under the composed panel are found.
// The first one whose accessible name matches is returned, and nullptr when none does, which is
// why callers assert on the result before using it.
QLineEdit* EditPorNombre(TVistaFormulario& vista, const QString& nombre)
{
    for (auto* edit : vista.PanelCompuesto()->findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == nombre)
            return edit;
    }
    return nullptr;
}

}  // namespace

// A builder given only a bare file name and no parent is activated. The file is looked up in the
// program folder and the view lands on the window that owns the builder.
TEST(Edificador, ActivarConArchivoRelativoCargaElDelProgramaYLoPoneEnLaVentana)
{
    Escena e;
    e.Escribir(DefinicionSimple());
    // No parent of its own: the view goes on the window that owns it.
    auto* suelto = new TEdificador(&e.ventana);
    suelto->SetArchivo(QStringLiteral("Prueba.edf"));
    // Records Archivo() at the moment AlActivar fires. Seeing the bare name here shows the event
    // comes before the name is resolved to a full path.
    QStringList archivoAlActivar;
    int mostrado = 0;
    suelto->AlActivar = [&](QObject* sender) {
        EXPECT_EQ(sender, suelto);
        archivoAlActivar << suelto->Archivo();
    };
    // Counts AlMostrar calls. The test expects none, since visibility never changes.
    suelto->AlMostrar = [&](QObject*) { ++mostrado; };
    suelto->SetActivo(true);

    EXPECT_EQ(archivoAlActivar, QStringList{"Prueba.edf"});  // raised before the activation
    // The resolved name is the program folder followed by the bare name.
    EXPECT_EQ(suelto->Archivo(), e.Programa() + "Prueba.edf");
    EXPECT_EQ(suelto->Vista().Formulario(), &e.ventana);
    EXPECT_EQ(suelto->Presentador().CantidadPuntos(), 2);
    EXPECT_EQ(suelto->Presentador().Ficha().Titulo(), "Prueba");

    // The same values again do nothing, not even an event.
    suelto->SetActivo(true);
    suelto->SetVisible(true);
    // Passing back the already resolved name counts as no change.
    suelto->SetArchivo(suelto->Archivo());
    suelto->SetPariente(nullptr);
    // 0 is the border and point this builder already has, so neither setter counts as a change.
    suelto->SetGrosorBorde(0);
    suelto->SetPunto(0);
    // Only the first SetActivo(true) raised AlActivar.
    EXPECT_EQ(archivoAlActivar.size(), 1);
    EXPECT_EQ(mostrado, 0);

    // Deactivating takes the view off the window.
    suelto->SetActivo(false);
    EXPECT_EQ(suelto->Vista().Formulario(), nullptr);
    delete suelto;
}

// Building the scene's components clears the global analysis flag. All four components report the
// same version text.
TEST(Edificador, CrearloApagaElModoAnalisisYTodosDanLaMismaVersion)
{
    // Set before the scene, so it is the components' construction that clears it.
    ModoAnalisis = true;
    Escena e;
    EXPECT_FALSE(ModoAnalisis);
    const QString version = QStringLiteral("2.7 (Requeridos)");
    EXPECT_EQ(e.edificador->AVersion(), version);
    EXPECT_EQ(e.administrador->AVersion(), version);
    EXPECT_EQ(e.plantilla->AVersion(), version);
    EXPECT_EQ(e.arbol->AVersion(), version);
    // Writing it is accepted and changes nothing.
    for (QObject* componente : std::initializer_list<QObject*>{e.edificador, e.administrador, e.plantilla, e.arbol}) {
        // setProperty returning true shows AVersion is a declared, writable property. Reading it
        // back shows the write is ignored.
        EXPECT_TRUE(componente->setProperty("AVersion", "9.9"));
        EXPECT_EQ(componente->property("AVersion").toString(), version);
    }
    EXPECT_EQ(e.edificador->Categoria(), "Fichas");
    EXPECT_TRUE(e.edificador->Visible());
    // -1 while no group has been opened.
    EXPECT_EQ(e.administrador->FichaActiva(), -1);
}

// Opening group 0 builds every point of the ficha, not only the first, and raises the point event
// before the index event.
TEST(Administrador, AbrirGrupoConstruyeLaFichaEnteraYAvisaEnOrden)
{
    Escena e;
    QStringList avisos;
    e.administrador->AlAbrirCerrarPunto = [&](int punto, bool abrir) {
        // abrir is formatted as 1 or 0.
        avisos << QStringLiteral("AbrirCerrar(%1,%2)").arg(punto).arg(abrir);
    };
    e.administrador->AlCambiarIndice = [&](QObject*) { avisos << "CambiarIndice"; };
    std::vector<TAbrirOperacion> estados;
    e.administrador->AlMostrarEstado = [&](int, TAbrirOperacion o) { estados.push_back(o); };
    e.Abrir(DefinicionSimple());

    // Point 0 is reported open before the index change is announced.
    EXPECT_EQ(avisos, (QStringList{"AbrirCerrar(0,1)", "CambiarIndice"}));
    EXPECT_EQ(e.administrador->FichaActiva(), 0);
    EXPECT_EQ(e.administrador->EdificadorActivo(), e.edificador);
    EXPECT_EQ(e.edificador->Vista().Formulario(), e.area);
    // 6 = the three titles of each of the two points of DefinicionSimple.
    EXPECT_EQ(e.edificador->Vista().ControlesRegistrados().Cantidad(), 6);
    // The final panel fills the whole area the builder is parented to.
    EXPECT_EQ(e.edificador->Vista().PanelFinal()->geometry(), e.area->rect());
    // The window was locked while the group opened; nothing stays dark.
    EXPECT_TRUE(e.edificador->Vista().PanelFinal()->updatesEnabled());
    EXPECT_TRUE(e.arbol->updatesEnabled());
    // The number of status reports raised while opening is pinned, not their values.
    EXPECT_EQ(estados.size(), 7u);
    // The builder's presenter gets the same module list the manager holds.
    EXPECT_EQ(e.edificador->Presentador().Modulos(), e.administrador->Modulos());
    // Past the end of the group: builder 0.
    EXPECT_EQ(e.administrador->Edificador(5), e.edificador);

    // The open group again: nothing at all.
    avisos.clear();
    e.administrador->AbrirGrupo(0);
    EXPECT_TRUE(avisos.isEmpty());
    // Out of range, or a builder whose file is gone: nothing either.
    e.administrador->ActivarFicha(1);
    e.administrador->ActivarFicha(-1);
    // Deactivated first, so that ActivarFicha(0) would have to read the file again. With the file
    // removed, nothing is raised.
    e.edificador->SetActivo(false);
    QFile::remove(e.edificador->Archivo());
    e.administrador->ActivarFicha(0);
    EXPECT_TRUE(avisos.isEmpty());
}

// Opening a group with no builders shows one error message and then throws ESilentAbort. The group
// number is still recorded and the window's updates are turned back on despite the throw.
TEST(Administrador, UnGrupoSinEdificadoresSeAvisaYTerminaEnSilencio)
{
    // Collects the message boxes raised in this scope, so their text, caption and icon can be
    // checked instead of being shown.
    ScopedScriptedInteraction interaccion;
    Escena e;
    // The scene's only builder is in group 0, so group 3 is empty.
    EXPECT_THROW(e.administrador->AbrirGrupo(3), ESilentAbort);
    ASSERT_EQ(interaccion->messages.size(), 1u);
    EXPECT_EQ(interaccion->messages[0].text, "No existen edificadores en el grupo que está intentando abrir.");
    EXPECT_EQ(interaccion->messages[0].caption, "Error");
    EXPECT_EQ(interaccion->messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(e.administrador->GrupoAbierto(), 3);
    EXPECT_EQ(e.administrador->CantidadEdificadores(), 0);
    EXPECT_EQ(e.administrador->EdificadorActivo(), nullptr);
    // The window lock taken while opening is released on the abort path too.
    EXPECT_TRUE(e.ventana.updatesEnabled());
}

// With two builders in one group, only the active one is placed on the area, keeps its controls
// and has the button handler hooked.
TEST(Administrador, CambiarDeFichaMuestraSoloLaActivaYEnganchaSusBotones)
{
    Escena e;
    // A second definition with a single point "Otra" of two titles, written beside Prueba.edf.
    e.Escribir(Definicion(PuntoCon("Otra", Titulos("Otra", 2))), QStringLiteral("Otra.edf"));
    // Given no group, this builder joins group 0 with the scene's builder, as the count of 2 below
    // shows.
    auto* segundo = new TEdificador(&e.ventana);
    segundo->SetPariente(e.area);
    segundo->SetArchivo(QStringLiteral("Otra.edf"));
    e.Abrir(DefinicionSimple());
    ASSERT_EQ(e.administrador->CantidadEdificadores(), 2);
    // The tree shows the first ficha's point 0, with its one further point as a child.
    EXPECT_EQ(e.arbol->topLevelItem(0)->childCount(), 1);
    EXPECT_TRUE(e.edificador->Vista().Notificaciones().AlClickBoton);
    EXPECT_FALSE(segundo->Vista().Notificaciones().AlClickBoton);
    EXPECT_EQ(segundo->Vista().Formulario(), nullptr);

    QStringList avisos;
    e.administrador->AlAbrirCerrarPunto = [&](int punto, bool abrir) {
        avisos << QStringLiteral("%1,%2").arg(punto).arg(abrir);
    };
    e.administrador->SetFichaActiva(1);
    // The old ficha's close (0,0) is raised before the new one's open (1,1).
    EXPECT_EQ(avisos, (QStringList{"0,0", "1,1"}));
    EXPECT_EQ(e.administrador->EdificadorActivo(), segundo);
    EXPECT_EQ(segundo->Vista().Formulario(), e.area);
    EXPECT_EQ(segundo->Vista().ControlesRegistrados().Cantidad(), 2);
    EXPECT_EQ(e.edificador->Vista().Formulario(), nullptr);
    // Switching away unregisters every control of the old ficha and unhooks its button handler.
    EXPECT_EQ(e.edificador->Vista().ControlesRegistrados().Cantidad(), 0);
    EXPECT_FALSE(e.edificador->Vista().Notificaciones().AlClickBoton);
    EXPECT_TRUE(segundo->Vista().Notificaciones().AlClickBoton);
    // The tree follows: the other ficha has no point past point 0.
    ASSERT_EQ(e.arbol->topLevelItemCount(), 1);
    EXPECT_EQ(e.arbol->topLevelItem(0)->childCount(), 0);
}

// After the active builder is deactivated and the data module is moved to another record, Reabrir
// builds the form again over the new data.
TEST(Administrador, ReabrirTrasDesactivarActivoReconstruyeSobreLaFichaReconectada)
{
    // Escena(true) creates and connects a record whose first teacher's surname is "Pérez".
    Escena e(true);
    e.Abrir(DefinicionDocente());
    // A QPointer turns null when the edit is destroyed, which is checked after deactivating.
    QPointer<QLineEdit> apellido = EditPorNombre(e.edificador->Vista(), "Apellido");
    ASSERT_TRUE(apellido);
    EXPECT_EQ(apellido->text(), "Pérez");

    // Another record goes in underneath, as generation or conversion does.
    e.administrador->DesactivarActivo();
    EXPECT_FALSE(e.edificador->Activo());
    EXPECT_EQ(e.edificador->Vista().Formulario(), nullptr);
    // Deactivating destroyed the form's controls, not just hid them.
    EXPECT_TRUE(apellido.isNull());
    const QString otra = e.Programa() + "otra";
    // A fresh record in another folder, with teacher 1's surname changed directly through its own
    // connection. That connection is closed before the module connects to the folder.
    ficha_prueba::crear(otra);
    {
        NxDatabase db;
        db.setFolder(otra);
        db.connect();
        db.execute("UPDATE Docentes SET Apellido = 'Gómez' WHERE idDocentes = 1");
        db.disconnect();
    }
    // The module is moved while the builder is inactive and has no controls bound to its queries.
    e.Modulo()->CerrarConsultas();
    e.Modulo()->Desconectar();
    e.Modulo()->Conectar(otra);
    e.Modulo()->AbrirConsultas();
    e.administrador->Reabrir();
    // Lets events posted during the reopening be delivered before the checks.
    QApplication::processEvents();

    EXPECT_TRUE(e.edificador->Activo());
    EXPECT_EQ(e.edificador->Vista().Formulario(), e.area);
    QLineEdit* nuevo = EditPorNombre(e.edificador->Vista(), "Apellido");
    ASSERT_TRUE(nuevo);
    // The rebuilt edit shows the new record's value, so it is bound to the reconnected data.
    EXPECT_EQ(nuevo->text(), "Gómez");
    // The scroll container is no longer marked busy once reopening has finished.
    EXPECT_FALSE(e.edificador->Vista().ContenedorDesplazable()->Ocupado());
}

// Changes to the look template restyle the existing controls in place, and the global template
// record follows each change.
TEST(Plantilla, CambiarLaFuenteReestilaSinReconstruir)
{
    Escena e(true);
    EXPECT_TRUE(RegistroPlantilla.Activa);
    e.Abrir(DefinicionDocente());
    TVistaFormulario& vista = e.edificador->Vista();
    // A snapshot of every widget under the panel. A destroyed widget would turn its QPointer null
    // and a new one would add an entry, so equal lists mean nothing was rebuilt.
    QList<QPointer<QWidget>> antes;
    for (QWidget* w : vista.PanelCompuesto()->findChildren<QWidget*>())
        antes << w;
    QLineEdit* apellido = EditPorNombre(vista, "Apellido");
    ASSERT_TRUE(apellido);
    const int altoAntes = apellido->height();

    // The new size reaches both the global record and the edit's font.
    e.plantilla->FuenteGeneral().SetSize(14);
    EXPECT_EQ(RegistroPlantilla.FuenteSize, 14);
    EXPECT_EQ(apellido->font().pointSize(), 14);
    EXPECT_GT(apellido->height(), altoAntes);  // re-laid out for the bigger font
    QList<QPointer<QWidget>> despues;
    for (QWidget* w : vista.PanelCompuesto()->findChildren<QWidget*>())
        despues << w;
    EXPECT_EQ(despues, antes);  // the same controls, none rebuilt

    e.plantilla->FuenteGeneral().SetNombre("Courier New");
    EXPECT_EQ(RegistroPlantilla.FuenteNombre, "Courier New");
    // Drawn in the template's font: the family itself where the system has
    // it, the one Qt draws it in otherwise.
    EXPECT_EQ(QFontInfo(apellido->font()).family(), QFontInfo(QFont("Courier New")).family());
    // In $BBGGRR the middle byte is green, so 0x00FF00 is RGB(0, 255, 0).
    e.plantilla->SetColorFondo(0x00FF00);  // $BBGGRR: green
    EXPECT_EQ(RegistroPlantilla.ColorFondo, 0x00FF00);
    EXPECT_EQ(vista.ContenedorDesplazable()->palette().color(QPalette::Window), QColor(0, 255, 0));
    // The form has no memo, so only the record is checked. The surname edit is still the same
    // object after the change.
    e.plantilla->Memo().SetAlto(60);
    EXPECT_EQ(RegistroPlantilla.AltoMemo, 60);
    EXPECT_EQ(EditPorNombre(vista, "Apellido"), apellido);
}

// Handlers set on the builder receive the calls its view, a nested modal view and the presenter
// make, in the order they are made.
TEST(Edificador, LosEventosDeUnaVentanaModalAnidadaLleganASusManejadores)
{
    Escena e;
    e.Abrir(DefinicionSimple());
    QStringList recibidos;
    TEdificador& b = *e.edificador;
    // The sets and message are references into the caller's variables. Here the fifth argument, d1
    // below, receives 2.
    b.AlPreDesactivar = [&](QObject*, int id, TIDs&, TIDs&, TIDs& desactivar, TIDs&, QString& mensaje, bool&, bool&,
                            bool&) {
        desactivar.Incluir(2);
        mensaje = "¿Continuar?";
        recibidos << QStringLiteral("PreDesactivar %1").arg(id);
    };
    b.AlDesactivarControles = [&](QObject*, int id) { recibidos << QStringLiteral("DesactivarControles %1").arg(id); };
    b.AlCambiarOpcion = [&](RadioGroup*, int id, int anterior) {
        recibidos << QStringLiteral("CambiarOpcion %1 %2").arg(id).arg(anterior);
    };
    b.AlCambiarCasilla = [&](QObject*, int id) { recibidos << QStringLiteral("CambiarCasilla %1").arg(id); };
    b.AlResultadoModal = [&](TOperacionModal& o) {
        recibidos << QStringLiteral("ResultadoModal %1 %2 %3").arg(o.Punto).arg(o.PuntoPrincipal).arg(o.Resultado);
    };
    b.AlIniciarModal = [&](int punto) { recibidos << QStringLiteral("IniciarModal %1").arg(punto); };
    b.AlMostrarModal = [&](int punto) { recibidos << QStringLiteral("MostrarModal %1").arg(punto); };
    b.AlClickBoton = [&](int punto, int id) { recibidos << QStringLiteral("ClickBoton %1 %2").arg(punto).arg(id); };
    e.administrador->AlModificar = [&](QObject*) { recibidos << "Modificar"; };
    e.administrador->AlMostrarRequerido = [&](int p, int s, int id, const QString& m) {
        recibidos << QStringLiteral("MostrarRequerido %1 %2 %3 %4").arg(p).arg(s).arg(id).arg(m);
    };

    // A modal window's view takes the principal view's button and opening
    // handlers; option groups and check boxes of any nested window report
    // to the principal view, and the result of the nested window too.
    TNotificacionesVista& principal = b.Vista().Notificaciones();
    QWidget ventanaModal;
    // A view on a plain window, belonging to no builder. It only reaches the builder through the
    // two handlers it is handed.
    TVistaFormulario anidada(&ventanaModal);
    anidada.Notificaciones().AlClickBoton = principal.AlClickBoton;
    anidada.Notificaciones().AlIniciarModal = principal.AlIniciarModal;
    anidada.Notificaciones().AlIniciarModal(24);
    principal.AlMostrarModal(24);
    TIDs o1, o2, d1, d2;
    QString mensaje;
    bool mostrar = false, borrar = false, transaccion = false;
    // Arguments map in order onto the handler's parameters, so d1 is the set the handler named
    // desactivar.
    principal.AlPreDesactivar(nullptr, 3, o1, o2, d1, d2, mensaje, mostrar, borrar, transaccion);
    principal.AlDesactivarControles(nullptr, 3);
    principal.AlCambiarOpcion(nullptr, 3, 1);
    principal.AlCambiarCasilla(nullptr, 5);
    anidada.Notificaciones().AlClickBoton(24, 11);
    principal.AlModificar(nullptr);
    // Punto 25, PuntoPrincipal 24, Resultado 1, matching "ResultadoModal 25 24 1" below.
    TOperacionModal operacion{25, 24, 1, nullptr};
    principal.AlResultadoModal(operacion);
    // The presenter's required-field report reaches the manager's AlMostrarRequerido handler
    // unchanged.
    e.edificador->Presentador().AlMostrarRequerido()(25, -1, 7, "Debe especificar el apellido.");

    EXPECT_EQ(recibidos, (QStringList{"IniciarModal 24", "MostrarModal 24", "PreDesactivar 3", "DesactivarControles 3",
                                      "CambiarOpcion 3 1", "CambiarCasilla 5", "ClickBoton 24 11", "Modificar",
                                      "ResultadoModal 25 24 1",
                                      "MostrarRequerido 25 -1 7 Debe especificar el apellido."}));
    EXPECT_TRUE(d1.Contiene(2));  // the handler's sets and message go back to the view
    EXPECT_EQ(mensaje, "¿Continuar?");

    // A handler that refuses the modal point stops it with the silent abort.
    b.AlIniciarModal = [](int) { throw ESilentAbort(); };
    EXPECT_THROW(anidada.Notificaciones().AlIniciarModal(24), ESilentAbort);
}

// AlMostrarOcultarPuntos is asked for each point and subpoint, and its answer overrides the file's
// Visible.
TEST(Edificador, AlMostrarOcultarPuntosDecidePuntosYSubpuntos)
{
    Escena e;
    QStringList preguntas;
    // mostrar arrives holding the file's setting. The handler only changes it in two cases.
    e.edificador->AlMostrarOcultarPuntos = [&](int punto, int subPunto, bool& mostrar) {
        preguntas << QStringLiteral("%1,%2").arg(punto).arg(subPunto);
        if (punto == 2 && subPunto == -1)
            mostrar = false;
        if (punto == 1 && subPunto == 0)
            mostrar = true;  // shown although the file hides it
    };
    // Both subpoints sit inside point 1: "Sub" hidden by the file and "Sub2" shown.
    const QStringList subPuntos = PuntoCon("Sub", Titulos("Sub", 1), false) + PuntoCon("Sub2", Titulos("Sub2", 1));
    e.Abrir(Definicion(PuntoCon("0", Titulos("Cero", 1)) + PuntoCon("1", Titulos("Uno", 1), true, subPuntos) +
                       PuntoCon("2", Titulos("Dos", 1), true, PuntoCon("2.1", Titulos("Dos uno", 1))) +
                       PuntoCon("3", Titulos("Tres", 1))));
    // Asked on activation and again as the point's items are read.
    const QStringList unaVez{"0,-1", "1,-1", "1,0", "1,1", "2,-1", "3,-1"};
    EXPECT_EQ(preguntas, unaVez + unaVez);
    TComponentePresentadorMVP& p = e.edificador->Presentador();
    EXPECT_FALSE(p.Punto(2)->Visible());
    EXPECT_TRUE(p.Punto(1)->SubPunto(0)->Visible());
    // The hidden point has no controls on the form.
    EXPECT_EQ(e.edificador->Vista().ControlesRegistrados().Buscar(QString::number(p.Punto(2)->Inicio() + 1)), nullptr);
    EXPECT_NE(e.edificador->Vista().ControlesRegistrados().Buscar(QString::number(p.Punto(3)->Inicio() + 1)), nullptr);
}

// The shown name is the file's last component, then the data source in parentheses, with fixed
// words for an empty file or data source.
TEST(FichaEDF, SeMuestraConElNombreDelArchivoYSuOrigenDeDatos)
{
    struct Caso {
        QString archivo, dataSource, esperado;
    };
    // A backslash path is split like a slash path.
    const Caso casos[] = {
        {"/opt/Quillane/Quillane.edf", "", "Quillane.edf (Sin DataSource)"},
        {"C:\\Archivos de programa\\Quillane\\Quillane.edf", "ndsDocentes", "Quillane.edf (ndsDocentes)"},
        {"", "", "Sin archivo (Sin DataSource)"},
        {"Quillane.edf", "ndsDocentes", "Quillane.edf (ndsDocentes)"},
    };
    TFichasEDF fichas;
    for (const Caso& caso : casos) {
        TFichaEDF& ficha = fichas.Agregar();
        ficha.SetArchivo(caso.archivo);
        ficha.SetDataSource(caso.dataSource);
        EXPECT_EQ(ficha.NombreMostrado(), caso.esperado);
    }
    // Asignar brings over all four fichas with their file and data source.
    TFichasEDF copia(nullptr);
    copia.Asignar(fichas);
    ASSERT_EQ(copia.Cantidad(), 4);
    EXPECT_EQ(copia[1].DataSource(), "ndsDocentes");
    EXPECT_EQ(copia[1].Archivo(), fichas[1].Archivo());
}

// The view is disabled while its data source's dataset has no rows and follows row changes without
// being reopened.
TEST(Edificador, ElFormularioSeHabilitaMientrasSuOrigenDeDatosTieneFilas)
{
    // A bare QObject serves as the data module. The builder finds the DataSource under it by the
    // object name "ndsPrueba".
    QObject modulo;
    MemDataset datos;
    datos.addField("Nombre", FieldType::Text, 20);
    datos.open();
    auto* origen = new DataSource(&modulo);
    origen->setObjectName("ndsPrueba");
    origen->setDataset(&datos);

    Escena e;
    e.administrador->AsignarModulos({&modulo});
    e.edificador->SetDataSource("ndsPrueba");
    e.Abrir(DefinicionSimple());
    TVistaFormulario& vista = e.edificador->Vista();
    EXPECT_TRUE(vista.Deshabilitado());  // no rows

    // Appending and posting one row enables the form. Deleting it brings the count back to zero
    // and disables it again.
    datos.append();
    datos.setValue("Nombre", "una");
    datos.post();
    EXPECT_FALSE(vista.Deshabilitado());
    datos.deleteRecord();
    EXPECT_TRUE(vista.Deshabilitado());
}
