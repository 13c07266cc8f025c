/*
 * Runs the copying of one customer's print settings to another against test databases. SetUp seeds
 * customers, the user's right and settings rows; a test may queue an answer with pick(), then
 * calls Command7_Click and checks its result, the rows left in tblSettings and the prompts shown.
 * Order matters: pick() has to come before the click, since the code dialog opens inside it. The
 * last two tests go below the command, to the code dialog itself and to the lookups for the right
 * and the stored code.
 */
#include "decprint/windows/PrintSettingsCopy.h"

#include "core/ProgramState.h"
#include "decprint/windows/frmAskCMCODE.h"
#include "platform/Clock.h"
#include "support/ModalStandIn.h"
#include "support/TestDatabases.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace decprint;
using testing_support::DbEnv;
using testing_support::Insert;

namespace {

class SettingsCopyTest : public DbEnv {
protected:
    // The base SetUp comes first because the lines after it already use exportDb() and own(). C001
    // is the source with three rows and C002 has two, sharing only FONTSIZE, so a copy between
    // them both overwrites and adds. C003 is a customer without settings.
    void SetUp() override
    {
        DbEnv::SetUp();
        core::state().bGetSettingDB = true;
        w.db.mConnData = &exportDb();
        w.data.mCmcode = QStringLiteral("C001");
        for (const char* code : {"C001", "C002", "C003"})
            Insert(exportDb(), "company",
                   {{"CMCODE", code}, {"ENGDESCR", QStringLiteral("Company ") + QLatin1String(code)}});
        own().Execute(QStringLiteral("update username set p12=1 where uname='ADMIN'"));
        setting("C001", "DECL", "PRINTBARCODE", "1");
        setting("C001", "DECL", "FONTSIZE", "10");
        setting("C001", "PRINTERDEC", "PRINTERNAME", "EPSON");
        setting("C002", "DECL", "FONTSIZE", "14");
        setting("C002", "DECL", "PRINTSHORT", "1");
    }
    // The updateby value OLD marks seeded rows, so a test can tell them from rows the copy has
    // written.
    void setting(const char* cmcode, const char* group, const char* item, const char* value)
    {
        Insert(exportDb(), "tblSettings",
               {{"cmcode", cmcode},
                {"settingmain", "VIZADAROD"},
                {"settinggroup", group},
                {"settingitem", item},
                {"settingvalue", value},
                {"updateby", "OLD"}});
    }
    QString value(const char* cmcode, const char* item)
    {
        platform::Recordset rs =
            exportDb().Query(QStringLiteral("select settingvalue from tblSettings where cmcode=? and settingitem=?"),
                             {QLatin1String(cmcode), QLatin1String(item)});
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Field(0).toString();
    }
    int rows(const char* cmcode)
    {
        return exportDb()
            .Query(QStringLiteral("select count(*) from tblSettings where cmcode=?"), {QLatin1String(cmcode)})
            .Field(0)
            .toInt();
    }
    // The user picks `code` in the customer-code dialog and presses OK.
    ui::ModalHook pick(const QString& code)
    {
        // The code is captured by value: the dialog opens only after pick() has returned, when a
        // reference to its argument could be dangling.
        return testing_support::StandInFor<frmAskCMCODE>([code](frmAskCMCODE& d) {
            d.TDBCombo1->setEditText(code);
            d.OKButton_Click();
        });
    }
    DeclarationPrint w;
};

TEST_F(SettingsCopyTest, CopiesEveryRowUnderTheStoredCodeInOneGoAndThenSaysSo)
{
    core::state().mUserName = QStringLiteral("ADMIN");
    // Setting the clock before the click gives the copy a known time, which the UPDATEDATE query
    // below can match exactly.
    platform::Clock::set(defaultNow().addSecs(60));
    pick(QStringLiteral("c002"));
    EXPECT_EQ(Command7_Click(w), SettingsCopyResult::Copied);
    EXPECT_EQ(value("C002", "FONTSIZE"), QStringLiteral("10"));        // taken over
    EXPECT_EQ(value("C002", "PRINTBARCODE"), QStringLiteral("1"));     // added
    EXPECT_EQ(value("C002", "PRINTERNAME"), QStringLiteral("EPSON"));  // whatever the section
    EXPECT_EQ(value("C002", "PRINTSHORT"), QStringLiteral("1"));       // its own row stays
    // Three rows copied onto two, with FONTSIZE in both: 3 + 2 - 1 = 4.
    EXPECT_EQ(rows("C002"), 4);
    EXPECT_EQ(rows("C001"), 3);
    // the code as the customer file keeps it, and one user and time on every copied row
    EXPECT_EQ(exportDb()
                  .Query(QStringLiteral("select count(*) from tblSettings where cmcode='c002'"
                                        " collate binary"))
                  .Field(0)
                  .toInt(),
              0);
    // Three of the four rows carry the new stamp: FONTSIZE, PRINTBARCODE and PRINTERNAME.
    // PRINTSHORT was not in the source and keeps OLD.
    platform::Recordset stamped = exportDb().Query(
        QStringLiteral("select count(*) from tblSettings where cmcode='C002' and updateby='ADMIN' and UPDATEDATE=?"),
        {defaultNow().addSecs(60)});
    EXPECT_EQ(stamped.Field(0).toInt(), 3);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"บันทึกการตั้งค่าไปยังบริษัท C002 เรียบร้อยแล้ว"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
}

TEST_F(SettingsCopyTest, NoRightNoCopy)
{
    // A zero and a null p12 both mean no right. Clearing shownDialogs on each pass makes the check
    // below speak for that pass alone: the refusal comes before the code dialog opens.
    for (const QVariant& p12 : {QVariant(0), QVariant()}) {
        own().Execute(QStringLiteral("update username set p12=? where uname='ADMIN'"), {p12});
        shownDialogs.clear();
        EXPECT_EQ(Command7_Click(w), SettingsCopyResult::NoRight);
        EXPECT_TRUE(shownDialogs.isEmpty());
    }
    core::state().mUserName = QStringLiteral("NOBODY");  // no row: no right
    EXPECT_EQ(Command7_Click(w), SettingsCopyResult::NoRight);
    EXPECT_EQ(rows("C003"), 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(SettingsCopyTest, CancelOrTheSameCustomerCopiesNothing)
{
    EXPECT_EQ(Command7_Click(w), SettingsCopyResult::Cancelled);  // the dialog closed with Cancel
    EXPECT_TRUE(prompter->prompts.isEmpty());

    // Lower case on purpose: c001 must still be recognised as the source customer C001.
    pick(QStringLiteral("c001"));
    EXPECT_EQ(Command7_Click(w), SettingsCopyResult::SameCustomer);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสบริษัทเดียวกัน"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);
    EXPECT_EQ(rows("C001"), 3);
}

// An empty source still counts as Copied and shows the usual message. C002 keeps its two rows, so
// the target is not emptied beforehand.
TEST_F(SettingsCopyTest, ASourceWithoutRowsCopiesNothingAndSaysSo)
{
    w.data.mCmcode = QStringLiteral("C003");
    pick(QStringLiteral("C002"));
    EXPECT_EQ(Command7_Click(w), SettingsCopyResult::Copied);
    EXPECT_EQ(rows("C002"), 2);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"บันทึกการตั้งค่าไปยังบริษัท C002 เรียบร้อยแล้ว"));
}

TEST_F(SettingsCopyTest, AFailedRowUndoesTheWholeCopyAndNothingIsShownAsDone)
{
    // Created after SetUp has seeded C001's own PRINTERNAME row, so it refuses only the copy's
    // insert. The target C003 starts with no rows, so any row left from a half-finished copy would
    // show in the count.
    exportDb().Execute(
        QStringLiteral("create trigger refuse before insert on tblSettings when new.settingitem='PRINTERNAME' "
                       "begin select raise(abort, 'refused'); end"));
    pick(QStringLiteral("C003"));
    EXPECT_EQ(Command7_Click(w), SettingsCopyResult::Failed);
    EXPECT_EQ(rows("C003"), 0);
    // An ASSERT, because the lines after it read the last prompt and need one to exist.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("frmPrintDec1::Sub Command7_Click")));
    EXPECT_FALSE(prompter->lastText().contains(QStringLiteral(u"เรียบร้อยแล้ว")));
}

TEST_F(SettingsCopyTest, TheCodeDialogTakesOnlyCodesOfTheCustomerFile)
{
    frmAskCMCODE d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral(u"เลือกรหัสบริษัท"));
    EXPECT_EQ(d.TDBCombo1->count(), 3);
    EXPECT_LE(d.sizeHint().width(), 1024);
    EXPECT_FALSE(d.OKButton->toolTip().isEmpty());
    d.OKButton_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องใส่ รหัสบริษัท ด้วย"));
    EXPECT_NE(d.result(), QDialog::Accepted);

    // An unknown code with an apostrophe in it: the lookup has to answer "not found" rather than
    // fail on the quote.
    d.TDBCombo1->setEditText(QStringLiteral("X'9"));
    EXPECT_FALSE(d.TDBCombo1_Validate());
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสบริษัทไม่ถูกต้อง"));
    // OK after the failed check must neither accept the dialog nor leave the typed code in mRet.
    d.OKButton_Click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.mRet, QString());

    d.TDBCombo1->setEditText(QStringLiteral("C003"));
    EXPECT_TRUE(d.TDBCombo1_Validate());
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.mRet, QStringLiteral("C003"));
}

TEST_F(SettingsCopyTest, TheRightComesFromTheOwnDatabase)
{
    EXPECT_TRUE(HasPrintSettingsRight(own(), QStringLiteral("ADMIN")));
    EXPECT_FALSE(HasPrintSettingsRight(own(), QStringLiteral("O'BRIEN")));
    // The lookup ignores case and returns the spelling of the customer file, c003 giving C003; a
    // code not on file gives no value.
    EXPECT_EQ(StoredCustomerCode(exportDb(), QStringLiteral("c003")), QStringLiteral("C003"));
    EXPECT_FALSE(StoredCustomerCode(exportDb(), QStringLiteral("C' OR 1=1 --")).has_value());
}

}  // namespace
