/*
 * Converts between length texts and centimetre values. Parsing is one left-to-right scan that
 * marks where number and unit begin and end, then converts the number and scales it by the unit;
 * any text that breaks the grammar throws. Formatting goes the other way and yields text that the
 * parser accepts for ordinary finite values.
 */
#include "platform/PageLength.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

[[noreturn]] void invalid(const QString& text)
{
    throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid length: \"%1\"").arg(text));
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Blanks, a number ("." decimal point, optional sign and exponent), blanks, an optional unit
// (cm, mm, in, pt, %; any letter case), blanks. Composers pass thousands of these per page, so
// the grammar is read by hand and the number converted without locale or allocation.
PageLength PageLength::parse(const QString& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    while (p < end && QChar::isSpace(*p))
        ++p;
    const char16_t* const numberStart = p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    const char16_t* const digitsStart = p;
    int intDigits = 0, fracDigits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++intDigits;
    }
    if (p < end && *p == u'.') {
        ++p;
        while (p < end && isDigit(*p)) {
            ++p;
            ++fracDigits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (intDigits == 0 && fracDigits == 0)
        invalid(text);
    // No unit starts with "e", so an "e" here must begin an exponent; "1em" is rejected.
    if (p < end && (*p == u'e' || *p == u'E')) {
        const char16_t* q = p + 1;
        if (q < end && (*q == u'+' || *q == u'-'))
            ++q;
        int expDigits = 0;
        while (q < end && isDigit(*q)) {
            ++q;
            ++expDigits;
        }
        if (expDigits == 0)
            invalid(text);
        p = q;
    }
    const char16_t* const numberEnd = p;
    while (p < end && QChar::isSpace(*p))
        ++p;
    const char16_t* const unitStart = p;
    // The unit is whatever runs up to the next blank. For "1,5cm" the number ends at 1 and ",5cm"
    // is left as the unit, which matches nothing below.
    while (p < end && !QChar::isSpace(*p))
        ++p;
    const qsizetype unitLength = p - unitStart;
    while (p < end && QChar::isSpace(*p))
        ++p;
    // The 60-character limit also keeps the number within the 64-byte buffer below.
    if (p != end || numberEnd - numberStart > 60)
        invalid(text);

    char buffer[64];
    qsizetype n = 0;
    // Copying starts after the sign because std::from_chars does not accept a leading "+". The
    // scan has let only ASCII through, so narrowing loses nothing.
    for (const char16_t* c = digitsStart; c < numberEnd; ++c)
        buffer[n++] = char(*c);
    double v = 0;
    const auto result = std::from_chars(buffer, buffer + n, v);
    // Catches numbers a double cannot hold, such as "1e999".
    if (result.ec != std::errc() || result.ptr != buffer + n)
        invalid(text);
    if (negative)
        v = -v;

    const auto unitIs = [&](const char* u) {
        return unitLength == qsizetype(std::strlen(u))
               && QStringView(unitStart, unitLength).compare(QLatin1String(u), Qt::CaseInsensitive) == 0;
    };
    PageLength len;
    if (unitLength == 0)
        len.mValue = TwipsToCm(v);
    else if (unitIs("cm"))
        len.mValue = v;
    else if (unitIs("mm"))
        len.mValue = v / 10.0;
    else if (unitIs("in"))
        len.mValue = v * 2.54;
    else if (unitIs("pt"))
        len.mValue = v * 2.54 / 72.0;
    else if (unitIs("%"))
        return percent(v);
    else
        invalid(text);
    return len;
}

// The value is kept as given: 50% is stored as 50, not 0.5.
PageLength PageLength::percent(double p)
{
    PageLength len;
    len.mValue = p;
    len.mUnit = Unit::Percent;
    return len;
}

QString CmText(double cm)
{
    // Ten decimals, trailing zeros and a bare point dropped; "-0" is "0".
    char buffer[64];
    // Two bytes stay free for the "cm" suffix. A value too long for the rest takes the QString
    // route below, which keeps its trailing zeros.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 2, cm, std::chars_format::fixed, 10);
    char* last = result.ec == std::errc() ? result.ptr : buffer;
    if (last == buffer)
        return QString::number(cm, 'f', 10) + QStringLiteral("cm");
    // Zeros are trimmed only after a point, which also stops the loop: 100 becomes
    // "100.0000000000", then "100".
    if (std::memchr(buffer, '.', size_t(last - buffer))) {
        while (last[-1] == '0')
            --last;
        if (last[-1] == '.')
            --last;
    }
    // A tiny negative such as -0.00000000001 rounds to "-0.0000000000" and is trimmed to "-0".
    if (last - buffer == 2 && buffer[0] == '-' && buffer[1] == '0')
        return QStringLiteral("0cm");
    *last++ = 'c';
    *last++ = 'm';
    return QString::fromLatin1(buffer, last - buffer);
}

}  // namespace platform
