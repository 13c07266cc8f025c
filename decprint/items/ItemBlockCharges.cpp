// Charges and remark of a goods item, and the end of the block: discount, freight, insurance and
// forwarding per currency, the invoice-level charges in their invoice's currencies, the price
// increase, the remark of the invoice line, and the lower edge of the item (mItemBottom).
#include "core/ProgramState.h"
#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <algorithm>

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

}  // namespace

void PrintCharges(const ItemPageContext& w, ItemRun& r)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    platform::Connection& db = *w.db.mConnData;
    PrintRows& rows = *w.data.rows;
    QString& text = r.running;
    auto add = [&](const QString& entry) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += entry;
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
                        text += QStringLiteral("=THB ") + Money(Num(g.baht));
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
                text += QStringLiteral("=THB ") + Money(Num(s.baht));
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
        // smaller rather than wrapped across the rule under the item. A list too long for one line even at the smallest
        // size is wrapped at that size: no charge is left out.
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
            Box(w, text, 11, chargesTop + drop, QStringLiteral("9.7cm"), QStringLiteral("1cm"), f.cut);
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
