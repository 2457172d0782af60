/*
 * Builds a window laid out like the main one: a 200-pixel tree beside a stretching area, with a
 * builder parented to the area and a manager and look template linked to the tree. With conFicha,
 * a record is created in the program folder and connected through a data module handed to the
 * manager. Definitions are written as Windows-1252 text with CRLF line ends. Abrir writes one,
 * gives the builder its bare name and opens group 0. The destructor deletes the components and
 * restores the template record saved when the scene was built.
 */
#include "escena_componentes.h"

#include "Windows1252.h"
#include "dmQuillane.h"
#include "ficha_prueba.h"
#include "formulario_prueba.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <stdexcept>

namespace prueba {

QStringList PuntoCon(const QString& nombre, const QStringList& items, bool visible, const QStringList& subPuntos)
{
    // Subpoints go after the items, inside the point's own block.
    QStringList lineas = Punto(nombre, items + subPuntos);
    // Hides the point by rewriting Visible="1" on its first line. If Punto wrote no such text
    // there, nothing would change.
    if (!visible)
        lineas[0].replace(QStringLiteral("Visible=\"1\""), QStringLiteral("Visible=\"0\""));
    return lineas;
}

QStringList Titulos(const QString& prefijo, int cantidad)
{
    QStringList items;
    for (int i = 0; i < cantidad; ++i)
        items << Item(0, {{"Titulo", QStringLiteral("%1, título %2").arg(prefijo).arg(i + 1)}, {"Alto", "30"}});
    return items;
}

Escena::Escena(bool conFicha)
{
    ventana.setObjectName(QStringLiteral("frmPrueba"));
    ventana.resize(900, 500);
    auto* disposicion = new QHBoxLayout(&ventana);
    disposicion->setContentsMargins(0, 0, 0, 0);
    arbol = new ArbolEspia(&ventana);
    arbol->setFixedWidth(200);
    area = new QWidget(&ventana);
    disposicion->addWidget(arbol);
    disposicion->addWidget(area, 1);

    edificador = new TEdificador(&ventana);
    edificador->SetGrosorBorde(4);
    edificador->SetPariente(area);
    administrador = new TAdministradorEDF(&ventana);
    plantilla = new TPlantillaEDF(&ventana);
    plantilla->SetAdministrador(administrador);
    arbol->SetAdministrador(administrador);
    arbol->SetActivo(true);
    // Called only after the template and tree are linked to the manager.
    plantilla->Loaded();
    // The module connects and opens its queries before the manager receives it.
    if (conFicha) {
        ficha_prueba::crear(CarpetaFicha());
        modulo_ = std::make_unique<TdmQuillane>();
        modulo_->Conectar(CarpetaFicha());
        modulo_->AbrirConsultas();
        administrador->AsignarModulos({modulo_.get()});
    }
    // Shown and events processed, so geometry is settled before tests compare it.
    ventana.show();
    QApplication::processEvents();
}

Escena::~Escena()
{
    delete arbol;
    delete plantilla;
    delete administrador;
    delete edificador;
    // Undoes every change tests made to the global template record. The saved copy was taken by
    // the member initializer.
    RegistroPlantilla = registroAnterior_;
}

QString Escena::CarpetaFicha() const
{
    return programa_.file(QStringLiteral("ficha"));
}

void Escena::Escribir(const QStringList& definicion, const QString& nombre)
{
    QFile archivo(programa_.file(nombre));
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("no se pudo escribir la definición");
    // Lines are joined with CRLF, a final CRLF is added, and the text is encoded as Windows-1252.
    archivo.write(Windows1252::Codificar(definicion.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void Escena::Abrir(const QStringList& definicion)
{
    Escribir(definicion);
    // Only the bare name is given. The builder resolves it against the program folder.
    edificador->SetArchivo(QStringLiteral("Prueba.edf"));
    administrador->AbrirGrupo(0);
    QApplication::processEvents();
}

}  // namespace prueba
