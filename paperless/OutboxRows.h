#pragma once
// The rows of the Outbox window's two lists: short declarations queued for sending (status O) and
// those not queued yet (status Null or N), each in Ref. No. order. The first list also shows the
// declarations that hold an answer which of their documents customs answered cannot be told,
// whatever status they stand in (waiting, or accepted or rejected by an earlier answer or word): the
// user may say which one customs received.
#include "platform/Db.h"
#include "decl/HandOver.h"
#include "decl/ShortStatus.h"
#include "decl/WordTakeBack.h"
#include "paperless/SendRun.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace OutboxRows {

struct Row {
    QString transno;
    QString decno;
    QString cmcode;
    double totnumpack = 0;
    // Its status letter as stored (upper case, without blanks; empty for none).
    QString status;
    // Its document was taken by the VAN program, whose day log has not told the result yet: it
    // waits for its log and is not sent again.
    bool taken = false;
    // ... and every day log the program may have used was read without a word about it: the user
    // may release it (shortdecl::HandOver::ReleaseTaken; its document: takenFile).
    bool releasable = false;
    QString takenFile;
    // ... but a send run holds the send lock (also one that stopped without releasing it): the
    // release would be refused, and is not offered; why, and what frees it (HandOver::ReleaseText).
    QString releaseRefused;
    // A send run holds it (it handed its document over and has not judged it yet): the run that
    // sends it, perhaps another workstation's. Nothing to move until that run has judged it.
    std::optional<shortdecl::HandOver::Sender> sending;
    // An answer held among documents of the declaration (SentDocuments::HeldAnswer): not to send; the
    // user may say which document customs received (PlaceHeldAnswer).
    std::optional<SentDocuments::Answer> held;
    // The user's words on the declaration's answers given since its last answer was read, latest
    // first: the user may take back each alone (TakeBackWord), also while another answer is held. A
    // declaration listed for them alone (not queued) is not sent.
    QVector<WordTakeBack::Word> words;
};

// Status O, in Ref. No. order (those whose document the VAN program took marked as such, and those
// a send run holds with the run that sends them), with the declarations that hold an answer whose
// document cannot be told, whatever their status.
QVector<Row> Queued(platform::Connection& own);
// Status Null or N, in Ref. No. order.
QVector<Row> NotQueued(platform::Connection& own);

// What is left of a send list once its run holds the send lock: the Ref. Nos. still queued
// (status O), in list order, and the number of the others that a run has sent meanwhile (status
// W, E, A or U: sent, answered or accepted). The rest (moved out of the Outbox, cancelled, gone)
// are neither.
struct StillQueuedRows {
    QStringList refNos;
    int sentMeanwhile = 0;
};
StillQueuedRows StillQueued(platform::Connection& own, const QStringList& list);

// The list a Send/Receive hands to its run, in Ref. No. order: every row queued when it was pressed,
// and the rows the window showed that are no longer queued (the run counts those another
// workstation sent meanwhile and leaves the rest). A row holding an answer is not queued.
QStringList SendList(const QVector<Row>& shown, const QVector<Row>& queued);
// The rows of the Outbox list (Queued) a send list leaves out for their held answers: queued (status
// O) and holding an answer whose document cannot be told, each with that answer as the run's end
// tells it (SendRun::HeldBack).
QVector<SendRun::HeldBack> HeldBack(const QVector<Row>& queued);

// Moves a declaration between the lists: to NotSent from the Outbox, to Outbox from NotSent, only
// while it is still in the list the window showed and no send run holds it (one statement). The
// outcome says what happened otherwise (HandOver::ChangeText). Throws platform::Error.
shortdecl::HandOver::Change SetStatus(platform::Connection& own, const QString& transno, shortdecl::Status status);

// Puts a row into a list, which stays in ascending Ref. No. order.
void InsertSorted(QVector<Row>& rows, const Row& row);

// What the Outbox list shows of a row whose document the VAN program took (Row::taken), in place of
// its button, and the row's tooltip.
QString TakenCaption();
QString TakenTip();
// The same for a row the user may release (Row::releasable): the caption of its release button.
QString ReleaseCaption();
QString ReleaseTip();
// ... and of a releasable row whose release would be refused now (Row::releaseRefused, its tooltip).
QString NotReleasableCaption();

// What the Outbox list shows of a row a send run holds (Row::sending), in place of its button, and
// the row's tooltip: the workstation that sends it, or that the run stopped before it judged.
QString SendingCaption(const shortdecl::HandOver::Sender& sender);
QString SendingTip(const QString& transno, const shortdecl::HandOver::Sender& sender);

// What the Outbox list shows of a row holding an answer (Row::held), whatever status it stands in:
// the caption of its button and the row's tooltip (what the status `status` says meanwhile).
QString HeldCaption();
QString HeldTip(const QString& status);
// The user's word on such a row: the answer is of the document `to` of those it may belong to. The word is recorded
// (shortdecl::HandOver::PlaceHeldAnswer) and what it changes is applied as for an answer read (AnswerApply): the status
// in the unit that records the word, with the export database's part (the figures written back, the activity rows) and
// the customer's files recorded as due; the export part is then written at once, or by the next Send/Receive when the
// export database is busy (`exportLeft`). Nothing placed when the row is no longer as shown. Throws
// platform::Error.
struct Placed {
    bool placed = false;
    bool exportLeft = false;
    // Told with the word's result when the figures written back moved to another document's and
    // the amended declaration's PDF or the customer's copy is made anew (AnswerApply::FilesFollowNotice).
    QString filesNotice;
};
Placed PlaceHeldAnswer(platform::Connection& own, const Row& row, int to, const QString& user);
// What the user's word that the answer is of the document `to` does, in Thai, one line each: the
// status it leaves, the figures the export declaration holds after it, the amended declaration's
// PDF and the customer's copy made anew, what each other document holds or awaits, and that nothing
// is sent by it. Worked out from the declaration read once (its documents, answers, customs'
// messages and status) as PlaceHeldAnswer would apply the word, written nowhere: what is told is what
// follows.
QStringList WordFollows(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown, int to);
// The same told by applying the word as PlaceHeldAnswer applies it, reading the state it leaves and
// taking it back (outside any unit): what WordFollows works out, found by the word itself.
QStringList WordFollowsApplied(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown,
                               int to);
// One document a held answer may be of, as the choice among them shows it: when it went, its
// figures (SentDocuments::FiguresApart: those in which the documents differ first, one a text, then
// the totals they share), what choosing it does.
struct Choice {
    SentDocuments::Document doc;
    QStringList figures;
    QStringList follows;
};
QVector<Choice> Choices(platform::Connection& own, const Row& row);
// What the question says of the choice once made: it can be taken back until the next answer is read.
QString FinalText();
// The question of a held answer among two documents (Yes: the later, No: the earlier), with what
// each answer does.
QString PlaceQuestion(platform::Connection& own, const Row& row);

// One of the user's words on a row (Row::words) taken back: refused unless every answer it is on still
// carries it as shown and no answer of the declaration was read since. In one unit of the own
// database with the log of it: the word taken off its answers and what the declaration becomes
// without it applied (AnswerApply::TakeBack: the answers, the status, the figures written back; the
// export database's part recorded as due; the files made for figures that no longer stand marked for
// removal). Then, outside the unit, the export part is written (or left to the next Send/Receive:
// `exportLeft`); the files are written and removed as after a word (SendReceive::WriteDues, or the
// next Send/Receive). Throws platform::Error.
struct TakenBack {
    bool taken = false;
    QString refusal;  // why nothing was taken back
    bool exportLeft = false;
    QStringList filesDue;  // the files marked for removal or to be put back
};
TakenBack TakeBackWord(platform::Connection& own, const Row& row, const WordTakeBack::Word& word, const QString& user);
// What taking back the word on a row does, in Thai, one line each: the take-back applied as
// TakeBackWord applies it, the state it leaves read, and rolled back (outside any unit), so what is
// told is what follows. Empty when the word can no longer be taken back as shown.
QStringList TakeBackFollows(platform::Connection& own, const Row& row, const WordTakeBack::Word& word);
// What the user is told once the word was taken back.
QString TakenBackText(const QString& transno, const WordTakeBack::Word& word);

// What the user is told when the export database's part was left for the next Send/Receive.
QString ExportLeftText(const QString& transno);

// The message when a Ref. No.'s prefix is not the current VAN's profile.
QString ProfileRefusal(const QString& transno);

}  // namespace OutboxRows
