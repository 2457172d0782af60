#pragma once
// "Imprimir ficha..." of the main window: the printed record of the record
// that is open, through the print dialog, or into a PDF file when the
// system has no printer. The window calls this and nothing else.

class QWidget;
class TdmQuillane;
class QString;

// Prints the record held by the data module with the form definition (the
// installed "Quillane.edf" when empty). Answers false when the user
// cancelled; failures are told to the user and end in ESilentAbort.
bool ImprimirFicha(QWidget* padre, const TdmQuillane& modulo, const QString& definicion);
bool ImprimirFicha(QWidget* padre, const TdmQuillane& modulo);
