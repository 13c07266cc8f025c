/*
 * Turns numbers and database field values into the texts of printed documents. FormatNumber does
 * the rounding, trimming and grouping, and WeightText only picks its decimals. DayText rests on
 * DayOf, which reduces the different forms of a date value to a QDate.
 */
#include "reports/ReportFormat.h"

#include "platform/Db.h"

#include <QLocale>
#include <cmath>

namespace reports {

QString FormatNumber(double value, int minDecimals, int maxDecimals)
{
    // Round at maxDecimals, half away from zero, on the value taken at 15 significant digits.
    const double scale = std::pow(10.0, maxDecimals);
    double v = 0, r = 0;
    QString digits;
    if (std::trunc(value) == value && std::abs(value) * scale < 9007199254740992.0 && maxDecimals >= 0
        && std::abs(value) < 1e15) {
        // A whole number of at most 15 digits is itself at 15 significant digits, and stays
        // itself rounded (its multiple by the scale is exact): its digits are written directly.
        v = value;
        r = std::abs(v);
        digits = QString::number(qint64(r));
        if (maxDecimals > 0)
            digits += QLatin1Char('.') + QString(maxDecimals, QLatin1Char('0'));
    } else {
        // Going through 15 digits drops binary noise before rounding: 0.30000000000000004 becomes
        // 0.3.
        v = QString::number(value, 'g', 15).toDouble();
        r = std::round(std::abs(v) * scale) / scale;
        digits = QString::number(r, 'f', maxDecimals);
    }
    // Only zeros beyond minDecimals are cut: with 4..6, 1.500000 becomes 1.5000; with 0..2, 2.00
    // loses both zeros and then its point.
    if (maxDecimals > minDecimals && digits.contains(QLatin1Char('.'))) {
        int cut = 0;
        while (cut < maxDecimals - minDecimals && digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
            ++cut;
        }
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    const QString frac = digits.contains(QLatin1Char('.')) ? digits.section(QLatin1Char('.'), 1) : QString();
    QString grouped;
    for (int i = 0; i < intPart.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 gives 1,234,567.
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += intPart[i];
    }
    QString out = grouped;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // The sign is dropped when the rounded value is zero, so -0.004 at two decimals gives 0.00.
    const bool zero = r == 0;
    return (v < 0 && !zero) ? QLatin1Char('-') + out : out;
}

QString WeightText(double value)
{
    // The test sees the unrounded value: 2 gives "2", but 2.0001 gives "2.000".
    return std::trunc(value) == value ? FormatNumber(value, 0, 0) : FormatNumber(value, 3, 3);
}

QDate DayOf(const QVariant& v)
{
    if (platform::IsNull(v))
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    // Only the first ten characters count, so a time after the day is ignored.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString DayText(const QVariant& v, const QString& format)
{
    const QDate d = DayOf(v);
    return d.isValid() ? d.toString(format) : QString();
}

double Num(const QVariant& v)
{
    if (platform::IsNull(v))
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace reports
