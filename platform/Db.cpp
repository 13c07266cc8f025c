#include "platform/Db.h"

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

const QRegularExpression& isoDatePattern()
{
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?)?$"));
    return re;
}

// SQLite keeps dates as ISO text; a column declared DATE or DATETIME comes back as a date.
QVariant fromSqlite(const QVariant& v)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    if (s.size() < 10 || !isoDatePattern().match(s).hasMatch())
        return v;
    QDateTime dt = s.size() == 10 ? QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0))
                                  : QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return dt.isValid() ? QVariant(dt) : v;
}

// Which result columns of an executed SQLite statement are declared as dates.
QVector<bool> sqliteDateColumns(const QSqlQuery& q, int count)
{
    QVector<bool> dates(count, false);
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return dates;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(handle.data());
    if (!stmt)
        return dates;
    for (int i = 0; i < count && i < sqlite3_column_count(stmt); ++i) {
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

// Values bound for SQLite: dates as ISO text, booleans as -1/0 like the other engines.
QVariant toSqlite(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime: return SqliteDateText(v.toDateTime());
    case QMetaType::QDate: return SqliteDateText(QDateTime(v.toDate(), QTime(0, 0)));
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

QString SqliteDateText(const QDateTime& dt)
{
    // A date without time of day is stored as the plain date, so that it equals the date
    // literal 'yyyy-mm-dd' and a range ending on that day includes it, as on the other engines.
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// ---------------------------------------------------------------- Connection

Connection::Connection() : mName(nextConnectionName()) {}

Connection::~Connection() { Close(); }

void Connection::fail(long number, const QString& description)
{
    mErrors.append({number, description});
    throw Error(number, description, mErrors);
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
    default:
        break;
    }
    return QString();
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password)
{
    Close();
    mErrors.clear();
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
    if (mKind == DbKind::Sqlite) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    }
}

void Connection::Close()
{
    mPrepared.clear();
    if (!QSqlDatabase::contains(mName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(mName, false);
        if (mInTrans)
            db.rollback();
        db.close();
    }
    mInTrans = false;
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
    return *mPrepared.insert(sql, q);
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList& params)
{
    mErrors.clear();
    if (!IsOpen())
        fail(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    QSqlQuery& q = prepared(sql);
    ++mRunCount;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, mKind == DbKind::Sqlite ? toSqlite(params.at(i)) : params.at(i));
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        fail(errorNumber(e, mKind), errorText(e));
    }
    return q;
}

int Connection::Execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = run(sql, params);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

Recordset Connection::Query(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = run(sql, params);
    const QSqlRecord rec = q.record();
    const QVector<bool> dateColumns =
        mKind == DbKind::Sqlite ? sqliteDateColumns(q, rec.count()) : QVector<bool>(rec.count(), false);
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
        fail(errorNumber(e, mKind), errorText(e));
    return Recordset(names, rows);
}

void Connection::BeginTrans()
{
    mErrors.clear();
    if (!Database().transaction())
        fail(errorNumber(Database().lastError(), mKind), errorText(Database().lastError()));
    mInTrans = true;
}

void Connection::CommitTrans()
{
    mErrors.clear();
    if (!Database().commit())
        fail(errorNumber(Database().lastError(), mKind), errorText(Database().lastError()));
    mInTrans = false;
}

void Connection::RollbackTrans()
{
    mErrors.clear();
    mInTrans = false;
    if (!Database().rollback())
        fail(errorNumber(Database().lastError(), mKind), errorText(Database().lastError()));
}

QStringList Connection::Tables()
{
    return Database().tables(QSql::Tables);
}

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

Recordset::Recordset(QStringList names, QVector<QVariantList> rows)
    : mNames(std::move(names)), mRows(std::move(rows)) {}

int Recordset::indexOf(const QString& name) const
{
    for (int i = 0; i < mNames.size(); ++i)
        if (mNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::Field(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Field(i);
}

QVariant Recordset::Field(int index) const
{
    if (index < 0 || index >= mNames.size())
        throw Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    if (mPos < 0 || mPos >= mRows.size())
        throw Error(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
    return mRows.at(mPos).at(index);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& conn) : mConn(conn) { mConn.BeginTrans(); }

Transaction::~Transaction()
{
    if (!mDone) {
        try {
            mConn.RollbackTrans();
        } catch (const Error&) {
            // Nothing more can be done while unwinding.
        }
    }
}

void Transaction::Commit()
{
    mConn.CommitTrans();
    mDone = true;
}

}  // namespace platform
