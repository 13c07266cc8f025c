// The demo's declarations on the unattended road, in every paper layout: the pages' texts are
// counted for collisions (letters closer to a rule than 0.6 mm, 1 mm under their foot; two texts
// closer than 0.6 mm, a word space side by side; a line past its box or a text past the 5 mm
// margin; a text over the barcode), the pages are drawn as smoke pictures, and the PDF's text
// layer reads back. The long declaration (400 invoices, 90 memo lines) is counted the same way
// on every page.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "platform/UserSettings.h"
#include "schema/DemoData.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QRegularExpression>

using namespace decprint;
using namespace testing_support;

namespace {

class DeclarationPagesTest : public DemoPrintEnv {};

QString PdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The collisions left on the pages, each by name with its reason: only two texts the layout puts
// at the very same place. Everything else is a failure. (These tests count texts crossed by a
// rule, over each other or touching.)
struct KnownCollision {
    const char16_t* text;  // a text the collision names
    const char* reason;
};
// (None is left: the duty exemption of the customs layout has its own place beside the payment
// numbers.)
const std::vector<KnownCollision> kKnown;

// The pre-printed sheet is printed to the edge of its paper, its own places that close: its
// pages are held to the paper's edge.
CollisionOptions ForPaper(const char* paper)
{
    CollisionOptions o;
    if (std::string(paper) == "1")
        o.marginCm = 0.1;
    return o;
}

struct LayoutCase {
    const char* paper;
    const char* name;
    int known;  // how many of the named collisions the demo's declarations show in this layout
};

TEST_F(DeclarationPagesTest, DemoDeclarationsInEveryLayoutCountTheirCollisions)
{
    QStringList named;
    for (const KnownCollision& k : kKnown)
        named << QString::fromUtf16(k.text);
    const LayoutCase layouts[] = {{"1", "preprinted", 0}, {"2", "a4", 0}, {"3", "customs", 0}};
    for (const LayoutCase& l : layouts) {
        UsePaperLayout(std::atoi(l.paper));
        int total = 0;
        QStringList all;
        for (const char* refno : {"EX26120001", "EX26120002", "EX26120003"}) {
            SCOPED_TRACE(std::string(l.name) + " " + refno);
            platform::PageDocument doc;
            const DeclarationPdfResult r =
                SaveDeclarationPdf(QString::fromLatin1(refno), path(QStringLiteral("pdf")), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            std::printf("%s %s: %d pages\n", l.name, refno, doc.pageCount());
            if (std::string(refno) == "EX26120002" && std::string(l.paper) != "3") {
                EXPECT_EQ(doc.pageCount(), 2)
                    << "front page and back page: its one invoice line stays on the front page";
            }
            const auto collisions = PageCollisions(doc, 0, ForPaper(l.paper));
            const auto unexplained = CollisionsExcept(collisions, named);
            EXPECT_TRUE(unexplained.isEmpty()) << qPrintable(DescribeCollisions(unexplained).join(u'\n'));
            total += int(collisions.size() - unexplained.size());
            for (const QString& c : DescribeCollisions(collisions))
                all << QString::fromLatin1(refno) + QLatin1Char(' ') + c;
            for (int p = 1; p <= doc.pageCount(); ++p)
                EXPECT_TRUE(SmokePng(
                    doc, p, QStringLiteral("decl-%1-%2").arg(QString::fromLatin1(l.name), QString::fromLatin1(refno))));
            if (std::string(refno) == "EX26120002") {
                const QString text = PdfText(r.path);
                for (const QString& w :
                     {QStringLiteral(u"ใบขนสินค้าขาออก"), QStringLiteral(u"ผู้ส่งของออก"), QStringLiteral(u"สินค้า"),
                      QStringLiteral(u"มะม่วงอบแห้ง"), QStringLiteral(u"ท่าเรือแหลมฉบัง")})
                    EXPECT_TRUE(text.contains(w)) << w.toStdString();
                for (const QChar c : text)
                    ASSERT_FALSE(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) << "private-use code point";
            }
        }
        std::printf("%s: %d named collisions\n%s\n", l.name, total, qPrintable(all.join(QLatin1Char('\n'))));
        EXPECT_EQ(total, l.known) << l.name;
    }
}

// EX26120001 with the forwarding charge named as the program names it by default ("Forwarding";
// the tests' set-up leaves it empty): the charges line of its first item carries "For." before
// that charge and is the longest of the road's. It still stands clear in every layout.
TEST_F(DeclarationPagesTest, ChargesLineWithTheDefaultForwardingNameInEveryLayout)
{
    QStringList known;
    for (const KnownCollision& k : kKnown)
        known << QString::fromUtf16(k.text);
    core::state().mForwardCharge = QStringLiteral("Forwarding");
    for (const char* paper : {"1", "2", "3"}) {
        SCOPED_TRACE(paper);
        UsePaperLayout(std::atoi(paper));
        platform::PageDocument doc;
        const DeclarationPdfResult r =
            SaveDeclarationPdf(QStringLiteral("EX26120001"), path(QStringLiteral("pdf")), QString(), &doc);
        ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        bool named = false;
        for (const PageText& t : PageTexts(doc, 1))
            named = named || t.text.contains(QStringLiteral("For."));
        ASSERT_TRUE(named) << "the charges line names the forwarding charge";
        const auto collisions = PageCollisions(doc, 0, ForPaper(paper));
        const auto unexplained = CollisionsExcept(collisions, known);
        EXPECT_TRUE(unexplained.isEmpty()) << qPrintable(DescribeCollisions(unexplained).join(u'\n'));
        // The named ones are counted too: none is left on this declaration.
        EXPECT_EQ(collisions.size(), unexplained.size()) << qPrintable(DescribeCollisions(collisions).join(u'\n'));
    }
}

// The page kinds of a declaration, by the texts that mark them.
QString PageKind(const platform::PageDocument& doc, int page)
{
    QString all;
    for (const PageText& t : PageTexts(doc, page))
        all += t.text + QLatin1Char('\n');
    if (all.contains(QStringLiteral(u"เอกสารแนบท้ายใบขนฯ")))
        return QStringLiteral("back-page memo sheet");
    if (all.contains(QStringLiteral(u"บันทึกการรับบรรทุก")))
        return QStringLiteral("back page");
    if (page == 1)
        return QStringLiteral("front page");
    if (all.contains(QStringLiteral("LANNAFOOD")))
        return QStringLiteral("continuation page");
    return QStringLiteral("memo page");
}

// The long declaration with many invoices (their list goes into a memo of its own page after the
// continuation pages) and a long invoice memo (the back page's memo sheets), in every layout: every
// kind of page is there and each is free of collisions but the named ones.
TEST_F(DeclarationPagesTest, ContinuationMemoAndBackPagesInEveryLayoutCountTheirCollisions)
{
    const QString ref = QStringLiteral("EX26120012");
    {
        QStringList memo;
        for (int i = 1; i <= 90; ++i)
            memo << QStringLiteral(u"โอนสิทธิ BOI ตามบัตรส่งเสริมการลงทุนเลขที่ 1234(2)/2566 รายการที่ %1").arg(i);
        testing_support::LengthenDeclaration(*core::state().mConnExport, ref, 400, memo);
    }
    QStringList named;
    for (const KnownCollision& k : kKnown)
        named << QString::fromUtf16(k.text);
    // No named collision on these sheets: two currencies' rates (USD invoices, EUR freight) share
    // the rate box of each continuation and memo page.
    const LayoutCase layouts[] = {{"1", "preprinted", 0}, {"2", "a4", 0}, {"3", "customs", 0}};
    for (const LayoutCase& l : layouts) {
        SCOPED_TRACE(l.name);
        UsePaperLayout(std::atoi(l.paper));
        platform::PageDocument doc;
        const DeclarationPdfResult r = SaveDeclarationPdf(ref, path(QStringLiteral("pdf")), QString(), &doc);
        ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        QMap<QString, int> kinds;
        int total = 0;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QString kind = PageKind(doc, p);
            SCOPED_TRACE(QStringLiteral("page %1 (%2)").arg(p).arg(kind).toStdString());
            ++kinds[kind];
            const auto collisions = PageCollisions(doc, p, ForPaper(l.paper));
            const auto unexplained = CollisionsExcept(collisions, named);
            EXPECT_TRUE(unexplained.isEmpty()) << qPrintable(DescribeCollisions(unexplained).join(u'\n'));
            total += int(collisions.size() - unexplained.size());
            std::printf("%s page %d: %s, %d collisions\n", l.name, p, qPrintable(kind), int(collisions.size()));
            EXPECT_TRUE(SmokePng(doc, p, QStringLiteral("decl-long-%1").arg(QString::fromLatin1(l.name))));
        }
        EXPECT_EQ(kinds.value(QStringLiteral("front page")), 1);
        EXPECT_EQ(kinds.value(QStringLiteral("continuation page")), 2);
        EXPECT_GE(kinds.value(QStringLiteral("memo page")), 1);
        EXPECT_EQ(kinds.value(QStringLiteral("back page")), 1);
        EXPECT_GE(kinds.value(QStringLiteral("back-page memo sheet")), 1);
        EXPECT_EQ(total, l.known);
    }
}

}  // namespace
