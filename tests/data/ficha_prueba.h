/*
 * Helpers that fill a blank record folder through one NxDatabase connection: crear makes the
 * folder, connects, runs llenarReferencias and disconnects, and llenarReferencias feeds each
 * reference table through insertar. Each row goes in as its own INSERT, with the column list and
 * the values pasted into the SQL text as written, so every row string must list SQL literals in
 * the order of its column list. No transaction is started here, so a failing row leaves the rows
 * before it in place.
 */
#pragma once
// A small record for the data-module tests: a blank record folder with the
// reference rows the queries join to and the one teacher with its address.

#include "EsquemaFicha.h"
#include "NxDatabase.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace ficha_prueba {

// Each entry of filas becomes one statement, and an empty list writes nothing. Values are not
// bound, so a quote inside a text value must be doubled by the caller.
inline void insertar(NxDatabase& db, const QString& tabla, const QString& columnas, const QStringList& filas)
{
    for (const QString& fila : filas)
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, fila));
}

// Reference rows: id 1 is always listed, 1000 is "other", 999 is missing.
inline void llenarReferencias(NxDatabase& db)
{
    insertar(db, "TiposTitulo", "idTiposTitulo, TipoTitulo",
             {"1, 'Grado'", "2, 'Especialista'", "3, 'Magíster'", "4, 'Doctor'", "5, 'Terciario'"});
    insertar(db, "InstitucionesUniversitarias", "idInstitucionesUniversitarias, InstitucionUniversitaria",
             {"1, 'Universidad del Norte'", "1000, 'Otra'"});
    insertar(db, "AreasDisciplinarias", "idAreasDisciplinarias, AreaDisciplinaria", {"1, 'Ciencias'"});
    insertar(db, "Disciplinas", "idDisciplinas, Disciplina, idAreasDisciplinarias",
             {"1, 'Matemática', 1", "1000, 'Otra', 1"});
    insertar(db, "Subdisciplinas", "idSubdisciplinas, idDisciplinas, Subdisciplina",
             {"1, 1, 'Álgebra'", "258, 1, 'Análisis'", "1000, 1, 'Otra'"});
    insertar(db, "SituacionesCargoDocente", "idSituacionesCargoDocente, SituacionCargoDocente",
             {"1, 'Ordinario'", "1000, 'Otra'"});
    insertar(db, "TiposDesignacion", "idTiposDesignacion, TipoDesignacion", {"1, 'Concurso'"});
    insertar(db, "TiposParticipacion", "idTiposParticipacion, TipoParticipacion",
             {"1, 'Expositor'", "1000, 'Otro'"});
    insertar(db, "TiposPublicacion", "idTiposPublicacion, TipoPublicacion",
             {"1, 'Revista con referato'", "2, 'Revista sin referato'", "3, 'Libro'", "4, 'Capítulo'",
              "5, 'Trabajo'"});
    QStringList experiencias;
    // The loop makes keys 1 to 8 and the line after it adds 1000, so there are nine rows; for
    // example, n = 3 gives "3, 'Experiencia 3'".
    for (int n = 1; n <= 8; ++n)
        experiencias << QStringLiteral("%1, 'Experiencia %1'").arg(n);
    experiencias << "1000, 'Otra'";
    insertar(db, "TiposExperienciaDocente", "idTiposExperienciaDocente, TipoExperienciaDocente", experiencias);
    insertar(db, "Provincias", "idProvincias, Provincia", {"1, 'Córdoba'"});
    insertar(db, "CategoriasIncentivos", "idCategoriasIncentivos, CategoriaIncentivos", {"1, 'I'"});
    insertar(db, "CategoriasCONICET", "idCategoriasCONICET, CategoriaCONICET", {"1, 'Investigador'"});
    insertar(db, "Domicilios", "idDomicilios, Calle", {"1, 'San Martín'"});
    // The teacher's idTiposTitulo is 0, a key that none of the TiposTitulo rows above holds.
    insertar(db, "Docentes", "idDocentes, Apellido, Nombre, idDomicilios, idTiposTitulo",
             {"1, 'Pérez', 'Ana', 1, 0"});
}

// Creates the record in folder (which must not hold table files yet).
inline void crear(const QString& carpeta)
{
    crearCarpetaDeFicha(carpeta);
    // The connection is closed again at the end, so callers open their own once the folder is
    // filled.
    NxDatabase db;
    db.setFolder(carpeta);
    db.connect();
    llenarReferencias(db);
    db.disconnect();
}

}  // namespace ficha_prueba
