// The demo's declarations on the unattended road and the long declaration (400 invoices, 90 memo
// lines), counted for texts that touch: letters closer to a rule than 0.6 mm (1 mm under their
// foot), two texts closer than 0.6 mm (a word space side by side), lines past their box. The
// road's declarations and every page of the long declaration (front, continuation, memo and back
// pages) have none in every layout, the road's also with the forwarding charge named as the
// program names it by default. The one pair the customs layout puts at the very same place is
// named.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "platform/UserSettings.h"
#include "support/PageCollisions.h"
#include "support/TestDatabases.h"

using namespace decprint;
using namespace testing_support;

namespace {

class DeclarationTouchingTest : public DemoPrintEnv {
protected:
    // The touching texts of a declaration's pages in a layout, apart from the named pair.
    QVector<PageCollision> touching(const char* paper, const QString& refno)
    {
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PAPER"),
                              QString::fromLatin1(paper));
        platform::PageDocument doc;
        const DeclarationPdfResult r = SaveDeclarationPdf(refno, path(QStringLiteral("pdf")), QString(), &doc);
        EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        // The customs layout prints the duty exemption where it prints the payment number.
        return CollisionsExcept(PageCollisions(doc, 0), {QStringLiteral(u"ยกเว้นอากร")});
    }
};

struct RoadCase {
    const char* paper;
    const char* layout;
    const char* refno;
    const char* forwardCharge;  // [EXPORT] FORWARD_CHARGE: the tests' empty one, or the program's default
};

TEST_F(DeclarationTouchingTest, RoadDeclarationsInEveryLayout)
{
    // With "Forwarding" the charges line of EX26120001's first item carries "For." before the
    // forwarding charge and is longest.
    const RoadCase cases[] = {
        {"1", "preprinted-without-picture", "EX26120001", ""},
        {"1", "preprinted-without-picture", "EX26120001", "Forwarding"},
        {"1", "preprinted-without-picture", "EX26120002", ""},
        {"1", "preprinted-without-picture", "EX26120003", ""},
        {"2", "a4", "EX26120001", ""},
        {"2", "a4", "EX26120001", "Forwarding"},
        {"2", "a4", "EX26120002", ""},
        {"2", "a4", "EX26120003", ""},
        {"3", "customs", "EX26120001", ""},
        {"3", "customs", "EX26120001", "Forwarding"},
        {"3", "customs", "EX26120002", ""},
        {"3", "customs", "EX26120003", ""},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.refno + " FORWARD_CHARGE=" + c.forwardCharge);
        core::state().mForwardCharge = QString::fromLatin1(c.forwardCharge);
        const auto found = touching(c.paper, QString::fromLatin1(c.refno));
        std::printf("%s %s (FORWARD_CHARGE=%s): %d touching\n%s\n", c.layout, c.refno, c.forwardCharge,
                    int(found.size()), qPrintable(DescribeCollisions(found).join(u'\n')));
        EXPECT_TRUE(found.isEmpty()) << qPrintable(DescribeCollisions(found).join(u'\n'));
    }
}

TEST_F(DeclarationTouchingTest, LongDeclarationInEveryLayout)
{
    const QString ref = QStringLiteral("EX26120012");
    {
        QStringList memo;
        for (int i = 1; i <= 90; ++i)
            memo << QStringLiteral(u"โอนสิทธิ BOI ตามบัตรส่งเสริมการลงทุนเลขที่ 1234(2)/2566 รายการที่ %1").arg(i);
        testing_support::LengthenDeclaration(*core::state().mConnExport, ref, 400, memo);
    }
    const std::pair<const char*, const char*> layouts[] = {
        {"1", "preprinted-without-picture"}, {"2", "a4"}, {"3", "customs"}};
    for (const auto& [paper, layout] : layouts) {
        SCOPED_TRACE(layout);
        const auto found = touching(paper, ref);
        std::printf("%s long declaration: %d touching\n%s\n", layout, int(found.size()),
                    qPrintable(DescribeCollisions(found).join(u'\n')));
        EXPECT_TRUE(found.isEmpty()) << qPrintable(DescribeCollisions(found).join(u'\n'));
    }
}

}  // namespace
