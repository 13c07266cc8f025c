#pragma once
// The send-and-receive run of the Outbox window: checks of the current VAN's settings, the
// short declaration documents (and control documents with the 3PL feature) of the Outbox rows
// that carry the VAN's profile, the VAN's send/receive program, the judging of each document
// against the VAN's day log, status W with the send date and time and the send-log rows, and the
// responses.
#include "paperless/ShortDocument.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace SendHandOver {
class RunHold;
}

namespace SendRun {

// One document written in a run.
struct WrittenDoc {
    QString refNo;
    QString fileName;     // without folder
    QString path;         // full path
    QString archivePath;  // the archive copy, "" when none was made
    bool sent = false;
    QVariant decNo, cmCode;  // of the header row the document was written from
    bool failed = false;     // a step of it is logged as failed
};

// Judges the trimmed lines of a VAN day log: a line concerns a document when, from its first
// "ebxml", it holds the document's file name (case-sensitive); the step is read from character 12
// ("Sign file", "Compressed", "SendFile") and the result from the line's end. "SendFile" ending in
// "Success" marks the document sent; a step ending in "Failed" marks it failed and adds its failure
// text (one line per failing log line, CR LF between them). Returns the failure text.
QString JudgeLog(const QStringList& lines, QVector<WrittenDoc>& docs);

// For each written document (by its file name in lower case), the number of log lines that hold
// "SendFile" and the file name, both without regard to case: the send-log rows it gets.
QHash<QString, int> SendFileLineCounts(const QStringList& lines, const QVector<WrittenDoc>& docs);

// The VAN's day log of a date in its log folder: the folder without surrounding blanks, then
// "yyyymmdd.log". An empty log folder means no log: the empty path.
QString DayLogPath(const QString& logFolder, const QDate& day);

// What the end of a run says of the documents the VAN program took whose day log has not told
// their result yet (their Ref. Nos.): they wait for it, handed over, and are not sent again; the
// next run reads the day logs from the day before each hand-over to the day after its own again.
// Of those, `unheard` were looked for in every day log the program may have used: the user may
// release them.
QString TakenText(const QStringList& refNos, const QStringList& unheard = {});

// What the user is told when a run stopped because it lost its lock: `holder` the workstation that
// took it over ("" when not known), `handed` the Ref. Nos. whose documents the run handed over.
QString LostText(const QString& holder, const QStringList& handed);

// Adds a line to a run's failure text (CR LF between its lines).
void AddFailure(QString& failures, const QString& text);

// The Ref. Nos. whose first four characters are not the profile (exact), in list order.
QStringList ForeignRefNos(const QStringList& outbox, const QString& profile);

// The VAN settings row the run works with.
struct VanRow {
    QVariant profile;
    QString inPath, outPath, logPath, sendRcv;
    QVariant ediUserId;
};

// The send date and time of a run: on "MS SQL" the server's clock (date and time of day); on the
// other kinds the workstation's date without a time of day. The time is "hh:mm:ss".
struct SendStamp {
    QDateTime date;
    QString time;
};
SendStamp ReadSendStamp();

// What the run hands over at its steps; SendReceive::Run fills them (each may be empty).
struct Steps {
    std::function<void(bool running)> setRunning;  // the run holds the lock and works
    // The customs responses are read; every write of the reading goes through the run's hold.
    std::function<void(SendHandOver::RunHold& hold)> receiveResponses;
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

// One complete run over the Outbox rows (Ref. Nos. in list order). archiveFolder: where the
// documents' archive copies go (empty: no archive copies). Messages go through the prompter.
//
// The list is the one the window showed; another workstation may have sent part of it since.
// Once the run holds the send lock it reads again which of the list are still in the Outbox
// (status O) and sends only those; the others are left alone and counted in the result.
RunResult Run(const QStringList& outbox, const QString& archiveFolder, const Steps& steps);

// The wall time the runs of this process have spent on the VAN's program, from its start to its
// end (nanoseconds, all runs together): a measurement of a run tells it apart from the run's own work.
qint64 ProgramWaitNs();

// Tests: called at the run's stages ("batch": a batch of documents begun, inside its unit;
// "written": inside the batch's unit, once a document of it is written; "placed": after a unit that
// put documents in place).
void SetStageHook(std::function<void(const QString&)> hook);
// Tests: the most documents a batch holds and a unit puts in place (0: as many as a batch's time allows).
void SetMostPerBatch(int documents);

}  // namespace SendRun
