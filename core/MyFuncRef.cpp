/*
 * Builds the exchange-rate line of a currency and reads the 3PL switch of a database. Both
 * GetExchRateText overloads end in exchRateText and differ only in where the reference connection
 * comes from. There the date selects a quotation unit through ExchRateSql, fallbackFactor steps in
 * when no usable unit is found, and unit times rate is written by FormatExchRateNumber. Failures
 * on that path reach the caller as platform::Error, whereas GetSendControl turns them into 0.
 */
#include "core/MyFuncRef.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "platform/Db.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace MyFunc {
namespace {

// The unit used when the date is Null, no rfecu row covers it, or the stored factor is no number
// above 0.
double fallbackFactor(const QString& currCode)
{
    if (currCode == QLatin1String("JPY") || currCode == QLatin1String("LAK") || currCode == QLatin1String("KHR"))
        return 100;
    if (currCode == QLatin1String("IDR"))
        return 1000;
    return 1;
}

// A number, or nothing when the value is no number.
std::optional<double> numberOf(const QVariant& v)
{
    if (platform::IsNull(v))
        return std::nullopt;
    bool ok = false;
    // A text is read with "." as the decimal point whatever the system locale, so "1,234" counts
    // as no number.
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Adds one unit in the last place of a string of decimal digits; true when it carries out.
bool incrementDigits(QString& digits)
{
    // Runs from the right and stops at the first digit below 9: "1299" becomes "1300" and returns
    // false, "99" becomes "00" and returns true, leaving the caller to carry into the digits
    // before it.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

QString grouped(const QString& intDigits)
{
    QString out;
    const qsizetype n = intDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in when the digits still to come, this one included, are a multiple of
        // three: "1234567" gets them at i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += intDigits[i];
    }
    return out;
}

}  // namespace

QString FormatExchRateNumber(double value)
{
    constexpr int minDecimals = 4;
    constexpr int maxDecimals = 7;
    if (!std::isfinite(value))
        return QString();
    // 15 significant digits, as the number is shown: "d.dddddddddddddde+XX".
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const QString digits = e.left(1) + e.mid(2, ePos - 2);
    const int exponent = e.mid(ePos + 1).toInt();

    QString intPart, frac;
    // For 25.67891 the exponent 1 splits "256789100000000" into "25" and "6789100000000". From
    // 1e15 up the 15 digits run out and zeros fill the integer part.
    if (exponent >= 0) {
        intPart = digits.left(exponent + 1);
        while (intPart.size() < exponent + 1)
            intPart += QLatin1Char('0');
        frac = digits.mid(exponent + 1);
    } else {
        intPart = QStringLiteral("0");
        // 0.05 is 5e-02, so one zero precedes the digits and the fraction starts "05".
        frac = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    if (frac.size() > maxDecimals) {
        const bool up = frac[maxDecimals] >= QLatin1Char('5');
        frac.truncate(maxDecimals);
        // The integer part is touched only when the fraction carries out: 9.99999996 has the
        // fraction "9999999" and a next digit 6, so the fraction turns to zeros, "9" to "0", and
        // the "1" in front gives 10.0000.
        if (up && incrementDigits(frac) && incrementDigits(intPart))
            intPart.prepend(QLatin1Char('1'));
    }
    while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    while (frac.size() < minDecimals)
        frac += QLatin1Char('0');
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);

    const auto allZeros = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    };
    // The sign is settled after rounding, so -0.00000001 prints as "0.0000" without a minus.
    const bool zero = allZeros(intPart) && allZeros(frac);
    return (value < 0 && !zero ? QStringLiteral("-") : QString()) + grouped(intPart) + QLatin1Char('.') + frac;
}

QString ExchRateSql(const QString& currCode, const QVariant& date)
{
    const QString code = MakeStr(currCode);
    // An unreadable date becomes the literal Null; no comparison with it holds, so no row is found
    // and the caller uses the fixed unit.
    const QString d = FmtDate2(date);
    const platform::Dialect dialect = core::dialect();
    // Stored dates may carry a time; the embedded kind compares their days.
    return dialect.FirstRow(QStringLiteral("*"),
                            QStringLiteral(" from rfecu where curr_code=") + code + QStringLiteral(" and ")
                                + dialect.DateOf(QStringLiteral("str_date")) + QStringLiteral(" <= ") + d
                                + QStringLiteral(" and ") + dialect.DateOf(QStringLiteral("fin_date"))
                                + QStringLiteral(" >= ") + d + QStringLiteral(" order by str_date desc"),
                            QStringLiteral("ROWNUM"));
}

namespace {

QString exchRateText(platform::Connection* ref, const QString& currCode, const QVariant& rate, bool compact,
                     const QVariant& date)
{
    std::optional<double> factor;
    // The connection matters only with a date; a Null date works without one.
    if (!platform::IsNull(date)) {
        if (!ref)
            throw platform::Error(platform::err::ObjectRequired,
                                  QStringLiteral("The connection to the reference database is not open."));
        platform::Recordset rs = ref->Query(ExchRateSql(currCode, date));
        if (!rs.IsEOF()) {
            // dfNumber turns a Null factor into 0, which the test below rejects like a negative
            // one.
            const std::optional<double> stored = numberOf(dfNumber(rs.Field(QStringLiteral("factor"))));
            if (stored && *stored > 0)
                factor = stored;
        }
    }
    if (!factor)
        factor = fallbackFactor(currCode);

    QString amount;
    if (!platform::IsNull(rate)) {
        const std::optional<double> r = numberOf(rate);
        if (!r)
            throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
        // The amount is for the whole unit: a JPY rate of 0.2567891 with unit 100 gives 25.67891.
        amount = FormatExchRateNumber(*factor * *r);
    }
    return dfVntToTrimStr(*factor) + QLatin1Char(' ') + currCode + (compact ? QStringLiteral(" ") : QStringLiteral("="))
           + amount + (compact ? QString() : QStringLiteral(" THB"));
}

}  // namespace

QString GetExchRateText(const QString& currCode, const QVariant& rate, bool compact, const QVariant& date)
{
    return exchRateText(core::state().mConnRef.get(), currCode, rate, compact, date);
}

QString GetExchRateText(platform::Connection& ref, const QString& currCode, const QVariant& rate, bool compact,
                        const QVariant& date)
{
    return exchRateText(&ref, currCode, rate, compact, date);
}

qint16 GetSendControl(platform::Connection& conn)
{
    try {
        platform::Recordset rs = conn.Query(QStringLiteral("select SENDCONTROL from consedi"));
        if (rs.IsEOF())
            return 0;
        const QVariant v = dfNumber(rs.Field(QStringLiteral("SENDCONTROL")));
        // Tested before numberOf, which would read True as 1 instead of -1.
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1 : 0;
        const std::optional<double> d = numberOf(v);
        if (!d)
            return 0;
        const double rounded = std::nearbyint(*d);  // halves to even
        // Must come before the cast: converting a double outside the target's range is undefined
        // in C++.
        if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
            return 0;
        return qint16(rounded);
    } catch (const platform::Error&) {
        return 0;
    }
}

}  // namespace MyFunc
