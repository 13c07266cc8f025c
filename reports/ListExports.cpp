/*
 * Reads short declarations from the program's own database and exports them as a workbook or as
 * tab-separated text. DeclListRows and GoodsListRows give the rows of two lists.
 * WriteDeclListWorkbook puts each reference number it is given on a sheet of its own, and
 * WriteGoodsControlText writes one number's file from the bytes of GoodsControlText. Both exports
 * turn the detail table on its side: each field is a row and each declaration line a column. The
 * queries run on the connection in the program state, which must be set beforehand.
 */
#include "reports/ListExports.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "decl/ShortStatus.h"
#include "platform/Codec874.h"
#include "platform/Error.h"
#include "reports/ReportFormat.h"
#include "reports/XlsxOut.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace reports {
namespace {

platform::Connection& Own() { return *core::state().mConnOwn; }
QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Trim(const QVariant& v) { return MyFunc::TrimBlanks(Str(v)); }
QString NumText(const QVariant& v) { return Str(MyFunc::dfNumber(v)); }

// Either slash counts as a separator already there: "C:\RF\" gives "C:\RF\WEXIL.xlsx", while
// "C:\RF" gets a "/" added first.
QString FolderFile(const QString& folder, const QString& name)
{
    QString f = folder.trimmed();
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f + name;
}

}  // namespace

// False for a blank path, a missing one and a plain file. Surrounding blanks are ignored, as
// FolderFile ignores them too.
bool IsFolder(const QString& path) { return !path.trimmed().isEmpty() && QFileInfo(path.trimmed()).isDir(); }

// ---- declaration list workbook

QVector<ListRow> DeclListRows()
{
    // Only the five columns the list shows are kept of the rows.
    const platform::RowStore rs = Own().QueryColumns(
        QStringLiteral(
            "select * from short_hdr where (status=%1 or status=%2) and status is not null order by transno desc")
            .arg(shortdecl::SqlLetter(shortdecl::Status::Finished), shortdecl::SqlLetter(shortdecl::Status::SubGate)),
        {},
        {QStringLiteral("transno"), QStringLiteral("decno"), QStringLiteral("cmcode"), QStringLiteral("totnumpack"),
         QStringLiteral("senddate")});
    // The indexes 0 to 4 below follow the order of the column names in the call above, so the two
    // must change together. The query puts the highest transno first.
    QVector<ListRow> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out << ListRow{Str(rs.value(r, 0)),
                       Str(rs.value(r, 1)),
                       Str(rs.value(r, 2)),
                       MyFunc::dfNumber(rs.value(r, 3)),
                       DayText(rs.value(r, 4), QStringLiteral("dd/MM/yy")),
                       false};
    return out;
}

// The name is fixed, so every export into one folder aims at the same file.
QString DeclListPath(const QString& folder) { return FolderFile(folder, QStringLiteral("WEXIL.xlsx")); }

// Fills the sheets one reference number at a time and commits the book once, after the last. The
// result holds the trimmed numbers that have no header row; it is empty when all were found.
QStringList WriteDeclListWorkbook(const QString& folder, const QStringList& refNos)
{
    QStringList missing;
    XlsxOut book(DeclListPath(folder));
    for (const QString& ref : refNos) {
        const QString R = ref.trimmed();
        // The sheet is added before the header is looked up, so a number that is not found still
        // has a sheet, with column widths but no cells.
        book.addSheet(R);
        const platform::Recordset cnt =
            Own().Query(QStringLiteral("select count(decline) as countline from short_det where transno=?"), {R});
        // Needed only for the column widths; the detail rows themselves are read further down.
        const int countline = cnt.IsEOF() ? 0 : int(Str(MyFunc::dfNumber(cnt.Field(0))).toInt());
        book.columnWidth(1, 2190);
        book.columnWidth(2, 7225);
        // Detail line k stands in column k + 2, so 5 lines need columns 3 to 7. Column 3 also
        // holds the header values, so it gets its width even when there are no lines.
        for (int c = 3; c <= std::max(3, countline + 2); ++c)
            book.columnWidth(c, 11947);
        const platform::Recordset h = Own().Query(QStringLiteral("select * from short_hdr where transno=?"), {R});
        if (h.IsEOF()) {
            missing << R;
            continue;
        }
        book.text(1, 1, QStringLiteral("Seq. No."));
        book.text(1, 2, QStringLiteral("Short Declaration Header"));
        const auto H = [&](const char* c) { return h.Field(QLatin1String(c)); };
        // Decides both broker rows: without a tax number the branch stays empty too, whatever
        // number is stored there.
        const bool broker = !Str(H("brokertax")).isEmpty();
        // The position in this list is the printed sequence number and fixes the row: 14 entries
        // fill rows 2 to 15. Adding one moves the whole detail section down.
        const QList<QPair<QString, QString>> header = {
            {QStringLiteral("Reference Number"), R},
            {QStringLiteral("Declaration Type"), Trim(H("doctype"))},
            {QStringLiteral("Declaration Number"), Trim(H("decno"))},
            {QStringLiteral("Company Tax Number"), Trim(H("comptax"))},
            {QStringLiteral("Company Branch"), NumText(H("compbrch"))},
            {QStringLiteral("Broker Tax Number"), broker ? Trim(H("brokertax")) : QString()},
            {QStringLiteral("Broker Branch"), broker ? NumText(H("brokerbrch")) : QString()},
            {QStringLiteral("Total Package Amount"), NumText(H("totnumpack"))},
            {QStringLiteral("Total Package Unit Code"), Trim(H("totunitpack"))},
            {QStringLiteral("Total Net Weight"), NumText(H("totnetw"))},
            {QStringLiteral("Total Net Weight Unit Code"), Trim(H("totnetwunit"))},
            {QStringLiteral("Total Gross Weight"), NumText(H("grosswgt"))},
            {QStringLiteral("Total Gross Weight Unit Code"), Trim(H("growu"))},
            {QStringLiteral("Sender Registration ID"), Trim(H("edi_userid"))},
        };
        int row = 2;
        for (int i = 0; i < header.size(); ++i, ++row) {
            book.text(row, 1, QString::number(i + 1));
            book.text(row, 2, header[i].first);
            book.text(row, 3, header[i].second);
        }
        // The order by decline sets the columns from left to right and so decides which line is
        // marked as the last entry.
        platform::Recordset lines =
            Own().Query(QStringLiteral("select * from short_det where transno=? order by decline"), {R});
        ++row;  // row 16 stays empty
        book.text(row, 1, QStringLiteral("Seq. No."));
        book.text(row, 2, QStringLiteral("Short Declaration Detail"));
        ++row;
        // Caption and short_det column of each row; an empty column name marks the row computed
        // from the line's place. After the 14 header rows, the entries here fill rows 18 to 31.
        const QList<QPair<QString, QString>> detail = {
            {QStringLiteral("Reference Number"), QStringLiteral("transno")},
            {QStringLiteral("Tariff code"), QStringLiteral("tarcl")},
            {QStringLiteral("Statistical code"), QStringLiteral("tarst")},
            {QStringLiteral("Declaration Line Number"), QStringLiteral("decline")},
            {QStringLiteral("Package Amount"), QStringLiteral("num_pack")},
            {QStringLiteral("Package Unit Code"), QStringLiteral("unit_pack")},
            {QStringLiteral("Net Weight"), QStringLiteral("Weight")},
            {QStringLiteral("Net Weight Unit Code"), QStringLiteral("weightu")},
            {QStringLiteral("Gross Weight"), QStringLiteral("grossd_wgt")},
            {QStringLiteral("Quantity"), QStringLiteral("decl_qty")},
            {QStringLiteral("Quantity Unit"), QStringLiteral("decl_qtyu")},
            {QStringLiteral("FOB value foreign"), QStringLiteral("fob_vf")},
            {QStringLiteral("FOB value Baht"), QStringLiteral("fob_vb")},
            {QStringLiteral("Last Entry"), QString()},
        };
        for (int i = 0; i < detail.size(); ++i, ++row) {
            book.text(row, 1, QString::number(i + 1));
            book.text(row, 2, detail[i].first);
            int k = 1;
            // The same recordset is walked once for each field, so it has to go back to the first
            // line every time.
            for (lines.MoveFirst(); !lines.IsEOF(); lines.MoveNext(), ++k) {
                // k counts from 1, so with 3 lines the "Last Entry" row reads N, N, Y in columns
                // 3, 4 and 5.
                const QString v = detail[i].second.isEmpty()
                                      ? (k == lines.RecordCount() ? QStringLiteral("Y") : QStringLiteral("N"))
                                      : Str(lines.Field(detail[i].second));
                book.text(row, k + 2, v);
            }
        }
    }
    // Reached even when some numbers were missing, so the sheets of the others are still saved.
    book.commit();
    return missing;
}

// ---- goods-control-list text

QVector<ListRow> GoodsListRows()
{
    // Unlike DeclListRows this does not filter by status: each row of short_hdr is listed.
    QVector<ListRow> out;
    platform::Recordset rs = Own().Query(QStringLiteral("select * from short_hdr order by transno desc"));
    for (; !rs.IsEOF(); rs.MoveNext())
        out << ListRow{Str(rs.Field(QStringLiteral("transno"))),
                       Str(rs.Field(QStringLiteral("contno"))),
                       Str(rs.Field(QStringLiteral("vessel"))),
                       DayText(rs.Field(QStringLiteral("senddate")), QStringLiteral("dd/MM/yy")),
                       Str(rs.Field(QStringLiteral("goodsno"))),
                       false};
    return out;
}

// Builds the whole text in memory and converts it to bytes at the end. No value means that no
// header row has this number, which the caller can tell from a text that was built.
std::optional<QByteArray> GoodsControlText(const QString& refNo)
{
    const platform::Recordset h = Own().Query(QStringLiteral("select * from short_hdr where transno=?"), {refNo});
    if (h.IsEOF())
        return std::nullopt;
    // A tab or a line break inside a value would break the layout: it becomes a blank.
    const auto clean = [](QString s) {
        for (QChar& c : s)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return s;
    };
    // Captions and values are quoted; sequence numbers and section titles are not.
    const auto q = [&](const QString& s) { return QLatin1Char('"') + clean(s) + QLatin1Char('"'); };
    const QString tab = QStringLiteral("\t"), crlf = QStringLiteral("\r\n");
    // Sorted descending, so the one row fetched carries the highest item number.
    const platform::Recordset top =
        Own().Query(core::dialect().FirstRow(QStringLiteral("item"),
                                             QStringLiteral(" from short_det where transno=? order by item desc")),
                    {refNo});
    const int highest = top.IsEOF() ? 0 : Str(MyFunc::dfNumber(top.Field(0))).toInt();
    // The title line is padded with as many tabs as the highest item number: 3 gives three tabs. A
    // negative number counts as 0, because it serves as a string length.
    QString out = QStringLiteral("Seq. No.") + tab + QStringLiteral("Goods Control List")
                  + QString(std::max(0, highest), QLatin1Char('\t')) + crlf;
    const auto H = [&](const char* c) { return Trim(h.Field(QLatin1String(c))); };
    const platform::Recordset lines =
        Own().Query(QStringLiteral("select * from short_det where transno=? order by item"), {refNo});
    QString conttype;
    // Stored types 1, 2 and 3 are written as 8, 7 and 4; any other value leaves "Container Type"
    // empty.
    switch (int(MyFunc::dfNumber(h.Field(QStringLiteral("conttype"))).toDouble())) {
    case 1: conttype = QStringLiteral("8"); break;
    case 2: conttype = QStringLiteral("7"); break;
    case 3: conttype = QStringLiteral("4"); break;
    default: break;
    }
    // The rows are numbered by their place here, so an entry added in the middle renumbers those
    // after it. The reference number is written as it was passed in, not as stored.
    const QList<QPair<QString, QString>> header = {
        {QStringLiteral("Reference No"), refNo},
        {QStringLiteral("Container No"), H("contno")},
        {QStringLiteral("Car License"), H("carlicense")},
        {QStringLiteral("Car Province"), H("carprovince")},
        {QStringLiteral("Vessel Name"), H("vessel")},
        {QStringLiteral("Voyage"), H("voy")},
        {QStringLiteral("Departure Date"), DayText(h.Field(QStringLiteral("depardate")), QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Loaded Port"), H("load_port")},
        {QStringLiteral("Container Type"), conttype},
        {QStringLiteral("Container Code"), H("contcode")},
        {QStringLiteral("Transport Mode"), H("trantype")},
        {QStringLiteral("UID Transmit"), H("edi_userid")},
        {QStringLiteral("Date Transmit"), DayText(h.Field(QStringLiteral("senddate")), QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Time Transmit"), H("sendtime")},
        {QStringLiteral("Detail Line"), QString::number(lines.RecordCount())},
        {QStringLiteral("Goods Control List No"), H("goodsno")},
    };
    for (int i = 0; i < header.size(); ++i)
        out += QString::number(i + 1) + tab + q(header[i].first) + tab + q(header[i].second) + crlf;
    out += crlf + QStringLiteral("Seq. No.") + tab + QStringLiteral("Goods Control List Detail") + crlf;
    const QList<QPair<QString, QString>> detail = {
        {QStringLiteral("Reference No"), QStringLiteral("transno")},
        {QStringLiteral("Lodged Port"), QStringLiteral("port_l")},
        {QStringLiteral("Export Declaration No"), QStringLiteral("decno")},
        {QStringLiteral("Company Tax No"), QStringLiteral("EXPORTERTAXNO")},
        {QStringLiteral("Branch No"), QStringLiteral("EXPORTERBRCH")},
        {QStringLiteral("Package Amount"), QStringLiteral("num_pack")},
        {QStringLiteral("Package Unit"), QStringLiteral("unit_pack")},
        {QStringLiteral("Gross Weight"), QStringLiteral("Weight")},
        {QStringLiteral("Gross Weight Unit"), QStringLiteral("weight_u")},
        {QStringLiteral("Last Entry"), QString()},
    };
    // Walking the lines moves the cursor, so it is done on this non-const copy.
    platform::Recordset L = lines;
    for (int i = 0; i < detail.size(); ++i) {
        out += QString::number(i + 1) + tab + q(detail[i].first);
        int k = 1;
        for (L.MoveFirst(); !L.IsEOF(); L.MoveNext(), ++k) {
            // A column that the rows lack is not looked up and gives an empty quoted value, which
            // keeps the row's fields in line with the others.
            const QString v = detail[i].second.isEmpty()
                                  ? (k == L.RecordCount() ? QStringLiteral("Y") : QStringLiteral("N"))
                                  : (L.HasField(detail[i].second) ? Str(L.Field(detail[i].second)) : QString());
            // Two lines with 10 and 4 packages make the sixth row: 6, "Package Amount", "10", "4",
            // with a tab between each two.
            out += tab + q(v);
        }
        out += crlf;
    }
    return platform::ToAnsi(out);
}

bool WriteGoodsControlText(const QString& folder, const QString& refNo)
{
    const QString ref = refNo.trimmed();
    // The number becomes the file name: "A/1" would name 1.txt in a subfolder A. An empty number,
    // or one with a separator or "..", is refused before any query runs.
    if (ref.isEmpty() || ref.contains(QLatin1Char('/')) || ref.contains(QLatin1Char('\\'))
        || ref.contains(QStringLiteral("..")))
        throw platform::Error(75, QStringLiteral("Path/File access error: %1").arg(ref));
    // Built before the file is touched, so an unknown number returns false and leaves an earlier
    // file of that name as it was.
    const std::optional<QByteArray> bytes = GoodsControlText(ref);
    if (!bytes)
        return false;
    const QString path = FolderFile(folder, ref + QStringLiteral(".txt"));
    // QSaveFile writes to a temporary file and replaces the target only in commit. When opening,
    // writing or committing fails, the error is thrown and an earlier file keeps its content.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size() || !f.commit())
        throw platform::Error(platform::err::PermissionDenied,
                              QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    return true;
}

}  // namespace reports
