/*
 * Spells an amount in English words for printed documents. NumToWord has plainText write the
 * amount as decimal text, splits it at the point and cuts the integer digits into groups of three
 * from the right. GetWord words each group through GetTens and GetDigit, and a scale word follows
 * each group that is not zero. Work is done on digit text rather than by division, so the words
 * match the amount at 15 significant digits.
 */
#include "core/MyFuncWords.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace MyFunc {
namespace {

// The numeric value of a short digit text; 0 when it holds no number.
int valueOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The amount in plain decimal notation at 15 significant digits: no exponent, no trailing
// zeros in the fraction, no zero before the point below 1 (".75", "12.5", "40", "0").
QString plainText(double amount)
{
    if (amount == 0)
        return QStringLiteral("0");
    // The power of ten of the first digit sets the decimals: 1234.56 gives 3, so 11 decimals make
    // 15 significant digits. The amount must be above 0 for the logarithm; NumToWord passes the
    // absolute value and zero has returned already.
    const int magnitude = int(std::floor(std::log10(amount)));
    QString s = QString::number(amount, 'f', std::max(0, 14 - magnitude));
    // Zeros are cut only behind a point; without this test 100000000000000 would shrink to "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return s;
}

}  // namespace

QString GetDigit(const QString& digit)
{
    static const QStringList units = {QStringLiteral("One"),   QStringLiteral("Two"),   QStringLiteral("Three"),
                                      QStringLiteral("Four"),  QStringLiteral("Five"),  QStringLiteral("Six"),
                                      QStringLiteral("Seven"), QStringLiteral("Eight"), QStringLiteral("Nine")};
    const int v = valueOf(digit);
    return v >= 1 && v <= 9 ? units.at(v - 1) : QString();
}

QString GetTens(const QString& tensText)
{
    static const QStringList teens = {
        QStringLiteral("Ten"),      QStringLiteral("Eleven"),  QStringLiteral("Twelve"),  QStringLiteral("Thirteen"),
        QStringLiteral("Fourteen"), QStringLiteral("Fifteen"), QStringLiteral("Sixteen"), QStringLiteral("Seventeen"),
        QStringLiteral("Eighteen"), QStringLiteral("Nineteen")};
    static const QStringList tens = {QStringLiteral("Twenty "), QStringLiteral("Thirty "), QStringLiteral("Forty "),
                                     QStringLiteral("Fifty "),  QStringLiteral("Sixty "),  QStringLiteral("Seventy "),
                                     QStringLiteral("Eighty "), QStringLiteral("Ninety ")};
    const int first = valueOf(tensText.left(1));
    // Ten to nineteen have words of their own, so both digits are read together; otherwise the
    // tens word and the units digit are joined, and "05" gives just "Five".
    if (first == 1) {
        const int v = valueOf(tensText);
        return v >= 10 && v <= 19 ? teens.at(v - 10) : QString();
    }
    QString result = first >= 2 && first <= 9 ? tens.at(first - 2) : QString();
    return result + GetDigit(tensText.right(1));
}

QString GetWord(const QString& group)
{
    if (valueOf(group) <= 0)
        return QString();
    QString result;
    QString rest = group;
    if (rest.size() == 3) {
        // Keeps " Hundred " away from groups with a leading zero: "045" goes straight on to "45".
        if (valueOf(rest) > 99)
            result = GetDigit(rest.left(1)) + QStringLiteral(" Hundred ");
        rest = rest.mid(1);
    }
    if (rest.size() == 2)
        result += GetTens(rest);
    else if (rest.size() == 1)
        result = GetDigit(rest);
    return result;
}

QString NumToWord(double amount, const QString& unit, const QString& fractionUnit)
{
    static const QStringList scales = {QString(), QStringLiteral(" Thousand "), QStringLiteral(" Million "),
                                       QStringLiteral(" Billion "), QStringLiteral(" Trillion ")};
    const QString text = plainText(std::fabs(amount));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // plainText dropped trailing zeros, so 12.5 arrives as "5" and must become "50" to read as
    // Fifty, not Five.
    if (fraction.size() == 1)
        fraction += QLatin1Char('0');

    QString words = amount < 0 ? QStringLiteral("MINUS ") : QString();
    const qsizetype groups = (integer.size() + 2) / 3;
    for (qsizetype position = groups; position >= 1; --position) {
        // For "1234" there are two groups: position 2 ends at 1 and takes "1", position 1 ends at
        // 4 and takes "234". The first group may be shorter than three digits.
        const qsizetype end = integer.size() - (position - 1) * 3;
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        const QString w = GetWord(integer.mid(start, end - start));
        words += w;
        // A zero group adds no scale word: 1000000 reads One Million, without Thousand.
        if (!w.isEmpty() && position <= scales.size())
            words += scales.at(position - 1);
    }
    // The integer text is empty for amounts below 1 such as ".75", which gives " NO " and the
    // unit.
    words += integer.isEmpty() ? QStringLiteral(" NO ") + unit : QLatin1Char(' ') + unit;

    QString cents = GetTens(fraction);
    // With a fraction unit, a whole amount ends in "AND NO SATANG"; without one it ends in "ONLY".
    if (!fractionUnit.isEmpty() && cents.isEmpty())
        cents = QStringLiteral("NO");
    if (cents.isEmpty())
        words += QStringLiteral(" ONLY");
    else
        words += QStringLiteral(" AND ") + cents + QLatin1Char(' ') + fractionUnit;
    // Capitals are applied last, so both unit names are raised along with the word lists.
    return words.toUpper();
}

}  // namespace MyFunc
