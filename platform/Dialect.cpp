#include "platform/Dialect.h"

namespace platform {

DbKind KindOfFormat(const QString& format)
{
    if (format == QLatin1String("MS SQL"))
        return DbKind::MsSql;
    if (format == QLatin1String("ORACLE"))
        return DbKind::Oracle;
    if (format == QLatin1String("MS ACCESS"))
        return DbKind::Access;
    if (format == QLatin1String("SQLITE"))
        return DbKind::Sqlite;
    return DbKind::Unknown;
}

QString FormatOfKind(DbKind kind)
{
    switch (kind) {
    case DbKind::MsSql: return QStringLiteral("MS SQL");
    case DbKind::Oracle: return QStringLiteral("ORACLE");
    case DbKind::Access: return QStringLiteral("MS ACCESS");
    case DbKind::Sqlite: return QStringLiteral("SQLITE");
    case DbKind::Unknown: break;
    }
    return QString();
}

QString Dialect::TextLiteral(const QString& quotedBody) const
{
    if (mKind == DbKind::MsSql)
        return QStringLiteral("N'") + quotedBody + QLatin1Char('\'');
    return QLatin1Char('\'') + quotedBody + QLatin1Char('\'');
}

QString Dialect::DateLiteral(const QDate& day, const QString& serverText) const
{
    switch (mKind) {
    case DbKind::Sqlite: return QLatin1Char('\'') + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case DbKind::MsSql: return QStringLiteral("CONVERT(DATETIME,'") + serverText + QStringLiteral("',111)");
    case DbKind::Access: return QLatin1Char('#') + serverText + QLatin1Char('#');
    case DbKind::Oracle: return QStringLiteral("TO_DATE('") + serverText + QStringLiteral("','YYYY/MM/DD')");
    case DbKind::Unknown: break;
    }
    return QString();
}

QString Dialect::DateLiteral(const QDate& day) const
{
    return DateLiteral(day, day.toString(QStringLiteral("yyyy/MM/dd")));
}

QString Dialect::FirstRow(const QString& columns, const QString& rest, const QString& oracleRownum) const
{
    switch (mKind) {
    case DbKind::Oracle:
        return QStringLiteral("select ") + columns + QStringLiteral(" from (select ") + columns + rest
               + QStringLiteral(") where ") + oracleRownum + QStringLiteral(" < 2");
    case DbKind::Sqlite: return QStringLiteral("select ") + columns + rest + QStringLiteral(" limit 1");
    default: break;
    }
    return QStringLiteral("select top 1 ") + columns + rest;
}

QString Dialect::AnyRow(const QString& columns, const QString& table) const
{
    const QString select = QStringLiteral("select ") + columns + QStringLiteral(" from ") + table;
    switch (mKind) {
    case DbKind::Oracle: return select + QStringLiteral(" where rownum = 1");
    case DbKind::Sqlite: return select + QStringLiteral(" limit 1");
    default: break;
    }
    return QStringLiteral("select top 1 ") + columns + QStringLiteral(" from ") + table;
}

QString Dialect::ServerNowSql() const
{
    return ServerClock() ? QStringLiteral("select getdate() as sysdate") : QString();
}

QString Dialect::ServerTimeSql() const
{
    switch (mKind) {
    case DbKind::MsSql: return QStringLiteral("select getdate() as servernow");
    case DbKind::Oracle: return QStringLiteral("select sysdate as servernow from dual");
    default: break;
    }
    return QString();
}

QString Dialect::DateOf(const QString& column) const
{
    return mKind == DbKind::Sqlite ? QStringLiteral("date(") + column + QLatin1Char(')') : column;
}

QString Dialect::EqualsIgnoringCase(const QString& left, const QString& right) const
{
    if (mKind == DbKind::MsSql || mKind == DbKind::Access)
        return left + QStringLiteral(" = ") + right;
    return QStringLiteral("upper(") + left + QStringLiteral(") = upper(") + right + QLatin1Char(')');
}

QString Dialect::Concat(const QString& left, const QString& right) const
{
    switch (mKind) {
    case DbKind::MsSql: return left + QStringLiteral(" + ") + right;
    case DbKind::Access: return left + QStringLiteral(" & ") + right;
    default: break;
    }
    return left + QStringLiteral(" || ") + right;
}

}  // namespace platform
