#pragma once
// Names of tables, fields, columns and queries match ignoring case. Opening a
// record looks names up among tables, fields and columns some ten thousand
// times, so the cheap answers come first: names of different lengths never
// match, and a name is nearly always written as it is defined, which a plain
// comparison finds at a fraction of the cost of one that folds case.

#include <QStringView>

inline bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}
