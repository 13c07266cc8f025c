#pragma once
// The figures each short declaration document carried to customs, kept when the send run hands it
// over (SENT_DOC, SENT_DOC_DET): customs answers a document, not the declaration as it stands when
// the answer comes, and the figures written back into the export declaration are the ones that
// document carried. A response names only the Ref. No.; no workstation's clock is set against
// customs' stamps.
//
// Every answer read is kept as evidence (SENT_ANSWER); which document each is of is decided from
// all of them and the documents by one rule (AnswerRule), made whenever an answer comes or the user
// places a held one (where the answers before the new one are at rest, from their kept summary,
// SENT_SETTLED, as the rule over all of them would), and what changed is applied: each document's
// standing answer (ANSWER, ANSWERSTAMP, a cache of the rule), the answers told, the document whose
// figures are written back.
// A document released by the user, one still lying in the out folder and one withdrawn from it keep
// their figures: customs may have them. An answer counts once: one with the message type and time
// stamp of an answer read already (a file the VAN delivers again) answers nothing.
#include "decl/AnswerRule.h"
#include "platform/Db.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace SentDocuments {

// Keeps the figures the declaration holds now as those of its next document (file name), inside
// the caller's transaction. A declaration that went before without a kept document (sent before
// figures were kept, or filed by hand) has that one counted: its first kept document is the second.
void Keep(platform::Connection& own, const QString& transno, const QString& fileName, const QDateTime& handed);
// Removes what was kept for a document that did not go after all (not handed over, not sent, taken
// back by the press that put it in place when no VAN program ran): the last one kept, when it is of
// that file name; an answered document stays.
void Forget(platform::Connection& own, const QString& transno, const QString& fileName);

// The states a document may have (SENT_DOC.STATE).
QString ReleasedLetter();      // "R": released by the user, taken and no day log told of it
QString NeverReachedLetter();  // "N": called never reached by an earlier program's word (not weighed)
QString WithdrawnLetter();     // "D": withdrawn from the out folder (a VAN program may have read it there)

// Marks the last document withdrawn (of that file name, unanswered): it keeps its figures, as a VAN
// program reading the out folder in place may have read it.
void Withdrawn(platform::Connection& own, const QString& transno, const QString& fileName);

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
    QString stamp;    // the time stamp the answer carries, as customs wrote it
    QDate date;       // the date and time of the stamp, as the response row holds them (no date:
    QString time;     // the stamp names no time)
    QString message;  // the message its response row holds
    QString named;    // the moment its file's name carries ("yyyy-mm-ddThh:mm:ss"; empty: none)
};
// A stamp with the moment its file's name carries (`named`): the moment named where the stamp is
// empty; where the stamp names no second (a date alone, or hours and minutes) and the name agrees with
// what it names (its date as written, and its minute where it names one), the name's second with the
// stamp's offset from UTC where it names one; otherwise the stamp as it is.
QString WithNamedSecond(const QString& stamp, const QString& named);
// The stamp an answer is kept with (AddEvidence): its stamp with its name's second (WithNamedSecond),
// unless an answer kept already may be one with it that names no second and whose file's name carried
// none (the name's second tells nothing apart then): as customs wrote it.
QString KeptStamp(platform::Connection& own, const QString& transno, const Received& received);

// What the Outbox shows of an answer held among documents: `doc` carries the standing answer
// (its message type and stamp) with the oldest document it may answer, `awaiting` the documents it
// may answer, oldest first.
struct Answer {
    enum class Kind { None, Held };
    Kind kind = Kind::None;
    Document doc;
    QVector<Document> awaiting;
    // It may be the answer of this document delivered again (0: it is not such an answer): the
    // user's word for that document says so, for another that customs answered that one.
    int againOf = 0;
    // The document the user's word named before, which the other words or customs' later answers
    // leave no room for: the answer is asked again (0: no such word).
    int askedAgain = 0;
};

// Every answer read about a declaration (SENT_ANSWER), in the order read.
struct Evidence {
    int no = 0;
    QString msgType;  // "SDCA" or "SDCR" (a schema-error rejection is kept as an "SDCR")
    QString stamp;    // customs' stamp, as written
    int item = 0;     // its response row
    int bound = 0;    // the SEQ of the last document handed over when it was read
    int word = 0;     // the document the user said it answers (0: none)
    bool told = false;
    int written = 0;   // the document whose figures were written back when it was applied (0: none)
    int wordRead = 0;  // the highest answer number when the word was given (0: not kept)
};

// True when two stamps are one as written: to their last digit, a blank for the "T" alike (two
// stamps naming nothing are one too).
bool SameStamp(const QString& kept, const QString& stamp);
// How the kept stamps of two answers of one message type stand to each other. A stamp is kept as
// customs wrote it, or, where it names no second, with the second its file's name carries (the
// reading completes it so); one kept naming a second may be either. `One`: the same stamp naming its
// second, one answer. `Maybe`: one answer or two, as their messages and the documents handed over
// between them tell: the same stamp naming no second, or one naming a second that a file's name may
// have given a stamp such as the other (empty, or its date, and its minute where it names one): a
// file delivered again under a name without customs' second, or one with it where the first had none
// (a name's second tells two answers apart only where both names carry one). `Two`: two answers.
enum class Alike { Two, Maybe, One };
Alike StampsAlike(const QString& a, const QString& b);
// True when the answer was read before (a file the VAN delivers again, whatever its name): its message
// type and stamp (StampsAlike: One), or where they may be one answer (Maybe) its message too, while no
// document was handed over since the one kept was read and it can be no other document's (weighed as
// an answer of its own, it goes to the one document the kept one is of and moves nothing else; before
// stamps were kept, the date and time of its response row, to the second, where no answer kept holds
// that second in its row); a repeat answers nothing. Where customs wrote no second, the copies kept
// with a second their file's name gave them (of its message, read with the same documents handed
// over) are weighed as customs wrote it, and a repeat keeps them so: whichever copy is read first,
// the same answers are kept.
// An answer that may be one kept and may be another document's (a document handed over since, the kept
// one held, or placed, by the answers or the user's word, where another document may own the new one)
// is kept, and weighed both ways (AnswerRule::Answer::again), never placed on another document by its
// stamp alone.
bool Repeat(platform::Connection& own, const QString& transno, const Received& received);
// Keeps an answer read now, with the last document handed over by now, inside the caller's transaction.
// Where customs wrote no second, the copies of it kept with a second their file's name gave them (of
// its message, read with the same documents handed over) are kept as customs wrote it, as they are
// where it is read before them.
void AddEvidence(platform::Connection& own, const QString& transno, const Received& received, int item);

// The declaration's documents and answers, which document each answer is of (AnswerRule), and
// what that changes against what was applied before.
struct Settlement {
    QVector<Document> docs;             // oldest first; one that went unkept before the first kept one first
    QVector<Evidence> answers;          // in the order read
    QVector<AnswerRule::Doc> ruleDocs;  // as the rule takes them
    QVector<AnswerRule::Answer> ruleAnswers;
    AnswerRule::Assignment assignment;
    AnswerRule::Changes changes;
    int written = 0;  // the document whose figures the answers applied before wrote back (0: none)
    // Settled from the answers at rest before the one read last (SettleRead): `docs` holds only the
    // documents from the last one an answer was of (and those of the status and the figures),
    // `answers` only the new answer and the standing answers of the status and of the latest
    // acceptance, and the groups only theirs; nothing before it changes.
    bool partial = false;
    std::optional<AnswerRule::Quiet> quiet;  // partial: the rest it was settled from (answer numbers less one)
    int restBound = 0;                       // partial: the highest bound among the answers at rest (LASTBOUND)
    AnswerRule::Extension extension;         // partial: what the new answer settled
    std::optional<bool> restKept;            // whether the answers' rest has its row (nullopt: not read)
    // The document of a SEQ (an empty one for none).
    Document doc(int seq) const;
    // The answer that gives the declaration its status (null: none told).
    const Evidence* statusAnswer() const;
};
Settlement Settle(platform::Connection& own, const QString& transno);
// What a declaration's settlement is made of, as read: its documents (as Documents gives them), its
// answers in the order read, and the message of each answer's response row by its item (none: the
// row is gone).
struct Rows {
    QVector<Document> docs;
    QVector<Evidence> answers;
    QHash<int, std::optional<QString>> messages;
};
// The settlement of rows read already (no statement runs): what Settle gives of the declaration
// while they are its rows.
Settlement SettleRows(const Rows& rows);
// The rows of every declaration a condition on its short_hdr row (named h; its own subqueries name
// none of s, a and r) selects, read in two statements, by Ref. No.; a declaration whose rows Settle
// completes with more statements (a document whose number of lines was not kept, an answer without
// its response row's item) is left out.
QHash<QString, Rows> ReadRows(platform::Connection& own, const QString& where, const QVariantList& params = {});
// Everything a settlement of the rows depends on, each value of every row, as bytes: two keys are
// equal only where their rows are (under one ZoneKey).
QByteArray RowsKey(const Rows& rows);
// The workstation's zone, which the stamps naming no offset from UTC are read in, as bytes: rows
// settle alike under one zone only.
QByteArray ZoneKey();
// While one lives, ZoneKey reads the workstation's zone once (on this thread): for many settlements
// worked out at one moment, as the choices of one question are.
class OneZone {
public:
    OneZone();
    ~OneZone();
    OneZone(const OneZone&) = delete;
    OneZone& operator=(const OneZone&) = delete;

private:
    QByteArray mZone;
    const QByteArray* mOuter;
};
// The rule's assignment of a whole settlement's answers but the last, over its documents: what the
// answers before the last left. Made once for the same documents and answers (and zone): a
// settlement that weighed them, or an earlier call, gave it.
AnswerRule::Assignment AssignedBefore(const Settlement& settlement);
// The settlement of the answer just kept (AddEvidence): from the answers at rest before it where
// they are (SENT_SETTLED) and it follows them, reading only what it may change; else Settle.
Settlement SettleRead(platform::Connection& own, const QString& transno);
// Every document of the declaration, oldest first (one that went unkept before the first kept one
// first).
QVector<Document> Documents(platform::Connection& own, const QString& transno);
// Stores what the settlement changes in the own database (each document's standing answer, the
// answers told, the document whose figures are written back) and the answers' rest it leaves (or
// that they are not at rest), inside the caller's transaction.
void Store(platform::Connection& own, const QString& transno, const Settlement& settlement);
// The document whose figures the answers applied have written back (0: none).
int WrittenDoc(platform::Connection& own, const QString& transno);

// The answer held among documents that the user may place (Kind::None when there is none): every
// held answer is offered in turn, customs' acceptance first.
Answer HeldAnswer(platform::Connection& own, const QString& transno);
// The same of a settlement made already.
Answer HeldAnswerOf(const Settlement& settlement);
// The user's word on a held answer: it is of the document `to` of those it may answer. It says
// nothing of the other documents (customs may have had them too): which of them customs had follows
// from all the answers and words. Only while the answer shown (message type and stamp) is held and
// `to` is among the documents it may answer; inside the caller's transaction. The word keeps the last
// answer read, the status and the figures written back before it (so that it can be taken back while no
// answer was read since). False when nothing changed.
bool Place(platform::Connection& own, const QString& transno, const Answer& shown, int to);
// The same from the declaration's settlement read inside the caller's transaction (`before`, as Settle
// gives it): the settlement the word leaves, weighed from the rows read with the word (as Settle would
// give it now), or nullopt when nothing was placed. The one road of the word, whether given or only
// shown (what it does, applied and taken back).
std::optional<Settlement> PlaceFrom(platform::Connection& own, const QString& transno, const Settlement& before,
                                    const Answer& shown, int to);
// The settlement PlaceFrom leaves, worked out from `before` alone (the whole declaration as Settle
// gives it) and written nowhere: what the word would leave, for the question that shows it.
std::optional<Settlement> Placed(const Settlement& before, const Answer& shown, int to);

// A document as the user knows it: "ข้อมูลที่ส่งไปเมื่อ" and the moment it was handed over.
QString Described(const Document& doc);
// The documents a held answer may answer (`awaiting`), so described, one "or" another.
QString DescribedAwaiting(const Answer& answer);
// Of a held answer that may be another delivered again (`againOf`): the earlier answer's document
// and the documents handed over since, so described.
struct AgainDescribed {
    QString first;
    QString since;
};
AgainDescribed DescribedAgain(const Answer& answer);
// The document of the answer the answer `answer` may be delivered again (AnswerRule::Answer::again);
// 0 where it is no such answer.
int AgainOfDocument(const Settlement& settlement, int answer);

// What a time stamp names, read once per text (the readings are kept by text): customs writes it
// as "yyyy-mm-ddThh:mm:ss" (a blank for the "T", a fraction and its offset from UTC after the
// seconds), and an answer may also carry it without seconds, as a date alone, day first
// ("dd/mm/yyyy" with or without a time) or as the 14 digits of a response file's name
// (yyyymmddhhmmss). Anything after the time that names no offset is passed over.
struct StampRead {
    QDate date;               // the date as written (not valid: the stamp names none)
    QTime time;               // the time of day as written, to the second (not valid: it names only a date)
    QDateTime moment;         // the moment it names, in UTC (not valid: it names no time); of a stamp without
                              // seconds, the first second of its minute
    bool minuteOnly = false;  // it names hours and minutes only: a minute, not its first second
};
StampRead ReadStamp(const QString& stamp);
// The moment a time stamp names; not valid when it names no time of day.
QDateTime MadeAt(const QString& stamp);
// The date and the time of day a stamp names as written ("hh:mm:ss", its offset from UTC passed
// over): what an answer's response row and the declaration's receive date and time hold. No date:
// not valid; no time: empty.
QDate StampDate(const QString& stamp);
QString StampTime(const QString& stamp);

// The lines of a kept document with its header's figures, in the columns and order the
// write-back reads (DECLINE, FOB_VB, FOB_VF, NUM_PACK, UNIT_PACK, WEIGHT, WEIGHTU, QTY, QTY_U,
// DECL_QTY, DECL_QTYU, GROSSD_WGT, HDR_DECNO, GROSSWGT, TOTNETW, TOTNUMPACK).
platform::Recordset Lines(platform::Connection& own, const QString& transno, int seq);
// The same of the declaration as it is stored now.
platform::Recordset CurrentLines(platform::Connection& own, const QString& transno);
// A value as its figure, as compared and shown: numbers as numbers, texts without surrounding blanks.
QString Figure(const QVariant& v);
// A figure of one of those columns (as Figure gives it) as the windows show it: digits grouped by
// thousands, amounts with two decimals, weights and quantities with three, counts with none (more
// where the figure has more); texts, units and the declaration's number as they are.
QString FigureShown(const QString& figure, int column);
// True when two such line sets hold the same figures.
bool SameFigures(platform::Recordset& a, platform::Recordset& b);
// Documents of the declaration (their SEQ; StoredNow: the declaration as stored now) side by side,
// as the windows show them: for each, the figures in which they differ, one text each (a line's
// figure "รายการที่ 2 น้ำหนักสุทธิ 6,000.000", a line the others have and it has not, a total
// "น้ำหนักสุทธิรวม 6,000.000"), and the totals all of them share, in one text. A document whose
// figures were not kept (no SEQ of a kept document) shows nothing and is compared with none.
constexpr int StoredNow = 0;
struct Apart {
    QStringList differing;
    QString shared;
    // The differing figures first, then the shared totals: one text a line.
    QStringList lines() const { return shared.isEmpty() ? differing : differing + QStringList{shared}; }
};
QVector<Apart> FiguresApart(platform::Connection& own, const QString& transno, const QVector<int>& seqs);

}  // namespace SentDocuments
