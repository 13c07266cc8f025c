#pragma once
// The number form of the windows, also used where a notice names a figure.
#include <QString>

namespace MyFunc {

// A number as the windows show it: digits grouped by thousands with ",", "." and exactly
// `decimals` digits ("361,737.60" for 2, "1,234" for 0).
QString FormatGrouped(double value, int decimals);

}  // namespace MyFunc
