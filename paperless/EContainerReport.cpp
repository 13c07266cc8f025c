/*
 * Builds the SQL for the short_det lines joined to their short_hdr rows, and turns a filled list
 * into printed pages or an HTML table. The query functions only return SQL text with its bound
 * values; running it is left to the caller. Both outputs read their cells through the model's
 * data() with DisplayRole, so paper and HTML show the same text. ComposePages keeps one vertical
 * position in twips that each drawn row moves down, and starts a new page when the next row would
 * reach the footer's area.
 */
#include "paperless/EContainerReport.h"

#include "core/MyFuncSql.h"
#include "decl/ShortStatus.h"
#include "platform/PageCanvas.h"

#include <QLocale>
#include <QSaveFile>

namespace EContainerReport {
namespace {

const QString kSelect = QStringLiteral("select h.*,d.* from short_hdr h,short_det d ");
// The brackets around the two statuses are needed because more conditions are appended with "and",
// which binds tighter than "or". The join on transno also sits here, so kSelect without this text
// would pair every header with every line.
const QString kEntries =
    QStringLiteral("where h.transno=d.transno and (d.edistatus=%1 or d.edistatus=%2)")
        .arg(shortdecl::SqlLetter(shortdecl::Status::Finished), shortdecl::SqlLetter(shortdecl::Status::SubGate));

constexpr double kMargin = 700;  // twips, every side
constexpr double kHeaderPoints = 16;
constexpr double kBodyPoints = 8;
constexpr double kFooterPoints = 10;
constexpr double kGap = 120;  // between header, table and footer
constexpr double kRow = 260;  // one row of the table
constexpr double kPad = 40;   // inside a cell

// A point is 20 twips, and half the font size is added as spacing: 16 points give a band of 480
// twips, 10 points one of 300.
double BandHeight(double points) { return points * 20 * 1.5; }

platform::PageLength Tw(double twips) { return platform::TwipsToCm(twips); }

// A header or footer text on one page: "\t" separates the left, centre and right parts, "\p"
// is the page number.
void Band(platform::PageCanvas& vp, const QString& text, int page, double top, double width, double points)
{
    QString t = text;
    t.replace(QStringLiteral("\\p"), QString::number(page));
    const QStringList parts = t.split(QLatin1Char('\t'));
    // The three parts share one box as wide as the table area; only the alignment sets them apart.
    // Parts after the third are ignored.
    const int aligns[] = {platform::align::Left, platform::align::Center, platform::align::Right};
    vp.setFontSize(points);
    vp.setFontBold(false);
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        vp.setTextAlign(aligns[i]);
        vp.textBox(parts[i], Tw(kMargin), Tw(top), Tw(width), Tw(BandHeight(points)));
    }
    vp.setTextAlign(platform::align::Left);
}

}  // namespace

int ComposePages(platform::PageCanvas& vp, const RecordsetListModel& list, const QString& header, const QString& footer)
{
    vp.setPaper(platform::paper::A4);
    vp.setOrientation(platform::Orientation::Landscape);
    vp.setMargins(Tw(kMargin), Tw(kMargin), Tw(kMargin), Tw(kMargin));
    vp.startDoc(platform::PageCanvas::Mode::Normal);

    // The size is read after paper and orientation are set, so it is that of the landscape page.
    // With a height of 21 cm, about 11906 twips, the footer starts near 10906 and rows must end by
    // about 10786.
    const double pageWidth = platform::CmToTwips(vp.pageWidthCm());
    const double pageHeight = platform::CmToTwips(vp.pageHeightCm());
    const double width = pageWidth - 2 * kMargin;
    const double footerTop = pageHeight - kMargin - BandHeight(kFooterPoints);
    const double rowsBottom = footerTop - kGap;

    const auto& columns = list.Columns();
    double designed = 0;
    for (const auto& c : columns)
        designed += c.twips;
    // Columns are only ever shrunk, never stretched. The widths in Columns() add up to 25533 twips
    // against about 15438 available on A4, a scale of about 0.605, so the 2170 of "Ref. no."
    // becomes about 1312.
    const double scale = designed > width ? width / designed : 1.0;
    QVector<double> lefts, widths;
    // After the loop x is the table's right edge, and the horizontal lines below are drawn up to
    // it.
    double x = kMargin;
    for (const auto& c : columns) {
        lefts << x;
        widths << c.twips * scale;
        x += c.twips * scale;
    }

    double y = 0;
    // Draws one row at y, rules a line under it and moves y to that line. `bold` also marks the
    // heading row, whose texts stay left-aligned even over the weight column.
    const auto cells = [&](const auto& textOf, bool bold) {
        vp.setFontSize(kBodyPoints);
        vp.setFontBold(bold);
        for (int c = 0; c < columns.size(); ++c) {
            vp.setTextAlign(!bold && columns[c].display == RecordsetListModel::Display::Weight ? platform::align::Right
                                                                                               : platform::align::Left);
            vp.textBox(textOf(c), Tw(lefts[c] + kPad), Tw(y + kPad), Tw(widths[c] - 2 * kPad), Tw(kRow - kPad));
        }
        vp.setTextAlign(platform::align::Left);
        vp.setFontBold(false);
        y += kRow;
        vp.line(Tw(kMargin), Tw(y), Tw(x), Tw(y));
    };
    const auto beginPage = [&] {
        Band(vp, header, vp.currentPage(), kMargin, width, kHeaderPoints);
        // Rows restart below the header band: 700 + 480 + 120 = 1300, and the heading row then
        // moves y to 1560.
        y = kMargin + BandHeight(kHeaderPoints) + kGap;
        vp.line(Tw(kMargin), Tw(y), Tw(x), Tw(y));
        cells([&](int c) { return columns[c].heading; }, true);
    };
    const auto endPage = [&] { Band(vp, footer, vp.currentPage(), footerTop, width, kFooterPoints); };

    beginPage();
    for (int r = 0; r < list.rowCount(); ++r) {
        // The test comes before a row is drawn, so a list that exactly fills a page adds no empty
        // one. On A4, 35 rows fit between 1560 and about 10786. The footer must be drawn before
        // newPage(), as it takes its number from currentPage().
        if (y + kRow > rowsBottom) {
            endPage();
            vp.newPage();
            beginPage();
        }
        cells([&](int c) { return list.data(list.index(r, c), Qt::DisplayRole).toString(); }, false);
    }
    endPage();
    vp.endDoc();
    return vp.pageCount();
}

Query OpeningQuery() { return {kSelect + kEntries + QStringLiteral(" order by d.refno"), {}}; }

Query RangeQuery(const QString& from, const QString& to)
{
    QString condition;
    QVariantList params;
    // Each bound adds its placeholder and its value together, so params stay in the order of the
    // question marks. Both bounds are inclusive. With only `to` filled the addition is " and
    // d.refno<=?"; with both empty the SQL equals that of OpeningQuery().
    if (!from.isEmpty()) {
        condition = QStringLiteral("d.refno>=?");
        params << from;
    }
    if (!to.isEmpty()) {
        if (!condition.isEmpty())
            condition += QStringLiteral(" and ");
        condition += QStringLiteral("d.refno<=?");
        params << to;
    }
    if (!condition.isEmpty())
        condition = QStringLiteral(" and ") + condition;
    return {kSelect + kEntries + condition + QStringLiteral(" order by d.refno"), params};
}

QVector<RecordsetListModel::Column> Columns()
{
    using D = RecordsetListModel::Display;
    // The number in each entry is the designed width in twips, which ComposePages scales. The two
    // "Unit" headings read different fields, one for the packages and one for the weight.
    return {{QStringLiteral("Ref. no."), QStringLiteral("REFNO"), D::Plain, 2170},
            {QStringLiteral("Container no."), QStringLiteral("CONTNO"), D::Plain, 2963},
            {QStringLiteral("Declaration no."), QStringLiteral("DECNO"), D::Plain, 2805},
            {QStringLiteral("PORT"), QStringLiteral("LOAD_PORT"), D::Plain, 1402},
            {QStringLiteral("Vessel name"), QStringLiteral("VESSEL"), D::Plain, 6006},
            {QStringLiteral("Dep.Date"), QStringLiteral("DEPARDATE"), D::Date, 1826},
            {QStringLiteral("Cont.code"), QStringLiteral("CONTCODE"), D::Plain, 1799},
            {QStringLiteral("Package"), QStringLiteral("NUM_PACK"), D::Plain, 1693},
            {QStringLiteral("Unit"), QStringLiteral("UNIT_PACK"), D::Plain, 1323},
            {QStringLiteral("Weight"), QStringLiteral("WEIGHT"), D::Weight, 2223},
            {QStringLiteral("Unit"), QStringLiteral("WEIGHT_U"), D::Plain, 1323}};
}

QString WeightText(const QVariant& weight)
{
    // A Null weight stays blank, so it can be told from a stored zero, which shows as "0.000".
    if (platform::IsNull(weight))
        return QString();
    // The locale is fixed so that the separators don't follow the workstation's settings: 1234.5
    // gives "1,234.500".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(weight.toDouble(), 'f', 3);
}

QString PageHeader(const QString& ediUserId)
{
    // The closing tab leaves the right part empty, which Band skips; the title is the centre part.
    return QStringLiteral("User : ") + ediUserId.trimmed() + QStringLiteral("\tE-Container report\t");
}

QString PageFooter() { return QStringLiteral("\tPage: \\p"); }

QString ReportUserId(platform::Connection& conn)
{
    const platform::Recordset rs = conn.Query(QStringLiteral("select * from vorna"));
    return MyFunc::dfStr(rs.Field(QStringLiteral("edi_userid")));
}

QString Html(const RecordsetListModel& list)
{
    // The declared charset must match the toUtf8() in WriteHtml. Headings and cells are escaped,
    // so a "<" or "&" in the data can't break the table.
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n<tr>");
    for (int c = 0; c < list.columnCount(); ++c)
        html += QStringLiteral("<th>") + list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped()
                + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (int r = 0; r < list.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < list.columnCount(); ++c)
            html += QStringLiteral("<td>") + list.data(list.index(r, c), Qt::DisplayRole).toString().toHtmlEscaped()
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n</body></html>\n");
}

bool WriteHtml(const RecordsetListModel& list, const QString& path)
{
    QSaveFile file(path);
    // Without the fallback, open() fails where no temporary file can be made beside the target,
    // instead of writing straight over the existing file. Until commit() a file already at `path`
    // stays as it was.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Html(list).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace EContainerReport
