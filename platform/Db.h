#pragma once
// Database access over Qt SQL, in the shape the program's code expects of an ADO connection:
// a Connection opened from an ADO-style connection string, statements, recordsets with fields
// by name, Null, end of file and movement, the connection's error list, transactions.
//
// Connection strings keep their ADO forms; the provider selects the Qt driver:
//   Provider=SQLite;Data Source=<folder>/<name>.db          -> QSQLITE (the embedded kind)
//   Provider=SQLOLEDB;Data Source=..;Initial Catalog=..      -> QODBC, SQL Server ODBC driver
//   Provider=MSDASQL.1;...;DBQ=<folder>\<name>;...            -> QODBC, Access ODBC driver
//   Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>       -> QODBC, Access ODBC driver
//   Provider=<Oracle provider>;Data Source=..;User ID=..      -> QOCI, or QODBC when missing
//
// Every failure throws platform::Error (number, description); the failure is also appended
// to the connection's error list, which the next statement clears. A statement that meets a
// database another connection is writing in waits for it a bounded time (platform/BusyWait.h) and
// then fails as busy (Error::busy()).
//
// A connection keeps its prepared statements by SQL text (up to kPreparedLimit of them), so a
// statement run again with other bound values is not prepared again. The embedded kind runs its
// statements through SQLite's own interface on the handle Qt opened (Qt's SQL layer costs more
// than SQLite's step); its transactions, catalog look-ups and Database() stay Qt's. The server
// kinds run on their Qt drivers.
#include "platform/Dialect.h"
#include "platform/Error.h"
#include "platform/RowStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Splits "Key=Value;Key=Value;" into pairs (keys compared without case).
QString ConnectionStringValue(const QString& connectionString, const QString& key);
// The connection string with its password item blanked ("Password=***"), for messages.
QString MaskPassword(const QString& connectionString);
// The kind a connection string names by its provider.
DbKind KindOfConnectionString(const QString& connectionString);

// The ODBC drivers the server kinds open through ([DATABASE] ODBCDRIVER, ACCESSODBCDRIVER and
// ORACLEODBCDRIVER of the settings file).
struct OdbcDrivers {
    QString sqlServer;  // "ODBC Driver 17 for SQL Server" on Windows, "FreeTDS" elsewhere
    QString access;     // "Microsoft Access Driver (*.mdb)"
    QString oracle;     // "Oracle"
};
// The defaults of this operating system.
OdbcDrivers DefaultOdbcDrivers();
// The drivers Connection::Open uses (the defaults until set; an empty name keeps the default).
const OdbcDrivers& CurrentOdbcDrivers();
void SetOdbcDrivers(const OdbcDrivers& drivers);
// The ODBC connection text of an ADO connection string of a server kind (MS SQL, MS ACCESS,
// ORACLE through ODBC); "" for the other kinds.
QString OdbcConnectionText(const QString& connectionString, const OdbcDrivers& drivers);

// A field value: Null is an invalid (default-constructed) QVariant.
inline bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
// Null for a Null or empty text, the value otherwise (a column a blank box leaves Null).
inline QVariant NullIfEmpty(const QVariant& v) { return IsNull(v) || v.toString().isEmpty() ? QVariant() : v; }

class Recordset;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database a connection string names. Throws Error on failure.
    void Open(const QString& connectionString, const QString& userId = QString(), const QString& password = QString());
    void Close();
    bool IsOpen() const;
    QString ConnectionString() const { return mConnStr; }
    DbKind Kind() const { return mKind; }
    // The SQL pieces of this connection's own kind.
    Dialect dialect() const { return Dialect(mKind); }

    // Runs a statement; returns the number of rows it touched. Values in params bind to "?".
    int Execute(const QString& sql, const QVariantList& params = {});
    // Runs a query and returns its rows (a static, fully read recordset).
    Recordset Query(const QString& sql, const QVariantList& params = {});
    // The same rows, read into a recordset the caller keeps between readings of a statement: its
    // rows and texts are filled again in place (a text that nothing else shares keeps its memory),
    // so a statement read once per document makes them once. Positioned on the first row.
    void QueryInto(Recordset& rows, const QString& sql, const QVariantList& params = {});
    // Runs a query and keeps only the named columns of its rows (names without case; a name the
    // results lack stays Null), in the compact form of a RowStore: what a long list or report
    // reads of a statement that selects more. With no names it only counts the rows.
    RowStore QueryColumns(const QString& sql, const QVariantList& params, const QStringList& columns);

    // A transaction that writes takes the embedded engine's write lock at its start (waiting, as
    // long as the busy timeout allows, for another writer to finish): a deferred transaction that
    // reads first would be refused at once when it comes to write. Reads that belong together
    // (ReadSnapshot) begin deferred.
    enum class TransKind { Write, Read };
    void BeginTrans(TransKind kind = TransKind::Write);
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return mInTrans; }
    // Whether the open transaction is to be taken back as a whole because a part of it failed (a
    // Transaction that joined it ended without Commit, on a kind without savepoints): until its
    // rollback, every statement, every Transaction and its commit on the connection fail
    // (err::WorkTakenBack, in Thai).
    bool TakenBackWhole() const { return mTakenBack; }

    // Savepoints inside the open transaction (what a Transaction opened within another one
    // uses): Savepoint marks the point and returns its name; ReleaseSavepoint keeps what was
    // written since as part of the transaction (stored by its commit, not before);
    // RollbackToSavepoint takes it back and leaves the transaction open. Throws Error outside a
    // transaction (also when the database ended it by itself after a failure) and on the kinds
    // without savepoints (see HasSavepoints: there a Transaction within another one joins it).
    bool HasSavepoints() const;
    QString Savepoint();
    void ReleaseSavepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);

    // The errors of the last failed call (number and description); empty after a success.
    const QList<DbErrorEntry>& Errors() const { return mErrors; }

    // Names of the tables and of the columns of a table (catalog look-ups).
    QStringList Tables();
    QStringList Columns(const QString& table);
    bool HasColumn(const QString& table, const QString& column);

    QSqlDatabase Database() const;

    // Cuts the connection off from its database, from any thread: a statement of the embedded kind
    // running now is interrupted, and every later statement, transaction or opening fails. What a
    // thread that hangs in a statement leaves when the program ends (the thread's own connection).
    void Abandon();
    bool Abandoned() const { return mAbandoned.load(); }

    // How many prepared statements a connection keeps; beyond it the kept ones are dropped.
    static constexpr int kPreparedLimit = 200;
    // How many statements the connection holds prepared, how many times a statement was
    // prepared and how many were run (tests and benchmarks).
    int PreparedCount() const { return int(mPrepared.size() + mSqlitePrepared.size()); }
    long long PrepareCount() const { return mPrepareCount; }
    long long RunCount() const { return mRunCount; }  // statements run since it opened

private:
    friend class NoBusyWait;
    friend class Transaction;
    friend class WriteGuard;
    friend class WritesAllowed;
    // Throws when the statement writes, or opens or ends a transaction, from an event-loop turn
    // inside the connection's open transaction (err::WriteDuringAnotherWork, in Thai); and when a
    // WriteGuard is on, no WritesAllowed scope is open and the statement changes rows. What a
    // statement does is told by the database engine where it can (the embedded kind's prepared
    // statement `st`), by its words otherwise.
    void checkGuard(const QString& sql, sqlite3_stmt* st);
    // Whether this thread runs an event-loop turn that began after the open transaction
    // (platform::EventTurn): what the turn sends is not that transaction's.
    bool foreignTurn() const;
    // Throws err::WriteDuringAnotherWork when foreignTurn().
    void checkOwnTurn() const;
    // Marks the transaction open or ended, with the turn it began in.
    void setInTrans(bool open);
    // The open transaction is to be taken back as a whole (TakenBackWhole); its end takes it back.
    void takeBackWhole();
    // Throws err::WorkTakenBack when the open transaction was taken back as a whole.
    void checkWhole();
    // Throws the failure (a busy one: Error::Busy) and keeps it in the error list.
    [[noreturn]] void fail(long number, const QString& description, bool busy = false);
    // How long a statement waits for another writer (platform/BusyWait.h); none under NoBusyWait.
    std::chrono::milliseconds busyWaitLimit() const;
    // Whether a failure of the Qt driver is a lock not granted in time (Dialect::IsBusy).
    bool isBusy(const QSqlError& e) const;
    // A failed attempt at a statement: what fail() throws, and whether it met a busy database.
    struct Failure {
        long number = 0;
        QString text;
        bool busy = false;
    };
    Failure failureOf(const QSqlError& e) const;
    // Makes attempts (each returns its failure, none once the statement ran) while they meet a
    // busy database and the wait's limit has not passed; the last failure is thrown by fail().
    // (A template, defined in Db.cpp where it is used: no function object is made per statement.)
    template <typename Attempt> void untilNotBusy(const Attempt& attempt);
    // Runs a statement that opens or ends a transaction or savepoint (kept prepared apart from the
    // others, not counted).
    void runControl(const QString& sql);
    // Prepares, binds and executes a statement; throws on failure.
    QSqlQuery& run(const QString& sql, const QVariantList& params);
    // The kept prepared statement of a text, prepared now when there is none.
    QSqlQuery& prepared(const QString& sql);
    // The embedded kind: the kept statement of a text (prepared now when there is none), run
    // with its values bound; the statement is left reset by the callers.
    sqlite3_stmt* sqlitePrepared(const QString& sql);
    sqlite3_stmt* sqliteRun(const QString& sql, const QVariantList& params, int* firstStep);
    [[noreturn]] void sqliteFail(sqlite3_stmt* stmt, bool prepare);
    void dropSqlitePrepared();
    // The columns of a kept statement's results (names, which hold dates), read once: its
    // recordsets share them, and with them the field names resolved to their places.
    struct SqliteShape {
        int reprepared = -1;  // SQLite prepares a statement again after a change of the schema
        QVector<bool> dates;
        std::shared_ptr<void> columns;  // Recordset::Columns
    };
    const SqliteShape& sqliteShape(sqlite3_stmt* st);
    QHash<QString, QSqlQuery> mPrepared;
    sqlite3* mSqlite = nullptr;
    QHash<QString, sqlite3_stmt*> mSqlitePrepared;
    QHash<QString, sqlite3_stmt*> mSqliteControl;  // statements that open or end a transaction or savepoint
    QHash<sqlite3_stmt*, SqliteShape> mSqliteShapes;
    long long mPrepareCount = 0;
    long long mRunCount = 0;
    QString mName;  // Qt connection name
    QString mConnStr;
    DbKind mKind = DbKind::Unknown;
    bool mInTrans = false;
    bool mTakenBack = false;  // the open transaction is taken back as a whole (TakenBackWhole)
    int mTransTurn = 0;       // the event-loop turn (EventTurn::Depth) the open transaction began in
    int mSavepoints = 0;      // savepoints open in the transaction
    int mNoBusyWait = 0;      // NoBusyWait scopes open
    std::atomic<bool> mAbandoned{false};
    std::atomic<sqlite3*> mInterruptible{nullptr};  // the embedded handle while it is open, for Abandon
    int mWriteGuards = 0;                           // WriteGuard scopes open
    int mWritesAllowed = 0;                         // WritesAllowed scopes open
    QList<DbErrorEntry> mErrors;
};

// While it lives, the connection's statements do not wait for another writer: one that meets a busy
// database fails at once as busy (a look that only adds to a message, such as who is writing).
class NoBusyWait {
public:
    explicit NoBusyWait(Connection& conn);
    ~NoBusyWait();
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    Connection& mConn;
};

// While it lives, the connection refuses every statement that changes rows (as the database engine
// tells it of the statement; a change of the schema is not refused) that is not inside a
// WritesAllowed scope: it fails with err::UnguardedWrite before it reaches the
// database. A piece of work whose writes must all go through one scope (a send run's, which proves
// its lock in each) turns it on for as long as it works.
class WriteGuard {
public:
    explicit WriteGuard(Connection& conn);
    ~WriteGuard();
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
    // Whether a guard is on for the connection and no WritesAllowed scope is open.
    static bool Refusing(const Connection& conn);

private:
    Connection& mConn;
};

// While it lives, a WriteGuard of the connection lets writes through: the scope that guards them
// itself, or a moment the guarded work hands control to the user (who may save meanwhile).
class WritesAllowed {
public:
    explicit WritesAllowed(Connection& conn);
    ~WritesAllowed();
    WritesAllowed(const WritesAllowed&) = delete;
    WritesAllowed& operator=(const WritesAllowed&) = delete;

private:
    Connection& mConn;
};

// Whether this thread runs an event-loop turn (platform::EventTurn) while a transaction of one of its
// connections, begun outside that turn, is open: a piece of work waits in the middle of its writes,
// holding the database. What the turn would ask the user (a question that keeps the database held
// while it is on screen) waits for the work's end.
bool InsideAnotherWork();

// Whether a statement writes, as its words tell (the server kinds; the embedded kind asks its
// engine): a word that writes anywhere outside comments and quoted parts (insert, update but in
// `for update`, delete, merge, truncate, `select ... into`, a procedure run by exec or call, a change
// of the schema or of rights), more than one statement, a block or anything else that does not begin
// as a read (select, with, set) or as the opening or end of a transaction or savepoint.
bool WritesByWords(QStringView sql);

// Tests: `seen` is called at each turn of this thread's event loop (its dispatcher waking up or
// about to wait) while a transaction of one of the thread's connections is open, when the turn is
// not TurnEvents' own (platform/BusyWait.h) or the transaction was begun inside it: a turn that
// runs what another window sends as part of the open transaction. An empty function removes it.
void SetUnmarkedTurnHook(std::function<void()> seen);

using ConnectionPtr = std::shared_ptr<Connection>;

// Rows of a query held in memory, with a current row.
class Recordset {
public:
    Recordset() = default;

    bool IsEOF() const { return mPos >= mRows.size() || mRows.isEmpty(); }
    bool IsBOF() const { return mPos < 0 || mRows.isEmpty(); }
    bool IsEmpty() const { return mRows.isEmpty(); }
    int RecordCount() const { return int(mRows.size()); }
    int AbsolutePosition() const { return mPos; }  // 0-based
    void MoveFirst() { mPos = 0; }
    void MoveLast() { mPos = int(mRows.size()) - 1; }
    void MoveNext()
    {
        if (mPos < mRows.size())
            ++mPos;
    }
    void MovePrevious()
    {
        if (mPos >= 0)
            --mPos;
    }
    void Move(int index) { mPos = index; }

    int FieldCount() const { return int(mColumns->names.size()); }
    QString FieldName(int i) const { return mColumns->names.value(i); }
    bool HasField(const QString& name) const { return indexOf(name) >= 0; }
    // The index of a field by name (without case), for reading many rows by index; throws Error
    // as Field does when the name is unknown.
    int FieldIndex(const QString& name) const;
    // Field of the current row by name (without case) or index. Throws Error when the name is
    // unknown or there is no current row. SQLite columns declared DATE or DATETIME come
    // back as QDateTime.
    QVariant Field(const QString& name) const;
    QVariant Field(int index) const;
    QVariant operator[](const QString& name) const { return Field(name); }

    // Builds a recordset from names and rows (the database layer and tests).
    Recordset(QStringList names, QVector<QVariantList> rows);

private:
    friend class Connection;
    int indexOf(const QString& name) const;
    // The column names of the statement, shared by the copies of its recordset; each name a
    // caller asks for is resolved to its index once (the text as asked, case kept).
    struct Columns {
        QStringList names;
        QHash<QString, int> resolved;
    };
    std::shared_ptr<Columns> mColumns = std::make_shared<Columns>();
    // A recordset of a kept statement's columns (the database layer).
    Recordset(std::shared_ptr<Columns> columns, QVector<QVariantList> rows)
        : mColumns(std::move(columns)), mRows(std::move(rows))
    {
    }
    QVector<QVariantList> mRows;
    int mPos = 0;
};

// Writes that belong together: commit explicitly; leaving the scope without Commit rolls back.
// Opened while the connection is in a transaction already, it is a savepoint of that one: its
// Commit keeps its writes in the enclosing transaction (stored when that commits, gone when that
// rolls back), and leaving without Commit takes back its own writes only. Several writes that
// each commit on their own thus become one durable commit when a caller encloses them.
// On a kind without savepoints (Connection::HasSavepoints) it joins the enclosing transaction
// instead: its Commit keeps its writes there as a savepoint's would, but leaving without Commit
// cannot take back its own writes alone, so it takes back the enclosing transaction as a whole
// (Connection::TakenBackWhole): nothing of the whole is stored, never a part without the rest. A
// piece of work whose parts may fail alone makes each part a transaction of its own on such a kind.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& mConn;
    QString mSavepoint;    // the savepoint it is within an enclosing transaction; "" when it is its own
    bool mJoined = false;  // it joined the enclosing transaction (a kind without savepoints)
    bool mDone = false;
};

// Reads that belong together, on the embedded kind: the queries inside see one state of the
// database, and its read lock is taken once for them all instead of once per query. Nothing is
// written inside. Within a transaction already, or on the other kinds, it adds nothing.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& conn);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Connection* mConn = nullptr;  // the connection whose reading it ends; none when it added nothing
};

// A text SQLite keeps in a DATE or DATETIME column as Query gives it back: a date when it reads as
// one, the text otherwise.
QVariant SqliteStoredDate(const QVariant& text);

// Texts stored in SQLite for dates: "yyyy-MM-dd hh:mm:ss", or "yyyy-MM-dd" at midnight.
QString SqliteDateText(const QDateTime& dt);

// The year, month and day of a text whose first ten characters are "yyyy-MM-dd" in ASCII digits,
// read without a format parser; false for any other text. The date itself may not exist.
bool IsoDateFields(QStringView text, int* year, int* month, int* day);

}  // namespace platform
