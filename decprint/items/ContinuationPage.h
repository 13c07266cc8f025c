#pragma once
// The continuation pages (page 2 on) of the export declaration, and their memo.
#include "decprint/DeclarationPrint.h"

#include <QString>

namespace decprint {

// Pages the goods items need: 3 on page 1, then 5 a page.
int ItemPageCount(int items);
// Composes continuation page w.page.CurPage (items from w.page.StartItem) on w.vp; the
// declaration, options, calibration and road are read only.
void DoDocument2(const ItemPageContext& w);
// Whether the charges line of the continuation page whose last item is `lastItem` fits no place
// at the page's foot even at the least size (it then goes to the memo rows of the last page,
// kChargesNote in its place, as page 1's does). Reads the sums, draws nothing, reports no failure.
bool ContinuationChargesCarried(const PageContext& w, int lastItem);
// Lays out what does not fit page 1 (invoice list, short-shipped items, quantity totals) as memo
// rows of the pages, kept in w.memo.memoRows; raises w.page.TPage by the memo pages.
void CreatePrnMemo(DeclarationPrint& w);
// The value of a two-character invoice-number suffix: "08" is 8, "A9" is 109; -9 for a text of
// fewer than two characters or one that does not end in a digit.
int GetNum(const QString& text);
// Whether `number` continues a run whose last listed number ended in `suffix`.
bool CheckNo(const PageContext& w, const QString& suffix, const QString& number);

}  // namespace decprint
