// The data module on a real record folder: every statement of the catalogue
// against the schema, every writing query round-tripped, the data rules and
// the module operations.
#include "ConsultasCatalogo.h"
#include "FControlador.h"
#include "ReglasDatos.h"
#include "TnxBaseDatos.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "edfDBFunciones.h"
#include "ModoAnalisis.h"
#include "errors.h"
#include "ficha_prueba.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QMap>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drops everything up to the first "] " of each debug-log entry, so that tests compare the message
// alone, in the form "dmQuillane.Operacion: texto".
QStringList lineasDelRegistro()
{
    QStringList lineas;
    for (const QString& entrada : TRegistroDepuracion::instancia().entradas())
        lineas << entrada.section(QStringLiteral("] "), 1);
    return lineas;
}

// Each test gets its own record folder in a temporary directory, with a new module connected to it
// and all its queries open. Members are destroyed in reverse order, so the module goes before the
// folder is removed.
class ModuloConFicha : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta = dir.path() + "/Ficha";
        ficha_prueba::crear(carpeta);
        modulo = std::make_unique<TdmQuillane>();
        modulo->Conectar(carpeta);
        modulo->AbrirConsultas();
    }

    TnxMemQuery& q(const char* nombre) { return modulo->consulta(QLatin1String(nombre)); }
    NxDatabase& db() { return modulo->baseDatos(); }
    // The default condition "1 = 1" counts every row. The count is read from the first cell of the
    // only row returned.
    qlonglong contar(const QString& tabla, const QString& condicion = "1 = 1")
    {
        return db().execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condicion)).rows[0][0]
            .toLongLong();
    }
    // idTiposTitulo of the teacher row holds the kind of the highest degree, which the module
    // keeps up to date as titles change.
    int tituloDelDocente() { return q("nxqDocentes").value("idTiposTitulo").toInt(); }

    // With tipo 0, idTiposTitulo keeps the query's own value. Institution 1 is a listed one, so
    // its name resolves.
    void agregarTitulo(const char* consulta, int tipo = 0)
    {
        TnxMemQuery& t = q(consulta);
        t.append();
        if (tipo)
            t.setValue("idTiposTitulo", tipo);
        t.setValue("Titulo", "Título");
        t.setValue("idInstitucionesUniversitarias", 1);
        t.post();
    }

    // A current university post, current in its query.
    qlonglong agregarCargoActual()
    {
        TnxMemQuery& cargos = q("nxqCargosDocentesActual");
        cargos.append();
        cargos.setValue("Cargo", "Titular");
        cargos.post();
        return cargos.value("idCargosDocentes").toLongLong();
    }

    ProgramFolderGuard programa;
    QTemporaryDir dir;
    QString carpeta;
    std::unique_ptr<TdmQuillane> modulo;
};

// Each data-module operation writes its line, named "dmQuillane." + operation.
TEST_F(ModuloConFicha, CadaOperacionDelModuloEscribeSuLineaEnElRegistro)
{
    struct Caso {
        std::function<void()> operacion;
        QStringList lineas;  // newest last
    };
    QStringList tablas;
    // The cases run in sequence on the same module, and each relies on the state the one before
    // left. For example, Conectar follows Desconectar, and the transaction is accepted after it is
    // started. The AbrirConsultas line ends in a space, so it matches the opening of any query.
    const std::vector<Caso> casos = {
        {[&] { modulo->CerrarConsultas(); }, {"dmQuillane.CerrarConsultas: Cerrando todas las consultas"}},
        {[&] { modulo->Desconectar(); }, {"dmQuillane.Desconectar: Desactivando el servidor interno"}},
        {[&] { modulo->Conectar(carpeta); },
         {"dmQuillane.Conectar: Activando el servidor interno", "dmQuillane.Conectar: Conectando a la ruta " + carpeta}},
        {[&] { modulo->ObtenerTablas(tablas); },
         {"dmQuillane.ObtenerTablas: Obteniendo el listado de tablas",
          "dmQuillane.ObtenerTablas: Restaurando la base de datos a su estado anterior"}},
        {[&] { modulo->AbrirConsultas(); }, {"dmQuillane.AbrirConsultas: Abriendo la consulta "}},
        {[&] { modulo->IniciarTransaccion(); },
         {"dmQuillane.IniciarTransaccion: Se está iniciando una transacción de usuario"}},
        {[&] { modulo->AceptarTransaccion(); },
         {"dmQuillane.AceptarTransaccion: Se está aceptando la transacción de usuario iniciada"}},
        {[&] { modulo->CapturarEstadoActual(); },
         {"dmQuillane.CapturarEstadoActual: Capturando el estado actual de la base de datos"}},
        {[&] { modulo->RestaurarEstadoCapturado(); },
         {"dmQuillane.RestaurarEstadoCapturado: Restaurando el estado capturado anteriormente"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lineas.first().toStdString());
        caso.operacion();
        const QStringList entradas = TRegistroDepuracion::instancia().entradas();
        // Every expected line, in order, among the newest entries.
        qsizetype desde = 0;
        for (const QString& linea : caso.lineas) {
            bool vista = false;
            // Only the newest 60 entries are searched, starting after the previous match, so the
            // expected lines must appear in the given order.
            for (qsizetype i = std::max<qsizetype>(desde, entradas.size() - 60); i < entradas.size(); ++i) {
                // The "] " prefix anchors the match at the start of the message text.
                if (entradas[i].contains("] " + linea)) {
                    desde = i + 1;
                    vista = true;
                    break;
                }
            }
            EXPECT_TRUE(vista) << linea.toStdString();
        }
    }
}

// ------------------------------------------------------------ statements

// Every statement of every query, run on the record's tables with every
// parameter null inside a transaction that is rolled back: a wrong table,
// column or syntax fails here.
TEST_F(ModuloConFicha, CadaSentenciaDelCatalogoCorreSobreLasTablas)
{
    // Captures each ":name" placeholder. For ":OLD_idDocentes" the name is "OLD_idDocentes", and a
    // repeated name binds once in the map.
    static const QRegularExpression parametro(":(\\w+)");
    const auto correr = [&](const QString& consulta, const QStringList& texto) {
        // Queries without an INSERT, UPDATE or DELETE have empty lists, which are skipped.
        if (texto.isEmpty())
            return;
        QVariantMap nulos;
        auto it = parametro.globalMatch(texto.join('\n'));
        while (it.hasNext())
            nulos.insert(it.next().captured(1), QVariant());
        // The error becomes a non-fatal failure, so the remaining statements still run and every
        // broken statement gets reported.
        try {
            db().execute(texto.join('\n'), nulos);
        } catch (const EError& e) {
            ADD_FAILURE() << consulta.toStdString() << ": " << e.mensaje().toStdString() << "\n"
                          << texto.join('\n').toStdString();
        }
    };
    // One transaction for all the statements, so the rows that INSERT, UPDATE and DELETE touch are
    // discarded by the rollback at the end.
    db().startTransaction();
    for (const DefinicionConsulta& def : catalogoConsultas()) {
        correr(def.nombre, def.sql);
        correr(def.nombre, def.sqlUpdate);
        correr(def.nombre, def.sqlInsert);
        correr(def.nombre, def.sqlDelete);
    }
    correr("sqlTituloMaximo", sqlTituloMaximoTexto());
    db().rollback();
}

// Tables of a SELECT by the name its columns use: the alias, or the table
// name itself; the empty name stands for the base table.
QMap<QString, QString> tablasDeLaLectura(const QStringList& sql)
{
    // Group 1 is the joined table and group 2 its optional alias. For example, "JOIN
    // SituacionesCargoDocente SCD ON ..." maps "SCD" to SituacionesCargoDocente.
    static const QRegularExpression union_("JOIN (\\w+)(?: (\\w+))? ON ");
    QMap<QString, QString> tablas;
    const int desde = sql.indexOf("FROM");
    // Relies on the layout: the table, with an optional alias, is on the line right after "FROM".
    // The ';' is removed in case the statement ends there.
    const QStringList base = QString(sql[desde + 1]).remove(';').split(' ');
    // The base table is reachable by its own name and by the empty key, which stands for columns
    // written without a prefix.
    tablas[""] = tablas[base[0]] = base[0];
    if (base.size() > 1)
        tablas[base[1]] = base[0];
    for (int i = desde + 2; i < sql.size(); ++i) {
        const auto m = union_.match(sql[i]);
        if (m.hasMatch())
            tablas[m.captured(2).isEmpty() ? m.captured(1) : m.captured(2)] = m.captured(1);
    }
    return tablas;
}

// Every field that shows a table column as it stands has the type and the
// length the record schema gives that column, read from the SELECT's own
// text: the schema is the one source of both.
TEST(CatalogoYEsquema, CadaCampoDeColumnaTieneElTipoYLaLongitudDelEsquema)
{
    int campos = 0;
    for (const DefinicionConsulta& def : catalogoConsultas()) {
        const QMap<QString, QString> tablas = tablasDeLaLectura(def.sql);
        int linea = 1;
        for (const DefinicionCampo& campo : def.campos) {
            if (campo.soloMemoria)
                continue;
            // linea advances before the computed fields are skipped, so every field that has a
            // SELECT line stays aligned with it. " AS ..." and the trailing comma are dropped:
            // "CD.Cargo," gives "CD.Cargo".
            const QString expresion = def.sql[linea++].section(" AS ", 0, 0).remove(',');
            if (campo.calculado)
                continue;
            SCOPED_TRACE((def.nombre + "." + campo.nombre + " = " + expresion).toStdString());
            // A name without a dot belongs to the base table, under the empty key.
            const QString alias = expresion.contains('.') ? expresion.section('.', 0, 0) : QString();
            ASSERT_TRUE(tablas.contains(alias));
            // The column name is the text after the last dot.
            const DefinicionColumna* columna = buscarColumnaDeFicha(tablas[alias], expresion.section('.', -1));
            ASSERT_TRUE(columna);
            EXPECT_EQ(campo.tipo, columna->tipo);
            EXPECT_EQ(campo.tamanio, columna->longitud);
            ++campos;
        }
    }
    // The floor of 350 columns keeps this test from passing when almost nothing was checked.
    EXPECT_GT(campos, 350);
}

// ------------------------------------------------------------ round trip

QVariant valorDePrueba(const DefinicionCampo& campo, int semilla)
{
    // The date's month stays within 1 to 12 and its day within 1 to 28, which is valid in every
    // month. Seed 13 gives 2001-02-14.
    switch (campo.tipo) {
    case TipoColumna::Entero: return qlonglong(semilla);
    case TipoColumna::Booleano: return true;
    case TipoColumna::Fecha: return QDate(2001, 1 + semilla % 12, 1 + semilla % 28);
    case TipoColumna::Texto: break;
    }
    // As long as the field allows, ending in a letter that needs two bytes.
    const QString texto = QStringLiteral("v%1ñ").arg(semilla);
    // Seed 4 gives "v4ñ". With tamanio 2 it is cut to "v4", so the text always fits the column.
    return texto.left(campo.tamanio);
}

// The value a written field gets in the round trip: reference ids point to a
// listed row, kinds keep the row inside its query, keys and master links keep
// theirs.
std::optional<QVariant> valorEscrito(const DefinicionConsulta& def, const DefinicionCampo& campo, int semilla)
{
    // nullopt leaves the field alone and out of the check. Identity, master link and owner ids
    // keep the values the module assigns.
    const QString& n = campo.nombre;
    if (n == def.campoIdentidad || n == def.camposMaestro || n == "idDocentes" || n == "idCargosDocentes")
        return std::nullopt;
    if (n == "idTiposTitulo")
        return def.nombre == "nxqTitulosPosgrado" ? std::optional<QVariant>(qlonglong(3)) : std::nullopt;
    // These flags decide which query a row belongs to. Changing them would move the row out of the
    // query that must read it back.
    if (n == "Actual" || n == "Protegido")
        return std::nullopt;
    if (n == "idSubdisciplinas")
        return qlonglong(258);
    // Other reference ids point to row 1 of their list. idNivelesEducativos and idCarreras fall
    // through to plain test values.
    if (n.startsWith("id") && n != "idNivelesEducativos" && n != "idCarreras")
        return qlonglong(1);
    return valorDePrueba(campo, semilla);
}

TEST_F(ModuloConFicha, CadaConsultaQueEscribeGuardaYReleeSusColumnas)
{
    // The current post is the master row for the queries detailed by idCargosDocentes.
    agregarCargoActual();
    int escritas = 0;
    for (const DefinicionConsulta& def : catalogoConsultas()) {
        if (def.sqlInsert.isEmpty())
            continue;
        SCOPED_TRACE(def.nombre.toStdString());
        TnxMemQuery& consulta = modulo->consulta(def.nombre);
        // First a new row, then a change, each of every column the user can
        // edit: those the INSERT writes and those the UPDATE writes. The
        // change is not taken from the UPDATE alone, so a column the UPDATE
        // drops is caught by the change, and one the INSERT drops by the new
        // row.
        const QStringList editables = def.camposEscritos(def.sqlInsert + def.sqlUpdate);
        const QStringList alta = editables;
        const QStringList cambio = editables;
        // Reset for each query but advanced across both passes, so the change writes values that
        // differ from the insert's.
        int semilla = 3;
        for (const QStringList* campos : {&alta, &cambio}) {
            // Both lists hold the same names; only the address tells the new-row pass from the
            // change pass.
            const bool nueva = campos == &alta;
            std::map<QString, QVariant> esperado;
            if (nueva)
                consulta.append();
            else
                consulta.edit();
            for (const QString& nombre : *campos) {
                const DefinicionCampo& campo = *def.campo(nombre);
                if (campo.calculado)
                    continue;  // the SELECT computes it again
                if (auto valor = valorEscrito(def, campo, ++semilla)) {
                    consulta.setValue(nombre, *valor);
                    esperado[nombre] = *valor;
                }
            }
            consulta.post();
            const QVariant id = consulta.value(def.campoIdentidad);
            ASSERT_FALSE(id.isNull());

            // Refrescar rereads from the tables, so the values compared below are the ones stored,
            // not the ones in memory.
            consulta.Refrescar();
            ASSERT_TRUE(consulta.locate(def.campoIdentidad, id));
            for (const auto& [nombre, valor] : esperado)
                EXPECT_EQ(consulta.value(nombre), valor)
                    << nombre.toStdString() << (nueva ? " (alta)" : " (cambio)") << ": se leyó \""
                    << consulta.value(nombre).toString().toStdString() << "\" en lugar de \""
                    << valor.toString().toStdString() << "\"";
        }
        // Every computed column of the row has been read back too.
        if (def.campo("Institucion") && def.campo("Institucion")->calculado) {
            EXPECT_EQ(consulta.value("Institucion").toString(), "Universidad del Norte");
        }
        if (def.campo("AreaDesempenio")) {
            EXPECT_EQ(consulta.value("AreaDesempenio").toString(), "Matemática, Análisis");
        }
        if (def.campo("Situacion")) {
            EXPECT_EQ(consulta.value("Situacion").toString(), "Ordinario");
        }
        if (def.campo("TipoParticipacion")) {
            EXPECT_EQ(consulta.value("TipoParticipacion").toString(), "Expositor");
        }
        if (def.campo("TipoExperienciaDocente")) {
            EXPECT_EQ(consulta.value("TipoExperienciaDocente").toString(), "Experiencia 1");
            EXPECT_EQ(consulta.value("TED.TipoExperienciaDocente").toString(), "Experiencia 1");
        }
        if (def.campo("Vinculacion")) {
            EXPECT_EQ(consulta.value("Vinculacion").toString(), "Estable");
        }
        // The total is the sum of the hours columns and must be positive, so the written hours did
        // reach it.
        if (def.campo("TotalHsSemanales")) {
            qlonglong total = 0;
            for (const QString& horas : columnasHorasSemanales())
                total += consulta.value(horas).toLongLong();
            EXPECT_GT(total, 0);
            EXPECT_EQ(consulta.value("TotalHsSemanales").toLongLong(), total);
        }
        if (def.campo("Modalidad")) {
            EXPECT_EQ(consulta.value("Modalidad").toString(), "Presencial");
        }
        if (def.campo("TipoPublicacion")) {
            EXPECT_FALSE(consulta.value("TipoPublicacion").toString().isEmpty());
        }
        if (def.campo("TipoTitulo")) {
            EXPECT_FALSE(consulta.value("TipoTitulo").toString().isEmpty());
        }
        // Activities written through this query stay linked to the current post.
        if (def.camposMaestro == "idCargosDocentes") {
            EXPECT_EQ(consulta.value("idCargosDocentes"), q("nxqCargosDocentesActual").value("idCargosDocentes"));
        }
        ++escritas;
    }
    // 24 catalogue queries have an INSERT, and each of them must have gone through the loop.
    EXPECT_EQ(escritas, 24);

    // The teacher: an update of two tables, read back with its joined names.
    TnxMemQuery& docentes = q("nxqDocentes");
    // One post covers two tables: Calle is stored in Domicilios and Apellido in Docentes.
    // idDisciplinas 1000 makes Disciplina show OtraDisciplina.
    docentes.edit();
    docentes.setValue("Calle", "Belgrano");
    docentes.setValue("Apellido", "Gómez");
    docentes.setValue("idDisciplinas", 1000);
    docentes.setValue("OtraDisciplina", "Didáctica");
    docentes.setValue("idSubdisciplinas", 1);
    docentes.setValue("idProvincias", 1);
    docentes.post();
    docentes.Refrescar();
    EXPECT_EQ(docentes.value("Calle").toString(), "Belgrano");
    EXPECT_EQ(docentes.value("Apellido").toString(), "Gómez");
    EXPECT_EQ(docentes.value("Disciplina").toString(), "Didáctica");
    EXPECT_EQ(docentes.value("Subdisciplina").toString(), "Álgebra");
    EXPECT_EQ(docentes.value("Provincia").toString(), "Córdoba");
    // The loop wrote a postgraduate title of kind 3, which stays the teacher's highest.
    EXPECT_EQ(docentes.value("TituloMaximo").toString(), "Magíster");  // the postgraduate degree of kind 3
}

// Other rule: 1000 shows the typed text, a listed id the list's name and an
// id the list lacks nothing (outer join). The situation's own form shows the
// typed text for a null id.
TEST_F(ModuloConFicha, ReglaOtraConMilConIdListadoYConIdAusente)
{
    struct Caso {
        QVariant id;
        QString esperado;
    };
    // 999 is missing from the list, so the outer join yields no name and the text is empty.
    const Caso casos[] = {{1000, "Otra UNX"}, {1, "Universidad del Norte"}, {999, QString()}};
    TnxMemQuery& titulos = q("nxqTitulosGrado");
    for (const Caso& c : casos) {
        titulos.append();
        titulos.setValue("idInstitucionesUniversitarias", c.id);
        titulos.setValue("OtraInstitucion", "Otra UNX");
        titulos.post();
        // Checked once right after the post and once after a reread, where the new row is the last
        // one.
        EXPECT_EQ(titulos.value("Institucion").toString(), c.esperado) << c.id.toInt();
        titulos.Refrescar();
        titulos.last();
        EXPECT_EQ(titulos.value("Institucion").toString(), c.esperado) << c.id.toInt();
    }

    TnxMemQuery& pasados = q("nxqCargosDocentesPasado");
    pasados.append();
    // A null id makes "<> 1000" unknown in SQL, so the CASE takes its ELSE branch and shows
    // OtraSituacion.
    pasados.setValue("idSituacionesCargoDocente", QVariant());
    pasados.setValue("OtraSituacion", "Interino");
    pasados.setValue("idDisciplinas", 1000);
    pasados.setValue("OtraDisciplina", "Didáctica");
    pasados.post();
    EXPECT_EQ(pasados.value("Situacion").toString(), "Interino");
    // The area joins the discipline, typed here through 1000, and the subdiscipline with ", ".
    EXPECT_EQ(pasados.value("AreaDesempenio").toString(), "Didáctica, Análisis");
}

// ------------------------------------------------------------ data rules

TEST_F(ModuloConFicha, TituloMaximoSigueALosTitulos)
{
    // Adding or deleting a title recalculates the teacher's kind: a degree gives 1, kind 3 wins
    // over it, with no titles the kind is 0, and a tertiary title gives 5.
    agregarTitulo("nxqTitulosGrado");
    EXPECT_EQ(tituloDelDocente(), 1);
    agregarTitulo("nxqTitulosPosgrado", 3);
    EXPECT_EQ(tituloDelDocente(), 3);
    EXPECT_EQ(q("nxqDocentes").value("TituloMaximo").toString(), "Magíster");
    q("nxqTitulosPosgrado").deleteRecord();
    EXPECT_EQ(tituloDelDocente(), 1);
    q("nxqTitulosGrado").deleteRecord();
    EXPECT_EQ(tituloDelDocente(), 0);
    EXPECT_TRUE(lineasDelRegistro().contains(
        "dmQuillane.CalcularDocenteTituloMaximo: Calculando el título máximo obtenido del Docente"));

    agregarTitulo("nxqTitulosTerciarios");
    EXPECT_EQ(tituloDelDocente(), 5);
    // The kind is stored in the Docentes table too, not only in memory.
    EXPECT_EQ(db().execute("SELECT idTiposTitulo FROM Docentes").rows[0][0].toInt(), 5);
}

TEST_F(ModuloConFicha, ResumenDeEvaluacionCambiaAlGuardar)
{
    TnxMemQuery& resumen = q("nxqExperienciasEvaluacionDocente");
    EXPECT_EQ(textoResumenEvaluacion(resumen.value("E4")), "No");
    TnxMemQuery& experiencias = q("nxqExperienciasEvaluacion");
    experiencias.append();
    // A new experience starts at kind 1.
    EXPECT_EQ(experiencias.value("idTiposExperienciaDocente").toInt(), 1);
    experiencias.setValue("idTiposExperienciaDocente", 4);
    experiencias.post();
    // Posting an experience refreshes the summary query at once, as the log line shows.
    EXPECT_EQ(textoResumenEvaluacion(resumen.value("E4")), "Sí");
    EXPECT_EQ(textoResumenEvaluacion(resumen.value("E1")), "No");
    EXPECT_TRUE(lineasDelRegistro().contains("dmQuillane.nxqExperienciasEvaluacionAfterPost: Actualizando la "
                                             "consulta nxqExperienciasEvaluacionDocente"));
    experiencias.deleteRecord();
    EXPECT_EQ(textoResumenEvaluacion(resumen.value("E4")), "No");
}

TEST_F(ModuloConFicha, BorrarUnCargoActualBorraSusActividades)
{
    const qlonglong cargo = agregarCargoActual();
    TnxMemQuery& grado = q("nxqCargosDocentesActividadesGrado");
    for (const char* materia : {"Álgebra I", "Álgebra II"}) {
        grado.append();
        grado.setValue("ActividadCurricular", materia);
        grado.post();
    }
    TnxMemQuery& posgrado = q("nxqCargosDocentesActividadesPosgrado");
    posgrado.append();
    posgrado.setValue("Carrera", "Maestría");
    posgrado.post();
    EXPECT_EQ(posgrado.value("idCargosDocentes").toLongLong(), cargo);
    // Posting a postgraduate activity also refreshes the general list at once.
    EXPECT_EQ(q("nxqVinculacionCarrerasPosgrado").recordCount(), 1);  // refreshed at once

    // Deleting the post removes its activities from both child tables before the post itself, and
    // the general list follows.
    q("nxqCargosDocentesActual").deleteRecord();
    const QString delCargo = QStringLiteral("idCargosDocentes = %1").arg(cargo);
    EXPECT_EQ(contar("CargosActividadesGrado", delCargo), 0);
    EXPECT_EQ(contar("VinculacionCarrerasPosgrado", delCargo), 0);
    EXPECT_EQ(contar("CargosDocentes"), 0);
    EXPECT_EQ(q("nxqVinculacionCarrerasPosgrado").recordCount(), 0);
    const QStringList lineas = lineasDelRegistro();
    EXPECT_TRUE(lineas.contains("dmQuillane.nxqCargosDocentesActualBeforeDelete: Vaciando los registros hijos (Grado)"));
    EXPECT_TRUE(
        lineas.contains("dmQuillane.nxqCargosDocentesActualBeforeDelete: Vaciando los registros hijos (Posgrado)"));
}

TEST_F(ModuloConFicha, VinculacionDeUnCargoNoSeBorraDesdeLaListaGeneral)
{
    // Captures the messages the code shows instead of displaying them.
    ScopedScriptedInteraction interaccion;
    agregarCargoActual();
    TnxMemQuery& posgrado = q("nxqCargosDocentesActividadesPosgrado");
    posgrado.append();
    posgrado.setValue("Carrera", "Del cargo");
    posgrado.post();
    TnxMemQuery& todas = q("nxqVinculacionCarrerasPosgrado");
    todas.append();
    todas.setValue("Carrera", "Suelta");
    todas.post();
    EXPECT_EQ(posgrado.recordCount(), 1);  // the free link is not the post's
    ASSERT_EQ(todas.recordCount(), 2);

    ASSERT_TRUE(todas.locate("Carrera", "Del cargo"));
    // A link that belongs to a post is refused: one information message is shown, ESilentAbort is
    // thrown, and both rows stay.
    EXPECT_THROW(todas.deleteRecord(), ESilentAbort);
    ASSERT_EQ(interaccion->messages.size(), 1u);
    EXPECT_EQ(interaccion->messages[0].text, QString::fromUtf8(kMensajeVinculacionDeCargo));
    EXPECT_EQ(interaccion->messages[0].caption, "Información");
    EXPECT_EQ(interaccion->messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(contar("VinculacionCarrerasPosgrado"), 2);

    // A free link is deleted without any message.
    ASSERT_TRUE(todas.locate("Carrera", "Suelta"));
    todas.deleteRecord();
    EXPECT_EQ(contar("VinculacionCarrerasPosgrado"), 1);
    EXPECT_EQ(interaccion->messages.size(), 1u);
}

TEST_F(ModuloConFicha, ValoresDeUnCargoDeGestionNuevo)
{
    TnxMemQuery& gestion = q("nxqCargosDocentesGestion");
    gestion.append();
    // New management posts start dated today with 0 hours. The master key is set after these
    // defaults.
    EXPECT_EQ(gestion.value("FechaInicio").toDate(), QDate::currentDate());
    EXPECT_EQ(gestion.value("FechaFinalizacion").toDate(), QDate::currentDate());
    EXPECT_EQ(gestion.value("HsRelojSemanales").toInt(), 0);
    EXPECT_EQ(gestion.value("CantSemanasAnuales").toInt(), 0);
    EXPECT_EQ(gestion.value("idDocentes").toInt(), 1);  // the master key after the defaults
    // Discards the new row.
    gestion.cancel();
}

TEST_F(ModuloConFicha, TotalSemanalSeRecalculaAlEditar)
{
    TnxMemQuery& todas = q("nxqVinculacionCarrerasPosgrado");
    todas.append();
    todas.setValue("HsDocencia", 4);
    // The total is not computed while inserting; the refresh after post computes it, and during an
    // edit each change recalculates it. A null hours value leaves it unchanged.
    EXPECT_EQ(todas.value("TotalHsSemanales").toInt(), 0);  // not while inserting
    todas.post();
    EXPECT_EQ(todas.value("TotalHsSemanales").toInt(), 4);  // the refresh computes it
    todas.edit();
    todas.setValue("HsTutor", 3);
    EXPECT_EQ(todas.value("TotalHsSemanales").toInt(), 7);
    todas.setValue("HsGestion", QVariant());
    EXPECT_EQ(todas.value("TotalHsSemanales").toInt(), 7);
    todas.post();
    todas.Refrescar();
    EXPECT_EQ(todas.value("TotalHsSemanales").toInt(), 7);
}

// ------------------------------------------------------------ module operations

TEST_F(ModuloConFicha, AbrirConsultasAbreAlDocenteAntesQueASusDetalles)
{
    modulo->CerrarConsultas();
    // Emptied so that the positions found below come only from this opening.
    TRegistroDepuracion::instancia().vaciar();
    modulo->AbrirConsultas();
    const QStringList lineas = lineasDelRegistro();
    const int docente = lineas.indexOf("dmQuillane.AbrirConsultas: Abriendo la consulta nxqDocentes");
    ASSERT_GE(docente, 0);
    EXPECT_LT(docente, lineas.indexOf("dmQuillane.AbrirConsultas: Abriendo la consulta nxqTitulosGrado"));
    for (TnxMemQuery* consulta : modulo->consultas())
        EXPECT_TRUE(consulta->isActive()) << consulta->objectName().toStdString();

    // Whatever the order given, a closed master opens before its detail, once.
    modulo->CerrarConsultas();
    TRegistroDepuracion::instancia().vaciar();
    // The detail comes first in the list, yet its closed master opens before it, logged as
    // "maestra", and only once.
    AbrirEnOrden({&q("nxqTitulosGrado"), &q("nxqDocentes")});
    EXPECT_EQ(lineasDelRegistro(),
              QStringList({"dmQuillane.AbrirConsultas: Abriendo la consulta maestra nxqDocentes",
                           "dmQuillane.AbrirConsultas: Abriendo la consulta nxqTitulosGrado"}));
    EXPECT_EQ(q("nxqDocentes").versioningMode(), VersioningMode::AllVersionsSinceCheckpoint);
}

TEST_F(ModuloConFicha, ObtenerTablasSinCheckSumNiGuionBajoYSinCambiarLaConexion)
{
    modulo->Desconectar();
    // A CheckSum file and a table whose name starts with '_' are added; both must be left out of
    // the 26 tables.
    writeFile(carpeta + "/CheckSum.nx1", "1234567890\r\n");
    QFile::copy(carpeta + "/Provincias.nx1", carpeta + "/_x.nx1");
    QStringList tablas;
    modulo->ObtenerTablas(tablas);
    EXPECT_EQ(tablas.size(), 26);
    EXPECT_FALSE(tablas.contains("CheckSum", Qt::CaseInsensitive));
    EXPECT_FALSE(tablas.contains("_x"));
    // Listing while disconnected leaves the module disconnected, and listing while connected
    // leaves it connected.
    EXPECT_FALSE(modulo->Conectado());

    modulo->Conectar(carpeta);
    modulo->ObtenerTablas(tablas);
    EXPECT_EQ(tablas.size(), 26);
    EXPECT_TRUE(modulo->Conectado());
}

TEST_F(ModuloConFicha, CapturaYRestauracion)
{
    // Captured while connected: the folder comes back with its queries open.
    modulo->CapturarEstadoActual();
    QTemporaryDir otra;
    ficha_prueba::crear(otra.path() + "/Otra");
    modulo->Desconectar();
    modulo->Conectar(otra.path() + "/Otra");
    modulo->RestaurarEstadoCapturado();
    EXPECT_TRUE(modulo->Conectado());
    EXPECT_EQ(modulo->Carpeta(), carpeta);
    EXPECT_TRUE(q("nxqDocentes").isActive());

    // Captured while disconnected: left disconnected on the captured folder.
    modulo->Desconectar();
    modulo->CapturarEstadoActual();
    modulo->Conectar(otra.path() + "/Otra");
    modulo->AbrirConsultas();
    modulo->RestaurarEstadoCapturado();
    EXPECT_FALSE(modulo->Conectado());
    EXPECT_EQ(modulo->Carpeta(), carpeta);
    EXPECT_FALSE(q("nxqDocentes").isActive());
}

TEST_F(ModuloConFicha, TransaccionDeUsuarioYDosModulosALaVez)
{
    modulo->IniciarTransaccion();
    // A second start does not nest: the depth stays 1.
    modulo->IniciarTransaccion();  // does not nest
    EXPECT_EQ(db().transactionDepth(), 1);
    agregarTitulo("nxqTitulosGrado");
    modulo->AceptarTransaccion();
    EXPECT_FALSE(db().inTransaction());

    QTemporaryDir otra;
    // A second module on its own folder sees none of the first one's rows, and disconnecting it
    // leaves the first connected.
    ficha_prueba::crear(otra.path() + "/Optimizar");
    TdmQuillane segundo;
    segundo.Conectar(otra.path() + "/Optimizar");
    segundo.AbrirConsultas();
    EXPECT_EQ(segundo.consulta("nxqTitulosGrado").recordCount(), 0);
    EXPECT_EQ(q("nxqTitulosGrado").recordCount(), 1);
    segundo.Desconectar();
    EXPECT_TRUE(modulo->Conectado());
}

// Opening reads in one transaction of its own, or in the caller's, and
// leaves the connection as it found it, also when an opening fails.
TEST_F(ModuloConFicha, AbrirConsultasDejaLaTransaccionComoLaEncontro)
{
    modulo->CerrarConsultas();
    modulo->AbrirConsultas();
    EXPECT_FALSE(db().inTransaction());
    // Opening on its own leaves no transaction and no open cursor behind.
    EXPECT_EQ(db().openCursorCount(), 0);

    modulo->CerrarConsultas();
    modulo->IniciarTransaccion();
    // Inside a user transaction, opening uses that transaction and leaves its depth at 1.
    modulo->AbrirConsultas();
    EXPECT_EQ(db().transactionDepth(), 1);
    agregarTitulo("nxqTitulosGrado");
    modulo->AceptarTransaccion();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(contar("Titulos"), 1);

    modulo->CerrarConsultas();
    // Broken SQL in one query makes the opening throw EError, and the connection is still left
    // without a transaction or cursor.
    q("nxqProvincias").SQL() = QStringList{"SELECT * FROM NoExiste"};
    EXPECT_THROW(modulo->AbrirConsultas(), EError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().openCursorCount(), 0);
}

TEST_F(ModuloConFicha, LeerConsultasDeLaFichaDevuelveCadaFila)
{
    agregarTitulo("nxqTitulosGrado");
    agregarCargoActual();
    TnxMemQuery& grado = q("nxqCargosDocentesActividadesGrado");
    grado.append();
    grado.setValue("ActividadCurricular", "Álgebra");
    grado.post();
    agregarCargoActual();  // a second post, without activities

    // One entry per catalogue query, each with the rows that query holds.
    const auto filas = LeerConsultasDeLaFicha(*modulo);
    ASSERT_EQ(filas.size(), catalogoConsultas().size());
    for (const auto& [nombre, lista] : filas) {
        if (nombre == "nxqTitulosGrado") {
            EXPECT_EQ(lista.size(), 1u);
        }
        if (nombre == "nxqDocentes") {
            ASSERT_EQ(lista.size(), 1u);
            EXPECT_EQ(lista[0].value("Apellido").toString(), "Pérez");
        }
        if (nombre == "nxqCargosDocentesActividadesGrado") {
            ASSERT_EQ(lista.size(), 1u);
            EXPECT_EQ(lista[0].value("ActividadCurricular").toString(), "Álgebra");
        }
        if (nombre == "nxqTiposExperienciaDocente") {
            // The test record lists 9 experience kinds.
            EXPECT_EQ(lista.size(), 9u);
        }
    }
}

// ------------------------------------------------------------ edfDBFunciones

TEST_F(ModuloConFicha, TransaccionesPorTablaDelFormulario)
{
    using namespace edfDBFunciones;
    const TModulos modulos{modulo.get()};
    // The data source is looked up by name across the modules; an unknown name gives nullptr.
    EXPECT_EQ(BuscarComponente(modulos, "ndsTitulosGrado"), &modulo->fuenteDatos("ndsTitulosGrado"));
    EXPECT_EQ(BuscarComponente(modulos, "ndsNoExiste"), nullptr);
    EXPECT_EQ(BuscarDatabase(modulos), modulo->ndbQuillane());

    const QStringList tablas{"ndsTitulosGrado", "ndsNoExiste", "ndsTitulosPosgrado"};
    // An unknown table name among the listed ones raises no error.
    IniciarTransaccion(modulos, tablas);
    EXPECT_EQ(q("nxqTitulosGrado").transactionLevel(), 1);
    agregarTitulo("nxqTitulosGrado");
    // Cancelling discards the row both in memory and in the table.
    CancelarTransaccion(modulos, tablas);
    EXPECT_EQ(q("nxqTitulosGrado").recordCount(), 0);
    EXPECT_EQ(contar("Titulos"), 0);

    // Nested: a database transaction already open makes it do nothing at all.
    db().startTransaction();
    IniciarTransaccion(modulos, tablas);
    EXPECT_EQ(q("nxqTitulosGrado").transactionLevel(), 0);
    EXPECT_EQ(db().transactionDepth(), 1);
    db().rollback();

    IniciarTransaccion(modulos, tablas);
    agregarTitulo("nxqTitulosGrado");
    AceptarTransaccion(modulos, tablas);
    EXPECT_EQ(q("nxqTitulosGrado").transactionLevel(), 0);
    EXPECT_EQ(contar("Titulos"), 1);

    // A full reload brings back what the tables hold.
    q("nxqTitulosGrado").emptyTable();
    VolverAlEstadoInicial(modulos, tablas);
    EXPECT_EQ(q("nxqTitulosGrado").recordCount(), 1);

    // While the analysis runs nothing happens.
    ModoAnalisis = true;
    IniciarTransaccion(modulos, tablas);
    // The flag is global, so it is reset before the check.
    ModoAnalisis = false;
    EXPECT_FALSE(db().inTransaction());
}

TEST(edfDBFunciones, SinBaseDeDatosNiTabla)
{
    QObject vacio;
    try {
        // A plain QObject holds no database, so the lookup throws code 174.
        edfDBFunciones::BuscarDatabase({&vacio});
        FAIL();
    } catch (const EEDFError& e) {
        EXPECT_EQ(e.mensaje(), "No se encontró la base de datos para poder realizar la operación.");
        EXPECT_EQ(e.Codigo, 174);
        EXPECT_EQ(e.Informacion, "edfDBFunciones.BuscarDatabase");
    }

    // A failure while handling a table names it: a closed dataset of a
    // disconnected module cannot be reloaded.
    TdmQuillane modulo;
    try {
        edfDBFunciones::VolverAlEstadoInicial({&modulo}, {"ndsDocentes"});
        FAIL();
    } catch (const EEDFError& e) {
        EXPECT_EQ(e.mensaje(),
                  "No se pudo restablecer el sistema al estado inicial. Es posible que la tabla no exista.");
        EXPECT_EQ(e.Codigo, 152);
        EXPECT_EQ(e.Informacion, "edfDBFunciones.VolverAlEstadoInicial (Tabla ndsDocentes)");
    }
}

}  // namespace
