// Privileges and references of a goods item: the purchase-order and import-declaration box, and
// the privilege box (BOI, formula, compensation, re-export, section 29 / 19 bis / bond with the
// formula entries, import-tax incentive, zone) fitted into 3.2 x 1.8 cm.
#include "core/MyFuncSql.h"
#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <cmath>

namespace decprint::itemblock {

namespace {
// The right edge of the form's frame (cm on the form).
constexpr double kFrameRightCm = 20.3;
// The rule that closes the privilege cell, under the band's top.
constexpr double kPrivilegeCellFootCm = 1.75;
}  // namespace

namespace {
// The purchase-order / import-declaration line in the foot of the item's value columns: one
// line that ends 1 mm inside the frame, above the charges line.
constexpr double kRefWidthCm = 5.9;
constexpr double kRefFloorPt = 6;
}  // namespace

void PrintPrivileges(const PageContext& w, ItemRun& r)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    auto isY = [&](const char* col) {
        return Str(r.f(w, QLatin1String(col))).compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
    };
    auto add = [&](const QString& entry) {
        if (!r.running.isEmpty())
            r.running += r.privSep;
        r.running += entry;
    };

    Trap(w, kProc, [&] {
        if (isY("BOIF"))
            add(QStringLiteral("BOI : ") + Str(r.f(w, QStringLiteral("BOI"))).trimmed());
    });
    if (r.hasInv) {
        Trap(w, kProc, [&] {
            const QString f = Str(r.invField(QStringLiteral("formula_boi")));
            if (!f.isEmpty() && !o.optPrnFormula_BOI1 && !o.optPrnFormula_BOI2)
                add(QStringLiteral("Formula BOI: ") + f.trimmed());
        });
    }
    Trap(w, kProc, [&] {
        if (isY("compen"))
            add(QStringLiteral("ขอเงินชดเชย"));
    });
    Trap(w, kProc, [&] {
        if (isY("REEXP"))
            add(QStringLiteral("Re-Export"));
    });

    // Purchase order and import declaration.
    if (r.hasInv) {
        Trap(w, kProc, [&] {
            QString ref;
            const QString po = Str(r.invField(QStringLiteral("pono_det"))).trimmed();
            if (o.mPrintPONODET && !po.isEmpty())
                ref = QStringLiteral("PO : ") + po;
            const QString imp = Str(r.invField(QStringLiteral("impdecno"))).trimmed();
            if (!imp.isEmpty()) {
                if (!ref.isEmpty())
                    ref += QStringLiteral("  ");
                const QString line = QString::number(qint64(Num(r.invField(QStringLiteral("impdecl")))));
                ref += (o.bPaperA4 ? QStringLiteral("เลขที่ใบขนสินค้าขาเข้า ") : QString()) + imp
                       + QStringLiteral(" รายการที่ ") + line;
            }
            if (ref.isEmpty())
                return;
            // Drawn smaller rather than wrapped onto the charges line; a line too long even at
            // the smallest size is wrapped at that size, so nothing of it is left out.
            const double size = vp.fontSize();
            const platform::FittedText f =
                platform::FitText(vp, ref, kRefWidthCm, platform::StepSizes(size, kRefFloorPt));
            vp.setFontSize(f.points);
            // under the dotted rule at the top of the item's foot, clear of its dots
            HalfSpacedBox(w, ref, o.bPaperA4 ? 14.8 : 14.6, r.base + 4.31, Cm(kRefWidthCm), QStringLiteral("2cm"), 2);
            r.refFoot = r.base + 4.31 + LastBoxCm(w);
            vp.setFontSize(size);
        });
    }

    // Section 29 / 19 bis / bond.
    Trap(w, kProc, [&] {
        const bool m19 = isY("m19");
        if (!m19 && !isY("bondf"))
            return;
        // the item's first invoice line
        const platform::Recordset& s = r.inv;
        add(m19 ? (o.bM19New ? QStringLiteral("มาตรา 29") : QStringLiteral("19ทวิ")) : QStringLiteral("BOND"));
        if (s.IsEOF())
            return;
        r.running += QStringLiteral(" ") + Str(s.Field(QStringLiteral("FORMULAR_C"))).left(40).trimmed();
        const QString trans = Str(s.Field(QStringLiteral("FORM19TRANS")));
        if (!trans.isEmpty() && trans.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) != 0)
            add(MyFunc::dfVntToTrimStr(s.Field(QStringLiteral("FORM19TRANS"))));
        if (o.optPrnModelVer && Num(s.Field(QStringLiteral("MODEL_VER"))) != 0)
            add(QStringLiteral("Ver.") + Str(s.Field(QStringLiteral("MODEL_VER"))));
        const QString tax = Str(s.Field(QStringLiteral("MODEL_COMPTAXNO")));
        if (o.optPrnFmlTaxID && !tax.isEmpty())
            add(tax);
    });
    if (r.hasInv) {
        Trap(w, kProc, [&] {
            const QString id = Str(r.invField(QStringLiteral("IMPORTTAX_INCEN_ID")));
            if (!id.isEmpty())
                add(id);
        });
    }
    if (!r.zoneText.isEmpty())
        add(r.zoneText);

    // The privilege box at the largest size from the main size down at which it fits, cut past
    // the least size; left of the frame's rule at x 20.3.
    vp.setTextAlign(0);
    Trap(w, kProc, [&] {
        vp.setFontSize(std::nearbyint(o.mFontSize));
        // under the column's heading, clear of its letters; over the rule closing the cell
        const double y = r.base + r.privOffset + 0.2;
        const double width = std::min(3.2, kFrameRightCm - kClearOfRuleCm - (17.6 + OffsetX(w)));
        const double height = std::min(1.8, r.base + kPrivilegeCellFootCm - kClearOfRuleCm - y);
        FitBox(w, r.caption(u"ใช้สิทธิประโยชน์"), r.running, 17.6, y, width, height);
    });
    vp.setFontSize(o.mFontSize);
    r.running.clear();
}

}  // namespace decprint::itemblock
