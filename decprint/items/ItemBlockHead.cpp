// The first section of a goods item: number, shipping marks, packages, brand and production
// year, origin and purchase country, permits and certificate, invoice number.
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/items/ItemBlockSections.h"
#include "decprint/PageSurface.h"
#include "platform/PageCanvas.h"
#include "platform/PageLength.h"

#include <algorithm>

namespace decprint::itemblock {
namespace {

// Places in the goods column (cm on the form): the brand line under the marks' cell, the
// marks' width left of the packages' column, the white they keep above the rule under them, the
// package unit's place under the count (centred in the packages' cell), the right end of the
// origin and purchase country boxes and the permits' line at the item's foot.
constexpr double kBrandOffsetCm = 2.2;
constexpr double kMarksWidthCm = 6.2;
constexpr double kMarksClearOfRuleCm = 0.22;
constexpr double kMarksCustomsDropCm = 0.06;
constexpr double kCountriesRightCm = 11.7;
constexpr double kUnitTopCm = 1.4;
constexpr double kUnitLeftCm = 8.75;
constexpr double kUnitRightCm = 11.6;
constexpr double kPermitLeftCm = 2.2;
constexpr double kPermitTopCm = 4.7;
constexpr double kPermitHeightCm = 0.46;
// The item number's column on the A4 layouts, between its rules (cm on the form): a number of
// three digits keeps a rule's white from the left one.
constexpr double kItemNoLeftA4Cm = 1.35 + kInkClearCm;
constexpr double kItemNoRightA4Cm = 2.05 - kInkClearCm;

QString rtrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

}  // namespace

void PrintHead(const PageContext& w, ItemRun& r)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;
    vp.setFontSize(o.mFontSize);

    // Item number.
    Trap(w, kProc, [&] {
        const QString no = Str(r.item);
        double x = no.size() > 2 ? 1.4 : 1.5;
        // On a continuation sheet a word space right of the turned print line beside the items
        // (the job and the print time), also for numbers of three digits.
        if (w.page.CurPage != 1 && !o.bPaperA4)
            x += no.size() > 2 ? 0.15 : 0.1;
        if (!o.bPaperA4) {
            At(w, x, r.base + 2.6);
            vp.text(no);
            return;
        }
        // inside the column's rules, smaller where it does not fit between them
        x = std::max(x, kItemNoLeftA4Cm);
        FitLine(w, QStringLiteral(u"รายการที่"), x, r.base + 2.6, kItemNoRightA4Cm - x, no);
    });

    // Shipping marks.
    Trap(w, kProc, [&] {
        const QString sep = o.bCustomsLayout ? QStringLiteral(" ") : QStringLiteral("\r\n");
        QString marks = rtrim(Str(r.f(w, QStringLiteral("mark1"))));
        for (int k = 2; k <= 6; ++k) {
            const QString m = Str(r.f(w, QStringLiteral("mark%1").arg(k)));
            if (!m.isEmpty())
                marks += sep + rtrim(m);
        }
        vp.setFontSize(o.mFontSizeMarkNos);
        vp.setLineSpacing(50);
        // clear of the column's heading over them, and of the rule closing their cell above the
        // brand line; left of the packages' column
        // (the customs sheet's heading reaches lower over them: the marks start a little lower too)
        const double top = 0.11 + (o.bCustomsLayout ? kMarksCustomsDropCm : 0)
                           + (o.bPaperA4 ? r.base + 0.8 + 0.1 : (r.slot == 0 ? r.base + 0.8 + 0.2 : r.base + 0.8));
        const double bottom = r.base + kBrandOffsetCm + r.adj - kMarksClearOfRuleCm;
        FitBox(w, r.caption(u"เครื่องหมายหีบห่อ"), marks, 2.2, top, kMarksWidthCm, bottom - top);
    });
    vp.setLineSpacing(100);
    vp.setFontSize(o.mFontSize);

    // Packages.
    Trap(w, kProc, [&] {
        const QString sfx = o.Check2 && !NullV(r.f(w, QStringLiteral("num_pack1"))) ? QStringLiteral("1") : QString();
        const QVariant countV = r.f(w, QStringLiteral("num_pack") + sfx);
        const QVariant unitV = r.f(w, QStringLiteral("unit_pack") + sfx);
        const double count = Num(countV);
        if (count != 0 || !Str(unitV).isEmpty()) {
            vp.setTextAlign(1);
            const QString countText = AmountOrWarn(w, countV, Whole, r.caption(u"จำนวนลักษณะและหีบห่อ"));
            Box(w, countText, 8.4, r.base + 1, QStringLiteral("3.35cm"), QStringLiteral("1cm"));
            QString unitName;
            if (o.bCustomsLayout) {
                unitName = Str(unitV);
            } else {
                const platform::Recordset u = w.data.rows->PackageUnit(*w.db.mConnRef, MyFunc::dfVntToTrimStr(unitV));
                if (u.IsEOF()) {
                    NoteField(w, r.caption(u"จำนวนลักษณะและหีบห่อ"), QStringLiteral(u"ไม่มีชื่อหน่วยหีบห่อของรหัส ") + Str(unitV));
                } else if (count > 1 && !MyFunc::dfVntToTrimStr(u.Field(QStringLiteral("g_unitn_s"))).isEmpty()) {
                    unitName = MyFunc::dfVntToTrimStr(u.Field(QStringLiteral("g_unitn_s")));
                } else {
                    unitName = MyFunc::dfVntToTrimStr(u.Field(QStringLiteral("g_unitn")));
                }
            }
            // under the count, inside the packages' cell: clear of its rules on both sides and of
            // the rule closing it above the brand line
            vp.setLineSpacing(60);
            const double top = r.base + kUnitTopCm;
            FitBox(w, r.caption(u"จำนวนลักษณะและหีบห่อ"), unitName, kUnitLeftCm, top, kUnitRightCm - kUnitLeftCm,
                   r.base + kBrandOffsetCm + r.adj - kMarksClearOfRuleCm - top);
            vp.setLineSpacing(100);
        }
    });
    vp.setLineSpacing(100);
    vp.setFontSize(o.mFontSize);
    vp.setTextAlign(0);

    // Brand and production year.
    double brandOffset = kBrandOffsetCm;
    Trap(w, kProc, [&] {
        if (!MyFunc::dfVntToTrimStr(r.f(w, QStringLiteral("mark5"))).trimmed().isEmpty()
            || !MyFunc::dfVntToTrimStr(r.f(w, QStringLiteral("mark6"))).trimmed().isEmpty())
            brandOffset = 2.3;
    });
    r.brandDrop = brandOffset - kBrandOffsetCm;
    Trap(w, kProc, [&] {
        QString brand = MyFunc::TrimBlanks(MyFunc::dfVntToTrimStr(r.f(w, QStringLiteral("brand"))));
        if (o.optPrnPrdYear) {
            const double year = r.hasInv ? Num(r.invField(QStringLiteral("prdYear"))) : 0;
            brand += QStringLiteral(" ") + QStringLiteral("%1").arg(qint64(year), 4, 10, QLatin1Char('0'));
        }
        const double x = o.Check9 ? 2.2 : (o.bPaperA4 ? 7.3 : 7.4);
        // clear of the rules that close the marks and packages cells over it; left of the origin
        // and purchase country beside it, or of the tariff column
        double right = kGoodsColumnRightCm;
        if (r.hasInv) {
            const platform::PageFontSpec font{vp.fontName(), o.mFontSize, false, false};
            auto leftOf = [&](bool on, const QString& caption, const char* col) {
                const QString v = Str(r.invField(QLatin1String(col)));
                if (on && !v.isEmpty())
                    right = std::min(right, kCountriesRightCm
                                                - platform::TwipsToCm(vp.measurer().advance(caption + v, font)) - 0.15);
            };
            leftOf(o.Check6, QStringLiteral("Origin : "), "orictry");
            leftOf(o.Check5, QStringLiteral("Pur.Country : "), "purcty");
        }
        vp.setFontSize(o.mFontSize);
        if (!brand.isEmpty())
            FitLine(w, r.caption(u"ตราสินค้า"), x, r.base + brandOffset + 0.03 + r.adj, right - x, brand);
    });

    // Origin and purchase country.
    vp.setTextAlign(2);
    if (r.hasInv) {
        Trap(w, kProc, [&] {
            const QString ori = Str(r.invField(QStringLiteral("orictry")));
            if (o.Check6 && !ori.isEmpty())
                Box(w, QStringLiteral("Origin : ") + ori, 8, r.base + brandOffset + r.adj, QStringLiteral("3.7cm"),
                    QStringLiteral("1cm"));
        });
        Trap(w, kProc, [&] {
            const QString pur = Str(r.invField(QStringLiteral("purcty")));
            if (o.Check5 && !pur.isEmpty())
                Box(w, QStringLiteral("Pur.Country : ") + pur, 8, r.base + brandOffset + r.adj + (o.Check6 ? 0.25 : 0),
                    QStringLiteral("3.7cm"), QStringLiteral("1cm"));
        });
    }
    vp.setTextAlign(0);

    // Permits and certificate number.
    QString permits;
    if (o.optPrnPermitDet && r.hasInv) {
        Trap(w, kProc, [&] {
            platform::Recordset p = w.data.rows->Permits(*w.db.mConnData, r.refno, r.invField(QStringLiteral("invno")),
                                                         r.invField(QStringLiteral("item")));
            for (; !p.IsEOF(); p.MoveNext()) {
                if (!permits.isEmpty())
                    permits += QLatin1Char(',');
                permits += QStringLiteral("  ") + MyFunc::dfVntToTrimStr(p.Field(QStringLiteral("permitno"))).trimmed()
                           + QStringLiteral(" ") + Str(p.Field(QStringLiteral("permitissue")));
                const QVariant d = p.Field(QStringLiteral("PERMITDATE"));
                if (!NullV(d))
                    permits += QStringLiteral(" ") + MyFunc::FormatDateBud2(d);
                r.permitPrinted = true;
            }
        });
    }
    if (o.optSelfCert && r.hasInv) {
        Trap(w, kProc, [&] {
            const QString cert = Str(r.invField(QStringLiteral("cert_expno")));
            if (!cert.isEmpty())
                permits += QStringLiteral("  ") + cert.trimmed();
        });
    }
    // One line at the foot of the item, right-aligned in the goods column, over the invoice line.
    r.footTop = r.base + kPermitTopCm + kPermitHeightCm;
    if (!permits.isEmpty())
        Trap(w, kProc, [&] {
            r.footTop = r.base + kPermitTopCm;
            vp.setTextAlign(2);
            vp.setLineSpacing(50);
            FitBox(w, r.caption(u"ใบอนุญาตและหนังสือรับรอง"), permits.trimmed(), kPermitLeftCm, r.base + kPermitTopCm,
                   kGoodsColumnRightCm - kPermitLeftCm, kPermitHeightCm);
            vp.setTextAlign(0);
            vp.setLineSpacing(100);
        });

    // Invoice number.
    const core::ProgramState& g = core::state();
    if (o.mPrintInvnoAlways || (w.memo.bMultiInvoice && (g.bPrintInvNoDetail || g.bUseEExpress))) {
        if (r.hasInv) {
            Trap(w, kProc, [&] {
                const QString text = (g.bUseEExpress ? QStringLiteral("HAWB No. ") : QStringLiteral("Inv.no. "))
                                     + Str(r.invField(QStringLiteral("invno")));
                const double y = r.base + (r.permitPrinted ? 4.3 : kPermitTopCm);
                HalfSpacedBox(w, text, 1.5, y, QStringLiteral("10.5cm"), QStringLiteral("1cm"), 0);
                r.footTop = std::min(r.footTop, y);
            });
        }
    }
    vp.setTextAlign(0);
    vp.setLineSpacing(100);
    vp.setFontSize(o.mFontSize);
}

}  // namespace decprint::itemblock
