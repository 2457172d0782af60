#pragma once
// The shipped form in the real main window over the system record, and the
// ways a test reaches its controls as a user sees them: by accessible name,
// the grid of a list by its data source, the buttons by their caption.

#include "ventana_principal_prueba.h"

#include "AreaFicha.h"
#include "IComponentePresentadorMVP.h"
#include "IVistaFormulario.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "data_grid.h"
#include "data_source.h"
#include "user_interaction.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace formulario_ficha {

class FormularioFicha : public ventana_principal_prueba::VentanaPrincipal {
protected:
    void SetUp() override
    {
        VentanaPrincipal::SetUp();
        ventana->resize(1100, 800);
        QApplication::processEvents();
    }

    IComponentePresentadorMVP& presentador() const { return *ventana->Area()->Presentador(); }
    QWidget& formulario() const { return *presentador().Vista()->PanelCompuesto(); }

    // The data control with that accessible name inside a window or panel.
    template <class T>
    static T* control(QWidget& raiz, const QString& nombre)
    {
        for (T* w : raiz.findChildren<T*>())
            if (w->accessibleName() == nombre)
                return w;
        ADD_FAILURE() << "sin control " << nombre.toStdString();
        return nullptr;
    }

    // The grid of a list, found by the data source it shows.
    DataGrid* grilla(QWidget& raiz, const char* fuente)
    {
        DataSource* ds = &modulo.fuenteDatos(QString::fromLatin1(fuente));
        for (DataGrid* g : raiz.findChildren<DataGrid*>())
            if (g->model()->dataSource() == ds)
                return g;
        ADD_FAILURE() << "sin grilla " << fuente;
        return nullptr;
    }

    // A button of the grid's container (the grid's "&Agregar", "&Modificar").
    QPushButton* botonDeGrilla(QWidget& raiz, const char* fuente, const QString& texto = QStringLiteral("&Agregar"))
    {
        DataGrid* g = grilla(raiz, fuente);
        if (!g)
            return nullptr;
        TPanelContenedor* contenedor = ContenedorDe(g);
        if (!contenedor)
            return nullptr;
        for (QPushButton* b : contenedor->Controles<QPushButton>())
            if (b->text() == texto)
                return b;
        return nullptr;
    }

    static QPushButton* boton(QWidget& raiz, const QString& texto)
    {
        for (QPushButton* b : raiz.findChildren<QPushButton*>())
            if (b->text() == texto)
                return b;
        ADD_FAILURE() << "sin botón " << texto.toStdString();
        return nullptr;
    }
};

// Runs the step on the modal window that is active once the event loop
// turns (the one the next call opens).
inline void enLaVentana(std::function<void(QWidget&)> paso)
{
    ventanas_prueba::alAbrirseModal(std::move(paso), 200, [] { ADD_FAILURE() << "no se abrió la ventana modal"; });
}

}  // namespace formulario_ficha
