#pragma once
// Taking back the user's word on an answer held among a declaration's documents (SENT_ANSWER.USERWORD,
// given by SentDocuments::Place): the word keeps the last answer of the declaration read when it was
// given (WORDREAD), the declaration's status before it (WORDSTATUS) and the document whose figures
// were written back before it (WORDFIGURES). While no answer was read since, nothing depends on the
// word but what it applied: it can be taken back, and the declaration goes back to where it stood
// before it (the answer held again, its status, the figures written back), the files made for an
// acceptance the word told removed.
//
// The files made for an acceptance (the amended declaration's PDF, the customer's XML copy) are
// recorded with the document whose figures they carry (SENT_FILE), so that only those are removed.
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace WordTakeBack {

// The last word given on a declaration's answers: the words given since its last answer was read
// (one held answer's group, or several where the user answered more than one question in a row).
struct Word {
    struct OnAnswer {
        int answerNo = 0;  // SENT_ANSWER.ANSWERNO
        int to = 0;        // the document the user said it answers (USERWORD)
    };
    QVector<OnAnswer> answers;  // in the order read
    int read = 0;               // the last answer read when it was given (WORDREAD)
    QString statusBefore;       // the declaration's status letter before it (empty: none)
    int figuresBefore = 0;      // the document whose figures were written back before it (0: none)
    QString msgType;            // the message type and stamp of the latest answer it is on
    QString stamp;
    // The document the latest answer it is on was said to answer.
    int to() const { return answers.isEmpty() ? 0 : answers.last().to; }
};

// The last word of the declaration that can be weighed for taking back (one given by a program that
// kept what was read with it); nullopt when there is none. Throws platform::Error.
std::optional<Word> LastWord(platform::Connection& own, const QString& transno);

// Why a word shown cannot be taken back now, in Thai (what, why, what to do); empty when it can:
// every answer it is on still carries it as shown, and no answer of the declaration was read since
// it was given. Throws platform::Error.
QString Refusal(platform::Connection& own, const QString& transno, const Word& shown);

// Takes the word back inside the caller's transaction: the answers it is on carry no word any more,
// the declaration's status is the one before it (where it stands as an answer or the word left it:
// waiting, accepted or rejected), and the answers applied show the figures written back before it
// (SentDocuments::WrittenDoc). Only while Refusal says nothing: the word is changed only where it is
// still as shown, and checked again after (no answer read meanwhile); false, with the refusal in
// `refusal`, when nothing was taken back (the caller rolls back). Throws platform::Error.
bool Clear(platform::Connection& own, const QString& transno, const Word& shown, QString* refusal);

// A file made for a declaration's acceptance, with the document whose figures it carries.
struct AcceptanceFile {
    QString path;
    int seq = 0;
};
// Records a file made for the acceptance standing on the declaration (written again under the same
// name: recorded once), inside the caller's transaction. A path longer than the column holds is not
// recorded. Throws platform::Error.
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

// What the send window's row says of a word that can be taken back: the button's caption, and what
// pressing it does.
QString Caption();
QString Tip();
// The question before the word is taken back: which word, and what follows.
QString Question(const QString& transno, const Word& word, const QStringList& follows);

}  // namespace WordTakeBack
