// The interactive declaration print windows: the page choices of the two print dialogs, the
// option switches and what they store, the commands' guards, paging, the free texts placed with
// the mouse (dec_prn, dec_prn3), the print and PDF-save dialog and the back-page print dialog.
#include "decprint/DeclPrintFixture.h"
#include "core/ProgramState.h"
#include "decprint/Placement.h"
#include "decprint/PrintWindowActions.h"
#include "decprint/windows/frmPrintBack.h"
#include "decprint/windows/frmPrintDecEX.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "decprint/windows/frmPrintDecEXOption.h"
#include "decprint/windows/frmPrnDecBackEX.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "decprint/windows/frmPrnDecEX.h"
#include "decprint/windows/frmSetFormPaper.h"
#include "platform/PageLength.h"
#include "platform/UserSettings.h"
#include "ui/PageView.h"
#include "support/ModalStandIn.h"

#include <functional>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>

using namespace decprint;
using namespace decprint_test;

namespace {

// Where a stored position (twips) is drawn on the page shown: the position texts in twips.
double XTw(const DeclarationPrint& s, double twips)
{
    // Twips become centimetres at 1440 to the inch and 2.54 cm to the inch, so 2880 gives 5.08.
    // XPos answers with a position text that includes the shift of the sheet, and parsing it back
    // to twips gives a number a test can compare with a mouse position.
    return platform::PageLength::parse(XPos(s, twips / 1440 * 2.54)).twips();
}
double YTw(const DeclarationPrint& s, double twips)
{
    return platform::PageLength::parse(YPos(s, twips / 1440 * 2.54)).twips();
}

// Both ends are included, so Pages(3, 5) is {3, 4, 5}. With from above to the loop does not run
// and the result is empty.
QVector<int> Pages(int from, int to)
{
    QVector<int> v;
    for (int i = from; i <= to; ++i)
        v << i;
    return v;
}

// ---- page choices ---------------------------------------------------------------------------

TEST(DecPagesToPrintTest, ChoicesAndRangesKeepWithinTheDeclaration)
{
    // The option is the number of the radio button chosen: 2 takes the range from-to, 1 the pages
    // after the first, 5 the whole declaration, 4 the first page and 3 the current page cur. tpage
    // is the page count that limits a range, and 0 in from or to stands for an empty box.
    struct Case {
        int option, from, to, cur, tpage;
        QString message;
        QVector<int> pages;
    };
    // Two zeros are refused as an empty range and 3-2 as a reversed one, but a single zero is
    // filled in: 3-0 becomes 3-5 and is not taken as reversed. Ends beyond the count are pulled
    // back, so 2-9 prints 2-5, and 7-9 of five pages ends up as page 5 alone.
    const Case cases[] = {
        {2, 0, 0, 1, 5, kRangeEmptyMessage, {}},
        {2, 3, 2, 1, 5, kRangeOrderMessage, {}},
        {2, 0, 3, 1, 5, {}, Pages(1, 3)},  // a missing first page is page 1: never skipped
        {2, 1, 1, 1, 5, {}, {1}},
        {2, 3, 0, 1, 5, {}, Pages(3, 5)},
        {2, 2, 9, 1, 5, {}, Pages(2, 5)},
        {2, 7, 9, 1, 5, {}, {5}},
        {1, 0, 0, 1, 1, {}, {}},  // only a first page: no further pages
        {1, 0, 0, 1, 3, {}, Pages(2, 3)},
        {5, 0, 0, 2, 3, {}, Pages(1, 3)},
        {4, 0, 0, 3, 3, {}, {1}},
        {3, 0, 0, 2, 3, {}, {2}},
    };
    for (const Case& c : cases) {
        const PagesToPrint r = DecPagesToPrint(c.option, c.from, c.to, c.cur, c.tpage);
        EXPECT_EQ(r.message, c.message) << c.option << " " << c.from << "-" << c.to;
        EXPECT_EQ(r.pages, c.pages) << c.option << " " << c.from << "-" << c.to;
    }
    // The corrected ends come back beside the page list, because the dialog writes them into its
    // boxes after a print.
    const PagesToPrint r = DecPagesToPrint(2, 3, 0, 1, 5);
    EXPECT_EQ(r.first, 3);
    EXPECT_EQ(r.last, 5) << "the corrected last page goes back into the box";
}

// The back pages follow the same range rules through a function of their own: 5-0 of six pages
// runs to 6, 0-2 starts at 1 and 2-9 of three stops at 3. A declaration without back pages (count
// 0) must give an empty list and not page 1.
TEST(BackPagesToPrintTest, RangesOfTheBackPages)
{
    EXPECT_EQ(BackPagesToPrint(2, 0, 0, 1, 4).message, kRangeEmptyMessage);
    EXPECT_EQ(BackPagesToPrint(2, 5, 3, 1, 6).message, kRangeOrderMessage);
    EXPECT_EQ(BackPagesToPrint(2, 5, 0, 1, 6).pages, Pages(5, 6));
    EXPECT_EQ(BackPagesToPrint(2, 0, 2, 1, 6).pages, Pages(1, 2));
    EXPECT_EQ(BackPagesToPrint(2, 2, 9, 1, 3).pages, Pages(2, 3));
    EXPECT_EQ(BackPagesToPrint(5, 0, 0, 1, 3).pages, Pages(1, 3));
    EXPECT_EQ(BackPagesToPrint(3, 0, 0, 2, 3).pages, QVector<int>{2});
    EXPECT_TRUE(BackPagesToPrint(5, 0, 0, 1, 0).pages.isEmpty()) << "no pages, nothing printed";
}

// LeadingNumber reads as far as the text is a number and gives 0 when there is none, so " 3x" is 3
// and "abc" is 0. The position tip rounds: 567 twips are 1.000125 cm and are shown as "1 cm".
TEST(PrintWindowTextTest, NumbersAndPositions)
{
    EXPECT_EQ(LeadingNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("9.5")), 9.5);
    EXPECT_EQ(LeadingNumber(QStringLiteral(" 3x")), 3);
    EXPECT_EQ(LeadingNumber(QString()), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(PositionTipOf(1440, 2880), QStringLiteral("2.54 cm x 5.08 cm"));
    EXPECT_EQ(PositionTipOf(0, 567), QStringLiteral("0 cm x 1 cm"));
}

// ---- the windows --------------------------------------------------------------------------------

class PrintWindowTest : public DeclPrintDb {
protected:
    void SetUp() override
    {
        DeclPrintDb::SetUp();
        // Modal dialogs would block a test that has nobody to close them. This hook notes the
        // object name of each dialog handed to it and answers Rejected, as if the user had
        // cancelled. The hook it replaces is kept for TearDown.
        hook = ui::SetModalHook([this](QDialog& d) {
            shown << d.objectName();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The earlier hook goes back first, since the one installed here captures this fixture and
        // must not be called once the fixture is gone.
        ui::SetModalHook(hook);
        DeclPrintDb::TearDown();
    }

    // An activated print window of ref (not shown) that counts the pages composed.
    std::unique_ptr<frmPrintDecEX> open(const QString& ref)
    {
        // The fixed measurer goes into both the session and the preview before Form_Activate,
        // because activation already composes the declaration. Set later, the first layout would
        // have been measured with other text widths.
        auto w = std::make_unique<frmPrintDecEX>();
        w->session.env.measurer = std::make_shared<platform::FixedTextMeasurer>();
        w->logic().vp.setMeasurer(w->session.env.measurer);
        w->txtRefNo->setText(ref);
        w->Form_Activate();
        frmPrintDecEX* raw = w.get();
        // Installed after Form_Activate, so the pages composed on opening are not counted. The raw
        // pointer is enough because the callback lives inside the window it points to, while the
        // unique_ptr itself is handed to the caller.
        w->logic().vp.onEndPage = [this, raw](int) {
            ++composed;
            // Once true, the flag stays true, so one page composed with the window or its Next
            // button enabled is still seen at the end of the test.
            enabledWhileComposing = enabledWhileComposing || raw->isEnabled() || raw->cmdNext->isEnabled();
        };
        return w;
    }
    QString setting(const char* key)
    {
        // The tests use an empty result as the sign that a key was not stored, so a switch that
        // must store nothing is checked with isEmpty().
        return platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QLatin1String(key));
    }
    platform::Recordset texts(const char* table = "dec_prn")
    {
        // Sorting by posx makes the first row the leftmost text, which is the row the tests read
        // when more than one text is stored. The table name is pasted into the SQL, so callers
        // pass fixed names.
        return exportDb().Query(QStringLiteral("select * from %1 order by posx").arg(QLatin1String(table)));
    }

    ui::ModalHook hook;
    QStringList shown;
    int composed = 0;
    bool enabledWhileComposing = false;
};

TEST_F(PrintWindowTest, CheckBoxesStoreTheirKeyAndRedrawThePageShown)
{
    // Page 1 holds three items and each further page five, so nine items are split 3 + 5 + 1 over
    // three pages.
    addDeclaration(QStringLiteral("EX1"), 9);
    auto w = open(QStringLiteral("EX1"));
    ASSERT_EQ(w->logic().w.page.TPage, 3);
    int page = 2;
    // GoToPage takes its argument by reference and writes the page really shown back into it, so a
    // variable is needed here and not a plain number.
    w->GoToPage(page);
    composed = 0;
    // Toggling from whatever state the box is in makes sure that it changes. Setting it to the
    // value it already has would emit no signal, and the handler would not run.
    w->Check5->setChecked(!w->Check5->isChecked());
    EXPECT_EQ(setting("PRNPURCHASE"), w->Check5->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(w->logic().w.opt.Check5, w->Check5->isChecked() ? 1 : 0);
    EXPECT_EQ(composed, 1) << "page 2 composed again";
    EXPECT_EQ(w->logic().w.page.CurPage, 2);
    EXPECT_FALSE(enabledWhileComposing) << "the window is disabled while a page is composed";

    // The code-19 box redraws only page 1.
    composed = 0;
    // Page 2 is on show and this box affects page 1, so the key is stored but the count stays at
    // 0.
    w->Check7->setChecked(!w->Check7->isChecked());
    EXPECT_EQ(setting("PRINT_CODE19"), w->Check7->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(composed, 0);

    // The shipping-company box writes the declaration row and shows page 1.
    w->Check3->setChecked(false);
    EXPECT_EQ(exportDb().Query(QStringLiteral("select printshipping from hdec where refno='EX1'")).Field(0).toInt(), 0);
    EXPECT_EQ(w->logic().w.page.CurPage, 1);
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("1 of 3"));
}

TEST_F(PrintWindowTest, SwitchesBeforeADeclarationIsComposedStoreNothing)
{
    // This window is built without Form_Activate, so it has no declaration yet. Switch changes in
    // that state must not overwrite the user's stored settings.
    frmPrintDecEX w;
    w.Check5->setChecked(true);
    w.Option3->setChecked(true);
    EXPECT_TRUE(setting("PRNPURCHASE").isEmpty());
    EXPECT_TRUE(setting("PAPER").isEmpty());
}

TEST_F(PrintWindowTest, AFailedStoreLeavesTheBoxAndThePageAsTheyWere)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    // The table is dropped after the window has opened, so loading succeeds and the later update
    // is what fails. The OK queued below answers the error message that follows.
    exportDb().Execute(QStringLiteral("drop table hdec"));
    composed = 0;
    prompter->answer(platform::mb::OK);
    w->Check3->setChecked(false);
    // The box was unchecked before the store was tried, so the handler has to tick it again. The
    // option in memory stays at 1 and no page is composed, which keeps box, option and page in
    // agreement.
    EXPECT_TRUE(w->Check3->isChecked()) << "not stored: the box shows what is in force";
    EXPECT_EQ(w->logic().w.opt.Check3, 1);
    EXPECT_EQ(composed, 0);
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("Check3_Click"))) << qPrintable(prompter->lastText());
}

TEST_F(PrintWindowTest, FontSizesAreCheckedStoredAndRebuildTheMemo)
{
    addDeclaration(QStringLiteral("EX1"), 4);
    auto w = open(QStringLiteral("EX1"));
    composed = 0;
    // Each change of the text runs the check, so a half-typed size has to pass quietly: "1" may
    // still become "10". It is neither stored, applied nor reported.
    w->Combo1->setEditText(QStringLiteral("1"));  // still typing
    EXPECT_EQ(composed, 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    w->Combo1->setEditText(QStringLiteral("10"));
    EXPECT_EQ(setting("FONTSIZE"), QStringLiteral("10"));
    EXPECT_EQ(w->logic().w.opt.mFontSize, 10);
    EXPECT_EQ(composed, 1);
    // No further typing can turn "100" into a valid size, so this one is reported. The setting and
    // the size in force keep the 10 accepted before it.
    w->Combo1->setEditText(QStringLiteral("100"));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), kFontSizeMessage);
    EXPECT_EQ(prompter->prompts.last().icon(), int(platform::mb::Critical));
    EXPECT_EQ(setting("FONTSIZE"), QStringLiteral("10"));
    EXPECT_EQ(w->logic().w.opt.mFontSize, 10);
    // Sizes may have a fraction. The mark numbers have a key and an option of their own, so the 10
    // stored for Combo1 is not affected.
    w->Combo4->setEditText(QStringLiteral("9.5"));
    EXPECT_EQ(setting("FONTSIZE_MARKNOS"), QStringLiteral("9.5"));
    EXPECT_EQ(w->logic().w.opt.mFontSizeMarkNos, 9.5);
    composed = 0;
    // Validating a size that is already in force answers true but does not compose the page again,
    // so leaving the box unchanged costs nothing.
    EXPECT_TRUE(w->ComboN_Validate(4)) << "the same size";
    EXPECT_EQ(composed, 0);
}

TEST_F(PrintWindowTest, PaperLayoutStoresPerUserAndTheStatusBoxFollows)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // Set before the window opens, so the variant is already in place when activation sets up the
    // paper options and the status box.
    core::state().mCustVariant = QStringLiteral("OTH");
    auto w = open(QStringLiteral("EX1"));
    ASSERT_TRUE(w->Check4->isChecked());
    // One click on the paper option has several effects: PAPER is stored, the status box is
    // unticked and its own key PRNSTATUS1 follows, and the customs layout brings back pages.
    // Option2 below must undo them, down to a back-page count of 0.
    w->Option3->setChecked(true);
    EXPECT_EQ(setting("PAPER"), QStringLiteral("3"));
    EXPECT_FALSE(w->Check4->isChecked());
    EXPECT_EQ(setting("PRNSTATUS1"), QStringLiteral("0"));
    EXPECT_TRUE(w->logic().w.opt.bCustomsLayout);
    EXPECT_FALSE(w->logic().w.opt.optCscard_iss_date);
    EXPECT_GE(w->logic().w.page.mBackPages, 1) << "back pages counted for the customs layout";
    w->Option2->setChecked(true);
    EXPECT_EQ(setting("PAPER"), QStringLiteral("2"));
    EXPECT_TRUE(w->Check4->isChecked());
    EXPECT_EQ(setting("PRNSTATUS1"), QStringLiteral("1"));
    EXPECT_TRUE(w->logic().w.opt.bPaperA4);
    EXPECT_EQ(w->logic().w.page.mBackPages, 0);
    // The stored value and the option in memory differ here: the key gets 2, while gdesLineOption
    // keeps the number of the button, 6.
    w->Option6->setChecked(true);
    EXPECT_EQ(setting("GDESLINE"), QStringLiteral("2"));
    EXPECT_EQ(w->logic().w.opt.gdesLineOption, 6);
}

TEST_F(PrintWindowTest, PageButtonsAndGoToKeepWithinTheDeclaration)
{
    addDeclaration(QStringLiteral("EX1"), 14);
    auto w = open(QStringLiteral("EX1"));
    DeclarationPrint& s = w->logic().w;
    // Fourteen items make 3 + 5 + 5 + 1, which is four pages. Page 2 therefore starts at item 4
    // and page 4 at item 14.
    ASSERT_EQ(s.page.TPage, 4);
    w->cmdNext_Click();
    EXPECT_EQ(s.page.CurPage, 2);
    EXPECT_EQ(s.page.StartItem, 4);
    w->cmdNext_Click();
    w->cmdNext_Click();
    EXPECT_EQ(s.page.CurPage, 4);
    EXPECT_EQ(s.page.StartItem, 14);
    composed = 0;
    w->cmdNext_Click();
    EXPECT_EQ(composed, 0) << "last page: nothing";
    w->cmdPrevious_Click();
    EXPECT_EQ(s.page.CurPage, 3);
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("3 of 4"));
    // An invalid answer stands for Cancel in the input box. The empty text is a separate case,
    // although both lead to page 1.
    struct Case {
        QVariant answer;
        int page;
    };
    // The cases run in order from page 3, and each starts where the one before ended. "99" is
    // limited to 4, "" and "-3" give 1, and "3abc" counts as 3. Cancel comes while page 2 is
    // shown, so ending on 1 proves that it moves the page.
    const Case cases[] = {{QStringLiteral("99"), 4},  {QStringLiteral(""), 1}, {QStringLiteral("-3"), 1},
                          {QStringLiteral("2.5"), 2}, {QVariant(), 1},         {QStringLiteral("3abc"), 3}};
    for (const Case& c : cases) {
        if (c.answer.isValid())
            prompter->answerInput(c.answer.toString());
        else
            prompter->cancelInput();
        w->cmdGoto_Click();
        EXPECT_EQ(s.page.CurPage, c.page) << qPrintable(c.answer.toString());
    }
    composed = 0;
    // The last case left page 3 on show, so asking for 3 again must not compose anything.
    prompter->answerInput(QStringLiteral("3"));
    w->cmdGoto_Click();
    EXPECT_EQ(composed, 0) << "the page shown is not composed again";
    int n = 9;
    w->GoToPage(n);
    EXPECT_EQ(n, 4) << "clamped value written back";
    n = 0;
    w->GoToPage(n);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(enabledWhileComposing);
}

TEST_F(PrintWindowTest, TheShellsOwnControlsPageTheDeclaration)
{
    addDeclaration(QStringLiteral("EX1"), 14);
    auto w = open(QStringLiteral("EX1"));
    DeclarationPrint& s = w->logic().w;
    ASSERT_EQ(s.page.TPage, 4);
    // The preview shell's handlers and buttons, as the shell itself runs them.
    PreviewShell& shell = *w;
    // One step of the paging sequence: the action, the page expected after it and the number of
    // pages it may compose on the way.
    struct Move {
        const char* name;
        std::function<void()> act;
        int page;
        int composed;
    };
    // The order matters, since each move starts on the page the previous one left. A Next or Last
    // on page 4 and a Previous on page 1 compose nothing, but First on page 1 does compose the
    // page again.
    const Move moves[] = {
        {"next", [&] { shell.cmdNext_Click(); }, 2, 1},
        {"last", [&] { shell.cmdLast_Click(); }, 4, 1},
        {"next on the last page", [&] { shell.cmdNext_Click(); }, 4, 0},
        {"last on the last page", [&] { shell.cmdLast_Click(); }, 4, 0},
        {"previous", [&] { shell.cmdPrevious_Click(); }, 3, 1},
        {"first", [&] { shell.cmdFirst_Click(); }, 1, 1},
        {"previous on the first page", [&] { shell.cmdPrevious_Click(); }, 1, 0},
        {"first on the first page composes again", [&] { shell.cmdFirst_Click(); }, 1, 1},
        {"the next button", [&] { w->cmdNext->click(); }, 2, 1},
        {"the last button", [&] { w->cmdLast->click(); }, 4, 1},
        {"the previous button", [&] { w->cmdPrevious->click(); }, 3, 1},
        {"the first button", [&] { w->cmdFirst->click(); }, 1, 1},
        {"the next button twice",
         [&] {
             // The window is disabled while a page is composed. Two clicks in a row must both
             // count, from page 1 to page 3 with two pages composed, so it has to be enabled again
             // before the first click returns.
             w->cmdNext->click();
             w->cmdNext->click();
         },
         3, 2},
    };
    for (const Move& m : moves) {
        composed = 0;
        m.act();
        EXPECT_EQ(s.page.CurPage, m.page) << m.name;
        // Past page 1 the first item is (page - 2) * 5 + 4, so page 4 gives 2 * 5 + 4 = 14. Page 1
        // is set apart because the formula would give -1 for it.
        EXPECT_EQ(s.page.StartItem, m.page == 1 ? 1 : (m.page - 2) * 5 + 4) << m.name;
        EXPECT_EQ(composed, m.composed) << m.name;
        EXPECT_EQ(w->lblPage->text(), QStringLiteral("%1 of 4").arg(m.page)) << m.name;
    }
    // The scroll bar follows the one composed page: it moves no declaration page and the label
    // stays the declaration's.
    EXPECT_EQ(w->scrlPage->maximum(), 1);
    shell.scrlPage_Change();
    EXPECT_EQ(s.page.CurPage, 3);
    EXPECT_EQ(w->lblPage->text(), QStringLiteral("3 of 4"));
    EXPECT_EQ(shell.PageCount(), 4);
    EXPECT_EQ(shell.CurrentPage(), 3);
    // Printer set-up composes the page shown again; printing opens the page-range dialog.
    composed = 0;
    shell.cmdPrinterSetup_Click();
    EXPECT_EQ(composed, 1);
    EXPECT_EQ(s.page.CurPage, 3);
    // Cleared so that the comparison below sees the dialog opened by this print command and no
    // other.
    shown.clear();
    shell.cmdPrint_Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmPrnDecEX")});
    EXPECT_FALSE(enabledWhileComposing);
}

TEST_F(PrintWindowTest, CommandsOpenTheirWindowsOnceAndTheOptionsDialogRedraws)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    w->Command4_Click();
    ASSERT_TRUE(w->backWindow);
    EXPECT_EQ(w->backWindow->txtRefNo->text(), QStringLiteral("EX1"));
    // The back-page window gets the number of front pages from the session it shares with this
    // window and not by loading the declaration for itself.
    EXPECT_EQ(w->backWindow->logic().b.page.mDecTotPage, 1) << "front pages of the same session";
    w->Command4_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"โปรแกรมพิมพ์ใบสลักหลัง เปิดอยู่แล้ว ห้ามเปิดซ้ำ"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    w->backWindow->close();
    // A window that deletes itself on close does so through a posted event. No event loop is
    // running here, so the deletion has to be delivered by hand before backWindow can turn null
    // and the session can report the back pages as unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->backWindow) << "closed windows go";
    EXPECT_FALSE(w->session.backLoaded());
    w->Command4_Click();
    EXPECT_TRUE(w->backWindow) << "and may be opened again";
    EXPECT_EQ(prompter->prompts.size(), 1);

    // A detail row is put in place before the attachment window is asked for. If the window does
    // not appear, the assertion below prints the prompts, which tell the reason for a refusal.
    testing_support::Insert(exportDb(), "inv_det",
                            {{"refno", "EX1"}, {"decl", 1}, {"item", 1}, {"invno", "INV1"}, {"des1", "RICE"}});
    w->Command2_Click();
    ASSERT_TRUE(w->attachWindow);
    ASSERT_TRUE(w->attachWindow->isVisible()) << qPrintable(prompter->texts().join(u'|'));
    w->Command2_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"มีเปิดหน้าพิมพ์รายละเอียดอยู่ก่อนแล้ว"));
    EXPECT_EQ(prompter->prompts.last().icon(), int(platform::mb::Critical));

    // Options dialog cancelled: nothing composed; confirmed: the page shown again.
    composed = 0;
    w->Command5_Click();
    EXPECT_TRUE(shown.contains(QStringLiteral("frmPrintDecEXOption")));
    EXPECT_EQ(composed, 0);
    // This hook replaces the one that cancels. It presses OK on the options dialog and returns the
    // dialog's own result, so the print window sees a real confirmation and composes the page
    // again.
    ui::SetModalHook([](QDialog& d) {
        if (auto* o = qobject_cast<frmPrintDecEXOption*>(&d))
            o->OKButton_Click();
        return d.result();
    });
    w->Command5_Click();
    EXPECT_EQ(composed, 1);
    EXPECT_EQ(w->logic().w.data.mOthChgLabel, QStringLiteral("OTH."));
}

TEST_F(PrintWindowTest, FreeTextsAreAddedChangedMovedAndDeletedOnThePageShown)
{
    addDeclaration(QStringLiteral("EX'1"), 4);  // a quote in the Ref. No. reaches SQL bound
    auto w = open(QStringLiteral("EX'1"));
    ASSERT_EQ(w->logic().w.page.TPage, 2);
    int page = 2;
    w->GoToPage(page);
    // The double-click handler takes the place from these two fields, in twips. Setting them
    // directly leaves the mouse and the zoom out of the test.
    w->mMouseX = 2000;
    w->mMouseY = 3000;
    // The answer has spaces on both sides to show that the text is trimmed before it is stored.
    prompter->answerInput(QStringLiteral("  STAMP  "));
    composed = 0;
    w->vp_DblClick();
    platform::Recordset rs = texts();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("refno")).toString(), QStringLiteral("EX'1"));
    EXPECT_EQ(rs.Field(QStringLiteral("page_no")).toInt(), 2);
    EXPECT_EQ(rs.Field(QStringLiteral("posx")).toDouble(), 2000);
    EXPECT_EQ(rs.Field(QStringLiteral("posy")).toDouble(), 3000);
    EXPECT_EQ(rs.Field(QStringLiteral("txt")).toString(), QStringLiteral("STAMP"));
    EXPECT_EQ(w->logic().w.data.mPrnTextCount, 1);
    EXPECT_EQ(composed, 1);

    // The text is hit where it is drawn, on its own page only.
    DeclarationPrint& s = w->logic().w;
    // The text is drawn at its stored place plus the offset of the sheet, so the hit test has to
    // be given the drawn position. The 20 twips added below move the point just inside the text.
    const double x = XTw(s, 2000);
    EXPECT_EQ(HitFrontText(s, x + 20, YTw(s, 3000) + 20), 0);
    page = 1;
    w->GoToPage(page);
    EXPECT_EQ(HitFrontText(s, x + 20, YTw(s, 3000) + 20), -1);
    page = 2;
    w->GoToPage(page);

    // A double click on it edits it, cut to 200 characters.
    w->mMouseX = x + 20;
    w->mMouseY = YTw(s, 3000) + 20;
    prompter->answerInput(QString(250, QLatin1Char('A')));
    w->vp_DblClick();
    // The title of the prompt proves that the click hit the text and opened it for editing. With a
    // miss, a second text would have been asked for.
    ASSERT_EQ(prompter->prompts.last().text, QStringLiteral(u"แก้ไขข้อความ"));
    EXPECT_EQ(texts().Field(QStringLiteral("txt")).toString(), QString(200, QLatin1Char('A')));

    // Moves by the distance the pointer travelled; onto another text's place it is refused.
    w->bDragText = true;
    // The drag runs from (100, 100) to (600, 300), a distance of 500 and 200. It is added to the
    // stored place (2000, 3000) and gives (2500, 3200); the pointer position itself is not stored.
    w->mDragRow = 0;
    w->mDownX = 100;
    w->mDownY = 100;
    w->mMouseX = 600;
    w->mMouseY = 300;
    w->vp_MouseUp();
    rs = texts();
    EXPECT_EQ(rs.Field(QStringLiteral("posx")).toDouble(), 2500);
    EXPECT_EQ(rs.Field(QStringLiteral("posy")).toDouble(), 3200);
    EXPECT_FALSE(w->bDragText);
    // The second text is written straight to the table and not through the window, so the refusal
    // of the move below rests on what the table holds.
    testing_support::Insert(exportDb(), "dec_prn",
                            {{"refno", "EX'1"}, {"page_no", 2}, {"posx", 3000}, {"posy", 3200}, {"txt", "B"}});
    EXPECT_FALSE(MoveFrontText(s, 0, 3000, 3200));
    EXPECT_EQ(texts().Field(QStringLiteral("posx")).toDouble(), 2500) << "occupied place: stays";

    // Off the paper: the message, the text stays.
    w->bDragText = true;
    w->mDragRow = 0;
    // From 3000 to 100 is a move of -2900, which would put posx at 2500 - 2900 = -400, left of the
    // paper. The vertical values are still those of the drag before.
    w->mDownX = 3000;
    w->mMouseX = 100;
    w->vp_MouseUp();
    EXPECT_EQ(prompter->lastText(), kOffPageMessage);
    EXPECT_EQ(texts().Field(QStringLiteral("posx")).toDouble(), 2500);

    // An empty answer deletes the text hit.
    const int before = exportDb().Query(QStringLiteral("select count(*) from dec_prn")).Field(0).toInt();
    // The text now stands 500 twips right of where x was measured, so x + 520 is again 20 twips
    // inside it. The row follows the same way, from 3200.
    w->mMouseX = x + 520;
    w->mMouseY = YTw(s, 3200) + 20;
    prompter->answerInput(QString());
    w->vp_DblClick();
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from dec_prn")).Field(0).toInt(), before - 1);
    // The row inserted by hand is part of this count, so the number held in memory comes from the
    // table and is not just raised and lowered by the window's own changes.
    EXPECT_EQ(s.data.mPrnTextCount, before - 1);

    // Cancel on a free place adds nothing and composes nothing.
    w->mMouseX = 12000;
    w->mMouseY = 12000;
    composed = 0;
    // Cancel and an empty answer are different things here: the empty answer above deleted a text,
    // while Cancel leaves the table and the page alone.
    prompter->cancelInput();
    w->vp_DblClick();
    EXPECT_EQ(composed, 0);
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from dec_prn")).Field(0).toInt(), before - 1);
}

TEST_F(PrintWindowTest, AFailedTextStoreCountsNothing)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    // Dropped after opening, so the window loads normally and the insert is the step that fails.
    // Two answers are queued, first the text and then the OK for the error message. The count must
    // not go up before the row is stored.
    exportDb().Execute(QStringLiteral("drop table dec_prn"));
    prompter->answerInput(QStringLiteral("X"));
    prompter->answer(platform::mb::OK);
    composed = 0;
    w->vp_DblClick();
    EXPECT_EQ(w->logic().w.data.mPrnTextCount, 0);
    EXPECT_EQ(composed, 0);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("vp_DblClick")));
}

// ---- the print and PDF-save dialog --------------------------------------------------------------

TEST_F(PrintWindowTest, PrintDialogComposesTheChosenPagesIntoOneJobPerCopy)
{
    addDeclaration(QStringLiteral("EX1"), 9);
    auto w = open(QStringLiteral("EX1"));
    int page = 2;
    w->GoToPage(page);
    // One entry is added for each call of the sink, holding the number of pages in the document.
    // The sink also checks that a job covers its whole document, whatever range of the declaration
    // was chosen.
    QVector<int> jobs;
    w->printSink = [&](const platform::PageDocument& doc, int from, int to) {
        jobs << int(doc.pages.size());
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, int(doc.pages.size()));
    };
    // The dialog as the print window opens it: a wrong range is told and closes it unprinted.
    std::function<void(frmPrnDecEX&)> answer;
    auto hook = testing_support::StandInFor<frmPrnDecEX>([&](frmPrnDecEX& d) { answer(d); });
    answer = [](frmPrnDecEX& d) {
        d.Option2->setChecked(true);
        d.TDBNumber1->setValue(0);
        d.TDBNumber2->setValue(0);
        d.SSCommand1_Click();
        EXPECT_FALSE(d.Answer());
    };
    w->cmdPrint_Click();
    EXPECT_EQ(prompter->lastText(), kRangeEmptyMessage);
    EXPECT_TRUE(jobs.isEmpty());
    // The range 0-9 is corrected to 1-3, and the dialog shows the corrected ends. Three copies are
    // asked for.
    answer = [](frmPrnDecEX& d) {
        d.Option2->setChecked(true);
        d.TDBNumber1->setValue(0);
        d.TDBNumber2->setValue(9);
        d.TDBNumber3->setValue(3);
        d.SSCommand1_Click();
        EXPECT_EQ(d.TDBNumber1->value(), 1);
        EXPECT_EQ(d.TDBNumber2->value(), 3);
    };
    w->cmdPrint_Click();
    ui::SetModalHook(hook);
    // Three pages composed against three jobs of three pages: the document is built once and sent
    // once per copy. Composing for every copy would give nine entries here.
    EXPECT_EQ(w->PagesComposed, Pages(1, 3));
    EXPECT_EQ(jobs, (QVector<int>{3, 3, 3})) << "three copies of one document";
    EXPECT_EQ(w->logic().w.page.CurPage, 2) << "the page shown before";
    // Printing switches the session to printer mode. It has to be switched back, together with the
    // page shown, or the preview would go on as if it were printing.
    EXPECT_FALSE(w->logic().w.road.mPrinter);

    // First page, back pages and their memo after a new page.
    jobs.clear();
    frmPrnDecEX dlg(w->PrintedDeclaration());
    dlg.Option4->setChecked(true);
    // The box is clicked and not set with setChecked, because Qt emits clicked() for a click but
    // not for a change made by the program.
    dlg.Check2->click();
    EXPECT_TRUE(dlg.Check3->isChecked()) << "back pages tick their memo pages";
    // ChosenJob checks the choices and gives no job when they are refused, so the optional has to
    // be tested before it is used.
    const std::optional<frmPrnDecEX::Job> job = dlg.ChosenJob();
    ASSERT_TRUE(job);
    EXPECT_TRUE(w->PrintJob(*job));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_GE(jobs[0], 2) << "page 1 and at least one back page";

    // The air slip only for an air declaration.
    dlg.Check4->setChecked(true);
    EXPECT_FALSE(dlg.ChosenJob());
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่ใช่ใบขนทางอากาศ ไม่ต้องพิมพ์ใบกำกับฯทางอากาศ"));
}

TEST_F(PrintWindowTest, SaveToPdfWritesTheChosenPagesIntoTheChosenFolder)
{
    addDeclaration(QStringLiteral("EX1"), 9);
    auto w = open(QStringLiteral("EX1"));
    const QString out = path(QStringLiteral("pdfout"));
    // The folder has to exist beforehand, since a missing one is refused.
    QDir().mkpath(out);
    QString buttonText;
    auto hook = testing_support::StandInFor<frmPrnDecEX>([&](frmPrnDecEX& dlg) {
        dlg.Check2->click();
        dlg.TDBNumber3->setValue(4);  // a PDF is one copy whatever the number
        dlg.SSCommand3_Click();
        // The caption is copied while the dialog exists, because the dialog belongs to the print
        // command and is out of reach once that returns.
        buttonText = dlg.SSCommand3->text();
    });
    prompter->answerPath(out);
    w->cmdPrint_Click();
    ui::SetModalHook(hook);
    const QString file = out + QStringLiteral("/A0011691200123.PDF");
    ASSERT_EQ(w->SavedPdf, file);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"บันทึกไปที่ ") + file + QStringLiteral(u" เรียบร้อยแล้ว"));
    EXPECT_EQ(buttonText, QStringLiteral("Save to PDFCreator V.1.7.2"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The test needs the pdfinfo tool and fails without it; it is not skipped.
    ASSERT_FALSE(pdfinfo.isEmpty());
    QProcess p;
    p.start(pdfinfo, {file});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // This is the number of front pages, three for nine items. A page count above it in the PDF
    // shows that the back pages were written as well.
    const int back = w->logic().w.page.TPage;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))));
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    EXPECT_GT(pages, back) << "three front pages and the back pages: " << qPrintable(info);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("A0011691200123.PDF")})
        << "no temporary left";
}

TEST_F(PrintWindowTest, SaveToPdfRefusals)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    frmPrnDecEX dlg(w->PrintedDeclaration());
    // The path is answered but was not created, so it reaches the check of the folder. Nothing is
    // saved and the user can choose again.
    prompter->answerPath(path(QStringLiteral("missing")));
    dlg.SSCommand3_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ชื่อ directory ไม่ถูกต้อง"));
    EXPECT_EQ(prompter->prompts.last().icon(), int(platform::mb::Information));
    EXPECT_FALSE(dlg.Answer());
    EXPECT_NE(dlg.result(), QDialog::Accepted) << "the dialog stays open";
    // With another program named here, the button changes its caption to say that PDFCreator is
    // missing. No path is queued for this second click.
    core::state().mAutoPDFProgram = QStringLiteral("OtherPdf");
    dlg.SSCommand3_Click();
    EXPECT_EQ(dlg.SSCommand3->text(), QStringLiteral(u"ไม่มี PDFCreator"));
}

// ---- the back-page window and its print dialog -------------------------------------------------

TEST_F(PrintWindowTest, BackPageTextsAreStoredWholeAndMatchTheBackPage)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // The back-page window is opened by itself, without a print window, so sessionInUse() has to
    // supply a session. The measurer goes into that session and into the preview before activation
    // composes the pages.
    frmPrnDecBackEX w;
    w.sessionInUse().env.measurer = std::make_shared<platform::FixedTextMeasurer>();
    w.logic().vp3.setMeasurer(w.sessionInUse().env.measurer);
    w.txtRefNo->setText(QStringLiteral("EX1"));
    w.Form_Activate();
    ASSERT_GE(w.pageCount(), 1);
    w.mMouseX = 3000;
    w.mMouseY = 4000;
    // The same 250 characters are cut to 200 when they are placed on a front page, but dec_prn3
    // keeps them whole.
    const QString longText(250, QLatin1Char('Z'));
    prompter->answerInput(longText);
    w.vp_DblClick();
    platform::Recordset rs = texts("dec_prn3");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("txt")).toString(), longText) << "not cut";
    EXPECT_EQ(rs.Field(QStringLiteral("page_no")).toInt(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("status")).toString(), QString());
    // Qt treats a null string and an empty one as equal, so the comparison above would pass for
    // NULL too. This line makes sure that the column holds an empty text.
    EXPECT_FALSE(rs.Field(QStringLiteral("status")).isNull());
    EXPECT_EQ(w.logic().b.data.userTexts.size(), 1);
    EXPECT_TRUE(testing_support::FindPageText(w.logic().vp3.document(), longText).has_value()) << "drawn";
    EXPECT_EQ(HitBackText(w.logic().b, 3010, 4010, 1), 0);
    EXPECT_EQ(HitBackText(w.logic().b, 3010, 4010, 2), -1) << "another back page";
    // Go to page: beyond the count nothing happens, 0.. rounds and stays in the document.
    prompter->answerInput(QStringLiteral("99"));
    // Here a page beyond the count leaves the preview where it is. The front-page window behaves
    // differently and goes to its last page.
    w.cmdGoto_Click();
    EXPECT_EQ(w.pageShown(), 1);
}

TEST_F(PrintWindowTest, BackPagePrintDialogPrintsRangesAndRestoresThePreview)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    frmPrnDecBackEX w;
    w.sessionInUse().env.measurer = std::make_shared<platform::FixedTextMeasurer>();
    w.logic().vp3.setMeasurer(w.sessionInUse().env.measurer);
    w.txtRefNo->setText(QStringLiteral("EX1"));
    w.Form_Activate();
    const int count = w.pageCount();
    ASSERT_GE(count, 1);
    QVector<QPair<int, int>> printed;
    w.printSink = [&](const platform::PageDocument&, int from, int to) { printed.append({from, to}); };
    // This counter hides the fixture's list of the same name. It shows that the dialog was opened
    // once, although several prints were started from it.
    int shown = 0;
    auto hook = testing_support::StandInFor<frmPrintBack>([&](frmPrintBack& dlg) {
        ++shown;
        // With the choices untouched, the dialog prints from page 1 to the last back page in one
        // job.
        dlg.SSCommand1_Click();
        EXPECT_EQ(printed, (QVector<QPair<int, int>>{{1, count}}));
        dlg.Option2->setChecked(true);
        dlg.TDBNumber1->setValue(0);
        dlg.TDBNumber2->setValue(0);
        dlg.SSCommand1_Click();
        EXPECT_EQ(prompter->lastText(), kRangeEmptyMessage);
        // The refused range adds no job, and the dialog can still be used for the next print.
        EXPECT_EQ(printed.size(), 1);
        dlg.TDBNumber1->setValue(0);
        dlg.TDBNumber2->setValue(9);
        dlg.Check1->setChecked(false);  // pre-printed paper: composed again without the form
        dlg.SSCommand1_Click();
        EXPECT_EQ(printed.size(), 2) << "the dialog stays open for further prints";
        EXPECT_EQ(printed.last(), qMakePair(1, count));
        EXPECT_EQ(dlg.TDBNumber1->value(), 1);
        EXPECT_EQ(dlg.TDBNumber2->value(), count);
        dlg.SSCommand2_Click();
    });
    w.cmdPrint_Click();
    ui::SetModalHook(hook);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printed.size(), 2);
    // The last print was composed for the printer and without the form. Both flags have to be
    // cleared and the pages composed again, or the preview would keep that state.
    EXPECT_FALSE(w.logic().b.road.mPrinter) << "back in the preview";
    EXPECT_FALSE(w.logic().b.road.mPrintPreForm);
    EXPECT_EQ(w.logic().b.page.TPage, count);
}

TEST_F(PrintWindowTest, WindowsFitTheSmallScreens)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    frmPrnDecBackEX back;
    w->show();
    // Both windows are tried at two screen sizes, with 60 pixels of the height left free.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
        for (QWidget* win : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(&back)}) {
            win->resize(size.width(), size.height() - 60);
            QCoreApplication::processEvents();
            EXPECT_LE(win->minimumSizeHint().width(), size.width());
            for (QPushButton* b : win->findChildren<QPushButton*>()) {
                // A button without a caption can be understood only through its tool tip, so one
                // must be set.
                if (b->text().isEmpty()) {
                    EXPECT_FALSE(b->toolTip().isEmpty()) << qPrintable(b->objectName());
                }
            }
        }
        // The page view has to end where the options panel begins, and the panel has to end within
        // the window. Otherwise the controls would overlap or be cut off at the smaller width.
        EXPECT_LE(w->view->geometry().right(),
                  w->findChild<QWidget*>(QStringLiteral("panelOptions"))->geometry().left());
        EXPECT_LE(w->findChild<QWidget*>(QStringLiteral("panelOptions"))->geometry().right(), size.width());
    }
    frmPrnDecEX dlg;
    EXPECT_LE(dlg.sizeHint().width(), 1024);
    EXPECT_LE(dlg.sizeHint().height(), 700);
    frmPrintBack backDlg;
    EXPECT_LE(backDlg.sizeHint().width(), 1024);
    EXPECT_LE(backDlg.sizeHint().height(), 700);
}

}  // namespace

namespace {

// The event is delivered at once, without the event queue, so its effect can be checked on the
// next line. button is the one that caused the event and buttons are those still held: a move has
// no causing button, and a release no longer lists the one let go.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

TEST_F(PrintWindowTest, TheMouseOnThePreviewPlacesAndDragsATextWhereThePageViewSaysItIs)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    w->resize(1000, 700);
    w->show();
    // The layout has to be carried out before the viewport is measured, because the point below
    // and its place on the page depend on the final size.
    QCoreApplication::processEvents();
    QWidget* port = w->view->viewport();
    const QPoint at(port->width() / 3, port->height() / 3);
    // The page view translates the pixel into a page and a place in twips. That place is the
    // reference for the tool tip, the stored text and the drag.
    const PageView::Hit hit = w->view->pageAt(at);
    ASSERT_EQ(hit.page, 1);
    SendMouse(port, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(port->toolTip(), PositionTipOf(hit.twips.x(), hit.twips.y()));
    prompter->answerInput(QStringLiteral("MARK"));
    SendMouse(port, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    platform::Recordset rs = texts();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_NEAR(rs.Field(QStringLiteral("posx")).toDouble(), hit.twips.x(), 0.5);
    EXPECT_NEAR(rs.Field(QStringLiteral("posy")).toDouble(), hit.twips.y(), 0.5);

    // Press on the text (drawn at its place plus the sheet's offset), drag, release.
    DeclarationPrint& s = w->logic().w;
    // The text is drawn with the offset of the sheet, so it is not exactly under the point
    // clicked. The loop goes right one pixel at a time, four pixels lower, until the hit test
    // reports row 0. A null point means that nothing was found within 200 pixels.
    QPoint on;
    for (int dx = 0; dx < 200 && on.isNull(); ++dx) {
        const QPoint p(at.x() + dx, at.y() + 4);
        const PageView::Hit h = w->view->pageAt(p);
        if (HitFrontText(s, h.twips.x(), h.twips.y()) == 0)
            on = p;
    }
    ASSERT_FALSE(on.isNull()) << "the text is hit somewhere right of where it was placed";
    SendMouse(port, QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(w->bDragText);
    const QPoint to = on + QPoint(40, 30);
    SendMouse(port, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(port, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(w->bDragText);
    // Pixels are turned into twips by the page view, so the distance is taken as the difference
    // between two of its positions. This keeps the check independent of the zoom.
    const QPointF moved = w->view->pageAt(to).twips - w->view->pageAt(on).twips;
    rs = texts();
    EXPECT_NEAR(rs.Field(QStringLiteral("posx")).toDouble(), hit.twips.x() + moved.x(), 1);
    EXPECT_NEAR(rs.Field(QStringLiteral("posy")).toDouble(), hit.twips.y() + moved.y(), 1);
    EXPECT_TRUE(testing_support::FindPageText(w->logic().vp.document(), QStringLiteral("MARK")).has_value());
}

TEST_F(PrintWindowTest, TheBackPageWindowIsDisabledWhileItComposes)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    frmPrnDecBackEX w;
    w.txtRefNo->setText(QStringLiteral("EX1"));
    w.Form_Activate();
    bool enabled = false;
    int pages = 0;
    // Set after activation, so it sees the pages of the Render call below and not those composed
    // on opening. The window must be disabled on each of them and enabled again when Render
    // returns.
    w.logic().vp3.onEndPage = [&](int) {
        ++pages;
        enabled = enabled || w.isEnabled() || w.cmdPrint->isEnabled();
    };
    w.Render();
    EXPECT_GE(pages, 1);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace

namespace {

TEST_F(PrintWindowTest, CalibrationAndAirCommandsHandOverPrinterAndRefNo)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    w->logic().w.cal.mDecPrinterName = QStringLiteral("OKI 5791");
    QString section, printerName;
    // The dialog is gone after the command, so its section and printer name are read while it is
    // up. The answer is still Rejected, which makes this the Cancel case.
    ui::SetModalHook([&](QDialog& d) {
        shown << d.objectName();
        if (auto* c = qobject_cast<frmSetFormPaper*>(&d)) {
            section = c->s;
            printerName = c->mPrinterName;
        }
        return int(QDialog::Rejected);
    });
    bool offsetsRead = false;
    // Replaced after the window has opened, so the flag can be set by the calibration command and
    // not by activation.
    w->session.env.getPrinterCtrl = [&](DeclarationPrint&) { offsetsRead = true; };
    composed = 0;
    w->Command3_Click();
    EXPECT_EQ(section, QStringLiteral("PRINTERDEC"));
    EXPECT_EQ(printerName, QStringLiteral("OKI 5791"));
    EXPECT_TRUE(offsetsRead) << "read again also after Cancel";
    EXPECT_EQ(composed, 0) << "the offsets apply from the next page";

    w->Command6_Click();
    ASSERT_TRUE(w->airWindow);
    EXPECT_EQ(w->airWindow->TDBCombo1->currentText(), QStringLiteral("EX1"));
}

}  // namespace

namespace {

TEST_F(PrintWindowTest, WithoutThePrintSettingsRightOnlyPaperAndZoomStayOpen)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    core::state().bGetSettingDB = true;
    // With bGetSettingDB on, the right is looked up for this user name. Both are set before the
    // window opens, because that is when the controls are locked.
    core::state().mUserName = QStringLiteral("NORIGHT");  // no row in username: no right
    auto w = open(QStringLiteral("EX1"));
    // Switched off once the window is open; the locks checked below were set during activation and
    // remain.
    core::state().bGetSettingDB = false;
    EXPECT_FALSE(w->Check1->isEnabled());
    EXPECT_FALSE(w->Combo1->isEnabled());
    EXPECT_FALSE(w->Option4->isEnabled());
    EXPECT_FALSE(w->cmbZoomMode->isEnabled());
    EXPECT_TRUE(w->Option1->isEnabled());
    EXPECT_TRUE(w->Option3->isEnabled());
    // The window is not shown in this test, so isVisible() would be false for any control.
    // isHidden() tells whether this button was hidden on purpose.
    EXPECT_TRUE(w->Command7->isHidden());
    // Free texts stay open to such a user.
    w->mMouseX = 1000;
    w->mMouseY = 1000;
    prompter->answerInput(QStringLiteral("NOTE"));
    w->vp_DblClick();
    EXPECT_EQ(texts().RecordCount(), 1);
}

TEST_F(PrintWindowTest, LeavingAFontSizeBoxWithABadSizeKeepsTheFocusThere)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto w = open(QStringLiteral("EX1"));
    w->show();
    w->Combo2->setFocus();
    {
        // With its signals blocked, the box is emptied without running the check made while
        // typing. The bad size is then first met when the box is left.
        const QSignalBlocker block(w->Combo2);
        w->Combo2->setEditText(QString());  // cleared, as typing would leave it
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event goes to the line edit inside the combo box, which is the widget that takes the
    // typing and loses the focus. The check made there must report the empty size, keep 12 in
    // force and store nothing.
    QCoreApplication::sendEvent(w->Combo2->lineEdit(), &out);
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_EQ(prompter->lastText(), kFontSizeMessage);
    EXPECT_EQ(w->logic().w.opt.mFontSizeRem, 12) << "unchanged";
    EXPECT_TRUE(setting("FONTSIZE_REM").isEmpty());
}

}  // namespace
