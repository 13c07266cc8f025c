// The 3PL provider file driven by its handlers: code entry, save and its checks, the two-button
// question, the refused closing, erase with its reference counts.
#include "core/ProgramState.h"
#include "masterdata/windows/frm3PL.h"
#include "masterdata/frm3PLStore.h"
#include "ui/MFormDeluxe.h"
#include "support/ModalStandIn.h"
#include "support/TestDatabases.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace platform::mb;
// The tests call a provider window's handlers directly, then compare the window, the prompts and
// the stored row. The fixture seeds row P1 in the export database, installs an answer for the
// two-button box and loads the window, so a test starts with one known code. A test types a code,
// edits fields, sets mboxAnswer or prompter->answer before the handler that will ask, and reads
// the row back through stored().
enum MBoxAnswer { SaveIt = 0, DontSave = 1 };

class ProviderWindowTest : public testing_support::DbEnv {
protected:
    // The order matters: the seed row needs the databases DbEnv sets up, and it must be there
    // before Form_Load fills the code list, which the first test expects to hold one entry.
    void SetUp() override
    {
        DbEnv::SetUp();
        exportDb().Execute(
            QStringLiteral("insert into M3PL (M3PL_CODE, M3PL_NAME, M3PL_TAXID, M3PL_BRANCH, USERNAME, UPDDATE) "
                           "values ('P1', 'One', '0105', 3, 'BOB', '2026-01-02')"));
        // A question is recorded as its two label texts and two digits, 1 standing for a hidden
        // pic1 entry: "01" means pic1[1] is shown and pic1[2] is hidden. mboxAnswer is read when
        // the box comes up, so a test can change it between two questions.
        testing_support::AnswerMBox([this](MFormDeluxe& box) {
            boxes << box.Label2->text() + QLatin1Char('|') + box.Label3->text() + QLatin1Char('|')
                         + QString::number(box.pic1[1]->isHidden()) + QString::number(box.pic1[2]->isHidden());
            return mboxAnswer;
        });
        w = std::make_unique<frm3PL>();
        ASSERT_TRUE(w->Form_Load());
    }
    void TearDown() override
    {
        // The window goes before the environment it was loaded in is torn down.
        w.reset();
        DbEnv::TearDown();
    }
    // Stands in for a user leaving the code box: no focus change happens here, so the validate
    // handler is called by hand. True means the code was refused.
    bool typeCode(const QString& code)
    {
        w->txtCode->setEditText(code);
        bool cancel = false;
        w->txtCode_Validate(cancel);
        return cancel;
    }
    // Sends key events because QLineEdit emits textEdited for typing but not for setText.
    static void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Joins name, tax ID, branch, user and date with slashes, "-" standing for a null in the first
    // four, or gives "none" when the code has no row. The seeded row reads
    // "One/0105/3/BOB/2026-01-02".
    QString stored(const QString& code)
    {
        platform::Recordset rs = exportDb().Query(
            QStringLiteral("select M3PL_NAME, M3PL_TAXID, M3PL_BRANCH, UserName, upddate from M3PL where M3PL_CODE=?"),
            {code});
        if (rs.IsEOF())
            return QStringLiteral("none");
        auto text = [](const QVariant& v) { return platform::IsNull(v) ? QStringLiteral("-") : v.toString(); };
        return text(rs.Field(0)) + QLatin1Char('/') + text(rs.Field(1)) + QLatin1Char('/') + text(rs.Field(2))
               + QLatin1Char('/') + text(rs.Field(3)) + QLatin1Char('/') + rs.Field(4).toDate().toString(Qt::ISODate);
    }

    std::unique_ptr<frm3PL> w;
    // Neither SaveIt nor DontSave, so a test that expects a question sets its answer first.
    int mboxAnswer = -1;
    QStringList boxes;
};

TEST_F(ProviderWindowTest, OpensEmptyAndLoadsATypedCode)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral(u"แฟ้ม 3PL"));
    EXPECT_FALSE(w->SSFrame1->isEnabled());
    EXPECT_EQ(w->txtCode->count(), 1);
    EXPECT_EQ(w->Text1->maxLength(), 120);
    EXPECT_EQ(w->Text2->maxLength(), 17);
    typeCode(QStringLiteral("p1"));
    EXPECT_EQ(w->txtCode->currentText(), QStringLiteral("P1"));
    EXPECT_TRUE(w->SSFrame1->isEnabled());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("One"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("0105"));
    EXPECT_EQ(w->TDBNumber1->text(), QStringLiteral("3"));
    EXPECT_EQ(w->Label39->text(), QStringLiteral("BOB"));
    // The stored 2026-01-02 is shown day first.
    EXPECT_EQ(w->Label40->text(), QStringLiteral("02/01/2026"));
    EXPECT_FALSE(w->isChanged());

    core::state().mDBFormat = QStringLiteral("NONE");
    frm3PL other;
    EXPECT_FALSE(other.Form_Load());
}

TEST_F(ProviderWindowTest, CodeLengthIsTwentyAndBlanksAreKept)
{
    // The limit is inclusive: 21 characters are refused with a message, 20 pass without one.
    EXPECT_TRUE(typeCode(QString(21, QLatin1Char('a'))));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัส 3PL ห้ามเกิน 20 ตัวอักษร"));
    EXPECT_EQ(prompter->prompts.last().icon(), Critical);
    prompter->clear();
    EXPECT_FALSE(typeCode(QString(20, QLatin1Char('a'))));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // Blanks count as part of the code, so " x " is only upper-cased and stays three characters
    // long.
    EXPECT_FALSE(typeCode(QStringLiteral(" x ")));
    EXPECT_EQ(w->currentCode(), QStringLiteral(" X "));
}

TEST_F(ProviderWindowTest, SaveChecksCodeThenNameAndStoresTheRow)
{
    // Without a code, save stops at the first check: the list holds the code message alone, not
    // the name message too.
    w->SSCommand2_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"กรุณาใส่รหัส 3PL ด้วย")});
    prompter->clear();
    typeCode(QStringLiteral("new"));
    // Typing an unknown code prepares a new row in the window but writes nothing until save.
    EXPECT_EQ(stored(QStringLiteral("NEW")), QStringLiteral("none"));
    w->SSCommand2_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"กรุณาใส่ชื่อ 3PL ด้วย")});
    type(w->Text1, QStringLiteral("New provider"));
    EXPECT_TRUE(w->isChanged());
    w->SSCommand2_Click();
    // The dashes are the tax ID and branch, which were not typed and are stored as null. A
    // successful save also empties the window and adds the code to its list.
    EXPECT_EQ(stored(QStringLiteral("NEW")), QStringLiteral("New provider/-/-/ADMIN/2026-12-12"));
    EXPECT_EQ(w->txtCode->currentText(), QString());
    EXPECT_FALSE(w->SSFrame1->isEnabled());
    EXPECT_GE(w->txtCode->findText(QStringLiteral("NEW")), 0);
    // Save without a change stamps the row again.
    typeCode(QStringLiteral("P1"));
    w->SSCommand2_Click();
    EXPECT_EQ(stored(QStringLiteral("P1")), QStringLiteral("One/0105/3/ADMIN/2026-12-12"));
}

TEST_F(ProviderWindowTest, AFailingStoreIsReportedAndKeepsTheEdits)
{
    typeCode(QStringLiteral("P1"));
    type(w->Text1, QStringLiteral("Renamed"));
    // The trigger makes the database itself reject the update, after the window's own checks have
    // passed.
    exportDb().Execute(
        QStringLiteral("create trigger refuse before update on M3PL begin select raise(abort, 'no'); end"));
    prompter->answer(OK);
    w->SSCommand2_Click();
    EXPECT_EQ(prompter->prompts.last().title, QStringLiteral("Error"));
    // The window must stay changed with its code and text in place, so that the user can save
    // again once the cause is gone.
    EXPECT_TRUE(w->isChanged());
    EXPECT_EQ(w->currentCode(), QStringLiteral("P1"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(stored(QStringLiteral("P1")), QStringLiteral("One/0105/3/BOB/2026-01-02"));
}

TEST_F(ProviderWindowTest, CodeChangeAsksWithTwoButtons)
{
    typeCode(QStringLiteral("P1"));
    // Emptying the name by key press marks the window as changed, which is what makes the next
    // code ask.
    w->Text1->selectAll();
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    // Save with an empty name: the name message, and the loaded code comes back.
    mboxAnswer = SaveIt;
    typeCode(QStringLiteral("P2"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0), QStringLiteral(u"ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ต้องการบันทึกข้อมูล หรือไม่?|   แฟ้ม3PLผ่านพิธีการ|01"));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"กรุณาใส่ชื่อ 3PL ด้วย"));
    EXPECT_EQ(w->txtCode->currentText(), QStringLiteral("P1"));
    EXPECT_TRUE(w->isChanged());
    // Don't save: the edits go and the other code starts a new row.
    mboxAnswer = DontSave;
    typeCode(QStringLiteral("P2"));
    EXPECT_EQ(w->currentCode(), QStringLiteral("P2"));
    EXPECT_FALSE(w->isChanged());
    // User and date are compared too, so a save that rewrote the same values would still show.
    EXPECT_EQ(stored(QStringLiteral("P1")), QStringLiteral("One/0105/3/BOB/2026-01-02"));
}

TEST_F(ProviderWindowTest, ClosingIsRefusedWhileChangedAndCloseAsks)
{
    typeCode(QStringLiteral("P1"));
    type(w->Text2, QStringLiteral("99"));
    // Closing the window directly refuses with a message and does not ask, while SSCommand1_Click
    // asks and, on SaveIt, stores the row before it unloads.
    w->close();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"มีการแก้ไขข้อมูล ห้ามปิด"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(w->isUnloaded());
    mboxAnswer = SaveIt;
    w->SSCommand1_Click();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(stored(QStringLiteral("P1")), QStringLiteral("One/99/3/ADMIN/2026-12-12"));
}

TEST_F(ProviderWindowTest, NewAsksAndEmptiesTheWindow)
{
    typeCode(QStringLiteral("P1"));
    type(w->TDBNumber1, QStringLiteral("7"));
    mboxAnswer = DontSave;
    w->SSCommand3_Click();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(w->txtCode->currentText(), QString());
    EXPECT_FALSE(w->isChanged());
    EXPECT_EQ(stored(QStringLiteral("P1")), QStringLiteral("One/0105/3/BOB/2026-01-02"));
}

TEST_F(ProviderWindowTest, EraseAsksNamingTheRowsThatStillUseTheCode)
{
    // With no code loaded, erase returns without a prompt.
    w->SSCommand4_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // The counts come from two databases: customer links from the export one, declarations from
    // the program's own. One link and two declarations give the numbers 1 and 2 in the question.
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P1')"));
    own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, M3PL_CODE) values ('T1', 'P1')"));
    own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, M3PL_CODE) values ('T2', 'P1')"));
    typeCode(QStringLiteral("P1"));
    prompter->answer(No);
    w->SSCommand4_Click();
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral(u"ต้องการลบข้อมูลรหัส 3PL P1\r\nรหัสนี้ยังถูกใช้ในใบขนสินค้าอย่างย่อ 2 รายการ และในแฟ้มลูกค้า 1 รายการ"));
    // The second button is the default, so pressing Enter at once does not erase.
    EXPECT_EQ(prompter->prompts.last().style, YesNo | Question | DefaultButton2);
    EXPECT_EQ(prompter->prompts.last().title, QStringLiteral(u"แฟ้ม 3PL"));
    EXPECT_NE(stored(QStringLiteral("P1")), QStringLiteral("none"));
    prompter->answer(Yes);
    // After No the code is still loaded, so the second click needs no retyping.
    w->SSCommand4_Click();
    EXPECT_EQ(stored(QStringLiteral("P1")), QStringLiteral("none"));
    // P1 was the one entry, so the list is empty after the erase.
    EXPECT_EQ(w->txtCode->count(), 0);
    EXPECT_EQ(w->txtCode->currentText(), QString());
    // The links keep the code.
    platform::Recordset rs = exportDb().Query(QStringLiteral("select count(*) from M3PL_RELATION"));
    EXPECT_EQ(rs.Field(0).toInt(), 1);
    // With no references the question is a single line, without the counts.
    EXPECT_EQ(ProviderStore::DeleteQuestion(QStringLiteral("Z"), {}), QStringLiteral(u"ต้องการลบข้อมูลรหัส 3PL Z"));
}

}  // namespace
