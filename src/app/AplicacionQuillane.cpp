#include "AplicacionQuillane.h"

#include "ManejadorExcepciones.h"
#include "Recursos.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

TAplicacionQuillane::TAplicacionQuillane(int& argc, char** argv) : QApplication(argc, argv)
{
    setWindowIcon(Recursos::Icono(Recursos::IconoAplicacion));
}

bool TAplicacionQuillane::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        ManejarExcepcion(std::current_exception());
        return false;
    }
}

bool CargarTraduccionesQt(QCoreApplication& aplicacion)
{
    auto traductor = std::make_unique<QTranslator>();
    const QLocale espaniol(QLocale::Spanish);
    if (!traductor->load(espaniol, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(traductor.get());
    traductor.release()->setParent(&aplicacion);  // lives as long as the application
    return true;
}
