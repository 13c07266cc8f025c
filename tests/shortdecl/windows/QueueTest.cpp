// Queueing into the Outbox, editing a sent declaration with a recorded reason, the Ref. No.
// change refusals and the filing by hand.
#include "shortdecl/windows/EditorFixture.h"

#include "decl/QueueRules.h"
#include "decl/ShortRecord.h"
#include "shortdecl/windows/frmChangeTran.h"
#include "ui/ModalDialog.h"

using namespace editor_test;
using namespace shortdecl;
namespace mb = platform::mb;

namespace {

// Drives the declaration editor's button handlers against a test database and checks the prompts
// shown, the status stored and which controls end up locked. The editor tests seed rows with
// addShort and addLine, load them through openAt, then click. Replies to message boxes are queued
// on the prompter before the click that uses them, while the edit-reason dialog is answered by a
// modal hook installed beforehand. Two tests skip the editor and call QueueRules directly, which
// pins the line checks and status rules apart from the form.
class QueueTest : public EditorEnv {
protected:
    // Loads the record by setting its number and calling GetData directly. Clearing mChanged and
    // the prompter afterwards makes later checks see only what the click under test caused, not
    // leftovers of loading.
    frmShort& openAt(const QString& transno)
    {
        frmShort& e = open();
        e.mTransno = transno;
        e.GetData();
        e.mChanged = false;
        prompter->clear();
        return e;
    }
    // The edit-reason dialog answered with the user's (empty) password and a reason.
    void reasonGiven(const QString& reason)
    {
        // The hook runs after this function has returned, so the reason is captured by value. A
        // dialog of another type is rejected, and the outcome is read from result() after
        // OKButton_Click, so the dialog's own handler decides whether the reason is accepted.
        ui::SetModalHook([reason](QDialog& d) {
            auto* dlg = qobject_cast<frmChangeTran*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->Form_Load();
            dlg->Text1->setText(reason);
            dlg->OKButton_Click();
            return dlg->result();
        });
    }
    // A line that passes the Outbox checks as it stands, so a case fails only through the columns
    // it changes. The zero weight is deliberate: it is the lowest value that still passes.
    static ShortLine line(int decline)
    {
        ShortLine l = EmptyLine();
        l[kDecline] = decline;
        l[kTarcl] = QStringLiteral("01012100");
        l[kTarst] = QStringLiteral("000");
        l[kQty] = 5;
        l[kQtyU] = QStringLiteral("PCE");
        l[kDeclQtyU] = QStringLiteral("KGM");
        l[kUnitPack] = QStringLiteral("CT");
        l[kWeight] = 0;
        l[kWeightU] = QStringLiteral("KGM");
        return l;
    }
};

}  // namespace

TEST_F(QueueTest, OutboxLineChecks)
{
    struct Case {
        const char* name;
        std::function<void(ShortLine&)> change;
        QStringList messages;
    };
    // The 3 is the stored line number of the altered row, not its position: that row has index 1,
    // so a message built from the index would not match.
    const QString base = QString::fromUtf16(u"ลำดับที่ใบขน 3 ต้องใส่");
    const Case cases[] = {
        {"complete, zero weight passes", [](ShortLine&) {}, {}},
        {"no line number",
         [](ShortLine& l) {
             // The tariff code is cleared as well, yet one message is expected: a line without a
             // number is reported for that alone, since the other messages begin with the number.
             l[kDecline] = QVariant();
             l[kTarcl] = QString();
         },
         {QString::fromUtf16(u"ต้องใส่ลำดับที่ในใบขนด้วย")}},
        {"line number 0", [](ShortLine& l) { l[kDecline] = 0; }, {QString::fromUtf16(u"ต้องใส่ลำดับที่ในใบขนด้วย")}},
        {"blanks are missing",
         [](ShortLine& l) { l[kTarcl] = QStringLiteral("   "); },
         {base + QString::fromUtf16(u"พิกัดศุลกากรด้วย")}},
        {"negative quantity and weight",
         [](ShortLine& l) {
             // Values below zero count as missing. With the first case this fixes the weight
             // limit: 0 passes and -0.5 does not.
             l[kQty] = -1;
             l[kWeight] = -0.5;
         },
         {base + QString::fromUtf16(u"ปริมาณตาม Invoiceด้วย"), base + QString::fromUtf16(u"น.น.สุทธิด้วย")}},
        {"several columns in column order",
         [](ShortLine& l) {
             // Cleared in a different order from the expected messages, so the case fails if
             // faults are not reported in column order.
             l[kWeightU] = QVariant();
             l[kUnitPack] = QString();
             l[kTarst] = QString();
             l[kDeclQtyU] = QString();
         },
         {base + QString::fromUtf16(u"รหัสสถิติด้วย"), base + QString::fromUtf16(u"หน่วยปริมาณด้วย"),
          base + QString::fromUtf16(u"หน่วยหีบห่อด้วย"), base + QString::fromUtf16(u"หน่วยน้ำหนักด้วย")}},
        {"columns 5, 7 and 11 to 19 are not tested",
         [](ShortLine& l) {
             l[kDeclQty] = -4;
             l[kNumPack] = QVariant();
             l[kInvno] = QVariant();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row stays valid, so the check must walk past it and report only the second. A
        // case without messages expects an empty string, which is how the rules report no fault.
        QVector<ShortLine> rows = {line(1), line(3)};
        c.change(rows[1]);
        const QString faults = QueueRules::OutboxLineFaults(2, [&](int r, int col) { return rows.at(r).value(col); });
        EXPECT_EQ(faults, c.messages.join(QStringLiteral("\r\n")));
    }
}

TEST_F(QueueTest, StatusRules)
{
    // Deleting needs both conditions: status N and the second argument true. The next two lines
    // drop one at a time.
    EXPECT_TRUE(QueueRules::DeleteEnabled("N", true));
    EXPECT_FALSE(QueueRules::DeleteEnabled("N", false));
    EXPECT_FALSE(QueueRules::DeleteEnabled("E", true));
    EXPECT_FALSE(QueueRules::ForStatus("").known);
    const QueueRules::StatusView w = QueueRules::ForStatus("W");
    // W combines a read-only display with an enabled Outbox button, so a locked record can still
    // be queued again.
    EXPECT_TRUE(w.known && w.outboxEnabled && w.readOnly && w.editShown);
}

TEST_F(QueueTest, RefusalsWriteNothing)
{
    frmShort& e = open();
    e.SSCommand12_Click();  // a new record: nothing
    EXPECT_TRUE(prompter->prompts.isEmpty());

    // Numbered under another VAN's profile.
    addShort("WXYZ000000001", "N");
    // Gives the record a line, so the refusal below cannot come from the check for missing lines.
    addLine("WXYZ000000001", 1);
    frmShort& other = openAt("WXYZ000000001");
    other.SSCommand12_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"Profile:WXYZ ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup"));
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | mb::Information);
    EXPECT_EQ(status("WXYZ000000001"), "N");

    // Without lines: an OK-only box whose wording asks a question.
    addShort("ABCD000000001", "N");
    frmShort& bare = openAt("ABCD000000001");
    bare.SSCommand12_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"คุณยังไม่ได้ใส่ลำดับรายการในใบขนฯ ต้องการกลับไปใส่หรือไม่ ?"));
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | mb::Critical);

    // A line without its unit.
    addLine("ABCD000000001", 2);
    // The unit is blanked in the table and the record reopened, so the editor meets the fault as
    // stored data. The message says 2, the stored number, though it is the record's only line.
    own().Execute("update short_det set QTY_U='' where TRANSNO='ABCD000000001'");
    frmShort& faulty = openAt("ABCD000000001");
    faulty.SSCommand12_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ลำดับที่ใบขน 2 ต้องใส่หน่วยปริมาณด้วย"));
    EXPECT_EQ(status("ABCD000000001"), "N");
}

TEST_F(QueueTest, WarnsThenQueuesOnYes)
{
    addShort("ABCD000000001", "N");
    addLine("ABCD000000001", 1, 10);  // still the declared quantity of item 1
    frmShort& e = openAt("ABCD000000001");
    // Replies are used in the order of the boxes: OK closes the warning, No declines the question.
    // The warning alone does not stop queueing; the No does.
    prompter->answer(mb::OK);
    prompter->answer(mb::No);
    e.SSCommand12_Click();
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, QString::fromUtf16(u"ลำดับที่ใบขน 1 ยังไม่มีการแก้ไขค่าปริมาณตาม Invoice\r\n"
                                                            u"ลำดับที่ใบขน 1 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ"));
    EXPECT_EQ(prompter->prompts[1].text, QString::fromUtf16(u"ต้องการส่ง Short declaration ไป Outbox ?"));
    EXPECT_EQ(prompter->prompts[1].style, mb::YesNo);
    EXPECT_EQ(status("ABCD000000001"), "N");

    // Yes: status O; unsaved edits give way to the stored row.
    e.Text4->setText("UNSAVED");
    prompter->clear();
    prompter->answer(mb::OK);
    prompter->answer(mb::Yes);
    e.SSCommand12_Click();
    EXPECT_EQ(status("ABCD000000001"), "O");
    EXPECT_EQ(e.Label4->text(), "Outbox");
    EXPECT_TRUE(e.mLocked);
    EXPECT_TRUE(shown(e.SSCommand13));
    // Text4 is saved to VOY, which is empty in the stored row, so an empty box shows that the
    // typed text was dropped by the reload and not saved.
    EXPECT_TRUE(e.Text4->text().isEmpty());
    EXPECT_FALSE(e.mChanged);
}

TEST_F(QueueTest, EditAfterSendingWithAReason)
{
    addShort("ABCD000000001", "O");
    addLine("ABCD000000001", 1);
    frmShort& e = openAt("ABCD000000001");
    ASSERT_TRUE(e.mLocked);

    // A cancelled dialog leaves everything locked.
    // (the environment's stand-in closes the dialog at once, as Cancel does)
    e.SSCommand13_Click();
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.mEditSent);
    EXPECT_TRUE(e.Text4->isReadOnly());

    // Same click as before, but the dialog now returns a reason, so the unlocking checked below
    // comes from that answer alone.
    reasonGiven(QString::fromUtf16(u"แก้น้ำหนัก"));
    e.SSCommand13_Click();
    EXPECT_FALSE(e.mLocked);
    EXPECT_TRUE(e.mEditSent);
    EXPECT_FALSE(e.Text1->isReadOnly());
    EXPECT_FALSE(e.Text4->isReadOnly());
    EXPECT_TRUE(e.txtCmcode->isEnabled());
    EXPECT_TRUE(e.gridModel->AllowUpdate);
    EXPECT_TRUE(e.SSCommand2->isEnabled());
    EXPECT_TRUE(e.SSCommand6->isEnabled());
    EXPECT_TRUE(e.SSCommand7->isEnabled());
    EXPECT_FALSE(e.Image3->isEnabled());  // stays as the read-only display left it
    // Unlocking also leaves a row in LOG1 for this record, with ITEM 1 for its first edit.
    platform::Recordset log = own().Query("select ITEM, DESCR from LOG1 where TRANSNO='ABCD000000001'");
    ASSERT_FALSE(log.IsEOF());
    EXPECT_EQ(log.Field(0).toInt(), 1);

    // A second click while editing only tells the user so; the edit already begun goes on.
    prompter->clear();
    e.SSCommand13_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"กำลังแก้ไขข้อมูลอยู่แล้ว"));
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly);

    // Save offers to queue again; No keeps the status and shows the record read-only again.
    e.Text4->setText("V2");
    prompter->clear();
    prompter->answer(mb::No);
    e.SSCommand2_Click();
    // ... and, answered No, tells that the new figures reach customs only when sent again.
    ASSERT_GE(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[prompter->prompts.size() - 2].text,
              QString::fromUtf16(u"รายการที่แก้ไขจะต้องส่งไปกรมศุลอีกครั้ง ต้องการส่งไป Outbox หรือไม่?"));
    EXPECT_EQ(prompter->lastText(), QueueRules::NotResentText());
    EXPECT_EQ(status("ABCD000000001"), "O");
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.mEditSent);
    // Declining to queue does not undo the save: the new VOY is stored while the status stays O.
    EXPECT_EQ(own().Query("select VOY from short_hdr where TRANSNO='ABCD000000001'").Field(0).toString(), "V2");
}

TEST_F(QueueTest, EditOfAnAcceptedRecordKeepsTheNumberLocked)
{
    addShort("ABCD000000002", "A");
    addShort("ABCD000000003", "U");
    reasonGiven("x");
    frmShort& e = openAt("ABCD000000002");
    e.SSCommand13_Click();
    EXPECT_FALSE(e.mLocked);
    // Unlike a record in status O, an accepted one keeps Text1 read-only after unlocking, while
    // ordinary fields such as Text4 open.
    EXPECT_TRUE(e.Text1->isReadOnly());
    EXPECT_FALSE(e.Image3->isEnabled());
    EXPECT_FALSE(e.SSCommand14->isEnabled());
    EXPECT_FALSE(e.Frame1->isEnabled());
    EXPECT_FALSE(e.Text4->isReadOnly());

    // Yes to the question queues the accepted record again.
    prompter->clear();
    prompter->answer(mb::Yes);
    e.SSCommand2_Click();
    EXPECT_EQ(status("ABCD000000002"), "O");
    EXPECT_EQ(e.Label4->text(), "Outbox");

    // The hook would still supply a reason here, so the refusal comes from status U and not from a
    // cancelled dialog.
    frmShort& sub = openAt("ABCD000000003");
    sub.SSCommand13_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"แก้ไขไม่ได้"));
    EXPECT_TRUE(sub.mLocked);
}

TEST_F(QueueTest, ChangeRefNoOnlyForUnsentRecords)
{
    frmShort& e = open();
    e.SSCommand10_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    for (const char* s : {"O", "W", "E", "D", ""}) {
        SCOPED_TRACE(s);
        // Removes the row of the previous pass, so the same number can be added with the next
        // status.
        own().Execute("delete from short_hdr");
        addShort("ABCD000000001", QLatin1String(s));
        frmShort& r = openAt("ABCD000000001");
        r.SSCommand10_Click();
        EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"Ref.no. นี้ได้ถูกส่งแล้ว จะเปลี่ยนไม่ได้"));
        EXPECT_EQ(prompter->prompts.last().icon(), mb::Critical);
    }
    EXPECT_TRUE(refNoDialogs().isEmpty());
    // The row left by the loop's last pass, with an empty status, becomes N: the status is all
    // that separates refusal from the dialog opening.
    own().Execute("update short_hdr set STATUS='N'");
    frmShort& n = openAt("ABCD000000001");
    n.SSCommand10_Click();
    EXPECT_EQ(takeRefNoDialogs(), QStringList{"ABCD000000001"});
}

TEST_F(QueueTest, ManualFilingShowsTheRecordAsStored)
{
    exportDb().Execute("insert into inv_hdr (refno, GROWU, NETWU, doctype) values ('R1', 'KGM', 'KGM', '1')");
    frmShort& e = open();
    typeHeader(e);
    e.PMOption2->setChecked(true);
    // Qt's setChecked does not emit clicked, so the handler is called by hand as a user's click
    // would.
    e.PMOption2_Click();
    e.TDBDate1->setText("01/12/2026");
    e.SSCommand2_Click();
    const QString transno = "ABCD000000042";
    // The new record has no number until it is saved; saving assigns it, and the stored row is
    // then looked up by it.
    EXPECT_EQ(e.mTransno, transno);
    EXPECT_EQ(status(transno), "A");
    // A ticked manual option is stored as -1, so a comparison with 1 would miss it.
    EXPECT_EQ(own().Query("select USEMANUAL from short_hdr where TRANSNO=?", {transno}).Field(0).toInt(), -1);
    platform::Recordset log = own().Query("select REMARK from tblLogSent where TRANSNO=?", {transno});
    ASSERT_FALSE(log.IsEOF());
    EXPECT_EQ(log.Field(0).toString(), "Manual");
    EXPECT_EQ(e.Label4->text(), "FINISHED");
    // Manual filing goes straight to A without passing through the Outbox, and the editor then
    // shows the record locked, with only the edit route still offered among the buttons checked
    // here.
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.SSCommand12->isEnabled());
    EXPECT_FALSE(e.SSCommand2->isEnabled());
    EXPECT_TRUE(shown(e.SSCommand13));
    EXPECT_TRUE(e.PMOption2->isChecked());
    EXPECT_FALSE(e.Frame1->isEnabled());
    EXPECT_EQ(e.TDBDate1->text(), "01/12/2026");
}
