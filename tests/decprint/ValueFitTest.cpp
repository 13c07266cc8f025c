// A one-line value in a row of limited height: its ink (the stand-in measurer's letters are half
// a line high on the baseline) stays between the row's limits: on its own baseline where it fits
// there, moved up or down where it does not, smaller where the row is lower than its letters,
// and cut (and named) where even the least size is too tall.
#include "FrontFixture.h"

#include "decprint/ValueFit.h"

using namespace decprint;
using namespace testing_support;

namespace {
class ValueFitTest : public FrontFixture {};
}  // namespace

TEST_F(ValueFitTest, AOneLineValueKeepsItsInkInsideItsRow)
{
    struct Case {
        const char* name;
        LineRoom room;
        double y;     // the top of the line drawn
        double size;  // and its size
    };
    // At 12 points the line is 0.5 cm high, its baseline 0.4 cm under the line's top, its letters
    // 0.25 cm high: at y 5 they take 5.15 to 5.4.
    const Case cases[] = {
        {"room enough", {5.1, 5.5}, 5, 12},
        {"the rule under it closer: moved up", {5.0, 5.3}, 4.9, 12},
        {"the caption over it lower: moved down", {5.3, 5.7}, 5.15, 12},
        // 9 points: letters 0.1875 cm high, the baseline 0.3 cm under the line's top
        {"a row lower than the letters: smaller, on the rule's side", {5.0, 5.2}, 4.9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.log.warnings.clear();
        vp.setFontSize(12);
        compose([&](DeclarationPrint& d) {
            FitLine(d, QStringLiteral(u"ชื่อยานพาหนะ"), 1.5, 5, 4, QStringLiteral("SIAM STAR"), c.room);
        });
        const auto t = find(QStringLiteral("SIAM STAR"));
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->y, c.y, 1e-9);
        EXPECT_DOUBLE_EQ(t->size, c.size);
        EXPECT_TRUE(w.log.warnings.isEmpty());
        EXPECT_DOUBLE_EQ(vp.fontSize(), 12);
    }
    // lower than the letters at the least size: nothing of the value, and the field named as
    // printed not at all
    w.log.warnings.clear();
    compose([&](DeclarationPrint& d) {
        FitLine(d, QStringLiteral(u"ชื่อยานพาหนะ"), 1.5, 5, 4, QStringLiteral("SIAM STAR"), LineRoom{5.0, 5.1});
    });
    EXPECT_TRUE(starting(QStringLiteral("SIAM")).isEmpty());
    EXPECT_EQ(w.log.warnings.list(),
              QStringList{QStringLiteral(u"หน้า 1 ช่อง \"ชื่อยานพาหนะ\" ข้อความยาวเกินช่อง ไม่มีที่พิมพ์ จึงไม่ได้พิมพ์")});
}
