/*
 * Turns values into SQL literals for the current database kind and field values into plain text.
 * Dates pass through one gate: FmtDate2 reduces a date value to yyyy/MM/dd text, FmtDate checks it
 * with readDateText, and the dialect writes the literal. Texts go through dfStr and ConvQuot
 * before MakeStr has them delimited. The dialect is fetched from the program state on each call,
 * so a literal must be used with the database kind that was current when it was built.
 */
#include "core/MyFuncSql.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace MyFunc {
namespace {

// Only passes the error on; the callers here then return "" themselves.
void report(const char* function, long number, const char* description, int line)
{
    modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Module) MyFunc::Function ") + QLatin1String(function),
                                           number, QLatin1String(description), line);
}

const char* const kInvalidProcedureCall = "Invalid procedure call or argument";
const char* const kTypeMismatch = "Type mismatch";

// Two-digit years: 00..94 are 2000..2094, 95..99 are 1995..1999.
int fullYear(const QString& twoDigits) { return (twoDigits < QLatin1String("95") ? 2000 : 1900) + twoDigits.toInt(); }

bool validTime(const QString& hh, const QString& mm, const QString& ss)
{
    // Seconds are optional in the patterns, so an empty capture counts as 0.
    return QTime(hh.toInt(), mm.toInt(), ss.isEmpty() ? 0 : ss.toInt()).isValid();
}

// The calendar day a date text names, when it is in one of the forms FmtDate reads:
// dd/mm/yyyy, dd/mm/yy or yyyy/mm/dd, the four-digit-year forms optionally followed by a time.
bool readDateText(const QString& text, QDate* day)
{
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})(?: (\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression dayFirstShort(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{2})$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2})(?: (\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    QDate d;
    QRegularExpressionMatch m = dayFirst.match(text);
    if (m.hasMatch()) {
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    } else if ((m = dayFirstShort.match(text)).hasMatch()) {
        d = QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    } else if ((m = yearFirst.match(text)).hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else {
        return false;
    }
    // The patterns check only the shape; 31/02/2024 matches and is turned down here.
    if (!d.isValid())
        return false;
    // With "hh:mm" the last captured group is 5, and without a time it is 3, which skips the
    // check. *day is written only after this test, so a failed read leaves the caller's date as it
    // was.
    if (m.lastCapturedIndex() >= 5 && !m.captured(4).isEmpty()
        && !validTime(m.captured(4), m.captured(5), m.captured(6)))
        return false;
    *day = d;
    return true;
}

QString numberText(double v, int precision)
{
    // Also catches negative zero, which would otherwise print with a minus.
    if (v == 0)
        return QStringLiteral("0");
    // A whole number below the precision's reach reads the same in fixed notation.
    if (precision >= 15 && std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    // Rounding to the given precision hides binary noise: 0.1 + 0.2 at 15 digits reads "0.3".
    // Large values turn to exponent form, such as "1E+20".
    QString s = QString::number(v, 'g', precision);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

}  // namespace

QString ConvQuot(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('\''))
            out += c;
    }
    return out;
}

QString MakeStr(const QVariant& value)
{
    // A NUL ends the statement text in the engines' C interfaces: it never reaches SQL.
    QString text = dfStr(value);
    text.remove(QChar(u'\0'));
    // Quotes are doubled before the literal is formed, so the delimiters around it stay single.
    return core::dialect().TextLiteral(ConvQuot(text));
}

QString MidQ(const QString& text, int start, int length)
{
    if (start < 1 || length < 0) {
        report("MidQ", platform::err::InvalidProcedureCall, kInvalidProcedureCall, 10000);
        return QString();
    }
    // The cut comes before the doubling, so `length` counts characters of the source line and a
    // quote cannot shift the field. The result may be longer than `length`: "O'NEIL" comes back as
    // "O''NEIL".
    return TrimBlanks(ConvQuot(text.mid(start - 1, length)));
}

QString CStrDateBrit(const QString& dateText, bool withSeparator)
{
    // A slash at index 4 means the year already comes first; the text is returned whole, with any
    // time it carries and whatever the flag says.
    if (dateText.indexOf(QLatin1Char('/')) == 4)
        return dateText;
    QString year;
    // More than 8 characters means a four-digit year at index 6. "15/03/24" has exactly 8, its
    // "24" sorts below "95", and the result is 2024/03/15.
    if (dateText.size() > 8) {
        year = dateText.mid(6, 4);
    } else {
        const QString yy = dateText.mid(6, 2);
        year = (yy < QLatin1String("95") ? QStringLiteral("20") : QStringLiteral("19")) + yy;
    }
    bool ok = false;
    // The month is taken by position: "5/3/2024" has "/2" there, which is no number and is
    // reported.
    const int month = dateText.mid(3, 2).trimmed().toInt(&ok);
    if (!ok) {
        // A text that is not zero-padded day first: no month where it is read.
        report("CStrDateBrit", platform::err::TypeMismatch, kTypeMismatch, 10005);
        return QString();
    }
    if (month > 12 || month < 1)
        return QString();
    const QString sep = withSeparator ? QStringLiteral("/") : QString();
    return year + sep + dateText.mid(3, 2) + sep + dateText.left(2);
}

QString FmtDate(const QString& dateText)
{
    QString text = dateText;
    QDate day;
    // Compact texts are rewritten only after the normal forms fail, then read again below. They
    // must be year first: "15032024" becomes "1503/20/24", whose month 20 makes the result "Null".
    if (!readDateText(text, &day) && !text.contains(QLatin1Char('/')) && text.size() == 8)
        text = text.left(4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.mid(6, 2);
    if (!readDateText(text, &day))
        return QStringLiteral("Null");
    const platform::Dialect dialect = core::dialect();
    return dialect.DateLiteral(day, dialect.is(platform::DbKind::Sqlite) ? QString() : CStrDateBrit(text, true));
}

QString FmtDate2(const QVariant& date)
{
    QDate d;
    if (!platform::IsNull(date)) {
        switch (date.typeId()) {
        case QMetaType::QDate: d = date.toDate(); break;
        case QMetaType::QDateTime: d = date.toDateTime().date(); break;
        case QMetaType::QString: {
            const QString t = date.toString();
            // ISO text such as "2024-03-15 08:30:00" is not among readDateText's forms, so its
            // first ten characters are tried as an ISO date.
            if (!readDateText(t, &d))
                d = QDate::fromString(t.left(10), Qt::ISODate);
            break;
        }
        default: break;
        }
    }
    if (!d.isValid())
        return QStringLiteral("Null");
    // Year-first text is a form FmtDate reads, and the format leaves out any time of day.
    return FmtDate(d.toString(QStringLiteral("yyyy/MM/dd")));
}

QString dfVntToTrimStr(const QVariant& value)
{
    if (platform::IsNull(value))
        return QString();
    switch (value.typeId()) {
    // The casts on constData() rely on the case label having just proved the stored type; a label
    // and its cast must change together.
    case QMetaType::QString: return *static_cast<const QString*>(value.constData());
    case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Int: return QString::number(*static_cast<const int*>(value.constData()));
    // QVariant's own conversion would give "true" and "false" in lower case.
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: return numberText(*static_cast<const double*>(value.constData()), 15);
    // A float holds about 7 digits; at 15, 0.1f would read 0.100000001490116.
    case QMetaType::Float: return numberText(double(value.toFloat()), 7);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString s = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (dt.time().isValid() && dt.time() != QTime(0, 0))
            s += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return s;
    }
    // Types without a case of their own land here, among them the 16-bit 0 that dfNumber returns
    // for Null.
    default: return value.canConvert<QString>() ? value.toString() : QString();
    }
}

QString dfStr(const QVariant& value) { return dfVntToTrimStr(value); }

QVariant dfNumber(const QVariant& value)
{
    if (platform::IsNull(value))
        return QVariant::fromValue<qint16>(0);
    return value;
}

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    // The bound b keeps a text of blanks only from being passed twice; it ends with b == e and
    // gives "".
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    if (b == 0 && e == s.size())
        return s;  // nothing to remove: the text itself, shared
    return s.mid(b, e - b);
}

}  // namespace MyFunc
