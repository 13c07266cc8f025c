#pragma once
// Number and date formatting for windows, printed forms and comparisons.
#include <QString>
#include <QVariant>

namespace MyFunc {

// The value (a number, or a text that reads as one) rounded to `decimals` places, halves away
// from zero (2.5 -> 3, -2.5 -> -3, 0.125 -> 0.13). The number is taken at its 15 significant
// decimal digits first, as it is shown, so 1.005 rounds to 1.01 although its binary value lies
// just below. A text that is no number gives the number its leading digits form (0 when none).
// Null is reported (invalid use of Null) and gives 0.
double SRound(const QVariant& value, int decimals);

// The same rounding as text: at least one integer digit, no grouping, "." and exactly
// `decimals` digits ("1234.500", "0.500"; with 0 decimals "12."). Null gives Null; a text that is
// no number comes back unchanged.
QVariant SDouble(const QVariant& value, int decimals);

// dd-mm- and the Buddhist-era year (Gregorian + 543): 15-03-2567. Null gives "".
QString FormatDateBud2(const QVariant& date);

// dd-Mon-yyyy with the English month abbreviation: 05-Mar-2024. The argument must be a date:
// Null or a value that is no date throws platform::Error (94 or 13) to the caller.
QString FmtDateShort(const QVariant& date);

// dd/mm/yy: 15/03/24. Null gives "".
QString FormatDate32(const QVariant& date);

// The value's text fitted to `width`: cut to its first `width` characters or padded with blanks
// on the right; Null gives `width` blanks.
QString Addspace(const QVariant& value, int width);

}  // namespace MyFunc
