/*
 * Builds and runs the selects that find a short declaration and step between them. Searches and
 * steps share one shape, the first transno of short_hdr under a filter and a sort direction:
 * firstTransno writes it and firstOf runs it, turning an empty result into nullopt. No position is
 * kept between calls, so the caller passes the Ref. No. it stands on each time. The SQL follows
 * the program's current dialect, so the connection passed in must be of that kind.
 */
#include "decl/EditorQueries.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "platform/Db.h"

#include <QList>

using MyFunc::MakeStr;

namespace EditorQueries {
namespace {

// The first row of "select transno from short_hdr<tail> order by transno<dir>", written the way
// the database kind takes a first row. `tail` starts with " where " or is empty.
QString firstTransno(const QString& tail, bool descending)
{
    // Ascending order makes the first row the smallest match, descending the greatest; this is how
    // one helper serves both directions.
    const QString order = descending ? QStringLiteral(" order by transno desc") : QStringLiteral(" order by transno");
    return core::dialect().FirstRow(QStringLiteral("transno"), QStringLiteral(" from short_hdr") + tail + order);
}

// The percent sign is added before quoting so that it lands inside the literal: 12 becomes '12%'.
// An empty value becomes '%', which matches every non-null column value.
QString likeValue(const QString& value) { return MakeStr(value + QLatin1Char('%')); }

std::optional<QString> firstOf(platform::Connection& conn, const QString& sql)
{
    platform::Recordset rs = conn.Query(sql);
    if (rs.IsEOF())
        return std::nullopt;
    return MyFunc::dfStr(rs.Field(QStringLiteral("transno")));
}

}  // namespace

const QList<SearchField>& SearchFields()
{
    // The caption is also the key SearchColumn looks up, so a changed caption must change wherever
    // it is passed in.
    static const QList<SearchField> fields = {
        {QStringLiteral("Ref. no."), QStringLiteral("TRANSNO"), 13},
        {QStringLiteral(u"เลขที่ใบขนสินค้า"), QStringLiteral("DECNO"), 14},
        {QStringLiteral(u"รหัสบริษัท"), QStringLiteral("CMCODE"), 17},
    };
    return fields;
}

std::optional<QString> SearchColumn(const QString& caption)
{
    for (const SearchField& f : SearchFields()) {
        if (f.caption == caption)
            return f.column;
    }
    return std::nullopt;
}

QString SearchValue(const QString& column, const QString& value)
{
    // For TRANSNO, 13 wide, a 15-character text is cut to its first 13 before the percent sign is
    // added. A column outside the list leaves the text uncut.
    for (const SearchField& f : SearchFields()) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return value.left(f.width);
    }
    return value;
}

QString SearchFirstSql(const QString& column, const QString& value)
{
    // The column name enters the SQL unquoted; SearchColumn yields one from the fixed list.
    return firstTransno(
        QStringLiteral(" where ") + column + QStringLiteral(" like ") + likeValue(SearchValue(column, value)), false);
}

QString SearchNextSql(const QString& after, const QString& column, const QString& value)
{
    // The strict comparison keeps find next from returning the record it starts from; past the
    // last match it finds nothing and does not wrap round.
    return firstTransno(QStringLiteral(" where transno > ") + MakeStr(after) + QStringLiteral(" and ") + column
                            + QStringLiteral(" like ") + likeValue(SearchValue(column, value)),
                        false);
}

QString PreviousSql(const QString& transno)
{
    // The two forms differ only in spacing, not in what they select.
    const QString cmp = core::dialect().is(platform::DbKind::Oracle) ? QStringLiteral(" where transno < ")
                                                                     : QStringLiteral(" where transno<");
    return firstTransno(cmp + MakeStr(transno), true);
}

QString NextSql(const QString& transno)
{
    const QString cmp = core::dialect().is(platform::DbKind::Oracle) ? QStringLiteral(" where transno > ")
                                                                     : QStringLiteral(" where transno>");
    return firstTransno(cmp + MakeStr(transno), false);
}

QString LastSql() { return firstTransno(QString(), true); }

QString HeaderSql(const QString& transno)
{
    return QStringLiteral("select * from short_hdr where transno=") + MakeStr(transno);
}

QString LinesSql(const QString& transno)
{
    return QStringLiteral("select * from short_det where transno=") + MakeStr(transno)
           + QStringLiteral(" order by decline");
}

QString UnsentSql(const QString& transno)
{
    // An empty result means either that the record does not exist or that its status is no longer
    // N.
    return QStringLiteral("select * from short_hdr where transno=") + MakeStr(transno) + QStringLiteral(" and status=")
           + shortdecl::SqlLetter(shortdecl::Status::NotSent);
}

std::optional<QString> SearchFirst(platform::Connection& conn, const QString& column, const QString& value)
{
    return firstOf(conn, SearchFirstSql(column, value));
}

std::optional<QString> SearchNext(platform::Connection& conn, const QString& after, const QString& column,
                                  const QString& value)
{
    return firstOf(conn, SearchNextSql(after, column, value));
}

std::optional<QString> PreviousTransno(platform::Connection& conn, const QString& transno)
{
    return firstOf(conn, PreviousSql(transno));
}

std::optional<QString> NextTransno(platform::Connection& conn, const QString& transno)
{
    return firstOf(conn, NextSql(transno));
}

std::optional<QString> LastTransno(platform::Connection& conn) { return firstOf(conn, LastSql()); }

std::optional<QString> PreviousTarget(platform::Connection& conn, const QString& transno)
{
    if (std::optional<QString> t = PreviousTransno(conn, transno))
        return t;
    // Reached when the database sorts nothing below transno. Its collation may disagree with
    // character codes: with only B7 stored and a case-insensitive order, nothing precedes a5, yet
    // B7 is lower by code and is returned.
    std::optional<QString> last = LastTransno(conn);
    if (last && transno != QLatin1String("New") && QString::compare(*last, transno, Qt::CaseSensitive) < 0)
        return last;
    return std::nullopt;
}

std::optional<QString> NextTarget(platform::Connection& conn, const QString& transno)
{
    if (std::optional<QString> t = NextTransno(conn, transno))
        return t;
    // With 1, 2 and 3 stored, next from 2 gives 3, and next from 3 gives 3 again. Nothing is
    // returned only when the table has no rows.
    return LastTransno(conn);
}

}  // namespace EditorQueries
