// The editor's main road through the window on the test databases, as a user walks it: New, an
// export declaration taken with its lines, a shipped quantity changed in the grid, save, search,
// previous and next, copy, Ref. No. change, delete, Outbox, edit after sending with a reason, and
// a declaration filed by hand in Manual mode with its figures written back into the export
// declaration. Each step checks the stored rows and the messages shown.
#include "EditorFixture.h"

#include "shortdecl/windows/frmChangeTran.h"
#include "shortdecl/windows/frmGetExport.h"
#include "ui/ModalDialog.h"
#include "shortdecl/windows/frmRefNo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace editor_test;
using namespace shortdecl;
namespace mb = platform::mb;

namespace {

const QString kDecno2 = QStringLiteral("A0022612000015");  // export declaration R2
const QString kDecno3 = QStringLiteral("A0022612000016");  // export declaration R3

class MainRoadTest : public EditorEnv {
protected:
    void SetUp() override
    {
        EditorEnv::SetUp();
        // The VAN profile of row 1 numbers the new declarations; an older one is stored already.
        own().Execute("update vorna set PROFILE='SHRT', RUNNO=5 where REC_NO=1");
        own().Execute("update username set Password='SECRET' where uname='ADMIN'");
        addShort(QStringLiteral("SHRT000000002"), QStringLiteral("N"));
        addLine(QStringLiteral("SHRT000000002"), 1);
        addDeclaration(QStringLiteral("R2"), kDecno2);
        addDeclaration(QStringLiteral("R3"), kDecno3);
        goods().Execute(
            "insert into cont_hdr (transno, goodsno, conttype, contno, contcode, TRANTYPE, carlicense, carprovince, "
            "CARFLAG, cartype, vessel, voy, load_port) values ('GCL000000002', 'G002', 1, 'CONT2', '45G1', '1', "
            "'70-1234', '10', '1', 'TRAILER', 'SEA STAR', 'V26', '2801')");
        goods().Execute("insert into cont_det (transno, decno, REFNO) values ('GCL000000002', ?, 'R2')", {kDecno2});

        // The picker answered as a user does: the declaration number typed, header and every line.
        ui::SetModalHook([this](QDialog& d) {
            auto* picker = qobject_cast<frmGetExport*>(&d);
            if (!picker) {
                shownDialogs << d.objectName();
                return int(QDialog::Rejected);
            }
            picker->Text1->setText(mPickDecno);
            picker->Command3_Click();
            return picker->result();
        });
    }

    // A declaration that left four days ago: two lines of 10 and 5 pieces, FOB 200 and 100 USD at
    // 35, 30 cartons, 100 kg net, 120 kg gross, invoiced the day before.
    void addDeclaration(const QString& refno, const QString& decno)
    {
        exportDb().Execute(
            "insert into hdec (refno, dec_no, cmcode, tran_mode, ves_name, voy, depar_date, GROSSWGT, COMP_TAX, "
            "COMP_BRANC, BROKER_TAX, BROKER_BRH, Cancel, fob_vf, fob_vb, EXCH_R, CURR_CODE) values (?, ?, 'C001', "
            "'1', 'SEA STAR', 'V26', '2026-12-08 00:00:00', 120, '0105551234567', 0, '', 0, 0, 300, 10500, 35, "
            "'USD')",
            {refno, decno});
        exportDb().Execute(
            "insert into inv_hdr (refno, cmcode, totpack, packu, rele_port, vesname1, GROWU, TOTNETW, NETWU, doctype) "
            "values (?, 'C001', 30, 'CT', '2801', 'SEA STAR', 'KGM', 100, 'KGM', 'B')",
            {refno});
        const struct {
            int item;
            const char* tarcl;
            double qty, weight, packs, fob, gross;
        } items[] = {{1, "01012100", 10, 60, 20, 200, 70}, {2, "01012900", 5, 40, 10, 100, 50}};
        for (const auto& i : items) {
            exportDb().Execute(
                "insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, Weight, weight_u, "
                "num_pack, unit_pack, fob_vf, fob_vb, exch_r, curr_code) values (?, ?, ?, '000', ?, 'PCE', ?, 'PCE', "
                "?, 'KGM', ?, 'CT', ?, ?, 35, 'USD')",
                {refno, i.item, i.tarcl, i.qty, i.qty, i.weight, i.packs, i.fob, i.fob * 35});
            exportDb().Execute(
                "insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) values (?, ?, ?, 'INV-26/01', "
                "'2026-12-07 00:00:00', ?)",
                {refno, i.item, i.item, i.gross});
        }
    }

    // New, then the export declaration picked with header and every line.
    void newFromDeclaration(frmShort& e, const QString& decno)
    {
        e.SSCommand5_Click();
        prompter->clear();
        mPickDecno = decno;
        e.Image3_Click();
    }

    // Types a text into a cell of the line grid and leaves the cell with Enter.
    static void typeInGrid(frmShort& e, int row, int column, const QString& text)
    {
        const QModelIndex index = e.gridModel->index(row, column);
        e.TDBGrid1->setCurrentIndex(index);
        e.TDBGrid1->edit(index);
        auto* edit = qobject_cast<QLineEdit*>(e.TDBGrid1->indexWidget(index));
        ASSERT_NE(edit, nullptr) << "no cell editor in column " << column;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    static QString cellText(const frmShort& e, int row, int column)
    {
        return e.gridModel->data(e.gridModel->index(row, column)).toString();
    }

    // Searches a field for a text from a new record.
    static void search(frmShort& e, const QString& field, const QString& text)
    {
        e.TDBCombo2->setEditText(field);
        e.Text2->setText(text);
        e.SSCommand8_Click();
    }

    QVariant ownValue(const char* sql, const QVariantList& values = {}) { return own().Query(sql, values).Field(0); }
    QVariant exportValue(const char* sql, const QVariantList& values = {})
    {
        return exportDb().Query(sql, values).Field(0);
    }
    int runno() { return ownValue("select RUNNO from vorna where REC_NO=1").toInt(); }

    QString mPickDecno;
};

const QString kSearchRefNo = QStringLiteral("Ref. no.");
const QString kSearchDecno = QString::fromUtf16(u"เลขที่ใบขนสินค้า");
const QString kCrLf = QStringLiteral("\r\n");
// The unchanged-lines warning while line 1 has its shipped invoice quantity changed only.
const QString kLine1Changed = QString::fromUtf16(u"ลำดับที่ใบขน 1 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ") + kCrLf
                              + QString::fromUtf16(u"ลำดับที่ใบขน 2 ยังไม่มีการแก้ไขค่าปริมาณตาม Invoice") + kCrLf
                              + QString::fromUtf16(u"ลำดับที่ใบขน 2 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ");

}  // namespace

TEST_F(MainRoadTest, FromNewToAManualFiling)
{
    frmShort& e = open();
    const QString first = QStringLiteral("SHRT000000006");

    // ---- New and an export declaration with its lines: the header is saved under the VAN's
    // next number, then every line is copied with the declared figures as shipped.
    newFromDeclaration(e, kDecno2);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(" | ").toStdString();
    ASSERT_EQ(e.mTransno, first);
    EXPECT_EQ(e.LABEL1->text(), first);
    EXPECT_EQ(runno(), 6);
    EXPECT_EQ(status(first), "N");
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ยังไม่ส่ง"));
    EXPECT_EQ(e.Text1->text(), kDecno2);
    EXPECT_EQ(e.txtCmcode->currentText(), "C001");
    EXPECT_EQ(e.Text3a->text(), "G002") << "the goods transport document of the declaration";
    EXPECT_EQ(e.mExpRefno, "R2");
    platform::Recordset hdr = own().Query("select * from short_hdr where TRANSNO=?", {first});
    EXPECT_EQ(hdr["DECNO"].toString(), kDecno2);
    EXPECT_EQ(hdr["COMPTAX"].toString(), "0105551234567");
    EXPECT_EQ(hdr["TOTNUMPACK"].toInt(), 30);
    EXPECT_EQ(hdr["GOODSNO"].toString(), "G002");
    EXPECT_EQ(hdr["USERNAME"].toString(), "ADMIN");
    ASSERT_EQ(e.arShortDet.size(), 2);
    platform::Recordset det = own().Query("select * from short_det where TRANSNO=? order by DECLINE", {first});
    ASSERT_EQ(det.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(det["QTY"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(det["QTY1"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(det["FOB_VF"].toDouble(), 200);
    EXPECT_EQ(det["INVNO"].toString(), "INV-26/01");
    EXPECT_EQ(det["INVDATE"].toDateTime().date(), QDate(2026, 12, 7));
    EXPECT_EQ(cellText(e, 0, kInvdate), "07/12/26");
    EXPECT_EQ(cellText(e, 0, kFobVb), "7,000.00");

    // ---- A shipped quantity changed in the grid: the FOB values follow it.
    typeInGrid(e, 0, kQty, QStringLiteral("4"));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->lastText().toStdString();
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kQty]), 4);
    EXPECT_EQ(cellText(e, 0, kFobVf), "80.00");     // 200 / 10 * 4
    EXPECT_EQ(cellText(e, 0, kFobVb), "2,800.00");  // 80 * 35
    EXPECT_TRUE(e.mChanged);

    // ---- Save: the unchanged lines are pointed out, the record keeps its number.
    e.SSCommand2_Click();
    ASSERT_EQ(prompter->texts(), QStringList{kLine1Changed});
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | mb::Exclamation);
    det = own().Query("select QTY, FOB_VF, FOB_VB from short_det where TRANSNO=? and DECLINE=1", {first});
    EXPECT_DOUBLE_EQ(det["QTY"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(det["FOB_VF"].toDouble(), 80);
    EXPECT_DOUBLE_EQ(det["FOB_VB"].toDouble(), 2800);
    EXPECT_DOUBLE_EQ(ownValue("select TOTNETW from short_hdr where TRANSNO=?", {first}).toDouble(), 100);
    EXPECT_EQ(e.mTransno, first);
    EXPECT_EQ(runno(), 6);
    EXPECT_FALSE(e.Frame1->isEnabled()) << "Paperless or Manual is settled once numbered";
    EXPECT_EQ(own().Query("select count(*) from short_hdr").Field(0).toInt(), 2);

    // ---- Found again by search, and by previous and next.
    // The reload after the save leaves the record unchanged: New neither saves it again nor
    // repeats the warning.
    prompter->clear();
    e.SSCommand5_Click();
    EXPECT_EQ(prompter->texts(), QStringList{});
    ASSERT_EQ(e.mTransno, "New");
    EXPECT_EQ(status(first), "N");
    prompter->clear();
    search(e, kSearchDecno, QStringLiteral("A0022612"));
    EXPECT_EQ(e.mTransno, first);
    EXPECT_EQ(e.Text1->text(), kDecno2);
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kQty]), 4);
    e.SSCommand11_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ไม่พบข้อมูล")) << "no later declaration of that number";
    EXPECT_EQ(e.mTransno, first);
    e.SSCommand3_Click();
    EXPECT_EQ(e.mTransno, "SHRT000000002");
    EXPECT_EQ(e.Text1->text(), "A0011234567890");
    e.SSCommand4_Click();
    EXPECT_EQ(e.mTransno, first);
    e.SSCommand4_Click();
    EXPECT_EQ(e.mTransno, first) << "next on the last stays there";
    EXPECT_EQ(prompter->prompts.size(), 1);

    // ---- Copy: a new number from the VAN row, status N, the lines as stored.
    const QString copy = QStringLiteral("SHRT000000007");
    prompter->clear();
    prompter->answer(mb::Yes);
    e.SSCommand7_Click();
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, QString::fromUtf16(u"ต้องการคัดลอกไปเป็นรายการใหม่?"));
    EXPECT_EQ(prompter->prompts[1].text, QString::fromUtf16(u"Copy Ref.no. ไปเป็น SHRT000000007 เรียบร้อยแล้ว"));
    EXPECT_EQ(prompter->prompts[1].icon(), mb::Information);
    EXPECT_EQ(e.mTransno, copy);
    EXPECT_EQ(status(copy), "N");
    EXPECT_EQ(runno(), 7);
    det = own().Query("select QTY, INVDATE from short_det where TRANSNO=? order by DECLINE", {copy});
    ASSERT_EQ(det.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(det["QTY"].toDouble(), 4);
    EXPECT_EQ(det["INVDATE"].toDateTime().date(), QDate(2026, 12, 7));

    // ---- Its Ref. No. changed to a free number below the counter.
    const QString renumbered = QStringLiteral("SHRT000000003");
    prompter->clear();
    e.SSCommand10_Click();
    {
        const QList<frmRefNo*> dialogs = refNoDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        frmRefNo* dlg = dialogs.first();
        EXPECT_EQ(dlg->mTransno, copy);
        EXPECT_FALSE(dlg->Option1->isEnabled()) << "the number carries the current profile";
        dlg->Option2->setChecked(true);
        dlg->Text3->setText(QStringLiteral("SHRT"));
        dlg->Text4->setText(QStringLiteral("3"));
        dlg->Command1_Click();
    }
    EXPECT_EQ(prompter->texts(), QStringList{QString::fromUtf16(u"เปลี่ยน Ref.no. ไปเป็น SHRT000000003 เรียบร้อยแล้ว")});
    EXPECT_EQ(e.mTransno, renumbered);
    EXPECT_EQ(e.LABEL1->text(), renumbered);
    EXPECT_EQ(status(copy), "<none>");
    EXPECT_EQ(status(renumbered), "N");
    EXPECT_EQ(ownValue("select count(*) from short_det where TRANSNO=?", {renumbered}).toInt(), 2);
    EXPECT_EQ(ownValue("select count(*) from short_det where TRANSNO=?", {copy}).toInt(), 0);

    // ---- Deleted: status D, the window starts anew, the record stays reachable and read-only.
    prompter->clear();
    prompter->answer(mb::Yes);
    e.SSCommand6_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QString::fromUtf16(u"ต้องการลบข้อมูล ?")});
    EXPECT_EQ(prompter->prompts[0].style, mb::YesNo | mb::Critical | mb::DefaultButton2);
    EXPECT_EQ(status(renumbered), "D");
    EXPECT_EQ(e.mTransno, "New");
    EXPECT_EQ(e.LABEL1->text(), QString::fromUtf16(u"*** ข้อมูลใหม่ ***"));
    search(e, kSearchRefNo, renumbered);
    EXPECT_EQ(e.mTransno, renumbered);
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ลบข้อมูล"));
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.SSCommand6->isEnabled());
    EXPECT_EQ(e.arShortDet.size(), 2);

    // ---- The first declaration queued to the Outbox.
    search(e, kSearchRefNo, first);
    ASSERT_EQ(e.mTransno, first);
    prompter->clear();
    prompter->answer(mb::OK);
    prompter->answer(mb::Yes);
    e.SSCommand12_Click();
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, kLine1Changed);
    EXPECT_EQ(prompter->prompts[1].text, QString::fromUtf16(u"ต้องการส่ง Short declaration ไป Outbox ?"));
    EXPECT_EQ(prompter->prompts[1].style, mb::YesNo);
    EXPECT_EQ(status(first), "O");
    EXPECT_EQ(e.Label4->text(), "Outbox");
    EXPECT_TRUE(e.mLocked);
    EXPECT_TRUE(shown(e.SSCommand13));
    EXPECT_FALSE(e.SSCommand2->isEnabled());

    // ---- Edited after sending: the password is checked, the reason recorded in LOG1.
    const QString reason = QString::fromUtf16(u"แก้ปริมาณส่งออกจริง");
    // The reason dialog answered here; the picker as before.
    ui::ModalHook picker = ui::SetModalHook({});
    ui::SetModalHook([reason, picker](QDialog& d) {
        auto* dlg = qobject_cast<frmChangeTran*>(&d);
        if (!dlg)
            return picker(d);
        dlg->Form_Load();
        dlg->txtPassword->setText(QStringLiteral("wrong"));
        dlg->Text1->setText(reason);
        dlg->OKButton_Click();  // refused: the password of ADMIN is SECRET
        dlg->txtPassword->setText(QStringLiteral("secret"));
        dlg->txtPassword_KeyPress();
        dlg->OKButton_Click();
        return dlg->result();
    });
    prompter->clear();
    e.SSCommand13_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QString::fromUtf16(u"รหัสผ่านไม่ถูกต้อง")});
    EXPECT_TRUE(e.mEditSent);
    EXPECT_FALSE(e.mLocked);
    platform::Recordset log = own().Query("select * from LOG1 where TRANSNO=?", {first});
    ASSERT_EQ(log.RecordCount(), 1);
    EXPECT_EQ(log["ITEM"].toInt(), 1);
    EXPECT_EQ(log["DESCR"].toString(), QString::fromUtf16(u"สาเหตุที่แก้ไขข้อมูล :  ") + reason);
    EXPECT_EQ(log["USERNAME"].toString(), "ADMIN");
    EXPECT_EQ(log["UPDDATE"].toDateTime().date(), QDate(2026, 12, 12));
    EXPECT_EQ(log["UPDTIME"].toString(), "10:30:15");

    typeInGrid(e, 1, kQty, QStringLiteral("3"));
    EXPECT_EQ(cellText(e, 1, kFobVf), "60.00");
    prompter->clear();
    prompter->answer(mb::OK);
    prompter->answer(mb::Yes);
    e.SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, QString::fromUtf16(u"ลำดับที่ใบขน 1 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ") + kCrLf
                                             + QString::fromUtf16(u"ลำดับที่ใบขน 2 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ"));
    EXPECT_EQ(prompter->prompts[1].text,
              QString::fromUtf16(u"รายการที่แก้ไขจะต้องส่งไปกรมศุลอีกครั้ง ต้องการส่งไป Outbox หรือไม่?"));
    EXPECT_EQ(status(first), "O");
    EXPECT_DOUBLE_EQ(ownValue("select FOB_VB from short_det where TRANSNO=? and DECLINE=2", {first}).toDouble(), 2100);
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.mEditSent);

    // ---- A second declaration filed by hand: Manual, status A, a send-log row, and the shipped
    // figures written back into the export declaration.
    const QString manual = QStringLiteral("SHRT000000008");
    newFromDeclaration(e, kDecno3);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(" | ").toStdString();
    ASSERT_EQ(e.mTransno, manual);
    EXPECT_EQ(e.mExpRefno, "R3");
    EXPECT_TRUE(e.Frame1->isEnabled());
    typeInGrid(e, 0, kQty, QStringLiteral("8"));
    EXPECT_EQ(cellText(e, 0, kFobVb), "5,600.00");  // 200 / 10 * 8 * 35
    e.PMOption2->setChecked(true);
    e.PMOption2_Click();
    EXPECT_TRUE(e.Frame3->isEnabled());
    e.TDBDate1->setText(QStringLiteral("11/12/2026"));
    e.Text6->setText(QStringLiteral("14:20"));
    prompter->clear();
    e.SSCommand2_Click();
    EXPECT_EQ(prompter->texts(), QStringList{kLine1Changed});
    EXPECT_EQ(status(manual), "A");
    hdr = own().Query("select USEMANUAL, RCVDATE, RCVTIME from short_hdr where TRANSNO=?", {manual});
    EXPECT_EQ(hdr["USEMANUAL"].toInt(), -1);
    EXPECT_EQ(hdr["RCVDATE"].toDateTime().date(), QDate(2026, 12, 11));
    EXPECT_EQ(hdr["RCVTIME"].toString(), "14:20");
    log = own().Query("select * from tblLogSent where TRANSNO=?", {manual});
    ASSERT_EQ(log.RecordCount(), 1);
    EXPECT_EQ(log["ITEM"].toInt(), 1);
    EXPECT_EQ(log["REMARK"].toString(), "Manual");
    EXPECT_TRUE(platform::IsNull(log["FILENAME"]));
    EXPECT_EQ(log["DECNO"].toString(), kDecno3);
    EXPECT_EQ(log["CMCODE"].toString(), "C001");
    EXPECT_EQ(log["USERNAME"].toString(), "ADMIN");
    EXPECT_EQ(log["SENDDATE"].toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));

    platform::Recordset ddec = exportDb().Query("select * from ddec where refno='R3' order by item");
    EXPECT_DOUBLE_EQ(ddec["invqty"].toDouble(), 8);
    EXPECT_DOUBLE_EQ(ddec["INVQTY1"].toDouble(), 10) << "the declared quantity is kept";
    EXPECT_DOUBLE_EQ(ddec["fob_vf"].toDouble(), 160);
    EXPECT_DOUBLE_EQ(ddec["fob_vf1"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(ddec["fob_vb"].toDouble(), 5600);
    EXPECT_DOUBLE_EQ(ddec["fob_vb1"].toDouble(), 7000);
    ddec.MoveNext();
    EXPECT_DOUBLE_EQ(ddec["invqty"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(ddec["fob_vf"].toDouble(), 100);
    platform::Recordset hdec = exportDb().Query("select * from hdec where refno='R3'");
    EXPECT_DOUBLE_EQ(hdec["fob_vf"].toDouble(), 260);
    EXPECT_DOUBLE_EQ(hdec["fob_vb"].toDouble(), 9100);
    EXPECT_DOUBLE_EQ(hdec["grosswgt1"].toDouble(), 120);
    EXPECT_EQ(hdec["useshort"].toInt(), 1);
    EXPECT_DOUBLE_EQ(exportValue("select fob_vf from hdec where refno='R2'").toDouble(), 300)
        << "the other declaration is untouched";

    // Shown again as stored: accepted, read-only, editable only through Edit.
    EXPECT_EQ(e.mTransno, manual);
    EXPECT_EQ(e.Label4->text(), "FINISHED");
    EXPECT_TRUE(e.mLocked);
    EXPECT_TRUE(e.PMOption2->isChecked());
    EXPECT_FALSE(e.SSCommand12->isEnabled());
    EXPECT_TRUE(shown(e.SSCommand13));
    EXPECT_EQ(e.TDBDate1->text(), "11/12/2026");
}
