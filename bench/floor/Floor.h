#pragma once
// The floor of a benchmark: what SQLite itself and the file system need for the work an
// operation did. A Recording watches the embedded connections (sqlite3_trace_v2 on each
// connection's sqlite3 handle) while the operation runs once, and notes every statement it ran
// with its bound values, and the files it wrote into or removed from the watched folders.
// Replay runs the same statements through SQLite's C API, each distinct text prepared once, every
// result row and column read, committed where the operation committed a transaction that changed
// the database (a durable commit for each of those; none where the operation's transaction wrote
// nothing but rows as they were, which a rollback would have ended as well; a road that stores
// documents in batches: setBatches); then writes the same file
// bytes into a scratch folder, flushing as many of them to the disk one by one as the operation
// flushed in the watched folders, renames as many into place
// as it renamed there, removes as many files of the same sizes (made and flushed to the disk
// before the timing, as the operation's files were on the disk) the way the response run removes
// its files (from up to eight threads, sixteen files a thread), and flushes the file system as
// many times as the operation did (not at all when it did not).
//
// A connection the operation opened while it ran (a heartbeat's, in a thread of its own) is
// watched too: the floor opens one to the same database and replays its statements there, with
// their own commits.
//
// Each road is timed twice over: its first run (the first on its databases: statements prepared,
// fonts and caches loaded; the first of the process for the first size) beside a replay that
// prepares every statement, and its warm runs (the median) beside replays that keep their
// statements prepared from one replay to the next, as the project's warm runs keep theirs.
//
// Statements that only open or end a transaction (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT,
// RELEASE) are not replayed: the replay brings its own. Nor are the statements of a transaction
// the operation took back whole: nothing of them is left for SQLite to do (a road whose guarantee
// needs such units replays the least each needs instead: setTakenBackAs). A replayed statement that fails (a key
// the replay inserts again) is counted, printed and makes the benchmark fail: a floor that skipped
// work is no floor.
//
// Report() prints one line of the common form: road, size, project, floor, ratio.
#include "platform/Db.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <chrono>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class QTemporaryDir;

namespace benchfloor {

// One statement run: its text (with "?" placeholders) and the values bound to them.
struct Statement {
    int database = 0;  // index of the watched connection
    QByteArray sql;
    QVariantList values;       // Null, qint64, double, QString (text) or QByteArray (blob)
    bool commitAfter = false;  // the operation's transaction committed after it
    // The floor takes its transaction back after it (a unit of setTakenBackAs).
    bool takenBackAfter = false;
};

// A file the operation wrote (its final bytes) or removed (its size).
struct FileWork {
    QList<QByteArray> written;
    int removed = 0;
    QList<qint64> removedSizes;
    int renamed = 0;      // renames into a watched folder
    int fileSyncs = 0;    // files of the watched folders flushed to the disk (fsync, fdatasync)
    int folderSyncs = 0;  // flushes of a whole file system (syncfs)
    qint64 bytes() const;
};

class Recording {
public:
    // The connections to watch (SQLite kind); order gives Statement::database.
    explicit Recording(QList<platform::Connection*> connections);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Watches (and replays on) these connections instead: the same databases opened again, as
    // a copy of them taken before the operation ran.
    void setConnections(QList<platform::Connection*> connections);

    // Files written into or removed from a folder (and its subfolders) count in the floor.
    void watchFolder(const QString& folder);

    // The floor of a road that stores its documents in batches bounded by time (the send run):
    // what a document whole under a stored mark needs, whatever the road did. The replay's batch
    // ends at the first document that begins once the batch has lasted `longest` (by the
    // benchmark's clock, Stopwatch), its files written and flushed to the disk (one flush of the
    // file system) before its commit; the road's own commits among the documents are not copied,
    // nor its count of flushes. A document's statements begin with the one whose text begins with
    // `documentStart`; the last batch ends where the road committed after the last document.
    // Without it (the other benchmarks) the floor commits where the road committed and flushes as
    // many files as the road flushed.
    void setBatches(std::chrono::milliseconds longest, const QByteArray& documentStart);

    // The floor of a road whose guarantee works out what its work would leave by doing it and
    // taking it back (the question of the user's word: what each choice does, applied, read and
    // rolled back): each transaction it took back whole is replayed as the statements `unit` gives
    // for it (its index among them, from 0), the least such a unit needs (the word written, each
    // table it reads read once), and taken back where the road took it back. Without it (the other
    // benchmarks) a transaction taken back whole is not the floor's. Set before capture().
    using TakenBackUnit = std::function<QList<Statement>(int index)>;
    void setTakenBackAs(TakenBackUnit unit) { mTakenBackUnit = std::move(unit); }
    // The transactions taken back whole while the last capture ran.
    int takenBack() const { return mTakenBack; }
    // The statements the operation ran while the last capture ran (but those that only open or end
    // a transaction), the floor's or not.
    int ran() const { return mRan; }

    // Captures what `operation` does (it runs once, untimed).
    void capture(const std::function<void()>& operation);

    const QList<Statement>& statements() const { return mStatements; }
    // Transactions that wrote and committed while the operation ran (each a durable commit of
    // the journal), on all watched connections together; idleCommits() of them changed nothing
    // (each row they wrote as it was), and the floor does not commit there.
    int commits() const { return mCommits; }
    int idleCommits() const { return mIdleCommits; }
    int distinctTexts() const;
    const FileWork& files() const { return mFiles; }
    // Replayed statements that failed on the last replay.
    int replayFailures() const { return mFailures; }

    // Runs the floor once, every statement prepared; returns its milliseconds (statements and
    // files together).
    double replayMs();
    // The same with the statements prepared by an earlier call of this replay kept: the floor of
    // a warm run. The kept statements go with endWarm() (before the connections close).
    double warmReplayMs();
    void endWarm();

    // Internal: called by the trace, commit and open hooks and the file calls.
    void onStatement(int database, void* stmt, sqlite3* db);
    void onCommit(int database, sqlite3* db);
    void onRollback(int database, sqlite3* db);
    void onRowWritten(int database, bool changed);
    void onOpen(sqlite3* db);
    bool watches(const char* path) const;
    void onFileCall(int kind);

private:
    QList<platform::Connection*> mConnections;
    QList<sqlite3*> mHandles;
    QStringList mFolders;
    QList<Statement> mStatements;
    FileWork mFiles;
    QString mScratch;
    std::unique_ptr<QTemporaryDir> mScratchDir;
    int mFailures = 0;
    int mRound = 0;
    QVector<QHash<QByteArray, sqlite3_stmt*>> mWarm;
    double replay(QVector<QHash<QByteArray, sqlite3_stmt*>>& prepared, bool keep);
    int mCommits = 0;
    int mIdleCommits = 0;
    QHash<int, qint64> mChangesAt;  // database index: its connection's changes counted at a transaction's start
    QSet<int> mRecount;             // database index: its count to be taken at its next statement
    QHash<int, qint64> mUnchanged;  // database index: rows since then written as they were
    QHash<int, qint64> mChanged;    // database index: rows since then written changed
    TakenBackUnit mTakenBackUnit;   // setTakenBackAs
    int mTakenBack = 0;
    int mRan = 0;
    std::chrono::milliseconds mBatchLongest{0};  // setBatches; 0: no batches
    QByteArray mDocumentStart;
    QByteArrayList mFolderBytes;          // the watched folders, as the system names them
    QHash<int, QByteArray> mOpenedFiles;  // database index of a connection opened while capturing: its file
    QHash<int, qsizetype> mLastOf;        // database index: its last statement recorded
    QHash<int, qsizetype> mBegunAt;       // database index: the statements recorded when its transaction began
};

// The values of a statement's placeholders read back from SQLite's expanded text of it
// (`expanded` is `sql` with each parameter replaced by its literal). False when they cannot be.
bool ValuesFromExpanded(const QByteArray& sql, const QByteArray& expanded, QVariantList* values);

// True with WEXIL_BENCH_CLOCK=cpu: every benchmark then times by the processor time of the process.
bool CpuClock();

// The one clock of the benchmarks, for the project's runs and the floor alike: the wall clock, or
// with WEXIL_BENCH_CLOCK=cpu the processor time the whole process spent (all its threads; time
// waiting on the disk or on another program not counted), for a machine that other work shares.
class Stopwatch {
public:
    Stopwatch();
    double ms() const;  // since the start (or the last restart)
    void restart();

private:
    static qint64 now();
    qint64 mStart;
};

// Flushes the file system of a folder: what a set-up removed or wrote there is on the disk before a
// timing starts (as before each replay of the floor), not left for the timed work to wait on.
void SettleFiles(const QString& folder);

// The median of some timings (of an even number, the mean of the two in the middle).
double Median(QVector<double> ms);
// Median of `runs` timings of `action` (milliseconds); `before` runs untimed before each.
double MedianMs(int runs, const std::function<void()>& before, const std::function<void()>& action);
// Median of `runs` warm replays after one untimed replay that prepares the statements (the
// `before` of the project's runs puts the databases back first).
double MedianReplayMs(Recording& recording, int runs, const std::function<void()>& before);

// A road's figures: its first run and its floor, the median of its warm runs and theirs, and
// the goal it keeps on a quiet machine (0: none), for both.
struct Figures {
    double firstMs = 0;
    double firstFloorMs = 0;
    double warmMs = 0;
    double warmFloorMs = 0;
    double goalMs = 0;
};

// Prints "road  size  warm ms  floor ms  ratio  first ms  floor ms  ratio" (a header first, once
// per program); with a goal, whether each of the two met it.
void Report(const char* road, const QString& size, const Figures& f);

// The common road: `before` puts the databases back before every run of either kind; the first
// run of `action` is timed (untraced), then one run is captured, then `runs` warm runs and the
// floors. Returns the figures (printed with Report by the caller).
Figures Measure(Recording& recording, int runs, const std::function<void()>& before,
                const std::function<void()>& action);

// A road that did not do its work (or a floor whose replay failed): printed on standard error,
// and the benchmark ends with ExitCode() 1, so that a smoke run of it fails.
void Problem(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 0 when every road did its work and every replay ran every statement; 1 otherwise.
int ExitCode();

}  // namespace benchfloor
