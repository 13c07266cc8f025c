// The running totals of a continuation page, over items 1 to the last item printed on it: FOB
// per currency, FOB in baht, duty, gross and net weight, invoice quantity and quantity per unit,
// the charge totals; then the vertical print line (job, print date and time, user).
#include "core/MyFuncSql.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/items/ContinuationParts.h"
#include "decprint/front/FrontPage.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/PageSurface.h"
#include "decprint/ValueFit.h"
#include "platform/Clock.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <climits>

namespace decprint::continuation {
namespace {

// The left end of the weights' column: its captions; its values right-aligned in the cell beside
// them, each beginning at least kTotalsValueInsetCm into the cell.
constexpr double kColumnCaptionX = 9.6;
constexpr double kColumnValueX = 11.6;
constexpr double kColumnValueWidth = 2.6;
// The white kept between a caption's letters and those of a value on its line.
constexpr double kCaptionGapCm = 0.12;

// The differences of a list (declared minus shipped) by group, when the declared figures are
// asked for; the first row of the same group (without case) is added to a sum.
double withDifference(const QVector<GroupSums>* diffs, const QString& group, double amount)
{
    if (!diffs || group.isNull())
        return amount;
    for (const GroupSums& d : *diffs) {
        if (!NullV(d.group) && Str(d.group).compare(group, Qt::CaseInsensitive) == 0)
            return amount + Num(d.sums.value(0));
    }
    return amount;
}

// The lines of a list of sums per group over items 1 to `lastItem` (with the differences when
// asked), every group; a sum left empty is noted under `caption`.
QStringList groupTexts(const PageContext& w, int lastItem, const QString& value, const QString& groupCol,
                       const QString& diffValue, const QString& diffNullCol, const QString& filter, bool unitAfter,
                       const QString& caption)
{
    QStringList texts;
    Trap(w, kProc, [&] {
        const QVariant refno = w.data.hdec.Field(QStringLiteral("refno"));
        const auto upTo = [&](const QString& v, const QString& f) {
            return w.data.rows->SumsUpTo(*w.db.mConnData, refno, QStringLiteral("ddec"), QStringLiteral("item"), {v},
                                         groupCol, f, lastItem);
        };
        const QVector<GroupSums> sums = upTo(value, filter);
        QVector<GroupSums> diffs;
        const bool shortFig = w.opt.Check2 != 0;
        if (shortFig)
            diffs = upTo(diffValue, filter + QStringLiteral(" and %1 is not null").arg(diffNullCol));
        for (const GroupSums& s : sums) {
            const QVariant gv = s.group;
            const QVariant sv = s.sums.value(0);
            QString amount;
            if (NullV(sv)) {
                NoteField(w, caption, (Str(gv).trimmed() + QLatin1Char(' ') + kLeftEmpty).trimmed());
            } else {
                const double v = withDifference(shortFig ? &diffs : nullptr, NullV(gv) ? QString() : Str(gv), Num(sv));
                amount = unitAfter ? Weight(v) : Money(v);
            }
            texts << (unitAfter ? (amount + QStringLiteral(" ") + MyFunc::dfVntToTrimStr(gv))
                                : (Str(gv) + QStringLiteral(" ") + amount));
        }
    });
    return texts;
}

// The FOB per currency over items 1 to `lastItem` ("USD 1,234.50"), free-of-charge items left out
// by `focFilter`.
QStringList fobTexts(const PageContext& w, int lastItem, const QString& focFilter)
{
    return groupTexts(w, lastItem, QStringLiteral("round(fob_vf,2)"), QStringLiteral("curr_code"),
                      QStringLiteral("fob_vf1-fob_vf"), QStringLiteral("fob_vf1"), focFilter, false,
                      QStringLiteral("FOB"));
}

// Where the first line of the quantities stands.
double quantitiesTop(bool a4) { return a4 ? 26.3 : 25.2; }
// Where the first line of the gross and net weights stands: clear of the rule under the last item.
double weightsTop(bool a4) { return a4 ? 25.9 : 24.8; }

// The totals of the foot of a continuation page over items 1 to `lastItem` as printed (the net
// weights, the invoice quantities, the quantities and the charges with their captions); the
// charges line as it is when it stands on the page.
TotalsTexts continuationTexts(const PageContext& w, int lastItem)
{
    TotalsTexts texts;
    texts.weights =
        groupTexts(w, lastItem, QStringLiteral("weight"), QStringLiteral("weight_u"), QStringLiteral("weight1-weight"),
                   QStringLiteral("weight1"), QString(), true, QStringLiteral("Total N.W."));
    texts.columnCaptions << QStringLiteral("Total N.W. :");
    if (w.opt.mPrintTotalInvQty) {
        texts.invQty = groupTexts(w, lastItem, QStringLiteral("invqty"), QStringLiteral("invqty_u"),
                                  QStringLiteral("invqty1-invqty"), QStringLiteral("invqty1"), QString(), true,
                                  QStringLiteral("Total Inv. QTY."));
        texts.columnCaptions << QStringLiteral("Total Inv. QTY. :");
    }
    texts.qty = groupTexts(w, lastItem, QStringLiteral("qty"), QStringLiteral("qty_u"), QStringLiteral("qty1-qty"),
                           QStringLiteral("qty1"), QString(), true, QStringLiteral("Total QTY."));
    texts.qtyCaption = QStringLiteral("Total QTY. :");
    texts.charges = ChargesEntries(w, lastItem, w.log.issues);
    return texts;
}

// The totals' places; on A4 the column's ink kept under the rule drawn over it, and the
// quantities' ink under the gross weight's line over them (its caption and a value of every digit).
TotalsPlace continuationPlace(const PageContext& w, bool a4)
{
    TotalsPlace place{weightsTop(a4), kColumnCaptionX, quantitiesTop(a4), ContinuationFoot(a4)};
    if (a4)
        place.columnCeiling = ContinuationFobCell(a4).top + kInkClearCm;
    place.qtyCeiling =
        LinesInkFoot(w, {QStringLiteral("Total G.W. :"), QStringLiteral("0,123,456,789.000 ") + w.data.mGrowU},
                     weightsTop(a4))
        + kInkClearCm;
    return place;
}

}  // namespace

void PrintTotals(const PageContext& w, const PageRun& run)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    platform::Connection& db = *w.db.mConnData;
    PrintRows& rows = *w.data.rows;
    const bool a4 = o.bPaperA4;
    const bool shortFig = o.Check2 != 0;
    vp.setFontSize(o.mFontSize);

    QVariant refno;
    Trap(w, kProc, [&] { refno = w.data.hdec.Field(QStringLiteral("refno")); });
    // The items 1 to the last on the page: their sums of a value (worked out row by row), per group.
    const auto upTo = [&](const QString& value, const QString& groupCol, const QString& filter) {
        return rows.SumsUpTo(db, refno, QStringLiteral("ddec"), QStringLiteral("item"), {value}, groupCol, filter,
                             run.lastItem);
    };

    // The lines printed from y down, `pitch` apart, each at most `maxPoints` (0: no limit).
    auto drawGroup = [&](const QStringList& texts, double x, double width, double& y, double pitch = 0.4,
                         double maxPoints = 0) {
        Trap(w, kProc, [&] {
            for (const QString& text : texts) {
                DrawTotalsLine(w, text, x, width, y, maxPoints);
                vp.setFontSize(o.mFontSize);
                y += pitch;
            }
        });
    };

    // FOB per currency, in its cell over the baht line's (closer, higher and smaller where it
    // needs), or the note that it is on the last page.
    const double y0 = weightsTop(a4);
    double y = y0;
    vp.setTextAlign(2);
    const FobCell cell = ContinuationFobCell(a4);
    const bool fobCarried = w.memo.mFobCarriedUpTo.contains(run.lastItem);
    const QStringList fob = fobCarried ? QStringList{kColumnNote} : fobTexts(w, run.lastItem, run.focFilter);
    if (fob.size() == 1 && !fobCarried) {
        drawGroup(fob, 14.4, 2.9, y);
    } else {
        Trap(w, kProc, [&] {
            vp.setFontSize(o.mFontSize);
            // the note low in the cell, its marks away from the goods over it
            const FobListFit fit = FitFobList(w, fob, fobCarried ? cell.bahtY : cell.firstY, cell.top, cell.bahtY);
            y = fit.top;
            // at the page's size where they fit so, else at the size planned
            const double most = fit.points < o.mFontSize - 1e-9 ? fit.points : 0;
            for (const QString& text : fob) {
                vp.setFontSize(o.mFontSize);
                DrawTotalsLine(w, text, 14.4, 2.9, y, most);
                y += fit.pitch;
            }
            vp.setFontSize(o.mFontSize);
        });
    }

    // FOB in baht and duty.
    const QString f2 = FocFilter(o.optTotalFOC2);
    bool dutyCondition = false;
    QString dutyText;
    Trap(w, kProc, [&] {
        const QVector<GroupSums> q3 = rows.SumsUpTo(db, refno, QStringLiteral("ddec"), QStringLiteral("item"),
                                                    {QStringLiteral("round(fob_vb,2)"), QStringLiteral("duty_amtp")},
                                                    QString(), f2, run.lastItem);
        y = cell.bahtY;  // in its own cell, under the list's
        double amount = Num(q3.value(0).sums.value(0));
        if (shortFig) {
            Trap(w, kProc, [&] {
                amount += Num(
                    upTo(QStringLiteral("fob_vb1-fob_vb"), QString(), QStringLiteral(" and fob_vb1 is not null") + f2)
                        .value(0)
                        .sums.value(0));
            });
        }
        // right-aligned at 17.3, inside its cell of the totals' column (2.55 cm)
        const QString t = QStringLiteral("THB ") + Money(amount);
        vp.setFontSize(platform::FitText(vp, t, 2.55, platform::StepSizes(vp.fontSize(), 6)).points);
        DispTextBox(w, QStringLiteral(u"ราคาของ FOB (บาท)"), t, 13.9, y, 3.4, 1);
        vp.setFontSize(o.mFontSize);
        const double duty = Num(q3.value(0).sums.value(1));
        dutyCondition =
            w.front.mDecZeroPrn.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0 || duty != 0 || o.bCustomsLayout;
        dutyText = Money(duty);
    });
    if (dutyCondition) {
        Trap(w, kProc, [&] { DispTextBox(w, QStringLiteral(u"อากรขาออก"), dutyText, 17.4, a4 ? 26.7 : 25.2, 3.2, 1); });
        vp.setFontSize(o.mFontSize);
        if (run.lastPage)
            Trap(w, kProc,
                 [&] { DispTextBox(w, QStringLiteral(u"อากรขาออก"), dutyText, 17.4, a4 ? 27.4 : 26.6, 3.2, 1); });
    }

    if (!o.bCustomsLayout) {
        // The weights' column (net weights, invoice quantities) and the charges line kept clear of
        // the foot's captions, of the signer's name and of each other.
        vp.setFontSize(o.mFontSize);
        y = y0;
        vp.setTextAlign(0);
        At(w, 4.4, y);
        vp.text(QStringLiteral("Total G.W. :"));
        vp.setTextAlign(2);
        Trap(w, kProc, [&] {
            const QVariant g1 = w.data.hdec.Field(QStringLiteral("grosswgt1"));
            const QVariant g = shortFig && !NullV(g1) ? g1 : w.data.hdec.Field(QStringLiteral("GROSSWGT"));
            const QString amount = AmountOrWarn(w, g, Weight, QStringLiteral(u"น้ำหนักรวม"));
            DispTextBox(w, QStringLiteral(u"น้ำหนักรวม"),
                        amount.isEmpty() ? QString() : amount + QStringLiteral(" ") + w.data.mGrowU, 6.7, y, 2.7, 1);
        });
        vp.setFontSize(o.mFontSize);
        TotalsTexts texts = continuationTexts(w, run.lastItem);
        // on the last page (a page after the last item's with the last item's totals)
        const bool columnCarried = w.memo.mColumnCarriedUpTo.contains(run.lastItem);
        WithCarryNotes(texts, columnCarried, w.memo.mQtyCarriedUpTo.contains(run.lastItem),
                       w.memo.mChargesCarriedUpTo.contains(run.lastItem));
        TotalsPlan plan;
        plan.column.top = y0;
        plan.qty.top = quantitiesTop(a4);
        Trap(w, kProc, [&] { plan = PlanTotals(w, texts, continuationPlace(w, a4)); });
        // A caption at the column's size, smaller where it would reach the widest value beside it.
        const auto caption = [&](const QString& text) {
            vp.setFontSize(o.mFontSize);
            vp.setTextAlign(0);
            const double room = kColumnValueX + kTotalsValueInsetCm - kCaptionGapCm - kColumnCaptionX;
            const double points =
                platform::FitText(vp, text, room, platform::StepSizes(plan.column.points, kFitFloorPt)).points;
            At(w, kColumnCaptionX, y + ColumnCaptionDrop(w, points));
            vp.text(text);
            vp.setFontSize(o.mFontSize);
            vp.setTextAlign(2);
        };
        y = plan.column.top;
        caption(QStringLiteral("Total N.W. :"));
        drawGroup(texts.weights, kColumnValueX, kColumnValueWidth, y, plan.column.pitch, plan.column.points);
        vp.setTextAlign(0);
        if (o.mPrintTotalInvQty && !columnCarried) {
            caption(QStringLiteral("Total Inv. QTY. :"));
            drawGroup(texts.invQty, kColumnValueX, kColumnValueWidth, y, plan.column.pitch, plan.column.points);
        }
        y = plan.qty.top;
        vp.setTextAlign(0);
        At(w, 4.4, y);
        vp.text(QStringLiteral("Total QTY. :"));
        vp.setTextAlign(2);
        // at the page's size where they fit so, else at the size planned
        drawGroup(texts.qty, 6.7, 2.7, y, plan.qty.pitch, plan.qty.points < o.mFontSize - 1e-9 ? plan.qty.points : 0);
        DrawCharges(w, plan.charges);
    }

    // Vertical print line.
    vp.setTextAlign(0);
    vp.setFontSize(10);
    vp.setTextAngle(900);
    Trap(w, kProc, [&] {
        const QDateTime now = platform::Clock::now();
        const QString text = w.front.mJobCode + QStringLiteral("      ") + now.toString(QStringLiteral("dd/MM/yy"))
                             + QStringLiteral(" ") + now.toString(QStringLiteral("hh:mm")) + QStringLiteral(" ")
                             + w.front.mJobUser;
        Box(w, text, a4 ? 0.95 : 1.1, 25, QStringLiteral("20cm"), QStringLiteral("1cm"));  // clear of the frame
    });
    vp.setTextAngle(0);
    vp.setFontSize(o.mFontSize);
}

}  // namespace decprint::continuation

namespace decprint {

ContinuationCarry ContinuationCarried(const PageContext& w, int lastItem)
{
    ContinuationCarry carry;
    if (w.opt.bCustomsLayout)
        return carry;
    // Laid out only: what fails here is reported when the page is printed.
    const ComposeLog log = w.log;
    const double size = w.vp->fontSize();
    const double spacing = w.vp->lineSpacing();
    const int align = w.vp->textAlign();
    w.vp->setFontSize(w.opt.mFontSize);
    try {
        const bool a4 = w.opt.bPaperA4;
        const TotalsTexts texts = continuation::continuationTexts(w, lastItem);
        TotalsPlan plan = PlanTotals(w, texts, continuation::continuationPlace(w, a4));
        TotalsTexts noted = texts;
        if (!plan.column.fits) {
            carry.column << QStringList{texts.columnCaptions.value(0) + QLatin1Char(' ')} + texts.weights;
            if (!texts.invQty.isEmpty())
                carry.column << QStringList{texts.columnCaptions.value(1) + QLatin1Char(' ')} + texts.invQty;
            WithCarryNotes(noted, true, false, false);
            w.vp->setFontSize(w.opt.mFontSize);
            plan = PlanTotals(w, noted, continuation::continuationPlace(w, a4));
        }
        if (!plan.qty.fits) {
            carry.qty = QStringList{texts.qtyCaption + QLatin1Char(' ')} + texts.qty;
            WithCarryNotes(noted, false, true, false);
            w.vp->setFontSize(w.opt.mFontSize);
            plan = PlanTotals(w, noted, continuation::continuationPlace(w, a4));
        }
        carry.charges = !plan.charges.fits;
    } catch (const std::exception&) {  // platform::Error too
    }
    w.log = log;
    w.vp->setFontSize(size);
    w.vp->setLineSpacing(spacing);
    w.vp->setTextAlign(align);
    return carry;
}

QStringList ContinuationFobCarried(const PageContext& w, int lastItem)
{
    QStringList lines;
    // Laid out only: what fails here is reported when the page is printed.
    const ComposeLog log = w.log;
    const double size = w.vp->fontSize();
    w.vp->setFontSize(w.opt.mFontSize);
    try {
        const QStringList fob = continuation::fobTexts(w, lastItem, continuation::FocFilter(w.opt.optTotalFOC));
        if (!FobListFits(w, fob, ContinuationFobCell(w.opt.bPaperA4)))
            lines = fob;
    } catch (const std::exception&) {  // platform::Error too
    }
    w.log = log;
    w.vp->setFontSize(size);
    return lines;
}

int ContinuationLastItem(const PageContext& w, int startItem)
{
    int last = 0;
    try {
        const QVariant refno = w.data.hdec.Field(QStringLiteral("refno"));
        platform::Recordset items = w.data.rows->Items(*w.db.mConnData, refno, startItem, startItem + 6);
        for (int slot = 0; !items.IsEOF() && slot < 5; items.MoveNext(), ++slot)
            last = int(Num(items.Field(QStringLiteral("item"))));
        if (last > 0)
            return last;
        platform::Recordset before = w.data.rows->Items(*w.db.mConnData, refno, INT_MIN, startItem - 1);
        for (; !before.IsEOF(); before.MoveNext())
            last = int(Num(before.Field(QStringLiteral("item"))));
    } catch (const std::exception&) {  // platform::Error too
    }
    return last;
}

}  // namespace decprint
