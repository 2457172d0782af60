// The floor of the start-up benchmark: an empty Qt main window, shown
// maximised like the program's, and the process ends at its first paint.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class TPrimeraPintura : public QObject {
public:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint || evento->type() == QEvent::UpdateRequest) {
            objeto->removeEventFilter(this);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Quillane 2006"));
    TPrimeraPintura pintura;
    ventana.installEventFilter(&pintura);
    ventana.showMaximized();
    ventana.update();
    return QApplication::exec();
}
