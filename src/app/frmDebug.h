#pragma once
// The debug-log window: a small, always-on-top window that mirrors the
// debug log while the program runs with "-debug". Closing it only hides it.

#include <QWidget>
#include <memory>

class QPlainTextEdit;

class TfrmDebug : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDebug(QWidget* parent = nullptr);

    QString Texto() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void mostrarRegistro();

    QPlainTextEdit* memDebug_;
};

// Creates the window, follows the debug log from now on and shows it.
std::unique_ptr<TfrmDebug> MostrarDebug();
