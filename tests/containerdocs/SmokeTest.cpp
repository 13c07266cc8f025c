// The three forms of the demo's declaration with the program's fonts: one PNG each for a person
// to look at (smoke/containerdocs-*.png in the build tree), and Thai text that comes out of the
// PDF as it went in.
#include "containerdocs/PortChangeRequest.h"
#include "core/ProgramState.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"
#include "platform/PdfOutput.h"
#include "schema/DemoData.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SmokeTest : public testing_support::DemoEnv {
protected:
    QString pdfText(const platform::PageDocument& doc, const QString& name)
    {
        const QString pdf = path(name + QStringLiteral(".pdf"));
        platform::PdfOutput::write(doc, pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // A canvas in the forms' font (CordiaUPC, 10.5 points) for a document to draw on.
    static void formFont(platform::PageCanvas& vp)
    {
        vp.setFontName(QStringLiteral("CordiaUPC"));
        vp.setFontSize(10.5);
    }
    // Loads the demo declaration's document and draws it on its one page, kept as the picture `png`
    // for a person to look at; no text runs over another.
    static void drawDemo(containerdocs::ContainerDocument& doc, const platform::PageCanvas& vp, const QString& png)
    {
        doc.mTransno = QStringLiteral("DEMO000000001");
        ASSERT_EQ(doc.Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
        doc.DoDocument();
        ASSERT_EQ(vp.pageCount(), 1);
        EXPECT_TRUE(testing_support::SmokePng(vp.document(), 1, png));
        const auto found = testing_support::PageCollisions(vp.document(), 1);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(testing_support::DescribeCollisions(found).join(u'\n'));
    }
};

TEST_F(SmokeTest, EachFormOfTheDemoDeclarationRendersThai)
{
    struct Case {
        QString png;
        std::function<std::unique_ptr<containerdocs::ContainerDocument>(platform::PageCanvas&)> make;
        QStringList texts;  // found in the PDF's text (Thai words without marks above: the
                            // text extraction drops some of them)
    };
    const Case cases[] = {
        {QStringLiteral("containerdocs-transfer-slip"),
         [](platform::PageCanvas& c) { return std::make_unique<containerdocs::TransferSlip>(c); },
         {QStringLiteral(u"หมายเลข"), QStringLiteral("DEMO000000001"), QStringLiteral("TGHU7654321"),
          QStringLiteral("LOS ANGELES (USLAX)")}},
        {QStringLiteral("containerdocs-vessel-change"),
         [](platform::PageCanvas& c) { return std::make_unique<containerdocs::VesselChangeRequest>(c); },
         {QStringLiteral(u"เรือ"), QStringLiteral("CHAO PHRAYA EXPRESS"), QStringLiteral("0415W")}},
        {QStringLiteral("containerdocs-port-change"),
         [](platform::PageCanvas& c) { return std::make_unique<containerdocs::PortChangeRequest>(c); },
         {QStringLiteral(u"กรุงเทพ"), QStringLiteral("A2801691200012"), QStringLiteral("LANNA FOODS CO., LTD.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png.toStdString());
        platform::PageCanvas vp;
        formFont(vp);
        auto doc = c.make(vp);
        doc->mTransno = QStringLiteral("DEMO000000001");
        ASSERT_EQ(doc->Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
        EXPECT_TRUE(doc->Missing().isEmpty());
        doc->DoDocument();
        ASSERT_EQ(vp.pageCount(), 1);
        EXPECT_TRUE(testing_support::SmokePng(vp.document(), 1, c.png));
        // No text overlaps another, crosses a rule or leaves the page.
        const auto found = testing_support::PageCollisions(vp.document(), 1);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(testing_support::DescribeCollisions(found).join(u'\n'));
        const QString text = pdfText(vp.document(), c.png);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.left(1500).toStdString();
    }
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u'\n').toStdString();
}

// Header values longer than their rules: drawn smaller on the same baseline, cut at 6 points,
// listed, and never past the rule's end or the next caption.
TEST_F(SmokeTest, LongHeaderValuesKeepToTheirRules)
{
    core::OwnConn().Execute(
        QStringLiteral("update short_hdr set contno=?, cartype=?, carlicense=?, voy=? where transno='DEMO000000001'"),
        {QStringLiteral("TGHU7654321/TGHU7654322/TGHU7654323/TGHU7654324"),
         QStringLiteral(u"รถบรรทุกพ่วง 22 ล้อ ห้องเย็นพิเศษ ความยาว 12 เมตร"), QStringLiteral(u"71-5678 / 72-9999 / 70-1111"),
         QStringLiteral("0412W-EXTRA-LONG-VOYAGE")});
    platform::PageCanvas vp;
    formFont(vp);
    containerdocs::TransferSlip doc(vp);
    ASSERT_NO_FATAL_FAILURE(drawDemo(doc, vp, QStringLiteral("containerdocs-transfer-slip-long")));
    // Named in Thai by page and caption, with what was printed of it.
    ASSERT_EQ(doc.warnings.size(), 1) << doc.warnings.join(u'\n').toStdString();
    const QString shown = doc.warnings[0].section(QStringLiteral(u"พิมพ์ได้เพียง \""), 1).chopped(1);
    EXPECT_EQ(doc.warnings[0], QStringLiteral(u"หน้า 1 ช่อง \"เที่ยวเรือ/บิน\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"%1\"").arg(shown));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("0412W")) && shown.endsWith(u'\u2026')) << shown.toStdString();
    EXPECT_TRUE(testing_support::FindPageText(vp.document(), shown, 1)) << "the warning names what was printed";
    // The licences fit whole between 6 and 8 points.
    const auto licence =
        testing_support::PageTextsStarting(vp.document(), QStringLiteral("71-5678 / 72-9999 / 70-1111"), 1);
    ASSERT_EQ(licence.size(), 1);
    EXPECT_EQ(licence[0].text, QStringLiteral("71-5678 / 72-9999 / 70-1111"));
    EXPECT_LT(licence[0].size, 8);
    EXPECT_GE(licence[0].size, 6);
    const auto cont = testing_support::PageTextsStarting(vp.document(), QStringLiteral("TGHU7654321/"), 1);
    ASSERT_EQ(cont.size(), 1);
    EXPECT_LT(cont[0].size, 14);
}

}  // namespace

namespace {

// The goods transfer number keeps to its rule before the sheet counter ("แผ่นที่"): one of its
// rule's width is drawn at the form's size, a longer one smaller, and one too long even at
// 6 points is cut and named in Thai by page and caption, with what was printed of it. No text
// runs over another.
TEST_F(SmokeTest, GoodsNumberKeepsToItsRuleBeforeTheSheetCounter)
{
    struct Case {
        QString goodsno;
        bool smaller;  // drawn below the form's 14 points
        bool cut;
    };
    const Case cases[] = {
        {QStringLiteral("LCB26120000001"), false, false},
        {QStringLiteral("LCB2612000000000000000001"), true, false},
        {QStringLiteral("LCB-") + QString(70, QLatin1Char('7')), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goodsno.toStdString());
        core::OwnConn().Execute(QStringLiteral("update short_hdr set goodsno=? where transno='DEMO000000001'"),
                                {c.goodsno});
        platform::PageCanvas vp;
        formFont(vp);
        containerdocs::TransferSlip doc(vp);
        ASSERT_NO_FATAL_FAILURE(
            drawDemo(doc, vp, QStringLiteral("containerdocs-transfer-slip-goods-%1").arg(c.goodsno.size())));
        const auto drawn = testing_support::PageTextsStarting(vp.document(), c.goodsno.left(4), 1);
        ASSERT_EQ(drawn.size(), 1);
        // it ends before the sheet counter's caption
        const auto counter = testing_support::FindPageText(vp.document(), QStringLiteral(u"แผ่นที่"), 1);
        ASSERT_TRUE(counter);
        const double right = drawn[0].x
                             + platform::TwipsToCm(vp.measurer().advance(
                                 drawn[0].text, {drawn[0].face, drawn[0].size, drawn[0].bold, false}));
        EXPECT_LT(right, counter->x) << drawn[0].text.toStdString();
        // read back from the PDF as drawn
        const QString text = pdfText(vp.document(), QStringLiteral("goods-%1").arg(c.goodsno.size()));
        EXPECT_TRUE(text.contains(drawn[0].text)) << text.left(1500).toStdString();
        if (c.smaller)
            EXPECT_LT(drawn[0].size, 14);
        else
            EXPECT_EQ(drawn[0].size, 14);
        if (!c.cut) {
            EXPECT_EQ(drawn[0].text, c.goodsno);
            EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(drawn[0].size, 6);
        EXPECT_TRUE(drawn[0].text.endsWith(u'\u2026')) << drawn[0].text.toStdString();
        EXPECT_EQ(doc.warnings,
                  QStringList{QStringLiteral(u"หน้า 1 ช่อง \"เลขที่ใบกำกับการขนย้ายสินค้า\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"%1\"")
                                  .arg(drawn[0].text)});
    }
}

}  // namespace
