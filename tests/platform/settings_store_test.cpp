/*
 * These tests cover SettingsStore, which keeps entries in a QSettings native-format file under the
 * keys root/section/key. Reads return the caller's default when an entry is missing or does not
 * parse as the asked type. Writes report success and reach the file at once. Each test works in a
 * fresh temporary folder. One test redirects QSettings' user-scope path to build a per-user file.
 * Another uses DiskFullGuard from test_support to make a write fail.
 */
#include "settings_store.h"
#include "test_support.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, and file() names the settings file inside it.
class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath("settings.conf"); }
};

}  // namespace

TEST_F(SettingsStoreTest, MissingEntriesReadAsTheirDefaults)
{
    const SettingsStore store(file(), "Root");
    EXPECT_TRUE(store.readBool("General", "Falta", true));
    EXPECT_FALSE(store.readBool("General", "Falta", false));
    EXPECT_EQ(store.readInteger("General", "Falta", 46), 46);
    EXPECT_EQ(store.readText("General", "Falta", "Tahoma"), "Tahoma");
    EXPECT_FALSE(store.contains("General", "Falta"));
    EXPECT_FALSE(QFile::exists(file()));  // reading never creates the file
}

TEST_F(SettingsStoreTest, WritesReachTheFileAtOnceUnderRootAndSection)
{
    SettingsStore store(file(), "Root");
    EXPECT_TRUE(store.writeBool("General", "Bandera", false));
    EXPECT_TRUE(store.writeInteger("Formulario", "Numero", -12771042));
    EXPECT_TRUE(store.writeText("Formulario", "Texto", "Dejavu Sans, 10 / ñandú"));

    // A second reader of the same file, as another run would be.
    const SettingsStore other(file(), "Root");
    EXPECT_FALSE(other.readBool("General", "Bandera", true));
    EXPECT_EQ(other.readInteger("Formulario", "Numero", 0), -12771042);
    EXPECT_EQ(other.readText("Formulario", "Texto", {}), "Dejavu Sans, 10 / ñandú");

    const QSettings raw(file(), QSettings::NativeFormat);
    // The raw keys show the layout as Root, then the section, then the key.
    EXPECT_TRUE(raw.contains("Root/General/Bandera"));
    EXPECT_TRUE(raw.contains("Root/Formulario/Numero"));
    // Another root group does not see these entries.
    EXPECT_TRUE(SettingsStore(file(), "Otra").readBool("General", "Bandera", true));
}

TEST_F(SettingsStoreTest, ValuesOfAnotherTypeReadAsTheDefault)
{
    {
        QSettings raw(file(), QSettings::NativeFormat);
        // The values are written through QSettings as plain text, so the store has to parse them.
        raw.setValue("Root/S/Logico", "quizas");
        raw.setValue("Root/S/Entero", "doce");
        raw.setValue("Root/S/Uno", "1");
        raw.setValue("Root/S/Cero", "0");
    }
    const SettingsStore store(file(), "Root");
    // An unparseable Boolean gives back whichever default is passed.
    EXPECT_TRUE(store.readBool("S", "Logico", true));
    EXPECT_FALSE(store.readBool("S", "Logico", false));
    EXPECT_EQ(store.readInteger("S", "Entero", 8), 8);
    // The text "1" reads as true, and as the integer 1 below; "0" reads as false.
    EXPECT_TRUE(store.readBool("S", "Uno", false));
    EXPECT_FALSE(store.readBool("S", "Cero", true));
    EXPECT_EQ(store.readInteger("S", "Uno", 8), 1);
    // A Boolean entry read as an integer is foreign too.
    SettingsStore writable(file(), "Root");
    writable.writeBool("S", "Bool", true);
    // A Boolean written as true is not read back as the integer 1; the default 7 comes back
    // instead.
    EXPECT_EQ(writable.readInteger("S", "Bool", 7), 7);
}

TEST_F(SettingsStoreTest, UserStoreFollowsTheRedirectedUserFolder)
{
    // This redirects user-scope native files into the temporary folder for the rest of the
    // process.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    SettingsStore store("sisTRELUX", "Quillane", "ZireZuzuz");
    EXPECT_TRUE(store.fileName().startsWith(dir.path())) << store.fileName().toStdString();
    EXPECT_TRUE(store.writeInteger("Formulario", "FuenteSize", 10));
    EXPECT_TRUE(QFile::exists(store.fileName()));
    // A second store built from the same three names finds the same file and reads back 10.
    EXPECT_EQ(SettingsStore("sisTRELUX", "Quillane", "ZireZuzuz").readInteger("Formulario", "FuenteSize", 8), 10);
}

TEST_F(SettingsStoreTest, AWriteOntoAFullDiskFailsAndKeepsTheFileAsItWas)
{
    {
        SettingsStore store(file(), "Root");
        // This scope ends the first store before the file's bytes are captured.
        ASSERT_TRUE(store.writeText("General", "Texto", "anterior"));
    }
    QFile archivo(file());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray antes = archivo.readAll();
    archivo.close();
    {
        SettingsStore store(file(), "Root");
        // While discoLleno lives, writing 4000 characters is expected to fail; the guard is given
        // the previous file's byte count.
        DiskFullGuard discoLleno(antes.size());
        EXPECT_FALSE(store.writeText("General", "Texto", QString(4000, QLatin1Char('n'))));
    }
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), antes);  // the next run reads the previous value
}
