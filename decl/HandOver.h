#pragma once
// A declaration a send run has handed over holds still until the run has judged it. From the
// moment the run records the hand-over under the send lock (the row of SEND_PENDING naming the
// document, recorded in one statement with the check that the declaration is still in the Outbox,
// before the document is written) until its status is judged (the row goes with status W, or when
// the document was not sent), no window changes it: the editor's Edit and Save, the queueing and
// "don't send" of the send window and the status browser, the workbook import and the delete
// refuse it and name the workstation that sends it.
//
// A run that stopped before it judged (killed, power gone) leaves its rows; the send lock's own
// rules tell such a run (SEND_LOCK: this workstation's program no longer runs, or older than
// [PAPERLESS] SENDLOCKMINUTES). Its declarations stay held, and the user is told to press
// Send/Receive: the next send run takes the lock over and settles them against the VAN's day log
// (sent: status W; not sent: free again). A hold never outlives that run.
//
// Every status change a window asks for is conditional on the status the window showed, in one
// statement with the hold: when the row changed meanwhile or is held, nothing changes and the
// caller tells the user what happened (ChangeText).
#include "decl/ShortStatus.h"
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace shortdecl::HandOver {

// The name a workstation writes into the send lock.
QString Workstation();
// True when a process of this workstation runs under the id.
bool ProcessRuns(qint64 pid);
// The minutes after which another workstation's lock counts as stale ([PAPERLESS] SENDLOCKMINUTES
// of mirkav.ini, default 120).
int StaleMinutes();

// Whether the lock of a run (workstation, process id, start) is stale at `now`: its program is
// gone (a run of this workstation whose process no longer runs) or it is older than StaleMinutes().
struct LockAge {
    bool gone = false;
    bool old = false;
    bool stale() const { return gone || old; }
};
LockAge AgeOf(const QString& station, qint64 pid, const QDateTime& started, const QDateTime& now);

// The send run that holds a declaration.
struct Sender {
    QString workstation;  // "" when the run's lock is no longer there
    QDateTime started;
    bool stopped = false;  // the run stopped before it judged (its lock is stale or gone)
};

// The condition that no send run holds the declaration whose Ref. No. is bound in place of "?".
QString NotHeldSql();

// The run that holds a declaration, if any.
std::optional<Sender> HeldBy(platform::Connection& own, const QString& transno);
// What the user is told when a held declaration may not be changed.
QString HeldText(const QString& transno, const Sender& sender);

// A status change a window asks for, conditional on the status it showed.
struct Change {
    enum class Outcome {
        Changed,  // done
        Held,     // a send run holds it: `sender`
        Moved,    // its status is no longer the one shown: `statusNow`
        Gone,     // there is no such declaration any more
    };
    Outcome outcome = Outcome::Changed;
    std::optional<Sender> sender;
    QString statusNow;
    bool changed() const { return outcome == Outcome::Changed; }
};
// Sets the status `to` where the declaration's status is still `shown` (the stored letter the
// window showed; Null, "" and "N" are one) and no send run holds it, in one statement. Throws
// platform::Error when a statement fails.
Change SetStatus(platform::Connection& own, const QString& transno, const QString& shown, Status to);
// What the user is told when a change was refused ("" when it was done).
QString ChangeText(const QString& transno, const Change& change);

}  // namespace shortdecl::HandOver
