// The declaration list workbook and the goods-control-list text files, with their windows.
#include "reports/ReportsFixture.h"
#include "platform/Codec874.h"
#include "platform/UserSettings.h"
#include "platform/Workbook.h"
#include "platform/WriteFailure.h"
#include "platform/Zip.h"
#include "reports/ListExports.h"
#include "reports/windows/frmSaveCSV.h"
#include "reports/windows/frmSaveCSVtxt.h"
#include "platform/WriteWatch.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <QLineEdit>
#include <QTableWidget>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reports;

namespace {

// Checks the two list exports against declaration rows that SetUp inserts before each test: three
// headers, one of them with three detail lines. The workbook is written to the test folder and
// read back cell by cell, while the text export is compared byte for byte. The window tests tick
// rows, click and then look at the last message, the stored folder and the files on disk. The kill
// test adds forty headers of its own and shares the folder with a child process that rewrites one
// workbook until it is killed; after each kill the test inspects what is left.
class ListTest : public reports_test::ReportsEnv {
protected:
    void SetUp() override
    {
        ReportsEnv::SetUp();
        // A0002 carries the awkward values that the expectations rely on: blanks around comptax
        // and contno, a tab inside vessel, null carlicense and grosswgt, and an empty brokertax
        // beside a brokerbrch of 3. Changing one of them changes the expected cells and text lines
        // below.
        own().Execute(QStringLiteral(
            "insert into short_hdr (transno, decno, cmcode, comptax, compbrch, brokertax, brokerbrch, "
            "totnumpack, totunitpack, totnetw, totnetwunit, grosswgt, growu, edi_userid, doctype, status, "
            "contno, carlicense, vessel, voy, load_port, conttype, contcode, trantype, sendtime, "
            "senddate, depardate, goodsno, carprovince) values "
            "('A0002', 'D2', 'C1', ' 0105 ', 0, '', 3, 12.00, 'CT', 1234.5, 'KGM', null, 'KGM', 'U1', "
            "'1', 'A', ' CONT1 ', null, 'SHIP\tONE', 'V1', '2801', 2, 'CC', '1', '10:00:00', "
            "'2026-12-10 00:00:00', '2026-12-11', 'G1', '10')"));
        // The counterpart of A0002 for the broker rule: a broker tax number is set and the branch
        // is left null. It has no detail lines.
        own().Execute(QStringLiteral("insert into short_hdr (transno, status, brokertax) values ('A0003', 'U', 'B9')"));
        // Status N keeps this header out of the declaration list, which shows two rows, but the
        // goods window still lists it as a third. With no detail lines it also serves as the empty
        // case of the text export.
        own().Execute(QStringLiteral("insert into short_hdr (transno, status) values ('A0001', 'N')"));
        // The item numbers skip from 2 to 5 so that position and number can be told apart: item 5
        // must land in the third value column. The same number is bound to decline, item and
        // num_pack.
        for (int i : {1, 2, 5})
            own().Execute(
                QStringLiteral(
                    "insert into short_det (transno, decline, item, tarcl, num_pack, unit_pack, weight, "
                    "weightu, weight_u, port_l, decno, EXPORTERTAXNO, EXPORTERBRCH, fob_vb) "
                    "values ('A0002', ?, ?, '0101', ?, 'CT', 10.5, 'KGM', 'KGM', '2801', 'D2', ' 0105 ', '0', 100)"),
                {i, i, i});
    }
};

TEST_F(ListTest, DeclarationListRowsAndWorkbookCells)
{
    // Rows come newest reference first, so index 0 is A0003 and index 1 is A0002. The window test
    // relies on the same order when it ticks row 1.
    const auto rows = DeclListRows();
    ASSERT_EQ(rows.size(), 2);  // status A and U, Ref. No. descending
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("A0003"));
    // The stored 2026-12-10 00:00:00 is shown day first, with a two-digit year and no time.
    EXPECT_EQ(rows[1][4].toString(), QStringLiteral("10/12/26"));
    // GONE has no header in the database. It is returned as missing, yet it still gets a sheet in
    // its place, which is checked further down to be empty.
    const QStringList missing = WriteDeclListWorkbook(
        folder() + QStringLiteral("/"), {QStringLiteral("A0002"), QStringLiteral("A0003"), QStringLiteral("GONE")});
    EXPECT_EQ(missing, QStringList{QStringLiteral("GONE")});
    const QString file = folder() + QStringLiteral("/WEXIL.xlsx");
    // No sheet is selected after opening, so the cells checked first are those of the first sheet,
    // A0002. SetSheet counts from 1.
    platform::Workbook wb = platform::Workbook::FromFile(file);
    EXPECT_EQ(wb.SheetNames(), (QStringList{QStringLiteral("A0002"), QStringLiteral("A0003"), QStringLiteral("GONE")}));
    struct Cell {
        int r, c;
        const char* text;
    };
    // Traced from A0002: ' 0105 ' is trimmed to 0105, 12.00 becomes 12 and the null gross weight
    // becomes 0. The stored broker branch 3 is dropped because the broker tax number is empty. Row
    // 16 is the blank line before the detail part, where each line takes one column from C on; in
    // row 31 only the third line is the last entry, and column F stays empty.
    const Cell cells[] = {
        {1, 1, "Seq. No."}, {1, 2, "Short Declaration Header"},
        {2, 1, "1"},        {2, 3, "A0002"},
        {5, 3, "0105"},     {6, 3, "0"},
        {7, 3, ""},         {8, 3, ""},  // empty broker tax: both broker rows empty
        {9, 3, "12"},       {11, 3, "1234.5"},
        {13, 3, "0"},       {15, 2, "Sender Registration ID"},
        {16, 1, ""},        {17, 2, "Short Declaration Detail"},
        {18, 3, "A0002"},   {21, 5, "5"},
        {24, 3, "10.5"},    {31, 2, "Last Entry"},
        {31, 3, "N"},       {31, 4, "N"},
        {31, 5, "Y"},       {31, 6, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(wb.TextRC(c.r, c.c), QString::fromUtf8(c.text)) << c.r << "," << c.c;
    wb.SetSheet(2);
    EXPECT_EQ(wb.TextRC(7, 3), QStringLiteral("B9"));
    EXPECT_EQ(wb.TextRC(8, 3), QStringLiteral("0"));  // broker tax set, Null branch
    // Without detail lines the labels in column B are still written; only the value columns stay
    // empty.
    EXPECT_EQ(wb.TextRC(18, 2), QStringLiteral("Reference Number"));
    EXPECT_EQ(wb.TextRC(18, 3), QString());
    wb.SetSheet(3);
    EXPECT_EQ(wb.LastRow(), 0);
    // Widths: A, B, and C to E for three lines.
    const QString xml = QString::fromUtf8(platform::ZipReadEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The blank after "<col" matters: without it the enclosing "<cols>" element would be counted
    // as well.
    EXPECT_EQ(xml.count(QStringLiteral("<col ")), 5) << qPrintable(xml.left(600));
    // The stored widths are the control's, to 1/256 of a character: 2190, 7225 and 11947.
    struct Width {
        int col;
        // Kept as text so that the stored decimals are compared digit for digit, for example 2190
        // / 256 = 8.5546875.
        const char* width;
    };
    // Both %1 marks take the same column number, so each column needs an element of its own; one
    // element spanning C to E would not match. Columns 3 and 5 are the first and last of the three
    // detail columns.
    for (const Width& w :
         {Width{1, "8.5546875"}, Width{2, "28.22265625"}, Width{3, "46.66796875"}, Width{5, "46.66796875"}})
        EXPECT_TRUE(xml.contains(QRegularExpression(
            QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\"").arg(w.col).arg(QString::fromLatin1(w.width)))))
            << w.col << qPrintable(xml.left(800));
}

TEST_F(ListTest, GoodsControlTextByteForByte)
{
    const auto bytes = GoodsControlText(QStringLiteral("A0002"));
    ASSERT_TRUE(bytes);
    const QString q = QStringLiteral("\"");
    // One header line: number, tab, quoted label, tab, quoted value, CRLF. The number itself is
    // not quoted.
    auto h = [&](int n, const QString& label, const QString& value) {
        return QString::number(n) + QLatin1Char('\t') + q + label + q + QLatin1Char('\t') + q + value + q
               + QStringLiteral("\r\n");
    };
    // One detail line: the label is followed by one quoted value for each declaration line, so
    // three lines give three tab-separated values. With none it ends right after the label, as the
    // empty case at the end expects.
    auto d = [&](int n, const QString& label, const QStringList& values) {
        QString s = QString::number(n) + QLatin1Char('\t') + q + label + q;
        for (const QString& v : values)
            s += QLatin1Char('\t') + q + v + q;
        return s + QStringLiteral("\r\n");
    };
    // With three detail lines the title ends in five tabs; for A0001, which has none, it ends
    // without a tab.
    QString expected = QStringLiteral("Seq. No.\tGoods Control List\t\t\t\t\t\r\n");
    // The tab in the vessel name becomes a space, since a tab would start a new column. The
    // container number is trimmed, the null licence gives an empty pair of quotes, conttype 2
    // comes out as 7, and the detail count is 3 although the items run up to 5.
    expected += h(1, QStringLiteral("Reference No"), QStringLiteral("A0002"))
                + h(2, QStringLiteral("Container No"), QStringLiteral("CONT1"))
                + h(3, QStringLiteral("Car License"), QString())
                + h(4, QStringLiteral("Car Province"), QStringLiteral("10"))
                + h(5, QStringLiteral("Vessel Name"), QStringLiteral("SHIP ONE"))
                + h(6, QStringLiteral("Voyage"), QStringLiteral("V1"))
                + h(7, QStringLiteral("Departure Date"), QStringLiteral("2026-12-11"))
                + h(8, QStringLiteral("Loaded Port"), QStringLiteral("2801"))
                + h(9, QStringLiteral("Container Type"), QStringLiteral("7"))
                + h(10, QStringLiteral("Container Code"), QStringLiteral("CC"))
                + h(11, QStringLiteral("Transport Mode"), QStringLiteral("1"))
                + h(12, QStringLiteral("UID Transmit"), QStringLiteral("U1"))
                + h(13, QStringLiteral("Date Transmit"), QStringLiteral("2026-12-10"))
                + h(14, QStringLiteral("Time Transmit"), QStringLiteral("10:00:00"))
                + h(15, QStringLiteral("Detail Line"), QStringLiteral("3"))
                + h(16, QStringLiteral("Goods Control List No"), QStringLiteral("G1"))
                + QStringLiteral("\r\nSeq. No.\tGoods Control List Detail\r\n");
    const QStringList three = {QStringLiteral("A0002"), QStringLiteral("A0002"), QStringLiteral("A0002")};
    // Here the company tax number keeps its surrounding blanks, unlike in the workbook, where the
    // header's number is trimmed.
    expected +=
        d(1, QStringLiteral("Reference No"), three)
        + d(2, QStringLiteral("Lodged Port"), {QStringLiteral("2801"), QStringLiteral("2801"), QStringLiteral("2801")})
        + d(3, QStringLiteral("Export Declaration No"),
            {QStringLiteral("D2"), QStringLiteral("D2"), QStringLiteral("D2")})
        + d(4, QStringLiteral("Company Tax No"),
            {QStringLiteral(" 0105 "), QStringLiteral(" 0105 "), QStringLiteral(" 0105 ")})
        + d(5, QStringLiteral("Branch No"), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")})
        + d(6, QStringLiteral("Package Amount"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")})
        + d(7, QStringLiteral("Package Unit"), {QStringLiteral("CT"), QStringLiteral("CT"), QStringLiteral("CT")})
        + d(8, QStringLiteral("Gross Weight"), {QStringLiteral("10.5"), QStringLiteral("10.5"), QStringLiteral("10.5")})
        + d(9, QStringLiteral("Gross Weight Unit"),
            {QStringLiteral("KGM"), QStringLiteral("KGM"), QStringLiteral("KGM")})
        + d(10, QStringLiteral("Last Entry"), {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")});
    // The expected text is converted to the file's encoding first, so separators, quotes and line
    // ends all take part in the comparison.
    EXPECT_EQ(*bytes, platform::ToAnsi(expected));
    // An unknown reference gives no text at all, whereas a header without lines still gives a
    // complete text with its labels.
    EXPECT_FALSE(GoodsControlText(QStringLiteral("NONE")));
    const auto empty = GoodsControlText(QStringLiteral("A0001"));  // no lines
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->startsWith("Seq. No.\tGoods Control List\r\n"));
    EXPECT_TRUE(empty->contains("10\t\"Last Entry\"\r\n"));
}

TEST_F(ListTest, GoodsTextFileNameIsChecked)
{
    // The reference is trimmed before it becomes the file name: ' A0002 ' is written as A0002.txt.
    EXPECT_TRUE(WriteGoodsControlText(folder() + QStringLiteral("/"), QStringLiteral(" A0002 ")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("A0002.txt"))));
    // The reference becomes part of a path, so a separator or ".." would point outside the chosen
    // folder. Both kinds of slash are refused with an exception.
    for (const char* bad : {"../x", "a/b", "a\\b", ".."})
        EXPECT_THROW(WriteGoodsControlText(folder(), QLatin1String(bad)), platform::Error) << bad;
}

// Each click gets one check further than the one before: no path, a path that is not a folder,
// nothing ticked, a failed write, and at last a saved workbook. The order of the steps therefore
// matters.
TEST_F(ListTest, DeclListWindowChecksSavesAndCloses)
{
    frmSaveCSV w;
    w.Form_Activate();
    ASSERT_EQ(w.TDBGrid1->rowCount(), 2);
    w.Command2_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องใส่ Path ที่จะใช้เก็บ file ด้วย"));
    w.Text1->setText(path(QStringLiteral("nothere")));
    w.Command2_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"));
    w.Text1->setText(folder());
    // Validating the box is what stores the folder, before anything has been saved there.
    EXPECT_TRUE(w.Text1_Validate());
    EXPECT_EQ(platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("SAVECSV"), QStringLiteral("PATHWEXIL")),
              folder());
    w.Command2_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้อง click เลือกรายการที่ต้องการ Save ด้วย"));
    // Row 1 is A0002, as the single sheet name at the end confirms.
    w.setTicked(1, true);
    // A folder named like the workbook makes the write fail: told, no success message.
    QDir(folder()).mkdir(QStringLiteral("WEXIL.xlsx"));
    w.Command2_Click();
    EXPECT_EQ(prompter->lastText(), platform::WriteFailureText(path(QStringLiteral("WEXIL.xlsx"))));
    // The blocking folder has to go before the next click, which repeats the same save with the
    // path and tick unchanged.
    QDir(folder()).rmdir(QStringLiteral("WEXIL.xlsx"));
    w.Command2_Click();
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral(u"บันทึกข้อมูลไปที่ ") + folder() + QStringLiteral(u"/WEXIL.xlsx เรียบร้อยแล้ว"));
    EXPECT_EQ(platform::Workbook::FromFile(path(QStringLiteral("WEXIL.xlsx"))).SheetNames(),
              QStringList{QStringLiteral("A0002")});
}

TEST_F(ListTest, TheListWindowsTitlesAreSpeltRight)
{
    frmSaveCSV workbook;
    frmSaveCSVtxt texts;
    EXPECT_EQ(workbook.windowTitle(), QStringLiteral(u"บันทึกข้อมูล Excel File"));
    EXPECT_EQ(texts.windowTitle(), QStringLiteral(u"บันทึกข้อมูล CSV File"));
}

TEST_F(ListTest, GoodsWindowBrowsesAndWritesTheTickedFiles)
{
    frmSaveCSVtxt w;
    w.Form_Activate();
    // All three headers are listed here, whatever their status.
    ASSERT_EQ(w.TDBGrid1->rowCount(), 3);
    // The answer is queued before the click, because the folder picker asks for it while
    // Command1_Click runs.
    prompter->answerPath(folder());
    w.Command1_Click();
    EXPECT_EQ(w.Text1->text(), folder());
    // Picking a folder stores it at once, under a key separate from the workbook window's.
    EXPECT_EQ(platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("SAVECSV"), QStringLiteral("PATHGOODS")),
              folder());
    // Rows 0 and 1 are A0003 and A0002; each ticked row gives a text file of its own, even A0003,
    // which has no lines.
    w.setTicked(0, true);
    w.setTicked(1, true);
    w.Command2_Click();
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral(u"บันทึกข้อมูล CSV file ไปที่ Path ") + folder() + QStringLiteral(u" เรียบร้อยแล้ว"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("A0003.txt"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("A0002.txt"))));
}

}  // namespace

// ---- kill test ---------------------------------------------------------------------------------

namespace {

constexpr int kKillSheets = 40;

// Gives K0001 to K0040, padded to four digits. The child writes these references while the test
// seeds them and compares the sheet names with them, so both sides must use this one list in this
// order.
QStringList killRefs()
{
    QStringList refs;
    for (int i = 1; i <= kKillSheets; ++i)
        refs << QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
    return refs;
}

}  // namespace

// The body of the child process. The test starts it by this name, given as a string, so the two
// must be changed together. The rows it reads and the out folder are made by the test beforehand.
KILL_CHILD(DeclListWorkbookWrites)
{
    testing_support::OpenTestDatabases(folder);
    testing_support::WriteMarker marker(folder);
    // The marker brackets the file's own write, from its first byte to its name: not the
    // database reads before it.
    platform::WriteWatch::Set([&] { marker.begin(); }, [&] { marker.end(); });
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, and the loop below never ends to flush it, so the line has to
    // be pushed out here.
    std::fflush(stdout);
    // The loop has no exit of its own: the process keeps replacing the same workbook until it is
    // killed.
    for (;;)
        WriteDeclListWorkbook(folder + QStringLiteral("/out/"), killRefs());
}

namespace {

TEST_F(ListTest, AKillWhileWritingTheWorkbookLeavesItWholeOrAbsent)
{
    // Forty headers with five lines each, 200 detail rows in all, are in place before the child is
    // first started.
    for (const QString& ref : killRefs()) {
        own().Execute(QStringLiteral("insert into short_hdr (transno, status, decno) values (?, 'A', 'D')"), {ref});
        for (int line = 1; line <= 5; ++line)
            own().Execute(
                QStringLiteral("insert into short_det (transno, decline, item, weight) values (?, ?, ?, 1.5)"),
                {ref, line, line});
    }
    QDir(folder()).mkpath(QStringLiteral("out"));
    const QString file = folder() + QStringLiteral("/out/WEXIL.xlsx");
    int whole = 0;
    // Lists the leftovers afresh on each call. Their names begin with a dot, so without the Hidden
    // flag they would be missed on Unix and the checks would pass on nothing.
    const auto temporaries = [&] {
        return QDir(folder() + QStringLiteral("/out"))
            .entryList({QStringLiteral(".WEXIL.xlsx.*")}, QDir::Files | QDir::Hidden);
    };
    // The kills spread over three writes of this workbook as long as one takes in this build
    // (written into another folder: the rounds look for the workbook in out/).
    const int span = testing_support::KillDelaySpanMs("DeclListWorkbookWrites", [&] {
        QDir(folder()).mkpath(QStringLiteral("measure"));
        WriteDeclListWorkbook(folder() + QStringLiteral("/measure/"), killRefs());
        // Reports whether the measured write really produced a workbook.
        return QFileInfo::exists(folder() + QStringLiteral("/measure/WEXIL.xlsx"));
    });
    QDir(folder() + QStringLiteral("/measure")).removeRecursively();
    // The rounds must see a kill while the file itself was written (after its first byte, before
    // it had its name: the child's marker proves it) and a write finished before its kill.
    testing_support::KillMoments seen;
    // The callback runs after a kill and adds to seen, which the runner was also given and uses to
    // tell whether both moments have occurred.
    testing_support::RunKillRoundsUntilSeen("DeclListWorkbookWrites", folder(), 15, span, seen, [&](int) {
        seen.inside += testing_support::WriteMarker::InsideWrite(folder()) ? 1 : 0;
        // Counts rounds, not writes: a child that finished several workbooks before its kill still
        // adds one.
        seen.finished += testing_support::WriteMarker::WritesEnded(folder()) > 0 ? 1 : 0;
        // Only the workbook itself may carry its name; what is there opens with every sheet.
        if (QFileInfo::exists(file)) {
            ++whole;
            platform::Workbook wb = platform::Workbook::FromFile(file);
            // Compares all forty names in order, so a workbook cut short would fail here or
            // already on opening.
            EXPECT_EQ(wb.SheetNames(), killRefs());
        } else {
            // A missing workbook is acceptable only if the child was killed before it finished a
            // write.
            EXPECT_EQ(testing_support::WriteMarker::WritesEnded(folder()), 0u) << "a finished write left no workbook";
        }
        // Each write clears what killed writes left: only the last kill's temporaries stay (the
        // workbook's and, during the width rewrite, the archive library's of it).
        EXPECT_LE(temporaries().size(), 2) << temporaries().join(QLatin1Char(' ')).toStdString();
    });
    std::printf("workbook kill test: %d rounds found the workbook, each whole\n", whole);
    // The next write leaves none.
    WriteDeclListWorkbook(folder() + QStringLiteral("/out/"), killRefs());
    // This write ran to its end in the test's own process, so not even the last kill's leftovers
    // may remain.
    EXPECT_EQ(temporaries(), QStringList());
    EXPECT_EQ(platform::Workbook::FromFile(file).SheetNames(), killRefs());
}

}  // namespace
