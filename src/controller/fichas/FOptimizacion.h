#pragma once
// Optimisation of a record file: every table compacted on a copy of the
// record with a second, short-lived data module, so the record shown in the
// main window is never touched.

#include "FControlador.h"

#include <QString>

// The record file's size before and after, in kilobytes (bytes / 1024).
struct TTamaniosFicha {
    float Anterior = 0;
    float Actual = 0;

    // Half the share saved, as the optimisation window reports it.
    double OptimizacionEstimada() const;
    // The share saved, rounded: the window's percentage bar.
    int PorcentajeCompresion() const;
};

// "400,00 KB" / "12,50 % datos/tiempo", two decimals in the user's locale.
QString cfTextoTamanio(double kilobytes);
QString cfTextoOptimizacion(double porcentaje);

// The folder under "Temporales" where the file is optimised: the file's name
// up to its first ".", made unique when that name is taken or empty.
QString cfCarpetaOptimizacion(const QString& archivo);

// Extracts the record file, checks its integrity code (a record that fails
// it raises that error and is left as it was), compacts every table (progress 0, then segment i
// of n at round(i * 100 / (n - 1)), then 100), writes the integrity code,
// compresses the folder back into the file and removes the folder; fills
// the sizes. A missing file raises EError. A table that cannot be compacted
// is reported to the user and ends the operation silently (ESilentAbort)
// with the record file as it was. The working folder is removed in every
// case.
void cfOptimizarFicha(const QString& archivo, TTamaniosFicha& tamanios, const TProgreso& progreso = {});
