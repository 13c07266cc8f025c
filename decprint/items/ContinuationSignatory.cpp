// The last stretch of a continuation page: its memo rows, the texts the user placed on it, and
// the signatory block (card holder, card number with its dates, declaration date).
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/front/FrontPage.h"
#include "decprint/items/ContinuationParts.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"

namespace decprint::continuation {
namespace {

// Joins the card id and the dates the options ask for: with both on, id X, issue date D1 and
// expiry date D2 give "X / D1 - D2". PrintMemoAndSignatory decides afterwards whether the line is
// shown.
QString cardLine(const PageContext& w)
{
    const DecPrintOptions& o = w.opt;
    QString line = Str(w.data.hdec.Field(QStringLiteral("cscardid")));
    if (o.optCscard_iss_date || o.optCscard_exp_date)
        line += QStringLiteral(" / ");
    if (o.optCscard_iss_date) {
        // The issue date in the declaration's own header wins; the card table is asked only when
        // this one is Null.
        const QVariant issue = w.data.hdec.Field(QStringLiteral("cscardissue"));
        if (!NullV(issue)) {
            line += MyFunc::FormatDateBud2(issue);
        } else {
            Trap(w, kProc, [&] {
                const platform::Recordset e = w.data.rows->Lookup(
                    *w.db.mConnData, QStringLiteral("select * from escard where cmcode=? and escode=?"),
                    {w.data.hdec.Field(QStringLiteral("cmcode")), w.data.hdec.Field(QStringLiteral("cscard"))});
                // The first matching row is used; with no row for this cmcode and cscard the issue
                // date is left out.
                if (!e.IsEOF())
                    line += MyFunc::FormatDateBud2(e.Field(QStringLiteral("esdateb")));
            });
        }
    }
    if (o.optCscard_exp_date) {
        // Unlike the issue date, the expiry date has no second source: a Null adds nothing.
        const QVariant expire = w.data.hdec.Field(QStringLiteral("cscardexpire"));
        if (!NullV(expire))
            line += QStringLiteral(" - ") + MyFunc::FormatDateBud2(expire);
    }
    return line;
}

// Counter service takes cscardname as stored, before mPrnSignName is looked at; otherwise that
// option picks the source and the result is trimmed.
QString nameLine(const PageContext& w)
{
    auto col = [&](const char* c) { return Str(w.data.hdec.Field(QLatin1String(c))); };
    QString name;
    if (core::state().bCounterService) {
        name = col("cscardname");
    } else {
        switch (w.opt.mPrnSignName) {
        case 2: name = col("broker_name").isEmpty() ? col("cscardname") : col("broker_name"); break;
        case 4: {
            // The joining space depends on the trimmed prefix, so " A " with "B" gives "A B" and a
            // blank prefix gives just "B".
            const QString prefix = col("prefix_th").trimmed();
            name = prefix + (prefix.isEmpty() ? QString() : QStringLiteral(" ")) + col("thaidescr");
            break;
        }
        default: name = col("cscardname");
        }
        name = name.trimmed();
    }
    // An empty name stays empty, so no bare "()" is printed.
    return name.isEmpty() ? name : QStringLiteral("(") + name + QStringLiteral(")");
}

}  // namespace

// Called after PrintTotals as the last drawing step of a page. Memo rows and user texts are
// filtered by page number, while the signatory block is drawn on every continuation page.
void PrintMemoAndSignatory(const PageContext& w)
{
    platform::PageCanvas& vp = *w.vp;
    const DecPrintOptions& o = w.opt;

    // Memo rows of this page (the customs layout prints them as well).
    if (w.memo.bMemoRows) {
        vp.setFontSize(o.mFontSize);
        // The list holds the rows of all memo pages, already placed by CreatePrnMemo, so each page
        // picks out its own.
        for (const MemoRow& m : w.memo.memoRows) {
            if (m.page_no != w.page.CurPage)
                continue;
            AtRaw(w, m.PosX, m.PosY);
            vp.text(m.txt);
        }
    }

    // Texts the user placed on this page.
    if (w.data.mPrnTextCount > 0 && !o.bCustomsLayout) {
        vp.setFontSize(o.mFontSize);
        // The whole loop is one guarded step: a text that throws ends it, and the texts after it
        // are not drawn.
        Trap(w, kProc, [&] {
            for (const PlacedText& t : w.data.userTexts) {
                if (t.page_no != w.page.CurPage)
                    continue;
                // Stored positions are in 1440ths of an inch and the page is laid out in
                // centimetres: 2880 / 1440 * 2.54 = 5.08 cm.
                const double x = t.posx / 1440 * 2.54;
                const double y = t.posy / 1440 * 2.54;
                AdjFont(w, x, y, t.txt, 20.6, false);
                AtRaw(w, x, y);
                vp.text(t.txt);
                // The next text must start from the page's size, whatever AdjFont chose for this
                // one.
                vp.setFontSize(o.mFontSize);
            }
        });
    }

    // Signatory block.
    Trap(w, kProc, [&] {
        const double cardY = vp.deviceName().toUpper().contains(QStringLiteral("OKI")) ? 28.1 : 28.5;
        const QString card = cardLine(w);
        vp.setTextAlign(0);
        const QString name = nameLine(w);
        const QString cardId = Str(w.data.hdec.Field(QStringLiteral("cscardid")));
        // An id of "N/A" in any letter case hides the whole card line, dates included.
        const bool showCard = cardId.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) != 0 && o.optCardID;
        const QVariant decDate = w.data.hdec.Field(QStringLiteral("dec_date"));
        if (o.bPaperA4) {
            if (o.optPrnCsCardName) {
                FitLine(w, kSignerCaption, kSignNameLeftA4Cm, ContinuationFoot(true).signerNameY,
                        kSignNameRightA4Cm - kSignNameLeftA4Cm, name);
                if (showCard)
                    FitLine(w, kSignerCaption, kSignNameLeftA4Cm, 28, kSignCardRightA4Cm - kSignNameLeftA4Cm, card);
            }
            // The declaration date does not depend on optPrnCsCardName; it prints even when the
            // signer's name is switched off.
            if (!NullV(decDate)) {
                At(w, kSignNameLeftA4Cm, 28.4);
                vp.text(MyFunc::FormatDateBud2(decDate));
            }
        } else {
            if (o.optPrnCsCardName) {
                // Off A4 name, position and card share one line, "(name) position card", fitted
                // between 10.2 and kSignRightCm; on A4 the card has its own line and the position
                // is not printed.
                QString text = name;
                if (showCard)
                    text += QStringLiteral(" ")
                            + MyFunc::dfVntToTrimStr(w.data.hdec.Field(QStringLiteral("cscardposition"))).trimmed()
                            + QStringLiteral(" ") + card;
                FitLine(w, kSignerCaption, 10.2, cardY, kSignRightCm - 10.2, text);
            }
            if (!NullV(decDate)) {
                At(w, 10.2, cardY + 0.4);  // clear of the signer's line, as on page 1
                vp.text(MyFunc::FormatDateBud2(decDate));
            }
        }
    });
}

}  // namespace decprint::continuation
