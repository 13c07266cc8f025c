// A continuation page (page 2 on) of the export declaration: background or drawn form, header,
// exchange rates, packages box, up to five goods items and the customs status lines; then the
// running totals, the memo rows, the user texts and the signatory block.
#include "decprint/items/ContinuationPage.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncRef.h"
#include "core/ProgramState.h"
#include "decprint/items/ContinuationParts.h"
#include "decprint/front/FrontPage.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace decprint {
namespace continuation {

QString FocFilter(bool countFoc) { return countFoc ? QString() : QStringLiteral(" and (free_c=0 or free_c is null)"); }

namespace {

// Which of the three values of the pre-printed / A4 / customs layouts applies.
double pick(const DecPrintOptions& o, double pre, double a4, double customs)
{
    return o.bCustomsLayout ? customs : (o.bPaperA4 ? a4 : pre);
}

// The picture of the continuation sheet, read from its file once: again only when the file
// changed since (its time or size).
platform::PagePicture sheetPicture(const QString& path)
{
    struct Read {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        platform::PagePicture picture;
    };
    static QMutex guard;
    static Read last;
    const QFileInfo file(path);
    const QMutexLocker lock(&guard);
    if (last.picture.isNull() || last.path != path || last.modified != file.lastModified() || last.size != file.size())
        last = {path, file.lastModified(), file.size(), platform::PagePicture::fromFile(path)};
    return last.picture;
}

void printBackground(const PageContext& w)
{
    platform::PageCanvas& vp = *w.vp;
    if (w.opt.bPaperA4) {
        w.page.mA4OffsetX = -0.5f;
        w.page.mA4OffsetY = -0.4f;
        Trap(w, kProc, [&] { PrnForm2(w); });
        return;
    }
    if (w.road.mPrintPreForm)
        return;
    Trap(w, kProc, [&] {
        const QString path = core::state().mAppPath + QStringLiteral("expext.gif");
        if (QFileInfo::exists(path))
            vp.picture(sheetPicture(path), 0, 0, QStringLiteral("8.35in"), QStringLiteral("11.7in"));
        else
            DrawContinuationSheet(w, false);  // no picture of the sheet: the blank sheet behind the values
    });
}

// Where a broker heading longer than its line stands: inside the margin, left of the
// declaration number at x 14.6 / 15.2.
constexpr double kHeadLeftCm = 1.0;
constexpr double kHeadRightCm = 14.4;
constexpr double kPreprintedHeadTopCm = 0.7;
// The right end of what a printer prints: 5 mm inside the sheet's edge.
constexpr double kCounterRightCm = 21 - 0.5;

void printHeader(const PageContext& w)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    if (!w.front.mDeclNo.isEmpty()) {
        vp.setFontBold(true);
        vp.setFontSize(o.bCustomsLayout ? 14 : 18);
        // left of the customs sheet's caption "แผ่นที่"
        At(w, o.bCustomsLayout ? 14.6 : 15.2, pick(o, 0.6, 1.3, 1.8));
        vp.text(w.front.mDeclNo);
        vp.setFontBold(false);
    }
    vp.setFontSize(o.mFontSize);
    Trap(w, kProc, [&] {
        // On the pre-printed sheet the heading stands inside what a printer prints (5 mm from the
        // sheet's top with the later sheets' default offset), left of the declaration number.
        const bool preprinted = !o.bPaperA4 && !o.bCustomsLayout;
        const double y = pick(o, kPreprintedHeadTopCm, 0.9, 0.9);
        Box(w, w.front.mBrokerHead, 0, y, QStringLiteral("20cm"), QStringLiteral("1cm"), true, true);
        if (LastBoxCm(w) <= 0.5 && !preprinted) {
            HalfSpacedBox(w, w.front.mBrokerHead, 0, y, QStringLiteral("20cm"), QStringLiteral("1cm"), 2);
            return;
        }
        // A heading longer than the line: inside the page's margin, left of the declaration
        // number, smaller down to the least size and cut past that.
        vp.setTextAlign(2);
        vp.setLineSpacing(50);
        FitBox(w, QStringLiteral(u"ตัวแทนออกของ"), w.front.mBrokerHead, kHeadLeftCm, y, kHeadRightCm - kHeadLeftCm, 0.5);
        vp.setTextAlign(0);
        vp.setLineSpacing(100);
    });
    vp.setFontBold(true);
    vp.setFontSize(14);
    Trap(w, kProc, [&] {
        At(w, o.bCustomsLayout ? 1.3 : 15.2, pick(o, 1.2, 1.8, 1.8));
        vp.text(Str(w.data.hdec.Field(QStringLiteral("refno"))));
    });
    vp.setFontBold(false);
    vp.setFontSize(o.mFontSize);
    const QString pageNo = o.bCustomsLayout
                               ? QStringLiteral("%1/%2").arg(w.page.CurPage).arg(w.page.TPage + w.page.mBackPages)
                               : QStringLiteral("%1/%2").arg(w.page.CurPage - 1).arg(w.page.TPage - 1);
    // A word space after the sheet's caption, ending inside the page's 5 mm margin: smaller
    // where a long declaration's counter needs it ("149/200").
    const double x = o.bCustomsLayout ? 19.3 : 19.8;
    FitLine(w, o.bCustomsLayout ? QStringLiteral(u"แผ่นที่") : QStringLiteral(u"ใบต่อแผ่นที่"), x, pick(o, 1.3, 1.7, 1.7),
            kCounterRightCm - OffsetX(w) - x, pageNo);
    vp.setFontSize(o.mFontSize);
}

constexpr double kRateBoxCm = 0.5;  // the rate box's height below its caption
constexpr double kRateFloorPt = 5;

// Rate lines in columns of `rows` lines, `step` cm apart from `top` down, ending at `right`
// and starting no further left than `left`: all at one size, the canvas's or smaller down to the
// least size where they are wider than the room, and cut past that (each named in the warnings
// by its own line).
void printRateColumns(const PageContext& w, const QStringList& lines, int rows, double left, double right, double top,
                      double step)
{
    LineColumns columns;
    columns.lines = lines;
    for (const QString& line : lines)
        columns.captions << RateCaption(line);
    for (int i = 0; i < rows; ++i)
        columns.rowY << top + i * step;
    columns.left = left;
    columns.right = right;
    columns.flushRight = true;
    columns.leastKept = RateLinesLeastKept(lines);
    PrintLineColumns(w, columns);
}

// On the drawn sheet, two rates or more stand right of the caption "อัตราแลกเปลี่ยน", flush
// with the frame, from the caption's line down to the rule under the box: at 8 points, smaller
// only when more than three share the box; more than four in columns of four side by side, clear
// of the caption.
void printRatesBesideCaption(const PageContext& w, const QStringList& lines)
{
    platform::PageCanvas& vp = *w.vp;
    constexpr double kTop = 2.42, kHeight = 0.8;  // the box below the frame's top rule
    constexpr double kLeft = 17.6, kRight = 20.65;
    // Columns start clear of the caption's end, four lines a column.
    constexpr double kColumnsLeft = 18.0;
    constexpr int kColumnRows = 4;
    const double size = vp.fontSize();
    const int rows = lines.size() > kColumnRows ? kColumnRows : int(lines.size());
    const double step = std::min(0.4, kHeight / double(rows));
    const double points = std::clamp((step - 0.07) / 0.0213, kRateFloorPt, 8.0);  // letters 0.0213 cm a point high
    vp.setFontSize(points);
    if (lines.size() > kColumnRows) {
        printRateColumns(w, lines, rows, kColumnsLeft, kRight, kTop, step);
        vp.setFontSize(size);
        return;
    }
    vp.setTextAlign(2);
    for (int i = 0; i < lines.size(); ++i)
        Box(w, lines[i], kLeft, kTop + i * step, Cm(kRight - kLeft), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    vp.setFontSize(size);
}

void printRates(const PageContext& w, const QVariant& refno)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    vp.setFontSize(o.mFontSize);
    double y = o.bPaperA4 ? 2.8 : 2.4;
    QStringList printed;  // currencies already in the block
    QStringList lines;    // their rate lines, drawn once all are known
    Trap(w, kProc, [&] {
        platform::Recordset r = w.data.rows->LineRates(*w.db.mConnData, refno);
        for (; !r.IsEOF(); r.MoveNext()) {
            const QString curr = Str(r.Field(QStringLiteral("invcurr")));
            const QVariant rate = r.Field(QStringLiteral("invexch"));
            if (NullV(rate))
                NoteField(w, QStringLiteral(u"อัตราแลกเปลี่ยน"), QStringLiteral(u"สกุลเงิน %1 ").arg(curr) + kLeftEmpty);
            lines << w.data.rows->ExchangeRateText(*w.db.mConnRef, curr, rate, o.bCustomsLayout, w.data.mEximDate);
            printed << curr.toUpper();
        }
    });
    Trap(w, kProc, [&] {
        const platform::Recordset h = w.data.rows->HeaderRates(*w.db.mConnData, refno);
        if (h.IsEOF())
            return;
        const auto rateLine = [&](const char* rateCol, const char* currCol) {
            Trap(w, kProc, [&] {
                const QVariant rate = h.Field(QLatin1String(rateCol));
                const QString curr = Str(h.Field(QLatin1String(currCol)));
                // A Null or zero rate gives no line; a currency already listed neither.
                if (NullV(rate) || Num(rate) == 0 || printed.contains(curr.toUpper()))
                    return;
                printed << curr.toUpper();
                lines << w.data.rows->ExchangeRateText(*w.db.mConnRef, curr, rate, o.bCustomsLayout, w.data.mEximDate);
            });
        };
        rateLine("friexch", "fricurr");
        rateLine("insexch", "inscurr");
        Trap(w, kProc, [&] {
            // one line in the middle of its row, clear of the captions over it and the rule under it
            vp.setTextAlign(6);
            vp.setLineSpacing(50);
            FitBox(w, QStringLiteral(u"จำนวนหีบห่อ"), w.front.mPackageText, 2.2, pick(o, 2.2, 2.6, 2.6) + 0.5 - 0.23,
                   10.3, 0.46);
            vp.setTextAlign(0);
            vp.setLineSpacing(100);
        });
    });
    // The box under its caption holds one line at the page's size; more rates share its height
    // at a smaller size, so that none runs over the rule and the heading below.
    const int n = int(lines.size());
    const double size = vp.fontSize();
    if (n > 1 && o.bPaperA4) {
        printRatesBesideCaption(w, lines);
        return;
    }
    // Two lines share the box one over the other; more stand in columns of two.
    constexpr int kMostRows = 2;
    if (n > kMostRows) {
        vp.setFontSize(std::max(kRateFloorPt, size * 0.7));
        // the later sheets' frame ends at 20.3 cm, 0.2 cm right of the values' places
        printRateColumns(w, lines, kMostRows, 17.1, 20.5 - kClearOfRuleCm, y, kRateBoxCm / kMostRows);
        vp.setFontSize(size);
        return;
    }
    const double step = n > 1 ? kRateBoxCm / n : 0.3;
    if (n > 1)
        vp.setFontSize(std::max(kRateFloorPt, size * 0.7 * 2 / n));
    for (int i = 0; i < n; ++i) {
        At(w, 17.1, y + i * step);
        vp.text(lines[i]);
    }
    vp.setFontSize(size);
}

PageRun printItems(const ItemPageContext& w, const QVariant& refno)
{
    PageRun run;
    run.lastItem = w.page.StartItem - 1;
    run.lastPage = true;
    w.vp->setFontSize(w.opt.mFontSize);
    Trap(w, kProc, [&] {
        platform::Recordset items = w.data.rows->Items(*w.db.mConnData, refno, w.page.StartItem, w.page.StartItem + 6);
        int slot = 0;
        while (!items.IsEOF()) {
            if (slot == 5)
                break;
            DoDDEC(w, platform::DbRow::Current(items), slot);
            items.MoveNext();
            ++slot;
        }
        run.lastPage = items.IsEOF();
        // the real number of its last item, as the memo rows' labels name it
        run.lastItem = ContinuationLastItem(w, w.page.StartItem);
    });
    return run;
}

void printStatus(const PageContext& w)
{
    const DecPrintOptions& o = w.opt;
    Trap(w, kProc, [&] {
        if (Str(w.data.hdec.Field(QStringLiteral("status_code"))).isEmpty() || o.Check4 != 1)
            return;
        const double x = o.bPaperA4 ? 1.6 : 2.2;
        // Left of the totals' captions at x 4.4 on the same lines ("Total G.W. :", "Total QTY. :").
        const double width = 4.4 - 0.15 - x;
        const QVariant code1 = w.data.hdec.Field(QStringLiteral("status_code1"));
        const QVariant code =
            o.optReleLoad == 1 && !NullV(code1) ? code1 : w.data.hdec.Field(QStringLiteral("status_code"));
        FitLine(w, QStringLiteral("STATUS"), x, o.bPaperA4 ? 25.9 : 24.8, width, QStringLiteral("STATUS=") + Str(code));
        const QVariant time1 = w.data.hdec.Field(QStringLiteral("status_time1"));
        const QVariant date = w.data.hdec.Field(QStringLiteral("status_date"));
        const QString time = Str(w.data.hdec.Field(QStringLiteral("status_time")));
        QString shown = time;
        if (o.optReleLoad == 1 && !NullV(time1))
            shown = Str(time1);
        else if (!NullV(date) && time.isEmpty())
            shown = MyFunc::FormatDateBud2(date);
        FitLine(w, QStringLiteral("STATUS"), x, o.bPaperA4 ? 26.3 : 25.2, width, shown);
    });
}

}  // namespace
}  // namespace continuation

int ItemPageCount(int items)
{
    if (items <= 3)
        return 1;
    return (items - 3) / 5 + 1 + ((items - 3) % 5 != 0 ? 1 : 0);
}

void DoDocument2(const ItemPageContext& w)
{
    using namespace continuation;
    platform::PageCanvas& vp = *w.vp;
    w.page.mItemTop = w.opt.bPaperA4 ? 2.7 : 2.5;
    vp.setPaper(platform::paper::A4);
    vp.setMargins(0, 0, 0, 0);
    if (!w.road.mPrinter)
        vp.startDoc();
    QVariant refno;
    Trap(w, kProc, [&] { refno = w.data.hdec.Field(QStringLiteral("refno")); });

    printBackground(w);
    printHeader(w);
    printRates(w, refno);
    PageRun run = printItems(w, refno);
    printStatus(w);
    run.focFilter = FocFilter(w.opt.optTotalFOC);

    PrintTotals(w, run);
    PrintMemoAndSignatory(w);
    if (!w.road.mPrinter)
        vp.endDoc();
}

}  // namespace decprint
