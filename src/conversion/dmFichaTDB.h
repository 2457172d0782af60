#pragma once
// The data module of a 2002 record: one table component per old table
// ("TYT" + table name), pointed at one old file, and the conversion that
// copies every datum of that file into the record the record data module is
// connected to, through its memory queries.
//
// The old file is only read. The conversion uses no transaction of its own:
// every row is written when it is posted.

#include "FControlador.h"
#include "tinydb_file.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TdmQuillane;
class TnxMemQuery;

// A table component of the old record: its name, the table it reads, and
// while open the rows of that table.
class TTablaTDB {
public:
    explicit TTablaTDB(QString nombreComponente) : Nombre(std::move(nombreComponente)) {}
    QString Nombre;       // "TYT" + table name
    QString NombreTabla;  // set by AsignarArchivo
    QString Maestro;      // component name of the master, empty without one
    std::optional<TinyDbTable> Datos;  // set while open
    bool Activa() const { return Datos.has_value(); }
};

class TdmFichaTDB : public QObject {
    Q_OBJECT
public:
    explicit TdmFichaTDB(TdmQuillane& destino, QObject* parent = nullptr);
    ~TdmFichaTDB() override;

    // The old tables the module declares, in declaration order.
    static const QStringList& TablasAnteriores();
    // The record's queries the conversion writes, in the mapping's order.
    static const QStringList& ConsultasDestino();
    // The record file a converted old file becomes: its path up to and
    // including the last point of its name, then "ql06" (a.b.tdb -> a.b.ql06).
    static QString ArchivoConvertido(const QString& anterior);

    void AsignarArchivo(const QString& archivo);
    void AbrirTablas();
    void CerrarTablas();
    // The whole conversion of the old file into the connected record.
    void Convertir(const QString& archivo, const TProgreso& progreso);

    TTablaTDB& Tabla(const QString& nombre);  // by table name, "TYT" optional

    // --- Lookups of the mapping: the old text to an id of the new lists ---
    static int ObtenerProvincia(const QString& texto);
    static int ObtenerSituacionCargo(const QString& texto);
    static int ObtenerTipoTitulo(const QString& texto);
    static int ObtenerCategoriaCONICET(const QString& texto);
    static int ObtenerTipoExperiencia(const QString& texto);
    int ObtenerInstitucion(const QString& texto) const;
    int ObtenerDisciplina(const QString& texto) const;
    int ObtenerTipoParticipacion(const QString& texto) const;
    static QStringList SepararActividades(const QString& actividades);
    // Hours over weeks to the nearest integer, halves to the even neighbour.
    static qint64 HorasSemanales(qint64 horas, qint64 semanas);

private:
    class Conversion;

    std::vector<std::unique_ptr<TTablaTDB>> tablas_;
    std::optional<TinyDbFile> archivo_;
    QString rutaArchivo_;
    TdmQuillane& destino_;
};

// Creates the old-record module, converts the file into the record that
// `modulo` is connected to and frees the module. On any failure tells the
// user that the record could not be imported and ends with the silent
// abort. The folder is the target record's, for the caller's information.
void cfImportarFichaAnterior(TdmQuillane& modulo, const QString& archivo, const QString& carpeta,
                             const TProgreso& progreso);

// Only A to Z become lower case, as the old program's lower-casing did.
QString MinusculasAZ(const QString& texto);
