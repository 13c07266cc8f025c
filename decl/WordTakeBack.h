#pragma once
// Taking back one of the user's words on answers held among a declaration's documents
// (SENT_ANSWER.USERWORD, given by SentDocuments::Place): a word keeps the last answer of the
// declaration read when it was given (WORDREAD), the declaration's status before it (WORDSTATUS) and
// the document whose figures were written back before it (WORDFIGURES). While no answer was read
// since, a word can be taken back: the answers it is on carry it no more, and the declaration becomes
// what the answers and the words that remain give, weighed by the rule (AnswerApply::TakeBack applies
// it; what the user did since, queued again or sent, stays done). Each word is taken back alone:
// several words given since the last answer was read are several take-backs. The answers the words
// told are recorded with them (TOLDWORD), so that a take-back untells those alone, never one a reading
// told; a word that records them is marked so (TOLDKEPT), one without the mark (an earlier program's)
// has what it told worked out when it is taken back. A word given on an answer that carries one keeps
// that word (FORMERWORD...), put back on the answer by its take-back.
//
// The files made for an acceptance (the amended declaration's PDF, the customer's XML copy) are
// recorded with the document whose figures they carry (SENT_FILE), so that only those are removed;
// a file a word's file replaced under the same name is kept while the word can be taken back, and put
// back by the take-back.
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace WordTakeBack {

// One word of the user: the answers of one held answer's group it was given on, the document it said
// they answer, and what it kept of the declaration before it.
struct Word {
    struct OnAnswer {
        int answerNo = 0;  // SENT_ANSWER.ANSWERNO
        int to = 0;        // the document the user said it answers (USERWORD)
    };
    QVector<OnAnswer> answers;  // in the order read
    int read = 0;               // the last answer read when it was given (WORDREAD)
    QString statusBefore;       // the declaration's status letter before it (empty: none)
    int figuresBefore = 0;      // the document whose figures were written back before it (0: none)
    QString msgType;            // the message type and stamp of the answer it is on (its group's standing one)
    QString stamp;
    // It records the answers it tells (TOLDKEPT); a word of an earlier program records none, and what
    // it told is worked out when it is taken back (AnswerApply::TakeBack).
    bool toldKept = true;
    // The document it said the answer is of.
    int to() const { return answers.isEmpty() ? 0 : answers.last().to; }
    bool operator==(const Word& o) const
    {
        if (read != o.read || answers.size() != o.answers.size())
            return false;
        for (qsizetype i = 0; i < answers.size(); ++i)
            if (answers.at(i).answerNo != o.answers.at(i).answerNo || answers.at(i).to != o.answers.at(i).to)
                return false;
        return true;
    }
};

// The words of the declaration that can be taken back: given since its last answer was read (by a
// program that kept what was read with them), latest answer first. Throws platform::Error.
QVector<Word> Words(platform::Connection& own, const QString& transno);
// The words kept with the answer `read` (WORDREAD): given after it was read and before the next one.
QVector<Word> WordsKeptWith(platform::Connection& own, const QString& transno, int read);

// Why a word shown cannot be taken back now, in Thai (what, why, what to do); empty when it can:
// every answer it is on still carries it as shown, and no answer of the declaration was read since
// it was given. Throws platform::Error.
QString Refusal(platform::Connection& own, const QString& transno, const Word& shown);

// The word's record taken off the answers it is on, inside the caller's transaction: they carry the
// word it replaced again (one answers read before it set aside), or none. What that changes of the
// declaration is applied by AnswerApply::TakeBack. Only while Refusal says nothing: the word is changed
// only where it is still as shown; false, with the refusal in `refusal`, when nothing was taken back
// (the caller rolls back). Throws platform::Error.
bool Clear(platform::Connection& own, const QString& transno, const Word& shown, QString* refusal);

// The answers a word told now, or a take-back told again, recorded inside the caller's transaction
// with the last answer read (SENT_ANSWER.TOLDWORD): what the words given since told, and none a
// reading told. Throws platform::Error.
void RecordTold(platform::Connection& own, const QString& transno, const QVector<int>& answerNos);
// The answers (their numbers) the words given after the answer `read` was read told, and the
// take-backs of them since (RecordTold), still told.
QVector<int> ToldByWords(platform::Connection& own, const QString& transno, int read);
// The answers (their numbers) told with no record of a word telling them: a reading told them, or a
// word of an earlier program (Word::toldKept).
QVector<int> ToldUnrecorded(platform::Connection& own, const QString& transno);
// Those of them the words that remain no longer account for, untold inside the caller's transaction:
// told no more, nor recorded as told by a word.
void Untell(platform::Connection& own, const QString& transno, const QVector<int>& answerNos);

// What the user is told where an answer read after a word leaves it no more to take back: which word,
// why, and what to do (empty: `words` none).
QString NoLongerText(const QString& transno, const QVector<Word>& words);

// A file made for a declaration's acceptance, with the document whose figures it carries, and the
// file it replaced under the same name while words could be taken back (kept until they no longer
// can: KeptPath).
struct AcceptanceFile {
    QString path;
    int seq = 0;
    int keptSeq = 0;   // the document whose figures the file it replaced carries (0: none kept)
    int keptRead = 0;  // the words it was kept for (their WORDREAD)
};
// Records a file made for the acceptance standing on the declaration (written again under the same
// name: recorded once, what it replaced still kept), inside the caller's transaction. A path longer
// than the column holds is not recorded. Throws platform::Error.
void RecordFile(platform::Connection& own, const QString& transno, const QString& path, int seq);
// The files recorded for the declaration.
QVector<AcceptanceFile> Files(platform::Connection& own, const QString& transno);
// Forgets a file recorded (removed, or gone), inside the caller's transaction.
void ForgetFile(platform::Connection& own, const QString& transno, const QString& path);
// Marks a file recorded as one to remove (the acceptance it was made for no longer stands), inside
// the caller's transaction: removed outside every unit, then forgotten (ResponseReader::WriteDues, or
// the next reading of a run).
void MarkForRemoval(platform::Connection& own, const QString& transno, const QString& path);
// The files marked for removal: of a declaration, and of them all.
QVector<AcceptanceFile> MarkedForRemoval(platform::Connection& own, const QString& transno);
struct Marked {
    QString transno;
    QString path;
};
QVector<Marked> AllMarkedForRemoval(platform::Connection& own);

// A file a word's file is about to replace under the same name is first copied here, in the folder
// "kept" of its folder under its name followed by ".kept" (a name no reader of the customer's
// folders takes for a document or a PDF), and recorded with RecordKept once it is on the disk.
QString KeptPath(const QString& path);
// Where an earlier program kept it (the folder "kept" of its folder, under its own name): a record
// of that program's is put back or removed from there.
QString EarlierKeptPath(const QString& path);
// The words of the declaration that can be taken back now: their WORDREAD (0: none).
int WordsRead(platform::Connection& own, const QString& transno);
// Records, inside the caller's transaction, that the file recorded at `path` was kept (KeptPath)
// before the file of the words given after the answer `read` was read replaces it; a file kept for
// those words already stays the one kept (the file before them).
void RecordKept(platform::Connection& own, const QString& transno, const QString& path, int read);
// Whether the file recorded at `path` keeps a file for the words given after `read` was read.
bool KeepsFor(platform::Connection& own, const QString& transno, const QString& path, int read);
// Marks a file whose kept file is to be put back (the word whose file replaced it is taken back),
// inside the caller's transaction: put back outside every unit (Restored), as MarkForRemoval.
void MarkForRestore(platform::Connection& own, const QString& transno, const QString& path);
// The files marked to be put back, and the kept files no word can take back any more (an answer was
// read since, or the words were taken back): of a declaration (empty: of them all).
QVector<Marked> ToRestore(platform::Connection& own, const QString& transno);
QVector<Marked> KeptForNone(platform::Connection& own, const QString& transno);
// The kept file was put back (the record carries its document again) or removed (the record keeps
// none), inside the caller's transaction.
void Restored(platform::Connection& own, const QString& transno, const QString& path);
void KeptRemoved(platform::Connection& own, const QString& transno, const QString& path);

// What the send window's row says of a word that can be taken back: the button's caption, and what
// pressing it does.
QString Caption();
QString Tip();
// The question before the word is taken back: which word, and what follows. `more`: other words can
// be taken back on the row, each asked of in turn (Yes: this one, No: the next one, Cancel: none).
QString Question(const QString& transno, const Word& word, const QStringList& follows, bool more = false);
// The word named as the user knows it: "ผลตอบรับของกรมศุลฯ ลงเวลา … (เลือกเป็นผลของข้อมูลที่ส่งไปเมื่อ …)" without the
// document (the caller knows it).
QString Named(const Word& word);

}  // namespace WordTakeBack
