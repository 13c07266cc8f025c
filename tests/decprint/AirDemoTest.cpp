// The demo's air declaration composes all three documents.
#include "AirDocsFixture.h"
#include "decprint/air/AirRequest.h"
#include "decprint/air/AirSelection.h"
#include "decprint/air/AirSlip.h"
#include "decprint/epayment/EBillForm.h"
#include "schema/DemoData.h"

#include <gtest/gtest.h>

using namespace air_test;
using namespace decprint;

namespace {
// Takes the plain environment, not AirEnv, because the test makes and opens its own databases and
// sets the print font by hand.
class AirDemoTest : public testing_support::TestEnv {};
}  // namespace

TEST_F(AirDemoTest, DemoAirDeclarationHasEveryDocument)
{
    // The demo folder has to be filled before the databases are opened from it.
    const QString demo = path(QStringLiteral("demo"));
    DemoData::CreateDemoFolder(demo);
    testing_support::OpenTestDatabases(demo);
    core::state().mFontName1 = QStringLiteral("Cordia New");
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};

    AirSlipDocument slip(vp);
    // Only the first of the six fields is set, so the filter asks for exactly this Ref. no., not
    // for a range.
    slip.mQuery = AirSelection{u"EX26120003"_qs, {}, {}, {}, {}, {}}.Filter();
    ASSERT_TRUE(slip.DoDocument());
    EXPECT_EQ(vp.pageCount(), 1);
    // The slip strikes a declared unit only when a revised package figure exists, so this also
    // shows that the demo row carries one.
    EXPECT_TRUE(Struck(vp.document(), QStringLiteral("  CT  ")));
    EXPECT_TRUE(Text(vp.document(), QStringLiteral("1,450.500")).has_value());
    // Its barcodes read back as a 300-dpi office printer prints them.
    const auto readsBack = [&](const QString& name) {
        // Pictures collects from every page, while the scan below reads page 1 alone, so a barcode
        // placed on a later page would fail here.
        const QVector<PictureAt> pics = Pictures(vp.document());
        EXPECT_FALSE(pics.isEmpty());
        const QStringList read = ScannedBarcodes(vp.document(), 1, path(name));
        for (const PictureAt& p : pics)
            EXPECT_TRUE(read.contains(p.text)) << p.text.toStdString() << " read: " << read.join(u' ').toStdString();
    };
    readsBack(QStringLiteral("slip.pdf"));

    AirRequestDocument request(vp);
    request.mQuery = AirFilter::ForRefNo(QStringLiteral("EX26120003"));
    ASSERT_TRUE(request.DoDocument());
    EXPECT_TRUE(Text(vp.document(), QStringLiteral("TG930")).has_value());
    EXPECT_TRUE(Text(vp.document(), QStringLiteral("21799887766")).has_value());
    readsBack(QStringLiteral("request.pdf"));

    EBillForm form(vp);
    form.mRefno = QStringLiteral("EX26120003");
    ASSERT_TRUE(form.Load());
    // The amount is a whole number of satang: 148450 is 1,484.50 baht.
    EXPECT_EQ(form.data.amountSatang, 148450);
    form.DoDocument();
    EXPECT_TRUE(form.drewQr);
    // Checked last, so a message from the slip, the request or the bill would show up here.
    EXPECT_TRUE(prompter->prompts.isEmpty());
    testing_support::CloseTestDatabases();
}
