#include "reports/ReportFormat.h"

#include "platform/Db.h"

#include <QLocale>
#include <cmath>

namespace reports {

QString FormatNumber(double value, int minDecimals, int maxDecimals)
{
    // Round at maxDecimals, half away from zero, on the value taken at 15 significant digits.
    const double v = QString::number(value, 'g', 15).toDouble();
    const double scale = std::pow(10.0, maxDecimals);
    double r = std::round(std::abs(v) * scale) / scale;
    QString digits = QString::number(r, 'f', maxDecimals);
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
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += intPart[i];
    }
    QString out = grouped;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    const bool zero = r == 0;
    return (v < 0 && !zero) ? QLatin1Char('-') + out : out;
}

QString WeightText(double value)
{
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
