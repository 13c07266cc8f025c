// The statement runners: execution on the connections, the script files (names, encoding, order,
// date change) and the tries and question when a script file cannot be opened.
#include "UpgradeTestEnv.h"
#include "platform/Clock.h"
#include "platform/Codec874.h"
#include "platform/ProgramFolder.h"

#include <QDir>

using namespace upgrade_test;
namespace mb = platform::mb;

namespace {

// Both runners follow one switch, bUpdScript in the shared state. While it is set, UpdExecSQL and
// UpdExecSQLExport append their text to a script file; otherwise they run it on their connection,
// so each test sets the state it needs before its first statement.
class UpgradeScriptFileTest : public UpgradeTest {};

TEST_F(UpgradeScriptFileTest, FileNamesCarryProgramDatabaseAndDate)
{
    const QString exe = platform::ExeName().trimmed();
    EXPECT_EQ(UpgradeRun::OwnScriptFileName(), exe + "_SQLSCRIPT_20261212.sql");
    EXPECT_EQ(UpgradeRun::ExportScriptFileName(), exe + "_ZIZEDUVIV_SQLSCRIPT_20261212.sql");
    EXPECT_EQ(UpgradeRun::ScriptFilePath("a.sql"), platform::ProgramFolder() + "/a.sql");
    // A database name never leads the file out of the program folder.
    core::state().mDatabaseExport = QStringLiteral("../x\\y:z");
    // Slash, backslash and colon each become one underscore while dots stay, so "../x\y:z" turns
    // into ".._x_y_z".
    EXPECT_EQ(UpgradeRun::ExportScriptFileName(), exe + "_.._x_y_z_SQLSCRIPT_20261212.sql");
}

TEST_F(UpgradeScriptFileTest, ScriptModeAppendsLinesInCodePage874)
{
    useOldDatabases();
    core::state().bUpdScript = true;
    UpgradeRun::UpdExecSQL("update consedi set TAX_NO='ก'");
    UpgradeRun::UpdExecSQL("update consedi set version=3.03");
    UpgradeRun::UpdExecSQLExport("alter table COMPANY add X int");
    EXPECT_EQ(ReadBytes(ownScriptPath()),
              platform::ToAnsi("update consedi set TAX_NO='ก'") + "\r\nupdate consedi set version=3.03\r\n");
    // The text before the letter, up to and including the quote, fills bytes 0 to 26. The letter
    // is therefore byte 27, and it takes a single byte here where UTF-8 would take three.
    EXPECT_EQ(ReadBytes(ownScriptPath()).at(27), char(0xA1));  // ก in code page 874
    EXPECT_EQ(ReadBytes(exportScriptPath()), "alter table COMPANY add X int\r\n");
    // The old value is still there: script mode only writes the statement and does not run it as
    // well.
    EXPECT_EQ(own().Query("select TAX_NO from consedi").Field(0).toString(), "0105500000001");
}

TEST_F(UpgradeScriptFileTest, ExecutionModeRunsOnTheConnectionsAndRaisesErrors)
{
    useOldDatabases();
    UpgradeRun::UpdExecSQL("update consedi set TAX_NO='X'");
    UpgradeRun::UpdExecSQLExport("update company set TAX_ID='Y'");
    EXPECT_EQ(own().Query("select TAX_NO from consedi").Field(0).toString(), "X");
    EXPECT_EQ(exp().Query("select TAX_ID from company").Field(0).toString(), "Y");
    EXPECT_THROW(UpgradeRun::UpdExecSQL("alter table nothing add X int"), platform::Error);
    // Without a connection the runner must raise error 91 itself. FAIL() leaves the test if no
    // error comes.
    core::state().mConnExport.reset();
    try {
        UpgradeRun::UpdExecSQLExport("select 1");
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_FALSE(QFile::exists(ownScriptPath()));
}

TEST_F(UpgradeScriptFileTest, StatementsAfterMidnightGoToTheNewDatesFile)
{
    core::state().bUpdScript = true;
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59)));
    UpgradeRun::UpdExecSQL("one");
    // The date has to be read for each statement, not once per run, or "two" would land in the
    // file of the 12th.
    platform::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)));
    UpgradeRun::UpdExecSQL("two");
    const QString exe = platform::ExeName().trimmed();
    EXPECT_EQ(readFile(exe + "_SQLSCRIPT_20261212.sql"), "one\r\n");
    EXPECT_EQ(readFile(exe + "_SQLSCRIPT_20261213.sql"), "two\r\n");
}

TEST_F(UpgradeScriptFileTest, UnopenableFileAsksAfterTenTriesAndYesDropsTheStatement)
{
    core::state().bUpdScript = true;
    QDir().mkpath(ownScriptPath());  // a folder of that name cannot be opened for appending
    prompter->answer(mb::Yes);
    UpgradeRun::UpdExecSQL("first");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), "ไม่สามารถเปิดไฟล์ " + ownScriptPath() + "\r\nต้องการยกเลิกการทำงานหรือไม่?");
    EXPECT_EQ(prompter->prompts[0].style, mb::YesNo);
    // Ten tries have nine gaps between them, and no pause follows the last try before the
    // question.
    EXPECT_EQ(pauses, QList<int>(9, 2000));

    // No starts ten more tries; the next statement tries and asks again.
    pauses.clear();
    prompter->answer(mb::No);
    prompter->answer(mb::Yes);
    UpgradeRun::UpdExecSQL("second");
    EXPECT_EQ(prompter->prompts.size(), 3);
    // Twenty tries have 19 gaps, so a pause also falls between the tenth try and the eleventh,
    // across the answer No.
    EXPECT_EQ(pauses.size(), 19);
    EXPECT_TRUE(QFileInfo(ownScriptPath()).isDir());
}

}  // namespace
