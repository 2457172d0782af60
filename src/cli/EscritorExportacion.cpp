/*
 * Streams exported lists out either as one JSON document or as one CSV file per list, holding at
 * most about one block of output in memory. Both writers take the same calls in the same nesting:
 * a section opens, each list opens with its column names, rows follow, each level closes, and
 * terminar ends the output. Texts are first checked as strict UTF-8; text that fails is rewritten
 * the way Qt decodes it, with U+FFFD for bad bytes, before it is escaped or quoted. The JSON
 * writer uses first-item flags to place commas and works out each list's keys once; the CSV writer
 * opens an atomic file per list and commits it when the list ends.
 */
#include "EscritorExportacion.h"

#include "atomic_file.h"
#include "errors.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <cmath>
#include <numeric>

namespace {

// Output is handed on or written once the buffer reaches this size; the JSON buffer reserves 4096
// bytes more so a row that crosses it usually fits without growing.
constexpr qsizetype kBloque = 256 * 1024;

// The length of the strict UTF-8 sequence that starts at `p` with a byte
// past ASCII (no overlong forms, no surrogates, nothing past U+10FFFF), or 0
// when the bytes there are not one.
int largoSecuencia(const unsigned char* p, const unsigned char* fin)
{
    const unsigned char c = *p;
    int resto = 0;
    unsigned minimo = 0;
    unsigned punto = 0;
    // The lead byte sets the length: 110xxxxx opens two bytes, 1110xxxx three, 11110xxx four; a
    // stray continuation byte or 0xF8 and above falls to the last branch and is refused.
    if ((c & 0xE0) == 0xC0) {
        resto = 1, minimo = 0x80, punto = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        resto = 2, minimo = 0x800, punto = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        resto = 3, minimo = 0x10000, punto = c & 0x07;
    } else {
        return 0;
    }
    // All `resto` continuation bytes must lie before `fin`: a three-byte lead with only two bytes
    // left fails here.
    if (fin - p <= resto)
        return 0;
    for (int i = 1; i <= resto; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Example: E2 82 AC gives 0x2 from the lead, then 0x82, then 0x20AC, which is at least
        // 0x800, so the length is 3.
        punto = (punto << 6) | (p[i] & 0x3F);
    }
    // An overlong form such as C0 80 decodes to 0, below the minimum 0x80, and is refused.
    if (punto < minimo || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF))
        return 0;
    return resto + 1;
}

// Empty text is valid; the first bad sequence ends the walk with false.
bool utf8Valido(std::string_view texto)
{
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* const fin = p + texto.size();
    while (p < fin) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int largo = largoSecuencia(p, fin);
        if (largo == 0)
            return false;
        p += largo;
    }
    return true;
}

// The text as the program reads it: bytes that are not UTF-8 become U+FFFD,
// as QString::fromUtf8 makes them.
std::string_view textoLegible(std::string_view texto, QByteArray& reparado)
{
    // Valid text comes back as the same view with no copy; only bad text is decoded and encoded
    // again into `reparado`, which must outlive the returned view.
    if (utf8Valido(texto))
        return texto;
    reparado = QString::fromUtf8(texto.data(), qsizetype(texto.size())).toUtf8();
    return {reparado.constData(), std::size_t(reparado.size())};
}

// ---------------------------------------------------------------- JSON

// Bytes a JSON string cannot hold as they are: control characters, the
// quote and the backslash.
struct TablaEscape {
    bool escapar[256] = {};
    constexpr TablaEscape()
    {
        for (int c = 0; c < 0x20; ++c)
            escapar[c] = true;
        // Bytes from 0x80 up never reach this table: escaparUtf8 sends them to the UTF-8 check
        // first.
        escapar[int('"')] = escapar[int('\\')] = true;
    }
};
constexpr TablaEscape kEscape;

// True when none of the eight bytes needs a look of its own: all ASCII,
// none a control character, a quote or a backslash.
bool ochoComunes(std::uint64_t ocho)
{
    constexpr std::uint64_t unos = 0x0101010101010101ULL;
    constexpr std::uint64_t altos = 0x8080808080808080ULL;
    const auto hayCero = [](std::uint64_t x) { return (x - unos) & ~x & altos; };
    // Four tests folded into one: a byte with its high bit set, a byte below 0x20 (subtracting
    // 0x20 borrows into that byte's high bit), and a byte equal to the quote or the backslash (the
    // XOR makes it zero, which hayCero finds). Any flagged bit sends the loop to look at the bytes
    // one at a time.
    return ((ocho & altos) | ((ocho - unos * 0x20) & ~ocho & altos) | hayCero(ocho ^ (unos * '"')) |
            hayCero(ocho ^ (unos * '\\'))) == 0;
}

// Appends the text escaped; false (with part of it appended) when it is not
// strict UTF-8.
bool escaparUtf8(std::string_view texto, std::string& salida)
{
    static const char* const hex = "0123456789abcdef";
    const auto* desde = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* const fin = desde + texto.size();
    const auto* p = desde;
    while (p < fin) {
        std::uint64_t ocho = 0;
        // Plain bytes are only skipped here; they are copied later in one append, from `desde` up
        // to the next byte that needs escaping.
        if (fin - p >= 8) {
            std::memcpy(&ocho, p, 8);
            if (ochoComunes(ocho)) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c >= 0x80) {
            const int largo = largoSecuencia(p, fin);
            // The runs already appended stay in `salida`; escaparJson cuts them off before trying
            // again.
            if (largo == 0)
                return false;
            p += largo;
            continue;
        }
        if (!kEscape.escapar[c]) {
            ++p;
            continue;
        }
        // The plain run before this byte is copied, then `desde` moves past the byte its escape
        // replaces.
        salida.append(reinterpret_cast<const char*>(desde), std::size_t(p - desde));
        desde = ++p;
        switch (c) {
        case '"': salida += "\\\""; break;
        case '\\': salida += "\\\\"; break;
        case '\b': salida += "\\b"; break;
        case '\f': salida += "\\f"; break;
        case '\n': salida += "\\n"; break;
        case '\r': salida += "\\r"; break;
        case '\t': salida += "\\t"; break;
        default:
            salida += "\\u00";
            salida += hex[c >> 4];
            salida += hex[c & 0xF];
        }
    }
    // The last plain run, or the whole text when nothing needed escaping.
    salida.append(reinterpret_cast<const char*>(desde), std::size_t(fin - desde));
    return true;
}

// The text as a JSON string's content: as the program reads it (see
// textoLegible), then escaped.
void escaparJson(std::string_view texto, std::string& salida)
{
    const std::size_t antes = salida.size();
    if (escaparUtf8(texto, salida))
        return;
    // The output is cut back to where it stood, so a failed first pass leaves nothing behind
    // before the repaired text is escaped.
    salida.resize(antes);
    QByteArray reparado;
    escaparUtf8(textoLegible(texto, reparado), salida);
}

std::string utf8De(const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

class TEscritorJson : public TEscritorExportacion {
public:
    explicit TEscritorJson(std::function<void(const QByteArray&)> destino) : destino_(std::move(destino))
    {
        buffer_.reserve(kBloque + 4096);
        buffer_ += "{\n";
    }

    void iniciarSeccion(const QString& nombre) override
    {
        // The comma goes before every section but the first; resetting primeraLista_ keeps the
        // first list of the new section from getting one.
        separar(primeraSeccion_);
        buffer_ += "    \"";
        escaparJson(utf8De(nombre), buffer_);
        buffer_ += "\": {\n";
        primeraLista_ = true;
    }

    void iniciarLista(const QString& nombre, const QStringList& columnas) override
    {
        separar(primeraLista_);
        buffer_ += "        \"";
        escaparJson(utf8De(nombre), buffer_);
        buffer_ += "\": [\n";
        // A row object lists its keys in order; the last of equal keys wins.
        orden_.resize(std::size_t(columnas.size()));
        std::iota(orden_.begin(), orden_.end(), 0);
        // Example: columns b, a, b give orden_ 0, 1, 2, sorted stably as 1 (a), 0 (b), 2 (b); a
        // key followed by an equal one is dropped, leaving 1 and 2, so "b" takes the value at
        // index 2.
        std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) { return columnas[a] < columnas[b]; });
        std::vector<int> unicas;
        for (std::size_t i = 0; i < orden_.size(); ++i) {
            if (i + 1 < orden_.size() && columnas[orden_[i]] == columnas[orden_[i + 1]])
                continue;
            unicas.push_back(orden_[i]);
        }
        orden_ = std::move(unicas);
        // Each key with what goes before it: the first after the row's
        // opening, the others after the previous value.
        claves_.clear();
        for (std::size_t i = 0; i < orden_.size(); ++i) {
            std::string clave = i == 0 ? "\n                \"" : ",\n                \"";
            // The keys are escaped once per list instead of once per row.
            escaparJson(utf8De(columnas[orden_[i]]), clave);
            clave += "\": ";
            claves_.push_back(std::move(clave));
        }
        primeraFila_ = true;
    }

    void escribirFila(const std::vector<TValorExportado>& valores) override
    {
        // `valores` is indexed by column position, so it needs at least one value per column given
        // to iniciarLista.
        buffer_ += primeraFila_ ? std::string_view("            {") : std::string_view(",\n            {");
        primeraFila_ = false;
        for (std::size_t i = 0; i < orden_.size(); ++i) {
            buffer_ += claves_[i];
            escribirValor(valores[std::size_t(orden_[i])]);
        }
        buffer_ += "\n            }";
        vaciarSiLleno();
    }

    void terminarLista() override
    {
        // A list with no rows closes right after its opening line; any other closes on a line of
        // its own after the last row.
        buffer_ += primeraFila_ ? "        ]" : "\n        ]";
    }

    void terminarSeccion() override
    {
        buffer_ += primeraLista_ ? "    }" : "\n    }";
    }

    void terminar() override
    {
        buffer_ += primeraSeccion_ ? "}\n" : "\n}\n";
        // The rest of the document goes out whatever its size.
        vaciar();
    }

private:
    void separar(bool& primero)
    {
        if (!primero)
            buffer_ += ",\n";
        primero = false;
    }

    void escribirValor(const TValorExportado& valor)
    {
        switch (valor.clase) {
        case TValorExportado::Nulo: buffer_ += "null"; break;
        case TValorExportado::Logico: buffer_ += valor.entero ? "true" : "false"; break;
        case TValorExportado::Entero: {
            char cifras[24];
            // 24 characters hold any 64-bit integer with its sign.
            const auto fin = std::to_chars(cifras, cifras + sizeof cifras, valor.entero).ptr;
            buffer_.append(cifras, std::size_t(fin - cifras));
            break;
        }
        case TValorExportado::Real:
            // NaN and the infinities have no JSON form and are written as null; other numbers get
            // the fewest digits that read back as the same double.
            buffer_ += std::isfinite(valor.real)
                           ? QByteArray::number(valor.real, 'g', QLocale::FloatingPointShortest).toStdString()
                           : std::string("null");
            break;
        case TValorExportado::Texto:
            buffer_ += '"';
            escaparJson(valor.texto, buffer_);
            buffer_ += '"';
            break;
        }
    }

    void vaciarSiLleno()
    {
        if (buffer_.size() >= std::size_t(kBloque))
            vaciar();
    }

    // The block goes out without a copy; the buffer keeps its room.
    void vaciar()
    {
        // The block only borrows the buffer's bytes: `destino` must use or copy them before it
        // returns, since the buffer is cleared and filled again right after.
        destino_(QByteArray::fromRawData(buffer_.data(), qsizetype(buffer_.size())));
        buffer_.clear();
    }

    std::function<void(const QByteArray&)> destino_;
    std::string buffer_;
    bool primeraSeccion_ = true;
    bool primeraLista_ = true;
    bool primeraFila_ = true;
    std::vector<int> orden_;
    std::vector<std::string> claves_;
};

// ---------------------------------------------------------------- CSV

void campoCsv(const TValorExportado& valor, QByteArray& salida)
{
    // A null value is an empty field; a real gets the fewest digits that read back as the same
    // double.
    switch (valor.clase) {
    case TValorExportado::Nulo: return;
    case TValorExportado::Logico: salida += valor.entero ? "true" : "false"; return;
    case TValorExportado::Entero: salida += QByteArray::number(valor.entero); return;
    case TValorExportado::Real: salida += QString::number(valor.real, 'g', QLocale::FloatingPointShortest).toUtf8(); return;
    case TValorExportado::Texto: break;
    }
    QByteArray reparado;
    const std::string_view texto = textoLegible(valor.texto, reparado);
    // A text is quoted only when it holds a comma, a quote, CR or LF; inside quotes each quote is
    // doubled, so a"b becomes "a""b".
    if (texto.find_first_of(",\"\n\r") == std::string_view::npos) {
        salida.append(texto.data(), qsizetype(texto.size()));
        return;
    }
    salida += '"';
    for (const char c : texto) {
        if (c == '"')
            salida += '"';
        salida += c;
    }
    salida += '"';
}

class TEscritorCsv : public TEscritorExportacion {
public:
    explicit TEscritorCsv(QString carpeta) : carpeta_(std::move(carpeta)) {}

    void iniciarSeccion(const QString&) override {}
    void terminarSeccion() override {}
    void terminar() override {}

    void iniciarLista(const QString& nombre, const QStringList& columnas) override
    {
        // The file is named after the list alone, in the one folder given to the writer.
        ruta_ = QDir(carpeta_).filePath(nombre + QStringLiteral(".csv"));
        archivo_ = std::make_unique<AtomicFile>(ruta_);
        if (!archivo_->open())
            fallar();
        // Column names go into the header as they are, joined by commas with no quoting.
        buffer_ = columnas.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }

    void escribirFila(const std::vector<TValorExportado>& valores) override
    {
        for (std::size_t i = 0; i < valores.size(); ++i) {
            if (i > 0)
                buffer_ += ',';
            campoCsv(valores[i], buffer_);
        }
        buffer_ += "\r\n";
        if (buffer_.size() >= kBloque)
            vaciar();
    }

    void terminarLista() override
    {
        vaciar();
        // Committing is what puts the whole file in place; a failure throws EError with the path
        // and the file's error text.
        if (!archivo_->commit())
            fallar();
        archivo_.reset();
    }

private:
    void vaciar()
    {
        if (!archivo_->write(buffer_))
            fallar();
        buffer_.resize(0);  // keeps its room
    }

    [[noreturn]] void fallar()
    {
        // The message names the current list's file and the error that AtomicFile reports for it.
        throw EError(QStringLiteral("No se pudo escribir %1: %2").arg(ruta_, archivo_->errorString()));
    }

    QString carpeta_;
    QString ruta_;
    std::unique_ptr<AtomicFile> archivo_;
    QByteArray buffer_;
};

}  // namespace

std::unique_ptr<TEscritorExportacion> EscritorJson(std::function<void(const QByteArray&)> destino)
{
    return std::make_unique<TEscritorJson>(std::move(destino));
}

std::unique_ptr<TEscritorExportacion> EscritorCsv(const QString& carpeta)
{
    return std::make_unique<TEscritorCsv>(carpeta);
}
