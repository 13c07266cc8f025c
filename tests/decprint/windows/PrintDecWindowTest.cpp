// Loading, refusals, activation and the page driver of the declaration print window.
#include "decprint/DeclPrintFixture.h"

#include "core/ProgramState.h"
#include "decprint/PrintWindowActions.h"
#include "decprint/windows/frmPrintDecEX.h"
#include "ui/PageView.h"

#include <QListWidget>
#include <QScrollBar>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <functional>

using namespace decprint;
using namespace decprint_test;

namespace {

// Works on the window's logic object, owned by a DecPrintSession, in most tests and on the real
// frmPrintDecEX where widgets matter. An unattended session collects its messages in env.messages;
// an attended one sends them through the prompter.
class PrintDecWindowTest : public DeclPrintDb {
protected:
    // Loads and activates the print window of ref in s.
    PrintDecEX& activate(DecPrintSession& s, const QString& ref, bool printer = false)
    {
        // The returned reference points into the session, so s must outlive it. The reference
        // number and printer flag are set before Form_Activate because activation loads by them
        // and a second activation does not load again.
        PrintDecEX& p = s.printWindow();
        p.w.data.refno = ref;
        p.w.road.mPrinter = printer;
        p.Form_Activate();
        return p;
    }
    // Reads the generated flag from the database, not from the window, to show whether activation
    // wrote it back.
    QString gendec(const QString& ref)
    {
        return exportDb().Query(QStringLiteral("select gendec from inv_hdr where refno=?"), {ref}).Field(0).toString();
    }
};

TEST(FrontPageCountTest, ThreeItemsOnPageOneFiveOnEachFurtherPage)
{
    // The pairs sit on both sides of each page's limit: 3 items fill page 1, 8 fill two pages
    // (3+5) and 13 fill three (3+5+5), so 4, 9 and 14 each open a new page. No items still count
    // as one page.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {8, 2}, {9, 3}, {13, 3}, {14, 4}};
    for (const auto& [items, pages] : cases)
        EXPECT_EQ(FrontPageCount(items), pages) << items << " items";
}

TEST_F(PrintDecWindowTest, ActivationLoadsTheDeclarationAndCountsItsFrontPages)
{
    // Nine items need three front pages: 3 on the first, 5 on the second and 1 on the third.
    addDeclaration(QStringLiteral("EX1"), 9);
    auto s = session();
    PrintDecEX& p = activate(*s, QStringLiteral("EX1"));
    EXPECT_TRUE(p.loaded());
    EXPECT_EQ(p.w.data.TRec, 9);
    EXPECT_EQ(p.w.page.TPage, 3);
    EXPECT_EQ(p.w.page.mItemPages, 3);
    EXPECT_TRUE(p.mRsopen);
    EXPECT_TRUE(p.rsPrnOpen);
    EXPECT_EQ(p.w.data.mCmcode, QStringLiteral("C001"));
    EXPECT_EQ(p.w.data.mFblN, QStringLiteral("BL-778"));
    EXPECT_EQ(p.w.data.mOthChgLabel, QStringLiteral("OTH."));
    EXPECT_EQ(p.w.opt.Check3, 1) << "printshipping";
    EXPECT_FALSE(p.SSCommand1Enabled) << "no tax and deposit";
    EXPECT_FALSE(p.Command6Visible) << "sea transport";
    EXPECT_TRUE(p.Command2Visible);
    EXPECT_EQ(p.vp.documentName(), QStringLiteral("Export Declaration "));
    EXPECT_TRUE(s->env.messages.isEmpty());
    EXPECT_TRUE(p.w.log.issues.isEmpty());

    // A second activation changes nothing.
    p.w.data.TRec = 99;
    // The 99 put in above survives, whereas a reload would have set the count back to 9.
    p.Form_Activate();
    EXPECT_EQ(p.w.page.TPage, 3);
    EXPECT_EQ(p.w.data.TRec, 99);
}

// A refusal leaves TPage at 0 and exactly one message in the session. The case with quotes must be
// looked up as plain text: pasted into the SQL, its condition would be true for every row and a
// declaration would be found.
TEST_F(PrintDecWindowTest, RefusalsUnloadTheWindowWithTPageZero)
{
    addDeclaration(QStringLiteral("NOITEMS"), 0);
    addDeclaration(QStringLiteral("NOTGEN"), 2);
    exportDb().Execute(QStringLiteral("update inv_hdr set gendec='n' where refno='NOTGEN'"));
    // A status letter is set so that the refusal does not come from an empty one, which refuses
    // even in an attended session.
    exportDb().Execute(QStringLiteral("update hdec set rec_stat='S' where refno='NOTGEN'"));
    struct Case {
        QString ref, message;
    } cases[] = {
        {QStringLiteral("MISSING"), QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : MISSING")},
        {QStringLiteral("NOITEMS"), QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : NOITEMS")},
        {QStringLiteral("NOTGEN"), QStringLiteral(u"ต้องสร้างใบขนก่อน")},
        {QStringLiteral("X' or '1'='1"), QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : X' or '1'='1")},
    };
    for (const Case& c : cases) {
        // A new session per case, because the messages are compared as a whole and a refused
        // window has been unloaded.
        auto s = session();
        PrintDecEX& p = activate(*s, c.ref);
        EXPECT_FALSE(p.loaded()) << c.ref.toStdString();
        EXPECT_FALSE(s->printLoaded());
        // The window is unloaded by now, but its object can still be read through the session.
        EXPECT_EQ(p.w.page.TPage, 0);
        EXPECT_EQ(s->env.messages, QStringList{c.message});
    }
    // Unattended: no question asked, inv_hdr left as it was.
    EXPECT_EQ(gendec(QStringLiteral("NOTGEN")), QStringLiteral("n"));
    EXPECT_TRUE(prompter->texts().isEmpty());
}

// For a declaration not yet generated the status letter decides: with one that counts as sent the
// user is asked, and Yes writes Y to inv_hdr and goes on loading; with none the window refuses at
// once and the flag stays N.
TEST_F(PrintDecWindowTest, AnsweredQuestionMarksTheDeclarationGenerated)
{
    addDeclaration(QStringLiteral("SENT"), 1);
    addDeclaration(QStringLiteral("NOSTAT"), 1);
    exportDb().Execute(QStringLiteral("update inv_hdr set gendec='N'"));
    // The lower-case letter checks that the status is recognised in that form too.
    exportDb().Execute(QStringLiteral("update hdec set rec_stat='w' where refno='SENT'"));
    // Only one answer is queued, since the second declaration must not ask anything.
    prompter->answer(platform::mb::Yes);
    {
        DecPrintSession s;  // attended: the question goes through the prompter
        PrintDecEX& p = activate(s, QStringLiteral("SENT"));
        EXPECT_TRUE(p.loaded());
        EXPECT_EQ(p.w.page.TPage, 1);
    }
    EXPECT_EQ(gendec(QStringLiteral("SENT")), QStringLiteral("Y"));
    ASSERT_EQ(prompter->texts().size(), 1);
    EXPECT_TRUE(prompter->texts().first().startsWith(QStringLiteral(u"รายการนี้ได้ส่งไปกรมศุลฯแล้ว")));
    {
        DecPrintSession s;  // an empty status letter refuses without a question
        PrintDecEX& p = activate(s, QStringLiteral("NOSTAT"));
        EXPECT_FALSE(p.loaded());
    }
    EXPECT_EQ(prompter->texts().last(), QStringLiteral(u"ต้องสร้างใบขนก่อน"));
    EXPECT_EQ(gendec(QStringLiteral("NOSTAT")), QStringLiteral("N"));
}

// GoToPage takes the page by reference and writes back the page it really went to. With 9 items
// the pages start at items 1, 4 and 9, since page 1 holds 3 and the next ones 5. Page 0 becomes 1,
// and 5 (TPage + 2) becomes 3.
TEST_F(PrintDecWindowTest, GoToPageClampsAndWritesThePageBack)
{
    addDeclaration(QStringLiteral("EX1"), 9);
    auto s = session();
    PrintDecEX& p = activate(*s, QStringLiteral("EX1"));
    int n = 0;
    p.GoToPage(n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(p.w.page.CurPage, 1);
    EXPECT_EQ(p.w.page.StartItem, 1);
    n = 3;
    p.GoToPage(n);
    EXPECT_EQ(p.w.page.StartItem, 9);
    n = 2;
    p.GoToPage(n);
    EXPECT_EQ(p.w.page.StartItem, 4);
    n = p.w.page.TPage + 2;
    p.GoToPage(n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(p.w.page.CurPage, 3);

    addDeclaration(QStringLiteral("ONE"), 2);
    auto s1 = session();
    PrintDecEX& one = activate(*s1, QStringLiteral("ONE"));
    n = 2;
    one.GoToPage(n);
    EXPECT_EQ(n, 1);
    // For this declaration of a single page StartItem is -1, not 1, so code that uses it as an
    // item number has to allow for that.
    EXPECT_EQ(one.w.page.StartItem, -1);
    EXPECT_EQ(one.w.page.CurPage, 1);
}

// Only a row with p12 set unlocks the settings here: BOSS may change them, CLERK with 0 and NOBODY
// without a row may not. CLERK has the right in the export database, so reading the wrong table
// would show as an unlocked window.
TEST_F(PrintDecWindowTest, SettingsRightIsTheOwnDatabaseUsersP12)
{
    core::ProgramState& st = core::state();
    st.bGetSettingDB = true;
    own().Execute(QStringLiteral("delete from username"));
    Insert(own(), "username", {{"uname", "CLERK"}, {"p12", 0}});
    Insert(own(), "username", {{"uname", "BOSS"}, {"p12", 1}});
    // The export database's table says otherwise: it is not the one read.
    Insert(exportDb(), "username", {{"uname", "CLERK"}, {"p12", 1}});
    const std::pair<const char*, bool> cases[] = {{"CLERK", true}, {"BOSS", false}, {"NOBODY", true}};
    for (const auto& [user, locked] : cases) {
        st.mUserName = QLatin1String(user);
        auto s = session();
        // The window is not activated: the right is already decided when the session creates it.
        PrintDecEX& p = s->printWindow();
        EXPECT_EQ(p.settingsLocked, locked) << user;
        EXPECT_EQ(p.Command7Visible, !locked) << user;
    }
}

TEST_F(PrintDecWindowTest, CustomsLayoutCountsTheBackPagesThroughAnUnseenBackPageWindow)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    auto s = session();
    // The hook stands in for the loading of the options and turns the customs layout on during
    // activation, which is when the back pages are counted.
    s->env.getOption1 = [](DeclarationPrint& w) { w.opt.bCustomsLayout = true; };
    PrintDecEX& p = activate(*s, QStringLiteral("EX1"));
    EXPECT_EQ(p.w.page.mBackPages, 1);
    // The back page window is needed only for the count and must not stay loaded in the session
    // afterwards.
    EXPECT_FALSE(s->backLoaded()) << "unloaded again";
    EXPECT_TRUE(p.w.log.issues.isEmpty());
}

TEST_F(PrintDecWindowTest, WindowShowsWhatActivationLeft)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // With usebroker set the shipping-company box is hidden but keeps its tick, so hiding it does
    // not change the option.
    exportDb().Execute(QStringLiteral("update consedi set usebroker=1"));
    frmPrintDecEX window;
    window.txtRefNo->setText(QStringLiteral("EX1"));
    // Must be set before Form_Activate, or a message would go to the prompter.
    window.session.env.unattended = true;
    window.Form_Activate();
    EXPECT_EQ(window.logic().w.page.TPage, 1);
    EXPECT_FALSE(window.logic().Check3Visible);
    // isHidden() tells whether the box itself was hidden. isVisible() would be false for every
    // child here, because the window is never shown.
    EXPECT_TRUE(window.Check3->isHidden());
    EXPECT_TRUE(window.Check3->isChecked());
}

TEST_F(PrintDecWindowTest, StatusLineShowsWhatThePageLeftEmpty)
{
    // item 1 (page 1) has no FOB value; page 2 has its own gaps (item 4 has no invoice line)
    addDeclaration(QStringLiteral("EX1"), 4);
    // Four items make two pages, so this gap belongs to page 1 and the missing invoice line of
    // item 4 to page 2. Each page therefore has a warning that the other must not show.
    exportDb().Execute(QStringLiteral("update ddec set fob_vf=null where refno='EX1' and item=1"));
    frmPrintDecEX window;
    window.resize(1024, 768);
    window.txtRefNo->setText(QStringLiteral("EX1"));
    window.session.env.unattended = true;
    window.Form_Activate();
    ASSERT_EQ(window.logic().w.page.TPage, 2);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char16_t* shown;     // on the status line
        const char16_t* notShown;  // another page's
    };
    const Step steps[] = {
        {"page 1 after loading", [] {}, u"หน้า 1 ช่อง \"รายการที่ 1 ราคาของ FOB\" ไม่มีข้อมูล เว้นว่างไว้", u"รายการที่ 4"},
        {"page 2", [&] { window.cmdNext_Click(); }, u"หน้า 2 ช่อง \"รายการที่ 4\" ไม่มีรายการในบัญชีราคาสินค้า",
         u"รายการที่ 1 ราคาของ FOB"},
        {"page 1 again", [&] { window.cmdFirst_Click(); }, u"หน้า 1 ช่อง \"รายการที่ 1 ราคาของ FOB\" ไม่มีข้อมูล เว้นว่างไว้",
         u"รายการที่ 4"},
    };
    // The steps build on each other, each starting from the page the last one left. Coming back to
    // page 1 shows that the warnings are replaced on every move and do not add up.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // each warning a row of its own; the status line counts them
        QStringList rows;
        for (int i = 0; i < window.lstWarnings->count(); ++i)
            rows << window.lstWarnings->item(i)->text();
        const QString status = rows.join(u'\n');
        EXPECT_FALSE(window.lblStatus->isHidden());
        EXPECT_FALSE(window.lstWarnings->isHidden());
        EXPECT_EQ(rows, window.CompositionWarnings());
        EXPECT_EQ(window.lblStatus->text(), QStringLiteral(u"คำเตือนของหน้านี้ %1 รายการ").arg(rows.size()));
        EXPECT_TRUE(status.contains(QString::fromUtf16(step.shown))) << status.toStdString();
        EXPECT_FALSE(status.contains(QString::fromUtf16(step.notShown))) << status.toStdString();
        QStringList once = window.CompositionWarnings();
        once.removeDuplicates();
        // Removing duplicates must change nothing, which proves that no warning is listed twice.
        EXPECT_EQ(once, window.CompositionWarnings()) << "each warning once";
        EXPECT_EQ(window.lblStatus->toolTip(), window.CompositionWarnings().join(QLatin1Char('\n')));
    }
    // The status line ends where the options beside the preview begin, at either screen size.
    window.show();
    const QWidget* panel = window.findChild<QWidget*>(QStringLiteral("panelOptions"));
    ASSERT_TRUE(panel);
    for (const QSize size : {QSize(1024, 768 - 70), QSize(1280, 800 - 70)}) {
        window.resize(size);
        // The layout is applied when the resize events are handled; without this the geometry
        // would still be that of the previous size.
        QCoreApplication::processEvents();
        EXPECT_LT(window.lblStatus->geometry().right(), panel->geometry().left()) << size.width();
        // the rows between the preview and the status line
        EXPECT_LT(window.lstWarnings->geometry().right(), panel->geometry().left()) << size.width();
        EXPECT_GE(window.lstWarnings->geometry().top(), window.view->geometry().bottom()) << size.width();
        EXPECT_LE(window.lstWarnings->geometry().bottom(), window.lblStatus->geometry().top()) << size.width();
    }
}

}  // namespace

namespace {

// A warning longer than the list is wrapped inside it, also one that quotes a word longer than a
// line (the longest data: a run of letters without a space): no row is wider than the list, and
// the row of a long warning is as tall as its lines.
TEST_F(PrintDecWindowTest, EachWarningIsWrappedInsideTheList)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // 250 letters without a space cannot be wrapped at a word boundary, so they show whether the
    // list also breaks inside a word. The Thai text has spaces and covers the usual wrapping.
    const QString english = QString(250, QLatin1Char('W'));
    const QString thai = QStringLiteral(u"เนื้อปลาทูน่าครีบเหลืองแช่แข็ง ").repeated(8).trimmed();
    exportDb().Execute(QStringLiteral("update ddec set gdes1=?, gdes2=?, gdes3=?, gdes4=?, thdes1=?, thdes2=?, "
                                      "thdes3=?, thdes4=?, fob_vf=null where refno='EX1' and item=1"),
                       {english, english, english, english, thai, thai, thai, thai});
    frmPrintDecEX window;
    window.resize(1024, 768 - 70);
    window.txtRefNo->setText(QStringLiteral("EX1"));
    window.session.env.unattended = true;
    window.Form_Activate();
    window.show();
    QListWidget* list = window.lstWarnings;
    ASSERT_GE(list->count(), 2);
    for (const QSize size : {QSize(1024, 768 - 70), QSize(1280, 800 - 70)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QCoreApplication::processEvents();
        // The viewport is the area left for the rows, without the frame and a vertical scroll bar.
        const int width = list->viewport()->width();
        const int line = list->fontMetrics().height();
        int longer = 0;  // warnings that need more than one line
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            const QRect row = list->visualItemRect(list->item(i));
            EXPECT_LE(row.width(), width) << text.toStdString();
            EXPECT_GE(row.left(), 0) << text.toStdString();
            // as many lines as the text needs at least
            const int advance = list->fontMetrics().horizontalAdvance(text);
            // Gives a lower bound for the height: a text 2500 wide in a list 600 wide needs 2500 /
            // 600 + 1 = 5 lines. Breaking at words may take more, so the row is compared with >=.
            if (advance > width) {
                ++longer;
                EXPECT_GE(row.height(), (advance / width + 1) * line) << text.toStdString();
            }
        }
        // Without at least one long warning the height check above would never run and the test
        // would pass without proving anything.
        EXPECT_GT(longer, 0) << "a warning longer than the list";
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

// dec_prn5 gets four rows, two reference numbers with two rem values each, and all four must still
// be there after unloading, whether or not the window used memo rows.
TEST_F(PrintDecWindowTest, UnloadLeavesTheSiblingSystemsMemoRowsAlone)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    for (const char* rem : {"DEC", "OTHER"}) {
        Insert(exportDb(), "dec_prn5", {{"refno", "EX1"}, {"page_no", 2}, {"txt", "M"}, {"rem", rem}});
        Insert(exportDb(), "dec_prn5", {{"refno", "EX2"}, {"page_no", 2}, {"txt", "M"}, {"rem", rem}});
    }
    auto count = [&] { return exportDb().Query(QStringLiteral("select count(*) from dec_prn5")).Field(0).toInt(); };
    for (bool memo : {false, true}) {
        SCOPED_TRACE(memo);
        auto s = session();
        PrintDecEX& p = activate(*s, QStringLiteral("EX1"));
        // Set after activation, so that it is the unloading that sees the value.
        p.w.memo.bMemoRows = memo;
        s->unloadPrint();
        EXPECT_FALSE(p.loaded());
        EXPECT_EQ(count(), 4);
    }
}

}  // namespace

TEST_F(PrintDecWindowTest, AnUnattendedSessionPrintsTheCustomerFileNamesWithoutWritingThemBack)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    // With the names empty in hdec the window has to take them from the company row of the same
    // cmcode, and the column must still be null after printing.
    exportDb().Execute(
        QStringLiteral("update hdec set cmcode='C001', thaidescr=null, engdescr=null where refno='EX1'"));
    Insert(exportDb(), "company",
           {{"cmcode", "C001"}, {"thaidescr", QStringLiteral(u"สยามไรซ์ จำกัด")}, {"engdescr", "SIAM RICE LTD."}});
    auto s = session();
    PrintDecEX& p = activate(*s, QStringLiteral("EX1"));
    ASSERT_TRUE(p.loaded());
    EXPECT_TRUE(p.w.road.bUnattended);
    EXPECT_TRUE(testing_support::FindPageText(p.vp.document(), QStringLiteral("SIAM RICE LTD."), 1));
    EXPECT_TRUE(
        platform::IsNull(exportDb().Query(QStringLiteral("select engdescr from hdec where refno='EX1'")).Field(0)));
    // The shipping-company switch reads the hdec row again: page 1 still shows the customer file's
    // names, and they are still not written back.
    StoreCheckBox(p, 3, 1);
    // GoToPage needs a variable, since it writes the page back. Going to page 1 composes it again
    // after the switch, so the text found below comes from the new composition.
    int page = 1;
    p.GoToPage(page);
    EXPECT_TRUE(testing_support::FindPageText(p.vp.document(), QStringLiteral("SIAM RICE LTD."), 1));
    EXPECT_TRUE(
        platform::IsNull(exportDb().Query(QStringLiteral("select engdescr from hdec where refno='EX1'")).Field(0)));
}
