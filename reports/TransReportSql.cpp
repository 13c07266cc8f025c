/*
 * Builds the SQL text and bound values for the send-log reports; nothing here runs a query. Each
 * of the two outputs has a selection of log rows and a count of the sends of one Ref. No. on one
 * day, which the caller asks for while going through those rows. Values go into params in the
 * order in which their question marks stand in the text, and an empty exporter is left out of
 * both. Dates are written into the text as quoted literals in the form of the database kind.
 */
#include "reports/TransReportSql.h"

namespace reports {
namespace {

using platform::DbKind;

// Distinct merges log rows only when all five columns agree, so two sends of one Ref. No. at
// different times stay two rows.
const QString kSelect = QStringLiteral("select distinct transno,decno,senddate,cmcode,remark from tblLogSent");

QString Quoted(const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

// 5 March 2024 gives 2024, 03, 05, which has to agree with the mask 'yyyy, mm, dd' that
// ReportSelection puts into to_date.
QString OracleDay(const QDate& d) { return d.toString(QStringLiteral("yyyy, MM, dd")); }

}  // namespace

// The result already carries its quotes, so callers paste it straight into the statement. upper
// changes only the MS SQL form, where 5 March 2024 becomes '2024-03-05 23:59:59' instead of
// '2024-03-05 00:00:00' and so takes in the sends made during the last day.
QString DateBound(DbKind kind, const QDate& day, bool upper)
{
    switch (kind) {
    case DbKind::MsSql:
        return Quoted(day.toString(QStringLiteral("yyyy-MM-dd"))
                      + (upper ? QStringLiteral(" 23:59:59") : QStringLiteral(" 00:00:00")));
    case DbKind::Access: return Quoted(day.toString(QStringLiteral("dd/MM/yyyy")));
    case DbKind::Oracle: return Quoted(OracleDay(day));
    default: return Quoted(day.toString(QStringLiteral("yyyy-MM-dd")));
    }
}

SqlText ReportSelection(DbKind kind, const QString& exporter, qint16 option, const QDate& from, const QDate& to)
{
    SqlText q;
    const bool c = !exporter.isEmpty();
    // The same flag c adds the value here and the cmcode = ? below; one without the other would
    // leave the bound values out of step with the statement.
    if (c)
        q.params << exporter;
    const QString F = DateBound(kind, from, false), T = DateBound(kind, to, true);
    if (kind == DbKind::Access) {
        const QString range = QStringLiteral("senddate between datevalue(") + F + QStringLiteral(") and datevalue(") + T
                              + QLatin1Char(')');
        if (option == AllSends)
            q.text = c ? kSelect + QStringLiteral(" where cmcode = ? and (") + range + QLatin1Char(')')
                       : kSelect + QStringLiteral(" where ") + range;
        else {
            // An option other than 1 or 2 ends up as manual, so 0 or 7 selects like 3. Access rows
            // are matched on the word Paperless, while the code below looks for a blank remark.
            const QString remark =
                option == PaperlessSends ? QStringLiteral("'Paperless'") : QStringLiteral("'Manual'");
            q.text = c ? kSelect + QStringLiteral(" where cmcode = ? and remark = ") + remark + QStringLiteral(" and (")
                             + range + QLatin1Char(')')
                       : kSelect + QStringLiteral(" where (") + range + QStringLiteral(") and remark = ") + remark;
        }
        return q;
    }
    QString range;
    if (kind == DbKind::Oracle)
        range = QStringLiteral("senddate between to_date(") + F + QStringLiteral(", 'yyyy, mm, dd') and to_date(") + T
                + QStringLiteral(", 'yyyy, mm, dd')");
    else if (kind == DbKind::Sqlite)
        range = QStringLiteral("date(senddate) between ") + F + QStringLiteral(" and ") + T;
    else
        range = QStringLiteral("senddate between ") + F + QStringLiteral(" and ") + T;
    // For an exporter, SQLite and 1 to 31 January 2024 this reads: where cmcode = ? and
    // date(senddate) between '2024-01-01' and '2024-01-31'. The test for the option is appended
    // after it.
    q.text = kSelect + QStringLiteral(" where ") + (c ? QStringLiteral("cmcode = ? and ") : QString()) + range;
    // A null never equals '' in SQL, and Oracle treats '' as null, so the second test is what
    // finds those rows.
    if (option == PaperlessSends)
        q.text += QStringLiteral(" and (remark = '' or remark is null)");
    else if (option != AllSends)
        q.text += QStringLiteral(" and remark = 'Manual'");
    return q;
}

SqlText ReportSendCount(DbKind kind, const QString& transno, const QString& exporter, const QDate& day)
{
    SqlText q;
    const bool c = !exporter.isEmpty();
    q.params << transno.trimmed();
    if (c)
        q.params << exporter;
    const QString head = QStringLiteral("select count(transno) as NoOfItem from tbllogsent where ");
    if (kind == DbKind::Access) {
        const QString D = Quoted(day.toString(QStringLiteral("dd/MM/yyyy")));
        const QString range = QStringLiteral("(senddate between datevalue(") + D + QStringLiteral(") and datevalue(")
                              + D + QStringLiteral("))");
        q.text = c ? head + QStringLiteral("(transno=? and cmcode = ?) and ") + range
                   : head + QStringLiteral("transno=? and ") + range;
        return q;
    }
    QString range;
    // date() drops the time of day, so one comparison covers the whole day.
    if (kind == DbKind::Sqlite) {
        range = QStringLiteral("date(senddate) = ") + Quoted(day.toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        const QString D = kind == DbKind::Oracle ? OracleDay(day) : day.toString(QStringLiteral("yyyy-MM-dd"));
        // D is unquoted because the time has to go inside the same quotes. MS SQL gets '2024-03-05
        // 00:00:00' and '2024-03-05 23:59:59' for 5 March 2024.
        range = QStringLiteral("senddate between '") + D + QStringLiteral(" 00:00:00' and '") + D
                + QStringLiteral(" 23:59:59'");
    }
    q.text = head + QStringLiteral("transno=?") + (c ? QStringLiteral(" and cmcode = ?") : QString())
             + QStringLiteral(" and ") + range;
    return q;
}

SqlText WorkbookSelection(DbKind kind, const QString& exporter, qint16 option, const QDate& from, const QDate& to)
{
    SqlText q;
    const bool c = !exporter.isEmpty();
    if (c)
        q.params << exporter;
    const QString B = QStringLiteral("SELECT distinct transno,decno,senddate,cmcode,remark FROM tblLogSent");
    QString range, paperless;
    switch (kind) {
    case DbKind::MsSql: {
        const QString S = from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
        const QString E = to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
        range = QStringLiteral("SENDDATE between '") + S + QStringLiteral("' and '") + E + QLatin1Char('\'');
        paperless = QStringLiteral("remark=''");
        break;
    }
    case DbKind::Access: {
        const QString S = Quoted(from.toString(QStringLiteral("dd/MM/yyyy"))),
                      E = Quoted(to.toString(QStringLiteral("dd/MM/yyyy")));
        range = QStringLiteral("SENDDATE between datevalue(") + S + QStringLiteral(") and datevalue(") + E
                + QLatin1Char(')');
        paperless = QStringLiteral("remark='Paperless'");
        break;
    }
    case DbKind::Oracle: {
        auto td = [](const QDate& d) {
            return QStringLiteral("to_date('") + d.toString(QStringLiteral("yyyy,MM,dd"))
                   + QStringLiteral("', 'yyyy, mm, dd')");
        };
        range = QStringLiteral("SENDDATE between ") + td(from) + QStringLiteral(" and ") + td(to);
        paperless = QStringLiteral("(remark='' or remark is null)");
        break;
    }
    case DbKind::Sqlite:
        range = QStringLiteral("date(SENDDATE) between '") + from.toString(QStringLiteral("yyyy-MM-dd"))
                + QStringLiteral("' and '") + to.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        paperless = QStringLiteral("(remark='' or remark is null)");
        break;
    // Leaves the text empty, though params may already hold the exporter; TransWorkbookRows tests
    // the text before it queries.
    default: return q;
    }
    QString filter;
    if (option == AllSends)
        filter = QString();
    else if (option == PaperlessSends)
        filter = paperless;
    else
        filter = QStringLiteral("remark='Manual'");
    // Each optional part brings its own trailing "and", so the range can always stand last.
    // Without an exporter, option 3 gives: Where remark='Manual' and, followed by the range.
    q.text = B + QStringLiteral(" Where ") + (c ? QStringLiteral("CMCODE=? and ") : QString())
             + (filter.isEmpty() ? QString() : filter + QStringLiteral(" and ")) + range;
    return q;
}

SqlText WorkbookSendCount(DbKind kind, const QString& transno, const QString& exporter, const QDate& day)
{
    SqlText q;
    q.params << transno.trimmed();
    const bool c = !exporter.isEmpty();
    if (c)
        q.params << exporter;
    q.text = QStringLiteral("select count(transno) as NoOfItem from tbllogsent where transno=?")
             + (c ? QStringLiteral(" and cmcode = ?") : QString());
    switch (kind) {
    case DbKind::MsSql:
    case DbKind::Oracle: {
        const QString D =
            day.toString(kind == DbKind::MsSql ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy, MM, dd"));
        q.text += QStringLiteral(" and senddate between '") + D + QStringLiteral(" 00:00:00' and '") + D
                  + QStringLiteral(" 23:59:59'");
        break;
    }
    case DbKind::Access: {
        const QString A = Quoted(day.toString(QStringLiteral("dd/MM/yyyy")));
        q.text += QStringLiteral(" and senddate between datevalue(") + A + QStringLiteral(") and datevalue(") + A
                  + QLatin1Char(')');
        break;
    }
    // Takes SQLite and also any other kind, unlike WorkbookSelection. TransWorkbookRows does not
    // get here with an unknown kind, since it stops at the empty selection.
    default:
        q.text +=
            QStringLiteral(" and date(senddate) = '") + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        break;
    }
    return q;
}

}  // namespace reports
