#include "widget_font_family.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>

QString installedFontFamily(const QString& requested)
{
    static QHash<QString, QString> families;
    const auto known = families.constFind(requested);
    if (known != families.constEnd())
        return *known;
    QString family = requested;
    // Looked for among the installed families as named: hasFamily would
    // first run the name through fontconfig's substitution rules, dearer
    // than all the rest of this.
    if (!requested.isEmpty() && !QFontDatabase::families().contains(requested, Qt::CaseInsensitive)) {
        // Asked in the application font's size and style, so the font engine
        // the answer needs is one the windows' own text goes on to use.
        QFont font = QGuiApplication::font();
        font.setFamilies({requested});
        const QString substitute = QFontInfo(font).family();
        if (!substitute.isEmpty())
            family = substitute;
    }
    families.insert(requested, family);
    return family;
}
