// The customer file window driven by its handlers: loading, the code entry, the code-list and
// prefix checks, the save question, save, delete and the 3PL grid.
#include "core/ProgramState.h"
#include "masterdata/windows/MasterGridModel.h"
#include "masterdata/windows/frmCompany.h"
#include "ui/MFormDeluxe.h"
#include "support/ModalStandIn.h"
#include "support/TestDatabases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace platform::mb;

const QString kSaveQuestion = QStringLiteral(u"ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ต้องการบันทึกข้อมูล หรือไม่?");
enum MBoxAnswer { SaveIt = 0, DontSave = 1, BackToWork = 2 };

// Drives a real frmCompany by calling its handlers directly. Messages go through prompter, while
// the save question is an MFormDeluxe and is collected in boxes, so a test must look at the right
// one to show that nothing was asked.
class CompanyWindowTest : public testing_support::DbEnv {
protected:
    // The order matters: the base sets up the databases, then come the switches and rows, and the
    // window opens last, because Form_Load fills the code list and sets the tabs from what is
    // there at that moment.
    void SetUp() override
    {
        DbEnv::SetUp();
        core::state().bSendDcla = true;
        core::state().bSendControl = true;
        // The status is stored in lower case on purpose, so that loading C1 shows how such a code
        // is matched to the list.
        exportDb().Execute(
            QStringLiteral("insert into company (CMCODE, ENGDESCR, THAIDESCR, CPNY_TYPE, CPNY_STAT, BRANCH_NO) "
                           "values ('C1', 'One Co', 'หนึ่ง', 'E', 'ag', 0)"));
        // Type X is in no list, so loading C2 brings up the message for a wrong company type.
        exportDb().Execute(
            QStringLiteral("insert into company (CMCODE, ENGDESCR, CPNY_TYPE) values ('C2', 'Two', 'X')"));
        exportDb().Execute(QStringLiteral("insert into M3PL (M3PL_CODE, M3PL_NAME) values ('P1', 'Provider one')"));
        exportDb().Execute(QStringLiteral("insert into M3PL (M3PL_CODE, M3PL_NAME) values ('P2', 'Provider two')"));
        exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P1')"));
        // Each question is noted as its text, a bar and its caption, and then gets the answer that
        // mboxAnswer holds at that moment.
        testing_support::AnswerMBox([this](MFormDeluxe& box) {
            boxes << box.Label2->text() + QLatin1Char('|') + box.Label3->text();
            return mboxAnswer;
        });
        open();
    }
    // The window goes before the base tears down the environment it was opened on.
    void TearDown() override
    {
        w.reset();
        DbEnv::TearDown();
    }
    // Replaces any window from before, so a test can change a switch or a row and call this to see
    // it take effect. A failed assertion here ends only this helper and not the test that called
    // it.
    void open()
    {
        w = std::make_unique<frmCompany>();
        ASSERT_TRUE(w->Form_Load());
    }
    // Stands for typing a code and leaving the field. The result is the handler's cancel flag:
    // true means the code was refused and the focus would stay.
    bool typeCode(const QString& code)
    {
        w->txtCmcode->setEditText(code);
        bool cancel = false;
        w->txtCmcode_Validate(cancel);
        return cancel;
    }
    // Stands for choosing a code from the list. The code must already be listed, and the handler
    // is called by hand after the index is set.
    void pick(const QString& code)
    {
        const int i = w->txtCmcode->findText(code);
        ASSERT_GE(i, 0) << code.toStdString();
        w->txtCmcode->setCurrentIndex(i);
        w->txtCmcode_ItemChange();
    }
    // Sends key presses because they act as a user's edit: QLineEdit then emits textEdited, which
    // setText doesn't do.
    static void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    QVariant stored(const QString& code, const QString& column)
    {
        platform::Recordset rs = exportDb().Query(QStringLiteral("select * from company where cmcode=?"), {code});
        return rs.IsEOF() ? QVariant(QStringLiteral("<none>")) : rs.Field(column);
    }
    QStringList links(const QString& code)
    {
        platform::Recordset rs = exportDb().Query(
            QStringLiteral("select M3PL_CODE from M3PL_RELATION where cmcode=? order by M3PL_CODE"), {code});
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.Field(0).toString();
        return out;
    }
    // Gives each grid row as code and name, such as "P1/Provider one". A row with too few values
    // yields empty text instead of failing.
    QStringList gridCodes() const
    {
        QStringList out;
        for (const auto& r : w->ar3PL->rows())
            out << r.values.value(0).toString() + QLatin1Char('/') + r.values.value(1).toString();
        return out;
    }
    // The state that opening, saving, cancelling and deleting must all end in. No record may stay
    // loaded behind the cleared fields, so the current code and the change flag are checked too.
    void expectEmptyWindow() const
    {
        EXPECT_EQ(w->txtCmcode->currentText(), QString());
        EXPECT_EQ(w->currentCode(), QString());
        EXPECT_FALSE(w->SSFrame1->isEnabled());
        EXPECT_EQ(w->Text2->text(), QString());
        EXPECT_FALSE(w->isChanged());
        EXPECT_EQ(w->ar3PL->rows().size(), 0);
    }

    std::unique_ptr<frmCompany> w;
    // Starts as -1, which is none of the three answers. A test that expects the question has to
    // set it first.
    int mboxAnswer = -1;
    // Grows with every question in a test, so its size tells how often the user was asked.
    QStringList boxes;
};

TEST_F(CompanyWindowTest, OpensEmptyWithTheListAndTheTabsOfTheSwitches)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral(u"บันทึกแฟ้มบริษัทส่งออก"));
    // C1 and C2 from SetUp are the only customers, and they are listed in that order.
    EXPECT_EQ(w->txtCmcode->count(), 2);
    EXPECT_EQ(w->txtCmcode->itemText(1), QStringLiteral("C2"));
    expectEmptyWindow();
    EXPECT_TRUE(w->SSActiveTabs1->isTabVisible(1));
    EXPECT_TRUE(w->SSActiveTabs1->isTabVisible(2));
    EXPECT_EQ(w->TDBCombo2->count(), 5);
    EXPECT_EQ(w->Text1->maxLength(), 70);
    EXPECT_EQ(w->Text6->maxLength(), 9);
    EXPECT_EQ(w->Text46->maxLength(), 17);

    core::state().bSendDcla = false;
    core::state().bSendControl = false;
    // A fresh window is needed, for the tabs were set when the first one loaded. The first tab
    // stays whatever the switches say.
    open();
    EXPECT_TRUE(w->SSActiveTabs1->isTabVisible(0));
    EXPECT_FALSE(w->SSActiveTabs1->isTabVisible(1));
    EXPECT_FALSE(w->SSActiveTabs1->isTabVisible(2));

    core::state().mDBFormat = QStringLiteral("NONE");
    // Uses its own window because open() asserts that loading succeeds, and here Form_Load has to
    // return false.
    frmCompany other;
    EXPECT_FALSE(other.Form_Load());
}

TEST_F(CompanyWindowTest, SequenceFieldFollowsRefNo)
{
    const struct {
        const char* refNo;
        bool shown;
    } cases[] = {{"0", false}, {"000", false}, {"12", true}, {"1A", true}};
    for (const auto& c : cases) {
        // Emptying the table first leaves exactly one ref_no for the window to read in each pass.
        exportDb().Execute(QStringLiteral("delete from consedi"));
        exportDb().Execute(QStringLiteral("insert into consedi (ref_no) values (?)"), {QString::fromLatin1(c.refNo)});
        open();
        // isHidden looks at the widget's own flag. isVisible would also depend on the parents
        // being shown on screen.
        EXPECT_EQ(!w->TDBNumber1->isHidden(), c.shown) << c.refNo;
        EXPECT_EQ(!w->Label6[7]->isHidden(), c.shown) << c.refNo;
    }
    exportDb().Execute(QStringLiteral("delete from consedi"));
    // With no row at all the field is hidden, just as for a number of zero.
    open();
    EXPECT_TRUE(w->TDBNumber1->isHidden());
}

TEST_F(CompanyWindowTest, PrefixOfMoreThanTwentyCharactersIsRefused)
{
    bool cancel = false;
    // One character over the limit; the loop below takes exactly 20 and is accepted.
    w->Combo1->setEditText(QString(21, QLatin1Char('x')));
    w->Combo1_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"คำนำหน้าชื่อไม่เกิน 20 ตัวอักษร"));
    EXPECT_EQ(prompter->prompts.last().icon(), Critical);
    // Cleared so that the last check counts only what the accepted prefixes bring up.
    prompter->clear();
    for (const QString& ok : {QString(20, QLatin1Char('x')), QStringLiteral(u"น.ส.")}) {
        cancel = false;
        w->Combo1->setEditText(ok);
        w->Combo1_Validate(cancel);
        EXPECT_FALSE(cancel);
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(CompanyWindowTest, TypedCodeIsUpperCasedAndStartsANewCustomer)
{
    EXPECT_FALSE(typeCode(QStringLiteral("abc1")));
    EXPECT_EQ(w->txtCmcode->currentText(), QStringLiteral("ABC1"));
    EXPECT_EQ(w->currentCode(), QStringLiteral("ABC1"));
    EXPECT_TRUE(w->SSFrame1->isEnabled());
    // The assertion guards the dereference in the next line.
    ASSERT_TRUE(w->record().has_value());
    EXPECT_FALSE(w->record()->stored);
    EXPECT_EQ(w->Text2->text(), QString());
    EXPECT_FALSE(w->isChanged());
    // Entering a new code only prepares a record. The row comes into being with the save, so
    // leaving now would leave nothing behind.
    EXPECT_EQ(stored(QStringLiteral("ABC1"), QStringLiteral("CMCODE")).toString(), QStringLiteral("<none>"));
    EXPECT_TRUE(prompter->prompts.isEmpty());  // empty codes of a new customer show nothing
}

TEST_F(CompanyWindowTest, CodeOfEighteenCharactersIsRefusedWithoutTheQuestion)
{
    typeCode(QStringLiteral("C1"));
    // The unsaved edit is what gives the test its meaning: without it no question would be due,
    // and its absence would say nothing about the order of the checks.
    type(w->Text2, QStringLiteral("changed"));
    EXPECT_TRUE(typeCode(QString(18, QLatin1Char('a'))));
    // The refused code stays in the field for correction, already upper-cased. Since boxes is
    // empty below, the length is checked before the save question.
    EXPECT_EQ(w->txtCmcode->currentText(), QString(18, QLatin1Char('A')));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสบริษัทต้องไม่เกิน 17 ตัวอักษร"));
    EXPECT_TRUE(boxes.isEmpty());
    prompter->clear();
    // Seventeen characters pass, so the question about the edit now does come up and needs an
    // answer that lets the code change go on.
    mboxAnswer = DontSave;
    EXPECT_FALSE(typeCode(QString(17, QLatin1Char('b'))));
    EXPECT_EQ(w->currentCode(), QString(17, QLatin1Char('B')));
}

TEST_F(CompanyWindowTest, LoadShowsFieldsDescriptionsAndStoredCodeMessages)
{
    typeCode(QStringLiteral("C1"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("One Co"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral(u"หนึ่ง"));
    // The stored "ag" is shown as AG, yet the window doesn't count as changed. Tidying a code
    // while loading must not lead to a save question later.
    EXPECT_EQ(w->TDBCombo2->currentText(), QStringLiteral("AG"));
    EXPECT_EQ(w->Label5[0]->text(), QStringLiteral("Export"));
    EXPECT_EQ(w->Label5[1]->text(), QStringLiteral("Agent"));
    EXPECT_FALSE(w->isChanged());
    EXPECT_EQ(gridCodes(), QStringList{QStringLiteral("P1/Provider one")});
    // The drop-down offers both providers, not just the one linked to C1.
    EXPECT_EQ(w->TDBDropDown1->rowCount(), 2);
    // A stored type missing from the list: the message, and the description stays as it was.
    pick(QStringLiteral("C2"));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ประเภทบริษัทไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    // "Export" is left over from C1. A code that isn't found leaves the description label alone.
    EXPECT_EQ(w->Label5[0]->text(), QStringLiteral("Export"));
    EXPECT_TRUE(gridCodes().isEmpty());
    // The same code again reloads nothing and asks nothing.
    prompter->clear();
    // The code is already loaded, so the message about type X doesn't come a second time.
    EXPECT_FALSE(typeCode(QStringLiteral("C2")));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(CompanyWindowTest, CodeListChecksKeepTheFocus)
{
    typeCode(QStringLiteral("C1"));
    bool cancel = false;
    // An empty code is refused silently, while an unknown one such as "Z" below is refused with a
    // message.
    w->TDBCombo3->setEditText(QString());
    w->TDBCombo3_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    cancel = false;
    w->TDBCombo3->setEditText(QStringLiteral("Z"));
    w->TDBCombo3_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ระดับบริษัทไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"));
    // Set back before each call so that a true from the previous case can't be taken for this
    // one's result.
    cancel = false;
    // Lower case is accepted here: the text becomes G before it is looked up, the description
    // follows, and the window counts as changed.
    w->TDBCombo3->setEditText(QStringLiteral("g"));
    w->TDBCombo3_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(w->TDBCombo3->currentText(), QStringLiteral("G"));
    EXPECT_EQ(w->Label5[2]->text(), QStringLiteral(u"ระดับพิเศษ"));
    EXPECT_TRUE(w->isChanged());
}

TEST_F(CompanyWindowTest, SaveWritesTheFieldsAndEmptiesTheWindow)
{
    typeCode(QStringLiteral("new1"));
    // The blanks at both ends are typed on purpose; the saved name below has none.
    type(w->Text2, QStringLiteral("  New Co  "));
    type(w->TDBNumber2, QStringLiteral("2"));
    w->SSCheck2->setChecked(true);
    // The PDF box is ticked, so a folder is given with it to keep the save checks from refusing.
    type(w->Text38, QStringLiteral("/pdf"));
    EXPECT_TRUE(w->isChanged());
    w->SSCommand2_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("NEW1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("New Co"));
    EXPECT_EQ(stored(QStringLiteral("NEW1"), QStringLiteral("BRANCH_NO")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("NEW1"), QStringLiteral("SENDPDF")).toInt(), 1);
    // A switch that was not touched on a new customer reads back as empty text and not as "0".
    EXPECT_EQ(stored(QStringLiteral("NEW1"), QStringLiteral("SENDDECL")).toString(), QString());  // never ticked
    expectEmptyWindow();
    // The code list is refreshed by the save, so the new customer can be picked at once.
    EXPECT_GE(w->txtCmcode->findText(QStringLiteral("NEW1")), 0);
}

TEST_F(CompanyWindowTest, RefusedSaveShowsAllLinesAndKeepsTheEdits)
{
    typeCode(QStringLiteral("C1"));
    // Sets up four faults at once: a negative branch, XML without either of its two folders, and
    // PDF without its folder.
    type(w->TDBNumber2, QStringLiteral("-1"));
    w->SSCheck22->setChecked(true);
    w->SSCheck2->setChecked(true);
    w->SSCommand2_Click();
    // All four lines arrive in a single message, not one message per fault.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral(u"กรุณาใส่ลำดับที่สาขาด้วย\r\nเลือก ให้มีการส่งไฟล์ XML ต้องใส่ Path สำหรับเก็บไฟล์ XML\r\n"
                             u"เลือก ให้มีการส่งไฟล์ XML ต้องใส่ Path สำหรับเก็บไฟล์ RECV\r\n"
                             u"เลือก ให้มีการส่งไฟล์ PDF ต้องใส่ Path สำหรับเก็บไฟล์ PDF"));
    EXPECT_EQ(prompter->prompts.last().icon(), Critical);
    EXPECT_EQ(w->currentCode(), QStringLiteral("C1"));
    EXPECT_TRUE(w->isChanged());
    // Nothing is written when a check fails; the branch is still the 0 from SetUp.
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("BRANCH_NO")).toInt(), 0);
}

TEST_F(CompanyWindowTest, AFailingWriteIsReportedAndKeepsTheRecord)
{
    typeCode(QStringLiteral("C1"));
    type(w->Text2, QStringLiteral("Changed"));
    // Created after C1 is loaded, and it refuses every update of a customer, so the save passes
    // its checks and fails only at the write.
    exportDb().Execute(
        QStringLiteral("create trigger refuse before update on company begin select raise(abort, 'refused'); end"));
    // The answer has to be waiting before the click, because the report is shown while the handler
    // runs.
    prompter->answer(OK);  // the error report
    w->SSCommand2_Click();
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_EQ(prompter->prompts.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmCompany::Function SaveRecord")));
    // The record, the edit and the change flag all survive the failure, so the user can try to
    // save again.
    EXPECT_EQ(w->currentCode(), QStringLiteral("C1"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("Changed"));
    EXPECT_TRUE(w->isChanged());
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("One Co"));
}

TEST_F(CompanyWindowTest, CodeChangeAsksAndCarriesOutTheAnswer)
{
    typeCode(QStringLiteral("C1"));
    type(w->Text2, QStringLiteral("Edited"));
    // Back to work: the old code is back and the edits stay.
    mboxAnswer = BackToWork;
    typeCode(QStringLiteral("C2"));
    // Asserted because the next line reads the first entry.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0), kSaveQuestion + QStringLiteral(u"|   แฟ้มลูกค้า"));
    // The field shows C1 again although C2 was typed, which keeps the shown code and the loaded
    // record together.
    EXPECT_EQ(w->txtCmcode->currentText(), QStringLiteral("C1"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("Edited"));
    EXPECT_TRUE(w->isChanged());
    // Don't save: the other customer loads, nothing stored.
    mboxAnswer = DontSave;
    typeCode(QStringLiteral("C2"));
    EXPECT_EQ(w->currentCode(), QStringLiteral("C2"));
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("One Co"));
    // Save: stored, then the other customer loads.
    type(w->Text2, QStringLiteral("Two edited"));
    mboxAnswer = SaveIt;
    // Picking from the list asks the same question as typing a code. The edit goes to C2, the
    // customer being left, before C1 is loaded.
    pick(QStringLiteral("C1"));
    EXPECT_EQ(stored(QStringLiteral("C2"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("Two edited"));
    EXPECT_EQ(w->currentCode(), QStringLiteral("C1"));
    // The freshly loaded C1 starts without changes, so nothing carries over from C2.
    EXPECT_FALSE(w->isChanged());
}

TEST_F(CompanyWindowTest, SaveAnsweredOnAnEmptiedCodeIsRefusedAndKeepsTheRecord)
{
    typeCode(QStringLiteral("C1"));
    type(w->Text2, QStringLiteral("Edited"));
    mboxAnswer = SaveIt;
    // The code is emptied while C1 has an edit, and the answer is to save. The save check then
    // finds no code and refuses.
    typeCode(QString());
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"กรุณาใส่รหัสลูกค้าด้วย"));
    // After the refusal the old code is put back beside its unsaved edit, and nothing has reached
    // the database.
    EXPECT_EQ(w->txtCmcode->currentText(), QStringLiteral("C1"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("Edited"));
    EXPECT_TRUE(w->isChanged());
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("One Co"));
    // Don't save on the emptied code empties the window.
    mboxAnswer = DontSave;
    typeCode(QString());
    // With "don't save" the empty code is accepted as leaving the customer, and the edit is
    // dropped.
    expectEmptyWindow();
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("One Co"));
}

TEST_F(CompanyWindowTest, ExitAndCloseAskOnlyWithUnsavedChanges)
{
    typeCode(QStringLiteral("C1"));
    type(w->Text2, QStringLiteral("Edited"));
    mboxAnswer = BackToWork;
    w->SSCommand1_Click();
    // Going back to work must leave both the window and the edit as they were.
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(w->Text2->text(), QStringLiteral("Edited"));
    w->close();  // the close box asks too
    // One question came from the exit button and one from closing the window, so neither way out
    // skips it.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_FALSE(w->isUnloaded());
    // A save that is refused keeps the window open.
    type(w->TDBNumber2, QStringLiteral("-1"));
    mboxAnswer = SaveIt;
    w->SSCommand1_Click();
    // The branch of -1 makes the save fail its check, and a failed save must stop the exit, or the
    // edits would be lost.
    EXPECT_FALSE(w->isUnloaded());
    mboxAnswer = DontSave;
    w->SSCommand1_Click();
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("One Co"));

    open();
    // The questions of the first window are forgotten so that the check below speaks for the
    // second one, which has no edits.
    boxes.clear();
    typeCode(QStringLiteral("C1"));
    w->SSCommand1_Click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(w->isUnloaded());
}

TEST_F(CompanyWindowTest, CancelEmptiesTheWindow)
{
    typeCode(QStringLiteral("C1"));
    // C1 is loaded without an edit, so cancelling clears the window without a question.
    w->SSCommand3_Click();
    EXPECT_TRUE(boxes.isEmpty());
    expectEmptyWindow();
}

TEST_F(CompanyWindowTest, ThreePLGridChecksCodesAndRewritesTheLinks)
{
    typeCode(QStringLiteral("C1"));
    auto* grid = w->ar3PL;
    // An unknown code is refused with its message.
    EXPECT_FALSE(grid->SetCell(1, 0, QStringLiteral("NOPE")));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบรหัส 3 PL : NOPE"));
    EXPECT_EQ(prompter->prompts.last().icon(), Critical);
    // Clearing a code: the message without an icon.
    EXPECT_FALSE(grid->SetCell(0, 0, QString()));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องใส่ รหัส 3PL ด้วย"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    // A new row without a code: the same text with the critical icon.
    QVariantList empty{QString(), QString()};
    EXPECT_FALSE(w->TDBGrid4_BeforeUpdate(empty));
    EXPECT_EQ(prompter->prompts.last().icon(), Critical);
    // Three refused entries in a row have left no mark: the window still counts as unchanged.
    EXPECT_FALSE(w->isChanged());
    // A lower-case code is looked up as typed and gets its name.
    EXPECT_TRUE(grid->SetCell(1, 0, QStringLiteral("p2")));
    // The name is found although the case differs, and the grid goes on showing the code as it was
    // typed. It becomes P2 only when the links are written, as the check after the save shows.
    EXPECT_EQ(gridCodes(), (QStringList{QStringLiteral("P1/Provider one"), QStringLiteral("p2/Provider two")}));
    EXPECT_TRUE(w->isChanged());
    EXPECT_TRUE(w->is3PLChanged());
    // A code of 20 characters fits the cell.
    EXPECT_EQ(grid->columns().at(0).maxLength, 20);
    w->SSCommand2_Click();
    EXPECT_EQ(links(QStringLiteral("C1")), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    expectEmptyWindow();
}

TEST_F(CompanyWindowTest, EditedLinksAloneMakeTheCodeChangeAsk)
{
    typeCode(QStringLiteral("C1"));
    // Takes out the only link and touches no text field, so the change flag can come from the grid
    // alone.
    w->ar3PL->removeRows(0, 1);
    EXPECT_TRUE(w->isChanged());
    mboxAnswer = SaveIt;
    typeCode(QStringLiteral("C2"));
    EXPECT_EQ(boxes.size(), 1);
    // The save wrote the emptied grid to C1 before C2 was loaded, so its link is gone.
    EXPECT_TRUE(links(QStringLiteral("C1")).isEmpty());
    // A save without a change of the links leaves them alone.
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C2', 'P2')"));
    // C2 is already the loaded code and picking it again reloads nothing, so the grid doesn't hold
    // the row just inserted.
    pick(QStringLiteral("C2"));
    type(w->Text2, QStringLiteral("x"));
    // Also goes in behind the window's back. If the save rewrote the links from the grid, both
    // rows would vanish; both being there shows that it wrote the text change only.
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C2', 'P1')"));
    w->SSCommand2_Click();
    EXPECT_EQ(links(QStringLiteral("C2")), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
}

TEST_F(CompanyWindowTest, PickingTheLoadedCodeKeepsUnsavedLinkEdits)
{
    typeCode(QStringLiteral("C1"));
    w->ar3PL->removeRows(0, 1);
    // Reloading here would bring P1 back into the grid and silently undo the removal.
    pick(QStringLiteral("C1"));
    EXPECT_TRUE(gridCodes().isEmpty());
    EXPECT_TRUE(w->is3PLChanged());
    EXPECT_TRUE(w->isChanged());
}

TEST_F(CompanyWindowTest, DeleteAsksAndRemovesTheCustomerWithItsLinks)
{
    w->SSCommand4_Click();  // no code: nothing asked
    EXPECT_TRUE(prompter->prompts.isEmpty());
    typeCode(QStringLiteral("C1"));
    // Each answer is queued before the click that asks. The No comes first, to show that the
    // customer is still there afterwards.
    prompter->answer(No);
    w->SSCommand4_Click();
    // The second line appears because one of the two counts isn't zero, and it then names both,
    // the 0 declarations included.
    EXPECT_EQ(
        prompter->lastText(),
        QStringLiteral(u"ต้องการลบข้อมูลรหัสลูกค้า C1\r\nรหัสนี้ยังถูกใช้ในใบขนสินค้าอย่างย่อ 0 รายการ และรหัส 3PL ที่เชื่อมไว้ 1 รายการ"));
    // With Yes and No as the buttons the second is No, so pressing Enter without reading deletes
    // nothing.
    EXPECT_EQ(prompter->prompts.last().style, YesNo | Question | DefaultButton2);
    EXPECT_EQ(prompter->prompts.last().title, QStringLiteral(u"แฟ้มลูกค้า"));
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("CMCODE")).toString(), QStringLiteral("C1"));
    prompter->answer(Yes);
    w->SSCommand4_Click();
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("CMCODE")).toString(), QStringLiteral("<none>"));
    EXPECT_TRUE(links(QStringLiteral("C1")).isEmpty());
    expectEmptyWindow();
    // The code list is refreshed too, so the deleted customer can't be picked any more.
    EXPECT_EQ(w->txtCmcode->findText(QStringLiteral("C1")), -1);
    // Without links or declarations the question is the plain one.
    typeCode(QStringLiteral("C2"));
    prompter->answer(No);
    w->SSCommand4_Click();
    // C2 has neither links nor declarations, so only the first line is asked.
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องการลบข้อมูลรหัสลูกค้า C2"));
}

TEST_F(CompanyWindowTest, ThreePLOffLeavesTheGridAlone)
{
    // The switch is read when a window opens, so the one from SetUp has to be replaced.
    core::state().bSendControl = false;
    open();
    typeCode(QStringLiteral("C1"));
    // C1 does have a link, but with 3PL off the grid isn't filled.
    EXPECT_TRUE(gridCodes().isEmpty());
    type(w->Text2, QStringLiteral("x"));
    w->SSCommand2_Click();
    // The empty grid must not be taken for a list the user has cleared, or this save would delete
    // P1.
    EXPECT_EQ(links(QStringLiteral("C1")), QStringList{QStringLiteral("P1")});
}

}  // namespace
