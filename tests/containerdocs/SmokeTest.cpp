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
        vp.setFontName(QStringLiteral("CordiaUPC"));
        vp.setFontSize(10.5);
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
    vp.setFontName(QStringLiteral("CordiaUPC"));
    vp.setFontSize(10.5);
    containerdocs::TransferSlip doc(vp);
    doc.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_EQ(doc.Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
    doc.DoDocument();
    ASSERT_EQ(vp.pageCount(), 1);
    EXPECT_TRUE(testing_support::SmokePng(vp.document(), 1, QStringLiteral("containerdocs-transfer-slip-long")));
    const auto found = testing_support::PageCollisions(vp.document(), 1);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(testing_support::DescribeCollisions(found).join(u'\n'));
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
