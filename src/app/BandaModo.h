#pragma once
// The band under the toolbar that tells which record is open: white bold
// text with a shadow over a diagonal gradient, green for a record file and
// blue for the system record.

#include "FichaAbierta.h"

#include <QColor>
#include <QWidget>

class TBandaModo : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kVerdeInicial{46, 194, 98};
    static inline const QColor kVerdeFinal{22, 61, 45};
    static inline const QColor kAzulInicial{150, 150, 235};
    static inline const QColor kAzulFinal{21, 45, 157};

    explicit TBandaModo(QWidget* parent = nullptr);

    // "Ficha generada - " + the file's name, or "Ficha del Sistema".
    void MostrarModo(TModoFicha modo, const QString& archivo);

    QString Texto() const { return texto_; }
    QColor ColorInicial() const { return inicial_; }
    QColor ColorFinal() const { return final_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString texto_;
    QColor inicial_ = kAzulInicial;
    QColor final_ = kAzulFinal;
};
