// Speed of the export declaration's pages: a declaration of N goods items (N = 200; 20 with
// --smoke) on 40 invoices, composed as the PDF road does it (page 1, the continuation memo, then
// page 1 and every continuation page into one document) with the real Thai font; beside it the
// time of writing the same pages to a PDF file. Usage: wexil_bench_decprint [--smoke] [--items N]
#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/front/FrontPage.h"
#include "platform/Db.h"
#include "platform/PageCanvas.h"
#include "platform/PdfOutput.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One key ties everything together: the rows of all four tables carry it and main selects the
// header by it, so the benchmark holds exactly one declaration.
const QString kRef = QStringLiteral("BENCH0000001");

// Writes the two header rows, then a goods row and an invoice row for each item with the same item
// number. With zero items the loop does not run and only the headers are stored.
void fill(platform::Connection& exp, int items)
{
    // One transaction spans every insert, 402 of them for 200 items, so they are committed
    // together instead of one by one.
    platform::Transaction tx(exp);
    exp.Execute(
        QStringLiteral("insert into hdec (refno, dec_no, cmcode, GROSSWGT, date_t, status_code, dec_date, cscardid,"
                       " cscardname) values (?, 'A2801691299999', 'C001', 12345.5, '2026-12-01', '0409',"
                       " '2026-12-01', 'C-1', 'SOMCHAI')"),
        {kRef});
    exp.Execute(
        QStringLiteral("insert into inv_hdr (refno, jobcode, username, growu, eximdate, fricurr, friexch, inscurr,"
                       " insexch) values (?, 'J1', 'ADMIN', 'KGM', '2026-12-01', 'USD', 33.8, 'EUR', 36.9)"),
        {kRef});
    // Picked by i % 3, so item 1 gets KGM, item 2 SET and item 3 PCE, then round again.
    const QStringList units{QStringLiteral("PCE"), QStringLiteral("KGM"), QStringLiteral("SET")};
    for (int i = 1; i <= items; ++i) {
        // Amounts vary by item: item 1 has quantity 11, 101.0 in foreign currency and 101.0 * 33.8
        // = 3413.8 in baht, at the rate the invoice header carries. Items 7, 14 and so on get BOIF
        // 'Y'.
        exp.Execute(
            QStringLiteral("insert into ddec (refno, item, tar_cl, tar_st, tarst_u, typecal, invqty, invqty_u, qty,"
                           " qty_u, Weight, weight_u, num_pack, unit_pack, fob_vf, fob_vb, curr_code, free_c,"
                           " duty_rp, duty_srp, duty_amtp, mark1, mark2, brand, gdes1, gdes2, thdes1, BOIF, BOI)"
                           " values (?, ?, '0101842900', '1', 'KGM', 'B', ?, ?, ?, ?, 25.5, 'KGM', 10, 'CT', ?,"
                           " ?, 'USD', 0, 0, 0, 0, 'MARKS', 'MADE IN THAILAND', 'BRAND', ?, 'LOT 1',"
                           " 'สินค้าส่งออกทดสอบ', ?, '1234/2560')"),
            {kRef, i, 10 + i, units[i % 3], 10 + i, units[i % 3], 100.0 + i, (100.0 + i) * 33.8,
             QStringLiteral("GOODS OF ITEM %1 FOR THE BENCHMARK").arg(i),
             i % 7 == 0 ? QStringLiteral("Y") : QString()});
        // The integer division spreads the items evenly over the invoice numbers: of 200 items, 1
        // to 5 get INV-001, 6 to 10 INV-002 and the last INV-040. With fewer than 40 items numbers
        // are skipped: of 20, item 2 gets INV-003 and the last INV-039.
        exp.Execute(
            QStringLiteral("insert into inv_det (refno, decl, item, invno, invdate, invcurr, invexch, frif, frib,"
                           " fricurr, insf, insb, inscurr, PRIVILEGE, orictry, remark) values (?, ?, ?, ?,"
                           " '2026-11-30', 'USD', 33.8, 5, 169, 'USD', 1, 36.9, 'EUR', '000', 'TH', 'REMARK')"),
            {kRef, i, i, QStringLiteral("INV-%1").arg(1 + (i - 1) * 40 / items, 3, 10, QLatin1Char('0'))});
    }
    tx.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be measured.
    QGuiApplication app(argc, argv);
    int items = 200;
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--smoke")))
        items = 20;
    // Read after --smoke, so an explicit count wins over it. A missing option gives -1, and index
    // 0 is the program's own name.
    const qsizetype at = args.indexOf(QStringLiteral("--items"));
    if (at > 0 && at + 1 < args.size())
        items = args.at(at + 1).toInt();
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());

    // Holds the databases and the PDF, and is deleted when main returns, after the databases are
    // closed.
    QTemporaryDir dir;
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    core::state().mPrintInvDate = QStringLiteral("N");
    core::state().mGetInvoice = 2;
    platform::Connection& exp = *core::state().mConnExport;
    fill(exp, items);
    // Gives names to 'CT', the package unit that fill() puts on every item.
    core::state().mConnRef->Execute(
        QStringLiteral("insert into rfpkg (G_UNITC, G_UNITN, G_UNITN_S) values ('CT', 'CARTON', 'CARTONS')"));

    platform::PageCanvas vp;  // the real measurer and font
    vp.setFontName(QStringLiteral("Cordia New"));
    decprint::DeclarationPrint w;
    // The print job holds plain pointers to the canvas and the connections, so these must stay
    // alive until the last page is composed.
    w.vp = &vp;
    w.db.mConnData = &exp;
    w.db.mConnOwnDb = core::state().mConnOwn.get();
    w.db.mConnRef = core::state().mConnRef.get();
    w.opt.bPaperA4 = true;
    w.data.hdec = platform::DbRow::First(exp.Query(QStringLiteral("select * from hdec where refno=?"), {kRef}));
    w.data.TRec = items;
    w.page.mItemPages = decprint::ItemPageCount(items);
    w.page.TPage = w.page.mItemPages;
    w.front.mInvListTop = 3.8;

    // Started only now, so that filling the tables and reading the header are not counted.
    QElapsedTimer t;
    t.start();
    // Activation: page 1, the memo, page 1 again.
    w.page.CurPage = 1;
    decprint::DoDocument(w);
    decprint::CreatePrnMemo(w);
    // The PDF road: one document of all pages.
    w.road.mPrinter = true;
    vp.startDoc();
    w.page.CurPage = 1;
    w.page.StartItem = 1;
    decprint::DoDocument(w);
    for (int p = 2; p <= w.page.TPage; ++p) {
        vp.newPage();
        w.page.CurPage = p;
        // Page 1 takes items 1 to 3 and each later page five: page 2 starts at item 4, page 3 at
        // 9, page 41 at 199.
        w.page.StartItem = (p - 2) * 5 + 4;
        decprint::DoDocument2(w);
    }
    vp.endDoc();
    // Read before the document is taken from the canvas. It includes the first pass over page 1
    // and the memo, so the time per page printed below carries them too.
    const double compose = double(t.nsecsElapsed()) / 1e9;
    const platform::PageDocument doc = vp.takeDocument();

    t.restart();
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    platform::PdfOutput::write(doc, pdf);
    const double pdfSeconds = double(t.nsecsElapsed()) / 1e9;

    std::printf("items: %d, pages: %d (memo rows: %lld), failed statements: %lld, warnings: %lld\n", items,
                doc.pageCount(), (long long)w.memo.memoRows.size(), (long long)w.log.issues.size(),
                (long long)w.log.warnings.size());
    for (const auto& i : w.log.issues.mid(0, 3))
        std::printf("  %s: %s\n", qPrintable(i.section), qPrintable(i.message));
    std::printf("composition of all pages: %.3f s (%.2f ms per page)\n", compose,
                compose * 1000 / std::max(1, doc.pageCount()));
    std::printf("rendering the same pages to PDF: %.3f s\n", pdfSeconds);
    testing_support::CloseTestDatabases();
    platform::SetPrompter(nullptr);
    // Any failed statement, or fewer pages than the items need, makes the run fail; warnings do
    // not, and extra pages are accepted.
    return w.log.issues.isEmpty() && doc.pageCount() >= w.page.mItemPages ? 0 : 1;
}
