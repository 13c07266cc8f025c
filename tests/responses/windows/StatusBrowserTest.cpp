// The status browser: list queries, heading sorts, the responses list and the Outbox action.
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "paperless/windows/frmBrCont.h"
#include "reports/windows/frmPrnDoc3.h"
#include "shell/windows/WindowWiring.h"
#include "ui/ModalDialog.h"
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

namespace {

using namespace responses_test;
using StatusBrowser::Filter;
using StatusBrowser::Order;
namespace mb = platform::mb;

TEST(StatusBrowserRules, ListQueries)
{
    // Not sent is stored in three ways: 'N', null and the empty text. Null needs a test of its own
    // because = does not match it in SQL, and the brackets keep the three alternatives together as
    // one condition.
    EXPECT_EQ(StatusBrowser::ListSql(Filter::NotSent, QStringLiteral("h.TRANSNO"), QStringLiteral("desc")),
              QStringLiteral("select h.* from short_hdr h where (h.STATUS='N' or h.STATUS is null or h.status='') "
                             "order by h.TRANSNO desc"));
    EXPECT_EQ(StatusBrowser::ListSql(Filter::All, QStringLiteral("H.DECNO"), QStringLiteral("asc")),
              QStringLiteral("select h.* from short_hdr h order by H.DECNO asc"));
    EXPECT_EQ(StatusBrowser::FilterCondition(Filter::Manual), QStringLiteral("(h.STATUS='A' and h.USEMANUAL=-1)"));
    // The window reads only the columns it shows, of the same rows in the same order.
    EXPECT_EQ(StatusBrowser::ListSql(Filter::Outbox, QStringLiteral("h.TRANSNO"), QStringLiteral("desc"),
                                     {QStringLiteral("TRANSNO"), QStringLiteral("STATUS")}),
              QStringLiteral("select h.TRANSNO, h.STATUS from short_hdr h where ")
                  + StatusBrowser::FilterCondition(Filter::Outbox) + QStringLiteral(" order by h.TRANSNO desc"));
}

// A second click on the same heading turns the direction round; a click on another heading keeps
// the current direction, except that h.TRANSNO starts descending; an empty expression leaves the
// order as it was. So {H.DECNO, asc} with h.CMCODE clicked gives {h.CMCODE, asc}, but with
// h.TRANSNO clicked it gives {h.TRANSNO, desc}.
TEST(StatusBrowserRules, HeadingClicks)
{
    const struct {
        Order from;
        const char* clicked;
        Order to;
    } cases[] = {
        {{"h.TRANSNO", "desc"}, "h.TRANSNO", {"h.TRANSNO", "asc"}},
        {{"h.TRANSNO", "asc"}, "h.TRANSNO", {"h.TRANSNO", "desc"}},
        {{"H.DECNO", "asc"}, "h.TRANSNO", {"h.TRANSNO", "desc"}},
        {{"H.DECNO", "asc"}, "h.CMCODE", {"h.CMCODE", "asc"}},
        {{"H.DECNO", "desc"}, "h.CMCODE", {"h.CMCODE", "desc"}},
        {{"H.DECNO", "asc"}, "", {"H.DECNO", "asc"}},
    };
    for (const auto& c : cases) {
        const Order o = StatusBrowser::HeadClick(c.from, QLatin1String(c.clicked));
        EXPECT_EQ(o.expression, c.to.expression) << c.clicked;
        EXPECT_EQ(o.direction, c.to.direction) << c.clicked;
    }
    EXPECT_EQ(StatusBrowser::StatusText(QStringLiteral("A")), QStringLiteral("FINISHED"));
    EXPECT_EQ(StatusBrowser::StatusText(QStringLiteral("U")), QStringLiteral("SUB GATE"));
}

// Puts declarations with known states beside the two of ResponseDb, so that each option of the
// window has a predictable list. A test checks an option, then reads the list back with listed()
// or makes a row current with select(), which the responses in TData2 follow.
class StatusBrowserWindow : public ResponseDb {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        // kRef1 and kRef2 are in status W; more declarations of every kind.
        const struct {
            const char* ref;
            // A QVariant, so that a row can hold null as well as the empty text; the two are
            // different values in the database and both count as not sent.
            QVariant status;
            QVariant manual;
        } rows[] = {
            {"ABCD000000003", "N", 0}, {"ABCD000000004", QVariant(), 0}, {"ABCD000000005", "", 0},
            {"ABCD000000006", "A", 0}, {"ABCD000000007", "A", -1},       {"ABCD000000008", "A", QVariant()},
            {"ABCD000000009", "X", 0}, {"ABCD000000010", "D", 0},
        };
        for (const auto& r : rows)
            Insert(own(), "short_hdr", {{"TRANSNO", r.ref}, {"STATUS", r.status}, {"USEMANUAL", r.manual}});
        // The references begin with ABCD, so the profile of record 1 is made the same. With the
        // VAN stored below, the Outbox action accepts it; OutboxAction later changes the VAN alone
        // to have it refused.
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD' where REC_NO=1"));
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        window.Form_Load();
    }
    // Gives the last two digits in the order shown, ABCD000000005 as 05. It goes by rowCount(), so
    // it covers the rows shown so far.
    QStringList listed()
    {
        QStringList refs;
        for (int r = 0; r < window.TData1->rowCount(); ++r)
            refs << window.TData1->Field(r, QStringLiteral("TRANSNO")).toString().right(2);
        return refs;
    }
    // Makes the row of a reference current. A reference that is not listed changes nothing and
    // raises no failure, so the option that lists it has to be checked first.
    void select(const QString& ref)
    {
        for (int r = 0; r < window.TData1->rowCount(); ++r)
            if (window.TData1->Field(r, QStringLiteral("TRANSNO")).toString() == ref)
                window.TDBGrid1->setCurrentIndex(window.TData1->index(r, 0));
    }
    // Built with the fixture object, before SetUp runs, and destroyed after TearDown; hence the
    // separate call of Form_Load once the data is in place.
    frmBrCont window;
};

TEST_F(StatusBrowserWindow, FiltersAndOrder)
{
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_EQ(listed(), (QStringList{"05", "04", "03"}));
    // Declaration 08 has status A and a null USEMANUAL: it is neither under Option4, which lists
    // 06 with 0, nor under Option7, which lists 07 with -1. It shows up under Option5, which lists
    // all ten.
    const struct {
        QRadioButton* option;
        QStringList refs;
    } cases[] = {
        {window.Option2, {"02", "01"}},
        {window.Option4, {"06"}},
        {window.Option7, {"07"}},
        {window.Option6, {}},
        {window.Option5, {"10", "09", "08", "07", "06", "05", "04", "03", "02", "01"}},
    };
    for (const auto& c : cases) {
        // setChecked emits toggled but not clicked, so the new list depends on the window reacting
        // to the change of state.
        c.option->setChecked(true);
        EXPECT_EQ(listed(), c.refs) << c.option->objectName().toStdString();
    }
    // The loop has to end with Option5 for this: all ten declarations are listed, so turning desc
    // to asc brings 01 to the top.
    window.TDBGrid1_HeadClick(0);  // REF.NO. again: ascending
    EXPECT_EQ(listed().first(), QStringLiteral("01"));
    window.TDBGrid1_HeadClick(9);  // USER NAME: nothing
    EXPECT_EQ(window.Order().direction, QStringLiteral("asc"));
    EXPECT_EQ(window.TData1->data(window.TData1->index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("รอรับผล"));
}

TEST_F(StatusBrowserWindow, ResponsesFollowTheCurrentDeclarationNewestFirst)
{
    Insert(
        own(), "response",
        {{"REFNO", kRef1}, {"ITEM", 1}, {"MESSAGE", "old"}, {"SENDDATE", QDate(2024, 1, 1)}, {"SENDTIME", "08:00:00"}});
    Insert(
        own(), "response",
        {{"REFNO", kRef1}, {"ITEM", 2}, {"MESSAGE", "new"}, {"SENDDATE", QDate(2024, 1, 2)}, {"SENDTIME", "08:00:00"}});
    // kRef1 is in status W and so not in the list shown after loading; select() would not find it
    // there.
    window.Option2->setChecked(true);
    select(kRef1);
    ASSERT_EQ(window.TData2->rowCount(), 2);
    EXPECT_EQ(window.TData2->data(window.TData2->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("new"));
    EXPECT_EQ(window.TData2->data(window.TData2->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("02/01/24"));
    select(kRef2);
    EXPECT_EQ(window.TData2->rowCount(), 0);
    window.Option6->setChecked(true);  // empty list: empty responses
    EXPECT_EQ(window.TData2->rowCount(), 0);
}

// Customs' answers under the heading of customs' stamp, each time as customs gave it: a stamp that
// names its minute alone shows that minute, one with its second shows the second, and a row no answer
// names shows its time as stored.
TEST_F(StatusBrowserWindow, CustomsStampShowsAsGiven)
{
    const struct {
        int item;
        const char* stored;
        const char* stamp;  // nullptr: no answer names the row
        const char* shown;
    } cases[] = {
        {1, "23:31:00", "2026-12-12T23:31", "23:31"},
        {2, "23:30:15", "2026-12-12T23:30:15", "23:30:15"},
        {3, "23:29:00", nullptr, "23:29:00"},
    };
    for (const auto& c : cases) {
        // MESSAGE is the item number, which lets the check below recognise a row wherever the
        // order by date and time puts it.
        Insert(own(), "response",
               {{"REFNO", kRef1},
                {"ITEM", c.item},
                {"MSGTYPE", "SDCA"},
                {"MESSAGE", QString::number(c.item)},
                {"SENDDATE", QDate(2026, 12, 12)},
                {"SENDTIME", c.stored}});
        if (c.stamp)
            Insert(own(), "SENT_ANSWER",
                   {{"TRANSNO", kRef1},
                    {"ANSWERNO", c.item},
                    {"MSGTYPE", "SDCA"},
                    {"STAMP", c.stamp},
                    {"ITEM", c.item},
                    {"BOUND", 0},
                    {"USERWORD", 0},
                    {"TOLD", 1}});
    }
    window.Option2->setChecked(true);
    select(kRef1);
    EXPECT_EQ(window.TData2->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral(u"วันที่กรมศุลฯ ลงผล"));
    EXPECT_EQ(window.TData2->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral(u"เวลาที่กรมศุลฯ ลงผล"));
    // The count must stay three: a query that asked for a matching answer would drop item 3.
    ASSERT_EQ(window.TData2->rowCount(), int(std::size(cases)));
    for (int r = 0; r < window.TData2->rowCount(); ++r) {
        const QString message = window.TData2->data(window.TData2->index(r, 2), Qt::DisplayRole).toString();
        for (const auto& c : cases) {
            if (message == QString::number(c.item)) {
                EXPECT_EQ(window.TData2->data(window.TData2->index(r, 1), Qt::DisplayRole).toString(),
                          QLatin1String(c.shown))
                    << "row " << c.item;
            }
        }
    }
    // ANSWERSTAMP is in the model because the shown time depends on it, but its column is hidden.
    // Comparing two booleans fails both when it appears in the grid and when another column
    // vanishes from it.
    for (int column = 0; column < window.TData2->columnCount(); ++column)
        EXPECT_EQ(window.TDBGrid2->isColumnHidden(column),
                  window.TData2->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                      == QStringLiteral("ANSWERSTAMP"));
}

// A declaration sent again shows no receive date while its last document waits for its answer:
// the date its row holds is that of the answer to the document before. One whose last document was
// answered, and one sent before documents were kept, show their row's date; the order by the
// receive date follows what is shown.
TEST_F(StatusBrowserWindow, TheReceiveDateIsThatOfTheAnswerToTheLastDocument)
{
    const QDate firstAnswer(2024, 1, 15), secondAnswer(2024, 1, 20), unkept(2024, 1, 10);
    own().Execute(QStringLiteral("update short_hdr set RCVDATE=?, RCVTIME='10:00:00' where TRANSNO=?"),
                  {firstAnswer, kRef1});
    own().Execute(QStringLiteral("update short_hdr set RCVDATE=?, RCVTIME='11:00:00' where TRANSNO=?"),
                  {secondAnswer, kRef2});
    own().Execute(QStringLiteral("update short_hdr set RCVDATE=?, RCVTIME='09:00:00' where TRANSNO='ABCD000000006'"),
                  {unkept});
    // Records one sent document of a declaration. SEQ numbers the documents in the order of
    // sending, and a null ANSWER means that this one still waits.
    const auto keep = [&](const QString& ref, int seq, const QVariant& answer) {
        Insert(own(), "SENT_DOC",
               {{"TRANSNO", ref}, {"SEQ", seq}, {"FILENAME", QStringLiteral("d%1.xml").arg(seq)}, {"ANSWER", answer}});
    };
    keep(kRef1, 1, QStringLiteral("SDCR"));  // answered, then sent again: waits for its second answer
    keep(kRef1, 2, QVariant());
    keep(kRef2, 1, QStringLiteral("SDCR"));  // sent twice, both answered
    keep(kRef2, 2, QStringLiteral("SDCA"));
    window.Option5->setChecked(true);
    const auto shown = [&](const QString& ref, int column) {
        for (int r = 0; r < window.TData1->rowCount(); ++r)
            if (window.TData1->Field(r, QStringLiteral("TRANSNO")).toString() == ref)
                return window.TData1->data(window.TData1->index(r, column), Qt::DisplayRole).toString();
        // Blank is the right answer for kRef1, so a declaration that is not listed needs a text of
        // its own, or it would pass for one without a date.
        return QStringLiteral("(not listed)");
    };
    const struct {
        QString ref;
        QString date, time;
    } cases[] = {
        {kRef1, QString(), QString()},
        {kRef2, QStringLiteral("20/01/24"), QStringLiteral("11:00:00")},
        {QStringLiteral("ABCD000000006"), QStringLiteral("10/01/24"), QStringLiteral("09:00:00")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.ref, 7), c.date) << c.ref.toStdString();
        EXPECT_EQ(shown(c.ref, 8), c.time) << c.ref.toStdString();
    }
    // Ordered by the receive date, descending: the waiting declaration is among those without one.
    window.TDBGrid1_HeadClick(7);
    ASSERT_GE(window.TData1->rowCount(), 2);
    // Another heading keeps the direction, here desc, so 20 January comes before 10 January. If
    // the stored dates decided, kRef1 with 15 January would stand between them.
    EXPECT_EQ(window.TData1->Field(0, QStringLiteral("TRANSNO")).toString(), kRef2);
    EXPECT_EQ(window.TData1->Field(1, QStringLiteral("TRANSNO")).toString(), QStringLiteral("ABCD000000006"));
}

// Walks through the refusals in the order the action checks them: no row, no lines, cancelled,
// wrong profile. Each step removes the cause of the message before, until the caution about a
// waiting declaration is reached.
TEST_F(StatusBrowserWindow, OutboxAction)
{
    window.Option6->setChecked(true);
    window.SSCommand6_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่มีข้อมูลจะส่งไป OUTBOX"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Exclamation);

    window.Option5->setChecked(true);
    select(QStringLiteral("ABCD000000009"));  // cancelled, without lines
    window.SSCommand6_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("คุณยังไม่ได้ใส่ลำดับรายการในใบขนฯ กรุณาใส่ข้อมูลด้วยค่ะ"));
    Insert(own(), "short_det", {{"TRANSNO", "ABCD000000009"}, {"DECLINE", 1}});
    window.SSCommand6_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ยกเลิกแล้วจะส่ง Paperless อีกไม่ได้"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Critical);

    select(kRef1);
    testing_support::SetStoredVan(QStringLiteral("VORNA/NETBAY"));
    window.SSCommand6_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("Profile:ABCD ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Information);
    EXPECT_EQ(status(kRef1), QStringLiteral("W"));

    // Waiting for customs (W): the user is cautioned that a second document may reach customs, No
    // by default; only Yes moves it.
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    // No comes first because Yes moves the declaration to O, after which it would no longer be
    // waiting and the caution would not come.
    for (const int answer : {mb::No, mb::Yes}) {
        prompter->clear();
        prompter->answer(answer);
        window.SSCommand6_Click();
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->lastText(), StatusBrowser::WaitingCaution(kRef1, QStringLiteral("W")));
        EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(u"กรมศุลฯ อาจได้รับใบขนนี้สองครั้ง")));
        EXPECT_EQ(prompter->prompts.last().buttons(), mb::YesNo);
        EXPECT_EQ(platform::DefaultAnswerOf(prompter->prompts.last().style), mb::No);
        EXPECT_EQ(status(kRef1), answer == mb::Yes ? QStringLiteral("O") : QStringLiteral("W"));
    }
    EXPECT_TRUE(StatusBrowser::WaitingCaution(kRef1, QStringLiteral("E")).isEmpty()) << "only while it waits";
    // The list shows the new status until it is queried again.
    const int row = window.TDBGrid1->currentIndex().row();
    EXPECT_EQ(window.TData1->data(window.TData1->index(row, 4), Qt::DisplayRole).toString(), QStringLiteral("Outbox"));
}

// A long list shows its declarations a step at a time, newest first: scrolled to the end of what it
// shows, it shows the next step, until every declaration is shown in the query's order.
TEST_F(StatusBrowserWindow, TheListShowsMoreAsItIsScrolledDown)
{
    {
        platform::Transaction t(own());
        // The numbers 1 to 10 are taken by the rows of the fixtures, so 11 to 1210 adds 1200 and
        // makes 1210 in all.
        for (int i = 11; i <= 1210; ++i)
            Insert(own(), "short_hdr",
                   {{"TRANSNO", QStringLiteral("ABCD%1").arg(i, 9, 10, QLatin1Char('0'))}, {"STATUS", "A"}});
        t.Commit();
    }
    window.resize(1000, 700);
    // The scroll bar gets its range from the layout of a visible window, so show() and the event
    // processing come before it is used.
    window.show();
    window.Option5->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.TData1->storedRowCount(), 1210);
    EXPECT_EQ(window.TData1->rowCount(), 500);
    EXPECT_TRUE(window.TData1->canFetchMore({}));
    QScrollBar* bar = window.TDBGrid1->verticalScrollBar();
    // Rows shown after each scroll to the end: 500 + 500 = 1000, then the remaining 210 make 1210,
    // and a third scroll adds none.
    const int shown[] = {1000, 1210, 1210};
    for (int expected : shown) {
        QCoreApplication::processEvents();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        EXPECT_EQ(window.TData1->rowCount(), expected);
    }
    EXPECT_FALSE(window.TData1->canFetchMore({}));
    for (int r = 0; r < window.TData1->rowCount(); ++r)
        ASSERT_EQ(window.TData1->Field(r, QStringLiteral("TRANSNO")).toString(),
                  QStringLiteral("ABCD%1").arg(1210 - r, 9, 10, QLatin1Char('0')))
            << r;
    // A new query shows its first step again.
    window.Option4->setChecked(true);
    EXPECT_EQ(window.TData1->rowCount(), 500);
    // These are the 1200 new rows and ABCD000000006. The new ones name no USEMANUAL and take the
    // column's default, unlike 08, whose explicit null keeps it out.
    EXPECT_EQ(window.TData1->storedRowCount(), 1201);
}

// A heading click sorts the list anew and keeps the view where it was, also beyond the rows the
// new query shows at first.
TEST_F(StatusBrowserWindow, AHeadingClickKeepsTheViewBeyondTheFirstStep)
{
    {
        platform::Transaction t(own());
        for (int i = 11; i <= 1210; ++i)
            Insert(own(), "short_hdr",
                   {{"TRANSNO", QStringLiteral("ABCD%1").arg(i, 9, 10, QLatin1Char('0'))},
                    {"DECNO", QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'))},
                    {"STATUS", "A"}});
        t.Commit();
    }
    window.resize(1000, 700);
    window.show();
    window.Option5->setChecked(true);
    QCoreApplication::processEvents();
    QScrollBar* bar = window.TDBGrid1->verticalScrollBar();
    // Scrolled down to where the first step of rows ends and beyond.
    for (int wanted : {200, 700, 1100}) {
        SCOPED_TRACE(wanted);
        // Fetches until 100 rows lie below the wanted one, so that it can stand at the top: 200 is
        // served by the first 500 rows, 700 needs 1000 and 1100 needs all 1210.
        while (window.TData1->rowCount() < wanted + 100 && window.TData1->canFetchMore({})) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        // The bar counts rows in one mode and pixels in the other, so the row number is converted
        // with the height of row 0.
        const bool perItem = window.TDBGrid1->verticalScrollMode() == QAbstractItemView::ScrollPerItem;
        bar->setValue(perItem ? wanted : wanted * window.TDBGrid1->rowHeight(0));
        QCoreApplication::processEvents();
        const int before = bar->value();
        const int top = window.TDBGrid1->rowAt(0);
        ASSERT_GT(before, 0);
        // The direction is desc when the first click comes and turns round with each further one,
        // so the three rounds cover both directions.
        window.TDBGrid1_HeadClick(1);  // DECNO: a new query, its first step shown
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->value(), before);
        EXPECT_EQ(window.TDBGrid1->rowAt(0), top);
        EXPECT_GT(window.TData1->rowCount(), top);
        bar->setValue(0);
        QCoreApplication::processEvents();
    }
}

}  // namespace

// The click runs a modal dialog, which would wait for a user. The hook takes its place, looks at
// the dialog while it exists and returns Rejected, as if it had been closed.
TEST_F(StatusBrowserWindow, PrintShowsTheFormOfTheCurrentRowModally)
{
    shell::WireWindows();
    QString shownFor;
    QString host;
    const ui::ModalHook previous = ui::SetModalHook([&](QDialog& d) {
        host = d.objectName();
        if (frmPrnDoc3* form = frmPrnDoc3::Loaded())
            shownFor = form->mTransno;
        return int(QDialog::Rejected);
    });
    Insert(own(), "short_det", {{"TRANSNO", "ABCD000000006"}, {"DECLINE", 1}});
    window.Option5->setChecked(true);
    select(QStringLiteral("ABCD000000006"));
    window.SSCommand9_Click();
    // The hook holds references to locals of this test, so it is taken out before they go; the
    // checks come afterwards.
    ui::SetModalHook(previous);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(host, QStringLiteral("frmPrnDoc3Host"));
    EXPECT_EQ(shownFor, QStringLiteral("ABCD000000006"));
    // deleteLater() posts an event that waits for an event loop, and none runs here; sending it by
    // hand lets the form be destroyed before Loaded() is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPrnDoc3::Loaded(), nullptr) << "the browser lets go of the window when it closes";
}
