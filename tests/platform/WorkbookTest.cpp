/*
 * Writes small workbooks to disk, reads them back through platform::Workbook and checks the cells,
 * the sheet selection, the errors and the row sort. Ordinary files come from libxlsxwriter, while
 * files with unusual or faulty XML are put together part by part with libzip. The writer counts
 * rows and columns from 0 and Workbook from 1, so a cell written at (1, 2) is read at (2, 3).
 * Expected values are therefore tied to the positions in the helpers: moving a cell there changes
 * several tests. The .xls test reads a ready-made fixture and is skipped when that file is
 * missing.
 */
#include "platform/Db.h"
#include "platform/Workbook.h"
#include "support/TestEnv.h"

#include <QFile>
#include <xlsxwriter.h>
#include <zip.h>

using platform::Workbook;

namespace {

// The writing helpers return the full path of the file, ready for FromFile or Read. They check
// with EXPECT, since the ASSERT macros return without a value and would not compile in a function
// that returns a QString.
class WorkbookTest : public testing_support::TestEnv {
protected:
    // A workbook as a spreadsheet program writes it: shared strings (or inline strings in
    // constant-memory mode), numbers, a date, a Boolean, a formula result, a rich text and a
    // second sheet.
    QString writeXlsx(const QString& name, bool inlineStrings)
    {
        const QString file = path(name);
        lxw_workbook_options options = {};
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        // The options keep a bare pointer into these bytes, so they need a name: a temporary would
        // be gone before workbook_new_opt reads the pointer.
        const QByteArray tmp = QFile::encodeName(folder());
        options.tmpdir = const_cast<char*>(tmp.constData());
        lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Lines");
        lxw_format* dateFormat = workbook_add_format(wb);
        format_set_num_format(dateFormat, "dd/mm/yyyy");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);

        // Cells are written row by row from the top. Constant-memory mode needs that order,
        // because it flushes a row once a later one begins and cannot go back to it.
        worksheet_write_string(ws, 0, 0, " decline ", nullptr);
        worksheet_write_string(ws, 0, 1, "ชื่อสินค้า", nullptr);
        // Column index 2 is left out on purpose: the reader must keep the gap and find this text
        // in column 4, not 3.
        worksheet_write_string(ws, 0, 3, "after a gap", nullptr);
        worksheet_write_number(ws, 1, 0, 1, nullptr);
        worksheet_write_string(ws, 1, 1, "ข้าวหอมมะลิ", nullptr);
        lxw_datetime day = {2024, 3, 15, 12, 0, 0};
        worksheet_write_datetime(ws, 1, 2, &day, dateFormat);
        worksheet_write_number(ws, 2, 0, 1234567.25, nullptr);
        worksheet_write_boolean(ws, 2, 1, 1, nullptr);
        // The last argument is the result stored beside the formula; the test reads back this 3.
        worksheet_write_formula_num(ws, 2, 2, "=1+2", nullptr, 3);
        worksheet_write_string(ws, 3, 0, "  7 ", nullptr);
        if (!inlineStrings) {
            // The tuple's string is a plain char*, to which a string literal does not convert,
            // hence the two arrays. The list of tuples must end with a null pointer.
            char part1[] = "ab";
            char part2[] = "cd";
            lxw_rich_string_tuple f1 = {nullptr, part1};
            lxw_rich_string_tuple f2 = {bold, part2};
            lxw_rich_string_tuple* rich[] = {&f1, &f2, nullptr};
            worksheet_write_rich_string(ws, 3, 1, rich, nullptr);
        }
        lxw_worksheet* other = workbook_add_worksheet(wb, "Other");
        worksheet_write_string(other, 4, 2, "second sheet", nullptr);
        // Closing writes the file and frees the workbook with its sheets and formats, so none of
        // these pointers may be used afterwards.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return file;
    }

    // A zip archive holding the given parts as they stand.
    QString writeZip(const QString& name, const QList<QPair<QString, QByteArray>>& parts)
    {
        const QString file = path(name);
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(z, nullptr);
        for (const auto& p : parts) {
            // The final 0 tells libzip neither to copy nor to free the bytes. They are read in
            // zip_close, so parts must stay alive and unchanged until then; the caller's list
            // does, as it outlives this call.
            zip_source_t* src = zip_source_buffer(z, p.second.constData(), zip_uint64_t(p.second.size()), 0);
            EXPECT_GE(zip_file_add(z, p.first.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
        }
        // The archive reaches the disk here. Without this call the entries would only be queued
        // and the file not written.
        EXPECT_EQ(zip_close(z), 0);
        return file;
    }

    // A hand-made package with one sheet whose XML is given.
    QString writeHandMadeXlsx(const QString& name, const QByteArray& sheetXml, const QByteArray& sharedXml)
    {
        // The two targets are written differently on purpose: the sheet's starts with a slash and
        // counts from the package root, the strings' is relative to xl/ and means xl/strings.xml.
        // There is no [Content_Types].xml, so a reader that insists on one would fail here.
        return writeZip(
            name,
            {
                {"_rels/.rels",
                 R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                 R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
                {"xl/workbook.xml",
                 R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                 R"(<sheets><sheet name="Only" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
                {"xl/_rels/workbook.xml.rels",
                 R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                 R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/s.xml"/>)"
                 R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/></Relationships>)"},
                {"xl/worksheets/s.xml", sheetXml},
                {"xl/strings.xml", sharedXml},
            });
    }

    // Takes row elements only and adds the worksheet around them. A test that wants broken markup
    // passes its own XML instead.
    static QByteArray sheetWith(const QByteArray& rows)
    {
        return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
               + rows + "</sheetData></worksheet>";
    }
    // Cells refer to these items by position from 0, so the first <si> is shared string 0.
    static QByteArray sharedWith(const QByteArray& items)
    {
        return R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + items
               + "</sst>";
    }
};

// The same expectations run for both ways of storing text, so a reader that handles just one of
// them fails in the other round, which SCOPED_TRACE names.
TEST_F(WorkbookTest, ReadsXlsxCellsWithSharedAndInlineStrings)
{
    for (bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        const Workbook book =
            Workbook::FromFile(writeXlsx(inlineStrings ? "inline.xlsx" : "shared.xlsx", inlineStrings));
        EXPECT_EQ(book.SheetNames(), QStringList({"Lines", "Other"}));
        EXPECT_EQ(book.Sheet(), 1);
        EXPECT_EQ(book.TextRC(1, 1), " decline ");
        EXPECT_EQ(book.TextRC(1, 2), QStringLiteral(u"ชื่อสินค้า"));
        EXPECT_EQ(book.TextRC(1, 3), "");
        // An unwritten cell is Null as a value but an empty string as text; the two calls are not
        // interchangeable.
        EXPECT_TRUE(platform::IsNull(book.Cell(1, 3)));
        EXPECT_EQ(book.Cell(2, 1), QVariant(1.0));
        EXPECT_EQ(book.TextRC(2, 1), "1");
        EXPECT_EQ(book.TextRC(2, 2), QStringLiteral(u"ข้าวหอมมะลิ"));
        // Dates are read as serial day numbers: 45366 is the day and noon adds half a day.
        EXPECT_DOUBLE_EQ(book.NumberRC(2, 3), 45366.5);  // 15 March 2024, noon
        EXPECT_EQ(book.TextRC(3, 1), "1234567.25");
        EXPECT_EQ(book.Cell(3, 2), QVariant(true));
        EXPECT_EQ(book.TextRC(3, 2), "TRUE");
        // The same Boolean cell answers three ways: true as a value, TRUE as text, 1 as a number.
        EXPECT_DOUBLE_EQ(book.NumberRC(3, 2), 1.0);
        EXPECT_DOUBLE_EQ(book.NumberRC(3, 3), 3.0);
        EXPECT_EQ(book.TextRC(4, 1), "  7 ");
        // The text keeps its blanks, while the number is taken from what stands between them.
        EXPECT_DOUBLE_EQ(book.NumberRC(4, 1), 7.0);
        // Text that is no number gives 0 and does not throw.
        EXPECT_DOUBLE_EQ(book.NumberRC(1, 2), 0.0);
        EXPECT_EQ(book.LastRow(), 4);
        // The last column comes from the text after the gap in row 1, the widest row.
        EXPECT_EQ(book.LastCol(), 4);
        if (!inlineStrings) {
            EXPECT_EQ(book.TextRC(4, 2), "abcd");
        }
    }
}

TEST_F(WorkbookTest, SelectsOtherSheetsAndRefusesMissingOnes)
{
    Workbook book = Workbook::FromFile(writeXlsx("two.xlsx", false));
    book.SetSheet(2);
    EXPECT_EQ(book.TextRC(5, 3), "second sheet");
    // The first sheet has " decline " in this cell, so an empty text shows that reads follow the
    // selected sheet.
    EXPECT_EQ(book.TextRC(1, 1), "");
    EXPECT_EQ(book.LastRow(), 5);
    try {
        book.SetSheet(3);
        FAIL() << "sheet 3 selected";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::SubscriptOutOfRange);
    }
    // A refused selection leaves the earlier one in place.
    EXPECT_EQ(book.Sheet(), 2);
    // Reading another file makes its first sheet current.
    book.Read(writeXlsx("again.xlsx", true));
    EXPECT_EQ(book.Sheet(), 1);
    EXPECT_EQ(book.TextRC(1, 1), " decline ");
}

// Covers forms that libxlsxwriter does not produce in the other tests. Cells and rows without an r
// attribute take the place after the one before: the two after B1 become C1 and D1, and the second
// row becomes row 2. AB9 lies in column 1 * 26 + 2 = 28.
TEST_F(WorkbookTest, ReadsCellsAsTheFormatWritesThem)
{
    const QByteArray rows =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
        R"(<c t="str"><f>A1</f><v>formula text</v></c><c t="e"><v>#N/A</v></c></row>)"
        R"(<row><c t="inlineStr"><is><t>in</t><r><t>line</t></r></is></c><c t="n"><v>-0.5</v></c>)"
        R"(<c t="d"><v>2024-03-15T06:00:00</v></c><c t="b"><v>0</v></c><c s="3"/><c><v>1E-3</v></c></row>)"
        R"(<row r="9"><c r="AB9"><v>12345678901234567</v></c></row>)";
    const QByteArray strings = sharedWith(
        R"(<si><t>line_x000D_break</t></si><si><r><t>ก</t></r><rPh sb="0" eb="1"><t>reading</t></rPh><r><t xml:space="preserve">ข </t></r></si>)");
    const Workbook book = Workbook::FromFile(writeHandMadeXlsx("hand.xlsx", sheetWith(rows), strings));
    EXPECT_EQ(book.SheetNames(), QStringList({"Only"}));
    // _x000D_ is the format's escape for a carriage return and must come back as that one
    // character.
    EXPECT_EQ(book.TextRC(1, 1), QStringLiteral("line\rbreak"));
    // The runs are joined and the phonetic text in rPh is left out, or "reading" would stand
    // between the two letters.
    EXPECT_EQ(book.TextRC(1, 2), QStringLiteral(u"กข "));
    EXPECT_EQ(book.TextRC(1, 3), "formula text");
    EXPECT_EQ(book.TextRC(1, 4), "#N/A");
    EXPECT_EQ(book.TextRC(2, 1), "inline");
    EXPECT_EQ(book.TextRC(2, 2), "-0.5");
    EXPECT_DOUBLE_EQ(book.NumberRC(2, 3), 45366.25);
    EXPECT_EQ(book.TextRC(2, 4), "FALSE");
    // A cell with a style but no value counts as Null.
    EXPECT_TRUE(platform::IsNull(book.Cell(2, 5)));
    EXPECT_EQ(book.TextRC(2, 6), "0.001");
    // Numbers become text with 15 significant digits, so the 17 digits in the file are rounded and
    // shown with an exponent.
    EXPECT_EQ(book.TextRC(9, 28), "1.23456789012346e+16");
    EXPECT_EQ(book.LastRow(), 9);
    EXPECT_EQ(book.LastCol(), 28);
}

TEST_F(WorkbookTest, FailuresNameTheFileAndTheFault)
{
    writeFile("notes.txt", "DECLINE,QTY\n1,2\n");
    // Both broken files begin with a signature and go on with filler. They are expected to fail as
    // damaged files of their format, unlike notes.txt, which is not a workbook at all.
    writeFile("broken.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
    writeFile("broken.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'));
    writeZip("plain.zip", {{"readme.txt", "no workbook here"}});
    // The cell asks for shared string 5 where the table holds one item, index 0.
    writeHandMadeXlsx("badindex.xlsx", sheetWith(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)"),
                      sharedWith("<si><t>x</t></si>"));
    writeHandMadeXlsx("badref.xlsx", sheetWith(R"(<row r="1"><c r="1A"><v>5</v></c></row>)"), sharedWith(""));
    writeHandMadeXlsx("badxml.xlsx", "<worksheet><sheetData><row>", sharedWith(""));

    const struct {
        const char* file;
        long number;
        const char* words;
    } cases[] = {
        {"missing.xlsx", platform::err::FileNotFound, "file not found"},
        {"notes.txt", Workbook::InvalidFileFormat, "not a workbook"},
        {"broken.xlsx", Workbook::InvalidFileFormat, ".xlsx"},
        {"broken.xls", Workbook::InvalidFileFormat, ".xls"},
        {"plain.zip", Workbook::InvalidFileFormat, "holds no workbook"},
        {"badindex.xlsx", Workbook::InvalidFileFormat, "shared string 5"},
        {"badref.xlsx", Workbook::InvalidFileFormat, "1A"},
        {"badxml.xlsx", Workbook::InvalidFileFormat, "not well-formed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new object for each case, so the checks after the catch see what the failed read left
        // behind: no sheets, and a Null cell instead of an error.
        Workbook book;
        try {
            book.Read(path(QString::fromLatin1(c.file)));
            FAIL() << "read without error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), c.number);
            // The full path goes in, but the description must begin with the bare file name.
            EXPECT_TRUE(e.description().startsWith(QString::fromLatin1(c.file))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.words))) << e.description().toStdString();
        }
        EXPECT_EQ(book.SheetCount(), 0);
        EXPECT_TRUE(platform::IsNull(book.Cell(1, 1)));
    }
}

TEST_F(WorkbookTest, SortsABlockAsWholeRowsByKeyColumns)
{
    const QString file = path("sort.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // The null entry leaves its cell unwritten, to show where a row without a key goes.
    const char* decno[] = {"B2", "a1", "A1", nullptr, "B2"};
    const double line[] = {2, 3, 1, 9, 1};
    worksheet_write_string(ws, 0, 0, "DECNO", nullptr);
    worksheet_write_string(ws, 0, 1, "DECLINE", nullptr);
    for (int i = 0; i < 5; ++i) {
        if (decno[i])
            worksheet_write_string(ws, i + 1, 0, decno[i], nullptr);
        worksheet_write_number(ws, i + 1, 1, line[i], nullptr);
        worksheet_write_number(ws, i + 1, 2, i + 1, nullptr);  // where the row stood
    }
    worksheet_write_string(ws, 6, 0, "not sorted", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    Workbook book = Workbook::FromFile(file);
    book.SortRows(2, 1, 6, 3, {1, 2, 0});
    QStringList order;
    for (int r = 2; r <= 7; ++r)
        order << book.TextRC(r, 1) + QLatin1Char('/') + book.TextRC(r, 2) + QLatin1Char('/') + book.TextRC(r, 3);
    // Texts without case, the equal "a1"/"A1" by line; the row without a number last.
    EXPECT_EQ(order, QStringList({"A1/1/3", "a1/3/2", "B2/1/5", "B2/2/1", "/9/4", "not sorted//"}));
}

TEST_F(WorkbookTest, ReadsXlsFixture)
{
    // The macro must expand to a string literal, as it is joined to the rest of the path at
    // compile time.
    const QString file = QStringLiteral(WEXIL_TEST_FIXTURES "/workbooks/lines.xls");
    if (!QFile::exists(file))
        GTEST_SKIP() << "fixture lines.xls missing (make_lines_xls.py writes it)";
    Workbook book = Workbook::FromFile(file);
    EXPECT_EQ(book.SheetNames(), QStringList({"Lines", "Other"}));
    EXPECT_EQ(book.TextRC(1, 1), " decline ");
    EXPECT_EQ(book.TextRC(1, 3), QStringLiteral(u"ชื่อสินค้า"));
    EXPECT_EQ(book.TextRC(2, 1), "1");
    EXPECT_DOUBLE_EQ(book.NumberRC(2, 2), 12.5);
    EXPECT_EQ(book.TextRC(2, 3), QStringLiteral(u"ข้าวหอมมะลิ"));
    EXPECT_DOUBLE_EQ(book.NumberRC(2, 4), 45366.0);
    EXPECT_EQ(book.TextRC(3, 2), "1234567.25");
    EXPECT_EQ(book.TextRC(3, 3), "  blanks kept  ");
    // One day and a half after the date in the row above: 16 March 2024, noon.
    EXPECT_DOUBLE_EQ(book.NumberRC(3, 4), 45367.5);
    EXPECT_EQ(book.TextRC(4, 1), "7");
    EXPECT_DOUBLE_EQ(book.NumberRC(4, 1), 7.0);
    EXPECT_EQ(book.LastRow(), 4);
    book.SetSheet(2);
    EXPECT_EQ(book.TextRC(5, 3), "second sheet");
}

}  // namespace
