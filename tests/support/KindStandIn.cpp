/*
 * Lets Qt's QODBC and QOCI driver names run statements on SQLite files. Opening such a driver
 * takes the kind and the file out of the database name and opens a private inner SQLite
 * connection. Each result then turns its statement into SQLite's words, binds the values as they
 * are stored there, runs it on that inner connection and keeps the rows in memory. The drivers are
 * registered only while a KindStandIn lives, so one must exist before a server kind's connection
 * is opened or ReopenAsKind is called.
 */
#include "support/KindStandIn.h"

#include "core/ProgramState.h"
#include "platform/Clock.h"

#include <QAtomicInteger>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>
#include <stdexcept>

namespace testing_support {
namespace {

using platform::DbKind;

// The file a server kind's database name leads to: the ODBC text's DATABASE or DBQ item (without
// the ".MDB" the Access text adds), the name itself otherwise (ORACLE's data source).
QString fileOf(const QString& name)
{
    // DATABASE is tried first and wins when both items are present; an empty value counts as
    // absent.
    for (const char* key : {"DATABASE", "DBQ"}) {
        QString value = platform::ConnectionStringValue(name, QLatin1String(key));
        if (value.isEmpty())
            continue;
        // The comparison minds case: "a.db.MDB" leads to "a.db", while "a.mdb" stays whole.
        if (value.endsWith(QLatin1String(".MDB")))
            value.chop(4);
        return value;
    }
    return name;
}

// The kind a stand-in driver serves, as its database name tells.
DbKind kindOfName(const QString& driverName, const QString& name)
{
    // QOCI names one kind by itself; QODBC serves two, and only a SERVER item tells MS SQL from MS
    // ACCESS.
    if (driverName == QLatin1String("QOCI"))
        return DbKind::Oracle;
    return platform::ConnectionStringValue(name, QStringLiteral("SERVER")).isEmpty() ? DbKind::Access : DbKind::MsSql;
}

// A server kind's value as the embedded kind stores it (what platform::Connection binds there).
QVariant storedValue(const QVariant& v)
{
    // Nulls leave first, since the conversions below would make a null flag 0 instead of a null.
    if (platform::IsNull(v))
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime: return platform::SqliteDateText(v.toDateTime());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // True is stored as -1, so a statement that compares a stored flag with 1 finds nothing.
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    default: return v;
    }
}

// A statement's rows, read whole at its run; dates come back as the server kinds' drivers give them.
class StandInResult : public QSqlResult {
public:
    StandInResult(const QSqlDriver* driver, DbKind kind, QSqlDatabase inner)
        : QSqlResult(driver), mKind(kind), mInner(std::move(inner))
    {
    }

protected:
    // Before the first fetch at() is negative; value() then yields an empty row and an invalid
    // QVariant instead of reading out of range.
    QVariant data(int i) override { return mRows.value(at()).value(i); }
    bool isNull(int i) override { return platform::IsNull(mRows.value(at()).value(i)); }
    bool reset(const QString& sql) override { return prepare(sql) && exec(); }
    bool prepare(const QString& sql) override
    {
        setQuery(sql);
        // Translated once here, so a clock literal keeps the time of the prepare through repeated
        // runs. A wrong statement is not noticed until exec, as prepare always succeeds.
        mSql = SqliteFormOf(mKind, sql);
        return true;
    }
    bool exec() override
    {
        // What the last run left goes first, so a failing run cannot show the rows of the one
        // before.
        mRows.clear();
        mRecord = QSqlRecord();
        mAffected = 0;
        setAt(QSql::BeforeFirstRow);
        setActive(false);
        // SqliteFormOf gives an empty text for a statement with nothing to run: it succeeds
        // without rows.
        if (mSql.isEmpty()) {
            setActive(true);
            return true;
        }
        QSqlQuery q(mInner);
        q.setForwardOnly(true);
        if (!q.prepare(mSql))
            return failed(q.lastError());
        const QVariantList values = boundValues();
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, storedValue(values.at(i)));
        if (!q.exec())
            return failed(q.lastError());
        mRecord = q.record();
        QVector<bool> dates(mRecord.count(), false);
        // The statement handle gives access to the declared column types. The type name is
        // compared before the cast, because the variant's data is read as a pointer to a
        // sqlite3_stmt pointer.
        const QVariant handle = q.driver() ? q.result()->handle() : QVariant();
        if (qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0) {
            auto* st = *static_cast<sqlite3_stmt* const*>(handle.data());
            for (int c = 0; st && c < dates.size(); ++c) {
                // SQLite declares no type for an expression and returns null, which becomes an
                // empty text here and leaves the flag false.
                const QByteArray decl = QByteArray(sqlite3_column_decltype(st, c)).trimmed().toUpper();
                dates[c] = decl == "DATE" || decl == "DATETIME" || decl == "TIMESTAMP";
            }
        }
        // Matches "2024-03-05" and "2024-03-05 10:20:30" but not "2024-03-05 10:20". The shape
        // alone decides, for columns of other declared types too.
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?$"));
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < mRecord.count(); ++c) {
                QVariant v = q.value(c);
                // A date column, or the server clock read as an expression: a date of the driver.
                if (v.typeId() == QMetaType::QString && (dates[c] || stamp.match(v.toString()).hasMatch()))
                    v = platform::SqliteStoredDate(v);
                row << v;
            }
            mRows << row;
        }
        // next() returns false at the end and on an error alike; without this check a read broken
        // off halfway would pass as a complete result.
        if (q.lastError().isValid())
            return failed(q.lastError());
        mAffected = q.numRowsAffected();
        // A statement without result columns, such as an insert, is no select.
        setSelect(mRecord.count() > 0);
        setActive(true);
        return true;
    }
    bool fetch(int i) override
    {
        // An index outside the rows leaves the position where it was. On an empty result fetchLast
        // asks for -1 and is refused here.
        if (i < 0 || i >= mRows.size())
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(mRows.size()) - 1); }
    int size() override { return int(mRows.size()); }
    int numRowsAffected() override { return mAffected; }
    QSqlRecord record() const override { return mRecord; }

private:
    // A failure as the server kind's driver tells it: a database busy with another writer by the
    // kind's own code.
    bool failed(const QSqlError& e)
    {
        // The low byte is SQLite's primary code: the extended busy code 517 gives 5, SQLITE_BUSY.
        // A text that is no number gives 0 and keeps its own code.
        const int code = e.nativeErrorCode().toInt() & 0xFF;
        QString native = e.nativeErrorCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            native = mKind == DbKind::MsSql ? QStringLiteral("1222") : QStringLiteral("54");
        setLastError(QSqlError(e.driverText(), e.databaseText(), QSqlError::StatementError, native));
        return false;
    }

    DbKind mKind;
    QSqlDatabase mInner;
    // The translated statement; empty means that exec has nothing to run.
    QString mSql;
    QVector<QVariantList> mRows;
    QSqlRecord mRecord;
    int mAffected = 0;
};

// Numbers the inner connections, since addDatabase with a name in use would replace the connection
// that has it.
QAtomicInteger<int> innerNames;

// The driver a server kind opens: an embedded connection to the file beneath.
class StandInDriver : public QSqlDriver {
public:
    explicit StandInDriver(QString driverName) : mDriverName(std::move(driverName)) {}
    ~StandInDriver() override { StandInDriver::close(); }

    bool hasFeature(DriverFeature f) const override
    {
        // Named placeholders are not claimed, so Qt rewrites them to question marks before
        // prepare; exec relies on that when it binds by index.
        switch (f) {
        case Transactions:
        case PreparedQueries:
        case PositionalPlaceholders:
        case Unicode:
        case QuerySize: return true;
        default: return false;
        }
    }
    bool open(const QString& db, const QString&, const QString&, const QString&, int, const QString&) override
    {
        // Must be set before a result is created, as createResult hands the kind on for the
        // translation and the error codes.
        mKind = kindOfName(mDriverName, db);
        mInnerName = QStringLiteral("kind-stand-in-%1").arg(innerNames.fetchAndAddRelaxed(1));
        QSqlDatabase inner = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mInnerName);
        inner.setDatabaseName(fileOf(db));
        // On failure mInnerName stays set, so a later close still removes the inner connection.
        if (!inner.open()) {
            setLastError(inner.lastError());
            setOpenError(true);
            return false;
        }
        // Another connection's write is waited for, as the server kinds wait for a row.
        QSqlQuery(inner).exec(QStringLiteral("PRAGMA busy_timeout=20000"));
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override
    {
        // An empty name means never opened or already closed, which lets the destructor call close
        // again.
        if (mInnerName.isEmpty())
            return;
        {
            // False keeps Qt from opening the connection just to close it. The handle is gone at
            // the end of the statement, as removeDatabase expects no handle in use.
            QSqlDatabase::database(mInnerName, false).close();
        }
        QSqlDatabase::removeDatabase(mInnerName);
        mInnerName.clear();
        setOpen(false);
    }
    QSqlResult* createResult() const override
    {
        return new StandInResult(this, mKind, QSqlDatabase::database(mInnerName, false));
    }
    // IMMEDIATE takes SQLite's write lock at the start, so a second writer waits here and not at
    // its first write.
    bool beginTransaction() override { return control(QStringLiteral("BEGIN IMMEDIATE")); }
    bool commitTransaction() override { return control(QStringLiteral("COMMIT")); }
    bool rollbackTransaction() override { return control(QStringLiteral("ROLLBACK")); }
    QStringList tables(QSql::TableType type) const override
    {
        return QSqlDatabase::database(mInnerName, false).tables(type);
    }
    QSqlRecord record(const QString& table) const override
    {
        return QSqlDatabase::database(mInnerName, false).record(table);
    }

private:
    // Runs on the inner connection without SqliteFormOf; an error keeps SQLite's own code.
    bool control(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(mInnerName, false));
        if (q.exec(sql))
            return true;
        setLastError(q.lastError());
        return false;
    }
    QString mDriverName;
    QString mInnerName;
    DbKind mKind = DbKind::Unknown;
};

class StandInCreator : public QSqlDriverCreatorBase {
public:
    explicit StandInCreator(QString name) : mName(std::move(name)) {}
    QSqlDriver* createObject() const override { return new StandInDriver(mName); }

private:
    QString mName;
};

const QStringList kDrivers{QStringLiteral("QODBC"), QStringLiteral("QOCI")};

// Compiled patterns are kept per thread, so no lock is needed. Matching ignores case, and "\1" in
// `with` stands for the first captured group.
QString replaced(QString text, const char* pattern, const QString& with)
{
    static thread_local QHash<QByteArray, QRegularExpression> made;
    auto found = made.find(QByteArray(pattern));
    if (found == made.end())
        found = made.insert(QByteArray(pattern),
                            QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption));
    return text.replace(*found, with);
}

}  // namespace

KindStandIn::KindStandIn()
{
    // Qt takes ownership of the creator, and a registered creator is asked before a driver plugin
    // of the same name.
    for (const QString& name : kDrivers)
        QSqlDatabase::registerSqlDriver(name, new StandInCreator(name));
}

KindStandIn::~KindStandIn()
{
    // A null creator unregisters the name and deletes the one registered before.
    for (const QString& name : kDrivers)
        QSqlDatabase::registerSqlDriver(name, nullptr);
}

QString KindConnectionString(DbKind kind, const QString& file)
{
    // The item that carries the file differs: Initial Catalog for MS SQL, Data Source for the
    // others. fileOf has to find it again in the database name.
    switch (kind) {
    case DbKind::MsSql:
        return QStringLiteral("Provider=SQLOLEDB;Data Source=stand-in;Initial Catalog=%1;User ID=wexil;Password=x")
            .arg(file);
    case DbKind::Access: return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(file);
    case DbKind::Oracle:
        return QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=%1;User ID=wexil;Password=x").arg(file);
    default: break;
    }
    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(file);
}

QString SqliteFormOf(DbKind kind, const QString& sql)
{
    // Works with patterns over the whole text, not by parsing, so a new pattern also sees what
    // stands inside quotes. The order of the steps matters where a pattern is tied to the end of
    // the statement.
    QString s = sql;
    // What only opens the server's session: nothing to run.
    if (QRegularExpression(QStringLiteral("^\\s*set\\s+lock_timeout\\b"), QRegularExpression::CaseInsensitiveOption)
            .match(s)
            .hasMatch())
        return QString();
    // "save transaction s1" becomes "SAVEPOINT s1" and "rollback transaction s1" becomes "ROLLBACK
    // TO s1"; a rollback without a name stays as it is.
    if (kind == DbKind::MsSql) {
        s = replaced(s, "^\\s*save\\s+transaction\\s+", QStringLiteral("SAVEPOINT "));
        s = replaced(s, "^\\s*rollback\\s+transaction\\s+(\\w+)\\s*$", QStringLiteral("ROLLBACK TO \\1"));
    }
    // The server clock: the tests' frozen clock.
    const QString now = QLatin1Char('\'') + platform::SqliteDateText(platform::Clock::now()) + QLatin1Char('\'');
    s = replaced(s, "\\bgetdate\\s*\\(\\s*\\)", now);
    // The lookbehind spares an alias: in "select sysdate as sysdate" only the first word becomes
    // the time.
    s = replaced(s, "(?<!as\\s)\\bsysdate\\b", now);
    // Date literals.
    s = replaced(s, "convert\\s*\\(\\s*datetime\\s*,\\s*'(\\d{4})/(\\d\\d)/(\\d\\d)'\\s*,\\s*111\\s*\\)",
                 QStringLiteral("'\\1-\\2-\\3'"));
    s = replaced(s, "to_date\\s*\\(\\s*'(\\d{4})/(\\d\\d)/(\\d\\d)'\\s*,\\s*'yyyy/mm/dd'\\s*\\)",
                 QStringLiteral("'\\1-\\2-\\3'"));
    s = replaced(s, "#(\\d{4})/(\\d\\d)/(\\d\\d)#", QStringLiteral("'\\1-\\2-\\3'"));
    s = replaced(s, "\\bN'", QStringLiteral("'"));
    // Read hints and row locks.
    s = replaced(s, "\\s+with\\s*\\(\\s*(nolock|updlock\\s*,\\s*rowlock)\\s*\\)", QString());
    // Has to go before the rownum step, whose patterns need the end of the text: "where k = 1 and
    // rownum = 1 for update" first loses its lock, then its rownum, and ends as "where k = 1 limit
    // 1".
    s = replaced(s, "\\s+for\\s+update(\\s+(wait\\s+\\d+|nowait))?\\s*$", QString());
    s = replaced(s, "\\s+from\\s+dual\\b", QString());
    // The first rows.
    QRegularExpressionMatch top = QRegularExpression(QStringLiteral("^(\\s*select\\s+)top\\s+(\\d+)\\s+"),
                                                     QRegularExpression::CaseInsensitiveOption)
                                      .match(s);
    // "select top 5 k from t" becomes "select k from t limit 5".
    if (top.hasMatch())
        s = top.captured(1) + s.mid(top.capturedEnd()) + QStringLiteral(" limit ") + top.captured(2);
    // Kept to tell whether either rownum pattern cut something, as only then a limit is due.
    const QString before = s;
    s = replaced(s, "\\s+where\\s+rownum\\s*(<\\s*2|=\\s*1)\\s*$", QString());
    s = replaced(s, "\\s+and\\s+rownum\\s*(<\\s*2|=\\s*1)\\s*$", QString());
    if (s != before)
        s += QStringLiteral(" limit 1");
    // The other kinds' functions.
    s = replaced(s, "\\b(isnull|nvl|nz)\\s*\\(", QStringLiteral("ifnull("));
    s = replaced(s, "\\blen\\s*\\(", QStringLiteral("length("));
    s = replaced(s, "\\b(ucase)\\s*\\(", QStringLiteral("upper("));
    return s;
}

void ReopenAsKind(platform::DbKind kind)
{
    core::ProgramState& s = core::state();
    for (platform::ConnectionPtr* conn : {&s.mConnOwn, &s.mConnExport, &s.mConnRef, &s.mConnGoods}) {
        if (!*conn)
            continue;
        // The connection being replaced must carry its file in Data Source. An MS SQL string from
        // KindConnectionString does not, so reopening from that kind would not find the file.
        const QString file =
            platform::ConnectionStringValue((*conn)->ConnectionString(), QStringLiteral("Data Source"));
        // Opened before the old connection is let go: if Open throws, this pointer still holds the
        // old one, though earlier ones are already swapped.
        auto server = std::make_shared<platform::Connection>();
        server->Open(KindConnectionString(kind, file));
        if (server->Kind() != kind)
            throw std::logic_error("the stand-in opened another kind");
        *conn = server;
    }
    // Set last, once each open connection is of the new kind.
    s.mDBFormat = platform::FormatOfKind(kind);
}

}  // namespace testing_support
