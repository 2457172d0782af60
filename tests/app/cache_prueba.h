#pragma once
// A cache folder of the test's own for the pictures the program keeps once
// drawn: XDG_CACHE_HOME points into a temporary folder while it lives.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class TCacheDePrueba {
public:
    TCacheDePrueba() { qputenv("XDG_CACHE_HOME", QFile::encodeName(carpeta_.path())); }
    ~TCacheDePrueba()
    {
        if (anterior_.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", anterior_);
    }
    TCacheDePrueba(const TCacheDePrueba&) = delete;
    TCacheDePrueba& operator=(const TCacheDePrueba&) = delete;

    QString Ruta() const { return carpeta_.path(); }

private:
    QByteArray anterior_ = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir carpeta_;
};
