// Figures of the printed reports: whole numbers written directly read as the rounding road
// writes them.
#include "reports/ReportFormat.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The road every figure took before whole numbers had their own: the value at 15 significant
// digits, rounded half away from zero at maxDecimals, written with that many decimals.
QString Digits(double value, int maxDecimals)
{
    const double v = QString::number(value, 'g', 15).toDouble();
    const double scale = std::pow(10.0, maxDecimals);
    return QString::number(std::round(std::abs(v) * scale) / scale, 'f', maxDecimals);
}

// The grouped text of those digits, trailing zeros cut down to minDecimals.
QString Expected(double value, int minDecimals, int maxDecimals)
{
    QString digits = Digits(value, maxDecimals);
    if (maxDecimals > minDecimals && digits.contains(QLatin1Char('.'))) {
        for (int cut = 0; cut < maxDecimals - minDecimals && digits.endsWith(QLatin1Char('0')); ++cut)
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    const QStringList parts = digits.split(QLatin1Char('.'));
    QString grouped;
    for (int i = 0; i < parts[0].size(); ++i) {
        if (i > 0 && (parts[0].size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += parts[0][i];
    }
    if (parts.size() > 1 && !parts[1].isEmpty())
        grouped += QLatin1Char('.') + parts[1];
    const bool negative = value < 0 && std::round(std::abs(value) * std::pow(10.0, maxDecimals)) != 0;
    return negative ? QLatin1Char('-') + grouped : grouped;
}

TEST(ReportFormat, WholeNumbersReadAsTheRoundingRoadWritesThem)
{
    const double values[] = {0, -0.0, 1, -1, 7, 12, 400, 999, 1000, -1000, 1e6, 1234567, -98765432, 999999999999,
                             100000000000000, 999999999999999, -999999999999999, 1e15, 1234567890123456.0,
                             -4503599627370497.0, 9007199254740993.0, 1e20,
                             // not whole: the rounding road itself
                             0.5, -2.5, 12.345, 1234.5678, 0.0004999};
    for (const double v : values)
        for (const auto& [min, max] : {std::pair{0, 0}, {2, 2}, {3, 3}, {0, 3}, {4, 6}, {0, 10}}) {
            SCOPED_TRACE(QString::number(v, 'g', 17).toStdString() + " " + std::to_string(min) + "-"
                         + std::to_string(max));
            EXPECT_EQ(reports::FormatNumber(v, min, max).toStdString(), Expected(v, min, max).toStdString());
        }
    EXPECT_EQ(reports::FormatNumber(1234567, 2, 2), QStringLiteral("1,234,567.00"));
    EXPECT_EQ(reports::FormatNumber(-1000, 0, 3), QStringLiteral("-1,000"));
    EXPECT_EQ(reports::WeightText(20), QStringLiteral("20"));
    EXPECT_EQ(reports::WeightText(20.5), QStringLiteral("20.500"));
}

}  // namespace
