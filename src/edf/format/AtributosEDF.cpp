#include "AtributosEDF.h"

#include "Windows1252.h"

#include <algorithm>

namespace AtributosEDF {
namespace {

const QString kSaltoLinea = QStringLiteral("\r\n");

// A decimal integer with an optional sign that fits an int, or nothing.
std::optional<int> EnteroDecimal(QStringView texto)
{
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    if (i == texto.size())
        return std::nullopt;
    qint64 valor = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c - u'0');
        if (valor > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negativo)
        valor = -valor;
    if (valor > INT_MAX || valor < INT_MIN)
        return std::nullopt;
    return static_cast<int>(valor);
}

std::size_t HashNombre(QStringView nombre)
{
    std::size_t hash = 0;
    for (QChar c : nombre)
        hash = hash * 31 + c.unicode();
    return hash;
}

// The hash of a name the single pass can find, or false: it takes a name to
// run back from its equals sign to the last blank, so it never sees an empty
// one or one holding a blank.
bool HashNombreSimple(QStringView nombre, std::size_t& hash)
{
    hash = 0;
    for (QChar c : nombre) {
        if (c == u' ')
            return false;
        hash = hash * 31 + c.unicode();
    }
    return !nombre.isEmpty();
}

QString TextoDe(std::optional<QStringView> crudo)
{
    return crudo ? DecodificarReferencias(*crudo) : QString();
}

// Numbers and flags are read where they lie in the line: only a value that
// holds a character reference is decoded into a text of its own first.
bool TieneReferencias(QStringView crudo)
{
    return crudo.contains(u"&#");
}

int EnteroDe(std::optional<QStringView> crudo)
{
    if (!crudo || crudo->isEmpty())
        return 0;
    const auto valor =
        TieneReferencias(*crudo) ? EnteroDecimal(DecodificarReferencias(*crudo)) : EnteroDecimal(*crudo);
    if (!valor)
        throw EValorInvalido("integer attribute is not a number");
    return *valor;
}

bool BooleanoDe(std::optional<QStringView> crudo, bool siFalta)
{
    if (!crudo)
        return siFalta;
    return TieneReferencias(*crudo) ? DecodificarReferencias(*crudo) == u"1" : *crudo == u"1";
}

QStringList ListaDe(std::optional<QStringView> crudo)
{
    // Decoded twice: a reference written inside an entry comes back as the
    // character it stood for.
    const QString valor = DecodificarReferencias(TextoDe(crudo));
    if (valor.isEmpty())
        return {};
    return valor.split(kSaltoLinea);
}

}  // namespace

std::optional<QStringView> ValorCrudo(QStringView linea, QStringView nombre)
{
    // The key is blank, name, equals sign and double quote: "Titulo" never
    // matches inside " TituloColumnas=". Searched for in place, without
    // building the key, since every attribute of every item line is looked up.
    for (qsizetype posicion = linea.indexOf(nombre, 1); posicion > 0;
         posicion = linea.indexOf(nombre, posicion + 1)) {
        const qsizetype igual = posicion + nombre.size();
        if (linea[posicion - 1] != u' ' || igual + 1 >= linea.size() || linea[igual] != u'='
            || linea[igual + 1] != u'"')
            continue;
        const qsizetype inicio = igual + 2;
        const qsizetype fin = linea.indexOf(u'"', inicio);
        if (fin < 0)
            return QStringView();
        return linea.sliced(inicio, fin - inicio);
    }
    return std::nullopt;
}

TLineaAtributos::TLineaAtributos(QStringView linea)
    : linea_(linea)
{
    // Every key ends in an equals sign and a double quote, so each double
    // quote right after an equals sign may open a value; its name runs back
    // to the last blank, and the value ends at the next double quote. Quotes
    // inside values are looked at too, as a search of the line would find a
    // key there.
    qsizetype blanco = -1;
    qsizetype abierta = -1;  // the key whose closing quote is still to come
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const char16_t c = linea[i].unicode();
        if (c == u' ') {
            blanco = i;
        } else if (c == u'"') {
            if (abierta >= 0)
                claves_[abierta].fin = i;
            abierta = -1;
            const qsizetype igual = i - 1;
            if (blanco >= 0 && igual > blanco + 1 && linea[igual] == u'=') {
                claves_.append({linea.sliced(blanco + 1, igual - blanco - 1), i + 1, -1});
                abierta = claves_.size() - 1;
            }
        }
    }

    // A table at most half full; a later occurrence of a name stays out of
    // it, so the first one is found.
    qsizetype tamanio = 16;
    while (tamanio < 2 * claves_.size())
        tamanio *= 2;
    tabla_.resize(tamanio);
    std::fill(tabla_.begin(), tabla_.end(), -1);
    for (qsizetype i = 0; i < claves_.size(); ++i) {
        qint32& casilla = tabla_[Buscar(claves_[i].nombre, HashNombre(claves_[i].nombre))];
        if (casilla < 0)
            casilla = static_cast<qint32>(i);
    }
}

qsizetype TLineaAtributos::Buscar(QStringView nombre, std::size_t hash) const
{
    const std::size_t mascara = static_cast<std::size_t>(tabla_.size()) - 1;
    for (std::size_t casilla = hash & mascara;; casilla = (casilla + 1) & mascara) {
        const qint32 indice = tabla_[static_cast<qsizetype>(casilla)];
        if (indice < 0 || claves_[indice].nombre == nombre)
            return static_cast<qsizetype>(casilla);
    }
}

std::optional<QStringView> TLineaAtributos::ValorCrudo(QStringView nombre) const
{
    std::size_t hash = 0;
    if (!HashNombreSimple(nombre, hash))
        return AtributosEDF::ValorCrudo(linea_, nombre);
    const qint32 indice = tabla_[Buscar(nombre, hash)];
    if (indice < 0)
        return std::nullopt;
    const TClave& clave = claves_[indice];
    if (clave.fin < 0)
        return QStringView();
    return linea_.sliced(clave.inicio, clave.fin - clave.inicio);
}

QString DecodificarReferencias(QStringView valor)
{
    if (!TieneReferencias(valor))
        return valor.toString();
    QString resultado;
    resultado.reserve(valor.size());
    qsizetype i = 0;
    while (i < valor.size()) {
        if (valor[i] == u'&' && i + 1 < valor.size() && valor[i + 1] == u'#') {
            qsizetype j = i + 2;
            unsigned byteBajo = 0;
            while (j < valor.size() && valor[j] >= u'0' && valor[j] <= u'9') {
                byteBajo = (byteBajo * 10 + (valor[j].unicode() - u'0')) & 0xFF;
                ++j;
            }
            if (j > i + 2 && j < valor.size() && valor[j] == u';') {
                // The code is a byte of the file's code page.
                resultado.append(Windows1252::Caracter(static_cast<uchar>(byteBajo)));
                i = j + 1;
                continue;
            }
        }
        resultado.append(valor[i++]);
    }
    return resultado;
}

QString CodificarReferencias(QStringView valor)
{
    QString resultado;
    resultado.reserve(valor.size());
    for (QChar c : valor) {
        switch (c.unicode()) {
        case 13: resultado.append(u"&#13;"); break;
        case 10: resultado.append(u"&#10;"); break;
        case 34: resultado.append(u"&#34;"); break;
        case 60: resultado.append(u"&#60;"); break;
        case 62: resultado.append(u"&#62;"); break;
        default: resultado.append(c);
        }
    }
    // A value ending in " Nombre=" would form, with its closing quote, the
    // key of another attribute, which the reader could then find first. Only
    // that last "=" is written as a reference, so every other value keeps
    // its bytes.
    if (resultado.endsWith(u'='))
        resultado.replace(resultado.size() - 1, 1, QStringLiteral("&#61;"));
    return resultado;
}

QString LeerTexto(QStringView linea, QStringView nombre)
{
    return TextoDe(ValorCrudo(linea, nombre));
}

int LeerEntero(QStringView linea, QStringView nombre)
{
    return EnteroDe(ValorCrudo(linea, nombre));
}

quint8 LeerEnteroCorto(QStringView linea, QStringView nombre)
{
    return static_cast<quint8>(LeerEntero(linea, nombre) & 0xFF);
}

bool LeerBooleano(QStringView linea, QStringView nombre, bool siFalta)
{
    return BooleanoDe(ValorCrudo(linea, nombre), siFalta);
}

QStringList LeerLista(QStringView linea, QStringView nombre)
{
    return ListaDe(ValorCrudo(linea, nombre));
}

QString LeerTexto(const TLineaAtributos& linea, QStringView nombre)
{
    return TextoDe(linea.ValorCrudo(nombre));
}

int LeerEntero(const TLineaAtributos& linea, QStringView nombre)
{
    return EnteroDe(linea.ValorCrudo(nombre));
}

quint8 LeerEnteroCorto(const TLineaAtributos& linea, QStringView nombre)
{
    return static_cast<quint8>(LeerEntero(linea, nombre) & 0xFF);
}

bool LeerBooleano(const TLineaAtributos& linea, QStringView nombre, bool siFalta)
{
    return BooleanoDe(linea.ValorCrudo(nombre), siFalta);
}

QStringList LeerLista(const TLineaAtributos& linea, QStringView nombre)
{
    return ListaDe(linea.ValorCrudo(nombre));
}

TEscritorAtributos& TEscritorAtributos::Texto(QStringView nombre, QStringView valor)
{
    Agregar(nombre, CodificarReferencias(valor));
    return *this;
}

TEscritorAtributos& TEscritorAtributos::Entero(QStringView nombre, int valor)
{
    Agregar(nombre, QString::number(valor));
    return *this;
}

TEscritorAtributos& TEscritorAtributos::Booleano(QStringView nombre, bool valor)
{
    Agregar(nombre, valor ? u"1" : u"0");
    return *this;
}

TEscritorAtributos& TEscritorAtributos::Lista(QStringView nombre, const QStringList& valores)
{
    return Texto(nombre, valores.join(kSaltoLinea));
}

void TEscritorAtributos::Agregar(QStringView nombre, QStringView valor)
{
    texto_.append(u' ').append(nombre).append(u"=\"").append(valor).append(u'"');
}

}  // namespace AtributosEDF
