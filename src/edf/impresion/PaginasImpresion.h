#pragma once
// The printed record on paper or in a PDF file: the document cut into pages
// of the device, each with the teacher's name and the date in its header and
// "Página n de N" in its footer.

#include <QString>

class QPagedPaintDevice;
struct TFichaImpresa;

// Lays the document out for the device's page and paints every page; raises
// EError when the device cannot be painted on (a printer that refused the
// job). Returns the number of pages.
int PintarFichaImpresa(TFichaImpresa& ficha, QPagedPaintDevice& dispositivo);

// The record as a PDF file (A4), written whole to a temporary file beside
// the destination and renamed over it only when complete; raises EError
// when it cannot be written. Returns the number of pages.
int EscribirPdfFichaImpresa(TFichaImpresa& ficha, const QString& archivo);
