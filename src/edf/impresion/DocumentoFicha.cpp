/*
 * Builds the printable record of a form as a QTextDocument. ConstruirFichaImpresa takes the main
 * view's items, asks EventosDesactivados which ones the data disables, and feeds each visible
 * point and sub-point, in order, to one TConstructorHtml. The builder appends HTML to one string.
 * It keeps the pending plain title and the open answer table across items, so consecutive answers
 * share a table until a heading, a paragraph or a list closes it. The text-based overload parses
 * the definition first and throws on any read error.
 */
#include "DocumentoFicha.h"

#include "DatosImpresion.h"
#include "DependenciasImpresion.h"
#include "edfModelo.h"
#include "errors.h"

#include <QFont>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The teacher's row: the name in the page header.
const QString kFuenteDocente = QStringLiteral("ndsDocentes");

// The classes texto, vacio and pregunta are the ones the builder puts on memo paragraphs,
// empty-list notes and question cells.
const QString kEstilo = QStringLiteral(
    "h1 { font-size: 15pt; margin-top: 14px; margin-bottom: 6px; }"
    "h2 { font-size: 12.5pt; margin-top: 12px; margin-bottom: 4px; }"
    "h3 { font-size: 10.5pt; margin-top: 8px; margin-bottom: 3px; }"
    "p { margin-top: 2px; margin-bottom: 2px; }"
    "p.texto { margin-left: 12px; }"
    "p.vacio { color: #666666; font-style: italic; margin-left: 12px; }"
    "td.pregunta { color: #333333; }"
    "th { background-color: #e6e6e6; font-weight: bold; text-align: left; }");

// The text is escaped before the breaks are inserted, so the added <br/> stays markup.
QString Escapar(const QString& texto)
{
    // Line breaks of memos stay line breaks.
    QString html = texto.toHtmlEscaped();
    // CR LF becomes LF first, so a Windows line break gives one <br/> and leaves no stray CR.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return html;
}

// Gives null when the item is not of type I, so a call doubles as a type test.
template <class I>
I* Como(const PItem& item)
{
    return dynamic_cast<I*>(item.get());
}

bool EsMemo(const TItemPuntoComponente& item)
{
    // A text box of 31 pixels or more is shown with several lines.
    return dynamic_cast<const THojaCuadro*>(&item) && item.Alto() >= 31;
}

// The kind of total a grid's column asks for, by its first three letters.
QString TextoTotal(const QString& tipo, const std::vector<double>& valores)
{
    // Only the first three letters matter, in any case, so "Sum", "summary" and "SUM" all add.
    // "cou" counts the numeric values collected and prints "0" for none. Any other type gives no
    // text, and neither does an empty list.
    const QString clase = tipo.left(3).toLower();
    if (clase == u"cou")
        return QString::number(valores.size());
    if (valores.empty())
        return {};
    double resultado = 0;
    if (clase == u"sum" || clase == u"ave") {
        for (double v : valores)
            resultado += v;
        if (clase == u"ave")
            resultado /= static_cast<double>(valores.size());
    } else if (clase == u"min") {
        resultado = *std::min_element(valores.begin(), valores.end());
    } else if (clase == u"max") {
        resultado = *std::max_element(valores.begin(), valores.end());
    } else {
        return {};
    }
    return TextoDeValor(QVariant(resultado));
}

// Writes the HTML of the points, one block (point or sub-point) at a time.
class TConstructorHtml {
public:
    // Holds references only, so the data and the disabled set must outlive the builder.
    TConstructorHtml(const TDatosImpresion& datos, const QSet<int>& desactivados)
        : datos_(datos), desactivados_(desactivados)
    {
    }

    // Resets the per-block state but keeps appending to the same HTML, so the blocks follow one
    // another in the document.
    void Bloque(const QString& nombre, const QString& titulo, int nivel, const std::vector<PItem>& items)
    {
        nivel_ = nivel;
        tituloPendiente_ = true;
        primerEncabezado_ = true;
        for (const PItem& item : items) {
            // Clears a pending plain title when its answer is disabled, so the title is not
            // printed on its own later.
            if (Desactivado(item))
                pregunta_.clear();  // the title of a disabled answer goes with it
            if (!Impreso(item))
                continue;
            // The block's heading is written before its first printed item. When that item is a
            // bold title, the title itself becomes the heading, at the block's level, because
            // primerEncabezado_ is still true.
            if (tituloPendiente_ && !EsTituloNegrita(item))
                Encabezado(nombre + QStringLiteral(". ") + titulo, nivel_);
            tituloPendiente_ = false;
            Item(item);
        }
        // A block with no printed items still gets its heading.
        if (tituloPendiente_)
            Encabezado(nombre + QStringLiteral(". ") + titulo, nivel_);
        // Flushes a title left without an answer and closes the answer table before the next
        // block.
        SoltarPregunta();
        CerrarRespuestas();
    }

    void Parrafo(const QString& html) { html_ += html; }
    const QString& Html() const { return html_; }

private:
    // Only items with sheet properties have an EventoID, so other items are never disabled.
    bool Desactivado(const PItem& item) const
    {
        auto* hoja = Como<IItemPuntoHojaPropiedades>(item);
        return hoja && desactivados_.contains(hoja->EventoID());
    }

    bool Impreso(const PItem& item) const
    {
        if (Desactivado(item))
            return false;
        // Buttons, separators, frames and navigators have nothing to print.
        return !Como<TBoton>(item) && !Como<TSeparador>(item) && !Como<THojaContenedora>(item) &&
               !Como<TNavegadorABM>(item);
    }

    static bool EsTituloNegrita(const PItem& item)
    {
        auto* titulo = Como<THojaTitulo>(item);
        return titulo && titulo->Negrita();
    }

    // The order of the tests decides the layout. Titles come first, then component grids, data
    // grids and titled composites. Anything else is a plain answer that takes the pending title as
    // its question.
    void Item(const PItem& item)
    {
        if (auto* titulo = Como<THojaTitulo>(item)) {
            if (titulo->Negrita()) {
                // The first title of a block is the block's; later ones head
                // a part of it.
                SoltarPregunta();
                // After the first heading of a block, bold titles are always h3, whatever the
                // block's level.
                Encabezado(titulo->Titulo(), primerEncabezado_ ? nivel_ : 3);
            } else {
                SoltarPregunta();
                // A plain title waits as the question for the next answer. SoltarPregunta prints
                // it alone if another title or a table comes first.
                pregunta_ = titulo->Titulo();
            }
            return;
        }
        if (Como<TGrillaComponentes>(item)) {
            SoltarPregunta();
            TablaComponentes(*Como<TGrillaComponentes>(item));
            return;
        }
        if (auto* grilla = Como<IHojaGrillaPropiedades>(item)) {
            SoltarPregunta();
            Lista(*grilla, Como<IItemPuntoHojaPropiedades>(item)->Tabla());
            return;
        }
        // In a composite, a title child gives the question and the first non-title child is the
        // answer. Further children are ignored, and a composite without a control prints nothing.
        if (auto* compuesto = Como<TTituloCompuesto>(item)) {
            // A title with its control beside it: one question.
            SoltarPregunta();
            QString pregunta;
            PItem control;
            for (const PItem& hijo : compuesto->Hijos()) {
                if (auto* t = Como<THojaTitulo>(hijo))
                    pregunta = t->Titulo();
                else if (!control)
                    control = hijo;
            }
            if (control)
                Respuesta(pregunta, Respuestas(*control), EsMemo(*control));
            return;
        }
        // The pending title is taken and cleared, so it is used for one answer only.
        QString pregunta = pregunta_;
        pregunta_.clear();
        if (pregunta.isEmpty()) {
            // A control without a title of its own says what it holds when
            // its description is a real one.
            auto* hoja = Como<IItemPuntoHojaPropiedades>(item);
            // A description that is empty, or that only repeats the table name, is not used as a
            // question.
            if (hoja && hoja->Descripcion() != hoja->Tabla() && !hoja->Descripcion().isEmpty()) {
                pregunta = hoja->Descripcion();
                // For example, a description "edad" is printed as the question "Edad:".
                pregunta[0] = pregunta[0].toUpper();
                pregunta += QLatin1Char(':');
            }
        }
        Respuesta(pregunta, Respuestas(*item), EsMemo(*item));
    }

    // The answer a control shows for the stored value.
    QString Respuestas(TItemPuntoComponente& item) const
    {
        // An item without sheet properties prints an empty answer.
        auto* hoja = item.PropiedadesHoja();
        if (!hoja)
            return {};
        const QVariant valor = datos_.Valor(hoja->Tabla(), hoja->Campo());
        // An option group prints the item text at the position of the matching value. A value
        // without a match prints as itself, and a null value prints empty.
        if (auto* opciones = dynamic_cast<THojaListaOpciones*>(&item)) {
            if (valor.isNull())
                return {};
            const QString texto = valor.typeId() == QMetaType::Bool ? (valor.toBool() ? "True" : "False")
                                                                    : valor.toString();
            const QStringList valores = opciones->Valores().Textos();
            const QStringList textos = opciones->Items().Textos();
            for (int i = 0; i < valores.size() && i < textos.size(); ++i) {
                if (valores[i].compare(texto, Qt::CaseInsensitive) == 0)
                    return textos[i];
            }
            return TextoDeValor(valor);
        }
        // The stored value is the key: the row of the lookup table whose key field equals it gives
        // the field that is printed.
        if (auto* lookup = dynamic_cast<THojaListaDesplegableLookup*>(&item))
            return TextoDeValor(datos_.Buscar(lookup->TablaLookup(), lookup->CampoClave(), valor,
                                              lookup->CampoLookup()));
        if (auto* casilla = dynamic_cast<THojaCasillaVerificacion*>(&item)) {
            // An unbound check box prints its design-time state, and a bound one prints the stored
            // flag.
            const bool marcada = hoja->Tabla().isEmpty() ? casilla->Marcado() : valor.toBool();
            return marcada ? QStringLiteral("Sí") : QStringLiteral("No");
        }
        return TextoDeValor(valor);
    }

    // Closes any open answer table first, because a heading cannot go inside it. It also marks
    // that the block's first heading has been written.
    void Encabezado(const QString& texto, int nivel)
    {
        CerrarRespuestas();
        html_ += QStringLiteral("<h%1>%2</h%1>").arg(nivel).arg(Escapar(texto));
        primerEncabezado_ = false;
    }

    // A title that no answer followed is a text of its own.
    void SoltarPregunta()
    {
        if (pregunta_.isEmpty())
            return;
        CerrarRespuestas();
        html_ += QStringLiteral("<p>%1</p>").arg(Escapar(pregunta_));
        pregunta_.clear();
    }

    // Memo answers break out of the two-column table as full-width paragraphs. Other answers
    // become rows of a table opened on demand and left open for the answers that follow.
    void Respuesta(const QString& pregunta, const QString& respuesta, bool memo)
    {
        if (memo) {
            // Long texts run across the width, and across pages.
            CerrarRespuestas();
            if (!pregunta.isEmpty())
                html_ += QStringLiteral("<p>%1</p>").arg(Escapar(pregunta));
            html_ += QStringLiteral("<p class=\"texto\"><b>%1</b></p>").arg(Escapar(respuesta));
            return;
        }
        if (!respuestasAbiertas_) {
            html_ += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
            respuestasAbiertas_ = true;
        }
        html_ += QStringLiteral("<tr><td class=\"pregunta\" width=\"40%\">%1</td><td><b>%2</b></td></tr>")
                     .arg(Escapar(pregunta), Escapar(respuesta));
    }

    void CerrarRespuestas()
    {
        if (!respuestasAbiertas_)
            return;
        html_ += QStringLiteral("</table>");
        respuestasAbiertas_ = false;
    }

    // The bordered style shared by data lists and component tables; the answer table is drawn
    // without borders.
    static QString AbrirTabla()
    {
        return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                              "style=\"border-collapse: collapse; border-color: #888888; margin-top: 2px; "
                              "margin-bottom: 6px;\">");
    }

    // Column widths are shares of the sum of the measures, with a missing or bad measure counted
    // as 1. For example, the measures 100, 50 and 50 give 50%, 25% and 25%.
    void Lista(IHojaGrillaPropiedades& grilla, const QString& fuente)
    {
        CerrarRespuestas();
        const QStringList campos = grilla.Campos().Textos();
        const QStringList titulos = grilla.Titulos().Textos();
        const QStringList medidas = grilla.Medidas().Textos();
        const int columnas = static_cast<int>(campos.size());
        const int filas = datos_.CantidadFilas(fuente);
        // A grid without columns prints nothing, not even the note for empty data.
        if (columnas == 0)
            return;
        if (filas == 0) {
            html_ += QStringLiteral("<p class=\"vacio\">No se cargaron datos.</p>");
            return;
        }
        int anchoTotal = 0;
        for (int c = 0; c < columnas; ++c)
            anchoTotal += std::max(1, medidas.value(c).toInt());
        html_ += AbrirTabla() + QStringLiteral("<thead><tr>");
        for (int c = 0; c < columnas; ++c) {
            const int ancho = std::max(1, medidas.value(c).toInt()) * 100 / std::max(1, anchoTotal);
            html_ += QStringLiteral("<th width=\"%1%\">%2</th>").arg(ancho).arg(Escapar(titulos.value(c)));
        }
        html_ += QStringLiteral("</tr></thead>");
        std::vector<std::vector<double>> numeros(static_cast<std::size_t>(columnas));
        for (int f = 0; f < filas; ++f) {
            html_ += QStringLiteral("<tr>");
            for (int c = 0; c < columnas; ++c) {
                const QVariant valor = datos_.Valor(fuente, f, campos[c]);
                bool esNumero = false;
                const double numero = valor.toDouble(&esNumero);
                // Only values that convert to numbers and are not strings take part in the totals,
                // so a numeric text never adds to a sum or a count.
                if (!valor.isNull() && esNumero && valor.typeId() != QMetaType::QString)
                    numeros[static_cast<std::size_t>(c)].push_back(numero);
                html_ += QStringLiteral("<td>%1</td>").arg(Escapar(TextoDeValor(valor)));
            }
            html_ += QStringLiteral("</tr>");
        }
        if (grilla.Totales()) {
            const QStringList tipos = grilla.TiposTotales().Textos();
            html_ += QStringLiteral("<tr>");
            for (int c = 0; c < columnas; ++c)
                html_ += QStringLiteral("<td><b>%1</b></td>")
                             .arg(Escapar(TextoTotal(tipos.value(c), numeros[static_cast<std::size_t>(c)])));
            html_ += QStringLiteral("</tr>");
        }
        html_ += QStringLiteral("</table>");
    }

    // The first TituloFilas rows are header rows, and only row 0 carries the column titles. In
    // every row, the first title column shows that row's label from Filas, and any further title
    // columns stay blank.
    void TablaComponentes(TGrillaComponentes& tabla)
    {
        CerrarRespuestas();
        const QStringList filas = tabla.Filas().Textos();
        const QStringList columnas = tabla.Columnas().Textos();
        const QStringList campos = tabla.Campos().Textos();
        const int titulosFilas = std::max(0, tabla.TituloFilas());
        const int titulosColumnas = std::max(0, tabla.TituloColumnas());
        const int datosPorFila = static_cast<int>(columnas.size());
        const QString fuente = tabla.TablaPropia();
        html_ += AbrirTabla();
        for (int f = 0; f < filas.size(); ++f) {
            const bool deTitulos = f < titulosFilas;
            html_ += deTitulos ? QStringLiteral("<thead><tr>") : QStringLiteral("<tr>");
            for (int c = 0; c < titulosColumnas; ++c) {
                const QString texto = c == 0 ? filas[f] : QString();
                html_ += deTitulos ? QStringLiteral("<th>%1</th>").arg(Escapar(texto))
                                   : QStringLiteral("<td>%1</td>").arg(Escapar(texto));
            }
            for (int c = 0; c < datosPorFila; ++c) {
                if (deTitulos) {
                    html_ += QStringLiteral("<th>%1</th>").arg(Escapar(f == 0 ? columnas[c] : QString()));
                    continue;
                }
                // The fields are listed row by row after the header rows. With 1 header row and 3
                // data columns, row 2, column 1 reads entry (2-1)*3+1 = 4. A missing entry leaves
                // its cell blank.
                const QString entrada = campos.value((f - titulosFilas) * datosPorFila + c);
                const qsizetype dolar = entrada.indexOf(u'$');
                // Only the text after the first "$" names the field, and an entry without "$" is
                // the field name as it stands.
                const QString campo = dolar >= 0 ? entrada.mid(dolar + 1) : entrada;
                // Every cell reads the current row of the table's own source.
                const QString texto = campo.isEmpty() ? QString() : TextoDeValor(datos_.Valor(fuente, campo));
                html_ += QStringLiteral("<td align=\"right\">%1</td>").arg(Escapar(texto));
            }
            html_ += deTitulos ? QStringLiteral("</tr></thead>") : QStringLiteral("</tr>");
        }
        html_ += QStringLiteral("</table>");
    }

    const TDatosImpresion& datos_;
    const QSet<int>& desactivados_;
    QString html_;
    // The plain title waiting for the answer that follows it.
    QString pregunta_;
    int nivel_ = 1;
    // True from the start of a block until its first printed item or its closing flush writes the
    // heading.
    bool tituloPendiente_ = false;
    bool primerEncabezado_ = true;
    // Whether a two-column answer table is open and still needs its closing tag.
    bool respuestasAbiertas_ = false;
};

}  // namespace

TFichaImpresa ConstruirFichaImpresa(const TFormularioLeido& formulario, const TDatosImpresion& datos,
                                    const QDate& fecha)
{
    TFichaImpresa ficha;
    ficha.titulo = formulario.tituloFicha;
    ficha.fecha = fecha;
    // When either part of the name is empty, the two are joined without a comma, so a single part
    // prints alone.
    const QString apellido = TextoDeValor(datos.Valor(kFuenteDocente, QStringLiteral("Apellido"))).trimmed();
    const QString nombre = TextoDeValor(datos.Valor(kFuenteDocente, QStringLiteral("Nombre"))).trimmed();
    ficha.docente = apellido.isEmpty() || nombre.isEmpty() ? apellido + nombre : apellido + QStringLiteral(", ") + nombre;

    // The main view: every item shown in the ficha itself.
    std::vector<PItem> vistaPrincipal;
    // Items with vista below 0 form the main view. The dependencies are worked out over all of
    // them at once, so a control in one point can disable items in another.
    for (const TItemLeido& leido : formulario.items) {
        if (leido.vista < 0)
            vistaPrincipal.push_back(leido.item);
    }
    const QSet<int> desactivados = EventosDesactivados(vistaPrincipal, datos);

    TConstructorHtml html(datos, desactivados);
    html.Parrafo(QStringLiteral("<h1 align=\"center\">%1</h1>").arg(Escapar(ficha.titulo)));
    if (!ficha.docente.isEmpty())
        html.Parrafo(QStringLiteral("<p align=\"center\">%1</p>").arg(Escapar(ficha.docente)));
    for (int p = 0; p < static_cast<int>(formulario.puntos.size()); ++p) {
        const TPuntoLeido& punto = formulario.puntos[static_cast<std::size_t>(p)];
        // An invisible point also hides all its sub-points.
        if (!punto.visible)
            continue;
        // s = -1 is the point's own block, which gets h1 headings. Its sub-points follow with h2.
        for (int s = -1; s < static_cast<int>(punto.subPuntos.size()); ++s) {
            const TPuntoLeido& bloque = s < 0 ? punto : punto.subPuntos[static_cast<std::size_t>(s)];
            if (!bloque.visible)
                continue;
            std::vector<PItem> items;
            for (const TItemLeido& leido : formulario.items) {
                if (leido.vista < 0 && leido.punto == p && leido.subPunto == s)
                    items.push_back(leido.item);
            }
            html.Bloque(bloque.nombre, bloque.titulo, s < 0 ? 1 : 2, items);
        }
    }

    // The font, the style sheet and the margin are set before setHtml, because the default style
    // sheet applies only to HTML set after it.
    ficha.documento = std::make_unique<QTextDocument>();
    ficha.documento->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    ficha.documento->setDefaultStyleSheet(kEstilo);
    ficha.documento->setDocumentMargin(0);
    ficha.documento->setHtml(html.Html());
    ficha.documento->setMetaInformation(QTextDocument::DocumentTitle, ficha.titulo);
    return ficha;
}

// Parses the definition text, and any read errors are thrown together as one EError, one error per
// line.
TFichaImpresa ConstruirFichaImpresa(const QString& definicion, const TDatosImpresion& datos, const QDate& fecha)
{
    const TFormularioLeido formulario = LeerFormulario(definicion);
    if (!formulario.errores.isEmpty())
        throw EError(formulario.errores.join(QLatin1Char('\n')));
    return ConstruirFichaImpresa(formulario, datos, fecha);
}
