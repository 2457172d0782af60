/*
 * Shows a Markdown help file in a text browser beside a contents list made from its headings. leer
 * loads the text and records each heading's section as a start and end position. Buscar refills
 * the list with the sections whose text holds the search words, and each item keeps its index in
 * secciones_. Picking an item calls irASeccion, which scrolls the heading to the top and selects
 * the first match inside the section.
 */
#include "frmAyuda.h"

#include "Recursos.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

TfrmAyuda::TfrmAyuda(const QString& archivo, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Quillane 2006"));
    setWindowIcon(Recursos::Icono(Recursos::IconoAplicacion));
    resize(820, 560);

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    auto* panel = new QWidget(divisor);
    auto* izquierda = new QVBoxLayout(panel);
    izquierda->setContentsMargins(6, 6, 0, 6);
    auto* lblBuscar = new QLabel(QStringLiteral("&Buscar:"), panel);
    edtBuscar_ = new QLineEdit(panel);
    edtBuscar_->setObjectName(QStringLiteral("edtBuscar"));
    edtBuscar_->setAccessibleName(QStringLiteral("Buscar en la ayuda"));
    edtBuscar_->setClearButtonEnabled(true);
    lblBuscar->setBuddy(edtBuscar_);
    auto* lblContenidos = new QLabel(QStringLiteral("&Contenidos:"), panel);
    lstContenidos_ = new QListWidget(panel);
    lstContenidos_->setObjectName(QStringLiteral("lstContenidos"));
    lstContenidos_->setAccessibleName(QStringLiteral("Contenidos de la ayuda"));
    lblContenidos->setBuddy(lstContenidos_);
    izquierda->addWidget(lblBuscar);
    izquierda->addWidget(edtBuscar_);
    izquierda->addWidget(lblContenidos);
    izquierda->addWidget(lstContenidos_, 1);

    txtAyuda_ = new QTextBrowser(divisor);
    txtAyuda_->setObjectName(QStringLiteral("txtAyuda"));
    txtAyuda_->setAccessibleName(QStringLiteral("Texto de la ayuda"));
    txtAyuda_->setOpenExternalLinks(true);
    divisor->addWidget(panel);
    divisor->addWidget(txtAyuda_);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({230, 590});

    auto* disposicion = new QHBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(divisor);

    // The text is read before the signals are connected, so filling the list does not yet jump to
    // a section.
    leer(archivo);
    connect(edtBuscar_, &QLineEdit::textChanged, this, &TfrmAyuda::Buscar);
    connect(lstContenidos_, &QListWidget::currentRowChanged, this, [this](int fila) {
        // The stored index is used rather than the row, because a filtered list skips sections.
        if (QListWidgetItem* elemento = lstContenidos_->item(fila))
            irASeccion(elemento->data(Qt::UserRole).toInt());
    });
}

void TfrmAyuda::leer(const QString& archivo)
{
    QFile ayuda(archivo);
    if (!ayuda.open(QIODevice::ReadOnly)) {
        // Without the file, no sections are recorded and the contents list stays empty.
        txtAyuda_->setPlainText(QStringLiteral("No se encontró el archivo de Ayuda del Sistema."));
        return;
    }
    txtAyuda_->setMarkdown(QString::fromUtf8(ayuda.readAll()));
    // The contents are the headings of the text, each section running to
    // the next heading.
    QTextDocument* documento = txtAyuda_->document();
    for (QTextBlock bloque = documento->begin(); bloque.isValid(); bloque = bloque.next()) {
        const int nivel = bloque.blockFormat().headingLevel();
        if (nivel <= 0)
            continue;
        // A heading closes the previous section at its own position; the last section keeps the
        // document's character count as its end.
        if (!secciones_.empty())
            secciones_.back().fin = bloque.position();
        // Titles are indented two spaces for each level below the first: a level 3 heading gets
        // four spaces.
        secciones_.push_back({QString(2 * (nivel - 1), QLatin1Char(' ')) + bloque.text(), bloque.position(),
                              documento->characterCount()});
    }
    Buscar(QString());
}

void TfrmAyuda::Buscar(const QString& texto)
{
    // Signals are held while the list is rebuilt, so clearing and adding rows does not move the
    // text.
    lstContenidos_->blockSignals(true);
    lstContenidos_->clear();
    const QString documento = txtAyuda_->toPlainText();
    for (int i = 0; i < static_cast<int>(secciones_.size()); ++i) {
        const TSeccion& seccion = secciones_[i];
        const QString contenido = documento.mid(seccion.inicio, seccion.fin - seccion.inicio);
        if (!texto.isEmpty() && !contenido.contains(texto, Qt::CaseInsensitive))
            continue;
        auto* elemento = new QListWidgetItem(seccion.titulo, lstContenidos_);
        elemento->setData(Qt::UserRole, i);
    }
    lstContenidos_->blockSignals(false);
    // Once signals are back, selecting row 0 of the fresh list emits currentRowChanged and jumps
    // to the first matching section; an empty search selects nothing.
    if (!texto.isEmpty() && lstContenidos_->count() > 0)
        lstContenidos_->setCurrentRow(0);
}

void TfrmAyuda::irASeccion(int indice)
{
    const TSeccion& seccion = secciones_.at(static_cast<size_t>(indice));
    QTextCursor cursor(txtAyuda_->document());
    cursor.setPosition(seccion.inicio);
    const QString buscado = edtBuscar_->text();
    if (!buscado.isEmpty()) {
        const QTextCursor hallado = txtAyuda_->document()->find(buscado, seccion.inicio);
        // A match counts only if its end falls within the section; otherwise the cursor stays at
        // the heading.
        if (!hallado.isNull() && hallado.position() <= seccion.fin)
            cursor = hallado;
    }
    // The section's heading goes to the top, then the found words are marked.
    txtAyuda_->moveCursor(QTextCursor::End);
    // Coming from the end, making the heading visible scrolls up only as far as it, which leaves
    // it on the first visible line.
    QTextCursor inicio(txtAyuda_->document());
    inicio.setPosition(seccion.inicio);
    txtAyuda_->setTextCursor(inicio);
    txtAyuda_->ensureCursorVisible();
    // The final cursor carries the match as a selection, or sits at the heading when none was
    // found.
    txtAyuda_->setTextCursor(cursor);
}
