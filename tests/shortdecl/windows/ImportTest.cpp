// The import of lines from a workbook: the header and row rules of the file, its checks before
// anything is written, and the lines written from single- and several-declaration files (.xlsx
// made here, .xls from tests/fixtures/import).
#include "shortdecl/windows/EditorFixture.h"
#include "shortdecl/windows/ImportFixture.h"
#include "core/MyFuncFormat.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "platform/BusyWait.h"
#include "platform/Workbook.h"
#include "platform/WriteCheck.h"
#include "schema/UpgradeSteps.h"
#include "shortdecl/ImportLines.h"
#include "shortdecl/ImportWorkbook.h"
#include "decl/ShortRecord.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/KindStandIn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace shortdecl;
using ImportLines::LineValues;
namespace mb = platform::mb;

using editor_test::EditorImportTest;
using editor_test::writeXlsx;

namespace {

// First line of the import's closing message; the summary follows after kCrLf, so tests compare
// with kDone + kCrLf + summary, or with the start of the text alone.
const QString kDone = QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว");
const QString kCrLf = QStringLiteral("\r\n");

// The editor as the import sees it, over the test databases: saving inserts a short_hdr row with
// the header totals; GetExpData takes the export declaration unless another short declaration
// (status other than D) already holds its number.
class FakeEditor : public ImportLines::Editor {
public:
    // The connection is held by reference and has to outlive the editor. SaveRecord writes through
    // it and GetExpData reads through it, so both see the same database as the import under test.
    explicit FakeEditor(platform::Connection& own) : mOwn(own) {}

    bool changed = false;
    // "New" marks a record without a stored row. SaveRecord gives out a number and inserts a row
    // just while this text stands, and NewRecord and ShowStored put it back.
    QString transno = QStringLiteral("New");
    // Filled by GetExpData when the number is found and free; empty means that no export
    // declaration stands behind the record. NewRecord clears it, but leaves refno to the next
    // SetRefno.
    QString exportRef;
    QString decno;
    QVariant refno;
    // Set to false to make SaveRecord refuse: nothing is written, changed stays as it was and no
    // message is shown.
    bool saveWorks = true;
    bool busy = false;
    bool progressShown = false;
    QStringList progress;
    // The calls in the order the import made them, so a test can compare the whole sequence. The
    // plain setters, SetBusy and the progress calls leave no entry here.
    QStringList log;
    ImportWorkbook::HeaderTotals totals;

    bool Changed() const override { return changed; }
    void SetChanged(bool c) override { changed = c; }
    // The call is logged before the refusal, so a failed save shows in the log too. Header totals
    // reach the database in the insert of a new record alone; saving a record that already has a
    // number just clears changed.
    bool SaveRecord() override
    {
        log << QStringLiteral("Save");
        if (!saveWorks)
            return false;
        if (transno == QLatin1String("New")) {
            // The number is padded to nine digits, so the first record is TEST000000001. The count
            // belongs to the editor object: a second FakeEditor in the same test starts at 1
            // again, which is why tests that make several remove the earlier rows first.
            transno = QStringLiteral("TEST%1").arg(++mCounter, 9, 10, QLatin1Char('0'));
            mOwn.Execute(
                "insert into short_hdr (TRANSNO, DECNO, STATUS, TOTNUMPACK, TOTUNITPACK, TOTNETW, TOTNETWUNIT, "
                "GROSSWGT, GROWU) values (?, ?, 'N', ?, ?, ?, ?, ?, ?)",
                {transno, decno, totals.numPack, totals.unitPack, totals.netW, totals.netWUnit, totals.grossW,
                 totals.grossWUnit});
        }
        changed = false;
        return true;
    }
    // Drops the totals along with the numbers, so SetHeaderTotals has to come after this call and
    // before SaveRecord for the totals to be stored.
    void NewRecord() override
    {
        log << QStringLiteral("New");
        transno = QStringLiteral("New");
        exportRef.clear();
        decno.clear();
        totals = {};
        changed = false;
    }
    QString Transno() const override { return transno; }
    void SetTransno(const QString& t) override { transno = t; }
    QString ExportRef() const override { return exportRef; }
    QString DecnoText() const override { return decno; }
    void SetDecno(const QString& d) override { decno = d; }
    void SetRefno(const QVariant& r) override { refno = r; }
    // Works on the refno and decno set beforehand. An empty refno succeeds but leaves exportRef
    // empty, the way a number that hdec does not hold can still be saved as a header. A refusal
    // changes nothing in the editor.
    bool GetExpData() override
    {
        log << QStringLiteral("GetExpData ") + refno.toString();
        if (refno.toString().isEmpty())
            return true;
        // Looks by declaration number and not by refno, so SetDecno has to come first. A row of
        // status D does not block the number; a row of another status does, even one that has no
        // lines.
        if (!mOwn.Query("select transno from short_hdr where DECNO=? and status<>'D'", {decno}).IsEOF())
            return false;
        exportRef = refno.toString();
        return true;
    }
    void SetHeaderTotals(const ImportWorkbook::HeaderTotals& t) override { totals = t; }
    void ShowLines() override { log << QStringLiteral("ShowLines"); }
    // An empty text counts as "New" and passes through NewRecord, so such a call logs both "Show "
    // and "New". For a stored number just transno changes; no row is read.
    void ShowStored(const QString& t) override
    {
        log << QStringLiteral("Show ") + t;
        if (t.isEmpty() || t == QLatin1String("New"))
            NewRecord();
        transno = t.isEmpty() ? QStringLiteral("New") : t;
        changed = false;
    }
    void ShowTransno(const QString& t) override { log << QStringLiteral("Label ") + t; }
    void SetBusy(bool b) override { busy = b; }
    void ShowProgress(const QString& text) override
    {
        progressShown = true;
        progress << text;
    }
    void HideProgress() override { progressShown = false; }

private:
    platform::Connection& mOwn;
    int mCounter = 0;
};

// Databases with two export declarations whose figures are round enough to check by hand, and
// helpers that put the fake editor on a record, write a workbook and read stored lines back.
class ImportTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        exportDb().Execute("insert into hdec (refno, dec_no) values ('R1', 'D1')");
        exportDb().Execute("insert into hdec (refno, dec_no) values ('R2', 'D2')");
        for (int item : {1, 2, 3})
            exportDb().Execute("insert into ddec (refno, item, tar_cl, tar_st, invqty, fob_vf, fob_vb, exch_r, Weight) "
                               "values ('R1', ?, 'T1' || ?, '001', 200, 20, 600, 30, 50)",
                               {item, item});
        exportDb().Execute("insert into ddec (refno, item, tar_cl, invqty, fob_vf, fob_vb, exch_r, Weight) "
                           "values ('R2', 1, 'T21', 10, 100, 3500, 35, 8)");
        exportDb().Execute("insert into inv_det (refno, decl, invno, invdate) values ('R1', 1, 'INV-B', '2024-03-16')");
        exportDb().Execute("insert into inv_det (refno, decl, invno, invdate) values ('R1', 1, 'INV-A', '2024-03-15')");
    }

    // The editor on a saved record of D1.
    FakeEditor onRecord()
    {
        // Each call inserts the short_hdr row again, so a test that calls this in a loop deletes
        // the row between rounds.
        FakeEditor ed(own());
        ed.transno = QStringLiteral("ABCD000000001");
        ed.decno = QStringLiteral("D1");
        ed.exportRef = QStringLiteral("R1");
        own().Execute("insert into short_hdr (TRANSNO, DECNO, STATUS) values ('ABCD000000001', 'D1', 'N')");
        return ed;
    }

    // Gives the stored line as a map, empty when there is no such line. The keys are put in upper
    // case, so look-ups have to use upper case whatever way the table spells its columns.
    LineValues line(const QString& transno, int decline)
    {
        const platform::Recordset rs =
            own().Query("select * from short_det where transno=? and decline=?", {transno, decline});
        LineValues v;
        if (rs.IsEOF())
            return v;
        for (int i = 0; i < rs.FieldCount(); ++i)
            v.insert(rs.FieldName(i).toUpper(), rs.Field(i));
        return v;
    }

    // Counts the lines of all records, so it also shows lines that landed under a wrong number.
    int lineCount() { return own().Query("select count(*) as n from short_det").Field(0).toInt(); }

    QString xlsx(const char* name, const QList<QVariantList>& rows)
    {
        const QString file = path(QLatin1String(name));
        writeXlsx(file, rows);
        return file;
    }
};

// Reads a column as a number. Where a test must tell an empty value from 0, it asks
// platform::IsNull on the value itself beside this.
double n(const LineValues& v, const char* column) { return CellValue(v.value(QLatin1String(column))); }

// The shipped share is QTY / QTY1. Half shipped: 100 / 200 gives 20 x 0.5 = 10, 600 x 0.5 = 300
// and 50 x 0.5 = 25. For 66 of 200 the share is 0.33, which gives 6.6, 198 and 16.5.
TEST(ImportArithmetic, ShippedFobAndWeightFromTheDeclaredFigures)
{
    struct Case {
        const char* what;
        // The shipped values as a workbook or a stored line would give them. A 0 counts like an
        // empty value here: the case with weight 0 expects 25, the declared share, while a given 3
        // stays 3.
        QVariant qty, fobVf, fobVb, weight;  // shipped values before (Null: empty)
        double fobVfAfter, fobVbAfter;
        QVariant weightAfter;
    };
    // Declared: QTY1 200, FOB1_VF 20, FOB1_VB 600, EXCH 30, WEIGHT1 50.
    const Case cases[] = {
        {"all shipped", 200.0, {}, {}, {}, 20, 600, 50.0},
        {"half shipped", 100.0, {}, {}, {}, 10, 300, 25.0},
        {"a third", 66.0, {}, {}, {}, 6.6, 198, 16.5},
        {"nothing shipped", 0.0, {}, {}, {}, 0, 0, 0.0},
        {"baht given", 0.0, {}, 450.0, {}, 15, 450, 0.0},
        {"foreign given", 100.0, 12.5, {}, {}, 12.5, 375, 25.0},
        {"both given", 100.0, 1.0, 2.0, 3.0, 1, 2, 3.0},
        {"weight 0 given", 100.0, {}, {}, 0.0, 10, 300, 25.0},
        {"all shipped, foreign differs", 200.0, 19.0, {}, {}, 19, 570, 50.0},
        {"empty quantity", {}, {}, {}, {}, 0, 0, 0.0},
    };
    // A given FOB leads the other through the rate: 12.5 foreign becomes 12.5 x 30 = 375 baht, and
    // 450 baht with nothing shipped becomes 450 / 30 = 15. When both are given they stay, even
    // where they disagree with the rate, as 1 and 2 do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The names without a digit are the shipped figures that may be filled in; those ending in
        // 1 and EXCH are the declared ones they are worked out from.
        LineValues v{{"QTY", c.qty},    {"FOB_VF", c.fobVf}, {"FOB_VB", c.fobVb}, {"WEIGHT", c.weight}, {"QTY1", 200.0},
                     {"FOB1_VF", 20.0}, {"FOB1_VB", 600.0},  {"EXCH", 30.0},      {"WEIGHT1", 50.0}};
        ImportLines::ComputeShipped(v);
        EXPECT_DOUBLE_EQ(n(v, "FOB_VF"), c.fobVfAfter);
        EXPECT_DOUBLE_EQ(n(v, "FOB_VB"), c.fobVbAfter);
        // Emptiness is compared apart from the number, because ComputeShipped must store a
        // worked-out 0 as a value and not as Null: with nothing shipped the weight is 0.0 and not
        // empty.
        EXPECT_EQ(platform::IsNull(v.value("WEIGHT")), platform::IsNull(c.weightAfter));
        EXPECT_DOUBLE_EQ(n(v, "WEIGHT"), CellValue(c.weightAfter));
    }
}

// QTY1 is the divisor of the share, so a declared quantity of 0 must not leave an infinite or
// undefined FOB behind. WEIGHT was not in the map and still counts as empty afterwards.
TEST(ImportArithmetic, WithoutDeclaredFiguresNothingIsComputed)
{
    LineValues v{{"QTY", 5.0}, {"QTY1", 0}, {"FOB1_VF", 0}, {"FOB1_VB", 0}, {"EXCH", 0}, {"WEIGHT1", 0}};
    ImportLines::ComputeShipped(v);
    EXPECT_DOUBLE_EQ(n(v, "FOB_VF"), 0);
    EXPECT_DOUBLE_EQ(n(v, "FOB_VB"), 0);
    EXPECT_TRUE(platform::IsNull(v.value("WEIGHT")));
}

TEST_F(ImportTest, HeaderRowRules)
{
    // The table's own columns decide which headers the layout recognises; NOTE is not among them
    // and so is not found.
    const QStringList columns = own().Columns("short_det");
    platform::Workbook book;
    // The sheet's columns are numbered from 1 in this order: decline 1, qty 2, QTY 3, TRANSNO 4,
    // TotNetW 5, NOTE 6, a blank 7, DECNO 8. The tests below rest on these positions.
    book.Read(xlsx("h1.xlsx", {{QStringLiteral(" decline "), QStringLiteral("qty"), QStringLiteral("QTY"),
                                QStringLiteral("TRANSNO"), QStringLiteral("TotNetW"), QStringLiteral("NOTE"),
                                QStringLiteral(""), QStringLiteral("DECNO")}}));
    const ImportWorkbook::Layout l = ImportWorkbook::ReadLayout(book, columns);
    // Column 1 is found although its header has blanks around it and is in lower case. Positions
    // count from 1, so 0 can stand for a header that was not found.
    EXPECT_EQ(l.decline, 1);
    EXPECT_EQ(MyFunc::FindExcelField(l.header, "QTY"), 2) << "of two equal headers the left one";
    EXPECT_EQ(MyFunc::FindExcelField(l.header, "TRANSNO"), 0) << "never read";
    EXPECT_EQ(MyFunc::FindExcelField(l.header, "NOTE"), 0);
    EXPECT_EQ(l.totNetW, 5);
    EXPECT_EQ(l.decno, 0) << "right of the first blank header";
    // A file counts as one of several declarations by its DECNO column; here that column lies
    // beyond the blank header, so the file is treated as a single-declaration one.
    EXPECT_FALSE(l.several());

    // The same end of the header row with a cell that was not written at all: DECLINE in column 3
    // stays unread because column 2 is empty.
    book.Read(xlsx("h2.xlsx", {{QStringLiteral("QTY"), QVariant(), QStringLiteral("DECLINE")}}));
    EXPECT_EQ(ImportWorkbook::ReadLayout(book, columns).decline, 0);
}

TEST_F(ImportTest, SeveralDeclarationRowsAreTakenByNumberThenLine)
{
    platform::Workbook book;
    book.Read(xlsx("order.xlsx", {{QStringLiteral("DECLINE"), QStringLiteral("DECNO")},
                                  {3, QStringLiteral("B")},
                                  {2, QStringLiteral(" A")},
                                  {1, QStringLiteral("B")},
                                  {10, QStringLiteral("A ")},
                                  {1, QStringLiteral("A")}}));
    const ImportWorkbook::Layout l = ImportWorkbook::ReadLayout(book, own().Columns("short_det"));
    // The result holds sheet rows, the header being row 1. Sorted: A1 in row 6, A2 in row 3, A10
    // in row 5, B1 in row 4, B3 in row 2. Blanks around a number do not make a second declaration,
    // and 10 sorts after 2, by value and not as text.
    EXPECT_EQ(ImportWorkbook::RowOrder(book, l, 6), (QVector<int>{6, 3, 5, 4, 2}));
}

struct FileCase {
    const char* what;
    QList<QVariantList> rows;  // empty: a file that is no workbook
    QString message;           // "%1" stands for the path; empty: no message before the completion
    // Compared with the whole style of the prompt, buttons and icon together, whereas other tests
    // look at icon() alone.
    int style;
};

TEST_F(ImportTest, FileChecksRefuseTheWholeFileBeforeAnythingIsWritten)
{
    // An accepted record for D9, which the case "accepted number" runs into. It is there for all
    // the cases, but no other case names D9.
    own().Execute("insert into short_hdr (TRANSNO, DECNO, STATUS) values ('ACPT000000001', 'D9', 'A')");
    const QString decline = QStringLiteral("DECLINE"), decno = QStringLiteral("DECNO"), qty = QStringLiteral("QTY");
    // Two cases mark where the data end: a row with an empty first cell is no data row, even with
    // a 5 beside it, while a first cell holding just a blank makes the row count, and it is then
    // refused for its missing DECLINE. Rows in the messages are sheet rows, so the first data row
    // is 2.
    const FileCase cases[] = {
        {"not a workbook", {}, QStringLiteral(u"Format ของ file ไม่ถูกต้อง File : %1"), mb::OKOnly},
        {"no DECLINE",
         {{qty, QVariant(), decline}, {1, QVariant(), 1}},
         QStringLiteral(u"ไม่พบ field : DECLINE ใน File : %1"),
         mb::Critical},
        {"DECLINE 0 in the last row",
         {{decline, qty}, {1, 5}, {2, 5}, {0, 5}},
         QStringLiteral(u"File : %1 Row : 4 ไม่มีค่าลำดับที่ในใบขน DECLINE "),
         mb::Critical},
        {"blank column 1, empty DECLINE",
         {{qty, decline}, {5, 1}, {QStringLiteral(" "), QVariant()}},
         QStringLiteral(u"File : %1 Row : 3 ไม่มีค่าลำดับที่ในใบขน DECLINE "),
         mb::Critical},
        {"DECLINE not a number",
         {{decline}, {QStringLiteral("x")}},
         QStringLiteral(u"File : %1 Row : 2 ไม่มีค่าลำดับที่ในใบขน DECLINE "),
         mb::Critical},
        {"empty DECNO",
         {{decline, decno}, {1, QStringLiteral("D1")}, {2, QStringLiteral("  ")}},
         QStringLiteral(u"File : %1 Row : 3 ไม่มีเลขที่ใบขน"),
         mb::Critical},
        {"accepted number",
         {{decline, decno}, {1, QStringLiteral("D1")}, {1, QStringLiteral("D9")}, {2, QStringLiteral("D9")}},
         QStringLiteral(u"File : %1 Row : 3 ใบขน : D9 ได้ทำรายการ Short ไปแล้วที่ ref.no. : ACPT000000001 "
                        u"และได้รับผล Accept แล้วจะทำซ้ำไม่ได้"),
         mb::Critical},
        {"no data rows",
         {{decline, qty}, {QVariant(), 5}},
         QStringLiteral(u"ไม่พบรายการที่จะรับข้อมูล (ตั้งแต่แถวที่ 2) ใน File : %1"),
         mb::Exclamation},
        {"a quantity of 1e308",
         {{decline, qty}, {1, 5}, {2, 1e308}},
         QStringLiteral(u"File : %1 Row : 3 ค่า QTY เกินกว่าที่เก็บได้ ไม่มีการรับข้อมูล"),
         mb::Critical},
        {"a weight of -1e308 as text",
         {{decline, QStringLiteral("WEIGHT")}, {1, QStringLiteral("-1e308")}},
         QStringLiteral(u"File : %1 Row : 2 ค่า WEIGHT เกินกว่าที่เก็บได้ ไม่มีการรับข้อมูล"),
         mb::Critical},
        // The largest magnitude a number column holds is 1e13 (decimal(18,5)): at it, the file is refused.
        {"a quantity of 1e13",
         {{decline, qty}, {1, 5}, {2, 1e13}},
         QStringLiteral(u"File : %1 Row : 3 ค่า QTY เกินกว่าที่เก็บได้ ไม่มีการรับข้อมูล"),
         mb::Critical},
        {"a weight of -1e13",
         {{decline, QStringLiteral("WEIGHT")}, {1, 5}, {2, -1e13}},
         QStringLiteral(u"File : %1 Row : 3 ค่า WEIGHT เกินกว่าที่เก็บได้ ไม่มีการรับข้อมูล"),
         mb::Critical},
        {"a weight of 10,000,000,000,000 as text",
         {{decline, QStringLiteral("WEIGHT")}, {1, QStringLiteral("10,000,000,000,000")}},
         QStringLiteral(u"File : %1 Row : 2 ค่า WEIGHT เกินกว่าที่เก็บได้ ไม่มีการรับข้อมูล"),
         mb::Critical},
    };
    int i = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        prompter->clear();
        // The counter is raised here and used again below for the same name, so the text file of
        // the first case lands at the very path handed to GetFile.
        const QString file = path(QStringLiteral("check%1.xlsx").arg(++i));
        // Without rows, plain text is written under an .xlsx name, so the refusal has to come from
        // the content and not from the extension.
        if (c.rows.isEmpty())
            writeFile(QStringLiteral("check%1.xlsx").arg(i), "DECLINE;QTY\r\n1;5\r\n");
        else
            writeXlsx(file, c.rows);
        // The editor keeps showing D1 while its row is deleted right after. The next round can
        // insert the row again, and these checks have to refuse the file without needing the
        // stored record.
        FakeEditor ed = onRecord();
        own().Execute("delete from short_hdr where TRANSNO='ABCD000000001'");
        const QString summary = ImportLines::GetFile(ed, file);
        // One message: what happened to the file.
        EXPECT_EQ(prompter->texts(), QStringList{c.message.arg(file)});
        // EXPECT_EQ does not end the test, so first() is guarded for the case that no message
        // came.
        if (!prompter->prompts.isEmpty()) {
            EXPECT_EQ(prompter->prompts.first().style, c.style);
        }
        EXPECT_TRUE(summary.isEmpty());
        EXPECT_EQ(lineCount(), 0);
        // A refusal has to leave the editor usable and must not redraw the lines, since none were
        // written.
        EXPECT_FALSE(ed.busy);
        EXPECT_FALSE(ed.log.contains(QStringLiteral("ShowLines")));
    }
}

// The counterpart of the refusals at 1e13. The quantity comes as a number cell and the weight as
// negative text with thousands separators, so both ways of reading a figure are tried next to the
// limit.
TEST_F(ImportTest, NumbersJustBelowTheLargestAreImported)
{
    FakeEditor ed = onRecord();
    const double below = 9999999999999.98;  // the largest value of two decimals under 1e13
    const QString file =
        xlsx("below.xlsx", {{QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("WEIGHT")},
                            {1, below, QStringLiteral("-9,999,999,999,999.98")}});
    const QString summary = ImportLines::GetFile(ed, file);
    EXPECT_EQ(prompter->texts(), QStringList{kDone + kCrLf + summary});
    EXPECT_EQ(lineCount(), 1);
    const LineValues l1 = line("ABCD000000001", 1);
    EXPECT_DOUBLE_EQ(n(l1, "QTY"), below);
    EXPECT_DOUBLE_EQ(n(l1, "WEIGHT"), -below);
}

// An empty path is what a cancelled file choice amounts to: no message, no summary.
TEST_F(ImportTest, NothingHappensWithoutAFile)
{
    FakeEditor ed = onRecord();
    EXPECT_TRUE(ImportLines::GetFile(ed, QString()).isEmpty());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(ImportTest, SingleDeclarationFileNeedsASavedRecordWithItsExportDeclaration)
{
    const QString file = xlsx("single.xlsx", {{QStringLiteral("DECLINE"), QStringLiteral("QTY")}, {1, 100}});
    struct Case {
        const char* what;
        QString transno, decno, exportRef;
        QString message;
        int style;
    };
    // A missing declaration number and a missing export reference share one message and are asked
    // before the record number: the unsaved case has both and so gets as far as the other message.
    const Case cases[] = {
        {"no export declaration", QStringLiteral("ABCD000000001"), QStringLiteral("D1"), QString(),
         QStringLiteral(u"ต้องใส่เลขที่ใบขนก่อน"), mb::Critical},
        {"no number", QStringLiteral("ABCD000000001"), QString(), QStringLiteral("R1"),
         QStringLiteral(u"ต้องใส่เลขที่ใบขนก่อน"), mb::Critical},
        {"unsaved", QStringLiteral("New"), QStringLiteral("D1"), QStringLiteral("R1"),
         QStringLiteral(u"ยังไม่มี Ref. no.\r\nให้บันทึกข้อมูลหน้า header และ กดบันทึกก่อน"), mb::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter->clear();
        // No short_hdr row is stored for these editors. The refusal has to rest on what the editor
        // shows.
        FakeEditor ed(own());
        ed.transno = c.transno;
        ed.decno = c.decno;
        ed.exportRef = c.exportRef;
        ImportLines::GetFile(ed, file);
        EXPECT_EQ(prompter->texts(), (QStringList{c.message}));
        EXPECT_EQ(prompter->prompts.first().style, c.style);
        EXPECT_EQ(lineCount(), 0);
    }

    // Unsaved changes that cannot be saved stop the run too.
    prompter->clear();
    FakeEditor ed = onRecord();
    // Pending changes make the import save first. The fake refuses without a message of its own,
    // so an empty list of prompts shows that the import adds none on top.
    ed.changed = true;
    ed.saveWorks = false;
    ImportLines::GetFile(ed, file);
    EXPECT_EQ(prompter->texts(), QStringList{});  // the save told its own refusal
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ImportTest, SingleDeclarationFileUpdatesAndAddsLinesOfTheOpenRecord)
{
    FakeEditor ed = onRecord();
    // Line 1 exists with a shipped foreign FOB of its own; line 3 is not in the file.
    own().Execute("insert into short_det (TRANSNO, DECLINE, QTY, FOB_VF, FOB_VB, WEIGHT, INVNO) "
                  "values ('ABCD000000001', 1, 150, 15, 0, 40, 'OLD')");
    own().Execute("insert into short_det (TRANSNO, DECLINE, QTY, TARCL) values ('ABCD000000001', 3, 7, 'KEEP')");
    const QString file =
        xlsx("single.xlsx",
             {{QStringLiteral("decline"), QStringLiteral("QTY"), QStringLiteral("WEIGHT"), QStringLiteral("TARCL"),
               QStringLiteral("QTY1"), QStringLiteral("TOTNUMPACK"), QStringLiteral("INVNO"), QStringLiteral("QTY"),
               QStringLiteral("GROSSD_WGT"), QStringLiteral("TRANSNO")},
              {1, 100, QVariant(), QStringLiteral("99"), 1, 500, QStringLiteral(" W-1 "), 1, QStringLiteral("abc"),
               QStringLiteral("ZZZZ000000009")},
              {2, 200, QStringLiteral(""), QStringLiteral("99"), 1, 500, QStringLiteral("W-2"), 1,
               QStringLiteral("1,250.5"), QStringLiteral("ZZZZ000000009")},
              {9, 200, 1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});

    const QString summary = ImportLines::GetFile(ed, file);
    EXPECT_EQ(summary, QStringLiteral(u"Ref.no. : ABCD000000001 เลขที่ใบขน : D1"));
    // The gross weight "abc" is told before the completion (FigureCellsThatAreNoNumbersAreToldAndLeftEmpty).
    ASSERT_EQ(prompter->texts().size(), 2);
    EXPECT_TRUE(prompter->texts()[0].contains(QStringLiteral(u"Sheet : Lines แถว 2 คอลัมน์ I (GROSSD_WGT) : \"abc\"")))
        << prompter->texts()[0].toStdString();
    EXPECT_EQ(prompter->texts()[1], kDone + kCrLf + summary);
    EXPECT_EQ(ed.log, (QStringList{QStringLiteral("ShowLines")}));
    EXPECT_EQ(ed.progress.size(), 3);
    EXPECT_EQ(ed.progress.last(), QStringLiteral(u"File : ") + file + QStringLiteral(u" กำลังรับข้อมูล 3 records"));
    EXPECT_FALSE(ed.progressShown);
    EXPECT_FALSE(ed.busy);

    const LineValues l1 = line("ABCD000000001", 1);
    EXPECT_DOUBLE_EQ(n(l1, "QTY"), 100) << "the left QTY column";
    // By quantity it would be 20 x 100 / 200 = 10, but the stored 15 is not 0 and wins.
    EXPECT_DOUBLE_EQ(n(l1, "FOB_VF"), 15) << "a stored value other than 0 stays";
    // The stored 0 counts as not given and is worked out from the foreign FOB that stayed: 15 x 30
    // = 450, not 300 by quantity.
    EXPECT_DOUBLE_EQ(n(l1, "FOB_VB"), 450);
    // The weight cell is empty, so the stored 40 stays; the share of the declared weight would
    // have been 25.
    EXPECT_DOUBLE_EQ(n(l1, "WEIGHT"), 40);
    EXPECT_EQ(l1.value("TARCL").toString(), QStringLiteral("T11")) << "always from the export declaration";
    // The workbook says 1 here. The declared figures are taken from the export declaration, so a
    // file cannot change what the shares are worked out from.
    EXPECT_DOUBLE_EQ(n(l1, "QTY1"), 200);
    EXPECT_DOUBLE_EQ(n(l1, "EXCH"), 30);
    EXPECT_DOUBLE_EQ(n(l1, "WEIGHT1"), 50);
    EXPECT_EQ(l1.value("INVNO").toString(), QStringLiteral("INV-A")) << "the first invoice line by number";
    EXPECT_EQ(l1.value("INVDATE").toDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(platform::IsNull(l1.value("GROSSD_WGT"))) << "a text the column does not take";

    const LineValues l2 = line("ABCD000000001", 2);
    ASSERT_FALSE(l2.isEmpty());
    // 200 of 200 shipped, on a line that did not exist before: the whole declared FOB and weight.
    EXPECT_DOUBLE_EQ(n(l2, "FOB_VF"), 20);
    EXPECT_DOUBLE_EQ(n(l2, "FOB_VB"), 600);
    EXPECT_DOUBLE_EQ(n(l2, "WEIGHT"), 50) << "all shipped: the declared weight";
    // A text with a thousands separator is read as a number, unlike the "abc" in the row above it.
    EXPECT_DOUBLE_EQ(n(l2, "GROSSD_WGT"), 1250.5);
    EXPECT_EQ(l2.value("INVNO").toString(), QStringLiteral("W-2")) << "no invoice line: the workbook's value";
    EXPECT_EQ(l2.value("TRANSNO").toString(), QStringLiteral("ABCD000000001"));

    EXPECT_EQ(line("ABCD000000001", 3).value("TARCL").toString(), QStringLiteral("KEEP"));
    EXPECT_TRUE(line("ABCD000000001", 9).isEmpty()) << "no such export declaration line: passed over";
    EXPECT_EQ(lineCount(), 3);
    EXPECT_TRUE(own().Query("select * from short_det where transno like 'ZZZZ%'").IsEOF());

    // A second run updates the same lines and recomputes nothing that is no longer 0.
    own().Execute("update short_det set FOB1_VF=0 where decline=2");
    // FOB1_VF was set to 0 just before and comes back as 20, so the declared figures are read anew
    // on each run. The shipped FOB_VF is already 20, not 0, and is left as it is.
    ImportLines::GetFile(ed, file);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_DOUBLE_EQ(n(line("ABCD000000001", 2), "FOB_VF"), 20);
    EXPECT_DOUBLE_EQ(n(line("ABCD000000001", 2), "FOB1_VF"), 20);
}

// A text that is no number in a figure cell (quantity, weight, FOB, packages): each cell is told
// after the import with its sheet, row, column and text, under its declaration with the lines to
// correct; the line keeps that figure empty, never its old value or one worked out from nothing.
TEST_F(ImportTest, FigureCellsThatAreNoNumbersAreToldAndLeftEmpty)
{
    FakeEditor ed = onRecord();
    // The stored line has a value in each figure that the file touches, apart from FOB_VB, which
    // is 0. Old values showing up again after an unreadable cell would be noticed.
    own().Execute("insert into short_det (TRANSNO, DECLINE, QTY, FOB_VF, FOB_VB, WEIGHT, NUM_PACK) "
                  "values ('ABCD000000001', 1, 150, 15, 0, 40, 7)");
    const QString file =
        xlsx("figures.xlsx", {{QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("WEIGHT"),
                               QStringLiteral("FOB_VF"), QStringLiteral("NUM_PACK"), QStringLiteral("FOB_VB")},
                              {1, QStringLiteral("abc"), 30, 12, 3, QVariant()},
                              {2, 100, QStringLiteral("1,5"), QStringLiteral("x"), QStringLiteral("two"), QVariant()},
                              {3, 100, 25, QVariant(), 2, QStringLiteral("12..5")}});

    ImportLines::GetFile(ed, file);
    const QString told =
        QStringLiteral(u"คำเตือน: ตัวเลขใน Excel file ช่องต่อไปนี้อ่านเป็นตัวเลขไม่ได้ ช่องนั้นของรายการจึงถูกบันทึกเป็นค่าว่าง "
                       u"(ตัวเลขที่คำนวณจากช่องนั้นก็ว่างด้วย)\r\n"
                       u"Ref.no. : ABCD000000001 เลขที่ใบขน : D1\r\n"
                       u"    Sheet : Lines แถว 2 คอลัมน์ B (QTY) : \"abc\" รายการที่ 1\r\n"
                       u"    Sheet : Lines แถว 3 คอลัมน์ C (WEIGHT) : \"1,5\" รายการที่ 2\r\n"
                       u"    Sheet : Lines แถว 3 คอลัมน์ D (FOB_VF) : \"x\" รายการที่ 2\r\n"
                       u"    Sheet : Lines แถว 3 คอลัมน์ E (NUM_PACK) : \"two\" รายการที่ 2\r\n"
                       u"    Sheet : Lines แถว 4 คอลัมน์ F (FOB_VB) : \"12..5\" รายการที่ 3\r\n"
                       u"    รายการที่ต้องแก้ไข : 1, 2, 3\r\n"
                       u"โปรดแก้ตัวเลขใน Excel file แล้วรับข้อมูลอีกครั้ง หรือเปิดใบขนที่ระบุ ใส่ตัวเลขของรายการเหล่านั้นแล้วบันทึก "
                       u"ใบขนที่ยังมีตัวเลขว่างจะไม่ถูกส่งไปกรมศุลฯ");
    ASSERT_EQ(prompter->texts().size(), 2);
    EXPECT_EQ(prompter->texts()[0].toStdString(), told.toStdString());
    EXPECT_EQ(prompter->prompts[0].icon(), mb::Exclamation);
    EXPECT_TRUE(prompter->texts()[1].startsWith(kDone));

    const auto empty = [](const LineValues& v, const char* column) { return platform::IsNull(v.value(column)); };
    // Line 1: no quantity (not the 150 stored before); the figures given stay.
    const LineValues l1 = line("ABCD000000001", 1);
    EXPECT_TRUE(empty(l1, "QTY"));
    EXPECT_DOUBLE_EQ(n(l1, "FOB_VF"), 12);
    // 12 x 30 = 360. The unreadable quantity does not stop this, since a given foreign FOB needs
    // the rate alone.
    EXPECT_DOUBLE_EQ(n(l1, "FOB_VB"), 360) << "worked out from the FOB given";
    EXPECT_DOUBLE_EQ(n(l1, "WEIGHT"), 30);
    EXPECT_DOUBLE_EQ(n(l1, "NUM_PACK"), 3);
    // Line 2 (new): weight, packages and both FOB values empty, none worked out as 0.
    const LineValues l2 = line("ABCD000000001", 2);
    EXPECT_DOUBLE_EQ(n(l2, "QTY"), 100);
    // FOB_VB had an empty cell, not an unreadable one, but it would have been worked out from the
    // FOB_VF that could not be read. It is left empty with it, and so does not become 300 by
    // quantity.
    for (const char* c : {"WEIGHT", "FOB_VF", "FOB_VB", "NUM_PACK"})
        EXPECT_TRUE(empty(l2, c)) << c;
    EXPECT_DOUBLE_EQ(n(l2, "QTY1"), 200) << "the declared figures are there";
    // Line 3: the baht FOB empty, the foreign one worked out from the quantity.
    const LineValues l3 = line("ABCD000000001", 3);
    EXPECT_TRUE(empty(l3, "FOB_VB"));
    // 20 x 100 / 200 = 10. An unreadable baht FOB does not hold back the foreign one, which comes
    // from the quantity.
    EXPECT_DOUBLE_EQ(n(l3, "FOB_VF"), 10);
    EXPECT_DOUBLE_EQ(n(l3, "WEIGHT"), 25);
    // Each figure left empty is named with its line: a send run holds the declaration until it is
    // filled in.
    const auto marks = [this] {
        QStringList out;
        for (platform::Recordset rs = own().Query(
                 "select DECLINE,FIGURE from SHORT_UNREAD where TRANSNO='ABCD000000001' order by DECLINE,FIGURE");
             !rs.IsEOF(); rs.MoveNext())
            out << QStringLiteral("%1 %2").arg(rs.Field(0).toLongLong()).arg(rs.Field(1).toString());
        return out;
    };
    EXPECT_EQ(marks(), (QStringList{"1 QTY", "2 FOB_VB", "2 FOB_VF", "2 NUM_PACK", "2 WEIGHT", "3 FOB_VB"}));

    // A file whose figures all read tells nothing more than its completion, and the figure it gives
    // is no longer named.
    prompter->clear();
    const QString good = xlsx("good.xlsx", {{QStringLiteral("DECLINE"), QStringLiteral("QTY")}, {1, 100}});
    ImportLines::GetFile(ed, good);
    ASSERT_EQ(prompter->texts().size(), 1);
    EXPECT_TRUE(prompter->texts()[0].startsWith(kDone));
    EXPECT_DOUBLE_EQ(n(line("ABCD000000001", 1), "QTY"), 100);
    EXPECT_EQ(marks(), (QStringList{"2 FOB_VB", "2 FOB_VF", "2 NUM_PACK", "2 WEIGHT", "3 FOB_VB"}));
    // With no unread cells the text is empty, which is how the import knows to show no warning.
    EXPECT_EQ(ImportLines::UnreadCellsText({}), QString());
}

TEST_F(ImportTest, SeveralDeclarationXlsFileFillsOneRecordPerNumber)
{
    const QString file = QStringLiteral(WEXIL_TEST_FIXTURES "/import/several.xls");
    // The editor starts on an unsaved record, so both declarations of the file need a record of
    // their own.
    FakeEditor ed(own());
    const QString summary = ImportLines::GetFile(ed, file);
    EXPECT_EQ(summary,
              QStringLiteral(u"Ref.no. : TEST000000001 เลขที่ใบขน : D1\r\nRef.no. : TEST000000002 เลขที่ใบขน : D2"));
    EXPECT_EQ(prompter->texts(), QStringList{kDone + kCrLf + summary});
    // For each number: a new record, the export declaration, the save, then the label. The lines
    // are shown once, after the last declaration. No "Show " entry appears, because the editor
    // already stands on the last record saved.
    EXPECT_EQ(ed.log, (QStringList{"New", "GetExpData R1", "Save", "Label TEST000000001", "New", "GetExpData R2",
                                   "Save", "Label TEST000000002", "ShowLines"}));

    // Header totals from the row of the lowest line number of each declaration.
    const platform::Recordset h = own().Query(
        "select TRANSNO, DECNO, TOTNUMPACK, TOTUNITPACK, TOTNETW, TOTNETWUNIT, GROSSWGT, GROWU from short_hdr "
        "order by TRANSNO");
    // Both records are counted, but the fields below are read from the first row, TEST000000001,
    // since the cursor is not moved.
    ASSERT_EQ(h.RecordCount(), 2);
    EXPECT_EQ(h.Field("DECNO").toString(), QStringLiteral("D1"));
    EXPECT_DOUBLE_EQ(CellValue(h.Field("TOTNUMPACK")), 30);
    EXPECT_EQ(h.Field("TOTUNITPACK").toString(), QStringLiteral("BG"));
    EXPECT_DOUBLE_EQ(CellValue(h.Field("TOTNETW")), 90.5);
    EXPECT_DOUBLE_EQ(CellValue(h.Field("GROSSWGT")), 95);

    const LineValues a1 = line("TEST000000001", 1), a2 = line("TEST000000001", 2);
    EXPECT_DOUBLE_EQ(n(a1, "FOB_VF"), 20);
    EXPECT_DOUBLE_EQ(n(a1, "FOB_VB"), 600);
    EXPECT_DOUBLE_EQ(n(a1, "WEIGHT"), 50);
    EXPECT_EQ(a1.value("TARCL").toString(), QStringLiteral("T11"));
    EXPECT_DOUBLE_EQ(n(a2, "FOB_VF"), 10);
    EXPECT_DOUBLE_EQ(n(a2, "FOB_VB"), 300);
    EXPECT_DOUBLE_EQ(n(a2, "WEIGHT"), 25);
    EXPECT_TRUE(platform::IsNull(a2.value("INVDATE")));
    EXPECT_TRUE(platform::IsNull(a2.value("DECNO"))) << "not a line column: the workbook's DECNO stays the header's";

    const LineValues b1 = line("TEST000000002", 1);
    // Half of what D2 declares for its line: 100, 3500 and 8 become 50, 1750 and 4.
    EXPECT_DOUBLE_EQ(n(b1, "FOB_VF"), 50);
    EXPECT_DOUBLE_EQ(n(b1, "FOB_VB"), 1750);
    EXPECT_DOUBLE_EQ(n(b1, "WEIGHT"), 4);
    EXPECT_EQ(b1.value("INVDATE").toDate(), QDate(2024, 1, 31)) << "a date cell keeps its date";
    EXPECT_EQ(lineCount(), 3) << "line 2 of D2 is not in its export declaration";
    EXPECT_TRUE(own().Query("select * from short_det where transno like 'ZZZZ%'").IsEOF());
}

TEST_F(ImportTest, SeveralDeclarationFileContinuesTheOpenRecordAndPassesOverARefusedNumber)
{
    FakeEditor ed = onRecord();
    // Another record that is not deleted holds D2, so GetExpData refuses that number.
    own().Execute("insert into short_hdr (TRANSNO, DECNO, STATUS) values ('OTHR000000001', 'D2', 'N')");
    // The rows of D1 are split around D3 and stand in falling line order; the import still takes
    // D1 first, then D2 and D3.
    const QString file =
        xlsx("several.xlsx",
             {{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("TOTNUMPACK")},
              {QStringLiteral("D2"), 1, 5, 3},
              {QStringLiteral("D1"), 2, 100, 9},
              {QStringLiteral("D3"), 1, 1, 4},
              {QStringLiteral("D1"), 1, 200, 9}});
    const QString summary = ImportLines::GetFile(ed, file);
    // The summary names the numbers for which a record was started. D1 went into the record that
    // was already open and has no line here. The refused D2 shows "New", the number its record had
    // when it was refused.
    EXPECT_EQ(summary,
              QStringLiteral(u"Ref.no. : New เลขที่ใบขน : D2 (ไม่ได้รับข้อมูล)\r\nRef.no. : TEST000000001 เลขที่ใบขน : D3"));
    // The log starts with D2, since continuing the open record needs neither New nor Save. D2 has
    // no Save after its refusal. The entry "GetExpData " with nothing behind it is D3, which has
    // no refno in hdec.
    EXPECT_EQ(ed.log, (QStringList{"New", "GetExpData R2", "Label New", "New", "GetExpData ", "Save",
                                   "Label TEST000000001", "ShowLines"}));
    EXPECT_DOUBLE_EQ(n(line("ABCD000000001", 1), "QTY"), 200) << "D1 continues the open record";
    EXPECT_DOUBLE_EQ(n(line("ABCD000000001", 2), "QTY"), 100);
    EXPECT_TRUE(line("OTHR000000001", 1).isEmpty());
    EXPECT_TRUE(own().Query("select * from short_hdr where TRANSNO='ABCD000000001' and TOTNUMPACK is not null").IsEOF())
        << "no header totals for the open record";
    EXPECT_DOUBLE_EQ(CellValue(own().Query("select TOTNUMPACK from short_hdr where TRANSNO='TEST000000001'").Field(0)),
                     4)
        << "a number missing from hdec is saved with its totals alone";
    // Both lines belong to D1. D2 was refused, and D3 has no export declaration lines to import.
    EXPECT_EQ(lineCount(), 2);
}

// A declaration number whose record was refused or not saved is named as not taken; a run that
// took nothing says so instead of its completion; the editor ends on the last record the import
// saved, or on the one it showed before, never on the unsaved record of a refused number.
TEST_F(ImportTest, RefusedNumbersAreNamedAsNotTakenAndTheEditorEndsOnASavedRecord)
{
    // D3 is put into hdec, so that it is refused for the record already holding it and not treated
    // as an unknown number. C9 and E9 below stay unknown to hdec and are saved.
    exportDb().Execute("insert into hdec (refno, dec_no) values ('R3', 'D3')");
    own().Execute("insert into short_hdr (TRANSNO, DECNO, STATUS) values ('OTHR000000002', 'D2', 'N')");
    own().Execute("insert into short_hdr (TRANSNO, DECNO, STATUS) values ('OTHR000000003', 'D3', 'N')");
    const QString notTaken = QStringLiteral(u" (ไม่ได้รับข้อมูล)");
    const QString header = QStringLiteral("DECNO");
    struct Case {
        const char* what;
        bool onRecord;  // the editor shows ABCD000000001 (D1), else a new record
        QStringList numbers;
        QString summary;
        // Decides the heading and the icon of the closing message: the text that nothing was taken
        // with an exclamation mark, or kDone without an icon.
        bool nothingTaken;
        QString endsOn;  // Ref. No. shown afterwards
        QString shown;   // the record the editor was sent to ("" none)
    };
    // Where the last number is refused, the editor would be left on an empty new record. The
    // import then sends it to the last record it saved (TEST000000001), or, if it saved none, to
    // the one shown at the start.
    const Case cases[] = {
        {"every number refused",
         true,
         {"D2", "D3"},
         QStringLiteral(u"Ref.no. : New เลขที่ใบขน : D2") + notTaken + kCrLf
             + QStringLiteral(u"Ref.no. : New เลขที่ใบขน : D3") + notTaken,
         true,
         QStringLiteral("ABCD000000001"),
         QStringLiteral("ABCD000000001")},
        {"refused from a new record",
         false,
         {"D2"},
         QStringLiteral(u"Ref.no. : New เลขที่ใบขน : D2") + notTaken,
         true,
         QStringLiteral("New"),
         QStringLiteral("New")},
        {"the last number refused",
         true,
         {"C9", "D2"},
         QStringLiteral(u"Ref.no. : TEST000000001 เลขที่ใบขน : C9") + kCrLf
             + QStringLiteral(u"Ref.no. : New เลขที่ใบขน : D2") + notTaken,
         false,
         QStringLiteral("TEST000000001"),
         QStringLiteral("TEST000000001")},
        {"the last number saved",
         true,
         {"D2", "E9"},
         QStringLiteral(u"Ref.no. : New เลขที่ใบขน : D2") + notTaken + kCrLf
             + QStringLiteral(u"Ref.no. : TEST000000001 เลขที่ใบขน : E9"),
         false,
         QStringLiteral("TEST000000001"),
         QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round has a fresh editor that numbers from TEST000000001 again, and onRecord
        // inserts its row anew, so both kinds of row go first. The records OTHR000000002 and
        // OTHR000000003, which cause the refusals, stay.
        own().Execute("delete from short_hdr where TRANSNO like 'TEST%' or TRANSNO='ABCD000000001'");
        FakeEditor ed = c.onRecord ? onRecord() : FakeEditor(own());
        QList<QVariantList> rows{{header, QStringLiteral("DECLINE"), QStringLiteral("QTY")}};
        for (const QString& number : c.numbers)
            rows.append({number, 1, 5});
        // The temporary byte array lives until the end of the full statement, so the pointer from
        // constData() holds for the whole call of xlsx.
        const QString file = xlsx(QByteArray("refused" + QByteArray::number(++n) + ".xlsx").constData(), rows);
        prompter->clear();
        EXPECT_EQ(ImportLines::GetFile(ed, file), c.summary);
        const QString closing =
            c.nothingTaken ? QStringLiteral(u"ไม่มีการรับข้อมูล") + kCrLf + c.summary : kDone + kCrLf + c.summary;
        EXPECT_EQ(prompter->texts(), QStringList{closing});
        EXPECT_EQ(prompter->prompts.last().icon(), c.nothingTaken ? mb::Exclamation : 0);
        EXPECT_EQ(ed.transno, c.endsOn);
        EXPECT_FALSE(ed.changed);
        // The blank after "Show" matters: it keeps the entry ShowLines out of the filtered list.
        EXPECT_EQ(ed.log.filter(QStringLiteral("Show ")),
                  c.shown.isEmpty() ? QStringList() : QStringList{QStringLiteral("Show ") + c.shown});
    }
    // The saved numbers C9 and E9 have no export declaration, so even the rounds that took
    // something stored headers without lines.
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ImportTest, DataBeyondTheRowLimitEndWithTheFileError)
{
    const QString file = path("long.xlsx");
    lxw_workbook_options options = {};
    // In constant memory mode the library writes each row out as soon as a later one begins, so
    // tens of thousands of rows need little memory. The cells have to be written in rising row
    // order for this, as the loop does.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "DECLINE", nullptr);
    // Rows count from 0 here, so r = 32767 is sheet row 32768, the first one beyond the limit of
    // 32767.
    for (lxw_row_t r = 1; r < 32768; ++r)
        worksheet_write_number(ws, r, 0, 1, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    FakeEditor ed = onRecord();
    ImportLines::GetFile(ed, file);
    EXPECT_EQ(prompter->texts(),
              (QStringList{QStringLiteral("File : ") + file + QStringLiteral(u" มีข้อมูลเกิน 32767 แถว ไม่มีการรับข้อมูล")}));
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ImportTest, CellsBecomeColumnValuesOrAreRefused)
{
    platform::Workbook book;
    // The header takes row 1, so the first value, 12.5, is in row 2 and the last, -1,234, is in
    // row 14; the cases below go by these row numbers.
    book.Read(xlsx("cells.xlsx", {{QStringLiteral("A")},
                                  {12.5},
                                  {QStringLiteral(" 1,234.5 ")},
                                  {QStringLiteral("abc")},
                                  {QDate(2024, 2, 29)},
                                  {QStringLiteral("29/02/2024")},
                                  {QStringLiteral("2024-02-29")},
                                  {QStringLiteral("29/02/24")},
                                  {QStringLiteral("")},
                                  {QStringLiteral("1,5")},
                                  {QStringLiteral("12,34")},
                                  {QStringLiteral("1,234,567")},
                                  {QStringLiteral("1234,567.5")},
                                  {QStringLiteral("-1,234")}}));
    struct Case {
        int row;
        const char* column;
        QVariant expected;  // Null: refused
    };
    // A comma is taken just as a separator of full groups of three: 1,234,567 and -1,234 are read,
    // while 1,5 and 12,34 and 1234,567.5 are refused. A date needs its year in four digits. A
    // number going into a text column becomes its text.
    const Case cases[] = {
        {2, "QTY", 12.5},
        {3, "QTY", 1234.5},
        {4, "QTY", {}},
        {9, "QTY", {}},
        {2, "TARCL", QStringLiteral("12.5")},
        {4, "tarcl", QStringLiteral("abc")},
        {5, "INVDATE", QDate(2024, 2, 29)},
        {6, "INVDATE", QDate(2024, 2, 29)},
        {7, "INVDATE", QDate(2024, 2, 29)},
        {8, "INVDATE", {}},
        {4, "INVDATE", {}},
        {9, "INVDATE", {}},
        {10, "QTY", {}},
        {11, "QTY", {}},
        {12, "QTY", 1234567.0},
        {13, "QTY", {}},
        {14, "QTY", -1234.0},
    };
    for (const Case& c : cases) {
        const std::optional<QVariant> v = ImportLines::CellForColumn(book, c.row, 1, QLatin1String(c.column));
        // An expected Null stands for a refusal, which is an optional without a value and not a
        // value that is Null.
        EXPECT_EQ(v.has_value(), !platform::IsNull(c.expected)) << c.row << c.column;
        // A refused cell has nothing to compare, and reading an optional without a value is
        // undefined.
        if (v) {
            EXPECT_EQ(*v, c.expected) << c.row << c.column;
        }
    }
}

TEST_F(ImportTest, SampleWorkbookIsASeveralDeclarationFile)
{
    const QString file = path("sample.xlsx");
    // The sample the program writes for its users is run through the same layout, check and
    // ordering as an imported file, so it cannot drift away from the rules unnoticed.
    ImportWorkbook::WriteSampleWorkbook(file);
    platform::Workbook book;
    book.Read(file);
    const ImportWorkbook::Layout l = ImportWorkbook::ReadLayout(book, own().Columns("short_det"));
    EXPECT_TRUE(l.several());
    const ImportWorkbook::Check c = ImportWorkbook::CheckFile(book, l, file, own());
    EXPECT_EQ(c.kind, ImportWorkbook::Check::Ok);
    EXPECT_EQ(c.lastRow, 4);
    // Three data rows, of which row 2 sorts after rows 3 and 4: the sample itself is not in the
    // order in which it is imported.
    EXPECT_EQ(ImportWorkbook::RowOrder(book, l, c.lastRow), (QVector<int>{3, 4, 2}));
    EXPECT_DOUBLE_EQ(ImportWorkbook::TotalsOfRow(book, l, 4).numPack.toDouble(), 540);
}

TEST_F(EditorImportTest, SingleDeclarationFileIntoTheOpenRecord)
{
    addShort(QStringLiteral("ABCD000000001"), QStringLiteral("N"));
    addLine(QStringLiteral("ABCD000000001"), 1, 10);
    frmShort& e = open();
    // The number is set before GetData, which loads the record it names.
    e.mTransno = QStringLiteral("ABCD000000001");
    e.GetData();
    // With the flag cleared, the import finds no pending changes and does not save the record
    // first.
    e.mChanged = false;
    prompter->clear();
    const QString file = path(QStringLiteral("single.xlsx"));
    // The 0 in FOB_VF counts as not given, so it is worked out from the quantity although the file
    // has the column.
    writeXlsx(file, {{QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("FOB_VF")}, {1, 6, 0}});
    importFile(e, file);
    EXPECT_EQ(prompter->texts(),
              QStringList{kDone + kCrLf + QStringLiteral(u"Ref.no. : ABCD000000001 เลขที่ใบขน : A0011234567890")});
    ASSERT_EQ(e.arShortDet.size(), 1);
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kQty]), 6);
    // 100 x 6 / 10 = 60. The quantity goes before the baht value: from the stored 3500 at rate 35
    // it would have been 100.
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVf]), 60) << "100 declared for 10, 6 shipped";
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVb]), 3500) << "a stored baht value other than 0 stays";
    EXPECT_EQ(e.lbl_SumInv->text(), QStringLiteral("6.00"));
    EXPECT_TRUE(e.isEnabled());
    EXPECT_TRUE(e.Label12->isHidden());
    // Qt returns null here when no override cursor is left on its stack, so each one the import
    // set has been taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EditorImportTest, SeveralDeclarationFileStartsAndSavesARecordPerNumber)
{
    frmShort& e = open();
    const QString file = path(QStringLiteral("several.xlsx"));
    // 4 of the 10 declared pieces are shipped: 100 x 0.4 = 40 foreign, 40 x 35 = 1400 baht and a
    // weight of 8 x 0.4 = 3.2.
    writeXlsx(file, {{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"),
                      QStringLiteral("TOTNUMPACK"), QStringLiteral("TOTUNITPACK")},
                     {QStringLiteral("A0011234567890"), 1, 4, 3, QStringLiteral("CT")}});
    importFile(e, file);
    const QString summary = QStringLiteral(u"Ref.no. : ABCD000000042 เลขที่ใบขน : A0011234567890");
    EXPECT_EQ(prompter->lastText(), kDone + kCrLf + summary);
    EXPECT_EQ(e.mTransno, QStringLiteral("ABCD000000042"));
    // The label is checked beside mTransno, since the number shown and the number held are kept in
    // two places.
    EXPECT_EQ(e.LABEL1->text(), QStringLiteral("ABCD000000042"));
    EXPECT_DOUBLE_EQ(CellValue(own().Query("select TOTNUMPACK from short_hdr where TRANSNO='ABCD000000042'").Field(0)),
                     3);
    ASSERT_EQ(e.arShortDet.size(), 1);
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVf]), 40);
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVb]), 1400);
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kWeight]), 3.2);
    EXPECT_TRUE(e.isEnabled());
}

}  // namespace

namespace {

// On a database kind without savepoints (MS ACCESS) each record and each declaration's lines are
// stored on their own. Another workstation updates the structure while the import runs: the write
// that finds it is refused, the import stops there and tells once what it had stored before, never
// that nothing changed; what was stored stays, nothing after it is stored.
struct RefusedPartWay {
    // Becomes the last part of the test's name, so it may hold letters and digits but no blanks.
    const char* name;
    // The update lands just before the import's first write, its first write of lines, or its first
    // write after the lines of the first declaration (the second declaration's record).
    enum class At { FirstWrite, FirstLines, AfterTheLines } at;
    QString told;  // what the one box says of what was stored ("" for the plain refusal)
    int records;   // records stored
    int lines;     // lines stored
};

// Runs the real editor on an own database that counts as MS ACCESS, with a second connection that
// plays the other workstation. Two export declarations with the same content let the import be
// stopped between them.
class ImportRefusedPartWayTest : public EditorImportTest, public testing::WithParamInterface<RefusedPartWay> {
protected:
    void SetUp() override
    {
        EditorImportTest::SetUp();
        // A failed ASSERT in the base class ends just that function, so its failure has to be
        // asked for here before the databases are used.
        if (HasFatalFailure())
            return;
        // R2 is a copy of R1 under the next declaration number, in all three tables. An import
        // that stops at the second declaration therefore does so because of the update and not
        // because of the data.
        exportDb().Execute(
            "insert into hdec (refno, dec_no, Cancel, tran_mode, voy, GROSSWGT, comp_tax, comp_branc, broker_brh) "
            "select 'R2', 'A0011234567891', Cancel, tran_mode, voy, GROSSWGT, comp_tax, comp_branc, broker_brh "
            "from hdec where refno='R1'");
        exportDb().Execute("insert into inv_hdr (refno, cmcode, doctype, totpack, packu, GROWU, TOTNETW, NETWU, "
                           "rele_port, vesname1) select 'R2', cmcode, doctype, totpack, packu, GROWU, TOTNETW, NETWU, "
                           "rele_port, vesname1 from inv_hdr where refno='R1'");
        exportDb().Execute(
            "insert into ddec (refno, item, invqty, qty, tar_cl, tar_st, invqty_u, qty_u, Weight, weight_u, num_pack, "
            "unit_pack, fob_vf, fob_vb, exch_r) select 'R2', item, invqty, qty, tar_cl, tar_st, invqty_u, qty_u, "
            "Weight, weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r from ddec where refno='R1'");
        other.Open(own().ConnectionString());
        testing_support::ReopenAsKind(platform::DbKind::Access);
        // The precondition of the whole suite: with savepoints, the import would be stored as one
        // unit and could not be left part way.
        ASSERT_FALSE(own().HasSavepoints());
    }
    void TearDown() override
    {
        // The hook refers to local variables of the test body. It has to go first, in case the
        // test ended early and left it in place, because the statements below would call it.
        platform::SetStatementHooks({}, {});
        if (other.IsOpen()) {
            platform::UncheckedWrites back(other);
            // The version goes back to the program's own before the base class takes its
            // environment down.
            other.Execute(QStringLiteral("update consedi set version=?"), {UpgradeSteps::kStructureVersion});
            other.Close();
        }
        EditorImportTest::TearDown();
    }
    testing_support::KindStandIn standIn;
    platform::Connection other;  // the workstation that updates the structure
};

TEST_P(ImportRefusedPartWayTest, TellsWhatItStoredAndStopsThere)
{
    const RefusedPartWay& c = GetParam();
    frmShort& e = open();
    prompter->clear();
    const QString file = path(QStringLiteral("several.xlsx"));
    writeXlsx(file,
              {{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"), QStringLiteral("NUM_PACK")},
               {QStringLiteral("A0011234567890"), 1, 4, 1},
               {QStringLiteral("A0011234567891"), 1, 6, 1}});
    // The moments are taken between the import's transactions, where the other workstation may
    // write: as the import reads an export declaration's header (to start its record) or its lines.
    static const QRegularExpression header(QStringLiteral("\\bfrom hdec where dec_no\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lines(QStringLiteral("^select item,tar_cl,"),
                                          QRegularExpression::CaseInsensitiveOption);
    // State kept across statements: how many header reads have gone by, whether a declaration's
    // lines have been read, and whether the update was made. The hook uses these to find its one
    // moment.
    int headers = 0;
    bool linesRead = false;
    bool upgraded = false;
    platform::SetStatementHooks(
        [&](platform::Connection& conn, const QString& sql) {
            // The hook also sees the statement it sends through the other connection. Leaving out
            // that connection, and acting once, keeps it from calling itself.
            if (upgraded || &conn == &other)
                return;
            const bool atHeader = header.match(sql).hasMatch();
            const bool atLines = lines.match(sql).hasMatch();
            headers += atHeader ? 1 : 0;
            // The second declaration starts once the first one's lines are written.
            const bool now = c.at == RefusedPartWay::At::FirstWrite   ? atHeader && headers == 1
                             : c.at == RefusedPartWay::At::FirstLines ? atLines
                                                                      : atHeader && linesRead;
            linesRead = linesRead || atLines;
            if (!now)
                return;
            // Set before the update is sent, so the statement below already finds the work done
            // when it passes through the hook.
            upgraded = true;
            // One thousandth above the version the program knows, the smallest step: a value of
            // 1500 thousandths would be stored as 1.501.
            other.Execute(QStringLiteral("update consedi set version=?"),
                          {(UpgradeSteps::kStructureVersionMilli + 1) / 1000.0});
        },
        {});
    importFile(e, file);
    platform::SetStatementHooks({}, {});
    // The moments are recognised by the text of the import's statements. If one of those is
    // reworded, the test ends here with a plain reason and not with confusing counts further down.
    ASSERT_TRUE(upgraded) << "the import did not reach the moment";
    EXPECT_TRUE(core::NewerStructure());
    ASSERT_EQ(prompter->texts().size(), 1) << prompter->texts().join('\n').toStdString();
    const QString told = prompter->texts().first();
    EXPECT_EQ(prompter->prompts.first().icon(), mb::Exclamation) << "a refusal, not a fault";
    // With nothing stored, the plain refusal is the whole message. Otherwise the box has to say
    // that the work stopped before its end, name what was stored, and not claim that nothing was
    // changed.
    if (c.told.isEmpty()) {
        EXPECT_EQ(told, core::NewerStructureRefusal());
    } else {
        EXPECT_TRUE(told.contains(QStringLiteral(u"หยุดทำรายการนี้ก่อนจบ"))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral(u"ไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ"))) << told.toStdString();
    }
    // Lines and records are counted apart, because on this kind of database a record can be stored
    // while its lines are not: the second case expects 1 and 0.
    EXPECT_EQ(own().Query("select count(*) from short_hdr").Field(0).toInt(), c.records);
    EXPECT_EQ(own().Query("select count(*) from short_det").Field(0).toInt(), c.lines);
    EXPECT_EQ(own().Query("select count(*) from short_hdr where DECNO='A0011234567891'").Field(0).toInt(), 0)
        << "the second declaration was stored after the refusal";
    // The editor stands on the record the import stored, or on a new one.
    EXPECT_EQ(e.mTransno, c.records ? QStringLiteral("ABCD000000042") : QStringLiteral("New"));
    EXPECT_TRUE(e.isEnabled());
}

// The counts follow the moments: nothing stored, then a record with 0 lines, then a record with
// its 1 line. The same numbers stand in the expected text, so the message is checked against the
// database.
INSTANTIATE_TEST_SUITE_P(
    OnAccess, ImportRefusedPartWayTest,
    testing::Values(
        RefusedPartWay{"AtTheFirstWrite", RefusedPartWay::At::FirstWrite, QString(), 0, 0},
        RefusedPartWay{
            "BeforeTheFirstDeclarationsLines", RefusedPartWay::At::FirstLines,
            QStringLiteral(u"บันทึกใบขนใหม่ Ref.no. : ABCD000000042 เลขที่ใบขน : A0011234567890 และรายการ 0 รายการ"), 1, 0},
        RefusedPartWay{
            "BeforeTheSecondDeclaration", RefusedPartWay::At::AfterTheLines,
            QStringLiteral(u"บันทึกใบขนใหม่ Ref.no. : ABCD000000042 เลขที่ใบขน : A0011234567890 และรายการ 1 รายการ"), 1, 1}),
    [](const testing::TestParamInfo<RefusedPartWay>& info) { return std::string(info.param.name); });

TEST_F(ImportTest, TextsLongerThanTheirColumnAreCutAndCountedInTheSummary)
{
    FakeEditor ed = onRecord();
    // Five characters longer than the 35 that are expected back from the column.
    const QString longInvoice = QString(40, QLatin1Char('I'));
    const QString file = xlsx("long.xlsx", {{QStringLiteral("DECLINE"), QStringLiteral("QTY_U"),
                                             QStringLiteral("INVNO"), QStringLiteral("UNIT_PACK")},
                                            {2, QStringLiteral("KGMX"), longInvoice, QStringLiteral("CT")},
                                            {3, QStringLiteral("KGM"), QStringLiteral("I-3"), QStringLiteral("CTNS")}});
    const QString summary = ImportLines::GetFile(ed, file);
    EXPECT_EQ(summary,
              QStringLiteral(u"Ref.no. : ABCD000000001 เลขที่ใบขน : D1") + kCrLf + ImportWorkbook::CutTextsLine(3));
    EXPECT_EQ(line("ABCD000000001", 2).value("QTY_U").toString(), QStringLiteral("KGM"));
    EXPECT_EQ(line("ABCD000000001", 2).value("INVNO").toString(), QString(35, QLatin1Char('I')));
    EXPECT_EQ(line("ABCD000000001", 3).value("UNIT_PACK").toString(), QStringLiteral("CTN"));
    EXPECT_EQ(line("ABCD000000001", 3).value("QTY_U").toString(), QStringLiteral("KGM"));
}

TEST_F(ImportTest, TheWorkbookFillsTheLineColumnsOnly)
{
    FakeEditor ed = onRecord();
    own().Execute("insert into short_det (TRANSNO, DECLINE, edistatus, refno, item) "
                  "values ('ABCD000000001', 1, 'S', 'R1', 1)");
    // Names that the import must pass over when they stand in the header row. Each gets the text 7
    // in both rows, which would be noticed in whatever column it landed.
    const QStringList others = {"edistatus",    "refno",  "item",   "EXPORTERTAXNO",
                                "EXPORTERBRCH", "cmcode", "port_l", "WEIGHT_U"};
    QVariantList header{QStringLiteral("DECLINE"), QStringLiteral("QTY")};
    QVariantList row1{1, 5}, row2{2, 6};
    for (const QString& c : others) {
        header << c;
        row1 << QStringLiteral("7");
        row2 << QStringLiteral("7");
    }
    ImportLines::GetFile(ed, xlsx("others.xlsx", {header, row1, row2}));
    const LineValues l1 = line("ABCD000000001", 1), l2 = line("ABCD000000001", 2);
    EXPECT_DOUBLE_EQ(n(l1, "QTY"), 5);
    EXPECT_DOUBLE_EQ(n(l2, "QTY"), 6);
    // Neither the 7 of the workbook nor an empty value may replace what was stored.
    EXPECT_EQ(l1.value("EDISTATUS").toString(), QStringLiteral("S")) << "the stored value stays";
    EXPECT_EQ(l1.value("REFNO").toString(), QStringLiteral("R1"));
    EXPECT_EQ(l1.value("ITEM").toInt(), 1);
    for (const QString& c : others)
        EXPECT_TRUE(platform::IsNull(l2.value(c.toUpper()))) << c.toStdString();
}

TEST(ImportMessages, TheCompletionMessageKeepsALongSummaryReadable)
{
    QStringList lines;
    for (int i = 1; i <= 50; ++i)
        lines << ImportWorkbook::SummaryLine(QStringLiteral("ABCD%1").arg(i, 9, 10, QLatin1Char('0')),
                                             QStringLiteral("D%1").arg(i));
    // The 50 lines become the heading, the first 19 lines and a closing line that counts the other
    // 31. That makes kSummaryLines, 20, the number of lines after the heading, the closing one
    // included.
    const QStringList shown = ImportWorkbook::CompletionText(lines.join(kCrLf)).split(kCrLf);
    ASSERT_EQ(shown.size(), 1 + ImportWorkbook::kSummaryLines);
    EXPECT_EQ(shown.at(1), lines.first());
    // Index 19 in the message is the 19th summary line, index 18 in the list, because the heading
    // takes index 0.
    EXPECT_EQ(shown.at(ImportWorkbook::kSummaryLines - 1), lines.at(ImportWorkbook::kSummaryLines - 2));
    EXPECT_EQ(shown.last(), QStringLiteral(u"... และอีก 31 รายการ"));
    // A short summary is shown whole.
    EXPECT_EQ(ImportWorkbook::CompletionText(lines.first()), kDone + kCrLf + lines.first());
}

TEST_F(ImportTest, LookUpsArePerDeclarationAndTheLinesAreWrittenTogether)
{
    FakeEditor ed = onRecord();
    // Items 1 to 3 come from the fixture, so D1 has 300 lines in the end.
    for (int item = 4; item <= 300; ++item)
        exportDb().Execute(
            "insert into ddec (refno, item, invqty, fob_vf, exch_r, Weight) values ('R1', ?, 10, 5, 30, 2)", {item});
    QList<QVariantList> rows{{QStringLiteral("DECLINE"), QStringLiteral("QTY")}};
    for (int item = 1; item <= 300; ++item)
        rows << QVariantList{item, 5};
    const QString file = xlsx("many.xlsx", rows);
    // The counters run on for the life of a connection, so the differences from here are what the
    // one import costs.
    const long long exportRuns = exportDb().RunCount(), ownRuns = own().RunCount(), ownPrepares = own().PrepareCount();
    ImportLines::GetFile(ed, file);
    EXPECT_EQ(lineCount(), 300);
    EXPECT_LE(exportDb().RunCount() - exportRuns, 3) << "the export declaration is read once";
    // Besides: the look for a document of the declaration waiting in the out folder, and the read of the
    // structure before the unit's first write.
    EXPECT_LE(own().RunCount() - ownRuns, 300 + 5) << "one statement per line and the stored lines read once";
    EXPECT_LE(own().PrepareCount() - ownPrepares, 5) << "one prepared insert for all lines";

    // A failing line leaves none of the declaration's lines written.
    own().Execute("delete from short_det");
    own().Execute("create trigger refuse_150 before insert on short_det when new.DECLINE=150 "
                  "begin select raise(abort, 'refused'); end");
    ImportLines::GetFile(ed, file);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("Error File : ") + file);
    EXPECT_EQ(lineCount(), 0);
}

// The import is one durable commit; a failure in it keeps what was stored before the failure
// (records and the lines of the declarations done) and takes back the declaration under way.
TEST_F(ImportTest, AnImportIsOneCommitThatKeepsWhatCameBeforeAFailure)
{
    // Qt's SQLite driver hands out its handle as a variant that holds a sqlite3 pointer; data()
    // points at that pointer, hence the extra level.
    sqlite3* handle = *static_cast<sqlite3* const*>(own().Database().driver()->handle().data());
    int commits = 0;
    // SQLite calls the hook at each commit. It has to return 0, since another value would turn the
    // commit into a rollback; the comma expression counts first and then gives the 0.
    sqlite3_commit_hook(
        handle, [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    const QString file =
        xlsx("several.xlsx", {{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY")},
                              {QStringLiteral("D1"), 1, 5},
                              {QStringLiteral("D1"), 2, 6},
                              {QStringLiteral("D2"), 1, 7}});
    struct Case {
        const char* what;
        const char* trigger;  // refuses lines of the second declaration, or nothing
        int lines;
    };
    // The trigger is created in the second round and stays, so the failing case has to come last.
    // It leaves the 2 lines of D1 out of 3.
    for (const Case& c : {Case{"whole", nullptr, 3}, Case{"failing", "TEST000000002", 2}}) {
        SCOPED_TRACE(c.what);
        own().Execute("delete from short_det");
        own().Execute("delete from short_hdr");
        if (c.trigger)
            own().Execute(QStringLiteral("create trigger refuse before insert on short_det when new.TRANSNO='%1' "
                                         "begin select raise(abort, 'refused'); end")
                              .arg(QLatin1String(c.trigger)));
        // A new editor numbers from 1 again, so the second declaration is TEST000000002 in both
        // rounds, as the trigger expects.
        FakeEditor ed(own());
        // Reset after the deletes and the trigger, whose own commits were counted too.
        commits = 0;
        prompter->clear();
        ImportLines::GetFile(ed, file);
        EXPECT_EQ(commits, 1);
        // Two records in the failing round as well: the second was saved before its lines were
        // refused, and taking back the lines leaves the record.
        EXPECT_EQ(own().Query("select count(*) from short_hdr").Field(0).toInt(), 2);
        EXPECT_EQ(lineCount(), c.lines);
        EXPECT_FALSE(line(QStringLiteral("TEST000000001"), 2).isEmpty()) << "the first declaration stays";
        if (c.trigger) {
            EXPECT_EQ(prompter->lastText(), QStringLiteral("Error File : ") + file);
        }
    }
    // The hook holds the address of a local variable and has to be removed before that variable
    // goes out of scope.
    sqlite3_commit_hook(handle, nullptr, nullptr);
}

}  // namespace

// A kill at any moment of an import leaves the own database as it was before the import or as the
// whole import left it: the child imports a several-declaration workbook through the editor,
// takes the records out again (one transaction) and starts over, until it is killed.
namespace {

constexpr int kKillDeclarations = 3;
constexpr int kKillLines = 120;
// Two digits complete the number: k = 1 gives A0011234567901. The numbers have the length of the
// fixture's own and do not collide with it.
QString killDecno(int k) { return QStringLiteral("A00112345679%1").arg(k, 2, 10, QLatin1Char('0')); }
// A pattern for SQL's like, matching what killDecno makes and not the fixture's A0011234567890.
const char* const kKillDecnos = "A00112345679%";

// The lines go first, because they are found through the header rows. Both deletes are in one
// transaction, so a kill during the removal cannot leave headers without lines, which would look
// like a half-stored import.
void removeKillImports(platform::Connection& own)
{
    platform::Transaction tx(own);
    own.Execute("delete from short_det where TRANSNO in (select TRANSNO from short_hdr where DECNO like ?)",
                {QString::fromLatin1(kKillDecnos)});
    own.Execute("delete from short_hdr where DECNO like ?", {QString::fromLatin1(kKillDecnos)});
    tx.Commit();
}

}  // namespace

KILL_CHILD(WorkbookImports)
{
    testing_support::OpenTestDatabases(folder);
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    auto prompter = std::make_shared<testing_support::ScriptedPrompter>();
    platform::SetPrompter(prompter);
    // Each modal dialog is answered with Rejected at once; nobody sits in front of the child
    // process, and an open dialog would halt its loop.
    ui::SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
    frmShort e;
    e.Form_Load();
    e.Form_Activate();
    testing_support::WriteMarker marker(folder);
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, so without the flush the line could stay in this process,
    // which does not end by itself.
    std::fflush(stdout);
    for (;;) {
        QElapsedTimer took;
        took.start();
        e.ExcelFileName = folder + QStringLiteral("/kill.xlsx");
        // The marker encloses the import alone. The wait and the removal lie outside, so a kill
        // during those does not count as one inside an import.
        marker.begin();
        e.GetFile();
        marker.end();
        // The loop has no end of its own, and the recorded messages would pile up with each round.
        prompter->clear();
        // The whole import stays as long as it took to make, so that kills land after it as often
        // as during it, however slow the machine is.
        QThread::msleep(unsigned(took.elapsed()));
        removeKillImports(*core::state().mConnOwn);
    }
}

namespace {

TEST_F(EditorImportTest, AKillDuringAnImportLeavesTheDatabaseAsBeforeOrAfterIt)
{
    QList<QVariantList> rows{{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"),
                              QStringLiteral("TOTNUMPACK"), QStringLiteral("TOTUNITPACK")}};
    {
        // One transaction for the hundreds of inserts, since a commit for each would make the
        // preparation slow.
        platform::Transaction tx(exportDb());
        for (int k = 1; k <= kKillDeclarations; ++k) {
            const QString refno = QStringLiteral("RK%1").arg(k);
            for (const char* table : {"hdec", "inv_hdr"}) {
                // The row is copied through a temporary table, so that its keys can be changed
                // without naming the other columns. The table is dropped after each copy to free
                // its name for the next.
                exportDb().Execute(QStringLiteral("create temp table k as select * from %1 where refno='R1'")
                                       .arg(QLatin1String(table)));
                exportDb().Execute("update k set refno=?", {refno});
                if (QLatin1String(table) == QLatin1String("hdec"))
                    exportDb().Execute("update k set dec_no=?", {killDecno(k)});
                exportDb().Execute(QStringLiteral("insert into %1 select * from k").arg(QLatin1String(table)));
                exportDb().Execute("drop table k");
            }
            for (int item = 1; item <= kKillLines; ++item) {
                exportDb().Execute("insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, "
                                   "Weight, weight_u, num_pack, unit_pack, fob_vf, fob_vb, exch_r) values (?, ?, "
                                   "'01012100', '000', 10, 'PCE', 10, 'KGM', 8, 'KGM', 1, 'CT', 100, 3500, 35)",
                                   {refno, item});
                // Each row ships 4 of the 10 declared pieces. The three declarations with 120
                // lines each make 360 data rows.
                rows << QVariantList{killDecno(k), item, 4, kKillLines, QStringLiteral("CT")};
            }
        }
        tx.Commit();
    }
    // The same path the child puts together from its folder, so the file has to be there before
    // the first child starts.
    writeXlsx(folder() + QStringLiteral("/kill.xlsx"), rows);

    // The kills spread over three imports as long as one takes here (in an editor of this process,
    // taken out again): a child's round of an import and as long a wait, and some more.
    const int span = testing_support::KillDelaySpanMs(
        "WorkbookImports",
        [&] {
            // This editor does in this process what the child does in one round, so that the time
            // taken fits this machine. Its records are removed before the first kill round, which
            // counts what it finds.
            frmShort e;
            e.Form_Load();
            e.Form_Activate();
            e.ExcelFileName = folder() + QStringLiteral("/kill.xlsx");
            e.GetFile();
            const int stored =
                own()
                    .Query("select count(*) from short_hdr where DECNO like ?", {QString::fromLatin1(kKillDecnos)})
                    .Field(0)
                    .toInt();
            removeKillImports(own());
            // A measured run counts when all three records were stored; the time of an import that
            // stopped early would say nothing about a whole one.
            return stored == kKillDeclarations;
        },
        3.0, 1000);
    prompter->clear();
    int before = 0, after = 0;
    testing_support::KillMoments seen;
    testing_support::RunKillRoundsUntilSeen("WorkbookImports", folder(), 8, span, seen, [&](int) {
        // A kill inside an import (the workbook read, its lines checked and stored): nothing of it or
        // all of it stored.
        seen.inside += testing_support::WriteMarker::InsideWrite(folder()) ? 1 : 0;
        // Counts the lines under each record with a sub-select, so a record without lines still
        // appears, with 0, and is noticed as a part of an import.
        const platform::Recordset rs = own().Query(
            "select h.TRANSNO, (select count(*) from short_det d where d.TRANSNO=h.TRANSNO) from short_hdr h "
            "where h.DECNO like ?",
            {QString::fromLatin1(kKillDecnos)});
        QList<int> lines;
        for (platform::Recordset r = rs; !r.IsEOF(); r.MoveNext())
            lines << r.Field(1).toInt();
        if (lines.isEmpty()) {
            ++before;
        } else {
            // The one complete result is three records with 120 lines each. A missing record makes
            // the list shorter and a missing line changes a count, so both are caught by the same
            // comparison.
            EXPECT_EQ(lines, QList<int>(kKillDeclarations, kKillLines)) << "a part of an import was stored";
            ++after;
            ++seen.finished;
        }
        // A finished import is taken out again before the next round, which could otherwise find
        // it and count it as its own.
        removeKillImports(own());
    });
    // Printed for information: how the rounds split depends on the machine, so the numbers are not
    // checked here.
    std::printf("import kill test: %d rounds before an import, %d after a whole one\n", before, after);
}

}  // namespace
