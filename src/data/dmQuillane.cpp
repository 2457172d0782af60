#include "dmQuillane.h"

#include "ConsultasCatalogo.h"
#include "EsquemaFicha.h"
#include "FControlador.h"
#include "FControladorArranque.h"
#include "ReglasDatos.h"
#include "TnxBaseDatos.h"
#include "TnxMemQuery.h"
#include "data_source.h"
#include "errors.h"
#include "user_interaction.h"

#include <QDate>
#include <QDir>

namespace {

void registrar(const char* operacion, const QString& texto)
{
    cfRegistrar(QStringLiteral("dmQuillane.%1: %2").arg(QLatin1String(operacion), texto));
}

FieldType tipoDeCampo(TipoColumna tipo)
{
    switch (tipo) {
    case TipoColumna::Entero: return FieldType::Integer;
    case TipoColumna::Texto: return FieldType::Text;
    case TipoColumna::Booleano: return FieldType::Boolean;
    case TipoColumna::Fecha: return FieldType::Date;
    }
    return FieldType::Text;
}

MemDataset* datasetMaestro(const MemDataset& dataset)
{
    DataSource* maestro = dataset.masterSource();
    return maestro ? maestro->dataset() : nullptr;
}

void abrirConVersiones(MemDataset& dataset)
{
    dataset.setVersioningMode(VersioningMode::AllVersionsSinceCheckpoint);
    dataset.open();
}

}  // namespace

void AbrirEnOrden(const std::vector<MemDataset*>& datasets)
{
    for (MemDataset* dataset : datasets) {
        if (dataset->isActive())
            continue;  // opened earlier as a master
        MemDataset* maestro = datasetMaestro(*dataset);
        if (maestro && !maestro->isActive()) {
            registrar("AbrirConsultas", QStringLiteral("Abriendo la consulta maestra ") + maestro->objectName());
            abrirConVersiones(*maestro);
        }
        registrar("AbrirConsultas", QStringLiteral("Abriendo la consulta ") + dataset->objectName());
        abrirConVersiones(*dataset);
    }
}

// ------------------------------------------------------------ construction

TdmQuillane::TdmQuillane(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmQuillane"));
    crearComponentes();
    asignarReglas();
}

TdmQuillane::~TdmQuillane()
{
    // Queries go before the database they read, whatever the child order.
    try {
        CerrarConsultas();
        baseDatos().disconnect();
    } catch (...) {
    }
}

void TdmQuillane::crearComponentes()
{
    ndbQuillane_ = new TnxBaseDatos(this);
    ndbQuillane_->setObjectName(QStringLiteral("ndbQuillane"));
    // The engine reports its activity here: while the module is responsive,
    // long engine work lets the window repaint and react.
    ndbQuillane_->database().setActivityCallback([this] {
        if (responsivo_)
            cfProcesarMensajes();
    });
    for (const DefinicionConsulta& definicion : catalogoConsultas())
        consultas_.push_back(crearConsulta(definicion));
}

TnxMemQuery* TdmQuillane::crearConsulta(const DefinicionConsulta& definicion)
{
    auto* consulta = new TnxMemQuery(this);
    consulta->setObjectName(definicion.nombre);
    auto* fuente = new DataSource(this);
    fuente->setObjectName(definicion.fuenteDatos);
    fuente->setAutoEdit(false);  // only the presenter starts editing
    fuente->setDataset(consulta);

    for (const DefinicionCampo& campo : definicion.campos)
        consulta->addField(campo.nombre, tipoDeCampo(campo.tipo), campo.tamanio);
    consulta->setDatabase(&ndbQuillane_->database());
    consulta->setIdentityField(definicion.campoIdentidad);
    consulta->setActivarMaestro(definicion.activarMaestro);
    consulta->SQL() = definicion.sql;
    consulta->SQLUpdate() = definicion.sqlUpdate;
    consulta->SQLInsert() = definicion.sqlInsert;
    consulta->SQLDelete() = definicion.sqlDelete;
    if (!definicion.maestro.isEmpty()) {
        consulta->setMasterSource(&fuenteDatos(definicion.maestro));
        consulta->setMasterFields(definicion.camposMaestro);
    }
    return consulta;
}

NxDatabase& TdmQuillane::baseDatos() const
{
    return ndbQuillane_->database();
}

namespace {

// A component of the module by name; `clase` says what was looked for.
template <typename T>
T& componente(const QObject& modulo, const QString& nombre, const char* clase)
{
    if (auto* encontrado = modulo.findChild<T*>(nombre, Qt::FindDirectChildrenOnly))
        return *encontrado;
    throw EDatabaseError(QStringLiteral("No existe %1 %2.").arg(QString::fromUtf8(clase), nombre));
}

}  // namespace

TnxMemQuery& TdmQuillane::consulta(const QString& nombre) const
{
    return componente<TnxMemQuery>(*this, nombre, "la consulta");
}

DataSource& TdmQuillane::fuenteDatos(const QString& nombre) const
{
    return componente<DataSource>(*this, nombre, "la fuente de datos");
}

QStringList TdmQuillane::sqlTituloMaximo() const
{
    return sqlTituloMaximoTexto();
}

// ------------------------------------------------------------ data rules

void TdmQuillane::asignarReglas()
{
    // Defaults of new rows.
    const QDate hoy = QDate::currentDate();  // only to find the queries that have some
    for (TnxMemQuery* q : consultas_) {
        const QString nombre = q->objectName();
        if (valoresNuevoRegistro(nombre, hoy).empty())
            continue;
        q->setEventHandler(DatasetEvent::OnNewRecord, [nombre](MemDataset& d) {
            for (const auto& [campo, valor] : valoresNuevoRegistro(nombre, QDate::currentDate()))
                d.setValue(campo, valor);
        });
    }

    // The teacher's highest degree follows every change of a degree.
    for (const char* titulos : {"nxqTitulosGrado", "nxqTitulosPosgrado", "nxqTitulosTerciarios"}) {
        TnxMemQuery& q = consulta(QLatin1String(titulos));
        q.setEventHandler(DatasetEvent::AfterPost, [this](MemDataset&) { CalcularDocenteTituloMaximo(); });
        q.setEventHandler(DatasetEvent::AfterDelete, [this](MemDataset&) { CalcularDocenteTituloMaximo(); });
    }

    // Summaries and the two views of the postgraduate links.
    TnxMemQuery& experiencias = consulta(QStringLiteral("nxqExperienciasEvaluacion"));
    for (const auto& [evento, origen] : {std::pair{DatasetEvent::AfterPost, "nxqExperienciasEvaluacionAfterPost"},
                                         std::pair{DatasetEvent::AfterDelete, "nxqExperienciasEvaluacionAfterDelete"}}) {
        experiencias.setEventHandler(evento, [this, origen = QLatin1String(origen)](MemDataset&) {
            refrescarTrasCambio(QStringLiteral("nxqExperienciasEvaluacionDocente"), origen);
        });
    }
    TnxMemQuery& actividadesPosgrado = consulta(QStringLiteral("nxqCargosDocentesActividadesPosgrado"));
    for (DatasetEvent evento : {DatasetEvent::AfterPost, DatasetEvent::AfterDelete}) {
        actividadesPosgrado.setEventHandler(evento, [this](MemDataset&) {
            refrescarTrasCambio(QStringLiteral("nxqVinculacionCarrerasPosgrado"),
                                QStringLiteral("nxqCargosDocentesActividadesPosgradoAfterPost"));
        });
    }
    TnxMemQuery& vinculaciones = consulta(QStringLiteral("nxqVinculacionCarrerasPosgrado"));
    vinculaciones.setEventHandler(DatasetEvent::AfterPost, [this](MemDataset&) {
        consulta(QStringLiteral("nxqCargosDocentesActividadesPosgrado")).Refrescar();
    });

    // A current post takes its activities with it.
    consulta(QStringLiteral("nxqCargosDocentesActual"))
        .setEventHandler(DatasetEvent::BeforeDelete, [this](MemDataset&) {
            registrar("nxqCargosDocentesActualBeforeDelete", QStringLiteral("Vaciando los registros hijos (Grado)"));
            consulta(QStringLiteral("nxqCargosDocentesActividadesGrado")).Vaciar();
            registrar("nxqCargosDocentesActualBeforeDelete",
                      QStringLiteral("Vaciando los registros hijos (Posgrado)"));
            consulta(QStringLiteral("nxqCargosDocentesActividadesPosgrado")).Vaciar();
        });

    // A link of a post is deleted with its post, not from the list of all links.
    vinculaciones.setEventHandler(DatasetEvent::BeforeDelete, [](MemDataset& d) {
        if (vinculacionPerteneceACargo(d.value(QStringLiteral("idCargosDocentes")))) {
            showMessage(QString::fromUtf8(kMensajeVinculacionDeCargo), QStringLiteral("Información"),
                        MessageIcon::Information);
            throw ESilentAbort();
        }
    });

    // Live weekly total while a link is edited; the guard keeps the handler's
    // own assignment from calling it again.
    connect(&fuenteDatos(QStringLiteral("ndsVinculacionCarrerasPosgrado")), &DataSource::dataChanged, this,
            [this, &vinculaciones](Field*) {
                if (calculandoTotal_ || vinculaciones.state() != MemDataset::State::Edit)
                    return;
                calculandoTotal_ = true;
                try {
                    std::vector<QVariant> horas;
                    for (const QString& columna : columnasHorasSemanales())
                        horas.push_back(vinculaciones.value(columna));
                    vinculaciones.setValue(QStringLiteral("TotalHsSemanales"), totalHorasSemanales(horas));
                } catch (...) {
                    calculandoTotal_ = false;
                    throw;
                }
                calculandoTotal_ = false;
            });
}

void TdmQuillane::refrescarTrasCambio(const QString& nombreConsulta, const QString& origen)
{
    cfRegistrar(QStringLiteral("dmQuillane.%1: Actualizando la consulta %2").arg(origen, nombreConsulta));
    consulta(nombreConsulta).Refrescar();
}

void TdmQuillane::CalcularDocenteTituloMaximo()
{
    TnxMemQuery& docentes = consulta(QStringLiteral("nxqDocentes"));
    if (!docentes.isActive() || docentes.isEmpty())
        return;
    registrar("CalcularDocenteTituloMaximo", QStringLiteral("Calculando el título máximo obtenido del Docente"));
    const QVariantMap parametros{{QStringLiteral("idDocentes"), docentes.value(QStringLiteral("idDocentes"))}};
    const NxResult resultado = baseDatos().execute(sqlTituloMaximo().join(QLatin1Char('\n')), parametros);
    docentes.edit();
    docentes.setValue(QStringLiteral("idTiposTitulo"), tituloMaximoDeResultado(resultado));
    docentes.post();
}

// ------------------------------------------------------------ operations

void TdmQuillane::Conectar(const QString& carpeta)
{
    registrar("Conectar", QStringLiteral("Activando el servidor interno"));
    NxDatabase& db = baseDatos();
    db.disconnect();
    db.setFolder(carpeta);
    registrar("Conectar", QStringLiteral("Conectando a la ruta ") + carpeta);
    db.connect();
}

void TdmQuillane::ConectarFichaSistema()
{
    // An installed program's user meets a system record on first use.
    cfPrepararFichaDelSistema();
    Conectar(cfRutaDatos() + QStringLiteral("Ficha del Sistema"));
}

void TdmQuillane::Desconectar()
{
    CerrarConsultas();
    registrar("Desconectar", QStringLiteral("Desactivando el servidor interno"));
    baseDatos().disconnect();
}

bool TdmQuillane::Conectado() const
{
    return baseDatos().isConnected();
}

QString TdmQuillane::Carpeta() const
{
    return baseDatos().folder();
}

namespace {

// The queries are read inside one transaction: each table file is locked
// and checked for a journal left by a crash once, instead of once for every
// query that reads it. Opening writes nothing, so the transaction is always
// committed, also when an opening failed: whatever else ran meanwhile (the
// window kept responsive) is kept as it would have been without it. Inside
// a transaction of the caller the queries are read in that one.
class LecturaConjunta {
public:
    explicit LecturaConjunta(NxDatabase& db) : db_(db), propia_(db.isConnected() && !db.inTransaction())
    {
        if (propia_)
            db_.startTransaction();
    }
    ~LecturaConjunta()
    {
        try {
            terminar();
        } catch (...) {
            try {
                if (db_.isConnected() && db_.inTransaction())
                    db_.rollback();
            } catch (...) {
                // The failure that got here is the one to report.
            }
        }
    }
    LecturaConjunta(const LecturaConjunta&) = delete;
    LecturaConjunta& operator=(const LecturaConjunta&) = delete;

    void terminar()
    {
        if (!propia_)
            return;
        propia_ = false;
        if (db_.isConnected() && db_.inTransaction())
            db_.commit();
    }

private:
    NxDatabase& db_;
    bool propia_;
};

}  // namespace

void TdmQuillane::AbrirConsultas()
{
    LecturaConjunta lectura(baseDatos());
    AbrirEnOrden(std::vector<MemDataset*>(consultas_.begin(), consultas_.end()));
    lectura.terminar();
    // Every query now holds its rows: the pages read for them would only
    // take up memory while the windows are built, and so would the
    // statements that read them.
    baseDatos().releaseMemory();
}

void TdmQuillane::CerrarConsultas()
{
    registrar("CerrarConsultas", QStringLiteral("Cerrando todas las consultas"));
    for (auto it = consultas_.rbegin(); it != consultas_.rend(); ++it)
        (*it)->close();
}

void TdmQuillane::ObtenerTablas(QStringList& lista)
{
    NxDatabase& db = baseDatos();
    const bool estabaConectada = db.isConnected();
    // The connection goes back as it was, also when listing failed.
    const auto restaurar = [&] {
        registrar("ObtenerTablas", QStringLiteral("Restaurando la base de datos a su estado anterior"));
        if (!estabaConectada)
            db.disconnect();
    };
    try {
        if (!estabaConectada)
            db.connect();
        registrar("ObtenerTablas", QStringLiteral("Obteniendo el listado de tablas"));
        lista = filtrarTablasDeFicha(db.tableNames());
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}

void TdmQuillane::IniciarTransaccion()
{
    registrar("IniciarTransaccion", QStringLiteral("Se está iniciando una transacción de usuario"));
    if (!baseDatos().inTransaction())
        baseDatos().startTransaction();
}

void TdmQuillane::AceptarTransaccion()
{
    registrar("AceptarTransaccion", QStringLiteral("Se está aceptando la transacción de usuario iniciada"));
    if (baseDatos().inTransaction())
        baseDatos().commit();
}

void TdmQuillane::CapturarEstadoActual()
{
    registrar("CapturarEstadoActual", QStringLiteral("Capturando el estado actual de la base de datos"));
    carpetaCapturada_ = baseDatos().folder();
    conectadoCapturado_ = baseDatos().isConnected();
}

void TdmQuillane::RestaurarEstadoCapturado()
{
    registrar("RestaurarEstadoCapturado", QStringLiteral("Restaurando el estado capturado anteriormente"));
    Desconectar();
    baseDatos().setFolder(carpetaCapturada_);
    if (conectadoCapturado_) {
        Conectar(carpetaCapturada_);
        AbrirConsultas();
    }
}

// ------------------------------------------------------------ export

namespace {

QVariantMap filaActual(const MemDataset& dataset)
{
    QVariantMap fila;
    for (int i = 0; i < dataset.fieldCount(); ++i)
        fila.insert(dataset.field(i).name(), dataset.field(i).value());
    return fila;
}

void agregarFilas(MemDataset& dataset, TFilasConsulta& filas)
{
    for (dataset.first(); !dataset.eof(); dataset.next())
        filas.push_back(filaActual(dataset));
}

}  // namespace

std::vector<std::pair<QString, TFilasConsulta>> LeerConsultasDeLaFicha(TdmQuillane& modulo)
{
    modulo.AbrirConsultas();
    std::vector<std::pair<QString, TFilasConsulta>> resultado;
    for (TnxMemQuery* consulta : modulo.consultas()) {
        TFilasConsulta filas;
        MemDataset* maestro = datasetMaestro(*consulta);
        if (!maestro) {
            agregarFilas(*consulta, filas);
        } else {
            // The detail follows its master's current row: visit every one.
            const MemDataset::Bookmark donde = maestro->bookmark();
            for (maestro->first(); !maestro->eof(); maestro->next())
                agregarFilas(*consulta, filas);
            maestro->gotoBookmark(donde);
        }
        resultado.emplace_back(consulta->objectName(), std::move(filas));
    }
    return resultado;
}
