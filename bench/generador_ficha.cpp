/*
 * Fills the lists of a record folder with generated rows inside one transaction.
 * LlenarFichaGenerada connects an NxDatabase to the folder and hands it to a Generador, whose
 * constructor counts the rows of each reference list so that list values can point into them.
 * llenar then edits teacher 1, fills CargosDocentes, reads back which of those posts are current
 * university posts of teacher 1, and only then fills the other record tables, whose post links
 * idCargo spreads over those keys. Every value comes from the row and column index, the options
 * and those counts, so the same folder and options give the same rows.
 */
#include "generador_ficha.h"

#include "EsquemaFicha.h"
#include "NxDatabase.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

namespace {

const QStringList kPalabras = {"Universidad", "Nacional", "de", "Córdoba", "investigación", "docencia",
                               "proyecto", "análisis", "sistemas", "educación", "ingeniería", "revista",
                               "física", "matemática", "evaluación", "posgrado", "cátedra", "año"};

const QStringList kDificiles = {QStringLiteral("Comillas \"dobles\", y coma"),
                                QStringLiteral("línea\r\nnueva; otra\nmás"),
                                QStringLiteral("tab\tbarra\\ y \x01 control \x1f"),
                                QStringLiteral("ñandú 😀 中文 Ωmega"),
                                QStringLiteral("'simples' y / barra"),
                                QString()};

// A text of realistic length for a column: most of it, at most a paragraph.
QString texto(int fila, int columna, int longitud)
{
    // The length is five to nine tenths of the declared length capped at 140, never below 1: for
    // longitud 1000, fila 2 and columna 1, (2+1)%5 = 3 gives 140 * 8 / 10 = 112 characters.
    const int largo = std::max(1, std::min(longitud, 140) * (5 + (fila + columna) % 5) / 10);
    QString resultado;
    // Whole words and spaces are appended until the text reaches largo. The start in the word list
    // depends on row and column, so neighbouring cells get different texts.
    for (int i = 0; resultado.size() < largo; ++i)
        resultado += kPalabras[(fila * 7 + columna * 3 + i) % kPalabras.size()] + QLatin1Char(' ');
    // left cuts the last word at largo, and trimmed can then drop a trailing space, so a text may
    // come out one character shorter than largo.
    return resultado.left(largo).trimmed();
}

class Generador {
public:
    Generador(NxDatabase& db, const OpcionesFichaGenerada& opciones) : db_(db), opciones_(opciones)
    {
        for (const DefinicionTabla& tabla : tablasDeFicha()) {
            // The count is taken with qMax 1, so an empty list still gives a divisor of 1 for the
            // modulo in valor.
            if (tabla.clase == ClaseTabla::Referencia)
                referencias_[tabla.clave()] = qMax<qint64>(1, db_.execute("SELECT COUNT(*) FROM " + tabla.nombre)
                                                                   .rows.front()
                                                                   .front()
                                                                   .toLongLong());
        }
    }

    void llenar()
    {
        // The second teacher is inserted before any list is filled, so the rows that valor gives
        // idDocentes 2 point to a teacher that exists.
        if (opciones_.segundoDocente)
            db_.execute("INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (2, 'Segundo', 'Docente')");
        // This is an UPDATE, not an INSERT: it changes teacher 1 only if that row is already in
        // the folder.
        db_.execute("UPDATE Docentes SET Apellido = 'Pérez', Nombre = 'Ana María', FechaNacimiento = '1968-04-12', "
                    "InvestigacionCONICET = 1, OtraInformacion = :t WHERE idDocentes = 1",
                    {{"t", texto(1, 1, 1000)}});
        // Posts first: the activities and links point to them.
        llenarTabla(*buscarTablaDeFicha(u"CargosDocentes"));
        // As valor makes them, a post has idTiposCargo 1 when fila%4 is 0 and Actual 1 when
        // (fila/4)%2 is 1, so the current university posts are the rows with fila%8 equal to 4.
        // With 100 rows these are 4, 12, …, 92, which is 12 posts, fewer when the second teacher
        // takes some of them.
        for (const QVariantList& fila : db_.execute("SELECT idCargosDocentes FROM CargosDocentes WHERE "
                                                    "idTiposCargo = 1 AND Actual = 1 AND idDocentes = 1")
                                            .rows)
            cargosActuales_.push_back(fila.front().toLongLong());
        for (const DefinicionTabla& tabla : tablasDeFicha()) {
            // Docentes is not filled row by row. CargosDocentes is already filled, and filling it
            // again here would add posts that cargosActuales_ does not list.
            if (tabla.clase == ClaseTabla::Ficha && tabla.nombre != "Docentes" && tabla.nombre != "Domicilios" &&
                tabla.nombre != "CargosDocentes")
                llenarTabla(tabla);
        }
    }

private:
    void llenarTabla(const DefinicionTabla& tabla)
    {
        QStringList columnas, parametros;
        // Column 0 is never given a value. The INSERT names only columns 1 and up, with a named
        // parameter of the same name for each.
        for (std::size_t i = 1; i < tabla.columnas.size(); ++i) {
            columnas << tabla.columnas[i].nombre;
            parametros << QLatin1Char(':') + tabla.columnas[i].nombre;
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabla.nombre, columnas.join(','), parametros.join(','));
        // Each row is a separate execute with its own value map. All of them run inside the
        // transaction that LlenarFichaGenerada opens.
        for (int fila = 0; fila < opciones_.filasPorLista; ++fila) {
            QVariantMap valores;
            for (std::size_t i = 1; i < tabla.columnas.size(); ++i)
                valores[tabla.columnas[i].nombre] = valor(tabla, tabla.columnas[i], fila, int(i));
            db_.execute(sql, valores);
        }
    }

    QVariant valor(const DefinicionTabla& tabla, const DefinicionColumna& c, int fila, int columna)
    {
        const QString& n = c.nombre;
        switch (c.tipo) {
        case TipoColumna::Entero:
            // With the second teacher, one row in five (fila%5 == 2) belongs to teacher 2.
            if (n == "idDocentes")
                return opciones_.segundoDocente && fila % 5 == 2 ? 2 : 1;
            if (n == "idTiposCargo")
                return 1 + fila % 4;
            if (n == "idCargosDocentes")
                return idCargo(tabla, fila);
            if (n == "idInstitucionesUniversitarias" || n == "idSituacionesCargoDocente" ||
                n == "idTiposParticipacion" || n == "idTiposExperienciaDocente" || n == "idDisciplinas" ||
                n == "idSubdisciplinas") {
                // One row in nine of these list columns gets the "other" entry 1000. This is
                // checked before the reference lookup, so it wins over it.
                if (fila % 9 == 4)
                    return 1000;  // "other": the typed text shows
            }
            // For a list with 10 rows, fila 23 gives 1 + 23 % 10 = 4, so the value always names an
            // existing row, counting from 1.
            if (referencias_.count(n))
                return 1 + fila % referencias_[n];
            if (n.startsWith("id"))
                return 1 + fila % 5;
            return fila % 40;
        case TipoColumna::Texto:
            // Short texts are year strings cut to the column: for longitud 2 and fila 5, "1985"
            // becomes "19".
            if (c.longitud <= 4)
                return QString::number(1980 + fila % 40).left(c.longitud);
            if (c.longitud <= 9)
                return QString::number(fila % 500);
            // Only columns of 30 characters or more get difficult texts, in one cell in three. The
            // null entry of the list comes back as a null QVariant.
            if (opciones_.textosDificiles && c.longitud >= 30 && (fila + columna) % 3 == 0) {
                const QString& dificil = kDificiles[((fila + columna) / 3) % kDificiles.size()];
                return dificil.isNull() ? QVariant() : QVariant(dificil);
            }
            return texto(fila, columna, c.longitud);
        case TipoColumna::Booleano:
            // Actual alternates in blocks of four rows, false for rows 0–3 and true for rows 4–7.
            // This is what puts current posts on rows where fila%8 is 4.
            return n == "Actual" ? (fila / 4) % 2 : (fila + columna) % 2;
        case TipoColumna::Fecha:
            if (opciones_.textosDificiles && fila % 7 == 3)
                return QVariant();
            // The day stops at 28, so every month/day pair is a valid date. Years run from 1985 to
            // 2019.
            return QStringLiteral("%1-%2-%3")
                .arg(1985 + fila % 35)
                .arg(1 + fila % 12, 2, 10, QLatin1Char('0'))
                .arg(1 + fila % 28, 2, 10, QLatin1Char('0'));
        }
        return {};
    }

    // Activities belong to current posts, spread over them out of order; a
    // few links of other kinds name no post, or one of another list.
    QVariant idCargo(const DefinicionTabla& tabla, int fila) const
    {
        // Without any current post, every post link is null rather than an index into an empty
        // vector.
        if (cargosActuales_.empty())
            return QVariant();
        if (tabla.nombre == "VinculacionCarrerasPosgrado" && fila % 4 == 3)
            return QVariant();
        if (opciones_.textosDificiles && fila % 11 == 5)
            return qlonglong(fila % 3 == 0 ? 999999 : 2);
        const std::size_t n = cargosActuales_.size();
        // Multiplying by 7919 scatters the rows over the posts out of order: with 12 posts, fila 1
        // gives 7919 % 12 = 11 (the last post) and fila 2 gives 10.
        return cargosActuales_[(std::size_t(fila) * 7919u) % n];
    }

    // Held by reference: the database and the options must outlive the Generador, as they do in
    // LlenarFichaGenerada, where it is a temporary.
    NxDatabase& db_;
    const OpcionesFichaGenerada& opciones_;
    std::map<QString, qint64> referencias_;  // key column -> rows of its list
    std::vector<qint64> cargosActuales_;
};

}  // namespace

void LlenarFichaGenerada(const QString& carpeta, const OpcionesFichaGenerada& opciones)
{
    NxDatabase db;
    db.setFolder(carpeta);
    db.connect();
    // All inserts and the update run in one transaction, committed once after llenar returns.
    db.startTransaction();
    Generador(db, opciones).llenar();
    db.commit();
    db.disconnect();
}
