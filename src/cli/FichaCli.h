#pragma once
// What the record commands of quillane-cli share: their arguments, their
// progress lines and a record file extracted for reading.

#include "ComandoCli.h"
#include "FControlador.h"

#include <QString>
#include <QStringList>

// The single file argument of `orden`; anything else is wrong usage.
QString ArchivoDeArgumentos(const QStringList& argumentos, const QString& orden);

// A destination and the optional "--reemplazar" that allows replacing it.
struct TDestinoCli {
    QString archivo;
    bool reemplazar = false;
};
TDestinoCli DestinoDeArgumentos(const QStringList& argumentos, const QString& orden);
// Refuses (EError) an existing destination unless it may be replaced.
void ComprobarDestino(const TDestinoCli& destino);

// Progress as "NN % mensaje" lines on standard error, when they are shown.
TProgreso ProgresoDeConsola(TConsolaCli& consola);

// A record file extracted into a fresh working folder and checked against
// its integrity code; the folder goes when the object does.
class TFichaExtraida {
public:
    explicit TFichaExtraida(const QString& archivo);
    ~TFichaExtraida();
    TFichaExtraida(const TFichaExtraida&) = delete;
    TFichaExtraida& operator=(const TFichaExtraida&) = delete;

    const QString& Carpeta() const { return carpeta_; }

private:
    QString carpeta_;
};
