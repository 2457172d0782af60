#pragma once
// Attributes of an EDF line: ` Nombre="valor"` pieces found by searching the
// line for their key, and the encoding of their values. The file looks like
// XML but is read line by line: no XML parser, no entities other than
// numeric character references.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <optional>
#include <stdexcept>

namespace AtributosEDF {

// A value that cannot be read as its type (an integer that is not a number).
// The item reader turns it into the user's message with the line number.
class EValorInvalido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The undecoded text between the double quotes after the key
// (blank + nombre + `="`), first occurrence, case-sensitive; empty when the
// closing quote is missing; nothing when the key does not occur.
std::optional<QStringView> ValorCrudo(QStringView linea, QStringView nombre);

// The keys of one line, found in a single pass over it, so that reading the
// forty-odd attributes of an item line does not search the line forty
// times. Looks up exactly what ValorCrudo finds: the first occurrence of the
// key anywhere in the line, inside another value included. Holds views into
// the line, which must outlive it.
class TLineaAtributos {
public:
    explicit TLineaAtributos(QStringView linea);

    std::optional<QStringView> ValorCrudo(QStringView nombre) const;

private:
    struct TClave {
        QStringView nombre;
        qsizetype inicio;  // of the value, just after the opening quote
        qsizetype fin;     // its closing quote; -1 when the line ends first
    };

    qsizetype Buscar(QStringView nombre, std::size_t hash) const;

    QStringView linea_;
    QVarLengthArray<TClave, 64> claves_;  // every key in line order, repeated names included
    QVarLengthArray<qint32, 128> tabla_;  // each name to its first key in claves_; -1 is free
};

// "&#" + decimal digits + ";" becomes the character of the number's low
// byte; everything else, named entities included, stays as it is.
QString DecodificarReferencias(QStringView valor);

// CR, LF, double quote, "<" and ">" become "&#13;", "&#10;", "&#34;",
// "&#60;" and "&#62;". The ampersand is written as itself.
QString CodificarReferencias(QStringView valor);

// Readers by value type. Absent text reads as empty, absent or empty
// integers as 0; an absent Boolean reads as its attribute's own default.
QString LeerTexto(QStringView linea, QStringView nombre);
int LeerEntero(QStringView linea, QStringView nombre);       // throws EValorInvalido
quint8 LeerEnteroCorto(QStringView linea, QStringView nombre);  // modulo 256; throws EValorInvalido
bool LeerBooleano(QStringView linea, QStringView nombre, bool siFalta);
QStringList LeerLista(QStringView linea, QStringView nombre);

// The same readers on a line whose keys have been found already.
QString LeerTexto(const TLineaAtributos& linea, QStringView nombre);
int LeerEntero(const TLineaAtributos& linea, QStringView nombre);
quint8 LeerEnteroCorto(const TLineaAtributos& linea, QStringView nombre);
bool LeerBooleano(const TLineaAtributos& linea, QStringView nombre, bool siFalta);
QStringList LeerLista(const TLineaAtributos& linea, QStringView nombre);

// Builds the attribute part of a line in the order the calls are made.
// Every attribute is written, default or not.
class TEscritorAtributos {
public:
    TEscritorAtributos& Texto(QStringView nombre, QStringView valor);
    TEscritorAtributos& Entero(QStringView nombre, int valor);
    TEscritorAtributos& Booleano(QStringView nombre, bool valor);
    TEscritorAtributos& Lista(QStringView nombre, const QStringList& valores);

    const QString& Resultado() const { return texto_; }

private:
    void Agregar(QStringView nombre, QStringView valor);
    QString texto_;
};

}  // namespace AtributosEDF
