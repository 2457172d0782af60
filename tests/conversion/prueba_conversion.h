#pragma once
// What the conversion tests share: a blank record of the build, connected
// with every query open.

#include "FContenedor.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace prueba_conversion {

// A blank record of the build, connected and with every query open.
class FichaEnBlanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta = dir.filePath("Ficha");
        cfDescomprimir(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"), carpeta);
        modulo = std::make_unique<TdmQuillane>();
        modulo->Conectar(carpeta);
        modulo->AbrirConsultas();
    }

    TnxMemQuery& q(const char* nombre) { return modulo->consulta(QString::fromUtf8(nombre)); }

    QTemporaryDir dir;
    QString carpeta;
    std::unique_ptr<TdmQuillane> modulo;
};

}  // namespace prueba_conversion
