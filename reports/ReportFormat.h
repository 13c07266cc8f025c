#pragma once
// Number texts of the printed documents: digit grouping, a range of decimals, halves away
// from zero ("#,##0" = 0..0, "#,##0.00" = 2..2, "#,##0.0000##" = 4..6).
#include <QDate>
#include <QString>
#include <QVariant>

namespace reports {

QString FormatNumber(double value, int minDecimals, int maxDecimals);
// "#,##0" for a whole number, "#,##0.000" otherwise (weights and quantities of the form).
QString WeightText(double value);
// The day of a date field value (QDateTime, QDate or stored ISO text); invalid for Null.
QDate DayOf(const QVariant& v);
// That day in a format ("dd/MM/yyyy"); "" for Null or no date.
QString DayText(const QVariant& v, const QString& format);
// The number in a field value (Null and texts that are no number give 0).
double Num(const QVariant& v);

}  // namespace reports
