// Speed of the unattended declaration PDF: N PDFs (N = 50; 3 with --smoke) of one declaration
// with 14 goods items, 40 containers with their customs messages and a memo of two attachment
// sheets, each loaded, composed (front, continuation, back and memo pages) and written. Beside it
// the floor: the road's queries of one declaration run N times by SQLite itself in one
// transaction. Usage: wexil_bench_decl_pdf [--smoke] [--files N]
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

void fill(platform::Connection& exp)
{
    platform::Transaction tx(exp);
    exp.Execute(QStringLiteral("insert into hdec (refno, dec_no, tran_mode, ves_name, voy, status_code, cscardname, cscardid)"
                               " values ('B1', 'A0011691200123', '1', 'SIAM STAR', '2612E', '0409', 'SOMCHAI', 'N/A')"));
    QString memo;
    for (int i = 0; i < 120; ++i)
        memo += QStringLiteral(u"บรรทัดที่ %1 โอนสิทธิ BOI ตามบัตรส่งเสริม\r\n").arg(i);
    exp.Execute(QStringLiteral("insert into inv_hdr (refno, cmcode, gendec, fbl_n, INVMEMO) values ('B1', 'C001', 'Y', 'BL-1', ?)"),
                {memo});
    for (int i = 1; i <= 14; ++i)
        exp.Execute(QStringLiteral("insert into ddec (refno, item, gdes1) values ('B1', ?, 'RICE')"), {i});
    for (int i = 1; i <= 40; ++i)
        exp.Execute(QStringLiteral("insert into response (refno, mess1, contno, audittime, time_tran) values"
                                   " ('B1', 'GOODS TRANSITION CONTROL ALREADY CHECKED', ?, '2026/12/11 08:00:00', '10:00:00')"),
                    {QStringLiteral("CONT%1").arg(i, 3, 10, QLatin1Char('0'))});
    tx.Commit();
}

double floorMs(const QString& dbFile, int n)
{
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    const char* sql[] = {
        "select refno from ddec where refno='B1'", "select * from hdec where refno='B1'",
        "select gendec,usebroker,usebroker2,mawb,fbl_n,packu,totpack,growu,invnoopt,AEO_REFNO_OPTION,cmcode,eximdate,"
        "DETAIL_OTHCHG from inv_hdr where refno='B1'",
        "select count(item) as NoOfItem from ddec where refno='B1'", "select * from DEC_PRN where refno='B1'",
        "select * from DEC_PRN3 where refno='B1'", "select usesignnet,usebroker2,doctype from inv_hdr where refno='B1'",
        "select * from response where refno='B1' order by contno,date_tran,time_tran",
        "select invmemo from inv_hdr where refno='B1'"};
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i)
        for (const char* s : sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, s, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_finalize(st);
        }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int n = 50;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--smoke")
            n = 3;
        else if (a == "--files" && i + 1 < argc)
            n = QByteArray(argv[++i]).toInt();
    }
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    core::state().mFontName1 = QStringLiteral("Cordia New");
    fill(*core::state().mConnExport);

    QElapsedTimer t;
    t.start();
    int pages = 0;
    for (int i = 0; i < n; ++i) {
        const decprint::DeclarationPdfResult r =
            decprint::SaveDeclarationPdf(QStringLiteral("B1"), dir.filePath(QStringLiteral("pdf")), QStringLiteral("B1_%1").arg(i));
        if (!r.ok) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(r.messages.join(u'\n')));
            return 1;
        }
        pages = r.pages;
    }
    const double roadMs = double(t.nsecsElapsed()) / 1e6;
    const QString exportDb = dir.filePath(QStringLiteral("ZIZEDUVIV.db"));
    const double floor = floorMs(exportDb, n);
    std::printf("declaration PDFs: %d of %d pages, %.1f ms each (%.0f ms in all); floor of the queries %.2f ms each\n", n,
                pages, roadMs / n, roadMs, floor / n);
    return 0;
}
