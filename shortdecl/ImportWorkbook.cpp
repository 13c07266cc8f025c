/*
 * Locates the import's columns in a workbook, checks its rows before anything is stored, and
 * supplies the row order, header totals and message texts for the run. ReadLayout comes first,
 * because the other readers find their cells through the Layout it returns, where column 0 means
 * the header is absent. CheckFile then finds the last data row, which RowOrder needs as its upper
 * bound. Row 1 holds the headers and data starts at row 2. Nothing here writes to the database;
 * its one query looks for finished records of the same declaration. A sample workbook with
 * matching headers can also be written.
 */
#include "shortdecl/ImportWorkbook.h"

#include "decl/ShortRecord.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "platform/Workbook.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <iterator>
#include <xlsxwriter.h>

namespace shortdecl::ImportWorkbook {
namespace {

const QString kDecline = QStringLiteral("DECLINE");
const QString kDecno = QStringLiteral("DECNO");
// The order is tied to the pointer array in ReadLayout, which pairs names and fields by index. A
// name added here without a pointer there would make that loop read past the array.
const QStringList kTotals = {QStringLiteral("TOTNUMPACK"), QStringLiteral("TOTUNITPACK"),
                             QStringLiteral("TOTNETW"),    QStringLiteral("TOTNETWUNITCODE"),
                             QStringLiteral("TOTGROSSW"),  QStringLiteral("TOTGROSSWUNITCODE")};
// withSummary splits on this pair, so a summary has to be joined with the same pair for its lines
// to be counted.
const QString kCrLf = QStringLiteral("\r\n");

QString fileRow(const QString& path, int row)
{
    return QStringLiteral("File : ") + path + QStringLiteral(" Row : ") + QString::number(row);
}

// A number total: Null when the column is absent or the cell's number is 0.
QVariant numberTotal(const platform::Workbook& book, int row, int col)
{
    if (col == 0)
        return QVariant();
    const double n = book.NumberRC(row, col);
    return n == 0 ? QVariant() : QVariant(n);
}

// A text total: Null when the column is absent or the cell's text is empty (blanks count).
QVariant textTotal(const platform::Workbook& book, int row, int col)
{
    if (col == 0)
        return QVariant();
    const QString t = book.TextRC(row, col);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

QStringList KnownColumns(const QStringList& shortDetColumns)
{
    // DECLINE, DECNO and the totals are recognised whatever the table holds. A table column is
    // added only when LineColumnNames lists it, compared without regard to case or outer blanks,
    // so a workbook header cannot reach other columns of the table.
    QStringList known = {kDecline, kDecno};
    known += kTotals;
    for (const QString& c : shortDetColumns)
        if (LineColumnNames().contains(c.trimmed(), Qt::CaseInsensitive))
            known.append(c);
    return known;
}

Layout ReadLayout(const platform::Workbook& book, const QStringList& shortDetColumns)
{
    Layout l;
    l.header = MyFunc::SetFieldExcel(book, KnownColumns(shortDetColumns));
    l.decline = MyFunc::FindExcelField(l.header, kDecline);
    l.decno = MyFunc::FindExcelField(l.header, kDecno);
    int* totals[] = {&l.totNumPack, &l.totUnitPack, &l.totNetW, &l.totNetWUnit, &l.totGrossW, &l.totGrossWUnit};
    for (int i = 0; i < kTotals.size(); ++i)
        *totals[i] = MyFunc::FindExcelField(l.header, kTotals.at(i));
    return l;
}

// Stops at the first problem and reports it through kind, row and message; a sheet without data
// gets a kind but no message. Too many rows is the exception: it is thrown as an Overflow error,
// so callers must handle both ways out. lastRow is set only once the DECLINE pass has gone through
// all data rows.
Check CheckFile(const platform::Workbook& book, const Layout& layout, const QString& path, platform::Connection& own)
{
    Check c;
    if (layout.decline == 0) {
        c.kind = Check::NoDecline;
        c.message = NoDeclineText(path);
        return c;
    }
    int row = 2;
    // The data ends at the first row whose column 1 is empty, whatever that column's header is.
    // Rows below such a gap are not read, even when other cells there are filled.
    while (!book.TextRC(row, 1).isEmpty()) {
        if (book.NumberRC(row, layout.decline) == 0) {
            c.kind = Check::ZeroDecline;
            c.row = row;
            c.message = ZeroDeclineText(path, row);
            return c;
        }
        // A sheet that ends exactly on the limit is still accepted; the error needs one more
        // filled row after it.
        if (row >= kLastRowLimit && !book.TextRC(row + 1, 1).isEmpty())
            throw platform::Error(platform::err::Overflow, QStringLiteral("Overflow"));
        ++row;
    }
    // row now stands on the first empty row: with rows 2 to 4 filled it is 5 and lastRow is 4.
    // With no data row it is still 2, so lastRow is 1 and the test below reports NoData.
    c.lastRow = row - 1;
    if (c.lastRow < 2) {
        c.kind = Check::NoData;
        return c;
    }
    if (!layout.several())
        return c;
    // Keeps the database to one query per distinct number, however many rows carry it. The empty
    // string records that the query found nothing, so that answer is remembered too.
    QHash<QString, QString> acceptedOf;  // declaration number -> Ref. No. of its accepted record, or ""
    for (row = 2; row <= c.lastRow; ++row) {
        const QString decno = DecnoOf(book, layout, row);
        if (decno.isEmpty()) {
            c.kind = Check::EmptyDecno;
            c.row = row;
            c.message = EmptyDecnoText(path, row);
            return c;
        }
        if (!acceptedOf.contains(decno)) {
            const platform::Recordset rs =
                own.Query(QStringLiteral("select transno,status from short_hdr where DECNO=? and status=")
                              + SqlLetter(Status::Finished),
                          {decno});
            acceptedOf.insert(decno, rs.IsEOF() ? QString() : rs.Field(QStringLiteral("transno")).toString());
        }
        if (!acceptedOf.value(decno).isEmpty()) {
            c.kind = Check::Accepted;
            c.row = row;
            c.message = AcceptedText(path, row, decno, acceptedOf.value(decno));
            return c;
        }
    }
    return c;
}

// Checking and sorting both take the number from here, so outer blanks cannot split one
// declaration into two groups.
QString DecnoOf(const platform::Workbook& book, const Layout& layout, int row)
{
    return layout.decno == 0 ? QString() : book.TextRC(row, layout.decno).trimmed();
}

QVector<int> RowOrder(const platform::Workbook& book, const Layout& layout, int lastRow)
{
    QVector<int> rows;
    for (int r = 2; r <= lastRow; ++r)
        rows.append(r);
    if (!layout.several())
        return rows;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int byDecno = QString::compare(DecnoOf(book, layout, a), DecnoOf(book, layout, b), Qt::CaseSensitive);
        if (byDecno != 0)
            return byDecno < 0;
        return book.NumberRC(a, layout.decline) < book.NumberRC(b, layout.decline);
    });
    return rows;
}

// Reads just the given row, so the caller decides which row speaks for the declaration. A missing
// column and a 0 or empty cell both come back as Null and cannot be told apart afterwards.
HeaderTotals TotalsOfRow(const platform::Workbook& book, const Layout& l, int row)
{
    HeaderTotals t;
    t.numPack = numberTotal(book, row, l.totNumPack);
    t.unitPack = textTotal(book, row, l.totUnitPack);
    t.netW = numberTotal(book, row, l.totNetW);
    t.netWUnit = textTotal(book, row, l.totNetWUnit);
    t.grossW = numberTotal(book, row, l.totGrossW);
    t.grossWUnit = textTotal(book, row, l.totGrossWUnit);
    return t;
}

QString FormatText(const QString& path) { return QStringLiteral(u"Format ของ file ไม่ถูกต้อง File : ") + path; }
QString NoDeclineText(const QString& path) { return QStringLiteral(u"ไม่พบ field : DECLINE ใน File : ") + path; }
QString ZeroDeclineText(const QString& path, int row)
{
    return fileRow(path, row) + QStringLiteral(u" ไม่มีค่าลำดับที่ในใบขน DECLINE ");
}
QString EmptyDecnoText(const QString& path, int row) { return fileRow(path, row) + QStringLiteral(u" ไม่มีเลขที่ใบขน"); }
QString AcceptedText(const QString& path, int row, const QString& decno, const QString& transno)
{
    return fileRow(path, row) + QStringLiteral(u" ใบขน : ") + decno
           + QStringLiteral(u" ได้ทำรายการ Short ไปแล้วที่ ref.no. : ") + transno
           + QStringLiteral(u" และได้รับผล Accept แล้วจะทำซ้ำไม่ได้");
}
QString NeedDecnoText() { return QStringLiteral(u"ต้องใส่เลขที่ใบขนก่อน"); }
QString NoRefNoText()
{
    return QStringLiteral(u"ยังไม่มี Ref. no.") + kCrLf + QStringLiteral(u"ให้บันทึกข้อมูลหน้า header และ กดบันทึกก่อน");
}
QString ProgressText(const QString& path, int row)
{
    // Row 2 is the first record, so row 4 is shown as 3 records.
    return QStringLiteral("File : ") + path + QStringLiteral(u" กำลังรับข้อมูล ") + QString::number(row - 1)
           + QStringLiteral(" records");
}
QString ErrorFileText(const QString& path) { return QStringLiteral("Error File : ") + path; }
QString SummaryLine(const QString& transno, const QString& decno)
{
    return QStringLiteral("Ref.no. : ") + transno + QStringLiteral(u" เลขที่ใบขน : ") + decno;
}
namespace {
QString withSummary(const QString& heading, const QString& summary)
{
    QStringList lines = summary.split(kCrLf);
    // The result never exceeds kSummaryLines lines below the heading. One line is given up for the
    // count of the rest: with 5 lines too many, kSummaryLines - 1 are kept and the last one says 6
    // more. A summary of exactly the limit is shown whole.
    if (lines.size() > kSummaryLines) {
        const qsizetype more = lines.size() - (kSummaryLines - 1);
        lines.resize(kSummaryLines - 1);
        lines << QStringLiteral(u"... และอีก ") + QString::number(more) + QStringLiteral(u" รายการ");
    }
    return heading + kCrLf + lines.join(kCrLf);
}
}  // namespace

QString CompletionText(const QString& summary) { return withSummary(QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว"), summary); }
// Begins with a blank so that it can be appended directly to a summary line.
QString NotTakenMark() { return QStringLiteral(u" (ไม่ได้รับข้อมูล)"); }
QString NothingTakenText(const QString& summary) { return withSummary(QStringLiteral(u"ไม่มีการรับข้อมูล"), summary); }
QString CutTextsLine(int count)
{
    return QStringLiteral(u"ข้อความที่ยาวเกินช่องถูกตัดให้พอดีช่อง : ") + QString::number(count) + QStringLiteral(u" ค่า");
}

void WriteSampleWorkbook(const QString& path)
{
    struct SampleRow {
        const char* decno;
        double decline, qty;
        const char* qtyUnit;
        double numPack;
        const char* packUnit;
        double weight, gross;
        double totNumPack, totNetW, totGrossW;  // 0: not given
    };
    // Shipped short: the rice declaration lost 2,000 and 1,000 KGM, the gloves 50,000 pieces. The
    // rows stand out of order; the import takes them by declaration number and line.
    const SampleRow rows[] = {
        {"A2801691200011", 2, 9000, "KGM", 180, "BG", 9000, 9072, 0, 0, 0},
        {"A2701691200005", 1, 150000, "PCE", 150, "CT", 750, 862.5, 150, 750, 862.5},
        {"A2801691200011", 1, 18000, "KGM", 360, "BG", 18000, 18144, 540, 27000, 27216},
    };
    // The order must match the sequence of text and number calls below, which fill the cells from
    // left to right without looking at these names.
    const char* headers[] = {"DECNO",      "DECLINE",          "QTY",         "QTY_U",   "DECL_QTY",
                             "DECL_QTYU",  "NUM_PACK",         "UNIT_PACK",   "WEIGHT",  "WEIGHTU",
                             "GROSSD_WGT", "TOTNUMPACK",       "TOTUNITPACK", "TOTNETW", "TOTNETWUNITCODE",
                             "TOTGROSSW",  "TOTGROSSWUNITCODE"};
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        throw platform::Error(platform::err::PathNotFound, QStringLiteral("Cannot create ") + path);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Lines");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    for (int c = 0; c < int(std::size(headers)); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], bold);
    // libxlsxwriter counts rows and columns from 0, while the reading functions above count from
    // 1; row 1 here is their row 2, the first data row.
    lxw_row_t r = 1;
    for (const SampleRow& s : rows) {
        lxw_col_t c = 0;
        auto text = [&](const char* t) { worksheet_write_string(ws, r, c++, t, nullptr); };
        auto number = [&](double n) { worksheet_write_number(ws, r, c++, n, nullptr); };
        text(s.decno);
        number(s.decline);
        number(s.qty);
        text(s.qtyUnit);
        number(s.qty);
        text(s.qtyUnit);
        number(s.numPack);
        text(s.packUnit);
        number(s.weight);
        text("KGM");
        number(s.gross);
        if (s.totNumPack != 0) {
            number(s.totNumPack);
            text(s.packUnit);
            number(s.totNetW);
            text("KGM");
            number(s.totGrossW);
            text("KGM");
        }
        ++r;
    }
    worksheet_set_column(ws, 0, 0, 18, nullptr);
    worksheet_set_column(ws, 1, lxw_col_t(std::size(headers) - 1), 12, nullptr);
    // The file is put together and written at this call, so a disk or path failure shows up in its
    // return code. It also frees the workbook with its sheet and format, so none of those pointers
    // may be used afterwards.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR)
        throw platform::Error(platform::err::PathNotFound, QStringLiteral("Cannot write ") + path + QStringLiteral(": ")
                                                               + QString::fromUtf8(lxw_strerror(rc)));
}

}  // namespace shortdecl::ImportWorkbook
