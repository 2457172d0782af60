#include "AplicacionQuillane.h"

#include "EstiloIconosDiferidos.h"
#include "EstiloMarcosGuardados.h"
#include "ManejadorExcepciones.h"
#include "Recursos.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

TAplicacionQuillane::TAplicacionQuillane(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new TEstiloIconosDiferidos(new TEstiloMarcosGuardados));  // the application takes them
    setWindowIcon(Recursos::Icono(Recursos::IconoAplicacion));
    // The program's texts are Spanish in Latin script: their glyphs are
    // placed from the font's tables, as the desktops of the form's time
    // placed them, without running the OpenType shaper on every label,
    // title and button (a tenth of the start-up's work). Scripts that need
    // shaping are still shaped.
    QFont fuente = font();
    fuente.setStyleStrategy(QFont::PreferNoShaping);
    setFont(fuente);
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
    // Qt's own texts of this program all lie in the base module's
    // catalogue ("qt" would load the multimedia one as well).
    auto traductor = std::make_unique<QTranslator>();
    const QLocale espaniol(QLocale::Spanish);
    if (!traductor->load(espaniol, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(traductor.get());
    traductor.release()->setParent(&aplicacion);  // lives as long as the application
    return true;
}
