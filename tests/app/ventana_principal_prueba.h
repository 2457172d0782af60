#pragma once
// The real main window over an installed program folder: the system record
// connected, the form definition and the help file beside the program,
// settings in a file of the test's own and scripted answers.

#include "../controller/ficha_instalada.h"

#include "ArchivosInstalacion.h"
#include "FControlador.h"
#include "FlujosFicha.h"
#include "frmPrincipal.h"
#include "user_interaction.h"
#include "ventanas_prueba.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <memory>

namespace ventana_principal_prueba {

class VentanaPrincipal : public ficha_instalada::ProgramaInstalado, protected ventanas_prueba::ConConfiguracion {
protected:
    void SetUp() override
    {
        ficha_instalada::ProgramaInstalado::SetUp();
        for (const QString& archivo : {ArchivosInstalacion::Formulario, ArchivosInstalacion::Ayuda})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/") + archivo, programa.file(archivo)));
        cfCrearTemporal();
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
        TAvisosFicha avisos;
        avisos.AyudaRapida = [this](const QString& nombre, const QString&, const QString&) { consejos << nombre; };
        avisos.Estado = [this](const QString& texto) {
            if (ventana)
                ventana->MostrarEstado(texto);
        };
        flujos = std::make_unique<TFlujosFicha>(modulo, avisos);
        ventana = std::make_unique<TfrmPrincipal>(modulo, *flujos);
        ventana->Crear(programa.file(ArchivosInstalacion::Formulario), {});
        ventana->show();
        ventana->AlInactivo();
    }

    void TearDown() override
    {
        ventana.reset();
        flujos.reset();
        modulo.CerrarConsultas();
        modulo.Desconectar();
        cfEliminarTemporal();
    }

    QAction* accion(const char* nombre) const { return ventana->Accion(QString::fromLatin1(nombre)); }

    // What the user sees of a menu: the visible items' names, "-" for a
    // separator, submenus by their own name.
    QStringList visibles(const char* menu) const;

    // A record file of the program folder, opened through the command.
    QString abrirFichaGenerada(const QString& apellido = QStringLiteral("Generada"))
    {
        const QString archivo = programa.file(QStringLiteral("ficha.ql06"));
        ficha_instalada::crearArchivoFicha(archivo, apellido);
        usuario->fileAnswers.push_back(archivo);
        accion("actAbrir")->trigger();
        ventana->AlInactivo();
        return archivo;
    }

    TdmQuillane modulo;
    ScopedScriptedInteraction usuario;
    QStringList consejos;
    std::unique_ptr<TFlujosFicha> flujos;
    std::unique_ptr<TfrmPrincipal> ventana;
};

}  // namespace ventana_principal_prueba
