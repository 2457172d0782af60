// The shipped form filled in as a teacher fills it, in the main window over
// the system record: typing, choosing and ticking on the form and in the
// windows of its lists, then reading what reached the table files.

#include "formulario_ficha_prueba.h"

#include "TfrmPuntoModal.h"
#include "TvfCelda.h"
#include "date_edit.h"
#include "radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <sqlite3.h>

using namespace formulario_ficha;

namespace {

// Types a text as the keyboard would, accented letters included.
void escribir(QWidget* control, const QString& texto)
{
    // ASSERT in a void function returns at once, so a missing control fails the test without a
    // null dereference.
    ASSERT_NE(control, nullptr);
    control->setFocus();
    for (QChar c : texto) {
        // ASCII characters are sent as key codes; any other, such as "é", goes as an unknown key
        // carrying the text, which an edit still inserts.
        if (c.unicode() < 128)
            QTest::keyClick(control, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into an edit and leaves it with Tab, which stores the value.
void completar(QLineEdit* edit, const QString& texto)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting everything first makes the typing replace the current value instead of adding to
    // it.
    edit->selectAll();
    escribir(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

void elegir(RadioGroup* grupo, int opcion)
{
    ASSERT_NE(grupo, nullptr);
    QRadioButton* boton = grupo->button(opcion);
    // The click lands 6 pixels from the left edge at half height, a point inside the button
    // whatever the length of its text.
    QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(6, boton->height() / 2));
    EXPECT_EQ(grupo->currentIndex(), opcion);
}

// Clicks a cell of a table of boxes, which shows its edit, and fills it.
void completarCelda(QWidget& raiz, const QString& campo, const QString& texto)
{
    for (TvfCelda* celda : raiz.findChildren<TvfCelda*>()) {
        // Calculated and total cells can share a field name; only the first cell that is neither
        // is filled.
        if (celda->NombreCampo() == campo && !celda->Calculado() && !celda->Total()) {
            QTest::mouseClick(celda, Qt::LeftButton);
            // The click is what creates the inner edit, so it is checked before typing.
            ASSERT_NE(celda->CuadroInterno(), nullptr);
            EXPECT_EQ(celda->CuadroInterno()->accessibleName(), campo);
            completar(celda->CuadroInterno(), texto);
            return;
        }
    }
    ADD_FAILURE() << "sin celda " << campo.toStdString();
}

void aceptar(QWidget& ventana)
{
    // Only TfrmPuntoModal windows expose BotonAceptar; any other window fails the test with its
    // class name.
    auto* punto = qobject_cast<TfrmPuntoModal*>(&ventana);
    ASSERT_NE(punto, nullptr) << ventana.metaObject()->className();
    QTest::mouseClick(punto->BotonAceptar(), Qt::LeftButton);
}

class LlenarFormulario : public FormularioFicha {
protected:
    void SetUp() override
    {
        FormularioFicha::SetUp();
        // Making the main window active lets key events and the modal windows opened later behave
        // as they do for a user.
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana.get());
    }

    // One value of a table file of the system record, as the engine wrote it.
    QVariant enTabla(const QString& tabla, const QString& select)
    {
        // The table file is opened read-only on its own connection, so what is read is what the
        // engine wrote to disk. It returns an invalid QVariant when the file does not open, and
        // "<sin fila>" when the query fails, returns no row or its first column is NULL; only the
        // first column of the first row is read.
        sqlite3* db = nullptr;
        QVariant valor;
        const QByteArray ruta = (sistema() + u'/' + tabla + QStringLiteral(".nx1")).toUtf8();
        if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
                valor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            else
                valor = QStringLiteral("<sin fila>");
            sqlite3_finalize(st);
        }
        // sqlite3_open_v2 can return a handle even when it fails, so closing runs on both paths;
        // closing a null handle does nothing.
        sqlite3_close(db);
        return valor;
    }
    std::string en(const char* tabla, const char* select)
    {
        // An invalid QVariant (file not opened) reads as an empty string.
        return enTabla(QString::fromLatin1(tabla), QString::fromUtf8(select)).toString().toStdString();
    }
};

}  // namespace

TEST_F(LlenarFormulario, UnDocenteCompletaCadaClaseDePuntoYLlegaALasTablas)
{
    QWidget& f = formulario();

    // 1. Personal data: edits, an option group, a date, a lookup list, a memo.
    completar(control<QLineEdit>(f, "apellido"), QStringLiteral("Pérez"));
    completar(control<QLineEdit>(f, "nombre"), QStringLiteral("Ana María"));
    // Option 3 is read back below as "Pasaporte".
    elegir(control<RadioGroup>(f, "tipo de documento"), 3);
    completar(control<QLineEdit>(f, "número de documento"), QStringLiteral("20123456"));
    auto* nacimiento = control<NullableDateEdit>(f, "fecha de nacimiento");
    ASSERT_NE(nacimiento, nullptr);
    nacimiento->editor()->setFocus(Qt::TabFocusReason);
    // Typed as day/month/year; it is read back below as 1970-03-15.
    QTest::keyClicks(nacimiento->editor(), QStringLiteral("15/03/1970"));
    QTest::keyClick(nacimiento->editor(), Qt::Key_Tab);
    auto* provincia = control<QComboBox>(f, "provincia");
    ASSERT_NE(provincia, nullptr);
    provincia->setFocus();
    QTest::keyClicks(provincia, QStringLiteral("Mendoza"));
    QTest::keyClick(provincia, Qt::Key_Tab);
    QWidget* otra = control<QWidget>(f, "Otra información que desee consignar:");
    escribir(otra, QStringLiteral("Docente e investigadora."));
    // The memo is left by dropping focus rather than by Tab.
    otra->clearFocus();

    // 4.2.3. A table of cells.
    completarCelda(f, "TesisDoctsConcluidas", QStringLiteral("2"));

    // No save action runs: leaving each control is enough for its value to reach the table file.
    EXPECT_EQ(en("Docentes", "SELECT Apellido FROM Docentes"), "Pérez");
    EXPECT_EQ(en("Docentes", "SELECT Nombre FROM Docentes"), "Ana María");
    EXPECT_EQ(en("Docentes", "SELECT TipoDocumento FROM Docentes"), "Pasaporte");
    EXPECT_EQ(en("Docentes", "SELECT NumeroDocumento FROM Docentes"), "20123456");
    EXPECT_EQ(en("Docentes", "SELECT date(FechaNacimiento) FROM Docentes"), "1970-03-15");
    EXPECT_EQ(en("Docentes", "SELECT OtraInformacion FROM Docentes"), "Docente e investigadora.");
    EXPECT_EQ(en("Docentes", "SELECT TesisDoctsConcluidas FROM Docentes"), "2");
    EXPECT_EQ(en("Domicilios", "SELECT idProvincias FROM Domicilios"), "12");

    // 2.4. A question that opens its list; a row added in its window, the
    // institution chosen in the main window's selection.
    QPushButton* agregarCarrera = botonDeGrilla(f, "ndsCarreraFormacionDocente");
    ASSERT_NE(agregarCarrera, nullptr);
    // The list's Add button stays disabled until the question is answered with option 0, which is
    // read back below as 1.
    EXPECT_FALSE(agregarCarrera->isEnabled());
    elegir(control<RadioGroup>(f, "¿Completó una carrera de formación docente (profesorado o carrera docente "
                                  "universitaria)?"),
           0);
    EXPECT_TRUE(agregarCarrera->isEnabled());
    bool institucionElegida = false;
    // The step is queued before the click that opens the window, and the nested step before
    // "Elegir...", because each click blocks until its modal window closes.
    enLaVentana([&](QWidget& v) {
        // The window fits its widest row: nothing scrolls sideways.
        auto* desplazable = v.findChild<QScrollArea*>();
        // The scrolled widget is no wider than the viewport, so no horizontal scrolling is needed.
        EXPECT_LE(desplazable->widget()->width(), desplazable->viewport()->width());
        completar(control<QLineEdit>(v, "título"), QStringLiteral("Profesorado en Física"));
        enLaVentana([&](QWidget& seleccion) {
            escribir(seleccion.findChild<QLineEdit*>("edtBuscar"), QStringLiteral("Universidad Nacional de Cuyo"));
            QTest::mouseClick(seleccion.findChild<QPushButton*>("btnBuscar"), Qt::LeftButton);
            QTest::mouseClick(seleccion.findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
            institucionElegida = true;
        });
        QTest::mouseClick(boton(v, QStringLiteral("Elegir...")), Qt::LeftButton);
        EXPECT_EQ(control<QLineEdit>(v, "institución")->text(), "Universidad Nacional de Cuyo");
        completar(control<QLineEdit>(v, "año de obtención"), QStringLiteral("1995"));
        aceptar(v);
    });
    QTest::mouseClick(agregarCarrera, Qt::LeftButton);
    EXPECT_TRUE(institucionElegida);
    EXPECT_EQ(en("Docentes", "SELECT CarreraFormacionDocente FROM Docentes"), "1");
    EXPECT_EQ(en("CarreraFormacionDocente", "SELECT Titulo FROM CarreraFormacionDocente"), "Profesorado en Física");
    EXPECT_EQ(en("CarreraFormacionDocente", "SELECT idInstitucionesUniversitarias FROM CarreraFormacionDocente"),
              "77");
    EXPECT_EQ(en("CarreraFormacionDocente", "SELECT AnioObtencion FROM CarreraFormacionDocente"), "1995");

    // 4.1. A current post with a teaching activity added from inside its
    // window; "Otra" situation opens its text.
    enLaVentana([&](QWidget& v) {
        completar(control<QLineEdit>(v, "cargo"), QStringLiteral("Profesor adjunto"));
        auto* otraSituacion = control<QLineEdit>(v, "Otra situación:");
        ASSERT_NE(otraSituacion, nullptr);
        EXPECT_FALSE(otraSituacion->isEnabled());
        // Option 3 of "Situación:" enables the "Otra situación:" text and is read back below as
        // 1000; option 1 of "Designación:" as 2.
        elegir(control<RadioGroup>(v, "Situación:"), 3);
        EXPECT_TRUE(otraSituacion->isEnabled());
        completar(otraSituacion, QStringLiteral("Suplente"));
        elegir(control<RadioGroup>(v, "Designación:"), 1);
        enLaVentana([&](QWidget& actividad) {
            completar(control<QLineEdit>(actividad, "actividad curricular"), QStringLiteral("Física I"));
            aceptar(actividad);
        });
        // The activity step was queued first, so this click opens the activity window inside the
        // post window.
        QTest::mouseClick(botonDeGrilla(v, "ndsCargosDocentesActividadesGrado"), Qt::LeftButton);
        aceptar(v);
    });
    QTest::mouseClick(botonDeGrilla(f, "ndsCargosDocentesActual"), Qt::LeftButton);
    // Four fields joined with '|' are read in one query; only the row marked Actual = 1 counts.
    EXPECT_EQ(en("CargosDocentes", "SELECT Cargo || '|' || idSituacionesCargoDocente || '|' || OtraSituacion || '|' "
                                   "|| idTiposDesignacion FROM CargosDocentes WHERE Actual = 1"),
              "Profesor adjunto|1000|Suplente|2");
    EXPECT_EQ(en("CargosActividadesGrado",
                 "SELECT ActividadCurricular FROM CargosActividadesGrado WHERE idCargosDocentes IS NOT NULL"),
              "Física I");

    // 10. Check boxes: being the director enables the appointment date.
    enLaVentana([&](QWidget& v) {
        completar(control<QLineEdit>(v, "carrera"), QStringLiteral("Maestría en Física"));
        QWidget* designacion = control<NullableDateEdit>(v, "Designado director el:");
        ASSERT_NE(designacion, nullptr);
        // The appointment date stays disabled until the director box is ticked.
        EXPECT_FALSE(designacion->isEnabled());
        QTest::mouseClick(control<QCheckBox>(v, "Es director de la carrera"), Qt::LeftButton);
        EXPECT_TRUE(designacion->isEnabled());
        QTest::mouseClick(control<QCheckBox>(v, "Reside en el lugar de dictado"), Qt::LeftButton);
        completarCelda(v, "HsDocencia", QStringLiteral("10"));
        aceptar(v);
    });
    QTest::mouseClick(botonDeGrilla(f, "ndsVinculacionCarrerasPosgrado"), Qt::LeftButton);
    // Both ticked boxes are stored as 1.
    EXPECT_EQ(en("VinculacionCarrerasPosgrado",
                 "SELECT Carrera || '|' || Director || '|' || ResideLugarDictado || '|' || HsDocencia "
                 "FROM VinculacionCarrerasPosgrado"),
              "Maestría en Física|1|1|10");
}
