#include "decprint/items/ItemBlock.h"
#include "decprint/ValueFit.h"

#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <cmath>

namespace decprint {

int DispTextBox(const PageContext& w, const QString& caption, const QString& text, double x, double y, double width,
                double height, double fitWidth)
{
    const QString proc = QStringLiteral("(Form) frmPrintDec1::Function DispTextBox");
    platform::PageCanvas& vp = *w.vp;
    // The caller's size, kept as a whole number (a half to the even neighbour).
    const int kept = int(std::nearbyint(vp.fontSize()));
    const double fit = fitWidth > 0 ? std::min(fitWidth, width) : width;
    Trap(w, proc, [&] { AdjFont(w, x, y, text, x + fit, false); });
    Trap(w, proc, [&] {
        const double left = vp.textAlign() == 2 ? x - 0.6 : x;
        // A box never collapses: a size that would be zero or negative is clamped.
        const double boxWidth = std::max(width + 0.6, 0.1);
        const double boxHeight = height > 0 ? height : 0.1;
        // A value wider than its place is made smaller, down to the least size, and cut (and
        // named in the warnings) only when even that does not hold it.
        const platform::FittedText f = platform::FitText(
            vp, text, std::max(fit, 0.1), platform::StepSizes(vp.fontSize(), std::min(vp.fontSize(), kFitFloorPt)));
        if (f.cut)
            NoteCut(w, caption, f.text);
        // smaller letters on the baseline of the caller's size, clear of what is over them
        platform::PageFontSpec full = vp.font();
        full.points = kept;
        vp.setFontSize(f.points);
        const double drop =
            std::max(0.0, platform::TwipsToCm(vp.measurer().ascent(full) - vp.measurer().ascent(vp.font())));
        Box(w, f.text, left, y + drop, Cm(boxWidth), Cm(boxHeight), false);
    });
    vp.setFontSize(kept);
    return 1;
}

QString GetPhase(const ItemPageContext& w, const QString& text)
{
    const qsizetype s = w.memo.mPhasePos;
    const qsizetype n = text.size();
    qsizetype i = s;
    QString phrase;
    bool found = false;
    for (; i <= n; ++i) {
        const QChar c = text.at(i - 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || i - s >= 100) {
            found = true;
            break;
        }
    }
    if (!found || i == n)
        phrase = s >= 1 && s <= n ? text.mid(s - 1) : QString();
    else
        phrase = text.mid(s - 1, i - s + 1);
    qsizetype pos = i + 1;  // past the separator, or one past where the search ended
    while (pos <= n && text.at(pos - 1) == QLatin1Char(' ')) {
        phrase += QLatin1Char(' ');
        ++pos;
    }
    w.memo.mPhasePos = int(pos);
    return phrase;
}

void DoDDEC(const ItemPageContext& w, const platform::DbRow& item, int& slot)
{
    using namespace itemblock;
    ItemRun r;
    r.row = item;
    r.slot = slot;
    r.pitch = w.opt.bPaperA4 ? 4.5 : 4.3;
    r.base = w.page.mItemTop + slot * r.pitch;
    r.adj = w.opt.bCustomsLayout ? 0.4 : (w.opt.bPaperA4 ? 0 : 0.2);
    r.yNextLine = r.base;
    Trap(w, kProc, [&] {
        r.refno = w.data.hdec.Field(QStringLiteral("refno"));
        r.item = item.Field(QStringLiteral("item"));
    });
    Trap(w, kProc, [&] {
        // The item's invoice line; the lowest invoice line when there are several.
        r.inv = w.data.rows->InvoiceLines(*w.db.mConnData, r.refno, r.item);
        r.hasInv = !r.inv.IsEOF();
        if (!r.hasInv)
            NoteField(w, QStringLiteral(u"รายการที่ %1").arg(r.item.toString()),
                      QStringLiteral(u"ไม่มีรายการในบัญชีราคาสินค้า"));
    });
    PrintHead(w, r);
    PrintDescription(w, r);
    PrintFigures(w, r);
    PrintPrivileges(w, r);
    PrintCharges(w, r);
}

}  // namespace decprint
