// Connecting the data module to a record and opening all its queries, against
// the floor: reading the same table files with the plain SQLite C API (goal:
// at most 2 times the floor).
//
// The record holds 2,000 rows spread over its lists; the activities and the
// postgraduate links all belong to the first current post, so that opening
// the queries loads every one of them.
#include "FControlador.h"
#include "NxDatabase.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "../tests/data/ficha_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace {

struct Lista {
    const char* tabla;
    int filas;
    const char* columnas;
    const char* valores;  // %1 is the row number
};

const Lista kListas[] = {
    {"Titulos", 300, "idDocentes, idTiposTitulo, Titulo, idInstitucionesUniversitarias, Pais, AnioObtencion",
     "1, 1 + %1 % 5, 'Título %1', 1, 'Argentina', '2001'"},
    {"CargosDocentes", 400,
     "idDocentes, idTiposCargo, Actual, Cargo, idInstitucionesUniversitarias, idDisciplinas, idSubdisciplinas, "
     "idSituacionesCargoDocente, idTiposDesignacion, FechaInicio",
     "1, 1 + %1 % 4, (%1 / 4) % 2, 'Cargo %1', 1, 1, 258, 1, 1, '2001-03-01'"},
    {"CargosActividadesGrado", 300, "idCargosDocentes, ActividadCurricular, Carreras, AntiguedadFuncion",
     "5, 'Materia %1', 'Licenciatura', 3"},
    {"VinculacionCarrerasPosgrado", 200, "idDocentes, idCargosDocentes, Carrera, VinculacionEstable, HsDocencia",
     "1, 5, 'Maestría %1', 1, 4"},
    {"Publicaciones", 400, "idDocentes, idTiposPublicacion, Autores, Publicacion, AnioPublicacion",
     "1, 1 + %1 % 5, 'Autor %1', 'Revista', '2010'"},
    {"Productos", 100, "idDocentes, Protegido, Producto", "1, %1 % 2, 'Producto %1'"},
    {"ReunionesCientificas", 100, "idDocentes, ReunionCientifica, idTiposParticipacion, Fecha",
     "1, 'Congreso %1', 1, '2012-05-05'"},
    {"ExperienciasEvaluacion", 100, "idDocentes, idTiposExperienciaDocente, Lugar", "1, 1 + %1 % 8, 'Lugar %1'"},
    {"AntecedentesInvestigacion", 50, "idDocentes, Institucion, Categoria", "1, 'Instituto %1', 'A'"},
    {"ProyectosInvestigacion", 50, "idDocentes, TituloProyecto", "1, 'Proyecto %1'"},
};

void llenar(const QString& carpeta)
{
    ficha_prueba::crear(carpeta);
    NxDatabase db;
    db.setFolder(carpeta);
    db.connect();
    db.startTransaction();
    int total = 0;
    for (const Lista& lista : kListas) {
        for (int i = 0; i < lista.filas; ++i) {
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(QLatin1String(lista.tabla), QLatin1String(lista.columnas),
                                QString::fromLatin1(lista.valores).arg(i)));
        }
        total += lista.filas;
    }
    db.commit();
    db.disconnect();
    std::printf("record: %d rows in its lists\n", total);
}

// The floor: every row of every table file, every column read.
qint64 leerConSQLite(const QString& carpeta)
{
    qint64 valores = 0;
    for (const QString& archivo : QDir(carpeta).entryList({"*.nx1"}, QDir::Files)) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QDir(carpeta).filePath(archivo).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + QFileInfo(archivo).completeBaseName().toUtf8() + "\"";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                        valores += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                     sqlite3_column_bytes(st, c)).size() > 0;
                    else
                        valores += sqlite3_column_int64(st, c) != 0;
                }
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return valores;
}

// Time this thread spent on the CPU, in ms: both sides read cached pages,
// and on a shared machine wall time would charge the neighbours' work to
// whichever side ran at the wrong moment.
double cpuMs()
{
    timespec ahora{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ahora);
    return ahora.tv_sec * 1e3 + ahora.tv_nsec / 1e6;
}

template <typename F>
double tiempoDe(F&& f)
{
    const double inicio = cpuMs();
    f();
    return cpuMs() - inicio;
}

double mediana(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString carpeta = dir.path() + "/Ficha";
    llenar(carpeta);

    if (app.arguments().contains(QStringLiteral("--perfil"))) {
        // Only the module's side, again and again, for a profiler.
        for (int i = 0; i < 200; ++i) {
            TdmQuillane dm;
            dm.Conectar(carpeta);
            dm.AbrirConsultas();
            dm.Desconectar();
        }
        return 0;
    }
    // Module and floor take turns, so that a busy moment of the machine
    // falls on both alike.
    const int veces = 15;
    int filasCargadas = 0;
    qint64 leidos = 0;
    std::vector<double> tiemposModulo, tiemposPiso;
    for (int i = 0; i < veces; ++i) {
        tiemposModulo.push_back(tiempoDe([&] {
            TdmQuillane dm;
            dm.Conectar(carpeta);
            dm.AbrirConsultas();
            filasCargadas = 0;
            for (const auto* consulta : dm.consultas())
                filasCargadas += consulta->recordCount();
            dm.Desconectar();
        }));
        tiemposPiso.push_back(tiempoDe([&] { leidos = leerConSQLite(carpeta); }));
    }
    const double modulo = mediana(tiemposModulo);
    const double piso = mediana(tiemposPiso);

    std::printf("CPU time, median of %d interleaved runs\n", veces);
    std::printf("Conectar + AbrirConsultas: %.1f ms (%d rows in the queries)\n", modulo, filasCargadas);
    std::printf("plain SQLite C API, every table file: %.1f ms (%lld values)\n", piso,
                static_cast<long long>(leidos));
    std::printf("ratio: %.2f x the floor (goal <= 2x)\n", modulo / piso);
    return 0;
}
