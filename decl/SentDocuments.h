#pragma once
// The figures each short declaration document carried to customs, kept when the send run hands it
// over (SENT_DOC, SENT_DOC_DET): customs answers a document, not the declaration as it stands when
// the answer comes, and the figures written back into the export declaration are the ones that
// document carried. A response names only the Ref. No.; customs answers the documents in the order
// they reach it, so an answer belongs to the oldest document awaiting one. No workstation's clock
// is set against customs' stamps: what tells an answer's document is the order of the documents,
// customs' own stamps against the answers the documents hold, and whether a document left the out
// folder at all (one still lying there, never taken, owns no answer).
//
// A document released by the user (taken by its VAN program, no day log told of it) keeps its
// figures and may still be answered. Where two documents await their answers (a declaration sent
// again while it waited, a released document and the next, a document that went before figures
// were kept and the first kept one), an answer cannot be told as either's: it is held on the
// oldest (its state "H"), writes nothing back and moves no status; the next answer settles both in
// order (the held one is the oldest's, the new one the next's), or the user says which document
// customs received (Place).
//
// An answer counts once: one with the message type and time stamp of an answer recorded already
// (a file the VAN delivers again) answers nothing. The time stamp is kept with the answer of its
// document (ANSWERSTAMP) and compared as it stands; answers recorded before it was kept, or by no
// document, are found by their response rows (the date and time of the stamp, to the second). Two
// answers of one moment about one document (a rejection and an acceptance stamped in the same
// second) are that document's, whatever was sent between them, and the acceptance stands. When
// every document has its answer, a further one is the last document's again, and customs' own
// time stamps order the two: one made before the answer held moves nothing.
#include "platform/Db.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace SentDocuments {

// Keeps the figures the declaration holds now as those of its next document (file name), inside
// the caller's transaction. A declaration that went before without a kept document (sent before
// figures were kept, or filed by hand) has that one counted: its first kept document is the second.
void Keep(platform::Connection& own, const QString& transno, const QString& fileName, const QDateTime& handed);
// Removes what was kept for a document that did not go after all (not handed over, not sent,
// withdrawn): the last one kept, when it is of that file name; an answered document stays.
void Forget(platform::Connection& own, const QString& transno, const QString& fileName);

// The states a document may have (SENT_DOC.STATE).
QString ReleasedLetter();      // "R": released by the user, taken and no day log told of it
QString HeldLetter();          // "H": holds an answer not yet known to be its own
QString NeverReachedLetter();  // "N": never reached customs, by the user's word

// A kept document.
struct Document {
    int seq = 0;
    QString fileName;
    QDateTime handed;
    bool newer = false;   // a later document of the declaration was handed over after it
    QString answer;       // the answer it holds ("SDCA", "SDCR"), empty while it awaits one
    QString answerStamp;  // that answer's time stamp, as kept
    QString state;        // its state letter, empty for none
    bool unkept = false;  // it went before figures were kept: no figures, no file name, perhaps no row
};

// An answer as it came, and as its response row holds it.
struct Received {
    QString msgType;  // "SDCA" or "SDCR"; empty for a schema-error rejection
    QString stamp;    // the time stamp the answer carries
    QDate date;       // the date and time of the stamp, as the response row holds them (no date:
    QString time;     // the stamp names no time, and no answer is taken for a repeat of it)
    QString message;  // a schema-error rejection: the message its response row holds
};

// What an answer is taken for.
struct Answer {
    enum class Kind {
        Repeat,      // an answer recorded already: moves nothing
        Document,    // the answer of `doc`
        Earlier,     // made, by customs' stamps, before the answer `doc` holds (every document has
                     // its answer, `doc` the last), or a rejection of the same second as the
                     // acceptance `doc` holds: moves nothing
        Held,        // two or more documents await (`awaiting`, oldest first) and which one customs
                     // answered cannot be told: held on the oldest (`doc`), it writes nothing back,
                     // moves no status and tells no activity
        NoDocument,  // no kept document may own it: sent before the figures of documents were kept
    };
    Kind kind = Kind::NoDocument;
    Document doc;
    QVector<Document> awaiting;  // Held: the documents it may answer
    QVector<Document> settled;   // Document: documents whose held answers are now known as their own
    // The declaration takes this answer's status: no later document awaits its own answer (or one
    // moment's acceptance of a document answered last). Not out of the Outbox (queued again)
    // unless `fromOutbox`: the answer of a released document with nothing handed over after it.
    bool moves = false;
    bool fromOutbox = false;
};
// What the received answer is, inside the caller's transaction.
Answer Match(platform::Connection& own, const QString& transno, const Received& received);
// Records the answer (its message type and time stamp) of a document.
void SetAnswer(platform::Connection& own, const QString& transno, int seq, const QString& msgType,
               const QString& stamp);
// Records an answer where Match placed it: a Document's on its document (the held answers it
// settles known as their documents' own), an answer of one moment on its document, a Held one on
// the oldest document awaiting (a row without figures for one that went unkept); the other kinds
// record nothing.
void Take(platform::Connection& own, const QString& transno, const Answer& answer, const QString& msgType,
          const QString& stamp);

// The user's word on an answer held while two documents awaited: customs received only the
// document `to` (the held one's `from` or a later one awaiting). The answer becomes `to`'s and
// every other document awaiting with it never reached customs. Only while the held answer is still
// the one shown (message type and stamp) and `to` still awaits; inside the caller's transaction.
// False when nothing changed.
bool Place(platform::Connection& own, const QString& transno, int from, const QString& msgType, const QString& stamp,
           int to);
// The held answer of a declaration and the documents it may answer (oldest first); kind Held when
// there is exactly one, NoDocument otherwise.
Answer HeldAnswer(platform::Connection& own, const QString& transno);

// A document as the user knows it: "ข้อมูลที่ส่งไปเมื่อ" and the moment it was handed over.
QString Described(const Document& doc);
// The documents a held answer may answer (`awaiting`), so described, one "or" another.
QString DescribedAwaiting(const Answer& answer);

// The moment a time stamp ("yyyy-mm-ddThh:mm:ss" or with a blank for the "T", anything after the
// seconds passed over unless it names its offset); not valid when the stamp holds none.
QDateTime MadeAt(const QString& stamp);
// The date and the time of day a stamp names as written ("yyyy-MM-dd" and "hh:mm:ss", its offset
// from UTC passed over): what an answer's response row and the declaration's receive date and time
// hold. No date: not valid. Written with ASCII digits (year 1 or later) the date is read without
// Qt's format parser: the same date that gives for such a text, found ten times faster.
QDate StampDate(const QString& stamp);
QString StampTime(const QString& stamp);

// The lines of a kept document with its header's figures, in the columns and order the
// write-back reads (DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, QTY, QTY_U,
// DECL_QTY, DECL_QTYU, GROSSD_WGT, HDR_DECNO, GROSSWGT, TOTNETW, TOTNUMPACK).
platform::Recordset Lines(platform::Connection& own, const QString& transno, int seq);
// The same of the declaration as it is stored now.
platform::Recordset CurrentLines(platform::Connection& own, const QString& transno);
// True when two such line sets hold the same figures.
bool SameFigures(platform::Recordset& a, platform::Recordset& b);

}  // namespace SentDocuments
