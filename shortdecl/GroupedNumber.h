#pragma once
// The display form of the editor's numbers: digit grouping and a fixed number of decimals.
#include <QString>

namespace shortdecl {

// A number with digit grouping and a fixed number of decimals ("#,##0.000" for 3).
QString FormatGrouped(double value, int decimals);

}  // namespace shortdecl
