// The continuation memo: what does not fit its box on page 1 (the invoice list, the list of
// items shipped short) and the quantity totals of three or more units, laid out as lines of the
// continuation pages. The rows stay in memory (w.memo.memoRows); the pages print them from there.
#include "core/MyFuncFiles.h"
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/front/FrontPage.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/PageSurface.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "decl/ShortStatus.h"
#include "platform/PageCanvas.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace decprint {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub CreatePrnMemo");
// A line of the memo text laid out by its pieces is this mark and the line's number.
const QChar kPiecesMark(0x1);
// The charges line as the warnings name it.
const QString kChargesCaption = QStringLiteral(u"ยอดรวมค่าใช้จ่าย");

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Measuring and the throwaway renderings of the builder go to a canvas of their own, so the
// window's document (a print document the caller holds open) is never touched.
class ScratchCanvas {
public:
    explicit ScratchCanvas(DeclarationPrint& w)
        : mW(w), mOwn(w.vp), mScratch(std::shared_ptr<const platform::TextMeasurer>(
                                 &w.vp->measurer(), [](const platform::TextMeasurer*) {}))
    {
        mScratch.setFontName(mOwn->fontName());
        mScratch.setFontSize(mOwn->fontSize());
        mScratch.setFontBold(mOwn->fontBold());
        mScratch.setDeviceName(mOwn->deviceName());
        mScratch.setVisible(false);
        w.vp = &mScratch;
    }
    ~ScratchCanvas()
    {
        mOwn->setFontSize(mScratch.fontSize());
        mW.vp = mOwn;
    }
    ScratchCanvas(const ScratchCanvas&) = delete;
    ScratchCanvas& operator=(const ScratchCanvas&) = delete;

private:
    DeclarationPrint& mW;
    platform::PageCanvas* mOwn;
    platform::PageCanvas mScratch;
};

// The window's page selection, for the last item page.
void composePage(DeclarationPrint& w, int page)
{
    page = std::clamp(page, 1, std::max(1, w.page.TPage));
    w.page.CurPage = page;
    if (page == 1) {
        w.page.StartItem = 1;
        DoDocument(w);
    } else {
        w.page.StartItem = (page - 2) * 5 + 4;
        DoDocument2(w);
    }
}

// The invoice list; `starts` gets where each invoice begins in it (its number).
QString invoiceList(const MemoContext& w, const QVariant& refno, QList<qsizetype>& starts)
{
    const core::ProgramState& g = core::state();
    const DecPrintOptions& o = w.opt;
    QString list;
    w.memo.bMultiInvoice = false;
    bool pending = false;
    QString prefix, suffix;
    const bool fold = g.mPrintInvDate.compare(QStringLiteral("Y"), Qt::CaseInsensitive) != 0 && !w.data.bInvNoSeq
                      && g.mGetInvoice == 2 && !o.bCustomsLayout;
    const bool printDate = g.mPrintInvDate.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;

    // Self-certification remarks of the declaration's invoices (the first row of each invoice).
    QHash<QString, QString> remarks;
    if (o.optSelfCert) {
        Trap(w, kProc, [&] {
            platform::Recordset p = w.db.mConnData->Query(
                QStringLiteral("select invno,self_cert_rem from ponumber where refno=? order by invno"), {refno});
            for (; !p.IsEOF(); p.MoveNext()) {
                const QString inv = Str(p.Field(QStringLiteral("invno")));
                if (!remarks.contains(inv))
                    remarks.insert(inv, Str(p.Field(QStringLiteral("self_cert_rem"))));
            }
        });
    }

    Trap(w, kProc, [&] {
        platform::Recordset r = w.db.mConnData->Query(
            w.data.bInvNoSeq
                ? QStringLiteral("select invno,invdate from invnoseq where refno=? order by seq")
                : QStringLiteral("select distinct invno,invdate from inv_det where refno=? order by invno,invdate"),
            {refno});
        for (; !r.IsEOF(); r.MoveNext()) {
            const QVariant invno = r.Field(QStringLiteral("invno"));
            const QString number = MyFunc::RemoveControlCode(MyFunc::TrimBlanks(Str(invno)));
            bool joined = false;
            if (!list.isEmpty()) {
                if (fold && CheckNo(w, suffix, number) && number.startsWith(prefix, Qt::CaseInsensitive)
                    && suffix.size() + prefix.size() == number.size()) {
                    joined = true;
                    pending = true;
                    suffix = number.right(suffix.size());
                }
                if (!joined) {
                    if (pending) {
                        list += QStringLiteral(" THRU ") + suffix;
                        pending = false;
                    }
                    list += QLatin1Char(',');
                }
                w.memo.bMultiInvoice = true;
            }
            if (!joined) {
                starts << list.size();
                list += number;
                if (number.size() > 2) {
                    prefix = number.left(number.size() - 2);
                    suffix = number.right(2);
                } else {
                    prefix.clear();
                    suffix = number;
                }
            }
            const QVariant date = r.Field(QStringLiteral("invdate"));
            if (o.bCustomsLayout || printDate) {
                if (NullV(date))
                    NoteField(w, QStringLiteral(u"บัญชีราคาสินค้า"),
                              QStringLiteral(u"เลขที่ %1 ไม่มีวันที่ เว้นว่างไว้").arg(number));
                if (o.bCustomsLayout)
                    list += QStringLiteral(" ") + MyFunc::FormatDateBud2(date);
                else
                    list += QStringLiteral("  ")
                            + DateTimeOf(date).date().toString(o.optInvDate1 == 2 ? QStringLiteral("dd/MM/yyyy")
                                                                                  : QStringLiteral("dd/MM/yy"));
            }
            const QString rem = remarks.value(Str(invno));
            if (!rem.isEmpty())
                list += QStringLiteral("  ") + MyFunc::RemoveControlCode(rem);
        }
    });
    if (pending)
        list += QStringLiteral(" THRU ") + suffix;
    return list;
}

// The list with a line break after the comma before each invoice that would not end on the line
// it starts on in a box `widthTwips` wide at the canvas's size: an invoice's number and date stay
// on one line (where they fit one), and no invoice's date starts a line beside the next number.
QString invoicesOnWholeLines(const platform::PageCanvas& vp, const QString& list, const QList<qsizetype>& starts,
                             double widthTwips)
{
    QString out;
    qsizetype lineStart = 0;
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype to = k + 1 < starts.size() ? starts[k + 1] : list.size();
        const QString invoice = list.mid(starts[k], to - starts[k]);
        if (k > 0 && vp.measurer().advance(out.mid(lineStart) + invoice, vp.font()) > widthTwips) {
            out += QStringLiteral("\r\n");
            lineStart = out.size();
        }
        out += invoice;
    }
    return out;
}

// {"Total QTY. : ", "1,200.000 PCS", "35.500 KGM", "2.000 SET"} for three or more units, else {}.
QStringList unitTotals(const PageContext& w, const QVariant& refno, const QString& col, const QString& heading)
{
    QStringList units;
    Trap(w, kProc, [&] {
        platform::Recordset sums = w.db.mConnData->Query(
            QStringLiteral("select sum(%1) as total,%1_u from ddec where refno=? group by %1_u order by %1_u").arg(col),
            {refno});
        if (sums.RecordCount() <= 2)
            return;
        platform::Recordset diffs;
        if (w.opt.Check2)
            diffs = w.db.mConnData->Query(QStringLiteral("select sum(%1%2-%1) as sumshort,%1_u from ddec where refno=?"
                                                         " and %1%2 is not null group by %1_u order by %1_u")
                                              .arg(col, QStringLiteral("1")),
                                          {refno});
        const QString unitCol = col + QStringLiteral("_u");
        for (; !sums.IsEOF(); sums.MoveNext()) {
            double total = Num(sums.Field(QStringLiteral("total")));
            const QVariant unit = sums.Field(unitCol);
            if (w.opt.Check2 && !NullV(unit)) {
                for (diffs.MoveFirst(); !diffs.IsEOF(); diffs.MoveNext()) {
                    const QVariant du = diffs.Field(unitCol);
                    if (!NullV(du) && Str(du).compare(Str(unit), Qt::CaseInsensitive) == 0) {
                        total += Num(diffs.Field(QStringLiteral("sumshort")));
                        break;
                    }
                }
            }
            units << Weight(total) + QStringLiteral(" ") + MyFunc::dfVntToTrimStr(unit);
        }
    });
    return units.isEmpty() ? QStringList() : QStringList{heading} + units;
}

// A piece of a memo line that a row never breaks inside (a charge in one currency, a unit's total),
// the text that joins it to the piece before it, and the group it belongs to (a kind of charge, a
// total with its caption), whose rows stay on one page.
struct MemoPiece {
    QString text;
    QString join;
    int group = 0;
};

// A line of the memo laid out piece by piece; `text` when it is laid out phrase by phrase.
struct MemoLine {
    QString text;
    QVector<MemoPiece> pieces;
    int carried = -1;  // the carried total it is, when it is one
};

// A total carried from the foot of a page to the memo rows: the field it is, the items it totals,
// and where its rows went.
struct CarriedTotal {
    QString caption;
    int lastItem = 0;
    bool pageOne = false;
    int firstPage = 0, lastPage = 0;
};

// The charges line as pieces: each charge a group, broken between its currencies.
QVector<MemoPiece> chargesPieces(const QString& label, const QStringList& entries)
{
    static const QRegularExpression currencies(QStringLiteral(",(?=[A-Z]{3} )"));
    QVector<MemoPiece> pieces;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QStringList parts = entries[i].split(currencies);
        for (qsizetype k = 0; k < parts.size(); ++k)
            pieces.push_back(
                {parts[k], k > 0 ? QStringLiteral(",") : (i > 0 ? QStringLiteral(", ") : QString()), int(i)});
    }
    if (!pieces.isEmpty())
        pieces.first().text.prepend(label);
    return pieces;
}

// Totals by unit as pieces: `groups` each a caption and then its lines, joined by " , ".
QVector<MemoPiece> unitPieces(const QString& label, const QVector<QStringList>& groups)
{
    QVector<MemoPiece> pieces;
    for (qsizetype g = 0; g < groups.size(); ++g)
        for (qsizetype k = 1; k < groups[g].size(); ++k)
            pieces.push_back({(k == 1 ? groups[g].first() : QString()) + groups[g][k],
                              pieces.isEmpty() ? QString() : QStringLiteral(" , "), int(g)});
    if (!pieces.isEmpty())
        pieces.first().text.prepend(label);
    return pieces;
}

QString itemsLabel(int lastItem) { return QStringLiteral(u"รายการที่ 1-%1 : ").arg(lastItem); }

}  // namespace

int GetNum(const QString& text)
{
    if (text.size() < 2 || !isDigit(text.back()))
        return -9;
    const QChar first = text.front();
    const int last = text.back().unicode() - '0';
    if (first.toUpper() > QLatin1Char('9')) {
        const QChar up = first.toUpper();
        if (up >= QLatin1Char('A') && up <= QLatin1Char('Z'))
            return (first.unicode() - 'A') * 10 + 100 + last;
        return -9;
    }
    if (first < QLatin1Char('0'))
        return -9;
    // The number the leading digits form.
    int value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 100000000)
            break;
    }
    return value;
}

bool CheckNo(const PageContext&, const QString& suffix, const QString& number)
{
    const QString tail = MyFunc::TrimBlanks(number).right(suffix.size());
    return tail.size() == suffix.size() && GetNum(tail) == GetNum(suffix) + 1;
}

void CreatePrnMemo(DeclarationPrint& w)
{
    const DecPrintOptions& o = w.opt;
    w.page.TPage = w.page.mItemPages;
    w.memo.memoRows.clear();
    w.memo.bMemoRows = false;
    QVariant refno, decNo;
    Trap(w, kProc, [&] {
        refno = w.data.hdec.Field(QStringLiteral("refno"));
        decNo = w.data.hdec.Field(QStringLiteral("dec_no"));
    });

    ScratchCanvas scratch(w);
    platform::PageCanvas& vp = *w.vp;

    // The invoice list and whether it fits its box on page 1.
    QList<qsizetype> invoiceStarts;
    w.memo.mInvList = invoiceList(w, refno, invoiceStarts);
    // The memo's rows break the list where their own width ends.
    const QString invoicesInMemo = w.memo.mInvList;
    if (o.bPaperA4) {
        vp.setPaper(platform::paper::A4);
        w.page.mA4OffsetX = -0.5f;
        w.page.mA4OffsetY = 0.4f;
    } else {
        vp.setPaper(platform::paper::Fanfold);
    }
    vp.setMargins(0, 0, 0, 0);
    vp.setFontSize(o.mFontSize);
    // The customs sheet's list, each invoice a number and its date: broken before an invoice,
    // never between the two.
    if (o.bCustomsLayout)
        w.memo.mInvList = invoicesOnWholeLines(vp, w.memo.mInvList, invoiceStarts, platform::CmToTwips(8.8));
    if (!o.bCustomsLayout)
        w.memo.mInvList = QStringLiteral("Inv. no. : ") + w.memo.mInvList;
    Trap(w, kProc, [&] {
        const double y0 = w.front.mInvListTop;
        vp.startDoc(platform::PageCanvas::CountOnly);
        const bool centre = mdINIBas::GetPrivateProfileString(QStringLiteral("EXPORT"),
                                                              QStringLiteral("INVNOCENTER_PRN"), QStringLiteral("N"),
                                                              core::state().mAppPath + QStringLiteral("mirkav.ini"))
                                .compare(QStringLiteral("Y"), Qt::CaseInsensitive)
                            == 0;
        vp.setTextAlign(centre && !o.bCustomsLayout ? 1 : 0);
        vp.setLineSpacing(50);
        vp.setFontSize(o.mFontSize);
        Box(w, w.memo.mInvList, 12, y0, QStringLiteral("8.8cm"), QStringLiteral("0cm"), true, true);
        const double bottom = MyFunc::SRound(LastBoxCm(w) + y0, 2);
        // A list of one line stays in its box on page 1: the drawn face's line may be taller
        // than the one the 4.7 cm limit was set for, and a line does not move for that.
        const platform::PageCanvas::Extent line = vp.measureText(QStringLiteral("X"));
        const bool oneLine = vp.lastTextBoxHeight() <= (line.bottom - line.top) + 0.5;
        vp.endDoc();
        w.front.bInvListToMemo = bottom > 4.7 && !oneLine;
    });

    // What page 1's foot does not hold even at the least size (the weights' column, the
    // quantities, the charges line).
    w.memo.mCharges.clear();
    w.memo.bPageOneColumnCarried = false;
    w.memo.bPageOneQtyCarried = false;
    PageOneCarry pageOne;
    if (!o.bCustomsLayout) {
        Trap(w, kProc, [&] {
            vp.startDoc(platform::PageCanvas::CountOnly);
            vp.setTextAlign(0);
            vp.setFontSize(o.mFontSize);
            pageOne = PageOneCarried(w, PageOneItemCount(w));
            vp.endDoc();
        });
        w.memo.mCharges = pageOne.charges;
        w.memo.bPageOneColumnCarried = !pageOne.column.isEmpty();
        w.memo.bPageOneQtyCarried = !pageOne.qty.isEmpty();
    }
    // What the continuation pages' feet do not hold at any size (the weights' column, the
    // quantities, the charges line): each over the items up to the page's last (a page after the last item's repeats
    // its totals).
    w.memo.mChargesCarriedUpTo.clear();
    w.memo.mColumnCarriedUpTo.clear();
    w.memo.mQtyCarriedUpTo.clear();
    QVector<CarriedTotal> carried;
    QVector<QVector<MemoPiece>> carriedPieces;
    QVector<int> lastItems;
    for (int p = 2; p <= w.page.mItemPages + 1; ++p) {
        const int last = ContinuationLastItem(w, (p - 2) * 5 + 4);
        if (!lastItems.contains(last))
            lastItems << last;
    }
    if (!o.bCustomsLayout) {
        Trap(w, kProc, [&] {
            vp.startDoc(platform::PageCanvas::CountOnly);
            vp.setTextAlign(0);
            vp.setFontSize(o.mFontSize);
            // a weights' column named by the captions of its groups (the net weights, the invoice
            // quantities)
            const auto columnCaption = [](const QVector<QStringList>& column) {
                QStringList captions;
                for (const QStringList& group : column)
                    captions << group.value(0).trimmed().remove(QRegularExpression(QStringLiteral("\\s*:$")));
                return captions.join(QStringLiteral(", "));
            };
            for (const int last : lastItems) {
                const ContinuationCarry carry = ContinuationCarried(w, last);
                if (!carry.column.isEmpty()) {
                    w.memo.mColumnCarriedUpTo << last;
                    carried.push_back({columnCaption(carry.column), last, false});
                    carriedPieces.push_back(unitPieces(itemsLabel(last), carry.column));
                }
                if (!carry.qty.isEmpty()) {
                    w.memo.mQtyCarriedUpTo << last;
                    carried.push_back({QStringLiteral("Total QTY."), last, false});
                    carriedPieces.push_back(unitPieces(itemsLabel(last), {carry.qty}));
                }
                if (carry.charges) {
                    w.memo.mChargesCarriedUpTo << last;
                    QVector<ComposeIssue> reported;
                    carried.push_back({kChargesCaption, last, false});
                    carriedPieces.push_back(chargesPieces(itemsLabel(last), ChargesEntries(w, last, reported)));
                }
            }
            // Page 1's weights' column and quantities, named by its items.
            const int pageOneItems = PageOneItemCount(w);
            if (!pageOne.qty.isEmpty()) {
                carried.prepend({QStringLiteral("Total QTY."), pageOneItems, true});
                carriedPieces.prepend(unitPieces(itemsLabel(pageOneItems), {pageOne.qty}));
            }
            if (!pageOne.column.isEmpty()) {
                carried.prepend({columnCaption(pageOne.column), pageOneItems, true});
                carriedPieces.prepend(unitPieces(itemsLabel(pageOneItems), pageOne.column));
            }
            // Page 1's line, named by its items where the lines of other pages are with it.
            if (!w.memo.mCharges.isEmpty()) {
                QVector<ComposeIssue> reported;
                carried.prepend({kChargesCaption, pageOneItems, true});
                carriedPieces.prepend(chargesPieces(carried.size() > 1 ? itemsLabel(pageOneItems) : QString(),
                                                    ChargesEntries(w, pageOneItems, reported)));
            }
            vp.endDoc();
        });
    }

    // The FOB per currency where it fits its cell at no size, on every layout: page 1's, then each
    // continuation page's.
    w.memo.bPageOneFobCarried = false;
    w.memo.mFobCarriedUpTo.clear();
    Trap(w, kProc, [&] {
        vp.startDoc(platform::PageCanvas::CountOnly);
        vp.setTextAlign(0);
        vp.setFontSize(o.mFontSize);
        const QString caption = QStringLiteral("Total FOB");
        const int pageOneItems = PageOneItemCount(w);
        const QStringList one = PageOneFobTexts(w, pageOneItems);
        if (!FobListFits(w, one, PageOneFobCell(o.bPaperA4))) {
            w.memo.bPageOneFobCarried = true;
            carried.push_back({caption, pageOneItems, true});
            carriedPieces.push_back(
                unitPieces(itemsLabel(pageOneItems), {QStringList{caption + QStringLiteral(" : ")} + one}));
        }
        for (const int last : lastItems) {
            vp.setFontSize(o.mFontSize);
            const QStringList lines = ContinuationFobCarried(w, last);
            if (lines.isEmpty())
                continue;
            w.memo.mFobCarriedUpTo << last;
            carried.push_back({caption, last, false});
            carriedPieces.push_back(
                unitPieces(itemsLabel(last), {QStringList{caption + QStringLiteral(" : ")} + lines}));
        }
        vp.endDoc();
    });

    // The list of items shipped short and whether it fits.
    w.memo.mShortList.clear();
    w.memo.bShortToMemo = false;
    if (!o.bCustomsLayout) {
        Trap(w, kProc, [&] {
            platform::Recordset s = w.db.mConnOwnDb->Query(
                QStringLiteral("select d.decline from short_hdr h,short_det d where h.transno=d.transno and h.decno=?"
                               " and h.status=%1 order by d.decline")
                    .arg(shortdecl::SqlLetter(shortdecl::Status::Finished)),
                {Str(decNo)});
            for (; !s.IsEOF(); s.MoveNext()) {
                if (!w.memo.mShortList.isEmpty())
                    w.memo.mShortList += QLatin1Char(',');
                w.memo.mShortList += QString::number(qint64(Num(s.Field(QStringLiteral("decline")))));
            }
        });
        if (!w.memo.mShortList.isEmpty()) {
            w.memo.mShortList = QStringLiteral("รายการที่ ") + w.memo.mShortList;
            if (o.optPrnShort && w.page.TPage > 1) {
                w.memo.bShortToMemo = true;
            } else {
                Trap(w, kProc, [&] {
                    vp.startDoc(platform::PageCanvas::CountOnly);
                    vp.setTextAlign(0);
                    vp.setFontSize(o.mFontSize);
                    // Page 1 places it clear of its charges line.
                    const ChargesPlace charges = PageOneCharges(w, PageOneItemCount(w));
                    const QString date = AcceptedShortDate(w, decNo).value_or(QString());
                    w.memo.bShortToMemo = !FitShortList(w, w.memo.mShortList, charges, date).fits;
                    vp.endDoc();
                });
            }
        }
    }

    // The memo text; a line laid out by its pieces stands in it as kPiecesMark and its number.
    QString memo;
    QVector<QVector<MemoPiece>> piecesLines;
    const auto piecesLine = [&](const QVector<MemoPiece>& pieces) {
        piecesLines.push_back(pieces);
        return kPiecesMark + QString::number(piecesLines.size() - 1);
    };
    // The last row of a page stays clear of the status and total lines at the page's foot (at
    // y 24.8 on the pre-printed and customs sheets).
    double lineWidth = 20, pageLimit = o.bPaperA4 ? 24.5 : 24.1;
    if (w.front.bInvListToMemo || w.memo.bShortToMemo || !carried.isEmpty()) {
        if (w.front.bInvListToMemo)
            memo = o.bCustomsLayout ? invoicesInMemo : w.memo.mInvList;
        if (w.memo.bShortToMemo)
            memo += QStringLiteral("\r\nรายการ Short : ") + w.memo.mShortList;
        for (const QVector<MemoPiece>& pieces : carriedPieces)
            memo += QStringLiteral("\r\n") + piecesLine(pieces);
        w.memo.bMemoRows = true;
    }
    if (o.bTotalQtyMemo) {
        const QStringList qty = unitTotals(w, refno, QStringLiteral("qty"), QStringLiteral("Total QTY. : "));
        if (!qty.isEmpty()) {
            memo += (memo.isEmpty() ? QString() : QStringLiteral("\r\n")) + piecesLine(unitPieces(QString(), {qty}));
            w.memo.bMemoRows = true;
        }
        if (o.mPrintTotalInvQty) {
            const QStringList inv =
                unitTotals(w, refno, QStringLiteral("invqty"), QStringLiteral("Total Inv. QTY. : "));
            if (!inv.isEmpty()) {
                memo +=
                    (memo.isEmpty() ? QString() : QStringLiteral("\r\n")) + piecesLine(unitPieces(QString(), {inv}));
                w.memo.bMemoRows = true;
            }
        }
    }
    if (!w.memo.bMemoRows)
        return;

    // Where the memo starts: on a fresh page after a full last item page, else below the last
    // item when there is room.
    int page = w.page.TPage;
    double y = 5.5;
    if ((w.data.TRec - 3) % 5 == 0 && w.data.TRec > 2) {
        page = w.page.TPage + 1;
        y = 6.5;
    } else {
        Trap(w, kProc, [&] { composePage(w, w.page.TPage); });
        y = w.memo.mItemBottom;
        if (pageLimit - 0.6 >= y && w.data.TRec != 0) {
            page = w.page.TPage;
        } else {
            page = w.page.TPage + 1;
            y = 5.5;
        }
    }
    if (o.bPaperA4) {
        w.page.mA4OffsetX = -0.5f;
        w.page.mA4OffsetY = 0.4f;
    }

    // Lines of the memo text, phrase by phrase within the line width.
    const double fitOffset = (w.road.mPrinter && w.road.mPrintPreForm)
                                 ? (w.page.CurPage == 1 ? w.cal.offsetX2 : w.cal.offsetX3)
                                 : w.cal.offsetXPage1;
    int lastRowPage = 0;
    auto write = [&](const QString& text) {
        w.memo.memoRows.append({page, 2.1, y, text});
        lastRowPage = page;
    };
    auto nextPageWhenFull = [&] {
        if (y > pageLimit) {
            ++page;
            y = 5.5;
        }
    };
    // Whether a row holds `text` where it is drawn (uncalibrated on A4).
    const auto fitsRow = [&](const QString& text) {
        vp.setFontSize(o.mFontSize);
        AtRaw(w, 2.1, y);
        return vp.measureText(text).right / 1440.0 * 2.54 < lineWidth + fitOffset;
    };
    // Rounded like the step after a line, so that sums of 0.6 never lose the last row.
    const auto nextRow = [&] {
        y = MyFunc::SRound(y + 0.6, 1);
        nextPageWhenFull();
    };
    // A line of pieces: a group on the row where the row holds it whole, else on rows of its own,
    // broken only between its pieces and all on one page; a piece wider than a row alone on it.
    const auto layPieces = [&](const QVector<MemoPiece>& pieces) {
        QString row;
        for (qsizetype a = 0; a < pieces.size();) {
            qsizetype b = a;
            QString whole;
            for (; b < pieces.size() && pieces[b].group == pieces[a].group; ++b)
                whole += (b == a && row.isEmpty() ? QString() : pieces[b].join) + pieces[b].text;
            if (row.isEmpty() ? b - a == 1 || fitsRow(whole) : fitsRow(row + whole)) {
                row += whole;
                a = b;
                continue;
            }
            if (!row.isEmpty()) {
                write(row + pieces[a].join.trimmed());
                nextRow();
            }
            QStringList own;
            QString current = pieces[a].text;
            for (qsizetype k = a + 1; k < b; ++k) {
                if (fitsRow(current + pieces[k].join + pieces[k].text)) {
                    current += pieces[k].join + pieces[k].text;
                } else {
                    own << current + pieces[k].join.trimmed();
                    current = pieces[k].text;
                }
            }
            own << current;
            double last = y;
            for (qsizetype i = 1; i < own.size(); ++i)
                last = MyFunc::SRound(last + 0.6, 1);
            if (own.size() > 1 && y != 5.5 && last > pageLimit) {
                ++page;
                y = 5.5;
            }
            for (qsizetype i = 0; i + 1 < own.size(); ++i) {
                write(own[i]);
                nextRow();
            }
            row = own.last();
            a = b;
        }
        write(row);
        nextRow();
    };
    vp.startDoc(platform::PageCanvas::CountOnly);
    vp.setFontSize(o.mFontSize);
    const qsizetype len = memo.size();
    qsizetype start = 0;
    while (start < len) {
        const qsizetype brk = memo.indexOf(QStringLiteral("\r\n"), start);
        const qsizetype end = brk < 0 ? len : brk;
        const QString line = memo.mid(start, end - start);
        start = end + 2;
        QString row;
        w.memo.mPhasePos = 1;
        const QString head = line.left(3).toUpper();
        if (head == QStringLiteral(".PA")) {
            if (y != 5.5) {
                ++page;
                y = 5.5;
            }
            continue;
        }
        if (head == QStringLiteral(".BO")) {
            if (w.page.TPage == 1) {
                y = 25;
                lineWidth = 11.5;
                pageLimit = y + 2;
                page = w.page.TPage;
            }
            continue;
        }
        if (line.startsWith(kPiecesMark)) {
            const int number = line.mid(1).toInt();
            const qsizetype firstRow = w.memo.memoRows.size();
            layPieces(piecesLines.value(number));
            // where a carried total went, for its warning
            // (the carried totals are the first lines of pieces)
            if (number < carried.size() && w.memo.memoRows.size() > firstRow) {
                carried[number].firstPage = w.memo.memoRows[firstRow].page_no;
                carried[number].lastPage = w.memo.memoRows.last().page_no;
            }
            continue;
        }
        while (w.memo.mPhasePos <= line.size()) {
            const QString phrase = GetPhase(w, line);
            if (phrase.isEmpty())
                break;
            for (;;) {
                vp.setFontSize(o.mFontSize);
                // measured where the row is drawn (uncalibrated on A4)
                AtRaw(w, 2.1, y);
                const double width = vp.measureText(row + phrase).right / 1440.0 * 2.54;
                if (width < lineWidth + fitOffset) {
                    row += phrase;
                    break;
                }
                if (row.isEmpty()) {
                    row = phrase.left(400);
                    break;
                }
                write(row);
                row.clear();
                // Rounded like the step after a line, so that sums of 0.6 never lose the last row.
                y = MyFunc::SRound(y + 0.6, 1);
                nextPageWhenFull();
            }
        }
        write(row);
        y = MyFunc::SRound(y + 0.6, 1);
        nextPageWhenFull();
    }
    vp.endDoc();
    // The page count ends with the last page that carries a memo row.
    w.page.TPage = std::max(w.page.TPage, lastRowPage);

    // Each carried total told where it went, on every page that prints the note in its place.
    for (const CarriedTotal& c : carried) {
        if (c.firstPage == 0)
            continue;
        const QString where = c.firstPage == c.lastPage ? PageName(c.firstPage)
                                                        : QStringLiteral(u"หน้า %1-%2").arg(c.firstPage).arg(c.lastPage);
        const QString what = QStringLiteral(u"ของรายการที่ 1-%1 ไม่พอที่ท้ายหน้าแม้ใช้ตัวอักษรเล็กที่สุด "
                                            u"จึงพิมพ์ไว้ที่%2 ดูยอดรวมที่นั่น")
                                 .arg(c.lastItem)
                                 .arg(where);
        if (c.pageOne) {
            w.log.warnings.add(FieldWarning({PageName(1), c.caption}, what));
            continue;
        }
        for (int p = 2; p <= w.page.TPage; ++p)
            if (ContinuationLastItem(w, (p - 2) * 5 + 4) == c.lastItem)
                w.log.warnings.add(FieldWarning({PageName(p), c.caption}, what));
    }
}

}  // namespace decprint
