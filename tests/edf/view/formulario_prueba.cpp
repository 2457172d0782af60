/*
 * Builds the on-screen form the view tests drive. Item, Punto and Definicion produce a definition
 * as text lines, and Formulario writes them into its temporary folder and has its presenter open
 * them in a shown window. LeerTabla reads a table file back through its own SQLite connection, so
 * tests see only what reached disk. With conFicha the constructor first creates the blank record
 * and connects the data module, which the presenter then gets as its module.
 */
#include "formulario_prueba.h"

#include "TPanelContenedor.h"
#include "Windows1252.h"
#include "dmQuillane.h"
#include "ficha_prueba.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <sqlite3.h>
#include <stdexcept>

namespace prueba {

// Nombre is taken out of the merged map so that it and Tipo lead the tag, and the rest follow in
// QMap key order. For example, Item(1, {{"Ancho","300"}}) opens with Nombre="item1" Tipo="1"
// Alineacion="1" Alto="21" Ancho="300" AnclaDerecha="0" Margen="5". Values go in unescaped.
QStringList Item(int tipo, const QMap<QString, QString>& atributos)
{
    QMap<QString, QString> valores = {{"Nombre", QStringLiteral("item%1").arg(tipo)},
                                      {"Ancho", "200"},
                                      {"Alto", "21"},
                                      {"Margen", "5"},
                                      {"AnclaDerecha", "0"},
                                      {"Alineacion", "1"}};
    for (auto it = atributos.cbegin(); it != atributos.cend(); ++it)
        valores[it.key()] = it.value();
    QString linea = QStringLiteral("<Item Nombre=\"%1\" Tipo=\"%2\"").arg(valores.take("Nombre")).arg(tipo);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        linea += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
    return {linea + QStringLiteral(">"), QStringLiteral("</Item>")};
}

QStringList Punto(const QString& titulo, const QStringList& items, const QString& extra)
{
    // extra goes inside the tag right after the fixed attributes, so a non-empty one must begin
    // with a space.
    QStringList lineas{QStringLiteral("<Punto Nombre=\"%1\" Resumen=\"%1\" Titulo=\"%1\" Detalle=\"\" "
                                      "FondoEstatico=\"0\" Visible=\"1\" SiempreActivado=\"0\"%2>")
                           .arg(titulo, extra)};
    lineas << items << QStringLiteral("</Punto>");
    return lineas;
}

QStringList Definicion(const QStringList& puntos)
{
    // Two lines precede the points, which is why LineaItem places the first item of a one-point
    // definition at index 3.
    QStringList lineas{QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                       QStringLiteral("<Ficha Nombre=\"Prueba\" Resumen=\"Prueba\" Titulo=\"Prueba\" Detalle=\"\">")};
    lineas << puntos << QStringLiteral("</Ficha>");
    return lineas;
}

// Throws if the file cannot be opened, but a statement that fails to prepare just yields no rows.
// Integers come back as qlonglong, NULL as an invalid QVariant, and every other column type as
// text.
std::vector<QVariantList> LeerTabla(const QString& carpeta, const QString& tabla, const QString& select)
{
    sqlite3* db = nullptr;
    const QByteArray ruta = (carpeta + u'/' + tabla + QStringLiteral(".nx1")).toUtf8();
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("no se pudo abrir la tabla");
    sqlite3_stmt* st = nullptr;
    std::vector<QVariantList> filas;
    if (sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList fila;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: fila << QVariant(); break;
                case SQLITE_INTEGER: fila << QVariant(qlonglong(sqlite3_column_int64(st, i))); break;
                default:
                    fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                    break;
                }
            }
            filas.push_back(fila);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return filas;
}

Formulario::Formulario(bool conFicha, QSize tamano)
{
    // The record folder must exist before Conectar, and opening the queries lets tests reach each
    // data source's dataset right away.
    if (conFicha) {
        ficha_prueba::crear(Carpeta());
        modulo_ = std::make_unique<TdmQuillane>();
        modulo_->Conectar(Carpeta());
        modulo_->AbrirConsultas();
    }
    ventana_ = std::make_unique<QWidget>();
    ventana_->setObjectName(QStringLiteral("frmPrueba"));
    ventana_->resize(tamano);
    auto* disposicion = new QVBoxLayout(ventana_.get());
    disposicion->setContentsMargins(0, 0, 0, 0);
    vista_ = std::make_shared<TVistaFormulario>(ventana_.get());
    disposicion->addWidget(vista_->PanelFinal());
    presentador_ = std::make_unique<TComponentePresentadorMVP>(std::make_shared<TItemPuntoCompuesto>(), vista_);
    if (modulo_)
        presentador_->Modulos().append(modulo_.get());
    ventana_->show();
    ventana_->activateWindow();
    QApplication::setActiveWindow(ventana_.get());
}

Formulario::~Formulario()
{
    // The explicit resets fix the teardown order as presenter, view, window; the module and the
    // temporary folder go afterwards, once nothing uses them.
    presentador_.reset();
    vista_.reset();
    ventana_.reset();
}

void Formulario::Abrir(const QStringList& lineas)
{
    QFile archivo(RutaDefinicion());
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("no se pudo escribir la definición");
    // Lines are joined with CRLF, a final CRLF is added, and the text is encoded as Windows-1252.
    // Each call overwrites the same file before the presenter reloads it.
    archivo.write(Windows1252::Codificar(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    archivo.close();
    presentador_->AbrirDefinicion(RutaDefinicion());
    presentador_->AbrirPunto(-1, -1);
}

TPanelContenedor* Formulario::Contenedor(int linea) const
{
    // Containers are registered under their definition line number written as text.
    return qobject_cast<TPanelContenedor*>(vista_->ControlesRegistrados().Buscar(QString::number(linea)));
}

QWidget* Formulario::Control(int linea, int indice) const
{
    TPanelContenedor* contenedor = Contenedor(linea);
    if (!contenedor)
        return nullptr;
    return contenedor->Controles().value(indice);
}

QWidget* Formulario::PorNombre(const QString& nombreAccesible) const
{
    // Returns the first descendant of the composite panel that has that accessible name and for
    // which TPanelContenedor::De gives a result.
    for (QWidget* w : vista_->PanelCompuesto()->findChildren<QWidget*>()) {
        if (w->accessibleName() == nombreAccesible && TPanelContenedor::De(w))
            return w;
    }
    return nullptr;
}

QString Formulario::Captura(const QString& nombre)
{
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + u'/' + nombre + QStringLiteral(".png");
    ventana_->grab().save(ruta);
    return ruta;
}

}  // namespace prueba
