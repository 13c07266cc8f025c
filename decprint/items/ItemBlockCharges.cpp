// Charges and remark of a goods item, and the end of the block: discount, freight, insurance and
// forwarding per currency, the invoice-level charges in their invoice's currencies, the price
// increase, the remark of the invoice line, and the lower edge of the item (mItemBottom).
#include "core/ProgramState.h"
#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <algorithm>
#include <tuple>

namespace decprint::itemblock {
namespace {

bool isThb(const QString& curr) { return curr.compare(QStringLiteral("THB"), Qt::CaseInsensitive) == 0; }

// The charges line ends at the box's right edge and keeps clear of the column rule at its left.
constexpr double kChargeWidthCm = 8.8;
constexpr double kChargeFloorPt = 6;
constexpr double kValueColumnsRightCm = 11 + 9.7;
// The remark under the description, and the foot of the item's places (over the rule under it).
constexpr double kRemarkLeftCm = 2.2;
constexpr double kItemFootCm = 4.7 + 0.46;
// The rule over the charges line's cell in the value columns, and the rule under the item.
constexpr double kChargeCellTopCm = 4.3;
constexpr double kItemRuleCm = kChargeCellTopCm + 0.9;

// The charges broken between entries into lines at most kChargeWidthCm wide at the canvas's
// size (an entry wider than that on lines of its own, broken between its words); each line but
// the last ends in the comma that joins it to the next.
QStringList chargeLines(const platform::PageCanvas& vp, const QStringList& entries)
{
    const platform::TextMeasurer& m = vp.measurer();
    const platform::PageFontSpec font = vp.font();
    const double width = platform::CmToTwips(kChargeWidthCm);
    QStringList lines;
    QString current;
    for (const QString& entry : entries) {
        const QString longer = current.isEmpty() ? entry : current + QLatin1Char(',') + entry;
        if (m.advance(longer + QLatin1Char(','), font) <= width) {
            current = longer;
            continue;
        }
        if (!current.isEmpty())
            lines << current + QLatin1Char(',');
        current.clear();
        if (m.advance(entry + QLatin1Char(','), font) <= width) {
            current = entry;
            continue;
        }
        QStringList parts = m.wrap(entry, font, width - m.advance(QStringLiteral(","), font));
        current = parts.takeLast();
        for (const QString& part : parts)
            lines << part;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

// Prints the charges broken between entries, right-aligned at the value columns' right edge: at
// the largest size down to kChargeFloorPt whose lines, as close as their ink allows, fit the cell
// between the rule over it and the rule under the item (the last line on the one line's baseline
// `baseline` where the lines fit so); at the least size the lines past the cell are left out, the
// last one ends in an ellipsis and the charges are named in the warnings. Returns the top of the
// first line.
double printWrapped(const ItemPageContext& w, const ItemRun& r, const QStringList& entries, double baseline)
{
    platform::PageCanvas& vp = *w.vp;
    const platform::TextMeasurer& m = vp.measurer();
    const double size = vp.fontSize();
    // under the reference line where it is printed over the charges
    const double roomTop = std::max(r.base + kChargeCellTopCm, r.refFoot) + kInkClearCm;
    const double roomFoot = r.base + kItemRuleCm - kInkClearUnderCm;
    QStringList lines;
    QVector<platform::TextMeasurer::Ink> inks;
    double pitch = 0, lastBaseline = baseline;
    // The ink of `lines` with the last baseline at `last`: the first line's top and the last one's foot.
    const auto span = [&](double last) {
        const double first = last - pitch * double(lines.size() - 1);
        return std::pair{first + platform::TwipsToCm(inks.first().top), last + platform::TwipsToCm(inks.last().foot)};
    };
    bool fits = false;
    for (const double points : platform::StepSizes(size, kChargeFloorPt)) {
        vp.setFontSize(points);
        lines = chargeLines(vp, entries);
        inks.clear();
        for (const QString& line : lines)
            inks << m.ink(line, vp.font());
        pitch = 0;
        for (qsizetype i = 1; i < lines.size(); ++i)
            pitch = std::max(pitch, platform::TwipsToCm(inks[i - 1].foot - inks[i].top) + kInkClearCm);
        lastBaseline = baseline;
        auto [top, foot] = span(lastBaseline);
        if (top < roomTop) {  // down to the room's top
            lastBaseline += roomTop - top;
            std::tie(top, foot) = span(lastBaseline);
        }
        if (foot <= roomFoot + 1e-9) {
            fits = true;
            break;
        }
    }
    if (!fits) {
        // from the room's top, as many lines as it holds
        lastBaseline += roomTop - span(lastBaseline).first;
        qsizetype kept = lines.size();
        while (kept > 1 && span(lastBaseline).second > roomFoot + 1e-9) {
            lastBaseline -= pitch;
            --kept;
            lines.removeLast();
            inks.removeLast();
        }
        lines.last() = lines.last() + QChar(0x2026);
        NoteCut(w, r.caption(u"ค่าใช้จ่าย"), lines.join(QString()));
    }
    const double ascent = platform::TwipsToCm(m.ascent(vp.font()));
    const double first = lastBaseline - pitch * double(lines.size() - 1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        Box(w, lines[i], 11, first + pitch * double(i) - ascent, QStringLiteral("9.7cm"), QStringLiteral("1cm"));
    vp.setFontSize(size);
    return first - ascent;
}

}  // namespace

void PrintCharges(const ItemPageContext& w, ItemRun& r)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    platform::Connection& db = *w.db.mConnData;
    PrintRows& rows = *w.data.rows;
    QString& text = r.running;
    QStringList entries;  // each charge with its amounts: where a wrapped line may end
    auto add = [&](const QString& entry) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += entry;
        entries << entry;
    };
    auto addBaht = [&](const QString& baht) {
        text += baht;
        if (!entries.isEmpty())
            entries.last() += baht;
    };

    if (o.optPrnDiscount) {
        Trap(w, kProc, [&] {
            const double f = Num(rows.ItemSum(db, r.refno, r.item, QStringLiteral("amtf")));
            const double f1 = Num(rows.ItemSum(db, r.refno, r.item, QStringLiteral("amtf1")));
            if (f != f1)
                add(QStringLiteral("Discount ") + Str(r.f(w, QStringLiteral("curr_code"))) + QStringLiteral(" ")
                    + Money(f1 - f));
        });
    }

    // Freight, insurance, forwarding: one entry per currency, in currency order.
    auto perCurrency = [&](const QString& fCol, const QString& bCol, const QString& currCol, const QString& label) {
        Trap(w, kProc, [&] {
            for (const CurrencySum& g : rows.CurrencySums(db, r.refno, r.item, fCol, bCol, currCol)) {
                const QString curr = Str(g.currency);
                if (Num(g.foreign) != 0) {
                    add(label + curr + QStringLiteral(" ") + Money(Num(g.foreign)));
                    if (!isThb(curr) && o.optFriInsFor == 3)
                        addBaht(QStringLiteral("=THB ") + Money(Num(g.baht)));
                }
            }
        });
    };
    if (o.optFriInsFor != 1) {
        perCurrency(QStringLiteral("frif"), QStringLiteral("frib"), QStringLiteral("fricurr"), QStringLiteral("Fr."));
        perCurrency(QStringLiteral("insf"), QStringLiteral("insb"), QStringLiteral("inscurr"), QStringLiteral("Ins."));
    }
    if (o.optPrnFor) {
        const QString label = core::state().mForwardCharge.left(3).trimmed() + QStringLiteral(".");
        perCurrency(QStringLiteral("forf"), QStringLiteral("forb"), QStringLiteral("forcurr"), label);
    }

    // The currencies of the invoice-level charges: from the item's invoice when invoices exist.
    if (w.front.bHasInvoice) {
        Trap(w, kProc, [&] {
            const QVariant invno = r.hasInv ? r.invField(QStringLiteral("invno")) : QVariant();
            const platform::Recordset i = rows.Invoice(db, r.refno, invno);
            if (i.IsEOF()) {
                w.front.mForInChgCurr.clear();
                w.front.mPackChgCurr.clear();
                w.front.mLandingChgCurr.clear();
                w.front.mOthChgCurr.clear();
            } else {
                w.front.mForInChgCurr = Str(i.Field(QStringLiteral("forinchgcurr")));
                w.front.mPackChgCurr = Str(i.Field(QStringLiteral("packchgcurr")));
                w.front.mLandingChgCurr = Str(i.Field(QStringLiteral("landingchgcurr")));
                w.front.mOthChgCurr = Str(i.Field(QStringLiteral("othchgcurr")));
            }
        });
    }

    // Charges of the invoice (PACKCHG_F and PACKCHG_B ...), over the item's lines that carry them.
    auto invoiceLevel = [&](const QString& stem, const QString& label, const QString& curr) {
        Trap(w, kProc, [&] {
            const ChargeSum s = rows.InvoiceCharge(db, r.refno, r.item, stem);
            if (Num(s.foreign) == 0)
                return;
            add(label + curr + QStringLiteral(" ") + Money(Num(s.foreign)));
            if (!isThb(curr) && o.optFriInsFor == 3)
                addBaht(QStringLiteral("=THB ") + Money(Num(s.baht)));
        });
    };
    invoiceLevel(QStringLiteral("PACKCHG"), QStringLiteral("Pack."), w.front.mPackChgCurr);
    invoiceLevel(QStringLiteral("FORINCHG"), QStringLiteral("Inla."), w.front.mForInChgCurr);
    invoiceLevel(QStringLiteral("LANDINGCHG"), QStringLiteral("Land."), w.front.mLandingChgCurr);
    invoiceLevel(QStringLiteral("OTHCHG"), w.data.mOthChgLabel.isEmpty() ? QStringLiteral("OTH.") : w.data.mOthChgLabel,
                 w.front.mOthChgCurr);

    Trap(w, kProc, [&] {
        const double incr = Num(rows.ItemSum(db, r.refno, r.item, QStringLiteral("incrb")));
        if (incr != 0)
            add(QStringLiteral("เพิ่มราคา THB ") + Money(incr));
    });

    double chargesTop = 0;  // where the charges line stands, when there is one
    if (!text.isEmpty()) {
        vp.setTextAlign(2);
        // One line inside the item's value columns, clear of the rule under the item: a long list of charges is drawn
        // smaller; a list too long for one line even at the smallest size is broken between its charges, in lines
        // as close as their ink allows inside the cell over the rule under the item.
        Trap(w, kProc, [&] {
            const double size = vp.fontSize();
            const platform::FittedText f =
                platform::FitText(vp, text, kChargeWidthCm, platform::StepSizes(size, kChargeFloorPt));
            // smaller letters on the line's baseline, clear of what is over them
            platform::PageFontSpec full = vp.font();
            vp.setFontSize(f.points);
            const double drop =
                std::max(0.0, platform::TwipsToCm(vp.measurer().ascent(full) - vp.measurer().ascent(vp.font())));
            chargesTop = r.base + 4.65;
            if (!f.cut)
                Box(w, text, 11, chargesTop + drop, QStringLiteral("9.7cm"), QStringLiteral("1cm"));
            else
                chargesTop = printWrapped(w, r, entries, chargesTop + platform::TwipsToCm(vp.measurer().ascent(full)));
            vp.setFontSize(size);
        });
        vp.setTextAlign(0);
    }

    // Remark of the invoice line.
    if (o.optPrnRemarkDet && r.hasInv) {
        Trap(w, kProc, [&] {
            const QString remark = Str(r.invField(QStringLiteral("remark")));
            if (remark.isEmpty())
                return;
            vp.setFontSize(o.mFontSizeRem);
            if (o.optPrnRemark1) {
                // under the description in the goods column, above the lines at the item's foot
                FitBox(w, r.caption(u"หมายเหตุ"), remark.trimmed(), kRemarkLeftCm, r.yNextLine,
                       kGoodsColumnRightCm - kRemarkLeftCm, std::max(0.0, r.footTop - r.yNextLine));
            } else {
                // in the value columns, over the charges line (or the item's foot)
                const bool foc = Num(r.f(w, QStringLiteral("free_c"))) != 0;
                const double top = r.base + (foc ? 4.5 : 4.2);
                const double foot = chargesTop > 0 ? chargesTop : r.base + kItemFootCm;
                FitBox(w, r.caption(u"หมายเหตุ"), remark.trimmed(), 11.9, top, kValueColumnsRightCm - 11.9,
                       std::max(0.0, foot - top));
            }
        });
        vp.setFontSize(o.mFontSize);
    }
    vp.setLineSpacing(100);
    w.memo.mItemBottom = float(w.page.mItemTop + 4.6 + r.slot * r.pitch + 0.5);
    vp.setFontSize(o.mFontSize);
    text.clear();
}

}  // namespace decprint::itemblock
