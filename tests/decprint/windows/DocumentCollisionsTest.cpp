// The attachment sheet, the air-transport documents and the e-payment form of the demo data,
// composed with the faces the program draws: no text overlaps another, crosses a rule of the
// drawn sheet, sits on a barcode or leaves the page. Each page is also written as a smoke
// picture for a person to look at.
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/air/AirRequest.h"
#include "decprint/air/AirSelection.h"
#include "decprint/air/AirSlip.h"
#include "decprint/DeclarationPrint.h"
#include "decprint/epayment/EBillForm.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "schema/DemoData.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace decprint;

namespace {

class DocumentCollisionsTest : public testing_support::DemoEnv {
protected:
    void SetUp() override
    {
        DemoEnv::SetUp();
        core::state().mFontName1 = QStringLiteral("Cordia New");  // the settings file's default
    }
    // Every page: no collision, and a smoke picture.
    static void check(const platform::PageDocument& doc, const QString& name)
    {
        testing_support::ExpectCleanPagesWithSmoke(doc, name);
    }
};

TEST_F(DocumentCollisionsTest, AirTransportDocumentsAndEPaymentForm)
{
    platform::PageCanvas canvas;  // what the windows' preview controls hold: the Qt measurer
    AirSlipDocument slip(canvas);
    slip.mQuery = AirSelection{u"EX26120003"_qs, {}, {}, {}, {}, {}}.Filter();
    ASSERT_TRUE(slip.DoDocument());
    check(canvas.document(), QStringLiteral("collisions-air-slip"));

    AirRequestDocument request(canvas);
    request.mQuery = AirFilter::ForRefNo(QStringLiteral("EX26120003"));
    ASSERT_TRUE(request.DoDocument());
    check(canvas.document(), QStringLiteral("collisions-air-request"));

    platform::PageCanvas payment;
    EBillForm form(payment);
    form.mRefno = QStringLiteral("EX26120003");
    ASSERT_TRUE(form.Load());
    form.DoDocument();
    check(payment.document(), QStringLiteral("collisions-e-payment"));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

// A long exporter's name and address: each stays in its place on the slip, the request and the
// e-payment form.
TEST_F(DocumentCollisionsTest, AirTransportDocumentsAndEPaymentFormWithLongValues)
{
    core::ExportConn().Execute(
        QStringLiteral("update hdec set thaidescr=?, addrl1=?, addrl2=? where refno='EX26120003'"),
        {QStringLiteral(u"อันดามันยางพารา อินเตอร์เนชั่นแนล เทรดดิ้ง แอนด์ โลจิสติกส์ ส่งออกและนำเข้า จำกัด (มหาชน) สำนักงานใหญ่"),
         QStringLiteral(u"เลขที่ 1234/56-78 อาคารศูนย์การค้าและสำนักงานหาดใหญ่พลาซ่า ชั้น 12 ห้อง 1201-1205"),
         QStringLiteral(u"ถนนกาญจนวนิช ซอยเพชรเกษมพัฒนา 3 แยก 5")});
    platform::PageCanvas canvas;
    AirSlipDocument slip(canvas);
    slip.mQuery = AirSelection{u"EX26120003"_qs, {}, {}, {}, {}, {}}.Filter();
    ASSERT_TRUE(slip.DoDocument());
    check(canvas.document(), QStringLiteral("collisions-air-slip-long"));

    AirRequestDocument request(canvas);
    request.mQuery = AirFilter::ForRefNo(QStringLiteral("EX26120003"));
    ASSERT_TRUE(request.DoDocument());
    check(canvas.document(), QStringLiteral("collisions-air-request-long"));

    platform::PageCanvas payment;
    EBillForm form(payment);
    form.mRefno = QStringLiteral("EX26120003");
    ASSERT_TRUE(form.Load());
    form.DoDocument();
    check(payment.document(), QStringLiteral("collisions-e-payment-long"));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
}

TEST_F(DocumentCollisionsTest, AttachmentSheet)
{
    frmPrintDecEX2 w;
    DeclarationPrint printWindow;
    printWindow.page.TPage = 1;
    w.Form_Load(&printWindow);
    w.txtRefNo->setText(QStringLiteral("EX26120001"));
    ASSERT_TRUE(w.Form_Activate());
    w.GoToPage(1);
    check(w.vp.document(), QStringLiteral("collisions-attach-sheet"));
    w.close();
}

}  // namespace
