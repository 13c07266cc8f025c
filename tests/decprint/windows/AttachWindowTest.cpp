// The attachment-sheet window and its print dialog: opening on a Ref. No., paging, texts placed
// with the mouse, printing page ranges, and the demo sheet rendered for a person to look at.
#include "decprint/windows/frmPrintDecEX2.h"
#include "decprint/windows/frmPrnDecEX2.h"
#include "ui/PageView.h"
#include "schema/DemoData.h"
#include "support/ModalStandIn.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using decprint::AttachRow;
using testing_support::FindPageText;
using testing_support::HasTextAt;
using testing_support::PageTexts;

namespace {

// Turns twips (1440 to the inch) into centimetres, because rows store positions in twips while the
// page texts are checked in centimetres. For example, 2880 twips is 2 inches, so 5.08 cm.
double Cm(double twips) { return twips / 1440.0 * 2.54; }

// Builds n words joined by single spaces, for instance "GOODS0000 GOODS0001" for 2. The equal
// width makes the line breaks predictable, so a word count can be turned into a page count. Zero
// gives an empty string.
QString Words(int n)
{
    QStringList w;
    // The number wraps at 1000 and is padded to four digits, so even the 1540 words of a five-page
    // sheet stay 9 characters long.
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("GOODS%1").arg(i % 1000, 4, 10, QLatin1Char('0'));  // 9 characters
    return w.join(QLatin1Char(' '));
}

// Fixture shared by the window tests: it puts the form picture in place, fills the two export
// tables and opens a window without activating it, so that a test can check the result of
// Form_Activate itself.
class AttachWindowTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        // The base set-up comes first because writeForm builds its file name with path(), which
        // the base class provides.
        DbEnv::SetUp();
        writeForm();  // the blank form's picture beside the program
    }
    // A declaration whose goods fill `pages` sheet pages (8 words a line, 48 lines a page).
    void addDeclaration(const QString& refno, int pages, const QString& decNo = QStringLiteral("A2801691200011"))
    {
        // Enough words to fill all pages but the last, plus four that spill onto it. Two pages
        // give 8 * 48 * 1 + 4 = 388 words: 384 fill page 1 and 4 start page 2. One page, or fewer,
        // gets 12 words, which make two lines.
        const int words = pages <= 1 ? 12 : 8 * 48 * (pages - 1) + 4;
        testing_support::Insert(exportDb(), "inv_det",
                                {{"refno", refno},
                                 {"decl", 1},
                                 {"item", 1},
                                 {"invno", QStringLiteral("INV1")},
                                 {"des1", Words(words)},
                                 {"thdes1", QStringLiteral(u"ข้าวหอมมะลิ")}});
        // The header row supplies the declaration number and the signer's name and position that
        // are printed on the sheet. A test that leaves it out gets a page without them.
        testing_support::Insert(exportDb(), "hdec",
                                {{"refno", refno},
                                 {"dec_no", decNo},
                                 {"cscardname", QStringLiteral(u"สมชาย")},
                                 {"cscardposition", QStringLiteral(u"ผู้รับมอบอำนาจ")},
                                 {"cscardid", QStringLiteral("1-234")}});
    }
    void writeForm()
    {
        // A small white picture is enough, since the tests ask whether a picture was drawn and not
        // what it shows.
        QImage img(80, 110, QImage::Format_RGB32);
        img.fill(Qt::white);
        // Qt has no GIF writer, so the format must be given. Without "PNG", save() would go by the
        // .gif ending and write nothing.
        img.save(path(QStringLiteral("expext.gif")), "PNG");
    }
    // A window opened on a Ref. No., measuring with the fixed measurer.
    std::unique_ptr<frmPrintDecEX2> open(const QString& refno, int frontPages = 1)
    {
        // Prepares the window in the order the tests depend on: measurer, Form_Load, then the Ref.
        // No. The caller runs Form_Activate, or shows the window, to lay the sheet out.
        auto w = std::make_unique<frmPrintDecEX2>();
        // The fixed measurer keeps line and page breaks the same on machines with different fonts.
        // It has to be in place before the layout, or the page counts expected below would not
        // hold.
        w->vp.setMeasurer(std::make_shared<platform::FixedTextMeasurer>());
        // This object ends with the function, so the window must take the front page count during
        // Form_Load and must not use the pointer afterwards.
        decprint::DeclarationPrint printWindow;
        printWindow.page.TPage = frontPages;
        w->Form_Load(&printWindow);
        w->txtRefNo->setText(refno);
        return w;
    }
    int decPrn2Rows()
    {
        // Counts the whole table, whatever the Ref. No., so a row written under a different number
        // would show up too.
        platform::Recordset rs = exportDb().Query(QStringLiteral("select count(*) as n from dec_prn2"));
        return rs.Field(QStringLiteral("n")).toInt();
    }
    static QString pageNumber(const frmPrintDecEX2& w)
    {
        // Finds the sheet number by its place: 20.2 cm across and 1.1 cm down. It looks on
        // document page 1 whichever sheet page is current, because a rendering holds a single
        // page. An empty string means that no text stands there.
        for (const auto& t : PageTexts(w.vp.document(), 1))
            if (std::abs(t.x - 20.2) < 1e-6 && std::abs(t.y - 1.1) < 1e-6)
                return t.text;
        return QString();
    }
    static bool hasPicture(const platform::PageDocument& doc)
    {
        // value(0) yields an empty page when the document has none, so the answer is then false
        // and nothing is read out of range.
        for (const auto& op : doc.pages.value(0).ops)
            if (std::holds_alternative<platform::PictureOp>(op))
                return true;
        return false;
    }
};

// The viewport point over a page position (twips), from the view's own mapping.
QPoint PointFor(const frmPrintDecEX2& w, double tx, double ty)
{
    // Works backwards from twips to pixels using only pageAt: find one point on the page, measure
    // the scale from a second one, then extend that in a straight line to the wanted position.
    QPoint p0;
    bool found = false;
    // Steps of 4 pixels over the top left 400 x 400 are fine enough to hit the page and quick to
    // scan. Both loops test found, so the search stops at the first hit.
    for (int y = 0; y < 400 && !found; y += 4)
        for (int x = 0; x < 400 && !found; x += 4)
            if (w.view->pageAt(QPoint(x, y)).page == 1) {
                p0 = QPoint(x, y);
                found = true;
            }
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a point.
    EXPECT_TRUE(found);
    const QPointF a = w.view->pageAt(p0).twips;
    const QPointF b = w.view->pageAt(p0 + QPoint(100, 100)).twips;
    // Twips per pixel, taken over 100 pixels to keep rounding small. If the two samples lie 1500
    // twips apart, the scale is 15, and a target 3000 twips to the right of the first is 200
    // pixels away.
    const double sx = (b.x() - a.x()) / 100.0, sy = (b.y() - a.y()) / 100.0;
    // Rounding to whole pixels can miss the wanted position by up to half a pixel, so callers
    // compare tracked positions with a tolerance of 40 twips.
    return QPoint(p0.x() + int(std::lround((tx - a.x()) / sx)), p0.y() + int(std::lround((ty - a.y()) / sy)));
}

}  // namespace

// Opens a two-page sheet behind three front pages, checks what is shown and drawn, then activates
// again and closes.
TEST_F(AttachWindowTest, OpensOnItsRefNoAndLeavesTheSiblingsRowsAlone)
{
    // A Ref. No. with a quote reaches SQL as a value; rows another program wrote stay untouched.
    const QString ref = QStringLiteral("R'1");
    addDeclaration(ref, 2);
    testing_support::Insert(
        exportDb(), "dec_prn2",
        {{"refno", ref}, {"page_no", 1}, {"posx", 100}, {"posy", 100}, {"txt", QStringLiteral("KEEP")}});
    auto w = open(ref, 3);
    ASSERT_TRUE(w->Form_Activate());
    EXPECT_EQ(w->windowTitle(), QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก (ใบต่อ)"));
    EXPECT_EQ(w->TPage, 2);
    EXPECT_EQ(w->CurPage, 1);
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("1 of 2"));
    EXPECT_EQ(w->vp.documentName(), QStringLiteral("Export Declaration "));
    EXPECT_EQ(w->cmbZoomMode->currentText(), QStringLiteral("PageWidth"));
    EXPECT_EQ(w->cmbPercent->currentText(), QStringLiteral("100%"));
    EXPECT_FALSE(w->cmbPercent->isEnabled());
    EXPECT_EQ(pageNumber(*w), QStringLiteral("3"));  // three front pages: sheet page 1 is page 3
    // The declaration number is drawn with two spaces after its fifth character, so A2801691200011
    // becomes "A2801  691200011".
    EXPECT_TRUE(HasTextAt(w->vp.document(), 1, QStringLiteral("A2801  691200011"), 15.5, 1));
    EXPECT_TRUE(FindPageText(w->vp.document(), QStringLiteral(u"(สมชาย) ผู้รับมอบอำนาจ"), 1));
    EXPECT_FALSE(FindPageText(w->vp.document(), QStringLiteral("KEEP")));
    // Activating again (back from a dialog) lays nothing out again.
    w->sheet.AddText(1000, 1000, QStringLiteral("MINE"));
    EXPECT_TRUE(w->Form_Activate());
    // MINE acts as a marker. Had the second activation rebuilt the rows, a laid-out line would be
    // the last one instead.
    EXPECT_EQ(w->sheet.rows.last().txt, QStringLiteral("MINE"));
    EXPECT_EQ(decPrn2Rows(), 1);
    w->close();
    EXPECT_TRUE(w->sheet.rows.isEmpty());
    // The single row is still KEEP: neither adding MINE nor closing the window wrote to or deleted
    // from the table.
    EXPECT_EQ(decPrn2Rows(), 1);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'|'));
}

TEST_F(AttachWindowTest, ARefNoWithoutGoodsShowsTheMessageAndCloses)
{
    auto w = open(QStringLiteral("NONE"));
    EXPECT_FALSE(w->Form_Activate());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูล Ref. No. : NONE"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    EXPECT_FALSE(w->mActivated);
}

// Dropping the table makes the query itself fail. Two prompts follow: first the error with the
// name of the routine, then the same message as for a Ref. No. without goods.
TEST_F(AttachWindowTest, AFailedGoodsQueryIsReportedAndNothingIsShown)
{
    exportDb().Execute(QStringLiteral("drop table inv_det"));
    auto w = open(QStringLiteral("R1"));
    EXPECT_FALSE(w->Form_Activate());
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("(Form) frmPrintDec2::Sub Form_Activate")))
        << qPrintable(prompter->prompts[0].text);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูล Ref. No. : R1"));
    EXPECT_EQ(w->vp.pageCount(), 0);
}

// The goods are found here and only the header read fails, so there is a single prompt, the error,
// without the message about a missing Ref. No.
TEST_F(AttachWindowTest, AFailedHeaderReadStopsTheOpening)
{
    addDeclaration(QStringLiteral("R1"), 1);
    exportDb().Execute(QStringLiteral("drop table hdec"));
    auto w = open(QStringLiteral("R1"));
    EXPECT_FALSE(w->Form_Activate());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmPrintDec2::Sub Form_Activate")));
    EXPECT_FALSE(w->mActivated);
    EXPECT_EQ(w->vp.pageCount(), 0);
}

TEST_F(AttachWindowTest, PagingRendersTheChosenPage)
{
    addDeclaration(QStringLiteral("R5"), 5);
    auto w = open(QStringLiteral("R5"));
    ASSERT_TRUE(w->Form_Activate());
    ASSERT_EQ(w->TPage, 5);
    // Previous on the first page has nowhere to go and leaves the page at 1. Next on the last page
    // behaves alike further down.
    w->cmdPrevious_Click();
    EXPECT_EQ(w->CurPage, 1);
    w->cmdNext_Click();
    EXPECT_EQ(w->CurPage, 2);
    EXPECT_EQ(pageNumber(*w), QStringLiteral("2"));
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("2 of 5"));
    w->cmdLast_Click();
    EXPECT_EQ(w->CurPage, 5);
    w->cmdNext_Click();
    EXPECT_EQ(w->CurPage, 5);
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("5 of 5"));
    w->cmdFirst_Click();
    EXPECT_EQ(w->CurPage, 1);
    EXPECT_EQ(w->vp.pageCount(), 1);  // every rendering holds one page

    // A variable rather than a literal, because GoToPage changes its argument to the page it
    // really went to.
    double n = 9;
    w->GoToPage(n);
    EXPECT_EQ(n, 5);  // clamped and written back
    EXPECT_EQ(w->CurPage, 5);

    struct Answer {
        std::optional<QString> text;
        int page;
    };
    // The answers run in order on one window, and the starting page is 5. Text is read as a
    // leading number, so " 3 pages" is 3 and "abc" counts as 0. Halves round to the even number:
    // 2.5 goes to 2 but 3.5 to 4. The result is then held within 1 to 5. Cancel acts like an empty
    // answer and goes to page 1; it follows a jump to page 4, so the move can be seen.
    const Answer answers[] = {{QStringLiteral("0"), 1},
                              {QStringLiteral("3"), 3},
                              {QStringLiteral("-3"), 1},
                              {QStringLiteral("999"), 5},
                              {QStringLiteral("abc"), 1},
                              {QStringLiteral("2.5"), 2},
                              {QString(), 1},
                              {QStringLiteral("3.5"), 4},
                              {std::nullopt, 1},
                              {QStringLiteral(" 3 pages"), 3},
                              {QStringLiteral("3"), 3}};
    for (const Answer& a : answers) {
        if (a.text)
            prompter->answerInput(*a.text);
        else
            prompter->cancelInput();
        w->cmdGoto_Click();
        EXPECT_EQ(w->CurPage, a.page) << qPrintable(a.text.value_or(QStringLiteral("<cancel>")));
        EXPECT_EQ(w->lblPage->text(), QStringLiteral("%1 of 5").arg(a.page));
        EXPECT_EQ(prompter->prompts.last().text, QStringLiteral("Go to Page"));
    }
    // The scroll bar spans the one page; moving it changes nothing.
    w->scrlPage->setValue(1);
    EXPECT_EQ(w->CurPage, 3);
}

// The item has no description, so nothing is laid out and TPage stays 0. The window must still
// show one page and hold on to it whatever paging is tried.
TEST_F(AttachWindowTest, ASheetWithoutLinesStaysOnItsOnePage)
{
    testing_support::Insert(exportDb(), "inv_det", {{"refno", QStringLiteral("E1")}, {"decl", 1}, {"item", 1}});
    auto w = open(QStringLiteral("E1"));
    ASSERT_TRUE(w->Form_Activate());
    EXPECT_EQ(w->TPage, 0);
    w->cmdNext_Click();
    w->cmdLast_Click();
    prompter->answerInput(QStringLiteral("4"));
    w->cmdGoto_Click();
    EXPECT_EQ(w->CurPage, 1);
    // The label counts at least one page even though TPage is 0.
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(w->vp.pageCount(), 1);
    // Without a header row the page carries only the page number (and the form).
    const auto texts = PageTexts(w->vp.document(), 1);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("1"));
}

TEST_F(AttachWindowTest, DoubleClicksAddChangeAndDeleteTexts)
{
    addDeclaration(QStringLiteral("R2"), 2);
    auto w = open(QStringLiteral("R2"));
    ASSERT_TRUE(w->Form_Activate());
    w->cmdNext_Click();
    // The number of rows before a user text is added. Later checks are relative to it, so they do
    // not depend on how many lines the goods take.
    const int laidOut = int(w->sheet.rows.size());
    // The pointer has never been over the page: the text goes to 0, 0.
    prompter->answerInput(QStringLiteral("  FIRST  "));
    // The blanks around the answer are trimmed, and the text is drawn 0.2 cm to the right of its
    // stored position, hence 0.2 and 0 for a text placed at 0, 0.
    w->vp_DblClick();
    ASSERT_EQ(w->sheet.rows.size(), laidOut + 1);
    EXPECT_EQ(prompter->prompts.last().text, QStringLiteral(u"เพิ่มข้อความ"));
    EXPECT_EQ(prompter->prompts.last().title, QStringLiteral(u"ข้อความ"));
    EXPECT_TRUE(HasTextAt(w->vp.document(), 1, QStringLiteral("FIRST"), 0.2, 0));

    // Sets the tracked pointer position directly, so no shown window is needed. 2880 and 7200
    // twips are 2 and 5 inches, which is 5.08 and 12.7 cm on the page.
    w->mMouseX = 2880;
    w->mMouseY = 7200;
    prompter->cancelInput();
    w->vp_DblClick();  // cancelled: nothing added
    EXPECT_EQ(w->sheet.rows.size(), laidOut + 1);
    prompter->answerInput(QStringLiteral("NOTE"));
    w->vp_DblClick();
    const AttachRow added = w->sheet.rows.last();
    EXPECT_EQ(added.page_no, 2);
    EXPECT_EQ(added.posx, 2880);
    EXPECT_EQ(added.posy, 7200);
    EXPECT_EQ(added.status, QStringLiteral("W"));
    EXPECT_TRUE(HasTextAt(w->vp.document(), 1, QStringLiteral("NOTE"), 5.08 + 0.2, 12.7));
    // Adding a text draws the current page again without jumping back to page 1, and does not
    // change the page count.
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("2 of 2"));
    EXPECT_EQ(w->TPage, 2);

    // On the text (it is drawn 0.2 cm right of where it was placed): change it.
    w->mMouseX = 2880 + 200;
    w->mMouseY = 7300;
    prompter->answerInput(QStringLiteral(" EDITED "));
    w->vp_DblClick();
    EXPECT_EQ(prompter->prompts.last().text, QStringLiteral(u"แก้ไขข้อความ"));
    EXPECT_EQ(w->sheet.rows.last().txt, QStringLiteral("EDITED"));
    EXPECT_TRUE(FindPageText(w->vp.document(), QStringLiteral("EDITED"), 1));
    // Cancel in the change box deletes it.
    prompter->cancelInput();
    // Cancel means different things in the two boxes: in the add box it drops the new text, here
    // it removes the existing one. FIRST is then the only user text left.
    w->vp_DblClick();
    EXPECT_EQ(w->sheet.rows.size(), laidOut + 1);
    EXPECT_FALSE(FindPageText(w->vp.document(), QStringLiteral("EDITED"), 1));
    // A laid-out goods line is never picked: a double-click on it offers to add a text.
    w->mMouseX = 2.5 / 2.54 * 1440;
    w->mMouseY = 5.6 / 2.54 * 1440;
    prompter->cancelInput();
    w->vp_DblClick();
    EXPECT_EQ(prompter->prompts.last().text, QStringLiteral(u"เพิ่มข้อความ"));
    EXPECT_EQ(decPrn2Rows(), 0);
}

// Needs a window that is really shown, because pixel positions depend on the size and zoom of the
// view. It follows the pointer, drags a user text, then sends mouse events through Qt.
TEST_F(AttachWindowTest, ThePointerIsTrackedInPageTwipsAndDragsMoveTexts)
{
    addDeclaration(QStringLiteral("R3"), 1);
    auto w = open(QStringLiteral("R3"));
    w->resize(1000, 700);
    w->show();  // the first activation runs on showing
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(w->mActivated);
    const Qt::KeyboardModifiers none = Qt::NoModifier;

    const QPoint over = PointFor(*w, 1800, 5040);
    w->vp_MouseMove(Qt::NoButton, none, over);
    EXPECT_NEAR(w->mMouseX, 1800, 40);
    EXPECT_NEAR(w->mMouseY, 5040, 40);
    EXPECT_EQ(w->view->viewport()->toolTip(), decprint::PositionTip(w->mMouseX, w->mMouseY));
    // Kept to show that leaving the page changes the tip but not the last known position.
    const double lastX = w->mMouseX;
    w->vp_MouseMove(Qt::NoButton, none, QPoint(-50, -50));
    EXPECT_EQ(w->view->viewport()->toolTip(), QStringLiteral("Not on the Page."));
    EXPECT_EQ(w->mMouseX, lastX);

    // A user text at 2 in x 4 in; it is drawn from 2 in + 0.2 cm.
    w->sheet.AddText(2880, 5760, QStringLiteral("DRAG ME"));
    // AddText changes the rows, not the page on view. Going to the same page draws it again with
    // the new text.
    w->GoToPage(1);
    // 113 twips for the 0.2 cm shift, then 200 across and 60 down, to land inside the text and not
    // on its edge.
    const QPoint onText = PointFor(*w, 2880 + 113 + 200, 5760 + 60);
    // The right button starts no drag.
    w->vp_MouseDown(Qt::RightButton, none, onText);
    EXPECT_FALSE(w->mDragging);
    // Left button: drag 0.5 in right and down.
    w->vp_MouseMove(Qt::NoButton, none, onText);
    w->vp_MouseDown(Qt::LeftButton, none, onText);
    ASSERT_TRUE(w->mDragging);
    EXPECT_EQ(w->view->viewport()->cursor().shape(), Qt::SizeAllCursor);
    const QString tipBefore = w->view->viewport()->toolTip();
    // 720 twips is half an inch, added to both coordinates of the point where the text was
    // grabbed.
    const QPoint target = PointFor(*w, 2880 + 113 + 200 + 720, 5760 + 60 + 720);
    w->vp_MouseMove(Qt::LeftButton, none, target);
    EXPECT_EQ(w->view->viewport()->toolTip(), tipBefore);  // no position tip while dragging
    // The distance is taken from the tracked positions, before the button is released. The row can
    // then be compared exactly, while the pixel rounding is covered by the wider check against
    // 720.
    const double dx = w->mMouseX - w->mDragX, dy = w->mMouseY - w->mDragY;
    w->vp_MouseUp(Qt::LeftButton, none, target);
    EXPECT_FALSE(w->mDragging);
    EXPECT_NE(w->view->viewport()->cursor().shape(), Qt::SizeAllCursor);
    const AttachRow& moved = w->sheet.rows.last();
    EXPECT_NEAR(moved.posx, 2880 + dx, 1e-6);
    EXPECT_NEAR(moved.posy, 5760 + dy, 1e-6);
    EXPECT_NEAR(dx, 720, 40);
    EXPECT_TRUE(HasTextAt(w->vp.document(), 1, QStringLiteral("DRAG ME"), Cm(moved.posx) + 0.2, Cm(moved.posy)));

    // Released where it began: nothing moves.
    const QPoint again = PointFor(*w, moved.posx + 113 + 200, moved.posy + 60);
    w->vp_MouseMove(Qt::NoButton, none, again);
    w->vp_MouseDown(Qt::LeftButton, none, again);
    ASSERT_TRUE(w->mDragging);
    // Copies, because moved refers to the row itself: comparing the row with moved after the
    // release would succeed even if the text had shifted.
    const double px = moved.posx, py = moved.posy;
    w->vp_MouseUp(Qt::RightButton, none, again);  // any button ends the drag
    EXPECT_FALSE(w->mDragging);
    EXPECT_EQ(w->sheet.rows.last().posx, px);
    EXPECT_EQ(w->sheet.rows.last().posy, py);

    // Real events on the preview reach the handlers: a double-click on empty paper adds a text.
    const QPoint empty = PointFor(*w, 9000, 6000);
    // The move comes first, as the new text is placed at the tracked position. Without it the text
    // would land where the last drag ended.
    QTest::mouseMove(w->view->viewport(), empty);
    EXPECT_NEAR(w->mMouseY, 6000, 40);
    prompter->answerInput(QStringLiteral("BY MOUSE"));
    QTest::mouseDClick(w->view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(w->sheet.rows.last().txt, QStringLiteral("BY MOUSE"));
    EXPECT_TRUE(FindPageText(w->vp.document(), QStringLiteral("BY MOUSE"), 1));

    // The command row fits a 1024 x 768 screen.
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c != w->view && c->isVisibleTo(w.get())) {
            EXPECT_LE(c->geometry().right(), 1024) << qPrintable(c->objectName());
            EXPECT_LE(c->geometry().bottom(), 100) << qPrintable(c->objectName());
        }
    w->close();
}

// Runs the dialog with five choices from page 2 of 3 and checks the jobs, captions and message of
// each, and that the window returns to its earlier state.
TEST_F(AttachWindowTest, PrintDialogPrintsEachChosenPageAsAJob)
{
    addDeclaration(QStringLiteral("R3"), 3);
    auto w = open(QStringLiteral("R3"));
    ASSERT_TRUE(w->Form_Activate());
    w->cmdNext_Click();
    ASSERT_EQ(w->CurPage, 2);
    EXPECT_TRUE(hasPicture(w->vp.document()));
    QVector<platform::PageDocument> jobs;
    // Takes the place of the printer: each document handed over for printing is kept as one job.
    w->printSink = [&](const platform::PageDocument& doc) { jobs << doc; };

    struct Case {
        const char* name;
        int option;  // 1 all, 3 current, 2 range
        int first, last;
        bool withForm;
        QVector<QString> pages;  // page numbers printed
        QStringList captions;
        QString message;
    };
    // A range from 0 to 2 starts at page 1. With both ends at 0 the dialog asks for page numbers,
    // and with the first after the last it asks for correct ones; neither prints anything.
    const Case cases[] = {
        {"all",
         1,
         0,
         0,
         false,
         {"1", "2", "3"},
         {QStringLiteral(u"กำลังพิมพ์หน้าที่ 1 จาก 3"), QStringLiteral(u"กำลังพิมพ์หน้าที่ 2 จาก 3"),
          QStringLiteral(u"กำลังพิมพ์หน้าที่ 3 จาก 3")},
         QString()},
        {"current", 3, 0, 0, false, {"2"}, {QStringLiteral(u"กำลังพิมพ์หน้าที่ 2")}, QString()},
        {"range from 0",
         2,
         0,
         2,
         true,
         {"1", "2"},
         {QStringLiteral(u"กำลังพิมพ์หน้าที่ 1 จาก 3"), QStringLiteral(u"กำลังพิมพ์หน้าที่ 2 จาก 3")},
         QString()},
        {"range 0 to 0", 2, 0, 0, false, {}, {}, QStringLiteral(u"กรุณาใส่เลขที่หน้าที่ต้องการจะพิมพ์ด้วย")},
        {"range 3 to 2", 2, 3, 2, false, {}, {}, QStringLiteral(u"กรุณาใส่เลขที่หน้าให้ถูกต้องด้วย")},
    };
    for (const Case& c : cases) {
        jobs.clear();
        // Clearing the old prompts lets an empty lastText() stand for "no message" in this case.
        prompter->clear();
        // Neither Accepted (1) nor the 0 expected after a refusal, so a dialog that never opened
        // fails the check.
        int result = -1;
        QStringList captions;
        auto hook = testing_support::StandInFor<frmPrnDecEX2>([&](frmPrnDecEX2& d) {
            EXPECT_TRUE(d.Option3->isChecked());  // every opening starts on the current page
            EXPECT_FALSE(d.Check1->isChecked());
            (c.option == 1 ? d.Option1 : c.option == 3 ? d.Option3 : d.Option2)->setChecked(true);
            d.TDBNumber1->setValue(c.first);
            d.TDBNumber2->setValue(c.last);
            d.Check1->setChecked(c.withForm);
            d.SSCommand1_Click();
            result = d.result();
        });
        w->cmdPrint_Click();
        ui::SetModalHook(hook);
        captions = w->Captions;
        QVector<QString> printed;
        for (const auto& job : jobs) {
            EXPECT_EQ(job.pageCount(), 1);
            // On pre-printed paper at the printer the sheet's own offsets (consedi: 0, 0) apply.
            const double x = c.withForm ? 20.2 : 20.0;
            // pageNumber() looks only at 20.2, so the search is repeated here with the x that fits
            // the case. A wrong offset leaves the list short and fails the comparison.
            for (const auto& t : PageTexts(job, 1))
                if (std::abs(t.x - x) < 1e-6 && std::abs(t.y - 1.1) < 1e-6)
                    printed << t.text;
            EXPECT_EQ(hasPicture(job), c.withForm) << c.name;
        }
        EXPECT_EQ(printed, c.pages) << c.name;
        EXPECT_EQ(captions, c.captions) << c.name;
        EXPECT_EQ(prompter->lastText(), c.message) << c.name;
        EXPECT_EQ(result, c.message.isEmpty() ? int(QDialog::Accepted) : 0) << c.name;
        // The window is back as it was: page 2 with the form, not for the printer.
        EXPECT_EQ(w->CurPage, 2) << c.name;
        EXPECT_FALSE(w->mPrinter);
        EXPECT_FALSE(w->mPrintPreForm);
        EXPECT_TRUE(hasPicture(w->vp.document())) << c.name;
        EXPECT_EQ(pageNumber(*w), QStringLiteral("2")) << c.name;
        EXPECT_EQ(w->lblPage->text(), QStringLiteral("2 of 3"));
    }
}

TEST_F(AttachWindowTest, TouchingTheRangeChoosesItAndCancelPrintsNothing)
{
    frmPrnDecEX2 d;
    EXPECT_TRUE(d.Option3->isChecked());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The click goes to the editor inside the spin box, since that is the widget a real click
    // lands on.
    QTest::mouseClick(d.TDBNumber2->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_TRUE(d.Option2->isChecked());
    // Moves the choice away from the range again, so that the next handler has something to
    // change.
    d.Option1->setChecked(true);
    d.TDBNumber1_Click();
    EXPECT_TRUE(d.Option2->isChecked());
    d.Option1->setChecked(true);
    d.SSFrame1_Click();
    EXPECT_TRUE(d.Option2->isChecked());
    EXPECT_EQ(d.windowTitle(), QStringLiteral(u"พิมพ์ใบขนสินค้าขาออก รายละเอียด"));

    addDeclaration(QStringLiteral("R1"), 2);
    auto w = open(QStringLiteral("R1"));
    ASSERT_TRUE(w->Form_Activate());
    w->cmdNext_Click();
    int jobs = 0;
    w->printSink = [&](const platform::PageDocument&) { ++jobs; };
    int shown = 0;
    // Leaves by the cancel handler. The counters then show that the dialog came up once and that
    // no job was made.
    auto hook = testing_support::StandInFor<frmPrnDecEX2>([&](frmPrnDecEX2& dlg) {
        ++shown;
        dlg.SSCommand2_Click();
    });
    w->cmdPrint->click();  // the button opens the dialog and prints nothing by itself
    ui::SetModalHook(hook);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(w->PrintingCaption.isEmpty());
    EXPECT_EQ(w->CurPage, 2);
    // The paging buttons page through the sheet.
    w->cmdFirst->click();
    EXPECT_EQ(w->CurPage, 1);
    w->cmdNext->click();
    EXPECT_EQ(w->CurPage, 2);
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("2 of 2"));
}

TEST_F(AttachWindowTest, AFailedPrintStopsTheRunAndIsReported)
{
    addDeclaration(QStringLiteral("R3"), 3);
    auto w = open(QStringLiteral("R3"));
    ASSERT_TRUE(w->Form_Activate());
    int jobs = 0;
    w->printSink = [&](const platform::PageDocument&) {
        // The first job goes through and the second raises an error, as a failing printer would in
        // the middle of a run.
        if (++jobs == 2)
            throw platform::Error(482, QStringLiteral("Printer error"));
    };
    QStringList captions;
    auto hook = testing_support::StandInFor<frmPrnDecEX2>([&](frmPrnDecEX2& d) {
        d.Option1->setChecked(true);
        d.SSCommand1_Click();
    });
    w->cmdPrint_Click();
    ui::SetModalHook(hook);
    captions = w->Captions;
    EXPECT_EQ(jobs, 2);  // page 3 is not tried after page 2 failed
    // A page's caption is recorded once its job has gone through, so the failed page 2 has none.
    EXPECT_EQ(captions, QStringList{QStringLiteral(u"กำลังพิมพ์หน้าที่ 1 จาก 3")});
    EXPECT_EQ(prompter->lastText(), QStringLiteral("The VSPrinter control raised the Error event with the 482 code."));
    EXPECT_FALSE(w->mPrinter);
    // The window is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo tells whether the preview itself is still hidden.
    EXPECT_TRUE(w->view->isVisibleTo(w.get()));
}

// The demo declaration's sheet, measured and drawn with the real fonts, for a person to look at.
TEST(AttachSheetDemo, RendersThaiOnTheSheetPage)
{
    // This test does not use the fixture, so it creates its own folder, databases and prompter,
    // and puts them away at the end.
    QTemporaryDir dir;
    DemoData::CreateDemoFolder(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    auto prompter = std::make_shared<testing_support::ScriptedPrompter>();
    // The previous prompter is kept so that tests running later get it back.
    auto old = platform::SetPrompter(prompter);
    {
        // No fixed measurer is set, which leaves the real fonts in use. The inner block destroys
        // the window before the prompter is put back and the databases are closed.
        frmPrintDecEX2 w;
        decprint::DeclarationPrint printWindow;
        printWindow.page.TPage = 1;
        w.Form_Load(&printWindow);
        w.txtRefNo->setText(QStringLiteral("EX26120001"));
        ASSERT_TRUE(w.Form_Activate());
        // A Thai user text 2 inches across and 9 inches down, so the picture also shows one placed
        // by hand.
        w.sheet.AddText(2880, 12960, QStringLiteral(u"ข้อความของผู้ใช้ ตรวจแล้ว"));
        w.GoToPage(1);
        const auto& doc = w.vp.document();
        // Looks for one Thai word anywhere in the page's texts, because line breaks, and so the
        // full lines, depend on the fonts installed.
        bool thai = false;
        for (const auto& t : PageTexts(doc, 1))
            thai = thai || t.text.contains(QStringLiteral(u"บรรจุ"));
        EXPECT_TRUE(thai);
        EXPECT_TRUE(FindPageText(doc, QStringLiteral(u"(นายสมชาย ใจดี) ผู้รับมอบอำนาจ"), 1));
        // No demo line carries the invoice note.
        for (const auto& r : w.sheet.rows)
            EXPECT_FALSE(r.txt.contains(QStringLiteral(u"(มีรายละเอียดตามอินวอยซ์แนบ "))) << qPrintable(r.txt);
        // Draws page 1 to an image under this name, for the person who looks at the result.
        EXPECT_TRUE(testing_support::SmokePng(doc, 1, QStringLiteral("attach-sheet")));
        w.close();
    }
    platform::SetPrompter(old);
    testing_support::CloseTestDatabases();
}
