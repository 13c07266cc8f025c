#pragma once
// The send-and-receive run of the Outbox window: checks of the current VAN's settings, the
// short declaration documents (and control documents with the 3PL feature) of the Outbox rows
// that carry the VAN's profile, the VAN's send/receive program, the judging of each document
// against the VAN's day log, status W with the send date and time and the send-log rows, and the
// responses.
//
// The run's parts: its checks of the VAN row and send stamp (SendChecks.h), the day logs
// (SendLogs.h), what it tells the user (SendTexts.h); the run itself is SendRunner.h's Runner.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace SendHandOver {
class RunHold;
}

namespace SendRun {

// What a reading of the customs responses did.
struct ResponsesRead {
    QStringList answered;    // Ref. Nos. whose answers it recorded
    QStringList unrecorded;  // what it could not do for a failure, each with why (in Thai)
    QStringList pdfFailed;   // the amended declarations' PDF files it could not write, each with why
    // Of `answered`, those whose answers changed nothing (delivered again, or held among documents
    // without a change): what the user queued goes in this run all the same.
    QStringList unmoved;
};

// Which reading of the responses a run makes. A run reads them before it puts its documents in
// place: a declaration answered then is not sent in it. Where its VAN program runs, it reads them
// again after the program, for what the program fetched.
enum class Reading {
    Only,           // no VAN program runs
    BeforeProgram,  // the first of two
    AfterProgram,   // the second
};

// What the run hands over at its steps; SendReceive::Run fills them (each may be empty).
struct Steps {
    std::function<void(bool running)> setRunning;  // the run holds the lock and works
    // The customs responses are read; every write of the reading goes through the run's hold.
    std::function<ResponsesRead(SendHandOver::RunHold& hold, Reading reading)> receiveResponses;
    std::function<void(const std::optional<QVariant>&)> setVanEdiUserId;  // the open VAN row's id
    // Counts as the run goes: `done` of `total` documents written (total 0: waiting on the VAN
    // program).
    std::function<void(int done, int total)> progress;
};

// What became of a run's list.
struct RunResult {
    bool ran = false;       // the run held the send lock and worked
    int sentMeanwhile = 0;  // Ref. Nos. of the list another run had sent before this one held the lock
    bool lost = false;      // another workstation took the run's lock over: it stopped (the user was told)
};

// A declaration queued when Send/Receive was pressed that its list leaves out: it holds an answer of
// customs whose document cannot be told (OutboxRows::Row::held), and goes once the user has said
// which document it is of. The run's end tells it, with `why` (the held answer, in Thai).
struct HeldBack {
    QString refNo;
    QString why;
};

// One complete run over the Outbox rows (Ref. Nos. in list order). archiveFolder: where the
// documents' archive copies go (empty: no archive copies). Messages go through the prompter.
//
// The list is the one the window showed; another workstation may have sent part of it since.
// Once the run holds the send lock it reads again which of the list are still in the Outbox
// (status O) and sends only those; the others are left alone and counted in the result.
// `heldBack`: the queued declarations the list leaves out for their held answers; its end tells
// them, and says it is done only without any.
RunResult Run(const QStringList& outbox, const QString& archiveFolder, const Steps& steps,
              const QVector<HeldBack>& heldBack = {});

// The wall time the runs of this process have spent on the VAN's program, from its start to its
// end (nanoseconds, all runs together): a measurement of a run tells it apart from the run's own work.
qint64 ProgramWaitNs();

// Tests: called at the run's stages ("batch": a batch of documents begun, inside its unit;
// "written": inside the batch's unit, once a document of it is written; "placed": after a unit that
// put documents in place; "withdrawing": a document that did not go is about to be taken back, before
// the first unit of its withdrawal; "taken copy": inside the unit that removes the file of a
// document judged taken found in the out folder again, before the removal; "taken copy removed":
// after that unit).
void SetStageHook(std::function<void(const QString&)> hook);

}  // namespace SendRun
