/*
 * Draws the transaction report on A4 pages through the canvas: a header, up to 26 rows per page
 * and the totals after the last row. Activate counts the selection to get the page total and sets
 * the offsets, so it has to run before DoDocument, which reads the rows again and draws them.
 * PrnHdr heads each page and leaves the height of the table in mTableY, from which DoDocument
 * places the rows.
 */
#include "reports/TransactionReport.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/PageLength.h"
#include "platform/TextFit.h"
#include "reports/CellText.h"
#include "reports/FieldWarnings.h"
#include "reports/ReportFormat.h"
#include "reports/TransReportSql.h"

#include <QHash>

#include <algorithm>

namespace reports {
namespace {

// The rules between the columns of the table (cm), and the white kept between the lines of one
// cell.
constexpr double kRules[] = {0.2, 2.7, 5.5, 8.0, 10.1, 12.2, 14.1, 16.7, 19.2};
// The table's column headings, in the order of the row's cells: a cut cell is named by its
// column's heading.
struct Head {
    const char* text;
    double x;
    const char* w;
};
constexpr Head kHeads[] = {{"Ref. No.", 0.7, "3.2cm"},      {"Declaration No.", 2.8, "3.2cm"},
                           {"Export Code", 5.7, "9.4cm"},   {"Send Date", 8.2, "2.7cm"},
                           {"No. of Sent", 10.2, "3.2cm"},  {"Unit Price", 12.3, "3.2cm"},
                           {"Amount(Baht)", 14.2, "3.2cm"}, {"Remark", 17.2, "3.2cm"}};
constexpr double kLineGapCm = 0.06;

const QString kProcDoc = QStringLiteral("(Form) frmPrnDoc1Mod::Sub DoDocument");
const QString kProcAct = QStringLiteral("(Form) frmPrnDoc1Mod::Sub Form_Activate");
constexpr int kLineSelect = 10010;
constexpr int kLineCount = 10015;
constexpr int kLineRow = 10020;

platform::Connection& Own() { return *core::state().mConnOwn; }

}  // namespace

TransactionReport::TransactionReport(platform::PageCanvas& canvas) : vp(canvas) {}

void TransactionReport::Activate()
{
    // A page total already found is kept, so inputs changed later do not alter it; an empty
    // selection leaves 0 and is counted again on the next activation.
    if (TPage != 0)
        return;
    Step(kProcAct, kLineSelect, [&] {
        const SqlText q = ReportSelection(kind, Export_Code, SelOpt, DateFrom, DateTo);
        mRecordCount = Own().QueryColumns(q.text, q.params, {}).rowCount();  // counted, no column kept
    });
    // Rounds up: 53 rows give 2 full pages and a remainder of 1, so 3 pages, while 52 rows give 2.
    TPage = qint16(mRecordCount / kRowsPerPage + (mRecordCount % kRowsPerPage ? 1 : 0));
    CurPage = 1;
    offsetX = 0.8f;
    offsetY = 0;
    vp.setDocumentName(title());
}

void TransactionReport::PrnHdr()
{
    // A size outside 7 to 12 becomes 8, so 13 does not turn into 12. DoDocument calls this before
    // it draws a row, which means the cells start from a size in that range.
    if (mFontSize < 7 || mFontSize > 12)
        mFontSize = 8;
    double y = 1.8;
    vp.setFontBold(true);
    vp.setFontSize(16);
    vp.setTextAlign(1);
    vp.textBox(title(), SetX(0), SetY(1.7), "20cm", "1cm");
    vp.setFontSize(12);
    textAt(0.2, y + 1,
           QStringLiteral(u"รายละเอียดการส่งข้อมูล Short Declaration ระหว่างวันที่ ")
               + DateFrom.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(u" ถึงวันที่ ")
               + DateTo.toString(QStringLiteral("dd/MM/yyyy")));
    vp.setPenStyle(2);
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(9);
    // The dotted underline of the sheet number runs under the number's letters with a white
    // between (at 1.1 cm it would cross their feet).
    const double under =
        std::max(y - 0.7, 0.8 + platform::TwipsToCm(vp.measurer().ascent(vp.font())) + LineInk(vp.font()).below
                              + platform::TwipsToCm(vp.penWidth()) / 2 + kClearOverRule);
    // The number keeps a word space from its caption; its underline moves with it.
    const QString caption = QStringLiteral(u"แผ่นที่");
    const double number =
        std::max(17.9, 17 + platform::TwipsToCm(vp.measurer().advance(caption, vp.font())) + kClearBeside);
    vp.line(SetX(number - 0.1), SetY(under), SetX(number + 0.9), SetY(under));
    textAt(17, y - 1, caption);
    textAt(number, 0.8, TPage == 0 ? QStringLiteral("1 /1 ") : QStringLiteral("%1 / %2").arg(CurPage).arg(TPage));
    y += 1.7;
    vp.setPenStyle(0);
    vp.setFillStyle(0);
    vp.setFillColor(16777215);
    vp.line(SetX(0.2), SetY(y + 0.4), SetX(19.2), SetY(y + 0.4));
    vp.line(SetX(0.2), SetY(y + 1.1), SetX(19.2), SetY(y + 1.1));
    vp.setFontSize(10);
    for (const Head& h : kHeads)
        vp.textBox(QLatin1String(h.text), SetX(h.x), SetY(y + 0.5), QString::fromLatin1(h.w), "0.5cm");
    // These repeat kRules, which DoDocument uses for the rows; change both, or the lines break
    // between heading and body.
    for (double x : {0.2, 2.7, 5.5, 8.0, 10.1, 12.2, 14.1, 16.7, 19.2})
        vp.line(SetX(x), SetY(y + 0.4), SetX(x), SetY(y + 1.1));
    mTableY = y;
}

void TransactionReport::DoDocument()
{
    vp.setPaper(platform::paper::A4);
    vp.setOrientation(platform::Orientation::Portrait);
    vp.setMargins(0, 0, 0, 0);
    vp.startDoc();
    warnings.clear();
    CurPage = 1;
    PrnHdr();
    double Y = mTableY;
    // The rows and the counts of sends read from one state of the log.
    const platform::ReadSnapshot snapshot(Own());
    // Only the columns the table prints are kept of the rows.
    enum { Transno, SendDate, Remark, Decno, Cmcode };
    platform::RowStore rows;
    Step(kProcDoc, kLineSelect, [&] {
        const SqlText q = ReportSelection(kind, Export_Code, SelOpt, DateFrom, DateTo);
        // The enum above indexes this list, so both need the same order: Remark is 2 and remark is
        // the third name.
        rows = Own().QueryColumns(q.text, q.params,
                                  {QStringLiteral("transno"), QStringLiteral("senddate"), QStringLiteral("remark"),
                                   QStringLiteral("decno"), QStringLiteral("cmcode")});
    });
    manualRows = paperlessRows = 0;
    totalAmount = 0;
    qint32 rowNo = 0;
    QHash<QString, qint64> counts;  // sends of a Ref. No. on a day, counted once per composition
    const QString widths[] = {QStringLiteral("2.5cm"), QStringLiteral("2.5cm"), QStringLiteral("2.4cm"),
                              QStringLiteral("2cm"),   QStringLiteral("2cm"),   QStringLiteral("1.8cm"),
                              QStringLiteral("2cm"),   QStringLiteral("2.3cm")};
    const double xs[] = {0.2, 2.8, 5.5, 8, 10.1, 12.2, 14.2, 16.8};
    for (int r = 0; r < rows.rowCount(); ++r) {
        Step(kProcDoc, kLineRow, [&] {
            ++rowNo;
            const QString transno = MyFunc::dfStr(rows.value(r, Transno));
            const QVariant sent = rows.value(r, SendDate);
            const QDate day = DayOf(sent);
            // Trimmed as in ReportSendCount, so Ref. Nos. that differ only in outer blanks share
            // one count. The exporter is not in the key because it is the same for the whole
            // composition.
            const QString key = transno.trimmed() + QLatin1Char('|') + day.toString(Qt::ISODate);
            qint64 sends = 0;
            if (counts.contains(key)) {
                sends = counts.value(key);
            } else {
                Step(kProcDoc, kLineCount, [&] {
                    const SqlText q = ReportSendCount(kind, transno, Export_Code, day);
                    const platform::Recordset c = Own().Query(q.text, q.params);
                    if (!c.IsEOF())
                        sends = qint64(MyFunc::dfNumber(c.Field(0)).toLongLong());
                });
                counts.insert(key, sends);
            }
            const QString remark = MyFunc::dfStr(rows.value(r, Remark));
            QString cells[8] = {transno, MyFunc::dfStr(rows.value(r, Decno)), MyFunc::dfStr(rows.value(r, Cmcode))};
            // Any other remark, a blank one included, is charged as paperless; three sends add 3 *
            // 10 = 30 to the total. A manual row leaves cells 3 to 6 empty.
            if (remark.compare(QStringLiteral("Manual"), Qt::CaseInsensitive) == 0) {
                ++manualRows;
                cells[7] = QStringLiteral("Manual");
            } else {
                ++paperlessRows;
                const qint64 amount = sends * kUnitPrice;
                totalAmount += amount;
                cells[3] = MyFunc::dfStr(sent);
                cells[4] = QString::number(sends);
                cells[5] = QString::number(kUnitPrice);
                cells[6] = QString::number(amount);
            }
            vp.setFontSize(mFontSize);
            vp.setTextAlign(1);
            // A cell keeps clear of the rules on both sides: on one line when it fits, else on
            // lines broken at blanks within the row, else smaller, down to 6 points, and cut at
            // that size.
            const double clear = platform::TwipsToCm(vp.penWidth()) / 2 + kClearOfRule;
            // Measured before the loop below, which changes the font size from cell to cell; the
            // one-line texts are the reference for centring.
            const double rowAscent = platform::TwipsToCm(vp.measurer().ascent(vp.font()));
            const TextInk rowInk = InkOf(vp.font(), QStringLiteral("0"));
            for (int i = 0; i < 8; ++i) {
                const double w = platform::PageLength(widths[i]).cm();
                const double centre = xs[i] + w / 2;
                // Twice the distance to the nearer rule, so the text stays centred and clear of
                // both sides. Column 1 has its centre at 2.8 + 1.25 = 4.05, which is 1.35 from the
                // rule at 2.7 and 1.45 from the one at 5.5, so the room is 2.7 cm less twice
                // clear.
                const double room = 2 * (std::min(centre - kRules[i], kRules[i + 1] - centre) - clear);
                const double top = Y + 1.1 + clear;
                const double foot = Y + 2 - clear - kClearOverRule;
                const CellFit f = FitCell(vp, cells[i], room, SizesDownTo(mFontSize, 6), foot - top, kLineGapCm);
                if (f.cut)
                    NoteCut(warnings, FieldPlace{PageName(CurPage), QLatin1String(kHeads[i].text)}, f.text());
                vp.setFontSize(f.points);
                const double left = centre - room / 2;
                if (f.lines.size() == 1) {
                    vp.textBox(f.lines.first(), SetX(left), SetY(Y + 1.4), platform::CmText(room), "0.5cm");
                } else {
                    // Centred on the row's one-line texts, within the row.
                    const double ascent = platform::TwipsToCm(vp.measurer().ascent(vp.font()));
                    const double middle = Y + 1.4 + rowAscent - rowInk.above / 2;
                    // clamp needs a lower bound that is not above the upper one, so the fitted
                    // height must stay within foot - top, the limit handed to FitCell.
                    const double inkTop = std::clamp(middle - f.heightCm() / 2, top, foot - f.heightCm());
                    vp.setLineSpacingLength(platform::PageLength(f.pitchCm));
                    // inkTop + f.ink.above is the baseline of the first line; taking off the
                    // ascent gives the top of the box.
                    vp.textBox(f.text(), SetX(left), SetY(inkTop + f.ink.above - ascent), platform::CmText(room),
                               platform::CmText(foot - top + 0.5));
                    vp.setLineSpacing(100);
                }
            }
            vp.setFontSize(mFontSize);
            vp.setTextAlign(0);
            // Each stroke is 1 cm high while rows are 0.8 cm apart, so neighbours overlap and the
            // rule looks unbroken.
            for (double x : kRules)
                vp.line(SetX(x), SetY(Y + 1), SetX(x), SetY(Y + 2));
        });
        // A new page starts only if rows remain: 52 rows break once, after row 26, which agrees
        // with the page total from Activate.
        if (rowNo % kRowsPerPage == 0 && rows.rowCount() > rowNo) {
            vp.line(SetX(0.2), SetY(Y + 2), SetX(19.2), SetY(Y + 2));
            vp.newPage();
            ++CurPage;
            PrnHdr();
            // Makes up for the step of 0.8 that follows, so the first row of the new page starts
            // at mTableY again.
            Y = mTableY - 0.8;
        }
        Y += 0.8;
    }
    // Y has moved on by 0.8 after the last row, so this lies at the foot of that row's vertical
    // lines: a single row gives 4.3 + 1.2 = 5.5, the same as 3.5 + 2.
    vp.line(SetX(0.2), SetY(Y + 1.2), SetX(19.2), SetY(Y + 1.2));
    // A full last page leaves Y at 3.5 + 26 * 0.8 = 24.3; setting 23.8 raises the first line of
    // totals from 26.3 to 25.8. An empty selection has remainder 0 too, so its totals also start
    // at 25.8.
    if (rows.rowCount() % kRowsPerPage == 0)
        Y = 23.8;
    vp.setFontSize(10);
    vp.setFontBold(false);
    Y += 2;
    textAt(1, Y, QStringLiteral("Total %1 REF.").arg(rows.rowCount()));
    textAt(12.7, Y, QStringLiteral("Total Amount : %1").arg(totalAmount));
    Y += 0.8;
    textAt(1, Y, QStringLiteral("Total Conditions Paperless %1 REF.").arg(paperlessRows));
    Y += 0.8;
    textAt(3.9, Y, QStringLiteral("Manual %1 REF.").arg(manualRows));
    vp.endDoc();
}

}  // namespace reports
