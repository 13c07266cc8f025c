// The statements of every version step per database kind, as script mode writes them, compared
// with the expected script files in tests/fixtures/upgrade. Set WEXIL_UPDATE_FIXTURES=1 to write
// the files anew from the program's output (then review the difference before committing it).
#include "schema/UpgradeSteps.h"
#include "UpgradeTestEnv.h"
#include "support/KindRules.h"
#include "support/LandedStructure.h"

#include <QDir>

using namespace upgrade_test;
namespace mb = platform::mb;
using UpgradeSteps::Kind;

namespace {

// format is the database format as the program's settings hold it. fixtureStem begins the names of
// the two expected files, with "_own.sql" or "_export.sql" after it, and is also the test's name,
// so it may hold only letters, digits and underscores, as GoogleTest demands.
struct KindCase {
    const char* format;
    const char* fixtureStem;
};

// Runs once for each KindCase. A run in script mode leaves one file for the own and one for the
// export database, and compareWithFixture holds each against its expected file.
class UpgradeStatementsTest : public UpgradeTest, public testing::WithParamInterface<KindCase> {
protected:
    void compareWithFixture(const QString& actualPath, const QString& fixture)
    {
        const QByteArray actual = ReadBytes(actualPath);
        // In this mode the fixture is written first and then read back, so the comparison passes
        // by itself and only the difference in the files shows what changed. The block ends before
        // the read, which closes the file and puts its content on disk.
        if (qEnvironmentVariableIntValue("WEXIL_UPDATE_FIXTURES") == 1) {
            QFile out(FixturePath(fixture));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(actual);
        }
        const QByteArray expected = ReadBytes(FixturePath(fixture));
        // An empty fixture counts as a failure; otherwise a run that wrote nothing could match a
        // file that holds nothing.
        ASSERT_FALSE(expected.isEmpty()) << fixture.toStdString();
        // Latin-1 maps each byte to one character, so bytes of code page 874 are compared exactly,
        // without being decoded as Thai.
        EXPECT_EQ(QString::fromLatin1(actual).toStdString(), QString::fromLatin1(expected).toStdString())
            << "differs from " << fixture.toStdString();
    }
};

// Script mode from a Null version writes every step; the database keeps its structure.
TEST_P(UpgradeStatementsTest, ScriptFromNullVersionMatchesFixture)
{
    const KindCase kc = GetParam();
    useOldDatabases(QLatin1String(kc.format));
    // With Null as the stored version no step counts as done, so the script holds all of them. The
    // question then shows the version as ".000".
    setVersion(QVariant());
    // Taken before the run, to compare with the structure afterwards.
    const QStringList ownColumnsBefore = own().Columns(QStringLiteral("short_hdr"));
    const QStringList tablesBefore = own().Tables();
    answerScriptMode();

    UpgradeRun::mnuUpdDB_Click(hooks);

    EXPECT_EQ(prompter->texts(), QStringList({UpgradeQuestion(QStringLiteral(".000")),
                                              QStringLiteral("ต้องการ บันทึกไฟล์ script เพื่อใช้ทำการ update database หรือไม่?"),
                                              QStringLiteral("บันทึกไฟล์ script เพื่อใช้ทำการ update database เรียบร้อยแล้ว")}));
    compareWithFixture(ownScriptPath(), QLatin1String(kc.fixtureStem) + QStringLiteral("_own.sql"));
    compareWithFixture(exportScriptPath(), QLatin1String(kc.fixtureStem) + QStringLiteral("_export.sql"));
    // The expected scripts read against the rules of their kind.
    const platform::DbKind kind = platform::KindOfFormat(QLatin1String(kc.format));
    QStringList faults;
    // The rules are applied to the fixtures, not to the output just written, so a wrong statement
    // is caught even after the files were written anew. SQLITE is left out. The faults are
    // gathered first, so one failure names every bad line.
    for (const char* which : {"_own.sql", "_export.sql"})
        if (kind != platform::DbKind::Sqlite)
            for (const QString& line : scriptLines(FixturePath(QLatin1String(kc.fixtureStem) + QLatin1String(which))))
                for (const QString& f : testing_support::KindFaults(kind, line))
                    faults << f + QStringLiteral(": ") + line;
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    // Nothing but the lock row changed, and the lock row is gone again.
    EXPECT_EQ(own().Columns(QStringLiteral("short_hdr")), ownColumnsBefore);
    EXPECT_EQ(own().Tables(), tablesBefore);
    EXPECT_EQ(exp().Columns(QStringLiteral("company")).size(), 5);
    // The version updates went into the script like the other statements, so the stored version
    // must still be Null.
    EXPECT_TRUE(platform::IsNull(storedVersion()));
    EXPECT_EQ(lockRows(), 0);
    // The switch must be off again after the run, or later statements would go to the file instead
    // of the database.
    EXPECT_FALSE(core::state().bUpdScript);
}

// The last argument names each test after its fixture stem, such as "mssql", instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Kinds, UpgradeStatementsTest,
                         testing::Values(KindCase{"MS SQL", "mssql"}, KindCase{"ORACLE", "oracle"},
                                         KindCase{"MS ACCESS", "access"}, KindCase{"SQLITE", "sqlite"}),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.fixtureStem);
                         });

// These tests start from chosen versions and check which steps reach the script and in what form.
class UpgradeScriptScopeTest : public UpgradeTest {};

// From 4.016 on ORACLE: six statements per retyped column, then the last steps.
TEST_F(UpgradeScriptScopeTest, OracleFrom4016WritesRetypesAndLastStep)
{
    useOldDatabases(QStringLiteral("ORACLE"));
    setVersion(4.016);
    answerScriptMode();
    UpgradeRun::mnuUpdDB_Click(hooks);

    const QStringList lines = scriptLines(ownScriptPath());
    // Each pair is one step: its own statements, then its version update. The thirteen pairs are
    // the steps from 4.023 to 4.056, 112 lines in all; the first has nine columns with six
    // statements each, 54 lines. A new step needs its own pair here.
    ASSERT_EQ(lines.size(), 9 * 6 + 1 + 3 + 1 + 3 + 1 + 6 + 1 + 6 + 1 + 1 + 1 + 5 + 1 + 1 + 1 + 5 + 1 + 1 + 1 + 4 + 1
                                + 4 + 1 + 6 + 1);
    EXPECT_EQ(lines.first(), "alter table SHORT_DET add (FOB_VBNEW NUMBER(18,2))");
    EXPECT_EQ(lines.at(1), "update SHORT_DET set FOB_VBNEW=round(FOB_VB,2)");
    // Column groups are six lines long, so the ninth starts at 48 and this is its second
    // statement, the rounded copy. Index 54 is then the first line after all nine.
    EXPECT_EQ(lines.at(8 * 6 + 1), "update SHORT_DET set NUM_PACKNEW=round(NUM_PACK,0)");
    EXPECT_EQ(lines.at(54), "update consedi set version=4.023");
    EXPECT_EQ(lines.last(), "update consedi set version=4.056");
    // The export database gets only the record of response files.
    EXPECT_EQ(
        scriptLines(exportScriptPath()),
        QStringList{"CREATE TABLE response_file (FILEPATH VARCHAR2(2000) NOT NULL, FILEHASH VARCHAR2(64) NOT NULL)"});
}

// From 4.048, whose databases were made both with and without SENT_DOC.STATE: on the server kinds
// a statement that adds the column only where it is missing; on the file kinds the add is written
// only for a database that lacks it (the lines up to 4.049's version update).
TEST_F(UpgradeScriptScopeTest, From4048TheStateOfADocumentIsAddedWhereItIsMissing)
{
    // The statement carries its own test, so one script suits databases with and without the
    // column. The text is compared exactly, down to the two blanks before null.
    const QString ms = QStringLiteral(
        "if col_length('SENT_DOC','STATE') is null alter table SENT_DOC add STATE [nvarchar] (1) COLLATE Thai_CI_AS  null");
    // PL/SQL takes no alter table directly in a block, hence execute immediate. The names in the
    // condition are in upper case because Oracle stores unquoted names that way.
    const QString ora = QStringLiteral(
        "declare n number; begin select count(*) into n from user_tab_columns where table_name='SENT_DOC' and "
        "column_name='STATE'; if n=0 then execute immediate 'alter table SENT_DOC add STATE varchar2(1) null'; end if; "
        "end;");
    const QString version = QStringLiteral("update consedi set version=4.049");
    // Each format comes twice, first with a structure that lacks STATE and then with one that has
    // it. The server kinds expect the same lines both times; the file kinds expect the version
    // update alone the second time.
    const struct {
        const char* format;
        const char* landed;  // the database's structure
        QStringList lines;
    } cases[] = {
        {"MS SQL", "4.048-6a434ba", {ms, version}},
        {"MS SQL", "4.048-54eecff", {ms, version}},
        {"ORACLE", "4.048-6a434ba", {ora, version}},
        {"ORACLE", "4.048-54eecff", {ora, version}},
        {"MS ACCESS", "4.048-6a434ba", {"alter table SENT_DOC add STATE TEXT(1) null", version}},
        {"MS ACCESS", "4.048-54eecff", {version}},
        {"SQLITE", "4.048-6a434ba", {"ALTER TABLE SENT_DOC ADD COLUMN STATE TEXT COLLATE NOCASE", version}},
        {"SQLITE", "4.048-54eecff", {version}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.landed);
        // The connections are let go first so that the database file is closed before it is
        // removed and made again. No export connection is opened afterwards; the run from 4.048 on
        // completes without one.
        core::state().mConnOwn.reset();
        core::state().mConnExport.reset();
        const QString file = path(QStringLiteral("WEXIL.db"));
        QFile::remove(file);
        testing_support::CreateLandedDatabase(QLatin1String(c.landed), QStringLiteral("own"), file);
        // The format alone decides the kind of the statements. The database behind it is SQLite in
        // each case, as the provider below shows.
        core::state().mDBFormat = QLatin1String(c.format);
        core::state().mConnOwn = std::make_shared<platform::Connection>();
        own().Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        // Script mode appends, so a file left by the case before would put its lines in front of
        // this one's.
        QFile::remove(ownScriptPath());
        prompter->clear();
        answerScriptMode();
        UpgradeRun::mnuUpdDB_Click(hooks);
        ASSERT_EQ(prompter->lastText(), QStringLiteral("บันทึกไฟล์ script เพื่อใช้ทำการ update database เรียบร้อยแล้ว"));
        const QStringList lines = scriptLines(ownScriptPath());
        // Keeps the lines up to and including the version update of 4.049. If that line is
        // missing, indexOf gives -1 and the slice is empty, which matches no case.
        EXPECT_EQ(lines.mid(0, lines.indexOf(version) + 1), c.lines);
    }
}

// A version between steps starts at the next step; the step numbers are written without trailing zeros.
TEST_F(UpgradeScriptScopeTest, StepsChosenByStoredVersion)
{
    // firstLine is the first statement expected in the script, or null when no step is left to
    // run. versionUpdates is the number of steps written, since each ends with one update.
    struct Case {
        double stored;
        const char* firstLine;
        int versionUpdates;
    };
    // The counts follow from the list of 30 steps. 3.05 has four behind it and leaves 26; 3.0 has
    // none behind it and leaves 30; 3.9999 counts as 4.000, has thirteen behind it and leaves 17.
    // Each new step raises these three numbers by one.
    const Case cases[] = {
        {3.05, "alter table SHORT_HDR add CONTNO nvarchar(17) COLLATE Thai_CI_AS ", 26},
        {3.0, "alter table SHORT_DET add INVNO nvarchar(35) COLLATE Thai_CI_AS ", 30},
        {3.9999, "ALTER TABLE SHORT_HDR ADD DOCTYPE NVARCHAR(1)", 17},  // rounds to 4.000: step 4 is done
        {UpgradeSteps::kStructureVersion - 0.0001, nullptr, 0},         // rounds to this version
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every case gets fresh databases, and the connections must be released before their files
        // are removed.
        core::state().mConnOwn.reset();
        core::state().mConnExport.reset();
        QFile::remove(path("WEXIL.db"));
        QFile::remove(path("ZIZEDUVIV.db"));
        useOldDatabases(QStringLiteral("MS SQL"));
        setVersion(c.stored);
        QFile::remove(ownScriptPath());
        prompter->clear();
        answerScriptMode();
        UpgradeRun::mnuUpdDB_Click(hooks);
        const QStringList lines = scriptLines(ownScriptPath());
        if (!c.firstLine) {
            // With nothing to do no script file may appear, although the question is still asked,
            // now with the program's own version in it.
            EXPECT_FALSE(QFile::exists(ownScriptPath()));
            EXPECT_EQ(prompter->prompts.first().text, UpgradeQuestion(CurrentVersionText()));
            continue;
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QLatin1String(c.firstLine));
        EXPECT_EQ(lines.filter(QStringLiteral("update consedi set version=")).size(), c.versionUpdates);
        // contains() compares whole lines, so "version=4.01" is not taken for step 4. That line is
        // expected only below 4000 thousandths: 3.05 gives 3050 and has it, 3.9999 gives 4000 and
        // does not.
        EXPECT_EQ(lines.contains("update consedi set version=4"), UpgradeSteps::VersionMilli(c.stored) < 4000);
    }
}

TEST(UpgradeStepsText, OracleRetypeOfOneColumn)
{
    // Oracle refuses to lower the precision of a column that holds values. So the values move to a
    // second column, the old one is emptied, changed and filled again, and the copy is dropped
    // last. The name given as "exch" comes out in upper case, and the scale 7 of NUMBER(18,7)
    // becomes the digits of round.
    EXPECT_EQ(
        UpgradeSteps::UpdOra2("SHORT_DET", "exch", "NUMBER(18,7)"),
        QStringList({"alter table SHORT_DET add (EXCHNEW NUMBER(18,7))", "update SHORT_DET set EXCHNEW=round(EXCH,7)",
                     "update SHORT_DET set EXCH=null", "alter table SHORT_DET modify (EXCH NUMBER(18,7))",
                     "UPDATE SHORT_DET set EXCH=EXCHNEW", "alter table SHORT_DET drop column EXCHNEW"}));
    // A type without a scale has no rounding copy.
    EXPECT_EQ(UpgradeSteps::UpdOra2("T", "C", "DATE").size(), 5);
}

TEST(UpgradeStepsText, ToleratedErrorTexts)
{
    struct Case {
        const char* description;
        Kind kind;
        bool tolerated;
    };
    // A text is tolerated only for the kind that produces it: the duplicate column message passes
    // for SQLITE but not for MS SQL. Errors about something missing stay errors, since passing
    // over them would store the version of a step that was not done. The Access texts begin with
    // the driver's name, so the known part may stand further in.
    const Case cases[] = {
        {"Column names in each table must be unique. Column name 'INVNO' in table 'SHORT_DET' is specified more than once.",
         Kind::MsSql, true},
        {"There is already an object named 'LOG1' in the database.", Kind::MsSql, true},
        {"Table 'SHORT_DET' already has a primary key defined on it.", Kind::MsSql, true},
        {"The operation failed because an index or statistics with name 'ix_sent_answer_stamp' already exists on "
         "table 'SENT_ANSWER'.",
         Kind::MsSql, true},
        {"ORA-00955: name is already used by an existing object", Kind::Oracle, true},
        {"ORA-01430: column being added already exists in table", Kind::Oracle, true},
        {"ORA-01440: column to be modified must be empty to decrease precision or scale", Kind::Oracle, true},
        {"ORA-02441: Cannot drop nonexistent primary key", Kind::Oracle, true},
        {"'DF_SHORT_DET_QTY' is not a constraint.", Kind::MsSql, true},
        {"duplicate column name: INVNO", Kind::Sqlite, true},
        {"table LOG1 already exists", Kind::Sqlite, true},
        {"duplicate column name: INVNO", Kind::MsSql, false},
        {"no such table: SHORT_HDR", Kind::Sqlite, false},
        {"Invalid object name 'SHORT_HDR'.", Kind::MsSql, false},
        {"ORA-00942: table or view does not exist", Kind::Oracle, false},
        {"column names in each table must be unique", Kind::MsSql, false},  // compared as written
        // A step run again after a stop inside it, on the kinds whose statements stand each at once.
        {"[Microsoft][ODBC Microsoft Access Driver] Table 'SEND_PENDING' already exists.", Kind::Access, true},
        {"[Microsoft][ODBC Microsoft Access Driver] Field 'BEAT' already exists in table 'SEND_LOCK'.", Kind::Access,
         true},
        {"[Microsoft][ODBC Microsoft Access Driver] Table 'SENT_DOC' already has an index named 'PrimaryKey'.",
         Kind::Access, true},
        {"[Microsoft][ODBC Microsoft Access Driver] The Microsoft Access database engine cannot find the input "
         "table or query 'SEND_LOCK'.",
         Kind::Access, false},
        {"[Microsoft][ODBC Microsoft Access Driver] Syntax error in CREATE TABLE statement.", Kind::Access, false},
        {"Table 'SEND_PENDING' already exists.", Kind::MsSql, false},
        {"ORA-02260: table can have only one primary key", Kind::Oracle, true},
        {"ORA-02261: such unique or primary key already exists in the table", Kind::Oracle, true},
        {"ORA-02264: name already used by an existing constraint", Kind::Oracle, true},
        {"ORA-01408: such column list already indexed", Kind::Oracle, true},
        {"ORA-01031: insufficient privileges", Kind::Oracle, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeSteps::IsToleratedError(QLatin1String(c.description), c.kind), c.tolerated) << c.description;
}

TEST(UpgradeStepsText, StepNumbersAndKinds)
{
    QStringList numbers;
    for (const UpgradeSteps::Step& s : UpgradeSteps::Steps(Kind::MsSql))
        numbers << s.number;
    // The list fixes the order as well as the numbers, which are compared as text: "4" stands
    // without decimals, "4.050" keeps its zero.
    EXPECT_EQ(numbers,
              QStringList({"3.03",  "3.04",  "3.041", "3.044", "3.051", "3.059", "3.062", "3.063", "3.067", "3.069",
                           "3.072", "3.076", "4",     "4.01",  "4.012", "4.013", "4.016", "4.023", "4.045", "4.046",
                           "4.047", "4.048", "4.049", "4.050", "4.051", "4.052", "4.053", "4.054", "4.055", "4.056"}));
    // The program's version is its last step's, and that of the databases it makes new.
    EXPECT_EQ(UpgradeSteps::Steps(Kind::Sqlite).last().milli, UpgradeSteps::kStructureVersionMilli);
    EXPECT_EQ(UpgradeSteps::VersionMilli(UpgradeSteps::kStructureVersion), UpgradeSteps::kStructureVersionMilli);
    // If the two versions differed, a database just made by the program could be taken for an old
    // one and bring up the upgrade question.
    EXPECT_EQ(UpgradeSteps::VersionMilli(EmbeddedSchema::kStructureVersion), UpgradeSteps::kStructureVersionMilli);
    EXPECT_EQ(UpgradeSteps::KindOf("MS SQL"), Kind::MsSql);
    EXPECT_EQ(UpgradeSteps::KindOf("SQLITE"), Kind::Sqlite);
    // The format is matched with its case, and an unknown one gives no kind rather than a default.
    EXPECT_FALSE(UpgradeSteps::KindOf("ms sql").has_value());
    EXPECT_EQ(UpgradeSteps::VersionMilli(4.045), 4045);
    // 3.0449999 times 1000 is 3044.9999, which must be rounded and not cut off. Stored versions
    // are doubles and may lie slightly below their step's number; cutting would then repeat a
    // finished step.
    EXPECT_EQ(UpgradeSteps::VersionMilli(3.0449999), 3045);
}

}  // namespace
