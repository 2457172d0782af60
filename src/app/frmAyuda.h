#pragma once
// The help window: the installed help text with its contents beside it and
// a search box that keeps only the sections holding the searched words.

#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;

class TfrmAyuda : public QWidget {
    Q_OBJECT
public:
    // The help file is Markdown text; a missing one shows a notice.
    explicit TfrmAyuda(const QString& archivo, QWidget* parent = nullptr);

    QListWidget* Contenidos() const { return lstContenidos_; }
    QLineEdit* Busqueda() const { return edtBuscar_; }
    QTextBrowser* Texto() const { return txtAyuda_; }

    // Keeps in the contents the sections that hold the text (all of them
    // for an empty text) and marks its first appearance.
    void Buscar(const QString& texto);

private:
    struct TSeccion {
        QString titulo;
        int inicio;  // position in the document
        int fin;
    };

    void leer(const QString& archivo);
    void irASeccion(int indice);

    QLineEdit* edtBuscar_;
    QListWidget* lstContenidos_;
    QTextBrowser* txtAyuda_;
    std::vector<TSeccion> secciones_;
};
