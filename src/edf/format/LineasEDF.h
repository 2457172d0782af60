#pragma once
// The lines of a form definition as a document keeps them for as long as it
// is open. They are stored in UTF-8: a definition is ASCII tags around mostly
// Spanish text, so this takes about half the memory of QString's UTF-16, and
// every character a QString can hold is kept. A line is made a QString when
// it is read; the scans over every line look at the bytes (Utf8) instead.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class TLineasEDF {
public:
    TLineasEDF() = default;
    // Implicit, so that a document's lines can be set from a list of texts.
    TLineasEDF(const QStringList& lineas);

    // The lines of a file's contents in Windows-1252; CR LF, LF or CR end a
    // line, and a last line needs no end.
    static TLineasEDF DeWindows1252(QByteArrayView contenido);

    qsizetype size() const { return lineas_.size(); }
    bool isEmpty() const { return lineas_.isEmpty(); }
    QString operator[](qsizetype i) const { return QString::fromUtf8(lineas_.at(i)); }
    // An empty text past the end.
    QString value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : QString(); }
    QString first() const { return (*this)[0]; }
    QByteArrayView Utf8(qsizetype i) const { return lineas_.at(i); }
    QStringList mid(qsizetype desde, qsizetype cantidad = -1) const;
    QStringList Textos() const { return mid(0); }

    void insert(qsizetype i, const QString& linea) { lineas_.insert(i, Utf8Justo(linea)); }
    void prepend(const QString& linea) { insert(0, linea); }
    void append(const QString& linea) { lineas_.append(Utf8Justo(linea)); }
    void remove(qsizetype i, qsizetype cantidad) { lineas_.remove(i, cantidad); }
    void removeAt(qsizetype i) { lineas_.removeAt(i); }

    friend bool operator==(const TLineasEDF& a, const TLineasEDF& b) { return a.lineas_ == b.lineas_; }
    friend bool operator==(const TLineasEDF& a, const QStringList& b) { return a.Textos() == b; }

private:
    // toUtf8 sets aside three bytes a character; a kept line holds only its own.
    static QByteArray Utf8Justo(QStringView linea);

    QList<QByteArray> lineas_;
};
