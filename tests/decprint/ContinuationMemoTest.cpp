// The continuation memo: invoice list and its folding, the short-lines list, the unit totals,
// where the memo starts and how it breaks into rows and pages.
#include "ItemsFixture.h"

#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/front/FrontPage.h"

#include <gtest/gtest.h>

using namespace decprint;
using namespace items_test;
using testing_support::Insert;

namespace {

const QString R = QStringLiteral("E200");

// Builds the continuation memo for declaration E200 and checks its rows, their pages and places
// and the page count. CreatePrnMemo works on the shared state w, so a test can change an option or
// the data and call it again.
class MemoTest : public ItemsEnv {
protected:
    void SetUp() override
    {
        ItemsEnv::SetUp();
        // Runs of invoices fold with these two values: the dates switched off and mGetInvoice at
        // 2. They are set for each test because some tests change this state.
        core::state().mPrintInvDate = QStringLiteral("N");
        core::state().mGetInvoice = 2;
    }
    void declaration(int items, const QStringList& invoices)
    {
        addDeclaration(R, items);
        // Clears the invoice rows of the reference, so that the list holds exactly the invoices
        // given, numbered from item 1, or none at all.
        exportDb().Execute(QStringLiteral("delete from inv_det where refno=?"), {R});
        int item = 0;
        for (const QString& inv : invoices)
            Insert(exportDb(), "inv_det",
                   {{"refno", R},
                    {"decl", 1},
                    {"item", ++item},
                    {"invno", inv},
                    {"invdate", QStringLiteral("2024-03-01")}});
        // Comes after the inserts, so that what is loaded belongs to the new invoices.
        load(R);
        w.front.mInvListTop = 3.8;  // room for one line of the list on page 1
    }
    // Page 0 means the rows of all pages, in the order in which they were built.
    QStringList rowTexts(int page = 0) const
    {
        QStringList out;
        for (const MemoRow& m : w.memo.memoRows)
            if (page == 0 || m.page_no == page)
                out << m.txt;
        return out;
    }
};

}  // namespace

TEST_F(MemoTest, GetNumAndCheckNo)
{
    // A pair is tens and units. A leading letter counts on from 10 by its character code: A9 is
    // 109, B0 is 110, and a lower-case a1 is 42 x 10 + 1 = 421. The second character must be a
    // digit; such a failure, a single character or a sign gives -9.
    struct Case {
        QString text;
        int value;
    } cases[] = {{QStringLiteral("08"), 8},   {QStringLiteral("09"), 9},  {QStringLiteral("A9"), 109},
                 {QStringLiteral("B0"), 110}, {QStringLiteral("99"), 99}, {QStringLiteral("A0"), 100},
                 {QStringLiteral("a1"), 421}, {QStringLiteral("5"), -9},  {QStringLiteral("1A"), -9},
                 {QStringLiteral("-1"), -9},  {QStringLiteral("#1"), -9}};
    for (const Case& c : cases)
        EXPECT_EQ(GetNum(c.text), c.value) << qPrintable(c.text);
    // The last two characters of the next number must be one more than the earlier ending: 10
    // follows 09, and A0 (100) follows 99. An ending that gives -9 continues nothing.
    EXPECT_TRUE(CheckNo(w, QStringLiteral("09"), QStringLiteral("INV10")));
    EXPECT_TRUE(CheckNo(w, QStringLiteral("99"), QStringLiteral("INVA0")));
    EXPECT_FALSE(CheckNo(w, QStringLiteral("5"), QStringLiteral("6")));
    EXPECT_TRUE(CheckNo(w, QStringLiteral("12"), QStringLiteral("13")));
    EXPECT_FALSE(CheckNo(w, QStringLiteral("01"), QStringLiteral("INV1A")));
}

TEST_F(MemoTest, InvoiceRunsFoldUnderTheirSwitches)
{
    // A run prints its first number in full and just the last two characters of its end, so INV01
    // to INV03 become INV01 THRU 03. INV05 stands apart because 04 is absent, and INV1A because
    // its ending is no number. inv02 still continues INV01 in spite of its case. With dates on,
    // nothing folds and each number carries its own date.
    struct Case {
        QString printDate;
        int getInvoice;
        QStringList invoices;
        QString list;
    } cases[] = {
        {QStringLiteral("N"),
         2,
         {QStringLiteral("INV01"), QStringLiteral("INV02"), QStringLiteral("INV03"), QStringLiteral("INV05")},
         QStringLiteral("Inv. no. : INV01 THRU 03,INV05")},
        {QStringLiteral("N"),
         2,
         {QStringLiteral("INV09"), QStringLiteral("INV10"), QStringLiteral("INV1A")},
         QStringLiteral("Inv. no. : INV09 THRU 10,INV1A")},
        {QStringLiteral("N"),
         2,
         {QStringLiteral("INV01"), QStringLiteral("inv02")},
         QStringLiteral("Inv. no. : INV01 THRU 02")},
        {QStringLiteral("N"),
         0,
         {QStringLiteral("INV01"), QStringLiteral("INV02")},
         QStringLiteral("Inv. no. : INV01,INV02")},
        {QStringLiteral("Y"),
         2,
         {QStringLiteral("INV01"), QStringLiteral("INV02")},
         QStringLiteral("Inv. no. : INV01  01/03/24,INV02  01/03/24")},
        {QStringLiteral("N"), 2, {}, QStringLiteral("Inv. no. : ")},
    };
    for (const Case& c : cases) {
        // Every round adds E200 again, so the header and item rows of the round before go first.
        // The invoice rows are cleared in declaration.
        exportDb().Execute(QStringLiteral("delete from hdec"));
        exportDb().Execute(QStringLiteral("delete from inv_hdr"));
        exportDb().Execute(QStringLiteral("delete from ddec"));
        core::state().mPrintInvDate = c.printDate;
        core::state().mGetInvoice = qint16(c.getInvoice);
        declaration(1, c.invoices);
        CreatePrnMemo(w);
        EXPECT_EQ(w.memo.mInvList, c.list);
        // Two invoices already count as several, even when they fold into a single run.
        EXPECT_EQ(w.memo.bMultiInvoice, c.invoices.size() > 1);
    }
}

TEST_F(MemoTest, SelfCertificationRemarksFollowEveryInvoiceAndComeBeforeTheRunsEnd)
{
    declaration(1, {QStringLiteral("INV01"), QStringLiteral("INV02"), QStringLiteral("INV03")});
    Insert(exportDb(), "ponumber",
           {{"refno", R}, {"invno", QStringLiteral("INV02")}, {"self_cert_rem", QStringLiteral("SC2")}});
    CreatePrnMemo(w);
    // INV02 lies inside the run and its number is not printed, but its remark is, ahead of the
    // run's end.
    EXPECT_EQ(w.memo.mInvList, QStringLiteral("Inv. no. : INV01  SC2 THRU 03"));
}

TEST_F(MemoTest, ShortInvoiceListStaysOnPageOneAndBuildsNoMemo)
{
    declaration(7, {QStringLiteral("INV01")});
    CreatePrnMemo(w);
    EXPECT_FALSE(w.front.bInvListToMemo);
    EXPECT_FALSE(w.memo.bMemoRows);
    EXPECT_TRUE(w.memo.memoRows.isEmpty());
    // Page 1 holds three items and page 2 the other four, so the count comes from the items alone.
    EXPECT_EQ(w.page.TPage, 2);
}

TEST_F(MemoTest, LongInvoiceListGoesBelowTheLastItem)
{
    QStringList invoices;
    // Endings such as 7Y give no number. The 40 numbers, their commas and the 11 characters of the
    // heading make 290 characters, too many for the one line on page 1.
    for (int i = 0; i < 40; ++i)
        invoices << QStringLiteral("X%1Y").arg(i * 7, 4, 10, QLatin1Char('0'));  // no runs
    declaration(7, invoices);
    CreatePrnMemo(w);
    EXPECT_TRUE(w.front.bInvListToMemo);
    EXPECT_TRUE(w.memo.bMemoRows);
    ASSERT_FALSE(w.memo.memoRows.isEmpty());
    // Page 2 holds items 4 to 7; the last block ends at 2.5 + 4.6 + 3 x 4.3 + 0.5 = 20.5.
    EXPECT_EQ(w.memo.memoRows[0].page_no, 2);
    EXPECT_NEAR(w.memo.memoRows[0].PosY, 20.5, 1e-5);
    EXPECT_EQ(w.memo.memoRows[0].PosX, 2.1);
    // Lines fit 20 cm from x 2.1: at 0.2 cm a character, below 89.5 characters.
    for (const MemoRow& m : w.memo.memoRows)
        EXPECT_LT(2.1 + m.txt.size() * 0.2, 20.0 + 1e-9) << qPrintable(m.txt);
    // The rows joined give the list back exactly: breaking it neither drops a comma or blank nor
    // adds anything.
    EXPECT_EQ(rowTexts().join(QString()), w.memo.mInvList);
    EXPECT_EQ(w.page.TPage, 2);
    EXPECT_TRUE(w.log.issues.isEmpty()) << qPrintable(w.log.issues.value(0).message);
}

TEST_F(MemoTest, WhereTheMemoStarts)
{
    // Page 1 takes three items and page 2 five. With 3 or 8 items the last page is full, so the
    // memo opens a new one at 6.5. With 7, four blocks on page 2 leave room from 20.5. With 9, one
    // block on page 3 ends at 2.5 + 4.6 + 0.5 = 7.6.
    struct Case {
        int items;
        int page;
        double y;
    } cases[] = {{8, 3, 6.5}, {3, 2, 6.5}, {7, 2, 20.5}, {9, 3, 7.6}};
    for (const Case& c : cases) {
        exportDb().Execute(QStringLiteral("delete from hdec"));
        exportDb().Execute(QStringLiteral("delete from inv_hdr"));
        exportDb().Execute(QStringLiteral("delete from ddec"));
        QStringList invoices;
        for (int i = 0; i < 12; ++i)
            invoices << QStringLiteral("X%1Y").arg(i * 7, 4, 10, QLatin1Char('0'));
        declaration(c.items, invoices);
        CreatePrnMemo(w);
        ASSERT_FALSE(w.memo.memoRows.isEmpty()) << c.items;
        EXPECT_EQ(w.memo.memoRows[0].page_no, c.page) << c.items;
        EXPECT_NEAR(w.memo.memoRows[0].PosY, c.y, 1e-5) << c.items;
    }
}

TEST_F(MemoTest, MemoBreaksIntoPagesAndCountsNoEmptyPage)
{
    // 8 items: the memo starts on page 3 at 6.5 and takes 30 rows there (6.5 ... 23.9), clear of
    // the status and total lines at 24.8.
    QStringList invoices;
    for (int i = 0; i < 31 * 17; ++i)  // 17 numbers of 5 characters and a comma fill one row
        invoices << QStringLiteral("X%1Y").arg(i * 7, 3, 10, QLatin1Char('0'));
    declaration(8, invoices);
    CreatePrnMemo(w);
    // Indexed by page number, so it has room for pages up to 9; index 0 stays unused.
    QVector<int> perPage(10, 0);
    for (const MemoRow& m : w.memo.memoRows)
        ++perPage[m.page_no];
    EXPECT_EQ(perPage[3], 30);
    // The page of the last row must be the page count, so no page is counted after the rows run
    // out.
    const int last = w.memo.memoRows.back().page_no;
    EXPECT_EQ(w.page.TPage, last);
    EXPECT_GT(perPage[last], 0);
    // Calling the builder again replaces the rows.
    const int rows = w.memo.memoRows.size();
    CreatePrnMemo(w);
    EXPECT_EQ(w.memo.memoRows.size(), rows);
}

TEST_F(MemoTest, ShortLinesGoToTheMemoWithTheirHeading)
{
    declaration(8, {QStringLiteral("INV01")});
    Insert(own(), "short_hdr",
           {{"TRANSNO", QStringLiteral("T1")},
            {"DECNO", QStringLiteral("A0011670100001")},
            {"STATUS", QStringLiteral("A")}});
    Insert(own(), "short_det", {{"TRANSNO", QStringLiteral("T1")}, {"DECLINE", 5}});
    Insert(own(), "short_det", {{"TRANSNO", QStringLiteral("T1")}, {"DECLINE", 2}});
    CreatePrnMemo(w);
    EXPECT_EQ(w.memo.mShortList, QStringLiteral("รายการที่ 2,5"));
    // The list is built even with the option off; the option decides whether it goes to the memo.
    EXPECT_FALSE(w.memo.bShortToMemo);
    w.opt.optPrnShort = true;
    CreatePrnMemo(w);
    EXPECT_TRUE(w.memo.bShortToMemo);
    // The short-lines list begins with an empty row, even with no invoice list above it.
    EXPECT_EQ(rowTexts(), (QStringList{QString(), QStringLiteral("รายการ Short : รายการที่ 2,5")}));
}

TEST_F(MemoTest, ThreeUnitsGiveATotalsLine)
{
    declaration(3, {QStringLiteral("INV01")});
    setItem(R, 1, {{"qty", 1200}, {"qty_u", QStringLiteral("PCS")}});
    setItem(R, 2, {{"qty", 35.5}, {"qty_u", QStringLiteral("KGM")}});
    setItem(R, 3, {{"qty", 2}, {"qty_u", QStringLiteral("SET")}});
    CreatePrnMemo(w);
    // The units come in alphabetical order, not in item order, with three decimals and commas at
    // the thousands.
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("Total QTY. : 35.500 KGM , 1,200.000 PCS , 2.000 SET")});
    // Two units: nothing.
    setItem(R, 3, {{"qty_u", QStringLiteral("KGM")}});
    CreatePrnMemo(w);
    EXPECT_TRUE(w.memo.memoRows.isEmpty());
    EXPECT_FALSE(w.memo.bMemoRows);
}

TEST_F(MemoTest, TheWindowsDocumentIsLeftAlone)
{
    declaration(7, {QStringLiteral("INV01"), QStringLiteral("INV02")});
    w.road.mPrinter = true;
    vp->startDoc();
    vp->text(QStringLiteral("PAGE 1"));
    CreatePrnMemo(w);
    vp->endDoc();
    EXPECT_EQ(vp->pageCount(), 1);
    // The one operation is the text PAGE 1 drawn above. Measuring and breaking the memo must add
    // neither text nor pages to a document that is being drawn.
    EXPECT_EQ(vp->document().pages[0].ops.size(), 1);
}

TEST_F(MemoTest, OnePageDeclarationPutsTheMemoBelowItsLastItemOnPageOne)
{
    QStringList invoices;
    for (int i = 0; i < 40; ++i)
        invoices << QStringLiteral("X%1Y").arg(i * 7, 4, 10, QLatin1Char('0'));
    declaration(2, invoices);
    w.page.CurPage = 1;
    // Must run before CreatePrnMemo, because it replaces the 3.8 set in declaration with the real
    // top of the box, which decides whether the list fits.
    DoDocument(w);  // the front page leaves the top of its invoice box
    CreatePrnMemo(w);
    ASSERT_TRUE(w.front.bInvListToMemo);
    ASSERT_FALSE(w.memo.memoRows.isEmpty());
    // Item 2 stands in slot 1 of page 1: its block ends at 10.7 + 4.6 + 4.3 + 0.5.
    EXPECT_EQ(w.memo.memoRows[0].page_no, 1);
    EXPECT_NEAR(w.memo.memoRows[0].PosY, 20.1, 1e-5);
    EXPECT_EQ(w.page.TPage, 1);
    // Page 1 composed again prints the rows.
    w.page.CurPage = 1;
    // The rows did not exist when page 1 was first composed, so a second pass is needed to draw
    // them.
    vp->startDoc();
    DoDocument(w);
    vp->endDoc();
    EXPECT_TRUE(testing_support::HasTextAt(vp->document(), 1, w.memo.memoRows[0].txt, 2.1, 20.1));
    EXPECT_TRUE(w.log.issues.isEmpty()) << qPrintable(w.log.issues.value(0).message);
}

TEST_F(MemoTest, APhraseWiderThanTheLineStandsAlone)
{
    // 121 characters without a blank or comma. The phrase is cut after 101, and the other 20 go on
    // in the next one with the comma.
    const QString wide = QStringLiteral("W") + QString(120, QLatin1Char('9'));
    declaration(8, {QStringLiteral("A1"), wide, QStringLiteral("B2")});
    w.front.mInvListTop = 4.6;  // nothing fits the box on page 1
    CreatePrnMemo(w);
    ASSERT_TRUE(w.front.bInvListToMemo);
    // "W999...": one phrase of 101 characters (no blank or comma in it) on its own row.
    QStringList rows = rowTexts();
    EXPECT_TRUE(rows.contains(wide.left(101))) << qPrintable(rows.join(QLatin1Char('|')));
    EXPECT_EQ(rows.join(QString()), w.memo.mInvList);
}

// The rows of the memo end inside the frame's right rule on every sheet: measured where they are
// drawn (on A4 the values' places stand 0.5 cm left of where the memo's rows are drawn). Three
// invoices on a row of 90 characters: 18 cm from x 2.1.
TEST_F(MemoTest, InvoiceRowsEndInsideTheFrame)
{
    // The heading and the first three numbers with their commas make 11 + 26 + 26 + 27 = 90
    // characters. That would end at 2.1 + 18 = 20.1 cm, just past the rule, so the third number
    // has to go to the next row.
    declaration(8, {QString(25, QLatin1Char('A')), QString(25, QLatin1Char('B')), QString(26, QLatin1Char('C')),
                    QStringLiteral("D0000001")});
    for (const bool a4 : {false, true}) {
        SCOPED_TRACE(a4 ? "A4" : "pre-printed");
        w.opt.bPaperA4 = a4;
        w.front.mInvListTop = 4.6;  // nothing fits the box on page 1
        CreatePrnMemo(w);
        ASSERT_TRUE(w.front.bInvListToMemo);
        // Measured from the row's own PosX and not from a fixed 2.1, so the check follows the
        // place on either paper.
        for (const MemoRow& m : w.memo.memoRows)
            EXPECT_LT(m.PosX + m.txt.size() * 0.2, 20.0 + 1e-9) << qPrintable(m.txt);
        EXPECT_EQ(rowTexts().join(QString()), w.memo.mInvList);
    }
}

// On the customs sheet every invoice of the list on page 1 has its date beside it: the list
// breaks before an invoice that would not end on its line, so that no line starts with a date
// beside the next invoice's number (the box is 8.8 cm wide: 44 characters).
TEST_F(MemoTest, CustomsInvoiceListBreaksBeforeAnInvoiceNeverBetweenItsNumberAndDate)
{
    w.opt.bCustomsLayout = true;
    QStringList invoices;
    // The numbers grow from 12 to 27 characters, so that lines break at different points. Their
    // endings 00, 11, 22 and so on are never one apart, so none of them fold.
    for (int i = 0; i < 6; ++i)
        invoices << QStringLiteral("INV-%1").arg(QString(8 + 3 * i, QLatin1Char('0' + i)));
    declaration(8, invoices);
    CreatePrnMemo(w);
    // On this layout the line breaks are part of mInvList itself, so the text is checked line by
    // line without looking at memo rows.
    const QStringList lines = w.memo.mInvList.split(QStringLiteral("\r\n"));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines) {
        EXPECT_LE(line.size() * 0.2, 8.8 + 1e-9) << qPrintable(line);
        EXPECT_TRUE(line.startsWith(QStringLiteral("INV-"))) << qPrintable(line);
    }
    EXPECT_EQ(lines.join(QString()).count(QStringLiteral("INV-")), invoices.size());
}

TEST_F(MemoTest, ThousandsOfInvoicesFillPagesWithoutOverflow)
{
    addDeclaration(R, 8);
    exportDb().Execute(QStringLiteral("delete from inv_det where refno=?"), {R});
    {
        // The 5000 inserts share one transaction, committed before load reads the rows.
        platform::Transaction tx(exportDb());
        for (int i = 0; i < 5000; ++i)
            exportDb().Execute(QStringLiteral("insert into inv_det (refno, decl, item, invno) values (?, 1, ?, ?)"),
                               {R, i + 1, QStringLiteral("N%1X").arg(i, 5, 10, QLatin1Char('0'))});
        tx.Commit();
    }
    load(R);
    w.front.mInvListTop = 3.8;
    CreatePrnMemo(w);
    ASSERT_TRUE(w.memo.bMultiInvoice);
    const int pages = w.memo.memoRows.back().page_no;
    // A number and its comma take 8 characters, so a row holds 11 of them, and 5000 invoices need
    // about 455 rows.
    EXPECT_GT(pages, 15);  // about 450 rows of 32 a page after the item pages
    EXPECT_EQ(w.page.TPage, pages);
    EXPECT_EQ(rowTexts().join(QString()), w.memo.mInvList);
    for (const MemoRow& m : w.memo.memoRows) {
        // Rows are 0.6 cm apart, so 32 of them from 5.5 end at 24.1, inside these bounds.
        EXPECT_GE(m.PosY, 5.5 - 1e-9);
        EXPECT_LE(m.PosY, 24.5 + 1e-9);
    }
    EXPECT_TRUE(w.log.issues.isEmpty());
}

TEST_F(MemoTest, SmokeMemoPageRendersThai)
{
    QStringList invoices;
    for (int i = 0; i < 60; ++i)
        invoices << QStringLiteral("INV-%1/A").arg(i * 3, 4, 10, QLatin1Char('0'));
    declaration(8, invoices);
    Insert(own(), "short_hdr",
           {{"TRANSNO", QStringLiteral("T1")},
            {"DECNO", QStringLiteral("A0011670100001")},
            {"STATUS", QStringLiteral("A")}});
    Insert(own(), "short_det", {{"TRANSNO", QStringLiteral("T1")}, {"DECLINE", 4}});
    w.opt.optPrnShort = true;
    w.opt.bPaperA4 = true;
    // This canvas has no fixed measurer, so rows break by the widths of the real font. It replaces
    // the fixture's canvas in w before CreatePrnMemo, because the rows must be measured on the
    // canvas that draws them.
    platform::PageCanvas real;
    real.setFontName(QStringLiteral("Cordia New"));
    w.vp = &real;
    CreatePrnMemo(w);
    // Page 3 is set by hand below, so the test stops here if the memo ended on another page.
    ASSERT_EQ(w.page.TPage, 3);
    w.page.CurPage = 3;
    // Item 9 lies beyond the 8 items, so page 3 has no item to draw, just the memo.
    w.page.StartItem = 9;
    DoDocument2(w);
    const platform::PageDocument doc = real.takeDocument();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_FALSE(testing_support::PageTextsStarting(doc, QStringLiteral("รายการ Short : ")).isEmpty());
    EXPECT_TRUE(testing_support::SmokePng(doc, 1, QStringLiteral("declaration-memo")));
}
