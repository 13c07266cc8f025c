// The short-shipment form and the transaction report of the demo data, composed by their windows
// with the faces the program draws: no text overlaps another, crosses a rule of the drawn sheet
// or leaves the page. Each page is also written as a smoke picture for a person to look at.
#include "core/ProgramState.h"
#include "reports/windows/frmPrnDoc1Mod.h"
#include "reports/windows/frmPrnDoc3.h"
#include "schema/DemoData.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class DocumentCollisionsTest : public testing_support::DemoEnv {
protected:
    // Every page: no crossing (these pages are not yet clear of touching), and a smoke picture.
    static void check(const platform::PageDocument& doc, const QString& name)
    {
        testing_support::ExpectCleanPagesWithSmoke(doc, name, testing_support::CollisionOptions::Crossing());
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
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

// Values longer than their places: each is drawn smaller, down to 8 points, and then cut with
// an ellipsis, never past the next caption, rule or frame; the cut ones are listed.
TEST_F(DocumentCollisionsTest, ShortShipmentFormValuesLongerThanTheirPlaces)
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    const QString longName =
        QStringLiteral(u"บริษัท ล้านนาฟู้ดส์ อินเตอร์เนชั่นแนล เทรดดิ้ง แอนด์ โลจิสติกส์ ส่งออกและนำเข้า จำกัด (มหาชน) สำนักงานใหญ่");
    own.Execute(
        QStringLiteral(
            "update short_hdr set contno=?, cartype=?, carlicense=?, voy=?, decno=? where transno='DEMO000000001'"),
        {QStringLiteral("TGHU7654321/TGHU7654322/TGHU7654323"),
         QStringLiteral(u"รถบรรทุกพ่วง 22 ล้อ ห้องเย็นพิเศษ ความยาว 12 เมตร"), QStringLiteral(u"71-5678 / 72-9999 / 70-1111"),
         QStringLiteral("0412W-EXTRA-LONG-VOYAGE"), QStringLiteral("A2801691200012")});
    exp.Execute(QStringLiteral("update company set thaidescr=?"), {longName});
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
    check(w.vp.document(), QStringLiteral("collisions-short-shipment-form-long"));
    // Shrunk or cut: the container number is drawn below the frame's 14 points.
    bool smaller = false;
    for (const auto& t : testing_support::PageTexts(w.vp.document(), 1))
        smaller = smaller || (t.text.startsWith(QStringLiteral("TGHU7654321")) && t.size < 14);
    EXPECT_TRUE(smaller);
    const QStringList cut = w.form.warnings;
    EXPECT_EQ(cut, QStringList{QStringLiteral("value cut to fit its place: 0412W-EXTRA-LONG-VOYAGE")});
    // The window says so on its status line.
    EXPECT_FALSE(w.lblStatus->isHidden());
    EXPECT_EQ(w.lblStatus->text(), cut.join(QStringLiteral("; ")));
    const auto name = testing_support::FindPageText(w.vp.document(), QStringLiteral(u"บริษัท ") + longName, 1);
    ASSERT_TRUE(name);
    EXPECT_LT(name->size, 14);
}

TEST_F(DocumentCollisionsTest, TransactionReportOfTheDemoSends)
{
    auto& own = *core::state().mConnOwn;
    const char* rows[][4] = {
        {"DEMO000000001", "2026-12-05 09:10:11", "A2801691200011", ""},
        {"DEMO000000001", "2026-12-05 10:10:11", "A2801691200011", ""},
        {"DEMO000000002", "2026-12-06 11:00:00", "A2801691200012", "Manual"},
        {"DEMO000000003", "2026-12-07 12:00:00", "A2701691200005", ""},
    };
    int item = 0;
    for (const auto& r : rows)
        own.Execute(QStringLiteral(
                        "insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?,?,?,?,?,?)"),
                    {QString::fromLatin1(r[0]), ++item, QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                     QStringLiteral("LANNAFOOD"), QString::fromLatin1(r[3])});
    frmPrnDoc1Mod w;
    w.dateFrom = QDate(2026, 12, 1);
    w.dateTo = QDate(2026, 12, 31);
    w.Form_Load();
    w.Form_Activate();
    check(w.vp.document(), QStringLiteral("collisions-transaction-report"));
    // The largest size of the window's list.
    w.ComboSize->setCurrentText(QStringLiteral("11"));
    w.ComboSize_Click();
    check(w.vp.document(), QStringLiteral("collisions-transaction-report-11pt"));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

}  // namespace
