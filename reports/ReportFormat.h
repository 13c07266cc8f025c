#pragma once
// Number texts of the printed documents: digit grouping, a range of decimals, halves away
// from zero ("#,##0" = 0..0, "#,##0.00" = 2..2, "#,##0.0000##" = 4..6).
#include <QString>
#include <QVariant>

namespace reports {

QString FormatNumber(double value, int minDecimals, int maxDecimals);
// "#,##0" for a whole number, "#,##0.000" otherwise (weights and quantities of the form).
QString WeightText(double value);
// The number in a field value (Null and texts that are no number give 0).
double Num(const QVariant& v);

}  // namespace reports
