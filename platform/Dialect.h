#pragma once
// The one place where the database kinds differ in SQL: literals, the first row of a query,
// the server clock, the day of a date column, case-insensitive compares and concatenation.
// Code asks the Dialect of its database kind instead of comparing the kind's name.
#include <QDate>
#include <QString>

namespace platform {

// The database kinds, as [DATABASE] FORMAT names them ("MS SQL", "ORACLE", "MS ACCESS", "SQLITE").
enum class DbKind { Unknown, MsSql, Oracle, Access, Sqlite };

// The kind a FORMAT text names (compared exactly, as the settings store it upper-cased);
// any other text is Unknown.
DbKind KindOfFormat(const QString& format);
// The FORMAT text of a kind; "" for Unknown.
QString FormatOfKind(DbKind kind);

class Dialect {
public:
    constexpr explicit Dialect(DbKind kind = DbKind::Unknown) : mKind(kind) {}
    explicit Dialect(const QString& format) : mKind(KindOfFormat(format)) {}

    constexpr DbKind kind() const { return mKind; }
    constexpr bool is(DbKind kind) const { return mKind == kind; }

    // A text literal around a body whose quotes are already doubled: N'...' on MS SQL,
    // '...' on every other kind.
    QString TextLiteral(const QString& quotedBody) const;

    // A date literal. serverText is the day as the server kinds take it ("yyyy/mm/dd"); the
    // embedded kind takes the ISO day of `day`:
    //   MS SQL    CONVERT(DATETIME,'yyyy/mm/dd',111)
    //   MS ACCESS #yyyy/mm/dd#
    //   ORACLE    TO_DATE('yyyy/mm/dd','YYYY/MM/DD')
    //   SQLITE    'yyyy-mm-dd'
    //   unknown   "" (no literal)
    QString DateLiteral(const QDate& day, const QString& serverText) const;
    // The same for a day alone (serverText "yyyy/MM/dd" of the day).
    QString DateLiteral(const QDate& day) const;

    // The first row of an ordered query "select <columns><rest>", rest being " from ..." with
    // its where and order by:
    //   ORACLE  select <columns> from (select <columns><rest>) where rownum < 2
    //   SQLITE  select <columns><rest> limit 1
    //   others  select top 1 <columns><rest>
    // oracleRownum is the pseudo-column as the statement spells it ("rownum" or "ROWNUM").
    QString FirstRow(const QString& columns, const QString& rest,
                     const QString& oracleRownum = QStringLiteral("rownum")) const;
    // Any one row of "select <columns> from <table>" (no order):
    //   ORACLE  select <columns> from <table> where rownum = 1
    //   SQLITE  select <columns> from <table> limit 1
    //   others  select top 1 <columns> from <table>
    QString AnyRow(const QString& columns, const QString& table) const;

    // True when the date and time of the day come from the server (MS SQL); the other kinds
    // use the workstation's clock.
    bool ServerClock() const { return mKind == DbKind::MsSql; }
    // The query of the server's date and time, one column "sysdate"; "" where ServerClock is false.
    QString ServerNowSql() const;
    // The query of the server's own date and time where the kind has a server clock (MS SQL,
    // ORACLE), one column: what workstations compare times of life by. "" on the other
    // kinds (the workstation's clock). Unlike ServerClock this does not change the send stamps.
    QString ServerTimeSql() const;

    // The day of a date column, for comparing with a date literal: date(<column>) on SQLITE,
    // where stored dates may carry a time; the column itself on the other kinds.
    QString DateOf(const QString& column) const;

    // A compare of two text expressions without regard to letter case: the column collation of
    // MS SQL and MS ACCESS already ignores case; ORACLE and SQLITE compare upper-cased texts.
    QString EqualsIgnoringCase(const QString& left, const QString& right) const;

    // Two text expressions joined: a + b (MS SQL), a & b (MS ACCESS), a || b (others).
    QString Concat(const QString& left, const QString& right) const;

private:
    DbKind mKind;
};

}  // namespace platform
