// Speed of the attachment sheet: the goods list of one declaration with N goods rows (N = 2,000;
// 40 with --smoke; two rows to a declaration line, English and Thai descriptions) read, laid out
// into lines and pages with the real fonts, and every page composed once. Beside it the floor:
// the same goods query run by SQLite itself through a prepared statement in one transaction.
// Usage: wexil_bench_attach [--smoke] [--rows N]
#include "core/ProgramState.h"
#include "decprint/attach/AttachSheet.h"
#include "platform/Db.h"
#include "platform/PageCanvas.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The one reference shared by the stored rows, the sheet and the floor's query; all three must
// agree or nothing is found.
const QString kRef = QStringLiteral("BENCH0001");

void fill(platform::Connection& exp, int n)
{
    platform::Transaction tx(exp);
    for (int i = 1; i <= n; ++i)
        exp.Execute(
            QStringLiteral("insert into inv_det (refno, decl, item, invno, des1, des2, thdes1) values (?,?,?,?,?,?,?)"),
            {kRef, (i + 1) / 2, i, QStringLiteral("INV%1").arg(i % 7),
             QStringLiteral("THAI HOM MALI RICE 100% GRADE A LOT %1").arg(i),
             QStringLiteral("PACKED IN NEW PLASTIC BAGS OF 25 KGS NET EACH"),
             QStringLiteral(u"ข้าวหอมมะลิไทย บรรจุถุงพลาสติกใหม่ ถุงละ 25 กิโลกรัม")});
    tx.Commit();
}

// Runs the query on a connection of its own. Opening and closing the file are left out of the
// time; preparing, binding and the transaction are in it. Returns -1 when the rows gave no text,
// which main turns into a failed exit.
double floorSeconds(const QString& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open(EmbeddedSchema::DatabaseFile(folder, DemoData::kExportName).toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select distinct decl,des1,des2,des3,thdes1,thdes2,thdes3,brand,item,invno,invdate "
                       "from inv_det where refno=? order by decl,invno,item",
                       -1, &st, nullptr);
    const QByteArray ref = kRef.toUtf8();
    sqlite3_bind_text(st, 1, ref.constData(), int(ref.size()), SQLITE_TRANSIENT);
    long long chars = 0;
    // Asking for the byte length makes SQLite fetch each value as text, so the floor pays for
    // reading the line number and the six descriptions, not just for stepping. A null column adds
    // 0.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 7; ++c)
            chars += sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double s = double(t.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    return chars > 0 ? s : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, since Qt picks its display platform
    // there.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    int n = 2000;
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--smoke")))
        n = 40;
    // Looked up after --smoke, so a given row count wins over the 40.
    const qsizetype at = args.indexOf(QStringLiteral("--rows"));
    if (at > 0 && at + 1 < args.size())
        n = args.at(at + 1).toInt();
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());

    QTemporaryDir dir;
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    fill(*core::state().mConnExport, n);

    platform::PageCanvas vp;
    vp.setFontName(QStringLiteral("Cordia New"));
    decprint::AttachSheet sheet(vp);
    sheet.txtRefNo = kRef;
    // One clock runs through all three steps and is never restarted. The readings are running
    // totals, and the printout subtracts neighbours to get each step's own time.
    QElapsedTimer t;
    t.start();
    platform::Recordset goods = sheet.LoadGoods(*core::state().mConnExport);
    const double readSeconds = double(t.nsecsElapsed()) / 1e9;
    sheet.CreatePrn(goods);
    const double layoutSeconds = double(t.nsecsElapsed()) / 1e9;
    // Pages count from 1, and CurPage must be set before each DoDocument call. The loop comes
    // after CreatePrn, which lays out the pages.
    for (int p = 1; p <= sheet.LastPage(); ++p) {
        sheet.CurPage = qint16(p);
        sheet.DoDocument();
    }
    const double totalSeconds = double(t.nsecsElapsed()) / 1e9;
    const int lines = int(sheet.rows.size());
    // The program's connections are closed first, so the floor opens the same database file
    // without them.
    testing_support::CloseTestDatabases();
    const double floor = floorSeconds(dir.path());

    std::printf("goods rows: %d, sheet lines: %d, pages: %d\n", n, lines, int(sheet.TPage));
    std::printf("goods query: %.3f s, layout: %.3f s, every page composed: %.3f s (total %.3f s)\n", readSeconds,
                layoutSeconds - readSeconds, totalSeconds - layoutSeconds, totalSeconds);
    std::printf("floor (the goods query through SQLite, one transaction): %.4f s\n", floor);
    // A floor of 0 or -1 prints a ratio of 0.0 instead of dividing by it.
    std::printf("query ratio: %.1fx\n", floor > 0 ? readSeconds / floor : 0.0);
    platform::SetPrompter(nullptr);
    return lines > 0 && sheet.TPage > 0 && floor >= 0 ? 0 : 1;
}
