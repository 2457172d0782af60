#pragma once
// The printable record: the whole ficha as a text document, built from the
// form definition and the record data (never from the windows), so that it
// prints and exports to PDF with selectable text.
//
// Points and sub-points come in the order of the ficha, each under its own
// title; every question with its answer, lists as tables with their
// columns' titles, tables of components as tables. Hidden points (the modal
// points a list opens), items the data disables through the dependent-value
// rules, buttons, separators and navigators are left out.

#include "FormularioLeido.h"

#include <QDate>
#include <QString>
#include <QTextDocument>
#include <memory>

class TDatosImpresion;

struct TFichaImpresa {
    std::unique_ptr<QTextDocument> documento;
    QString titulo;   // the ficha's title, "Ficha docente"
    QString docente;  // "Apellido, Nombres" of the teacher, or empty
    QDate fecha;      // the day it was printed
};

// Builds the document. The form must have been read without errors.
TFichaImpresa ConstruirFichaImpresa(const TFormularioLeido& formulario, const TDatosImpresion& datos,
                                    const QDate& fecha = QDate::currentDate());

// Reads the definition and builds the document over the data; raises EError
// with the reader's messages when the definition cannot be read.
TFichaImpresa ConstruirFichaImpresa(const QString& definicion, const TDatosImpresion& datos,
                                    const QDate& fecha = QDate::currentDate());
