// The foot of the front page: user-placed texts and memo rows, the signatory block with the
// declaration date, and the closing lines.
#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "decprint/front/FrontPage.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/ValueFit.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"

using namespace decprint::front;
using MyFunc::dfStr;
using MyFunc::FormatDateBud2;
using MyFunc::TrimBlanks;
using platform::PageLength;

namespace decprint {

// Prints the variable foot of page 1 in three independent passes: placed texts and memo rows, the
// signer with the declaration date, then the closing lines. Each pass reads options and data from
// the page context and writes straight to the canvas, where font size and alignment persist from
// one call to the next, so each pass sets what it needs. FrontClosing also takes the InvoiceRefs
// that FrontInvoiceRefs returns and reads front.mDeclNo, which FrontDeclNo fills, so both must run
// before it.
void FrontUserTexts(const PageContext& w)
{
    const QString P = procDoc();
    // user-placed texts: not on the customs layout
    if (w.data.mPrnTextCount > 0 && !w.opt.bCustomsLayout) {
        Size(w, w.opt.mFontSize);
        Trap(w, P, [&] {
            for (const PlacedText& t : w.data.userTexts) {
                Trap(w, P, [&] {
                    // Leaves only this text's lambda; the loop goes on with the next text.
                    if (t.page_no != 1)
                        return;
                    // Positions are stored at 1440 units to the inch and become centimetres here:
                    // 2880 / 1440 * 2.54 = 5.08 cm.
                    const double x = t.posx / 1440 * 2.54;
                    const double y = t.posy / 1440 * 2.54;
                    AdjFont(w, x, y, t.txt, 20.6, false);
                    w.vp->setCurrentX(PageLength::parse(XPos(w, x)));
                    w.vp->setCurrentY(PageLength::parse(YPos(w, y)));
                    w.vp->text(t.txt);
                });
                // AdjFont may have changed the size for this text; without the reset the next one
                // would start from it.
                Size(w, w.opt.mFontSize);
            }
        });
    }
    // memo rows laid out by the memo builder, kept in memory; printed on every layout, the
    // customs layout included (the memo builder counts their pages there too)
    if (w.memo.bMemoRows) {
        Size(w, w.opt.mFontSize);
        for (const MemoRow& m : w.memo.memoRows) {
            // Memo rows follow the current page, whereas the user texts above are tied to page 1.
            // Their positions go to XPos and YPos unconverted, so they must already be in
            // centimetres.
            if (m.page_no != w.page.CurPage)
                continue;
            Trap(w, P, [&] {
                w.vp->setCurrentX(PageLength::parse(XPos(w, m.PosX)));
                w.vp->setCurrentY(PageLength::parse(YPos(w, m.PosY)));
                w.vp->text(m.txt);
            });
        }
    }
}

// Builds card, position and name first, each starting empty, then places them according to the
// paper: separate lines on A4, one joined line otherwise. The date depends on neither the name
// option nor the card.
void FrontSignatory(const PageContext& w)
{
    const QString P = procDoc();
    // Used only off A4; the date stands 0.4 cm lower, at 28.5 or 28.6.
    const double ySign = w.vp->deviceName().toUpper().contains(QStringLiteral("OKI")) ? 28.1 : 28.2;
    // card text
    QString card;
    Trap(w, P, [&] {
        card = Str(w, QStringLiteral("cscardid"));
        // The slash depends on the two options, not on the dates found. With both dates the text
        // reads like "123 / 01-02-2567 - 31-01-2570".
        if (w.opt.optCscard_iss_date || w.opt.optCscard_exp_date)
            card += QStringLiteral(" / ");
        if (w.opt.optCscard_iss_date) {
            if (!IsNullCol(w, QStringLiteral("cscardissue"))) {
                card += FormatDateBud2(Fld(w, QStringLiteral("cscardissue")));
            } else {
                // With no issue date on the row, the first escard row by esdateb supplies it; when
                // there is none, the card text goes on without it.
                Trap(w, P, [&] {
                    const platform::Recordset r =
                        QExport(w, QStringLiteral("select * from escard where cmcode=? and escode=? order by esdateb"),
                                {Str(w, QStringLiteral("cmcode")), Str(w, QStringLiteral("cscard"))});
                    if (!r.IsEOF())
                        card += FormatDateBud2(r.Field(QStringLiteral("esdateb")));
                });
            }
        }
        if (w.opt.optCscard_exp_date && !IsNullCol(w, QStringLiteral("cscardexpire")))
            card += QStringLiteral(" - ") + FormatDateBud2(Fld(w, QStringLiteral("cscardexpire")));
    });
    Align(w, 0);
    Size(w, w.opt.mFontSize);
    // position
    QString position;
    Trap(w, P, [&] {
        // A blank position falls back on cscardstatus: "A" in either case gives the authorised
        // person's title, any other value the manager's.
        if (!TrimBlanks(Str(w, QStringLiteral("cscardposition"))).isEmpty())
            position = Str(w, QStringLiteral("cscardposition"));
        else
            position = Str(w, QStringLiteral("cscardstatus")).compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0
                           ? QStringLiteral(u"ผู้รับมอบอำนาจ")
                           : QStringLiteral(u"ผู้จัดการ");
    });
    // name
    QString name;
    Trap(w, P, [&] {
        // Counter service overrides mPrnSignName: the name is then cscardname whatever the option
        // says.
        if (core::state().bCounterService) {
            name = Str(w, QStringLiteral("cscardname"));
        } else {
            switch (w.opt.mPrnSignName) {
            case 2:
                name = Str(w, QStringLiteral("broker_name"));
                if (name.isEmpty())
                    name = Str(w, QStringLiteral("cscardname"));
                break;
            case 4: {
                // The space is added only after a prefix that isn't blank, so a name without one
                // has no leading gap.
                const QString prefix = TrimBlanks(Str(w, QStringLiteral("prefix_th")));
                name =
                    prefix + (prefix.isEmpty() ? QString() : QStringLiteral(" ")) + Str(w, QStringLiteral("thaidescr"));
                break;
            }
            default: name = Str(w, QStringLiteral("cscardname")); break;
            }
        }
        // Trimmed before the brackets go on, so that a blank name prints nothing rather than "()".
        name = TrimBlanks(name);
        if (!name.isEmpty())
            name = QLatin1Char('(') + name + QLatin1Char(')');
    });
    bool withCard = false;
    Trap(w, P, [&] {
        // Only "N/A", in any case, rules the card out here; an empty id does not.
        withCard = Str(w, QStringLiteral("cscardid")).compare(QStringLiteral("N/A"), Qt::CaseInsensitive) != 0
                   && w.opt.optCardID;
    });
    if (w.opt.bPaperA4) {
        if (w.opt.optPrnCsCardName) {
            Trap(w, P, [&] {
                // FitLine takes a width, not a right edge, hence right minus left.
                FitLine(w, kSignerCaption, kSignNameLeftA4Cm, PageOneFoot(true).signerNameY,
                        kSignNameRightA4Cm - kSignNameLeftA4Cm, name);
            });
            if (withCard)
                Trap(w, P, [&] {
                    FitLine(w, kSignerCaption, kSignNameLeftA4Cm, 27.24, kSignCardRightA4Cm - kSignNameLeftA4Cm, card);
                });
        }
        Trap(w, P, [&] {
            if (!IsNullCol(w, QStringLiteral("dec_date")))
                At(w, kSignNameLeftA4Cm, 27.6, FormatDateBud2(Fld(w, QStringLiteral("dec_date"))));
        });
    } else {
        if (w.opt.optPrnCsCardName)
            Trap(w, P, [&] {
                // The position is printed only together with the card: "(name) position card";
                // without the card the name stands alone.
                const QString t = withCard ? name + QLatin1Char(' ') + position + QLatin1Char(' ') + card : name;
                FitLine(w, kSignerCaption, 10.2, ySign, kSignRightCm - 10.2, t);
            });
        Trap(w, P, [&] {
            if (!IsNullCol(w, QStringLiteral("dec_date")))
                At(w, 10.2, ySign + 0.4, FormatDateBud2(Fld(w, QStringLiteral("dec_date"))));
        });
    }
}

// Each block has its own option or condition and a fixed place, so leaving one out doesn't move
// the others.
void FrontClosing(const PageContext& w, const InvoiceRefs& refs)
{
    const QString P = procDoc();
    // delivery term
    if (w.opt.optPrnDeli_Term) {
        Align(w, 2);
        Trap(w, P, [&] {
            Box(w, refs.deliTerm + QLatin1Char(' ') + refs.deliPort, 14.6, 27.3, QStringLiteral("6cm"),
                QStringLiteral("1cm"), true);
        });
        // Alignment stays on the canvas, so it is put back for the lines that follow.
        Align(w, 0);
    }
    // signing network
    if (refs.usesignnet == -1 && !w.opt.bCustomsLayout)
        Trap(w, P, [&] { At(w, 19.5, 27.55, QStringLiteral("SignNet")); });
    // factory
    if (w.opt.optFactory)
        Trap(w, P, [&] {
            const QString no = Str(w, QStringLiteral("factoryno"));
            // Without a factory number the whole box is dropped; a number not found in factory
            // still prints, with an empty name.
            if (no.isEmpty())
                return;
            QString name;
            Trap(w, P, [&] {
                const platform::Recordset r =
                    QExport(w, QStringLiteral("select * from factory where cmcode=? and factoryno=? order by descr"),
                            {Str(w, QStringLiteral("cmcode")), no});
                if (!r.IsEOF())
                    name = Str(r, QStringLiteral("descr"));
            });
            Box(w, QStringLiteral("FAC. \"") + no + QStringLiteral("\" ") + name, 14, 27.6, QStringLiteral("5cm"),
                QStringLiteral("1cm"), true);
        });
    // reference line
    if (!w.front.mDeclNo.isEmpty() && w.opt.mPrintBottom1)
        Trap(w, P, [&] {
            const QVariant d = Fld(w, QStringLiteral("status_date"));
            // Checked before the size changes, so a missing date leaves the canvas as it was and
            // only warns.
            if (platform::IsNull(d)) {
                Warn(w, QStringLiteral(u"ไม่มีวันที่สถานะ (status_date) ไม่พิมพ์บรรทัดอ้างอิงด้านบน"));
                return;
            }
            Size(w, 12);
            // Three parts joined by underscores: declaration number, job code and short status
            // date.
            At(w, 1.6, 1.1,
               TrimBlanks(w.front.mDeclNo) + QLatin1Char('_') + TrimBlanks(w.front.mJobCode) + QLatin1Char('_')
                   + MyFunc::FmtDateShort(d));
        });
}

}  // namespace decprint
