/*
 * Builds old-format record files in memory for tests. tablasAnteriores declares the schema of
 * every table. FichaAnterior keeps rows per table name as field-to-value maps, with a parallel
 * deleted flag for each row. bytes() walks the schema in order, fills each declared field from the
 * row map by name, leaves out tables listed in sinTabla_, and hands everything to writeTinyDb.
 * completa() fills the teacher row and adds one row to each teacher table, plus one deleted grade
 * title.
 */
#include "ficha_anterior.h"

#include <QDate>
#include <QFile>
#include <stdexcept>

namespace {

// "NAME:kind[size]" items: a autoinc, s text, m memo, i integer, h small
// integer, b Boolean, d date.
TinyDbTableSpec tabla(const QString& nombre, const QString& campos, bool delDocente = true)
{
    TinyDbTableSpec t(nombre);
    if (delDocente)
        t.field("ID", TinyDbFieldType::AutoInc).field("ID_QDocentes", TinyDbFieldType::SmallInt);
    // SkipEmptyParts drops empty pieces such as those left by two commas in a row. The spaces
    // after the commas are removed by trimmed() below.
    for (const QString& item : campos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString nombreCampo = item.section(QLatin1Char(':'), 0, 0).trimmed();
        // section(':', 1) keeps everything after the first colon, so the kind letter is the first
        // character and the size is the rest.
        const QString clase = item.section(QLatin1Char(':'), 1).trimmed();
        // toInt gives 0 when no digits follow the letter, which is the size used for every kind
        // except 's'.
        const int tamanio = clase.mid(1).toInt();
        switch (clase.at(0).toLatin1()) {
        case 'a': t.field(nombreCampo, TinyDbFieldType::AutoInc); break;
        case 's': t.field(nombreCampo, TinyDbFieldType::String, tamanio); break;
        case 'm': t.field(nombreCampo, TinyDbFieldType::Memo); break;
        case 'i': t.field(nombreCampo, TinyDbFieldType::Integer); break;
        case 'h': t.field(nombreCampo, TinyDbFieldType::SmallInt); break;
        case 'b': t.field(nombreCampo, TinyDbFieldType::Boolean); break;
        case 'd': t.field(nombreCampo, TinyDbFieldType::Date); break;
        default: throw std::logic_error("unknown field kind");
        }
    }
    return t;
}

// Leading fields shared by the five publication tables. The trailing ", " lets the specific fields
// be appended straight after.
const char* const kPublicacion = "AUTORESPUB:s200, ANOPUB:i, TITULOPUB:s200, ";

}  // namespace

// Tables are written in this order. QDocentes, Disciplinas and Subdisciplinas pass false and
// declare their own ID (AutoInc for QDocentes, SmallInt for the other two), so they get no
// ID_QDocentes link.
std::vector<TinyDbTableSpec> tablasAnteriores()
{
    return {
        tabla("QDocentes",
              "ID:a, DOCAPE:s35, DOCNOM:s40, DOCSEXO:s9, DOCCUIT:s13, DOCCALLE:s55, DOCNRO:s5, DOCPISO:s5, "
              "DOCDEPTO:s5, DOCLOC:s40, DOCPROV:s35, DOCCP:s8, DOCPAIS:s40, DOCTEL:s40, DOCFAX:s40, DOCMAIL:s40, "
              "DOCFECNAC:d, AREADIS:h, AREASUBDIS:h, AREAOTRADIS:s80, AREAOTRASUBDIS:s80, AREAESP:s80, "
              "TESISDOCDIR:h, TESISDOCACT:h, TESISDOCDIRMSC:h, TESISDOCACTMSC:h, EXPEDUpDST:m, DESACTNAC:b, "
              "INSTGNACCS:s100, SERVGNACCS:s100, CARGOGNACCS:s100, ANODESGNACCS:i, ADSCONICET:b, "
              "ADSINCENTIVOS:b, ADSOTRO:b, ADSCONICETCAT:s30, ADSINCENTIVOSCAR:h, DOCRESLOCAL:b, VINCULO:b, "
              "DOCTUTOR:b, DESIGDIRMES:i, DESIGDIRANO:i, DEDHSDOC:i, DEDHSINV:i, DEDHSGEST:i, DEDHSDIRTES:i, "
              "DEDHSCONS:i, DEDHSOACT:i, DEDSEMDOC:h, DEDSEMINV:h, DEDSEMGEST:h, DEDSEMDIRTES:h, DEDSEMCONS:h, "
              "DEDSEMOACT:h, ACTIVDESC:s1100, ANTIGUEDAD:h, OTRAINFZK:m, TITULOMAXIMO:s15",
              false),
        tabla("TitulosGrado", "TITGRA:s160, ANOGRA:i, INSTGRA:s100, PAISGRA:s40"),
        tabla("TitulosPosgrado", "TITPOS:s160, ANOPOS:i, INSTPOS:s100, PAISPOS:s40"),
        tabla("CargosAcadActualidad",
              "INSTACT:s100, FACACT:s90, DEPTOACT:s90, CATACT:s90, CARGOACT:s40, DEDHSACT:i, DEDSEMACT:h, "
              "SITACT:s20, SITOTRAACT:s30, AREAACT:s100, CURGRAACT:s600, CURPOSACT:s600"),
        tabla("CargosAcadPasado",
              "INSTPAS:s100, FACPAS:s90, DEPTOPAS:s90, CATPAS:s90, CARGOPAS:s40, SITPAS:s20, SITOTRAPAS:s30, "
              "AREAPAS:s100, FECINIPAS:d, FECFINPAS:d"),
        tabla("CargosAcadGestion", "INSTGAC:s100, CARGOGAC:s150, DEDHSGAC:i, FECINIGAC:d, FECFINGAC:d"),
        tabla("CargosNoAcadActualidad", "INSTGNAC:s100, CARGOGNAC:s100, AREAGNAC:s100, DEDHSGNAC:i, FECFINGNAC:d"),
        tabla("CargosNoAcadPasado",
              "INSTGNACPAS:s100, CARGOGNACPAS:s100, AREAGNACPAS:s100, DEDHSGNACPAS:i, FECINIGNACPAS:d, "
              "FECFINGNACPAS:d"),
        tabla("AdscripcionesOrganismos", "ADSOTROORG:s70, ADSOTROCAT:s30"),
        tabla("ProyectosInvestigacion",
              "TITPROY:s150, INSTPROY:s100, INSTFINPROY:s100, FECINIPROY:d, FECFINPROY:d, CARACPROY:s30, "
              "RESULTAPROY:s750"),
        tabla("PublicacionesRevistasCAZK",
              QString(kPublicacion) + "REVISTAPUB:s200, VOLPUB:s3, PAGSPUB:s9, CLAVESPUB:s100"),
        tabla("PublicacionesRevistasSAZK",
              QString(kPublicacion) + "REVISTAPUB:s200, VOLPUB:s3, PAGSPUB:s9, CLAVESPUB:s100"),
        tabla("PublicacionesTrabajosZK", QString(kPublicacion) + "EVENTOPUB:s300, LUGARPUB:s50, CLAVESPUB:s100"),
        tabla("PublicacionesLibrosCapZK",
              QString(kPublicacion) + "TITULOLIBPUB:s200, EDITSLIBPUB:s200, EDITORIALPUB:s100, LUGARPUB:s50, "
                                      "PAGSPUB:s9, CLAVESPUB:s100"),
        tabla("PublicacionesLibrosZK",
              QString(kPublicacion) + "EDITORIALPUB:s100, LUGARPUB:s50, PAGSPUB:s9, CLAVESPUB:s100"),
        tabla("ProductosNPZK", "DENPRODOTRO:s200, DESCPRODOTRO:s500"),
        tabla("ProductosPZK", "DENPROD:s200, FECSOLICPROD:d, FECOTORGPROD:d, TITULARPROD:s100"),
        tabla("ReunionesCientificas",
              "TITULOREU:s200, FORMAREU:s50, FORMAOTRAREU:s50, EVENTOREU:s300, LUGARREU:s70, FECREU:d"),
        tabla("ExperienciasEvaluacion", "ORGEVAL:s70, TIPOEVAL:s70, TIPOOTRAEVAL:s70, LUGAREVAL:s70, FECEVAL:d"),
        tabla("Disciplinas", "ID:h, DISCIPLINA:s80", false),
        tabla("Subdisciplinas", "ID:h, ID_DISCIPLINA:h, SUBDISCIPLINA:s80", false),
    };
}

// Every record starts with one live QDocentes row holding only ID 1. filas_ and borradas_ grow
// together, so each row has a deleted flag.
FichaAnterior::FichaAnterior()
{
    filas_[QStringLiteral("QDocentes")].push_back({{"ID", 1}});
    borradas_[QStringLiteral("QDocentes")].push_back(false);
}

// The ID is the row's position plus one (1, 2, ...) and overwrites any ID in fila. ID_QDocentes is
// always 1, the one teacher. Both keys are inserted even for tables that do not declare them, and
// bytes() ignores keys that match no declared field. Returns *this so calls can be chained.
FichaAnterior& FichaAnterior::agregar(const QString& tabla, QVariantMap fila, bool borrada)
{
    auto& filas = filas_[tabla];
    fila.insert(QStringLiteral("ID"), int(filas.size()) + 1);
    fila.insert(QStringLiteral("ID_QDocentes"), 1);
    filas.push_back(std::move(fila));
    borradas_[tabla].push_back(borrada);
    return *this;
}

// Counts deleted rows as well as live ones. A table with no rows added gives 0.
int FichaAnterior::filas(const QString& tabla) const
{
    const auto it = filas_.find(tabla);
    return it == filas_.end() ? 0 : int(it->second.size());
}

// Each schema table is taken by value so rows can be added to the copy. A table with no stored
// rows is still written, empty.
QByteArray FichaAnterior::bytes(const TinyDbWriterOptions& opciones) const
{
    std::vector<TinyDbTableSpec> tablas;
    for (TinyDbTableSpec t : tablasAnteriores()) {
        if (sinTabla_.contains(t.name))
            continue;
        const auto it = filas_.find(t.name);
        if (it != filas_.end()) {
            for (std::size_t i = 0; i < it->second.size(); ++i) {
                QVariantList valores;
                for (const TinyDbFieldSpec& campo : t.fields)
                    valores << it->second[i].value(campo.name);
                // at() finds the flags for every table in filas_, because the constructor and
                // agregar push into both maps together.
                t.row(valores, borradas_.at(t.name)[i]);
            }
        }
        tablas.push_back(std::move(t));
    }
    return writeTinyDb(tablas, opciones);
}

// Uses the default writer options. Throws runtime_error when the file cannot be opened or write
// reports an error. The file closes when archivo is destroyed.
void FichaAnterior::guardar(const QString& ruta) const
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes()) < 0)
        throw std::runtime_error("cannot write the old record");
}

// The returned record has the teacher row, one row in every teacher table, and a second, deleted
// TitulosGrado row, so filas("TitulosGrado") is 2.
FichaAnterior FichaAnterior::completa()
{
    FichaAnterior f;
    // Assigning the whole map replaces the {ID: 1} row made by the constructor, so ID 1 is given
    // again here. OTRAINFZK and TITULOMAXIMO are left out and are written as null. DOCFAX is an
    // empty string, not null.
    f.docente() = QVariantMap{
        {"ID", 1}, {"DOCAPE", "Pérez Núñez"}, {"DOCNOM", "María José"}, {"DOCSEXO", "Femenino"},
        {"DOCCUIT", "27-12345678-9"}, {"DOCCALLE", "Avenida Vélez Sársfield"}, {"DOCNRO", "299"},
        {"DOCPISO", "2"}, {"DOCDEPTO", "B"}, {"DOCLOC", "Córdoba"}, {"DOCPROV", "Río Negro"}, {"DOCCP", "5000"},
        {"DOCPAIS", "Argentina"}, {"DOCTEL", "0351-4000000"}, {"DOCFAX", ""}, {"DOCMAIL", "mjperez@unc.edu.ar"},
        {"DOCFECNAC", QDate(1960, 2, 29)}, {"AREADIS", 1000}, {"AREASUBDIS", 1000},
        {"AREAOTRADIS", "Didáctica"}, {"AREAOTRASUBDIS", "Didáctica de la matemática"},
        {"AREAESP", "Álgebra"}, {"TESISDOCDIR", 2}, {"TESISDOCACT", 1}, {"TESISDOCDIRMSC", 3},
        {"TESISDOCACTMSC", 0}, {"EXPEDUpDST", QString("Cursos a distancia. ").repeated(30)}, {"DESACTNAC", true},
        {"INSTGNACCS", "Hospital de Clínicas"}, {"SERVGNACCS", "Pediatría"}, {"CARGOGNACCS", "Jefa"},
        {"ANODESGNACCS", 1995}, {"ADSCONICET", true}, {"ADSINCENTIVOS", true}, {"ADSOTRO", false},
        {"ADSCONICETCAT", "Investigador Adjunto"}, {"ADSINCENTIVOSCAR", 3}, {"DOCRESLOCAL", true},
        {"VINCULO", false}, {"DOCTUTOR", false}, {"DESIGDIRMES", 5}, {"DESIGDIRANO", 1999}, {"DEDHSDOC", 120},
        {"DEDHSINV", 10}, {"DEDHSGEST", 59}, {"DEDHSDIRTES", 60}, {"DEDHSCONS", 60}, {"DEDHSOACT", 0},
        {"DEDSEMDOC", 30}, {"DEDSEMINV", 30}, {"DEDSEMGEST", 30}, {"DEDSEMDIRTES", 30}, {"DEDSEMCONS", 0},
        {"DEDSEMOACT", 0}, {"ACTIVDESC", "Dicta el seminario de tesis."}, {"ANTIGUEDAD", 7},
    };
    f.agregar("TitulosGrado", {{"TITGRA", "Licenciada en Matemática"}, {"ANOGRA", 1983},
                               {"INSTGRA", "universidad"}, {"PAISGRA", "Argentina"}});
    // Gets ID 2 and is written with the deleted flag. Its other fields are null.
    f.agregar("TitulosGrado", {{"TITGRA", "Borrado"}}, true);
    f.agregar("TitulosPosgrado", {{"TITPOS", "Magister en Doctorado"}, {"ANOPOS", 1990},
                                  {"INSTPOS", "Una universidad que no existe"}, {"PAISPOS", "Brasil"}});
    f.agregar("CargosAcadActualidad",
              {{"INSTACT", ""}, {"FACACT", "Facultad de Matemática, Astronomía y Física"}, {"DEPTOACT", "Álgebra"},
               {"CATACT", "Álgebra I"}, {"CARGOACT", "Profesora Adjunta"}, {"DEDHSACT", 120}, {"DEDSEMACT", 30},
               {"SITACT", "Otro"}, {"SITOTRAACT", "Por concurso"}, {"AREAACT", "Ciencias Agropecuarias"},
               {"CURGRAACT", "Álgebra, Análisis; Geometría"}});
    f.agregar("CargosAcadPasado",
              {{"INSTPAS", "universidad"}, {"FACPAS", "FAMAF"}, {"CARGOPAS", "Ayudante"}, {"SITPAS", "Interino"},
               {"AREAPAS", "Una disciplina nueva"}, {"FECINIPAS", QDate(1984, 3, 1)}, {"FECFINPAS", QVariant()}});
    f.agregar("CargosAcadGestion", {{"INSTGAC", "universidad"}, {"CARGOGAC", "Secretaria Académica"},
                                    {"DEDHSGAC", 90}, {"FECINIGAC", QDate(1998, 4, 1)}, {"FECFINGAC", QDate(2000, 3, 31)}});
    f.agregar("CargosNoAcadActualidad", {{"INSTGNAC", "Ministerio de Educación"}, {"CARGOGNAC", "Asesora"},
                                         {"AREAGNAC", ""}, {"DEDHSGNAC", 72}, {"FECFINGNAC", QDate(2001, 8, 1)}});
    f.agregar("CargosNoAcadPasado", {{"INSTGNACPAS", "Colegio Nacional"}, {"CARGOGNACPAS", "Profesora"},
                                     {"AREAGNACPAS", "Otra"}, {"DEDHSGNACPAS", 54},
                                     {"FECINIGNACPAS", QDate(1982, 3, 1)}, {"FECFINGNACPAS", QDate(1985, 12, 20)}});
    f.agregar("AdscripcionesOrganismos", {{"ADSOTROORG", "CONICOR"}, {"ADSOTROCAT", "Investigadora"}});
    f.agregar("ProyectosInvestigacion",
              {{"TITPROY", "Álgebras de Lie"}, {"INSTPROY", "FAMAF"}, {"INSTFINPROY", "SECyT"},
               {"FECINIPROY", QDate(2000, 1, 1)}, {"FECFINPROY", QDate(2001, 12, 31)}, {"CARACPROY", "Director"},
               {"RESULTAPROY", "Dos artículos."}});
    // Fields shared by all five publication rows. Each kind below copies this map and merges in
    // its own fields.
    const QVariantMap publicacion{{"AUTORESPUB", "Pérez, M. J."}, {"ANOPUB", 1999}, {"TITULOPUB", "Sobre grupos"},
                                  {"CLAVESPUB", "grupos"}};
    QVariantMap revista = publicacion;
    revista.insert({{"REVISTAPUB", "Revista de la UMA"}, {"VOLPUB", "41"}, {"PAGSPUB", "1-20"}});
    // The same map is used for both journal tables, whose schemas declare the same fields.
    f.agregar("PublicacionesRevistasCAZK", revista);
    f.agregar("PublicacionesRevistasSAZK", revista);
    QVariantMap trabajo = publicacion;
    // trabajo has no PAGSPUB, matching PublicacionesTrabajosZK, whose schema does not declare it.
    trabajo.insert({{"EVENTOPUB", "Reunión anual de la UMA"}, {"LUGARPUB", "Tucumán"}});
    f.agregar("PublicacionesTrabajosZK", trabajo);
    QVariantMap capitulo = publicacion;
    capitulo.insert({{"TITULOLIBPUB", "Álgebra hoy"}, {"EDITSLIBPUB", "Gómez, A."}, {"EDITORIALPUB", "Eudeba"},
                     {"LUGARPUB", "Buenos Aires"}, {"PAGSPUB", "10-30"}});
    f.agregar("PublicacionesLibrosCapZK", capitulo);
    QVariantMap libro = publicacion;
    libro.insert({{"EDITORIALPUB", "Eudecor"}, {"LUGARPUB", "Córdoba"}, {"PAGSPUB", "250"}});
    f.agregar("PublicacionesLibrosZK", libro);
    f.agregar("ProductosNPZK", {{"DENPRODOTRO", "Programa de cálculo"}, {"DESCPRODOTRO", "Software libre"}});
    f.agregar("ProductosPZK", {{"DENPROD", "Patente"}, {"FECSOLICPROD", QDate(1997, 1, 2)},
                               {"FECOTORGPROD", QDate(1998, 5, 6)}, {"TITULARPROD", "UNC"}});
    f.agregar("ReunionesCientificas",
              {{"TITULOREU", "Grupos finitos"}, {"FORMAREU", "Panelista"}, {"FORMAOTRAREU", ""},
               {"EVENTOREU", "Congreso Monteiro"}, {"LUGARREU", "Bahía Blanca"}, {"FECREU", QDate(2001, 9, 10)}});
    f.agregar("ExperienciasEvaluacion", {{"ORGEVAL", "CONEAU"}, {"TIPOEVAL", "Acreditación"},
                                         {"TIPOOTRAEVAL", ""}, {"LUGAREVAL", "Buenos Aires"},
                                         {"FECEVAL", QDate(2000, 6, 1)}});
    // Every table except QDocentes, Disciplinas and Subdisciplinas got rows through agregar, so
    // each has IDs counting from 1.
    return f;
}
