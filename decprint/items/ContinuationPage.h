#pragma once
// The continuation pages (page 2 on) of the export declaration, and their memo.
#include "decprint/DeclarationPrint.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace decprint {

// Pages the goods items need: 3 on page 1, then 5 a page.
int ItemPageCount(int items);
// Composes continuation page w.page.CurPage (items from w.page.StartItem) on w.vp; the
// declaration, options, calibration and road are read only.
void DoDocument2(const ItemPageContext& w);
// What the foot of the continuation page whose last item is `lastItem` carries to the memo rows of
// the last page, a note in its place: the weights' column when it fits its place at no size (its
// groups, each its caption and then its lines), the quantities when they do not (the caption and
// then every unit's line), then the charges line when it fits no place either. Reads the sums,
// draws nothing, reports no failure.
struct ContinuationCarry {
    QVector<QStringList> column;
    QStringList qty;
    bool charges = false;
};
ContinuationCarry ContinuationCarried(const PageContext& w, int lastItem);
// The FOB per currency of the continuation page whose last item is `lastItem` when it does not fit
// its cell at any size (it goes to the memo rows of the last page, a note in its place); empty when
// it fits. Reads the sums, draws nothing, reports no failure.
QStringList ContinuationFobCarried(const PageContext& w, int lastItem);
// The number of the last item of the continuation page whose items start at `startItem` (at most
// five of the items numbered startItem to startItem + 6); on a page without items the last item
// before it (0: none). The page's totals and the memo rows' labels both count to it.
int ContinuationLastItem(const PageContext& w, int startItem);
// Lays out what does not fit page 1 (invoice list, short-shipped items, quantity totals) as memo
// rows of the pages, kept in w.memo.memoRows; raises w.page.TPage by the memo pages.
void CreatePrnMemo(DeclarationPrint& w);
// The value of a two-character invoice-number suffix: "08" is 8, "A9" is 109; -9 for a text of
// fewer than two characters or one that does not end in a digit.
int GetNum(const QString& text);
// Whether `number` continues a run whose last listed number ended in `suffix`.
bool CheckNo(const PageContext& w, const QString& suffix, const QString& number);

}  // namespace decprint
