#pragma once
// The figures each short declaration document carried to customs, kept when the send run hands it
// over (SENT_DOC, SENT_DOC_DET): customs answers a document, not the declaration as it stands when
// the answer comes, and the figures written back into the export declaration are the ones that
// document carried. A response names only the Ref. No.; each document is answered once, in the
// order they were handed over, so an answer belongs to the oldest document without one: a document
// that has its answer owns no later, different one, and where one document awaits its answer every
// new answer is that one's, whatever any clock says. No workstation's clock is set against customs'
// but in one place: a document that went before figures were kept (its answer not known) and the
// first kept one may both await, and only the clocks tell between them; an answer that by them was
// made before the kept one went is that earlier document's answer or the kept one's, and which
// cannot be told (Unsure).
//
// An answer counts once: one with the message type and time stamp of an answer recorded already
// (a file the VAN delivers again) answers nothing. The time stamp is kept with the answer of its
// document (ANSWERSTAMP) and compared as it stands; answers recorded before it was kept, or by no
// document, are found by their response rows (the date and time of the stamp, to the second). When
// every document has its answer, a further one is the last document's again, and customs' own time
// stamps order the two: one made before the answer held (or a rejection made in the same second as
// the acceptance held) moves nothing, so that a rejection and an acceptance of one moment end
// accepted in whatever order and grouping they are read.
#include "platform/Db.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace SentDocuments {

// How far an answer's time stamp may lie before the hand-over of the first kept document before the
// document that went unkept ahead of it is thought of: the clocks of customs and of the database or
// workstation that stamped the hand-over may differ by minutes.
constexpr qint64 kClockToleranceSeconds = 10 * 60;

// Keeps the figures the declaration holds now as those of its next document (file name), inside
// the caller's transaction. A declaration that went before without a kept document (sent before
// figures were kept, or filed by hand) has that one counted: its first kept document is the second.
void Keep(platform::Connection& own, const QString& transno, const QString& fileName, const QDateTime& handed);
// Removes what was kept for a document that did not go after all (not handed over, not sent,
// withdrawn); an answered document stays.
void Forget(platform::Connection& own, const QString& transno, const QString& fileName);

// A kept document.
struct Document {
    int seq = 0;
    QString fileName;
    QDateTime handed;
    bool newer = false;   // a later document of the declaration was handed over after it
    QString answer;       // the answer it holds ("SDCA", "SDCR"), empty while it awaits one
    QString answerStamp;  // that answer's time stamp, as kept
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
        Earlier,     // every document has its answer; this one, made by customs' stamps before the
                     // answer the last (`doc`) holds, or a rejection made in the same second as
                     // the acceptance it holds, moves nothing
        Unsure,      // made, by the clocks, before `doc` (the first kept document, still awaiting)
                     // was handed over, while a document that went unkept before it may await its
                     // answer too: which of the two it answers cannot be told. Recorded as the
                     // unkept one's (`doc` keeps awaiting, and its own answer settles it), it
                     // writes nothing back and moves no status
        NoDocument,  // nothing kept: the declaration was sent before the figures of documents were kept
    };
    Kind kind = Kind::NoDocument;
    Document doc;
};
// The oldest document without an answer, or the last one when every one has its answer (customs
// answering it again); inside the caller's transaction.
Answer Match(platform::Connection& own, const QString& transno, const Received& received);
// Records the answer (its message type and time stamp) of a document.
void SetAnswer(platform::Connection& own, const QString& transno, int seq, const QString& msgType,
               const QString& stamp);
// Records an answer where Match placed it: a Document's on its document, an Unsure one on the
// document that went unkept before the first kept one (a row without figures), so that the next
// answer is the kept one's; the other kinds record nothing.
void Take(platform::Connection& own, const QString& transno, const Answer& answer, const QString& msgType,
          const QString& stamp);

// The moment a time stamp ("yyyy-mm-ddThh:mm:ss" or with a blank for the "T", anything after the
// seconds passed over unless it names its offset); not valid when the stamp holds none.
QDateTime MadeAt(const QString& stamp);

// The lines of a kept document with its header's figures, in the columns and order the
// write-back reads (DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, QTY, QTY_U,
// DECL_QTY, DECL_QTYU, GROSSD_WGT, HDR_DECNO, GROSSWGT, TOTNETW, TOTNUMPACK).
platform::Recordset Lines(platform::Connection& own, const QString& transno, int seq);
// The same of the declaration as it is stored now.
platform::Recordset CurrentLines(platform::Connection& own, const QString& transno);
// True when two such line sets hold the same figures.
bool SameFigures(platform::Recordset& a, platform::Recordset& b);

}  // namespace SentDocuments
