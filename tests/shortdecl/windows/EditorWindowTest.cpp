// The editor window: its first activation, the loading of a record with the status rules, the
// lists, the close question, and the road of one declaration from New to a Manual filing.
#include "shortdecl/windows/EditorFixture.h"
#include "paperless/windows/frmSaveXml.h"

#include "shortdecl/windows/LineGrid.h"
#include "decl/QueueRules.h"
#include "reports/windows/frmPrnDoc3.h"
#include "shell/windows/WindowWiring.h"
#include "shortdecl/windows/frmGetExport.h"
#include "shortdecl/windows/frmRefNo.h"

#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace editor_test;
namespace mb = platform::mb;

namespace {
class EditorWindowTest : public EditorEnv {};
}  // namespace

// Checks both a first and a repeated activation: the first sets up the new record, the second only
// picks up a changed program setting and must not lose that record.
TEST_F(EditorWindowTest, FirstActivationStartsANewRecord)
{
    frmShort& e = open();
    EXPECT_EQ(e.mTransno, "New");
    EXPECT_EQ(e.LABEL1->text(), QString::fromUtf16(u"*** ข้อมูลใหม่ ***"));
    EXPECT_EQ(e.TDBCombo2->currentText(), "Ref. no.");
    EXPECT_FALSE(shown(e.SSCommand13));
    EXPECT_FALSE(shown(e.txt3PL));
    EXPECT_FALSE(shown(e.Label50));
    EXPECT_FALSE(e.mChanged);
    EXPECT_FALSE(e.mLocked);
    EXPECT_FALSE(e.Frame3->isEnabled());  // Paperless: no receive date and time
    EXPECT_EQ(e.TDBCombo9->count(), 8);
    EXPECT_EQ(e.TDBComboGWUnit->count(), 4);
    EXPECT_EQ(e.ListRows("adodc8").size(), 1);  // identical vessels appear once outside MS ACCESS
    EXPECT_EQ(e.ListRows("TData2").size(), 2);
    EXPECT_EQ(e.TDBGrid1->model()->columnCount(), 20);
    EXPECT_TRUE(e.TDBGrid1->isColumnHidden(16));
    EXPECT_FALSE(e.TDBGrid1->isColumnHidden(19));

    // The setting is changed after the window is open, so it takes effect at the next
    // Form_Activate.
    core::state().bSendControl = true;
    e.Form_Activate();
    EXPECT_TRUE(shown(e.txt3PL));
    EXPECT_EQ(e.mTransno, "New");
}

TEST_F(EditorWindowTest, LoadAppliesTheStatusRules)
{
    // The flags are, in order: Outbox button enabled, record read-only, SSCommand13 shown, delete
    // button enabled.
    struct Case {
        const char* status;
        const char16_t* caption;
        bool outbox, locked, edit, del;
    };
    // Only N can be deleted, and only N and E can be edited. SSCommand13 is offered for O, W and
    // A, which are read-only, but not for U, X and D, which are read-only too. The order matters
    // after the loop: D comes last, and the check of an unknown status relies on what D left in
    // the window.
    const Case cases[] = {
        {"N", u"ยังไม่ส่ง", true, false, false, true},   {"O", u"Outbox", true, true, true, false},
        {"W", u"รอรับผล", true, true, true, false},    {"E", u"มีข้อผิดพลาด", true, false, false, false},
        {"A", u"FINISHED", false, true, true, false}, {"U", u"SUB GATE", false, true, false, false},
        {"X", u"CANCEL", false, true, false, false},  {"D", u"ลบข้อมูล", false, true, false, false},
    };
    // One window serves all the cases, so each load must also undo the state of the one before: E
    // follows W and has to unlock the fields that W locked.
    frmShort& e = open();
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Pads the counter to nine digits, so the first case is ABCD000000001.
        const QString transno = QStringLiteral("ABCD%1").arg(n++, 9, 10, QLatin1Char('0'));
        addShort(transno, QLatin1String(c.status));
        // GetData takes no argument: it loads the record that mTransno names, so the number is set
        // first.
        e.mTransno = transno;
        ASSERT_TRUE(e.GetData());
        EXPECT_EQ(e.Label4->text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(e.SSCommand12->isEnabled(), c.outbox);
        EXPECT_EQ(e.mLocked, c.locked);
        EXPECT_EQ(shown(e.SSCommand13), c.edit);
        EXPECT_EQ(e.SSCommand6->isEnabled(), c.del);
        EXPECT_EQ(e.SSCommand2->isEnabled(), !c.locked);
        EXPECT_EQ(e.Text1->isReadOnly(), c.locked);
        EXPECT_EQ(e.txtCmcode->isEnabled(), !c.locked);
        EXPECT_EQ(e.TDBNumber5->isReadOnly(), c.locked);
        EXPECT_EQ(e.Image3->isEnabled(), !c.locked);
        EXPECT_EQ(e.gridModel->AllowUpdate, !c.locked);
        // The search row stays usable on a read-only record.
        EXPECT_TRUE(e.TDBCombo2->isEnabled());
        EXPECT_FALSE(e.Text2->isReadOnly());
        EXPECT_FALSE(e.mEditSent);
        EXPECT_EQ(e.LABEL1->text(), transno);
    }
    // A status outside the eight letters keeps the caption and the Outbox button as they were.
    addShort("ABCD000000099", "Q");
    e.mTransno = "ABCD000000099";
    ASSERT_TRUE(e.GetData());
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ลบข้อมูล"));
    EXPECT_FALSE(e.SSCommand12->isEnabled());
    // Unlike the caption, the lock is worked out afresh: D had locked the window and Q unlocks it.
    EXPECT_FALSE(e.mLocked);
    EXPECT_FALSE(shown(e.SSCommand13));
}

// Follows stored values into the window: codes are resolved to names, NULL and zero leave their
// controls empty, and the lines bring their sums.
TEST_F(EditorWindowTest, LoadFillsTheFieldsAndTheLines)
{
    addShort("ABCD000000001", "N");
    // USEMANUAL=-1 must select Manual, and CONTTYPE=0 must leave all four container options
    // unselected.
    own().Execute("update short_hdr set USEMANUAL=-1, CONTTYPE=0, CARFLAG='1', RCVDATE='2026-11-30 00:00:00' "
                  "where TRANSNO='ABCD000000001'");
    addLine("ABCD000000001", 2, 7);
    addLine("ABCD000000001", 1, 5);
    own().Execute("update short_det set INVDATE='2026-03-15 00:00:00' where DECLINE=2");
    frmShort& e = open();
    e.mTransno = "ABCD000000001";
    ASSERT_TRUE(e.GetData());
    // The header says 1 package and the two lines hold 2, yet loading does not warn of it.
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->lastText().toStdString();
    EXPECT_EQ(e.Text1->text(), "A0011234567890");
    EXPECT_EQ(e.txtCmcode->currentText(), "C001");
    EXPECT_EQ(e.Label5->text(), QString::fromUtf16(u"บริษัท หนึ่ง"));
    EXPECT_EQ(e.Label9->text(), QString::fromUtf16(u"เรือ"));
    EXPECT_EQ(e.Label7->text(), QString::fromUtf16(u"ท่าเรือกรุงเทพ"));
    // Found through the declaration number, which the hdec row of R1 carries.
    EXPECT_EQ(e.mExpRefno, "R1");
    EXPECT_EQ(e.TDBNumber5->text(), "8.000");
    EXPECT_EQ(e.mTotNetW.toString(), "8.000");
    EXPECT_EQ(e.TDBDate1->text(), "30/11/2026");
    // A date that is not stored shows the empty input mask, so displayText is read here.
    EXPECT_EQ(e.TDBDate2->displayText(), "__/__/____");
    EXPECT_TRUE(e.Check1->isChecked());
    for (QRadioButton* o : {e.Option0, e.Option1, e.Option2, e.Option3})
        EXPECT_FALSE(o->isChecked()) << o->objectName().toStdString();
    // Manual, not sent: the Paperless/Manual choice is closed, delete stays possible.
    EXPECT_TRUE(e.PMOption2->isChecked());
    EXPECT_TRUE(e.Frame3->isEnabled());
    EXPECT_FALSE(e.Frame1->isEnabled());
    EXPECT_TRUE(e.SSCommand6->isEnabled());
    // Lines in line order, with their totals.
    ASSERT_EQ(e.arShortDet.size(), 2);
    EXPECT_EQ(e.arShortDet[0][shortdecl::kDecline].toInt(), 1);
    EXPECT_TRUE(platform::IsNull(e.arShortDet[0][shortdecl::kInvdate]));
    EXPECT_EQ(e.arShortDet[1][shortdecl::kInvdate], QVariant(QDate(2026, 3, 15)));
    // The grid writes the year with two digits, while the header's date field uses four.
    EXPECT_EQ(e.TDBGrid1->model()->data(e.TDBGrid1->model()->index(1, 15)).toString(), "15/03/26");
    // The quantities are 5 + 7 = 12; each line adds 1 package and 100 of FOB value, giving 2 and
    // 200.
    EXPECT_EQ(e.lbl_SumInv->text(), "12.00");
    EXPECT_EQ(e.lbl_Sumpack->text(), "2.00");
    EXPECT_EQ(e.lbl_SumFOB->text(), "200.00");
    EXPECT_EQ(e.TDBGrid1->model()->data(e.TDBGrid1->model()->index(0, 3)).toString(), "5.000");
    EXPECT_EQ(e.TDBGrid1->model()->data(e.TDBGrid1->model()->index(0, 12)).toString(), "3,500.00");
    // Filling the fields raised their edit notifications.
    EXPECT_TRUE(e.mChanged);
}

// A record is loaded first so that there is something to lose: GetData has to find the header
// before it touches the fields.
TEST_F(EditorWindowTest, AMissingRefNoLeavesTheWindowAsItWas)
{
    addShort("ABCD000000001", "N");
    frmShort& e = open();
    e.mTransno = "ABCD000000001";
    e.GetData();
    prompter->clear();
    // The caller has already replaced the number, so the check is on the label and fields still
    // showing the earlier record.
    e.mTransno = "ABCD000000077";
    EXPECT_FALSE(e.GetData());
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ไม่พบข้อมูล Transaction no. ABCD000000077"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Critical);
    EXPECT_EQ(e.LABEL1->text(), "ABCD000000001");
    EXPECT_EQ(e.Text1->text(), "A0011234567890");
}

// Goes through the three answers on one edited window, then closes an unedited one, which must ask
// nothing.
TEST_F(EditorWindowTest, CloseAsksOnlyWhenChanged)
{
    const QString question = QString::fromUtf16(u"ข้อมูลมีการเปลี่ยนแปลง ต้องการบันทึกข้อมูลหรือไม่ ?");
    {
        frmShort& e = open();
        // Setting the text raises the same change notification as typing, and that is what makes
        // the close ask.
        e.Text4->setText("V9");
        // Answers are queued before the click, because the question is asked and answered inside
        // the call.
        prompter->answer(mb::Cancel);
        e.SSCommand1_Click();
        EXPECT_EQ(prompter->lastText(), question);
        EXPECT_EQ(prompter->prompts.last().style, mb::YesNoCancel);
        EXPECT_EQ(frmShort::Loaded(), &e);
        EXPECT_EQ(e.Text4->text(), "V9");

        // Yes with a save that fails its checks: the window stays with the edits.
        prompter->clear();
        prompter->answer(mb::Yes);
        e.SSCommand1_Click();
        EXPECT_EQ(frmShort::Loaded(), &e);
        // The close question is one prompt, and the refused save adds at least one more.
        EXPECT_GE(prompter->prompts.size(), 2);

        prompter->clear();
        prompter->answer(mb::No);
        e.SSCommand1_Click();
        // After No the editor is gone, so the reference e must not be used from here on. Nothing
        // was stored under "New" either.
        EXPECT_EQ(frmShort::Loaded(), nullptr);
        EXPECT_EQ(status("New"), "<none>");
    }
    // Opening a window and starting its new record must not count as a change, or this close would
    // ask.
    frmShort& e2 = open();
    e2.SSCommand1_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(frmShort::Loaded(), nullptr);
}

// Clicks the commands that lead elsewhere, first without the data they need and then with it.
TEST_F(EditorWindowTest, CommandsToOtherWindows)
{
    shell::WireWindows();
    frmShort& e = open();
    // The button of the VAN choice window stays hidden.
    EXPECT_TRUE(e.Command3->isHidden());
    // Nothing opens while the Ref. No. is new or no declaration number is given.
    e.SSCommand9_Click();
    const QWidgetList tops = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(tops.begin(), tops.end(),
                             [](QWidget* w) { return w->objectName() == QLatin1String("frmSaveXml"); }));
    e.Command2_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องใส่เลขที่ใบขนขาออกด้วย"));
    // The message about the missing number comes instead of the dialog, so no dialog has been
    // recorded up to here.
    EXPECT_TRUE(shownDialogs.isEmpty());
    // A cancelled picker changes nothing.
    e.Image3_Click();
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmGetExport")});
    // Neither the return code nor the reference number is set when the picker closes without a
    // choice.
    EXPECT_EQ(e.mRet1, 0);
    EXPECT_TRUE(e.mRefno.toString().isEmpty());
    e.SSCommand14_Click();
    EXPECT_EQ(prompter->prompts.last().kind, testing_support::Prompt::OpenFile);
    // No path was queued for the file prompt, so it counts as cancelled and no file name is kept.
    EXPECT_TRUE(e.ExcelFileName.isEmpty());
    e.Text1->setText(QStringLiteral("A0011234567890"));
    e.Command2_Click();
    EXPECT_EQ(shownDialogs.last(), QStringLiteral("frmDecData"));
    addShort("ABCD000000001", "N");
    e.mTransno = "ABCD000000001";
    e.GetData();
    e.SSCommand9_Click();
    const QWidgetList opened = QApplication::topLevelWidgets();
    // This window does not appear in shownDialogs as the pickers do, so it is looked up by object
    // name among the top-level widgets.
    const auto saveXml = std::find_if(opened.begin(), opened.end(),
                                      [](QWidget* w) { return w->objectName() == QLatin1String("frmSaveXml"); });
    ASSERT_NE(saveXml, opened.end());
    EXPECT_EQ(static_cast<frmSaveXml*>(*saveXml)->mTransno, "ABCD000000001");
    (*saveXml)->close();
    // Manual enables the receive date and time, Paperless disables them.
    e.PMOption2_Click();
    EXPECT_TRUE(e.Frame3->isEnabled());
    e.PMOption1_Click();
    EXPECT_FALSE(e.Frame3->isEnabled());
}

// A true result means the window used up the Enter key to move on. While the grid has the focus
// the result is false, which leaves the key to the grid.
TEST_F(EditorWindowTest, EnterMovesOnOutsideTheGrid)
{
    frmShort& e = open();
    EXPECT_TRUE(e.Form_KeyPress(13));
    e.mGridFocus = true;
    EXPECT_FALSE(e.Form_KeyPress(13));
}

// The steps build on each other: each one works on the Ref. No. the step before left in the
// window, from 42 through the copy 44 to the renumbered 40.
TEST_F(EditorWindowTest, NewSaveCopyRenumberAndDelete)
{
    frmShort& e = open();
    typeHeader(e);
    // Set here because it is looked at twice later: the copy must carry CARFLAG over, and New must
    // not clear the box.
    e.Check1->setChecked(true);
    e.SSCommand2_Click();
    // Saved under the VAN's next number, shown as stored.
    EXPECT_EQ(e.mTransno, "ABCD000000042");
    EXPECT_EQ(e.LABEL1->text(), "ABCD000000042");
    EXPECT_EQ(status("ABCD000000042"), "N");
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ยังไม่ส่ง"));
    // Once the record is stored, the choice between Paperless and Manual is closed.
    EXPECT_FALSE(e.Frame1->isEnabled());
    EXPECT_TRUE(e.SSCommand12->isEnabled());
    EXPECT_EQ(own().Query("select RUNNO from vorna where REC_NO=1").Field(0).toInt(), 42);

    // Copy: a new number, status N, the window shows the copy.
    own().Execute("update short_hdr set SENDDATE='2026-12-01 00:00:00', STATUS='W' where TRANSNO='ABCD000000042'");
    addLine("ABCD000000042", 1);
    addShort("ABCD000000043", "N");  // the counter's next number is taken already
    e.GetData();
    prompter->clear();
    prompter->answer(mb::Yes);
    e.SSCommand7_Click();
    EXPECT_EQ(prompter->prompts.first().text, QString::fromUtf16(u"ต้องการคัดลอกไปเป็นรายการใหม่?"));
    EXPECT_EQ(prompter->prompts.first().icon(), mb::Question);
    // 43 is occupied, so the copy moves on to 44, and the counter is stored as 44 and not as 43.
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"Copy Ref.no. ไปเป็น ABCD000000044 เรียบร้อยแล้ว"));
    EXPECT_EQ(e.mTransno, "ABCD000000044");
    EXPECT_EQ(status("ABCD000000044"), "N");
    EXPECT_EQ(own().Query("select count(*) from short_det where TRANSNO='ABCD000000044'").Field(0).toInt(), 1);
    platform::Recordset copy =
        own().Query("select SENDDATE, DECNO, CARFLAG from short_hdr where TRANSNO='ABCD000000044'");
    EXPECT_TRUE(platform::IsNull(copy.Field(0)));
    EXPECT_EQ(copy.Field(1).toString(), "A0011234567890");
    EXPECT_EQ(copy.Field(2).toString(), "1");
    EXPECT_EQ(own().Query("select RUNNO from vorna where REC_NO=1").Field(0).toInt(), 44);

    // Change the Ref. No. of the unsent copy to a chosen free number.
    e.SSCommand10_Click();
    // The change dialog does not block, so it is fetched from the open windows and worked
    // directly.
    const QList<frmRefNo*> dialogs = refNoDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    frmRefNo* dlg = dialogs.first();
    ASSERT_EQ(dlg->mTransno, "ABCD000000044");
    dlg->Option2->setChecked(true);
    dlg->Text3->setText("ABCD");
    // The typed 40 is padded to nine digits after the prefix. A chosen number may lie below the
    // counter, which stands at 44.
    dlg->Text4->setText("40");
    dlg->Command1_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000040");
    EXPECT_EQ(e.LABEL1->text(), "ABCD000000040");
    // The old number is gone, as the record is moved to the new one and not copied.
    EXPECT_EQ(status("ABCD000000044"), "<none>");

    // Delete: status D, the window starts a new record, the record stays reachable.
    prompter->clear();
    prompter->answer(mb::Yes);
    e.SSCommand6_Click();
    EXPECT_EQ(prompter->prompts.first().text, QString::fromUtf16(u"ต้องการลบข้อมูล ?"));
    // The second button is the default, so pressing Enter at once answers No.
    EXPECT_EQ(prompter->prompts.first().style, mb::YesNo | mb::Critical | mb::DefaultButton2);
    // Deleting only changes the status. The row stays, which is why the search below can still
    // load it.
    EXPECT_EQ(status("ABCD000000040"), "D");
    EXPECT_EQ(e.mTransno, "New");
    EXPECT_TRUE(e.Check1->isChecked());  // New leaves the car check box alone
    e.TDBCombo2->setEditText("Ref. no.");
    e.Text2->setText("ABCD000000040");
    e.SSCommand8_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000040");
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ลบข้อมูล"));
}

// A copy that cannot be completed must leave the counter, the tables and the shown record as they
// were, whether it stops before writing or in the middle.
TEST_F(EditorWindowTest, CopyRefusalsAndFailures)
{
    frmShort& e = open();
    e.SSCommand7_Click();  // a new record: nothing asked
    EXPECT_TRUE(prompter->prompts.isEmpty());

    addShort("ABCD000000001", "N");
    e.mTransno = "ABCD000000001";
    e.GetData();
    // Without a prefix no number can be formed. The message comes after the Yes, so the answer is
    // still needed.
    own().Execute("update vorna set PROFILE=NULL where REC_NO=1");
    prompter->clear();
    prompter->answer(mb::Yes);
    e.SSCommand7_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Critical);
    // The counter is not moved on, so the refusal leaves no gap in the numbers.
    EXPECT_EQ(own().Query("select RUNNO from vorna where REC_NO=1").Field(0).toInt(), 41);

    // A failure in the middle (the lines cannot be copied) leaves nothing: no header, same counter.
    own().Execute("update vorna set PROFILE='ABCD' where REC_NO=1");
    // The line has to be stored before the trigger exists, since the trigger refuses each insert
    // into short_det, this one included.
    addLine("ABCD000000001", 1);
    own().Execute("create trigger no_lines before insert on short_det begin select raise(abort, 'refused'); end");
    prompter->clear();
    prompter->answer(mb::Yes);
    e.Text2->setText("x");
    e.SSCommand7_Click();
    EXPECT_TRUE(prompter->lastText().contains("refused")) << prompter->lastText().toStdString();
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly);
    EXPECT_EQ(status("ABCD000000042"), "<none>");
    // Header, lines and counter stand or fall together: the failing line insert also takes back
    // number 42.
    EXPECT_EQ(own().Query("select RUNNO from vorna where REC_NO=1").Field(0).toInt(), 41);
    EXPECT_EQ(e.mTransno, "ABCD000000001");
    // The search text is cleared even though the copy failed.
    EXPECT_TRUE(e.Text2->text().isEmpty());
}

// Covers the way in through OpenEditor, where the editor sits inside a sub-window of the area and
// a second call returns the same window.
TEST_F(EditorWindowTest, OpensOnceInTheMainWindowArea)
{
    QMdiArea area;
    frmShort* e = frmShort::OpenEditor(&area);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(frmShort::Loaded(), e);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget(), e);
    EXPECT_EQ(e->mTransno, "New");
    EXPECT_EQ(frmShort::OpenEditor(&area), e);  // brought to the front, not opened twice
    EXPECT_EQ(area.subWindowList().size(), 1);
    e->SSCommand1_Click();
    // Closing leaves deletions for the event loop, which does not run in this test. They are
    // delivered by hand, so that the checks below see the finished close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmShort::Loaded(), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

namespace {

class EditorPrintTest : public EditorEnv {};

// Follows the number from the editor to the print form: the record must be loaded first, as the
// form opens for the Ref. No. the editor shows.
TEST_F(EditorPrintTest, PrintButtonOpensTheFormOfTheShownRefNo)
{
    shell::WireWindows();
    addShort("ABCD000000001", "N");
    addLine("ABCD000000001", 1, 5);
    frmShort& e = open();
    e.mTransno = "ABCD000000001";
    ASSERT_TRUE(e.GetData());
    e.Command1_Click();
    // The click returns nothing, so the form is fetched through its own Loaded().
    frmPrnDoc3* form = frmPrnDoc3::Loaded();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->mTransno, "ABCD000000001");
    EXPECT_GE(form->TPage, 1);
    EXPECT_TRUE(form->isVisible());
    // TearDown only looks after editors and change dialogs, so the test deletes the print form
    // itself.
    delete form;
}

}  // namespace
