#pragma once
// Quick-help tips: a short note shown after some commands, until the user
// asks not to see that tip again.

#include <QDialog>

class QCheckBox;

class TfrmAyudaRapida : public QDialog {
    Q_OBJECT
public:
    TfrmAyudaRapida(const QString& titulo, const QString& texto, QWidget* parent = nullptr);

    // Ticked: the tip is not to be shown again.
    bool NoVolverAMostrar() const;

private:
    QCheckBox* chkNoMostrar_;
};

// Shows the tip of that name modally unless it has been switched off; the
// window's check box switches it off for good.
void MostrarAyudaRapida(const QString& titulo, const QString& texto, const QString& nombre,
                        QWidget* parent = nullptr);
