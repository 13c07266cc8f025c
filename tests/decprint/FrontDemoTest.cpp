// The demo's export declarations print with every block of the front page filled.
#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "decprint/AirDocsFixture.h"
#include "decprint/DeclarationCompose.h"
#include "decprint/front/FrontPage.h"
#include "platform/PageCanvas.h"
#include "schema/DemoData.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

using namespace decprint;
using namespace testing_support;

namespace {
// Prints demo export declarations from the test databases onto a page canvas and checks the result
// by reading the drawn text back. The fixture puts shared settings into the global core state, and
// its loader builds a print state that DoDocument then draws. One test looks for text at fixed
// coordinates for three declarations; the other renders one declaration to an image and scans its
// barcode.
class FrontDemoTest : public DemoEnv {
protected:
    void SetUp() override
    {
        DemoEnv::SetUp();
        core::state().mFontName1 = QStringLiteral("Cordia New");
        core::state().mForwardCharge = QStringLiteral("Forwarding");
        core::state().bPrintOwnConn = true;
    }
    // The print state of a demo declaration on the unattended road, as the window loads it.
    DeclarationPrint load(platform::PageCanvas& vp, const QString& refno) const
    {
        DeclarationPrint w;
        // The print state keeps plain pointers to the caller's canvas and to connections owned by
        // the core state, so both must outlive it.
        w.vp = &vp;
        w.db.mConnData = core::state().mConnExport.get();
        w.db.mConnOwnDb = core::state().mConnOwn.get();
        w.db.mConnRef = core::state().mConnRef.get();
        w.data.hdec =
            platform::DbRow::First(w.db.mConnData->Query(QStringLiteral("select * from hdec where refno=?"), {refno}));
        w.data.mCcCode = MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("cc_code")));
        w.opt.optPrnDeli_Term = true;
        w.road.bUnattended = true;
        // Runs last, once the connections, the header row, the code read from that row and the
        // options are in place.
        CompleteDeclarationData(w);
        return w;
    }
};
}  // namespace

TEST_F(FrontDemoTest, EveryDemoDeclarationFillsTheFrontPage)
{
    for (const char* refno : {"EX26120001", "EX26120002", "EX26120003"}) {
        SCOPED_TRACE(refno);
        platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
        DeclarationPrint w = load(vp, QString::fromLatin1(refno));
        DoDocument(w);
        EXPECT_TRUE(w.log.issues.isEmpty()) << w.log.issues.value(0).message.toStdString();
        EXPECT_TRUE(w.log.warnings.isEmpty()) << w.log.warnings.value(0).toStdString();
        // A wrong page count ends the whole test, so the remaining declarations are not tried; the
        // EXPECT checks let the loop go on.
        ASSERT_EQ(vp.pageCount(), 1);
        const auto texts = PageTexts(vp.document(), 1);
        // (A value made smaller to fit its place stands on its line's baseline: `lower` cm lower.)
        const auto textAt = [&](double x, double y, double lower = 0) {
            // x must match within 1e-6, while y may lie anywhere from the baseline to `lower`
            // below it. For the port, 9.65 with 0.15 accepts 9.65 to 9.80. Blank text does not
            // count as filled.
            for (const auto& t : texts)
                if (std::abs(t.x - x) < 1e-6 && t.y > y - 1e-6 && t.y < y + lower + 1e-6 && !t.text.trimmed().isEmpty())
                    return true;
            return false;
        };
        const struct {
            double x, y;
            const char* block;
        } blocks[] = {{1.5, 2.44, "exporter"},         {1.3, 0.5, "broker"},          {12, 5.2, "messages"},
                      {16.5, 1.91, "declaration no."}, {1.5, 5.18, "clearance card"}, {1.5, 8.75, "vessel"},
                      {11.9, 8.75, "payment"},         {6.6, 9.65, "port"},           {13.75, 10.8, "exchange rate"},
                      {0.96, 25, "job stamp"},         {1.45, 24.4, "status"},        {14.6, 27.3, "delivery term"}};
        // The label is wrapped in std::string so that its characters are compared, not its
        // pointer.
        for (const auto& b : blocks)
            EXPECT_TRUE(textAt(b.x, b.y, std::string(b.block) == "port" ? 0.15 : 0)) << b.block;
        EXPECT_FALSE(PageTextsStarting(vp.document(), QStringLiteral("Total "), 1).isEmpty());
    }
}

TEST_F(FrontDemoTest, SmokeFrontPageOfADemoDeclarationWithTheThaiFont)
{
    platform::PageCanvas real;
    DeclarationPrint w = load(real, QStringLiteral("EX26120001"));
    // These values are set after loading and before DoDocument, which draws from the state as it
    // then stands.
    w.memo.mInvList = QStringLiteral("SR-2612/001");
    w.opt.bPaperA4 = true;
    w.opt.optBarCode = true;
    DoDocument(w);
    ASSERT_EQ(real.pageCount(), 1);
    EXPECT_TRUE(w.log.issues.isEmpty()) << w.log.issues.value(0).message.toStdString();
    EXPECT_TRUE(SmokePng(real.document(), 1, QStringLiteral("declaration-front")));
    // The barcode reads back as printed at 300 dpi in black and white, the number under it.
    EXPECT_EQ(air_test::ScannedBarcodes(real.document(), 1, path(QStringLiteral("front.pdf"))),
              QStringList{QStringLiteral("A2801691200011")});
    // The printed number has a space after its first four characters, which the scanned value
    // lacks.
    EXPECT_TRUE(FindPageText(real.document(), QStringLiteral("A280 1691200011"), 1));
}
