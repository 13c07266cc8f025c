/*
 * Builds SQL text for one database kind and reads that engine's lock and timeout errors back. A
 * Dialect holds just the kind, and its methods switch on it to join strings; columns, tables and
 * conditions go in as given, so callers pass finished SQL. Three free functions bound the time a
 * statement may run on Oracle: WriteTimeout picks the seconds, SetStatementTimeout puts them on
 * the prepared ODBC statement, and WriteTimedOut recognises the error when they run out. IsBusy
 * counts that error as a lock not granted, beside the engines' own lock errors.
 */
#include "platform/Dialect.h"
#include "platform/StatementBound.h"

#include <QLibrary>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>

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
    // Each text must match the one KindOfFormat compares with, character for character, or a kind
    // would not survive the trip to text and back. With no default label, a compiler that checks
    // enum switches can point out a new kind that has no text yet.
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
    // The N prefix makes the literal Unicode; without it SQL Server converts the text to a code
    // page and can lose characters.
    if (mKind == DbKind::MsSql)
        return QStringLiteral("N'") + quotedBody + QLatin1Char('\'');
    return QLatin1Char('\'') + quotedBody + QLatin1Char('\'');
}

QString Dialect::DateLiteral(const QDate& day, const QString& serverText) const
{
    // Only the SQLite branch reads `day`; the three server branches print serverText unchanged, so
    // both arguments have to name the same day. The explicit style 111 and the Oracle mask keep
    // the session's language and date settings from changing how the text is read.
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
    // Oracle numbers rows before it sorts them, so a rownum condition beside the order by would
    // pick an arbitrary row. The inner query sorts first and the outer one cuts. The columns
    // appear at both levels, so they must also be valid names outside the inner query.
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
    // With no order to respect, rownum can stand directly in the where, without the nested query
    // FirstRow needs.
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
    // SQLite compares these values as text, so a stored value with a time part would not equal the
    // bare day that DateLiteral writes; date() cuts the time off.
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

QStringList Dialect::OpenStatements(std::chrono::milliseconds slice) const
{
    switch (mKind) {
    // Both engines take this number in milliseconds, so the slice is passed on without rounding.
    // The settings belong to the connection and have to be sent again on every new one.
    case DbKind::MsSql: return {QStringLiteral("SET LOCK_TIMEOUT %1").arg(slice.count())};
    case DbKind::Sqlite:
        return {QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("PRAGMA busy_timeout=%1").arg(slice.count())};
    default: break;
    }
    return {};
}

int WriteTimeout(DbKind kind, const QString& sql, std::chrono::milliseconds limit)
{
    // 0 means that no limit is wanted; SetStatementTimeout takes it as nothing to do and reports
    // success.
    if (kind != DbKind::Oracle)
        return 0;
    // Anchored at the start, so an "update" further inside a query does not make it a write. The
    // second pattern finds "for update" anywhere unless wait or nowait follows, even on a later
    // line, which is why its dot also matches line breaks.
    static const QRegularExpression write(QStringLiteral(R"(^\s*(insert|update|delete|merge)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A lock of rows that names no wait of its own (RowLock's names one and keeps to it).
    static const QRegularExpression lockingRead(QStringLiteral(R"(\bfor\s+update\b(?!.*\b(wait|nowait)\b))"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    if (!write.match(sql).hasMatch() && !lockingRead.match(sql).hasMatch())
        return 0;
    // Rounds up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2. The floor of 1 matters
    // because ODBC reads a timeout of 0 as no limit.
    return int(std::max<qint64>(1, (limit.count() + 999) / 1000));
}

bool WriteTimedOut(DbKind kind, const QString& nativeCode, const QString& text)
{
    if (kind != DbKind::Oracle)
        return false;
    // The driver may join several codes with semicolons, and one match is enough. 1013 is Oracle's
    // cancelled operation, HYT00 the ODBC state for an expired timeout; the text is searched as
    // well, in case the code list holds neither.
    const QStringList codes = nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& code : codes)
        if (code.trimmed() == QLatin1String("1013") || code.trimmed() == QLatin1String("HYT00"))
            return true;
    return text.contains(QLatin1String("ORA-01013"));
}

// False means the limit was not set, so the statement would run without one. Call it after the
// query is prepared, since the limit is put on the statement handle that exists by then.
bool SetStatementTimeout(QSqlQuery& query, int seconds)
{
    if (seconds <= 0)
        return true;
    const QSqlResult* result = query.result();
    // The handle is only an ODBC statement under Qt's ODBC driver; another driver's handle must
    // not reach SQLSetStmtAttr. The class name is compared as text, so no driver header is needed.
    if (!result || !query.driver() || qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") != 0)
        return false;
    // The prepared statement's handle (SQLHSTMT), a pointer however the driver names its type.
    const QVariant handle = result->handle();
    // The variant's type name depends on the driver, so its size is checked before its bytes are
    // read as a pointer.
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(void*)))
        return false;
    void* statement = *static_cast<void* const*>(handle.data());
    if (!statement)
        return false;
        // The ODBC library the driver loaded, resolved when first needed: the program is built
        // without its headers. SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT = 0, seconds, 0).
#ifdef Q_OS_WIN
    using SetAttr = short(__stdcall*)(void*, int, void*, int);
    // Resolved once per process; if the lookup fails, the null pointer is kept and later calls
    // return false too.
    static const auto setAttr =
        reinterpret_cast<SetAttr>(QLibrary::resolve(QStringLiteral("odbc32"), "SQLSetStmtAttr"));
#else
    using SetAttr = short (*)(void*, int, void*, int);
    static const auto setAttr =
        reinterpret_cast<SetAttr>(QLibrary::resolve(QStringLiteral("odbc"), 2, "SQLSetStmtAttr"));
#endif
    if (!setAttr)
        return false;
    constexpr int kQueryTimeout = 0;  // SQL_ATTR_QUERY_TIMEOUT
    // ODBC passes integer attributes in the pointer argument itself, so the seconds are cast to a
    // pointer and not stored behind one.
    const short rc = setAttr(statement, kQueryTimeout, reinterpret_cast<void*>(quintptr(seconds)), 0);
    return rc == 0 || rc == 1;  // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
}

bool Dialect::IsBusy(const QString& nativeCode, const QString& text) const
{
    // A driver may give several codes ("1222;3621"): any one of them counts.
    const QStringList codes = nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const auto hasCode = [&](std::initializer_list<long> wanted) {
        for (const QString& code : codes) {
            bool ok = false;
            const long n = code.trimmed().toLong(&ok);
            // SQLite keeps the primary code in the low byte of an extended one: 261 & 0xFF = 5, so
            // it counts as busy. Other kinds compare the whole number. A code that is not a
            // number, such as HYT00, is skipped here.
            if (ok && std::find(wanted.begin(), wanted.end(), mKind == DbKind::Sqlite ? (n & 0xFF) : n) != wanted.end())
                return true;
        }
        return false;
    };
    switch (mKind) {
    case DbKind::Sqlite: return hasCode({5, 6});
    case DbKind::MsSql: return hasCode({1222});
    // An expired statement limit counts as busy too, because WriteTimeout sets it on writes and
    // row locks that would otherwise wait for another transaction without end.
    case DbKind::Oracle:
        return hasCode({54, 30006}) || text.contains(QLatin1String("ORA-00054"))
               || text.contains(QLatin1String("ORA-30006")) || WriteTimedOut(mKind, nativeCode, text);
    default: break;
    }
    return false;
}

QString Dialect::UnlockedRead(const QString& table) const
{
    return mKind == DbKind::MsSql ? table + QStringLiteral(" WITH (NOLOCK)") : table;
}

QString Dialect::RowLock(const QString& columns, const QString& table, const QString& where,
                         std::chrono::milliseconds wait) const
{
    switch (mKind) {
    case DbKind::Oracle:
        // Oracle takes whole seconds, so the wait is rounded up as in WriteTimeout: 200 ms becomes
        // "wait 1".
        return QStringLiteral("select %1 from %2 where %3 for update wait %4")
            .arg(columns, table, where)
            .arg(std::max<long long>(1, (wait.count() + 999) / 1000));
    // `wait` is not used here; the bound is the connection's LOCK_TIMEOUT, so the statements from
    // OpenStatements must have been sent first.
    case DbKind::MsSql:
        return QStringLiteral("select %1 from %2 with (updlock, rowlock) where %3").arg(columns, table, where);
    default: break;
    }
    return QString();
}

}  // namespace platform
