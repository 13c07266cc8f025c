// The collision count the document tests use: which drawn texts count as colliding.
#include "platform/PageCanvas.h"
#include "platform/PageFonts.h"
#include "support/PageCollisions.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

using namespace platform;
using testing_support::PageCollision;
using testing_support::PageCollisions;
using testing_support::PlantedCase;
using testing_support::RuleAt;
using testing_support::TextAt;

namespace {

using Kind = PageCollision::Kind;

// Places a text box by plain numbers in centimetres, the same scale as TextAt and RuleAt, so that
// a case can set them against each other.
void Box(PageCanvas& vp, const QString& s, double left, double top, double width, double height = 0)
{
    vp.textBox(s, PageLength(left), PageLength(top), PageLength(width), PageLength(height));
}

// Each case is drawn into a document of its own, and the kinds found must equal the expected list
// exactly: a collision too many fails just as a missed one does.
TEST(PageCollisions, CountsOverlapsMarginsRulesAndBarcodes)
{
    const QString thai = QStringLiteral(u"ใบขนสินค้าขาออก");
    const PlantedCase cases[] = {
        {"side by side",
         [](PageCanvas& vp) {
             TextAt(vp, "ABC", 2, 2);
             TextAt(vp, "DEF", 5, 2);
         },
         {}},
        {"on top of each other",
         [](PageCanvas& vp) {
             TextAt(vp, "ABC", 2, 2);
             TextAt(vp, "DEF", 2.2, 2.05);
         },
         {Kind::Overlap}},
        {"one text's letters touching the next one's",
         [](PageCanvas& vp) {
             // the second text's letters start where the first one's end, straight below
             const QFontMetricsF fm(PageFonts::resolve(vp.font()));
             // Bottom lies below the baseline and top above it (negative), so the difference is
             // the distance between baselines at which the inks just meet. With a bottom of 40
             // twips and a top of -140 it is 180 twips, or 0.3175 cm. Both texts share one font,
             // so moving the second line's top by this much moves its baseline equally.
             const double below = TwipsToCm(fm.tightBoundingRect(QStringLiteral("(Caption)")).bottom()
                                            - fm.tightBoundingRect(QStringLiteral("USD 100")).top());
             TextAt(vp, "(Caption)", 2, 2);
             TextAt(vp, "USD 100", 2, 2 + below);
         },
         {Kind::Overlap}},
        {"the same two texts 0.8 mm apart",
         [](PageCanvas& vp) {
             const QFontMetricsF fm(PageFonts::resolve(vp.font()));
             const double below = TwipsToCm(fm.tightBoundingRect(QStringLiteral("(Caption)")).bottom()
                                            - fm.tightBoundingRect(QStringLiteral("USD 100")).top());
             TextAt(vp, "(Caption)", 2, 2);
             // The same distance plus 0.08 cm leaves 0.8 mm of clear paper, which is enough for
             // two texts one above the other.
             TextAt(vp, "USD 100", 2, 2 + below + 0.08);
         },
         {}},
        {"box over a point text",
         [](PageCanvas& vp) {
             Box(vp, "WXYZ WXYZ", 3, 5, 6);
             TextAt(vp, "12345", 4, 5.1);
         },
         {Kind::Overlap}},
        {"lines of one box never collide with each other",
         [](PageCanvas& vp) {
             vp.setLineSpacing(50);
             Box(vp, "ABC\nDEF\nGHI", 3, 5, 6);
         },
         {}},
        {"the same text twice in one place is one text",
         [](PageCanvas& vp) {
             TextAt(vp, "Bold", 3, 3);
             // Shifted by 0.1 mm, so the two need not lie at exactly the same place to count as
             // one text.
             TextAt(vp, "Bold", 3.01, 3);
         },
         {}},
        {"past the left margin", [](PageCanvas& vp) { TextAt(vp, "ABC", 0.3, 5); }, {Kind::Margin}},
        {"past the right margin",
         [](PageCanvas& vp) { TextAt(vp, "A long value that runs off", 18.5, 5); },
         {Kind::Margin}},
        {"right-aligned text ends at the page edge",
         [](PageCanvas& vp) {
             vp.setTextAlign(align::Right);
             TextAt(vp, "ABC", 1, 5);
         },
         {Kind::Margin}},
        {"rule through the letters",
         [](PageCanvas& vp) {
             TextAt(vp, "ABC", 2, 2);
             // The line starts at 2 cm and 10 points are about 0.35 cm, so a rule at 2.2 runs
             // through the letters.
             RuleAt(vp, 1, 2.2, 8, 2.2);
         },
         {Kind::Rule}},
        {"rule above and below the line",
         [](PageCanvas& vp) {
             TextAt(vp, "ABC", 2, 2);
             // The line height is measured rather than written as a number, because it depends on
             // the face in use.
             const double lh = TwipsToCm(vp.measureText("ABC").bottom - vp.measureText("ABC").top);
             RuleAt(vp, 1, 1.98, 8, 1.98);
             RuleAt(vp, 1, 2 + lh, 8, 2 + lh);
         },
         {}},
        {"vertical rule through a word",
         [](PageCanvas& vp) {
             TextAt(vp, "ABCDEFGH", 2, 2);
             RuleAt(vp, 2.5, 1, 2.5, 4);
         },
         {Kind::Rule}},
        {"rectangle edge through a Thai word",
         [thai](PageCanvas& vp) {
             // The case replaces the Tahoma 10 it starts with. At 18 points (0.635 cm) from 3 cm
             // down, the rectangle's top edge at 3.4 cuts the word.
             vp.setFontName(QStringLiteral("Cordia New"));
             vp.setFontSize(18);
             TextAt(vp, thai, 3, 3);
             vp.rectangle(PageLength(1), PageLength(3.4), PageLength(10), PageLength(6));
         },
         {Kind::Rule}},
        {"rotated text crosses a horizontal rule",
         [](PageCanvas& vp) {
             vp.setTextAngle(900);
             Box(vp, "J1 05/03/25", 1, 25, 20, 1);
             // The turned text runs upwards from 25 cm, so this rule at 24 crosses it although it
             // lies above the box's own top. The next case puts the rule at 25.1, below where the
             // letters start, and nothing is told.
             RuleAt(vp, 0.8, 24, 2, 24);
         },
         {Kind::Rule}},
        {"rotated text beside a rule",
         [](PageCanvas& vp) {
             vp.setTextAngle(900);
             Box(vp, "J1 05/03/25", 1, 25, 20, 1);
             RuleAt(vp, 0.8, 25.1, 2, 25.1);
         },
         {}},
        {"text on a barcode",
         [](PageCanvas& vp) {
             // The only bar covers 2 of 40 units, so at 4 cm wide it spans 5 to 5.2 cm. The text
             // starts at 5.5, beside the bar but within the picture: the whole picture counts, its
             // blank parts included.
             vp.picture(PagePicture::fromModules({QRectF(0, 0, 2, 32)}, 40, 32, QStringLiteral("Code128"),
                                                 QStringLiteral("X")),
                        PageLength(5), PageLength(5), PageLength(4), PageLength(1));
             TextAt(vp, "ABC", 5.5, 5.2);
         },
         {Kind::Barcode}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageDocument doc = testing_support::DrawPlanted(c, QStringLiteral("Tahoma"), 10);
        EXPECT_EQ(testing_support::CollisionKinds(doc), c.expected)
            << testing_support::DescribeCollisions(PageCollisions(doc)).join('\n').toStdString();
    }
}

TEST(PageCollisions, MeasuresWithTheDrawnFaceWhateverComposedThePage)
{
    // The fixed measurer gives 0.2 cm a character: 10 characters fit 2 cm. The drawn face is
    // wider, so the second text, placed right after the first by the fixed measure, collides.
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setFontSize(24);
    vp.startDoc();
    TextAt(vp, "WWWWWWWWWW", 2, 2);
    // Taking off the empty text's right edge leaves the bare width, 2 cm by the fixed measure. The
    // second text thus starts at 4.05 cm, half a millimetre clear by that measure.
    TextAt(vp, "WWWWWWWWWW", 2 + TwipsToCm(vp.measureText("WWWWWWWWWW").right - vp.measureText("").right) + 0.05, 2);
    const PageDocument doc = vp.takeDocument();
    // Stops the test on an empty list, on which first() must not be called.
    ASSERT_EQ(PageCollisions(doc).size(), 1);
    EXPECT_EQ(PageCollisions(doc).first().kind, Kind::Overlap);
}

TEST(PageCollisions, ListedCollisionsAreLeftOut)
{
    PageCanvas vp;
    vp.startDoc();
    TextAt(vp, "Value 123", 2, 2);
    TextAt(vp, "Caption", 2.2, 2.05);
    TextAt(vp, "Edge", 0.1, 8);
    const auto all = PageCollisions(vp.takeDocument());
    // One overlap (Caption on Value 123) and one margin fault (Edge, 0.1 cm from the left).
    ASSERT_EQ(all.size(), 2);
    // Naming one of the two overlapping texts is enough to drop their collision, and the margin
    // fault stays.
    EXPECT_EQ(testing_support::CollisionsExcept(all, {QStringLiteral("Caption")}).size(), 1);
    EXPECT_TRUE(all.first().describe().startsWith(QStringLiteral("page 1: ")));
}

}  // namespace
