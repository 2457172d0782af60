#pragma once
// Prints a window as it is on screen, scaled to fit one page: on a printer
// chosen in the print dialog, or, when no printer is installed, into a PDF
// file the user names. False when the user cancelled.

class QWidget;

bool ImprimirVentana(QWidget& ventana);
