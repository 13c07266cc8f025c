// The computed values of the write-back: rounded line amounts, kept declared values, header totals.
#include "decl/ExportWriteBack.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "platform/Db.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ExportWriteBack {
namespace {

// The value at 15 significant digits, as its decimal text shows it.
double FifteenDigits(double value)
{
    if (!std::isfinite(value))
        return value;
    char buf[64];
    // One digit before the point and 14 after make 15 significant digits, which drops the binary
    // tail of a sum: 0.30000000000000004 comes back as 0.3.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    return std::strtod(buf, nullptr);
}

double ToDouble(const QVariant& value) { return MyFunc::dfNumber(value).toDouble(); }

}  // namespace

double RoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0 || decimals < 0)
        return value;
    // Fifteen significant digits "d.dddddddddddddd" and the decimal exponent.
    char buf[64];
    // The sign is left off so that the first digit stands at index 0; it is put back on return.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const std::string text(buf);
    const std::size_t ePos = text.find('e');
    const std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);  // 15 digits
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    // How many of the digits stand before the cut.
    const int keep = exponent + 1 + decimals;
    if (keep >= int(digits.size()))
        return value < 0 ? -std::strtod(buf, nullptr) : std::strtod(buf, nullptr);
    // The cut lies at least one place above the first digit, so the value is below a tenth of a
    // unit: 0.0004 to 2 places gives keep -1.
    if (keep < 0)
        return 0;
    // With keep 0 there are no digits to parse, and stoll would throw on the empty text.
    long long kept = keep == 0 ? 0 : std::stoll(digits.substr(0, std::size_t(keep)));
    const std::string rest = digits.substr(std::size_t(keep));
    const std::string half = "5" + std::string(rest.size() - 1, '0');
    // Both texts have equal length, so text order is number order. 2.675 to 2 places: kept 267,
    // rest equals half, 267 is odd, giving 268 and so 2.68.
    const int cmp = rest.compare(half);
    if (cmp > 0 || (cmp == 0 && kept % 2 != 0))
        ++kept;
    // Parsing "268e-2" gives the double nearest to 2.68, with no error from scaling by a power of
    // ten.
    const std::string result = std::to_string(kept) + "e-" + std::to_string(decimals);
    const double rounded = std::strtod(result.c_str(), nullptr);
    return value < 0 ? -rounded : rounded;
}

QVariant LineFob(const QVariant& shipped)
{
    if (platform::IsNull(shipped))
        return shipped;
    return RoundHalfEven(shipped.toDouble(), 2);
}

QVariant Kept(const QVariant& declared, const QVariant& current)
{
    // After a first write-back the current value is already the shipped one, so it must not
    // replace a kept declared value.
    return platform::IsNull(declared) ? current : declared;
}

FobTotals HeaderFobTotals(const QVariant& sumVb, const QVariant& sumVf, int currencyCount, const QVariant& exchR)
{
    FobTotals t;
    t.fobVb = ToDouble(sumVb);
    t.fobVf = ToDouble(sumVf);
    // Amounts in different currencies can't be added up, so the total is derived from fob_vb: 3500
    // at rate 35 gives 100.
    if (currencyCount > 1) {
        const double rate = ToDouble(exchR);
        if (rate != 0)
            t.fobVf = MyFunc::SRound(t.fobVb / rate, 2);
    }
    // Trimmed only after the division, which uses the full sum.
    t.fobVb = FifteenDigits(t.fobVb);
    t.fobVf = FifteenDigits(t.fobVf);
    return t;
}

}  // namespace ExportWriteBack
