// The collisions a form shows on paper though no letter is struck through its middle: a rule
// along the foot of a value (underlined by its cell's rule), a rule ending on the top of a text,
// letters a hair's breadth from a caption, a caption and a value with no word space between
// them, a caption box whose letters pass its edge. Each case is planted with the face and sizes
// the declaration draws (Cordia New, 9 to 12 points), beside the same texts just far enough apart.
#include "platform/PageCanvas.h"
#include "platform/PageFonts.h"
#include "support/PageCollisions.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <functional>

using namespace platform;
using testing_support::CollisionOptions;
using testing_support::PageCollision;
using testing_support::PageCollisions;
using testing_support::PlantedCase;
using testing_support::RuleAt;
using testing_support::TextAt;

namespace {

using Kind = PageCollision::Kind;

// The inked box (cm) of `s` in the canvas's current face, relative to the top of its line.
QRectF InkOf(const PageCanvas& vp, const QString& s)
{
    const QFontMetricsF fm(PageFonts::resolve(vp.font()));
    const QRectF r = fm.tightBoundingRect(s).translated(0, fm.ascent());
    return QRectF(TwipsToCm(r.left()), TwipsToCm(r.top()), TwipsToCm(r.width()), TwipsToCm(r.height()));
}

TEST(PageCollisionsTouch, RulesAndTextsThatTouchCollide)
{
    const QString value = QStringLiteral("14,400.000 KGM");
    const QString brand = QStringLiteral("LANNA GOLD");
    const QString caption = QStringLiteral(u"อัตราอากร");
    const PlantedCase cases[] = {
        // A value whose digits stand on the rule under its cell: the rule runs along their foot.
        {"value underlined by the rule of its cell",
         [&](PageCanvas& vp) {
             TextAt(vp, value, 11.8, 12.4);
             const double foot = 12.4 + InkOf(vp, value).bottom();
             RuleAt(vp, 11.3, foot + 0.005, 14.1, foot + 0.005);
         },
         {Kind::Rule}},
        // A rule under the value, closer than a millimetre: it reads as the value's underline.
        {"value 0.8 mm above the rule under it",
         [&](PageCanvas& vp) {
             TextAt(vp, value, 11.8, 12.4);
             const double foot = 12.4 + InkOf(vp, value).bottom();
             RuleAt(vp, 11.3, foot + 0.01 + 0.08, 14.1, foot + 0.01 + 0.08);
         },
         {Kind::Rule}},
        {"value 1.2 mm above the rule under it",
         [&](PageCanvas& vp) {
             TextAt(vp, value, 11.8, 12.4);
             const double foot = 12.4 + InkOf(vp, value).bottom();
             RuleAt(vp, 11.3, foot + 0.01 + 0.12, 14.1, foot + 0.01 + 0.12);
         },
         {}},
        // A rule over a text keeps less: a caption hangs under the rule of its cell.
        {"rule 0.7 mm above a text",
         [&](PageCanvas& vp) {
             TextAt(vp, brand, 7.3, 13.8);
             const double top = 13.8 + InkOf(vp, brand).top();
             RuleAt(vp, 1.55, top - 0.01 - 0.07, 14.1, top - 0.01 - 0.07);
         },
         {}},
        // A vertical rule that ends half a millimetre over the brand's letters.
        {"rule ending just over the brand",
         [&](PageCanvas& vp) {
             TextAt(vp, brand, 7.3, 13.8);
             const double top = 13.8 + InkOf(vp, brand).top();
             RuleAt(vp, 8.1, 12.1, 8.1, top - 0.05);
         },
         {Kind::Rule}},
        // A horizontal rule whose ink touches the top of the letters under it.
        {"rule touching the top of a text",
         [&](PageCanvas& vp) {
             TextAt(vp, brand, 7.3, 13.8);
             const double top = 13.8 + InkOf(vp, brand).top();
             RuleAt(vp, 1.55, top - 0.01, 14.1, top - 0.01);
         },
         {Kind::Rule}},
        // A caption whose letters come within half a millimetre of the value under it.
        {"caption touching the value under it",
         [&](PageCanvas& vp) {
             vp.setFontSize(10);
             TextAt(vp, caption, 17.9, 14.1);
             const double foot = 14.1 + InkOf(vp, caption).bottom();
             vp.setFontSize(12);
             TextAt(vp, QStringLiteral("FREE"), 18.3, foot + 0.05 - InkOf(vp, QStringLiteral("FREE")).top());
         },
         {Kind::Overlap}},
        {"caption a millimetre above the value",
         [&](PageCanvas& vp) {
             vp.setFontSize(10);
             TextAt(vp, caption, 17.9, 14.1);
             const double foot = 14.1 + InkOf(vp, caption).bottom();
             vp.setFontSize(12);
             TextAt(vp, QStringLiteral("FREE"), 18.3, foot + 0.1 - InkOf(vp, QStringLiteral("FREE")).top());
         },
         {}},
        // A caption followed on its line by a value with less than a word space between them.
        {"caption running into the name after it",
         [&](PageCanvas& vp) {
             const QString c = QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)");
             vp.setFontSize(9);
             TextAt(vp, c, 8, 27.5);
             const double end = 8 + InkOf(vp, c).right();
             vp.setFontSize(12);
             TextAt(vp, QStringLiteral(u"(นายวิชัย ส่งออก)"),
                    end + 0.07 - InkOf(vp, QStringLiteral(u"(นายวิชัย ส่งออก)")).left(), 27.35);
         },
         {Kind::Overlap}},
        {"caption and the name after it a word space apart",
         [&](PageCanvas& vp) {
             const QString c = QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)");
             vp.setFontSize(9);
             TextAt(vp, c, 8, 27.5);
             const double end = 8 + InkOf(vp, c).right();
             vp.setFontSize(12);
             TextAt(vp, QStringLiteral(u"(นายวิชัย ส่งออก)"),
                    end + 0.15 - InkOf(vp, QStringLiteral(u"(นายวิชัย ส่งออก)")).left(), 27.35);
         },
         {}},
        // A right-aligned caption box whose letters end past its right edge.
        {"caption past the right edge of its box",
         [&](PageCanvas& vp) {
             vp.setFontSize(12);
             vp.setTextAlign(align::Right);
             vp.textBox(QStringLiteral(u"กศก. 101/1"), PageLength(15.3), PageLength(1.0), PageLength(1.0),
                        PageLength(1.0));
         },
         {Kind::Box}},
        // Lines that go on below the foot of a box of fixed height.
        {"lines past the foot of their box",
         [&](PageCanvas& vp) {
             vp.textBox(QStringLiteral("AWB 1\nAWB 2\nAWB 3\nAWB 4"), PageLength(12), PageLength(3), PageLength(8.8),
                        PageLength(0.8));
         },
         {Kind::Box, Kind::Box, Kind::Box}},
        {"lines inside their box",
         [&](PageCanvas& vp) {
             vp.textBox(QStringLiteral("AWB 1\nAWB 2"), PageLength(12), PageLength(3), PageLength(8.8),
                        PageLength(1.5));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageDocument doc = testing_support::DrawPlanted(c, QStringLiteral("Cordia New"), 12);
        EXPECT_EQ(testing_support::CollisionKinds(doc), c.expected)
            << testing_support::DescribeCollisions(PageCollisions(doc)).join('\n').toStdString();
        // The count of crossings alone passes every one of them: it lets letters meet a rule or
        // another text by 0.1 mm and does not look at boxes.
        EXPECT_TRUE(PageCollisions(doc, 0, CollisionOptions::Crossing()).isEmpty());
    }
}

}  // namespace
