#pragma once
// The stretches of a continuation page after its frame and items, and what the frame hands them.
#include "decprint/DeclarationPrint.h"

#include <QString>

namespace decprint::continuation {

inline const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub DoDocument2");

struct PageRun {
    int lastItem = 0;       // last printed item (StartItem - 1 when none)
    bool lastPage = false;  // no goods item follows
    QString focFilter;      // F1: "" or the free-of-charge filter of the FOB lists
};

// The free-of-charge filter: "" when free-of-charge items count, else a condition that keeps
// only items whose free_c is 0 or Null.
QString FocFilter(bool countFoc);
// Running totals of the page (items 1 to run.lastItem) and the vertical print line.
void PrintTotals(const PageContext& w, const PageRun& run);
// Memo rows, user-placed texts and the signatory block.
void PrintMemoAndSignatory(const PageContext& w);

}  // namespace decprint::continuation
