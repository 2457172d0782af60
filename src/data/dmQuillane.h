#pragma once
// The record data module: the engine connection to one record folder, the
// memory query and data source of every list or single row of the record, in
// the catalogue's order, and the operations that move the record between
// folders (connect, disconnect, open and close all queries, list tables,
// capture and restore the connection, user transactions).
//
// The program keeps one instance for its whole run; the optimisation creates
// a second one on another folder for a moment. Instances share nothing.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <utility>
#include <vector>

class DataSource;
class MemDataset;
class NxDatabase;
class TnxBaseDatos;
class TnxMemQuery;
struct DefinicionConsulta;

class TdmQuillane : public QObject {
    Q_OBJECT
public:
    explicit TdmQuillane(QObject* parent = nullptr);
    ~TdmQuillane() override;

    // --- Components ---
    TnxBaseDatos* ndbQuillane() const { return ndbQuillane_; }
    NxDatabase& baseDatos() const;
    // The memory queries in creation order.
    const std::vector<TnxMemQuery*>& consultas() const { return consultas_; }
    // By name ("nxq..." / "nds..."); raises EDatabaseError when unknown.
    TnxMemQuery& consulta(const QString& nombre) const;
    DataSource& fuenteDatos(const QString& nombre) const;
    // The text of the highest-degree query.
    QStringList sqlTituloMaximo() const;

    // --- Connection ---
    void Conectar(const QString& carpeta);
    void ConectarFichaSistema();
    void Desconectar();
    bool Conectado() const;
    QString Carpeta() const;

    void AbrirConsultas();
    void CerrarConsultas();
    // The record tables of the folder, without the integrity file and the
    // names that begin with "_". Leaves the connection as it found it.
    void ObtenerTablas(QStringList& lista);

    // --- User transactions ---
    void IniciarTransaccion();
    void AceptarTransaccion();

    void CalcularDocenteTituloMaximo();

    void CapturarEstadoActual();
    void RestaurarEstadoCapturado();

    // While set, engine activity lets the window process its messages.
    bool Responsivo() const { return responsivo_; }
    void setResponsivo(bool responsivo) { responsivo_ = responsivo; }

private:
    void crearComponentes();
    TnxMemQuery* crearConsulta(const DefinicionConsulta& definicion);
    void asignarReglas();
    void refrescarTrasCambio(const QString& consulta, const QString& origen);

    TnxBaseDatos* ndbQuillane_ = nullptr;
    std::vector<TnxMemQuery*> consultas_;
    QString carpetaCapturada_;
    bool conectadoCapturado_ = false;
    bool responsivo_ = false;
    bool calculandoTotal_ = false;
};

// Opens the closed datasets in the given order, each one's closed master
// first, with versioning on (the order in which the data module opens its
// queries).
void AbrirEnOrden(const std::vector<MemDataset*>& datasets);

// Every query of a connected record, loaded: per query in creation order, its
// rows as field name -> value. A detail lists the rows of every master row.
using TFilasConsulta = std::vector<QVariantMap>;
std::vector<std::pair<QString, TFilasConsulta>> LeerConsultasDeLaFicha(TdmQuillane& modulo);
