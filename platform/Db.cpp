#include "platform/Db.h"

#include "platform/BusyWait.h"
#include "platform/StatementBound.h"
#include "platform/WriteCheck.h"

#include <QAbstractEventDispatcher>
#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringEncoder>

#include <mutex>
#include <optional>

#include <sqlite3.h>

namespace platform {
namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("wexil_conn_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

struct Item {
    QString key;
    QString value;
};

QList<Item> splitItems(const QString& connStr)
{
    QList<Item> items;
    for (const QString& part : connStr.split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        items.append({part.left(eq).trimmed(), part.mid(eq + 1)});
    }
    return items;
}

// Two digits of a date text at i; -1 when they are not digits.
int digits2(const QChar* c, int i)
{
    const char16_t a = c[i].unicode(), b = c[i + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

// The local date and time of a text "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss[.zzz]" (milliseconds
// dropped); invalid for any other text. A local date and time costs a look-up of the time zone
// (the C library reads its zone file again): each distinct value is made once per thread and
// copied after.
QDateTime localDateTimeOf(const QString& s)
{
    const qsizetype n = s.size();
    if (n != 10 && n != 19 && !(n >= 21 && n <= 23))
        return QDateTime();
    const QChar* c = s.constData();
    int year = 0, mo = 0, d = 0;
    if (!IsoDateFields(s, &year, &mo, &d))
        return QDateTime();
    int h = 0, mi = 0, sec = 0;
    if (n > 10) {
        h = digits2(c, 11);
        mi = digits2(c, 14);
        sec = digits2(c, 17);
        if (c[10] != u' ' || c[13] != u':' || c[16] != u':' || h < 0 || mi < 0 || sec < 0)
            return QDateTime();
        if (n > 19) {
            if (c[19] != u'.')
                return QDateTime();
            for (qsizetype i = 20; i < n; ++i)
                if (c[i] < u'0' || c[i] > u'9')
                    return QDateTime();
        }
    }
    const qint64 key = ((((qint64(year) * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + sec;
    thread_local QHash<qint64, QDateTime> made;
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    const QDate date(year, mo, d);
    const QTime time(h, mi, sec);
    QDateTime dt;
    if (date.isValid() && time.isValid())
        dt = QDateTime(date, time);
    if (made.size() >= 20000)
        made.clear();
    made.insert(key, dt);
    return dt;
}

// SQLite keeps dates as ISO text; a column declared DATE or DATETIME comes back as a date.
QVariant fromSqlite(const QVariant& v)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QDateTime dt = localDateTimeOf(v.toString());
    return dt.isValid() ? QVariant(dt) : v;
}

// "yyyy-MM-dd" of a date, written without going through a format text.
void appendDate(QString& out, const QDate& d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 0 || y > 9999) {
        out.append(d.toString(QStringLiteral("yyyy-MM-dd")));
        return;
    }
    const char16_t text[] = {char16_t(u'0' + y / 1000),
                             char16_t(u'0' + y / 100 % 10),
                             char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10),
                             u'-',
                             char16_t(u'0' + m / 10),
                             char16_t(u'0' + m % 10),
                             u'-',
                             char16_t(u'0' + day / 10),
                             char16_t(u'0' + day % 10)};
    out.append(QStringView(text, 10));
}

QString dateText(const QDate& d)
{
    if (!d.isValid())
        return QString();
    QString out;
    out.reserve(10);
    appendDate(out, d);
    return out;
}

// Which result columns of a prepared SQLite statement are declared as dates.
QVector<bool> sqliteDateColumns(sqlite3_stmt* stmt)
{
    const int count = sqlite3_column_count(stmt);
    QVector<bool> dates(count, false);
    for (int i = 0; i < count; ++i) {
        const char* decl = sqlite3_column_decltype(stmt, i);
        if (!decl)
            continue;
        // Compared in place: this runs for every column of every query.
        const QByteArrayView type = QByteArrayView(decl).trimmed();
        dates[i] = type.compare("DATE", Qt::CaseInsensitive) == 0 || type.compare("DATETIME", Qt::CaseInsensitive) == 0
                   || type.compare("TIMESTAMP", Qt::CaseInsensitive) == 0;
    }
    return dates;
}

// Binds a text in UTF-8, SQLite's own encoding of the databases: made once into a buffer that
// SQLite takes over, instead of copied as UTF-16 and translated again when it is stored.
int bindSqliteText(sqlite3_stmt* st, int i, QStringView text)
{
    if (text.isEmpty())
        return sqlite3_bind_text(st, i, "", 0, SQLITE_STATIC);
    thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char* buffer = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(utf8.requiredSpace(text.size()))));
    if (!buffer)
        return SQLITE_NOMEM;
    const char* end = utf8.appendToBuffer(buffer, text);
    return sqlite3_bind_text64(st, i, buffer, sqlite3_uint64(end - buffer), sqlite3_free, SQLITE_UTF8);
}

// Binds a value as Qt's SQLite driver does: integers and booleans as integers, numbers as
// reals, byte arrays as blobs, times as "hh:mm:ss.zzz", anything else as its text.
int bindSqlite(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime: return bindSqliteText(st, i, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return bindSqliteText(st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString: return bindSqliteText(st, i, *static_cast<const QString*>(v.constData()));
    default: return bindSqliteText(st, i, v.toString());
    }
}

// A column of the current row, as Qt's SQLite driver gives it (a Null is a null text).
QVariant sqliteValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: {
        // The database's own UTF-8 turned into text by Qt: SQLite converts nothing.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(st, i));
    }
    }
}

// SQLITE_BUSY and SQLITE_LOCKED, with their extended codes: another connection holds the lock.
bool sqliteBusy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

long sqliteErrorNumber(int code)
{
    // Key and constraint failures are the integrity violation the other providers report for a
    // duplicate key; an abort raised by a trigger is not.
    if ((code & 0xFF) == SQLITE_CONSTRAINT && code != SQLITE_CONSTRAINT_TRIGGER)
        return err::DbIntegrityViolation;
    return err::DbGenericError;
}

// Values bound for SQLite: dates as ISO text, booleans as -1/0 like the other engines.
QVariant toSqlite(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime: return SqliteDateText(v.toDateTime());
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    default: return v;
    }
}

long errorNumber(const QSqlError& e, DbKind kind)
{
    bool ok = false;
    const long n = e.nativeErrorCode().toLong(&ok);
    if (ok && n < 0)
        return n;
    // SQLite's key and constraint failures are the integrity violation the other providers
    // report for a duplicate key; an abort raised by a trigger is not.
    if (ok && kind == DbKind::Sqlite && (n & 0xFF) == SQLITE_CONSTRAINT && n != SQLITE_CONSTRAINT_TRIGGER)
        return err::DbIntegrityViolation;
    return err::DbGenericError;
}

QString errorText(const QSqlError& e)
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.driverText();
    if (text.isEmpty())
        text = e.text();
    return text;
}

// What a piece of work taken back as a whole tells (Connection::TakenBackWhole).
QString takenBackText(DbKind kind)
{
    return QStringLiteral(u"บันทึกงานนี้ไม่สำเร็จ และไม่มีส่วนใดของงานนี้ถูกบันทึก เพราะส่วนหนึ่งของงานบันทึกไม่สำเร็จหรือถูกยกเลิก "
                          u"และฐานข้อมูลชนิด %1 ยกเลิกเฉพาะส่วนนั้นไม่ได้ จึงต้องยกเลิกทั้งงาน "
                          u"ข้อมูลในฐานข้อมูลยังเป็นเหมือนก่อนเริ่มงานนี้ "
                          u"กรุณาทำรายการนี้อีกครั้ง หากยังไม่สำเร็จ กรุณาแจ้งผู้ดูแลระบบพร้อมข้อความนี้")
        .arg(FormatOfKind(kind));
}

}  // namespace

QString ConnectionStringValue(const QString& connectionString, const QString& key)
{
    for (const Item& item : splitItems(connectionString))
        if (item.key.compare(key, Qt::CaseInsensitive) == 0)
            return item.value;
    return QString();
}

QString MaskPassword(const QString& connectionString)
{
    // A value in double or single quotes (a doubled quote stands for itself) may hold ';': the
    // whole quoted value is masked, not only what stands before its first ';'.
    static const QRegularExpression re(
        QStringLiteral("((?:^|;)\\s*(?:Password|PWD)\\s*=)(?:\\s*\"(?:[^\"]|\"\")*\"|\\s*'(?:[^']|'')*'|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = connectionString;
    out.replace(re, QStringLiteral("\\1***"));
    return out;
}

DbKind KindOfConnectionString(const QString& connectionString)
{
    const QString provider = ConnectionStringValue(connectionString, QStringLiteral("Provider")).trimmed().toUpper();
    if (provider == QLatin1String("SQLITE"))
        return DbKind::Sqlite;
    if (provider.startsWith(QLatin1String("SQLOLEDB")))
        return DbKind::MsSql;
    if (provider.startsWith(QLatin1String("MSDASQL")) || provider.startsWith(QLatin1String("MICROSOFT.JET")))
        return DbKind::Access;
    if (provider.contains(QLatin1String("ORA")))
        return DbKind::Oracle;
    return DbKind::Unknown;
}

bool IsoDateFields(QStringView text, int* year, int* month, int* day)
{
    if (text.size() < 10)
        return false;
    const QChar* c = text.data();
    const int y1 = digits2(c, 0), y2 = digits2(c, 2), mo = digits2(c, 5), d = digits2(c, 8);
    if (y1 < 0 || y2 < 0 || mo < 0 || d < 0 || c[4] != u'-' || c[7] != u'-')
        return false;
    *year = y1 * 100 + y2;
    *month = mo;
    *day = d;
    return true;
}

QVariant SqliteStoredDate(const QVariant& text) { return fromSqlite(text); }

QString SqliteDateText(const QDateTime& dt)
{
    // A date without time of day is stored as the plain date, so that it equals the date
    // literal 'yyyy-mm-dd' and a range ending on that day includes it, as on the other engines.
    if (!dt.isValid())
        return QString();
    const QTime t = dt.time();
    QString out;
    out.reserve(19);
    appendDate(out, dt.date());
    if (t == QTime(0, 0))
        return out;
    const int h = t.hour(), m = t.minute(), sec = t.second();
    const char16_t text[] = {u' ', char16_t(u'0' + h / 10),   char16_t(u'0' + h % 10),
                             u':', char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                             u':', char16_t(u'0' + sec / 10), char16_t(u'0' + sec % 10)};
    out.append(QStringView(text, 9));
    return out;
}

// ---------------------------------------------------------------- Connection

Connection::Connection() : mName(nextConnectionName()) {}

Connection::~Connection() { Close(); }

void Connection::fail(long number, const QString& description, bool busy)
{
    mErrors.append({number, description});
    if (busy)
        throw Error::Busy(number, description, mErrors);
    throw Error(number, description, mErrors);
}

std::chrono::milliseconds Connection::busyWaitLimit() const
{
    return mNoBusyWait > 0 ? std::chrono::milliseconds(0) : BusyWaitLimit();
}

bool Connection::isBusy(const QSqlError& e) const { return dialect().IsBusy(e.nativeErrorCode(), errorText(e)); }

Connection::Failure Connection::failureOf(const QSqlError& e) const
{
    return {errorNumber(e, mKind), errorText(e), isBusy(e)};
}

template <typename Attempt> void Connection::untilNotBusy(const Attempt& attempt)
{
    std::optional<BusyWait> wait;
    for (;;) {
        const std::optional<Failure> failure = attempt();
        if (!failure)
            return;
        if (failure->busy) {
            if (!wait)
                wait.emplace(busyWaitLimit());
            if (wait->again())
                continue;
        }
        fail(failure->number, failure->text, failure->busy);
    }
}

OdbcDrivers DefaultOdbcDrivers()
{
#ifdef Q_OS_WIN
    const QString sqlServer = QStringLiteral("ODBC Driver 17 for SQL Server");
#else
    const QString sqlServer = QStringLiteral("FreeTDS");
#endif
    return {sqlServer, QStringLiteral("Microsoft Access Driver (*.mdb)"), QStringLiteral("Oracle")};
}

namespace {
OdbcDrivers& odbcDrivers()
{
    static OdbcDrivers drivers = DefaultOdbcDrivers();
    return drivers;
}
}  // namespace

const OdbcDrivers& CurrentOdbcDrivers() { return odbcDrivers(); }

void SetOdbcDrivers(const OdbcDrivers& drivers)
{
    const OdbcDrivers defaults = DefaultOdbcDrivers();
    odbcDrivers() = {drivers.sqlServer.trimmed().isEmpty() ? defaults.sqlServer : drivers.sqlServer.trimmed(),
                     drivers.access.trimmed().isEmpty() ? defaults.access : drivers.access.trimmed(),
                     drivers.oracle.trimmed().isEmpty() ? defaults.oracle : drivers.oracle.trimmed()};
}

QString OdbcConnectionText(const QString& connectionString, const OdbcDrivers& drivers)
{
    auto value = [&](const char* key) { return ConnectionStringValue(connectionString, QLatin1String(key)); };
    switch (KindOfConnectionString(connectionString)) {
    case DbKind::MsSql: {
        QString odbc = QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;")
                           .arg(drivers.sqlServer, value("Data Source"), value("Initial Catalog"));
        if (value("Integrated Security").compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0)
            odbc += QStringLiteral("Trusted_Connection=yes;");
        else
            odbc += QStringLiteral("UID=%1;PWD=%2;").arg(value("User ID"), value("Password"));
        return odbc;
    }
    case DbKind::Access: {
        QString file = value("DBQ");
        if (file.isEmpty())
            file = value("Data Source");
        if (!file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            file += QStringLiteral(".MDB");
        return QStringLiteral("DRIVER={%1};DBQ=%2;").arg(drivers.access, file);
    }
    case DbKind::Oracle:
        return QStringLiteral("DRIVER={%1};DBQ=%2;UID=%3;PWD=%4;")
            .arg(drivers.oracle, value("Data Source"), value("User ID"), value("Password"));
    default: break;
    }
    return QString();
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password)
{
    Close();
    mErrors.clear();
    if (mAbandoned)
        fail(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    mConnStr = connectionString;
    mKind = KindOfConnectionString(connectionString);
    auto value = [&](const char* key) { return ConnectionStringValue(connectionString, QLatin1String(key)); };
    QSqlDatabase db;
    switch (mKind) {
    case DbKind::Sqlite: {
        const QString file = value("Data Source");
        if (file.isEmpty() || !QFileInfo::exists(file))
            fail(err::DbGenericError, QStringLiteral("Database file not found: %1").arg(file));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        db.setDatabaseName(file);
        break;
    }
    case DbKind::MsSql:
    case DbKind::Access:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mName);
        db.setDatabaseName(OdbcConnectionText(connectionString, CurrentOdbcDrivers()));
        break;
    case DbKind::Oracle: {
        const bool oci = QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"));
        db = QSqlDatabase::addDatabase(oci ? QStringLiteral("QOCI") : QStringLiteral("QODBC"), mName);
        if (oci) {
            db.setDatabaseName(value("Data Source"));
            db.setUserName(value("User ID"));
            db.setPassword(value("Password"));
        } else {
            db.setDatabaseName(OdbcConnectionText(connectionString, CurrentOdbcDrivers()));
        }
        break;
    }
    case DbKind::Unknown:
        fail(err::DbGenericError, QStringLiteral("Provider cannot be found. It may not be properly installed."));
    }
    if (!userId.isEmpty())
        db.setUserName(userId);
    if (!password.isEmpty())
        db.setPassword(password);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(mName);
        fail(errorNumber(e, mKind), errorText(e));
    }
    // How long the engine waits for another writer at once (platform/BusyWait.h).
    for (const QString& sql : dialect().OpenStatements(BusyWaitSlice())) {
        QSqlQuery q(db);
        q.exec(sql);
    }
    if (mKind == DbKind::Sqlite) {
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            mSqlite = *static_cast<sqlite3* const*>(handle.data());
        mInterruptible = mSqlite;
    }
}

void Connection::Abandon()
{
    mAbandoned = true;
    if (sqlite3* handle = mInterruptible.load())
        sqlite3_interrupt(handle);
}

void Connection::dropSqlitePrepared()
{
    for (sqlite3_stmt* st : std::as_const(mSqlitePrepared))
        sqlite3_finalize(st);
    mSqlitePrepared.clear();
    for (sqlite3_stmt* st : std::as_const(mSqliteControl))
        sqlite3_finalize(st);
    mSqliteControl.clear();
    mSqliteShapes.clear();
}

void Connection::Close()
{
    mInterruptible = nullptr;
    mPrepared.clear();
    dropSqlitePrepared();
    mSqlite = nullptr;
    const bool inTrans = mInTrans;
    setInTrans(false);
    mTakenBack = false;
    if (!QSqlDatabase::contains(mName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(mName, false);
        if (inTrans)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(mName);
}

bool Connection::IsOpen() const
{
    return QSqlDatabase::contains(mName) && QSqlDatabase::database(mName, false).isOpen();
}

QSqlDatabase Connection::Database() const { return QSqlDatabase::database(mName, false); }

QSqlQuery& Connection::prepared(const QString& sql)
{
    const auto found = mPrepared.find(sql);
    if (found != mPrepared.end())
        return *found;
    if (mPrepared.size() >= kPreparedLimit)
        mPrepared.clear();
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    ++mPrepareCount;
    if (!q.prepare(sql)) {
        const long n = errorNumber(q.lastError(), mKind);
        fail(n == err::DbGenericError ? err::DbErrorsInCommand : n, errorText(q.lastError()));
    }
    // A write that may wait for another's row lock where the engine has no lock timeout (ORACLE).
    SetStatementTimeout(q, WriteTimeout(mKind, sql, BusyWaitLimit()));
    return *mPrepared.insert(sql, q);
}

void Connection::sqliteFail(sqlite3_stmt* stmt, bool prepare)
{
    if (stmt)
        sqlite3_reset(stmt);
    const int code = sqlite3_extended_errcode(mSqlite);
    const QString text = QString(static_cast<const QChar*>(sqlite3_errmsg16(mSqlite)));
    const long n = sqliteErrorNumber(code);
    fail(prepare && n == err::DbGenericError ? err::DbErrorsInCommand : n, text, sqliteBusy(code));
}

sqlite3_stmt* Connection::sqlitePrepared(const QString& sql)
{
    const auto found = mSqlitePrepared.constFind(sql);
    if (found != mSqlitePrepared.constEnd())
        return *found;
    if (mSqlitePrepared.size() >= kPreparedLimit)
        dropSqlitePrepared();
    ++mPrepareCount;
    sqlite3_stmt* st = nullptr;
    const void* tail = nullptr;
    // Preparing reads the schema (a connection's first statement): it waits for another writer as
    // running a statement does.
    std::optional<BusyWait> wait;
    while (sqlite3_prepare16_v2(mSqlite, sql.utf16(), int(sql.size() * 2), &st, &tail) != SQLITE_OK) {
        if (!sqliteBusy(sqlite3_extended_errcode(mSqlite)))
            sqliteFail(nullptr, true);
        if (!wait)
            wait.emplace(busyWaitLimit());
        if (!wait->again())
            sqliteFail(nullptr, true);
    }
    if (!st)
        fail(err::DbErrorsInCommand, QStringLiteral("The statement is empty."));
    // One statement a call, as Qt's driver allows.
    const auto* rest = static_cast<const QChar*>(tail);
    const qsizetype used = rest ? rest - reinterpret_cast<const QChar*>(sql.utf16()) : sql.size();
    if (!QStringView(sql).mid(used).trimmed().isEmpty()) {
        sqlite3_finalize(st);
        fail(err::DbErrorsInCommand, QStringLiteral("Unable to execute multiple statements at a time"));
    }
    mSqlitePrepared.insert(sql, st);
    return st;
}

namespace {

// The check before writes (SetWriteCheck), shared with the threads that write.
std::mutex writeCheckMutex;
std::shared_ptr<const std::function<void(Connection&)>> writeCheck;
std::atomic<bool> writeCheckSet{false};

// What the check keeps of this thread's connections (a connection is used on one thread): the
// UncheckedWrites scopes open on it, and whether its open transaction passed the check.
struct WriteCheckState {
    int unchecked = 0;
    bool transactionChecked = false;
};
thread_local QHash<const Connection*, WriteCheckState> writeCheckStates;
// The turn of the event loop in which the thread runs the check now (-1: none): the check's own
// statements are not checked, but a write of a turn its busy wait makes (another window's) is.
thread_local int checkingTurn = -1;

std::shared_ptr<const std::function<void(Connection&)>> currentWriteCheck()
{
    const std::lock_guard<std::mutex> lock(writeCheckMutex);
    return writeCheck;
}

// Whether a statement that writes on `conn` is to be checked first.
bool writeCheckDue(const Connection& conn)
{
    if (!writeCheckSet.load(std::memory_order_relaxed) || checkingTurn == EventTurn::Depth())
        return false;
    const auto it = writeCheckStates.constFind(&conn);
    if (it == writeCheckStates.cend())
        return true;
    return it->unchecked == 0 && !(conn.InTransaction() && it->transactionChecked);
}

// Runs the check before a write on `conn`; a transaction that passed it is not checked again.
void checkWrite(Connection& conn)
{
    const auto check = currentWriteCheck();
    if (!check)
        return;
    const int outer = checkingTurn;
    checkingTurn = EventTurn::Depth();
    try {
        (*check)(conn);
    } catch (...) {
        checkingTurn = outer;
        throw;
    }
    checkingTurn = outer;
    if (conn.InTransaction())
        writeCheckStates[&conn].transactionChecked = true;
}

// A transaction of `conn` begins or ends: it is checked again at its first write.
void transactionChanged(const Connection& conn)
{
    const auto it = writeCheckStates.find(&conn);
    if (it == writeCheckStates.end())
        return;
    it->transactionChecked = false;
    if (it->unchecked == 0)
        writeCheckStates.erase(it);
}

}  // namespace

void SetWriteCheck(std::function<void(Connection&)> check)
{
    const std::lock_guard<std::mutex> lock(writeCheckMutex);
    writeCheck = check ? std::make_shared<const std::function<void(Connection&)>>(std::move(check))
                       : std::shared_ptr<const std::function<void(Connection&)>>();
    writeCheckSet = bool(writeCheck);
}

UncheckedWrites::UncheckedWrites(Connection& conn) : mConn(conn) { ++writeCheckStates[&mConn].unchecked; }

UncheckedWrites::~UncheckedWrites()
{
    const auto it = writeCheckStates.find(&mConn);
    if (it != writeCheckStates.end() && --it->unchecked <= 0 && !it->transactionChecked)
        writeCheckStates.erase(it);
}

sqlite3_stmt* Connection::sqliteRun(const QString& sql, const QVariantList& params, int* firstStep)
{
    mErrors.clear();
    // The handle is set while the connection is open (Close clears it).
    if (!mSqlite || mAbandoned)
        fail(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    sqlite3_stmt* st = sqlitePrepared(sql);
    checkGuard(sql, st);
    RunBeforeStatementHook(*this, sql);
    if (writeCheckDue(*this) && !sqlite3_stmt_readonly(st)) {
        checkWrite(*this);
        st = sqlitePrepared(sql);  // the check's own statements may have dropped the kept ones
    }
    ++mRunCount;
    const int count = sqlite3_bind_parameter_count(st);
    if (params.size() > count)
        fail(err::DbGenericError, QStringLiteral("Parameter count mismatch"));
    std::optional<BusyWait> wait;
    for (;;) {
        sqlite3_reset(st);
        // Values of the last run that no value replaces are Null again. Bound at each attempt: while
        // a statement waits for another writer the windows may have run it with their own values.
        if (params.size() < count)
            sqlite3_clear_bindings(st);
        for (int i = 0; i < params.size(); ++i) {
            // Only dates and booleans change on their way in; the other values bind as they are.
            const QVariant& v = params.at(i);
            const int type = v.typeId();
            const bool converted = type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::Bool;
            if ((converted ? bindSqlite(st, i + 1, toSqlite(v)) : bindSqlite(st, i + 1, v)) != SQLITE_OK)
                sqliteFail(st, false);
        }
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            *firstStep = rc;
            return st;
        }
        // Tried again outside a transaction, and a read inside one (it holds nothing yet when it
        // could not read); a write inside a transaction is not: SQLite wants the transaction rolled
        // back after it (the caller's Transaction does).
        if (!sqliteBusy(rc) || !(sqlite3_get_autocommit(mSqlite) || sqlite3_stmt_readonly(st)))
            sqliteFail(st, false);
        if (!wait)
            wait.emplace(busyWaitLimit());
        if (!wait->again())
            sqliteFail(st, false);
    }
}

const Connection::SqliteShape& Connection::sqliteShape(sqlite3_stmt* st)
{
    const int reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    SqliteShape& shape = mSqliteShapes[st];
    if (shape.columns && shape.reprepared == reprepared)
        return shape;
    const int count = sqlite3_column_count(st);
    auto columns = std::make_shared<Recordset::Columns>();
    columns->names.reserve(count);
    for (int i = 0; i < count; ++i)
        columns->names << QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
    shape.reprepared = reprepared;
    shape.dates = sqliteDateColumns(st);
    shape.columns = std::move(columns);
    return shape;
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList& params)
{
    mErrors.clear();
    if (!IsOpen() || mAbandoned)
        fail(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    checkWhole();
    checkGuard(sql, nullptr);
    RunBeforeStatementHook(*this, sql);
    if (writeCheckDue(*this) && WritesByWords(sql))
        checkWrite(*this);
    QSqlQuery& q = prepared(sql);
    ++mRunCount;
    // A lock not granted within the engine's slice ends the statement only (the server kinds
    // keep the transaction): it is tried again until the wait's limit.
    untilNotBusy([&]() -> std::optional<Failure> {
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, mKind == DbKind::Sqlite ? toSqlite(params.at(i)) : params.at(i));
        if (q.exec())
            return std::nullopt;
        const QSqlError e = q.lastError();
        q.finish();
        return failureOf(e);
    });
    return q;
}

namespace {

// The open transactions of this thread's connections, counted by the event-loop turn they began in.
thread_local QVector<int> openByTurn;

// The first word of a statement, after blanks and comments ("" when none).
QStringView firstWord(QStringView sql)
{
    qsizetype i = 0;
    for (;;) {
        while (i < sql.size() && sql.at(i).isSpace())
            ++i;
        if (sql.mid(i).startsWith(u"--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end + 1;
        } else if (sql.mid(i).startsWith(u"/*")) {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < sql.size() && (sql.at(end).isLetter() || sql.at(end) == u'_'))
        ++end;
    return sql.mid(i, end - i);
}

bool isWordIn(QStringView word, std::initializer_list<QLatin1String> words)
{
    for (const QLatin1String w : words)
        if (word.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether a statement opens, ends or marks a transaction (the database engine counts these as
// reading only: they write nothing themselves).
bool controlsTransaction(QStringView sql)
{
    return isWordIn(firstWord(sql),
                    {QLatin1String("begin"), QLatin1String("commit"), QLatin1String("end"), QLatin1String("rollback"),
                     QLatin1String("savepoint"), QLatin1String("release"), QLatin1String("save")});
}

// Whether a statement changes the schema.
bool changesSchema(QStringView sql)
{
    return isWordIn(firstWord(sql), {QLatin1String("create"), QLatin1String("drop"), QLatin1String("alter")});
}

// The words of a statement as its database reads them: outside comments, quoted texts and quoted
// names. `several` tells that a word follows a semicolon: the text holds more than one statement.
QVector<QStringView> wordsOf(QStringView sql, bool& several)
{
    QVector<QStringView> words;
    several = false;
    bool ended = false;
    const qsizetype n = sql.size();
    // Past the first `close` from `from` (the end of the text when there is none). A comment or a
    // quoted part ends at its first close: never later than the database ends it.
    const auto past = [&](QStringView close, qsizetype from) {
        const qsizetype end = sql.indexOf(close, from);
        return end < 0 ? n : end + close.size();
    };
    const auto inWord = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (sql.mid(i).startsWith(u"--")) {
            i = past(u"\n", i + 2);
        } else if (sql.mid(i).startsWith(u"/*")) {
            i = past(u"*/", i + 2);
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            i = past(QStringView(&c, 1), i + 1);
        } else if (c == u'[') {
            i = past(u"]", i + 1);
        } else if (c == u';') {
            ended = true;
            ++i;
        } else if (inWord(c)) {
            qsizetype end = i + 1;
            while (end < n && inWord(sql.at(end)))
                ++end;
            several = several || ended;
            words.append(sql.mid(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
    return words;
}

}  // namespace

bool WritesByWords(QStringView sql)
{
    bool several = false;
    const QVector<QStringView> words = wordsOf(sql, several);
    if (words.isEmpty())
        return false;
    // More than one statement: what a later one does is not told by the words.
    if (several)
        return true;
    // A word that writes wherever it stands: a statement that changes rows or the schema, a
    // procedure run (which may write), `select ... into` (a new table, or a file).
    const auto writing = {QLatin1String("insert"), QLatin1String("delete"),   QLatin1String("merge"),
                          QLatin1String("upsert"), QLatin1String("truncate"), QLatin1String("into"),
                          QLatin1String("exec"),   QLatin1String("execute"),  QLatin1String("call"),
                          QLatin1String("create"), QLatin1String("drop"),     QLatin1String("alter"),
                          QLatin1String("grant"),  QLatin1String("revoke")};
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (isWordIn(words.at(w), writing))
            return true;
        // `update` writes, but in `for update` it locks rows a read reads.
        if (isWordIn(words.at(w), {QLatin1String("update")})
            && (w == 0 || !isWordIn(words.at(w - 1), {QLatin1String("for")})))
            return true;
    }
    const QStringView first = words.first();
    if (isWordIn(first, {QLatin1String("select"), QLatin1String("with"), QLatin1String("set")}))
        return false;
    // An opening or end of a transaction or savepoint writes nothing itself; `begin` followed by
    // anything else opens a block of statements.
    if (isWordIn(first, {QLatin1String("commit"), QLatin1String("rollback"), QLatin1String("savepoint"),
                         QLatin1String("release"), QLatin1String("save"), QLatin1String("end")}))
        return false;
    if (isWordIn(first, {QLatin1String("begin")}))
        return words.size() > 1
               && !isWordIn(words.at(1),
                            {QLatin1String("tran"), QLatin1String("transaction"), QLatin1String("distributed"),
                             QLatin1String("work"), QLatin1String("deferred"), QLatin1String("immediate"),
                             QLatin1String("exclusive"), QLatin1String("isolation")});
    // Anything else (a procedure named alone, a block, a declaration, a condition) may write.
    return true;
}

bool InsideAnotherWork()
{
    const int depth = EventTurn::Depth();
    for (int turn = 0; turn < depth && turn < openByTurn.size(); ++turn)
        if (openByTurn.at(turn) > 0)
            return true;
    return false;
}

namespace {

// Whether the turn of the event loop this thread makes now runs inside an open transaction without
// being TurnEvents' own turn over it.
bool unmarkedTurn()
{
    const int depth = EventTurn::Depth();
    bool open = false;
    for (const int n : std::as_const(openByTurn))
        open = open || n > 0;
    if (!open)
        return false;
    return !EventTurn::Marked() || (depth < openByTurn.size() && openByTurn.at(depth) > 0);
}

}  // namespace

void SetUnmarkedTurnHook(std::function<void()> seen)
{
    static QMetaObject::Connection awake;
    static QMetaObject::Connection aboutToBlock;
    QObject::disconnect(awake);
    QObject::disconnect(aboutToBlock);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!seen || !dispatcher)
        return;
    const auto check = [seen = std::move(seen)] {
        if (unmarkedTurn())
            seen();
    };
    awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, check);
    aboutToBlock = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, check);
}

void Connection::setInTrans(bool open)
{
    if (open == mInTrans)
        return;
    mInTrans = open;
    transactionChanged(*this);
    if (open) {
        mTransTurn = EventTurn::Depth();
        if (openByTurn.size() <= mTransTurn)
            openByTurn.resize(mTransTurn + 1);
        ++openByTurn[mTransTurn];
    } else if (mTransTurn < openByTurn.size() && openByTurn.at(mTransTurn) > 0) {
        --openByTurn[mTransTurn];
    }
}

bool Connection::foreignTurn() const { return mInTrans && EventTurn::Depth() > mTransTurn; }

// Throws (err::WriteDuringAnotherWork, in Thai) when the connection's open transaction is not the
// one of the turn this thread is in now.
void Connection::checkOwnTurn() const
{
    if (!foreignTurn())
        return;
    throw Error(err::WriteDuringAnotherWork, QStringLiteral(u"ยังบันทึกข้อมูลนี้ไม่ได้ เพราะโปรแกรมกำลังรอบันทึกงานอื่นลงฐานข้อมูลอยู่ "
                                                            u"(ฐานข้อมูลกำลังถูกใช้จากเครื่องอื่น) ข้อมูลนี้ยังไม่ได้บันทึก "
                                                            u"กรุณารอสักครู่ แล้วบันทึกอีกครั้ง"));
}

void Connection::checkGuard(const QString& sql, sqlite3_stmt* st)
{
    const bool foreign = foreignTurn();
    const bool guarded = mWriteGuards > 0 && mWritesAllowed == 0;
    if (!foreign && !guarded)
        return;
    const bool writes = st ? !sqlite3_stmt_readonly(st) : WritesByWords(sql);
    if (foreign && (writes || controlsTransaction(sql)))
        checkOwnTurn();
    if (guarded && writes && !changesSchema(sql))
        fail(err::UnguardedWrite, QStringLiteral("A write outside its guarded scope: ") + sql);
}

int Connection::Execute(const QString& sql, const QVariantList& params)
{
    if (mSqlite) {
        int rc = 0;
        sqlite3_stmt* st = sqliteRun(sql, params, &rc);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            sqliteFail(st, false);
        sqlite3_reset(st);
        return sqlite3_changes(mSqlite);
    }
    QSqlQuery& q = run(sql, params);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

Recordset Connection::Query(const QString& sql, const QVariantList& params)
{
    if (mSqlite) {
        Recordset rows;
        QueryInto(rows, sql, params);
        return rows;
    }
    QSqlQuery& q = run(sql, params);
    const QSqlRecord rec = q.record();
    const QVector<bool> dateColumns(rec.count(), false);
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            row << (dateColumns.at(i) ? fromSqlite(v) : v);
        }
        rows << row;
    }
    const QSqlError e = q.lastError();
    q.finish();  // the statement stays prepared, its reading ends
    if (e.isValid())
        fail(errorNumber(e, mKind), errorText(e), isBusy(e));
    return Recordset(names, rows);
}

namespace {

// Puts a column of the current row into `into` as sqliteValue gives it, a text into the text
// `into` holds already where it is all ASCII (no memory made for it where its room suffices).
void sqliteValueInto(QVariant& into, sqlite3_stmt* st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_TEXT && into.typeId() == QMetaType::QString && !into.isNull()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int bytes = sqlite3_column_bytes(st, i);
        bool ascii = true;
        for (int b = 0; b < bytes && ascii; ++b)
            ascii = static_cast<unsigned char>(text[b]) < 0x80;
        if (ascii) {
            QString& s = *static_cast<QString*>(into.data());
            s.resize(bytes);
            char16_t* d = reinterpret_cast<char16_t*>(s.data());
            for (int b = 0; b < bytes; ++b)
                d[b] = char16_t(static_cast<unsigned char>(text[b]));
            return;
        }
    }
    into = sqliteValue(st, i);
}

}  // namespace

void Connection::QueryInto(Recordset& rows, const QString& sql, const QVariantList& params)
{
    if (!mSqlite) {
        rows = Query(sql, params);
        return;
    }
    int rc = 0;
    sqlite3_stmt* st = sqliteRun(sql, params, &rc);
    const SqliteShape& shape = sqliteShape(st);
    const QVector<bool>& dateColumns = shape.dates;
    const int count = int(dateColumns.size());
    rows.mColumns = std::static_pointer_cast<Recordset::Columns>(shape.columns);
    rows.mPos = 0;
    qsizetype n = 0;
    try {
        for (; rc == SQLITE_ROW; ++n) {
            if (n == rows.mRows.size())
                rows.mRows.emplace_back();
            QVariantList& row = rows.mRows[n];
            row.resize(count);
            for (int i = 0; i < count; ++i) {
                if (dateColumns.at(i))
                    row[i] = fromSqlite(sqliteValue(st, i));
                else
                    sqliteValueInto(row[i], st, i);
            }
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE)
            sqliteFail(st, false);
    } catch (...) {
        rows.mRows.clear();
        throw;
    }
    rows.mRows.resize(n);
    sqlite3_reset(st);  // the statement stays prepared, its reading ends
}

RowStore Connection::QueryColumns(const QString& sql, const QVariantList& params, const QStringList& columns)
{
    RowStore store(columns);
    QVector<int> from(columns.size(), -1);  // the result column of each kept one
    if (mSqlite) {
        int rc = 0;
        sqlite3_stmt* st = sqliteRun(sql, params, &rc);
        const SqliteShape& shape = sqliteShape(st);
        const auto& names = std::static_pointer_cast<Recordset::Columns>(shape.columns)->names;
        for (int c = 0; c < columns.size(); ++c) {
            for (int i = 0; i < names.size() && from[c] < 0; ++i)
                if (names.at(i).compare(columns.at(c), Qt::CaseInsensitive) == 0)
                    from[c] = i;
            store.setDateColumn(c, from[c] >= 0 && shape.dates.at(from[c]));
        }
        while (rc == SQLITE_ROW) {
            store.beginRow();
            for (int i : std::as_const(from)) {
                switch (i < 0 ? SQLITE_NULL : sqlite3_column_type(st, i)) {
                case SQLITE_NULL: store.appendNull(); break;
                case SQLITE_INTEGER: store.appendInteger(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: store.appendReal(sqlite3_column_double(st, i)); break;
                case SQLITE_BLOB:
                    store.appendBlob(
                        QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    store.appendUtf8(text, sqlite3_column_bytes(st, i));
                }
                }
            }
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE)
            sqliteFail(st, false);
        sqlite3_reset(st);  // the statement stays prepared, its reading ends
        return store;
    }
    QSqlQuery& q = run(sql, params);
    const QSqlRecord rec = q.record();
    for (int c = 0; c < columns.size(); ++c)
        for (int i = 0; i < rec.count() && from[c] < 0; ++i)
            if (rec.fieldName(i).compare(columns.at(c), Qt::CaseInsensitive) == 0)
                from[c] = i;
    while (q.next()) {
        store.beginRow();
        for (int i : std::as_const(from))
            store.appendVariant(i < 0 ? QVariant() : q.value(i));
    }
    const QSqlError e = q.lastError();
    q.finish();  // the statement stays prepared, its reading ends
    if (e.isValid())
        fail(errorNumber(e, mKind), errorText(e), isBusy(e));
    return store;
}

void Connection::BeginTrans(TransKind kind)
{
    mErrors.clear();
    if (mAbandoned)
        fail(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    checkOwnTurn();
    if (mSqlite && kind == TransKind::Write)
        runControl(QStringLiteral("BEGIN IMMEDIATE"));
    else if (!Database().transaction())
        fail(errorNumber(Database().lastError(), mKind), errorText(Database().lastError()),
             isBusy(Database().lastError()));
    setInTrans(true);
    mSavepoints = 0;
}

void Connection::CommitTrans()
{
    mErrors.clear();
    if (mAbandoned)
        fail(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    checkOwnTurn();
    // A transaction to be taken back as a whole stores nothing: it stays open for the caller's
    // rollback, as after any failed commit.
    checkWhole();
    if (mSqlite)
        runControl(QStringLiteral("COMMIT"));
    else if (!Database().commit())
        fail(errorNumber(Database().lastError(), mKind), errorText(Database().lastError()),
             isBusy(Database().lastError()));
    setInTrans(false);
    mSavepoints = 0;
}

void Connection::RollbackTrans()
{
    mErrors.clear();
    checkOwnTurn();
    setInTrans(false);
    mSavepoints = 0;
    mTakenBack = false;
    if (mSqlite)
        runControl(QStringLiteral("ROLLBACK"));
    else if (!Database().rollback())
        fail(errorNumber(Database().lastError(), mKind), errorText(Database().lastError()));
}

bool Connection::HasSavepoints() const
{
    return mKind == DbKind::Sqlite || mKind == DbKind::MsSql || mKind == DbKind::Oracle;
}

void Connection::runControl(const QString& sql)
{
    mErrors.clear();
    RunBeforeStatementHook(*this, sql);
    if (mSqlite) {
        // Kept prepared by their text (a transaction's few: BEGIN, COMMIT, ROLLBACK and the
        // savepoints by their depth), as a transaction per document runs them for each.
        sqlite3_stmt* st = mSqliteControl.value(sql);
        if (!st) {
            if (sqlite3_prepare16_v2(mSqlite, sql.utf16(), int(sql.size() * 2), &st, nullptr) != SQLITE_OK || !st) {
                sqlite3_finalize(st);
                fail(sqliteErrorNumber(sqlite3_extended_errcode(mSqlite)),
                     QString(static_cast<const QChar*>(sqlite3_errmsg16(mSqlite))));
            }
            mSqliteControl.insert(sql, st);
        }
        // A write transaction's start waits for another writer, and so does a commit for the
        // readers of what it replaces (the transaction stays open meanwhile).
        untilNotBusy([&]() -> std::optional<Failure> {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE || rc == SQLITE_ROW)
                return std::nullopt;
            const int code = sqlite3_extended_errcode(mSqlite);
            Failure failure{sqliteErrorNumber(code), QString(static_cast<const QChar*>(sqlite3_errmsg16(mSqlite))),
                            sqliteBusy(code)};
            sqlite3_reset(st);
            return failure;
        });
        sqlite3_reset(st);
        return;
    }
    QSqlQuery q(Database());
    untilNotBusy([&]() -> std::optional<Failure> {
        if (q.exec(sql))
            return std::nullopt;
        return failureOf(q.lastError());
    });
}

void Connection::takeBackWhole()
{
    if (mInTrans)
        mTakenBack = true;
}

void Connection::checkWhole()
{
    if (mTakenBack)
        fail(err::WorkTakenBack, takenBackText(mKind));
}

QString Connection::Savepoint()
{
    checkOwnTurn();
    if (!HasSavepoints())
        fail(err::DbGenericError, QStringLiteral("Nested transactions are not supported by this provider."));
    // SQLite ends a transaction by itself on some failures (a full disk, an I/O error): a
    // savepoint then would open a new transaction of its own instead of nesting.
    if (!mInTrans || (mSqlite && sqlite3_get_autocommit(mSqlite)))
        fail(err::DbGenericError, QStringLiteral("No transaction is active."));
    const QString name = QStringLiteral("wexil_sp%1").arg(mSavepoints + 1);
    runControl((mKind == DbKind::MsSql ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + name);
    ++mSavepoints;
    return name;
}

void Connection::ReleaseSavepoint(const QString& name)
{
    checkOwnTurn();
    if (mSavepoints > 0)
        --mSavepoints;
    // The server kinds keep a savepoint until the transaction ends; releasing it is SQLite's.
    if (mSqlite)
        runControl(QStringLiteral("RELEASE ") + name);
}

void Connection::RollbackToSavepoint(const QString& name)
{
    checkOwnTurn();
    if (mSavepoints > 0)
        --mSavepoints;
    if (mKind == DbKind::MsSql) {
        runControl(QStringLiteral("ROLLBACK TRANSACTION ") + name);
    } else if (mKind == DbKind::Oracle) {
        runControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    } else {
        runControl(QStringLiteral("ROLLBACK TO ") + name);
        runControl(QStringLiteral("RELEASE ") + name);
    }
}

QStringList Connection::Tables() { return Database().tables(QSql::Tables); }

QStringList Connection::Columns(const QString& table)
{
    QStringList names;
    const QSqlRecord rec = Database().record(table);
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

bool Connection::HasColumn(const QString& table, const QString& column)
{
    for (const QString& c : Columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(QStringList names, QVector<QVariantList> rows) : mRows(std::move(rows))
{
    mColumns->names = std::move(names);
}

int Recordset::indexOf(const QString& name) const
{
    Columns& c = *mColumns;
    const auto found = c.resolved.constFind(name);
    if (found != c.resolved.constEnd())
        return *found;
    int index = -1;
    for (int i = 0; i < c.names.size(); ++i)
        if (c.names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    c.resolved.insert(name, index);
    return index;
}

int Recordset::FieldIndex(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw Error(
            3265,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return i;
}

QVariant Recordset::Field(const QString& name) const { return Field(FieldIndex(name)); }

QVariant Recordset::Field(int index) const
{
    if (index < 0 || index >= mColumns->names.size())
        throw Error(
            3265,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    if (mPos < 0 || mPos >= mRows.size())
        throw Error(
            3021,
            QStringLiteral(
                "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
    return mRows.at(mPos).at(index);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& conn) : mConn(conn)
{
    if (!mConn.InTransaction()) {
        mConn.BeginTrans();
    } else if (mConn.HasSavepoints()) {
        mSavepoint = mConn.Savepoint();
    } else {
        mConn.checkOwnTurn();
        mConn.checkWhole();
        mJoined = true;
    }
}

Transaction::~Transaction()
{
    if (mDone)
        return;
    if (mJoined) {
        mConn.takeBackWhole();
        return;
    }
    try {
        if (mSavepoint.isEmpty())
            mConn.RollbackTrans();
        else
            mConn.RollbackToSavepoint(mSavepoint);
    } catch (const Error&) {
        // Nothing more can be done while unwinding.
    }
}

void Transaction::Commit()
{
    if (mJoined)
        mConn.checkWhole();  // its writes stay in the enclosing transaction, which stores them
    else if (mSavepoint.isEmpty())
        mConn.CommitTrans();
    else
        mConn.ReleaseSavepoint(mSavepoint);
    mDone = true;
}

ReadSnapshot::ReadSnapshot(Connection& conn)
{
    if (conn.Kind() != DbKind::Sqlite || conn.InTransaction() || !conn.IsOpen())
        return;
    conn.BeginTrans(Connection::TransKind::Read);
    mConn = &conn;
}

ReadSnapshot::~ReadSnapshot()
{
    if (!mConn)
        return;
    try {
        mConn->CommitTrans();  // nothing was written: the read lock is let go
    } catch (const Error&) {
        try {
            mConn->RollbackTrans();
        } catch (const Error&) {
            // Nothing more can be done while unwinding.
        }
    }
}

NoBusyWait::NoBusyWait(Connection& conn) : mConn(conn)
{
    if (mConn.mNoBusyWait++ == 0 && mConn.mSqlite)
        sqlite3_busy_timeout(mConn.mSqlite, 0);
}

NoBusyWait::~NoBusyWait()
{
    if (--mConn.mNoBusyWait == 0 && mConn.mSqlite)
        sqlite3_busy_timeout(mConn.mSqlite, int(BusyWaitSlice().count()));
}

WriteGuard::WriteGuard(Connection& conn) : mConn(conn) { ++mConn.mWriteGuards; }

WriteGuard::~WriteGuard() { --mConn.mWriteGuards; }

bool WriteGuard::Refusing(const Connection& conn) { return conn.mWriteGuards > 0 && conn.mWritesAllowed == 0; }

WritesAllowed::WritesAllowed(Connection& conn) : mConn(conn) { ++mConn.mWritesAllowed; }

WritesAllowed::~WritesAllowed() { --mConn.mWritesAllowed; }

}  // namespace platform
