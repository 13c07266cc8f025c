// The goods items of page 1 with the status code, the totals of those items with the
// short-shipment note, and the charges total line the continuation pages share.
#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "decl/ShortStatus.h"
#include "decprint/front/FrontPage.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using namespace decprint::front;
using MyFunc::dfStr;
using MyFunc::TrimBlanks;

namespace decprint {

namespace {
// Free-of-charge items have a non-zero free_c; a Null free_c counts as 0.
const QString kNotFoc = QStringLiteral(" and (free_c=0 or free_c is null)");
}  // namespace

PageOneItems FrontItems(const ItemPageContext& w)
{
    const QString P = procDoc();
    PageOneItems items;
    items.allShown = true;
    Trap(w, P, [&] {
        platform::Recordset rows =
            QExport(w, QStringLiteral("select * from ddec where refno=? and item <= 4 order by item"),
                    {Fld(w, QStringLiteral("refno"))});
        while (!rows.IsEOF()) {
            if (items.printed == 3)
                break;
            int slot = items.printed;
            Trap(w, QStringLiteral("(Form) frmPrintDec1::Sub DoDDEC"),
                 [&] { DoDDEC(w, platform::DbRow::Current(rows), slot); });
            rows.MoveNext();
            ++items.printed;
        }
        items.allShown = rows.IsEOF();
    });
    items.focFilter = w.opt.optTotalFOC ? QString() : kNotFoc;
    Size(w, w.opt.mFontSize);
    // status lines
    Trap(w, P, [&] {
        if (Str(w, QStringLiteral("status_code")).isEmpty() || w.opt.Check4 != 1)
            return;
        const bool rele = w.opt.optReleLoad == 1;
        const QString code = (!IsNullCol(w, QStringLiteral("status_code1")) && rele)
                                 ? Str(w, QStringLiteral("status_code1"))
                                 : Str(w, QStringLiteral("status_code"));
        const bool a4 = w.opt.bPaperA4;
        At(w, 1.45, a4 ? 25.13 : 24.4, QStringLiteral("STATUS=") + code);
        QString t;
        if (!IsNullCol(w, QStringLiteral("status_time1")) && rele)
            t = Str(w, QStringLiteral("status_time1"));
        else if (!IsNullCol(w, QStringLiteral("status_date")) && Str(w, QStringLiteral("status_time")).isEmpty())
            t = MyFunc::FormatDateBud2(Fld(w, QStringLiteral("status_date")));
        else
            t = Str(w, QStringLiteral("status_time"));
        At(w, 1.45, a4 ? 25.53 : 24.8, t);
    });
    return items;
}

namespace {

// The ink of a text on one line at the canvas's face and `points`, down from the line's top (cm);
// with `drawn`, its marks where the shaping puts them.
platform::TextMeasurer::Ink inkFromTop(const PageContext& w, const QString& text, double points, bool drawn = false)
{
    platform::PageFontSpec font = w.vp->font();
    font.points = points;
    font.bold = false;
    const platform::TextMeasurer& m = w.vp->measurer();
    const platform::TextMeasurer::Ink ink = drawn ? m.drawnInk(text, font) : m.ink(text, font);
    const double ascent = platform::TwipsToCm(m.ascent(font));
    return {ascent + platform::TwipsToCm(ink.top), ascent + platform::TwipsToCm(ink.foot)};
}

struct Member {
    QString sumSql, diffSql, sumCol, unitCol, diffCol;
    double x;
    bool money;
};

// The first line of the weights and of the quantities of page 1 (cm on the form); each line of a
// total is kTotalsPitchCm under the one before.
double weightsTop(bool a4) { return a4 ? 25.13 : 24.4; }
double quantitiesTop(bool a4) { return a4 ? 25.53 : 24.8; }
// The left end of the weights' column: its captions.
constexpr double kColumnCaptionX = 9.7;

// The per-unit lines of one total over the items up to `upTo`, as they are printed: the sum of
// each unit (with the declared difference when asked for) and the unit.
QStringList unitTexts(const PageContext& w, int upTo, const Member& m, const platform::Recordset* sums = nullptr)
{
    const QVariant refno = Fld(w, QStringLiteral("refno"));
    platform::Recordset s = sums ? *sums : QExport(w, m.sumSql, {refno, upTo});
    platform::Recordset d;
    if (w.opt.Check2 == 1)
        d = QExport(w, m.diffSql, {refno, upTo});
    QStringList texts;
    for (s.MoveFirst(); !s.IsEOF(); s.MoveNext()) {
        double amount = Num(s, m.sumCol);
        const QVariant unit = s.Field(m.unitCol);
        if (w.opt.Check2 == 1 && !platform::IsNull(unit)) {
            for (d.MoveFirst(); !d.IsEOF(); d.MoveNext()) {
                const QVariant du = d.Field(m.unitCol);
                if (!platform::IsNull(du) && dfStr(du).compare(dfStr(unit), Qt::CaseInsensitive) == 0) {
                    amount += Num(d, m.diffCol);
                    break;
                }
            }
        }
        const QString u = MyFunc::dfVntToTrimStr(unit);
        texts << (m.money ? u + QLatin1Char(' ') + FmtMoney(amount) : FmtWeight(amount) + QLatin1Char(' ') + u);
    }
    return texts;
}

// Prints lines of a total from y on, `pitch` apart (y moves down a pitch a line), each at the
// canvas's size or smaller to fit its place and at most `maxPoints` (0: no limit), on the
// baseline of the canvas's size.
void drawUnitLines(const PageContext& w, const QStringList& texts, const Member& m, double& y,
                   double pitch = kTotalsPitchCm, double maxPoints = 0)
{
    for (const QString& text : texts) {
        DrawTotalsLine(w, text, m.x, 2.8, y, maxPoints);
        if (!m.money)
            Size(w, w.opt.mFontSize);
        y += pitch;
    }
}

Member weightMember(const QString& col, const QString& unitCol, const QString& sumCol, double x)
{
    const QString head =
        QStringLiteral("select sum(%1) as %2, %3 from ddec where refno=? and item<=?").arg(col, sumCol, unitCol);
    const QString declared = col + QLatin1Char('1');
    const QString diff = QStringLiteral("select sum(") + declared + QLatin1Char('-') + col
                         + QStringLiteral(") as sumshort, ") + unitCol
                         + QStringLiteral(" from ddec where refno=? and item<=? and ") + declared
                         + QStringLiteral(" is not null group by ") + unitCol + QStringLiteral(" order by ") + unitCol;
    return {head + QStringLiteral(" group by %1 order by %1").arg(unitCol),
            diff,
            sumCol,
            unitCol,
            QStringLiteral("sumshort"),
            x,
            false};
}

Member netWeightMember()
{
    return weightMember(QStringLiteral("weight"), QStringLiteral("weight_u"), QStringLiteral("sumweight"), 11.55);
}

Member invQtyMember()
{
    return weightMember(QStringLiteral("invqty"), QStringLiteral("invqty_u"), QStringLiteral("suminvqty"), 11.55);
}

Member qtyMember()
{
    return weightMember(QStringLiteral("qty"), QStringLiteral("qty_u"), QStringLiteral("sumqty"), 6.7);
}

// The captions of page 1's totals, and where they stand.
TotalsTexts pageOneCaptions(const PageContext& w)
{
    TotalsTexts t;
    t.columnCaptions << QStringLiteral("Total N.W.:");
    if (w.opt.mPrintTotalInvQty)
        t.columnCaptions << QStringLiteral("Total Inv. QTY.:");
    t.qtyCaption = QStringLiteral("Total QTY.:");
    return t;
}

// The form keeps two rows for the quantities beside the weights' column. On A4 the row of the
// weights keeps the least white under the rule drawn over it (half the rule's pen under its middle).
TotalsPlace pageOnePlace(bool a4)
{
    TotalsPlace place{weightsTop(a4), kColumnCaptionX, quantitiesTop(a4), PageOneFoot(a4), 2};
    if (a4)
        place.columnCeiling = PageOneFobCell(a4).top + 0.5 * platform::PagePen().widthCm + kLeastWhiteCm;
    return place;
}

// The FOB per currency over the items up to a number, free-of-charge items left out by `focFilter`.
Member fobMember(const QString& focFilter)
{
    return {QStringLiteral("select sum(fob_vf) as sumamtf, curr_code from ddec where refno=? and item<=?") + focFilter
                + QStringLiteral(" group by curr_code order by curr_code"),
            QStringLiteral("select sum(fob_vf1-fob_vf) as sumshortf, curr_code from ddec where refno=? and "
                           "item<=?")
                + focFilter + QStringLiteral(" and fob_vf1 is not null group by curr_code order by curr_code"),
            QStringLiteral("sumamtf"),
            QStringLiteral("curr_code"),
            QStringLiteral("sumshortf"),
            14.6,
            true};
}

}  // namespace

void FrontTotals(const FrontPageContext& w, const PageOneItems& items)
{
    QString focFilter = items.focFilter;
    const QString P = procDoc();
    const bool a4 = w.opt.bPaperA4;
    const bool customs = w.opt.bCustomsLayout;
    QVariant refno;
    Trap(w, P, [&] { refno = Fld(w, QStringLiteral("refno")); });
    // 1-2. foreign-currency sums and the first line
    const Member fob = fobMember(focFilter);
    platform::Recordset fobSums;
    bool haveFob = false;
    Trap(w, P, [&] {
        fobSums = QExport(w, fob.sumSql, {refno, items.printed});
        haveFob = true;
    });
    double y = fobSums.RecordCount() == 1 ? (a4 ? 25.23 : 24.6) : (a4 ? 25.13 : 24.4);
    // 3. short-shipment note
    Trap(w, P, [&] {
        if (!core::state().bPrintOwnConn)
            return;
        const std::optional<QString> date = AcceptedShortDate(w, w.front.mDeclNo);
        if (!date || customs)
            return;
        // The date and time at the page's size, as the list's place is worked out under them.
        Size(w, w.opt.mFontSize);
        if (!date->isEmpty()) {
            DispTextBox(w, QStringLiteral("SHORT UPDATE"), QStringLiteral("SHORT UPDATE : "), kShortListX, 25.9, 5, 1);
            DispTextBox(w, QStringLiteral("SHORT UPDATE"), *date, kShortListX, kShortListDateY, 5, 1);
        }
        Align(w, 0);
        // The list where it fits its place clear of the charges line (the memo builder decided
        // with the same fit), otherwise the note that it is on the last page.
        const QString text = w.memo.bShortToMemo ? QStringLiteral(u"พิมพ์รายการ Short ที่หน้าสุดท้าย") : w.memo.mShortList;
        const double size = w.vp->fontSize();
        const ShortListFit fit = FitShortList(w, text, PageOneCharges(w, items.printed), *date);
        Size(w, fit.points);
        Spacing(w, 100);
        Box(w, text, kShortListX, kShortListY + fit.dropCm, Cm(fit.widthCm), QStringLiteral("0cm"), true);
        Size(w, size);
    });
    Spacing(w, 100);
    // 4-5. foreign-currency lines
    Align(w, 2);
    const FobCell cell = PageOneFobCell(a4);
    if (haveFob)
        Trap(w, P, [&] {
            const QStringList lines =
                w.memo.bPageOneFobCarried ? QStringList{kColumnNote} : unitTexts(w, items.printed, fob, &fobSums);
            if (lines.size() == 1 && !w.memo.bPageOneFobCarried) {
                drawUnitLines(w, lines, fob, y);
                return;
            }
            // in its cell over the baht line's: closer, higher and smaller where it needs; the note
            // low in the cell, its marks away from the goods over it
            Size(w, w.opt.mFontSize);
            const FobListFit fit =
                FitFobList(w, lines, w.memo.bPageOneFobCarried ? cell.bahtY : cell.firstY, cell.top, cell.bahtY);
            y = fit.top;
            // at the page's size where they fit so, else at the size planned
            const double most = fit.points < w.opt.mFontSize - 1e-9 ? fit.points : 0;
            for (const QString& line : lines) {
                Size(w, w.opt.mFontSize);
                DrawTotalsLine(w, line, fob.x, 2.8, y, most);
                y += fit.pitch;
            }
            Size(w, w.opt.mFontSize);
        });
    // 6. zero duty switch
    Trap(w, P, [&] { w.front.mDecZeroPrn = ExportSetting(QStringLiteral("DECZEROPRN"), QStringLiteral("N")); });
    // 7. baht and duty follow the second FOC option
    focFilter = w.opt.optTotalFOC2 ? QString() : kNotFoc;
    // 8-9. baht and duty
    Trap(w, P, [&] {
        const platform::Recordset r = QExport(
            w,
            QStringLiteral("select sum(fob_vb) as sumamtb,sum(duty_amtp) as sumduty_amtp from ddec where refno=? and "
                           "item<=?")
                + focFilter,
            {refno, items.printed});
        if (r.IsEOF())
            return;
        y = cell.bahtY;  // in its own cell, under the list's
        double amount = Num(r, QStringLiteral("sumamtb"));
        if (w.opt.Check2 == 1)
            Trap(w, P, [&] {
                const platform::Recordset s = QExport(
                    w,
                    QStringLiteral("select sum(fob_vb1-fob_vb) as sumshortb from ddec where refno=? and item<=?")
                        + focFilter + QStringLiteral(" and fob_vb1 is not null"),
                    {refno, items.printed});
                if (!s.IsEOF())
                    amount += Num(s, QStringLiteral("sumshortb"));
            });
        // right-aligned at 17.4, inside its cell of the totals' column (2.55 cm)
        const QString t = QStringLiteral("THB ") + FmtMoney(amount);
        Size(w, platform::FitText(*w.vp, t, 2.55, platform::StepSizes(w.vp->fontSize(), 6)).points);
        DispTextBox(w, QStringLiteral(u"ราคาของ FOB (บาท)"), t, 13.9, y, 3.5, 1);
        const QVariant duty = r.Field(QStringLiteral("sumduty_amtp"));
        const bool shown = w.front.mDecZeroPrn.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0
                           || (!platform::IsNull(duty) && NumOf(duty) != 0) || a4;
        const QString dutyText = FmtMoney(NumOf(duty));
        if (shown) {
            Size(w, w.opt.mFontSize);
            DispTextBox(w, QStringLiteral(u"อากรขาออก"), dutyText, 17.4, a4 ? 25.8 : 25.4, 3.2, 1);
        }
        Size(w, w.opt.mFontSize);
        if (items.allShown && shown) {
            DispTextBox(w, QStringLiteral(u"อากรขาออก"), dutyText, 17.4, 26.7, 3.2, 1);
            Size(w, w.opt.mFontSize);
        }
    });
    if (customs) {
        Align(w, 0);
        return;
    }
    // 12. weights
    y = weightsTop(a4);
    Align(w, 0);
    Size(w, w.opt.mFontSize);
    TotalsTexts texts = pageOneCaptions(w);
    Trap(w, P, [&] { texts.weights = unitTexts(w, items.printed, netWeightMember()); });
    if (w.opt.mPrintTotalInvQty)
        Trap(w, P, [&] { texts.invQty = unitTexts(w, items.printed, invQtyMember()); });
    Trap(w, P, [&] { texts.qty = unitTexts(w, items.printed, qtyMember()); });
    texts.charges = ChargesEntries(w, items.printed, w.log.issues);
    if (!w.memo.mCharges.isEmpty())  // on the last page
        texts.charges = QStringList{kChargesNote};
    const bool columnCarried = w.memo.bPageOneColumnCarried;
    WithCarryNotes(texts, columnCarried, w.memo.bPageOneQtyCarried, false);
    TotalsPlan plan;
    plan.column.top = y;
    Trap(w, P, [&] { plan = PlanTotals(w, texts, pageOnePlace(a4)); });
    // the gross weight on the row of the column's first line
    y = plan.column.top;
    Size(w, w.opt.mFontSize);
    Trap(w, P, [&] { At(w, 5.1, y, QStringLiteral("Total G.W.:")); });
    Trap(w, P, [&] { At(w, 10, y + ColumnCaptionDrop(w, plan.column.points), QStringLiteral("Total N.W.:")); });
    Size(w, w.opt.mFontSize);
    Align(w, 2);
    Trap(w, P, [&] {
        const QVariant declared = Fld(w, QStringLiteral("grosswgt1"));
        const double g =
            (w.opt.Check2 == 1 && !platform::IsNull(declared)) ? NumOf(declared) : Num(w, QStringLiteral("GROSSWGT"));
        DispTextBox(w, QStringLiteral(u"น้ำหนักรวม"), FmtWeight(g) + QLatin1Char(' ') + w.data.mGrowU, 6.7, y, 2.8, 1);
        Size(w, w.opt.mFontSize);
    });
    // The net weights and the invoice quantities under them, closer and smaller where they would
    // reach the caption of the carried totals.
    Trap(w, P, [&] { drawUnitLines(w, texts.weights, netWeightMember(), y, plan.column.pitch, plan.column.points); });
    // 13. invoice quantities
    Align(w, 0);
    if (w.opt.mPrintTotalInvQty && !columnCarried) {
        Trap(w, P, [&] {
            At(w, kColumnCaptionX, y + ColumnCaptionDrop(w, plan.column.points), QStringLiteral("Total Inv. QTY.:"));
        });
        Size(w, w.opt.mFontSize);
        Align(w, 2);
        Trap(w, P, [&] { drawUnitLines(w, texts.invQty, invQtyMember(), y, plan.column.pitch, plan.column.points); });
    }
    // 14. quantities
    y = quantitiesTop(a4);
    Align(w, 0);
    Trap(w, P, [&] { At(w, 5.1, y, QStringLiteral("Total QTY.:")); });
    Align(w, 2);
    // as planned: closer and smaller where the charges line needs their room, each on its row
    Trap(w, P, [&] {
        const Member qty = qtyMember();
        for (qsizetype k = 0; k < texts.qty.size(); ++k) {
            y = plan.qtyRows.value(k, y);
            drawUnitLines(w, {texts.qty[k]}, qty, y, plan.qty.pitch,
                          plan.qty.points < w.opt.mFontSize - 1e-9 ? plan.qty.points : 0);
        }
    });
    // 15. charges: under the totals, or beside the weights' column, clear of the foot's captions
    DrawCharges(w, plan.charges);
    Align(w, 0);
}

int PageOneItemCount(const PageContext& w)
{
    int count = 0;
    try {
        platform::Recordset rows = QExport(w, QStringLiteral("select item from ddec where refno=? and item <= 4"),
                                           {Fld(w, QStringLiteral("refno"))});
        for (; !rows.IsEOF() && count < 3; rows.MoveNext())
            ++count;
    } catch (const std::exception&) {  // platform::Error too
    }
    return count;
}

namespace {

// Page 1's totals as printed, read without reporting failures (the totals report them when they
// are printed); the charges line is the note when it goes to the last page.
TotalsTexts quietPageOneTexts(const PageContext& w, int itemsPrinted)
{
    TotalsTexts texts = pageOneCaptions(w);
    const auto quietly = [](const auto& read) {
        try {
            return read();
        } catch (const std::exception&) {  // platform::Error too
            return QStringList();
        }
    };
    texts.weights = quietly([&] { return unitTexts(w, itemsPrinted, netWeightMember()); });
    if (w.opt.mPrintTotalInvQty)
        texts.invQty = quietly([&] { return unitTexts(w, itemsPrinted, invQtyMember()); });
    texts.qty = quietly([&] { return unitTexts(w, itemsPrinted, qtyMember()); });
    QVector<ComposeIssue> reported;
    texts.charges = ChargesEntries(w, itemsPrinted, reported);
    return texts;
}

// Plans page one's totals at the page's own size, with `texts` adjusted by `adjust`, and gives the
// drawing state back as it was; `use` reads the plan. A plan that cannot be made leaves nothing.
template <typename Adjust, typename Use>
void planPageOne(const PageContext& w, int itemsPrinted, Adjust adjust, Use use)
{
    const double size = w.vp->fontSize();
    const double spacing = w.vp->lineSpacing();
    const int align = w.vp->textAlign();
    Size(w, w.opt.mFontSize);
    TotalsTexts texts = quietPageOneTexts(w, itemsPrinted);
    adjust(texts);
    try {
        use(texts, PlanTotals(w, texts, pageOnePlace(w.opt.bPaperA4)));
    } catch (const std::exception&) {  // platform::Error too
    }
    Size(w, size);
    w.vp->setLineSpacing(spacing);
    Align(w, align);
}

}  // namespace

PageOneCarry PageOneCarried(const PageContext& w, int itemsPrinted)
{
    PageOneCarry carry;
    if (w.opt.bCustomsLayout)
        return carry;
    planPageOne(
        w, itemsPrinted, [](TotalsTexts&) {},
        [&](const TotalsTexts& texts, TotalsPlan plan) {
            const TotalsPlace at = pageOnePlace(w.opt.bPaperA4);
            TotalsTexts noted = texts;
            // in the memo rows under the captions the continuation pages' carried totals have
            if (!plan.column.fits) {
                carry.column << QStringList{QStringLiteral("Total N.W. : ")} + texts.weights;
                if (!texts.invQty.isEmpty())
                    carry.column << QStringList{QStringLiteral("Total Inv. QTY. : ")} + texts.invQty;
                WithCarryNotes(noted, true, false, false);
                Size(w, w.opt.mFontSize);
                plan = PlanTotals(w, noted, at);
            }
            if (!plan.qty.fits) {
                carry.qty = QStringList{QStringLiteral("Total QTY. : ")} + texts.qty;
                WithCarryNotes(noted, false, true, false);
                Size(w, w.opt.mFontSize);
                plan = PlanTotals(w, noted, at);
            }
            if (!plan.charges.fits)
                carry.charges = texts.charges.join(QStringLiteral(", "));
        });
    return carry;
}

ChargesPlace PageOneCharges(const PageContext& w, int itemsPrinted)
{
    ChargesPlace place;
    if (w.opt.bCustomsLayout)
        return place;
    planPageOne(
        w, itemsPrinted,
        [&](TotalsTexts& texts) {
            WithCarryNotes(texts, w.memo.bPageOneColumnCarried, w.memo.bPageOneQtyCarried, false);
            if (!w.memo.mCharges.isEmpty())
                texts.charges = QStringList{kChargesNote};
        },
        [&](const TotalsTexts&, const auto& plan) { place = plan.charges.place; });
    return place;
}

std::optional<QString> AcceptedShortDate(const PageContext& w, const QVariant& decNo)
{
    if (!core::state().bPrintOwnConn)
        return std::nullopt;
    const platform::Recordset sh =
        QOwn(w,
             QStringLiteral("select h.rcvdate,h.rcvtime from short_hdr h where h.decno=? and h.status=%1 "
                            "order by h.transno")
                 .arg(shortdecl::SqlLetter(shortdecl::Status::Finished)),
             {decNo});
    if (sh.IsEOF())
        return std::nullopt;
    if (platform::IsNull(sh.Field(QStringLiteral("rcvdate"))))
        return QString();
    return MyFunc::FormatDate32(sh.Field(QStringLiteral("rcvdate"))) + QLatin1Char(' ')
           + Str(sh, QStringLiteral("rcvtime"));
}

ShortListFit FitShortList(const PageContext& w, const QString& text, const ChargesPlace& charges, const QString& date)
{
    const double size = w.vp->fontSize();
    const double spacing = w.vp->lineSpacing();
    w.vp->setLineSpacing(100);
    ShortListFit fit;
    Size(w, w.opt.mFontSize);
    const platform::PageFontSpec full = w.vp->font();
    // Beside the charges line: a word space left of it.
    const double besideWidth = kChargesX - kClearOfRuleCm - kShortListX;
    // The list's advance on one line at the page's size, measured once: at a smaller size it is
    // about as much smaller, and wrapped it takes at least that advance over its width in lines
    // (a tenth left for the rounding of the sizes). A size at which even so few lines pass the
    // place's foot is passed over without laying the list out.
    const double fullAdvanceCm = platform::TwipsToCm(w.vp->measurer().advance(text, full));
    // The ink of the acceptance's date and time over it ends here, as they are drawn: at the page's
    // size (the whole size when fitting to the width is on) on the baseline of the whole size, the
    // glyphs as the shaping places them (the list's first line measured so too).
    double dateInkFoot = kShortListDateY;
    if (!date.isEmpty()) {
        const int whole = int(std::nearbyint(w.opt.mFontSize));  // halves to the even neighbour
        platform::PageFontSpec drawn = full;
        drawn.bold = false;
        drawn.points = w.opt.Check1 || w.page.bForceFit ? whole : w.opt.mFontSize;
        platform::PageFontSpec kept = drawn;
        kept.points = whole;
        dateInkFoot += platform::TwipsToCm(w.vp->measurer().ascent(kept) + w.vp->measurer().drawnInk(date, drawn).foot);
    }
    for (const double points : platform::StepSizes(w.opt.mFontSize, kFitFloorPt)) {
        Size(w, points);
        fit.points = points;
        // smaller on the baseline of the page's size, clear of the date and time above
        fit.dropCm =
            std::max(0.0, platform::TwipsToCm(w.vp->measurer().ascent(full) - w.vp->measurer().ascent(w.vp->font())));
        fit.dropCm = std::max(fit.dropCm,
                              dateInkFoot + kInkClearCm - kShortListY - inkFromTop(w, text.left(64), points, true).top);
        const double top = kShortListY + fit.dropCm;
        const double leastLines =
            std::max(1.0, std::ceil(0.9 * fullAdvanceCm * points / w.opt.mFontSize / kShortListWidthCm - 1e-9));
        if (top + leastLines * platform::TwipsToCm(w.vp->measurer().lineHeight(w.vp->font())) > kShortListFootCm + 1e-9)
            continue;
        // The whole width down to the place's foot where its ink keeps clear of the charges line's
        // (above or under it); else beside it.
        const platform::TextMeasurer& m = w.vp->measurer();
        const platform::TextMeasurer::Ink ink = m.ink(text, w.vp->font());
        const double ascent = platform::TwipsToCm(m.ascent(w.vp->font()));
        const double descent = platform::TwipsToCm(m.lineHeight(w.vp->font())) - ascent;
        const double inkTop = top + ascent + platform::TwipsToCm(ink.top);
        for (const double width : {kShortListWidthCm, besideWidth}) {
            const double height = BoxHeightCm(w, text, kShortListX, top, Cm(width), QStringLiteral("0cm"), true);
            const double inkFoot = top + height - descent + platform::TwipsToCm(ink.foot);
            const bool clear = width < kShortListWidthCm || !charges.drawn || charges.foot + kInkClearCm <= inkTop
                               || inkFoot + kInkClearCm <= charges.top;
            if (clear && top + height <= kShortListFootCm + 1e-9) {
                fit.fits = true;
                fit.widthCm = width;
                break;
            }
        }
        if (fit.fits)
            break;
    }
    Size(w, size);
    w.vp->setLineSpacing(spacing);
    return fit;
}

TotalsFoot PageOneFoot(bool a4)
{
    // The A4 sheet draws them 0.4 cm lower than the values' places.
    TotalsFoot foot;
    foot.carriedY = 27.05 - 0.4;
    foot.statementY = 27.5 - 0.4;
    foot.signerCaptionY = 27.5 - 0.4;
    foot.signerNameY = a4 ? 26.9 : 0;
    return foot;
}

TotalsFoot ContinuationFoot(bool a4)
{
    // The A4 continuation sheet draws them 0.4 cm higher than the values' places.
    TotalsFoot foot;
    foot.carriedY = 26.95 + 0.4;
    foot.statementY = 27.5 + 0.4;
    foot.signerCaptionY = 27.3 + 0.4;
    foot.signerNameY = a4 ? 27.6 : 0;
    return foot;
}

namespace {

// Where the ink of the captions under the totals begins (cm on the form).
double carriedInkTop(const PageContext& w, const TotalsFoot& foot)
{
    return foot.carriedY + inkFromTop(w, QStringLiteral(u"รวม/ยกไป"), 8).top;
}

// Where the ink of the declarant's statement or of the signer's caption begins, whichever is
// higher; the marks over "ชื่อ" in the caption as they are drawn.
double statementInkTop(const PageContext& w, const TotalsFoot& foot)
{
    return std::min(foot.statementY
                        + inkFromTop(w, QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและส่งออกสำเร็จ"), 10).top,
                    foot.signerCaptionY + inkFromTop(w, QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)"), 9, true).top);
}

// The signer's name, a Thai name with the marks over its letters as high as they stand.
double signerNameInkTop(const PageContext& w, const TotalsFoot& foot)
{
    return foot.signerNameY + inkFromTop(w, QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)"), w.opt.mFontSize).top;
}

// The ink of lines on the baseline of the canvas's size at `points`, from the line's top (cm): the
// highest top and the lowest foot among them.
platform::TextMeasurer::Ink linesInk(const PageContext& w, const QStringList& lines, double points)
{
    const platform::TextMeasurer& m = w.vp->measurer();
    platform::PageFontSpec font = w.vp->font();
    const double baseline = platform::TwipsToCm(m.ascent(font));
    font.points = points;
    platform::TextMeasurer::Ink all{0, 0};
    bool first = true;
    for (const QString& line : lines) {
        // the font's measure and the marks as the shaping stacks them, whichever reaches further
        const platform::TextMeasurer::Ink measured = m.ink(line, font), drawn = m.drawnInk(line, font);
        if (measured.top == 0 && measured.foot == 0 && drawn.top == 0 && drawn.foot == 0)
            continue;
        const platform::TextMeasurer::Ink ink{std::min(measured.top, drawn.top), std::max(measured.foot, drawn.foot)};
        const double top = baseline + platform::TwipsToCm(ink.top), bottom = baseline + platform::TwipsToCm(ink.foot);
        all = first ? platform::TextMeasurer::Ink{top, bottom}
                    : platform::TextMeasurer::Ink{std::min(all.top, top), std::max(all.foot, bottom)};
        first = false;
    }
    return all;
}

// How far the ink of lines at `points` reaches from the highest mark over a letter to the lowest
// under one, the marks where the shaping stacks them (cm).
double drawnLinesHeight(const PageContext& w, const QStringList& lines, double points)
{
    const platform::TextMeasurer& m = w.vp->measurer();
    platform::PageFontSpec font = w.vp->font();
    font.points = points;
    double top = 1e9, foot = -1e9;
    for (const QString& line : lines) {
        const platform::TextMeasurer::Ink ink = m.drawnInk(line, font);
        top = std::min(top, platform::TwipsToCm(ink.top));
        foot = std::max(foot, platform::TwipsToCm(ink.foot));
    }
    return foot - top;
}

// The line spacing (percent) of the rows of a broken line at the canvas's font: half the line's
// height, more where a row's ink as drawn (its marks included) would come closer than kInkClearCm
// to the ink of the row over it.
double rowsSpacing(const PageContext& w, const QStringList& rows)
{
    const platform::TextMeasurer& m = w.vp->measurer();
    const platform::PageFontSpec font = w.vp->font();
    const double line = m.lineHeight(font);
    double pitch = 0.5 * line;
    for (qsizetype i = 1; i < rows.size(); ++i)
        pitch = std::max(pitch, m.drawnInk(rows[i - 1], font).foot - m.drawnInk(rows[i], font).top
                                    + platform::CmToTwips(kInkClearCm));
    return line > 0 ? std::ceil(100 * pitch / line) : 50;
}

// The charges at `points` in a box `widthCm` wide: on one line when it fits, else (when `wrap`)
// broken between its charges, each charge's label with its amounts, and a charge wider than the
// box between its currencies; empty when it takes more than one line and may not be broken.
QString chargesAt(const PageContext& w, const QStringList& entries, double points, double widthCm, bool wrap)
{
    const double size = w.vp->fontSize();
    Size(w, points);
    const auto fits = [&](const QString& s) { return !platform::FitText(*w.vp, s, widthCm, {points}).cut; };
    QString text = entries.join(QStringLiteral(", "));
    if (!fits(text)) {
        if (!wrap) {
            text.clear();
        } else {
            // The pieces a line may end after, with what joins each to the one before.
            static const QRegularExpression currencies(QStringLiteral(",(?=[A-Z]{3} )"));
            struct Piece {
                QString text, join;
            };
            QVector<Piece> pieces;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const QString join = i == 0 ? QString() : QStringLiteral(", ");
                if (fits(entries[i])) {
                    pieces.push_back({entries[i], join});
                    continue;
                }
                const QStringList parts = entries[i].split(currencies);
                for (qsizetype k = 0; k < parts.size(); ++k)
                    pieces.push_back({parts[k], k == 0 ? join : QStringLiteral(",")});
            }
            QString current = pieces.value(0).text;
            text.clear();
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                const QString longer = current + pieces[i].join + pieces[i].text;
                if (fits(longer)) {
                    current = longer;
                } else {
                    text += current + pieces[i].join.trimmed() + QStringLiteral("\r\n");
                    current = pieces[i].text;
                }
            }
            text += current;
        }
    }
    Size(w, size);
    return text;
}

}  // namespace

void DrawTotalsLine(const PageContext& w, const QString& text, double x, double width, double y, double maxPoints)
{
    // clear of the caption left of the list: smaller on the line's baseline
    const platform::PageFontSpec full = w.vp->font();
    double points =
        platform::FitText(*w.vp, text, width - kTotalsValueInsetCm, platform::StepSizes(w.vp->fontSize(), 6)).points;
    if (maxPoints > 0)
        points = std::min(points, maxPoints);
    Size(w, points);
    const double drop =
        std::max(0.0, platform::TwipsToCm(w.vp->measurer().ascent(full) - w.vp->measurer().ascent(w.vp->font())));
    // A line of a planned column keeps the size its place was planned for, whatever the automatic
    // size says: at the canvas's own size it would run into the lines under it.
    const bool forced = w.page.bForceFit;
    if (maxPoints > 0)
        w.page.bForceFit = true;
    DispTextBox(w, QStringLiteral(u"ยอดรวม"), text, x, y + drop, width, 1);
    w.page.bForceFit = forced;
}

double ColumnCaptionDrop(const PageContext& w, double points)
{
    const platform::PageFontSpec full = w.vp->font();
    Size(w, points);
    return std::max(0.0, platform::TwipsToCm(w.vp->measurer().ascent(full) - w.vp->measurer().ascent(w.vp->font())));
}

double LinesInkFoot(const PageContext& w, const QStringList& lines, double y)
{
    return y + linesInk(w, lines, w.vp->fontSize()).foot;
}

ColumnFit FitTotalsLines(const PageContext& w, const QStringList& lines, const QStringList& measuredWith, double firstY,
                         double limit, double closePoints, double ceiling)
{
    ColumnFit fit;
    const double full = w.vp->fontSize();
    fit.points = full;
    fit.top = firstY;
    const qsizetype n = lines.size();
    const QVector<double> sizes =
        closePoints > 0 ? QVector<double>{closePoints} : platform::StepSizes(full, std::min(full, kFitFloorPt));
    for (const double points : sizes) {
        const platform::TextMeasurer::Ink ink = linesInk(w, lines + measuredWith, points);
        fit.points = points;
        // lower where their ink would reach over the ceiling
        fit.top = n > 0 ? std::max(firstY, ceiling - ink.top) : firstY;
        // as close as their ink allows
        fit.pitch = std::min(kTotalsPitchCm, ink.height() + kInkClearCm);
        if (n > 1 && closePoints <= 0)
            fit.pitch = std::max(fit.pitch, std::min(kTotalsPitchCm, (limit - fit.top - ink.foot) / double(n - 1)));
        fit.inkFoot = fit.top + fit.pitch * double(std::max<qsizetype>(n - 1, 0)) + ink.foot;
        // and each line's marks as drawn clear of the next line's (a tone over a vowel on one, a
        // vowel under a letter on the line over it)
        fit.fits = fit.inkFoot <= limit + 1e-9
                   && (n < 2 || drawnLinesHeight(w, lines, points) + kInkClearCm <= fit.pitch + 1e-9);
        if (fit.fits)
            break;
    }
    return fit;
}

ColumnFit FitTotalsColumn(const PageContext& w, const QStringList& lines, const QStringList& captions, double firstY,
                          const TotalsFoot& foot, double closePoints, double ceiling)
{
    // clear of every caption under it and of the signer's name, which its lines stand over
    double limit = std::min(carriedInkTop(w, foot), statementInkTop(w, foot));
    if (foot.signerNameY > 0)
        limit = std::min(limit, signerNameInkTop(w, foot));
    return FitTotalsLines(w, lines, captions, firstY, limit - kInkClearCm, closePoints, ceiling);
}

FobListFit FitFobList(const PageContext& w, const QStringList& lines, double firstY, double cellTop, double cellFoot)
{
    FobListFit fit;
    const double full = w.vp->fontSize();
    fit.top = firstY;
    fit.points = full;
    const qsizetype n = lines.size();
    if (n == 0)
        return fit;
    const platform::TextMeasurer& m = w.vp->measurer();
    platform::PageFontSpec font = w.vp->font();
    const double baseline = platform::TwipsToCm(m.ascent(font));
    const double limit = cellFoot - kClearOfRuleCm;
    for (const double points : platform::StepSizes(full, std::min(full, kFitFloorPt))) {
        // their ink as drawn on the baseline of the page's size, from a line's top
        font.points = points;
        double inkTop = 1e9, inkFoot = -1e9;
        for (const QString& line : lines) {
            const platform::TextMeasurer::Ink ink = m.drawnInk(line, font);
            inkTop = std::min(inkTop, baseline + platform::TwipsToCm(ink.top));
            inkFoot = std::max(inkFoot, baseline + platform::TwipsToCm(ink.foot));
        }
        fit.points = points;
        QVector<double> pitches{std::min(kTotalsPitchCm, inkFoot - inkTop + kInkClearCm)};
        if (points >= full - 1e-9)
            pitches.prepend(kTotalsPitchCm);
        for (const double pitch : pitches) {
            fit.pitch = pitch;
            // at its place where the cell holds it there, else as near to it as it holds
            const double highest = cellTop + kInkClearCm - inkTop;
            const double lowest = limit - pitch * double(n - 1) - inkFoot;
            fit.top = std::clamp(firstY, std::min(highest, lowest), lowest);
            fit.fits = highest <= lowest + 1e-9;
            if (fit.fits)
                return fit;
        }
    }
    return fit;
}

FobCell PageOneFobCell(bool a4) { return a4 ? FobCell{25.13, 25.2, 25.9} : FobCell{24.4, 24.4, 25.4}; }
FobCell ContinuationFobCell(bool a4) { return a4 ? FobCell{25.9, 25.9, 26.6} : FobCell{24.8, 24.8, 25.8}; }

bool FobListFits(const PageContext& w, const QStringList& lines, const FobCell& cell)
{
    return lines.size() <= 1 || FitFobList(w, lines, cell.firstY, cell.top, cell.bahtY).fits;
}

QStringList PageOneFobTexts(const PageContext& w, int itemsPrinted)
{
    try {
        return unitTexts(w, itemsPrinted, fobMember(w.opt.optTotalFOC ? QString() : kNotFoc));
    } catch (const std::exception&) {  // platform::Error too
        return {};
    }
}

ChargesFit FitCharges(const PageContext& w, const QStringList& entries, const QVector<ChargesRoom>& rooms,
                      const TotalsFoot& foot)
{
    ChargesFit fit;
    if (entries.isEmpty() || rooms.isEmpty())
        return fit;
    const double size = w.vp->fontSize();
    const double spacing = w.vp->lineSpacing();
    const double statement = statementInkTop(w, foot) - kInkClearCm;
    const double name = foot.signerNameY > 0 ? signerNameInkTop(w, foot) - kInkClearCm : statement;
    const platform::TextMeasurer& m = w.vp->measurer();
    // One line from the canvas's size down, broken between its charges from 9 points down.
    const QVector<double> sizes = platform::StepSizes(size, std::min(size, kFitFloorPt));
    const auto place = [&](const ChargesRoom& room, double points, bool wrap, ChargesFit& out) {
        const QString text = chargesAt(w, entries, points, room.widthCm, wrap);
        if (text.isEmpty())
            return false;
        Size(w, points);
        const platform::PageFontSpec font = w.vp->font();
        const QStringList paragraphs = text.split(QStringLiteral("\r\n"));
        out.spacing = rowsSpacing(w, paragraphs);
        Spacing(w, out.spacing);
        const double ascent = platform::TwipsToCm(m.ascent(font));
        const double descent = platform::TwipsToCm(m.lineHeight(font)) - ascent;
        const double inkTop = ascent + platform::TwipsToCm(m.drawnInk(paragraphs.first(), font).top);
        const double top = std::max(room.top, room.aboveInkFoot + kInkClearCm - inkTop);
        const double height = BoxHeightCm(w, text, kChargesX, top, Cm(room.widthCm), QStringLiteral("0cm"), wrap);
        out.text = text;
        out.points = points;
        out.wrap = wrap;
        out.top = top;
        out.widthCm = room.widthCm;
        out.place.drawn = true;
        out.place.top = top + inkTop;
        // the marks under its last line as they are drawn, over the signer's caption
        out.place.foot = top + height - descent + platform::TwipsToCm(m.drawnInk(paragraphs.last(), font).foot);
        // Under the signer's name where it reaches it.
        const double limit =
            kChargesX + room.widthCm > kSignNameLeftA4Cm - kClearOfRuleCm ? std::min(statement, name) : statement;
        return out.place.foot <= limit + 1e-9;
    };
    bool placed = false;
    for (const double points : sizes) {
        const bool wrap = points <= 9 + 1e-9;
        for (const ChargesRoom& room : rooms) {
            ChargesFit candidate;
            if (place(room, points, wrap, candidate)) {
                fit = candidate;
                placed = true;
                break;
            }
        }
        if (placed)
            break;
    }
    if (!placed) {
        place(rooms.first(), sizes.last(), true, fit);
        fit.fits = false;
    }
    Size(w, size);
    w.vp->setLineSpacing(spacing);
    return fit;
}

TotalsPlan PlanTotals(const PageContext& w, const TotalsTexts& t, const TotalsPlace& at)
{
    const QStringList column = t.weights + t.invQty;
    const qsizetype lines = column.size();
    // The quantities under their caption, clear of the declarant's statement and the signer's
    // caption under them.
    const double qtyLimit = statementInkTop(w, at.foot) - kInkClearCm;
    // (the caption stands on the first line's row)
    const auto qtyCaptionInkFoot = [&](const ColumnFit& q) { return LinesInkFoot(w, {t.qtyCaption}, q.top); };
    const auto planWith = [&](const ColumnFit& c, ColumnFit q) {
        TotalsPlan plan;
        plan.column = c;
        // each line a pitch under the one over it; past the form's rows, down to the row of the
        // column's line beside it where it stands beside one
        const double lastOwn = q.top + q.pitch * double(std::max<qsizetype>(t.qty.size() - 1, 0));
        double least = 0;
        if (at.qtyFormRows > 0 && t.qty.size() > at.qtyFormRows)
            least = std::min(kTotalsPitchCm, linesInk(w, t.qty, q.points).height() + kInkClearCm);
        for (qsizetype k = 0; k < t.qty.size(); ++k) {
            double y = k == 0 ? q.top : plan.qtyRows.last() + q.pitch;
            if (at.qtyFormRows > 0 && k >= at.qtyFormRows && c.pitch > 0) {
                const double row = std::ceil((plan.qtyRows.last() + least - c.top) / c.pitch - 1e-9);
                if (row < double(lines))
                    y = c.top + row * c.pitch;
            }
            plan.qtyRows << y;
        }
        double qtyEnd = q.top + q.pitch * double(t.qty.size());
        if (least > 0) {
            q.inkFoot += plan.qtyRows.last() - lastOwn;
            q.fits = q.fits && q.inkFoot <= qtyLimit + 1e-9;
            qtyEnd = plan.qtyRows.last() + q.pitch;
        }
        plan.qty = q;
        const double qtyInkFoot = std::max(qtyCaptionInkFoot(q), t.qty.isEmpty() ? 0.0 : q.inkFoot);
        const double columnEnd = c.top + c.pitch * double(lines);
        const double under = std::max(qtyEnd, columnEnd);
        const double underInkFoot = std::max(qtyInkFoot, lines > 0 ? c.inkFoot : 0.0);
        QVector<ChargesRoom> rooms{{under, underInkFoot, 8}};
        if (at.foot.signerNameY > 0)
            rooms.push_back({under, underInkFoot, kSignNameLeftA4Cm - kClearOfRuleCm - kChargesX});
        if (under > qtyEnd + 1e-9)
            rooms.push_back({qtyEnd, qtyInkFoot, at.columnCaptionX - kClearOfRuleCm - kChargesX});
        plan.charges = FitCharges(w, t.charges, rooms, at.foot);
        return plan;
    };
    const ColumnFit qty = FitTotalsLines(w, t.qty, {}, at.qtyTop, qtyLimit, 0, at.qtyCeiling);
    const TotalsPlan first =
        planWith(FitTotalsColumn(w, column, t.columnCaptions, at.columnTop, at.foot, 0, at.columnCeiling), qty);
    if (first.charges.fits)
        return first;
    // The weights' column as close as its ink allows, then smaller, to make room for the charges;
    // then the quantities with it the same way.
    if (lines > 1) {
        for (const double points :
             platform::StepSizes(first.column.points, std::min(first.column.points, kFitFloorPt))) {
            const TotalsPlan plan = planWith(
                FitTotalsColumn(w, column, t.columnCaptions, at.columnTop, at.foot, points, at.columnCeiling), qty);
            if (plan.charges.fits)
                return plan;
        }
    }
    if (t.qty.size() > 1 && qty.fits) {
        for (const double points : platform::StepSizes(qty.points, std::min(qty.points, kFitFloorPt))) {
            const ColumnFit q = FitTotalsLines(w, t.qty, {}, at.qtyTop, qtyLimit, points, at.qtyCeiling);
            const ColumnFit c =
                lines > 1 && points < first.column.points
                    ? FitTotalsColumn(w, column, t.columnCaptions, at.columnTop, at.foot, points, at.columnCeiling)
                    : first.column;
            const TotalsPlan plan = planWith(c, q);
            if (plan.charges.fits)
                return plan;
        }
    }
    return first;
}

QStringList ChargesEntries(const PageContext& w, int item, QVector<ComposeIssue>& issues)
{
    const QString P = QStringLiteral("(Form) frmPrintDec1::Sub DispTot2");
    struct Kind {
        const char* f;
        const char* b;
        const char* curr;
        QString label;
    };
    const QString fwd = TrimBlanks(core::state().mForwardCharge.left(3)) + QLatin1Char('.');
    const Kind kinds[] = {{"frif", "frib", "fricurr", QStringLiteral("Fri. ")},
                          {"insf", "insb", "inscurr", QStringLiteral("Ins. ")},
                          {"forf", "forb", "forcurr", fwd}};
    QVariant refno;
    Trap(issues, P, [&] { refno = Fld(w, QStringLiteral("refno")); });
    const auto sumsUpTo = [&](const QStringList& values, const QString& groupCol, const QString& filter) {
        if (!w.db.mConnData || !w.db.mConnData->IsOpen())
            throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        return w.data.rows->SumsUpTo(*w.db.mConnData, refno, QStringLiteral("inv_det"), QStringLiteral("decl"), values,
                                     groupCol, filter, item);
    };
    QStringList entries;  // a kind of charge with its amounts, or the price increase
    for (int k = 0; k < 3; ++k) {
        if (k < 2 && w.opt.optFriInsFor == 1)
            continue;
        const QString f = QString::fromLatin1(kinds[k].f), b = QString::fromLatin1(kinds[k].b),
                      c = QString::fromLatin1(kinds[k].curr);
        QString part;
        Trap(issues, P, [&] {
            // the invoice lines of the items up to this one
            for (const GroupSums& r : sumsUpTo({f, b}, c, QStringLiteral(" and %1<>0").arg(f))) {
                const double fs = NumOf(r.sums.value(0));
                if (fs == 0)
                    continue;
                if (!part.isEmpty())
                    part += QLatin1Char(',');
                const QString cur = MyFunc::dfStr(r.group);
                part += cur + QLatin1Char(' ') + FmtMoney(fs);
                if (cur.compare(QStringLiteral("THB"), Qt::CaseInsensitive) != 0 && w.opt.optFriInsFor == 3) {
                    part += QStringLiteral("=THB ");
                    const QVariant bs = r.sums.value(1);
                    if (!platform::IsNull(bs))
                        part += FmtMoney(NumOf(bs));
                }
            }
        });
        if (!part.isEmpty())
            entries << kinds[k].label + part;
    }
    Trap(issues, P, [&] {
        const double incr =
            NumOf(sumsUpTo({QStringLiteral("incrb")}, QString(), QStringLiteral(" and incrb is not null"))
                      .value(0)
                      .sums.value(0));
        if (incr != 0)
            entries << QStringLiteral(u"เพิ่มราคา THB ") + FmtMoney(incr);
    });
    if (!entries.isEmpty())
        entries.first().prepend(QStringLiteral("Total "));
    return entries;
}

void DispTot2(const PageContext& w, double y, int item)
{
    const QStringList entries = ChargesEntries(w, item, w.log.issues);
    TotalsFoot open;  // nothing under it
    open.carriedY = open.statementY = open.signerCaptionY = 1000;
    const double size = w.vp->fontSize();
    ChargesFit fit;
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Sub DispTot2"), [&] {
        fit = FitCharges(w, entries, {{y, 0, 8}}, open);
    });
    Size(w, size);
    DrawCharges(w, fit);
}

void DrawCharges(const PageContext& w, const ChargesFit& fit)
{
    if (fit.text.isEmpty())
        return;
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Sub DispTot2"), [&] {
        Spacing(w, fit.spacing);
        Align(w, 0);
        const double size = w.vp->fontSize();
        Size(w, fit.points);
        Box(w, fit.text, kChargesX, fit.top, Cm(fit.widthCm), QStringLiteral("0cm"), fit.wrap);
        Size(w, size);
    });
    Spacing(w, 100);
    Align(w, 2);
}

void WithCarryNotes(TotalsTexts& texts, bool columnCarried, bool qtyCarried, bool chargesCarried)
{
    if (qtyCarried)
        texts.qty = QStringList{kColumnNote};
    if (columnCarried) {
        texts.weights = QStringList{kColumnNote};
        texts.invQty.clear();
        texts.columnCaptions = QStringList{texts.columnCaptions.value(0)};
    }
    if (chargesCarried)
        texts.charges = QStringList{kChargesNote};
}

}  // namespace decprint
