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

struct Member {
    QString sumSql, diffSql, sumCol, unitCol, diffCol;
    double x;
    int limit;  // 0: none
    bool money;
};

// Prints the per-unit lines of one total from y on (y moves down 0.4 a line).
void unitLines(const PageContext& w, int upTo, const Member& m, double& y, const platform::Recordset* sums = nullptr)
{
    const QVariant refno = Fld(w, QStringLiteral("refno"));
    platform::Recordset s = sums ? *sums : QExport(w, m.sumSql, {refno, upTo});
    platform::Recordset d;
    if (w.opt.Check2 == 1)
        d = QExport(w, m.diffSql, {refno, upTo});
    int count = 0;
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
        const QString text =
            m.money ? u + QLatin1Char(' ') + FmtMoney(amount) : FmtWeight(amount) + QLatin1Char(' ') + u;
        // clear of the caption left of the list: smaller on the line's baseline
        platform::PageFontSpec full = w.vp->font();
        Size(w, platform::FitText(*w.vp, text, 2.8 - 0.3, platform::StepSizes(w.vp->fontSize(), 6)).points);
        const double drop =
            std::max(0.0, platform::TwipsToCm(w.vp->measurer().ascent(full) - w.vp->measurer().ascent(w.vp->font())));
        DispTextBox(w, QStringLiteral(u"ยอดรวม"), text, m.x, y + drop, 2.8, 1);
        if (!m.money)
            Size(w, w.opt.mFontSize);
        y += 0.4;
        if (m.limit && ++count >= m.limit)
            break;
    }
}

Member weightMember(const QString& col, const QString& unitCol, const QString& sumCol, double x, int limit)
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
            limit,
            false};
}

Member netWeightMember()
{
    return weightMember(QStringLiteral("weight"), QStringLiteral("weight_u"), QStringLiteral("sumweight"), 11.55, 0);
}

Member invQtyMember()
{
    return weightMember(QStringLiteral("invqty"), QStringLiteral("invqty_u"), QStringLiteral("suminvqty"), 11.55, 2);
}

Member qtyMember()
{
    return weightMember(QStringLiteral("qty"), QStringLiteral("qty_u"), QStringLiteral("sumqty"), 6.7, 2);
}

// The first line of the weights and of the quantities of page 1 (cm on the form); each line of a
// total is 0.4 cm under the one before.
double weightsTop(bool a4) { return a4 ? 25.13 : 24.4; }
double quantitiesTop(bool a4) { return a4 ? 25.53 : 24.8; }
constexpr double kTotalsPitchCm = 0.4;

// How many lines a per-unit total prints for the items up to `upTo`: a line a unit, at most its
// limit. A failing query counts none.
int unitLineCount(const PageContext& w, int upTo, const Member& m)
{
    int count = 0;
    try {
        platform::Recordset s = QExport(w, m.sumSql, {Fld(w, QStringLiteral("refno")), upTo});
        for (; !s.IsEOF(); s.MoveNext())
            if (++count == m.limit)
                break;
    } catch (const std::exception&) {  // platform::Error too
    }
    return count;
}

// The charges line's text as it is drawn: at the canvas's size, or smaller on one line, or at the
// least size broken between its charges (`wrap`). Empty when there is nothing to print. Failing
// statements are collected in `issues`.
struct ChargesText {
    QString text;
    double points = 0;
    bool wrap = false;
};
ChargesText chargesText(const PageContext& w, int item, QVector<ComposeIssue>& issues);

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
    const Member fob{QStringLiteral("select sum(fob_vf) as sumamtf, curr_code from ddec where refno=? and item<=?")
                         + focFilter + QStringLiteral(" group by curr_code order by curr_code"),
                     QStringLiteral("select sum(fob_vf1-fob_vf) as sumshortf, curr_code from ddec where refno=? and "
                                    "item<=?")
                         + focFilter + QStringLiteral(" and fob_vf1 is not null group by curr_code order by curr_code"),
                     QStringLiteral("sumamtf"),
                     QStringLiteral("curr_code"),
                     QStringLiteral("sumshortf"),
                     14.6,
                     0,
                     true};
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
        const platform::Recordset sh =
            QOwn(w,
                 QStringLiteral("select h.rcvdate,h.rcvtime from short_hdr h where h.decno=? and h.status=%1 "
                                "order by h.transno")
                     .arg(shortdecl::SqlLetter(shortdecl::Status::Finished)),
                 {w.front.mDeclNo});
        if (sh.IsEOF() || customs)
            return;
        if (!platform::IsNull(sh.Field(QStringLiteral("rcvdate")))) {
            DispTextBox(w, QStringLiteral("SHORT UPDATE"), QStringLiteral("SHORT UPDATE : "), kShortListX, 25.9, 5, 1);
            DispTextBox(w, QStringLiteral("SHORT UPDATE"),
                        MyFunc::FormatDate32(sh.Field(QStringLiteral("rcvdate"))) + QLatin1Char(' ')
                            + Str(sh, QStringLiteral("rcvtime")),
                        kShortListX, 26.2, 5, 1);
        }
        Align(w, 0);
        // The list where it fits its place clear of the charges line (the memo builder decided
        // with the same fit), otherwise the note that it is on the last page.
        const QString text = w.memo.bShortToMemo ? QStringLiteral(u"พิมพ์รายการ Short ที่หน้าสุดท้าย") : w.memo.mShortList;
        const double size = w.vp->fontSize();
        const ShortListFit fit = FitShortList(w, text, PageOneCharges(w, items.printed));
        Size(w, fit.points);
        Spacing(w, 100);
        Box(w, text, kShortListX, kShortListY + fit.dropCm, Cm(fit.widthCm), QStringLiteral("0cm"), true);
        Size(w, size);
    });
    Spacing(w, 100);
    // 4-5. foreign-currency lines
    Align(w, 2);
    if (haveFob)
        Trap(w, P, [&] { unitLines(w, items.printed, fob, y, &fobSums); });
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
        if (a4) {
            if (y < 25.8)
                y = 25.9;
        } else if (y < 25.4) {
            y = 25.4;
        }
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
    Trap(w, P, [&] {
        At(w, 5.1, y, QStringLiteral("Total G.W.:"));
        At(w, 10, y, QStringLiteral("Total N.W.:"));
    });
    Align(w, 2);
    Trap(w, P, [&] {
        const QVariant declared = Fld(w, QStringLiteral("grosswgt1"));
        const double g =
            (w.opt.Check2 == 1 && !platform::IsNull(declared)) ? NumOf(declared) : Num(w, QStringLiteral("GROSSWGT"));
        DispTextBox(w, QStringLiteral(u"น้ำหนักรวม"), FmtWeight(g) + QLatin1Char(' ') + w.data.mGrowU, 6.7, y, 2.8, 1);
        Size(w, w.opt.mFontSize);
    });
    Trap(w, P, [&] { unitLines(w, items.printed, netWeightMember(), y); });
    // 13. invoice quantities
    Align(w, 0);
    double invQtyEnd = 0;
    if (w.opt.mPrintTotalInvQty) {
        Trap(w, P, [&] { At(w, 9.7, y, QStringLiteral("Total Inv. QTY.:")); });
        Align(w, 2);
        Trap(w, P, [&] { unitLines(w, items.printed, invQtyMember(), y); });
        invQtyEnd = y;
    }
    // 14. quantities
    y = quantitiesTop(a4);
    Align(w, 0);
    Trap(w, P, [&] { At(w, 5.1, y, QStringLiteral("Total QTY.:")); });
    Align(w, 2);
    Trap(w, P, [&] { unitLines(w, items.printed, qtyMember(), y); });
    // 15. charges
    if (invQtyEnd > y)
        y = invQtyEnd;
    DispTot2(w, y, items.printed);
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

ChargesPlace PageOneCharges(const PageContext& w, int itemsPrinted)
{
    ChargesPlace place;
    if (w.opt.bCustomsLayout)
        return place;
    const double size = w.vp->fontSize();
    const double spacing = w.vp->lineSpacing();
    const int align = w.vp->textAlign();
    Size(w, w.opt.mFontSize);
    QVector<ComposeIssue> reported;  // the totals report them when they are printed
    const ChargesText line = chargesText(w, itemsPrinted, reported);
    if (!line.text.isEmpty()) {
        // Under the quantities, or the invoice quantities when they end lower.
        const bool a4 = w.opt.bPaperA4;
        double top = quantitiesTop(a4) + kTotalsPitchCm * unitLineCount(w, itemsPrinted, qtyMember());
        if (w.opt.mPrintTotalInvQty) {
            const int lines =
                unitLineCount(w, itemsPrinted, netWeightMember()) + unitLineCount(w, itemsPrinted, invQtyMember());
            top = std::max(top, weightsTop(a4) + kTotalsPitchCm * lines);
        }
        Spacing(w, 50);
        Size(w, line.points);
        const double height =
            BoxHeightCm(w, line.text, kChargesX, top, QStringLiteral("8cm"), QStringLiteral("1cm"), line.wrap);
        // The ink of its first line from the first baseline up, of its last down from the last
        // baseline (a paragraph's ink holds that of each of its lines).
        const platform::TextMeasurer& m = w.vp->measurer();
        const platform::PageFontSpec font = w.vp->font();
        const QStringList paragraphs = line.text.split(QStringLiteral("\r\n"));
        const double ascent = platform::TwipsToCm(m.ascent(font));
        const double descent = platform::TwipsToCm(m.lineHeight(font)) - ascent;
        place.drawn = true;
        place.top = top + ascent + platform::TwipsToCm(m.ink(paragraphs.first(), font).top);
        place.foot = top + height - descent + platform::TwipsToCm(m.ink(paragraphs.last(), font).foot);
    }
    Size(w, size);
    w.vp->setLineSpacing(spacing);
    Align(w, align);
    return place;
}

ShortListFit FitShortList(const PageContext& w, const QString& text, const ChargesPlace& charges)
{
    const double size = w.vp->fontSize();
    const double spacing = w.vp->lineSpacing();
    w.vp->setLineSpacing(100);
    ShortListFit fit;
    Size(w, w.opt.mFontSize);
    const platform::PageFontSpec full = w.vp->font();
    // Beside the charges line: a word space left of it.
    const double besideWidth = kChargesX - kClearOfRuleCm - kShortListX;
    for (const double points : platform::StepSizes(w.opt.mFontSize, kFitFloorPt)) {
        Size(w, points);
        fit.points = points;
        // smaller on the baseline of the page's size, clear of the date and time above
        fit.dropCm =
            std::max(0.0, platform::TwipsToCm(w.vp->measurer().ascent(full) - w.vp->measurer().ascent(w.vp->font())));
        const double top = kShortListY + fit.dropCm;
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

namespace {

ChargesText chargesText(const PageContext& w, int item, QVector<ComposeIssue>& issues)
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
    QString line;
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
        if (!part.isEmpty()) {
            if (!line.isEmpty())
                line += QStringLiteral(", ");
            line += kinds[k].label + part;
            entries << kinds[k].label + part;
        }
    }
    Trap(issues, P, [&] {
        const double incr =
            NumOf(sumsUpTo({QStringLiteral("incrb")}, QString(), QStringLiteral(" and incrb is not null"))
                      .value(0)
                      .sums.value(0));
        if (incr != 0) {
            if (!line.isEmpty())
                line += QStringLiteral(", ");
            line += QStringLiteral(u"เพิ่มราคา THB ") + FmtMoney(incr);
            entries << QStringLiteral(u"เพิ่มราคา THB ") + FmtMoney(incr);
        }
    });
    ChargesText out;
    if (line.isEmpty())
        return out;
    Trap(issues, P, [&] {
        // One line, left of the carried-totals caption: a long one is drawn smaller rather than leaving its
        // last amount on a line of its own; one too long even at the smallest size wraps between its
        // charges, each charge's label with its amounts.
        QString text = QStringLiteral("Total ") + line;
        const platform::FittedText f = platform::FitText(*w.vp, text, 8, platform::StepSizes(w.vp->fontSize(), 9));
        if (f.cut) {
            const double size = w.vp->fontSize();
            Size(w, f.points);
            const auto fits = [&](const QString& s) { return !platform::FitText(*w.vp, s, 8, {f.points}).cut; };
            QString current = QStringLiteral("Total ") + entries.value(0);
            text.clear();
            for (qsizetype i = 1; i < entries.size(); ++i) {
                const QString longer = current + QStringLiteral(", ") + entries[i];
                if (fits(longer)) {
                    current = longer;
                } else {
                    text += current + QStringLiteral(",\r\n");
                    current = entries[i];
                }
            }
            text += current;
            Size(w, size);
        }
        out = {text, f.points, f.cut};
    });
    return out;
}

}  // namespace

void DispTot2(const PageContext& w, double y, int item)
{
    const ChargesText line = chargesText(w, item, w.log.issues);
    if (line.text.isEmpty())
        return;
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Sub DispTot2"), [&] {
        Spacing(w, 50);
        Align(w, 0);
        const double size = w.vp->fontSize();
        Size(w, line.points);
        Box(w, line.text, kChargesX, y, QStringLiteral("8cm"), QStringLiteral("1cm"), line.wrap);
        Size(w, size);
    });
    Spacing(w, 100);
    Align(w, 2);
}

}  // namespace decprint
