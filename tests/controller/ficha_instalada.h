#pragma once
// A program folder for the record-flow tests: the blank-record archive the
// build generated, and the system record extracted from it. Record files
// are made from the same archive with a teacher's surname of their own.

#include "FCheckSum.h"
#include "FContenedor.h"
#include "NxDatabase.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace ficha_instalada {

inline QString fichaEnBlancoConstruida()
{
    return QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz");
}

// Every file of a folder by name, with its bytes.
inline std::map<QString, QByteArray> contenido(const QString& carpeta)
{
    std::map<QString, QByteArray> archivos;
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files))
        archivos[nombre] = readFile(QDir(carpeta).filePath(nombre));
    return archivos;
}

// The entries of a record file by name, with their bytes.
inline std::map<QString, QByteArray> contenidoDeArchivo(const QString& archivo)
{
    QTemporaryDir carpeta;
    cfDescomprimir(archivo, carpeta.path());
    return contenido(carpeta.path());
}

// Two record files with the same entries, each with the same bytes.
inline void esperarMismasEntradas(const QString& obtenida, const QString& esperada)
{
    const auto esperado = contenidoDeArchivo(esperada);
    const auto obtenido = contenidoDeArchivo(obtenida);
    ASSERT_EQ(obtenido.size(), esperado.size());
    for (const auto& [nombre, bytes] : esperado) {
        ASSERT_TRUE(obtenido.count(nombre)) << nombre.toStdString();
        EXPECT_TRUE(obtenido.at(nombre) == bytes) << nombre.toStdString();
    }
}

inline QString apellido(TdmQuillane& modulo)
{
    return modulo.consulta(QStringLiteral("nxqDocentes")).value(QStringLiteral("Apellido")).toString();
}

// Changes the teacher as the form does: through the memory query.
inline void ponerApellido(TdmQuillane& modulo, const QString& texto)
{
    TnxMemQuery& docentes = modulo.consulta(QStringLiteral("nxqDocentes"));
    docentes.edit();
    docentes.setValue(QStringLiteral("Apellido"), texto);
    docentes.post();
}

// Changes the teacher of a record folder directly in its table.
inline void ponerApellidoEnCarpeta(const QString& carpeta, const QString& texto)
{
    NxDatabase db;
    db.setFolder(carpeta);
    db.connect();
    db.execute(QStringLiteral("UPDATE Docentes SET Apellido = :a WHERE idDocentes = 1"), {{"a", texto}});
    db.disconnect();
}

// A valid record file made from the blank record, with the given surname.
inline void crearArchivoFicha(const QString& archivo, const QString& texto)
{
    QTemporaryDir carpeta;
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    ponerApellidoEnCarpeta(carpeta.path(), texto);
    cfGenerarCheckSum(carpeta.path());
    cfComprimir(carpeta.path() + QStringLiteral("/*.nx1"), archivo);
}

// A record file whose integrity code matches but whose table "Provincias"
// is not a table: it extracts and checks, then the engine refuses it.
inline void crearArchivoConTablaDaniada(const QString& archivo)
{
    QTemporaryDir carpeta;
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    writeFile(QDir(carpeta.path()).filePath(QStringLiteral("Provincias.nx1")), QByteArray(4096, 'x'));
    cfGenerarCheckSum(carpeta.path());
    cfComprimir(carpeta.path() + QStringLiteral("/*.nx1"), archivo);
}

// A program folder with the installation's record files, the system
// record's teacher named "Sistema".
class ProgramaInstalado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(fichaEnBlancoConstruida())) << "falta la ficha en blanco de la compilación";
        ASSERT_TRUE(QFile::copy(fichaEnBlancoConstruida(), programa.file(QStringLiteral("AddFiles.ZireZuzuz"))));
        cfDescomprimir(fichaEnBlancoConstruida(), sistema());
        ponerApellidoEnCarpeta(sistema(), QStringLiteral("Sistema"));
    }

    QString sistema() const { return programa.file(QStringLiteral("Ficha del Sistema")); }
    QString respaldo() const { return programa.file(QStringLiteral("Ficha del Sistema-Backup.ql06")); }

    ProgramFolderGuard programa;
};

}  // namespace ficha_instalada
