/*
 * The memory query reads, reloads and writes back its rows. setActive prepares the read statement,
 * binding the master's key when a master is followed, then runs it and loads the rows. Rows come
 * either from a result already fetched or by stepping the engine straight into a row block.
 * masterChanged reloads when the master's first key field takes a new non-zero value. Posts and
 * deletes reach escribir through runEvent; escribir runs the matching write statement in a
 * transaction and re-reads a posted row by its identity field. A scoped suspension counter around
 * loading and writing silences write-back and handlers meanwhile.
 */
#include "TnxMemQuery.h"

#include "NxDatabase.h"
#include "NxTextPool.h"
#include "row_block.h"
#include "RegistroSQL.h"
#include "SentenciasSQL.h"
#include "same_name.h"
#include "errors.h"
#include "user_interaction.h"

#include <QScopeGuard>

// Raises the suspension counter for its lifetime.
class TnxMemQuery::Suspension {
public:
    // The count rises on construction and falls on destruction, so suspensions nest and an
    // exception still lowers it.
    explicit Suspension(TnxMemQuery& consulta) : consulta_(consulta) { ++consulta_.suspension_; }
    ~Suspension() { --consulta_.suspension_; }
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

private:
    TnxMemQuery& consulta_;
};

namespace {

// The first name of a ';'-separated list, trimmed: 'idA ; idB' gives 'idA'.
QString primerNombre(const QString& nombres)
{
    return nombres.section(u';', 0, 0).trimmed();
}

}  // namespace

TnxMemQuery::TnxMemQuery(QObject* parent) : MemDataset(parent)
{
    // Every query keeps the versions its in-memory transactions need.
    setVersioningMode(VersioningMode::AllVersionsSinceCheckpoint);
}

TnxMemQuery::~TnxMemQuery() = default;

// ---------------------------------------------------------------- properties

void TnxMemQuery::setActivarMaestro(bool activar)
{
    // An unchanged value does nothing. A change on an open query reopens it, so the read statement
    // is prepared again with or without the master's key.
    if (activar == activarMaestro_)
        return;
    activarMaestro_ = activar;
    if (isActive()) {
        close();
        open();
    }
}

void TnxMemQuery::setMasterSource(DataSource* source)
{
    // The base class gets the source first. The stored name is qualified by the source's owner
    // only when that owner differs from the query's own.
    MemDataset::setMasterSource(source);
    if (!source)
        maestro_.clear();
    else if (source->parent() && source->parent() != parent())
        maestro_ = source->parent()->objectName() + u'.' + source->objectName();
    else
        maestro_ = source->objectName();
}

NxDatabase& TnxMemQuery::baseDeDatos() const
{
    // Every statement goes through here, so a query without a database fails with EDatabaseError
    // naming the query.
    if (!database_)
        throw EDatabaseError(QStringLiteral("%1: no tiene asignada una base de datos.").arg(objectName()));
    return *database_;
}

QString TnxMemQuery::nombreLectura() const
{
    return objectName() + QStringLiteral("_Q");
}

QString TnxMemQuery::nombreEscritura(IndiceEscritura indice) const
{
    // Indexed by IndiceEscritura, so the order must match the enum. A query named Q gives
    // 'Q_QAgregar' for Agregar.
    static const char* const sufijos[] = {"Modificar", "Agregar", "Eliminar"};
    return nombreLectura() + QLatin1String(sufijos[indice]);
}

// ---------------------------------------------------------------- A. activation

void TnxMemQuery::setActive(bool activar)
{
    // Setting the current state again does nothing, so no reload happens.
    if (activar == isActive())
        return;
    // This is read before the guard below raises the counter, so it tells whether an outer load or
    // write was already running. In that case the control toggling and the loading are skipped.
    const bool estabaSuspendida = suspendida();
    Suspension suspension(*this);
    // On exit, even by exception, the fetched result is released and primeraActivacion_ is
    // cleared. While that flag is still set, the first load is forced to rebuild the column map.
    const auto alTerminar = qScopeGuard([this] {
        cerrarLectura();
        primeraActivacion_ = false;
    });

    if (!estabaSuspendida) {
        // While closed its controls stay disabled; opening gives them back.
        if (activar && controlesDeshabilitadosAlCerrar_) {
            controlesDeshabilitadosAlCerrar_ = false;
            enableControls();
        } else if (!activar) {
            controlesDeshabilitadosAlCerrar_ = true;
            disableControls();
        }
    }
    // The in-memory table never filters by the master itself: master-detail
    // is done by running the SELECT again.
    if (!detailFields().isEmpty() && detailFields() == masterFields())
        setDetailFields(QString());

    // An activation inside a suspension only switches the state; no statement runs.
    const bool cargarAhora = activar && !estabaSuspendida;
    if (cargarAhora) {
        prepararLectura();
        // The statement runs here only when no fields exist, to create one field per column.
        // cargar then loads that same result without executing it again.
        if (fieldCount() == 0) {
            abrirLectura();
            definirCamposDesde(*lectura_.resultado);
        }
    }
    // The base class opens before cargar, so rows are appended to an active table.
    MemDataset::setActive(activar);
    if (cargarAhora) {
        cargar();
        // The key loaded now is remembered, so masterChanged does not reload for the same master
        // row.
        if (MemDataset* maestro = masterSource() ? masterSource()->dataset() : nullptr; maestro && activarMaestro_)
            ultimaClaveMaestra_ = claveMaestra(*maestro);
    }
}

// ---------------------------------------------------------------- B. read statement

void TnxMemQuery::prepararLectura()
{
    // abrirLectura would reuse a leftover result with stale parameters, so that result is dropped
    // first.
    cerrarLectura();
    lectura_.texto = sql_;
    lectura_.parametros.clear();

    if (masterSource() && activarMaestro_) {
        MemDataset* maestro = masterSource()->dataset();
        if (!maestro) {
            advertir(QStringLiteral("La fuente de datos Maestra no tiene asignado un objeto DataSet."));
            return;
        }
        // The master is opened so its current row can supply the key values.
        if (!maestro->isActive())
            maestro->open();
        // The names are those of the text: found again only when it changed.
        if (textoDeParametros_ != lectura_.texto) {
            textoDeParametros_ = lectura_.texto;
            parametrosDelTexto_ = SentenciasSQL::parametros(lectura_.texto.join(u'\n'));
        }
        const QStringList& nombres = parametrosDelTexto_;
        // With one parameter, the whole MasterFields text names the master field. Otherwise
        // MasterFields is split at its first ';' into at most two fields, each bound under the
        // field's own name: 'idA;idB' binds idA and idB.
        if (nombres.size() == 1) {
            lectura_.parametros[nombres[0]] = maestro->fieldByName(masterFields()).value();
        } else {
            const int separador = masterFields().indexOf(u';');
            const QStringList campos = separador < 0
                                           ? QStringList{masterFields()}
                                           : QStringList{masterFields().left(separador), masterFields().mid(separador + 1)};
            for (int i = 0; i < nombres.size() && i < campos.size(); ++i)
                lectura_.parametros[campos[i].trimmed()] = maestro->fieldByName(campos[i].trimmed()).value();
        }
        // A master without a key (an empty master) loads no rows.
        for (const QString& nombre : nombres) {
            // Each parameter found in the text is bound. A missing or NULL key becomes integer 0,
            // which matches no row; other values are converted for the engine.
            QVariant& valor = lectura_.parametros[nombre];
            valor = valor.isNull() ? QVariant(qlonglong(0)) : SentenciasSQL::valorParaMotor(valor);
        }
    } else if (!activarMaestro_) {
        // Without master following, a last non-blank line holding ':' is taken as the master
        // condition. It is cut off together with the 'WHERE' line before it and any trailing blank
        // lines; at least two lines are needed.
        const int ultima = SentenciasSQL::ultimaLinea(lectura_.texto);
        if (ultima >= 1 && lectura_.texto[ultima].contains(u':'))
            lectura_.texto = lectura_.texto.mid(0, ultima - 1);
    }
}

void TnxMemQuery::abrirLectura()
{
    // The statement runs once per preparation, and later calls reuse the result until
    // cerrarLectura.
    if (!lectura_.resultado)
        lectura_.resultado = std::make_shared<NxResult>(
            baseDeDatos().execute(lectura_.texto.join(u'\n'), lectura_.parametros));
}

void TnxMemQuery::cerrarLectura()
{
    lectura_.resultado.reset();
}

// Queries without field definitions take one field per result column, typed
// after the column's first value (text when every value is NULL).
void TnxMemQuery::definirCamposDesde(const NxResult& resultado)
{
    // A column's type comes from its first non-NULL value: integers give Integer, doubles give
    // Float, and anything else gives Text. An all-NULL column also gives Text. A column already
    // defined as a field is left alone.
    for (int c = 0; c < resultado.columns.size(); ++c) {
        FieldType tipo = FieldType::Text;
        for (const QVariantList& fila : resultado.rows) {
            const QVariant& v = fila[c];
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                tipo = FieldType::Integer;
            else if (v.typeId() == QMetaType::Double)
                tipo = FieldType::Float;
            break;
        }
        if (!findField(resultado.columns[c]))
            addField(resultado.columns[c], tipo);
    }
}

// ---------------------------------------------------------------- C. loading

void TnxMemQuery::construirMapaColumnas(const QStringList& columnas)
{
    // Every field starts at -1 (not filled), and lookups are marked -2. Computed fields keep -1,
    // so neither kind reads a column. Otherwise the first column whose name matches by sameName
    // fills the field.
    mapaColumnas_.assign(static_cast<std::size_t>(fieldCount()), -1);
    columnasDelMapa_ = columnas;
    for (int i = 0; i < fieldCount(); ++i) {
        const Field& campo = field(i);
        if (campo.kind() == FieldKind::Lookup) {
            mapaColumnas_[static_cast<std::size_t>(i)] = -2;
        } else if (!campo.isComputed()) {
            for (int c = 0; c < columnas.size(); ++c) {
                if (sameName(columnas[c], campo.name())) {
                    mapaColumnas_[static_cast<std::size_t>(i)] = c;
                    break;
                }
            }
        }
    }
    // mapaDirecto_ holds only when there are as many columns as fields and field i maps to column
    // i for all of them, e.g. 3 fields on columns 0, 1 and 2. columnasSinRepetir_ turns false once
    // any column feeds two fields.
    std::vector<int> usos(static_cast<std::size_t>(columnas.size()), 0);
    mapaDirecto_ = columnas.size() == fieldCount();
    columnasSinRepetir_ = true;
    for (int i = 0; i < fieldCount(); ++i) {
        const int columna = mapaColumnas_[static_cast<std::size_t>(i)];
        mapaDirecto_ = mapaDirecto_ && columna == i;
        if (columna >= 0 && ++usos[static_cast<std::size_t>(columna)] > 1)
            columnasSinRepetir_ = false;
    }
}

// The value of a result column as the field keeps it: converted as it is, or
// else through its text.
QVariant TnxMemQuery::valorCargado(const Field& campo, const QVariant& valor)
{
    // There are three attempts in order. First, the value may already have the field's storage
    // type. Next comes a direct conversion that keeps NULL as NULL and non-NULL as non-NULL. Last
    // comes a conversion of the value's text.
    if (Field::isStoredAs(campo.type(), valor))
        return valor;
    if (const auto directo = Field::convert(campo.type(), valor); directo && directo->isNull() == valor.isNull())
        return *directo;
    if (const auto comoTexto = Field::convert(campo.type(), Field::toText(valor)))
        return *comoTexto;
    throw EDatabaseError(QStringLiteral("\"%1\" no es un valor válido para el campo \"%2\".")
                             .arg(Field::toText(valor), campo.name()));
}

// A row whose columns are the fields, in order: converted in place.
QVector<QVariant> TnxMemQuery::convertirFila(QVariantList fila)
{
    // This relies on mapaDirecto_: fila holds one value per field, at the same index.
    for (int i = 0; i < fieldCount(); ++i) {
        if (!Field::isStoredAs(field(i).type(), fila[i]))
            fila[i] = valorCargado(field(i), fila[i]);
    }
    return fila;
}

// The field values of a row through the column map; a value no other field
// reads is moved rather than copied.
QVector<QVariant> TnxMemQuery::valoresDeCampos(QVariantList& fila)
{
    QVector<QVariant> valores(fieldCount());
    for (int i = 0; i < fieldCount(); ++i) {
        const int columna = mapaColumnas_[static_cast<std::size_t>(i)];
        if (columna < 0)
            continue;
        // Holding a reference lets the value be moved when no other field reads this column. With
        // a shared column, a second move would find the value emptied.
        QVariant& valor = fila[columna];
        if (!Field::isStoredAs(field(i).type(), valor))
            valores[i] = valorCargado(field(i), valor);
        else if (columnasSinRepetir_)
            valores[i] = std::move(valor);
        else
            valores[i] = valor;
    }
    return valores;
}

void TnxMemQuery::asignarCargado(Field& campo, const QVariant& valor)
{
    // The value goes through valorCargado, so one that cannot be converted throws instead of being
    // set.
    campo.setValue(valorCargado(campo, valor));
}

namespace {

// A date exactly as the engine stores it, "YYYY-MM-DD"; invalid otherwise.
QDate fechaGuardada(std::string_view texto)
{
    // Only the exact 10-character digit form is accepted. QDate then turns impossible parts, such
    // as month 13, into an invalid date.
    if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-')
        return {};
    int partes[3] = {0, 0, 0};
    const int desde[3] = {0, 5, 8};
    const int largo[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = desde[p]; i < desde[p] + largo[p]; ++i) {
            const char c = texto[std::size_t(i)];
            if (c < '0' || c > '9')
                return {};
            partes[p] = partes[p] * 10 + (c - '0');
        }
    }
    return QDate(partes[0], partes[1], partes[2]);
}

}  // namespace

QVariant TnxMemQuery::valorDeCelda(const Field& campo, const NxCell& celda, NxTextPool& textos)
{
    // Common cell and field pairs build the value directly. Every other pair falls to valorCargado
    // on the cell's variant, including a text date that fails to parse.
    switch (celda.type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (campo.type() == FieldType::Integer)
            return QVariant(qlonglong(celda.integer));
        if (campo.type() == FieldType::Boolean)
            return QVariant(celda.integer != 0);
        break;
    case SQLITE_TEXT:
        if (campo.type() == FieldType::Text)
            return QVariant(textos.text(celda.bytes));
        if (campo.type() == FieldType::Date) {
            if (const QDate fecha = fechaGuardada(celda.bytes); fecha.isValid())
                return QVariant(fecha);
        }
        break;
    default:
        break;
    }
    return TnxMemQuery::valorCargado(campo, nxCellVariant(celda));
}

// One cell of a result into a block of rows, as the field keeps it. The
// pairs a record is made of (integers, reals, texts, Booleans as 0/1, dates
// as stored) go straight into the block; anything else is converted as
// valorCargado does.
void TnxMemQuery::guardarCelda(RowBlock& filas, int indice, const Field& campo, const NxCell& celda,
                               FechaLeida& ultimaFecha)
{
    // A NULL cell writes nothing into the block.
    switch (celda.type) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        if (campo.type() == FieldType::Integer) {
            filas.setInteger(indice, celda.integer);
            return;
        }
        if (campo.type() == FieldType::Boolean) {
            filas.setBoolean(indice, celda.integer != 0);
            return;
        }
        break;
    case SQLITE_FLOAT:
        if (campo.type() == FieldType::Float) {
            filas.setReal(indice, celda.real);
            return;
        }
        break;
    case SQLITE_TEXT:
        if (campo.type() == FieldType::Text) {
            filas.setText(indice, celda.bytes);
            return;
        }
        if (campo.type() == FieldType::Date) {
            // A column of dates often repeats the one before.
            if (ultimaFecha.largo == 0 || celda.bytes != std::string_view(ultimaFecha.texto, ultimaFecha.largo)) {
                const QDate fecha = fechaGuardada(celda.bytes);
                // An unparsable date is not remembered and falls through to the general conversion
                // below.
                if (!fecha.isValid())
                    break;
                // copy never writes past the 10-byte buffer, and a valid date is exactly 10 bytes.
                ultimaFecha.largo = celda.bytes.copy(ultimaFecha.texto, sizeof ultimaFecha.texto);
                ultimaFecha.fecha = fecha;
            }
            filas.setDate(indice, ultimaFecha.fecha);
            return;
        }
        break;
    default:
        break;
    }
    filas.setVariant(indice, valorCargado(campo, nxCellVariant(celda)));
}

// Loads the rows as the engine steps them into one block: no copy of the
// result is kept, and no allocation is made per row or per value.
void TnxMemQuery::cargarFilas()
{
    std::vector<const Field*> campos;
    for (int i = 0; i < fieldCount(); ++i)
        campos.push_back(&field(i));
    // The text goes to the engine as UTF-8, converted once while it stays.
    if (textoUtf8DeLectura_.first != lectura_.texto)
        textoUtf8DeLectura_ = {lectura_.texto, lectura_.texto.join(u'\n').toUtf8()};
    auto filas = std::make_shared<RowBlock>(fieldCount());
    // As many rows as the last load had, which a reload usually matches.
    filas->reserve(filasUltimaCarga_, bytesUltimaCarga_);
    // Only the fields a column fills, in order.
    std::vector<std::pair<int, int>> llenados;  // field, column
    std::vector<FechaLeida> fechas;             // the last date of each
    baseDeDatos().forEachRow(
        textoUtf8DeLectura_.second, lectura_.parametros,
        [&](const NxColumns& columnas) {
            // The column callback runs before any row. The map is rebuilt on the first activation,
            // after a field-count change, or when the names differ from those it was built for.
            // Then only mapped fields are listed, each with its own remembered date.
            if (primeraActivacion_ || mapaColumnas_.size() != static_cast<std::size_t>(fieldCount()) ||
                !columnas.sameNames(columnasDelMapa_))
                construirMapaColumnas(columnas.names());
            for (int i = 0; i < fieldCount(); ++i)
                if (const int columna = mapaColumnas_[static_cast<std::size_t>(i)]; columna >= 0)
                    llenados.emplace_back(i, columna);
            fechas.assign(llenados.size(), FechaLeida());
        },
        [&](const NxRow& fila) {
            // Each row fills only the mapped fields. Unmapped, lookup and computed fields are not
            // touched.
            filas->beginRow();
            for (std::size_t i = 0; i < llenados.size(); ++i) {
                const auto [campo, columna] = llenados[i];
                guardarCelda(*filas, campo, *campos[static_cast<std::size_t>(campo)], fila.cell(columna), fechas[i]);
            }
        });
    filas->finish();
    // These totals size the next load's reservation.
    filasUltimaCarga_ = filas->rowCount();
    bytesUltimaCarga_ = filas->textBytes();
    appendRows(std::move(filas));
}

void TnxMemQuery::cargar()
{
    // While loading, the BeforePost and AfterInsert handlers, the controls and the master link are
    // removed. Appended rows therefore trigger no user handler and no master reaction. restaurar
    // puts all of them back, both on success and on failure.
    const Handler antesDeGrabar = eventHandler(DatasetEvent::BeforePost);
    const Handler despuesDeAgregar = eventHandler(DatasetEvent::AfterInsert);
    const QPointer<DataSource> fuenteMaestra = masterSource();
    setEventHandler(DatasetEvent::BeforePost, {});
    setEventHandler(DatasetEvent::AfterInsert, {});
    disableControls();
    MemDataset::setMasterSource(nullptr);
    const auto restaurar = [&] {
        setEventHandler(DatasetEvent::BeforePost, antesDeGrabar);
        setEventHandler(DatasetEvent::AfterInsert, despuesDeAgregar);
        MemDataset::setMasterSource(fuenteMaestra);
        // The guard re-enables the controls even if cancel or first throws.
        const auto habilitar = qScopeGuard([this] { enableControls(); });
        if (isActive()) {
            if (isEditing())
                cancel();
            first();
        }
    };
    try {
        emptyTable();
        if (lectura_.resultado) {
            // Opened already (to define the fields from it): read once, its
            // values moved into the rows.
            NxResult& resultado = *lectura_.resultado;
            // The map is rebuilt under the same three conditions as when stepping.
            if (primeraActivacion_ || mapaColumnas_.size() != static_cast<std::size_t>(fieldCount()) ||
                columnasDelMapa_ != resultado.columns)
                construirMapaColumnas(resultado.columns);
            // Rows are consumed from the stored result: converted in place and moved whole when
            // the map is direct, otherwise built field by field.
            for (QVariantList& fila : resultado.rows)
                appendRow(mapaDirecto_ ? convertirFila(std::move(fila)) : valoresDeCampos(fila));
        } else {
            cargarFilas();
        }
    } catch (...) {
        // A failure while restoring is swallowed, so the load's own exception is the one that
        // propagates.
        try {
            restaurar();
        } catch (...) {
            // The load failure is the one to report.
        }
        throw;
    }
    restaurar();
}

// ---------------------------------------------------------------- D. master change

qint64 TnxMemQuery::claveMaestra(MemDataset& maestro) const
{
    // Only the first MasterFields name forms the key, read as an integer. A missing field gives 0.
    const Field* campo = maestro.findField(primerNombre(masterFields()));
    return campo ? campo->asInteger() : 0;
}

void TnxMemQuery::masterChanged()
{
    // Nothing happens during loads and writes, without master following, or while the query is
    // closed.
    if (suspendida() || !activarMaestro_ || !isActive())
        return;
    MemDataset* maestro = masterSource() ? masterSource()->dataset() : nullptr;
    // Nothing reloads while the master has its controls disabled, is closed or is empty.
    if (!maestro || maestro->controlsDisabled() || !maestro->isActive() || maestro->isEmpty())
        return;
    const qint64 clave = claveMaestra(*maestro);
    // A key of 0, from a missing field or a zero value, causes no reload. Neither does the key
    // already loaded.
    if (clave == 0 || clave == ultimaClaveMaestra_)
        return;
    Suspension suspension(*this);
    // The key is recorded even if the load fails, so the same master row is not retried on each
    // notification.
    const auto alTerminar = qScopeGuard([&] {
        ultimaClaveMaestra_ = clave;
        cerrarLectura();
    });
    prepararLectura();
    cargar();
}

// ---------------------------------------------------------------- E. write-back

void TnxMemQuery::runEvent(DatasetEvent evento)
{
    // The suspension is read once, before any handler runs.
    const bool suspendidaAhora = suspendida();
    switch (evento) {
    case DatasetEvent::OnNewRecord:
        if (suspendidaAhora)
            return;
        MemDataset::runEvent(evento);
        // The new row gets the master's key after the user's OnNewRecord handler.
        copiarClaveMaestra();
        return;
    case DatasetEvent::BeforeInsert:
    case DatasetEvent::AfterInsert:
    case DatasetEvent::AfterPost:
        if (suspendidaAhora)
            return;
        break;
    case DatasetEvent::BeforePost:
        if (suspendidaAhora)
            return;
        MemDataset::runEvent(evento);
        if (isEditing())
            escribir(state() == State::Insert ? Agregar : Modificar);
        return;
    case DatasetEvent::BeforeDelete:
        if (suspendidaAhora)
            return;
        MemDataset::runEvent(evento);
        // SQLDelete runs after the user's BeforeDelete handler.
        escribir(Eliminar);
        return;
    default:
        break;
    }
    MemDataset::runEvent(evento);
}

QVariantMap TnxMemQuery::parametrosDeFila(const QString& texto, bool identidadEnNulos)
{
    // Each parameter is bound once. ':Campo' takes that field's current value and ':OLD_Campo'
    // that field's oldValue. Names matching neither are left unbound.
    static const QString prefijoAnterior = QStringLiteral("OLD_");
    QVariantMap parametros;
    for (const QString& nombre : SentenciasSQL::parametros(texto)) {
        QVariant valor;
        if (const Field* campo = findField(nombre)) {
            valor = campo->value();
            // In the re-read after an INSERT, the still-NULL identity takes the new row's id. The
            // id is then reset to 0 so no later re-read reuses it.
            if (identidadEnNulos && valor.isNull()) {
                valor = ultimaIdentidad_;
                ultimaIdentidad_ = 0;
            }
        } else if (nombre.startsWith(prefijoAnterior, Qt::CaseInsensitive)) {
            if (const Field* anterior = findField(nombre.mid(prefijoAnterior.size())))
                valor = anterior->oldValue();
            else
                continue;
        } else {
            continue;
        }
        parametros[nombre] = SentenciasSQL::valorParaMotor(valor);
    }
    return parametros;
}

void TnxMemQuery::escribir(IndiceEscritura indice)
{
    // Suspended for the whole write, so the refresh's edit and post cause no nested write.
    Suspension suspension(*this);
    const QString texto = escrituras_[indice].join(u'\n');
    // With an empty statement the change stays in memory and no transaction starts.
    if (texto.trimmed().isEmpty())
        return;  // the change stays in memory only

    NxDatabase& db = baseDeDatos();
    db.startTransaction();
    try {
        const QVariantMap parametros = parametrosDeFila(texto, false);
        if (indice == Agregar) {
            const QString tabla = SentenciasSQL::tablaDeInsert(escrituras_[indice]);
            // The guessed table is checked only to warn; the insert runs anyway.
            if (!db.tableExists(tabla))
                advertir(QStringLiteral("%1 (ExecSQL): No se encontró la tabla adivinada \"%2\".")
                             .arg(nombreEscritura(indice), tabla));
            // The id read right after the insert is what refrescarFila binds to the identity
            // parameter.
            db.execute(texto, parametros);
            // The identity of the new row, as "SELECT TOP 1 IDENTITY" gave it.
            ultimaIdentidad_ = db.lastInsertId();
        } else {
            db.execute(texto, parametros);
        }
        // Inserted and updated rows are re-read in the same transaction, so a failed re-read rolls
        // the write back.
        if (indice != Eliminar)
            refrescarFila();
        db.commit();
    } catch (...) {
        try {
            // A rollback failure is swallowed, so the write's own exception reaches the caller.
            db.rollback();
        } catch (...) {
            // The original failure is the one worth reporting.
        }
        throw;
    }
}

// ---------------------------------------------------------------- F. row refresh

void TnxMemQuery::refrescarFila()
{
    // Without IdentityField the row cannot be re-read. The user is warned, and the silent abort
    // makes escribir roll the write back.
    if (identityField_.isEmpty()) {
        advertir(QStringLiteral(
            "No ha sido llenada la propiedad IdentityField para realizar la actualización del registro activo."));
        throw ESilentAbort();
    }
    // The re-read starts from the prepared text, or from SQL when nothing was prepared. It drops
    // trailing blank lines and a final 'order by' line, cuts at the last WHERE under master
    // following and at the first ';', then appends ' WHERE (Id = :Id)' for IdentityField Id.
    QStringList lineas = lectura_.texto.isEmpty() ? sql_ : lectura_.texto;
    const int ultima = SentenciasSQL::ultimaLinea(lineas);
    lineas = lineas.mid(0, ultima + 1);
    if (ultima >= 0 && lineas[ultima].contains(QStringLiteral("order by"), Qt::CaseInsensitive))
        lineas.removeLast();
    QString texto = lineas.join(u'\n');
    if (activarMaestro_) {
        const int donde = texto.lastIndexOf(QStringLiteral("WHERE"), -1, Qt::CaseInsensitive);
        if (donde >= 0)
            texto.truncate(donde);
    }
    const int puntoYComa = texto.indexOf(u';');
    if (puntoYComa >= 0)
        texto.truncate(puntoYComa);
    texto += QStringLiteral(" WHERE (%1 = :%1)").arg(identityField_);

    const NxResult resultado = baseDeDatos().execute(texto, parametrosDeFila(texto, true));
    // Unless exactly one row comes back, the row in memory stays as posted.
    if (resultado.rows.size() != 1)
        return;
    // Suspended, so the edit and post below neither write back nor run the silenced handlers.
    Suspension suspension(*this);
    // Inside BeforePost the row is still being edited and is filled in place. Otherwise the query
    // edits and posts around the assignments.
    const bool editaLaRecarga = !isEditing();
    if (editaLaRecarga)
        edit();
    for (int i = 0; i < fieldCount(); ++i) {
        Field& campo = field(i);
        // Computed fields keep their own values, and fields without a matching column are left as
        // they were.
        if (campo.isComputed())
            continue;
        const int columna = resultado.columnIndex(campo.name());
        if (columna >= 0)
            asignarCargado(campo, resultado.rows.front()[columna]);
    }
    if (editaLaRecarga)
        post();
}

// ---------------------------------------------------------------- G. warnings

void TnxMemQuery::advertir(const QString& mensaje)
{
    const QString texto =
        objectName() + QStringLiteral(": ") + mensaje + QStringLiteral(" Si el problema persiste, contáctese con el administrador.");
    // Each warning is logged through RegistroSQL as well as shown to the user.
    RegistroSQL::agregar(texto);
    showMessage(texto, QStringLiteral("Advertencia"), MessageIcon::Warning);
}

// ---------------------------------------------------------------- H. new row

void TnxMemQuery::copiarClaveMaestra()
{
    // Applies only with master following and an open master.
    if (!activarMaestro_ || !masterSource())
        return;
    MemDataset* maestro = masterSource()->dataset();
    if (!maestro || !maestro->isActive())
        return;
    // The detail field is the first DetailFields name, or the first MasterFields name when
    // DetailFields is empty, which then assumes the same name on both sides.
    const QString campoDetalle =
        detailFields().isEmpty() ? primerNombre(masterFields()) : primerNombre(detailFields());
    fieldByName(campoDetalle).setValue(maestro->fieldByName(primerNombre(masterFields())).value());
}

// ---------------------------------------------------------------- Vaciar, Refrescar

void TnxMemQuery::Vaciar()
{
    // An already open query stays open. A closed one is closed again afterwards, even after a
    // failed delete.
    const bool estabaAbierta = isActive();
    open();
    try {
        first();
        while (!isEmpty())
            deleteRecord();
    } catch (...) {
        if (!estabaAbierta) {
            try {
                close();
            } catch (...) {
                // The failed delete is the one to report.
            }
        }
        throw;
    }
    if (!estabaAbierta)
        close();
}

void TnxMemQuery::Refrescar()
{
    // A close failure is held until the reopen has run and is then rethrown. If the reopen throws,
    // that exception propagates instead.
    std::exception_ptr fallaAlCerrar;
    try {
        close();
    } catch (...) {
        fallaAlCerrar = std::current_exception();
    }
    open();
    if (fallaAlCerrar)
        std::rethrow_exception(fallaAlCerrar);
}
