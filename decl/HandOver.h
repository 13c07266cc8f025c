#pragma once
// A declaration a send run has handed over holds still until the run has judged it. From the
// moment the run records the hand-over under the send lock (the row of SEND_PENDING naming the
// document, recorded in one statement with the check that the declaration is still in the Outbox,
// before the document is written) until its status is judged (the row goes with status W, or when
// the document was not sent), no window changes it: the editor's Edit and Save, the queueing and
// "don't send" of the send window and the status browser, the workbook import and the delete
// refuse it and name the workstation that sends it.
//
// A run that stopped before it judged (killed, power gone) leaves its rows. The send lock tells such
// a run: while it works the run writes a new sign of life into the lock (BEAT, a value that changes
// at every beat) from a thread of its own, also while it waits for the VAN program. A lock whose
// sign of life this workstation has seen unchanged for longer than its holder's own [PAPERLESS]
// HOLDERSTALESECONDS of mirkav.ini (default 60, kept in the lock), measured on this workstation's
// steady clock, or of this workstation whose program (the process that started at the time the
// lock names) no longer runs, belongs to a run that stopped. No time the holder wrote is compared
// with this workstation's clock: a holder whose clock is behind or ahead, or a laptop that slept,
// is judged by its beats alone. Its declarations stay held, and the user is told what
// happened and to press Send/Receive: the next send run takes the lock over and settles them
// against the VAN's day log (sent: status W; not sent: free again). A hold never outlives that run.
//
// A document the VAN program took whose result no day log tells yet stays handed over: a send run
// marks it "T" (found taken, and the log may still come: the site's own program writes it when it
// likes) and "U" once every day log the program may have used was read without a word about it
// (after the configured program ended, or by a run after the one that found it taken). So is one
// a run found taken as it took it back from the out folder (the site's own program took it again
// after its log told a failure): the judgement stays with its mark, and no later run frees it for
// a failure its logs tell. A "U" document may never be told by any log (a log deleted or rotated,
// a VAN clock days off): the user may release it (ReleaseTaken), after being told that customs may
// already have it.
//
// Without a VAN program the run leaves each document waiting in the out folder for the program the
// site runs by itself (the mark's STATE "W"): the declaration stays the user's. A change withdraws
// the waiting document first (Withdraw), only while it is still there; once the outside program
// has taken it, the change is refused and the user is told so, until a send run reads its result.
//
// Every status change a window asks for is conditional on the status the window showed, in one
// statement with the hold: when the row changed meanwhile or is held, nothing changes and the
// caller tells the user what happened (ChangeText).
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"
#include "decl/WordTakeBack.h"
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace shortdecl::HandOver {

// The name a workstation writes into the send lock.
QString Workstation();
// A workstation as a text names it: "เครื่องนี้" for this one (never as if it were another),
// "เครื่อง <name>" for another.
QString StationNamed(const QString& workstation);
// The seconds without a sign of life after which a run's lock counts as stopped ([PAPERLESS]
// HOLDERSTALESECONDS of mirkav.ini, default 60).
int StaleSeconds();
// How often a run gives its sign of life: a quarter of StaleSeconds().
std::chrono::milliseconds BeatInterval();
// The time a lock's start is shown in: the database server's clock where the kind has one, the
// program's clock otherwise. Nothing is judged by it.
QDateTime LockClock(platform::Connection& own);

// How long this workstation has seen the sign of life `sign` of the run `run` in the lock
// `lockName` stay as it is, in milliseconds of its steady clock: 0 at the first look at that run or
// at a new sign; and when that look was, by this workstation's clock (for telling the user). One
// record per lock for the whole program (every window and run of it counts).
struct SignSeen {
    qint64 unchangedMs = 0;
    QDateTime since;
    bool changed = false;  // this workstation saw the run's sign change: its program gave a sign of life
};
SignSeen SeenUnchanged(const QString& lockName, const QString& run, const QString& sign);

// Whether the lock of a run is stale: its program is gone (a run of this workstation whose process,
// the one started at `processStart`, no longer runs) or this workstation has seen its sign of life
// unchanged (`unchangedMs`) for `staleSeconds`, the holder's own setting (this
// workstation's StaleSeconds() when the lock names none): every workstation judges a lock by the
// time its holder promised to give a sign of life. A lock seen for the first time is not silent:
// its holder counts as alive until it has been seen silent that long.
struct LockAge {
    bool gone = false;
    bool silent = false;
    int staleSeconds = 0;  // the time judged by
    int staleIn = 0;       // the seconds after which it counts as silent unless its sign changes (0 once it does)
    bool stale() const { return gone || silent; }
};
LockAge AgeOf(const QString& station, qint64 pid, const QString& processStart, qint64 unchangedMs, int staleSeconds);

// The send lock's row as stored.
struct LockRow {
    QString workstation;
    qint64 pid = 0;
    QDateTime started;
    QDateTime lastSign;  // since when this workstation has seen its sign of life unchanged (its own clock)
    QVariant beat;       // BEAT as stored (Null when the run wrote none)
    QString runId;
    int staleSeconds = 0;  // the holder's own, 0 when the lock names none
    QString processStart;
    LockAge age;  // at the time the row was read
    // Its program is seen alive: its sign changed while this workstation looked, the last time
    // less than two of its beats ago. A run that stays held by a live program is never offered
    // for take-over; it ends on its own workstation.
    bool living = false;
};
// The lock's row, if there is one.
std::optional<LockRow> ReadLock(platform::Connection& own);

// The send run that holds a declaration.
struct Sender {
    QString workstation;  // "" when the run's lock is no longer there
    QDateTime started;
    QDateTime lastSign;    // as LockRow::lastSign
    bool stopped = false;  // the run stopped before it judged (its lock is stale or gone)
    bool gone = false;     // ... and its program is known to have ended
    // The document waited in the out folder for the site's VAN program, which has taken it: its
    // result is read by the next send run (the file's name).
    QString takenFile;
    // ... and every day log the program may have used was read without a word about it: the user
    // may release it (ReleaseTaken).
    bool releasable = false;
};

// Where the document of a mark is on this workstation. A mark names its document relative to the
// VAN's out folder (outPath the file name), which each workstation reaches by its own out folder
// (`outFolder`, the OUT_PATH of the VAN in use as read here): another drive letter or share name
// finds the same file. A mark of an earlier version stored the writing workstation's full path: it
// stands where its file (or the file a withdrawal put aside) is, and is looked for in this
// workstation's out folder by its name otherwise.
QString DocumentPath(const QString& outPath, const QString& fileName, const QString& outFolder);
// The out folder of the VAN in use (OUT_PATH of its vorna row; the first row when the VAN has no
// row number), without surrounding blanks; "" when there is no row.
QString OutFolder(platform::Connection& own);

// The documents left waiting for a VAN program (marks "W") as they stand in the out folder now
// (`outFolder`, as DocumentPath), by Ref. No. in Ref. No. order: still there (or put aside by a
// withdrawal), or taken by the program, whose result its day log has not told yet.
struct WaitingDocuments {
    QStringList waiting;
    QStringList taken;
    QStringList unheard;  // of the taken, those every day log was read about without a word ("U")
};
WaitingDocuments Waiting(platform::Connection& own, const QString& outFolder);

// Whether the document of a mark (its OUTPATH and file name) has not left the out folder: it, the
// partial file it is written into, or the file a withdrawal put aside still lies there (the VAN
// program never took it).
bool LiesInOutFolder(platform::Connection& own, const QString& outPath, const QString& fileName);

// The condition that no send run holds the declaration whose Ref. No. is bound in place of "?".
QString NotHeldSql();

// The run that holds a declaration, if any (a document waiting in the out folder is no hold:
// Withdraw takes it back).
std::optional<Sender> HeldBy(platform::Connection& own, const QString& transno);
// What the user is told when a held declaration may not be changed.
QString HeldText(const QString& transno, const Sender& sender);

// Takes back the document of a declaration that waits in the out folder for the site's VAN
// program, so that a change of the declaration never reaches customs with the old figures: only
// while the file is still there. The mark says "being withdrawn" ("X") in a commit of its own before
// the file is renamed aside ("<name>.withdrawn", out of the VAN program's reach); then the mark goes
// and the document is marked withdrawn in one transaction, and the file put aside is removed. A stop
// or a failure at any point leaves the mark "X" with the file in place or aside (never judged taken,
// never removed: the next withdrawal or send run finishes it) or the withdrawal whole.
struct Withdrawal {
    enum class Outcome {
        Nothing,    // no document of the declaration waits
        Withdrawn,  // taken back: the declaration is free
        Taken,      // the VAN program has taken it already (fileName)
        Failed,     // the file could not be taken back (why)
        Refused,    // the database refused a statement (why, as it tells it; busy: another writer
                    // held it past the wait): `left` says where that left the document
    };
    // Where a refused withdrawal left the document.
    enum class Left {
        AsItWas,        // nothing changed: it waits in the out folder as before (or none was read)
        MarkedInPlace,  // marked as being withdrawn, the file still in the out folder
        MarkedAside,    // marked as being withdrawn, the file put aside out of the VAN program's reach
        MarkedGone,     // marked as being withdrawn, the file neither in place nor aside
    };
    Outcome outcome = Outcome::Nothing;
    QString fileName;
    QString path;  // Refused: the document's file in the out folder, once read ("" before)
    QString why;
    Left left = Left::AsItWas;
    bool reading = false;  // Refused: the statement refused read the database (it wrote otherwise)
    bool busy = false;     // Refused: another workstation's write held the database past the wait
    bool newer = false;    // Refused: another workstation updated the database to a newer structure
    QString station;       // busy: the writer as the user is told (core::WritingStation)
    // Withdrawn inside the caller's transaction: the file put aside, which the caller removes once
    // that transaction is committed ("" when there is none to remove).
    QString setAside;
};
// What the document withdrawn is to its declaration's answers: one that lay where a VAN program may
// have read it keeps its figures, marked withdrawn (SentDocuments::Withdrawn); one the program took
// back in the run that put it there, when no VAN program ran, never reached customs and is not
// kept (SentDocuments::Forget), as a document never put in place.
enum class Kept { MayHaveBeenRead, NeverLeft };
// Outside a transaction the whole withdrawal is done here, and a statement the database refuses (or
// that another workstation's write held past the wait) ends it as Refused, told by WithdrawalText
// with where the file lies (the mark keeps it whole: the next withdrawal or send run finishes it).
// Inside one the caller commits BeginWithdrawal first and removes the file put aside after its own
// commit; a statement that fails there throws platform::Error.
Withdrawal Withdraw(platform::Connection& own, const QString& transno, Kept kept = Kept::MayHaveBeenRead);
// Marks the waiting document of a declaration as being withdrawn ("X"), to be committed before
// Withdraw moves the file; true when it is so marked now.
bool BeginWithdrawal(platform::Connection& own, const QString& transno);
// Where a withdrawal puts a waiting document's file (`path`, as DocumentPath gives it) aside.
QString SetAsidePath(const QString& path);
// For tests: called once a withdrawal has put its file aside, before its mark goes.
void SetWithdrawalHook(std::function<void()> hook);
// What the user is told when a withdrawal did not free the declaration ("" when it did).
QString WithdrawalText(const QString& transno, const Withdrawal& withdrawal);

// The mark letters of a taken document (above).
QString TakenUnheardLetter();  // "T"
QString LogsReadLetter();      // "U"

// Releases a declaration whose document the VAN program took and no day log named although every
// day log it may have used was read (mark "U"): its mark goes, so that it is the user's again
// (still in the Outbox), and the release is recorded (LOG1: the workstation and the user). The
// document keeps its figures (released, SentDocuments::ReleasedLetter): customs may have it, and
// its answer is its own. Only while the mark is still the one the window showed (`fileName`, "U") and no send run
// holds the send lock, in one transaction. Throws platform::Error when a statement fails.
struct Release {
    enum class Outcome {
        Released,
        NotYet,   // not (or no longer) a document every log was read about: nothing changed
        Running,  // a send run holds the lock (`workstation`): nothing changed
        Stopped,  // the lock is of a run that stopped without releasing it (`workstation`): nothing
                  // changed; a Send/Receive that takes that run over frees it
    };
    Outcome outcome = Outcome::NotYet;
    QString workstation;
};
Release ReleaseTaken(platform::Connection& own, const QString& transno, const QString& fileName, const QString& user);
// The question asked before a release: customs may already have the document.
QString ReleaseQuestion(const QString& transno, const QString& fileName);
// What the user is told when a release did not happen ("" when it did).
QString ReleaseText(const QString& transno, const Release& release);

// The user's word on an answer held among documents of a declaration (SentDocuments::HeldAnswer,
// `shown` as the window showed it): it is the answer of the document `to`, and no more. The word is
// kept with the answer (SentDocuments::Place) and recorded
// (LOG1: the workstation and the user), inside the caller's transaction; applying what it changes is
// the caller's. Only while the held answer is the one shown. Throws platform::Error when a
// statement fails.
bool PlaceHeldAnswer(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown, int to,
                     const QString& user);
// The same from the declaration's settlement read inside the caller's transaction (`before`): the
// settlement the word leaves (SentDocuments::PlaceFrom), nullopt when nothing was placed.
std::optional<SentDocuments::Settlement> PlaceHeldAnswer(platform::Connection& own, const QString& transno,
                                                         const SentDocuments::Settlement& before,
                                                         const SentDocuments::Answer& shown, int to,
                                                         const QString& user);
// Takes back the user's last word on the declaration's answers as shown (WordTakeBack::Clear) and
// records it in the declaration's log (LOG1), inside the caller's transaction; applying what it
// changes is the caller's. False, with the refusal in `refusal`, when nothing was taken back.
bool TakeBackWord(platform::Connection& own, const QString& transno, const WordTakeBack::Word& shown,
                  const QString& user, QString* refusal);
// A customs time stamp as the program writes moments, to what it names: "dd/MM/yyyy hh:mm:ss", its
// date and time of day as written (its offset from UTC passed over); "dd/MM/yyyy hh:mm" where it
// names its minute alone, "dd/MM/yyyy" where it names its day alone; the stamp as it is when it
// names no date. Every text that shows the user a customs stamp writes it so.
QString StampShown(const QString& stamp);
// Where the held answer is asked again (SentDocuments::Answer::askedAgain): the word given before and
// why it is asked again, as a line of the question; empty otherwise.
QString AskedAgainText(const SentDocuments::Answer& shown);
// What the held answer is, one line: its kind and stamp, and the documents it may be of (or that it
// may be an earlier answer delivered again): what tells the user why its declaration waits for the
// word that says which.
QString HeldAnswerText(const QString& transno, const SentDocuments::Answer& shown);
// The question asked before: customs answered one of the documents shown; Yes takes it as the last
// one's, No as the first one's.
QString PlaceQuestion(const QString& transno, const SentDocuments::Answer& shown);
// The same where more than two documents await: asked of each document, oldest first; Yes takes it.
QString PlaceOneQuestion(const QString& transno, const SentDocuments::Answer& shown,
                         const SentDocuments::Document& doc);
// The last of those questions: no document comes after it, so No says only that the user does not
// know which one customs received.
QString PlaceLastQuestion(const QString& transno, const SentDocuments::Answer& shown,
                          const SentDocuments::Document& doc);
// What the user is told after No to every one of those questions: nothing was chosen, and what waits.
QString NothingPlacedText(const QString& transno, const SentDocuments::Answer& shown);
// What the user is told when the answer was not placed: the row is no longer as shown.
QString NotPlacedText(const QString& transno);

// A status change a window asks for, conditional on the status it showed.
struct Change {
    enum class Outcome {
        Changed,  // done
        Held,     // a send run holds it: `sender`
        Taken,    // its waiting document was taken by the VAN program, or could not be withdrawn
        Moved,    // its status is no longer the one shown: `statusNow`
        Gone,     // there is no such declaration any more
    };
    Outcome outcome = Outcome::Changed;
    std::optional<Sender> sender;
    Withdrawal withdrawal;
    QString statusNow;
    bool changed() const { return outcome == Outcome::Changed; }
};
// Sets the status `to` where the declaration's status is still `shown` (the stored letter the
// window showed; Null, "" and "N" are one) and no send run holds it, in one statement; a document
// waiting in the out folder is withdrawn first (a withdrawal the database refused is Taken, told by
// ChangeText). Throws platform::Error when a statement of the change itself fails.
Change SetStatus(platform::Connection& own, const QString& transno, const QString& shown, Status to);
// What the user is told when a change was refused ("" when it was done).
QString ChangeText(const QString& transno, const Change& change);

}  // namespace shortdecl::HandOver
