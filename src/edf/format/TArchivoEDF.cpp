#include "TArchivoEDF.h"

#include "AtributosEDF.h"
#include "CursorEspera.h"
#include "ItemsEDF.h"
#include "ModoAnalisis.h"
#include "Windows1252.h"

#include "edfModeloMVP.h"
#include "atomic_file.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFile>
#include <QFileInfo>
#include <string_view>

namespace {

const QString kDeclaracion = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
const QString kFinPunto = QStringLiteral("</Punto>");

// Tells the user and ends the caller's operation without a further message.
[[noreturn]] void MostrarErrorYAbortar(const QString& mensaje)
{
    showMessage(mensaje, QStringLiteral("Error"), MessageIcon::Error);
    throw ESilentAbort();
}

EEDFError ErrorDePosicion(const QString& metodo)
{
    return EEDFError(QStringLiteral("El punto seleccionado no existe en la definición del formulario."), 0,
                     QStringLiteral("edfArchivo.TArchivoEDF.") + metodo);
}

bool TieneDeclaracion(const TLineasEDF& lineas)
{
    return !lineas.isEmpty() && lineas.first().toLower().contains(kDeclaracion);
}

// Restores a value of the document when the scope ends, also on failure.
class TRestaurarEntero {
public:
    TRestaurarEntero(int& variable, int valorTemporal) : variable_(variable), anterior_(variable)
    {
        variable_ = valorTemporal;
    }
    ~TRestaurarEntero() { variable_ = anterior_; }

private:
    int& variable_;
    int anterior_;
};

// Whether `linea` holds the tag `etiqueta` (which starts with '<') in any
// letter case. Only the places of '<' are compared: a case-blind search of
// every line, long item lines among them, cost more than all the rest of
// reading the definition.
// QByteArrayView's own search is slow for a scan of every line.
bool ContieneTexto(QByteArrayView linea, std::string_view texto)
{
    return std::string_view(linea.data(), static_cast<std::size_t>(linea.size())).find(texto) != std::string_view::npos;
}

bool ContieneEtiqueta(QByteArrayView linea, QByteArrayView etiqueta)
{
    const qsizetype largo = etiqueta.size();
    for (qsizetype i = linea.indexOf('<'); i >= 0 && i + largo <= linea.size(); i = linea.indexOf('<', i + 1)) {
        if (linea.sliced(i, largo).compare(etiqueta, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

QStringList TArchivoEDF::LineasDefinicionVacia()
{
    return {
        kDeclaracion,
        QStringLiteral("<Ficha Nombre=\"Sin título\" Resumen=\"Ficha sin título\" Titulo=\"ST\" Detalle=\"Ficha sin título\">"),
        QStringLiteral("<Punto Nombre=\"1\" Resumen=\"Punto 1\" Titulo=\"Punto 1\" Detalle=\"Punto Nro. 1\" Visible=\"1\">"),
        kFinPunto,
        QStringLiteral("</Ficha>"),
    };
}

std::shared_ptr<TPunto> TArchivoEDF::Puntos(int indice) const
{
    if (indice < 0 || indice >= CantidadPuntos())
        throw ErrorDePosicion(QStringLiteral("Puntos"));
    return puntos_[static_cast<std::size_t>(indice)];
}

QString TArchivoEDF::NombreArchivo() const
{
    return QFileInfo(archivo_).fileName();
}

void TArchivoEDF::Cargar()
{
    const QFileInfo info(archivo_);
    if (archivo_.isEmpty() || !info.exists() || info.isDir())
        MostrarErrorYAbortar(QStringLiteral("El archivo \"%1\" no existe.").arg(NombreArchivo()));
    // Only a regular file is read: a FIFO would block the reader and a
    // device could feed it without end.
    if (!info.isFile())
        MostrarErrorYAbortar(QStringLiteral("El archivo \"%1\" no es un archivo común.").arg(NombreArchivo()));
    const QString demasiadoGrande =
        QStringLiteral("El archivo \"%1\" es demasiado grande para ser una definición de formulario.")
            .arg(NombreArchivo());
    if (info.size() > kTamanioMaximoDefinicion)
        MostrarErrorYAbortar(demasiadoGrande);
    QFile archivo(archivo_);
    if (!archivo.open(QIODevice::ReadOnly))
        throw EEDFError(QStringLiteral("No se pudo leer el archivo \"%1\".").arg(NombreArchivo()), 0,
                        QStringLiteral("edfArchivo.TArchivoEDF.Cargar"));
    // Read in blocks up to the limit (a file that grew meanwhile is still
    // caught), without setting aside the limit's size for a small file.
    QByteArray contenido;
    contenido.reserve(info.size());
    while (contenido.size() <= kTamanioMaximoDefinicion) {
        const QByteArray bloque = archivo.read(1 << 16);
        if (bloque.isEmpty())
            break;
        contenido += bloque;
    }
    if (contenido.size() > kTamanioMaximoDefinicion)
        MostrarErrorYAbortar(demasiadoGrande);
    lineas_ = TLineasEDF::DeWindows1252(contenido);
    verificarFormato_ = true;
}

void TArchivoEDF::Analizar()
{
    if (TieneDeclaracion(lineas_)) {
        const QString lineaFicha = lineas_.value(1);
        ficha_.SetNombre(AtributosEDF::LeerTexto(lineaFicha, u"Nombre"));
        ficha_.SetResumen(AtributosEDF::LeerTexto(lineaFicha, u"Resumen"));
        ficha_.SetTitulo(AtributosEDF::LeerTexto(lineaFicha, u"Titulo"));
        ficha_.SetDetalle(AtributosEDF::LeerTexto(lineaFicha, u"Detalle"));
    } else if (verificarFormato_) {
        MostrarErrorYAbortar(QStringLiteral("Error de formato EDF. El archivo no es válido o está corrupto."));
    }
    verificarFormato_ = false;
    puntos_.clear();

    // Top-level points need "<Punto " exactly; the lines a point has parsed
    // (its sub-points' opening lines among them) are not looked at again.
    int siguiente = 0;
    for (int p = 0; p < lineas_.size(); ++p) {
        if (p >= siguiente && ContieneTexto(lineas_.Utf8(p), "<Punto "))
            siguiente = AnalizarPunto(p, nullptr) + 1;
    }
}

int TArchivoEDF::AnalizarPunto(int inicio, TPunto* padre)
{
    auto punto = std::make_shared<TPunto>();
    punto->SetArchivo(this);
    punto->SetInicio(inicio);
    const QString texto = lineas_[inicio];  // the attributes below look into it
    const AtributosEDF::TLineaAtributos linea(texto);
    punto->SetNombre(AtributosEDF::LeerTexto(linea, u"Nombre"));
    punto->SetResumen(AtributosEDF::LeerTexto(linea, u"Resumen"));
    punto->SetTitulo(AtributosEDF::LeerTexto(linea, u"Titulo"));
    punto->SetDetalle(AtributosEDF::LeerTexto(linea, u"Detalle"));
    punto->SetVisible(AtributosEDF::LeerBooleano(linea, u"Visible", false));
    punto->SetFondoEstatico(AtributosEDF::LeerBooleano(linea, u"FondoEstatico", false));
    punto->SetSiempreActivado(AtributosEDF::LeerBooleano(linea, u"SiempreActivado", false));
    punto->Modulos() = AtributosEDF::LeerLista(linea, u"Modulos");

    // Sub-points are recognised in any letter case. Points nest one level:
    // inside a sub-point a "<punto " line is only counted, so that its
    // closing line does not close the sub-point. Every line is looked at
    // once: after a sub-point the scan goes on past the sub-point's lines,
    // which keeps the analysis linear even when no point is ever closed.
    const int ultima = static_cast<int>(lineas_.size()) - 1;
    int fin = ultima;
    int profundidad = 1;
    for (int r = inicio + 1; r <= ultima; ++r) {
        const QByteArrayView actual = lineas_.Utf8(r);
        if (ContieneEtiqueta(actual, "<punto ")) {
            if (!padre) {
                r = AnalizarPunto(r, punto.get());  // the sub-point's closing line, or the last line
                continue;
            }
            ++profundidad;
        }
        if (ContieneEtiqueta(actual, "</punto>")) {
            if (profundidad == 1) {
                punto->SetLineas(r - inicio + 1);
                fin = r;
                break;
            }
            --profundidad;
        }
    }

    if (padre)
        padre->AnexarSubPunto(punto);
    else
        puntos_.push_back(punto);
    return fin;
}

TPunto& TArchivoEDF::PuntoSeleccionado() const
{
    if (puntoActual_ < 0 || puntoActual_ >= CantidadPuntos())
        throw ErrorDePosicion(QStringLiteral("PuntoActual"));
    return *puntos_[static_cast<std::size_t>(puntoActual_)];
}

TPunto& TArchivoEDF::DestinoSeleccionado() const
{
    TPunto& punto = PuntoSeleccionado();
    if (subPuntoActual_ == -1)
        return punto;
    if (subPuntoActual_ < 0 || subPuntoActual_ >= punto.CantidadSubPuntos())
        throw ErrorDePosicion(QStringLiteral("SubPuntoActual"));
    return *punto.SubPunto(subPuntoActual_);
}

std::vector<int> TArchivoEDF::PosicionesDeItems() const
{
    std::vector<int> posiciones;
    const int ultima = static_cast<int>(lineas_.size()) - 1;
    auto agregarRango = [&](int desde, int hasta) {
        for (int p = std::max(desde, 0); p <= std::min(hasta, ultima); ++p)
            posiciones.push_back(p);
    };
    auto bloque = [&](const TPunto& punto) {
        agregarRango(punto.Inicio() + 1, punto.Inicio() + punto.Lineas() - 1);
    };
    auto propios = [&](const TPunto& punto) {
        agregarRango(punto.Inicio() + 1, punto.SubPunto(0)->Inicio() - 1);
    };

    if (puntoActual_ == -1) {
        for (const auto& punto : puntos_) {
            if (!punto->Visible())
                continue;
            if (punto->CantidadSubPuntos() == 0) {
                bloque(*punto);
                continue;
            }
            propios(*punto);
            for (int s = 0; s < punto->CantidadSubPuntos(); ++s) {
                if (punto->SubPunto(s)->Visible())
                    bloque(*punto->SubPunto(s));
            }
        }
    } else if (subPuntoActual_ == -1) {
        const TPunto& punto = PuntoSeleccionado();
        if (ModoAnalisis && punto.CantidadSubPuntos() > 0)
            propios(punto);
        else
            bloque(punto);
    } else {
        bloque(DestinoSeleccionado());
    }
    return posiciones;
}

void TArchivoEDF::LeerPunto(const std::shared_ptr<IModeloMVP>& modelo)
{
    LineaErrorEDF = -1;
    TCursorEspera cursor;
    if (!modelo)
        throw EEDFError(QStringLiteral("No hay un modelo en el que leer el punto."), 0,
                        QStringLiteral("edfArchivo.TArchivoEDF.LeerPunto"));
    TBloqueCambios cambios(modelo->Sujeto());
    try {
        ItemsEDF::LeerItemsEnModelo(lineas_, PosicionesDeItems(), *modelo);
    } catch (...) {
        // The item error, if any, has been shown already; the partly read
        // group never reaches the model and nobody is notified.
        showMessage(QStringLiteral("El archivo %1 no pudo ser procesado correctamente. Es posible que esté "
                                   "corrompido o que su versión sea distinta a la de esta aplicación.")
                        .arg(NombreArchivo()),
                    QStringLiteral("Error"), MessageIcon::Error);
        throw ESilentAbort();
    }
    cambios.Terminar();
}

int TArchivoEDF::LineaError() const
{
    return LineaErrorEDF;
}

void TArchivoEDF::MostrarPunto(int punto, int subPunto)
{
    puntoActual_ = punto;
    subPuntoActual_ = subPunto;
    modificado_ = false;
    LeerPunto(modelo_);
}

void TArchivoEDF::LeerPuntoEn(IPresentadorModelo& presentador, int punto)
{
    TRestaurarEntero restaurar(puntoActual_, punto);
    Analizar();
    LeerPunto(presentador.Modelo());
}

void TArchivoEDF::GuardarPunto()
{
    // Item lines are written back only in analysis mode, the only mode in
    // which a point is read without the items of its sub-points.
    if (!ModoAnalisis)
        return;
    if (puntoActual_ == -1) {
        EscribirArchivo();
        return;
    }
    TPunto& destino = DestinoSeleccionado();
    if (!modelo_)
        throw EEDFError(QStringLiteral("No hay un modelo del que guardar el punto."), 0,
                        QStringLiteral("edfArchivo.TArchivoEDF.GuardarPunto"));

    const QStringList nuevas = ItemsEDF::LineasDeItems(*modelo_);
    const bool conSubPuntos = destino.CantidadSubPuntos() > 0;
    // A block whose closing line is missing has no item lines to replace.
    const int viejas = std::max(
        0, conSubPuntos ? destino.SubPunto(0)->Inicio() - destino.Inicio() - 1 : destino.Lineas() - 2);
    const int diferencia = static_cast<int>(nuevas.size()) - viejas;

    const int primera = destino.Inicio() + 1;
    lineas_.remove(primera, std::min<qsizetype>(viejas, std::max<qsizetype>(0, lineas_.size() - primera)));
    for (int i = 0; i < nuevas.size(); ++i)
        lineas_.insert(primera + i, nuevas[i]);

    if (!conSubPuntos) {
        destino.SetLineas(static_cast<int>(nuevas.size()) + 2);
    } else {
        destino.SetLineas(destino.Lineas() + diferencia);
        for (int s = 0; s < destino.CantidadSubPuntos(); ++s) {
            auto sub = destino.SubPunto(s);
            sub->SetInicio(sub->Inicio() + diferencia);
        }
    }

    if (!TieneDeclaracion(lineas_)) {
        lineas_.prepend(kDeclaracion);
        // Every line moved down by one; keep the positions true so that the
        // header rewrite that follows a save hits the right lines.
        DesplazarPuntos(1);
    }
}

void TArchivoEDF::DesplazarPuntos(int desplazamiento)
{
    for (const auto& punto : puntos_) {
        punto->SetInicio(punto->Inicio() + desplazamiento);
        for (int s = 0; s < punto->CantidadSubPuntos(); ++s) {
            auto sub = punto->SubPunto(s);
            sub->SetInicio(sub->Inicio() + desplazamiento);
        }
    }
}

void TArchivoEDF::EscribirArchivo() const
{
    QByteArray contenido;
    for (qsizetype i = 0; i < lineas_.size(); ++i) {
        contenido.append(Windows1252::Codificar(lineas_[i]));
        contenido.append("\r\n");
    }
    // Written aside and renamed, so a failure never leaves a half file.
    if (!AtomicFile::writeWhole(archivo_, contenido))
        throw EEDFError(QStringLiteral("No se pudo guardar el archivo \"%1\".").arg(NombreArchivo()), 0,
                        QStringLiteral("edfArchivo.TArchivoEDF.GuardarPunto"));
}

void TArchivoEDF::EscribirEncabezados()
{
    AtributosEDF::TEscritorAtributos ficha;
    ficha.Texto(u"Nombre", ficha_.Nombre())
        .Texto(u"Resumen", ficha_.Resumen())
        .Texto(u"Titulo", ficha_.Titulo())
        .Texto(u"Detalle", ficha_.Detalle());
    if (lineas_.size() > 1)
        lineas_.removeAt(1);
    lineas_.insert(std::min<qsizetype>(1, lineas_.size()), QStringLiteral("<Ficha") + ficha.Resultado() + u'>');

    if (puntoActual_ != -1) {
        EscribirLineaPunto(DestinoSeleccionado());
        return;
    }
    // From the last point to the first, so that the two lines inserted for
    // a new point do not move the points still to be rewritten.
    for (auto it = puntos_.rbegin(); it != puntos_.rend(); ++it) {
        TPunto& punto = **it;
        EscribirLineaPunto(punto);
        for (int s = punto.CantidadSubPuntos() - 1; s >= 0; --s)
            EscribirLineaPunto(*punto.SubPunto(s));
    }
}

void TArchivoEDF::EscribirLineaPunto(TPunto& punto)
{
    const int inicio = punto.Inicio();
    if (inicio < 0 || inicio > lineas_.size() || (!punto.EsNuevo() && inicio == lineas_.size()))
        throw ErrorDePosicion(QStringLiteral("EscribirEncabezados"));
    // A point added in design mode has no lines yet: it gets its closing
    // line here. Any other point has its own line at Inicio, whatever its
    // letter case or indentation, and that line is replaced.
    if (punto.EsNuevo()) {
        lineas_.insert(inicio, kFinPunto);
        punto.SetLineas(2);
    } else {
        lineas_.removeAt(inicio);
    }
    AtributosEDF::TEscritorAtributos atributos;
    atributos.Texto(u"Nombre", punto.Nombre())
        .Texto(u"Resumen", punto.Resumen())
        .Texto(u"Titulo", punto.Titulo())
        .Texto(u"Detalle", punto.Detalle())
        .Booleano(u"FondoEstatico", punto.FondoEstatico())
        .Booleano(u"Visible", punto.Visible())
        .Booleano(u"SiempreActivado", punto.SiempreActivado());
    lineas_.insert(inicio, QStringLiteral("<Punto") + atributos.Resultado() + u'>');
}

void TArchivoEDF::AgregarPunto(std::shared_ptr<TPunto> nuevo)
{
    nuevo->SetArchivo(this);
    nuevo->SetInicio(static_cast<int>(lineas_.size()) - 1);
    nuevo->SetLineas(1);
    puntos_.push_back(nuevo);
    TRestaurarEntero todos(puntoActual_, -1);
    EscribirEncabezados();
}

void TArchivoEDF::InsertarPunto(const std::shared_ptr<TPunto>& antes, std::shared_ptr<TPunto> nuevo)
{
    const auto posicion = std::find(puntos_.begin(), puntos_.end(), antes);
    if (posicion == puntos_.end())
        throw ErrorDePosicion(QStringLiteral("InsertarPunto"));
    nuevo->SetArchivo(this);
    nuevo->SetInicio(antes->Inicio());
    nuevo->SetLineas(1);
    puntos_.insert(posicion, nuevo);
    EscribirEncabezados();
}

void TArchivoEDF::Guardar()
{
    GuardarPunto();
    EscribirEncabezados();
    modificado_ = false;
}

void TArchivoEDF::GuardarTodo()
{
    TRestaurarEntero todos(puntoActual_, -1);
    GuardarPunto();
    EscribirEncabezados();
    modificado_ = false;
}
