// The goods description of a goods item: side by side (English left, Thai right), run together
// on one line per language, or line by line; fitted into its area; the formula and product-id
// lines around it. Leaves the first free line below it in yNextLine.
#include "core/MyFuncSql.h"
#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"

#include <algorithm>
#include <cmath>

namespace decprint::itemblock {
namespace {
// The description's places: English (or all of it) from the goods column's left, 4.7 cm wide
// when Thai stands beside it.
constexpr double kDescLeftCm = 2.2;
constexpr double kEnglishWidthCm = 4.7;
constexpr double kThaiLeftCm = 7.1;

// The description's captions in warnings: the whole of the form's heading, and which language
// (and, printed line by line, which line) the field holds.
const QString kEnglish = QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษ)");
const QString kThai = QStringLiteral(u"ชนิดของสินค้า (ภาษาไทย)");
const QString kBoth = QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษและภาษาไทย)");
QString lineOf(const QString& language, int k) { return language + QStringLiteral(u" บรรทัดที่ %1").arg(k); }
}  // namespace

void PrintDescription(const PageContext& w, ItemRun& r)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    const double descBase = r.base + r.adj;

    // Layout: 0 side by side, 1 single line, 2 line by line.
    int layout = 0;
    if (o.gdesLineOption == 5) {
        layout = 1;
    } else if (o.gdesLineOption == 7) {
        // as the item's first invoice line says
        Trap(w, kProc, [&] {
            if (r.hasInv && Num(r.invField(QStringLiteral("desprn"))) != 0)
                layout = 1;
        });
    } else if (o.gdesLineOption == 6) {
        layout = 2;
    }

    QString formula, productId;
    if (r.hasInv) {
        Trap(w, kProc, [&] {
            formula = Str(r.invField(QStringLiteral("formula_boi")));
            productId = Str(r.invField(QStringLiteral("product_id")));
        });
    }

    // Line above the description.
    bool formulaPrinted = false;
    vp.setFontSize(o.mFontSizeProduct);
    Trap(w, kProc, [&] {
        if (!formula.isEmpty() && o.optPrnFormula_BOI1 && !o.optPrnFormula_BOI2) {
            At(w, 2.2, descBase + 2.3);
            vp.text(formula);
            formulaPrinted = true;
        } else if (!o.Check9 && w.front.bPrintProductIdx && o.optPrnProduct_id && r.hasInv) {
            At(w, 2.2, descBase + 2.3);
            vp.text(productId);
        }
    });

    bool productLine = false;
    Trap(w, kProc, [&] {
        const bool boi = Str(r.f(w, QStringLiteral("BOIF"))).compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
        productLine = ((boi && o.optPrnProduct_id_BOI) || (o.Check9 && o.optPrnProduct_id)) && !formulaPrinted
                      && w.front.bPrintProductIdx && r.hasInv;
    });

    // Product id above.
    double top = 2.6 + r.brandDrop;
    if (productLine && o.optPrnProductID_Pos == 1) {
        vp.setFontSize(o.mFontSizeProduct);
        At(w, 2.2, descBase + 2.6);
        vp.text(productId);
        top = 3.0;
    }
    r.yNextLine = descBase + top;
    // The height the description may take: its own, and never past the lines at the item's foot.
    const auto room = [&](double own) { return std::clamp(r.footTop - (descBase + top), 0.0, own); };

    auto line = [&](const char* col, int k) {
        return Str(r.f(w, QStringLiteral("%1%2").arg(QLatin1String(col)).arg(k)));
    };

    if (layout == 1 || layout == 2) {
        Trap(w, kProc, [&] {
            const QString joint = layout == 1 ? QStringLiteral(" ") : QStringLiteral("\r\n");
            QString t = MyFunc::TrimBlanks(line("gdes", 1));
            for (int k = 2; k <= 4; ++k) {
                const QString s = MyFunc::TrimBlanks(line("gdes", k));
                if (!s.isEmpty())
                    t += joint + s;
            }
            if (productLine && o.optPrnProductID_Pos == 3)
                t += QStringLiteral("\r\n") + productId;
            t += QStringLiteral("\r\n") + MyFunc::TrimBlanks(line("thdes", 1));
            for (int k = 2; k <= 4; ++k) {
                const QString s = MyFunc::TrimBlanks(line("thdes", k));
                if (!s.isEmpty())
                    t += joint + s;
            }
            vp.setLineSpacing(60);
            vp.setFontSize(o.mFontSizeProduct);
            const double maxHeight = !o.bPaperA4 ? 1.5 : (r.permitPrinted ? 1.8 : 2.2);
            const double drawn = FitBox(w, r.caption(kBoth), t, kDescLeftCm, descBase + top, 9, room(maxHeight));
            r.yNextLine = descBase + top + drawn;
        });
        vp.setLineSpacing(100);
        vp.setFontSize(o.mFontSizeProduct);
    } else {
        vp.setFontSize(o.mFontSizeProduct);
        if (o.Check10) {
            double depth = 0;
            for (int k = 1; k <= 4; ++k) {
                Trap(w, kProc, [&] {
                    const QString s = line("gdes", k);
                    if (k == 1 || !s.isEmpty()) {
                        vp.setFontSize(o.mFontSizeProduct);
                        const double y = descBase + top + 0.4 * (k - 1);
                        if (0.4 * k > room(0.4 * k) + 1e-9) {
                            NoteCut(w, r.caption(lineOf(kEnglish, k)),
                                    QString());  // no room left above the item's foot
                            return;
                        }
                        FitLine(w, r.caption(lineOf(kEnglish, k)), kDescLeftCm, y, kEnglishWidthCm, s);
                        depth = 0.4 * k;
                    }
                });
            }
            for (int k = 1; k <= 4; ++k) {
                Trap(w, kProc, [&] {
                    const QString s = line("thdes", k);
                    if (!s.isEmpty()) {
                        vp.setFontSize(o.mFontSizeProduct);
                        const double y = descBase + top + 0.4 * (k - 1);
                        if (0.4 * k > room(0.4 * k) + 1e-9) {
                            NoteCut(w, r.caption(lineOf(kThai, k)), QString());  // no room left above the item's foot
                            return;
                        }
                        FitLine(w, r.caption(lineOf(kThai, k)), kThaiLeftCm, y, kGoodsColumnRightCm - kThaiLeftCm, s);
                        depth = std::max(depth, 0.4 * k);
                    }
                });
            }
            r.yNextLine = descBase + top + depth;
        } else {
            auto joined = [&](const char* col) {
                QString t = line(col, 1);
                for (int k = 2; k <= 4; ++k) {
                    const QString s = line(col, k);
                    if (!s.isEmpty())
                        t += QStringLiteral("\r\n") + s;
                }
                return t;
            };
            vp.setLineSpacing(60);
            // English left, Thai right, each in its half of the goods column
            Trap(w, kProc, [&] {
                const double drawn = FitBox(w, r.caption(kEnglish), joined("gdes"), kDescLeftCm, descBase + top,
                                            kEnglishWidthCm, room(1.7));
                r.yNextLine = descBase + top + drawn;
            });
            Trap(w, kProc, [&] {
                const double drawn = FitBox(w, r.caption(kThai), joined("thdes"), kThaiLeftCm, descBase + top,
                                            kGoodsColumnRightCm - kThaiLeftCm, room(1.7));
                r.yNextLine = std::max(r.yNextLine, descBase + top + drawn);
            });
            vp.setLineSpacing(100);
        }
    }

    // The lines under the description keep a rule's white from its last line's marks.
    if (r.yNextLine > descBase + top)
        r.yNextLine += kInkClearCm;

    // Product id below.
    if (productLine && o.optPrnProductID_Pos == 2) {
        vp.setFontSize(o.mFontSizeProduct);
        At(w, 2.2, r.yNextLine);
        vp.text(productId);
        r.yNextLine += 0.4;
    }
    vp.setFontSize(o.mFontSizeProduct);
}

}  // namespace decprint::itemblock
