// The custom three-button message box: colours, layout, the answer and the answer hook.
#include "core/ProgramState.h"
#include "ui/MBoxLayout.h"
#include "ui/MFormDeluxe.h"
#include "ui/Module1.h"
#include "support/TestEnv.h"
#include "support/ModalStandIn.h"

#include <QLabel>
#include <QPushButton>

namespace {

using ui::LayOutMBox;
using ui::MBoxColoursOf;

// Checks the message box from arithmetic up to the live window. MBoxColoursOf and LayOutMBox are
// called as plain functions with numbers, so colours and positions are tested without a window.
// The MsgBoxTest cases then call Module1::MBox on an MFormDeluxe, where a hook given to AnswerMBox
// stands for the user: it runs while the box is up and returns a button index, or -1 for no click.
// The hook must therefore be installed before MBox is called. Layout figures are in twips, 15 to a
// pixel, while the Qt widget getters give pixels.
const QString kMessage = QStringLiteral(u"ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ต้องการบันทึกข้อมูล หรือไม่?");
const QString kSave = QStringLiteral(u"ต้องการบันทึกข้อมูล");
const QString kDiscard = QStringLiteral(u"ไม่ต้องการบันทึกข้อมูล");
const QString kBack = QStringLiteral(u"กลับไปทำงานต่อ");
const QString kFont = QStringLiteral("MS Sans Serif");

// ---- colours -------------------------------------------------------------------------------

struct ColourCase {
    // Plain integers, because a channel may lie outside 0 to 255, as the callers' red of 625 does.
    int r, g, b;
    QColor base, light, dark, inverse;
};

TEST(MBoxColours, DerivedFromTheBaseColourWithLimits)
{
    // Light adds 50 to a channel, dark takes 50 off and inverse is 255 minus the channel: 192
    // gives 242, 142 and 63. The limit belongs after the arithmetic. Dark red from 625 is 575,
    // held at 255, whereas limiting 625 first would give 205. Its inverse is likewise expected to
    // be 255, not 0.
    const ColourCase cases[] = {
        // The callers' colour: red 625 counts as 255 everywhere.
        {625, 192, 0, QColor(255, 192, 0), QColor(255, 242, 50), QColor(255, 142, 0), QColor(255, 63, 255)},
        // 20 darkens to 0, not -30; 230 lightens to 255, not 280.
        {20, 230, 100, QColor(20, 230, 100), QColor(70, 255, 150), QColor(0, 180, 50), QColor(235, 25, 155)},
        {0, 255, 50, QColor(0, 255, 50), QColor(50, 255, 100), QColor(0, 205, 0), QColor(255, 0, 205)},
    };
    for (const ColourCase& c : cases) {
        const ui::MBoxColours got = MBoxColoursOf(c.r, c.g, c.b);
        EXPECT_EQ(got.base, c.base) << c.r << ',' << c.g << ',' << c.b;
        EXPECT_EQ(got.light, c.light) << c.r << ',' << c.g << ',' << c.b;
        EXPECT_EQ(got.dark, c.dark) << c.r << ',' << c.g << ',' << c.b;
        EXPECT_EQ(got.inverse, c.inverse) << c.r << ',' << c.g << ',' << c.b;
    }
}

// ---- layout --------------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    QString caption1, caption2;
    // Both arrays are indexed by button, 0 to 2, in the order of MBox's answers.
    std::array<bool, 3> visible;
    std::array<double, 3> left;
};

TEST(MBoxLayout, ButtonsShownAndPlacedByTheirCaptions)
{
    // The first button has no caption argument here because it is shown in all four cases; an
    // empty caption hides the second or third. With three shown they share the left edge 1050. As
    // soon as one is hidden, buttons 1 and 2 move to 1440, the hidden ones included, while button
    // 0 keeps 1050.
    const ButtonCase cases[] = {
        {"three buttons", kDiscard, kBack, {true, true, true}, {1050, 1050, 1050}},
        {"one button", QString(), QString(), {true, false, false}, {1050, 1440, 1440}},
        {"two buttons (3PL)", kDiscard, QString(), {true, true, false}, {1050, 1440, 1440}},
        {"third only", QString(), kBack, {true, false, true}, {1050, 1440, 1440}},
    };
    for (const ButtonCase& c : cases) {
        const ui::MBoxGeometry g = LayOutMBox(240, c.caption1, c.caption2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.buttonVisible[i], c.visible[i]) << c.name << " button " << i;
            EXPECT_DOUBLE_EQ(g.buttons[i].left, c.left[i]) << c.name << " button " << i;
        }
    }
}

TEST(MBoxLayout, StacksButtonsAboveTheBottomAndCentresTheIcon)
{
    const ui::MBoxGeometry g = LayOutMBox(240, kDiscard, kBack);
    EXPECT_EQ(g.width, 4500);
    // The height is the message height plus a fixed 3000: 240 + 3000 = 3240.
    EXPECT_EQ(g.height, 3240);
    // The tops lie 541.2 apart, which is a button height of 492 plus a gap of 49.2. They are
    // worked out upwards from the bottom edge: 3240 - 549.2 - 492 = 2198.8 for the last, then
    // 1657.6 and 1116.4. The fractions are why these are compared with a tolerance.
    EXPECT_NEAR(g.buttons[0].top, 1116.4, 1e-9);
    EXPECT_NEAR(g.buttons[1].top, 1657.6, 1e-9);
    EXPECT_NEAR(g.buttons[2].top, 2198.8, 1e-9);
    EXPECT_NEAR(g.height - (g.buttons[2].top + g.buttons[2].height), 500 + 49.2, 1e-9);
    // 255 is half the icon's height, so its middle sits at half the box height.
    EXPECT_DOUBLE_EQ(g.icon.top, 3240 / 2.0 - 255);
    EXPECT_DOUBLE_EQ(g.icon.left, 3870);
    EXPECT_DOUBLE_EQ(g.title.left, 45);
    EXPECT_DOUBLE_EQ(g.title.top, 45);
    // 45 is left free on both sides: 4500 - 2 * 45 = 4410. The line under the title follows at 45
    // + 300 = 345.
    EXPECT_DOUBLE_EQ(g.title.width, 4410);
    EXPECT_DOUBLE_EQ(g.title.height, 300);
    EXPECT_DOUBLE_EQ(g.titleLineY, 345);
}

TEST(MBoxLayout, LongMessageMakesTheBoxTallerKeepingButtonsAtTheBottom)
{
    const ui::MBoxGeometry shortBox = LayOutMBox(240, kDiscard, kBack);
    const ui::MBoxGeometry longBox = LayOutMBox(960, kDiscard, kBack);
    // The extra message height, 960 - 240 = 720, passes to the box one for one. A button's
    // distance from the bottom edge must not change with it, so the buttons move down by the same
    // 720.
    EXPECT_EQ(longBox.height - shortBox.height, 720);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(longBox.height - longBox.buttons[i].top, shortBox.height - shortBox.buttons[i].top);
    EXPECT_DOUBLE_EQ(longBox.icon.top + longBox.icon.height / 2, longBox.height / 2.0);
    EXPECT_DOUBLE_EQ(longBox.message.height, 960);
}

TEST(MBoxLayout, PositionCentresTheDesignSizeOverTheCaller)
{
    // left = caller left + (caller width - 4500) / 2, top likewise with 3285; halves go to even
    // (5857.5 -> 5858, 0.5 -> 0, 1.5 -> 2).
    EXPECT_EQ(ui::MBoxPositionOver(1500, 3000, 12000, 9000), (std::array<int, 2>{5250, 5858}));
    // Both differences are 1 here, and the half that results goes down to 0; in the next line both
    // are 3 and 1.5 goes up to 2. Plain rounding up of halves would pass the second line but fail
    // this one.
    EXPECT_EQ(ui::MBoxPositionOver(0, 0, 4501, 3286), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(ui::MBoxPositionOver(0, 0, 4503, 3288), (std::array<int, 2>{2, 2}));
}

// ---- MBox and MFormDeluxe ------------------------------------------------------------------

class MsgBoxTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        core::ResetState();
    }
    // Calls MBox as the record windows do, answering with the given button index.
    int ask(MFormDeluxe& box, int answer, const QString& caption2 = kBack, int icon = 5)
    {
        // The hook has to be in place before MBox, which returns only once the box has been
        // answered. The position 1500, 3000 is in twips and puts the box at pixel 100, 200.
        testing_support::AnswerMBox([answer](MFormDeluxe&) { return answer; });
        return Module1::MBox(box, kMessage, kSave, kDiscard, caption2, icon, QStringLiteral(u"แฟ้มลูกค้า"), 625, 192, 0,
                             kFont, kFont, 1500, 3000);
    }
};

TEST_F(MsgBoxTest, ReturnsTheClickedButton)
{
    // -1: closed without a click, neither save, discard nor back.
    for (const int answer : {0, 1, 2, -1}) {
        // A new box for each answer, so that no result can come from the round before.
        MFormDeluxe box;
        EXPECT_EQ(ask(box, answer), answer);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(MsgBoxTest, AnEarlierAnswerOfTheBoxDoesNotLeakIntoTheNext)
{
    MFormDeluxe box;
    EXPECT_EQ(ask(box, 2), 2);
    // Starts at 0, a value the test does not expect, so the check at the end fails if the hook
    // never ran. The box still holds answer 2 from the first call, and -1 seen inside the hook
    // proves that MBox clears it before showing the box, not merely afterwards.
    int whileShown = 0;
    testing_support::AnswerMBox([&](MFormDeluxe& b) {
        whileShown = b.Clicked();
        return -1;
    });
    EXPECT_EQ(
        Module1::MBox(box, kMessage, kSave, kDiscard, kBack, 5, QStringLiteral("T"), 625, 192, 0, kFont, kFont, 0, 0),
        -1);
    EXPECT_EQ(whileShown, -1);
}

TEST_F(MsgBoxTest, BoxIsPreparedFromTheArguments)
{
    MFormDeluxe box;
    // The expectations sit inside the hook, since they concern the box while it is up. Without
    // this flag the test would pass with none of them run.
    bool seen = false;
    testing_support::AnswerMBox([&](MFormDeluxe& b) {
        seen = true;
        EXPECT_EQ(b.Label2->text(), kMessage);
        // The title is given without the three leading spaces; MBox puts them in front as a
        // margin.
        EXPECT_EQ(b.Label3->text(), QStringLiteral(u"   แฟ้ม3PLผ่านพิธีการ"));
        EXPECT_EQ(b.pic1[0]->text(), kSave);
        EXPECT_EQ(b.pic1[1]->text(), kDiscard);
        // isVisibleTo asks whether the button would show if the box does, so the result does not
        // depend on the box being on screen.
        EXPECT_TRUE(b.pic1[0]->isVisibleTo(&b));
        EXPECT_TRUE(b.pic1[1]->isVisibleTo(&b));
        EXPECT_FALSE(b.pic1[2]->isVisibleTo(&b));
        EXPECT_EQ(b.pic1[0]->x(), 70);  // 1050 twips
        EXPECT_EQ(b.pic1[1]->x(), 96);  // 1440 twips
        EXPECT_FALSE(b.Picture1->pixmap().isNull());
        EXPECT_EQ(b.pos(), QPoint(100, 200));
        EXPECT_EQ(b.Width(), 4500);
        // The height varies with how the message wraps in the font at hand, so it is checked
        // against the measured message height and not a fixed number.
        EXPECT_EQ(b.Height(), b.geometryTwips().message.height + 3000);
        EXPECT_EQ(b.width(), 300);
        // The message uses the base colour with inverse text, the title the dark shade with light
        // text, so both pairs from MBoxColoursOf are covered.
        EXPECT_EQ(b.Label2->palette().color(QPalette::Window), QColor(255, 192, 0));
        EXPECT_EQ(b.Label2->palette().color(QPalette::WindowText), QColor(255, 63, 255));
        EXPECT_EQ(b.Label3->palette().color(QPalette::Window), QColor(255, 142, 0));
        EXPECT_EQ(b.Label3->palette().color(QPalette::WindowText), QColor(255, 242, 50));
        EXPECT_EQ(b.pic1[0]->palette().color(QPalette::Button), QColor(255, 192, 0));
        EXPECT_EQ(b.palette().color(QPalette::Window), QColor(255, 192, 0));
        EXPECT_EQ(b.Label2->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(b.Label3->font().family(), kFont);
        return 0;
    });
    // Two different fonts show which argument goes where: the first is for the title in Label3,
    // the second for the message in Label2. Swapped arguments would go unnoticed with kFont in
    // both places.
    Module1::MBox(box, kMessage, kSave, kDiscard, QString(), 5, QStringLiteral(u"แฟ้ม3PLผ่านพิธีการ"), 625, 192, 0, kFont,
                  QStringLiteral("Tahoma"), 1500, 3000);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(MsgBoxTest, LongMessageGrowsTheWindow)
{
    MFormDeluxe shortBox, longBox;
    ask(shortBox, 0);
    Module1::MBox(longBox, kMessage.repeated(8), kSave, kDiscard, kBack, 5, QStringLiteral("T"), 625, 192, 0, kFont,
                  kFont, 0, 0);
    EXPECT_GT(longBox.Height(), shortBox.Height());
    EXPECT_EQ(longBox.Height() - longBox.geometryTwips().message.height, 3000);
    // Height() is in twips and height() in pixels; both are compared, so the real window must grow
    // along with the computed layout.
    EXPECT_GT(longBox.height(), shortBox.height());
}

TEST_F(MsgBoxTest, ClickingAButtonFlagsItAndClosesTheBox)
{
    testing_support::AnswerMBox([](MFormDeluxe& b) {
        b.pic1[1]->click();
        return -1;  // the box is already closed by the click
    });
    MFormDeluxe box;
    EXPECT_EQ(
        Module1::MBox(box, kMessage, kSave, kDiscard, kBack, 5, QStringLiteral("T"), 625, 192, 0, kFont, kFont, 0, 0),
        1);
    // The click has already stored 1, and the -1 returned by the hook must not overwrite it.
    EXPECT_EQ(box.Clicked(), 1);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(MsgBoxTest, UnknownIconIsReportedAndTheBoxStillAsks)
{
    MFormDeluxe box;
    // Icon 12 is beyond the nine pictures of ImageList1. The failure costs one prompt naming the
    // procedure, yet the box goes on to be shown and returns its answer.
    EXPECT_EQ(ask(box, 2, kBack, 12), 2);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Module) Module1::Sub MBox")));
}

TEST_F(MsgBoxTest, CentreOverTakesTheCallersWindowInTwips)
{
    QWidget caller;
    caller.setGeometry(100, 200, 800, 600);  // 1500, 3000, 12000, 9000 twips
    // The widget is never shown; its set geometry is enough. 100, 200, 800 and 600 pixels times 15
    // give the figures of the layout test, hence the same position.
    EXPECT_EQ(Module1::CentreOver(caller), (std::array<int, 2>{5250, 5858}));
}

TEST_F(MsgBoxTest, ControlsCarryTheirNames)
{
    MFormDeluxe box;
    for (const char* name : {"Label2", "Label3", "Picture1", "pic1(0)", "pic1(1)", "pic1(2)"})
        EXPECT_NE(box.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // No MBox call has prepared this box, so the size below is the design size, 4500 by 3285,
    // which MBoxPositionOver also centres by.
    EXPECT_EQ(box.ImageList1.size(), 9);
    EXPECT_EQ(box.Width(), 4500);
    EXPECT_EQ(box.Height(), 3285);
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
