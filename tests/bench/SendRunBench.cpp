// Benchmark of the send run: 1,000 queued short declarations of 20 lines each, the stand-in VAN
// client set to send everything at once. Prints the time per declaration of the whole run and of
// its parts beside the floor: the same database reads and writes in one SQLite transaction.
//
//     bench_send_run [declarations] [lines]
#include "core/ProgramState.h"
#include "paperless/SendRun.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"
#include "schema/DemoData.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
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

// The run's database work for every declaration, in one transaction.
double floorMs(platform::Connection& own, int declarations)
{
    QElapsedTimer timer;
    timer.start();
    platform::Transaction t(own);
    const QDateTime date(QDate(2026, 12, 12), QTime(0, 0));
    for (int i = 1; i <= declarations; ++i) {
        const QString ref = refNo(i);
        own.Query(QStringLiteral("select * from short_hdr where transno=?"), {ref});
        own.Query(QStringLiteral("select * from short_det where transno=? order by decline"), {ref});
        own.Execute(QStringLiteral("update short_hdr set edi_userid=? where transno=?"), {QStringLiteral("EDIUSER"), ref});
        own.Execute(QStringLiteral("update short_hdr set status='W', senddate=?, sendtime=? where transno=?"),
                    {date, QStringLiteral("10:30:15"), ref});
        const platform::Recordset hdr = own.Query(QStringLiteral("select * from short_hdr where transno=?"), {ref});
        const platform::Recordset log =
            own.Query(QStringLiteral("select * from tblLogSent where transno=? order by item desc"), {ref});
        own.Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, DECNO, CMCODE, "
                                   "REMARK) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {ref, log.IsEOF() ? 1 : log.Field(QStringLiteral("ITEM")).toInt() + 1, ref, date,
                     QStringLiteral("ADMIN"), hdr.Field(QStringLiteral("DECNO")), hdr.Field(QStringLiteral("CMCODE")),
                     QString()});
    }
    t.Commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int declarations = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 20;

    QTemporaryDir dir;
    const QString folder = dir.path();
    qputenv("HOME", folder.toLocal8Bit());
    qputenv("WEXIL_HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/.config")).toLocal8Bit());
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)));
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    core::ProgramState& s = core::state();
    s.mCheckLog = QStringLiteral("Y");

    for (const char* sub : {"van/out", "van/in", "van/log"})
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
    own.Execute(QStringLiteral("update vorna set PROFILE='BNCH', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, LOG_PATH=?, "
                               "SEND_RCV=? where rec_no=1"),
                {folder + QStringLiteral("/van/out"), folder + QStringLiteral("/van/in"),
                 folder + QStringLiteral("/van/log"), client});
    fill(own, declarations, lines);

    QStringList outbox;
    for (int i = 1; i <= declarations; ++i)
        outbox << refNo(i);

    QElapsedTimer timer;
    timer.start();
    SendRun::Run(outbox, QString(), {});
    const double runMs = double(timer.nsecsElapsed()) / 1e6;

    const int sent = own.Query(QStringLiteral("select count(*) from short_hdr where status='W'")).Field(0).toInt();
    const int rows = own.Query(QStringLiteral("select count(*) from tblLogSent")).Field(0).toInt();
    own.Execute(QStringLiteral("update short_hdr set status='O'"));
    const double floor = floorMs(own, declarations);

    // The documents alone, written again into a fresh folder.
    QDir(folder).mkpath(QStringLiteral("docs"));
    timer.restart();
    {
        platform::Transaction t(own);
        for (const QString& ref : outbox)
            ShortDocument::Write(own, folder + QStringLiteral("/docs"), ref, QVariant(QStringLiteral("EDIUSER")), false,
                                 platform::Clock::now());
        t.Commit();
    }
    const double docsMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("send run: %d declarations x %d lines, %d marked W, %d send-log rows\n", declarations, lines, sent, rows);
    std::printf("  whole run (documents, VAN program, judging): %9.1f ms  %7.3f ms/declaration\n", runMs,
                runMs / declarations);
    std::printf("  floor (same SQL, one transaction):           %9.1f ms  %7.3f ms/declaration\n", floor,
                floor / declarations);
    std::printf("  of which the documents alone:                %9.1f ms  %7.3f ms/declaration\n", docsMs,
                docsMs / declarations);
    std::printf("  ratio: %.2f\n", runMs / floor);
    testing_support::CloseTestDatabases();
    return sent == declarations ? 0 : 1;
}
