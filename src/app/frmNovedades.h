#pragma once
// The news window: what this build brings, shown on its first run.

#include <QDialog>

class TfrmNovedades : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNovedades(QWidget* parent = nullptr);
};

void MostrarNovedades(QWidget* parent = nullptr);
