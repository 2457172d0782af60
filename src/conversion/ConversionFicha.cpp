// The mapping of a 2002 record into the record database: one step per point
// of the old form, in the old form's order, each reporting its percentage.
#include "dmFichaTDB.h"

#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "errors.h"

#include <QDateTime>

namespace {

// Prefix of the debug-log lines written when a text is cut to its column size.
const QString kRegistro = QStringLiteral("dmFichaTDB.Convertir: ");

// Switches a list's filter for one lookup and puts back what it had, also
// when the lookup fails.
class FiltroTemporal {
public:
    // Saves the list's current filter text and on/off state before replacing them, so the
    // destructor can put back exactly what was there.
    FiltroTemporal(TnxMemQuery& lista, const QString& expresion)
        : lista_(lista), texto_(lista.filter()), activo_(lista.isFiltered())
    {
        lista_.setFilter(expresion);
        lista_.setFiltered(true);
    }
    ~FiltroTemporal()
    {
        // Restores the on/off state first and then the text. Any exception is swallowed because
        // this destructor can run while another exception unwinds, and a throw at that point would
        // end the program.
        try {
            lista_.setFiltered(activo_);
            lista_.setFilter(texto_);
        } catch (...) {
        }
    }
    // Copying is disabled so that exactly one object restores the list's filter.
    FiltroTemporal(const FiltroTemporal&) = delete;
    FiltroTemporal& operator=(const FiltroTemporal&) = delete;

private:
    TnxMemQuery& lista_;
    QString texto_;
    bool activo_;
};

}  // namespace

// Holds the old record, the destination module and the progress sink for one conversion. Every
// step reads the old tables through vieja and writes the new record's queries through q.
class TdmFichaTDB::Conversion {
public:
    Conversion(TdmFichaTDB& anterior, TdmQuillane& destino, const TProgreso& progreso)
        : anterior_(anterior), destino_(destino), progreso_(progreso)
    {
    }

    // The steps report percentages from 0 up to 97, then 100 at the end. VinculacionPosgrado must
    // stay after CargosActuales, because it checks whether any current position was written.
    void Ejecutar()
    {
        DatosPersonales();
        Titulos();
        AreaPrincipal();
        CargosActuales();
        CargosPasados();
        DireccionTesis();
        Gestion();
        NoAcademicosActuales();
        NoAcademicosPasados();
        Investigacion();
        Proyectos();
        Publicaciones();
        Productos();
        Reuniones();
        Evaluaciones();
        VinculacionPosgrado();
        informar(100, "Conversión finalizada exitosamente.");
    }

private:
    // --- reading the old record ---
    TinyDbTable& vieja(const char* tabla)
    {
        TTablaTDB& componente = anterior_.Tabla(QString::fromUtf8(tabla));
        // A table that is not open stops the whole conversion with an EError naming the table,
        // instead of reading from an inactive component.
        if (!componente.Activa())
            throw EError(QStringLiteral("La tabla %1 de la ficha anterior no está abierta.").arg(componente.Nombre));
        return *componente.Datos;
    }
    // The single teacher row; a record without it cannot be converted.
    TinyDbTable& docente()
    {
        TinyDbTable& t = vieja("QDocentes");
        // Returns to the first row on every call, because cadaFila walks tables and can leave a
        // table's cursor at its end.
        t.first();
        if (t.atEnd())
            throw EError(QStringLiteral("La ficha anterior no tiene los datos del docente."));
        return t;
    }
    template <typename Accion>
    void cadaFila(const char* tabla, Accion accion)
    {
        TinyDbTable& t = vieja(tabla);
        // The old table's cursor is shared state, and after this loop it sits at the end of the
        // table.
        for (t.first(); !t.atEnd(); t.next())
            accion(t);
    }
    // One new row of `consulta` for every row of the old table, filled by
    // `llenar` and posted.
    template <typename Llenar>
    void agregarFilas(const char* tabla, const char* consulta, Llenar llenar)
    {
        // The destination query is looked up once, before the walk. Each old row then gives
        // append, fill and post. If llenar throws, the appended row stays in editing, and the
        // cleanup in Convertir cancels it.
        TnxMemQuery& destino = q(consulta);
        cadaFila(tabla, [&](TinyDbTable& t) {
            destino.append();
            llenar(destino, t);
            destino.post();
        });
    }
    static QVariant fecha(const TinyDbTable& t, const char* campo)
    {
        // An invalid date, such as one from an empty old field, becomes a null variant, so the new
        // field stays null instead of holding an invalid date.
        const QDate valor = t.asDate(QString::fromUtf8(campo));
        return valor.isValid() ? QVariant(valor) : QVariant();
    }

    // --- writing the new record ---
    TnxMemQuery& q(const char* nombre) { return destino_.consulta(QString::fromUtf8(nombre)); }

    // A text longer than its column is cut to the column's size, as a string
    // field of the old platform did; the cut goes to the debug log.
    static void asignar(TnxMemQuery& consulta, const char* campo, const QVariant& valor)
    {
        Field& f = consulta.fieldByName(QString::fromUtf8(campo));
        // Fields that are not text take the value unchanged; only text columns are measured and
        // cut.
        if (f.type() != FieldType::Text) {
            f.setValue(valor);
            return;
        }
        // A null value becomes an empty string, so a text column receives an empty text instead of
        // null.
        QString texto = valor.isNull() ? QString(QLatin1String("")) : valor.toString();
        // A size of 0 or less means there is no limit to check. For example, a 60-character text
        // for a column of size 50 is logged as cut from 60 to 50 characters and keeps its first
        // 50.
        if (f.size() > 0 && texto.size() > f.size()) {
            cfRegistrar(kRegistro + QStringLiteral("%1.%2 recortado de %3 a %4 caracteres")
                                        .arg(consulta.objectName(), f.name())
                                        .arg(texto.size())
                                        .arg(f.size()));
            texto.truncate(f.size());
        }
        f.setValue(texto);
    }
    static void copiar(TnxMemQuery& consulta, const char* campo, const TinyDbTable& t, const char* viejo)
    {
        const QString nombre = QString::fromUtf8(viejo);
        // A missing old field stops the conversion with an error naming the table and the field,
        // so a record with a different layout is never converted partly and silently.
        const TinyDbField* origen = t.findField(nombre);
        if (!origen)
            throw EError(QStringLiteral("La tabla %1 de la ficha anterior no tiene el campo %2.").arg(t.name(), nombre));
        // The old field's own type chooses how it is read: date types through fecha, booleans as
        // booleans, string, memo and blob types as text, and every other type as an integer.
        switch (origen->type) {
        case TinyDbFieldType::Date:
        case TinyDbFieldType::DateTime:
            asignar(consulta, campo, fecha(t, viejo));
            break;
        case TinyDbFieldType::Boolean:
            asignar(consulta, campo, t.asBoolean(nombre));
            break;
        case TinyDbFieldType::String:
        case TinyDbFieldType::FixedChar:
        case TinyDbFieldType::Memo:
        case TinyDbFieldType::FormattedMemo:
        case TinyDbFieldType::Blob:
            asignar(consulta, campo, t.asText(nombre));
            break;
        default:
            asignar(consulta, campo, t.asInteger(nombre));
        }
    }
    // Fields copied as they are: pairs of (new field, old field), in order.
    using Campos = std::initializer_list<std::pair<const char*, const char*>>;
    // Copies the pairs in the order listed and stops at the first old field that is missing, with
    // its error.
    static void copiar(TnxMemQuery& consulta, const TinyDbTable& t, Campos campos)
    {
        for (const auto& [campo, viejo] : campos)
            copiar(consulta, campo, t, viejo);
    }
    void editarDocente()
    {
        TnxMemQuery& d = q("nxqDocentes");
        // The teacher query holds one row, which is appended on the first call and edited on later
        // ones. Several steps each edit, fill and post that row again.
        if (d.isEmpty())
            d.append();
        else
            d.edit();
    }
    // Passes the step's percentage and text to the shared progress function, together with this
    // conversion's progress sink.
    void informar(int porcentaje, const char* texto) { cfInformarProgreso(porcentaje, QString::fromUtf8(texto), progreso_); }

    // Institution rule: the list's id, and the old text when it is "other".
    void institucion(TnxMemQuery& consulta, const QString& texto)
    {
        // The old record's module maps the old text to an institution id, and that id is stored.
        // When the id is 1000, the old text is also kept in OtraInstitucion.
        const int id = anterior_.ObtenerInstitucion(texto);
        asignar(consulta, "idInstitucionesUniversitarias", id);
        if (id == 1000)
            asignar(consulta, "OtraInstitucion", texto);
    }
    // Discipline rule: the discipline as the institution, and the first
    // sub-discipline of that discipline (0 when it has none).
    void disciplina(TnxMemQuery& consulta, const QString& texto)
    {
        const int id = anterior_.ObtenerDisciplina(texto);
        asignar(consulta, "idDisciplinas", id);
        if (id == 1000)
            asignar(consulta, "OtraDisciplina", texto);
        // Opens the sub-discipline list on its first use, so that the filter below has rows to
        // work on.
        TnxMemQuery& subdisciplinas = q("nxqSubdisciplinas");
        if (!subdisciplinas.isActive())
            subdisciplinas.open();
        // Stays 0 when the filtered list is empty.
        qint64 primera = 0;
        {
            // The filter is undone when this block ends, even if reading the value throws, so
            // later lookups see the list as it was before.
            FiltroTemporal filtro(subdisciplinas, QStringLiteral("idDisciplinas = %1").arg(id));
            // valueAt(0, ...) reads the first row of the filtered list as the list orders it. For
            // example, if rows 12 and 15 belong to the discipline in that order, 12 is stored.
            if (!subdisciplinas.isEmpty())
                primera = subdisciplinas.valueAt(0, subdisciplinas.fieldByName(QStringLiteral("idSubdisciplinas")).index())
                              .toLongLong();
        }
        asignar(consulta, "idSubdisciplinas", primera);
    }

    // --- the steps ---
    void DatosPersonales()
    {
        informar(0, "Convirtiendo punto 1. Datos personales...");
        // docente() is called before editarDocente, so an old record with no teacher row throws
        // before any new row is started.
        TinyDbTable& t = docente();
        TnxMemQuery& d = q("nxqDocentes");
        editarDocente();
        copiar(d, t,
               {{"Apellido", "DOCAPE"},
                {"Nombre", "DOCNOM"},
                {"Sexo", "DOCSEXO"},
                {"Cuit", "DOCCUIT"},
                {"Calle", "DOCCALLE"},
                {"Numero", "DOCNRO"},
                {"Piso", "DOCPISO"},
                {"Departamento", "DOCDEPTO"},
                {"Localidad", "DOCLOC"}});
        // The province is not copied as text: ObtenerProvincia turns the old text into the value
        // stored in idProvincias.
        asignar(d, "idProvincias", ObtenerProvincia(t.asText(QStringLiteral("DOCPROV"))));
        copiar(d, t,
               {{"CodigoPostal", "DOCCP"},
                {"Pais", "DOCPAIS"},
                {"Telefono", "DOCTEL"},
                {"Fax", "DOCFAX"},
                {"CorreoElectronico", "DOCMAIL"},
                {"FechaNacimiento", "DOCFECNAC"}});
        // Posting here ends this edit of the teacher row; each later step that touches the teacher
        // edits the row again.
        d.post();
    }

    void Titulos()
    {
        informar(7, "Convirtiendo punto 2.1. Títulos de grado...");
        agregarFilas("TitulosGrado", "nxqTitulosGrado", [&](TnxMemQuery& grado, TinyDbTable& t) {
            copiar(grado, t, {{"Titulo", "TITGRA"}, {"AnioObtencion", "ANOGRA"}});
            institucion(grado, t.asText(QStringLiteral("INSTGRA")));
            copiar(grado, "Pais", t, "PAISGRA");
        });
        informar(13, "Convirtiendo punto 2.2. Títulos de posgrado...");
        agregarFilas("TitulosPosgrado", "nxqTitulosPosgrado", [&](TnxMemQuery& posgrado, TinyDbTable& t) {
            copiar(posgrado, t, {{"Titulo", "TITPOS"}, {"AnioObtencion", "ANOPOS"}});
            institucion(posgrado, t.asText(QStringLiteral("INSTPOS")));
            // The postgraduate title type is derived from the title text itself, since no separate
            // old field is read for it.
            asignar(posgrado, "idTiposTitulo", ObtenerTipoTitulo(t.asText(QStringLiteral("TITPOS"))));
            copiar(posgrado, "Pais", t, "PAISPOS");
        });
    }

    void AreaPrincipal()
    {
        informar(25, "Convirtiendo punto 3. Área principal de desempeño profesional...");
        TinyDbTable& t = docente();
        TnxMemQuery& d = q("nxqDocentes");
        editarDocente();
        // Old discipline ids are copied unchanged.
        if (t.asInteger(QStringLiteral("AREADIS")) == 1000)
            copiar(d, "OtraDisciplina", t, "AREAOTRADIS");
        copiar(d, "idDisciplinas", t, "AREADIS");
        // Follows the same rule as the discipline: the other-sub-discipline text is copied only
        // when the old sub-discipline id is 1000.
        if (t.asInteger(QStringLiteral("AREASUBDIS")) == 1000)
            copiar(d, "OtraSubdisciplina", t, "AREAOTRASUBDIS");
        copiar(d, t, {{"idSubdisciplinas", "AREASUBDIS"}, {"Especialidad", "AREAESP"}});
        d.post();
    }

    void CargosActuales()
    {
        informar(30, "Convirtiendo punto 4.1. Situación actual...");
        // Both queries are looked up once. Each old position posts its own row first, then one
        // activity row for each activity found in its text.
        TnxMemQuery& cargos = q("nxqCargosDocentesActual");
        TnxMemQuery& actividades = q("nxqCargosDocentesActividadesGrado");
        cadaFila("CargosAcadActualidad", [&](TinyDbTable& t) {
            cargos.append();
            institucion(cargos, t.asText(QStringLiteral("INSTACT")));
            copiar(cargos, t,
                   {{"Facultad", "FACACT"},
                    {"Departamento", "DEPTOACT"},
                    {"Catedra", "CATACT"},
                    {"Cargo", "CARGOACT"}});
            // Example: 4 hours with 30 weeks stores HorasSemanales(4, 30) and 30 weeks. With 0
            // weeks, the 4 hours are stored as they are and the helper is not called.
            const qint64 horas = t.asInteger(QStringLiteral("DEDHSACT"));
            const qint64 semanas = t.asInteger(QStringLiteral("DEDSEMACT"));
            asignar(cargos, "HsRelojSemanales", semanas != 0 ? HorasSemanales(horas, semanas) : horas);
            asignar(cargos, "CantSemanasAnuales", semanas);
            const int situacion = ObtenerSituacionCargo(t.asText(QStringLiteral("SITACT")));
            asignar(cargos, "idSituacionesCargoDocente", situacion);
            if (situacion == 1000)
                copiar(cargos, "OtraSituacion", t, "SITOTRAACT");
            disciplina(cargos, t.asText(QStringLiteral("AREAACT")));
            cargos.post();
            // The activity rows are written after their position has been posted and hold only the
            // activity text; SepararActividades decides how the old text is split.
            for (const QString& actividad : SepararActividades(t.asText(QStringLiteral("CURGRAACT")))) {
                actividades.append();
                asignar(actividades, "ActividadCurricular", actividad);
                actividades.post();
            }
        });
    }

    void CargosPasados()
    {
        informar(40, "Convirtiendo punto 4.2. Trayectoria...");
        agregarFilas("CargosAcadPasado", "nxqCargosDocentesPasado", [&](TnxMemQuery& cargos, TinyDbTable& t) {
            institucion(cargos, t.asText(QStringLiteral("INSTPAS")));
            copiar(cargos, t,
                   {{"Facultad", "FACPAS"},
                    {"Departamento", "DEPTOPAS"},
                    {"Catedra", "CATPAS"},
                    {"Cargo", "CARGOPAS"}});
            const int situacion = ObtenerSituacionCargo(t.asText(QStringLiteral("SITPAS")));
            asignar(cargos, "idSituacionesCargoDocente", situacion);
            if (situacion == 1000)
                copiar(cargos, "OtraSituacion", t, "SITOTRAPAS");
            disciplina(cargos, t.asText(QStringLiteral("AREAPAS")));
            copiar(cargos, t, {{"FechaInicio", "FECINIPAS"}, {"FechaFinalizacion", "FECFINPAS"}});
        });
    }

    void DireccionTesis()
    {
        informar(48, "Convirtiendo punto 4.2.3. Dirección de tesis...");
        TinyDbTable& t = docente();
        TnxMemQuery& d = q("nxqDocentes");
        editarDocente();
        copiar(d, t,
               {{"TesisDoctsConcluidas", "TESISDOCDIR"},
                {"TesisDoctsActuales", "TESISDOCACT"},
                {"TesisMasterConcluidas", "TESISDOCDIRMSC"},
                {"TesisMasterActuales", "TESISDOCACTMSC"}});
        // The four thesis counts are posted first, and the row is then edited again for the
        // distance-education field, so this step posts the teacher row twice.
        d.post();
        editarDocente();
        copiar(d, "ExperienciaEducacionDistancia", t, "EXPEDUpDST");
        d.post();
    }

    void Gestion()
    {
        informar(50, "Convirtiendo punto 5. Experiencia en gestión académica...");
        agregarFilas("CargosAcadGestion", "nxqCargosDocentesGestion", [&](TnxMemQuery& cargos, TinyDbTable& t) {
            institucion(cargos, t.asText(QStringLiteral("INSTGAC")));
            copiar(cargos, "Cargo", t, "CARGOGAC");
            // The old management rows have no week count, so 36 weeks is fixed. It is passed to
            // HorasSemanales and also stored as the number of weeks per year.
            asignar(cargos, "HsRelojSemanales", HorasSemanales(t.asInteger(QStringLiteral("DEDHSGAC")), 36));
            asignar(cargos, "CantSemanasAnuales", 36);
            copiar(cargos, t, {{"FechaInicio", "FECINIGAC"}, {"FechaFinalizacion", "FECFINGAC"}});
        });
        // After the position rows, the teacher row is edited once more for the non-academic
        // summary text.
        TinyDbTable& t = docente();
        editarDocente();
        copiar(q("nxqDocentes"), "DesempenioNoAcademico", t, "DESACTNAC");
        q("nxqDocentes").post();
    }

    void NoAcademicosActuales()
    {
        informar(60, "Convirtiendo punto 6.1. Desempeño no académico actual...");
        agregarFilas("CargosNoAcadActualidad", "nxqCargosDocentesNoAcademicoActual", [&](TnxMemQuery& cargos, TinyDbTable& t) {
            copiar(cargos, t, {{"Institucion", "INSTGNAC"}, {"Cargo", "CARGOGNAC"}});
            // 36 weeks is assumed here as well, but these rows store no week count.
            asignar(cargos, "HsRelojSemanales", HorasSemanales(t.asInteger(QStringLiteral("DEDHSGNAC")), 36));
            // The only date of that old table.
            copiar(cargos, "FechaInicio", t, "FECFINGNAC");
            disciplina(cargos, t.asText(QStringLiteral("AREAGNAC")));
        });
        TinyDbTable& t = docente();
        // The hospital row is written only when the old institution text is present. A null or
        // empty text ends the step without writing it.
        if (t.isNull(QStringLiteral("INSTGNACCS")) || t.asText(QStringLiteral("INSTGNACCS")).isEmpty())
            return;
        TnxMemQuery& hospital = q("nxqCargosDocentesHospitalarioActual");
        hospital.append();
        copiar(hospital, t,
               {{"Institucion", "INSTGNACCS"},
                {"Servicio", "SERVGNACCS"},
                {"Cargo", "CARGOGNACCS"},
                {"AnioInicio", "ANODESGNACCS"}});
        hospital.post();
    }

    void NoAcademicosPasados()
    {
        informar(65, "Convirtiendo punto 6.2. Desempeño no académico pasado...");
        agregarFilas("CargosNoAcadPasado", "nxqCargosDocentesNoAcademicoPasado", [&](TnxMemQuery& cargos, TinyDbTable& t) {
            copiar(cargos, t, {{"Institucion", "INSTGNACPAS"}, {"Cargo", "CARGOGNACPAS"}});
            asignar(cargos, "HsRelojSemanales", HorasSemanales(t.asInteger(QStringLiteral("DEDHSGNACPAS")), 36));
            copiar(cargos, t, {{"FechaInicio", "FECINIGNACPAS"}, {"FechaFinalizacion", "FECFINGNACPAS"}});
            disciplina(cargos, t.asText(QStringLiteral("AREAGNACPAS")));
        });
    }

    void Investigacion()
    {
        informar(70, "Convirtiendo punto 7. Antecedentes en investigación...");
        TinyDbTable& t = docente();
        TnxMemQuery& d = q("nxqDocentes");
        editarDocente();
        copiar(d, t,
               {{"InvestigacionCONICET", "ADSCONICET"},
                {"InvestigacionIncentivos", "ADSINCENTIVOS"},
                {"InvestigacionOtro", "ADSOTRO"}});
        // The CONICET category is looked up only when the old flag is set; otherwise the field
        // keeps whatever it held.
        if (t.asBoolean(QStringLiteral("ADSCONICET")))
            asignar(d, "idCategoriasCONICET", ObtenerCategoriaCONICET(t.asText(QStringLiteral("ADSCONICETCAT"))));
        const qint64 incentivos = t.asInteger(QStringLiteral("ADSINCENTIVOSCAR"));
        // The incentive category number is stored only when the flag is set and the number is from
        // 1 to 5. A value of 0 or 6 leaves the field unset.
        if (t.asBoolean(QStringLiteral("ADSINCENTIVOS")) && incentivos >= 1 && incentivos <= 5)
            asignar(d, "idCategoriasIncentivos", incentivos);
        d.post();
        // This lambda captures nothing, because it calls only the static copiar.
        agregarFilas("AdscripcionesOrganismos", "nxqAntecedentesInvestigacion", [](TnxMemQuery& antecedentes, TinyDbTable& t) {
            copiar(antecedentes, t, {{"Institucion", "ADSOTROORG"}, {"Categoria", "ADSOTROCAT"}});
        });
    }

    void Proyectos()
    {
        informar(74, "Convirtiendo punto 7.2. Proyectos de investigación...");
        agregarFilas("ProyectosInvestigacion", "nxqProyectosInvestigacion", [&](TnxMemQuery& proyectos, TinyDbTable& t) {
            copiar(proyectos, t,
                   {{"TituloProyecto", "TITPROY"},
                    {"InstitucionSede", "INSTPROY"},
                    {"InstitucionFinanciadora", "INSTFINPROY"}});
            // The old record has no evaluating institution.
            copiar(proyectos, t,
                   {{"InstitucionEvaluadora", "INSTFINPROY"},
                    {"FechaInicio", "FECINIPROY"},
                    {"FechaFinalizacion", "FECFINPROY"},
                    {"CaracterParticipacion", "CARACPROY"},
                    {"Resultados", "RESULTAPROY"}});
        });
    }

    void Publicaciones()
    {
        informar(80, "Convirtiendo punto 7.3.1. Publicaciones...");
        // publicar serves every publication table: it copies the four common fields first, then
        // the table's own fields through propios. Each call passes a lambda of a different type,
        // which is why propios is declared auto.
        const auto publicar = [this](const char* tabla, const char* consulta, auto propios) {
            agregarFilas(tabla, consulta, [&](TnxMemQuery& destino, TinyDbTable& t) {
                copiar(destino, t,
                       {{"Autores", "AUTORESPUB"},
                        {"AnioPublicacion", "ANOPUB"},
                        {"Publicacion", "TITULOPUB"},
                        {"PalabrasClave", "CLAVESPUB"}});
                propios(destino, t);
            });
        };
        const auto revista = [](TnxMemQuery& p, TinyDbTable& t) {
            copiar(p, t, {{"Expuesto", "REVISTAPUB"}, {"Volumen", "VOLPUB"}, {"Paginas", "PAGSPUB"}});
        };
        // The refereed and non-refereed journal tables share the same extra fields, through
        // revista.
        publicar("PublicacionesRevistasCAZK", "nxqPublicacionesRevistasConArbitrajeD", revista);
        publicar("PublicacionesRevistasSAZK", "nxqPublicacionesRevistasSinArbitrajeD", revista);
        publicar("PublicacionesTrabajosZK", "nxqPublicacionesTrabajosD", [](TnxMemQuery& p, TinyDbTable& t) {
            copiar(p, t, {{"Expuesto", "EVENTOPUB"}, {"LugarRealizacion", "LUGARPUB"}});
        });
        publicar("PublicacionesLibrosCapZK", "nxqPublicacionesLibrosCapD", [](TnxMemQuery& p, TinyDbTable& t) {
            copiar(p, t,
                   {{"Expuesto", "TITULOLIBPUB"},
                    {"Editores", "EDITSLIBPUB"},
                    {"Editorial", "EDITORIALPUB"},
                    {"LugarImpresion", "LUGARPUB"},
                    {"Paginas", "PAGSPUB"}});
        });
        publicar("PublicacionesLibrosZK", "nxqPublicacionesLibrosD", [](TnxMemQuery& p, TinyDbTable& t) {
            copiar(p, t, {{"Editorial", "EDITORIALPUB"}, {"LugarImpresion", "LUGARPUB"}, {"Paginas", "PAGSPUB"}});
        });
    }

    void Productos()
    {
        informar(87, "Convirtiendo punto 7.3.2. Otros productos...");
        agregarFilas("ProductosNPZK", "nxqProductosNoProtegidosD", [&](TnxMemQuery& noProtegidos, TinyDbTable& t) {
            copiar(noProtegidos, t, {{"Producto", "DENPRODOTRO"}, {"Descripcion", "DESCPRODOTRO"}});
        });
        agregarFilas("ProductosPZK", "nxqProductosProtegidosD", [&](TnxMemQuery& protegidos, TinyDbTable& t) {
            copiar(protegidos, t,
                   {{"Producto", "DENPROD"},
                    {"FechaOtorgamiento", "FECOTORGPROD"},
                    {"FechaSolicitud", "FECSOLICPROD"},
                    {"Titular", "TITULARPROD"}});
        });
    }

    void Reuniones()
    {
        informar(92, "Convirtiendo punto 8. Participación en reuniones científicas...");
        agregarFilas("ReunionesCientificas", "nxqReunionesCientificas", [&](TnxMemQuery& reuniones, TinyDbTable& t) {
            copiar(reuniones, "ReunionCientifica", t, "TITULOREU");
            asignar(reuniones, "idTiposParticipacion",
                    anterior_.ObtenerTipoParticipacion(t.asText(QStringLiteral("FORMAREU"))));
            copiar(reuniones, t,
                   {{"OtroTipoParticipacion", "FORMAOTRAREU"},
                    {"Evento", "EVENTOREU"},
                    {"Lugar", "LUGARREU"},
                    {"Fecha", "FECREU"}});
        });
    }

    void Evaluaciones()
    {
        informar(95, "Convirtiendo punto 9.1. Experiencia en evaluación y acreditación...");
        agregarFilas("ExperienciasEvaluacion", "nxqExperienciasEvaluacion", [&](TnxMemQuery& evaluaciones, TinyDbTable& t) {
            copiar(evaluaciones, "InstitucionConvocante", t, "ORGEVAL");
            asignar(evaluaciones, "idTiposExperienciaDocente", ObtenerTipoExperiencia(t.asText(QStringLiteral("TIPOEVAL"))));
            copiar(evaluaciones, t,
                   {{"OtroTipoExperienciaDocente", "TIPOOTRAEVAL"},
                    {"Lugar", "LUGAREVAL"},
                    {"Fecha", "FECEVAL"}});
        });
    }

    void VinculacionPosgrado()
    {
        informar(97, "Convirtiendo punto 10. Vínculo y desempeño en carreras de Posgrado...");
        // No postgraduate link row is written when the new record has no current position, so
        // CargosActuales must run before this step.
        if (q("nxqCargosDocentesActual").isEmpty())
            return;
        TinyDbTable& t = docente();
        TnxMemQuery& v = q("nxqVinculacionCarrerasPosgrado");
        v.append();
        copiar(v, t, {{"ResideLugarDictado", "DOCRESLOCAL"}, {"VinculacionEstable", "VINCULO"}});
        asignar(v, "FechaDesignacion", FechaDesignacion(t.asInteger(QStringLiteral("DESIGDIRMES")),
                                                        t.asInteger(QStringLiteral("DESIGDIRANO"))));
        // The stored value is the negation of the old DOCTUTOR flag.
        asignar(v, "CuerpoTutores", !t.asBoolean(QStringLiteral("DOCTUTOR")));
        struct Actividad {
            const char* horas;
            const char* semanas;
            const char* viejasHoras;
            const char* viejasSemanas;
        };
        // Each entry pairs a new hours field and a new weeks field with their old counterparts.
        // The loop below writes all six entries in this order.
        static const Actividad actividades[] = {
            {"HsDocencia", "SemanasDocencia", "DEDHSDOC", "DEDSEMDOC"},
            {"HsInvestigacion", "SemanasInvestigacion", "DEDHSINV", "DEDSEMINV"},
            {"HsGestion", "SemanasGestion", "DEDHSGEST", "DEDSEMGEST"},
            {"HsDireccionTesis", "SemanasDireccionTesis", "DEDHSDIRTES", "DEDSEMDIRTES"},
            {"HsTutor", "SemanasTutor", "DEDHSCONS", "DEDSEMCONS"},
            {"HsOtrasActividades", "SemanasOtrasActividades", "DEDHSOACT", "DEDSEMOACT"},
        };
        // Example: 1200 hours over 40 weeks is above 59, so HorasSemanales(1200, 40) is stored,
        // while 20 hours is stored as 20. The weeks are copied unchanged in every case.
        for (const Actividad& a : actividades) {
            const qint64 horas = t.asInteger(QString::fromUtf8(a.viejasHoras));
            const qint64 semanas = t.asInteger(QString::fromUtf8(a.viejasSemanas));
            // More than 59 hours can only be a yearly total.
            asignar(v, a.horas, horas > 59 ? HorasSemanales(horas, semanas) : horas);
            asignar(v, a.semanas, semanas);
        }
        copiar(v, t, {{"DescripcionActividades", "ACTIVDESC"}, {"AntiguedadAnios", "ANTIGUEDAD"}});
        v.post();
    }

    // The first day of the month and year of the designation; today when
    // they do not make a date.
    static QDate FechaDesignacion(qint64 mes, qint64 anio)
    {
        // The range checks come before the int casts, so the casts cannot truncate. Month 3 gives
        // day 1 of the third month of that year; month 13 or year 0 gives an invalid QDate.
        const QDate fecha = (mes >= 1 && mes <= 12 && anio >= 1 && anio <= 9999) ? QDate(int(anio), int(mes), 1) : QDate();
        // An invalid or out-of-range month and year store the day the conversion runs.
        return fecha.isValid() ? fecha : QDate::currentDate();
    }

    TdmFichaTDB& anterior_;
    TdmQuillane& destino_;
    const TProgreso& progreso_;
};

// Connects to the old record file, opens its tables and runs every step with the destination in
// responsive mode. Cleanup happens through Cierre whether the steps finish or throw.
void TdmFichaTDB::Convertir(const QString& archivo, const TProgreso& progreso)
{
    cfInformarProgreso(0, QStringLiteral("Conectando a la ficha original"), progreso);
    AsignarArchivo(archivo);
    // Cierre is built before AbrirTablas, so a failure while opening or converting still reaches
    // the cleanup. A throw from AsignarArchivo happens before Cierre exists, and no cleanup runs
    // for it.
    struct Cierre {
        TdmFichaTDB& modulo;
        ~Cierre()
        {
            // Responsive mode is switched off on every exit that reaches Cierre, including one
            // caused by an exception.
            modulo.destino_.setResponsivo(false);
            // A row left half written by a failing step is dropped; the rows
            // posted before the failure stay.
            try {
                // Rows still in editing are cancelled before the tables close. Errors here are
                // swallowed because the destructor may be running during unwinding.
                for (TnxMemQuery* consulta : modulo.destino_.consultas())
                    if (consulta->isEditing())
                        consulta->cancel();
                modulo.CerrarTablas();
            } catch (...) {
            }
        }
    } cierre{*this};
    AbrirTablas();
    cfInformarProgreso(0, QStringLiteral("Iniciando la conversión de información"), progreso);
    destino_.setResponsivo(true);
    // The Conversion is a temporary that lives only for this call. It holds references to this
    // module, the destination and the progress sink.
    Conversion(*this, destino_, progreso).Ejecutar();
    // On the normal path, responsive mode ends here, before Cierre cancels any edits and closes
    // the tables.
    destino_.setResponsivo(false);
}
