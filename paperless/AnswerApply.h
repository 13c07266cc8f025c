#pragma once
// What the assignment of customs' answers to a declaration's documents changes (SentDocuments::
// Settle), applied the same way whether the response reader read an answer or the user placed a
// held one from the Outbox: the own database's part (each document's standing answer, the status of
// the latest answer told with the receive date and time of its stamp), then the export database's
// part (the figures of the document of customs' latest acceptance written back, an activity row for
// each answer told). The reader commits both parts with its journal of response files; the user's
// word records the export part as due (ResponseDue::Kind::Export) in the own database's unit that
// records the word, and the due is settled at once or by the next reading.
#include "decl/ExportWriteBack.h"
#include "decl/SentDocuments.h"
#include "decl/WordTakeBack.h"
#include "paperless/ResponseDue.h"
#include "paperless/UnitOfWork.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace AnswerApply {

// The own database's part, inside the caller's transaction. True when the declaration took the
// status of an answer told now. An acceptance ends the declaration accepted whatever status it
// stood in: one the user queued again after its document went leaves the Outbox, and what was
// queued since is not sent (`queuedAgain` then true). A rejection of a declaration queued again
// (to send corrected figures) leaves it in the Outbox and tells no answer (`rejectionQueued` then
// true): the settlement's changes say so after the call, and its answers are marked told without an
// activity row, so that no later reading tells them once later documents went. A rejection told now
// as the answer of the last document that went when it was read, where the user handed a later
// document over since that awaits its own answer, is settled the same way: the declaration waits for
// that answer. Customs' acceptance is final: once the answers show which document customs accepted, a
// rejection of another document (made or read later) leaves the declaration accepted with the
// figures of the latest document accepted, and a declaration waiting or rejected whose answers show
// customs' acceptance stands accepted, whatever the user sent since.
bool Own(platform::Connection& own, const QString& transno, SentDocuments::Settlement& settlement,
         bool* queuedAgain = nullptr, bool* rejectionQueued = nullptr);

// Own for the user's word and its take-back: the answers told now recorded as told by the words given
// since the last answer was read (WordTakeBack::RecordTold), which a take-back may untell. An answer
// the rule tells as the last document's when it was read, where the user handed a later document
// over since that awaits its own answer, is settled told without an activity row: a rejection leaves
// the status as the send left it, as the word given before the send left it; customs' acceptance,
// final, leaves the declaration accepted.
bool OwnWord(platform::Connection& own, const QString& transno, SentDocuments::Settlement& settlement);
// OwnWord worked out and written nowhere: `settlement` as OwnWord leaves it, and the status letter
// the declaration stands in after it. `status`: its status letter before (nullopt: it has no row);
// `handedOver`: whether its document of the file name given is still handed over (in the out folder,
// SEND_PENDING), asked only of a declaration queued again.
QString OwnWordWeighed(SentDocuments::Settlement& settlement, const std::optional<QString>& status,
                       const std::function<bool(const QString& fileName)>& handedOver);

// The status letter a declaration takes when the send run hands a document of it over: customs'
// acceptance is final, so a declaration whose answers show that customs accepted one of its
// documents (and no later rejection of that document), or, while an answer held leaves the status
// open, whose acceptance was told, stays accepted whatever the user sent since; any other waits for
// the answer.
QString HandedOverLetter(platform::Connection& own, const QString& transno);

// Whether a document of the declaration handed over still awaits its answer (none stands on it): an
// answer read now may be its, whatever status the declaration stands in (one accepted before it went
// stays accepted).
bool DocumentAwaits(platform::Connection& own, const QString& transno);

// The group of the assignment an answer is of (-1: none).
int GroupOf(const SentDocuments::Settlement& settlement, int answer);
// The rejections told now that the standing acceptance outranks (after Own): of another document,
// made after it; they change neither status nor figures.
QVector<int> Outranked(const SentDocuments::Settlement& settlement);

// A declaration whose documents' figures were never kept (sent before they were, or filed by hand):
// each answer read moves its status as customs' order of responses has it (one document). The own
// database's part, inside the caller's transaction: the status of the answer (an acceptance also
// of a declaration queued again since, which leaves the Outbox: `queuedAgain`; a rejection leaves
// a queued declaration in the Outbox), and the answer's evidence (response row `item`, 0: none)
// marked told when it moved the status.
struct UnkeptOutcome {
    bool moved = false;
    bool queuedAgain = false;
};
UnkeptOutcome OwnUnkept(platform::Connection& own, const QString& transno, bool accepted, int item, const QDate& date,
                        const QString& time);
// Its export database's part, inside the caller's export transaction: the figures stored now written
// back when `writeBack` (an acceptance of the figures the declaration holds), and the answer's
// activity row where activity rows are kept.
struct UnkeptAnswer {
    QString msgType;
    QString message;
    QString decNo;  // the declaration's number, as its row holds it
};
void ExportUnkept(platform::Connection& own, platform::Connection& exp, const QString& transno,
                  const UnkeptAnswer& answer, bool writeBack, bool writeBackFlag,
                  std::optional<int> accounted = std::nullopt);

// The response row of an answer kept as evidence: its own, or for an answer kept without one (carried
// over from the documents' answers by the structure upgrade) the latest row of its message type with
// the date and time of its stamp. 0: none.
int ResponseItem(platform::Connection& own, const QString& transno, const SentDocuments::Evidence& answer);

// The declaration number of customs' latest acceptance a settlement tells now, as its response row
// holds it (the amended declaration's PDF is of it); with none told, that of the standing acceptance
// whose figures it writes back now; nullopt when there is neither. The response row
// `knownItem` (just written) holds `knownDecNo`: not read again.
std::optional<QString> AcceptanceDecNo(platform::Connection& own, const QString& transno,
                                       const SentDocuments::Settlement& settlement, int knownItem = 0,
                                       const QString& knownDecNo = QString());

// The figures the declaration holds now that differ from those of its kept document `seq`, one
// text each (in Thai, for the user): a line's figure with the one the document carried, a line
// added or removed since, a total of the header.
QStringList DifferingFigures(platform::Connection& own, const QString& transno, int seq);

// The export database's part, inside the caller's export transaction: the figures of the document
// `writeBack` written back (0: none; nothing either for a document that went unkept) and an activity
// row for each answer `tell` (their numbers, SENT_ANSWER.ANSWERNO) where activity rows are kept. What the
// write-back read, when it wrote.
//
// With `accounted` (the answers told before, ToldAnswers, read before the own part of this answer;
// given where the export database keeps no marks of the files recorded) the activity rows are the
// export part's own proof: when the declaration's rows after as many as those told answers account
// for carry the statuses of `tell` in order, a reading stopped between the export database's commit
// and the own database's wrote them, and they are not written again (the write-back writes the same
// values again). The same for ExportUnkept's one row.
std::optional<ExportWriteBack::WrittenBack> Export(platform::Connection& own, platform::Connection& exp,
                                                   const QString& transno, int writeBack, const QVector<int>& tell,
                                                   bool writeBackFlag, std::optional<int> accounted = std::nullopt);
// How many of the declaration's answers are told (SENT_ANSWER.TOLD).
int ToldAnswers(platform::Connection& own, const QString& transno);

// The numbers (SENT_ANSWER.ANSWERNO) of the answers a settlement tells now with an activity row (a
// rejection the standing acceptance outranks tells none).
QVector<int> Told(const SentDocuments::Settlement& settlement);
// True when an acceptance is among them.
bool AcceptanceTold(const SentDocuments::Settlement& settlement);
// True when what an accepted declaration owes its customer (the amended declaration's PDF and the
// XML copy of the figures written back) may be owed after a settlement (after Own), the files that
// lack then made (FilesLacking): an acceptance is told now, or figures are written back whose document
// customs' acceptance may stand on (placed, or held among documents every place of which writes the
// same figures back), whichever road wrote them; never for a document whose figures were not kept.
bool AcceptanceOwed(const SentDocuments::Settlement& settlement);
// Whether the figures of the document `seq`, written back, have their PDF and copy: customs'
// acceptance may stand on it (its group's, placed or held among documents) and no later rejection of
// it stands, and its figures were kept.
bool FiguresOweFiles(const SentDocuments::Settlement& settlement, int seq);

// The amended declaration's PDF and the customer's XML copy: which of the two.
struct FilesDue {
    bool pdf = false;
    bool copy = false;
};

// The files an acceptance owes follow what the answers and the words give, whatever road led there (a
// reading, a word, a take-back, a schema-error rejection): one amended declaration's PDF and one
// customer's XML copy of the figures written back, where customs' acceptance of their document is
// known, made once; none of figures no known acceptance stands on. A road that owes an acceptance's
// files (AcceptanceOwed) asks which of the two its figures lack; the files of figures no known
// acceptance stands on are dropped by the roads of customs' answers.
//
// Which of the PDF and the copy of the figures of the document `written` (the one written back after
// the road) lack among `present` (the files recorded for the declaration as they stand after it);
// none for a document whose figures were never kept. Read only.
FilesDue FilesLacking(const SentDocuments::Settlement& settlement, int written,
                      const QVector<WordTakeBack::AcceptanceFile>& present);
// Whether customs' acceptance of the document `seq` is known in a settlement (a group of it stands
// as an acceptance).
bool AcceptedOn(const SentDocuments::Settlement& settlement, int seq);
// Marks for removal, inside the caller's own-database transaction, the files recorded for figures no
// known acceptance stands on (but those of the figures that stand written back, `written`: while
// every acceptance of them is held, figures and files stay) (removed outside every unit: ResponseCopies'
// RemoveTakenBack); a file that replaced one under the same name whose figures an acceptance stands on is marked to be
// put back instead (WordTakeBack::MarkForRestore). Nothing from a settlement read from the answers at rest (their words
// and contradictions are none). `files`: those recorded (WordTakeBack::Files). The paths marked, removed and put back.
struct FilesDropped {
    QStringList removed;
    QStringList restored;
};
FilesDropped DropFilesOfNoAcceptance(platform::Connection& own, const QString& transno,
                                     const SentDocuments::Settlement& settlement,
                                     const QVector<WordTakeBack::AcceptanceFile>& files, int written);

// Records what a settlement applied outside a reading leaves due, inside the caller's own-database
// transaction: its export part and, when an acceptance is owed (AcceptanceOwed), the customer's XML
// copy and the amended declaration's PDF those figures lack (FilesLacking; written once the export part is: at
// once by the caller, or by the next reading); the files of figures no known acceptance stands on
// dropped (DropFilesOfNoAcceptance), but by the user's word (`byWord`: they are left for its
// take-back, and the next answer read drops them). The export part's due, when there is one. When
// the figures that stand as accepted are another document's now than those the files made before
// carry, and files are due, `filesNotice` (when given) takes the notice that tells it
// (FilesFollowNotice); `filesOwed` (when given) whether the figures' files are owed anew (made as the
// customer is set to take them).
std::optional<ResponseDue::Due> AddDues(platform::Connection& own, const QString& transno,
                                        const SentDocuments::Settlement& settlement, QString* filesNotice = nullptr,
                                        bool* filesOwed = nullptr, bool byWord = false);
// Whether AddDues, of the settlement OwnWord applied (OwnWordWeighed), owes the figures' files anew
// (its `filesOwed`), worked out and written nowhere; `recorded` gives the files recorded for the
// declaration (WordTakeBack::Files), asked only where an acceptance is owed.
bool FilesOwedAnew(const SentDocuments::Settlement& settlement,
                   const std::function<QVector<WordTakeBack::AcceptanceFile>()>& recorded);

// The customer's XML copy and the amended declaration's PDF of the declaration number `decNo` (read
// only where a PDF is due) recorded as due, inside the caller's own-database transaction, as the
// customer is set to take them (and as wanted); which were.
FilesDue AddFileDues(platform::Connection& own, const QString& transno, const std::function<QString()>& decNo,
                     bool pdfWanted = true, bool copyWanted = true);
// The declaration number of the latest acceptance standing on the document `seq` in a settlement, as
// its response row holds it; nullopt when none stands on it.
std::optional<QString> StandingDecNo(platform::Connection& own, const QString& transno,
                                     const SentDocuments::Settlement& settlement, int seq);
// The same, or where every acceptance that may stand on it is held among documents, that of the
// latest of them (the figures written back are the document's whichever it is).
std::optional<QString> FiguresDecNo(platform::Connection& own, const QString& transno,
                                    const SentDocuments::Settlement& settlement, int seq);
// Records as due, inside the caller's own-database transaction, the export part that writes back again
// the figures of the document `seq` (the one SentDocuments::WrittenDoc names by then), or where `seq`
// is 0 the export declaration's declared figures in place of those of the document `from`
// (ExportWriteBack::RestoreDeclared), and nothing where `seq` is `from`; with an activity row for each
// answer `tell` (their numbers). Settled as any export part (SettleExport).
std::optional<ResponseDue::Due> AddFiguresBack(platform::Connection& own, const QString& transno, int seq, int from,
                                               const QVector<int>& tell = {});

// The user's word taken back: what the declaration becomes without it, inside the caller's
// transaction, once the word was taken off its answers (WordTakeBack::Clear; `withWord`: the
// settlement read before). As if the word had never been given: the answers the words told (recorded
// with them, OwnWord) that the answers and the words that remain do not account for are untold again,
// never one a reading told (a word of an earlier program, which records none: the answers told that
// the answers and the words tell with it and not without it);
// the figures it wrote back go back to those written back before it, or to the figures of customs'
// latest acceptance where the rule still knows it, and the status it moved goes back to the status
// before it, unless the user moved it since (queued again, sent: that stays done); then what the
// answers and the words that remain give is applied as after any answer (OwnWord). The export part (the
// figures that go back, or the declared figures; activity rows of answers told now) is recorded as
// due, the files made for figures that no longer stand are marked for removal, and those of the
// figures that stand again are due where `onDisk` (the files recorded found on the disk, looked at
// before the unit) lacks them. Activity rows the export system was sent stay.
struct TakenBack {
    std::optional<ResponseDue::Due> due;
    int writtenBefore = 0;   // the document whose figures were written back before it (0: none)
    int written = 0;         // ... and after it
    QStringList removed;     // the files marked for removal
    QStringList restored;    // the files to be put back as they were before the word
    bool filesAnew = false;  // the files of the figures that stand again are due
};
TakenBack TakeBack(platform::Connection& own, const QString& transno, const SentDocuments::Settlement& withWord,
                   const WordTakeBack::Word& word, const QVector<WordTakeBack::AcceptanceFile>& onDisk);

// The notice of an acceptance found to be of `now` while the figures written back before were those
// of `before`: the amended declaration's PDF (`pdf`) and the customer's XML copy (`copy`) made before
// carry figures customs did not accept, and new ones are made.
QString FilesFollowNotice(const QString& refNo, const SentDocuments::Document& before,
                          const SentDocuments::Document& now, bool pdf, bool copy);

// Settles a due export part: written in the export database with its mark (unless the mark tells it
// written already), then the due removed in a unit of the own database (the run's when `hold`), then
// the mark. Throws platform::Error when a statement fails (a busy database): the due stays.
void SettleExport(const ResponseDue::Due& due, SendHandOver::RunHold* hold);

}  // namespace AnswerApply
