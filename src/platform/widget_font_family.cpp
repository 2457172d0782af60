#include "widget_font_family.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

QString installedFontFamily(const QString& requested)
{
    static QHash<QString, QString> families;
    const auto known = families.constFind(requested);
    if (known != families.constEnd())
        return *known;
    QString family = requested;
    if (!requested.isEmpty() && !QFontDatabase::hasFamily(requested)) {
        const QString substitute = QFontInfo(QFont(requested)).family();
        if (!substitute.isEmpty())
            family = substitute;
    }
    families.insert(requested, family);
    return family;
}
