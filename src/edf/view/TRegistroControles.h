#pragma once
// The view's control registry: the container (or frame, or cell) built for
// each item, keyed by the item's Linea, in build order. The key is kept as
// the number; the text overloads take it as decimal text. A container is a
// QObject (a widget only when it draws); frames and cells are widgets.
// GeometriaRegistrada (TPanelContenedor.h) tells where an entry lies.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QObject>

class TRegistroControles {
public:
    void Agregar(int linea, QObject* control)
    {
        if (!indices_.contains(linea))
            indices_.insert(linea, static_cast<int>(entradas_.size()));
        entradas_.append({linea, control});
    }
    // The first control registered under the line; nullptr when none.
    QObject* Buscar(int linea) const
    {
        const auto it = indices_.constFind(linea);
        return it == indices_.cend() ? nullptr : entradas_[*it].control.data();
    }
    bool Contiene(int linea) const { return indices_.contains(linea); }
    void Agregar(const QString& clave, QObject* control) { Agregar(clave.toInt(), control); }
    QObject* Buscar(const QString& clave) const { return Buscar(clave.toInt()); }
    bool Contiene(const QString& clave) const { return Contiene(clave.toInt()); }
    int Cantidad() const { return static_cast<int>(entradas_.size()); }
    QObject* Control(int i) const { return entradas_[i].control; }
    QString Clave(int i) const { return QString::number(entradas_[i].linea); }
    void Quitar(int i)
    {
        entradas_.removeAt(i);
        Reindexar();
    }
    void Limpiar()
    {
        entradas_.clear();
        indices_.clear();
    }

private:
    struct Entrada {
        int linea;
        QPointer<QObject> control;
    };
    void Reindexar()
    {
        indices_.clear();
        for (int i = 0; i < entradas_.size(); ++i) {
            if (!indices_.contains(entradas_[i].linea))
                indices_.insert(entradas_[i].linea, i);
        }
    }

    QList<Entrada> entradas_;
    QHash<int, int> indices_;
};
