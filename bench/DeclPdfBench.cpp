// Speed of the unattended declaration PDF of a declaration of 140, 500 and 999 goods items, an
// invoice line and three containers an item with their customs messages and a memo of two
// attachment sheets, loaded, composed (front, continuation, back and memo pages) and written.
// Beside it the floor: the statements it ran, captured and replayed by SQLite itself, and the
// PDF's bytes written (bench/floor). Usage: wexil_bench_decl_pdf [--smoke] [--items N,N,...]
// [--paper N] (the paper layout: 1 pre-printed, over the pictures of its sheets; 2 A4, the
// default; 3 customs) [--short] (the amended declaration: every item accepted as a short line)
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "decl/ShortStatus.h"
#include "decprint/DeclarationPdf.h"
#include "support/PaperLayouts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// A declaration of `items` goods items, each with its invoice line (two currencies among them),
// three containers an item with their customs messages, and a memo of two attachment sheets.
void fill(platform::Connection& exp, const QString& refno, int items)
{
    platform::Transaction tx(exp);
    exp.Execute(
        QStringLiteral("insert into hdec (refno, dec_no, tran_mode, ves_name, voy, status_code, cscardname, cscardid)"
                       " values (?, 'A0011691200123', '1', 'SIAM STAR', '2612E', '0409', 'SOMCHAI', 'N/A')"),
        {refno});
    QString memo;
    for (int i = 0; i < 120; ++i)
        memo += QStringLiteral(u"บรรทัดที่ %1 โอนสิทธิ BOI ตามบัตรส่งเสริม\r\n").arg(i);
    exp.Execute(QStringLiteral(
                    "insert into inv_hdr (refno, cmcode, gendec, fbl_n, INVMEMO) values (?, 'C001', 'Y', 'BL-1', ?)"),
                {refno, memo});
    for (int i = 1; i <= items; ++i)
        exp.Execute(QStringLiteral("insert into ddec (refno, item, gdes1) values (?, ?, 'RICE')"), {refno, i});
    for (int i = 1; i <= items; ++i)
        exp.Execute(QStringLiteral("insert into inv_det (refno, decl, item, invno, invcurr, invexch, amtf, amtf1, frif,"
                                   " frib, fricurr, PRIVILEGE, purcty, orictry, product_id)"
                                   " values (?, ?, ?, 'INV-001', ?, ?, 100, 100, 12.5, 437.5, 'USD', '000', 'JP', 'TH',"
                                   " ?)"),
                    {refno, i, i, i % 2 ? QStringLiteral("USD") : QStringLiteral("EUR"), i % 2 ? 35.0 : 38.25,
                     QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))});
    for (int i = 1; i <= items * 3; ++i)
        exp.Execute(
            QStringLiteral("insert into response (refno, mess1, contno, audittime, time_tran) values"
                           " (?, 'GOODS TRANSITION CONTROL ALREADY CHECKED', ?, '2026/12/11 08:00:00', '10:00:00')"),
            {refno, QStringLiteral("CONT%1").arg(i, 3, 10, QLatin1Char('0'))});
    tx.Commit();
}

// The declaration's short declaration accepted with each of its items a short line.
void acceptEveryItemShort(platform::Connection& own, int items)
{
    const QString transno = QStringLiteral("SHRT%1").arg(items, 9, 10, QLatin1Char('0'));
    platform::Transaction tx(own);
    own.Execute(QStringLiteral("insert into short_hdr (transno, decno, status, rcvdate, rcvtime) values"
                               " (?, 'A0011691200123', %1, ?, '14:05')")
                    .arg(shortdecl::SqlLetter(shortdecl::Status::Finished)),
                {transno, QDateTime(QDate(2026, 12, 10), QTime(14, 5))});
    own.Execute(QStringLiteral("delete from short_hdr where decno='A0011691200123' and transno<>?"), {transno});
    for (int i = 1; i <= items; ++i)
        own.Execute(QStringLiteral("insert into short_det (transno, decline) values (?, ?)"), {transno, i});
    tx.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int runs = smoke ? 1 : 5;
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    core::state().mFontName1 = QStringLiteral("Cordia New");
    const QString out = dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(out);
    QList<int> sizes = smoke ? QList<int>{1} : QList<int>{140, 500, 999};
    // --items N,N,...: only these sizes, in this order (the first is the process's first run).
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--items"));
        i >= 0 && i + 1 < app.arguments().size()) {
        sizes.clear();
        for (const QString& v : app.arguments().at(i + 1).split(QLatin1Char(',')))
            sizes << v.toInt();
    }
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--paper"));
        i >= 0 && i + 1 < app.arguments().size()) {
        testing_support::UsePaperLayout(app.arguments().at(i + 1).toInt());
        std::printf("paper layout %d\n", app.arguments().at(i + 1).toInt());
    }
    QList<double> warm;  // the warm runs' time of each size
    for (int items : sizes) {
        const QString refno = QStringLiteral("B%1").arg(items);
        fill(*core::state().mConnExport, refno, items);
        if (app.arguments().contains(QStringLiteral("--short"))) {
            core::state().bPrintOwnConn = true;
            acceptEveryItemShort(*core::state().mConnOwn, items);
        }
        int pages = 0;
        bool ok = true;
        auto action = [&] {
            const decprint::DeclarationPdfResult r = decprint::SaveDeclarationPdf(refno, out, refno);
            ok = ok && r.ok;
            pages = r.pages;
        };
        benchfloor::Recording rec(
            {core::state().mConnOwn.get(), core::state().mConnExport.get(), core::state().mConnRef.get()});
        rec.watchFolder(out);
        benchfloor::Figures f = benchfloor::Measure(rec, runs, {}, action);
        if (!ok || pages < 1)
            benchfloor::Problem("the declaration PDF of %d items failed (%d pages)", items, pages);
        // The goal: a declaration of up to ten pages in less than 0.2 s.
        f.goalMs = pages <= 10 ? 200 : 0;
        benchfloor::Report("declaration PDF", QStringLiteral("%1 items, %2 pages").arg(items).arg(pages), f);
        warm << f.warmMs;
    }
    // How the time grows with the items: the largest size's warm run against the smallest's (the
    // goal: 999 items within eight times 140).
    if (sizes.size() > 1 && warm.first() > 0)
        std::printf("growth: %d items / %d items = %.2f (goal 8 for 999 / 140)\n", sizes.last(), sizes.first(),
                    warm.last() / warm.first());
    testing_support::CloseTestDatabases();
    return benchfloor::ExitCode();
}
