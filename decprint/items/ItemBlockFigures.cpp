// Quantities, tariff, value and duty of a goods item: product attributes, free-of-charge remark,
// net weight and quantities in the quantity column, free text, calculation and privilege codes,
// tariff class and statistical code, FOB values, duty rate and amount. Builds the zone text the
// privilege box ends with.
#include "core/MyFuncSql.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"
#include "reports/ReportFormat.h"

#include <algorithm>

namespace decprint::itemblock {
namespace {

// "1" when the declared figures are asked for and the group's test column holds one.
QString suffixOf(const PageContext& w, const ItemRun& r, const QString& testColumn)
{
    return w.opt.Check2 && !NullV(r.f(w, testColumn)) ? QStringLiteral("1") : QString();
}

// The figures of the quantity column on the customs layout: their size (at most), the top of
// each cell's first line below the item's top, and the step to the line under it.
constexpr double kCustomsPairPt = 10;
constexpr double kWeightY = 0.97;
constexpr double kQuantityY = 1.97;
constexpr double kTypeCalY = 2.96;
constexpr double kStatY = 3.6;
constexpr double kPairStep = 0.28;
constexpr double kStatStep = 0.26;  // the statistical code has no comma hanging below it

}  // namespace

void PrintFigures(const PageContext& w, ItemRun& r)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    const double b = r.base;

    // Zone row: the first invoice line of the item.
    const platform::Recordset& zone = r.inv;
    const bool hasZone = r.hasInv;

    if (o.optPrnProduct_Att && hasZone) {
        Trap(w, kProc, [&] {
            At(w, 2.2, r.yNextLine);
            vp.text(Str(zone.Field(QStringLiteral("PROATT1"))).trimmed() + QStringLiteral("    ")
                    + Str(zone.Field(QStringLiteral("PROATT2"))).trimmed());
            r.yNextLine += 0.4;
        });
    }
    vp.setFontSize(o.mFontSize);

    // Free of charge: a non-zero free_c (Null counts as 0); under the dotted rule at the top of
    // the item's foot, clear of its dots.
    Trap(w, kProc, [&] {
        if (Num(r.f(w, QStringLiteral("free_c"))) != 0) {
            At(w, 11.9, b + 4.25);
            vp.text(o.mFocText);
        }
    });

    r.privSep = o.bCustomsLayout ? QStringLiteral(",") : QStringLiteral("\r\n");
    r.zoneText.clear();
    if (hasZone) {
        Trap(w, kProc, [&] {
            if (Num(zone.Field(QStringLiteral("freezone"))) != 0)
                r.zoneText = QStringLiteral("FREE ZONE");
            if (Num(zone.Field(QStringLiteral("epz"))) != 0)
                r.zoneText += (r.zoneText.isEmpty() ? QString() : r.privSep) + QStringLiteral("IEAT(EPZ)");
            if (Num(zone.Field(QStringLiteral("reimp"))) != 0)
                r.zoneText += (r.zoneText.isEmpty() ? QString() : r.privSep) + QStringLiteral("สุทธินำกลับ");
        });
    }
    vp.setFontSize(o.mFontSize);

    const double qx = (o.mFontSize <= 12 && !o.bPaperA4) ? 11.7 : 11.8;
    // The customs layout gives each figure of the quantity column a line of its own under the
    // cell's heading: two lines and the heading fill a cell, so they are drawn smaller and
    // closer than a line apart, clear of the heading over them and the rule under them.
    const double pairPt = std::min(o.mFontSize, kCustomsPairPt);
    // Placed as DispTextBox places them, at that size whether the font size is automatic or not.
    auto customsLine = [&](const QString& text, double y) {
        const double size = vp.fontSize();
        vp.setFontSize(pairPt);
        Trap(w, kProc, [&] { Box(w, text, vp.textAlign() == 2 ? 11.8 - 0.6 : 11.8, y, Cm(2.7 + 0.6), Cm(1)); });
        vp.setFontSize(size);
    };

    // Net weight.
    Trap(w, kProc, [&] {
        const QString sfx = suffixOf(w, r, QStringLiteral("Weight1"));
        QString text = AmountOrWarn(w, r.f(w, QStringLiteral("weight") + sfx), Weight, r.caption(u"น้ำหนักสุทธิ"));
        const QString unit = Str(r.f(w, QStringLiteral("weight_u") + sfx));
        if (!o.bCustomsLayout && !text.isEmpty())
            text += QStringLiteral(" ") + unit;
        vp.setTextAlign(2);
        if (o.bCustomsLayout) {
            customsLine(text, b + kWeightY);
            customsLine(unit, b + kWeightY + kPairStep);
        } else {
            DispTextBox(w, r.caption(u"น้ำหนักสุทธิ"), text, qx, b + (o.bPaperA4 ? 0.97 : 1.1), 2.7, 1);
        }
    });
    vp.setTextAlign(2);
    vp.setFontSize(o.mFontSize);

    // Quantities.
    Trap(w, kProc, [&] {
        if (o.bCustomsLayout) {
            const bool inv = o.optPrnQty == 2;
            const QString sfx = suffixOf(w, r, inv ? QStringLiteral("INVQTY1") : QStringLiteral("QTY1"));
            const QString col = inv ? QStringLiteral("invqty") : QStringLiteral("qty");
            customsLine(AmountOrWarn(w, r.f(w, col + sfx), Fixed3, r.caption(u"ปริมาณ")), b + kQuantityY);
            customsLine(Str(r.f(w, col + QStringLiteral("_u") + sfx)), b + kQuantityY + kPairStep);
            return;
        }
        const int p = o.optPrnQty2;
        const QString isfx = suffixOf(w, r, QStringLiteral("INVQTY1"));
        QString invLine;
        if (p != 2) {
            invLine = AmountOrWarn(w, r.f(w, QStringLiteral("invqty") + isfx), Weight, r.caption(u"ปริมาณ"));
            if (!invLine.isEmpty())
                invLine += QStringLiteral(" ") + Str(r.f(w, QStringLiteral("invqty_u") + isfx));
        }
        const QString dsfx = suffixOf(w, r, QStringLiteral("QTY1"));
        const QVariant qty = r.f(w, QStringLiteral("qty") + dsfx);
        const bool unitsDiffer =
            Str(r.f(w, QStringLiteral("qty_u") + dsfx)) != Str(r.f(w, QStringLiteral("invqty_u") + isfx));
        if (!NullV(qty) && !invLine.isEmpty() && p == 1 && unitsDiffer)
            invLine = QStringLiteral("(") + invLine + QStringLiteral(")");
        double a = o.optPrnQtySeq ? 1.85 : 1.6;
        double bb = (p == 1 && !o.optPrnQtySeq) ? 1.85 : 1.6;
        const double grow = (o.mFontSize <= 10 ? 0.1 : 0) + (!o.bPaperA4 ? 0.2 : 0);
        if (o.mFontSize <= 10) {
            a += grow;
            bb += grow;
        }
        // On A4 the quantity keeps clear of the rule under its cell.
        if (o.bPaperA4 && !o.bCustomsLayout) {
            a -= 0.08;
            bb -= 0.08;
        }
        if (!invLine.isEmpty())
            DispTextBox(w, r.caption(u"ปริมาณ"), invLine, qx, b + a, 2.7, 1);
        if (!NullV(qty) && p != 3 && (p == 2 || unitsDiffer)) {
            const QString declLine =
                Weight(Num(qty)) + QStringLiteral(" ") + MyFunc::dfVntToTrimStr(r.f(w, QStringLiteral("qty_u") + dsfx));
            DispTextBox(w, r.caption(u"ปริมาณ"), declLine, qx, b + bb, 2.7, 1);
        }
    });

    // Free text.
    Trap(w, kProc, [&] {
        const QVariant t = r.f(w, QStringLiteral("txt1"));
        if (!NullV(t) && !Str(t).isEmpty() && !o.bCustomsLayout) {
            const QVariant q = r.f(w, QStringLiteral("qty"));
            const QVariant iq = r.f(w, QStringLiteral("invqty"));
            const bool differ = !NullV(q) && !NullV(iq) && Num(q) != Num(iq);
            DispTextBox(w, r.caption(u"ปริมาณ"), Str(t), differ ? 9 : 11.8, b + 2.0, 2.7, 1);
        }
    });

    vp.setTextAlign(1);
    Trap(w, kProc, [&] {
        // Under the tariff heading two lines share the cell: the calculation code and the
        // privilege code stand closer than a line apart, clear of the heading and the rule.
        if (o.bCustomsLayout)
            customsLine(Str(r.f(w, QStringLiteral("typecal"))), b + kTypeCalY);
        else
            DispTextBox(w, r.caption(u"ประเภทพิกัด"), Str(r.f(w, QStringLiteral("typecal"))), 11.8, b + 2.53, 2.7, 1);
    });
    if (!o.bCustomsLayout && r.hasInv) {
        Trap(w, kProc, [&] {
            DispTextBox(w, r.caption(u"ประเภทพิกัด"),
                        Str(r.invField(QStringLiteral("PRIVILEGE"))) + QStringLiteral(" ")
                            + Str(r.f(w, QStringLiteral("tar_se"))),
                        11.8, b + 2.8, 2.7, 1);
        });
    }

    // Tariff class and statistical code.
    Trap(w, kProc, [&] {
        const QDateTime dateT = DateTimeOf(w.data.hdec.Field(QStringLiteral("date_t")));
        const QString tarCl = Str(r.f(w, QStringLiteral("tar_cl")));
        const bool late = !dateT.isValid() || dateT > QDateTime(QDate(2007, 1, 31), QTime(0, 0));
        const QString cut = tarCl.mid(late ? 4 : 2);
        vp.setTextAlign(1);
        QString running;
        // The tariff class and the statistical code share the cell under their heading: closer
        // than a line apart on the drawn sheet, clear of the rule under the cell.
        if (!o.Check8) {
            if (o.bCustomsLayout)
                customsLine(cut, b + kStatY);
            else
                DispTextBox(w, r.caption(u"รหัสสถิติหน่วย"), cut, 11.8, b + 3.6 - 0.065, 2.7, 1);
        } else {
            running = cut + QStringLiteral("-");
        }
        running += QStringLiteral("%1").arg(qint64(Num(r.f(w, QStringLiteral("tar_st")))), 3, 10, QLatin1Char('0'))
                   + QStringLiteral(" / ") + Str(r.f(w, QStringLiteral("tarst_u")));
        if (o.bCustomsLayout)
            customsLine(running, b + (o.Check8 ? kStatY + kStatStep / 2 : kStatY + kStatStep));
        else
            DispTextBox(w, r.caption(u"รหัสสถิติหน่วย"), running, 11.8, b + (o.Check8 ? 3.7 : 3.9) - 0.09, 2.7, 1);
    });

    // FOB values, right-aligned at the column's right end (2.9 cm right of x) and fitted into the
    // column from its left rule (0.1 cm right of x), a value's white from the rule kept.
    vp.setTextAlign(2);
    Trap(w, kProc, [&] {
        const QString sfx = suffixOf(w, r, QStringLiteral("fob_vf1"));
        constexpr double kFobRuleCm = 0.1, kFobRoomCm = 2.9 - kFobRuleCm - kClearOfRuleCm;
        const double x = o.bPaperA4 ? 14.5 : 14.4;
        const QString vf = AmountOrWarn(w, r.f(w, QStringLiteral("fob_vf") + sfx), Money, r.caption(u"ราคาของ FOB"));
        DispTextBox(w, r.caption(u"ราคาของ FOB"),
                    MyFunc::dfVntToTrimStr(r.f(w, QStringLiteral("curr_code"))) + QStringLiteral(" ") + vf, x,
                    b + (o.bPaperA4 ? (o.bCustomsLayout ? 1.25 : 1.23) : 1.4), 2.9, 1, kFobRoomCm);
        const QString vb =
            AmountOrWarn(w, r.f(w, QStringLiteral("fob_vb") + sfx), Money, r.caption(u"ราคาของ FOB (บาท)"));
        DispTextBox(w, r.caption(u"ราคาของ FOB (บาท)"), (o.bCustomsLayout ? QString() : QStringLiteral("THB ")) + vb, x,
                    b + (o.bPaperA4 ? 2.2 : 2.3), 2.9, 1, kFobRoomCm);
        const double assess = Num(r.f(w, QStringLiteral("fob_assess_b")));
        const QString at = assess != 0 ? Money(assess) : (o.optAssessZero ? QStringLiteral("0.00") : QString());
        if (!at.isEmpty())
            DispTextBox(w, r.caption(u"ราคาประเมินอากร"), at, x, b + (o.bPaperA4 ? 3.5 : 3.6), 2.9, 1, kFobRoomCm);
    });

    // Duty rate and amount.
    vp.setTextAlign(1);
    vp.setFontSize(o.mFontSize);
    Trap(w, kProc, [&] {
        const double rp = Num(r.f(w, QStringLiteral("duty_rp")));
        const double srp = Num(r.f(w, QStringLiteral("duty_srp")));
        QString rate;
        if (rp == 0 && srp == 0) {
            rate = QStringLiteral("FREE");
        } else {
            // A percent rate keeps its decimals when it has them.
            if (rp != 0)
                rate = reports::FormatNumber(rp, 0, 4) + QStringLiteral(" %");
            if (srp != 0)
                rate += (rate.isEmpty() ? QString() : QStringLiteral(" OR ")) + Money(srp) + QStringLiteral(" ")
                        + Str(r.f(w, QStringLiteral("spec_code")));
        }
        Box(w, rate, 17.5, b + 2.9, QStringLiteral("3.2cm"), QStringLiteral("1cm"));
    });
    vp.setFontSize(o.mFontSize);
    vp.setTextAlign(2);
    Trap(w, kProc, [&] {
        // clear of the column's heading "อากรขาออก" over the first item of a sheet
        Box(w, AmountOrWarn(w, r.f(w, QStringLiteral("duty_amtp")), Money, r.caption(u"อากรขาออก")), 17.3, b + 3.65,
            QStringLiteral("3.2cm"), QStringLiteral("1cm"));
    });
    vp.setFontSize(o.mFontSize);
    vp.setTextAlign(0);
    r.privOffset = 0.8;
    r.running.clear();
}

}  // namespace decprint::itemblock
