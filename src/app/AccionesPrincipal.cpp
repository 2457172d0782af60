/*
 * Turns one static table of command definitions into the main window's QActions, menus and
 * toolbar, and later shows or hides them by record mode. The constructor first creates every
 * action from DefinicionesAcciones and stores it by name in acciones_. The menus and the toolbar
 * then only look those names up, so they must be built afterwards and every name they list must be
 * in the table. AplicarModo walks the same table again, so a row's TVisibilidadAccion is read both
 * when the action is created and at every mode change.
 */
#include "AccionesPrincipal.h"

#include "Recursos.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

using enum TVisibilidadAccion;

// Category captions that each table row stores and that crear copies into the action's "categoria"
// property.
QString archivo() { return QStringLiteral("Archivo"); }
QString edicion() { return QStringLiteral("Edición"); }
QString ver() { return QStringLiteral("Ver"); }
QString herramientas() { return QStringLiteral("Herramientas"); }
QString ayuda() { return QStringLiteral("Ayuda"); }

// The icon of the desktop's theme, or our own where the theme has none.
QIcon icono(const QString& nombre)
{
    // Maps freedesktop theme names to the base names of the program's own SVGs. It is built once,
    // on the first call.
    static const QHash<QString, QString> propios = {
        {QStringLiteral("document-new"), QStringLiteral("nueva")},
        {QStringLiteral("document-open"), QStringLiteral("abrir")},
        {QStringLiteral("document-export"), QStringLiteral("generar")},
        {QStringLiteral("document-save"), QStringLiteral("guardar")},
        {QStringLiteral("document-close"), QStringLiteral("cerrar")},
        {QStringLiteral("document-import"), QStringLiteral("importar")},
        {QStringLiteral("mail-send"), QStringLiteral("correo")},
        {QStringLiteral("document-print"), QStringLiteral("imprimir")},
        {QStringLiteral("application-exit"), QStringLiteral("salir")},
        {QStringLiteral("edit-undo"), QStringLiteral("deshacer")},
        {QStringLiteral("edit-cut"), QStringLiteral("cortar")},
        {QStringLiteral("edit-copy"), QStringLiteral("copiar")},
        {QStringLiteral("edit-paste"), QStringLiteral("pegar")},
        {QStringLiteral("edit-delete"), QStringLiteral("eliminar")},
        {QStringLiteral("edit-select-all"), QStringLiteral("seleccionar")},
        {QStringLiteral("view-list-tree"), QStringLiteral("explorador")},
        {QStringLiteral("view-restore"), QStringLiteral("barraestado")},
        {QStringLiteral("dialog-information"), QStringLiteral("requerida")},
        {QStringLiteral("format-font-size-more"), QStringLiteral("fuentemas")},
        {QStringLiteral("format-font-size-less"), QStringLiteral("fuentemenos")},
        {QStringLiteral("view-refresh"), QStringLiteral("convertir")},
        {QStringLiteral("package-x-generic"), QStringLiteral("comprimir")},
        {QStringLiteral("preferences-system"), QStringLiteral("opciones")},
        {QStringLiteral("help-contents"), QStringLiteral("contenidos")},
        {QStringLiteral("help-about"), QStringLiteral("acercade")},
    };
    // value gives an empty string for a name that is not in the map. The fallback is then a null
    // icon, so such an action shows the theme's icon or none.
    const QString propio = propios.value(nombre);
    const QIcon reserva =
        propio.isEmpty() ? QIcon() : Recursos::Icono(QStringLiteral(":/quillane/comandos/%1.svg").arg(propio));
    // Example: "document-new" gets the fallback ":/quillane/comandos/nueva.svg". That fallback is
    // used only when the current theme has no "document-new".
    return QIcon::fromTheme(nombre, reserva);
}

}  // namespace

QString SugerenciaCorta(const QString& sugerencia)
{
    // Returns the text before the first bar: "Abrir ficha|Permite abrir..." gives "Abrir ficha". A
    // hint with no bar comes back whole.
    return sugerencia.section(QLatin1Char('|'), 0, 0);
}

QString SugerenciaLarga(const QString& sugerencia)
{
    // Returns everything after the first bar, later bars included. A hint with no bar gives an
    // empty text, and one that starts with "|" (as the menus' hints do) gives all of it except
    // that bar.
    return sugerencia.section(QLatin1Char('|'), 1);
}

const std::vector<TDefinicionAccion>& DefinicionesAcciones()
{
    // Built once on the first call and kept for the program's life, in the order the menus follow.
    // actGenerar and actGuardar share Ctrl+G; they belong to opposite modes, so after AplicarModo
    // only one of them is visible.
    static const std::vector<TDefinicionAccion> acciones = {
        {"actNuevaBlanco", "&Nueva", archivo(), QKeySequence("Ctrl+N"), ModoSistema,
         "Nueva ficha en blanco|Crea una nueva ficha en blanco para comenzar el llenado.", false, "document-new"},
        {"actAbrir", "&Abrir", archivo(), QKeySequence("Ctrl+A"), Siempre,
         "Abrir ficha|Permite abrir una ficha guardada anteriormente con esta aplicación.", false, "document-open"},
        {"actGenerar", "&Generar ficha", archivo(), QKeySequence("Ctrl+G"), ModoSistema,
         "Generar ficha|Genera la ficha en un archivo de Quillane.", false, "document-export"},
        {"actGuardar", "&Guardar", archivo(), QKeySequence("Ctrl+G"), ModoGenerada,
         "Guardar|Guarda los cambios realizados en la ficha actual.", false, "document-save"},
        {"actCerrar", "&Cerrar", archivo(), {}, ModoGenerada, "Cerrar|Cierra la ficha abierta actualmente.", false,
         "document-close"},
        {"actImportarFichaGenerada", "&Ficha generada...", archivo(), {}, ModoSistema,
         "Importar ficha generada|Importa una ficha generada previamente en la ficha del sistema.", false,
         "document-import"},
        {"actEnviarCorreo", "Enviar por c&orreo electrónico", archivo(), {}, Siempre,
         "Enviar por correo electrónico|Genera la ficha actual y prepara un mensaje de correo para enviarla.", false,
         "mail-send"},
        {"actImprimirFicha", "&Imprimir ficha...", archivo(), QKeySequence("Ctrl+P"), Siempre,
         "Imprimir ficha|Imprime la ficha completa, o la guarda como documento PDF.", false, "document-print"},
        {"actSalir", "&Salir", archivo(), QKeySequence("Alt+F4"), Siempre,
         "Salir|Cierra esta ventana y sale de la aplicación.", false, "application-exit"},
        {"actDeshacer", "&Deshacer", edicion(), QKeySequence("Ctrl+Z"), Siempre,
         "Deshacer|Deshace la última operación de edición realizada.", false, "edit-undo"},
        {"actCortar", "&Cortar", edicion(), QKeySequence("Ctrl+X"), Siempre, "Cortar|Corta la selección actual.", false,
         "edit-cut"},
        {"actCopiar", "C&opiar", edicion(), QKeySequence("Ctrl+C"), Siempre,
         "Copiar|Copia la selección actual al portapapeles.", false, "edit-copy"},
        {"actPegar", "&Pegar", edicion(), QKeySequence("Ctrl+V"), Siempre,
         "Pegar|Pega el contenido del portapapeles en la posición del cursor.", false, "edit-paste"},
        {"actEliminar", "&Eliminar", edicion(), QKeySequence(Qt::Key_Delete), Siempre,
         "Eliminar|Elimina el contenido de la selección actual.", false, "edit-delete"},
        {"actSeleccionarTodo", "&Seleccionar todo", edicion(), QKeySequence("Ctrl+E"), Siempre,
         "Seleccionar todo|Selecciona todo el contenido del cuadro de edición actual.", false, "edit-select-all"},
        {"actArbol", "&Explorador", ver(), QKeySequence("F11"), Siempre,
         "Ver explorador|Permite mostrar el explorador de puntos y subpuntos.", true, "view-list-tree"},
        {"actBarraEstado", "&Barra de estado", ver(), {}, Siempre,
         "Ver barra de estado|Permite mostrar la barra de estado inferior.", true, "view-restore"},
        {"actInformacionRequerida", "&Información requerida", ver(), {}, Siempre,
         "Ver información requerida|Permite resaltar la información requerida que no haya sido completada.", true,
         "dialog-information"},
        {"actAumentarFuente", "&Aumentar fuente", ver(), {}, Siempre,
         "Aumentar fuente|Aumenta en dos puntos el tamaño de fuente actual del formulario.", false,
         "format-font-size-more"},
        {"actReducirFuente", "&Reducir fuente", ver(), {}, Siempre,
         "Reducir fuente|Reduce en dos puntos el tamaño de fuente actual del formulario.", false,
         "format-font-size-less"},
        {"actConvertirFichaTDB", "&Convertir al nuevo formato...", herramientas(), {}, Siempre,
         "Convertir al nuevo formato|Permite convertir una Quillane en formato 2002 al nuevo formato 2006.", false,
         "view-refresh"},
        {"actComprimirFicha", "&Comprimir y optimizar...", herramientas(), {}, Siempre,
         "Comprimir y optimizar|Permite comprimir y optimizar una Quillane para reducir su tamaño y acelerar la "
         "carga.",
         false, "package-x-generic"},
        {"actOpciones", "&Opciones...", herramientas(), {}, Siempre,
         "Opciones|Permite configurar varios aspectos de esta aplicación.", false, "preferences-system"},
        {"actContenidos", "&Contenidos", ayuda(), QKeySequence("F1"), ConAyuda,
         "Contenidos|Muestra los contenidos de la ayuda del sistema.", false, "help-contents"},
        {"actAcercaDe", "&Acerca de...", ayuda(), {}, Siempre,
         "Acerca de|Muestra un cuadro de diálogo con información acerca de esta aplicación.", false, "help-about"},
    };
    return acciones;
}

// The window is this object's parent, so this object is destroyed with it. The actions are made
// first because construirMenus and construirBarra find them by name in acciones_.
TAccionesPrincipal::TAccionesPrincipal(QMainWindow& ventana) : QObject(&ventana), ventana_(ventana)
{
    // QHash::insert replaces an entry with the same key, so each nombre in the table must be
    // unique. Otherwise the earlier action could no longer be reached through acciones_.
    for (const TDefinicionAccion& definicion : DefinicionesAcciones())
        acciones_.insert(definicion.nombre, crear(definicion));
    construirMenus(*ventana.menuBar());
    construirBarra();
}

QAction* TAccionesPrincipal::crear(const TDefinicionAccion& definicion)
{
    auto* accion = new QAction(definicion.titulo, &ventana_);
    accion->setObjectName(definicion.nombre);
    // Holds the menu caption; for example, actCortar gets "Edición".
    accion->setProperty("categoria", definicion.categoria);
    accion->setShortcut(definicion.atajo);
    accion->setToolTip(SugerenciaCorta(definicion.sugerencia));
    accion->setStatusTip(SugerenciaLarga(definicion.sugerencia));
    accion->setIcon(icono(definicion.icono));
    accion->setCheckable(definicion.marcable);
    // The explorer and the status bar start shown; the required information
    // starts unpainted.
    accion->setChecked(definicion.marcable && definicion.nombre != QLatin1String("actInformacionRequerida"));
    // Only Nunca hides an action here. Rows bound to a mode or to the help file start visible
    // until AplicarModo runs.
    accion->setVisible(definicion.visible != Nunca);
    ventana_.addAction(accion);
    return accion;
}

// Adds the named actions to the menu in list order, with "-" standing for a separator.
// acciones_.value returns nullptr for a name not in the table, so every name listed must match a
// row's nombre.
void TAccionesPrincipal::agregar(QMenu& menu, const QStringList& elementos)
{
    for (const QString& elemento : elementos) {
        if (elemento == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(acciones_.value(elemento));
    }
}

// Menus appear on the bar in the order they are added here: Archivo, Edición, Ver, Utilidades,
// Herramientas and "?".
void TAccionesPrincipal::construirMenus(QMenuBar& barra)
{
    barra.setObjectName(QStringLiteral("mnuPrincipal"));
    barra.setAccessibleName(QStringLiteral("Menú principal"));
    // Each menu hint starts with "|", so its short part is empty. Only the long part is used, as
    // the status tip of the menu's title.
    auto menu = [&barra](const char* nombre, const QString& titulo, const QString& sugerencia) {
        QMenu* nuevo = barra.addMenu(titulo);
        nuevo->setObjectName(QString::fromLatin1(nombre));
        nuevo->menuAction()->setStatusTip(SugerenciaLarga(sugerencia));
        return nuevo;
    };
    QMenu* mnuArchivo = menu("mnuArchivo", "&Archivo", "|Contiene comandos generales de archivo.");
    agregar(*mnuArchivo, {"actNuevaBlanco", "actAbrir", "-", "actGenerar", "actGuardar", "-", "actCerrar", "-"});
    // Archivo is filled in two calls around this submenu, so Importar sits after the separator
    // that follows actCerrar and before actEnviarCorreo.
    menuImportar_ = mnuArchivo->addMenu(QStringLiteral("&Importar"));
    menuImportar_->setObjectName(QStringLiteral("mnuImportar"));
    // menuImportar_ is kept so that AplicarModo can hide the whole submenu, not just its one
    // action, outside system mode.
    agregar(*menuImportar_, {"actImportarFichaGenerada"});
    agregar(*mnuArchivo, {"actEnviarCorreo", "-", "actImprimirFicha", "-", "actSalir"});
    agregar(*menu("mnuEdicion", "&Edición", "|Contiene opciones de edición y de copiado."),
            {"actDeshacer", "-", "actCortar", "actCopiar", "actPegar", "-", "actEliminar", "-", "actSeleccionarTodo"});
    agregar(*menu("mnuVer", "&Ver", "|Contiene opciones de visualización."),
            {"actArbol", "actBarraEstado", "-", "actInformacionRequerida", "-", "actAumentarFuente",
             "actReducirFuente"});
    agregar(*menu("mnuUtilidades", "&Utilidades", "|Contiene utilidades para optimizar y convertir fichas."),
            {"actConvertirFichaTDB", "actComprimirFicha"});
    agregar(*menu("mnuHerramientas", "&Herramientas", "|Contiene opciones de configuración de esta aplicación."),
            {"actOpciones"});
    agregar(*menu("mnuAyuda", "&?", "|Contiene información acerca de esta aplicación."),
            {"actContenidos", "-", "actAcercaDe"});
}

void TAccionesPrincipal::construirBarra()
{
    // Lists the same commands as the menus, in the same order, with the Importar submenu's action
    // placed inline. agregar only accepts a QMenu, so the separator rule is repeated here for the
    // toolbar.
    barra_ = ventana_.addToolBar(QStringLiteral("Estándar"));
    barra_->setObjectName(QStringLiteral("tbEstandar"));
    barra_->setMovable(false);
    // Icons are drawn at 20 by 20 pixels, whatever sizes the theme provides.
    barra_->setIconSize(QSize(20, 20));
    const QStringList elementos = {
        "actNuevaBlanco", "actAbrir", "-", "actGenerar", "actGuardar", "-", "actCerrar", "-",
        "actImportarFichaGenerada", "actEnviarCorreo", "actImprimirFicha", "-", "actSalir", "-", "actDeshacer", "-", "actCortar",
        "actCopiar", "actPegar", "-", "actEliminar", "-", "actSeleccionarTodo", "-", "actArbol", "actBarraEstado", "-",
        "actInformacionRequerida", "-", "actAumentarFuente", "actReducirFuente", "-", "actConvertirFichaTDB",
        "actComprimirFicha", "-", "actOpciones", "-", "actContenidos", "actAcercaDe"};
    for (const QString& elemento : elementos) {
        if (elemento == QLatin1String("-"))
            barra_->addSeparator();
        else
            barra_->addAction(acciones_.value(elemento));
    }
}

void TAccionesPrincipal::AplicarModo(TModoFicha modo, bool hayAyuda)
{
    QMenuBar* barra = ventana_.menuBar();
    // Updates stay off until every visibility change is made, so the menu bar repaints once
    // instead of once per action.
    barra->setUpdatesEnabled(false);
    const bool sistema = modo == TModoFicha::Sistema;
    // Walks the table rather than the hash, so each defined action is visited exactly once.
    for (const TDefinicionAccion& definicion : DefinicionesAcciones()) {
        QAction* accion = acciones_.value(definicion.nombre);
        switch (definicion.visible) {
        case ModoSistema: accion->setVisible(sistema); break;
        case ModoGenerada: accion->setVisible(!sistema); break;
        case ConAyuda: accion->setVisible(hayAyuda); break;
        // Siempre and Nunca actions keep the visibility that crear gave them.
        case Siempre:
        case Nunca: break;
        }
    }
    // Follows actImportarFichaGenerada, the submenu's only action, which is also ModoSistema. The
    // Importar entry is therefore hidden together with it.
    menuImportar_->menuAction()->setVisible(sistema);
    barra->setUpdatesEnabled(true);
}
