// Execution mode on embedded databases: an old own and export database brought to this program's
// structure, a repeated run passing over what is already there, and a failing step rolled back.
#include "UpgradeTestEnv.h"

#include <QDir>

using namespace upgrade_test;
namespace mb = platform::mb;

namespace {

// One table with the columns the steps give it. exportDb picks the connection, exp() when true and
// own() when false, so one loop can check both databases.
struct Added {
    bool exportDb;
    const char* table;
    QStringList columns;
};

// Every column the steps add, by table.
const QList<Added>& addedColumns()
{
    // Column names must be written in upper case here: they are looked up as they stand in the map
    // from declaredTypes, whose keys are upper-cased, and that lookup minds the case.
    static const QList<Added> list = {
        {false,
         "short_det",
         {"INVNO", "INVDATE", "QTY1", "FOB1_VF", "FOB1_VB", "EXCH", "DECL_QTY", "DECL_QTYU", "GROSSD_WGT", "WEIGHT1"}},
        {false, "short_hdr", {"GOODSNO",    "CONTNO",      "CONTTYPE", "CONTCODE", "VESSEL",  "VOY",
                              "CARLICENSE", "CARPROVINCE", "FLIGHTNO", "CARTYPE",  "CARFLAG", "TRANTYPE",
                              "LOAD_PORT",  "USEMANUAL",   "GROSSWGT", "GROWU",    "TOTNETW", "TOTNETWUNIT",
                              "DOCTYPE",    "M3PL_CODE",   "DIVISION"}},
        {false, "consedi", {"VANCODE"}},
        {false, "vorna", {"PROFILE", "USEVAN", "CONTROLPATH"}},
        {true, "company", {"SIGNPATH", "SENDDECL", "PATHXML", "PATHRECV", "PATHPDF"}},
    };
    return list;
}

// Declared types by column, upper-cased names.
QMap<QString, QString> declaredTypes(platform::Connection& c, const QString& table)
{
    QMap<QString, QString> out;
    platform::Recordset rs = c.Query(QStringLiteral("pragma table_info(%1)").arg(table));
    for (; !rs.IsEOF(); rs.MoveNext())
        out.insert(rs["name"].toString().toUpper(), rs["type"].toString().toUpper());
    return out;
}

// Each test starts from the old own and export databases and runs the menu command against them
// for real, with the answers queued beforehand. The tests then read the stored version, the
// structure and the lock row to see how far the steps came.
class UpgradeSqliteTest : public UpgradeTest {
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        useOldDatabases();
    }
    // The answer has to be queued before the click, because the question is asked while the
    // command runs. Tests that expect a failure queue a second answer for the error report and so
    // call the command themselves.
    void runYes()
    {
        prompter->answer(mb::Yes);
        UpgradeRun::mnuUpdDB_Click(hooks);
    }
};

TEST_F(UpgradeSqliteTest, OldDatabaseGetsEveryColumnAndTableOfTheSteps)
{
    // The old databases must lack every listed column at the start, or finding the columns after
    // the run would prove nothing.
    for (const Added& a : addedColumns())
        for (const QString& col : a.columns)
            ASSERT_FALSE((a.exportDb ? exp() : own()).HasColumn(a.table, col)) << col.toStdString();

    runYes();

    EXPECT_EQ(prompter->texts(), QStringList({UpgradeQuestion("3.000"), UpgradeRun::DoneText()}));
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), UpgradeSteps::kStructureVersion);
    // The run holds a row in the lock table while it works; it must be gone at the end, here as
    // after a failure.
    EXPECT_EQ(lockRows(), 0);
    // The columns have the types of a new embedded database.
    const QString fresh = path("fresh");
    QDir().mkpath(fresh);
    // The new databases go into a folder of their own, apart from the upgraded ones, and serve as
    // the pattern for the types and column lists below.
    auto freshOwn = openEmbedded(fresh, EmbeddedSchema::Which::Own, "WEXIL");
    auto freshExport = openEmbedded(fresh, EmbeddedSchema::Which::Export, "ZIZEDUVIV");
    for (const Added& a : addedColumns()) {
        platform::Connection& upgraded = a.exportDb ? exp() : own();
        const auto got = declaredTypes(upgraded, a.table);
        const auto want = declaredTypes(a.exportDb ? *freshExport : *freshOwn, a.table);
        for (const QString& col : a.columns) {
            // This check has to stop the test. value() gives an empty string for a missing name,
            // so a column absent from both maps would pass the comparison of types.
            ASSERT_TRUE(got.contains(col)) << a.table << "." << col.toStdString();
            EXPECT_EQ(got.value(col), want.value(col)) << a.table << "." << col.toStdString();
        }
    }
    for (const char* table : {"tblLogSent", "LOG1"})
        EXPECT_EQ(columns(own(), table), columns(*freshOwn, table)) << table;
    EXPECT_EQ(columns(exp(), "tblActivityResponse"), columns(*freshExport, "tblActivityResponse"));

    // The fills of 3.059 and 3.067.
    EXPECT_EQ(own().Query("select usemanual from short_hdr").Field(0).toInt(), 0);
    EXPECT_EQ(own().Query("select VANCODE from consedi").Field(0).toString(), "CQFDZ/PDR");
    // The order fixes which row the checks below read: the one with the lowest rec_no.
    const platform::Recordset v = own().Query("select * from vorna order by rec_no");
    EXPECT_EQ(v["PROFILE"].toString(), "KTBX");
    EXPECT_EQ(v["USEVAN"].toInt(), 1);
    EXPECT_EQ(v["RUNNO"].toInt(), 7);
}

TEST_F(UpgradeSqliteTest, CreatedTablesKeepTheirKeys)
{
    runYes();
    // An empty TRANSNO counts as a value, so the first row goes in and the same pair is refused
    // the second time. NULL is refused as well, which SQLite does for such a key only when the
    // column is declared NOT NULL.
    own().Execute("insert into LOG1 (TRANSNO, ITEM) values ('', 1)");
    EXPECT_THROW(own().Execute("insert into LOG1 (TRANSNO, ITEM) values ('', 1)"), platform::Error);
    EXPECT_THROW(own().Execute("insert into LOG1 (TRANSNO, ITEM) values (NULL, 2)"), platform::Error);
    // Four empty strings are accepted as a row, while a NULL ReferenceNo is refused below.
    exp().Execute("insert into tblActivityResponse (ReferenceNo, Status, EntryNo, QtyUnit) values ('', '', '', '')");
    exp().Execute(
        "insert into tblActivityResponse (ReferenceNo, Status, EntryNo, QtyUnit) values ('R', 'S', 'E', 'C62')");
    EXPECT_THROW(exp().Execute("insert into tblActivityResponse (ReferenceNo, Status, EntryNo, QtyUnit) "
                               "values (NULL, '', '', '')"),
                 platform::Error);
    // The inserts never name Id, so the table numbers the rows itself. Two rows were accepted and
    // the refused one left none, hence 2.
    EXPECT_EQ(exp().Query("select max(Id) from tblActivityResponse").Field(0).toInt(), 2);
}

TEST_F(UpgradeSqliteTest, RepeatedRunPassesOverWhatIsThere)
{
    runYes();
    // Setting the version back makes all the steps run again over a structure that already has
    // everything, so their errors about existing columns and tables must be passed over.
    setVersion(3.0);
    // This value differs from the one the step fills in, so the last check shows that a repeated
    // fill leaves a set VANCODE alone.
    own().Execute("update consedi set VANCODE='VORNA/NETBAY'");
    // Without this, the closing message of the first run could satisfy the check on the second.
    prompter->clear();
    runYes();
    EXPECT_EQ(prompter->lastText(), UpgradeRun::DoneText());
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), UpgradeSteps::kStructureVersion);
    EXPECT_EQ(own().Query("select VANCODE from consedi").Field(0).toString(), "VORNA/NETBAY");
}

TEST_F(UpgradeSqliteTest, FailingStepIsRolledBackAndTheVersionStaysAtTheStepBefore)
{
    // Step 3.067 alters vorna, which this database lacks: the steps before it stay done.
    own().Execute("drop table vorna");
    prompter->answer(mb::Yes);
    prompter->answer(mb::OK);  // the error report
    UpgradeRun::mnuUpdDB_Click(hooks);

    // The three are the upgrade question, the error report and the closing message, in that order.
    ASSERT_EQ(prompter->prompts.size(), 3);
    EXPECT_EQ(prompter->prompts[1].title, "Error");
    EXPECT_TRUE(prompter->prompts[1].text.contains("(Form) MDIForm1::Sub mnuUpdDB_Click"));
    EXPECT_TRUE(prompter->prompts[1].text.contains("no such table"));
    EXPECT_EQ(prompter->prompts[2].text, "Update database structure มีปัญหายังไม่เสร็จสมบูรณ์");
    EXPECT_EQ(prompter->prompts[2].style, mb::OKOnly | mb::Critical);
    // 3.063 is the step just before 3.067. Each finished step stores its own number, so the next
    // run can take up the work at the step that failed.
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.063);
    EXPECT_TRUE(own().HasColumn("short_det", "DECL_QTYU"));
    EXPECT_FALSE(own().HasColumn("consedi", "VANCODE"));  // the failed step's first statement is undone
    EXPECT_FALSE(own().Tables().contains("tblLogSent"));
    EXPECT_EQ(lockRows(), 0);
    // The release steps follow a failure too, so the form does not stay disabled or waiting.
    EXPECT_EQ(events, QStringList({"disable", "wait", "closeRs", "unwait", "enable", "focus"}));
}

TEST_F(UpgradeSqliteTest, FailureInTheFirstStatementOfAStepLeavesTheStepBefore)
{
    // Step 3.03 adds two line columns, then fails on the missing header table.
    own().Execute("drop table short_hdr");
    prompter->answer(mb::Yes);
    prompter->answer(mb::OK);
    UpgradeRun::mnuUpdDB_Click(hooks);
    // The first step failed, so the version is still the one the old database came with. The two
    // columns added before the error must be undone together with it.
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.0);
    EXPECT_FALSE(own().HasColumn("short_det", "INVNO"));
    EXPECT_FALSE(own().HasColumn("short_det", "INVDATE"));
    EXPECT_EQ(lockRows(), 0);
}

TEST_F(UpgradeSqliteTest, SettingsRowWithoutSubNameStopsAtStep3067)
{
    // The step works with SUB_NAME and cannot take Null. It fails there, and vorna is left without
    // its new columns.
    own().Execute("update consedi set SUB_NAME=NULL");
    prompter->answer(mb::Yes);
    prompter->answer(mb::OK);
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_TRUE(prompter->prompts[1].text.contains("Invalid use of Null"));
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.063);
    EXPECT_FALSE(own().HasColumn("vorna", "PROFILE"));
}

TEST_F(UpgradeSqliteTest, ExportStepWithoutExportConnectionFails)
{
    core::state().mConnExport.reset();
    prompter->answer(mb::Yes);
    prompter->answer(mb::OK);
    UpgradeRun::mnuUpdDB_Click(hooks);
    // 3.041 ignores its statement's error; 3.062, creating an export table, fails on it.
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.059);
    // This is the text of error 91, which the export runner raises when it has no connection. The
    // steps between 3.041 and 3.062 still complete, which is why the stored version reaches 3.059.
    EXPECT_TRUE(prompter->prompts[1].text.contains("Object variable or With block variable not set"));
    EXPECT_EQ(prompter->lastText(), "Update database structure มีปัญหายังไม่เสร็จสมบูรณ์");
}

TEST_F(UpgradeSqliteTest, NewEmbeddedDatabaseNeedsNoUpgrade)
{
    const QString dir = path("new");
    QDir().mkpath(dir);
    core::state().mConnOwn = openEmbedded(dir, EmbeddedSchema::Which::Own, "WEXIL");
    EXPECT_FALSE(UpgradeRun::NeedsUpgrade(storedVersion()));
    // No answer is queued: for a database already at this version the activation must return
    // without asking anything.
    UpgradeRun::UpgradeAtFirstActivation(hooks);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace

// 4.048: a declaration handed over or waiting for its answer without kept figures gets them as it
// holds them (its lines too); one that has its document, or is not in flight, gets none.
TEST_F(UpgradeSqliteTest, DeclarationsInFlightWithoutKeptFiguresGetTheirDocument)
{
    // The first run supplies the tables the rows below need. Setting the version to 4.047
    // afterwards makes 4.048 the first step of the second run, and the later steps pass over what
    // they find.
    runYes();
    setVersion(4.047);
    struct Row {
        const char* transno;
        const char* status;
        bool pending;  // handed over, not yet judged
        bool kept;     // a document kept already
        int expected;  // documents after the step
    };
    // PEND and OUTB share status O; only the SEND_PENDING row tells a declaration handed over from
    // one that is not. KEPT would qualify by its status W, but its document must not be doubled.
    const Row rows[] = {
        {"WAIT00000001", "W", false, false, 1}, {"PEND00000001", "O", true, false, 1},
        {"KEPT00000001", "W", false, true, 1},  {"DONE00000001", "A", false, false, 0},
        {"OUTB00000001", "O", false, false, 0},
    };
    for (const Row& r : rows) {
        own().Execute("insert into short_hdr (TRANSNO, STATUS, SENDDATE, TOTNUMPACK) values (?, ?, ?, 3)",
                      {r.transno, r.status, QDate(2026, 12, 11)});
        // The two lines weigh 100 and 200, which gives the sum of 300 checked at the end.
        for (int line = 1; line <= 2; ++line)
            own().Execute("insert into short_det (TRANSNO, DECLINE, WEIGHT, UNIT_PACK) values (?, ?, ?, 'CT')",
                          {r.transno, line, 100 * line});
        if (r.pending)
            own().Execute("insert into SEND_PENDING (TRANSNO, FILENAME, SENDDATE) values (?, 'doc.xml', ?)",
                          {r.transno, QDate(2026, 12, 12)});
        if (r.kept)
            own().Execute("insert into SENT_DOC (TRANSNO, SEQ, FILENAME) values (?, 1, 'kept.xml')", {r.transno});
    }
    prompter->clear();
    runYes();
    ASSERT_EQ(prompter->lastText(), UpgradeRun::DoneText());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.transno);
        EXPECT_EQ(own().Query("select count(*) from SENT_DOC where TRANSNO=?", {r.transno}).Field(0).toInt(),
                  r.expected);
        const int lines =
            own().Query("select count(*) from SENT_DOC_DET where TRANSNO=?", {r.transno}).Field(0).toInt();
        // The kept document was inserted without lines and must stay so. A newly made one gets
        // both lines of its declaration: 2 * 1 for WAIT and PEND, 2 * 0 for DONE and OUTB.
        EXPECT_EQ(lines, r.kept ? 0 : 2 * r.expected);
    }
    const platform::Recordset pending =
        own().Query("select FILENAME, HANDED, TOTNUMPACK from SENT_DOC where TRANSNO='PEND00000001'");
    EXPECT_EQ(pending.Field(0).toString(), "doc.xml");
    // The header says the 11th and the pending row the 12th; for a declaration handed over the
    // pending row decides. WAIT has no such row, so it takes the header's date.
    EXPECT_EQ(pending.Field(1).toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(pending.Field(2).toInt(), 3);
    EXPECT_EQ(own().Query("select HANDED from SENT_DOC where TRANSNO='WAIT00000001'").Field(0).toDate(),
              QDate(2026, 12, 11));
    EXPECT_EQ(own()
                  .Query("select sum(WEIGHT) from SENT_DOC_DET where TRANSNO='WAIT00000001' and UNIT_PACK='CT'")
                  .Field(0)
                  .toInt(),
              300);
}
