#pragma once
// A cell of a table of components: a title cell that paints its caption,
// or a field cell that paints its field's value and, when it can be edited,
// opens an inner single-line edit over itself when clicked. The edit is
// made at the first click: a form has dozens of cells, few of them edited
// in a session, and an edit is dear to make.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "data_source.h"
#include <QLineEdit>
class TItemPuntoComponente;

// How a field cell writes its value: "$ " + value for money, the pattern
// "#0.##" for real numbers, decimal integers (all right-aligned); any other
// value as its text, left-aligned.
enum class TFormatoCelda { Texto, Entero, Real, Moneda };
QString TextoCelda(const QVariant& valor, TFormatoCelda formato);
Qt::Alignment AlineacionCelda(TFormatoCelda formato);

class TvfCelda : public QWidget {
    Q_OBJECT
public:
    explicit TvfCelda(QWidget* parent);

    // Makes a title cell or a field cell of the item, binding the field cell
    // to the item's Tabla found among the modules.
    void Configurar(TItemPuntoComponente* item, const QList<QObject*>& modulos);

    int Tipo() const { return tipo_; }  // 0 title, 1 field
    bool Calculado() const { return calculado_; }
    bool Total() const { return total_; }
    bool Resaltado() const { return hover_; }
    // The inner edit: null until the cell is first opened, and for cells
    // that cannot be edited.
    QLineEdit* CuadroInterno() const { return interno_; }
    // The inner edit, made bound to the field when first asked for; the
    // form's view places it among its container's controls there.
    QLineEdit* Editor();
    void AlCrearEditor(std::function<void(QLineEdit&)> preparar) { prepararEditor_ = std::move(preparar); }
    QString NombreCampo() const { return campo_; }
    DataSource* Fuente() const { return fuente_; }
    // The text and alignment the cell paints for its field.
    QString TextoMostrado() const;
    TFormatoCelda Formato() const;
    QColor ColorPincel() const;

    // Opens the inner edit over the cell (a click on an editable field cell).
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TItemPuntoComponente* item_ = nullptr;
    int tipo_ = 0;
    bool hover_ = false;
    bool calculado_ = false;
    bool total_ = false;
    int actualizando_ = 0;
    bool editable_ = false;
    // Owned by the cell's parent; cleared when it goes.
    QLineEdit* interno_ = nullptr;
    QString nombreEditor_;
    std::function<void(QLineEdit&)> prepararEditor_;
    QPointer<DataSource> fuente_;
    QString campo_;
};
