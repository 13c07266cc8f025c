/*
 * Builds small export declarations in the test databases and prints single items or continuation
 * pages from them. A test adds a declaration, changes columns where its case needs it, calls
 * load() to put the header and counts in w, and then prints. All printing goes through the one
 * canvas that w points to, and each print call takes the finished document away, so results do not
 * mix.
 */
#include "ItemsFixture.h"

#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/items/ItemBlock.h"

namespace items_test {

void ItemsEnv::SetUp()
{
    DbEnv::SetUp();
    vp = std::make_shared<platform::PageCanvas>(std::make_shared<platform::FixedTextMeasurer>());
    vp->setFontName(QStringLiteral("Cordia New"));
    // The fresh state comes before the wiring below; assigning it later would wipe the canvas and
    // connection pointers.
    w = decprint::DeclarationPrint();
    w.vp = vp.get();
    w.db.mConnData = &exportDb();
    w.db.mConnOwnDb = &own();
    w.db.mConnRef = &ref();
    w.road.mPrinter = false;
    w.page.mItemTop = 10.7;  // page 1, pre-printed paper
    core::state().mForwardCharge = QStringLiteral("Forwarding");
    core::state().mPrintInvDate = QStringLiteral("Y");
}

void ItemsEnv::TearDown()
{
    // Lets go of the borrowed connections in w before the base class tears the databases down.
    w = decprint::DeclarationPrint();
    DbEnv::TearDown();
}

// Items differ only in their number and descriptions, so expected totals are plain multiples:
// three items give 30 PCE, 76.5 KGM and 6 CT. With items at 0 only the two header rows are
// written.
void ItemsEnv::addDeclaration(const QString& ref, int items)
{
    using testing_support::Insert;
    Insert(exportDb(), "hdec",
           {{"refno", ref},
            {"dec_no", QStringLiteral("A0011670100001")},
            {"cmcode", QStringLiteral("C001")},
            {"GROSSWGT", 1500.5},
            {"date_t", QStringLiteral("2024-03-05")}});
    Insert(exportDb(), "inv_hdr",
           {{"refno", ref},
            {"jobcode", QStringLiteral("J1")},
            {"username", QStringLiteral("ANNA")},
            {"growu", QStringLiteral("KGM")},
            {"eximdate", QStringLiteral("2024-03-05")}});
    for (int i = 1; i <= items; ++i) {
        Insert(exportDb(), "ddec",
               {{"refno", ref},
                {"item", i},
                {"tar_cl", QStringLiteral("0101842900")},
                {"tar_st", QStringLiteral("7")},
                {"tarst_u", QStringLiteral("KGM")},
                {"typecal", QStringLiteral("B")},
                {"invqty", 10},
                {"invqty_u", QStringLiteral("PCE")},
                {"qty", 10},
                {"qty_u", QStringLiteral("PCE")},
                {"Weight", 25.5},
                {"weight_u", QStringLiteral("KGM")},
                {"num_pack", 2},
                {"unit_pack", QStringLiteral("CT")},
                {"fob_vf", 100},
                {"fob_vb", 3500},
                {"curr_code", QStringLiteral("USD")},
                {"free_c", 0},
                {"duty_rp", 0},
                {"duty_srp", 0},
                {"duty_amtp", 0},
                {"mark1", QStringLiteral("A")},
                {"gdes1", QStringLiteral("GOODS %1").arg(i)},
                {"thdes1", QStringLiteral("สินค้า %1").arg(i)}});
        // decl is the column that ties an invoice line to its ddec item; here it equals the line's
        // own item number, and all lines share one invoice.
        Insert(exportDb(), "inv_det",
               {{"refno", ref},
                {"decl", i},
                {"item", i},
                {"invno", QStringLiteral("INV01")},
                {"invdate", QStringLiteral("2024-03-01")},
                {"invcurr", QStringLiteral("USD")},
                {"invexch", 35.1234},
                {"PRIVILEGE", QStringLiteral("000")}});
    }
}

// Column names go into the statement text because placeholders can stand only for values. The
// values are bound by position, so they are appended in statement order: columns, refno, item. An
// item of 0 updates every row of the declaration, and at least one column must be given.
void ItemsEnv::set(const char* table, const QString& ref, int item, Columns columns)
{
    QStringList sets;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        sets << QStringLiteral("%1=?").arg(QLatin1String(name));
        values << value;
    }
    values << ref;
    QString where = QStringLiteral(" where refno=?");
    if (item > 0) {
        where += QLatin1String(qstrcmp(table, "inv_det") == 0 ? " and decl=?" : " and item=?");
        values << item;
    }
    exportDb().Execute(
        QStringLiteral("update %1 set %2").arg(QLatin1String(table), sets.join(QLatin1Char(','))) + where, values);
}

// Must run before printItem, which finds its row by w.data.refno, and again after items are added,
// or the counts stay old.
void ItemsEnv::load(const QString& ref)
{
    w.data.refno = ref;
    w.data.rows->Forget();  // read again for the declaration loaded
    w.data.hdec = platform::DbRow::First(exportDb().Query(QStringLiteral("select * from hdec where refno=?"), {ref}));
    w.data.TRec =
        exportDb().Query(QStringLiteral("select count(item) as n from ddec where refno=?"), {ref}).Field(0).toInt();
    w.page.mItemPages = decprint::ItemPageCount(w.data.TRec);
    w.page.TPage = w.page.mItemPages;
}

platform::PageDocument ItemsEnv::printItem(int item, int slot)
{
    // Top of the item area by sheet and paper, so a test sets CurPage and bPaperA4 first: 11.0 or
    // 10.7 on page 1, 2.7 or 2.5 on later pages.
    w.page.mItemTop = w.page.CurPage == 1 ? (w.opt.bPaperA4 ? 11.0 : 10.7) : (w.opt.bPaperA4 ? 2.7 : 2.5);
    const platform::DbRow row = platform::DbRow::First(
        exportDb().Query(QStringLiteral("select * from ddec where refno=? and item=?"), {w.data.refno, item}));
    w.data.rows->Forget();  // the rows as the case holds them now
    vp->startDoc();
    vp->setTextAlign(0);
    decprint::DoDDEC(w, row, slot);
    vp->endDoc();
    return vp->takeDocument();
}

platform::PageDocument ItemsEnv::printPage(int page)
{
    w.page.CurPage = page;
    // Valid from page 2 on: page 2 starts at item 4 and page 3 at item 9, while page 1 would give
    // -1.
    w.page.StartItem = (page - 2) * 5 + 4;
    w.data.rows->Forget();  // the rows as the case holds them now
    decprint::DoDocument2(w);
    return vp->takeDocument();
}

QString Dump(const platform::PageDocument& doc, int page)
{
    QString out;
    for (const testing_support::PageText& t : testing_support::PageTexts(doc, page))
        out += QStringLiteral("[p%1 %2,%3 %4] %5\n")
                   .arg(t.page)
                   .arg(t.x)
                   .arg(t.y)
                   .arg(t.box ? QStringLiteral("box") : QStringLiteral("txt"), t.text);
    return out;
}

}  // namespace items_test
