// The transaction report: SQL per database kind, paging and totals, the workbook and the window.
#include "reports/ReportsFixture.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "platform/PageRender.h"
#include "platform/PdfOutput.h"
#include "platform/Workbook.h"
#include "platform/Zip.h"
#include "reports/TransReportSql.h"
#include "reports/TransReportWorkbook.h"
#include "reports/TransactionReport.h"
#include "reports/windows/frmPrnDoc1Mod.h"
#include "reports/windows/frmTransReport.h"
#include "support/PageOps.h"
#include "ui/PageView.h"
#include "ui/WindowFit.h"

#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reports;
using platform::DbKind;
using testing_support::FindPageText;
using testing_support::HasTextAt;

namespace {

// The bounds carry their own SQL quotes because they are spliced into the statement rather than
// bound. The last argument asks for the end of the range: for MsSql it turns 00:00:00 into
// 23:59:59 so that sends late on the last day still count, while the Sqlite bound stays a bare
// date.
TEST(TransReportSql, DateBoundsPerKind)
{
    const QDate d(2024, 1, 5), e(2024, 1, 31);
    EXPECT_EQ(DateBound(DbKind::MsSql, d, false), QStringLiteral("'2024-01-05 00:00:00'"));
    EXPECT_EQ(DateBound(DbKind::MsSql, e, true), QStringLiteral("'2024-01-31 23:59:59'"));
    EXPECT_EQ(DateBound(DbKind::Access, d, false), QStringLiteral("'05/01/2024'"));
    EXPECT_EQ(DateBound(DbKind::Oracle, d, false), QStringLiteral("'2024, 01, 05'"));
    EXPECT_EQ(DateBound(DbKind::Sqlite, d, true), QStringLiteral("'2024-01-05'"));
}

// One expected selection. An empty code means no exporter filter; option 1 takes every send, 2 the
// paperless ones and 3 the manual ones. The text holds just the part that follows the common
// select list.
struct SelCase {
    DbKind kind;
    const char* code;
    qint16 option;
    const char* text;
};

// The texts are compared character by character, so spacing, brackets and clause order count. The
// order is not the same for each kind: with an exporter and option 3, Access puts the remark test
// before the dates. Option 2 differs too: Access looks for the word Paperless, MsSql and Sqlite
// for an empty or null remark.
TEST(TransReportSql, SelectionTextsPerKindAndOption)
{
    // The item number is left out of the distinct list, so several sends of one declaration with
    // the same date, exporter and remark fold into a single report row.
    const QString B = QStringLiteral("select distinct transno,decno,senddate,cmcode,remark from tblLogSent");
    const SelCase cases[] = {
        {DbKind::MsSql, "", 1, " where senddate between '2024-01-05 00:00:00' and '2024-01-31 23:59:59'"},
        {DbKind::MsSql, "C1", 2,
         " where cmcode = ? and senddate between '2024-01-05 00:00:00' and '2024-01-31 23:59:59' and (remark = '' or remark is null)"},
        {DbKind::MsSql, "", 3,
         " where senddate between '2024-01-05 00:00:00' and '2024-01-31 23:59:59' and remark = 'Manual'"},
        {DbKind::Oracle, "", 1,
         " where senddate between to_date('2024, 01, 05', 'yyyy, mm, dd') and to_date('2024, 01, 31', 'yyyy, mm, dd')"},
        {DbKind::Access, "", 1, " where senddate between datevalue('05/01/2024') and datevalue('31/01/2024')"},
        {DbKind::Access, "C1", 1,
         " where cmcode = ? and (senddate between datevalue('05/01/2024') and datevalue('31/01/2024'))"},
        {DbKind::Access, "", 2,
         " where (senddate between datevalue('05/01/2024') and datevalue('31/01/2024')) and remark = 'Paperless'"},
        {DbKind::Access, "C1", 3,
         " where cmcode = ? and remark = 'Manual' and (senddate between datevalue('05/01/2024') and datevalue('31/01/2024'))"},
        {DbKind::Sqlite, "", 2,
         " where date(senddate) between '2024-01-05' and '2024-01-31' and (remark = '' or remark is null)"},
    };
    for (const auto& c : cases) {
        const SqlText q =
            ReportSelection(c.kind, QString::fromLatin1(c.code), c.option, QDate(2024, 1, 5), QDate(2024, 1, 31));
        EXPECT_EQ(q.text, B + QString::fromLatin1(c.text));
        // The exporter code travels as a bound parameter while the dates stand in the text, so the
        // parameter count is 1 with a code and 0 without.
        EXPECT_EQ(q.params.size(), QString::fromLatin1(c.code).isEmpty() ? 0 : 1);
    }
    // The count covers a single day: the same date gives both bounds, from 00:00:00 to 23:59:59.
    // The reference goes in with blanks around it and must be bound trimmed, as the first
    // parameter, to match the first question mark.
    const SqlText n = ReportSendCount(DbKind::MsSql, QStringLiteral(" R1 "), QStringLiteral("C1"), QDate(2024, 1, 5));
    EXPECT_EQ(n.text,
              QStringLiteral("select count(transno) as NoOfItem from tbllogsent where transno=? and cmcode = ? and "
                             "senddate between '2024-01-05 00:00:00' and '2024-01-05 23:59:59'"));
    EXPECT_EQ(n.params.first().toString(), QStringLiteral("R1"));
    // Without an exporter the cmcode clause disappears altogether instead of comparing with an
    // empty code.
    EXPECT_EQ(ReportSendCount(DbKind::Access, QStringLiteral("R1"), QString(), QDate(2024, 1, 5)).text,
              QStringLiteral("select count(transno) as NoOfItem from tbllogsent where transno=? and "
                             "(senddate between datevalue('05/01/2024') and datevalue('05/01/2024'))"));
    // The workbook has its own statement, not the report's: the Oracle dates have no blanks after
    // the commas here ('2024,01,05' against '2024, 01, 05'), and the remark test comes before the
    // dates. Sharing one builder between the two would change these texts.
    EXPECT_EQ(
        WorkbookSelection(DbKind::Oracle, QString(), 2, QDate(2024, 1, 5), QDate(2024, 1, 31)).text,
        QStringLiteral(
            "SELECT distinct transno,decno,senddate,cmcode,remark FROM tblLogSent Where (remark='' or remark is null) "
            "and SENDDATE between to_date('2024,01,05', 'yyyy, mm, dd') and to_date('2024,01,31', 'yyyy, mm, dd')"));
    // An unknown database kind gives an empty statement, which a caller can test for.
    EXPECT_TRUE(WorkbookSelection(DbKind::Unknown, QString(), 1, QDate(2024, 1, 5), QDate(2024, 1, 5)).text.isEmpty());
}

// Puts send-log rows into the test database and composes the report on a canvas kept in memory,
// where page texts and their positions can be looked up. The report works on the fixture's canvas,
// so the canvas must be declared first: members are built in that order and destroyed in reverse.
class TransTest : public reports_test::ReportsEnv {
protected:
    // Adds one send. The declaration number is derived from the reference, so two sends logged
    // with the same reference, date, exporter and remark differ just in their item number and
    // become one row with a count of two.
    void log(const QString& transno, int item, const QString& date, const QString& remark,
             const QString& cmcode = QStringLiteral("C1"))
    {
        own().Execute(
            QStringLiteral(
                "insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?,?,?,?,?,?)"),
            {transno, item, date, QStringLiteral("D") + transno, cmcode, remark});
    }
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    TransactionReport report{vp};
    // Range and database kind are set before Activate, and DoDocument composes last. The exporter
    // and the option are left alone, so a test that filters sets them on the report before calling
    // this.
    void run(const QDate& from = QDate(2026, 12, 1), const QDate& to = QDate(2026, 12, 31))
    {
        report.DateFrom = from;
        report.DateTo = to;
        report.kind = DbKind::Sqlite;
        report.Activate();
        report.DoDocument();
    }
};

// One page holds 26 rows, as the next test shows, so 27 is the smallest number that needs a second
// page.
TEST_F(TransTest, PagingAndTotalsOf27Rows)
{
    for (int i = 1; i <= 27; ++i)
        log(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), 1, QStringLiteral("2026-12-05"), QString());
    log(QStringLiteral("R001"), 2, QStringLiteral("2026-12-05"), QString());  // a second send that day: same row
    run();
    // 28 sends are logged but 27 rows are expected, because the second send of R001 falls into its
    // first row.
    EXPECT_EQ(report.RecordCount(), 27);
    EXPECT_EQ(report.TPage, 2);
    EXPECT_EQ(vp.pageCount(), 2);
    EXPECT_EQ(report.CurPage, 2);
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("1 / 2"), 1));
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("2 / 2"), 2));
    // The amount follows the sends, not the rows, at 10 each: 26 rows with one send give 260 and
    // R001 with two gives 20, together 280.
    EXPECT_EQ(report.totalAmount, 280);
    // The left edge of the totals, 1.8, is the same value the one-page tests below write out
    // directly.
    const double x = 1 + 0.8;
    // Second page: one row at the row origin, totals 2 cm below the position after it.
    EXPECT_TRUE(HasTextAt(vp.document(), 2, QStringLiteral("Total 27 REF."), x, 3.5 + 0.8 + 2));
    EXPECT_TRUE(HasTextAt(vp.document(), 2, QStringLiteral("Total Amount : 280"), 12.7 + 0.8, 3.5 + 0.8 + 2));
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("Total Conditions Paperless 27 REF."), 2));
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("Manual 0 REF."), 2));
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("20"), 1));  // R001: two sends, amount 20
    EXPECT_TRUE(
        FindPageText(vp.document(),
                     QStringLiteral(u"รายละเอียดการส่งข้อมูล Short Declaration ระหว่างวันที่ 01/12/2026 ถึงวันที่ 31/12/2026"), 1));
}

// The limit case: 25 paperless rows and one manual row fill the page exactly and must not start a
// second one. The totals then stand at the fixed height 25.8 instead of following the last row.
TEST_F(TransTest, FullPageTotalsAtTheFootAndManualRows)
{
    for (int i = 1; i <= 25; ++i)
        log(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), 1, QStringLiteral("2026-12-05"), QString());
    log(QStringLiteral("M1"), 1, QStringLiteral("2026-12-06"), QStringLiteral("Manual"));
    run();
    EXPECT_EQ(report.TPage, 1);
    EXPECT_TRUE(HasTextAt(vp.document(), 1, QStringLiteral("Total 26 REF."), 1.8, 25.8));
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("Manual 1 REF."), 1));
    // The manual row counts as a reference but adds no money: 25 paperless sends at 10 make 250,
    // not 260.
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("Total Amount : 250"), 1));
    EXPECT_EQ(report.manualRows, 1);
}

// With no rows TPage stays 0 although the canvas has one page with heading and totals. Code that
// wants to know whether there is anything to print must therefore look at TPage, not at the
// canvas.
TEST_F(TransTest, EmptySelectionComposesOnePage)
{
    run();
    EXPECT_EQ(report.TPage, 0);
    EXPECT_EQ(vp.pageCount(), 1);
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("1 /1 "), 1));
    EXPECT_TRUE(HasTextAt(vp.document(), 1, QStringLiteral("Total 0 REF."), 1.8, 25.8));
}

// A1 is sent on the same day for two exporters, and B1 is manual. The filter must reach the count
// of sends as well as the row selection: if the count ignored the exporter, A1 would show two
// sends and an amount of 20 instead of 10.
TEST_F(TransTest, ExporterAndOptionFilterRowsAndCounts)
{
    log(QStringLiteral("A1"), 1, QStringLiteral("2026-12-05"), QString(), QStringLiteral("C1"));
    log(QStringLiteral("A1"), 2, QStringLiteral("2026-12-05"), QString(), QStringLiteral("C2"));
    log(QStringLiteral("B1"), 1, QStringLiteral("2026-12-05"), QStringLiteral("Manual"), QStringLiteral("C1"));
    report.Export_Code = QStringLiteral("C1");
    report.SelOpt = PaperlessSends;
    run();
    EXPECT_EQ(report.RecordCount(), 1);
    EXPECT_EQ(report.totalAmount, 10);
}

// Five sends make three data rows: W1 on the 5th with three sends, W1 on the 6th with one, and the
// manual M9.
TEST_F(TransTest, WorkbookCellsReadBack)
{
    log(QStringLiteral("W1"), 1, QStringLiteral("2026-12-05"), QString());
    log(QStringLiteral("W1"), 2, QStringLiteral("2026-12-05"), QString());
    log(QStringLiteral("W1"), 3, QStringLiteral("2026-12-05"), QString());
    log(QStringLiteral("W1"), 4, QStringLiteral("2026-12-06"), QString());
    log(QStringLiteral("M9"), 1, QStringLiteral("2026-12-06"), QStringLiteral("Manual"));
    auto rows = TransWorkbookRows(DbKind::Sqlite, QString(), 1, QDate(2026, 12, 1), QDate(2026, 12, 31));
    // The selection has no order clause, so the rows are sorted here to give the cells below fixed
    // places. Row 1 is the heading; M9 comes to row 2, W1 of the 5th to row 3 and W1 of the 6th to
    // row 4.
    std::sort(rows.begin(), rows.end(),
              [](const QStringList& a, const QStringList& b) { return a.join(u'|') < b.join(u'|'); });
    ASSERT_EQ(rows.size(), 3);
    const QString file = path(QStringLiteral("t.xlsx"));
    WriteTransWorkbook(rows, file);
    const platform::Workbook wb = platform::Workbook::FromFile(file);
    EXPECT_EQ(wb.TextRC(1, 7), QStringLiteral("Amout(Baht)"));
    EXPECT_EQ(wb.TextRC(2, 1), QStringLiteral("M9"));
    // A manual row leaves the send date column blank and names its kind in column 8.
    EXPECT_EQ(wb.TextRC(2, 4), QString());
    EXPECT_EQ(wb.TextRC(2, 8), QStringLiteral("Manual"));
    EXPECT_EQ(wb.TextRC(3, 4), QStringLiteral("05/12/2026"));
    // Columns 5 to 7 are sends, price and amount: 3 times 10 gives 30.
    EXPECT_EQ(wb.TextRC(3, 5), QStringLiteral("3"));
    EXPECT_EQ(wb.TextRC(3, 6), QStringLiteral("10"));
    EXPECT_EQ(wb.TextRC(3, 7), QStringLiteral("30"));
    EXPECT_EQ(wb.TextRC(4, 7), QStringLiteral("10"));
    // Cell types: the figures are numbers, the codes and the send date texts.
    struct Typed {
        int r, c;
        QMetaType::Type type;
    };
    // The last entry checks the heading of a figure column, which must remain text although the
    // cells under it are numbers.
    const Typed types[] = {
        {3, 1, QMetaType::QString}, {3, 4, QMetaType::QString}, {3, 5, QMetaType::Double},  {3, 6, QMetaType::Double},
        {3, 7, QMetaType::Double},  {4, 5, QMetaType::Double},  {2, 8, QMetaType::QString}, {1, 5, QMetaType::QString},
    };
    for (const auto& t : types)
        EXPECT_EQ(wb.Cell(t.r, t.c).typeId(), int(t.type)) << t.r << "," << t.c;
    EXPECT_EQ(wb.Cell(3, 7).toDouble() + wb.Cell(4, 7).toDouble(), 40.0);
    // The sheet's own XML: number cells carry no type attribute, text cells are shared strings.
    const QString xml = QString::fromUtf8(platform::ZipReadEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // For a number the value element holds the figure itself, so 30 must appear there literally.
    // In a shared string cell, as D3 below, it would hold an index into the string table.
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("<c r=\"G3\"[^>]*><v>30</v>"))))
        << qPrintable(xml.left(1500));
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("<c r=\"D3\"[^>]*t=\"s\""))))
        << qPrintable(xml.left(1500));
}

// Takes the window through its refusals, then three exports and a preview. ShowReport and
// OpenWorkbookFile are replaced by lambdas that capture locals of this test by reference, so both
// are put back before it ends.
TEST_F(TransTest, WindowRefusesReversedDatesAndReportsAnEmptyExport)
{
    frmTransReport w;
    w.dtpStart->setDate(QDate(2024, 2, 5));
    w.dtpEnd->setDate(QDate(2024, 2, 1));
    bool shown = false;
    frmTransReport::ShowReport = [&](frmPrnDoc1Mod&) { shown = true; };
    w.cmdPrintPrev_Click();
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral(u"วันที่เริ่มของ Send Date To: 05/02/2024 ต้องน้อยกว่า  วันที่สิ้นสุด : 01/02/2024"));
    // The dates are still reversed and nothing has been logged, so the export ends with the
    // message that there is no data.
    w.cmdExport_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่มีข้อมูล Transaction"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);

    log(QStringLiteral("X1"), 1, QStringLiteral("2026-12-12"), QString());
    // Start and end on the same day form a valid range of one day.
    w.dtpStart->setDate(QDate(2026, 12, 12));
    w.dtpEnd->setDate(QDate(2026, 12, 12));
    // The workbook goes where the user chooses (the program's folder offered first); the window
    // says where it went, and again when no program opens it.
    QString opened;
    const auto desktopOpener = OpenWorkbookFile;
    // Stands in for the desktop and reports failure at once, so the message about the workbook not
    // being opened comes within the same click.
    OpenWorkbookFile = [&](const QString& p, const std::function<void()>& failed) {
        opened = p;
        failed();
    };
    // The name is given without an extension and the export adds .xlsx. The later export gives
    // again.xlsx, which must not get a second one. Messages show the path with native separators,
    // while the opener receives it with forward slashes.
    const QString chosen = path(QStringLiteral("exports/transactions"));
    const QString written = QDir::toNativeSeparators(chosen + QStringLiteral(".xlsx"));
    QDir().mkpath(path(QStringLiteral("exports")));
    prompter->clear();
    // The answer must be waiting before the click, since the save dialog takes it while the click
    // is being handled.
    prompter->answerPath(chosen);
    w.cmdExport->click();
    // Three prompts in order: the save dialog, the message where the file went, and the message
    // that it could not be opened.
    ASSERT_EQ(prompter->prompts.size(), 3) << prompter->texts().join(u" | ").toStdString();
    EXPECT_EQ(prompter->prompts[0].kind, testing_support::Prompt::SaveFile);
    EXPECT_EQ(QFileInfo(prompter->prompts[0].text).absolutePath(), folder());
    EXPECT_EQ(opened, chosen + QStringLiteral(".xlsx"));
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".xlsx")));
    EXPECT_EQ(prompter->prompts[1].text, frmTransReport::SavedText(written));
    EXPECT_EQ(prompter->prompts[1].icon(), platform::mb::Information);
    EXPECT_EQ(prompter->prompts[2].text, frmTransReport::NotOpenedText(written));
    EXPECT_TRUE(prompter->prompts[2].text.contains(written));
    EXPECT_EQ(prompter->prompts[2].icon(), platform::mb::Information);
    // The next export offers the folder chosen last; a workbook that opens still says where it is.
    OpenWorkbookFile = [&](const QString& p, const std::function<void()>&) { opened = p; };
    prompter->clear();
    w.cmdExport_Click();  // the save dialog cancelled: nothing written
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(path(QStringLiteral("exports"))))
        << prompter->prompts[0].text.toStdString();
    prompter->clear();
    prompter->answerPath(path(QStringLiteral("exports/again.xlsx")));
    w.cmdExport->click();
    // The opener does not call its failure callback this time, so the third message is absent.
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[1].text,
              frmTransReport::SavedText(QDir::toNativeSeparators(path(QStringLiteral("exports/again.xlsx")))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("exports/again.xlsx"))));
    OpenWorkbookFile = desktopOpener;

    // X1 has no remark and counts as paperless, so choosing manual sends leaves the preview
    // without rows, which the refused print below needs.
    w.optManual->setChecked(true);
    frmTransReport::ShowReport = [&](frmPrnDoc1Mod& r) {
        shown = true;
        // The hook takes the place of showing the window, so the activation that composes the
        // report has to be called by hand.
        r.Form_Activate();
        EXPECT_EQ(r.SelOpt, 3);
        EXPECT_EQ(r.Date_From, QStringLiteral("'2026-12-12'"));
        EXPECT_EQ(r.TPage, 0);
        EXPECT_EQ(r.cmbPercent->currentText(), QStringLiteral("75%"));
        r.cmdPrint_Click();  // no rows: refused
    };
    w.cmdPrintPrev_Click();
    frmTransReport::ShowReport = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูล Transaction Short Report"));
}

// The desktop's opener says whether it found a program only by its exit code: a failure, and an
// opener that is not there, reach the caller; an opener that succeeds does not.
// The window is wide enough for its title bar to show "Transaction Short Report" whole, on the
// smaller screens too.
TEST_F(TransTest, TheWindowKeepsItsTitleWhole)
{
    frmTransReport w;
    // A window not yet shown has a default size that says nothing about its contents; this gives
    // it the size its layout asks for.
    w.adjustSize();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transaction Short Report"));
    EXPECT_GE(w.width(), ui::TitleBarWidth(w.windowTitle(), w.font()));
    // The larger of layout minimum and set minimum is the narrowest the user can make the window,
    // and the title must fit even then.
    EXPECT_GE(w.minimumSizeHint().expandedTo(w.minimumSize()).width(), ui::TitleBarWidth(w.windowTitle(), w.font()));
    EXPECT_LE(w.width(), 1024);
}

TEST_F(TransTest, TheDesktopOpenerThatFailsIsTold)
{
    const QString bin = path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    struct Case {
        const char* what;
        const char* script;  // nullptr: no opener
        bool failed;
    };
    const Case cases[] = {
        {"no program for the file", "#!/bin/sh\necho 'no method available' >&2\nexit 3\n", true},
        {"opened", "#!/bin/sh\nexit 0\n", false},
        {"no opener", nullptr, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file name of its own, so in the last case the path really does not
        // exist and no script of an earlier case is started.
        const QString opener = bin + QStringLiteral("/opener%1").arg(++n);
        if (c.script) {
            writeFile(QStringLiteral("bin/opener%1").arg(n), QByteArray(c.script));
            // Without the execute permission the script could not be started, and the case that
            // should succeed would be told as a failure.
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        bool failed = false;
        OpenWithDesktop(
            path(QStringLiteral("book.xlsx")), [&] { failed = true; }, opener);
        // The opener runs on its own, watched by the program until it ends.
        QDeadlineTimer deadline(30000);
        // The running opener is a child of the application object, so its disappearance marks the
        // end. Waiting for it also keeps the callback from writing to this round's local flag
        // after the round is over. The deadline turns a hanging opener into a failed check.
        while (!qApp->findChildren<QProcess*>().isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // processEvents does not deliver deferred deletions, so without this call a finished
            // process would stay among the children until the deadline.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(qApp->findChildren<QProcess*>().isEmpty());
        EXPECT_EQ(failed, c.failed);
    }
}

// The report written to PDF as it composes its pages: each page handed on is the page the report
// composes when it keeps its document (drawn the same), the canvas keeps none of their drawing,
// and the file reads back as the file of the kept document.
TEST_F(TransTest, PagesWrittenAsTheyAreComposedAreTheKeptDocumentsPages)
{
    // 60 different references make 60 rows on three pages of 26, 26 and 8. Every tenth is manual,
    // and the days vary, so the pages differ in more than the reference.
    for (int i = 1; i <= 60; ++i)
        log(QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0')), 1,
            QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            i % 10 == 0 ? QStringLiteral("Manual") : QString());
    // Both canvases get the same font, range and call order from here, so a difference in the
    // result can come just from how the pages are handed on. The warnings are returned by value
    // because the report ends with this function.
    const auto compose = [](platform::PageCanvas& canvas, const std::function<void(TransactionReport&)>& doc) {
        canvas.setFontName(QStringLiteral("Tahoma"));
        TransactionReport r(canvas);
        r.DateFrom = QDate(2026, 12, 1);
        r.DateTo = QDate(2026, 12, 31);
        r.Activate();
        doc(r);
        return r.warnings;
    };
    platform::PageCanvas kept;
    const QStringList keptWarnings = compose(kept, [](TransactionReport& r) { r.DoDocument(); });
    ASSERT_EQ(kept.pageCount(), 3);
    const QString whole = path(QStringLiteral("whole.pdf")), streamed = path(QStringLiteral("streamed.pdf"));
    platform::PdfOutput::write(kept.document(), whole);

    platform::PageCanvas canvas;
    QVector<QImage> pages;
    const QStringList warnings = compose(canvas, [&](TransactionReport& r) {
        platform::PdfOutput::write(TransactionReport::title(), streamed,
                                   [&](const platform::PdfOutput::PageSink& page) {
                                       // The page is drawn to an image inside the sink, because
                                       // the canvas no longer holds its drawing once it has been
                                       // handed on. It is wrapped in a document of one page, hence
                                       // page number 1 each time.
                                       canvas.setPageSink([&](const platform::Page& p) {
                                           platform::PageDocument one;
                                           one.pages << p;
                                           pages << platform::renderImage(one, 1, 60);
                                           page(p);
                                       });
                                       r.DoDocument();
                                       // The sink refers to the writer's page function, which is
                                       // valid just during this callback, so it is taken off the
                                       // canvas before the callback returns.
                                       canvas.setPageSink({});
                                   });
    });
    EXPECT_EQ(warnings, keptWarnings);
    ASSERT_EQ(pages.size(), 3);
    // The canvas still counts its pages although their drawing is gone.
    ASSERT_EQ(canvas.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(canvas.document().pages[i].ops.isEmpty());
        EXPECT_EQ(pages[i], platform::renderImage(kept.document(), i + 1, 60)) << "page " << i + 1;
    }
    const auto text = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_EQ(text(streamed), text(whole));
    // Guards the comparison above: if pdftotext could not run, both texts would be empty and
    // equal.
    EXPECT_TRUE(text(streamed).contains(QStringLiteral("Total 60 REF.")));
}

// The window composes its pages once for the preview; printing them (here into a PDF file) and
// choosing a printer compose nothing more, whatever page the composition ended on.
TEST_F(TransTest, APreviewFollowedByAPrintComposesThePagesOnce)
{
    for (int i = 1; i <= 60; ++i)
        log(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), 1, QStringLiteral("2026-12-05"), QString());
    frmPrnDoc1Mod w;
    int compositions = 0;
    // Counts finished compositions; it must be set before Form_Activate, which does the first one.
    w.vp.onEndDoc = [&] { ++compositions; };
    w.dateFrom = QDate(2026, 12, 1);
    w.dateTo = QDate(2026, 12, 31);
    w.Form_Load();
    w.Form_Activate();
    ASSERT_EQ(w.vp.pageCount(), 3);
    EXPECT_EQ(compositions, 1);
    const QString pdf = path(QStringLiteral("printed.pdf"));
    // Sends the print to a file, so that no real printer is needed and the result can be read
    // back.
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(pdf);
    w.cmdPrint_Click();
    EXPECT_EQ(compositions, 1) << "the print composed the pages again";
    // After printing the window must be back in preview state, with the printer flag down and the
    // pages visible.
    EXPECT_FALSE(w.mPrinter);
    EXPECT_FALSE(w.view->isHidden());
    EXPECT_EQ(w.PrintingCaption, QStringLiteral(u"กำลังพิมพ์หน้าที่ 3"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so three of them mean three printed pages.
    EXPECT_EQ(printed.count(QLatin1Char('\f')), 3);
    EXPECT_TRUE(printed.contains(QStringLiteral("3 / 3")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Total 60 REF.")));
    // A second print, after a printer was chosen (the window composes again for it, once).
    w.cmdPrinterSetup_Click();
    EXPECT_EQ(compositions, 2);
    w.cmdPrint_Click();
    EXPECT_EQ(compositions, 2);
}

// Composes four paperless rows and a manual one on a canvas with its default text measuring,
// unlike the fixture's, and draws the first page to an image.
TEST_F(TransTest, SmokePage)
{
    for (int i = 1; i <= 5; ++i)
        log(QStringLiteral("S%1").arg(i), 1, QStringLiteral("2026-12-05"),
            i == 5 ? QStringLiteral("Manual") : QString());
    platform::PageCanvas real;
    real.setFontName(QStringLiteral("Tahoma"));
    TransactionReport r(real);
    r.DateFrom = QDate(2026, 12, 1);
    r.DateTo = QDate(2026, 12, 31);
    r.Activate();
    r.DoDocument();
    EXPECT_TRUE(testing_support::SmokePng(real.document(), 1, QStringLiteral("transaction-report")));
}

}  // namespace
