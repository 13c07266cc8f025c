// Speed of the response reader: N acceptance files (N = 1,000; 20 with --smoke) in a VAN inbound
// folder, each for its own short declaration with two lines, recorded (with its activity row),
// written back into the export declaration, copied to the customer's backup folder and deleted.
// The inbound files are on the disk when the reader starts, as the VAN client's files are. Beside
// it the floor: the same statements run by SQLite itself through prepared statements, all in one
// transaction per database; and the file work alone (read each file, write its backup copy,
// flush the copies once, delete the files) on the same disk.
// Usage: wexil_bench_responses [--smoke] [--files N] [--wal]
#include "core/ProgramState.h"
#include "paperless/DocumentFile.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "support/ResponseDocuments.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

QString refOf(int i) { return QStringLiteral("BNCH%1").arg(i, 9, 10, QLatin1Char('0')); }
QString decOf(int i) { return QStringLiteral("D%1").arg(i, 13, 10, QLatin1Char('0')); }
QString exportRefOf(int i) { return QStringLiteral("E%1").arg(i, 9, 10, QLatin1Char('0')); }

void fill(platform::Connection& own, platform::Connection& exp, int n, const QString& folder)
{
    platform::Transaction ownTx(own);
    platform::Transaction expTx(exp);
    for (int i = 1; i <= n; ++i) {
        own.Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS, GROSSWGT, TOTNETW, TOTNUMPACK)"
                                   " values (?, ?, 'C001', 'W', 900, 800, 30)"),
                    {refOf(i), decOf(i)});
        exp.Execute(QStringLiteral("insert into hdec (refno, dec_no, GROSSWGT, status_code) values (?, ?, 1000, '0409')"),
                    {exportRefOf(i), decOf(i)});
        exp.Execute(QStringLiteral("insert into inv_hdr (refno, totpack, TOTNETW) values (?, 40, 850)"), {exportRefOf(i)});
        for (int l = 1; l <= 2; ++l) {
            own.Execute(QStringLiteral("insert into short_det (TRANSNO, DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT,"
                                       " WEIGHTU, QTY, QTY_U, GROSSD_WGT) values (?, ?, 1000, 30, 15, 'CT', 400, 'KGM', 5,"
                                       " 'C62', 450)"),
                        {refOf(i), l});
            exp.Execute(QStringLiteral("insert into ddec (refno, item, fob_vb, fob_vf, num_pack, unit_pack, Weight, weight_u,"
                                       " qty, qty_u, curr_code) values (?, ?, 5000, 150, 20, 'CT', 500, 'KGM', 9, 'C62', 'USD')"),
                        {exportRefOf(i), l});
            exp.Execute(QStringLiteral("insert into inv_det (refno, item, gross_wgt) values (?, ?, 500)"), {exportRefOf(i), l});
        }
    }
    exp.Execute(QStringLiteral("insert into company (CMCODE, BACKUPPATH, BACKUPEXT) values ('C001', ?, 'bak')"),
                {folder + QStringLiteral("/backup")});
    own.Execute(QStringLiteral("update vorna set IN_PATH=?, FILE_RES='*.xml' where REC_NO=2"), {folder + QStringLiteral("/in")});
    expTx.Commit();
    ownTx.Commit();
}

QByteArray responseFile(int i) { return testing_support::AcceptanceDocument(refOf(i), decOf(i)); }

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

// The file work of the reader done alone: read, backup copy, one flush, delete.
double fileWorkSeconds(const QString& folder, int n)
{
    writeFiles(folder, n);
    QElapsedTimer t;
    t.start();
    QStringList paths;
    for (int i = 1; i <= n; ++i) {
        QFile f(inboundFile(folder, i));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        ResponseFiles::WriteForFlush(f.readAll(), folder + QStringLiteral("/backup/RES_%1.bak").arg(i, 6, 10, QLatin1Char('0')));
        paths << f.fileName();
    }
    DocumentFile::SyncFolder(folder + QStringLiteral("/backup"));
    ResponseFiles::RemoveFiles(paths);
    return double(t.nsecsElapsed()) / 1e9;
}

// ---- the floor: the reader's statements through SQLite itself ----------------------------

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt& text(int i, const QByteArray& v) { sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); return *this; }
    Stmt& num(int i, double v) { sqlite3_bind_double(s, i, v); return *this; }
    void run() { while (sqlite3_step(s) == SQLITE_ROW) {} sqlite3_reset(s); }
    double first()
    {
        double v = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_double(s, 0);
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_reset(s);
        return v;
    }
};

double floorSeconds(const QString& folder, int n)
{
    sqlite3* own = nullptr;
    sqlite3* exp = nullptr;
    sqlite3_open(EmbeddedSchema::DatabaseFile(folder, DemoData::kOwnName).toUtf8().constData(), &own);
    sqlite3_open(EmbeddedSchema::DatabaseFile(folder, DemoData::kExportName).toUtf8().constData(), &exp);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(own, "begin", nullptr, nullptr, nullptr);
    sqlite3_exec(exp, "begin", nullptr, nullptr, nullptr);
    {
        Stmt status(own, "update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=?");
        Stmt lines(own, "select d.DECLINE,h.DECNO from short_det d, short_hdr h where h.transno=d.transno and h.transno=? order by d.decline");
        Stmt hdec(exp, "select refno from hdec where dec_no=?");
        Stmt hdecUpd(exp, "update hdec set grosswgt1=?,GROSSWGT=? where refno=?");
        Stmt inv(exp, "update inv_hdr set totnetw1=?,totnetw=? where refno=?");
        Stmt ddec(exp, "update ddec set fob_vb1=?,fob_vb=?,num_pack1=?,num_pack=?,Weight1=?,Weight=? where refno=? and item=?");
        Stmt invDet(exp, "update inv_det set gross_wgt=? where refno=? and item=?");
        Stmt sums(exp, "select sum(fob_vb) from ddec where refno=?");
        Stmt totals(exp, "update hdec set fob_vf=?,fob_vb=? where refno=?");
        Stmt item(own, "select item from response where refno=? order by item desc limit 1");
        Stmt insert(own, "insert into response (refno,item,MSGTYPE,DECNO,MESSAGE,SENDDATE,SENDTIME) values (?,?,?,?,?,?,?)");
        Stmt company(exp, "select * from company where cmcode=?");
        Stmt stored(own, "select REFNO,MESSAGE,MSGTYPE from response where refno=? and item=?");
        Stmt hasLines(own, "select TRANSNO from SHORT_DET where TRANSNO=?");
        Stmt decno(own, "select DECNO from SHORT_HDR where TRANSNO=?");
        Stmt exportRef(exp, "select REFNO from HDEC where DEC_NO=?");
        Stmt totals2(exp, "select sum(QTY),sum(WEIGHT),sum(NUM_PACK) from DDEC where REFNO=?");
        Stmt units(exp, "select UNIT_PACK,WEIGHT_U,QTY_U from DDEC where REFNO=?");
        Stmt activity(exp, "insert into tblActivityResponse (ReferenceNo,Status,EntryNo,Qty,QtyUnit,Weight,WeightUnit,Pack,"
                           "PackUnit,StatDatetime) values (?,'9809',?,10,'C62',800,'KGM',30,'CT','2024-01-15 09:30:00')");
        for (int i = 1; i <= n; ++i) {
            const QByteArray ref = refOf(i).toLatin1(), dec = decOf(i).toLatin1(), eref = exportRefOf(i).toLatin1();
            status.text(1, "A").text(2, "2024-01-15 00:00:00").text(3, "09:30:00").text(4, ref).run();
            lines.text(1, ref).run();
            hdec.text(1, dec).run();
            hdecUpd.num(1, 1000).num(2, 900).text(3, eref).run();
            inv.num(1, 850).num(2, 800).text(3, eref).run();
            for (int l = 1; l <= 2; ++l) {
                ddec.num(1, 5000).num(2, 1000).num(3, 20).num(4, 15).num(5, 500).num(6, 400).text(7, eref).num(8, l).run();
                invDet.num(1, 450).text(2, eref).num(3, l).run();
            }
            const double s = sums.text(1, eref).first();
            totals.num(1, 60).num(2, s).text(3, eref).run();
            const double highest = item.text(1, ref).first();
            insert.text(1, ref).num(2, highest + 1).text(3, "SDCA").text(4, dec).text(5, "SHORT DECLARATION ACCEPTED")
                .text(6, "2024-01-15 00:00:00").text(7, "09:30:00").run();
            company.text(1, "C001").run();
            stored.text(1, ref).num(2, highest + 1).run();
            hasLines.text(1, ref).run();
            decno.text(1, ref).run();
            exportRef.text(1, dec).run();
            totals2.text(1, eref).run();
            units.text(1, eref).run();
            activity.text(1, ref).text(2, dec).run();
        }
    }
    sqlite3_exec(exp, "commit", nullptr, nullptr, nullptr);
    sqlite3_exec(own, "commit", nullptr, nullptr, nullptr);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    sqlite3_close(own);
    sqlite3_close(exp);
    return seconds;
}

QString prepare(QTemporaryDir& dir, int n)
{
    const QString folder = dir.path();
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    fill(*core::state().mConnOwn, *core::state().mConnExport, n, folder);
    return folder;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 1000;
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--smoke")))
        n = 20;
    const qsizetype at = args.indexOf(QStringLiteral("--files"));
    if (at > 0 && at + 1 < args.size())
        n = args.at(at + 1).toInt();
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());

    // The reader. With --wal the embedded databases run in write-ahead-log mode with normal
    // synchronisation (what a platform setting could choose), to show what the per-file commits cost.
    QTemporaryDir readerDir;
    const QString folder = prepare(readerDir, n);
    if (args.contains(QStringLiteral("--wal")))
        for (const auto& c : {core::state().mConnOwn, core::state().mConnExport}) {
            c->Query(QStringLiteral("PRAGMA journal_mode=WAL"));
            c->Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
    writeFiles(folder, n);
    core::state().bZODProj = true;  // with activity rows
    ResponseReader reader;
    ResponseReaderHost host;
    QElapsedTimer t;
    t.start();
    reader.RecvCusres_Short(1, QString(), host);
    const double readerSeconds = double(t.nsecsElapsed()) / 1e9;
    const int recorded = core::state().mConnOwn->Query(QStringLiteral("select count(*) from response")).Field(0).toInt();
    const qsizetype left = QDir(folder + QStringLiteral("/in")).entryList(QDir::Files).size();
    testing_support::CloseTestDatabases();

    // The floor, on databases of the same content.
    QTemporaryDir floorDir;
    const QString floorFolder = prepare(floorDir, n);
    testing_support::CloseTestDatabases();
    const double floor = floorSeconds(floorFolder, n);
    QTemporaryDir filesDir;
    const double files = fileWorkSeconds(filesDir.path(), n);

    std::printf("response files: %d, recorded: %d, left in the inbound folder: %lld\n", n, recorded, (long long)left);
    std::printf("reader: %.3f s (%.2f ms per file)\n", readerSeconds, readerSeconds * 1000 / n);
    std::printf("floor (same statements, one transaction): %.3f s\n", floor);
    std::printf("ratio: %.1fx\n", floor > 0 ? readerSeconds / floor : 0.0);
    std::printf("file work alone (read, backup copy, one flush, delete): %.3f s\n", files);
    std::printf("ratio to floor + file work: %.1fx\n", floor + files > 0 ? readerSeconds / (floor + files) : 0.0);
    platform::SetPrompter(nullptr);
    return recorded == n && left == 0 ? 0 : 1;
}
