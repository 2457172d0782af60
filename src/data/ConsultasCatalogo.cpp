#include "ConsultasCatalogo.h"

#include "ConsultasColumnas.h"
#include "ReglasDatos.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kOtro = QStringLiteral("1000");

DefinicionCampo campoDeColumna(const QString& nombre, const ColumnaTabla& columna)
{
    DefinicionCampo campo;
    campo.nombre = nombre;
    campo.tipo = columna.tipo;
    campo.tamanio = columna.tamanio;
    return campo;
}

DefinicionCampo campoTexto(const QString& nombre, int tamanio)
{
    DefinicionCampo campo;
    campo.nombre = nombre;
    campo.tipo = TipoCampo::Texto;
    campo.tamanio = tamanio;
    campo.calculado = true;
    return campo;
}

QStringList partir(const QString& lista)
{
    QStringList partes;
    for (const QString& parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        partes << parte.trimmed();
    return partes;
}

// Joins items one per line: every line but the last ends with the separator,
// the last with the terminator.
QStringList enLineas(const QStringList& items, const QString& separador, const QString& fin = {})
{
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

Asignacion asignacion(const QString& item)
{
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
    explicit Constructor(const QString& nombre)
    {
        consulta_.nombre = QStringLiteral("nxq") + nombre;
        consulta_.fuenteDatos = QStringLiteral("nds") + nombre;
    }

    Constructor& desde(const QString& tabla, const QString& alias = {})
    {
        base_ = alias.isEmpty() ? tabla : tabla + QLatin1Char(' ') + alias;
        aliasBase_ = alias;
        tablas_[alias.isEmpty() ? tabla : alias] = tabla;
        tablaBase_ = tabla;
        return *this;
    }

    Constructor& unir(const QString& clase, const QString& tabla, const QString& alias, const QString& condicion)
    {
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
        for (const QString& item : partir(lista)) {
            const QString expresion = calificar(item);
            agregar(expresion, campoDeColumna(item.section(QLatin1Char('.'), -1), columnaDe(expresion)));
        }
        return *this;
    }

    // A table column under another result name.
    Constructor& como(const QString& columna, const QString& nombre)
    {
        const QString expresion = calificar(columna);
        agregar(expresion + QStringLiteral(" AS ") + nombre, campoDeColumna(nombre, columnaDe(expresion)));
        return *this;
    }

    // The same, under a result name that holds a point and so needs quotes.
    Constructor& comoCitado(const QString& columna, const QString& nombre)
    {
        const QString expresion = calificar(columna);
        DefinicionCampo campo = campoDeColumna(nombre, columnaDe(expresion));
        agregar(expresion + QStringLiteral(" AS \"") + nombre + QLatin1Char('"'), campo);
        return *this;
    }

    // Other rule: the typed column when the id is 1000, the list's otherwise.
    Constructor& otra(const QString& id, const QString& tecleada, const QString& deLista, const QString& nombre,
                      int anchoFijo = 0)
    {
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
        const QString expresion = QStringLiteral("CASE WHEN %1 <> %2 THEN %3 ELSE %4 END")
                                      .arg(calificar(id), kOtro, calificar(deLista), calificar(tecleada));
        agregar(expresion + QStringLiteral(" AS ") + nombre, campoTexto(nombre, anchoOtra(tecleada, deLista)));
        return *this;
    }

    // Area rule: discipline and sub-discipline, each by the other rule.
    Constructor& area(const QString& alias, const QString& aliasDisciplina, const QString& aliasSubdisciplina)
    {
        const QString d = alias + QLatin1Char('.');
        const QString disciplina = reglaOtra(d + QStringLiteral("idDisciplinas"), d + QStringLiteral("OtraDisciplina"),
                                             aliasDisciplina + QStringLiteral(".Disciplina"));
        const QString subdisciplina =
            reglaOtra(d + QStringLiteral("idSubdisciplinas"), d + QStringLiteral("OtraSubdisciplina"),
                      aliasSubdisciplina + QStringLiteral(".Subdisciplina"));
        const int ancho = anchoOtra(d + QStringLiteral("OtraDisciplina"), aliasDisciplina + QStringLiteral(".Disciplina")) +
                          2 +
                          anchoOtra(d + QStringLiteral("OtraSubdisciplina"),
                                    aliasSubdisciplina + QStringLiteral(".Subdisciplina"));
        agregar(QStringLiteral("%1 || ', ' || %2 AS AreaDesempenio").arg(disciplina, subdisciplina),
                campoTexto(QStringLiteral("AreaDesempenio"), ancho));
        return *this;
    }

    // Label rule: one text when the Boolean column is true, another otherwise.
    Constructor& etiqueta(const QString& columna, const QString& siVerdadero, const QString& siNo,
                          const QString& nombre)
    {
        const QString expresion =
            QStringLiteral("CASE WHEN %1 = 1 THEN '%2' ELSE '%3' END").arg(calificar(columna), siVerdadero, siNo);
        agregar(expresion + QStringLiteral(" AS ") + nombre,
                campoTexto(nombre, static_cast<int>(std::max(siVerdadero.size(), siNo.size()))));
        return *this;
    }

    // Total rule: the weekly hours of the six activities. An empty hour
    // counts as none, as it does in the live total while editing.
    Constructor& total(const QString& alias)
    {
        QStringList sumandos;
        for (const QString& horas : columnasHorasSemanales())
            sumandos << QStringLiteral("IFNULL(%1.%2, 0)").arg(alias, horas);
        DefinicionCampo campo;
        campo.nombre = QStringLiteral("TotalHsSemanales");
        campo.tipo = TipoCampo::Entero;
        campo.calculado = true;
        agregar(QStringLiteral("(%1) AS TotalHsSemanales").arg(sumandos.join(QStringLiteral(" + "))), campo);
        return *this;
    }

    Constructor& calculado(const QString& expresion, const DefinicionCampo& campo)
    {
        agregar(expresion + QStringLiteral(" AS ") + campo.nombre, campo);
        return *this;
    }

    Constructor& donde(const QString& condicion)
    {
        condiciones_ << condicion;
        return *this;
    }
    Constructor& ordenadoPor(const QString& columna)
    {
        orden_ = columna;
        return *this;
    }

    Constructor& detalleDe(const QString& maestro, const QString& campos)
    {
        consulta_.maestro = maestro;
        consulta_.camposMaestro = campos;
        return *this;
    }
    Constructor& sinActivarMaestro()
    {
        consulta_.activarMaestro = false;
        return *this;
    }
    Constructor& identidad(const QString& campo)
    {
        consulta_.campoIdentidad = campo;
        return *this;
    }

    // UPDATE table SET ... WHERE key = :OLD_key; appended after any earlier one.
    Constructor& actualiza(const QString& tabla, const QString& items, const QString& clave)
    {
        QStringList asignaciones;
        for (const QString& item : partir(items)) {
            const Asignacion a = asignacion(item);
            asignaciones << a.columna + QStringLiteral(" = ") + a.valor;
        }
        consulta_.sqlUpdate << QStringLiteral("UPDATE ") + tabla << QStringLiteral("SET")
                            << enLineas(asignaciones, QStringLiteral(","))
                            << QStringLiteral("WHERE")
                            << QStringLiteral("%1 = :OLD_%1;").arg(clave);
        return *this;
    }

    Constructor& inserta(const QString& tabla, const QString& items)
    {
        QStringList columnas;
        QStringList valores;
        for (const QString& item : partir(items)) {
            const Asignacion a = asignacion(item);
            columnas << a.columna;
            valores << a.valor;
        }
        columnas.first().prepend(QLatin1Char('('));
        valores.first().prepend(QLatin1Char('('));
        consulta_.sqlInsert << QStringLiteral("INSERT INTO ") + tabla << enLineas(columnas, QStringLiteral(","), QStringLiteral(")"))
                            << QStringLiteral("VALUES") << enLineas(valores, QStringLiteral(","), QStringLiteral(");"));
        return *this;
    }

    Constructor& elimina(const QString& tabla, const QString& clave)
    {
        consulta_.sqlDelete << QStringLiteral("DELETE FROM ") + tabla << QStringLiteral("WHERE")
                            << QStringLiteral("%1 = :%1;").arg(clave);
        return *this;
    }

    // The in-memory review field of the converted posts.
    Constructor& conRevision()
    {
        DefinicionCampo campo;
        campo.nombre = QStringLiteral("REVISADO");
        campo.tipo = TipoCampo::Booleano;
        campo.soloMemoria = true;
        campos_.push_back(campo);
        return *this;
    }

    DefinicionConsulta fin()
    {
        QStringList sql;
        sql << QStringLiteral("SELECT") << enLineas(expresiones_, QStringLiteral(",")) << QStringLiteral("FROM")
            << base_ << uniones_;
        if (!condiciones_.isEmpty()) {
            // The master condition goes last: the memory query drops or
            // replaces the last lines of a detail SELECT.
            QStringList condiciones = condiciones_;
            std::stable_partition(condiciones.begin(), condiciones.end(),
                                  [](const QString& c) { return !c.contains(QLatin1Char(':')); });
            sql << QStringLiteral("WHERE") << enLineas(condiciones, QStringLiteral(" AND"));
        }
        if (!orden_.isEmpty())
            sql << QStringLiteral("ORDER BY ") + orden_;
        sql.last().append(QLatin1Char(';'));
        consulta_.sql = sql;
        consulta_.campos = campos_;
        return consulta_;
    }

private:
    QString calificar(const QString& columna) const
    {
        if (columna.contains(QLatin1Char('.')) || aliasBase_.isEmpty())
            return columna;
        return aliasBase_ + QLatin1Char('.') + columna;
    }

    ColumnaTabla columnaDe(const QString& expresion) const
    {
        const QString alias = expresion.contains(QLatin1Char('.')) ? expresion.section(QLatin1Char('.'), 0, 0) : QString();
        const QString tabla = tablas_.value(alias, tablaBase_);
        const ColumnaTabla* columna = buscarColumnaTabla(tabla, expresion.section(QLatin1Char('.'), -1));
        if (!columna)
            throw std::logic_error(QStringLiteral("Columna desconocida en %1: %2")
                                       .arg(consulta_.nombre, expresion)
                                       .toStdString());
        return *columna;
    }

    QString reglaOtra(const QString& id, const QString& tecleada, const QString& deLista) const
    {
        return QStringLiteral("CASE WHEN %1 = %2 THEN %3 ELSE %4 END")
            .arg(calificar(id), kOtro, calificar(tecleada), calificar(deLista));
    }

    int anchoOtra(const QString& tecleada, const QString& deLista) const
    {
        return std::max(columnaDe(calificar(tecleada)).tamanio, columnaDe(calificar(deLista)).tamanio);
    }

    void agregar(const QString& expresion, const DefinicionCampo& campo)
    {
        expresiones_ << expresion;
        campos_.push_back(campo);
    }

    DefinicionConsulta consulta_;
    QString base_;
    QString aliasBase_;
    QString tablaBase_;
    QMap<QString, QString> tablas_;  // alias (or table name) -> table
    QStringList expresiones_;
    QStringList uniones_;
    QStringList condiciones_;
    QString orden_;
    std::vector<DefinicionCampo> campos_;
};

const QString kPorDocente = QStringLiteral("ndsDocentes");

// The columns a postgraduate link shows, after its own leading ones.
const char* const kColumnasVinculacion =
    "idVinculacionCarrerasPosgrado, idCarreras, idDocentes, ResideLugarDictado, VinculacionEstable, CuerpoTutores, "
    "Director, MiembroComiteAcademico, FechaDesignacion, ServicioHospitalario, DirectorHospitalario, "
    "SupervisionAlumnosHospitalario, HsDocencia, HsInvestigacion, HsGestion, HsDireccionTesis, HsTutor, "
    "HsOtrasActividades, SemanasDocencia, SemanasInvestigacion, SemanasGestion, SemanasDireccionTesis, SemanasTutor, "
    "SemanasOtrasActividades, DescripcionActividades, AntiguedadAnios";

const char* const kEscrituraVinculacion =
    "idVinculacionCarrerasPosgrado, idCarreras, idDocentes, ResideLugarDictado, VinculacionEstable, CuerpoTutores, "
    "Director, MiembroComiteAcademico, FechaDesignacion, ServicioHospitalario, DirectorHospitalario, "
    "SupervisionAlumnosHospitalario, HsDocencia, HsInvestigacion, HsGestion, HsDireccionTesis, HsTutor, "
    "HsOtrasActividades, SemanasDocencia, SemanasInvestigacion, SemanasGestion, SemanasDireccionTesis, SemanasTutor, "
    "SemanasOtrasActividades, DescripcionActividades, AntiguedadAnios, ActividadesCurriculares, ModalidadDictado, "
    "Carrera, idCargosDocentes";

// The list insert leaves the key and the programme reference to the engine.
const char* const kInsercionVinculacion =
    "idDocentes, ResideLugarDictado, VinculacionEstable, CuerpoTutores, Director, MiembroComiteAcademico, "
    "FechaDesignacion, ServicioHospitalario, DirectorHospitalario, SupervisionAlumnosHospitalario, HsDocencia, "
    "HsInvestigacion, HsGestion, HsDireccionTesis, HsTutor, HsOtrasActividades, SemanasDocencia, "
    "SemanasInvestigacion, SemanasGestion, SemanasDireccionTesis, SemanasTutor, SemanasOtrasActividades, "
    "DescripcionActividades, AntiguedadAnios, ActividadesCurriculares, ModalidadDictado, Carrera, idCargosDocentes";

DefinicionConsulta listaSimple(const QString& nombre, const QString& tabla, const QString& alias,
                               const QString& columnas, const QString& orden = {})
{
    return Constructor(nombre).desde(tabla, alias).columnas(columnas).ordenadoPor(orden).fin();
}

std::vector<DefinicionConsulta> listasDeReferencia()
{
    std::vector<DefinicionConsulta> c;
    c.push_back(listaSimple("CategoriasCONICET", "CategoriasCONICET", "CC", "idCategoriasCONICET, CategoriaCONICET"));
    c.push_back(listaSimple("CategoriasIncentivos", "CategoriasIncentivos", "CI",
                            "idCategoriasIncentivos, CategoriaIncentivos"));
    c.push_back(listaSimple("Provincias", "Provincias", {}, "Provincia, idProvincias"));
    c.push_back(listaSimple("TiposExperienciaDocente", "TiposExperienciaDocente", "TED",
                            "idTiposExperienciaDocente, TipoExperienciaDocente", "idTiposExperienciaDocente"));
    c.push_back(listaSimple("TiposParticipacion", "TiposParticipacion", "TP", "idTiposParticipacion, TipoParticipacion",
                            "idTiposParticipacion"));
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
    Constructor c(nombre);
    c.detalleDe(kPorDocente, "idDocentes")
        .identidad("idTitulos")
        .desde("Titulos", "T")
        .interna("TiposTitulo", "TT", "T.idTiposTitulo = TT.idTiposTitulo")
        .izquierda("InstitucionesUniversitarias", "IU",
                   "IU.idInstitucionesUniversitarias = T.idInstitucionesUniversitarias");
    return c;
}

std::vector<DefinicionConsulta> titulosDelDocente()
{
    const QString lecturaFija =
        "idTitulos, idDocentes, idTiposTitulo, Titulo, idInstitucionesUniversitarias, OtraInstitucion";
    const QString actualizacionFija =
        "idDocentes, Titulo, idInstitucionesUniversitarias, OtraInstitucion, Pais, AnioObtencion";
    const auto insercionFija = [](const char* tipo) {
        return QStringLiteral("idDocentes, idTiposTitulo=%1, Titulo, idInstitucionesUniversitarias, "
                              "OtraInstitucion, Pais, AnioObtencion")
            .arg(QLatin1String(tipo));
    };

    std::vector<DefinicionConsulta> c;
    c.push_back(titulos("TitulosGrado")
                    .columnas(lecturaFija)
                    .otra("idInstitucionesUniversitarias", "OtraInstitucion", "IU.InstitucionUniversitaria", "Institucion")
                    .columnas("Pais, AnioObtencion, TT.TipoTitulo")
                    .donde("(T.idTiposTitulo = 1)")
                    .donde("(T.idDocentes = :idDocentes)")
                    .actualiza("Titulos", actualizacionFija, "idTitulos")
                    .inserta("Titulos", insercionFija("1"))
                    .elimina("Titulos", "idTitulos")
                    .fin());
    c.push_back(titulos("TitulosPosgrado")
                    .columnas("idTitulos, idDocentes, idTiposTitulo, TT.TipoTitulo, Titulo, "
                              "idInstitucionesUniversitarias")
                    .otra("idInstitucionesUniversitarias", "OtraInstitucion", "IU.InstitucionUniversitaria", "Institucion")
                    .columnas("OtraInstitucion, Pais, AnioObtencion")
                    .donde("(T.idDocentes = :idDocentes)")
                    .donde("(T.idTiposTitulo NOT IN (1, 5))")
                    .actualiza("Titulos",
                               "idDocentes, idTiposTitulo, Titulo, OtraInstitucion, idInstitucionesUniversitarias, "
                               "Pais, AnioObtencion",
                               "idTitulos")
                    .inserta("Titulos",
                             "idDocentes, idTiposTitulo, Titulo, idInstitucionesUniversitarias, OtraInstitucion, "
                             "Pais, AnioObtencion")
                    .elimina("Titulos", "idTitulos")
                    .fin());
    c.push_back(titulos("TitulosTerciarios")
                    .columnas(lecturaFija)
                    .otra("idInstitucionesUniversitarias", "OtraInstitucion", "IU.InstitucionUniversitaria", "Institucion")
                    .columnas("Pais, AnioObtencion, TT.TipoTitulo")
                    .donde("(T.idDocentes = :idDocentes)")
                    .donde("(T.idTiposTitulo = 5)")
                    .actualiza("Titulos", actualizacionFija, "idTitulos")
                    .inserta("Titulos", insercionFija("5"))
                    .elimina("Titulos", "idTitulos")
                    .fin());
    return c;
}

Constructor cargos(const QString& nombre)
{
    Constructor c(nombre);
    c.detalleDe(kPorDocente, "idDocentes").identidad("idCargosDocentes").desde("CargosDocentes", "CD");
    return c;
}

Constructor& disciplinasDelCargo(Constructor& c)
{
    return c.otra("idDisciplinas", "OtraDisciplina", "D.Disciplina", "Disciplina")
        .otra("idSubdisciplinas", "OtraSubdisciplina", "SUBD.Subdisciplina", "Subdisciplina")
        .area("CD", "D", "SUBD");
}

Constructor& institucionDelCargo(Constructor& c)
{
    return c.otra("idInstitucionesUniversitarias", "OtraInstitucion", "IU.InstitucionUniversitaria", "Institucion");
}

std::vector<DefinicionConsulta> cargosDelDocente()
{
    std::vector<DefinicionConsulta> c;
    {
        Constructor q = cargos("CargosDocentesPasado");
        q.izquierda("InstitucionesUniversitarias", "IU",
                    "CD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
            .izquierda("SituacionesCargoDocente", "SCD",
                       "CD.idSituacionesCargoDocente = SCD.idSituacionesCargoDocente")
            .izquierda("TiposDesignacion", {}, "CD.idTiposDesignacion = TiposDesignacion.idTiposDesignacion")
            .izquierda("Subdisciplinas", "SUBD", "CD.idSubdisciplinas = SUBD.idSubdisciplinas")
            .izquierda("Disciplinas", "D", "CD.idDisciplinas = D.idDisciplinas")
            .columnas("idCargosDocentes, idDocentes, idTiposCargo, OtraInstitucion");
        institucionDelCargo(q).columnas("Facultad, Departamento, Catedra, Cargo");
        q.situacion("idSituacionesCargoDocente", "OtraSituacion", "SCD.SituacionCargoDocente", "Situacion")
            .columnas("FechaInicio, FechaFinalizacion, idSituacionesCargoDocente, OtraSituacion, "
                      "idInstitucionesUniversitarias, IU.InstitucionUniversitaria, TiposDesignacion.TipoDesignacion, "
                      "idTiposDesignacion, idSubdisciplinas, idDisciplinas, OtraDisciplina, OtraSubdisciplina");
        disciplinasDelCargo(q)
            .donde("(CD.idDocentes = :idDocentes)")
            .donde("(CD.idTiposCargo = 1)")
            .donde("(CD.Actual = 0)");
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
        Constructor q = cargos("CargosDocentesActual");
        q.izquierda("InstitucionesUniversitarias", "IU",
                    "CD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
            .izquierda("SituacionesCargoDocente", "SCD",
                       "CD.idSituacionesCargoDocente = SCD.idSituacionesCargoDocente")
            .izquierda("Subdisciplinas", "SUBD", "CD.idSubdisciplinas = SUBD.idSubdisciplinas")
            .izquierda("Disciplinas", "D", "CD.idDisciplinas = D.idDisciplinas")
            .columnas("idCargosDocentes, idDocentes, idTiposCargo, IU.InstitucionUniversitaria, OtraInstitucion");
        institucionDelCargo(q).columnas("Facultad, Departamento, Catedra, Cargo");
        q.situacion("idSituacionesCargoDocente", "OtraSituacion", "SCD.SituacionCargoDocente", "Situacion")
            .columnas("FechaInicio, FechaFinalizacion, HsRelojSemanales, CantSemanasAnuales, AnioInicio, "
                      "idSituacionesCargoDocente, OtraSituacion, idInstitucionesUniversitarias, idSubdisciplinas, "
                      "idDisciplinas, OtraDisciplina, OtraSubdisciplina");
        disciplinasDelCargo(q).columnas("idTiposDesignacion");
        c.push_back(q.donde("(CD.idDocentes = :idDocentes)")
                        .donde("(CD.idTiposCargo = 1)")
                        .donde("(CD.Actual = 1)")
                        .conRevision()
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
                                 "Actual=1, AreaDesempenio, HsRelojSemanales, CantSemanasAnuales, AnioInicio, "
                                 "idDisciplinas, idSubdisciplinas, Otradisciplina, Otrasubdisciplina, "
                                 "idTiposDesignacion")
                        .elimina("CargosDocentes", "idCargosDocentes")
                        .fin());
    }
    {
        Constructor q = cargos("CargosDocentesGestion");
        q.izquierda("InstitucionesUniversitarias", "IU",
                    "CD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
            .columnas("idCargosDocentes, idDocentes, idTiposCargo, IU.InstitucionUniversitaria, OtraInstitucion");
        institucionDelCargo(q).columnas("Cargo, FechaInicio, FechaFinalizacion, HsRelojSemanales, "
                                        "CantSemanasAnuales, Actual, idInstitucionesUniversitarias");
        c.push_back(q.donde("(CD.idDocentes = :idDocentes)")
                        .donde("(CD.idTiposCargo = 2)")
                        .conRevision()
                        .actualiza("CargosDocentes",
                                   "idInstitucionesUniversitarias, OtraInstitucion, Cargo, HsRelojSemanales, "
                                   "CantSemanasAnuales, FechaInicio, Actual, FechaFinalizacion",
                                   "idCargosDocentes")
                        .inserta("CargosDocentes",
                                 "idDocentes, idTiposCargo=2, idInstitucionesUniversitarias, OtraInstitucion, Cargo, "
                                 "HsRelojSemanales, CantSemanasAnuales, FechaInicio, Actual, FechaFinalizacion")
                        .elimina("CargosDocentes", "idCargosDocentes")
                        .fin());
    }
    {
        Constructor q = cargos("CargosDocentesNoAcademicoActual");
        q.izquierda("Disciplinas", "D", "CD.idDisciplinas = D.idDisciplinas")
            .izquierda("Subdisciplinas", "SUBD", "CD.idSubdisciplinas = SUBD.idSubdisciplinas")
            .columnas("idCargosDocentes, idDocentes, idTiposCargo")
            .como("OtraInstitucion", "Institucion")
            .columnas("FechaInicio, Cargo, HsRelojSemanales, CantSemanasAnuales, FuncionesResponsabilidades, "
                      "Servicio, AnioInicio, idDisciplinas, idSubdisciplinas, OtraDisciplina, OtraSubdisciplina");
        disciplinasDelCargo(q).columnas("idInstitucionesUniversitarias");
        c.push_back(q.donde("(CD.idDocentes = :idDocentes)")
                        .donde("(CD.idTiposCargo = 3)")
                        .donde("(CD.Actual = 1)")
                        .conRevision()
                        .actualiza("CargosDocentes",
                                   "idDocentes, OtraInstitucion<-Institucion, Cargo, HsRelojSemanales, "
                                   "CantSemanasAnuales, FechaInicio, AreaDesempenio, FuncionesResponsabilidades, "
                                   "Servicio, idDisciplinas, idSubdisciplinas, OtraSubdisciplina, OtraDisciplina, "
                                   "idInstitucionesUniversitarias=1000",
                                   "idCargosDocentes")
                        .inserta("CargosDocentes",
                                 "idDocentes, idTiposCargo=3, OtraInstitucion<-Institucion, Cargo, HsRelojSemanales, "
                                 "CantSemanasAnuales, FechaInicio, Actual=1, AreaDesempenio, "
                                 "FuncionesResponsabilidades, Servicio, idDisciplinas, idSubdisciplinas, "
                                 "OtraSubdisciplina, OtraDisciplina, idInstitucionesUniversitarias=1000")
                        .elimina("CargosDocentes", "idCargosDocentes")
                        .fin());
    }
    {
        Constructor q = cargos("CargosDocentesNoAcademicoPasado");
        q.izquierda("Subdisciplinas", "SUBD", "CD.idSubdisciplinas = SUBD.idSubdisciplinas")
            .izquierda("Disciplinas", "D", "CD.idDisciplinas = D.idDisciplinas")
            .columnas("idCargosDocentes, idDocentes, idTiposCargo")
            .como("OtraInstitucion", "Institucion")
            .columnas("FechaInicio, Cargo, HsRelojSemanales, CantSemanasAnuales, FuncionesResponsabilidades, "
                      "FechaFinalizacion, OtraDisciplina, OtraSubdisciplina, idDisciplinas, idSubdisciplinas");
        disciplinasDelCargo(q);
        c.push_back(q.donde("(CD.idDocentes = :idDocentes)")
                        .donde("(CD.idTiposCargo = 3)")
                        .donde("(CD.Actual = 0)")
                        .conRevision()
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

// A detail list of one table with no joins: read every listed column, write
// the same columns back.
DefinicionConsulta detalleSimple(const QString& nombre, const QString& tabla, const QString& alias,
                                 const QString& identidad, const QString& columnas, const QString& actualizacion,
                                 const QString& insercion)
{
    return Constructor(nombre)
        .detalleDe(kPorDocente, "idDocentes")
        .identidad(identidad)
        .desde(tabla, alias)
        .columnas(columnas)
        .donde(QStringLiteral("(%1.idDocentes = :idDocentes)").arg(alias))
        .actualiza(tabla, actualizacion, identidad)
        .inserta(tabla, insercion)
        .elimina(tabla, identidad)
        .fin();
}

// The publication lists: one table, one kind each.
Constructor publicaciones(const QString& nombre, const QString& union_)
{
    Constructor c(nombre);
    c.detalleDe(kPorDocente, "idDocentes")
        .identidad("idPublicaciones")
        .desde("Publicaciones", "P")
        .interna("TiposPublicacion", "TP", union_);
    return c;
}

std::vector<DefinicionConsulta> investigacionYPublicaciones()
{
    const QString tpPrimero = QStringLiteral("TP.idTiposPublicacion = P.idTiposPublicacion");
    std::vector<DefinicionConsulta> c;
    c.push_back(detalleSimple("AntecedentesInvestigacion", "AntecedentesInvestigacion", "AI",
                              "idAntecedentesInvestigacion",
                              "idAntecedentesInvestigacion, idDocentes, Institucion, Categoria",
                              "idDocentes, Institucion, Categoria", "idDocentes, Institucion, Categoria"));
    const QString proyecto = "idDocentes, TituloProyecto, InstitucionSede, InstitucionFinanciadora, "
                             "InstitucionEvaluadora, FechaInicio, FechaFinalizacion, CaracterParticipacion, Resultados";
    c.push_back(detalleSimple("ProyectosInvestigacion", "ProyectosInvestigacion", "PI", "idProyectosInvestigacion",
                              "idProyectosInvestigacion, " + proyecto, proyecto, proyecto));
    c.push_back(publicaciones("PublicacionesRevistasConArbitrajeD", tpPrimero)
                    .columnas("Autores, AnioPublicacion, Expuesto, Volumen, Editores, Editorial, LugarImpresion, "
                              "Paginas, LugarRealizacion, Publicacion, PalabrasClave, idPublicaciones, "
                              "idTiposPublicacion, idDocentes")
                    .donde("(P.idDocentes = :idDocentes)")
                    .donde("(TP.idTiposPublicacion = 1)")
                    .actualiza("Publicaciones",
                               "AnioPublicacion, Paginas, Volumen, Editorial, PalabrasClave, idDocentes, "
                               "LugarImpresion, LugarRealizacion, Publicacion, idPublicaciones, Editores, Autores, "
                               "Expuesto",
                               "idPublicaciones")
                    .inserta("Publicaciones",
                             "AnioPublicacion, Paginas, idTiposPublicacion=1, Volumen, Editorial, PalabrasClave, "
                             "idDocentes, LugarImpresion, LugarRealizacion, Publicacion, idPublicaciones, Editores, "
                             "Autores, Expuesto")
                    .elimina("Publicaciones", "idPublicaciones")
                    .fin());
    c.push_back(publicaciones("PublicacionesRevistasSinArbitrajeD", "P.idTiposPublicacion = TP.idTiposPublicacion")
                    .columnas("idPublicaciones, idTiposPublicacion, TP.TipoPublicacion, Autores, AnioPublicacion, "
                              "Publicacion, Expuesto, Volumen, Paginas, PalabrasClave, idDocentes, LugarImpresion")
                    .donde("(P.idDocentes = :idDocentes)")
                    .donde("(P.idTiposPublicacion = 2)")
                    .actualiza("Publicaciones",
                               "AnioPublicacion, Paginas, Volumen, PalabrasClave, idDocentes, LugarImpresion, "
                               "Publicacion, idPublicaciones, Autores, Expuesto",
                               "idPublicaciones")
                    .inserta("Publicaciones",
                             "AnioPublicacion, Paginas, idTiposPublicacion=2, Volumen, PalabrasClave, idDocentes, "
                             "LugarImpresion, Publicacion, idPublicaciones, Autores, Expuesto")
                    .elimina("Publicaciones", "idPublicaciones")
                    .fin());
    const QString libro = "idPublicaciones, idTiposPublicacion, TP.TipoPublicacion, Autores, AnioPublicacion, "
                          "Publicacion, Expuesto, Editores, Editorial, LugarImpresion, Paginas, PalabrasClave, "
                          "idDocentes";
    c.push_back(publicaciones("PublicacionesLibrosCapD", tpPrimero)
                    .columnas(libro)
                    .donde("(P.idDocentes = :idDocentes)")
                    .donde("(TP.idTiposPublicacion = 4)")
                    .actualiza("Publicaciones",
                               "AnioPublicacion, Paginas, Editorial, PalabrasClave, idDocentes, LugarImpresion, "
                               "Publicacion, idPublicaciones, Editores, Autores, Expuesto",
                               "idPublicaciones")
                    .inserta("Publicaciones",
                             "AnioPublicacion, Paginas, idTiposPublicacion=4, Editorial, PalabrasClave, idDocentes, "
                             "LugarImpresion, Publicacion, idPublicaciones, Editores, Autores, Expuesto")
                    .elimina("Publicaciones", "idPublicaciones")
                    .fin());
    c.push_back(publicaciones("PublicacionesLibrosD", tpPrimero)
                    .columnas(libro)
                    .donde("(P.idDocentes = :idDocentes)")
                    .donde("(TP.idTiposPublicacion = 3)")
                    .actualiza("Publicaciones",
                               "AnioPublicacion, Paginas, Editorial, PalabrasClave, LugarImpresion, Publicacion, "
                               "idPublicaciones, Editores, Autores, Expuesto, idDocentes",
                               "idPublicaciones")
                    .inserta("Publicaciones",
                             "AnioPublicacion, Paginas, idTiposPublicacion=3, Editorial, PalabrasClave, "
                             "LugarImpresion, Publicacion, idPublicaciones, Editores, Autores, Expuesto, idDocentes")
                    .elimina("Publicaciones", "idPublicaciones")
                    .fin());
    c.push_back(publicaciones("PublicacionesTrabajosD", tpPrimero)
                    .columnas("idPublicaciones, idTiposPublicacion, TP.TipoPublicacion, Autores, AnioPublicacion, "
                              "Publicacion, Expuesto, LugarRealizacion, PalabrasClave, idDocentes")
                    .donde("(P.idDocentes = :idDocentes)")
                    .donde("(P.idTiposPublicacion = 5)")
                    .actualiza("Publicaciones",
                               "AnioPublicacion, PalabrasClave, idDocentes, LugarRealizacion, Publicacion, "
                               "idPublicaciones, Autores, Expuesto",
                               "idPublicaciones")
                    .inserta("Publicaciones",
                             "AnioPublicacion, idTiposPublicacion=5, PalabrasClave, idDocentes, LugarRealizacion, "
                             "Publicacion, idPublicaciones, Autores, Expuesto")
                    .elimina("Publicaciones", "idPublicaciones")
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> productosYReuniones()
{
    std::vector<DefinicionConsulta> c;
    c.push_back(Constructor("ProductosProtegidosD")
                    .detalleDe(kPorDocente, "idDocentes")
                    .identidad("idProductos")
                    .desde("Productos", "P")
                    .columnas("idProductos, Protegido, FechaOtorgamiento, FechaSolicitud, Titular, Producto, "
                              "idDocentes")
                    .donde("(P.Protegido = 1)")
                    .donde("(P.idDocentes = :idDocentes)")
                    .actualiza("Productos",
                               "FechaOtorgamiento, Producto, Protegido=1, idProductos, FechaSolicitud, idDocentes, "
                               "Titular",
                               "idProductos")
                    .inserta("Productos",
                             "FechaOtorgamiento, Producto, Protegido=1, idProductos, FechaSolicitud, idDocentes, "
                             "Titular")
                    .elimina("Productos", "idProductos")
                    .fin());
    c.push_back(Constructor("ProductosNoProtegidosD")
                    .detalleDe(kPorDocente, "idDocentes")
                    .identidad("idProductos")
                    .desde("Productos", "P")
                    .columnas("idProductos, Producto, Descripcion, Protegido, idDocentes")
                    .donde("(P.Protegido = 0)")
                    .donde("(P.idDocentes = :idDocentes)")
                    .actualiza("Productos", "Producto, Protegido=0, idProductos, idDocentes, Descripcion",
                               "idProductos")
                    .inserta("Productos", "Producto, Protegido=0, idProductos, idDocentes, Descripcion")
                    .elimina("Productos", "idProductos")
                    .fin());
    c.push_back(Constructor("ReunionesCientificas")
                    .detalleDe(kPorDocente, "idDocentes")
                    .identidad("idReunionesCientificas")
                    .desde("ReunionesCientificas", "RC")
                    .izquierda("TiposParticipacion", "TP", "RC.idTiposParticipacion = TP.idTiposParticipacion")
                    .columnas("idReunionesCientificas, idDocentes, ReunionCientifica, idTiposParticipacion, Evento, "
                              "Lugar, Fecha, OtroTipoParticipacion")
                    .otra("idTiposParticipacion", "OtroTipoParticipacion", "TP.TipoParticipacion", "TipoParticipacion")
                    .donde("(RC.idDocentes = :idDocentes)")
                    .actualiza("ReunionesCientificas",
                               "Fecha, ReunionCientifica, idTiposParticipacion, idDocentes, Lugar, Evento, "
                               "OtroTipoParticipacion",
                               "idReunionesCientificas")
                    .inserta("ReunionesCientificas",
                             "Fecha, ReunionCientifica, idTiposParticipacion, idDocentes, Lugar, Evento, "
                             "OtroTipoParticipacion")
                    .elimina("ReunionesCientificas", "idReunionesCientificas")
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> evaluacion()
{
    std::vector<DefinicionConsulta> c;
    Constructor resumen("ExperienciasEvaluacionDocente");
    resumen.detalleDe(kPorDocente, "idDocentes")
        .identidad("idDocentes")
        .desde("ExperienciasEvaluacion", "ED")
        .columnas("idDocentes");
    for (int n = 1; n <= 8; ++n) {
        DefinicionCampo campo = campoTexto(QStringLiteral("E%1").arg(n), 2);
        campo.valorPorDefecto = QStringLiteral("'No'");
        resumen.calculado(QStringLiteral("CASE WHEN (SELECT COUNT(*) FROM EXPERIENCIASEVALUACION EE WHERE "
                                         "EE.idDocentes = ED.idDocentes AND EE.idTiposExperienciaDocente = %1) > 0 "
                                         "THEN 'Sí' ELSE 'No' END")
                              .arg(n),
                          campo);
    }
    c.push_back(resumen.donde("(ED.idDocentes = :idDocentes)").fin());

    c.push_back(Constructor("ExperienciasEvaluacion")
                    .detalleDe(kPorDocente, "idDocentes")
                    .identidad("idExperienciasEvaluacion")
                    .desde("ExperienciasEvaluacion", "EE")
                    .izquierda("TiposExperienciaDocente", "TED",
                               "EE.idTiposExperienciaDocente = TED.idTiposExperienciaDocente")
                    .columnas("idExperienciasEvaluacion, idDocentes, idTiposExperienciaDocente, InstitucionConvocante, "
                              "Lugar, Fecha, OtroTipoExperienciaDocente")
                    .otra("idTiposExperienciaDocente", "OtroTipoExperienciaDocente", "TED.TipoExperienciaDocente",
                          "TipoExperienciaDocente")
                    .comoCitado("TED.TipoExperienciaDocente", "TED.TipoExperienciaDocente")
                    .donde("(EE.idDocentes = :idDocentes)")
                    .actualiza("ExperienciasEvaluacion",
                               "Fecha, Lugar, InstitucionConvocante, idTiposExperienciaDocente, "
                               "idExperienciasEvaluacion, OtroTipoExperienciaDocente, idDocentes",
                               "idExperienciasEvaluacion")
                    .inserta("ExperienciasEvaluacion",
                             "Fecha, Lugar, InstitucionConvocante, idTiposExperienciaDocente, "
                             "OtroTipoExperienciaDocente, idDocentes")
                    .elimina("ExperienciasEvaluacion", "idExperienciasEvaluacion")
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> actividadesYVinculaciones()
{
    std::vector<DefinicionConsulta> c;
    const QString grado = "idCargosActividadesGrado, idNivelesEducativos, ActividadCurricular, Carreras, "
                          "idCargosDocentes, PlanEstudios, AntiguedadFuncion";
    c.push_back(Constructor("CargosDocentesActividadesGrado")
                    .detalleDe("ndsCargosDocentesActual", "idCargosDocentes")
                    .identidad("idCargosActividadesGrado")
                    .desde("CargosActividadesGrado", "CAG")
                    .columnas(grado)
                    .donde("(CAG.idCargosDocentes = :idCargosDocentes)")
                    .actualiza("CargosActividadesGrado", grado, "idCargosActividadesGrado")
                    .inserta("CargosActividadesGrado", grado)
                    .elimina("CargosActividadesGrado", "idCargosActividadesGrado")
                    .fin());

    const QString formacion = "idCarreraFormacionDocente, idDocentes, idInstitucionesUniversitarias, "
                              "UnidadAcademica, Titulo, AnioObtencion, DuracionCarrera, Otrainstitucion";
    c.push_back(Constructor("CarreraFormacionDocente")
                    .detalleDe(kPorDocente, "idDocentes")
                    .identidad("idCarreraFormacionDocente")
                    .desde("CarreraFormacionDocente", "CFD")
                    .izquierda("InstitucionesUniversitarias", "IU",
                               "CFD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias")
                    .columnas("idCarreraFormacionDocente, idDocentes, idInstitucionesUniversitarias, "
                              "UnidadAcademica, Titulo, AnioObtencion, DuracionCarrera, OtraInstitucion")
                    .otra("idInstitucionesUniversitarias", "OtraInstitucion", "IU.InstitucionUniversitaria",
                          "Institucion")
                    .columnas("IU.InstitucionUniversitaria")
                    .donde("(CFD.idDocentes = :idDocentes)")
                    .actualiza("CarreraFormacionDocente", formacion, "idCarreraFormacionDocente")
                    .inserta("CarreraFormacionDocente", formacion)
                    .elimina("CarreraFormacionDocente", "idCarreraFormacionDocente")
                    .fin());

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
                    .actualiza("VinculacionCarrerasPosgrado", kEscrituraVinculacion, "idVinculacionCarrerasPosgrado")
                    .inserta("VinculacionCarrerasPosgrado", kInsercionVinculacion)
                    .elimina("VinculacionCarrerasPosgrado", "idVinculacionCarrerasPosgrado")
                    .fin());

    c.push_back(cargos("CargosDocentesHospitalarioActual")
                    .columnas("idCargosDocentes, idDocentes, idTiposCargo, Cargo, Servicio")
                    .como("OtraInstitucion", "Institucion")
                    .columnas("AnioInicio, Actual")
                    .donde("(CD.idDocentes = :idDocentes)")
                    .donde("(CD.idTiposCargo = 4)")
                    .donde("(CD.Actual = 1)")
                    .actualiza("CargosDocentes",
                               "idCargosDocentes, idDocentes, OtraInstitucion<-Institucion, Cargo, AnioInicio, "
                               "Servicio, idInstitucionesUniversitarias=1000, Actual=1",
                               "idCargosDocentes")
                    .inserta("CargosDocentes",
                             "idCargosDocentes, idDocentes, idTiposCargo=4, OtraInstitucion<-Institucion, Cargo, "
                             "Actual=1, AnioInicio, Servicio, idInstitucionesUniversitarias=1000")
                    .elimina("CargosDocentes", "idCargosDocentes")
                    .fin());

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
                    .actualiza("VinculacionCarrerasPosgrado", kEscrituraVinculacion, "idVinculacionCarrerasPosgrado")
                    .inserta("VinculacionCarrerasPosgrado", kEscrituraVinculacion)
                    .elimina("VinculacionCarrerasPosgrado", "idVinculacionCarrerasPosgrado")
                    .fin());
    return c;
}

std::vector<DefinicionConsulta> construirCatalogo()
{
    std::vector<DefinicionConsulta> catalogo;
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
    for (const DefinicionCampo& c : campos)
        if (c.nombre.compare(nombreCampo, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList DefinicionConsulta::camposEscritos(const QStringList& sentencia) const
{
    static const QRegularExpression parametro(QStringLiteral(":(\\w+)"));
    QStringList nombres;
    auto it = parametro.globalMatch(sentencia.join(QLatin1Char('\n')));
    while (it.hasNext()) {
        const DefinicionCampo* c = campo(it.next().captured(1));
        if (c && !nombres.contains(c->nombre))
            nombres << c->nombre;
    }
    return nombres;
}

const std::vector<DefinicionConsulta>& catalogoConsultas()
{
    static const std::vector<DefinicionConsulta> catalogo = construirCatalogo();
    return catalogo;
}

const DefinicionConsulta* buscarDefinicionConsulta(const QString& nombre)
{
    for (const DefinicionConsulta& consulta : catalogoConsultas())
        if (consulta.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &consulta;
    return nullptr;
}

QStringList sqlTituloMaximoTexto()
{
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
    return {QStringLiteral("nxqCargosDocentesPasado"), QStringLiteral("nxqCargosDocentesActual"),
            QStringLiteral("nxqCargosDocentesGestion"), QStringLiteral("nxqCargosDocentesNoAcademicoActual"),
            QStringLiteral("nxqCargosDocentesNoAcademicoPasado")};
}
