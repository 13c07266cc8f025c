#pragma once
// What keeps a send run whole when it stops half-way (killed, power gone) and when two
// workstations press Send/Receive at once:
// - a pending mark per document handed to the VAN client (table SEND_PENDING), committed before
//   the client runs and removed together with status W and the send-log rows (or when the
//   document is found not sent). The next run settles the marks a stopped run left against the
//   VAN's day log instead of writing new documents for those declarations;
// - the send lock (table SEND_LOCK): one row while a workstation's run works on the database, its
//   time of life (BEAT) refreshed by a heartbeat thread while the run lives (decl/HandOver.h);
// - the removal of partial documents ("*.xml.part") a stopped run left in the VAN's out folder.
#include "platform/Db.h"
#include "paperless/DocumentFile.h"
#include "paperless/UnitOfWork.h"
#include "platform/Heartbeat.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace SendHandOver {

// A document handed to the VAN client, not yet judged.
struct Pending {
    QString refNo;
    QString fileName;    // without folder
    QDateTime sendDate;  // the send date and time of the run that handed it over
    QString sendTime;
    QString logDay;  // yyyyMMdd: the day log the client writes about it
    // "W": it waits in the out folder (outPath) for a VAN program the site runs by itself; "X": a
    // window withdraws it; "" while the run that handed it over judges it.
    QString state;
    QString outPath;
};

// Every mark, in Ref. No. order.
QVector<Pending> ReadPending(platform::Connection& own);
// Records a mark (replacing an earlier one of the Ref. No.): marks set up outside a run.
void AddPending(platform::Connection& own, const Pending& mark);
// Records the mark of a Ref. No. that has none (a key failure otherwise).
void InsertPending(platform::Connection& own, const Pending& mark);
// Removes the mark of a Ref. No. in a unit of the run.
void RemovePending(UnitOfWork& unit, const QString& refNo);

// The writes of a run below go through a unit of its hold (UnitOfWork), which proved the lock in its
// transaction: each throws platform::Error when the unit is not held.

// Records the mark of a declaration whose document the run is about to write, only while the
// declaration is still in the Outbox (status O) and has no mark; in the same statement the run's
// lock is checked again. In the same unit the declaration's figures are kept as those of the
// document (decl/SentDocuments.h). From then on no window changes it (decl/HandOver.h). True when
// it was recorded.
bool Take(UnitOfWork& unit, const Pending& mark);
// A document that did not go after all (not written, not sent): its mark and kept figures go.
void Untake(UnitOfWork& unit, const Pending& mark);
// The document of a mark is left waiting in the out folder for the site's VAN program; `name`: the
// document's name relative to the out folder (each workstation finds it by its own out folder,
// shortdecl::HandOver::DocumentPath).
void LeaveWaiting(UnitOfWork& unit, const QString& refNo, const QString& name);
// A document the VAN program took and no day log names (judged Unknown), or one a run found taken
// as it took it back from the out folder: marked "T" while its log may still come, "U" once
// `logsRead` (every day log the program may have used was read after it had ended, or after an
// earlier run had found the document taken: shortdecl::HandOver), when the user may release it. A
// "U" mark stays "U". The judgement stays with the mark: a later run settles such a document only by
// its send in a log, customs' answer or the user's release, never by a failure its logs tell while
// it is not in the out folder (WrittenDoc::taken).
void Unheard(UnitOfWork& unit, const QString& refNo, bool logsRead);
// A waiting document the run hands to the VAN program itself: the mark becomes the run's hold
// again, unless a window withdraws it at this moment. True when it did.
bool HoldAgain(UnitOfWork& unit, const QString& refNo);

// Whether the run (runId) still holds the send lock. Called inside a write transaction it keeps the
// lock's row the run's until the transaction ends (it writes the row: on the server kinds its row
// lock, on the embedded kind the database's write lock), so that every statement of the
// transaction holds only while the run holds the lock: a take-over waits for its end. What a unit
// of work begins with.
bool Holds(platform::Connection& own, const QString& runId);

// What a mark left by an earlier run means, from what the VAN shows of it.
enum class Outcome {
    Sent,           // the day log holds its successful send (or, without log checking, the client took it)
    HandOverAgain,  // the document still waits in the out folder: the same document goes again
    Unknown,        // taken by the VAN program and not (yet) logged: it stays handed over until its log tells
    NotSent,        // the log holds its failure, not its send: gone from the out folder, or left there by
                    // the site's own program
    NeverLeft,      // never put in place: its partial document still lies beside its name (NeverLeft)
};
// sentInLog: the day logs hold "SendFile <name> Success"; failedInLog: they hold a step of it
// ending in "Failed"; inOutFolder: the document is still in the VAN's out folder; checkLog: the
// run judges by the log (CHECKLOG Y); programRuns: the run starts the VAN program itself, which
// takes a document still in the out folder again; neverLeft: the partial document still lies beside
// its name (NeverLeft), which outweighs everything else.
Outcome Judge(bool sentInLog, bool failedInLog, bool inOutFolder, bool checkLog, bool programRuns,
              bool neverLeft = false);

// The document names ("ebxml..." up to the next blank) that day log lines hold.
QSet<QString> LoggedNames(const QStringList& lines);
// The first moment from now on (in steps of a second) whose document name for the Ref. No. is
// not among the used names: a document never takes the name of one the VAN has already logged,
// whose log lines would otherwise be read as its own.
QDateTime UnusedStamp(const QDateTime& now, const QString& refNo, const QSet<QString>& used,
                      const std::function<QString(const QString&, const QDateTime&)>& nameOf);

// The files of a folder named "ebxml_SHORTDCL_*<suffix>" (the name's case aside), by name.
QStringList DocumentFiles(const QString& folder, QLatin1String suffix);
// Removes the partial documents ("ebxml_SHORTDCL_*.xml.part") of earlier runs from a folder, but
// puts in place those whose final names are `marked` (written under a stored mark) and that are
// whole XML documents (one cut short by a power cut before it reached the disk is not); the
// names of the files it could not remove or put in place, and in `unplaced` (when given) why each
// marked one could not be put in place, in Thai, by its final name. A marked one whose final name
// is among the names the day logs hold already (`logged`, LoggedNames) is not put in place: what
// the VAN program logged under that name was another file's, and would be read as this document's
// (its mark settles it as never left).
QStringList RemovePartialDocuments(const QString& folder, const QSet<QString>& marked = {},
                                   QHash<QString, QString>* unplaced = nullptr, const QSet<QString>& logged = {});
// The same for one partial document of the folder (its name "<final name>.part"), so that a caller
// may settle them in bounded batches: false when it could not be removed or put in place.
bool SettlePartialDocument(const QString& folder, const QString& name, const QSet<QString>& marked,
                           QHash<QString, QString>* unplaced = nullptr, const QSet<QString>& logged = {});
// Whether the document of a mark never left: its partial document ("<path>.part") is still there,
// whatever lies under its final name `path`. Putting it in place moves the partial document to the
// final name in one rename, so such a document was never put in place and the VAN program cannot
// have taken it, whatever a log says of its name.
bool NeverLeft(const QString& path);

// The out folder as one look found it, for judging many documents: whether a document is there, and
// whether it never left (as NeverLeft). A folder is read once (one reading of its names in place of
// looks at each document's); where it cannot be read so, each name is looked at on its own.
class FolderLook {
public:
    bool isFile(const QString& path);
    bool neverLeft(const QString& path);

private:
    // The names of the folder of `path`, its file name in `name`; nothing where it was not read.
    const std::optional<DocumentFile::FolderNames>& namesOf(const QString& path, QString& name);
    QHash<QString, std::optional<DocumentFile::FolderNames>> mFolders;
};

// The send lock of a database.
class Lock {
public:
    enum class State {
        Taken,     // this run holds the lock
        Busy,      // another run holds it (the user was told)
        Declined,  // a stale lock was shown and the user did not take it over
    };
    // Takes the lock; a lock of a run that is gone (this workstation's program no longer runs) or
    // that gave no sign of life for its holder's own stale time ([PAPERLESS] HOLDERSTALESECONDS of
    // the holder's mirkav.ini, default 60, kept in the lock) is stale and is taken over when the
    // user agrees; only the row judged stale is removed (its run and last sign of life compared).
    // A database the holder is still writing in is told as such. While the lock is held a
    // heartbeat refreshes its time. Throws platform::Error when the table cannot be read.
    State take(platform::Connection& own);
    // Releases the lock this run holds (nothing otherwise).
    void release();
    ~Lock();
    // The run's own name in the lock ("" before it holds it).
    QString runId() const { return mHold ? mHold->runId() : QString(); }
    // The run's hold, for everything that writes for the run (only once the lock is taken); it
    // outlives the lock for what the run opened for the user meanwhile.
    RunHold& hold() const { return *mHold; }
    std::shared_ptr<RunHold> sharedHold() const { return mHold; }
    // True once the lock was found taken over by another run (this one gave no sign of life long
    // enough for another workstation to take it): by its heartbeat, or by a unit of work.
    bool lost() const { return mHold && mHold->lost(); }
    // The workstation that holds the send lock now, "" when none does (for telling the user).
    static QString HolderNow(platform::Connection& own);

    // The name this workstation writes into the lock.
    static QString Workstation();

private:
    platform::Connection* mConn = nullptr;
    std::shared_ptr<RunHold> mHold;
    std::unique_ptr<platform::Heartbeat> mBeat;
    // While the lock is held, the own connection writes only in units (and moments given to the user).
    std::unique_ptr<platform::WriteGuard> mGuard;
};

}  // namespace SendHandOver
