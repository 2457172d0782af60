// The query catalogue as data: order, names, the statement layout the memory
// query relies on, and the field types of computed columns.
#include "ConsultasCatalogo.h"

#include <gtest/gtest.h>

namespace {

// The expected catalogue, in order, as base names: each entry yields both the query name, with the
// prefix "nxq", and the data-source name, with the prefix "nds". Its 34 entries must match the
// catalogue one for one and position for position.
const QStringList kOrden = {
    "CategoriasCONICET", "CategoriasIncentivos", "Provincias", "TiposExperienciaDocente", "TiposParticipacion",
    "Disciplinas", "Subdisciplinas", "InstitucionesUniversitarias", "Docentes", "TitulosGrado", "TitulosPosgrado",
    "TitulosTerciarios", "CargosDocentesPasado", "CargosDocentesActual", "CargosDocentesGestion",
    "CargosDocentesNoAcademicoActual", "CargosDocentesNoAcademicoPasado", "AntecedentesInvestigacion",
    "ProyectosInvestigacion", "PublicacionesRevistasConArbitrajeD", "PublicacionesRevistasSinArbitrajeD",
    "PublicacionesLibrosCapD", "PublicacionesLibrosD", "PublicacionesTrabajosD", "ProductosProtegidosD",
    "ProductosNoProtegidosD", "ReunionesCientificas", "ExperienciasEvaluacionDocente", "ExperienciasEvaluacion",
    "CargosDocentesActividadesGrado", "CarreraFormacionDocente", "VinculacionCarrerasPosgrado",
    "CargosDocentesHospitalarioActual", "CargosDocentesActividadesPosgrado"};

TEST(CatalogoConsultas, OrdenNombresYFuentes)
{
    const auto& catalogo = catalogoConsultas();
    // ASSERT rather than EXPECT, so that the loop below never indexes the catalogue past its end
    // when the sizes differ.
    ASSERT_EQ(catalogo.size(), static_cast<size_t>(kOrden.size()));
    for (int i = 0; i < kOrden.size(); ++i) {
        // For example, entry 8 "Docentes" must be the ninth catalogue entry, named "nxqDocentes"
        // and fed by "ndsDocentes".
        EXPECT_EQ(catalogo[i].nombre, "nxq" + kOrden[i]);
        EXPECT_EQ(catalogo[i].fuenteDatos, "nds" + kOrden[i]);
    }
    // Master links: nxqDocentes is not activated from a master, the title queries are, and
    // nxqVinculacionCarrerasPosgrado has no master although it shares fields with the post
    // activities.
    EXPECT_FALSE(buscarDefinicionConsulta("nxqDocentes")->activarMaestro);
    EXPECT_TRUE(buscarDefinicionConsulta("nxqTitulosGrado")->activarMaestro);
    EXPECT_EQ(buscarDefinicionConsulta("nxqCargosDocentesActividadesGrado")->maestro, "ndsCargosDocentesActual");
    EXPECT_EQ(buscarDefinicionConsulta("nxqCargosDocentesActividadesPosgrado")->camposMaestro, "idCargosDocentes");
    EXPECT_TRUE(buscarDefinicionConsulta("nxqVinculacionCarrerasPosgrado")->maestro.isEmpty());
    EXPECT_EQ(buscarDefinicionConsulta("nxqExperienciasEvaluacionDocente")->campoIdentidad, "idDocentes");
}

// Every SELECT: "SELECT", one line per field, "FROM"; a detail ends with
// "... WHERE ..." and its master condition on the very last line.
TEST(CatalogoConsultas, DisposicionDeLasSentencias)
{
    for (const DefinicionConsulta& q : catalogoConsultas()) {
        SCOPED_TRACE(q.nombre.toStdString());
        // Four lines is the least a SELECT can have: "SELECT", one field, "FROM" and the table.
        ASSERT_GE(q.sql.size(), 4);
        EXPECT_EQ(q.sql.first(), "SELECT");
        const int desde = q.sql.indexOf("FROM");
        int enMemoria = 0;
        for (const auto& campo : q.campos)
            enMemoria += campo.soloMemoria ? 1 : 0;
        // Memory-only fields have no line in the SELECT, so they are left out of the count.
        EXPECT_EQ(desde - 1, static_cast<int>(q.campos.size()) - enMemoria);
        EXPECT_TRUE(q.sql.last().endsWith(';'));
        if (!q.maestro.isEmpty()) {
            // With camposMaestro "idDocentes", the last line must end in ":idDocentes);", as the
            // past-posts condition checked further on shows.
            const QString parametro = ":" + q.camposMaestro + ");";
            EXPECT_TRUE(q.sql.last().endsWith(parametro)) << q.sql.last().toStdString();
            EXPECT_TRUE(q.sql.contains("WHERE"));
        }
        // A list of pointers lets one loop check all three writing statements without copying
        // them.
        for (const QStringList* escritura : {&q.sqlUpdate, &q.sqlInsert, &q.sqlDelete}) {
            if (!escritura->isEmpty()) {
                EXPECT_TRUE(escritura->last().endsWith(';'));
            }
        }
        if (!q.sqlInsert.isEmpty()) {
            EXPECT_TRUE(q.sqlInsert.first().startsWith("INSERT INTO "));
            // The first INSERT line holds exactly "INSERT INTO" and the table, three words, so no
            // column list may share that line.
            EXPECT_EQ(q.sqlInsert.first().split(' ').size(), 3);
        }
        if (!q.sqlUpdate.isEmpty()) {
            // The UPDATE finds its row by the identity's old value, for example
            // ":OLD_idCargosDocentes", on its last line.
            EXPECT_TRUE(q.sqlUpdate.last().contains(":OLD_" + q.campoIdentidad)) << q.sqlUpdate.last().toStdString();
        }
        const bool escribe = !q.sqlUpdate.isEmpty() || !q.sqlInsert.isEmpty() || !q.sqlDelete.isEmpty();
        // A query writes exactly when it has an identity field. The one exception is
        // nxqExperienciasEvaluacionDocente, whose identity is idDocentes but which has no writing
        // statement.
        EXPECT_EQ(escribe, !q.campoIdentidad.isEmpty() && q.nombre != "nxqExperienciasEvaluacionDocente");
    }
}

TEST(CatalogoConsultas, TiposDeLosCampos)
{
    // tamanio is 0 for every non-text type; calculado marks a column the SELECT computes rather
    // than one it reads.
    struct Caso {
        const char* consulta;
        const char* campo;
        TipoCampo tipo;
        int tamanio;
        bool calculado;
    };
    // Names alone do not set the kind: Institucion is computed in nxqTitulosGrado but a plain
    // column in nxqCargosDocentesHospitalarioActual, and TipoExperienciaDocente is computed while
    // its prefixed twin "TED.TipoExperienciaDocente" is a column.
    const Caso casos[] = {
        {"nxqDocentes", "Disciplina", TipoCampo::Texto, 255, true},
        {"nxqDocentes", "TituloMaximo", TipoCampo::Texto, 20, false},
        {"nxqDocentes", "FechaNacimiento", TipoCampo::Fecha, 0, false},
        {"nxqDocentes", "InvestigacionCONICET", TipoCampo::Booleano, 0, false},
        {"nxqDocentes", "Calle", TipoCampo::Texto, 55, false},
        {"nxqCargosDocentesPasado", "AreaDesempenio", TipoCampo::Texto, 162, true},
        {"nxqCargosDocentesPasado", "Situacion", TipoCampo::Texto, 30, true},
        {"nxqCargosDocentesPasado", "REVISADO", TipoCampo::Booleano, 0, false},
        {"nxqTitulosGrado", "Institucion", TipoCampo::Texto, 100, true},
        {"nxqReunionesCientificas", "TipoParticipacion", TipoCampo::Texto, 80, true},
        {"nxqExperienciasEvaluacion", "TipoExperienciaDocente", TipoCampo::Texto, 70, true},
        {"nxqExperienciasEvaluacion", "TED.TipoExperienciaDocente", TipoCampo::Texto, 70, false},
        {"nxqExperienciasEvaluacionDocente", "E8", TipoCampo::Texto, 2, true},
        {"nxqVinculacionCarrerasPosgrado", "Vinculacion", TipoCampo::Texto, 8, true},
        {"nxqVinculacionCarrerasPosgrado", "Modalidad", TipoCampo::Texto, 28, true},
        {"nxqVinculacionCarrerasPosgrado", "TotalHsSemanales", TipoCampo::Entero, 0, true},
        {"nxqCargosDocentesHospitalarioActual", "Institucion", TipoCampo::Texto, 100, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.consulta) + "." + c.campo);
        const DefinicionConsulta* q = buscarDefinicionConsulta(c.consulta);
        // ASSERT ends this case before a missing query or field could be dereferenced.
        ASSERT_TRUE(q);
        const DefinicionCampo* campo = q->campo(c.campo);
        ASSERT_TRUE(campo);
        EXPECT_EQ(campo->tipo, c.tipo);
        EXPECT_EQ(campo->tamanio, c.tamanio);
        EXPECT_EQ(campo->calculado, c.calculado);
    }
}

TEST(CatalogoConsultas, RevisadoSoloEnLosCincoCargos)
{
    for (const DefinicionConsulta& q : catalogoConsultas()) {
        const DefinicionCampo* revisado = q.campo("REVISADO");
        // REVISADO appears exactly in the queries that consultasConRevision lists, and in none of
        // the others.
        EXPECT_EQ(revisado != nullptr, consultasConRevision().contains(q.nombre)) << q.nombre.toStdString();
        if (revisado) {
            EXPECT_TRUE(revisado->soloMemoria);
            // The flag lives only in memory, so no statement may read or write it.
            EXPECT_FALSE(q.sql.join('\n').contains("REVISADO"));
        }
    }
}

TEST(CatalogoConsultas, ReglasEscritasEnElDialecto)
{
    // Joined with line breaks so that conditions spread over two lines, as in the check below, can
    // be matched whole.
    const QString pasado = buscarDefinicionConsulta("nxqCargosDocentesPasado")->sql.join('\n');
    // 1000 selects the typed text: any other id shows the list's name, while 1000 shows
    // OtraSituacion.
    EXPECT_TRUE(pasado.contains("CASE WHEN CD.idSituacionesCargoDocente <> 1000 THEN SCD.SituacionCargoDocente "
                                "ELSE CD.OtraSituacion END AS Situacion"));
    EXPECT_TRUE(pasado.contains("(CD.Actual = 0) AND\n(CD.idDocentes = :idDocentes);"));
    // Text is joined with the SQL "||" operator.
    EXPECT_TRUE(pasado.contains("|| ', ' ||"));
    const QStringList hospital = buscarDefinicionConsulta("nxqCargosDocentesHospitalarioActual")->sqlInsert;
    EXPECT_TRUE(hospital.contains(":Institucion,"));
    // The hospital INSERT writes the literal 1000 as its last value.
    EXPECT_TRUE(hospital.contains("1000);"));
    const QStringList docentes = buscarDefinicionConsulta("nxqDocentes")->sqlUpdate;
    // nxqDocentes updates Domicilios first and Docentes after it.
    EXPECT_EQ(docentes.first(), "UPDATE Domicilios");
    EXPECT_TRUE(docentes.contains("UPDATE Docentes"));
    EXPECT_EQ(buscarDefinicionConsulta("nxqTiposParticipacion")->sql.last(), "ORDER BY idTiposParticipacion;");
    EXPECT_EQ(sqlTituloMaximoTexto().size(), 7);
}

}  // namespace
