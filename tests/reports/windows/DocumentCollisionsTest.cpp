// The short-shipment form and the transaction report of the demo data, composed by their windows
// with the faces the program draws: no text overlaps another, crosses a rule of the drawn sheet
// or leaves the page, and each keeps a white between it and the rules and texts around it (as
// a reader sees them clear). Each page is also written as a smoke picture for a person to look at.
#include "core/ProgramState.h"
#include "reports/windows/frmPrnDoc1Mod.h"
#include "reports/windows/frmPrnDoc3.h"
#include "schema/DemoData.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"
#include "support/TestEnv.h"
#include "support/windows/WarningRows.h"

#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class DocumentCollisionsTest : public testing_support::DemoEnv {
protected:
    // Every page: no crossing (these pages are not yet clear of touching), and a smoke picture.
    static void check(const platform::PageDocument& doc, const QString& name)
    {
        testing_support::ExpectCleanPagesWithSmoke(doc, name);
    }
    // A send in the own database's send log, which the transaction report lists.
    static void logSend(const QString& transno, int item, const QString& sent, const QString& decno,
                        const QString& cmcode, const QString& remark)
    {
        core::state().mConnOwn->Execute(
            QStringLiteral(
                "insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?,?,?,?,?,?)"),
            {transno, item, sent, decno, cmcode, remark});
    }
    // The transaction report's window over the sends of December 2026.
    static void openDecember(frmPrnDoc1Mod& w)
    {
        w.dateFrom = QDate(2026, 12, 1);
        w.dateTo = QDate(2026, 12, 31);
        w.Form_Load();
        w.Form_Activate();
    }
};

TEST_F(DocumentCollisionsTest, ShortShipmentFormOfTheDemoDeclaration)
{
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
    check(w.vp.document(), QStringLiteral("collisions-short-shipment-form"));
    EXPECT_TRUE(w.lblStatus->isHidden());  // nothing was cut
    // With the foreign not-exported amounts: two amounts over each other in the last column.
    w.chkfob_vf->setChecked(true);
    w.chkfob_vf_Click();
    check(w.vp.document(), QStringLiteral("collisions-short-shipment-form-foreign-fob"));
    EXPECT_TRUE(w.lblStatus->isHidden());
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

// A declaration sent and answered: the send record under the table and the date written on the
// dotted line after "วันที่ยื่น".
TEST_F(DocumentCollisionsTest, ShortShipmentFormOfASentDeclaration)
{
    core::state().mConnOwn->Execute(
        QStringLiteral("update short_hdr set status='A', senddate=?, sendtime=?, rcvdate=?, rcvtime=? where "
                       "transno='DEMO000000001'"),
        {QDate(2026, 12, 5), QStringLiteral("09:10:11"), QDate(2026, 12, 5), QStringLiteral("09:12:30")});
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
    check(w.vp.document(), QStringLiteral("collisions-short-shipment-form-sent"));
    EXPECT_TRUE(testing_support::FindPageText(w.vp.document(), QStringLiteral("05/12/2026"), 1));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

// Values longer than their places: each is drawn smaller, down to 6 points, or broken over
// lines where its place has room for them; one that fits neither way is cut with an ellipsis at
// 6 points, and the cut ones are listed. None runs past the next caption, rule or frame.
TEST_F(DocumentCollisionsTest, ShortShipmentFormValuesLongerThanTheirPlaces)
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    const QString longName =
        QStringLiteral(u"บริษัท ล้านนาฟู้ดส์ อินเตอร์เนชั่นแนล เทรดดิ้ง แอนด์ โลจิสติกส์ ส่งออกและนำเข้า จำกัด (มหาชน) สำนักงานใหญ่");
    const QString voyage = QStringLiteral("0412W-EXTRA-LONG-VOYAGE-OF-THE-ANDAMAN-PEARL-VIA-SINGAPORE");
    own.Execute(
        QStringLiteral(
            "update short_hdr set contno=?, cartype=?, carlicense=?, voy=?, decno=? where transno='DEMO000000001'"),
        {QStringLiteral("TGHU7654321/TGHU7654322/TGHU7654323"),
         QStringLiteral(u"รถบรรทุกพ่วง 22 ล้อ ห้องเย็นพิเศษ ความยาว 12 เมตร"), QStringLiteral(u"71-5678 / 72-9999 / 70-1111"),
         voyage, QStringLiteral("A2801691200012")});
    exp.Execute(QStringLiteral("update company set thaidescr=?"), {longName});
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
    check(w.vp.document(), QStringLiteral("collisions-short-shipment-form-long"));
    // Shrunk: the container number is drawn below the frame's 14 points, whole.
    const auto container =
        testing_support::FindPageText(w.vp.document(), QStringLiteral("TGHU7654321/TGHU7654322/TGHU7654323"), 1);
    ASSERT_TRUE(container);
    EXPECT_LT(container->size, 14);
    EXPECT_GE(container->size, 6);
    const auto name = testing_support::FindPageText(w.vp.document(), QStringLiteral(u"บริษัท ") + longName, 1);
    ASSERT_TRUE(name);
    EXPECT_LT(name->size, 14);
    EXPECT_GE(name->size, 6);
    // The voyage has no place to break and is too long even at 6 points: cut, and listed.
    // Named in Thai by page and caption, with what was printed of it.
    const QStringList cut = w.form.warnings;
    QString drawn;
    for (const auto& t : testing_support::PageTexts(w.vp.document(), 1))
        if (t.text.startsWith(QStringLiteral("0412W-EXTRA")) && t.text.endsWith(u'\u2026') && t.size == 6)
            drawn = t.text;
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(cut,
              QStringList{QStringLiteral(u"หน้า 1 ช่อง \"เที่ยวเรือ/บิน\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"%1\"").arg(drawn)});
    // The window lists it under the preview; the status line counts it.
    testing_support::ExpectWarningsOneARow(w, cut, QStringLiteral(u"คำเตือน 1 รายการ"));
}

// Several values cut: every one readable in the window, one a row under the preview.
TEST_F(DocumentCollisionsTest, ShortShipmentFormListsEveryCutValueOneARow)
{
    core::state().mConnExport->Execute(QStringLiteral("update company set thaidescr=?, addrl1=?"),
                                       {QString(300, QLatin1Char('N')), QString(400, QLatin1Char('A'))});
    core::state().mConnOwn->Execute(QStringLiteral("update short_hdr set voy=? where transno='DEMO000000001'"),
                                    {QStringLiteral("0412W-EXTRA-LONG-VOYAGE-OF-THE-ANDAMAN-PEARL-VIA-SINGAPORE")});
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
    const QStringList cut = w.form.warnings;
    ASSERT_GE(cut.size(), 3) << qPrintable(cut.join(u'\n'));
    EXPECT_EQ(w.CompositionWarnings(), cut);
    testing_support::ExpectWarningsOneARow(w, cut, QStringLiteral(u"คำเตือน %1 รายการ").arg(cut.size()));
}

// A baht declaration of 999 lines in three quantity units, with three invoices of one day and
// a few figures too wide for their cells: the invoice dates take lines of their own under their
// row, the per-unit totals are broken after their commas, a wide figure at its blank (its row
// grows), and every page stays clear.
TEST_F(DocumentCollisionsTest, ShortShipmentFormOfManyLinesWithLongValues)
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    const QString transno = QStringLiteral("LONG00000001");
    {
        platform::Transaction a(own), b(exp);
        own.Execute(QStringLiteral("insert into short_hdr (transno, decno, cmcode, status, totnumpack, totunitpack) "
                                   "select ?, 'DLONG1', cmcode, 'N', 2800, 'CT' from short_hdr where transno=?"),
                    {transno, QStringLiteral("DEMO000000001")});
        exp.Execute(QStringLiteral("insert into hdec (refno, dec_no, fob_vb, fob_vf, curr_code, exch_r) "
                                   "values ('RLONG1', 'DLONG1', 400000, 0, 'THB', 1)"));
        // Quantities: 333 lines in each unit, adding up to 5,050 KGM, 550 LTR and 2,800 PCE.
        const char* units[] = {"KGM", "LTR", "PCE"};
        const double each[] = {15, 1, 8}, first[] = {70, 218, 144};
        for (int i = 1; i <= 999; ++i) {
            // Lines 15 and 500: a weight too wide for its cell at the table's size.
            const double weight = (i == 15 || i == 500) ? 9876543210.125 : 5 + i % 3;
            own.Execute(QStringLiteral("insert into short_det (transno, decline, weight, weightu, decl_qty, decl_qtyu, "
                                       "num_pack, unit_pack, fob_vb, fob_vf, invno, invdate) "
                                       "values (?, ?, ?, 'KGM', ?, ?, 2, 'CT', 350, 0, ?, '2026-12-05')"),
                        {transno, i, weight, i <= 3 ? first[i % 3] : each[i % 3], QString::fromLatin1(units[i % 3]),
                         QStringLiteral("INV-2612/%1").arg(i % 3 + 1)});
            exp.Execute(QStringLiteral("insert into ddec (refno, item, weight, qty, num_pack, fob_vb, fob_vf, "
                                       "curr_code, free_c) values ('RLONG1', ?, ?, ?, 3, 400, 0, 'THB', 0)"),
                        {i, weight + 1, (i <= 3 ? first[i % 3] : each[i % 3]) + 1});
        }
        a.Commit();
        b.Commit();
    }
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = transno;
    ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
    const auto& doc = w.vp.document();
    // The invoice dates take three lines under their row at the frame's size, so the table starts
    // 1.4 cm lower: seven rows to a page (ten before the dates had their lines).
    EXPECT_EQ(doc.pageCount(), 143);
    QStringList dates;
    for (const auto& t : testing_support::PageTexts(doc, 1))
        if (t.text.startsWith(QStringLiteral("05/12/26"))) {
            dates << t.text;
            EXPECT_EQ(t.size, 14);
        }
    EXPECT_EQ(dates,
              (QStringList{QStringLiteral("05/12/26,"), QStringLiteral("05/12/26,"), QStringLiteral("05/12/26")}));
    // Every page checked; pictures of the first three (the dates' lines, the wide weight of line
    // 15) and of the last.
    testing_support::ExpectCleanPagesWithSmoke(doc, QStringLiteral("collisions-short-shipment-form-many"), {}, 3);
    EXPECT_TRUE(w.form.warnings.isEmpty()) << qPrintable(w.form.warnings.join(u'\n'));
    // Whole, at 6 points or more, on more than one line.
    struct Whole {
        const char* text;
        bool broken;
    };
    for (const Whole& w :
         {Whole{"5,050.000 KGM,550.000 LTR,2,800.000 PCE", true}, Whole{"9,876,543,210.125 KGM", true}}) {
        SCOPED_TRACE(w.text);
        int found = 0;
        for (const auto& t : testing_support::PageTexts(doc)) {
            QString joined = t.text;
            if (QString::fromLatin1(w.text).remove(u' ') != joined.remove(u'\n').remove(u' '))
                continue;
            ++found;
            EXPECT_GE(t.size, 6);
            EXPECT_EQ(t.text.contains(u'\n'), w.broken) << qPrintable(t.text);
        }
        EXPECT_GT(found, 0);
    }
}

TEST_F(DocumentCollisionsTest, TransactionReportOfTheDemoSends)
{
    const char* rows[][4] = {
        {"DEMO000000001", "2026-12-05 09:10:11", "A2801691200011", ""},
        {"DEMO000000001", "2026-12-05 10:10:11", "A2801691200011", ""},
        {"DEMO000000002", "2026-12-06 11:00:00", "A2801691200012", "Manual"},
        {"DEMO000000003", "2026-12-07 12:00:00", "A2701691200005", ""},
    };
    int item = 0;
    for (const auto& r : rows)
        logSend(QString::fromLatin1(r[0]), ++item, QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                QStringLiteral("LANNAFOOD"), QString::fromLatin1(r[3]));
    frmPrnDoc1Mod w;
    openDecember(w);
    check(w.vp.document(), QStringLiteral("collisions-transaction-report"));
    // The largest size of the window's list.
    w.ComboSize->setCurrentText(QStringLiteral("11"));
    w.ComboSize_Click();
    check(w.vp.document(), QStringLiteral("collisions-transaction-report-11pt"));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

// Three pages of sends, some of an exporter whose code is longer than its column: it is broken
// at its blanks within the row (or drawn smaller), at every size of the window's list.
TEST_F(DocumentCollisionsTest, TransactionReportOfManySendsWithLongValues)
{
    auto& own = *core::state().mConnOwn;
    {
        platform::Transaction tx(own);
        for (int i = 1; i <= 60; ++i)
            logSend(QStringLiteral("DEMO%1").arg(i, 9, 10, QLatin1Char('0')), i,
                    QStringLiteral("2026-12-%1 09:10:11").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                    QStringLiteral("A28016912%1").arg(i, 5, 10, QLatin1Char('0')),
                    i % 4 == 0 ? QStringLiteral("LANNA FOODS INTERNATIONAL") : QStringLiteral("LANNAFOOD"),
                    i % 7 == 0 ? QStringLiteral("Manual") : QString());
        tx.Commit();
    }
    frmPrnDoc1Mod w;
    openDecember(w);
    EXPECT_EQ(w.vp.document().pageCount(), 3);
    // The window keeps its closed pages packed (a report of many sends has thousands): the check
    // reads what they draw.
    for (const platform::Page& page : w.vp.document().pages)
        EXPECT_TRUE(page.packed && page.ops.isEmpty());
    check(w.vp.document(), QStringLiteral("collisions-transaction-report-many"));
    for (const char* size : {"7", "11"}) {
        SCOPED_TRACE(size);
        w.ComboSize->setCurrentText(QString::fromLatin1(size));
        w.ComboSize_Click();
        check(w.vp.document(), QStringLiteral("collisions-transaction-report-many-%1pt").arg(QLatin1String(size)));
    }
    bool broken = false;
    for (const auto& t : testing_support::PageTexts(w.vp.document()))
        broken = broken || t.text == QStringLiteral("LANNA FOODS\nINTERNATIONAL");
    EXPECT_TRUE(broken);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

}  // namespace

namespace {

// A Ref. No. without a blank to break at, too long for its column even at 6 points, on the second
// page: it is cut and named in Thai as on every other printed document, by its page, its column's
// heading and what was printed of it; the window lists it.
TEST_F(DocumentCollisionsTest, TransactionReportNamesACutValueByPageAndField)
{
    auto& own = *core::state().mConnOwn;
    const QString longRef = QStringLiteral("DEMO000000030-LONGREFERENCE-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    {
        platform::Transaction tx(own);
        for (int i = 1; i <= 30; ++i)
            logSend(i == 30 ? longRef : QStringLiteral("DEMO%1").arg(i, 9, 10, QLatin1Char('0')), i,
                    QStringLiteral("2026-12-%1 09:10:11").arg(i == 30 ? 31 : i % 28 + 1, 2, 10, QLatin1Char('0')),
                    QStringLiteral("A28016912%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("LANNAFOOD"),
                    QString());
        tx.Commit();
    }
    frmPrnDoc1Mod w;
    openDecember(w);
    ASSERT_EQ(w.vp.document().pageCount(), 2);
    check(w.vp.document(), QStringLiteral("collisions-transaction-report-cut"));
    int page = 0;
    QString drawn;
    for (const auto& t : testing_support::PageTexts(w.vp.document()))
        if (t.text.startsWith(QStringLiteral("DEMO000000030-")) && t.text.endsWith(u'\u2026')) {
            page = t.page;
            drawn = t.text;
        }
    ASSERT_FALSE(drawn.isEmpty()) << "the long Ref. No. is cut";
    EXPECT_EQ(page, 2);  // the last row, read in the order of its sends
    const QString named =
        QStringLiteral(u"หน้า %1 ช่อง \"Ref. No.\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"%2\"").arg(page).arg(drawn);
    EXPECT_EQ(w.report.warnings, QStringList{named});
    EXPECT_EQ(w.CompositionWarnings(), QStringList{named});
    EXPECT_FALSE(w.lblStatus->isHidden());
}

}  // namespace
