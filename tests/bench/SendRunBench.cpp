// Benchmark of the send run: 10, 100 and 1,000 queued short declarations of 20 lines each, the
// stand-in VAN client set to send everything at once. Beside it the floor: the statements the run
// ran, captured and replayed by SQLite itself (also those of a connection the run opened, such as
// its heartbeat's), the documents' statements committed in batches bounded by the run's batch
// time (a quarter second) with each batch's document bytes written and flushed to the disk before
// its commit, the rest committed where the run committed a change (not where its transaction wrote
// nothing but rows as they were), and the documents renamed into place as often as the run did,
// with the run's last flush of the file system (bench/floor, Recording::setBatches).
// Both are timed twice: from a settled disk (what the set-up removed is flushed before each timed
// run, as before each replay of the floor) and from an unsettled one (the removals still on their
// way to the disk, as a run pressed right after other work meets it), the second on its own line.
// The run and the floor end their batches by the wall clock, also under WEXIL_BENCH_CLOCK=cpu.
// Under each line: the wall time the run waited on the VAN client (a program outside the system,
// not in the floor), measured in the same runs, the run without it and its ratio to the floor,
// and the run's durable commits (those that changed nothing among them) and statements.
//
//     bench_send_run [--smoke] [--sizes N,N,...] [--lines L] [--runs R]   (R timed runs, the median shown)
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "paperless/DocumentBatch.h"
#include "paperless/SendRun.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"
#include "schema/DemoData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QString refNo(int i) { return QStringLiteral("BNCH%1").arg(i, 9, 10, QLatin1Char('0')); }

void fill(platform::Connection& own, int declarations, int lines)
{
    platform::Transaction t(own);
    for (int i = 1; i <= declarations; ++i) {
        own.Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, COMPTAX, COMPBRCH, TOTNUMPACK, "
                                   "TOTUNITPACK, TOTNETW, TOTNETWUNIT, GROSSWGT, GROWU, STATUS) values "
                                   "(?, 'A0011691200123', 'CUST01', '0105548012345', 0, 40, 'CT', 812.5, 'KGM', 900, "
                                   "'KGM', 'O')"),
                    {refNo(i)});
        for (int l = 1; l <= lines; ++l)
            own.Execute(QStringLiteral("insert into short_det (TRANSNO, DECLINE, TARCL, TARST, NUM_PACK, UNIT_PACK, "
                                       "WEIGHT, WEIGHTU, GROSSD_WGT, DECL_QTY, DECL_QTYU, FOB_VF, FOB_VB) values "
                                       "(?, ?, '8471.30.90', '000', 2, 'CT', 40.625, 'KGM', 45, 100, 'PCE', "
                                       "1234.5, 43207.5)"),
                        {refNo(i), l});
    }
    t.Commit();
}

void runSize(int declarations, int lines, int runs)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    core::ProgramState& s = core::state();
    s.mCheckLog = QStringLiteral("Y");

    for (const char* sub : {"van/out", "van/in", "van/log", "van/sent"})
        QDir(folder).mkpath(QLatin1String(sub));
    const QString client = DemoData::InstallVanClient(folder, QStringLiteral(WEXIL_VAN_CLIENT));
    QFile ini(folder + QStringLiteral("/van/client/van-client.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("OUT_PATH=%1/van/out\nLOG_PATH=%1/van/log\nIN_PATH=%1/van/in\nSENT_PATH=%1/van/sent\n"
                             "LOG_DATE=20261212\n")
                  .arg(folder)
                  .toUtf8());
    ini.close();
    platform::Connection& own = *s.mConnOwn;
    own.Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
    own.Execute(
        QStringLiteral("update vorna set PROFILE='BNCH', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, LOG_PATH=?, "
                       "SEND_RCV=? where rec_no=1"),
        {folder + QStringLiteral("/van/out"), folder + QStringLiteral("/van/in"), folder + QStringLiteral("/van/log"),
         client});
    fill(own, declarations, lines);

    QStringList outbox;
    for (int i = 1; i <= declarations; ++i)
        outbox << refNo(i);
    bool settle = true;  // the set-up's removals flushed before the timing
    auto reset = [&] {
        own.Execute(QStringLiteral("update short_hdr set status='O', senddate=null, sendtime=null"));
        own.Execute(QStringLiteral("delete from tblLogSent"));
        // The figures the run kept of each document it handed over go with the run.
        own.Execute(QStringLiteral("delete from SENT_DOC"));
        own.Execute(QStringLiteral("delete from SENT_DOC_DET"));
        for (const char* sub : {"van/out", "van/in", "van/log", "van/sent"}) {
            QDir(folder + QLatin1Char('/') + QLatin1String(sub)).removeRecursively();
            QDir(folder).mkpath(QLatin1String(sub));
        }
        // The removals reach the disk before the run is timed, as before each replay of the floor
        // (not for the unsettled timings).
        if (settle)
            benchfloor::SettleFiles(folder);
    };
    auto run = [&] { SendRun::Run(outbox, QString(), {}); };

    benchfloor::Recording rec({&own, s.mConnExport.get(), s.mConnRef.get()});
    // The documents stored in batches of the run's time, each document's statements from its mark.
    rec.setBatches(SendRun::DocumentBatch::Longest(),
                   QByteArrayLiteral("insert into SEND_PENDING (TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY,OUTPATH)"));
    rec.watchFolder(folder + QStringLiteral("/van/out"));
    rec.watchFolder(folder + QStringLiteral("/van/sent"));
    // The first run of the road on these databases (the first of the process for the first size).
    const double first = benchfloor::MedianMs(1, reset, run);
    reset();
    rec.capture(run);
    const int sent = own.Query(QStringLiteral("select count(*) from short_hdr where status='W'")).Field(0).toInt();
    const int rows = own.Query(QStringLiteral("select count(*) from tblLogSent")).Field(0).toInt();
    if (sent != declarations || rows != declarations || rec.files().written.size() != declarations)
        benchfloor::Problem("send run: %d marked W, %d send-log rows, %lld documents of %d", sent, rows,
                            (long long)rec.files().written.size(), declarations);
    // A run after its reset, timed whole and for the time it waited on the VAN client; its own part
    // is the time without the wait (wall-clock time spent idle: the processor time of the run holds
    // none of it).
    struct Timed {
        double ms, waited, own;
    };
    const auto timedRun = [&] {
        reset();
        const qint64 waitedBefore = SendRun::ProgramWaitNs();
        const benchfloor::Stopwatch t;
        run();
        const double ms = t.ms();
        const double waited = double(SendRun::ProgramWaitNs() - waitedBefore) / 1e6;
        return Timed{ms, waited, benchfloor::CpuClock() ? ms : ms - waited};
    };
    QVector<double> whole, waiting, ownPart;
    for (int r = 0; r < std::max(1, runs); ++r) {
        const Timed timed = timedRun();
        const int marked =
            own.Query(QStringLiteral("select count(*) from short_hdr where status='W'")).Field(0).toInt();
        if (marked != declarations)
            benchfloor::Problem("send run (timed run): %d marked W of %d", marked, declarations);
        whole << timed.ms;
        waiting << timed.waited;
        ownPart << timed.own;
    }
    const auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    const double project = median(whole);
    reset();
    benchfloor::Figures f;
    f.firstMs = first;
    f.firstFloorMs = rec.replayMs();
    const double floor = benchfloor::MedianReplayMs(rec, runs, reset);
    f.warmMs = project;
    f.warmFloorMs = floor;
    benchfloor::Report("send run", QStringLiteral("%1 x %2 lines").arg(declarations).arg(lines), f);
    const double ownMs = median(ownPart);
    std::printf("    waiting on the VAN client program (outside, not in the floor) %.2f ms%s; the run without it "
                "%.2f ms = %.2fx the floor; %d commits (%d of them changed nothing), %lld statements\n",
                median(waiting), benchfloor::CpuClock() ? " of the wall clock" : "", ownMs,
                floor > 0 ? ownMs / floor : 0.0, rec.commits(), rec.idleCommits(), (long long)rec.statements().size());
    // The same from an unsettled disk: the run and the floor each right after the set-up.
    settle = false;
    QVector<double> unsettled, unsettledOwn;
    for (int r = 0; r < std::max(1, runs); ++r) {
        const Timed timed = timedRun();
        unsettled << timed.ms;
        unsettledOwn << timed.own;
    }
    const double unsettledFloor = benchfloor::MedianReplayMs(rec, runs, reset);
    settle = true;
    const double unsettledMs = median(unsettled), unsettledOwnMs = median(unsettledOwn);
    std::printf("    from an unsettled disk (the set-up's removals not flushed first): the run %.2f ms (%+.0f%% of the "
                "settled start), without the VAN client %.2f ms; the floor %.2f ms (%+.0f%%); ratio %.2fx\n",
                unsettledMs, project > 0 ? 100.0 * (unsettledMs - project) / project : 0.0, unsettledOwnMs,
                unsettledFloor, floor > 0 ? 100.0 * (unsettledFloor - floor) / floor : 0.0,
                unsettledFloor > 0 ? unsettledMs / unsettledFloor : 0.0);
    std::fflush(stdout);
    std::fprintf(stderr,
                 "send run of %d: %lld statements (%d texts), %lld documents of %lld bytes, %d renamed into place, "
                 "%d flushed one by one, %d flushes of the file system\n",
                 declarations, (long long)rec.statements().size(), rec.distinctTexts(),
                 (long long)rec.files().written.size(), (long long)rec.files().bytes(), rec.files().renamed,
                 rec.files().fileSyncs, rec.files().folderSyncs);
    testing_support::CloseTestDatabases();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes = {10, 100, 1000};
    int lines = 20;
    int runs = 3;
    if (args.contains(QStringLiteral("--smoke"))) {
        sizes = {5};
        runs = 1;
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            sizes << v.toInt();
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--lines")); i >= 0 && i + 1 < args.size())
        lines = args.at(i + 1).toInt();
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("WEXIL_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)));
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    for (int n : sizes)
        runSize(n, lines, runs);
    return benchfloor::ExitCode();
}
