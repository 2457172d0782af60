#pragma once
// The view's control registry: the container (or frame, or cell) built for
// each item, keyed by the item's Linea as decimal text, in build order. A
// container is a QObject (a widget only when it draws); frames and cells
// are widgets. GeometriaRegistrada (TPanelContenedor.h) tells where an
// entry lies.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QObject>

class TRegistroControles {
public:
    void Agregar(const QString& clave, QObject* control)
    {
        if (!indices_.contains(clave))
            indices_.insert(clave, static_cast<int>(entradas_.size()));
        entradas_.append({clave, control});
    }
    // The first control registered under the key; nullptr when none.
    QObject* Buscar(const QString& clave) const
    {
        const auto it = indices_.constFind(clave);
        return it == indices_.cend() ? nullptr : entradas_[*it].control.data();
    }
    bool Contiene(const QString& clave) const { return indices_.contains(clave); }
    int Cantidad() const { return static_cast<int>(entradas_.size()); }
    QObject* Control(int i) const { return entradas_[i].control; }
    QString Clave(int i) const { return entradas_[i].clave; }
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
        QString clave;
        QPointer<QObject> control;
    };
    void Reindexar()
    {
        indices_.clear();
        for (int i = 0; i < entradas_.size(); ++i) {
            if (!indices_.contains(entradas_[i].clave))
                indices_.insert(entradas_[i].clave, i);
        }
    }

    QList<Entrada> entradas_;
    QHash<QString, int> indices_;
};
