/*
 * Text helpers for the memory queries. parametros scans the statement once and jumps over quoted
 * sections and '--' comments, so a colon inside them is never taken as a parameter. The other
 * helpers make a single pass over the lines or convert one value.
 */
#include "SentenciasSQL.h"

#include <QDate>
#include <QDateTime>

namespace SentenciasSQL {

namespace {

// Letters and digits of any script count, plus '_'.
bool esCaracterDeNombre(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

QStringList parametros(const QString& sql)
{
    QStringList nombres;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            // Brackets close with ']', and quotes close with their own character. A section that
            // is never closed ends the scan.
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            const int fin = sql.indexOf(cierre, i + 1);
            i = fin < 0 ? n : fin + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const int fin = sql.indexOf(u'\n', i);
            i = fin < 0 ? n : fin + 1;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // A '::' cast is skipped whole, so 'x::int' collects nothing.
            i += 2;
        } else if (c == u':' && i + 1 < n && esCaracterDeNombre(sql[i + 1])) {
            int fin = i + 1;
            while (fin < n && esCaracterDeNombre(sql[fin]))
                ++fin;
            const QString nombre = sql.mid(i + 1, fin - i - 1);
            // ':Id' followed by ':ID' keeps only 'Id', the first spelling.
            if (!nombres.contains(nombre, Qt::CaseInsensitive))
                nombres << nombre;
            i = fin;
        } else {
            ++i;
        }
    }
    return nombres;
}

int ultimaLinea(const QStringList& lineas)
{
    for (int i = lineas.size() - 1; i >= 0; --i) {
        if (!lineas[i].trimmed().isEmpty())
            return i;
    }
    return -1;
}

QString tablaDeInsert(const QStringList& lineas)
{
    static const QString clave = QStringLiteral("insert into");
    for (const QString& linea : lineas) {
        const int pos = linea.indexOf(clave, 0, Qt::CaseInsensitive);
        if (pos >= 0)
            return linea.mid(pos + clave.size() + 1).trimmed();
    }
    return {};
}

QVariant valorParaMotor(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Bool:
        // Booleans become integers 1 or 0.
        return qlonglong(valor.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // The time is dropped; only the date is stored, as YYYY-MM-DD text.
        return valor.toDateTime().date().toString(Qt::ISODate);
    default:
        return valor;
    }
}

}  // namespace SentenciasSQL
