// The demo's export declarations print their items and continuation pages without a failed
// statement, every block of the item filled; the long one has continuation pages and a memo.
#include "ItemsFixture.h"

#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/items/ItemBlock.h"
#include "schema/DemoData.h"

#include <gtest/gtest.h>

using namespace decprint;
using testing_support::FindPageText;
using testing_support::PageTextsStarting;

namespace {

// Runs the item and continuation-page printing over the generated demo data. Each test calls
// load() to fill the header and page counts in w, then prints onto vp and checks both the texts
// drawn and w.log, where failed statements show up as issues.
class ItemsDemoTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        DemoData::CreateDemoFolder(path(QStringLiteral("demo")));
        testing_support::OpenTestDatabases(path(QStringLiteral("demo")));
        core::state().mPrintInvDate = QStringLiteral("N");
        core::state().mForwardCharge = QStringLiteral("Forwarding");
        vp.setFontName(QStringLiteral("Cordia New"));
        w.vp = &vp;
        // The three connections are borrowed from core::state(), so this must come after
        // OpenTestDatabases has opened them.
        w.db.mConnData = core::state().mConnExport.get();
        w.db.mConnOwnDb = core::state().mConnOwn.get();
        w.db.mConnRef = core::state().mConnRef.get();
        w.opt.bPaperA4 = true;
    }
    void TearDown() override
    {
        // Replacing w drops its raw connection pointers before the databases they point to are
        // closed.
        w = DeclarationPrint();
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    void load(const QString& ref)
    {
        w.data.hdec =
            platform::DbRow::First(w.db.mConnData->Query(QStringLiteral("select * from hdec where refno=?"), {ref}));
        w.data.TRec =
            w.db.mConnData->Query(QStringLiteral("select count(*) from ddec where refno=?"), {ref}).Field(0).toInt();
        // Page 1 takes three items and each later page five, so 12 items need 3 + 5 + 4, three
        // pages.
        w.page.mItemPages = decprint::ItemPageCount(w.data.TRec);
        w.page.TPage = w.page.mItemPages;
        w.front.mInvListTop = 3.8;
    }
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    // Declared after vp, so it is destroyed first and its raw vp pointer never outlives the
    // canvas.
    DeclarationPrint w;
};

}  // namespace

TEST_F(ItemsDemoTest, EveryItemOfTheShortDeclarationsPrintsEveryBlock)
{
    load(QStringLiteral("EX26120002"));
    platform::Recordset items = w.db.mConnData->Query(QStringLiteral("select * from ddec where refno=? order by item"),
                                                      {QStringLiteral("EX26120002")});
    w.page.mItemTop = 11.0;
    w.opt.mPrintPONODET = true;
    vp.startDoc();
    // Slots count from 0 in item order, so each item takes the next block down from mItemTop on
    // the one open page.
    for (int slot = 0; !items.IsEOF(); items.MoveNext(), ++slot)
        DoDDEC(w, platform::DbRow::Current(items), slot);
    const platform::PageDocument doc = vp.takeDocument();
    EXPECT_TRUE(w.log.issues.isEmpty()) << qPrintable(w.log.issues.value(0).message);
    EXPECT_TRUE(w.log.warnings.isEmpty()) << qPrintable(w.log.warnings.list().join(QLatin1Char('\n')));
    EXPECT_FALSE(PageTextsStarting(doc, QStringLiteral("BOI : 1234(2)/2560")).isEmpty());
    // The baht amount is the currency amount times the rate: 120.00 at 33.825 is 4,059.00.
    EXPECT_FALSE(PageTextsStarting(doc, QStringLiteral("Fr.USD 120.00=THB 4,059.00")).isEmpty());
    EXPECT_FALSE(PageTextsStarting(doc, QStringLiteral("PO : PO-2612-77")).isEmpty());
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("CARTONS")));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("KEEP DRY")));
}

TEST_F(ItemsDemoTest, TheLongDeclarationHasContinuationPagesAndAMemo)
{
    const QString ref = QStringLiteral("EX26120012");
    load(ref);
    // Fatal on purpose, since the page count, the memo and the page labels below all rest on
    // twelve items.
    ASSERT_EQ(w.data.TRec, 12);
    EXPECT_EQ(w.page.mItemPages, 3);
    CreatePrnMemo(w);
    EXPECT_EQ(w.memo.mInvList, QStringLiteral("Inv. no. : LF-2612/101,LF-2612/102,LF-2612/103"));
    EXPECT_TRUE(w.memo.bMultiInvoice);
    // Quantities in three units give the totals line (after the rows a page's foot carries there).
    ASSERT_TRUE(w.memo.bMemoRows);
    // One matching row anywhere is enough; its place among the memo rows is not checked.
    bool totals = false;
    for (const auto& row : w.memo.memoRows)
        totals = totals || row.txt.startsWith(QStringLiteral("Total QTY. : "));
    EXPECT_TRUE(totals);
    for (int page = 2; page <= w.page.TPage; ++page) {
        w.page.CurPage = page;
        // First item of the page: 4 on page 2 and 9 on page 3, which therefore carries items 9 to
        // 12.
        w.page.StartItem = (page - 2) * 5 + 4;
        DoDocument2(w);
        const platform::PageDocument doc = vp.takeDocument();
        EXPECT_EQ(doc.pageCount(), 1);
        // The label counts continuation pages only, so page 2 of 3 shows 1/2 and page 3 shows 2/2.
        // Each page is taken as its own document, hence the search on page 1.
        EXPECT_TRUE(FindPageText(doc, QStringLiteral("%1/%2").arg(page - 1).arg(w.page.TPage - 1), 1)) << page;
    }
    EXPECT_TRUE(w.log.issues.isEmpty()) << qPrintable(w.log.issues.value(0).message);
}
