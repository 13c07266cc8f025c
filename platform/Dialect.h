#pragma once
// The one place where the database kinds differ in SQL: literals, the first row of a query,
// the server clock, the day of a date column, case-insensitive compares and concatenation.
// Code asks the Dialect of its database kind instead of comparing the kind's name.
#include <QDate>
#include <QString>
#include <QStringList>
#include <chrono>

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

    // Waiting for another writer (platform/BusyWait.h). The statements a connection sends once it
    // is open, `slice` the time the engine waits for a lock at once before the statement is tried
    // again:
    //   MS SQL  SET LOCK_TIMEOUT <ms>
    //   SQLITE  PRAGMA foreign_keys=OFF, PRAGMA busy_timeout=<ms>
    //   others  none (ORACLE waits for a row only where a statement says so: RowLock)
    QStringList OpenStatements(std::chrono::milliseconds slice) const;
    // Whether a provider's error (its native code, as the driver gives it, and its text) is a lock
    // that was not granted in time: SQLite SQLITE_BUSY (5) and SQLITE_LOCKED (6) with their
    // extended codes, MS SQL 1222 (lock request time out), ORACLE ORA-00054 (resource busy) and
    // ORA-30006 (wait timeout).
    bool IsBusy(const QString& nativeCode, const QString& text) const;
    // A table as a read names it that must never wait for a writer's row lock, for an advisory
    // read (who holds the send lock): "<table> WITH (NOLOCK)" on MS SQL (what a writer has not
    // committed may be read); the table itself elsewhere (ORACLE's readers never wait, SQLite's
    // wait at most for a commit).
    QString UnlockedRead(const QString& table) const;
    // A query that locks the rows it reads until the transaction ends, waiting at most `wait` for
    // another transaction's lock on them:
    //   ORACLE  select <columns> from <table> where <where> for update wait <seconds, at least 1>
    //   MS SQL  select <columns> from <table> with (updlock, rowlock) where <where> (the lock timeout)
    //   others  "" (SQLite's write transaction holds the whole database from its start)
    QString RowLock(const QString& columns, const QString& table, const QString& where,
                    std::chrono::milliseconds wait) const;

private:
    DbKind mKind;
};

}  // namespace platform
