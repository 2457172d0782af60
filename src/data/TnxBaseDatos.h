#pragma once
// The database component of a data module: the engine connection to one
// record folder, as a named component that the form engine can find among
// the module's components (edfDBFunciones.BuscarDatabase).

#include "NxDatabase.h"

#include <QObject>

class TnxBaseDatos : public QObject {
    Q_OBJECT
public:
    explicit TnxBaseDatos(QObject* parent = nullptr) : QObject(parent) {}
    NxDatabase& database() { return database_; }
    const NxDatabase& database() const { return database_; }

private:
    NxDatabase database_;
};
