/*
 * Builds, once per process, the catalogue of query definitions: each entry holds a SELECT split
 * into lines, the field list that describes its result columns, and optional UPDATE, INSERT and
 * DELETE statements. Constructor collects the base table, joins, select expressions, conditions
 * and write statements, and every select call adds an expression and its field together, so both
 * lists stay in the same order; column fields take their type and length from the schema through
 * buscarColumnaDeFicha. fin() assembles the SQL text. Grouping functions build the queries of each
 * area, construirCatalogo concatenates them, catalogoConsultas caches the result in a
 * function-local static, and buscarDefinicionConsulta looks an entry up by name with sameName.
 */
#include "ConsultasCatalogo.h"

#include "ReglasDatos.h"
#include "same_name.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The list id that marks a typed "other" entry. It is spliced as text into the CASE tests of
// reglaOtra and situacion; the write items that force it, such as
// "idInstitucionesUniversitarias=1000", spell it out literally instead.
const QString kOtro = QStringLiteral("1000");

// A computed field: its type is that of the value the SELECT computes.
DefinicionCampo campoCalculado(const QString& nombre, TipoColumna tipo, int tamanio = 0)
{
    // The result column is computed by the SELECT, so it is marked calculado. tamanio stays 0 when
    // the caller gives no width.
    DefinicionCampo campo;
    campo.nombre = nombre;
    campo.tipo = tipo;
    campo.tamanio = tamanio;
    campo.calculado = true;
    return campo;
}

// The text fields that the CASE rules produce take the width the caller derives, for example the
// larger of the two column lengths from anchoOtra.
DefinicionCampo campoTexto(const QString& nombre, int tamanio)
{
    return campoCalculado(nombre, TipoColumna::Texto, tamanio);
}

// Splits on commas and trims each piece, so "idX, Nombre" gives ["idX", "Nombre"]. SkipEmptyParts
// drops only zero-length pieces: "a,,b" gives two items, but "a, ,b" gives three, the middle one
// empty after trimming.
QStringList partir(const QString& lista)
{
    QStringList partes;
    for (QStringView parte : QStringTokenizer(lista, u',', Qt::SkipEmptyParts))
        partes << parte.trimmed().toString();
    return partes;
}

// The column of "Alias.Columna" (the whole text when it has no alias).
QStringView columnaSola(QStringView expresion)
{
    // lastIndexOf returns -1 when there is no point, and mid(0) is then the whole text.
    // "IU.InstitucionUniversitaria" gives "InstitucionUniversitaria", and with several points only
    // the part after the last one is kept.
    return expresion.mid(expresion.lastIndexOf(u'.') + 1);
}

// Joins items one per line: every line but the last ends with the separator,
// the last with the terminator.
QStringList enLineas(const QStringList& items, const QString& separador, const QString& fin = {})
{
    // For ["a", "b", "c"] with "," and the terminator ")", this gives "a,", "b," and "c)". An
    // empty input gives an empty list, so neither text is emitted.
    QStringList lineas;
    for (int i = 0; i < items.size(); ++i)
        lineas << items[i] + (i + 1 < items.size() ? separador : fin);
    return lineas;
}

// A write item: "Columna" takes :Columna, "Columna=valor" a constant and
// "Columna<-Parametro" the parameter :Parametro.
struct Asignacion {
    QString columna;
    QString valor;
};

// The result's valor is spliced as it stands into the UPDATE and INSERT text, so a constant is
// written as SQL.
Asignacion asignacion(const QString& item)
{
    // "<-" is tested before "=", so a parameter item is never split at an "=".
    // "OtraInstitucion<-Institucion" gives {OtraInstitucion, :Institucion}, "idTiposCargo=1" gives
    // {idTiposCargo, 1} and "Cargo" gives {Cargo, :Cargo}. Nothing is trimmed around the symbols,
    // so items must not have spaces beside them.
    const int desde = item.indexOf(QStringLiteral("<-"));
    if (desde >= 0)
        return {item.left(desde), QLatin1Char(':') + item.mid(desde + 2)};
    const int igual = item.indexOf(QLatin1Char('='));
    if (igual >= 0)
        return {item.left(igual), item.mid(igual + 1)};
    return {item, QLatin1Char(':') + item};
}

// Writes one query of the catalogue: the SELECT and its fields are built
// together, so that each result column has the field of the same name.
class Constructor {
public:
    // Both names come from the one argument: "Docentes" gives the query nxqDocentes and the data
    // source ndsDocentes, which is the name the detail queries use as their master.
    explicit Constructor(const QString& nombre)
    {
        consulta_.nombre = QStringLiteral("nxq") + nombre;
        consulta_.fuenteDatos = QStringLiteral("nds") + nombre;
    }

    Constructor& desde(const QString& tabla, const QString& alias = {})
    {
        // The base text is "Tabla Alias", or the bare table when there is no alias. The alias (or
        // the table name) is recorded in tablas_ so that tablaDe can resolve qualified columns,
        // and tablaBase_ is the fallback for unqualified ones.
        base_ = alias.isEmpty() ? tabla : tabla + QLatin1Char(' ') + alias;
        aliasBase_ = alias;
        tablas_[alias.isEmpty() ? tabla : alias] = tabla;
        tablaBase_ = tabla;
        return *this;
    }

    Constructor& unir(const QString& clase, const QString& tabla, const QString& alias, const QString& condicion)
    {
        // Joins are emitted in the order they are added, one line each, as "CLASS table alias ON
        // condition". An empty alias registers the table under its own name, which is how
        // "TiposDesignacion.TipoDesignacion" resolves in the past-posts query.
        const QString nombre = alias.isEmpty() ? tabla : tabla + QLatin1Char(' ') + alias;
        uniones_ << QStringLiteral("%1 %2 ON %3").arg(clase, nombre, condicion);
        tablas_[alias.isEmpty() ? tabla : alias] = tabla;
        return *this;
    }
    Constructor& izquierda(const QString& tabla, const QString& alias, const QString& condicion)
    {
        return unir(QStringLiteral("LEFT OUTER JOIN"), tabla, alias, condicion);
    }
    Constructor& interna(const QString& tabla, const QString& alias, const QString& condicion)
    {
        return unir(QStringLiteral("INNER JOIN"), tabla, alias, condicion);
    }

    // Plain table columns; an unqualified name belongs to the base table.
    Constructor& columnas(const QString& lista)
    {
        // Each item is qualified with the base alias when it has no point, and its field is named
        // after the bare column, so "AD.AreaDisciplinaria" yields the field AreaDisciplinaria. A
        // column the schema lacks makes columnaDe throw while the catalogue is being built.
        for (const QString& item : partir(lista)) {
            const QString expresion = calificar(item);
            agregar(expresion, campoDeColumna(columnaSola(item).toString(), expresion));
        }
        return *this;
    }

    // A table column under another result name.
    Constructor& como(const QString& columna, const QString& nombre)
    {
        // The field takes the new name but the schema type of the source column. "TT.TipoTitulo"
        // named TituloMaximo gives "TT.TipoTitulo AS TituloMaximo".
        const QString expresion = calificar(columna);
        agregar(expresion + QStringLiteral(" AS ") + nombre, campoDeColumna(nombre, expresion));
        return *this;
    }

    // The same, under a result name that holds a point and so needs quotes.
    Constructor& comoCitado(const QString& columna, const QString& nombre)
    {
        // The quotes keep the point in the result name, so "TED.TipoExperienciaDocente" stays one
        // column name and the field carries that same dotted name.
        const QString expresion = calificar(columna);
        agregar(expresion + QStringLiteral(" AS \"") + nombre + QLatin1Char('"'), campoDeColumna(nombre, expresion));
        return *this;
    }

    // Other rule: the typed column when the id is 1000, the list's otherwise.
    Constructor& otra(const QString& id, const QString& tecleada, const QString& deLista, const QString& nombre,
                      int anchoFijo = 0)
    {
        // With anchoFijo the CASE is wrapped in CAST(... AS TEXT) and the field gets that fixed
        // width, as the teacher's Disciplina does with 255. Without it, the width is the larger of
        // the typed column's and the list column's lengths.
        QString expresion = reglaOtra(id, tecleada, deLista);
        if (anchoFijo > 0)
            expresion = QStringLiteral("CAST(%1 AS TEXT)").arg(expresion);
        const int ancho = anchoFijo > 0 ? anchoFijo : anchoOtra(tecleada, deLista);
        agregar(expresion + QStringLiteral(" AS ") + nombre, campoTexto(nombre, ancho));
        return *this;
    }

    // The situation keeps its own form of the rule: the test is "<> 1000" and
    // the branches are swapped, so a null id shows the typed situation.
    Constructor& situacion(const QString& id, const QString& tecleada, const QString& deLista, const QString& nombre)
    {
        // The two forms agree on every non-null id: 1000 gives the typed text in both, and any
        // other id gives the list text in both. A null id fails both "= 1000" and "<> 1000", so
        // reglaOtra falls to the list column while this form falls to the typed one.
        const QString expresion = QStringLiteral("CASE WHEN %1 <> %2 THEN %3 ELSE %4 END")
                                      .arg(calificar(id), kOtro, calificar(deLista), calificar(tecleada));
        agregar(expresion + QStringLiteral(" AS ") + nombre, campoTexto(nombre, anchoOtra(tecleada, deLista)));
        return *this;
    }

    // The institution by the other rule, over the join "IU" of the list.
    Constructor& institucion()
    {
        // The unqualified columns are qualified with the base alias. "IU" must already be
        // registered by a join; otherwise tablaDe falls back to the base table when anchoOtra
        // looks up the width.
        return otra(QStringLiteral("idInstitucionesUniversitarias"), QStringLiteral("OtraInstitucion"),
                    QStringLiteral("IU.InstitucionUniversitaria"), QStringLiteral("Institucion"));
    }

    // Area rule: discipline and sub-discipline, each by the other rule.
    Constructor& area(const QString& alias, const QString& aliasDisciplina, const QString& aliasSubdisciplina)
    {
        // The prefix qualifies the post's own columns, for example "CD.idDisciplinas"; the list
        // columns use the joined aliases that are passed in.
        const QString d = alias + QLatin1Char('.');
        const QString disciplina = reglaOtra(d + QStringLiteral("idDisciplinas"), d + QStringLiteral("OtraDisciplina"),
                                             aliasDisciplina + QStringLiteral(".Disciplina"));
        const QString subdisciplina =
            reglaOtra(d + QStringLiteral("idSubdisciplinas"), d + QStringLiteral("OtraSubdisciplina"),
                      aliasSubdisciplina + QStringLiteral(".Subdisciplina"));
        // The width is the discipline's width plus the sub-discipline's plus 2 for the ", "
        // separator. Two widths of 100 give 202.
        const int ancho = anchoOtra(d + QStringLiteral("OtraDisciplina"), aliasDisciplina + QStringLiteral(".Disciplina")) +
                          2 +
                          anchoOtra(d + QStringLiteral("OtraSubdisciplina"),
                                    aliasSubdisciplina + QStringLiteral(".Subdisciplina"));
        // The two CASE results are joined with the SQL || operator, with the fixed separator
        // between them.
        agregar(QStringLiteral("%1 || ', ' || %2 AS AreaDesempenio").arg(disciplina, subdisciplina),
                campoTexto(QStringLiteral("AreaDesempenio"), ancho));
        return *this;
    }

    // Label rule: one text when the Boolean column is true, another otherwise.
    Constructor& etiqueta(const QString& columna, const QString& siVerdadero, const QString& siNo,
                          const QString& nombre)
    {
        // The labels are spliced inside single quotes as they stand, so they must not themselves
        // contain a quote.
        const QString expresion =
            QStringLiteral("CASE WHEN %1 = 1 THEN '%2' ELSE '%3' END").arg(calificar(columna), siVerdadero, siNo);
        // The width is the longer label's length: for "Presencial" and "Semipresencial o a
        // distancia" that is 28.
        agregar(expresion + QStringLiteral(" AS ") + nombre,
                campoTexto(nombre, static_cast<int>(std::max(siVerdadero.size(), siNo.size()))));
        return *this;
    }

    // Total rule: the weekly hours of the six activities. An empty hour
    // counts as none, as it does in the live total while editing.
    Constructor& total(const QString& alias)
    {
        // The summands come from columnasHorasSemanales in its order, each qualified with the
        // alias and wrapped in IFNULL, for example "IFNULL(VCP.HsDocencia, 0)". The whole sum is
        // parenthesised and typed as an integer.
        QStringList sumandos;
        for (const QString& horas : columnasHorasSemanales())
            sumandos << QStringLiteral("IFNULL(%1.%2, 0)").arg(alias, horas);
        agregar(QStringLiteral("(%1) AS TotalHsSemanales").arg(sumandos.join(QStringLiteral(" + "))),
                campoCalculado(QStringLiteral("TotalHsSemanales"), TipoColumna::Entero));
        return *this;
    }

    Constructor& calculado(const QString& expresion, const DefinicionCampo& campo)
    {
        // The field's own name is used as the AS name, so the expression and the field cannot
        // drift apart.
        agregar(expresion + QStringLiteral(" AS ") + campo.nombre, campo);
        return *this;
    }

    Constructor& donde(const QString& condicion)
    {
        // Conditions are joined with AND in fin, where any condition holding a ':' is moved after
        // those that have none.
        condiciones_ << condicion;
        return *this;
    }
    Constructor& ordenadoPor(const QString& columna)
    {
        // Only one order is kept, so a later call replaces an earlier one. An empty text, as
        // listaSimple passes by default, emits no ORDER BY.
        orden_ = columna;
        return *this;
    }

    Constructor& detalleDe(const QString& maestro, const QString& campos)
    {
        // The master is named by its data source, such as kPorDocente, and the fields that link
        // the detail to it are given as one text.
        consulta_.maestro = maestro;
        consulta_.camposMaestro = campos;
        return *this;
    }
    Constructor& sinActivarMaestro()
    {
        // Of the queries here, only the teacher query calls this.
        consulta_.activarMaestro = false;
        return *this;
    }
    Constructor& identidad(const QString& campo)
    {
        // The identity must be set before escribe, which reads it at call time as the key of its
        // UPDATE and DELETE; delDocente sets it first.
        consulta_.campoIdentidad = campo;
        return *this;
    }

    // UPDATE table SET ... WHERE key = :OLD_key; appended after any earlier one.
    Constructor& actualiza(const QString& tabla, const QString& items, const QString& clave)
    {
        // Each item becomes "columna = valor". For "Calle, Numero" keyed by idDomicilios this
        // gives the lines "UPDATE Domicilios", "SET", "Calle = :Calle,", "Numero = :Numero",
        // "WHERE", "idDomicilios = :OLD_idDomicilios;".
        QStringList asignaciones;
        for (const QString& item : partir(items)) {
            const Asignacion a = asignacion(item);
            asignaciones << a.columna + QStringLiteral(" = ") + a.valor;
        }
        // Appending lets one query carry several UPDATEs, which run in the order they were added,
        // as in the teacher query: first Domicilios, then Docentes.
        consulta_.sqlUpdate << QStringLiteral("UPDATE ") + tabla << QStringLiteral("SET")
                            << enLineas(asignaciones, QStringLiteral(","))
                            << QStringLiteral("WHERE")
                            << QStringLiteral("%1 = :OLD_%1;").arg(clave);
        return *this;
    }

    Constructor& inserta(const QString& tabla, const QString& items)
    {
        // Columns and values are collected in the same order, so the n-th value always belongs to
        // the n-th column.
        QStringList columnas;
        QStringList valores;
        for (const QString& item : partir(items)) {
            const Asignacion a = asignacion(item);
            columnas << a.columna;
            valores << a.valor;
        }
        // first() is called on both lists, so items must hold at least one entry. The opening
        // parenthesis goes on the first line and enLineas closes it on the last, giving
        // "(idDocentes," … "Titulo)" and "(:idDocentes," … ":Titulo);".
        columnas.first().prepend(QLatin1Char('('));
        valores.first().prepend(QLatin1Char('('));
        consulta_.sqlInsert << QStringLiteral("INSERT INTO ") + tabla << enLineas(columnas, QStringLiteral(","), QStringLiteral(")"))
                            << QStringLiteral("VALUES") << enLineas(valores, QStringLiteral(","), QStringLiteral(");"));
        return *this;
    }

    Constructor& elimina(const QString& tabla, const QString& clave)
    {
        // Unlike the UPDATE, the key is matched against the plain parameter :key rather than
        // :OLD_key.
        consulta_.sqlDelete << QStringLiteral("DELETE FROM ") + tabla << QStringLiteral("WHERE")
                            << QStringLiteral("%1 = :%1;").arg(clave);
        return *this;
    }

    // The three write statements of a row of one table, keyed by the identity
    // field. One list of columns serves the UPDATE and the INSERT, so a column
    // the user fills is never written by one and dropped by the other; the
    // INSERT also writes first what places a new row in this query (its kind).
    Constructor& escribe(const QString& tabla, const QString& columnas, const QString& soloAlAgregar = {})
    {
        // soloAlAgregar goes in front of the columns, so the INSERT of a first-degree list starts
        // with idTiposTitulo while its UPDATE never names it.
        const QString& clave = consulta_.campoIdentidad;
        return actualiza(tabla, columnas, clave)
            .inserta(tabla, soloAlAgregar.isEmpty() ? columnas : soloAlAgregar + QStringLiteral(", ") + columnas)
            .elimina(tabla, clave);
    }

    // The in-memory review field of the converted posts.
    Constructor& conRevision()
    {
        // Only a field is added, with no select expression, so from here on campos_ holds one
        // entry more than expresiones_. Every caller invokes this after its last select call, so
        // it is the final field.
        DefinicionCampo campo;
        campo.nombre = QStringLiteral("REVISADO");
        campo.tipo = TipoColumna::Booleano;
        campo.soloMemoria = true;
        campos_.push_back(campo);
        return *this;
    }

    DefinicionConsulta fin()
    {
        QStringList sql;
        // The SELECT is assembled as lines: the keyword, one expression per line with commas,
        // FROM, the base table, and then one line per join.
        sql << QStringLiteral("SELECT") << enLineas(expresiones_, QStringLiteral(",")) << QStringLiteral("FROM")
            << base_ << uniones_;
        if (!condiciones_.isEmpty()) {
            // The master condition goes last: the memory query drops or
            // replaces the last lines of a detail SELECT.
            QStringList condiciones = condiciones_;
            // stable_partition keeps the order within each group. In the past-posts query,
            // delDocente adds "(CD.idDocentes = :idDocentes)" first, then come the kind and Actual
            // tests; the output order is kind, Actual, and the teacher's condition last.
            std::stable_partition(condiciones.begin(), condiciones.end(),
                                  [](const QString& c) { return !c.contains(QLatin1Char(':')); });
            sql << QStringLiteral("WHERE") << enLineas(condiciones, QStringLiteral(" AND"));
        }
        if (!orden_.isEmpty())
            sql << QStringLiteral("ORDER BY ") + orden_;
        // The semicolon goes on whichever line ends up last: the ORDER BY, the last condition, or
        // the last join or table line.
        sql.last().append(QLatin1Char(';'));
        consulta_.sql = sql;
        consulta_.campos = campos_;
        return consulta_;
    }

private:
    QString calificar(const QString& columna) const
    {
        // A name that already has a point, or a query without a base alias, is left as it is;
        // "Cargo" under the alias CD becomes "CD.Cargo".
        if (columna.contains(QLatin1Char('.')) || aliasBase_.isEmpty())
            return columna;
        return aliasBase_ + QLatin1Char('.') + columna;
    }

    QString tablaDe(const QString& expresion) const
    {
        // An unqualified name, or an alias that was never registered, falls back to the base
        // table.
        const qsizetype punto = expresion.indexOf(u'.');
        const QString alias = punto >= 0 ? expresion.left(punto) : QString();
        return tablas_.value(alias, tablaBase_);
    }

    // The schema's column behind "Alias.Columna" (or a base-table column).
    const DefinicionColumna& columnaDe(const QString& expresion) const
    {
        // The lookup uses the table behind the alias and the bare column name. When it fails, the
        // logic_error names the query and the expression; because the catalogue is built inside a
        // static initializer, the exception leaves the first call to catalogoConsultas.
        const DefinicionColumna* columna = buscarColumnaDeFicha(tablaDe(expresion), columnaSola(expresion));
        if (!columna)
            throw std::logic_error(QStringLiteral("Columna desconocida en %1: %2")
                                       .arg(consulta_.nombre, expresion)
                                       .toStdString());
        return *columna;
    }

    // A field that shows a table column as it stands: typed by the schema.
    DefinicionCampo campoDeColumna(const QString& nombre, const QString& expresion) const
    {
        // Only the name, type and length are set; calculado and soloMemoria keep their defaults.
        const DefinicionColumna& columna = columnaDe(expresion);
        DefinicionCampo campo;
        campo.nombre = nombre;
        campo.tipo = columna.tipo;
        campo.tamanio = columna.longitud;
        return campo;
    }

    QString reglaOtra(const QString& id, const QString& tecleada, const QString& deLista) const
    {
        // For "idDisciplinas", "OtraDisciplina" and "D.Disciplina" under the base alias CD, this
        // gives "CASE WHEN CD.idDisciplinas = 1000 THEN CD.OtraDisciplina ELSE D.Disciplina END".
        return QStringLiteral("CASE WHEN %1 = %2 THEN %3 ELSE %4 END")
            .arg(calificar(id), kOtro, calificar(tecleada), calificar(deLista));
    }

    int anchoOtra(const QString& tecleada, const QString& deLista) const
    {
        // Both columns are qualified before the lookup and must exist in the schema; the result is
        // the larger of their lengths.
        return std::max(columnaDe(calificar(tecleada)).longitud, columnaDe(calificar(deLista)).longitud);
    }

    void agregar(const QString& expresion, const DefinicionCampo& campo)
    {
        // Every select call goes through here, which keeps expression i paired with field i.
        expresiones_ << expresion;
        campos_.push_back(campo);
    }

    DefinicionConsulta consulta_;
    QString base_;
    QString aliasBase_;
    QString tablaBase_;
    QMap<QString, QString> tablas_;  // alias (or table name) -> table
    // Kept in step with campos_ by agregar; conRevision is the only call that adds to campos_
    // alone.
    QStringList expresiones_;
    QStringList uniones_;
    QStringList condiciones_;
    QString orden_;
    std::vector<DefinicionCampo> campos_;
};

// This equals the data source name that Constructor gives the "Docentes" query, which makes the
// teacher list the master of every detail built by delDocente.
const QString kPorDocente = QStringLiteral("ndsDocentes");

// The columns a postgraduate link shows, after its own leading ones.
const char* const kColumnasVinculacion =
    "idVinculacionCarrerasPosgrado, idCarreras, idDocentes, ResideLugarDictado, VinculacionEstable, CuerpoTutores, "
    "Director, MiembroComiteAcademico, FechaDesignacion, ServicioHospitalario, DirectorHospitalario, "
    "SupervisionAlumnosHospitalario, HsDocencia, HsInvestigacion, HsGestion, HsDireccionTesis, HsTutor, "
    "HsOtrasActividades, SemanasDocencia, SemanasInvestigacion, SemanasGestion, SemanasDireccionTesis, SemanasTutor, "
    "SemanasOtrasActividades, DescripcionActividades, AntiguedadAnios";

// What both link queries write, a new row as well as a change: every column
// the user can fill. A new row's key goes out empty and the engine gives it.
const QString kEscrituraVinculacion = QLatin1String(kColumnasVinculacion) +
                                      QStringLiteral(", ActividadesCurriculares, ModalidadDictado, Carrera, "
                                                     "idCargosDocentes");

// A list of the teacher's rows of one table: a detail of the teacher, keyed
// by the table's identity.
Constructor delDocente(const QString& nombre, const QString& tabla, const QString& alias)
{
    // The identity is "id" plus the table, so "Titulos" is keyed by idTitulos. The linking
    // condition carries :idDocentes, so fin places it last. The Constructor is returned by value,
    // and callers keep chaining on their own copy.
    Constructor c(nombre);
    c.detalleDe(kPorDocente, "idDocentes")
        .identidad(QStringLiteral("id") + tabla)
        .desde(tabla, alias)
        .donde(QStringLiteral("(%1.idDocentes = :idDocentes)").arg(alias));
    return c;
}

DefinicionConsulta listaSimple(const QString& nombre, const QString& tabla, const QString& alias,
                               const QString& columnas, const QString& orden = {})
{
    // A reference list has no master, no identity and no write statements; the sort is optional.
    return Constructor(nombre).desde(tabla, alias).columnas(columnas).ordenadoPor(orden).fin();
}

std::vector<DefinicionConsulta> listasDeReferencia()
{
    // Lists without an alias, such as Provincias, keep their columns unqualified; in Disciplinas,
    // idAreasDisciplinarias resolves to the base table D.
    std::vector<DefinicionConsulta> c;
    c.push_back(listaSimple("CategoriasCONICET", "CategoriasCONICET", "CC", "idCategoriasCONICET, CategoriaCONICET"));
    c.push_back(listaSimple("CategoriasIncentivos", "CategoriasIncentivos", "CI",
                            "idCategoriasIncentivos, CategoriaIncentivos"));
    c.push_back(listaSimple("Provincias", "Provincias", {}, "Provincia, idProvincias"));
    c.push_back(listaSimple("TiposExperienciaDocente", "TiposExperienciaDocente", "TED",
                            "idTiposExperienciaDocente, TipoExperienciaDocente", "idTiposExperienciaDocente"));
    c.push_back(listaSimple("TiposParticipacion", "TiposParticipacion", "TP", "idTiposParticipacion, TipoParticipacion",
                            "idTiposParticipacion"));
    // The left join keeps disciplines that have no matching area, with AreaDisciplinaria null.
    c.push_back(Constructor("Disciplinas")
                    .desde("Disciplinas", "D")
                    .izquierda("AreasDisciplinarias", "AD", "D.idAreasDisciplinarias = AD.idAreasDisciplinarias")
                    .columnas("idDisciplinas, Disciplina, idAreasDisciplinarias, AD.AreaDisciplinaria")
                    .fin());
    c.push_back(Constructor("Subdisciplinas")
                    .desde("Subdisciplinas", "SD")
                    .interna("Disciplinas", "D", "SD.idDisciplinas = D.idDisciplinas")
                    .columnas("idDisciplinas, Subdisciplina, idSubdisciplinas, D.Disciplina")
                    .fin());
    c.push_back(listaSimple("InstitucionesUniversitarias", "InstitucionesUniversitarias", {},
                            "InstitucionUniversitaria, idInstitucionesUniversitarias"));
    return c;
}

DefinicionConsulta docentes()
{
    // The teacher list is the master of the detail queries; it writes two tables and adds no
    // INSERT. The two CAST columns get the fixed width 255 instead of the one derived from the
    // schema.
    return Constructor("Docentes")
        .sinActivarMaestro()
        .identidad("idDocentes")
        .desde("Docentes", "D")
        .izquierda("Domicilios", "Dom", "D.idDomicilios = Dom.idDomicilios")
        .izquierda("Disciplinas", "Dis", "D.idDisciplinas = Dis.idDisciplinas")
        .izquierda("Subdisciplinas", "S", "D.idSubdisciplinas = S.idSubdisciplinas")
        .izquierda("Provincias", "Pcias", "Dom.idProvincias = Pcias.idProvincias")
        .izquierda("CategoriasIncentivos", "CI", "D.idCategoriasIncentivos = CI.idCategoriasIncentivos")
        .izquierda("CategoriasCONICET", "CC", "D.idCategoriasCONICET = CC.idCategoriasCONICET")
        .izquierda("TiposTitulo", "TT", "D.idTiposTitulo = TT.idTiposTitulo")
        .columnas("idCarreras, idDocentes, Apellido, Nombre, TipoDocumento, NumeroDocumento, Cuit, Sexo, "
                  "FechaNacimiento, idDisciplinas, idSubdisciplinas, Especialidad, TesisDoctsConcluidas, "
                  "TesisMasterActuales, TesisDoctsActuales, TesisMasterConcluidas, OtraInformacion, idDomicilios, "
                  "Dom.Calle, Dom.Numero, Dom.Piso, Dom.Departamento, Dom.Localidad, Dom.CodigoPostal, Dom.Telefono, "
                  "Dom.Pais, Dom.Fax, Dom.CorreoElectronico, Dom.idProvincias, Pcias.Provincia, "
                  "InvestigacionIncentivos, idCategoriasIncentivos, CI.CategoriaIncentivos, InvestigacionCONICET, "
                  "idCategoriasCONICET, CC.CategoriaCONICET, InvestigacionOtro, OtraDisciplina, OtraSubdisciplina")
        .otra("idDisciplinas", "OtraDisciplina", "Dis.Disciplina", "Disciplina", 255)
        .otra("idSubdisciplinas", "OtraSubdisciplina", "S.Subdisciplina", "Subdisciplina", 255)
        .columnas("SaludActualInstitucion, SaludActualServicio, SaludActualCargo, AnioDesignacion, "
                  "DesempenioNoAcademico, idTiposTitulo")
        .como("TT.TipoTitulo", "TituloMaximo")
        .columnas("TesinasTPConcluidas, CarreraFormacionDocente, TesinasTPActuales, ExperienciaEducacionDistancia")
        .actualiza("Domicilios",
                   "Calle, Numero, Piso, Departamento, Localidad, CodigoPostal, Pais, Telefono, Fax, "
                   "CorreoElectronico, idProvincias",
                   "idDomicilios")
        .actualiza("Docentes",
                   "Apellido, Nombre, TipoDocumento, NumeroDocumento, Cuit, Sexo, FechaNacimiento, idDisciplinas, "
                   "idSubdisciplinas, Especialidad, TesisDoctsConcluidas, TesisMasterActuales, TesisDoctsActuales, "
                   "TesisMasterConcluidas, OtraInformacion, idDomicilios, InvestigacionIncentivos, "
                   "idCategoriasIncentivos, InvestigacionCONICET, idCategoriasCONICET, InvestigacionOtro, "
                   "OtraDisciplina, OtraSubdisciplina, SaludActualInstitucion, SaludActualServicio, "
                   "SaludActualCargo, AnioDesignacion, DesempenioNoAcademico, idTiposTitulo, TesinasTPConcluidas, "
                   "TesinasTPActuales, CarreraFormacionDocente, ExperienciaEducacionDistancia",
                   "idDocentes")
        .elimina("Domicilios", "idDomicilios")
        .elimina("Docentes", "idDocentes")
        .fin();
}

// The three degree lists read the same tables and differ in their kinds.
Constructor titulos(const QString& nombre)
{
    // The inner join lists only degrees whose kind exists in TiposTitulo; the left join keeps
    // degrees that have no matching institution row.
    Constructor c = delDocente(nombre, "Titulos", "T");
    c.interna("TiposTitulo", "TT", "T.idTiposTitulo = TT.idTiposTitulo")
        .izquierda("InstitucionesUniversitarias", "IU",
                   "IU.idInstitucionesUniversitarias = T.idInstitucionesUniversitarias");
    return c;
}

// A degree list of one kind (first degree, tertiary degree): the kind is the
// query's condition, so only a new row writes it.
DefinicionConsulta titulosDeUnTipo(const QString& nombre, int tipo)
{
    // The kind appears twice: as the condition "(T.idTiposTitulo = N)" and as the constant that
    // only the INSERT writes. For N = 1, the INSERT starts "(idTiposTitulo," and its values "(1,".
    return titulos(nombre)
        .columnas("idTitulos, idDocentes, idTiposTitulo, Titulo, idInstitucionesUniversitarias, OtraInstitucion")
        .institucion()
        .columnas("Pais, AnioObtencion, TT.TipoTitulo")
        .donde(QStringLiteral("(T.idTiposTitulo = %1)").arg(tipo))
        .escribe("Titulos", "idDocentes, Titulo, idInstitucionesUniversitarias, OtraInstitucion, Pais, AnioObtencion",
                 QStringLiteral("idTiposTitulo=%1").arg(tipo))
        .fin();
}

std::vector<DefinicionConsulta> titulosDelDocente()
{
    std::vector<DefinicionConsulta> c;
    // The first-degree list is kind 1; the postgraduate list below covers every kind except 1 and
    // 5.
    c.push_back(titulosDeUnTipo("TitulosGrado", 1));
    // Here the kind is one of the written columns, so both the UPDATE and the INSERT take it from
    // :idTiposTitulo.
    c.push_back(titulos("TitulosPosgrado")
                    .columnas("idTitulos, idDocentes, idTiposTitulo, TT.TipoTitulo, Titulo, "
                              "idInstitucionesUniversitarias")
                    .institucion()
                    .columnas("OtraInstitucion, Pais, AnioObtencion")
                    .donde("(T.idTiposTitulo NOT IN (1, 5))")
                    .escribe("Titulos",
                             "idDocentes, idTiposTitulo, Titulo, idInstitucionesUniversitarias, OtraInstitucion, "
                             "Pais, AnioObtencion")
                    .fin());
    // The tertiary list is kind 5, the other kind that the postgraduate list leaves out.
    c.push_back(titulosDeUnTipo("TitulosTerciarios", 5));
    return c;
}

// A list of the teacher's posts of one kind and, where the kind has both,
// only the current or only the past ones.
Constructor cargos(const QString& nombre, int tipoCargo, std::optional<bool> actual = std::nullopt)
{
    // Every post list is filtered by kind. With no value for actual, no Actual test is added, so
    // the list shows current and past posts alike, as the management list does.
    Constructor c = delDocente(nombre, "CargosDocentes", "CD");
    c.donde(QStringLiteral("(CD.idTiposCargo = %1)").arg(tipoCargo));
    if (actual)
        c.donde(*actual ? "(CD.Actual = 1)" : "(CD.Actual = 0)");
    return c;
}

// The joins of a post's institution and situation lists.
Constructor& unirInstitucionYSituacion(Constructor& c)
{
    // The helpers return the same Constructor they receive, so the caller's object keeps the joins
    // and can go on chaining.
    return c
        .izquierda("InstitucionesUniversitarias", "IU",
                   "CD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
        .izquierda("SituacionesCargoDocente", "SCD", "CD.idSituacionesCargoDocente = SCD.idSituacionesCargoDocente");
}

// The joins of a post's discipline and sub-discipline lists.
Constructor& unirDisciplinas(Constructor& c)
{
    // The aliases SUBD and D are the ones disciplinasDelCargo reads.
    return c.izquierda("Subdisciplinas", "SUBD", "CD.idSubdisciplinas = SUBD.idSubdisciplinas")
        .izquierda("Disciplinas", "D", "CD.idDisciplinas = D.idDisciplinas");
}

Constructor& disciplinasDelCargo(Constructor& c)
{
    // Three computed fields: Disciplina, Subdisciplina and their joined AreaDesempenio. They need
    // the joins from unirDisciplinas.
    return c.otra("idDisciplinas", "OtraDisciplina", "D.Disciplina", "Disciplina")
        .otra("idSubdisciplinas", "OtraSubdisciplina", "SUBD.Subdisciplina", "Subdisciplina")
        .area("CD", "D", "SUBD");
}

std::vector<DefinicionConsulta> cargosDelDocente()
{
    std::vector<DefinicionConsulta> c;
    {
        // Past academic posts: kind 1 with Actual = 0. The write statements are spelled out rather
        // than built by escribe, so the INSERT can fix idTiposCargo=1 and Actual=0.
        Constructor q = cargos("CargosDocentesPasado", 1, false);
        // TiposDesignacion is joined without an alias, so its columns are qualified with the table
        // name.
        unirInstitucionYSituacion(q).izquierda("TiposDesignacion", {},
                                               "CD.idTiposDesignacion = TiposDesignacion.idTiposDesignacion");
        unirDisciplinas(q).columnas("idCargosDocentes, idDocentes, idTiposCargo, OtraInstitucion");
        q.institucion().columnas("Facultad, Departamento, Catedra, Cargo");
        q.situacion("idSituacionesCargoDocente", "OtraSituacion", "SCD.SituacionCargoDocente", "Situacion")
            .columnas("FechaInicio, FechaFinalizacion, idSituacionesCargoDocente, OtraSituacion, "
                      "idInstitucionesUniversitarias, IU.InstitucionUniversitaria, TiposDesignacion.TipoDesignacion, "
                      "idTiposDesignacion, idSubdisciplinas, idDisciplinas, OtraDisciplina, OtraSubdisciplina");
        disciplinasDelCargo(q);
        // AreaDesempenio is written from the computed field's parameter, so the stored area is the
        // joined text the SELECT produced.
        c.push_back(q.conRevision()
                        .actualiza("CargosDocentes",
                                   "idTiposCargo, idInstitucionesUniversitarias, OtraInstitucion, Facultad, "
                                   "Departamento, Catedra, Cargo, idSituacionesCargoDocente, OtraSituacion, "
                                   "FechaInicio, FechaFinalizacion, AreaDesempenio, idDisciplinas, idSubdisciplinas, "
                                   "OtraSubdisciplina, OtraDisciplina, idTiposDesignacion",
                                   "idCargosDocentes")
                        .inserta("CargosDocentes",
                                 "idDocentes, idTiposCargo=1, idInstitucionesUniversitarias, OtraInstitucion, "
                                 "Facultad, Departamento, Catedra, Cargo, idSituacionesCargoDocente, OtraSituacion, "
                                 "FechaInicio, Actual=0, FechaFinalizacion, AreaDesempenio, idDisciplinas, "
                                 "idSubdisciplinas, OtraDisciplina, OtraSubdisciplina, idTiposDesignacion")
                        .elimina("CargosDocentes", "idCargosDocentes")
                        .fin());
    }
    {
        // Current academic posts: kind 1 with Actual = 1. Besides the past list's columns, they
        // carry the weekly hours, the weeks per year and the starting year.
        Constructor q = cargos("CargosDocentesActual", 1, true);
        unirInstitucionYSituacion(q);
        unirDisciplinas(q).columnas(
            "idCargosDocentes, idDocentes, idTiposCargo, IU.InstitucionUniversitaria, OtraInstitucion");
        q.institucion().columnas("Facultad, Departamento, Catedra, Cargo");
        q.situacion("idSituacionesCargoDocente", "OtraSituacion", "SCD.SituacionCargoDocente", "Situacion")
            .columnas("FechaInicio, FechaFinalizacion, HsRelojSemanales, CantSemanasAnuales, AnioInicio, "
                      "idSituacionesCargoDocente, OtraSituacion, idInstitucionesUniversitarias, idSubdisciplinas, "
                      "idDisciplinas, OtraDisciplina, OtraSubdisciplina");
        disciplinasDelCargo(q).columnas("idTiposDesignacion");
        c.push_back(q.conRevision()
                        .actualiza("CargosDocentes",
                                   "idTiposCargo, idInstitucionesUniversitarias, OtraInstitucion, Facultad, "
                                   "Departamento, Catedra, Cargo, idSituacionesCargoDocente, OtraSituacion, "
                                   "FechaInicio, FechaFinalizacion, AreaDesempenio, HsRelojSemanales, "
                                   "CantSemanasAnuales, AnioInicio, idDisciplinas, idSubdisciplinas, "
                                   "Otrasubdisciplina, Otradisciplina, idTiposDesignacion",
                                   "idCargosDocentes")
                        .inserta("CargosDocentes",
                                 "idDocentes, idTiposCargo=1, idInstitucionesUniversitarias, OtraInstitucion, "
                                 "Facultad, Departamento, Catedra, Cargo, idSituacionesCargoDocente, OtraSituacion, "
                                 "FechaInicio, Actual=1, FechaFinalizacion, AreaDesempenio, HsRelojSemanales, "
                                 "CantSemanasAnuales, AnioInicio, "
                                 "idDisciplinas, idSubdisciplinas, Otradisciplina, Otrasubdisciplina, "
                                 "idTiposDesignacion")
                        .elimina("CargosDocentes", "idCargosDocentes")
                        .fin());
    }
    {
        // Management posts: kind 2, current and past together, with Actual read and written as an
        // ordinary column.
        Constructor q = cargos("CargosDocentesGestion", 2);
        q.izquierda("InstitucionesUniversitarias", "IU",
                    "CD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
            .columnas("idCargosDocentes, idDocentes, idTiposCargo, IU.InstitucionUniversitaria, OtraInstitucion");
        q.institucion().columnas(
            "Cargo, FechaInicio, FechaFinalizacion, HsRelojSemanales, CantSemanasAnuales, Actual, "
            "idInstitucionesUniversitarias");
        // idDocentes and the kind go only into the INSERT, so an UPDATE never moves a post to
        // another teacher or kind.
        c.push_back(q.conRevision()
                        .escribe("CargosDocentes",
                                 "idInstitucionesUniversitarias, OtraInstitucion, Cargo, HsRelojSemanales, "
                                 "CantSemanasAnuales, FechaInicio, Actual, FechaFinalizacion",
                                 "idDocentes, idTiposCargo=2")
                        .fin());
    }
    {
        // Current non-academic posts: kind 3. The typed institution is shown as Institucion and
        // written back through the parameter :Institucion.
        Constructor q = cargos("CargosDocentesNoAcademicoActual", 3, true);
        unirDisciplinas(q)
            .columnas("idCargosDocentes, idDocentes, idTiposCargo")
            .como("OtraInstitucion", "Institucion")
            .columnas("FechaInicio, Cargo, HsRelojSemanales, CantSemanasAnuales, FuncionesResponsabilidades, "
                      "Servicio, AnioInicio, idDisciplinas, idSubdisciplinas, OtraDisciplina, OtraSubdisciplina");
        disciplinasDelCargo(q).columnas("idInstitucionesUniversitarias");
        // The institution id is forced to 1000 in both writes; the kind and Actual=1 go only into
        // the INSERT.
        c.push_back(q.conRevision()
                        .escribe("CargosDocentes",
                                 "idDocentes, OtraInstitucion<-Institucion, Cargo, HsRelojSemanales, "
                                 "CantSemanasAnuales, FechaInicio, AreaDesempenio, FuncionesResponsabilidades, "
                                 "Servicio, idDisciplinas, idSubdisciplinas, OtraSubdisciplina, OtraDisciplina, "
                                 "idInstitucionesUniversitarias=1000",
                                 "idTiposCargo=3, Actual=1")
                        .fin());
    }
    {
        // Past non-academic posts: kind 3 with Actual = 0. The statements are spelled out, and
        // here the UPDATE also writes idDocentes.
        Constructor q = cargos("CargosDocentesNoAcademicoPasado", 3, false);
        unirDisciplinas(q)
            .columnas("idCargosDocentes, idDocentes, idTiposCargo")
            .como("OtraInstitucion", "Institucion")
            .columnas("FechaInicio, Cargo, HsRelojSemanales, CantSemanasAnuales, FuncionesResponsabilidades, "
                      "FechaFinalizacion, OtraDisciplina, OtraSubdisciplina, idDisciplinas, idSubdisciplinas");
        disciplinasDelCargo(q);
        c.push_back(q.conRevision()
                        .actualiza("CargosDocentes",
                                   "idDocentes, OtraInstitucion<-Institucion, Cargo, HsRelojSemanales, "
                                   "CantSemanasAnuales, FechaInicio, FechaFinalizacion, AreaDesempenio, "
                                   "FuncionesResponsabilidades, idDisciplinas, idSubdisciplinas, Otradisciplina, "
                                   "OtraSubdisciplina",
                                   "idCargosDocentes")
                        .inserta("CargosDocentes",
                                 "idDocentes, idTiposCargo=3, OtraInstitucion<-Institucion, Cargo, HsRelojSemanales, "
                                 "CantSemanasAnuales, FechaInicio, Actual=0, FechaFinalizacion, "
                                 "FuncionesResponsabilidades, idDisciplinas, idSubdisciplinas, Otradisciplina, "
                                 "OtraSubdisciplina")
                        .elimina("CargosDocentes", "idCargosDocentes")
                        .fin());
    }
    return c;
}

// A detail list of one table with no joins: reads its key and the columns it
// writes back.
DefinicionConsulta detalleSimple(const QString& tabla, const QString& alias, const QString& columnas)
{
    // The key "id" plus the table is read first but is not among the written columns, so the
    // INSERT leaves it out. AntecedentesInvestigacion gives the query
    // nxqAntecedentesInvestigacion, keyed by idAntecedentesInvestigacion.
    return delDocente(tabla, tabla, alias)
        .columnas(QStringLiteral("id") + tabla + QStringLiteral(", ") + columnas)
        .escribe(tabla, columnas)
        .fin();
}

// A publication list: one table, one kind, fixed by the query's condition
// and so written only by a new row. `condicionTipo` names the column the
// condition tests.
DefinicionConsulta publicacionesDeUnTipo(const QString& nombre, const QString& union_, const QString& condicionTipo,
                                         int tipo, const QString& columnas, const QString& escritas)
{
    // The condition is built in two steps: "TP.idTiposPublicacion" and 1 give
    // "(TP.idTiposPublicacion = 1)". The same number goes only into the INSERT, as
    // idTiposPublicacion=N.
    return delDocente(nombre, "Publicaciones", "P")
        .interna("TiposPublicacion", "TP", union_)
        .columnas(columnas)
        .donde(QStringLiteral("(%1 = %2)").arg(condicionTipo).arg(tipo))
        .escribe("Publicaciones", escritas, QStringLiteral("idTiposPublicacion=%1").arg(tipo))
        .fin();
}

std::vector<DefinicionConsulta> investigacionYPublicaciones()
{
    // Two spellings of the same join, and two columns the kind is tested on.
    const QString tpPrimero = QStringLiteral("TP.idTiposPublicacion = P.idTiposPublicacion");
    const QString pPrimero = QStringLiteral("P.idTiposPublicacion = TP.idTiposPublicacion");
    const QString tipoDeLista = QStringLiteral("TP.idTiposPublicacion");
    const QString tipoPropio = QStringLiteral("P.idTiposPublicacion");
    // The two book lists below share these columns and writes, and differ only in kind, 3 or 4.
    const QString libro = "idPublicaciones, idTiposPublicacion, TP.TipoPublicacion, Autores, AnioPublicacion, "
                          "Publicacion, Expuesto, Editores, Editorial, LugarImpresion, Paginas, PalabrasClave, "
                          "idDocentes";
    const QString escrituraLibro = "AnioPublicacion, Paginas, Editorial, PalabrasClave, idDocentes, LugarImpresion, "
                                   "Publicacion, idPublicaciones, Editores, Autores, Expuesto";

    std::vector<DefinicionConsulta> c;
    c.push_back(detalleSimple("AntecedentesInvestigacion", "AI", "idDocentes, Institucion, Categoria"));
    c.push_back(detalleSimple("ProyectosInvestigacion", "PI",
                              "idDocentes, TituloProyecto, InstitucionSede, InstitucionFinanciadora, "
                              "InstitucionEvaluadora, FechaInicio, FechaFinalizacion, CaracterParticipacion, "
                              "Resultados"));
    c.push_back(publicacionesDeUnTipo(
        "PublicacionesRevistasConArbitrajeD", tpPrimero, tipoDeLista, 1,
        "Autores, AnioPublicacion, Expuesto, Volumen, Editores, Editorial, LugarImpresion, Paginas, "
        "LugarRealizacion, Publicacion, PalabrasClave, idPublicaciones, idTiposPublicacion, idDocentes",
        "AnioPublicacion, Paginas, Volumen, Editorial, PalabrasClave, idDocentes, LugarImpresion, "
        "LugarRealizacion, Publicacion, idPublicaciones, Editores, Autores, Expuesto"));
    c.push_back(publicacionesDeUnTipo(
        "PublicacionesRevistasSinArbitrajeD", pPrimero, tipoPropio, 2,
        "idPublicaciones, idTiposPublicacion, TP.TipoPublicacion, Autores, AnioPublicacion, Publicacion, "
        "Expuesto, Volumen, Paginas, PalabrasClave, idDocentes, LugarImpresion",
        "AnioPublicacion, Paginas, Volumen, PalabrasClave, idDocentes, LugarImpresion, Publicacion, "
        "idPublicaciones, Autores, Expuesto"));
    c.push_back(publicacionesDeUnTipo("PublicacionesLibrosCapD", tpPrimero, tipoDeLista, 4, libro, escrituraLibro));
    c.push_back(publicacionesDeUnTipo("PublicacionesLibrosD", tpPrimero, tipoDeLista, 3, libro, escrituraLibro));
    c.push_back(publicacionesDeUnTipo(
        "PublicacionesTrabajosD", tpPrimero, tipoPropio, 5,
        "idPublicaciones, idTiposPublicacion, TP.TipoPublicacion, Autores, AnioPublicacion, Publicacion, "
        "Expuesto, LugarRealizacion, PalabrasClave, idDocentes",
        "AnioPublicacion, PalabrasClave, idDocentes, LugarRealizacion, Publicacion, idPublicaciones, Autores, "
        "Expuesto"));
    return c;
}

// The two product lists: one table, told apart by Protegido.
DefinicionConsulta productos(const QString& nombre, bool protegido, const QString& columnas, const QString& escritas)
{
    // The same "1" or "0" fills both the condition and the %1 of the written items. Because
    // escribe gets no soloAlAgregar here, the UPDATE also sets Protegido to that constant.
    const QString valor = protegido ? QStringLiteral("1") : QStringLiteral("0");
    return delDocente(nombre, "Productos", "P")
        .columnas(columnas)
        .donde(QStringLiteral("(P.Protegido = %1)").arg(valor))
        .escribe("Productos", QString(escritas).arg(valor))
        .fin();
}

std::vector<DefinicionConsulta> productosYReuniones()
{
    std::vector<DefinicionConsulta> c;
    c.push_back(productos("ProductosProtegidosD", true,
                          "idProductos, Protegido, FechaOtorgamiento, FechaSolicitud, Titular, Producto, idDocentes",
                          "FechaOtorgamiento, Producto, Protegido=%1, idProductos, FechaSolicitud, idDocentes, Titular"));
    c.push_back(productos("ProductosNoProtegidosD", false, "idProductos, Producto, Descripcion, Protegido, idDocentes",
                          "Producto, Protegido=%1, idProductos, idDocentes, Descripcion"));
    // The participation kind follows the other rule; its width is the larger of
    // OtroTipoParticipacion's and TipoParticipacion's.
    c.push_back(delDocente("ReunionesCientificas", "ReunionesCientificas", "RC")
                    .izquierda("TiposParticipacion", "TP", "RC.idTiposParticipacion = TP.idTiposParticipacion")
                    .columnas("idReunionesCientificas, idDocentes, ReunionCientifica, idTiposParticipacion, Evento, "
                              "Lugar, Fecha, OtroTipoParticipacion")
                    .otra("idTiposParticipacion", "OtroTipoParticipacion", "TP.TipoParticipacion", "TipoParticipacion")
                    .escribe("ReunionesCientificas",
                             "Fecha, ReunionCientifica, idTiposParticipacion, idDocentes, Lugar, Evento, "
                             "OtroTipoParticipacion")
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> evaluacion()
{
    std::vector<DefinicionConsulta> c;
    // A summary keyed by the teacher: one row per experience of that teacher, every row holding
    // the same E1 to E8 values. A teacher with no experiences gives no row.
    Constructor resumen("ExperienciasEvaluacionDocente");
    resumen.detalleDe(kPorDocente, "idDocentes")
        .identidad("idDocentes")
        .desde("ExperienciasEvaluacion", "ED")
        .columnas("idDocentes");
    // E1 to E8 each answer "Sí" or "No" for the experience kind with the same number, so E3 tests
    // kind 3. Each field is text of width 2, and its default is the quoted literal 'No'.
    for (int n = 1; n <= 8; ++n) {
        DefinicionCampo campo = campoTexto(QStringLiteral("E%1").arg(n), 2);
        campo.valorPorDefecto = QStringLiteral("'No'");
        // The teacher's key as a parameter, not the outer row's column: each
        // count is then worked out once per load instead of once per row.
        resumen.calculado(QStringLiteral("CASE WHEN (SELECT COUNT(*) FROM EXPERIENCIASEVALUACION EE WHERE "
                                         "EE.idDocentes = :idDocentes AND EE.idTiposExperienciaDocente = %1) > 0 "
                                         "THEN 'Sí' ELSE 'No' END")
                              .arg(n),
                          campo);
    }
    // This query gets no write statements.
    c.push_back(resumen.donde("(ED.idDocentes = :idDocentes)").fin());

    // The list text appears twice in the result: once by the other rule as TipoExperienciaDocente,
    // and once raw under the dotted name "TED.TipoExperienciaDocente".
    c.push_back(delDocente("ExperienciasEvaluacion", "ExperienciasEvaluacion", "EE")
                    .izquierda("TiposExperienciaDocente", "TED",
                               "EE.idTiposExperienciaDocente = TED.idTiposExperienciaDocente")
                    .columnas("idExperienciasEvaluacion, idDocentes, idTiposExperienciaDocente, InstitucionConvocante, "
                              "Lugar, Fecha, OtroTipoExperienciaDocente")
                    .otra("idTiposExperienciaDocente", "OtroTipoExperienciaDocente", "TED.TipoExperienciaDocente",
                          "TipoExperienciaDocente")
                    .comoCitado("TED.TipoExperienciaDocente", "TED.TipoExperienciaDocente")
                    .escribe("ExperienciasEvaluacion",
                             "Fecha, Lugar, InstitucionConvocante, idTiposExperienciaDocente, "
                             "idExperienciasEvaluacion, OtroTipoExperienciaDocente, idDocentes")
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> actividadesYVinculaciones()
{
    std::vector<DefinicionConsulta> c;
    // The one list serves both read and write, so the key idCargosActividadesGrado is itself
    // written: the UPDATE sets it to :idCargosActividadesGrado and the INSERT sends it.
    const QString grado = "idCargosActividadesGrado, idNivelesEducativos, ActividadCurricular, Carreras, "
                          "idCargosDocentes, PlanEstudios, AntiguedadFuncion";
    // This is a detail of the current academic posts, whose data source is
    // ndsCargosDocentesActual, linked by idCargosDocentes.
    c.push_back(Constructor("CargosDocentesActividadesGrado")
                    .detalleDe("ndsCargosDocentesActual", "idCargosDocentes")
                    .identidad("idCargosActividadesGrado")
                    .desde("CargosActividadesGrado", "CAG")
                    .columnas(grado)
                    .donde("(CAG.idCargosDocentes = :idCargosDocentes)")
                    .escribe("CargosActividadesGrado", grado)
                    .fin());

    // The written columns include the identity idCarreraFormacionDocente, so the INSERT sends it
    // as a parameter.
    const QString formacion = "idCarreraFormacionDocente, idDocentes, idInstitucionesUniversitarias, "
                              "UnidadAcademica, Titulo, AnioObtencion, DuracionCarrera, Otrainstitucion";
    c.push_back(delDocente("CarreraFormacionDocente", "CarreraFormacionDocente", "CFD")
                    .izquierda("InstitucionesUniversitarias", "IU",
                               "CFD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
                    .columnas("idCarreraFormacionDocente, idDocentes, idInstitucionesUniversitarias, "
                              "UnidadAcademica, Titulo, AnioObtencion, DuracionCarrera, OtraInstitucion")
                    .institucion()
                    .columnas("IU.InstitucionUniversitaria")
                    .escribe("CarreraFormacionDocente", formacion)
                    .fin());

    // This query has no master and no condition, so it lists every postgraduate link. It has two
    // label columns and the integer TotalHsSemanales.
    c.push_back(Constructor("VinculacionCarrerasPosgrado")
                    .identidad("idVinculacionCarrerasPosgrado")
                    .desde("VinculacionCarrerasPosgrado", "VCP")
                    .izquierda("CargosDocentes", "CD", "VCP.idCargosDocentes = CD.idCargosDocentes")
                    .etiqueta("VinculacionEstable", "Estable", "Invitado", "Vinculacion")
                    .columnas(kColumnasVinculacion)
                    .total("VCP")
                    .columnas("ModalidadDictado")
                    .etiqueta("ModalidadDictado", "Presencial", "Semipresencial o a distancia", "Modalidad")
                    .columnas("Carrera, idCargosDocentes, ActividadesCurriculares")
                    .escribe("VinculacionCarrerasPosgrado", kEscrituraVinculacion)
                    .fin());

    // Current hospital posts: kind 4. Both writes force Actual=1 and the institution id 1000, and
    // both also write idCargosDocentes from its parameter.
    c.push_back(cargos("CargosDocentesHospitalarioActual", 4, true)
                    .columnas("idCargosDocentes, idDocentes, idTiposCargo, Cargo, Servicio")
                    .como("OtraInstitucion", "Institucion")
                    .columnas("AnioInicio, Actual")
                    .actualiza("CargosDocentes",
                               "idCargosDocentes, idDocentes, OtraInstitucion<-Institucion, Cargo, AnioInicio, "
                               "Servicio, idInstitucionesUniversitarias=1000, Actual=1",
                               "idCargosDocentes")
                    .inserta("CargosDocentes",
                             "idCargosDocentes, idDocentes, idTiposCargo=4, OtraInstitucion<-Institucion, Cargo, "
                             "Actual=1, AnioInicio, Servicio, idInstitucionesUniversitarias=1000")
                    .elimina("CargosDocentes", "idCargosDocentes")
                    .fin());

    // The links of the current academic post, as its detail; the teacher join supplies the surname
    // and the given name.
    c.push_back(Constructor("CargosDocentesActividadesPosgrado")
                    .detalleDe("ndsCargosDocentesActual", "idCargosDocentes")
                    .identidad("idVinculacionCarrerasPosgrado")
                    .desde("VinculacionCarrerasPosgrado", "VCP")
                    .izquierda("Docentes", "D", "VCP.idDocentes = D.idDocentes")
                    .etiqueta("VinculacionEstable", "Estable", "Invitado", "Vinculacion")
                    .columnas(QStringLiteral("D.Apellido, D.Nombre, ") + kColumnasVinculacion)
                    .total("VCP")
                    .columnas("ModalidadDictado, Carrera, idCargosDocentes, ActividadesCurriculares")
                    .donde("(VCP.idCargosDocentes = :idCargosDocentes)")
                    .escribe("VinculacionCarrerasPosgrado", kEscrituraVinculacion)
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> construirCatalogo()
{
    std::vector<DefinicionConsulta> catalogo;
    // Each part's queries are moved into the catalogue, which keeps the order of the calls below.
    const auto anexar = [&catalogo](std::vector<DefinicionConsulta> parte) {
        for (auto& consulta : parte)
            catalogo.push_back(std::move(consulta));
    };
    anexar(listasDeReferencia());
    catalogo.push_back(docentes());
    anexar(titulosDelDocente());
    anexar(cargosDelDocente());
    anexar(investigacionYPublicaciones());
    anexar(productosYReuniones());
    anexar(evaluacion());
    anexar(actividadesYVinculaciones());
    return catalogo;
}

}  // namespace

const DefinicionCampo* DefinicionConsulta::campo(const QString& nombreCampo) const
{
    // A linear search that returns the first field whose name matches under sameName; nullptr when
    // none does.
    for (const DefinicionCampo& c : campos)
        if (sameName(c.nombre, nombreCampo))
            return &c;
    return nullptr;
}

QStringList DefinicionConsulta::camposEscritos(const QStringList& sentencia) const
{
    // A parameter is ':' followed by word characters, so ":OLD_idDomicilios" is captured as
    // "OLD_idDomicilios". Constants such as "1000" are not parameters.
    static const QRegularExpression parametro(QStringLiteral(":(\\w+)"));
    QStringList nombres;
    // The statement's lines are joined with newlines and scanned as one text.
    auto it = parametro.globalMatch(sentencia.join(QLatin1Char('\n')));
    while (it.hasNext()) {
        // Each name is given in the field's own spelling and only once, in order of first
        // appearance; a parameter that matches no field is skipped.
        const DefinicionCampo* c = campo(it.next().captured(1));
        if (c && !nombres.contains(c->nombre))
            nombres << c->nombre;
    }
    return nombres;
}

const std::vector<DefinicionConsulta>& catalogoConsultas()
{
    // Built on first use and kept for the rest of the run. If construction throws, the static is
    // left uninitialized and the next call tries again.
    static const std::vector<DefinicionConsulta> catalogo = construirCatalogo();
    return catalogo;
}

// Returns a pointer into the cached catalogue, valid for the program's lifetime, or nullptr when
// no query matches.
const DefinicionConsulta* buscarDefinicionConsulta(const QString& nombre)
{
    for (const DefinicionConsulta& consulta : catalogoConsultas())
        if (sameName(consulta.nombre, nombre))
            return &consulta;
    return nullptr;
}

QStringList sqlTituloMaximoTexto()
{
    // Selects up to two kinds for the teacher: the highest kind other than 5 among their degrees,
    // and 5 if they have a kind-5 degree. Degrees of kinds 1, 3 and 5 give the rows 3 and 5; a
    // teacher with no degrees gets a NULL from MAX and no row.
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("idTiposTitulo"),
        QStringLiteral("FROM"),
        QStringLiteral("TiposTitulo TT"),
        QStringLiteral("WHERE"),
        QStringLiteral("(TT.idTiposTitulo = (SELECT MAX(T.idTiposTitulo) FROM Titulos T WHERE T.idTiposTitulo <> 5 "
                       "AND T.idDocentes = :idDocentes)) OR"),
        QStringLiteral("(TT.idTiposTitulo = (SELECT MAX(T.idTiposTitulo) FROM Titulos T WHERE T.idTiposTitulo = 5 "
                       "AND T.idDocentes = :idDocentes));"),
    };
}

QStringList consultasConRevision()
{
    // These are the five post queries that call conRevision; the current hospital list does not.
    // The names are written by hand, so they must be kept in step with the queries above.
    return {QStringLiteral("nxqCargosDocentesPasado"), QStringLiteral("nxqCargosDocentesActual"),
            QStringLiteral("nxqCargosDocentesGestion"), QStringLiteral("nxqCargosDocentesNoAcademicoActual"),
            QStringLiteral("nxqCargosDocentesNoAcademicoPasado")};
}
