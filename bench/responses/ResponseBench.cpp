// Speed of the response reader: N acceptance files (N = 100, 1,000 and 10,000) in a VAN inbound
// folder, each for its own short declaration with two lines, recorded (with its activity row),
// written back into the export declaration, copied to the customer's backup folder and deleted.
// The inbound files are on the disk when the reader starts, as the VAN client's files are, and
// the reader has run on these databases before (its table of marks exists). Beside
// it the floor: the statements the reader ran, captured and replayed by SQLite itself in one
// transaction per database, and the same backup bytes written, as many files as large removed
// from the disk and the file system flushed as often as the reader flushed it (bench/floor).
// With --kept K,K,... each declaration has, before the run, K answers kept from as many documents
// sent before (rejections), as the readings of those answers left them (their rest kept), and the
// acceptance is of its K+1st document: 100 files by default. With --minutes every stamp of those
// answers, and the acceptance's, names its minute and no second (each answer a minute of its own,
// at rest as answers naming their second are).
// With --outbox N,N,... the send window's Outbox list (OutboxRows::Queued) instead, over N
// declarations waiting for customs' answer, each with two documents kept and a rejection of the
// first read, at rest: its first opening, and its later openings (the median) beside their floor;
// then the same without their answers' rest (weighed), and accepted, a list of settled declarations.
// With --day every stamp of those answers, and the acceptance's, names its day alone (all of one
// span), and each kept answer carries the user's word for its document, as the user answered each
// question truly: the acceptance is placed among them at every reading.
// Usage: wexil_bench_responses [--smoke] [--sizes N,N,...] [--kept K,K,...] [--minutes | --day]
//        [--outbox N,N,...]
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "paperless/DocumentFile.h"
#include "paperless/OutboxRows.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseJournal.h"
#include "paperless/ResponseReader.h"
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "support/ResponseDocuments.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

QString refOf(int i) { return QStringLiteral("BNCH%1").arg(i, 9, 10, QLatin1Char('0')); }
QString decOf(int i) { return QStringLiteral("D%1").arg(i, 13, 10, QLatin1Char('0')); }
QString exportRefOf(int i) { return QStringLiteral("E%1").arg(i, 9, 10, QLatin1Char('0')); }

// The form of customs' stamps: to the second, (--minutes) to the minute only, or (--day) the day
// alone, each kept answer with the user's word.
bool gMinutes = false;
bool gDay = false;
QString stampFormat()
{
    return gDay       ? QStringLiteral("yyyy-MM-dd")
           : gMinutes ? QStringLiteral("yyyy-MM-ddTHH:mm")
                      : QStringLiteral("yyyy-MM-ddTHH:mm:ss");
}

// K documents sent before, each rejected (its answer kept), and the K+1st awaiting customs' answer.
void keepAnswers(platform::Connection& own, int i, int kept)
{
    const QDateTime first(QDate(2023, 1, 1), QTime(8, 0));
    for (int k = 1; k <= kept + 1; ++k) {
        const QString stamp = k <= kept ? first.addSecs(60 * k).toString(stampFormat()) : QString();
        const int lines = own.Execute(
            QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,QTY,QTY_U,DECL_QTY,DECL_QTYU,NUM_PACK,"
                           "UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT) select TRANSNO,?,DECLINE,QTY,QTY_U,"
                           "DECL_QTY,DECL_QTYU,NUM_PACK,UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT "
                           "from short_det where TRANSNO=?"),
            {k, refOf(i)});
        own.Execute(QStringLiteral(
                        "insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK,"
                        "ANSWER,ANSWERSTAMP,LINES) select TRANSNO,?,?,?,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK,?,?,? from "
                        "short_hdr where TRANSNO=?"),
                    {k, QStringLiteral("doc%1.xml").arg(k), first.addSecs(60 * k - 30),
                     k <= kept ? QVariant(QStringLiteral("SDCR")) : QVariant(),
                     k <= kept ? QVariant(stamp) : QVariant(), lines, refOf(i)});
        if (k > kept)
            continue;
        own.Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                                   "values (?,?,'SDCR',?,?,?,?,1)"),
                    {refOf(i), k, stamp, k, k, gDay ? k : 0});
        own.Execute(QStringLiteral("insert into response (REFNO,ITEM,MSGTYPE,SENDDATE,SENDTIME,MESSAGE) values "
                                   "(?,?,'SDCR',?,?,'rejected')"),
                    {refOf(i), k, first.addSecs(60 * k).date(),
                     first.addSecs(60 * k).time().toString(QStringLiteral("HH:mm:ss"))});
    }
}

void fill(platform::Connection& own, platform::Connection& exp, int n, const QString& folder, int kept)
{
    platform::Transaction ownTx(own);
    platform::Transaction expTx(exp);
    for (int i = 1; i <= n; ++i) {
        own.Execute(
            QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS, GROSSWGT, TOTNETW, TOTNUMPACK)"
                           " values (?, ?, 'C001', 'W', 900, 800, 30)"),
            {refOf(i), decOf(i)});
        exp.Execute(
            QStringLiteral("insert into hdec (refno, dec_no, GROSSWGT, status_code) values (?, ?, 1000, '0409')"),
            {exportRefOf(i), decOf(i)});
        exp.Execute(QStringLiteral("insert into inv_hdr (refno, totpack, TOTNETW) values (?, 40, 850)"),
                    {exportRefOf(i)});
        for (int l = 1; l <= 2; ++l) {
            own.Execute(
                QStringLiteral("insert into short_det (TRANSNO, DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT,"
                               " WEIGHTU, QTY, QTY_U, GROSSD_WGT) values (?, ?, 1000, 30, 15, 'CT', 400, 'KGM', 5,"
                               " 'C62', 450)"),
                {refOf(i), l});
            exp.Execute(QStringLiteral(
                            "insert into ddec (refno, item, fob_vb, fob_vf, num_pack, unit_pack, Weight, weight_u,"
                            " qty, qty_u, curr_code) values (?, ?, 5000, 150, 20, 'CT', 500, 'KGM', 9, 'C62', 'USD')"),
                        {exportRefOf(i), l});
            exp.Execute(QStringLiteral("insert into inv_det (refno, item, gross_wgt) values (?, ?, 500)"),
                        {exportRefOf(i), l});
        }
        if (kept >= 0) {
            keepAnswers(own, i, kept);
            // The rest the readings of those answers left, as they leave it.
            SentDocuments::Store(own, refOf(i), SentDocuments::Settle(own, refOf(i)));
        }
    }
    exp.Execute(QStringLiteral("insert into company (CMCODE, BACKUPPATH, BACKUPEXT) values ('C001', ?, 'bak')"),
                {folder + QStringLiteral("/backup")});
    own.Execute(QStringLiteral("update vorna set IN_PATH=?, FILE_RES='*.xml' where REC_NO=2"),
                {folder + QStringLiteral("/in")});
    expTx.Commit();
    ownTx.Commit();
}

QByteArray responseFile(int i)
{
    if (gDay)
        return testing_support::AcceptanceDocument(refOf(i), decOf(i), QStringLiteral("2023-01-01"));
    return gMinutes ? testing_support::AcceptanceDocument(refOf(i), decOf(i), QStringLiteral("2024-01-15T09:30"))
                    : testing_support::AcceptanceDocument(refOf(i), decOf(i));
}

QString inboundFile(const QString& folder, int i)
{
    return folder + QStringLiteral("/in/RES_%1.xml").arg(i, 6, 10, QLatin1Char('0'));
}

// The response files, on the disk.
void writeFiles(const QString& folder, int n)
{
    QDir(folder).mkpath(QStringLiteral("in"));
    QDir(folder).mkpath(QStringLiteral("backup"));
    for (int i = 1; i <= n; ++i) {
        QFile f(inboundFile(folder, i));
        if (f.open(QIODevice::WriteOnly))
            f.write(responseFile(i));
    }
    DocumentFile::SyncFolder(folder + QStringLiteral("/in"));
}

// A copy of the filled databases in a fresh folder, opened, with the response files on the disk.
std::unique_ptr<QTemporaryDir> freshRound(const QString& templ, int n)
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString folder = dir->path();
    for (const QString& name : QDir(templ).entryList(QDir::Files))
        QFile::copy(templ + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
    testing_support::OpenTestDatabases(folder);
    core::state().mConnExport->Execute(QStringLiteral("update company set BACKUPPATH=? where CMCODE='C001'"),
                                       {folder + QStringLiteral("/backup")});
    core::state().mConnOwn->Execute(QStringLiteral("update vorna set IN_PATH=? where REC_NO=2"),
                                    {folder + QStringLiteral("/in")});
    writeFiles(folder, n);
    core::state().bZODProj = true;  // with activity rows
    return dir;
}

void runSize(int n, int runs, int kept = -1)
{
    QTemporaryDir templ;
    testing_support::CreateTestDatabases(templ.path());
    testing_support::OpenTestDatabases(templ.path());
    fill(*core::state().mConnOwn, *core::state().mConnExport, n, templ.path(), kept);
    // A workstation that has read responses before: the marks' table exists (the first run of
    // all creates it, a commit of its own on each database).
    ResponseJournal::Prepare(*core::state().mConnOwn, *core::state().mConnExport);
    testing_support::CloseTestDatabases();

    auto read = [] {
        ResponseReader reader;
        ResponseReport host;
        reader.RecvCusres_Short(1, QString(), host);
    };
    // The first run of the road on these databases (the first of the process for the first size).
    double first = 0;
    {
        auto round = freshRound(templ.path(), n);
        const benchfloor::Stopwatch t;
        read();
        first = t.ms();
        const int recorded = core::state()
                                 .mConnOwn->Query(QStringLiteral("select count(*) from response where MSGTYPE='SDCA'"))
                                 .Field(0)
                                 .toInt();
        if (recorded != n)
            benchfloor::Problem("responses (first run): %d recorded of %d", recorded, n);
        // Each acceptance placed on its document (none held): the declaration accepted.
        const int accepted = core::state()
                                 .mConnOwn->Query(QStringLiteral("select count(*) from short_hdr where STATUS='A'"))
                                 .Field(0)
                                 .toInt();
        // (Of one day, the acceptance may be of the last rejected document again: held for the user's
        // word.)
        if (accepted != n && !gDay)
            benchfloor::Problem("responses (first run): %d declarations accepted of %d", accepted, n);
        testing_support::CloseTestDatabases();
    }
    // The floor's statements and files, from one run.
    std::unique_ptr<benchfloor::Recording> rec;
    {
        auto round = freshRound(templ.path(), n);
        rec = std::make_unique<benchfloor::Recording>(
            QList<platform::Connection*>{core::state().mConnOwn.get(), core::state().mConnExport.get()});
        rec->watchFolder(round->path() + QStringLiteral("/in"));
        rec->watchFolder(round->path() + QStringLiteral("/backup"));
        rec->capture(read);
        const int recorded = core::state()
                                 .mConnOwn->Query(QStringLiteral("select count(*) from response where MSGTYPE='SDCA'"))
                                 .Field(0)
                                 .toInt();
        const qsizetype left = QDir(round->path() + QStringLiteral("/in")).entryList(QDir::Files).size();
        if (recorded != n || left != 0)
            benchfloor::Problem("responses: %d recorded of %d, %lld left in the inbound folder", recorded, n,
                                (long long)left);
        std::fprintf(stderr, "responses of %d files: %lld statements (%d texts), %lld files written, %d removed\n", n,
                     (long long)rec->statements().size(), rec->distinctTexts(), (long long)rec->files().written.size(),
                     rec->files().removed);
        testing_support::CloseTestDatabases();
    }
    QVector<double> project, floor;
    for (int r = 0; r < runs; ++r) {
        {
            auto round = freshRound(templ.path(), n);
            const benchfloor::Stopwatch t;
            read();
            project << t.ms();
            const int recorded =
                core::state()
                    .mConnOwn->Query(QStringLiteral("select count(*) from response where MSGTYPE='SDCA'"))
                    .Field(0)
                    .toInt();
            if (recorded != n)
                benchfloor::Problem("responses (timed run): %d recorded of %d", recorded, n);
            testing_support::CloseTestDatabases();
        }
        {
            auto round = freshRound(templ.path(), n);
            rec->setConnections({core::state().mConnOwn.get(), core::state().mConnExport.get()});
            floor << rec->replayMs();
            testing_support::CloseTestDatabases();
        }
    }
    // Every round opens its databases afresh, the project's and the floor's alike: each prepares
    // its statements, so the first floor is the first of these replays.
    const double firstFloor = floor.first();
    benchfloor::Figures f;
    f.firstMs = first;
    f.firstFloorMs = firstFloor;
    f.warmMs = benchfloor::Median(project);
    f.warmFloorMs = benchfloor::Median(floor);
    benchfloor::Report("response run",
                       kept < 0 ? QStringLiteral("%1 files").arg(n)
                                : QStringLiteral("%1 files, %2 kept%3")
                                      .arg(n)
                                      .arg(kept)
                                      .arg(gDay       ? QStringLiteral(" of one day")
                                           : gMinutes ? QStringLiteral(" to the minute")
                                                      : QString()),
                       f);
}

// The Outbox list over n waiting declarations of two documents and one answer, a rejection of the
// first, at rest: its first opening (timed while its statements are captured) and its later openings
// beside the replay of a later one's statements; the same declarations without their rest (their
// answers read by a program that keeps none: weighed, and what was weighed kept for the next
// opening); and the list once the declarations are accepted, a list of settled declarations.
void runOutbox(int n, int runs)
{
    QTemporaryDir templ;
    testing_support::CreateTestDatabases(templ.path());
    testing_support::OpenTestDatabases(templ.path());
    fill(*core::state().mConnOwn, *core::state().mConnExport, n, templ.path(), 1);
    platform::Connection& own = *core::state().mConnOwn;
    qsizetype listed = 0;
    const auto open = [&] { listed = OutboxRows::Queued(own).size(); };
    const auto measure = [&](const QString& what) {
        benchfloor::Figures f;
        benchfloor::Recording first({&own});
        first.capture([&] {
            const benchfloor::Stopwatch t;
            open();
            f.firstMs = t.ms();
        });
        if (listed != 0)
            benchfloor::Problem("outbox list: %lld rows of %d declarations", (long long)listed, n);
        f.firstFloorMs = first.replayMs();
        benchfloor::Recording later({&own});
        later.capture(open);
        std::fprintf(stderr, "outbox list of %d %s: first opening %lld statements, later %lld\n", n, qPrintable(what),
                     (long long)first.statements().size(), (long long)later.statements().size());
        f.warmMs = benchfloor::MedianMs(
            runs, [] {}, open);
        f.warmFloorMs = benchfloor::MedianReplayMs(later, runs, [] {});
        later.endWarm();
        benchfloor::Report("outbox list", QStringLiteral("%1 %2").arg(n).arg(what), f);
    };
    measure(QStringLiteral("waiting at rest"));
    own.Execute(QStringLiteral("delete from SENT_SETTLED"));
    measure(QStringLiteral("waiting, weighed"));
    // Accepted, the answers at rest.
    own.Execute(QStringLiteral("update short_hdr set STATUS='A'"));
    for (int i = 1; i <= n; ++i)
        SentDocuments::Store(own, refOf(i), SentDocuments::Settle(own, refOf(i)));
    measure(QStringLiteral("settled"));
    testing_support::CloseTestDatabases();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes = {100, 1000, 10000};
    int runs = 3;
    if (args.contains(QStringLiteral("--smoke"))) {
        sizes = {20};
        runs = 1;
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            sizes << v.toInt();
    }
    gMinutes = args.contains(QStringLiteral("--minutes"));
    gDay = args.contains(QStringLiteral("--day"));
    QList<int> kept;
    if (const qsizetype i = args.indexOf(QStringLiteral("--kept")); i >= 0 && i + 1 < args.size()) {
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            kept << v.toInt();
        if (!args.contains(QStringLiteral("--sizes")))
            sizes = {args.contains(QStringLiteral("--smoke")) ? 20 : 100};
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    if (const qsizetype i = args.indexOf(QStringLiteral("--outbox")); i >= 0 && i + 1 < args.size()) {
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            runOutbox(v.toInt(), std::max(runs, 5));
        platform::SetPrompter(nullptr);
        return benchfloor::ExitCode();
    }
    for (int n : sizes) {
        if (kept.isEmpty())
            runSize(n, runs);
        for (const int k : std::as_const(kept))
            runSize(n, runs, k);
    }
    platform::SetPrompter(nullptr);
    return benchfloor::ExitCode();
}
