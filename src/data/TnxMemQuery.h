#pragma once
// TnxMemQuery: the in-memory table through which the program reads and
// changes a record. It fills itself from its SELECT (SQL), writes every
// posted row back with SQLUpdate or SQLInsert and every deleted row with
// SQLDelete, brings the identity and the computed columns of a written row
// back into it, and follows a master data source by running its SELECT again
// with the master's key.
//
// Statement layout the query relies on:
//  - a detail SELECT ends with a line "WHERE" (other conditions may come
//    before) and a last line holding the master condition with its parameter,
//    e.g. "(T.idDocentes = :idDocentes)";
//  - an INSERT starts with a line "INSERT INTO <Tabla>" and nothing else;
//  - in the write statements ":Campo" takes the field's current value and
//    ":OLD_Campo" the value the field had when the row was loaded or last
//    posted; a parameter naming no field is NULL.
//
// The suspension counter: while above 0 the query neither writes back nor
// loads nor runs its new-row, insert and after-post handlers. Loading and
// writing back raise it, so nothing loaded is written and nothing written is
// reloaded half way.

#include "data_source.h"
#include "mem_dataset.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

class NxDatabase;
class NxTextPool;
class RowBlock;
struct NxCell;
struct NxResult;

class TnxMemQuery : public MemDataset {
    Q_OBJECT
public:
    enum IndiceEscritura { Modificar = 0, Agregar = 1, Eliminar = 2 };

    explicit TnxMemQuery(QObject* parent = nullptr);
    ~TnxMemQuery() override;

    // --- Published properties ---
    QString IdentityField() const { return identityField_; }
    void setIdentityField(const QString& campo) { identityField_ = campo; }
    // Name of the master data source (owner + "." + name when another object
    // owns it); empty without master. Follows setMasterSource.
    QString Maestro() const { return maestro_; }
    // The statement texts, one line per entry; callers fill them in place.
    QStringList& SQL() { return sql_; }
    QStringList& SQLUpdate() { return escrituras_[Modificar]; }
    QStringList& SQLInsert() { return escrituras_[Agregar]; }
    QStringList& SQLDelete() { return escrituras_[Eliminar]; }
    NxDatabase* Database() const { return database_; }
    void setDatabase(NxDatabase* database) { database_ = database; }
    QString AVersion() const { return QStringLiteral("2.7 (Requeridos)"); }
    void setAVersion(const QString&) {}  // read-only
    bool ActivarMaestro() const { return activarMaestro_; }
    // Reopens an open query.
    void setActivarMaestro(bool activar);

    void setMasterSource(DataSource* source) override;
    void setActive(bool active) override;

    // Deletes every row through the normal delete (each one runs SQLDelete),
    // opening the query for it when closed and leaving it as it was.
    void Vaciar();
    // Closes and opens the query again; the opening happens even when the
    // closing failed.
    void Refrescar();

    bool suspendida() const { return suspension_ > 0; }

    // The value of a result column as the field keeps it: converted as it
    // is, or else through its text; EDatabaseError when neither works.
    static QVariant valorCargado(const Field& campo, const QVariant& valor);
    // The same from a cell of a statement being stepped. The pairs a record
    // is made of (integers, texts, Booleans as 0/1, dates as stored) are
    // built at once; texts of a column share `textos`.
    static QVariant valorDeCelda(const Field& campo, const NxCell& celda, NxTextPool& textos);

protected:
    void runEvent(DatasetEvent event) override;
    void masterChanged() override;

private:
    class Suspension;

    struct SentenciaLectura {
        QStringList texto;
        QVariantMap parametros;
        std::shared_ptr<NxResult> resultado;  // set while open
    };

    NxDatabase& baseDeDatos() const;
    QString nombreLectura() const;
    QString nombreEscritura(IndiceEscritura indice) const;

    void prepararLectura();                   // B
    void abrirLectura();
    void cerrarLectura();
    void cargar();                            // C
    void construirMapaColumnas(const QStringList& columnas);
    void cargarFilas();
    // The last valid date read from a column, as stored and as read.
    struct FechaLeida {
        char texto[10] = {};
        std::size_t largo = 0;
        QDate fecha;
    };
    static void guardarCelda(RowBlock& filas, int indice, const Field& campo, const NxCell& celda,
                             FechaLeida& ultimaFecha);
    QVector<QVariant> convertirFila(QVariantList fila);
    QVector<QVariant> valoresDeCampos(QVariantList& fila);
    void definirCamposDesde(const NxResult& resultado);
    void escribir(IndiceEscritura indice);    // E
    void refrescarFila();                     // F
    void advertir(const QString& mensaje);    // G
    void copiarClaveMaestra();                // H

    QVariantMap parametrosDeFila(const QString& texto, bool identidadEnNulos);
    static void asignarCargado(Field& campo, const QVariant& valor);
    qint64 claveMaestra(MemDataset& maestro) const;

    QString identityField_;
    QString maestro_;
    QStringList sql_;
    QStringList escrituras_[3];
    NxDatabase* database_ = nullptr;
    bool activarMaestro_ = true;

    SentenciaLectura lectura_;
    QStringList textoDeParametros_;  // the read text whose parameter names follow
    QStringList parametrosDelTexto_;
    std::pair<QStringList, QByteArray> textoUtf8DeLectura_;  // the read text, in UTF-8
    int suspension_ = 0;
    qint64 ultimaIdentidad_ = 0;
    qint64 ultimaClaveMaestra_ = 0;
    bool primeraActivacion_ = true;
    bool controlesDeshabilitadosAlCerrar_ = false;
    std::vector<int> mapaColumnas_;  // per field: result column, -1 not filled, -2 lookup
    QStringList columnasDelMapa_;
    bool mapaDirecto_ = false;        // field i is column i, for every field and column
    bool columnasSinRepetir_ = true;  // no column fills two fields
    int filasUltimaCarga_ = 0;        // rows and text bytes the last load kept
    std::size_t bytesUltimaCarga_ = 0;
};
