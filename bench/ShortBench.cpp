// Speed of the short declaration editor over growing databases: with N short declarations in
// the own database and N export declarations in the export database (N = 1,000 and 10,000;
// 100,000 with --large), each editor action, the copy of a 999-line export declaration, a
// 999-line save and the workbook imports are timed (median of several runs) beside their floor:
// the same rows written (or read) by SQLite itself through one prepared statement in one
// transaction. Usage: wexil_bench [--large] [--smoke] [--runs R]
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "shortdecl/ExportCopy.h"
#include "shortdecl/frmShort.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

using platform::Connection;

constexpr int kBigLines = 999;         // lines of the export declaration copied and saved
constexpr int kImportDeclarations = 5;  // the several-declaration workbook: 5 x 1,000 lines
constexpr int kImportLines = 1000;

QString transnoOf(int i) { return QStringLiteral("BNCH%1").arg(i, 9, 10, QLatin1Char('0')); }
QString decnoOf(int i) { return QStringLiteral("X%1").arg(i, 13, 10, QLatin1Char('0')); }
QString bigRef(int k) { return QStringLiteral("RBIG%1").arg(k); }
QString bigDecno(int k) { return QStringLiteral("BIG%1").arg(k, 11, 10, QLatin1Char('0')); }

// ------------------------------------------------------------------------------------ data

void fillOwn(Connection& own, int n)
{
    platform::Transaction tx(own);
    for (int i = 1; i <= n; ++i) {
        own.Execute("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS, TRANTYPE, LOAD_PORT, TOTUNITPACK, GROWU, "
                    "TOTNETWUNIT, TOTNETW, GROSSWGT, TOTNUMPACK, USEMANUAL) values (?, ?, 'C001', 'N', '1', '2801', "
                    "'CT', 'KGM', 'KGM', 30, 33, 3, 0)",
                    {transnoOf(i), decnoOf(i)});
        for (int l = 1; l <= 3; ++l)
            own.Execute("insert into short_det (TRANSNO, DECLINE, TARCL, TARST, QTY, QTY_U, DECL_QTY, DECL_QTYU, "
                        "NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, FOB_VF, FOB_VB, GROSSD_WGT) values (?, ?, '01012100', "
                        "'000', 5, 'PCE', 5, 'KGM', 1, 'CT', 10, 'KGM', 100, 3500, 11)",
                        {transnoOf(i), l});
    }
    own.Execute("update vorna set PROFILE='BNCH', RUNNO=? where REC_NO=1", {n + 1000});
    tx.Commit();
}

void addExportDeclaration(Connection& exp, const QString& refno, const QString& decno, int lines)
{
    exp.Execute("insert into hdec (refno, dec_no, cmcode, Cancel, grosswgt, tran_mode, voy, comp_tax, comp_branc, "
                "broker_brh) values (?, ?, 'C001', 0, ?, '1', 'V1', '0105551234567', 0, 0)",
                {refno, decno, 11 * lines});
    exp.Execute("insert into inv_hdr (refno, cmcode, doctype, totpack, packu, GROWU, TOTNETW, NETWU, rele_port, "
                "vesname1) values (?, 'C001', '0', ?, 'CT', 'KGM', ?, 'KGM', '2801', 'SEA STAR')",
                {refno, lines, 10 * lines});
    for (int item = 1; item <= lines; ++item) {
        exp.Execute("insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, Weight, weight_u, "
                    "num_pack, unit_pack, fob_vf, fob_vb, exch_r) values (?, ?, '01012100', '000', 5, 'PCE', 5, 'KGM', "
                    "10, 'KGM', 1, 'CT', 100, 3500, 35)",
                    {refno, item});
        exp.Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) values (?, ?, ?, 'INV-1', "
                    "'2026-12-01', 11)",
                    {refno, item, item});
    }
}

void fillExport(Connection& exp, int n)
{
    platform::Transaction tx(exp);
    exp.Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO, THAIDESCR) values ('C001', '0105551234567', 0, 'B')");
    for (int i = 1; i <= n; ++i)
        addExportDeclaration(exp, QStringLiteral("RF%1").arg(i, 8, 10, QLatin1Char('0')), decnoOf(i), 3);
    addExportDeclaration(exp, bigRef(0), bigDecno(0), kBigLines);
    for (int k = 1; k <= kImportDeclarations; ++k)
        addExportDeclaration(exp, bigRef(k), bigDecno(k), kImportLines);
    tx.Commit();
}

void fillRef(Connection& ref)
{
    ref.Execute("insert into rfunt (G_UNITC, G_UNITN) values ('PCE', 'PIECE')");
    ref.Execute("insert into rfunt (G_UNITC, G_UNITN) values ('KGM', 'KILOGRAM')");
    ref.Execute("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')");
    ref.Execute("insert into rfars (ar_code, ar_name) values ('2801', 'PORT')");
}

// The record of the big export declaration, stored with its 999 lines.
const QString kBigTransno = QStringLiteral("BNCHBIG000001");
const QString kSmallTransno = QStringLiteral("BNCHSML000001");

void addRecord(Connection& own, const QString& transno, const QString& decno, int lines)
{
    own.Execute("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS, TRANTYPE, LOAD_PORT, TOTUNITPACK, GROWU, "
                "TOTNETWUNIT, TOTNETW, GROSSWGT, TOTNUMPACK, USEMANUAL) values (?, ?, 'C001', 'N', '1', '2801', 'CT', "
                "'KGM', 'KGM', ?, ?, ?, 0)",
                {transno, decno, 10 * lines, 11 * lines, lines});
    platform::Transaction tx(own);
    for (int l = 1; l <= lines; ++l)
        own.Execute("insert into short_det (TRANSNO, DECLINE, TARCL, TARST, QTY, QTY_U, DECL_QTY, DECL_QTYU, NUM_PACK, "
                    "UNIT_PACK, WEIGHT, WEIGHTU, FOB_VF, FOB_VB, GROSSD_WGT, QTY1, FOB1_VF, FOB1_VB, EXCH, WEIGHT1) "
                    "values (?, ?, '01012100', '000', 4, 'PCE', 4, 'KGM', 1, 'CT', 10, 'KGM', 80, 2800, 11, 5, 100, "
                    "3500, 35, 10)",
                    {transno, l});
    tx.Commit();
}

// A workbook: header row, then one row per line (DECNO only in a several-declaration file).
void writeWorkbook(const QString& file, const QList<std::pair<QString, int>>& declarations)
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const bool several = declarations.size() > 1;
    const char* headers[] = {"DECNO", "DECLINE", "QTY", "QTY_U", "WEIGHT", "NUM_PACK", "GROSSD_WGT"};
    lxw_col_t c = 0;
    for (int h = several ? 0 : 1; h < int(std::size(headers)); ++h)
        worksheet_write_string(ws, 0, c++, headers[h], nullptr);
    lxw_row_t r = 1;
    for (const auto& [decno, lines] : declarations) {
        for (int l = 1; l <= lines; ++l, ++r) {
            c = 0;
            if (several)
                worksheet_write_string(ws, r, c++, decno.toUtf8().constData(), nullptr);
            worksheet_write_number(ws, r, c++, l, nullptr);
            worksheet_write_number(ws, r, c++, 3, nullptr);
            worksheet_write_string(ws, r, c++, "PCE", nullptr);
            worksheet_write_number(ws, r, c++, 6, nullptr);
            worksheet_write_number(ws, r, c++, 1, nullptr);
            worksheet_write_number(ws, r, c++, 7, nullptr);
        }
    }
    workbook_close(wb);
}

// ------------------------------------------------------------------------------ the floor

// SQLite itself on the same file: statements run in one transaction, each prepared once.
class Floor {
public:
    explicit Floor(const QString& file) { sqlite3_open_v2(QFile::encodeName(file).constData(), &mDb, SQLITE_OPEN_READWRITE, nullptr); }
    ~Floor() { sqlite3_close(mDb); }

    void exec(const char* sql) { sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr); }

    // Runs `sql` rows times with the row number bound by `bind`; reads every result row.
    void repeat(const char* sql, int rows, const std::function<void(sqlite3_stmt*, int)>& bind)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(mDb, sql, -1, &st, nullptr);
        for (int i = 1; i <= rows; ++i) {
            bind(st, i);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    sqlite3_column_text(st, c);
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }

private:
    sqlite3* mDb = nullptr;
};

void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    const QByteArray b = text.toUtf8();
    sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

const char* kFloorLineInsert =
    "insert into short_det (TRANSNO, DECLINE, TARCL, TARST, QTY, QTY_U, DECL_QTY, DECL_QTYU, NUM_PACK, UNIT_PACK, "
    "WEIGHT, WEIGHTU, FOB_VF, FOB_VB, GROSSD_WGT, INVNO, INVDATE, QTY1, FOB1_VF, FOB1_VB, EXCH, WEIGHT1) values "
    "(?, ?, '01012100', '000', 4, 'PCE', 4, 'KGM', 1, 'CT', 10, 'KGM', 80, 2800, 11, 'INV-1', '2026-12-01', 5, 100, "
    "3500, 35, 10)";

// Deletes a record's lines and writes `lines` new ones and the header's total, in one transaction.
void floorWriteLines(Floor& f, const QString& transno, int lines)
{
    f.exec("begin");
    f.repeat("delete from short_det where TRANSNO=?", 1, [&](sqlite3_stmt* st, int) { bindText(st, 1, transno); });
    f.repeat(kFloorLineInsert, lines, [&](sqlite3_stmt* st, int i) {
        bindText(st, 1, transno);
        sqlite3_bind_int(st, 2, i);
    });
    f.repeat("update short_hdr set TOTNETW=? where TRANSNO=?", 1, [&](sqlite3_stmt* st, int) {
        sqlite3_bind_double(st, 1, 10.0 * lines);
        bindText(st, 2, transno);
    });
    f.exec("commit");
}

// --------------------------------------------------------------------------------- timing

double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& action)
{
    QVector<double> ms;
    for (int r = 0; r < runs; ++r) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        action();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

void report(int n, const char* action, double ms, double floorMs)
{
    if (floorMs > 0)
        std::printf("%8d  %-34s %10.2f ms %10.2f ms %7.1fx\n", n, action, ms, floorMs, ms / floorMs);
    else
        std::printf("%8d  %-34s %10.2f ms %10s    %7s\n", n, action, ms, "-", "-");
    std::fflush(stdout);
}

void runSize(int n, int runs)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    core::ProgramState& st = core::state();
    core::state().mVanName = QStringLiteral("CQFDZ/PDR");
    Connection& own = *st.mConnOwn;
    Connection& exp = *st.mConnExport;
    QElapsedTimer fill;
    fill.start();
    fillOwn(own, n);
    fillExport(exp, n);
    fillRef(*st.mConnRef);
    addRecord(own, kBigTransno, bigDecno(0), kBigLines);
    addRecord(own, kSmallTransno, decnoOf(n / 2) + QStringLiteral("S"), 20);
    std::printf("%8d  (databases filled in %.1f s)\n", n, fill.elapsed() / 1000.0);

    auto prompter = std::make_shared<testing_support::ScriptedPrompter>();
    platform::SetPrompter(prompter);
    Floor floor(EmbeddedSchema::DatabaseFile(folder, DemoData::kOwnName));

    frmShort* e = new frmShort;
    e->Form_Load();
    e->Form_Activate();
    auto load = [&](const QString& transno) {
        e->mTransno = transno;
        e->GetData();
        e->mChanged = false;
        prompter->clear();
    };
    const QString middle = transnoOf(n / 2);

    // Previous and next from the middle of the table.
    const double nextFloor = medianMs(runs, {}, [&] {
        floor.repeat("select transno from short_hdr where transno>? order by transno limit 1", 1,
                     [&](sqlite3_stmt* s, int) { bindText(s, 1, middle); });
        floor.repeat("select * from short_hdr where transno=?", 1,
                     [&](sqlite3_stmt* s, int) { bindText(s, 1, transnoOf(n / 2 + 1)); });
        floor.repeat("select * from short_det where transno=? order by decline", 1,
                     [&](sqlite3_stmt* s, int) { bindText(s, 1, transnoOf(n / 2 + 1)); });
    });
    report(n, "next", medianMs(runs, [&] { load(middle); }, [&] { e->SSCommand4_Click(); }), nextFloor);
    report(n, "previous", medianMs(runs, [&] { load(middle); }, [&] { e->SSCommand3_Click(); }), nextFloor);
    report(n, "new", medianMs(runs, [&] { load(middle); }, [&] { e->SSCommand5_Click(); }), 0);
    report(n, "load a record (GetData)", medianMs(runs, {}, [&] { load(middle); }), nextFloor);

    // Saves of a stored record: 20 and 999 lines.
    const double save20Floor = medianMs(runs, {}, [&] { floorWriteLines(floor, kSmallTransno, 20); });
    report(n, "save 20 lines",
           medianMs(runs, [&] { load(kSmallTransno); e->mChanged = true; }, [&] { e->SaveRecord(); }), save20Floor);
    const double save999Floor = medianMs(runs, {}, [&] { floorWriteLines(floor, kBigTransno, kBigLines); });
    bool saved = false;
    report(n, "save 999 lines",
           medianMs(runs, [&] { load(kBigTransno); e->mChanged = true; }, [&] { saved = e->SaveRecord(); }),
           save999Floor);
    if (!saved)
        std::printf("%8d  (the 999-line save failed: %s)\n", n,
                    prompter->texts().join(QStringLiteral(" | ")).left(200).toUtf8().constData());

    // The copy of the 999 lines of an export declaration into a record without lines.
    report(n, "copy 999 lines from export decl.",
           medianMs(runs, [&] { own.Execute("delete from short_det where TRANSNO=?", {kBigTransno}); },
                    [&] { ExportCopy::CopyLines(exp, own, bigRef(0), kBigTransno); }),
           medianMs(runs, {}, [&] { floorWriteLines(floor, kBigTransno, kBigLines); }));

    // Imports through the editor, the grid included.
    const QString single = folder + QStringLiteral("/single.xlsx");
    writeWorkbook(single, {{bigDecno(0), kBigLines}});
    report(n, "import 999 lines (one decl.)",
           medianMs(runs,
                    [&] {
                        own.Execute("delete from short_det where TRANSNO=?", {kBigTransno});
                        load(kBigTransno);
                        e->ExcelFileName = single;
                    },
                    [&] { e->GetFile(); }),
           save999Floor);
    const QString several = folder + QStringLiteral("/several.xlsx");
    QList<std::pair<QString, int>> declarations;
    for (int k = 1; k <= kImportDeclarations; ++k)
        declarations.append({bigDecno(k), kImportLines});
    writeWorkbook(several, declarations);
    auto clearImported = [&] {
        for (int k = 1; k <= kImportDeclarations; ++k) {
            own.Execute("delete from short_det where TRANSNO in (select TRANSNO from short_hdr where DECNO=?)",
                        {bigDecno(k)});
            own.Execute("delete from short_hdr where DECNO=?", {bigDecno(k)});
        }
    };
    const double severalFloor = medianMs(runs, clearImported, [&] {
        floor.exec("begin");
        for (int k = 1; k <= kImportDeclarations; ++k) {
            const QString transno = QStringLiteral("BNCHIMP%1").arg(k, 6, 10, QLatin1Char('0'));
            floor.repeat("insert into short_hdr (TRANSNO, DECNO, STATUS) values (?, ?, 'N')", 1,
                         [&](sqlite3_stmt* s, int) {
                             bindText(s, 1, transno);
                             bindText(s, 2, bigDecno(k));
                         });
            floor.repeat(kFloorLineInsert, kImportLines, [&](sqlite3_stmt* s, int i) {
                bindText(s, 1, transno);
                sqlite3_bind_int(s, 2, i);
            });
        }
        floor.exec("commit");
    });
    report(n, "import 5,000 lines (5 decl.)",
           medianMs(runs,
                    [&] {
                        clearImported();
                        load(middle);
                        e->ExcelFileName = several;
                    },
                    [&] { e->GetFile(); }),
           severalFloor);
    // What the runs did: the lines the last import stored, and the last message it showed.
    const int imported = own.Query("select count(*) from short_det d, short_hdr h where d.TRANSNO=h.TRANSNO "
                                   "and h.DECNO like 'BIG%' and h.TRANSNO<>?",
                                   {kBigTransno})
                             .Field(0)
                             .toInt();
    std::printf("%8d  (the 5-declaration import stored %d lines; it showed: %s)\n", n, imported,
                prompter->texts().join(QStringLiteral(" | ")).left(200).toUtf8().constData());
    delete e;
    platform::SetPrompter(nullptr);
    testing_support::CloseTestDatabases();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes = {1000, 10000};
    int runs = 5;
    if (args.contains(QStringLiteral("--large")))
        sizes << 100000;
    if (args.contains(QStringLiteral("--smoke"))) {
        sizes = {50};
        runs = 1;
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("WEXIL_HOME", home.path().toUtf8());
    ui::SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
    std::printf("%8s  %-34s %13s %13s %8s\n", "stored", "action", "median", "floor", "ratio");
    for (int n : sizes)
        runSize(n, runs);
    return 0;
}
