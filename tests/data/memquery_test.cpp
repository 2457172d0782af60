// TnxMemQuery over a record folder: loading, master-detail, write-back with
// identities and row refresh, warnings, and what a failed write leaves behind.
#include "RegistroSQL.h"
#include "errors.h"
#include "record_fixture.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh record folder and two open queries: teachers over every teacher, and
// degrees as its detail through teachersSource. Members are destroyed in reverse order, so degrees
// goes before teachers, before the source it follows and before the record database it writes to;
// keep that order when adding members.
class MemQueryTest : public ::testing::Test {
protected:
    // teachersSource must carry its name and dataset before degreesQuery links to it; that name is
    // what degrees->Maestro() reports. Opening teachers first leaves it on teacher 1, so degrees
    // loads teacher 1's rows when it opens.
    void SetUp() override
    {
        teachers = record.teachersQuery();
        teachersSource.setObjectName(QStringLiteral("ndsDocentes"));
        teachersSource.setDataset(teachers.get());
        degrees = record.degreesQuery(&teachersSource);
        teachers->open();
        degrees->open();
    }

    // Titles of every loaded degree in row order, read by row index and field position through
    // valueAt instead of by moving the cursor.
    QStringList titles()
    {
        QStringList out;
        for (int i = 0; i < degrees->recordCount(); ++i)
            out << degrees->valueAt(i, degrees->fieldByName(QStringLiteral("Titulo")).index()).toString();
        return out;
    }

    ProgramFolderGuard programFolder;
    ScopedScriptedInteraction interaction;
    RecordFixture record;
    DataSource teachersSource;
    std::unique_ptr<TnxMemQuery> teachers;
    std::unique_ptr<TnxMemQuery> degrees;
};

// Teacher 1 owns degrees 1 and 2. Institucion comes from the query's CASE: row 1 has institution
// 7, so the joined name; row 2 has 1000, so its own OtraInstitucion. Moving the master to teacher
// 2 reloads the detail to degree 3 alone.
TEST_F(MemQueryTest, LoadsTheDetailOfTheMasterRowAndFollowsIt)
{
    EXPECT_EQ(degrees->Maestro(), QStringLiteral("ndsDocentes"));
    EXPECT_EQ(degrees->AVersion(), QStringLiteral("2.7 (Requeridos)"));
    EXPECT_EQ(titles(), (QStringList{"Licenciatura", "Profesorado"}));
    degrees->first();
    EXPECT_EQ(degrees->value(QStringLiteral("Institucion")), QVariant(QStringLiteral("Universidad Nacional")));
    EXPECT_EQ(degrees->value(QStringLiteral("TipoTitulo")), QVariant(QStringLiteral("Grado")));
    degrees->next();
    EXPECT_EQ(degrees->value(QStringLiteral("Institucion")), QVariant(QStringLiteral("Instituto Propio")));
    teachers->next();
    EXPECT_EQ(titles(), (QStringList{"Ingeniería"}));
}

TEST_F(MemQueryTest, InsertBringsBackTheIdentityAndTheJoinedColumns)
{
    // The handler runs during append, so its value is there before any setValue.
    degrees->setEventHandler(DatasetEvent::OnNewRecord,
                             [](MemDataset& d) { d.setValue(QStringLiteral("AnioObtencion"), QStringLiteral("2006")); });
    degrees->append();
    EXPECT_EQ(degrees->value(QStringLiteral("idDocentes")), QVariant(qlonglong(1))) << "master key copied in";
    EXPECT_EQ(degrees->value(QStringLiteral("AnioObtencion")), QVariant(QStringLiteral("2006")));
    degrees->setValue(QStringLiteral("Titulo"), QStringLiteral("Doctorado en Física"));
    degrees->setValue(QStringLiteral("idInstitucionesUniversitarias"), 7);
    degrees->post();

    EXPECT_EQ(degrees->state(), MemDataset::State::Browse);
    // The identity is 4 because Titulos uses AUTOINCREMENT and the fixture stopped at key 3;
    // Institucion and TipoTitulo are not written by the insert, so their values show the row was
    // re-read through the joined SELECT (institution 7, degree kind 1 hard-coded in the insert).
    EXPECT_EQ(degrees->value(QStringLiteral("idTitulos")), QVariant(qlonglong(4)));
    EXPECT_EQ(degrees->value(QStringLiteral("Institucion")), QVariant(QStringLiteral("Universidad Nacional")));
    EXPECT_EQ(degrees->value(QStringLiteral("TipoTitulo")), QVariant(QStringLiteral("Grado")));
    // Teacher 1's file rows ordered by idTitulos are 1, 2 and the new 4, so index 2 is the insert;
    // column 0 is idTitulos and column 2 is Titulo.
    const auto file = record.degreesInFile(1);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[2][0], QVariant(qlonglong(4)));
    EXPECT_EQ(file[2][2], QVariant(QStringLiteral("Doctorado en Física")));

    // An update refreshes the computed columns; a delete removes the row.
    degrees->edit();
    // 1000 makes the CASE take OtraInstitucion, so after post Institucion must read Academia;
    // column 4 of the file row is OtraInstitucion.
    degrees->setValue(QStringLiteral("idInstitucionesUniversitarias"), 1000);
    degrees->setValue(QStringLiteral("OtraInstitucion"), QStringLiteral("Academia"));
    degrees->post();
    EXPECT_EQ(degrees->value(QStringLiteral("Institucion")), QVariant(QStringLiteral("Academia")));
    EXPECT_EQ(record.degreesInFile(1)[2][4], QVariant(QStringLiteral("Academia")));
    degrees->deleteRecord();
    EXPECT_EQ(record.degreesInFile(1).size(), 2u);
    // None of these writes may show a warning.
    EXPECT_TRUE(interaction->messages.empty());
}

TEST_F(MemQueryTest, EmptyUpdateKeepsEditsInMemoryUntilAReload)
{
    // With no update statement post changes only the memory rows: the file still holds
    // Licenciatura, and Refrescar loads it back over the edit.
    degrees->SQLUpdate().clear();
    degrees->first();
    degrees->edit();
    degrees->setValue(QStringLiteral("Titulo"), QStringLiteral("Sólo en memoria"));
    degrees->post();
    EXPECT_EQ(titles().first(), QStringLiteral("Sólo en memoria"));
    EXPECT_EQ(record.degreesInFile(1)[0][2], QVariant(QStringLiteral("Licenciatura")));
    degrees->Refrescar();
    EXPECT_EQ(titles().first(), QStringLiteral("Licenciatura"));
}

TEST_F(MemQueryTest, MasterRowWithTheSameKeyOrKeyZeroDoesNotReload)
{
    // A plain master whose rows repeat a key and hold a 0.
    MemDataset master;
    master.addField(QStringLiteral("idDocentes"), FieldType::Integer);
    master.open();
    // Keys 1, 1, 0, 2: a repeat of the current key and a zero must both leave the loaded rows as
    // they are.
    for (int key : {1, 1, 0, 2}) {
        master.append();
        master.setValue(QStringLiteral("idDocentes"), key);
        master.post();
    }
    master.first();
    DataSource masterSource;
    masterSource.setDataset(&master);
    degrees->close();
    degrees->setMasterSource(&masterSource);
    degrees->open();
    // master.first() stands on key 1, so teacher 1's two degrees load.
    EXPECT_EQ(degrees->recordCount(), 2);

    // A new row behind the query's back shows only when it really reloads.
    record.db().execute(QStringLiteral("INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo) VALUES (1, 1, 'Nuevo')"));
    master.next();  // key 1 again
    // Counts stay at 2 for the repeated key and for 0, which neither reloads nor clears; key 2
    // loads Ingeniería, and going back to key 1 reloads and picks up Nuevo for 3.
    EXPECT_EQ(degrees->recordCount(), 2);
    master.next();  // key 0
    EXPECT_EQ(degrees->recordCount(), 2);
    master.next();  // key 2
    EXPECT_EQ(titles(), (QStringList{"Ingeniería"}));
    master.first();  // key 1: reloads
    EXPECT_EQ(degrees->recordCount(), 3);
    // Nor while the master's controls are disabled.
    master.disableControls();
    master.last();
    EXPECT_EQ(degrees->recordCount(), 3);
    master.enableControls();
    // last() left the master on key 2 while disabled; enableControls catches up and loads its
    // single degree.
    EXPECT_EQ(degrees->recordCount(), 1);
}

TEST_F(MemQueryTest, RefreshDropsATrailingOrderByAndKeepsASelectWithoutWhere)
{
    // No fields are added, so open builds them from the result columns. ORDER BY puts key 1
    // (Expositor) first though it was inserted second. After post the row is read again through
    // this SELECT, which has no WHERE and ends in ORDER BY; the file is then checked through a
    // fresh connection.
    TnxMemQuery kinds;
    kinds.setObjectName(QStringLiteral("nxqTiposParticipacion"));
    kinds.setDatabase(&record.db());
    kinds.setIdentityField(QStringLiteral("idTiposParticipacion"));
    kinds.SQL() = QStringList{"SELECT", "TP.idTiposParticipacion,", "TP.TipoParticipacion", "FROM",
                              "TiposParticipacion TP", "ORDER BY idTiposParticipacion"};
    kinds.SQLUpdate() = QStringList{"UPDATE TiposParticipacion", "SET", "TipoParticipacion = :TipoParticipacion",
                                    "WHERE", "idTiposParticipacion = :OLD_idTiposParticipacion;"};
    kinds.open();  // fields come from the result
    ASSERT_EQ(kinds.fieldCount(), 2);
    EXPECT_EQ(kinds.value(QStringLiteral("idTiposParticipacion")), QVariant(qlonglong(1)));
    kinds.edit();
    kinds.setValue(QStringLiteral("TipoParticipacion"), QStringLiteral("Conferencista"));
    kinds.post();
    EXPECT_EQ(kinds.value(QStringLiteral("TipoParticipacion")), QVariant(QStringLiteral("Conferencista")));
    EXPECT_EQ(readTableFile(record.folder(), QStringLiteral("TiposParticipacion"),
                            QStringLiteral("SELECT TipoParticipacion FROM TiposParticipacion WHERE idTiposParticipacion = 1"))
                  .at(0)
                  .at(0),
              QVariant(QStringLiteral("Conferencista")));
}

// Values reach their fields whether the fields follow the columns or not,
// converted when the column holds another type (a year kept as text read into
// an integer field, an ISO text into a date), and a reload brings them again.
TEST_F(MemQueryTest, LoadingFillsFieldsInAnyOrderConvertingWhatNeedsIt)
{
    // The CAST yields text such as 1990-03-01 for the Date field Desde, and AnioObtencion is
    // VARCHAR text read into an Integer field. Rows come ordered by idTitulos: first 1
    // Licenciatura 1990, last 3 Ingeniería 1985.
    const QStringList select{"SELECT", "T.idTitulos,", "T.AnioObtencion,", "CAST(T.AnioObtencion || '-03-01' AS TEXT) AS Desde,",
                             "T.Titulo", "FROM", "Titulos T", "ORDER BY T.idTitulos"};
    const struct {
        const char* name;
        QStringList fields;  // in the order they are added; "Calc" is computed
    } layouts[] = {{"as the columns", {"idTitulos", "AnioObtencion", "Desde", "Titulo"}},
                   {"reordered, with a computed field", {"Titulo", "Calc", "Desde", "idTitulos", "AnioObtencion"}}};
    // Each layout is checked on open and again after Refrescar: once with fields in column order,
    // once shuffled with a computed Calc that has no column.
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TnxMemQuery q;
        q.setObjectName(QStringLiteral("nxqAnios"));
        q.setDatabase(&record.db());
        q.setActivarMaestro(false);
        for (const QString& name : layout.fields) {
            if (name == u"Calc")
                q.addComputedField(name, FieldType::Text, FieldKind::Calculated,
                                   [](const MemDataset& d) { return QVariant(d.fieldByName(QStringLiteral("Titulo")).asString() + u'!'); });
            else if (name == u"AnioObtencion" || name == u"idTitulos")
                q.addField(name, FieldType::Integer);
            else if (name == u"Desde")
                q.addField(name, FieldType::Date);
            else
                q.addField(name, FieldType::Text, 160);
        }
        q.SQL() = select;
        for (int load = 0; load < 2; ++load) {
            if (load == 0)
                q.open();
            else
                q.Refrescar();
            ASSERT_EQ(q.recordCount(), 3);
            q.first();
            EXPECT_EQ(q.value(QStringLiteral("idTitulos")), QVariant(qlonglong(1)));
            EXPECT_EQ(q.value(QStringLiteral("AnioObtencion")), QVariant(qlonglong(1990)));
            EXPECT_EQ(q.value(QStringLiteral("Desde")), QVariant(QDate(1990, 3, 1)));
            EXPECT_EQ(q.value(QStringLiteral("Titulo")), QVariant(QStringLiteral("Licenciatura")));
            // Only the second layout has Calc, computed from the loaded Titulo.
            if (q.findField(QStringLiteral("Calc"))) {
                EXPECT_EQ(q.value(QStringLiteral("Calc")), QVariant(QStringLiteral("Licenciatura!")));
            }
            q.last();
            EXPECT_EQ(q.value(QStringLiteral("AnioObtencion")), QVariant(qlonglong(1985)));
            EXPECT_EQ(q.value(QStringLiteral("Titulo")), QVariant(QStringLiteral("Ingeniería")));
        }
    }
}

TEST_F(MemQueryTest, WithoutActivarMaestroTheMasterFilterLinesGoAndEveryRowLoads)
{
    degrees->close();
    degrees->SQL() = QStringList{"SELECT", "T.idTitulos,", "T.Titulo", "FROM", "Titulos T", "WHERE",
                                 "(T.idDocentes = :idDocentes)"};
    degrees->open();
    // Teacher 1's two rows load while the :idDocentes filter is active.
    EXPECT_EQ(degrees->recordCount(), 2);
    degrees->setActivarMaestro(false);  // reopens
    EXPECT_TRUE(degrees->isActive());
    // Without the master link the WHERE lines go and all three degrees load.
    EXPECT_EQ(degrees->recordCount(), 3);
    // A row added without master link keeps its own key.
    degrees->append();
    // No master key is copied in, so the key stays null.
    EXPECT_TRUE(degrees->value(QStringLiteral("idDocentes")).isNull());
    degrees->cancel();
    degrees->setActivarMaestro(true);
    // Turning the link back on filters to teacher 1 again.
    EXPECT_EQ(degrees->recordCount(), 2);
}

TEST_F(MemQueryTest, FailedWriteBackLeavesTheRowUnpostedAndTheDatabaseUnchanged)
{
    // Every file row, to show at the end that the three failures left the file as it was.
    const auto before = record.degreesInFile();

    // The engine refuses the statement (a text longer than its column).
    degrees->first();
    degrees->edit();
    // 41 characters break CHECK length(Pais) <= 40 in Titulos; the row stays in Edit holding the
    // value until cancel restores Argentina.
    degrees->setValue(QStringLiteral("Pais"), QString(41, u'x'));
    EXPECT_THROW(degrees->post(), EnxDatabaseError);
    EXPECT_EQ(degrees->state(), MemDataset::State::Edit);
    EXPECT_EQ(degrees->value(QStringLiteral("Pais")), QVariant(QString(41, u'x')));
    degrees->cancel();
    EXPECT_EQ(degrees->value(QStringLiteral("Pais")), QVariant(QStringLiteral("Argentina")));

    // The insert ran but the refresh cannot (no IdentityField): it is undone.
    degrees->setIdentityField(QString());
    degrees->append();
    degrees->setValue(QStringLiteral("Titulo"), QStringLiteral("Maestría"));
    // The row stays in Insert and exactly one warning is shown, captioned Advertencia.
    EXPECT_THROW(degrees->post(), ESilentAbort);
    EXPECT_EQ(degrees->state(), MemDataset::State::Insert);
    ASSERT_EQ(interaction->messages.size(), 1u);
    EXPECT_EQ(interaction->messages[0].text,
              QStringLiteral("nxqTitulosGrado: No ha sido llenada la propiedad IdentityField para realizar la "
                             "actualización del registro activo. Si el problema persiste, contáctese con el "
                             "administrador."));
    EXPECT_EQ(interaction->messages[0].caption, QStringLiteral("Advertencia"));
    EXPECT_EQ(interaction->messages[0].icon, MessageIcon::Warning);
    degrees->cancel();

    // A second statement that fails undoes the first one of the same write.
    degrees->setIdentityField(QStringLiteral("idTitulos"));
    // The first delete alone would succeed; the second names a table the database lacks.
    degrees->SQLDelete() = QStringList{"DELETE FROM Titulos WHERE idTitulos = :idTitulos;",
                                       "DELETE FROM TablaQueNoExiste WHERE x = 1;"};
    degrees->first();
    EXPECT_THROW(degrees->deleteRecord(), EnxDatabaseError);
    // The row is still in memory, the file equals before and no transaction is left open.
    EXPECT_EQ(degrees->recordCount(), 2);
    EXPECT_EQ(record.degreesInFile(), before);
    EXPECT_FALSE(record.db().inTransaction());
}

TEST_F(MemQueryTest, WarnsOfAMissingInsertTableAndOfAMasterWithoutDataset)
{
    // Titulo is not a table, so the table taken from the INSERT text is not found and a warning
    // names it before the engine error.
    degrees->SQLInsert() = QStringList{"INSERT INTO Titulo", "(Titulo) VALUES (:Titulo);"};
    degrees->append();
    degrees->setValue(QStringLiteral("Titulo"), QStringLiteral("x"));
    EXPECT_THROW(degrees->post(), EnxDatabaseError);  // the engine refuses after the warning
    degrees->cancel();

    DataSource empty;
    empty.setObjectName(QStringLiteral("ndsVacio"));
    degrees->close();
    // A DataSource with no dataset: open loads nothing and warns.
    degrees->setMasterSource(&empty);
    degrees->open();
    EXPECT_EQ(degrees->recordCount(), 0);

    const QString tail = QStringLiteral(" Si el problema persiste, contáctese con el administrador.");
    EXPECT_EQ(interaction->messageTexts(),
              (QStringList{"nxqTitulosGrado: nxqTitulosGrado_QAgregar (ExecSQL): No se encontró la tabla adivinada "
                           "\"Titulo\"." + tail,
                           "nxqTitulosGrado: La fuente de datos Maestra no tiene asignado un objeto DataSet." + tail}));
    // Each warning adds a five-line block to the SQL log: dashes, a line not checked here, the
    // message, dashes and a blank line; the trailing newline leaves one empty final entry, hence
    // 11.
    const QStringList log = QString::fromUtf8(readFile(RegistroSQL::rutaArchivo())).split(u'\n');
    ASSERT_EQ(log.size(), 11);  // two blocks of five lines and the final newline
    EXPECT_EQ(log[0], QString(33, u'-'));
    EXPECT_EQ(log[2], interaction->messageTexts()[0]);
    EXPECT_EQ(log[3], QString(33, u'-'));
    EXPECT_EQ(log[4], QString());
    EXPECT_EQ(log[7], interaction->messageTexts()[1]);
}

TEST_F(MemQueryTest, WarningLogIsEmptiedOnceItHoldsMoreThan512Lines)
{
    // Without IdentityField each post fails after writing one five-line warning. With 512 old
    // lines the log keeps them and reaches 517; with 513, more than 512, it is emptied before the
    // block, leaving 5. size() - 1 discounts the entry after the last newline, and size() - 4 is
    // the last block's message line.
    degrees->setIdentityField(QString());
    for (int existing : {512, 513}) {
        QByteArray old;
        for (int i = 0; i < existing; ++i)
            old += "línea antigua\n";
        writeFile(RegistroSQL::rutaArchivo(), old);
        degrees->first();
        degrees->edit();
        EXPECT_THROW(degrees->post(), ESilentAbort);
        degrees->cancel();
        const QStringList lines = QString::fromUtf8(readFile(RegistroSQL::rutaArchivo())).split(u'\n');
        EXPECT_EQ(lines.size() - 1, existing == 512 ? 517 : 5) << existing;
        EXPECT_TRUE(lines[lines.size() - 4].startsWith(QStringLiteral("nxqTitulosGrado: No ha sido llenada")));
    }
}

TEST_F(MemQueryTest, VaciarDeletesEveryRowThroughTheDatabaseAndRestoresTheState)
{
    // Closed before Vaciar and still closed after; only teacher 1's rows go, as the query filters
    // to the current master, so teacher 2's degree 3 stays in the file.
    degrees->close();
    degrees->Vaciar();
    EXPECT_FALSE(degrees->isActive());
    EXPECT_TRUE(record.degreesInFile(1).empty());
    EXPECT_EQ(record.degreesInFile(2).size(), 1u);
}

TEST_F(MemQueryTest, UserTransactionRollsBackFilesAndRowsTogether)
{
    // A database transaction and the query's in-memory one start together; the post's inner
    // transaction nests, so depth is still 1 after the delete. Rolling both back restores the two
    // memory rows and the two file rows, dropping the insert and undoing the delete.
    record.db().startTransaction();
    degrees->startTransaction();
    degrees->append();
    degrees->setValue(QStringLiteral("Titulo"), QStringLiteral("Provisorio"));
    degrees->post();  // its own inner transaction commits into the outer one
    degrees->first();
    degrees->deleteRecord();
    EXPECT_EQ(record.db().transactionDepth(), 1);
    record.db().rollback();
    degrees->rollback();
    EXPECT_EQ(titles(), (QStringList{"Licenciatura", "Profesorado"}));
    EXPECT_EQ(record.degreesInFile(1).size(), 2u);
}

TEST_F(MemQueryTest, SuspendedQueryNeitherWritesNorRunsItsHandlers)
{
    int handlerRuns = 0;
    for (DatasetEvent e : {DatasetEvent::OnNewRecord, DatasetEvent::BeforePost, DatasetEvent::AfterPost})
        degrees->setEventHandler(e, [&handlerRuns](MemDataset&) { ++handlerRuns; });
    // Loading adds and posts each row, yet none of the three handlers may run then; a user append
    // and post afterwards runs each once, for 3.
    degrees->Refrescar();  // loading appends and posts every row
    EXPECT_EQ(handlerRuns, 0);
    EXPECT_EQ(degrees->recordCount(), 2);
    EXPECT_FALSE(degrees->suspendida());
    degrees->append();
    degrees->setValue(QStringLiteral("Titulo"), QStringLiteral("Otro"));
    degrees->post();
    EXPECT_EQ(handlerRuns, 3);
}

}  // namespace
