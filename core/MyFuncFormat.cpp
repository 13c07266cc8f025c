/*
 * Turns loosely typed values into rounded numbers, fixed-decimal texts, date texts and padded
 * texts. Rounding for both SRound and SDouble goes through patternText, which works on decimal
 * digits instead of binary arithmetic, so the two agree. The date functions share readDay and
 * differ in layout and in how they fail. Most functions report bad input through report and then
 * return a fallback, whereas FmtDateShort throws platform::Error.
 */
#include "core/MyFuncFormat.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace MyFunc {
namespace {

constexpr long kInvalidUseOfNull = 94;
const char* const kInvalidUseOfNullText = "Invalid use of Null";
const char* const kInvalidProcedureCallText = "Invalid procedure call or argument";
const char* const kTypeMismatchText = "Type mismatch";

// Adds the module prefix, so callers pass the bare function name. The caller still has to return
// its own fallback afterwards.
void report(const char* function, long number, const char* description, int line)
{
    modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Module) MyFunc::Function ") + QLatin1String(function),
                                           number, QLatin1String(description), line);
}

// The value as a number when it is one (numbers, Booleans as -1/0, texts that read fully as a
// number).
bool readNumber(const QVariant& value, double* out)
{
    bool ok = false;
    double v = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, so SDouble(true, 2) gives "-1.00".
        v = value.toBool() ? -1 : 0;
        ok = true;
        break;
    case QMetaType::QString: v = value.toString().trimmed().toDouble(&ok); break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: ok = false; break;
    default: v = value.toDouble(&ok); break;
    }
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// The number that the leading part of a text forms; 0 when it starts with none.
double leadingNumber(const QString& text)
{
    // Accepts a sign, a decimal point and an exponent after leading blanks: "12.5 kg" gives 12.5,
    // "-.5x" gives -0.5, "abc" gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(1).toDouble();
    // An exponent too large for a double, as in "1e400", gives 0 rather than infinity.
    return std::isfinite(v) ? v : 0;
}

// Adds one unit in the last place of a string of decimal digits.
QString incremented(QString digits)
{
    // Carries from the right: "129" becomes "130". When all digits are 9 the text grows by one,
    // "999" to "1000".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// v in the pattern "###0." + `decimals` zeros, rounded half away from zero on its 15
// significant decimal digits.
QString patternText(double v, int decimals)
{
    const bool negative = v < 0;
    QString intPart = QStringLiteral("0");
    QString frac;
    if (v != 0) {
        // Fifteen significant digits hide the binary error. 1.005 is stored slightly below its
        // value but prints as "1.00500000000000e+00", so with two decimals the third is a 5 and
        // the result is "1.01".
        const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+XX
        const qsizetype ePos = e.indexOf(QLatin1Char('e'));
        const int pointPos = e.mid(ePos + 1).toInt() + 1;  // digits before the point
        const QString digits = e.left(ePos).remove(QLatin1Char('.'));
        // Below 0.1 the fraction needs zeros in front: 0.05 has exponent -2, so pointPos is -1 and
        // frac starts "05".
        if (pointPos <= 0) {
            intPart.clear();
            frac = QString(-pointPos, QLatin1Char('0')) + digits;
        } else if (pointPos >= digits.size()) {
            intPart = digits + QString(pointPos - digits.size(), QLatin1Char('0'));
        } else {
            intPart = digits.left(pointPos);
            frac = digits.mid(pointPos);
        }
    }
    // The first dropped digit alone decides. The sign is set aside until the end, so halves move
    // away from zero on both sides.
    const bool up = frac.size() > decimals && frac.at(decimals) >= QLatin1Char('5');
    // Integer and fraction digits are joined so that a carry can cross the point: 9.995 with two
    // decimals gives "999", then "1000", then "10.00".
    QString all = intPart + frac.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    if (up)
        all = incremented(all);
    // Counted from the right because the carry may have added a digit in front.
    intPart = all.left(all.size() - decimals);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    // A negative value that rounds to nothing loses its sign: -0.001 with two decimals gives
    // "0.00".
    const bool zero = all.count(QLatin1Char('0')) == all.size();
    // The point is written even with zero decimals, so 0.5 gives "1.".
    return (negative && !zero ? QStringLiteral("-") : QString()) + intPart + QLatin1Char('.') + all.right(decimals);
}

// The day of a date value: QDate, QDateTime, or a text dd/mm/yyyy, yyyy/mm/dd or ISO.
bool readDay(const QVariant& value, QDate* day)
{
    QDate d;
    switch (value.typeId()) {
    case QMetaType::QDate: d = value.toDate(); break;
    case QMetaType::QDateTime: d = value.toDateTime().date(); break;
    case QMetaType::QString: {
        // Ten characters cover the date in each accepted layout, so a time after it is ignored:
        // "2024-03-05T10:00" reads as 5 March 2024.
        const QString t = value.toString().trimmed().left(10);
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("yyyy/MM/dd"));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        break;
    }
    default: break;
    }
    if (!d.isValid())
        return false;
    *day = d;
    return true;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

double SRound(const QVariant& value, int decimals)
{
    if (platform::IsNull(value)) {
        report("SRound", kInvalidUseOfNull, kInvalidUseOfNullText, 10000);
        return 0;
    }
    if (decimals < 0) {
        report("SRound", platform::err::InvalidProcedureCall, kInvalidProcedureCallText, 10005);
        return 0;
    }
    double v = 0;
    // Text that is not wholly a number yields its leading number, which is returned unrounded.
    if (!readNumber(value, &v))
        return leadingNumber(dfStr(value));
    return patternText(v, decimals).toDouble();
}

// Null gives an invalid QVariant without a report, and text that is no number comes back as text,
// so callers can't assume numeric content.
QVariant SDouble(const QVariant& value, int decimals)
{
    if (platform::IsNull(value))
        return QVariant();
    if (decimals < 0) {
        report("SDouble", platform::err::InvalidProcedureCall, kInvalidProcedureCallText, 10010);
        return QString();
    }
    double v = 0;
    if (!readNumber(value, &v))
        return dfStr(value);
    return patternText(v, decimals);
}

QString FormatDateBud2(const QVariant& date)
{
    if (platform::IsNull(date))
        return QString();
    QDate d;
    if (!readDay(date, &d)) {
        report("FormatDateBud2", platform::err::TypeMismatch, kTypeMismatchText, 10020);
        return QString();
    }
    // The year is moved to the Buddhist era: 5 March 2024 gives "05-03-2567".
    return twoDigits(d.day()) + QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-')
           + QString::number(d.year() + 543);
}

// Null and unreadable dates throw here, so callers must be ready to catch platform::Error. The
// month names come from a fixed table and do not follow the locale: "05-Mar-2024".
QString FmtDateShort(const QVariant& date)
{
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (platform::IsNull(date))
        throw platform::Error(kInvalidUseOfNull, QLatin1String(kInvalidUseOfNullText));
    QDate d;
    if (!readDay(date, &d))
        throw platform::Error(platform::err::TypeMismatch, QLatin1String(kTypeMismatchText));
    return twoDigits(d.day()) + QLatin1Char('-') + QLatin1String(months[d.month() - 1]) + QLatin1Char('-')
           + QString::number(d.year());
}

QString FormatDate32(const QVariant& date)
{
    if (platform::IsNull(date))
        return QString();
    QDate d;
    if (!readDay(date, &d)) {
        report("FormatDate32", platform::err::TypeMismatch, kTypeMismatchText, 10030);
        return QString();
    }
    // The remainder of a negative year is negative in C++; adding 100 and reducing again keeps the
    // result within 0 to 99. 2024 gives "24".
    return twoDigits(d.day()) + QLatin1Char('/') + twoDigits(d.month()) + QLatin1Char('/')
           + twoDigits(((d.year() % 100) + 100) % 100);
}

// For a width of zero or more the result has exactly that many UTF-16 units: with width 4, "ab"
// gets two blanks and "abcdef" becomes "abcd". Null gives blanks only.
QString Addspace(const QVariant& value, int width)
{
    if (width < 0) {
        report("Addspace", platform::err::InvalidProcedureCall, kInvalidProcedureCallText, 10040);
        return QString();
    }
    if (platform::IsNull(value))
        return QString(width, QLatin1Char(' '));
    const QString text = dfStr(value);
    // Cut here because leftJustified by default only pads and would leave a longer text whole.
    if (text.size() > width)
        return text.left(width);
    return text.leftJustified(width, QLatin1Char(' '));
}

}  // namespace MyFunc
