// The pages of the conversion wizard: their texts, choices, grids and
// buttons. The page logic lives in frmAsistenteConvertirFicha.cpp.
#include "PaginasAsistente.h"

#include "FControlador.h"
#include "ModeloConsulta.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "frmRevisar.h"
#include "user_interaction.h"

#include <QButtonGroup>
#include <QEvent>
#include <QStackedWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Text colour of rows whose review mark is not set.
const QColor kSinRevisar(228, 52, 52);
// Text colour of rows whose review mark is set.
const QColor kRevisado(66, 165, 37);

// Paints every cell of a post grid by its row's review mark.
class TDelegadoRevision : public QStyledItemDelegate {
public:
    TDelegadoRevision(TModeloConsulta& modelo, QObject* parent) : QStyledItemDelegate(parent), modelo_(modelo) {}

protected:
    // Each cell of a row gets the same colour, chosen from the row's REVISADO value, whatever the
    // column.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem propia = opcion;
        const bool revisado = modelo_.valor(indice.row(), QStringLiteral("REVISADO")).toBool();
        const QColor color = revisado ? kRevisado : kSinRevisar;
        if (opcion.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
            // Selected: the mark's colour behind the highlight text.
            pintor->fillRect(opcion.rect, color);
            // Clearing the selected and focus states stops the base paint from drawing its own
            // highlight over the filled colour.
            propia.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            propia.palette.setColor(QPalette::Text, opcion.palette.color(QPalette::HighlightedText));
        } else {
            propia.palette.setColor(QPalette::Text, color);
        }
        QStyledItemDelegate::paint(pintor, propia, indice);
    }

private:
    TModeloConsulta& modelo_;
};

// While a grid has the focus its page's button is the default one.
class TBotonPorDefecto : public QObject {
public:
    // The filter is parented to the grid, so it is deleted with it.
    TBotonPorDefecto(QTableView* grilla, QPushButton* boton) : QObject(grilla), boton_(boton)
    {
        grilla->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            boton_->setDefault(true);
        else if (evento->type() == QEvent::FocusOut)
            boton_->setDefault(false);
        // Returning false lets the grid still receive its focus events.
        return false;
    }

private:
    QPushButton* boton_;
};

QLabel* texto(const QString& contenido, QWidget* padre)
{
    auto* etiqueta = new QLabel(contenido, padre);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

// The titles hold accented characters, so they are decoded as UTF-8. The alignment keeps its left,
// vertically centred default.
TColumnaModelo col(const char* titulo, const char* campo)
{
    return {QString::fromUtf8(titulo), QString::fromUtf8(campo)};
}

// Shared by the current-posts review panel and the grid on the linking page, so both show the same
// columns.
const std::vector<TColumnaModelo> kColumnasActual = {
    col("Institución", "Institucion"), col("Facultad/Unidad académica", "Facultad"),
    col("Departamento", "Departamento"), col("Cátedra", "Catedra"), col("Cargo", "Cargo"),
    col("Cant. de semanas por año", "CantSemanasAnuales"), col("Ded. en hs. reloj semanales", "HsRelojSemanales"),
    col("Situación", "Situacion"), col("Área de desempeño", "AreaDesempenio")};

std::vector<TColumnaModelo> conMarca(std::vector<TColumnaModelo> columnas)
{
    // The mark column takes index 0 with an empty title. grilla fixes column 0 at 20 pixels when
    // marks are on, so this must stay first.
    columnas.insert(columnas.begin(), TColumnaModelo{QString(), QStringLiteral("REVISADO"), Qt::AlignCenter});
    return columnas;
}

}  // namespace

// Shared by the review pages whose grids show marks. The projects page uses its own text without
// the tick sentence.
const QString TConstructorPaginas::kTextoRevision = QStringLiteral(
    "Por favor revise la información contenida en cada uno de los siguientes cuadros. Las filas que hayan sido "
    "revisadas serán marcadas con un tilde. Cuando haya finalizado, presione Siguiente para continuar.");

TConstructorPaginas::TConstructorPaginas(TfrmAsistenteConvertirFicha& asistente) : a_(asistente) {}

// capa is an out parameter: it receives the new page's layout, and the caller adds widgets to it
// until the next page is made.
QWidget* TConstructorPaginas::pagina(QVBoxLayout*& capa)
{
    // Pages go to the stack in the order they are built: the page order.
    auto* widget = new QWidget(a_.paginas_);
    capa = new QVBoxLayout(widget);
    a_.paginas_->addWidget(widget);
    return widget;
}

QTableView* TConstructorPaginas::grilla(QWidget* padre, const QString& fuente, std::vector<TColumnaModelo> columnas,
                                        bool marcas)
{
    // The model is parented to the grid's parent widget and reads from the module's data source of
    // that name.
    auto* modelo = new TModeloConsulta(a_.modulo_.fuenteDatos(fuente), std::move(columnas), padre);
    auto* vista = new QTableView(padre);
    // The name's first three characters are dropped, so "ndsProyectosInvestigacion" gives
    // "grdProyectosInvestigacion".
    vista->setObjectName(QStringLiteral("grd") + fuente.mid(3));
    vista->setAccessibleName(fuente.mid(3));
    vista->setModel(modelo);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited here; changes happen through the dialogs.
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setShowGrid(false);
    vista->setStyleSheet(QStringLiteral("QTableView::item { border-bottom: 1px solid palette(mid); }"));
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setDefaultSectionSize(120);
    // Long captions are cut at their end, never in the middle of the column.
    vista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    vista->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    vista->setWordWrap(false);
    if (marcas) {
        vista->setItemDelegate(new TDelegadoRevision(*modelo, vista));
        // Column 0 is the mark column prepended by conMarca, kept narrow and fixed.
        vista->setColumnWidth(0, 20);
        vista->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    }
    // The grid and the query's current row move together.
    QObject::connect(vista->selectionModel(), &QItemSelectionModel::currentRowChanged, vista,
                     [modelo](const QModelIndex& actual) {
                         // The row comparison stops a loop: moveTo makes the model emit
                         // filaActualCambiada, whose handler sees the view already on that row and
                         // does nothing.
                         if (actual.isValid() && modelo->consulta() && modelo->consulta()->recNo() != actual.row())
                             modelo->consulta()->moveTo(actual.row());
                     });
    QObject::connect(modelo, &TModeloConsulta::filaActualCambiada, vista, [vista, modelo](int fila) {
        // A -1 (empty or inactive dataset) or an out-of-range row leaves the selection alone. The
        // same row is not re-selected either, which closes the loop with the handler above.
        if (fila >= 0 && fila < modelo->rowCount() && vista->currentIndex().row() != fila)
            vista->selectionModel()->setCurrentIndex(modelo->index(fila, 0), QItemSelectionModel::ClearAndSelect |
                                                                                  QItemSelectionModel::Rows);
    });
    return vista;
}

void TConstructorPaginas::panelRevision(QVBoxLayout* capa, int indice, const char* titulo, const char* fuente,
                                        std::vector<TColumnaModelo> columnas, std::function<void()> revisar)
{
    // fuente, for example "ndsCargosDocentesActual", gives "pnlCargosDocentesActual",
    // "btnRevisarCargosDocentesActual" and the query "nxqCargosDocentesActual".
    auto* caja = new QGroupBox(QString::fromUtf8(titulo), capa->parentWidget());
    caja->setObjectName(QStringLiteral("pnl") + QString::fromUtf8(fuente).mid(3));
    auto* interior = new QVBoxLayout(caja);
    QTableView* vista = grilla(caja, QString::fromUtf8(fuente), conMarca(std::move(columnas)), true);
    auto* boton = new QPushButton(QStringLiteral("&Revisar"), caja);
    boton->setObjectName(QStringLiteral("btnRevisar") + QString::fromUtf8(fuente).mid(3));
    // Without auto-default, the button becomes default only while its grid has focus, through
    // TBotonPorDefecto, so Enter in the grid opens the review.
    boton->setAutoDefault(false);
    new TBotonPorDefecto(vista, boton);
    TnxMemQuery& consulta = a_.modulo_.consulta(QStringLiteral("nxq") + QString::fromUtf8(fuente).mid(3));
    // The query is captured by reference, so it must stay alive as long as the button can be
    // clicked. An empty query opens no dialog.
    QObject::connect(boton, &QPushButton::clicked, &a_, [&consulta, revisar] {
        if (!consulta.isEmpty())
            revisar();
    });
    interior->addWidget(vista, 1);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(boton);
    interior->addLayout(fila);
    capa->addWidget(caja, 1);
    // indice picks the page's list. Each entry keeps the group box, the grid and the query behind
    // it.
    a_.panelesPorPagina_[std::size_t(indice)].push_back({caja, vista, &consulta});
}

// Pages are stacked in the order pagina is called: welcome, the two choice and progress pages, the
// success page, three review pages, then the pages added by the three helpers, then the closing
// page.
void TConstructorPaginas::construir()
{
    using A = TfrmAsistenteConvertirFicha;
    TdmQuillane& m = a_.modulo_;
    QWidget* padre = &a_;
    QVBoxLayout* capa = nullptr;

    // Welcome
    QWidget* bienvenida = pagina(capa);
    auto* imagen = new QLabel(QStringLiteral("Quillane 2006"), bienvenida);
    imagen->setObjectName(QStringLiteral("imgBienvenida"));
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setMinimumHeight(70);
    imagen->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, "
                                         "stop:1 #7fb2e5); color: white; font-size: 20pt; font-weight: bold;"));
    // Both welcome labels are created empty. Their text is set elsewhere through the wizard's
    // members.
    a_.tituloBienvenida_ = texto({}, bienvenida);
    a_.tituloBienvenida_->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    a_.textoBienvenida_ = texto({}, bienvenida);
    capa->addWidget(imagen);
    capa->addWidget(a_.tituloBienvenida_);
    capa->addWidget(a_.textoBienvenida_);
    capa->addStretch();
    capa->addWidget(texto(QStringLiteral("Haga clic en Siguiente para continuar."), bienvenida));

    // Pagina0Conv
    QWidget* p0 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("Se ha encontrado una Quillane que ha sido completada con una versión "
                                         "anterior del sistema.\n\nSi lo desea, puede convertir la ficha al nuevo "
                                         "formato para continuar trabajando con la misma, o ignorarla y crear una "
                                         "ficha en blanco."), p0));
    capa->addWidget(texto(QStringLiteral("El asistente convertirá automáticamente toda la información de la ficha "
                                         "anterior, y le permitirá ingresar los campos que han sido agregados o "
                                         "modificados en esta nueva versión."), p0));
    capa->addWidget(texto(QStringLiteral("El asistente guardará su ficha anterior dentro en una subcarpeta \"Ficha "
                                         "2002\" dentro de la carpeta de la aplicación para que pueda acceder a ella "
                                         "más adelante si lo necesita."), p0));
    // The link target is a placeholder. linkActivated shows a help popup next to the label instead
    // of following it.
    auto* masInformacion = new QLabel(QStringLiteral("<a href=\"#\">Más información</a>"), p0);
    masInformacion->setObjectName(QStringLiteral("lblMasInformacion"));
    masInformacion->setCursor(Qt::PointingHandCursor);
    QObject::connect(masInformacion, &QLabel::linkActivated, masInformacion, [masInformacion] {
        cfMostrarAyudaEmergente(
            QStringLiteral("Por ejemplo, si la carpeta de instalación de la aplicación es la carpeta por defecto, es "
                           "decir:\n\nC:\\Archivos de programa\\TRELUX\\Quillane\n\nLa ficha anterior será guardada "
                           "en la siguiente ubicación:\n\nC:\\Archivos de programa\\TRELUX\\Quillane\\Ficha 2002.\n\n"
                           "Dentro de esa carpeta podrá encontrar el archivo correspondiente."),
            masInformacion);
    });
    capa->addWidget(masInformacion);
    capa->addWidget(texto(QStringLiteral("¿Que operación desea realizar?"), p0));
    a_.rbConvertir_ = opcion(capa, QStringLiteral("rbConvertir"),
                             QStringLiteral("Convertir la ficha anterior al nuevo formato para trabajar con ella."));
    a_.rbNoConvertir_ = opcion(capa, QStringLiteral("rbNoConvertir"),
                               QStringLiteral("No convertir la ficha. Trabajaré con una nueva ficha en blanco."));
    // Makes the convert option the initial choice and keeps the chosen one bold.
    par(a_.rbConvertir_, a_.rbNoConvertir_);
    capa->addStretch();

    // Pagina1Conv
    QWidget* p1 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("El asistente está convirtiendo la información de la ficha anterior al nuevo "
                                         "formato.\n\nEsta operación puede demorar unos minutos. Se recomienda no "
                                         "iniciar otros programas hasta que la misma haya finalizado.\n\nPor favor "
                                         "espere unos instantes mientras la ficha es convertida..."), p1));
    a_.animacion_ = new QLabel(p1);
    a_.animacion_->setObjectName(QStringLiteral("aniCopia"));
    a_.animacion_->setAlignment(Qt::AlignCenter);
    a_.animacion_->setMinimumHeight(40);
    // The timer is owned by the wizard and only configured here. Frames advance every 150 ms once
    // something starts it.
    a_.relojAnimacion_ = new QTimer(&a_);
    a_.relojAnimacion_->setInterval(150);
    // paso lives in the mutable lambda, so it survives between ticks. It cycles 1..7 then 0, and
    // dots plus spaces always total 7. For example, paso 3 gives three dots, the arrow, then four
    // spaces, so the width stays constant.
    QObject::connect(a_.relojAnimacion_, &QTimer::timeout, a_.animacion_, [etiqueta = a_.animacion_, paso = 0]() mutable {
        paso = (paso + 1) % 8;
        etiqueta->setText(QStringLiteral("2002  ") + QString(paso, QChar(u'·')) + QStringLiteral("▶") +
                          QString(7 - paso, QChar(u' ')) + QStringLiteral("  2006"));
    });
    capa->addWidget(a_.animacion_);
    a_.progreso_ = new QProgressBar(p1);
    a_.progreso_->setObjectName(QStringLiteral("pbConversion"));
    // Progress is expressed as a percentage.
    a_.progreso_->setRange(0, 100);
    a_.estado_ = texto({}, p1);
    a_.estado_->setObjectName(QStringLiteral("lblEstado"));
    capa->addWidget(a_.progreso_);
    capa->addWidget(a_.estado_);
    capa->addStretch();

    // Pagina2Conv
    QWidget* p2 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("La información de la Quillane se ha convertido exitosamente."), p2));
    capa->addWidget(texto(QStringLiteral("A continuación le pediremos que dedique unos instantes para revisar los "
                                         "puntos del formulario que el asistente le irá mostrando, a fin de poder "
                                         "corregir la información que ha sido modificada, corregida o ampliada en esta "
                                         "nueva versión.\n\n\nAdemás, al finalizar el asistente, le presentaremos un "
                                         "resumen de la información que ha sido agregada a fin de tener una guía para "
                                         "poder completar la misma. El resumen podrá ser impreso para mayor "
                                         "comodidad."), p2));
    capa->addStretch();
    capa->addWidget(texto(QStringLiteral("Haga clic en Siguiente para continuar."), p2));

    // Review pages
    QWidget* r0 = pagina(capa);
    capa->addWidget(texto(kTextoRevision, r0));
    // Both panels on this page register under the same page constant, so that page's list holds
    // two entries.
    panelRevision(capa, A::Pagina0Rev, "Situación actual. Cargos que desempeña actualmente.", "ndsCargosDocentesActual",
                  kColumnasActual, [&m, padre] { AbrirDialogoRevision<TfrmRevisarCargosDocentesActual>(m, padre); });
    panelRevision(capa, A::Pagina0Rev, "Trayectoria. Cargos desempeñados en el pasado.", "ndsCargosDocentesPasado",
                  {col("Institución", "Institucion"), col("Facultad/Unidad académica", "Facultad"),
                   col("Departamento", "Departamento"), col("Cátedra", "Catedra"), col("Cargo", "Cargo"),
                   col("Situación", "Situacion"), col("Área de desempeño", "AreaDesempenio"),
                   col("Fecha de inicio", "FechaInicio"), col("Fecha de finalización", "FechaFinalizacion")},
                  [&m, padre] { AbrirDialogoRevision<TfrmRevisarCargosDocentesPasado>(m, padre); });

    QWidget* r1 = pagina(capa);
    capa->addWidget(texto(kTextoRevision, r1));
    panelRevision(capa, A::Pagina1Rev, "Experiencia en gestión académica.", "ndsCargosDocentesGestion",
                  {col("Institución", "Institucion"), col("Cargo/Función", "Cargo"),
                   col("Cant. de semanas al año", "CantSemanasAnuales"), col("Hs. reloj semanales", "HsRelojSemanales"),
                   col("Fecha de inicio", "FechaInicio"), col("Fecha de finalización", "FechaFinalizacion")},
                  [&m, padre] { AbrirDialogoRevision<TfrmRevisarCargosDocentesGestion>(m, padre); });

    QWidget* r2 = pagina(capa);
    capa->addWidget(texto(kTextoRevision, r2));
    panelRevision(capa, A::Pagina2Rev, "Desempeño no académico actual.", "ndsCargosDocentesNoAcademicoActual",
                  {col("Institución", "Institucion"), col("Cargo/Función", "Cargo"),
                   col("Cant. de semanas al año", "CantSemanasAnuales"), col("Hs. reloj semanales", "HsRelojSemanales"),
                   col("Fecha de inicio", "FechaInicio"), col("Área de desempeño", "AreaDesempenio")},
                  [&m, padre] { AbrirDialogoRevision<TfrmRevisarCargosDocentesNoAcademicoActual>(m, padre); });
    panelRevision(capa, A::Pagina2Rev, "Desempeño no académico pasado.", "ndsCargosDocentesNoAcademicoPasado",
                  {col("Institución", "Institucion"), col("Cargo/Función", "Cargo"), col("Fecha de inicio", "FechaInicio"),
                   col("Fecha de finalización", "FechaFinalizacion"), col("Área de desempeño", "AreaDesempenio")},
                  [&m, padre] { AbrirDialogoRevision<TfrmRevisarCargosDocentesNoAcademicoPasado>(m, padre); });

    // These helpers each call pagina, so their pages follow the third review page in this exact
    // order, before the closing page.
    construirProyectos();
    construirVinculacion();
    construirResumen();

    // The closing page is built last, so it is the final page of the stack.
    QWidget* fin = pagina(capa);
    auto* gracias = texto(QStringLiteral("Muchas gracias!"), fin);
    gracias->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    capa->addWidget(gracias);
    capa->addWidget(texto(QStringLiteral("El asistente ha finalizado. Ahora podrá comenzar a trabajar con la nueva "
                                         "versión de Quillane.\n\nAnte cualquier duda no se olvide de consultar la "
                                         "ayuda para mayor información. Si necesita contactarse con el soporte "
                                         "técnico, por favor escriba a soporte@trelux.com.ar\n\nTRELUX - Área de "
                                         "Sistemas"), fin));
    capa->addStretch();
    capa->addWidget(texto(QStringLiteral("Haga clic en Finalizar para comenzar a trabajar."), fin));

}

QRadioButton* TConstructorPaginas::opcion(QVBoxLayout* capa, const QString& nombre, const QString& titulo)
{
    auto* boton = new QRadioButton(titulo, capa->parentWidget());
    boton->setObjectName(nombre);
    capa->addWidget(boton);
    return boton;
}

// Two options: the first chosen when the window opens; the chosen one bold.
void TConstructorPaginas::par(QRadioButton* primera, QRadioButton* segunda)
{
    // The group is exclusive, so checking one option unchecks the other.
    auto* grupo = new QButtonGroup(primera->parentWidget());
    grupo->addButton(primera);
    grupo->addButton(segunda);
    const auto resaltar = [primera, segunda] {
        for (QRadioButton* b : {primera, segunda}) {
            QFont fuente = b->font();
            fuente.setBold(b->isChecked());
            b->setFont(fuente);
        }
    };
    // In an exclusive pair, any change also toggles the first button, so one connection re-bolds
    // both.
    QObject::connect(primera, &QRadioButton::toggled, primera, resaltar);
    primera->setChecked(true);
    // Called directly because setChecked emits toggled only when the state actually changes.
    resaltar();
}

void TConstructorPaginas::construirProyectos()
{
    using A = TfrmAsistenteConvertirFicha;
    TdmQuillane& m = a_.modulo_;
    QVBoxLayout* capa = nullptr;
    QWidget* r3 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("Por favor revise la información contenida en cada uno de los siguientes "
                                         "cuadros. Cuando haya finalizado, presione Siguiente para continuar."), r3));
    auto* caja = new QGroupBox(QStringLiteral("Proyectos de investigación."), r3);
    caja->setObjectName(QStringLiteral("pnlProyectosInvestigacion"));
    auto* interior = new QVBoxLayout(caja);
    interior->addWidget(texto(QStringLiteral("En esta nueva versión se podrán completar sólamente tres proyectos de "
                                             "investigación. Por favor conserve de la siguiente lista únicamente los "
                                             "tres proyectos más importantes (incluyendo un proyecto actual si lo "
                                             "hubiera)."), caja));
    // No marks here: the projects grid has no REVISADO column and uses the default delegate.
    QTableView* vista = grilla(caja, QStringLiteral("ndsProyectosInvestigacion"),
                               {col("Título del proyecto", "TituloProyecto"), col("Institución", "InstitucionSede"),
                                col("Institución financiadora y/o evaluadora", "InstitucionFinanciadora"),
                                col("Fecha de inicio", "FechaInicio"), col("Fecha de finalización", "FechaFinalizacion"),
                                col("Carácter de la participación", "CaracterParticipacion"),
                                col("Principales resultados", "Resultados")},
                               false);
    interior->addWidget(vista, 1);
    TnxMemQuery& proyectos = m.consulta(QStringLiteral("nxqProyectosInvestigacion"));
    auto* eliminar = new QPushButton(QStringLiteral("&Eliminar"), caja);
    eliminar->setObjectName(QStringLiteral("btnEliminarProyecto"));
    auto* ver = new QPushButton(QStringLiteral("&Ver información del proyecto"), caja);
    ver->setObjectName(QStringLiteral("btnVerProyecto"));
    for (QPushButton* b : {eliminar, ver})
        b->setAutoDefault(false);
    QObject::connect(eliminar, &QPushButton::clicked, &a_, [&proyectos] {
        if (proyectos.isEmpty())
            return;
        if (showMessage(QStringLiteral("¿Está seguro que desea eliminar el proyecto seleccionado?"),
                        QStringLiteral("Confirmación"), MessageIcon::Question,
                        MessageButton::Yes | MessageButton::No) == MessageButton::Yes)
            proyectos.deleteRecord();
    });
    QObject::connect(ver, &QPushButton::clicked, &a_, [&m, &proyectos, asistente = &a_] {
        if (!proyectos.isEmpty())
            AbrirDialogoRevision<TfrmRevisarProyectosInvestigacion>(m, asistente);
    });
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(eliminar);
    fila->addWidget(ver);
    interior->addLayout(fila);
    capa->addWidget(caja, 1);
    // The projects panel is the only entry for this page.
    a_.panelesPorPagina_[A::Pagina3Rev].push_back({caja, vista, &proyectos});
}

void TConstructorPaginas::construirVinculacion()
{
    TdmQuillane& m = a_.modulo_;
    QVBoxLayout* capa = nullptr;
    QWidget* r4 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("La siguiente información corresponde a los puntos de vinculación de la "
                                         "Quillane con la carrera de Posgrado que solicitó la acreditación en el "
                                         "momento de confeccionar la ficha.\n\nPor favor seleccione la opción deseada "
                                         "para vincular o ignorar la información."), r4));
    // Opens the previous linking data unconditionally, with no check for an empty query.
    auto* ver = new QPushButton(QStringLiteral("&Ver la información de vinculación de la ficha anterior"), r4);
    ver->setObjectName(QStringLiteral("btnVerVinculacion"));
    ver->setAutoDefault(false);
    QObject::connect(ver, &QPushButton::clicked, &a_,
                     [&m, asistente = &a_] { AbrirDialogoRevision<TfrmRevisarVinculacionPosgrado>(m, asistente); });
    auto* filaVer = new QHBoxLayout;
    filaVer->addWidget(ver);
    filaVer->addStretch();
    capa->addLayout(filaVer);
    capa->addWidget(texto(QStringLiteral("¿Que operación desea realizar?"), r4));
    a_.rbVincular_ = opcion(capa, QStringLiteral("rbVincular"),
                            QStringLiteral("Vincular la información al cargo actual correspondiente."));
    auto* explicaVincular = texto(QStringLiteral("Si ha ingresado un cargo académico actual que corresponda a la "
                                                 "información relativa a la carrera de Posgrado, seleccione esta "
                                                 "opción y el asistente le permitirá realizar la vinculación."), r4);
    explicaVincular->setContentsMargins(20, 0, 0, 0);
    capa->addWidget(explicaVincular);
    a_.rbDescartar_ = opcion(capa, QStringLiteral("rbDescartar"), QStringLiteral("Descartar la información de vinculación."));
    auto* explicaDescartar = texto(QStringLiteral("El asistente ignorará la información almacenada en la ficha "
                                                  "anterior y dejará el cuadro vacío para que luego complete a mano "
                                                  "la información correspondiente."), r4);
    explicaDescartar->setContentsMargins(20, 0, 0, 0);
    capa->addWidget(explicaDescartar);
    // Linking starts selected.
    par(a_.rbVincular_, a_.rbDescartar_);
    capa->addStretch();

    QWidget* r5 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("Seleccione el cargo académico actual que corresponda a la vinculación con la "
                                         "carrera de posgrado que solicitaba la acreditación al momento de "
                                         "confeccionar la ficha."), r5));
    auto* caja = new QGroupBox(QStringLiteral("Situación actual. Cargos que desempeña actualmente."), r5);
    auto* interior = new QVBoxLayout(caja);
    // A second model over the same data source as the first review panel. Both follow the same
    // current row.
    QTableView* vista = grilla(caja, QStringLiteral("ndsCargosDocentesActual"), kColumnasActual, false);
    // Renamed because grilla would give this grid the same name as the review panel's grid.
    vista->setObjectName(QStringLiteral("grdVincularCargo"));
    a_.panelesPorPagina_[TfrmAsistenteConvertirFicha::Pagina5Rev].push_back(
        {caja, vista, &m.consulta(QStringLiteral("nxqCargosDocentesActual"))});
    interior->addWidget(vista, 1);
    auto* verCargo = new QPushButton(QStringLiteral("&Ver información del cargo"), caja);
    verCargo->setObjectName(QStringLiteral("btnVerCargo"));
    a_.btnVincular_ = new QPushButton(QStringLiteral("&Vincular"), caja);
    a_.btnVincular_->setObjectName(QStringLiteral("btnVincular"));
    for (QPushButton* b : {verCargo, a_.btnVincular_})
        b->setAutoDefault(false);
    // While the cargo grid has focus, Enter triggers Vincular.
    new TBotonPorDefecto(vista, a_.btnVincular_);
    QObject::connect(verCargo, &QPushButton::clicked, &a_, [&m, asistente = &a_] {
        if (!m.consulta(QStringLiteral("nxqCargosDocentesActual")).isEmpty())
            AbrirDialogoRevision<TfrmRevisarCargosDocentesActualVinculacion>(m, asistente);
    });
    // The linking itself is done by the wizard's vincular.
    QObject::connect(a_.btnVincular_, &QPushButton::clicked, &a_, [asistente = &a_] { asistente->vincular(); });
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(verCargo);
    fila->addWidget(a_.btnVincular_);
    interior->addLayout(fila);
    capa->addWidget(caja, 1);
}

void TConstructorPaginas::construirResumen()
{
    QVBoxLayout* capa = nullptr;
    QWidget* r6 = pagina(capa);
    capa->addWidget(texto(QStringLiteral("A continuación presentamos un resumen con la información adicional que se ha "
                                         "incorporado a la ficha y que deberá completar para poder generarla. Si lo "
                                         "desea, puede imprimirla para mayor comodidad."), r6));
    auto* banda = new QLabel(QStringLiteral("Información adicional a revisar"), r6);
    banda->setStyleSheet(QStringLiteral("background: palette(dark); color: palette(bright-text); padding: 3px; "
                                        "font-weight: bold;"));
    capa->addWidget(banda);
    // Created empty and read-only. The summary text is filled in through the wizard's resumen_
    // member.
    a_.resumen_ = new QTextEdit(r6);
    a_.resumen_->setObjectName(QStringLiteral("reResumen"));
    a_.resumen_->setAccessibleName(QStringLiteral("Información adicional a revisar"));
    a_.resumen_->setReadOnly(true);
    a_.resumen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    capa->addWidget(a_.resumen_, 1);
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), r6);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    imprimir->setAutoDefault(false);
    // Printing is left to the wizard's imprimirResumen.
    QObject::connect(imprimir, &QPushButton::clicked, &a_, [asistente = &a_] { asistente->imprimirResumen(); });
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(imprimir);
    capa->addLayout(fila);
}
