// Speed of the short declaration editor over growing databases: with N short declarations in
// the own database and N export declarations in the export database (N = 1,000, 10,000 and
// 100,000), the load, Next and Previous of a 999-line declaration, saves of 1, 10, 100 and 999
// lines, the copy of a 999-line export declaration and the workbook imports are timed (median
// of several runs) beside their floor: the statements the action ran, captured and replayed by
// SQLite itself (bench/floor). Usage: wexil_bench [--smoke] [--runs R] [--sizes N,N,...]
#include "bench/floor/Floor.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "shortdecl/ExportCopy.h"
#include "shortdecl/windows/frmShort.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

using platform::Connection;

constexpr int kBigLines = 999;          // lines of the export declaration copied and saved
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

// Three records of the big export declaration, stored with its 999 lines, next to each other.
QString bigTransno(int k) { return QStringLiteral("BNCHBIG%1").arg(k, 6, 10, QLatin1Char('0')); }
// Records saved, one for each number of lines.
constexpr int kSaveLines[] = {1, 10, 100, 999};
QString saveTransno(int lines) { return QStringLiteral("BNCHSAV%1").arg(lines, 6, 10, QLatin1Char('0')); }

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

// --------------------------------------------------------------------------------- timing

using benchfloor::Recording;

// Times an action beside its floor: the statements (and files) of one untimed run of it,
// replayed; `before` puts the databases back before every run of either. With countCommits the
// durable commits of the untimed run are printed under its line.
void measure(const char* road, const QString& size, int runs, const QList<Connection*>& conns,
             const std::function<void()>& before, const std::function<void()>& action, bool countCommits = false)
{
    Recording rec(conns);
    benchfloor::Report(road, size, benchfloor::Measure(rec, runs, before, action));
    // A road that returned at once ran no statement (and its 0.00 ms would pass for speed).
    if (rec.statements().isEmpty())
        benchfloor::Problem("%s (%s): the run ran no statement", road, qPrintable(size));
    if (countCommits)
        std::printf("%-36s %14s %12d durable commits (floor: one per database written)\n", "", "", rec.commits());
}

void runSize(int n, int runs, bool smoke)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    core::ProgramState& st = core::state();
    Connection& own = *st.mConnOwn;
    Connection& exp = *st.mConnExport;
    QElapsedTimer fill;
    fill.start();
    fillOwn(own, n);
    fillExport(exp, n);
    fillRef(*st.mConnRef);
    for (int k = 1; k <= 3; ++k)
        addRecord(own, bigTransno(k), bigDecno(0), kBigLines);
    for (int lines : kSaveLines)
        addRecord(own, saveTransno(lines), decnoOf(n / 2) + QStringLiteral("S%1").arg(lines), lines);
    std::fprintf(stderr, "%d stored: databases filled in %.1f s\n", n, fill.elapsed() / 1000.0);
    const QList<Connection*> conns = {&own, &exp, st.mConnRef.get()};

    auto prompter = std::make_shared<testing_support::ScriptedPrompter>();
    platform::SetPrompter(prompter);

    frmShort* e = new frmShort;
    e->Form_Load();
    e->Form_Activate();
    auto load = [&](const QString& transno) {
        e->mTransno = transno;
        e->GetData();
        e->mChanged = false;
        prompter->clear();
    };
    const QString stored = QStringLiteral("N=%1").arg(n);
    // Whether the editor shows `transno` with its `lines` lines, in the grid too. The record it
    // showed before is wiped from the screen first by the caller (wipe), so that a load that did
    // nothing is not taken for one that did.
    const auto wipe = [&] {
        e->arShortDet.clear();
        e->LABEL1->clear();
    };
    const auto expectShown = [&](const char* road, const QString& transno, int lines) {
        const int rows = e->TDBGrid1->model() ? e->TDBGrid1->model()->rowCount() : 0;
        if (e->mTransno != transno || e->LABEL1->text() != transno || e->arShortDet.size() != lines || rows < lines)
            benchfloor::Problem("%s: the editor shows %s (caption %s) with %lld lines and %d grid rows, not %s with %d",
                                road, qPrintable(e->mTransno), qPrintable(e->LABEL1->text()),
                                (long long)e->arShortDet.size(), rows, qPrintable(transno), lines);
    };

    // The 999-line declaration: load, and Next and Previous onto the 999-line one between two others.
    measure("editor load, 999 lines", stored, runs, conns, {}, [&] { load(bigTransno(2)); });
    measure(
        "editor Next, 999 lines", stored, runs, conns, [&] { load(bigTransno(1)); }, [&] { e->SSCommand4_Click(); });
    measure(
        "editor Previous, 999 lines", stored, runs, conns, [&] { load(bigTransno(3)); },
        [&] { e->SSCommand3_Click(); });
    // (The floor's set-up loads the third record again: the load and the moves are checked on
    // their own.)
    load(bigTransno(1));
    wipe();
    load(bigTransno(2));
    expectShown("load", bigTransno(2), kBigLines);
    load(bigTransno(3));
    wipe();
    e->SSCommand3_Click();
    expectShown("Previous", bigTransno(2), kBigLines);
    load(bigTransno(1));
    wipe();
    e->SSCommand4_Click();
    expectShown("Next", bigTransno(2), kBigLines);

    // Saves of a stored record of 1, 10, 100 and 999 lines.
    for (int lines : kSaveLines) {
        bool saved = false;
        measure(
            "save", QStringLiteral("%1 lines %2").arg(lines).arg(stored), runs, conns,
            [&] {
                load(saveTransno(lines));
                e->mChanged = true;
            },
            [&] { saved = e->SaveRecord(); }, lines == kSaveLines[std::size(kSaveLines) - 1]);
        if (!saved)
            benchfloor::Problem("the %d-line save failed: %s", lines,
                                qPrintable(prompter->texts().join(QStringLiteral(" | ")).left(200)));
        // (The floor's replay writes the lines too: the save is checked on its own.) A save writes
        // the lines on screen again: the stored ones, removed under the editor, come back.
        load(saveTransno(lines));
        e->mChanged = true;
        own.Execute("delete from short_det where TRANSNO=?", {saveTransno(lines)});
        const bool savedAgain = e->SaveRecord();
        const int back =
            own.Query("select count(*) from short_det where TRANSNO=?", {saveTransno(lines)}).Field(0).toInt();
        if (!savedAgain || back != lines)
            benchfloor::Problem("the %d-line save stored %d lines", lines, back);
    }

    // The copy of the 999 lines of an export declaration into a record without lines.
    measure(
        "copy 999 lines from export decl.", stored, runs, conns,
        [&] { own.Execute("delete from short_det where TRANSNO=?", {bigTransno(1)}); },
        [&] { ExportCopy::CopyLines(exp, own, bigRef(0), bigTransno(1)); });
    const auto linesOf = [&](const QString& transno) {
        return own.Query("select count(*) from short_det where TRANSNO=?", {transno}).Field(0).toInt();
    };
    if (linesOf(bigTransno(1)) != kBigLines)
        benchfloor::Problem("the copy stored %d lines of %d", linesOf(bigTransno(1)), kBigLines);

    if (smoke && n > 50)
        return;
    // Imports through the editor, the grid included.
    const QString single = folder + QStringLiteral("/single.xlsx");
    writeWorkbook(single, {{bigDecno(0), kBigLines}});
    measure(
        "workbook import, one decl.", QStringLiteral("999 lines %1").arg(stored), runs, conns,
        [&] {
            own.Execute("delete from short_det where TRANSNO=?", {bigTransno(1)});
            load(bigTransno(1));
            e->ExcelFileName = single;
        },
        [&] { e->GetFile(); }, true);
    if (linesOf(bigTransno(1)) != kBigLines)
        benchfloor::Problem("the one-declaration import stored %d lines of %d", linesOf(bigTransno(1)), kBigLines);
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
    measure(
        "workbook import, 5 decl.", QStringLiteral("5,000 lines %1").arg(stored), runs, conns,
        [&] {
            clearImported();
            load(bigTransno(2));
            e->ExcelFileName = several;
        },
        [&] { e->GetFile(); }, true);
    // What the runs did: the lines the last import stored, and the last message it showed.
    const int imported = own.Query("select count(*) from short_det d, short_hdr h where d.TRANSNO=h.TRANSNO "
                                   "and h.DECNO like 'BIG%' and h.DECNO<>?",
                                   {bigDecno(0)})
                             .Field(0)
                             .toInt();
    std::fprintf(stderr, "the 5-declaration import stored %d lines; it showed: %s\n", imported,
                 qPrintable(prompter->texts().join(QStringLiteral(" | ")).left(200)));
    if (imported != kImportDeclarations * kImportLines)
        benchfloor::Problem("the 5-declaration import stored %d lines of %d", imported,
                            kImportDeclarations * kImportLines);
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
    QList<int> sizes = {1000, 10000, 100000};
    int runs = 3;
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    if (smoke) {
        sizes = {50};
        runs = 1;
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& v : args.at(i + 1).split(QLatin1Char(',')))
            sizes << v.toInt();
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("WEXIL_HOME", home.path().toUtf8());
    ui::SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
    for (int n : sizes)
        runSize(n, runs, smoke);
    return benchfloor::ExitCode();
}
