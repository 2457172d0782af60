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
    // first run the name through every substitution rule of fontconfig's
    // configuration. A name only fontconfig knows (an alias) is drawn in
    // the family the question below answers, as Qt would draw it.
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
