// The lists and the long report over many declarations: with N short declarations of 3 lines in
// the own database (every other one finished or at the sub gate, the others not sent) and N sends
// in the send log (N = 1,000, 10,000 and 100,000), three roads are timed beside their floor (the
// statements each ran, captured and replayed by SQLite itself, and the same file bytes written;
// bench/floor):
//   - the declaration list of the list-export window (reports::DeclListRows, N/2 rows);
//   - the status browser opened and its "all" option pressed (frmBrCont, the window shown);
//   - the transaction report of the N sends: its window opened (every page composed for the
//     preview) and printed to a PDF file. Beside it, in the same process, its composition road:
//     the report composed without a window and written to a PDF file (as bench_reports does);
//     then the two roads run alternately and the median ratio of the window road to the
//     composition road is printed (goal from 1,000 sends on: at most 1.5x), with the statements
//     each floor replays.
// Each road and size runs in a process of its own, which prints its peak memory (the most the
// process held up to the end of the road's first run). Usage: wexil_bench_lists [--smoke]
// [--runs R] [--sizes N,N,...] [--roads decl,browser,report] [--keep DIR]; one process: --road R
// --size N. The growth of a road from one size to another, with the two sizes' runs alternating
// in one process (see RunGrowth): --road R --growth 10000,100000 [--pairs P].
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "paperless/windows/frmBrCont.h"
#include "platform/PageCanvas.h"
#include "platform/PagePack.h"
#include "platform/PdfOutput.h"
#include "platform/PageRender.h"
#include "platform/TextMeasurer.h"
#include "reports/windows/frmPrnDoc1Mod.h"
#include "reports/ListExports.h"
#include "reports/TransactionReport.h"
#include "shell/windows/MDIForm1.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

using platform::Connection;

constexpr int kMonth = 11;  // the sends are on the 28 first days of November 2026

QString transnoOf(int i) { return QStringLiteral("LIST%1").arg(i, 9, 10, QLatin1Char('0')); }

// N declarations of 3 lines and N sends, in one transaction through kept prepared statements.
void Fill(Connection& own, int n)
{
    platform::Transaction tx(own);
    const QDate first(2026, kMonth, 1);
    for (int i = 1; i <= n; ++i) {
        const QString transno = transnoOf(i);
        const QString decno = QStringLiteral("A%1").arg(i, 13, 10, QLatin1Char('0'));
        const QString day = first.addDays(i % 28).toString(QStringLiteral("yyyy-MM-dd"));
        const QString status = i % 2 ? QStringLiteral("N") : i % 4 ? QStringLiteral("A") : QStringLiteral("U");
        own.Execute(
            "insert into short_hdr (TRANSNO, DECNO, CMCODE, COMPTAX, COMPBRCH, STATUS, TRANTYPE, LOAD_PORT, "
            "TOTUNITPACK, GROWU, TOTNETWUNIT, TOTNETW, GROSSWGT, TOTNUMPACK, USEMANUAL, SENDDATE, SENDTIME, RCVDATE, "
            "RCVTIME, USERNAME, EDI_USERID, DOCTYPE, VESSEL, VOY, CONTNO, GOODSNO, compname, addrl1, addrl2, city, "
            "zipcode) values (?, ?, 'C001', '0105551234567', 0, ?, '1', '2801', 'CT', 'KGM', 'KGM', 30, 33, ?, 0, ?, "
            "'09:12:30', ?, '10:00:00', 'ADMIN', 'CQFDZ', '0', 'SEA STAR', 'V123', 'TGHU1234567', ?, "
            "'EXPORT TRADING COMPANY LIMITED', '99/9 MOO 9 BANGNA-TRAD ROAD', 'BANG PHLI', 'SAMUT PRAKAN', '10540')",
            {transno, decno, status, 1 + i % 50, day, day, QStringLiteral("G%1").arg(i)});
        for (int l = 1; l <= 3; ++l)
            own.Execute("insert into short_det (TRANSNO, DECLINE, TARCL, TARST, QTY, QTY_U, DECL_QTY, DECL_QTYU, "
                        "NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, FOB_VF, FOB_VB, GROSSD_WGT) values (?, ?, '01012100', "
                        "'000', 5, 'PCE', 5, 'KGM', 1, 'CT', 10, 'KGM', 100, 3500, 11)",
                        {transno, l});
        own.Execute(
            "insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?, 1, ?, ?, 'C001', ?)",
            {transno, day, decno, i % 10 == 0 ? QStringLiteral("Manual") : QString()});
    }
    tx.Commit();
}

long PeakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

QList<int> Numbers(const QString& list)
{
    QList<int> out;
    for (const QString& v : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << v.toInt();
    return out;
}

QString Option(const QStringList& args, const char* name)
{
    const qsizetype i = args.indexOf(QLatin1String(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// What a road showed, checked once its runs ended.
struct Shown {
    qsizetype rows = 0;   // rows of the list or report
    int count = 0;        // the browser's shown rows, the report's pages
    qint64 pdfBytes = 0;  // the report's file, as the last run wrote it
    int unwritten = 0;    // runs after which no report file was there (each run's is removed before it)
    qsizetype held = 0;   // the report's packed pages
};

// The transaction report's PDF file in a road's folder.
QString ReportFile(const QString& out) { return QDir(out).filePath(QStringLiteral("report.pdf")); }

// One run of a road at the size the open databases hold, as the user runs it.
std::function<void()> RoadAction(const QString& road, const QString& out, Shown& shown)
{
    if (road == QLatin1String("decl"))
        return [&shown] { shown.rows = reports::DeclListRows().size(); };
    if (road == QLatin1String("browser"))
        return [&shown] {
            frmBrCont window;
            window.Form_Load();
            window.show();
            QCoreApplication::processEvents();
            window.Option5->setChecked(true);
            QCoreApplication::processEvents();
            shown.rows = window.TData1->storedRowCount();
            shown.count = window.TData1->rowCount();
        };
    if (road == QLatin1String("report"))
        return [&shown, pdf = ReportFile(out)] {
            // The report window composes every page for its preview, then prints to a PDF file.
            frmPrnDoc1Mod window;
            // Every run measures and shapes its texts afresh, as a report of other sends would:
            // the lines and advances a run keeps for the next would otherwise serve all of the
            // next run of 10,000 sends and only the end of one of 100,000.
            platform::ForgetKeptLines();
            window.vp.setMeasurer(std::make_shared<platform::QtTextMeasurer>());
            window.dateFrom = QDate(2026, kMonth, 1);
            window.dateTo = window.dateFrom.addDays(30);
            window.Form_Load();
            window.show();
            window.Form_Activate();
            QCoreApplication::processEvents();
            window.printer().setOutputFormat(QPrinter::PdfFormat);
            window.printer().setOutputFileName(pdf);
            window.cmdPrint_Click();
            shown.count = window.PageCount();
            shown.rows = window.RecordCount();
            shown.pdfBytes = QFileInfo(pdf).size();
            if (shown.pdfBytes == 0)
                ++shown.unwritten;
            shown.held = 0;
            for (const platform::Page& p : window.vp.document().pages)
                shown.held += p.packed ? p.packed->bytes() : 0;
        };
    return {};
}

// Whether a road showed all it should have for n declarations; tells a problem otherwise.
void CheckShown(const QString& road, int n, const Shown& shown)
{
    if (road == QLatin1String("decl") && shown.rows != n / 2)
        benchfloor::Problem("the declaration list of %d declarations showed %lld rows", n, (long long)shown.rows);
    if (road == QLatin1String("browser") && (shown.rows != n || shown.count < 1))
        benchfloor::Problem("the status browser listed %lld of %d declarations, %d shown", (long long)shown.rows, n,
                            shown.count);
    if (road == QLatin1String("report") && (shown.rows != n || shown.count < 1))
        benchfloor::Problem("the transaction report of %d sends showed %lld rows on %d pages", n, (long long)shown.rows,
                            shown.count);
    if (road == QLatin1String("report") && shown.unwritten > 0)
        benchfloor::Problem("%d runs of the transaction report of %d sends wrote no PDF file", shown.unwritten, n);
}

// The transaction report's composition road: the report composed on a canvas of its own, without
// a window, and written to a PDF file; its texts measured and shaped afresh, as the window road's.
void ComposeReport(const QString& pdf, Shown& shown)
{
    platform::ForgetKeptLines();
    platform::PageCanvas rp(std::make_shared<platform::QtTextMeasurer>());
    rp.setFontName(QStringLiteral("Tahoma"));
    reports::TransactionReport report(rp);
    report.DateFrom = QDate(2026, kMonth, 1);
    report.DateTo = report.DateFrom.addDays(30);
    report.kind = core::dialect().kind();
    report.Activate();
    report.DoDocument();
    platform::PdfOutput::write(rp.document(), pdf);
    shown.rows = report.RecordCount();
    shown.count = rp.pageCount();
    shown.pdfBytes = QFileInfo(pdf).size();
}

const char* RoadName(const QString& road)
{
    return road == QLatin1String("decl")      ? "declaration list rows"
           : road == QLatin1String("browser") ? "status browser, all"
                                              : "transaction report + PDF";
}

// What the runs of a road share: the folder its files go to, the program's main window and the
// action of one run. The main window is up (its look set, its menus and tool bar drawn) before
// any road runs, as it is when a user opens a list or a report: the first run of a road then
// measures the window itself, not Qt's loading of the fonts and styles the main window loaded.
struct Road {
    QString out;
    std::unique_ptr<MDIForm1> main;
    Shown shown;
    std::function<void()> action;
    // Before each run, untimed: the report's file of the run before goes, so that each run's
    // check sees the file this run wrote.
    void before() const { QFile::remove(ReportFile(out)); }
    // False (told) for a road of no such name.
    bool start(const QString& road, const QString& folder)
    {
        out = QDir(folder).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        ui::SetProgramLook(*qApp);
        main = std::make_unique<MDIForm1>();
        main->show();
        QCoreApplication::processEvents();
        action = RoadAction(road, out, shown);
        if (!action)
            std::fprintf(stderr, "unknown road: %s\n", qPrintable(road));
        return bool(action);
    }
};

// A folder of databases holding n declarations and sends, open as the program's.
void FillFolder(const QString& folder, int n)
{
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    QElapsedTimer fill;
    fill.start();
    Fill(*core::state().mConnOwn, n);
    std::fprintf(stderr, "%d declarations and sends stored in %.2f s\n", n, fill.elapsed() / 1000.0);
}

// One road at one size, in this process.
int RunRoad(const QString& road, int n, int runs)
{
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    FillFolder(dir.path(), n);
    auto& st = core::state();
    Road r;
    if (!r.start(road, dir.path()))
        return 2;
    const Shown& shown = r.shown;
    long peak = 0;
    bool first = true;
    // The peak is read once the first run of the road ended (before any run is traced).
    benchfloor::Recording rec({st.mConnOwn.get()});
    rec.watchFolder(r.out);
    benchfloor::Figures f = benchfloor::Measure(
        rec, runs, [&] { r.before(); },
        [&] {
            r.action();
            if (first)
                peak = PeakMb();
            first = false;
        });
    f.goalMs = road == QLatin1String("browser") && n >= 100000 ? 500 : 0;
    benchfloor::Report(RoadName(road), QStringLiteral("%1 decl.").arg(n), f);
    std::printf("   peak memory %ld MB\n", peak);
    std::fflush(stdout);
    if (road == QLatin1String("report")) {
        // The composition road beside it, then both alternately: the window road's ratio to it.
        const int windowStatements = int(rec.statements().size());
        Shown composed;
        const QString pdf = QDir(r.out).filePath(QStringLiteral("composed.pdf"));
        const auto compose = [&] { ComposeReport(pdf, composed); };
        benchfloor::Recording crec({st.mConnOwn.get()});
        crec.watchFolder(r.out);
        const auto removePdf = [&] { QFile::remove(pdf); };
        benchfloor::Figures c = benchfloor::Measure(crec, runs, removePdf, compose);
        benchfloor::Report("transaction report composed + PDF", QStringLiteral("%1 decl.").arg(n), c);
        if (composed.rows != n || composed.count != shown.count || composed.pdfBytes == 0)
            benchfloor::Problem("the composed transaction report of %d sends showed %lld rows on %d pages (the "
                                "window %d)",
                                n, (long long)composed.rows, composed.count, shown.count);
        QVector<double> ratios, windowMs, composedMs;
        for (int i = 0; i < std::max(3, runs); ++i) {
            r.before();
            const benchfloor::Stopwatch w;
            r.action();
            windowMs << w.ms();
            QFile::remove(pdf);
            const benchfloor::Stopwatch k;
            compose();
            composedMs << k.ms();
            ratios << windowMs.last() / composedMs.last();
        }
        const double ratio = benchfloor::Median(ratios);
        // The goal holds from 1,000 sends on (below, opening the window outweighs the report).
        const char* goal = n < 1000 ? "none at this size" : ratio <= 1.5 ? "met" : "MISSED";
        std::printf("%-34s %-12s window %.1f ms, composition %.1f ms: %.2fx (median of %lld alternating pairs; "
                    "goal 1.5x: %s); floors replay %d and %d statements\n",
                    "report window / composition", qPrintable(QStringLiteral("%1 decl.").arg(n)),
                    benchfloor::Median(windowMs), benchfloor::Median(composedMs), ratio, (long long)ratios.size(), goal,
                    windowStatements, int(crec.statements().size()));
        std::fflush(stdout);
    }
    if (road == QLatin1String("report")) {
        // --keep DIR: the report's file is kept there (to compare the files of two builds).
        if (const QString keep = Option(QCoreApplication::arguments(), "--keep"); !keep.isEmpty())
            QFile::copy(ReportFile(r.out), QDir(keep).filePath(QStringLiteral("report-%1.pdf").arg(n)));
        std::fprintf(stderr, "transaction report of %lld rows: %d pages (%.1f MB held for the preview), %lld bytes\n",
                     (long long)shown.rows, shown.count, shown.held / 1048576.0, (long long)shown.pdfBytes);
    }
    CheckShown(road, n, shown);
    r.main.reset();
    testing_support::CloseTestDatabases();
    return benchfloor::ExitCode();
}

// How a road grows from a small size to a large one, measured so that the machine's own swings
// cancel out: both sizes' databases in this process, their runs alternating, each run of the
// large size set against the small size's runs just before and just after it. The small size
// runs as many times in a row as it is smaller (10 runs of 10,000 beside one of 100,000), so
// that both sides of a ratio are timed over about the same span of the machine's time. The
// median of those ratios is printed, with the median time of one run of each size. Every run
// timed is warm: the databases were opened and the road run once on them before.
int RunGrowth(const QString& road, int small, int large, int pairs)
{
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    const QString folders[2] = {dir.filePath(QStringLiteral("small")), dir.filePath(QStringLiteral("large"))};
    const int sizes[2] = {small, large};
    for (int k = 0; k < 2; ++k) {
        QDir().mkpath(folders[k]);
        FillFolder(folders[k], sizes[k]);
        testing_support::CloseTestDatabases();
    }
    Road r;
    if (!r.start(road, dir.path()))
        return 2;
    // Opens the databases of one size and runs the road once on them (neither timed: the runs
    // timed are warm, as the warm runs of one size are), then times `times` runs: the mean of one.
    auto timed = [&](int k, int times) {
        testing_support::OpenTestDatabases(folders[k]);
        r.before();
        r.action();
        qint64 ns = 0;
        for (int i = 0; i < times; ++i) {
            r.before();
            QElapsedTimer t;
            t.start();
            r.action();
            ns += t.nsecsElapsed();
        }
        const double ms = ns / 1e6 / times;
        CheckShown(road, sizes[k], r.shown);
        testing_support::CloseTestDatabases();
        return ms;
    };
    const int group = std::max(1, large / small);
    QList<double> smallMs{timed(0, group)}, largeMs, ratios;
    for (int i = 0; i < pairs; ++i) {
        largeMs << timed(1, 1);
        smallMs << timed(0, group);
        const double around = (smallMs.at(i) + smallMs.at(i + 1)) / 2;
        ratios << largeMs.last() / around;
        std::printf("   %s: %d -> %d, pair %d: %.1f ms / %.1f ms = %.2fx\n", RoadName(road), small, large, i + 1,
                    largeMs.last(), around, ratios.last());
        std::fflush(stdout);
    }
    std::printf("%-34s %d -> %d: median %.1f ms -> %.1f ms, growth %.2fx (median of %d alternating pairs)\n",
                RoadName(road), small, large, benchfloor::Median(smallMs), benchfloor::Median(largeMs),
                benchfloor::Median(ratios), pairs);
    std::fflush(stdout);
    r.main.reset();
    return benchfloor::ExitCode();
}

}  // namespace

int main(int argc, char** argv)
{
    testing_support::UseHeadlessPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    const QString runsText = Option(args, "--runs");
    const int runs = !runsText.isEmpty() ? std::max(1, runsText.toInt()) : smoke ? 1 : 5;
    const QString road = Option(args, "--road");
    if (const QList<int> growth = Numbers(Option(args, "--growth")); !road.isEmpty() && growth.size() == 2)
        return RunGrowth(road, std::max(2, growth.at(0)), std::max(2, growth.at(1)),
                         std::max(1, Option(args, "--pairs").toInt()));
    if (!road.isEmpty())
        return RunRoad(road, std::max(2, Option(args, "--size").toInt()), runs);

    // Every road and size in a process of its own.
    QList<int> sizes = smoke ? QList<int>{40} : QList<int>{1000, 10000, 100000};
    if (const QString s = Option(args, "--sizes"); !s.isEmpty())
        sizes = Numbers(s);
    QStringList roads = {QStringLiteral("decl"), QStringLiteral("browser"), QStringLiteral("report")};
    if (const QString r = Option(args, "--roads"); !r.isEmpty())
        roads = r.split(QLatin1Char(','), Qt::SkipEmptyParts);
    int exit = 0;
    for (const QString& road : roads)
        for (int n : sizes) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList childArgs = {QStringLiteral("--road"), road,
                                     QStringLiteral("--size"), QString::number(n),
                                     QStringLiteral("--runs"), QString::number(runs)};
            if (const QString keep = Option(args, "--keep"); !keep.isEmpty())
                childArgs << QStringLiteral("--keep") << keep;
            child.start(app.applicationFilePath(), childArgs);
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "the %s road at %d ended with %d\n", qPrintable(road), n, child.exitCode());
                exit = 1;
            }
        }
    return exit;
}
