/*
 * Shows the analysis report as a list. Mostrar copies the report and rebuilds one list item per
 * line, keyed by the line's index in that copy. It styles headings by their class and rewrites the
 * summary from the count of missing pieces. Activation, whether from the list's signal or from
 * Activar, goes through AlActivarItem. AlActivarItem maps the item back to its report line and
 * passes on only missing lines, first to the AlActivarLinea callback and then to the lineaActivada
 * signal.
 */
#include "PanelRequeridos.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// This is the item data role that holds the line's index in informe_, kept apart from the display
// roles.
constexpr int kRolIndice = Qt::UserRole + 1;

}  // namespace

int ContarFaltantes(const std::vector<TLineaInforme>& informe)
{
    int faltantes = 0;
    for (const TLineaInforme& linea : informe) {
        if (linea.clase == TLineaInforme::Clase::Faltante)
            faltantes += std::max(1, static_cast<int>(linea.filas.size()));
    }
    return faltantes;
}

TPanelRequeridos::TPanelRequeridos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlRequeridos"));
    auto* titulo = new QLabel(QStringLiteral("Información requerida"), this);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    negrita.setPointSize(negrita.pointSize() + 1);
    titulo->setFont(negrita);
    lblResumen_ = new QLabel(this);
    lblResumen_->setWordWrap(true);
    lblResumen_->setObjectName(QStringLiteral("lblResumen"));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("lstRequeridos"));
    lista_->setAccessibleName(QStringLiteral("Información requerida sin completar"));
    lista_->setWordWrap(true);
    lista_->setTextElideMode(Qt::ElideNone);
    lista_->setToolTip(QStringLiteral("Haga doble clic en una línea para ir al dato que falta."));
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(6, 6, 6, 6);
    disposicion->addWidget(titulo);
    disposicion->addWidget(lblResumen_);
    disposicion->addWidget(lista_, 1);
    connect(lista_, &QListWidget::itemActivated, this, &TPanelRequeridos::AlActivarItem);
    // An empty report fills the summary with the complete-information text before the first
    // evaluation arrives.
    Mostrar({});
}

int TPanelRequeridos::Faltantes() const
{
    return ContarFaltantes(informe_);
}

void TPanelRequeridos::Mostrar(const std::vector<TLineaInforme>& informe)
{
    // The selection is remembered by its line's text, read from the old report before that report
    // is replaced, because indices shift between evaluations. An out-of-range index gives no text,
    // and then nothing is reselected.
    const int anterior = lista_->currentItem() ? lista_->currentItem()->data(kRolIndice).toInt() : -1;
    const QString textoAnterior = anterior >= 0 && anterior < int(informe_.size()) ? informe_[anterior].texto : QString();
    informe_ = informe;
    lista_->clear();
    QListWidgetItem* seleccionar = nullptr;
    for (int i = 0; i < int(informe_.size()); ++i) {
        const TLineaInforme& linea = informe_[i];
        auto* item = new QListWidgetItem(lista_);
        item->setData(kRolIndice, i);
        QFont fuente = lista_->font();
        switch (linea.clase) {
        case TLineaInforme::Clase::Ficha: {
            // "!!" + title + " - " + detail; a ficha without detail shows its title.
            QString titulo = linea.texto.mid(2);
            if (titulo.endsWith(QStringLiteral(" - ")))
                titulo.chop(3);
            item->setText(titulo);
            fuente.setBold(true);
            // Heading lines are enabled but not selectable; only missing lines keep the default
            // flags and can become current.
            item->setFlags(Qt::ItemIsEnabled);
            break;
        }
        case TLineaInforme::Clase::Registro:
            // The line's first character is dropped.
            item->setText(linea.texto.mid(1));
            fuente.setBold(true);
            fuente.setItalic(true);
            item->setFlags(Qt::ItemIsEnabled);
            break;
        case TLineaInforme::Clase::Manual:
            item->setText(linea.texto);
            item->setFlags(Qt::ItemIsEnabled);
            break;
        case TLineaInforme::Clase::Faltante:
            item->setText(linea.texto);
            item->setToolTip(linea.texto);
            // Only missing lines can be reselected. When two of them have the same text, the later
            // one wins.
            if (!textoAnterior.isEmpty() && linea.texto == textoAnterior)
                seleccionar = item;
            break;
        }
        item->setFont(fuente);
    }
    if (seleccionar)
        lista_->setCurrentItem(seleccionar);
    const int faltantes = Faltantes();
    lblResumen_->setText(faltantes == 0 ? QStringLiteral("La ficha tiene completa toda la información requerida.")
                         : faltantes == 1
                             ? QStringLiteral("Falta completar un dato requerido. Haga doble clic en la línea para "
                                              "ir a él.")
                             : QStringLiteral("Faltan completar %1 datos requeridos. Haga doble clic en una línea "
                                              "para ir al dato.")
                                   .arg(faltantes));
}

void TPanelRequeridos::Activar(int indiceInforme)
{
    for (int i = 0; i < lista_->count(); ++i) {
        // The item is matched by its stored report index, not by its row; when no item has that
        // index, nothing happens.
        if (lista_->item(i)->data(kRolIndice).toInt() == indiceInforme) {
            lista_->setCurrentRow(i);
            AlActivarItem(lista_->item(i));
            return;
        }
    }
}

void TPanelRequeridos::AlActivarItem(QListWidgetItem* item)
{
    const int indice = item ? item->data(kRolIndice).toInt() : -1;
    // A null item or a stale index is ignored.
    if (indice < 0 || indice >= int(informe_.size()))
        return;
    // The line is a copy, so the signal still has it even if the callback shows a new report.
    const TLineaInforme linea = informe_[indice];
    if (linea.clase != TLineaInforme::Clase::Faltante)
        return;
    if (AlActivarLinea)
        AlActivarLinea(linea);
    // The row is -1 when the line has no rows.
    emit lineaActivada(linea.punto, linea.subPunto, linea.id, linea.filas.isEmpty() ? -1 : linea.filas.first());
}
