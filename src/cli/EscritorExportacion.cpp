#include "EscritorExportacion.h"

#include "atomic_file.h"
#include "errors.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr qsizetype kBloque = 256 * 1024;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool utf8Valido(std::string_view texto)
{
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* const fin = p + texto.size();
    while (p < fin) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int resto = 0;
        unsigned minimo = 0;
        unsigned punto = 0;
        if ((c & 0xE0) == 0xC0) {
            resto = 1, minimo = 0x80, punto = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            resto = 2, minimo = 0x800, punto = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            resto = 3, minimo = 0x10000, punto = c & 0x07;
        } else {
            return false;
        }
        if (fin - p <= resto)
            return false;
        for (int i = 1; i <= resto; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            punto = (punto << 6) | (p[i] & 0x3F);
        }
        if (punto < minimo || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF))
            return false;
        p += resto + 1;
    }
    return true;
}

// The text as the program reads it: bytes that are not UTF-8 become U+FFFD,
// as QString::fromUtf8 makes them.
std::string_view textoLegible(std::string_view texto, QByteArray& reparado)
{
    if (utf8Valido(texto))
        return texto;
    reparado = QString::fromUtf8(texto.data(), qsizetype(texto.size())).toUtf8();
    return {reparado.constData(), std::size_t(reparado.size())};
}

// ---------------------------------------------------------------- JSON

void escaparJson(std::string_view texto, QByteArray& salida)
{
    static const char* const hex = "0123456789abcdef";
    QByteArray reparado;
    const std::string_view legible = textoLegible(texto, reparado);
    const char* desde = legible.data();
    const char* const fin = desde + legible.size();
    for (const char* p = desde; p < fin; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        salida.append(desde, p - desde);
        desde = p + 1;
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
    salida.append(desde, fin - desde);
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
        separar(primeraSeccion_);
        buffer_ += "    \"";
        escaparJson(nombre.toUtf8().toStdString(), buffer_);
        buffer_ += "\": {\n";
        primeraLista_ = true;
    }

    void iniciarLista(const QString& nombre, const QStringList& columnas) override
    {
        separar(primeraLista_);
        buffer_ += "        \"";
        escaparJson(nombre.toUtf8().toStdString(), buffer_);
        buffer_ += "\": [\n";
        // A row object lists its keys in order; the last of equal keys wins.
        orden_.resize(std::size_t(columnas.size()));
        std::iota(orden_.begin(), orden_.end(), 0);
        std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) { return columnas[a] < columnas[b]; });
        std::vector<int> unicas;
        for (std::size_t i = 0; i < orden_.size(); ++i) {
            if (i + 1 < orden_.size() && columnas[orden_[i]] == columnas[orden_[i + 1]])
                continue;
            unicas.push_back(orden_[i]);
        }
        orden_ = std::move(unicas);
        claves_.clear();
        for (int columna : orden_) {
            QByteArray clave = "                \"";
            escaparJson(columnas[columna].toUtf8().toStdString(), clave);
            clave += "\": ";
            claves_.push_back(std::move(clave));
        }
        primeraFila_ = true;
    }

    void escribirFila(const std::vector<TValorExportado>& valores) override
    {
        buffer_ += primeraFila_ ? "            {\n" : ",\n            {\n";
        primeraFila_ = false;
        for (std::size_t i = 0; i < orden_.size(); ++i) {
            if (i > 0)
                buffer_ += ",\n";
            buffer_ += claves_[i];
            escribirValor(valores[std::size_t(orden_[i])]);
        }
        if (!orden_.empty())
            buffer_ += '\n';
        buffer_ += "            }";
        vaciarSiLleno();
    }

    void terminarLista() override
    {
        buffer_ += primeraFila_ ? "        ]" : "\n        ]";
    }

    void terminarSeccion() override
    {
        buffer_ += primeraLista_ ? "    }" : "\n    }";
    }

    void terminar() override
    {
        buffer_ += primeraSeccion_ ? "}\n" : "\n}\n";
        destino_(buffer_);
        buffer_.clear();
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
        case TValorExportado::Entero: buffer_ += QByteArray::number(valor.entero); break;
        case TValorExportado::Real:
            buffer_ += std::isfinite(valor.real) ? QByteArray::number(valor.real, 'g', QLocale::FloatingPointShortest)
                                                 : QByteArray("null");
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
        if (buffer_.size() < kBloque)
            return;
        destino_(buffer_);
        buffer_.clear();
    }

    std::function<void(const QByteArray&)> destino_;
    QByteArray buffer_;
    bool primeraSeccion_ = true;
    bool primeraLista_ = true;
    bool primeraFila_ = true;
    std::vector<int> orden_;
    std::vector<QByteArray> claves_;
};

// ---------------------------------------------------------------- CSV

void campoCsv(const TValorExportado& valor, QByteArray& salida)
{
    switch (valor.clase) {
    case TValorExportado::Nulo: return;
    case TValorExportado::Logico: salida += valor.entero ? "true" : "false"; return;
    case TValorExportado::Entero: salida += QByteArray::number(valor.entero); return;
    case TValorExportado::Real: salida += QString::number(valor.real, 'g', QLocale::FloatingPointShortest).toUtf8(); return;
    case TValorExportado::Texto: break;
    }
    QByteArray reparado;
    const std::string_view texto = textoLegible(valor.texto, reparado);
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
        ruta_ = QDir(carpeta_).filePath(nombre + QStringLiteral(".csv"));
        archivo_ = std::make_unique<AtomicFile>(ruta_);
        if (!archivo_->open())
            fallar();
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
        if (!archivo_->commit())
            fallar();
        archivo_.reset();
    }

private:
    void vaciar()
    {
        if (!archivo_->write(buffer_))
            fallar();
        buffer_.clear();
    }

    [[noreturn]] void fallar()
    {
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
