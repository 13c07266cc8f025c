// Benchmark of the printed documents: the short-shipment form of a declaration of 1, 10, 100 and
// 999 lines and the transaction report of 100, 1,000 and 10,000 sends, loaded, composed and
// written to PDF, beside the floor: the statements they ran, captured and replayed by SQLite
// itself, and the PDF's bytes written (bench/floor). Usage: bench_reports [--smoke] [--lines N,...]
// [--sends N,...]
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "platform/PageCanvas.h"
#include "platform/PdfOutput.h"
#include "reports/ShortShipmentForm.h"
#include "reports/TransactionReport.h"
#include "support/TestDatabases.h"

#include <QGuiApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Times two printed documents from loading to the finished PDF, over a range of data sizes. For
// each size main first adds the rows, then measure runs the whole action under a
// benchfloor::Recording that watches both connections and the output folder. Rows of earlier sizes
// stay in the databases, so each size has keys or a month of its own. Page and row counts leave
// the timed lambdas by reference, and implausible ones go to benchfloor::Problem. Numbers are
// padded to ten digits, so 10 lines give B0000000010.
QString transnoOf(int lines) { return QStringLiteral("B%1").arg(lines, 10, 10, QLatin1Char('0')); }
// Links the two databases: short_hdr.decno and hdec.dec_no carry the same number, such as DB10 for
// 10 lines.
QString decnoOf(int lines) { return QStringLiteral("DB%1").arg(lines); }

// Writes a short declaration to own and its counterpart to exp, where ddec item i stands beside
// short_det line i. The ddec figures are the larger ones, for example 400 against 350 in fob_vb
// and 3 packages against 2.
void FillDeclaration(platform::Connection& own, platform::Connection& exp, int lines)
{
    platform::Transaction a(own), b(exp);
    own.Execute(QStringLiteral("insert into short_hdr (transno, decno, cmcode, status, totnumpack, totunitpack) "
                               "values (?, ?, 'C1', 'A', 999, 'CT')"),
                {transnoOf(lines), decnoOf(lines)});
    exp.Execute(
        QStringLiteral(
            "insert into hdec (refno, dec_no, fob_vb, fob_vf, curr_code, exch_r) values (?, ?, 1, 1, 'USD', 35)"),
        {QStringLiteral("RB%1").arg(lines), decnoOf(lines)});
    for (int i = 1; i <= lines; ++i) {
        own.Execute(
            QStringLiteral("insert into short_det (transno, decline, weight, weightu, decl_qty, decl_qtyu, num_pack, "
                           "unit_pack, fob_vb, fob_vf, invno) values (?, ?, ?, 'KGM', 5, 'PCE', 2, 'CT', 350, 10, ?)"),
            {transnoOf(lines), i, 10 + i % 7, QStringLiteral("INV%1").arg(i % 20)});
        exp.Execute(
            QStringLiteral("insert into ddec (refno, item, weight, qty, num_pack, fob_vb, fob_vf, curr_code, free_c) "
                           "values (?, ?, 20, 6, 3, 400, 12, 'USD', 0)"),
            {QStringLiteral("RB%1").arg(lines), i});
    }
    a.Commit();
    b.Commit();
}

// `sends` sends over the 28 first days of a month of its own.
QDate FillLog(platform::Connection& own, int sends, int month)
{
    // month must be 1 to 12 for a valid date. The 28 days used below fit February too.
    const QDate first(2026, month, 1);
    platform::Transaction t(own);
    // Two rows in a row share a transno as items 1 and 2. With month 2, i = 29 gives L0200000014,
    // item 2, on 2 February; every tenth row is marked Manual.
    for (int i = 0; i < sends; ++i)
        own.Execute(QStringLiteral(
                        "insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?,?,?,?,?,?)"),
                    {QStringLiteral("L%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(i / 2, 8, 10, QLatin1Char('0')),
                     i % 2 + 1, first.addDays(i % 28).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("D"),
                     QStringLiteral("C1"), i % 10 == 0 ? QStringLiteral("Manual") : QString()});
    t.Commit();
    return first;
}

}  // namespace

int main(int argc, char** argv)
{
    testing_support::UseHeadlessPlatform();
    QGuiApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int runs = smoke ? 1 : 3;
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    auto& st = core::state();
    // A folder apart from the database files, so the recording watches just the PDFs.
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QList<platform::Connection*> conns = {st.mConnOwn.get(), st.mConnExport.get()};

    auto measure = [&](const char* road, const QString& size, double goalMs, const std::function<void()>& action) {
        // A new recording for each call, so the statements of one size do not mix with those of
        // another.
        benchfloor::Recording rec(conns);
        rec.watchFolder(out);
        benchfloor::Figures f = benchfloor::Measure(rec, runs, {}, action);
        f.goalMs = goalMs;
        benchfloor::Report(road, size, f);
    };

    // ---- short-shipment form
    // --lines N,N,... and --sends N,N,...: only these sizes, in this order (--sends alone: the
    // transaction report is the process's first run).
    const auto sizesOf = [&](const char* option, QList<int> sizes) {
        const QStringList args = app.arguments();
        if (const qsizetype i = args.indexOf(QLatin1String(option)); i >= 0 && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& v : args.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes << v.toInt();
        } else if (args.contains(QStringLiteral("--lines")) || args.contains(QStringLiteral("--sends"))) {
            sizes.clear();
        }
        return sizes;
    };
    const QList<int> lineSizes = sizesOf("--lines", smoke ? QList<int>{1, 10} : QList<int>{1, 10, 100, 999});
    for (int lines : lineSizes) {
        // Filled outside measure, so the inserts are not part of the timing.
        FillDeclaration(*st.mConnOwn, *st.mConnExport, lines);
        int pages = 0;
        measure("short-shipment form + PDF", QStringLiteral("%1 lines").arg(lines), lines == 999 ? 500 : 0, [&] {
            // The action may run several times. Canvas and form are built anew each time, so pages
            // holds the count of a single run.
            platform::PageCanvas vp;
            vp.setFontName(QStringLiteral("Cordia New"));
            reports::ShortShipmentForm form(vp);
            form.mTransno = transnoOf(lines);
            form.LoadDeclaration();
            form.ComposeBothPasses();
            platform::PdfOutput::write(vp.document(), out + QStringLiteral("/form.pdf"));
            pages = vp.pageCount();
        });
        std::fprintf(stderr, "short-shipment form of %d lines: %d pages, %lld bytes\n", lines, pages,
                     (long long)QFileInfo(out + QStringLiteral("/form.pdf")).size());
        if (pages < 1 || QFileInfo(out + QStringLiteral("/form.pdf")).size() == 0)
            benchfloor::Problem("the short-shipment form of %d lines wrote no pages", lines);
    }

    // ---- transaction report
    const QList<int> sendSizes = sizesOf("--sends", smoke ? QList<int>{100} : QList<int>{100, 1000, 10000});
    int month = 0;
    for (int sends : sendSizes) {
        // Has to stay directly before the measurement, with months counting up, because the date
        // range below can reach into the next month.
        const QDate from = FillLog(*st.mConnOwn, sends, ++month);
        int pages = 0, rows = 0;
        measure("transaction report + PDF", QStringLiteral("%1 sends").arg(sends), sends == 10000 ? 1000 : 0, [&] {
            platform::PageCanvas rp;
            rp.setFontName(QStringLiteral("Tahoma"));
            reports::TransactionReport report(rp);
            report.DateFrom = from;
            // From 1 February this reaches 3 March, but the March rows of the next size are not
            // inserted until this size has been measured.
            report.DateTo = from.addDays(30);
            report.Activate();
            report.DoDocument();
            platform::PdfOutput::write(rp.document(), out + QStringLiteral("/report.pdf"));
            pages = rp.pageCount();
            rows = report.RecordCount();
        });
        std::fprintf(stderr, "transaction report of %d rows: %d pages, %lld bytes\n", rows, pages,
                     (long long)QFileInfo(out + QStringLiteral("/report.pdf")).size());
        // The range covers all rows of this size and none of another, so the report has to show
        // exactly as many rows as were inserted.
        if (rows != sends || pages < 1)
            benchfloor::Problem("the transaction report of %d sends showed %d rows on %d pages", sends, rows, pages);
    }
    testing_support::CloseTestDatabases();
    return benchfloor::ExitCode();
}
