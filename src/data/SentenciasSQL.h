#pragma once
// Small text helpers over the statements of the memory queries: parameter
// names, line layout, the table named by an INSERT, and the conversion of
// field values to the engine's storage (Booleans 0/1, dates ISO text).

#include <QString>
#include <QStringList>
#include <QVariant>

namespace SentenciasSQL {

// Names of the ":name" parameters, in order of first appearance, each once
// (letter case ignored). Quoted texts, quoted names and "--" comments are
// skipped; "::" is not a parameter.
QStringList parametros(const QString& sql);

// Index of the last line that is not blank; -1 when there is none.
int ultimaLinea(const QStringList& lineas);

// The table of an INSERT: what follows "insert into " (any letter case) up to
// the end of that line, trimmed; empty when the text holds no INSERT.
QString tablaDeInsert(const QStringList& lineas);

// A field value as the engine stores it.
QVariant valorParaMotor(const QVariant& valor);

}  // namespace SentenciasSQL
