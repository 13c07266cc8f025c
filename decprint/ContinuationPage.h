#pragma once
// The continuation pages (page 2 on) of the export declaration, and their memo.
#include "decprint/DecPrintState.h"

namespace decprint {

// Composes continuation page w.CurPage (items from w.StartItem) on w.vp.
void DoDocument2(DecPrintState& w);
// Lays out what does not fit page 1 (invoice list, short-shipped items, quantity totals) as memo
// rows of the pages, kept in w.memoRows; raises w.TPage by the memo pages.
void CreatePrnMemo(DecPrintState& w);

}  // namespace decprint
