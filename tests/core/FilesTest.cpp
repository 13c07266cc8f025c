/*
 * Exercises the file and text helpers of MyFunc: splitting texts, taking paths apart, cleaning
 * database fields, listing files by pattern and mapping the header row of a workbook to column
 * numbers. The workbook tests write a real xlsx file with libxlsxwriter into the test folder, read
 * it back through platform::Workbook and hand it to SetFieldExcel, whose map FindExcelField then
 * searches. The remaining tests mostly run tables of inputs and expected results. The prompter
 * shows whether a helper reported an error or stayed silent.
 */
#include "core/MyFuncFiles.h"
#include "platform/Workbook.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

using namespace MyFunc;

namespace {

class FilesTest : public testing_support::TestEnv {
protected:
    // A workbook whose first sheet's row 1 holds the given headers (nullptr leaves a cell empty).
    platform::Workbook headerBook(const QList<const char*>& headers)
    {
        // The counter gives each book its own file name, so a test can build several books without
        // one overwriting another.
        const QString file = path(QStringLiteral("headers%1.xlsx").arg(++mBooks));
        lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int c = 0; c < headers.size(); ++c)
            if (headers[c])
                worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], nullptr);
        // Rows and columns count from 0 here, so this fills the cell below the first header.
        worksheet_write_number(ws, 1, 0, 1, nullptr);
        // Closing writes the file and frees the libxlsxwriter book, so it must come before the
        // file is read and wb must not be used afterwards.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return platform::Workbook::FromFile(file);
    }
    int mBooks = 0;
};

TEST_F(FilesTest, SplitCutsAtTheDelimiterWithoutRegardToCase)
{
    // The limit counts cuts, not pieces: "a,b,c,d" with limit 2 is cut twice and gives three
    // pieces, the last being the uncut rest "c,d". A limit of -1 cuts without a bound. A delimiter
    // at the very end adds no empty piece, and an empty delimiter leaves the text whole.
    const struct {
        const char* text;
        const char* delimiter;
        int limit;
        QStringList pieces;
    } cases[] = {
        {"a,b,c", ",", -1, {"a", "b", "c"}},
        {"a,,b,c", ",", -1, {"a", "b,c"}},  // an empty piece ends the splitting
        {"a,b,", ",", -1, {"a", "b"}},
        {"", ",", -1, {""}},
        {",a", ",", -1, {"", "a"}},
        {"abc", ",", -1, {"abc"}},
        {"aXbxc", "x", -1, {"a", "b", "c"}},
        {"a,b,c,d", ",", 2, {"a", "b", "c,d"}},
        {"a,b", ",", 5, {"a", "b"}},
        {"SDCA_0001_20261212.xml", "_", -1, {"SDCA", "0001", "20261212.xml"}},
        {"<a href=x>HREF=y", "href", -1, {"<a ", "=x>", "=y"}},
        {"abc", "", -1, {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both compare modes must give the same pieces: "aXbxc" is cut at "X" and at "x" even with
        // vbBinaryCompare.
        EXPECT_EQ(Split(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter), c.limit, vbBinaryCompare), c.pieces);
        EXPECT_EQ(Split(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter), c.limit, vbTextCompare), c.pieces);
    }
}

TEST_F(FilesTest, ReadUntilCutsThePieceOffBothCopies)
{
    // The two copies must stay aligned, so each loses the same number of characters. The first
    // call returns "Ab" and takes three characters off both, the delimiter included. When the
    // delimiter is not found, the whole rest is returned and both copies end up empty.
    QString text = QStringLiteral("Ab-cD-e"), upper = QStringLiteral("AB-CD-E");
    EXPECT_EQ(ReadUntil(text, upper, QStringLiteral("-"), vbBinaryCompare), "Ab");
    EXPECT_EQ(text, "cD-e");
    EXPECT_EQ(upper, "CD-E");
    EXPECT_EQ(ReadUntil(text, upper, QStringLiteral("X"), vbBinaryCompare), "cD-e");
    EXPECT_EQ(text, "");
    EXPECT_EQ(upper, "");
}

TEST_F(FilesTest, PathParts)
{
    // The folder loses its closing separator unless it is a root: "C:\IN\R1.xml" gives "C:\IN",
    // but "C:\R1.xml" keeps "C:\" and "/R1.xml" keeps "/". Both kinds of slash are understood.
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\IN\\R1.xml", "R1.xml", "C:\\IN"},
        {"C:\\R1.xml", "R1.xml", "C:\\"},
        {"C:R1.xml", "R1.xml", "C:"},
        {"R1.xml", "R1.xml", ""},
        {"C:\\IN\\", "", "C:\\IN"},
        {"\\\\srv\\share\\R1.xml", "R1.xml", "\\\\srv\\share"},
        {"/home/wexil/in/R1.xml", "R1.xml", "/home/wexil/in"},
        {"/R1.xml", "R1.xml", "/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilename(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
        EXPECT_EQ(ExtractPathName(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder));
    }
}

TEST_F(FilesTest, RemoveControlCodeDropsControlCodesOfTheThaiCodePage)
{
    const struct {
        QVariant value;
        QString kept;
    } cases[] = {
        {QVariant(), ""},
        {QString(), ""},
        {QStringLiteral(u"\tบริษัท ไทย\r\n จำกัด "), QStringLiteral(u"บริษัท ไทย จำกัด ")},
        // code page 874: … 0x85, ‘ ’ “ ” • – — 0x91-0x97 dropped; € 0x80, DEL 127, NBSP 0xA0 kept
        {QStringLiteral(u"“a”…b–c€\u007F\u00A0"), QStringLiteral(u"abc€\u007F\u00A0")},
        {QStringLiteral(u"x\u0081\u009Fy"), QStringLiteral("xy")},  // C1 controls
        {QStringLiteral(u"中文é"), QStringLiteral(u"中文é")},       // outside the code page
        {QVariant(12.5), QStringLiteral("12.5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(RemoveControlCode(c.value), c.kept);
    }
}

TEST_F(FilesTest, ChkSpecialCodeCleansTextFieldsByType)
{
    const QDateTime stamp(QDate(2024, 3, 15), QTime(8, 0));
    // The field type decides the treatment. VarWChar text is cleaned and trimmed, WChar text is
    // cleaned but keeps its outer blanks, and a Null in a VarChar or LongVarWChar field becomes an
    // empty text. A Null in the Integer and Double fields stays Null.
    RecordRow row = {
        {"CMCODE", adType::VarWChar, QStringLiteral(" C001\t ")},
        {"THAIDESCR", adType::VarChar, QVariant()},
        {"ZIPCODE", adType::WChar, QStringLiteral(" 10110\r\n ")},
        {"MEMO", adType::LongVarWChar, QVariant()},
        {"SEQ", adType::Integer, QVariant()},
        {"FOB", adType::Numeric, 12.5},
        {"AMOUNT", adType::Double, QVariant()},
        {"SENDDATE", adType::DBTimeStamp, stamp},
        {"INVDATE", adType::Date, stamp},
    };
    ChkSpecialCode(row);
    EXPECT_EQ(row[0].value, QVariant(QStringLiteral("C001")));
    EXPECT_EQ(row[1].value, QVariant(QString()));
    // The field began as an invalid QVariant, so this tells a real empty text from a Null left as
    // it was.
    EXPECT_FALSE(row[1].value.isNull());
    EXPECT_EQ(row[2].value, QVariant(QStringLiteral(" 10110 ")));
    EXPECT_EQ(row[3].value, QVariant(QString()));
    EXPECT_FALSE(row[4].value.isValid());
    EXPECT_EQ(row[5].value, QVariant(12.5));
    EXPECT_FALSE(row[6].value.isValid());
    EXPECT_EQ(row[7].value, QVariant(stamp));
    EXPECT_EQ(row[8].value, QVariant(stamp));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(FilesTest, ChkSpecialCodeReportsAFieldThatRefusesTheEmptyTextAndGoesOn)
{
    // A Null in a Date field does not pass silently as in the Integer field above. The report
    // names the field, its value stays Null, and the next field is still cleaned.
    RecordRow row = {
        {"INVDATE", adType::Date, QVariant()},
        {"NAME", adType::VarWChar, QStringLiteral(" x ")},
    };
    ChkSpecialCode(row);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Module) MyFunc::Sub ChkSpecialCode"));
    EXPECT_TRUE(prompter->prompts[0].text.contains("INVDATE"));
    EXPECT_FALSE(row[0].value.isValid());
    EXPECT_EQ(row[1].value, QVariant(QStringLiteral("x")));
}

TEST_F(FilesTest, ListFilesMatchesLikeWindowsAndListsOnlyFiles)
{
    // A folder whose name fits "*.xml", so listing it would break the expected names.
    QDir(folder()).mkpath("in/sub.xml");
    for (const char* name : {"a.XML", "b.xml", ".hidden.xml", "c.txt", "b.xmlx", "in1.xml"})
        writeFile(QStringLiteral("in/") + QString::fromLatin1(name), "x");
    const QString in = path("in");

    // Names come back without their folder, and when nothing matches the result is one empty text,
    // not an empty list. "b*l?" finds only b.xmlx: "*" takes ".xm" and "?" takes the last "x",
    // whereas b.xml has nothing left after its "l".
    const struct {
        QString pattern;
        QStringList names;
    } cases[] = {
        {in + "/*.xml", {".hidden.xml", "a.XML", "b.xml", "in1.xml"}},
        {in + "\\*.XML", {".hidden.xml", "a.XML", "b.xml", "in1.xml"}},
        {in + "/?.xml", {"a.XML", "b.xml"}},
        {in + "/*.*", {".hidden.xml", "a.XML", "b.xml", "b.xmlx", "c.txt", "in1.xml"}},
        {in + "/c.txt", {"c.txt"}},
        {in + "/*M*", {".hidden.xml", "a.XML", "b.xml", "b.xmlx", "in1.xml"}},
        {in + "/b*l?", {"b.xmlx"}},
        {in + "/*.x*l", {".hidden.xml", "a.XML", "b.xml", "in1.xml"}},
        {in + "/*.pdf", {""}},
        {path("missing") + "/*.xml", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        QStringList names = ListFiles(c.pattern);
        // Sorted so that the check does not depend on the order in which the folder is read.
        names.sort();
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(FilesTest, HeaderMapStopsAtTheFirstBlankHeader)
{
    // Columns count from 1, which leaves 0 free to mean "not found". QTY stands in the third
    // column, beyond the gap, and so never enters the map.
    const platform::Workbook book = headerBook({"DECLINE", nullptr, "QTY"});
    const ExcelHeaderMap map = SetFieldExcel(book);
    ASSERT_EQ(map.size(), 1);
    EXPECT_EQ(map[0].name, "DECLINE");
    EXPECT_EQ(map[0].column, 1);
    EXPECT_EQ(FindExcelField(map, "qty"), 0);
    EXPECT_EQ(FindExcelField(map, "  decline "), 1);
    EXPECT_EQ(FindExcelField(ExcelHeaderMap(), "DECLINE"), 0);

    // A header of blanks counts as blank.
    EXPECT_EQ(SetFieldExcel(headerBook({"QTY", "   ", "DECLINE"})).size(), 1);
}

TEST_F(FilesTest, HeaderMapMatchesWithoutCaseAndTakesTheLeftColumn)
{
    const platform::Workbook book = headerBook({" qty ", "DecLine", "QTY", "decno;drop table x", "Weight"});
    const ExcelHeaderMap map = SetFieldExcel(book);
    EXPECT_EQ(map.size(), 5);
    EXPECT_EQ(FindExcelField(map, "QTY"), 1);
    EXPECT_EQ(FindExcelField(map, "decline"), 2);
    EXPECT_EQ(FindExcelField(map, "WEIGHT "), 5);

    // Checked against the known columns, only real column names remain.
    const ExcelHeaderMap known = SetFieldExcel(book, {"DECLINE", "qty", "WEIGHT", "DECNO"});
    QStringList names;
    for (const ExcelField& f : known)
        names << f.name + QLatin1Char('@') + QString::number(f.column);
    // The column is the place in the sheet, not the place in the map: dropping the fourth header
    // leaves WEIGHT at 5. The names come out trimmed and in upper case, and both QTY columns stay
    // in the map, where the search takes the left one.
    EXPECT_EQ(names, QStringList({"QTY@1", "DECLINE@2", "QTY@3", "WEIGHT@5"}));
    EXPECT_EQ(FindExcelField(known, "qty"), 1);
}

TEST_F(FilesTest, HeaderMapReadsAtMost256Columns)
{
    QList<QByteArray> texts;
    QList<const char*> headers;
    for (int c = 1; c <= 300; ++c)
        texts << "H" + QByteArray::number(c);
    // The headers are bare pointers into texts, which must therefore live unchanged until
    // headerBook has written them.
    for (const QByteArray& t : texts)
        headers << t.constData();
    const ExcelHeaderMap map = SetFieldExcel(headerBook(headers));
    EXPECT_EQ(map.size(), 256);
    EXPECT_EQ(FindExcelField(map, "H256"), 256);
    EXPECT_EQ(FindExcelField(map, "H257"), 0);
}

}  // namespace
