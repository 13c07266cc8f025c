#pragma once
// Which document each of customs' answers about a declaration belongs to: one rule, a function of
// the declaration's documents and of every answer customs made about it, whatever the order in
// which the answers were read or the presses that read them.
//
// Customs answers the documents in the order they reach it, so its own stamps order the answers as
// the hand-over orders the documents. An answer whose stamp names no second (only its minute, only
// its day, or nothing) may stand at any place among the others that its minute or day and the
// hand-over leave it: where every such place gives each answer the same document and the
// declaration the same status and figures, that is what it gives; otherwise the answers whose
// document differs are held among the documents they may be of, and the status or figures that
// differ are not told until a later answer or the user's word leaves one place. A document taken
// back from the out folder may have been read there or not: both are weighed the same way. A
// rejection and an acceptance stamped in one second are one answer of one document, the acceptance
// standing; a repeat counts once. An answer read when the document k was the last handed over is of
// none handed over after it (the order of causes, not of clocks). The answers, in customs' order, go
// to the documents in order:
// - as many answers as documents: each its own;
// - more answers than documents: a further answer goes to the document of the answer before it
//   again (the latest standing);
// - fewer answers than documents: an answer that may, by its place among the answers and by the
//   hand-over, be of more than one document is held among them (nothing written back) until a later
//   answer or the user's word tells which; the last document an answer may be of is among them
//   where every answer from it on may be of that document (answered again while earlier answers are
//   to come); a document handed over after every answer was read changes no answer's place.
// The user's word says which document one answer is of, and nothing more: it binds that answer's
// place, and only the places that fit every word are weighed (where none fits them all, the words the
// answers leave no room for are set aside). A word whose place the answers read after it was given
// leave none (a later answer left no document of its own, or the word's document answered twice,
// accepted and then rejected, where the answers read before it left it answered once) is set aside:
// customs' later answers say otherwise. An acceptance the user placed that may be an earlier one
// delivered again, with a rejection read after the word, is weighed as that earlier one too where
// every place that fits the word puts an answer read after it before it or in its second, or leaves
// its document accepted and then rejected, more than that place does: where the two differ, the
// acceptance is asked again and nothing is told meanwhile. A document no answer is of is never reached, or its
// answer is still to come, as the answers in customs' order say; no word calls it so.
// Where every place gives each answer the same document, the status is what they give alike; where
// they differ only in the order of one document's acceptance and rejection whose stamps leave either
// first (they may be of one moment), the acceptance stands, as over a rejection of its second. An
// answer every place gives one document is never held with one they leave open.
// Customs' acceptance is final: once an acceptance's document is known, the declaration is accepted
// with the figures of the document of customs' latest acceptance, and a rejection of another
// document changes neither (customs' later rejection of the accepted document itself does, as the
// answers of one document do in their order). Without one, the declaration takes the status of the
// latest rejection that was of the last document handed over when it was read. An answer of the
// last document handed over when it was read is told (an activity row each).
// No limit makes the rule guess, and none keeps the user's words from settling: where more documents
// were taken back than each choice of those customs had can be weighed, the words alone place the
// answers. Where the choices of documents called never reached, the answers
// that may be others delivered again or the places of the answers without a second are more than
// are weighed, no answer is placed by them: each is held among the documents it may be of (the
// user's word placing it), nothing is told and no figures are written back. The places of answers
// without a second are weighed only where everything left may still follow, so answers whose spans
// do not interleave cost no more than one order.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace AnswerRule {

// A document handed over; given in hand-over order.
struct Doc {
    int seq = 0;
    // Customs may not have had it (a document taken back, weighed without it): it owns an answer
    // only when the answers outnumber the other documents.
    bool doubtful = false;
    // Taken back from the out folder: customs may have it or not.
    bool takenBack = false;
};

// An answer as read, given in the order read; a repeat (its message type and stamp read before) is
// given once.
struct Answer {
    QString msgType;   // "SDCA" or "SDCR"
    QDateTime made;    // the moment customs' stamp names (not valid: the stamp names none)
    int bound = 0;     // the seq of the last document handed over when it was read
    int word = 0;      // the seq of the document the user said it answers (0: no word)
    QDate day;         // a stamp that names only its day: that day (not valid otherwise)
    QDateTime minute;  // a stamp that names only its minute: its first second (not valid otherwise)
    // An earlier answer (its index) this one may be, delivered again: of its type, its stamp naming
    // no second as written and its message, kept as it may be another document's (-1: none).
    // Weighed both ways; where the two differ, it is held until the user's word: the
    // document of the earlier one (delivered again) or another.
    int again = -1;
    // How many of the answers given had been read when the user gave the word (0: every one): an
    // answer read after it that leaves the word's place none is customs' word against it.
    int wordRead = 0;
};

// Answers of one moment, taken as one.
struct Group {
    QVector<int> answers;  // indices into the answers given
    int standing = -1;     // the answer that stands: the acceptance when there is one
    QVector<int> docs;     // the seqs it may be of: one when known, none when no document may own it
    bool told = false;     // known, and its document was the last that went when it was read
    int doc() const { return docs.size() == 1 ? docs.first() : 0; }
    bool held() const { return docs.size() > 1; }
};

struct Assignment {
    QVector<Group> groups;       // in customs' order
    int statusGroup = -1;        // the group whose standing answer gives the declaration's status: the
                                 // latest known acceptance or a later told answer of its document, else
                                 // the latest told group
    int figuresDoc = 0;          // the seq of the document of the latest acceptance (0: none, or held)
    int heldGroup = -1;          // the first group held among documents
    bool wordSetAside = false;   // a user's word the answers leave no room for was set aside
    bool statusUnknown = false;  // the places of the answers without a moment give different statuses
    bool acceptedAlike = false;  // (status unknown) every place leaves the declaration accepted
    // The answer standing on a document (-1: none).
    int standingOn(int seq) const;
};

// What weighing the answers took: the places weighed (each an order of the answers with the
// documents customs may have had, assigned in full) and the steps taken to list them. Bounded by
// the answers whose places are open, never by the words given: an answer the user placed stands in
// the order of its document.
struct Weighing {
    qint64 orders = 0;
    qint64 steps = 0;
};
Assignment Assign(const QVector<Doc>& docs, const QVector<Answer>& answers, Weighing* weighing = nullptr);

// What the declaration holds from the answers applied before.
struct Applied {
    QVector<bool> told;  // per answer given: its activity row was written (missing: false)
    int figuresDoc = 0;  // the document whose figures the export declaration holds (0: none)
};
// What an assignment changes. Whenever an answer is told, figures are written back or an acceptance
// stands untold, the declaration takes the status of the status group (answers held among documents
// sent since an acceptance was told leave it as it stands); an activity row tells each answer once,
// so the rows are the same whatever the order in which the answers came (the standing answer of a
// group last among those told together). While the latest acceptance is held, the figures written
// back stay, unless a word customs' answers contradict is asked again and no known acceptance stands on
// their document any more: then those of the latest known acceptance are written back.
struct Changes {
    QVector<int> tell;             // answers to tell now (an activity row each)
    std::optional<bool> accepted;  // the status the declaration takes now: accepted or rejected
    int writeBack = 0;             // the document whose figures are written back now (0: none)
};
Changes Apply(const Assignment& assignment, const QVector<Answer>& answers, const Applied& applied);

// A declaration's answers at rest: every answer names its second or its minute, no minute holding
// another answer's stamp (customs' order of them is their stamps'), none that may be another
// delivered again, no user's word and no document doubtful or taken back, none held, the status
// known and told, every answer of a told group told and the figures of the latest acceptance written
// back. An answer read after them, naming its second or its minute, stamped later than any moment
// theirs may name and read once the last document an answer is of had gone, changes nothing of what
// they settled: where it goes, and what it changes, follow from this alone (Extend).
// (The highest bound of the answers is not needed: an answer read later is read when every document
// there is had gone, and a document removed since, never answered, is none the whole rule weighs.)
struct Quiet {
    int answers = 0;              // how many answers (the answers given are 0 … answers-1)
    QDateTime last;               // the latest moment their stamps may name (a minute's last second)
    int owned = 0;                // the seq of the last document an answer is of (0: none)
    int status = -1;              // the standing answer of the status group (-1: none)
    int statusSeq = 0;            // its document
    bool statusAccepted = false;  // it is an acceptance
    int accepted = -1;            // the standing answer of the latest known acceptance (-1: none)
    int acceptedSeq = 0;
    int figures = 0;  // the document whose figures are written back (0: none)
    // At rest, the latest acceptance is of `figures`, and the status of it or, without one, of
    // `owned` (the last document's answer, or one after it, is told): the seqs follow from the rest.
    bool operator==(const Quiet&) const = default;
};
// The answers' rest after an assignment, with what was applied after it (nullopt: not at rest).
std::optional<Quiet> QuietOf(const QVector<Doc>& docs, const QVector<Answer>& answers, const Assignment& assignment,
                             const Applied& applied);

// What an answer read after answers at rest settles: the document(s) it is of, the status and the
// figures, and what is applied now (as Assign and Apply over all the answers give them).
struct Extension {
    QVector<int> docs;  // the documents the answer may be of (one when known, none when none)
    bool told = false;  // known, and its document was the last that went when it was read
    int status = -1;    // the standing answer giving the status (-1: none); the new answer's index
                        // when it is the new answer
    bool statusUnknown = false;
    int figuresDoc = 0;
    Changes changes;
};
// The answer `x` (its index: quiet.answers) read after answers at rest, with the documents handed
// over after the last one an answer is of (`after`: seq > quiet.owned, in hand-over order, none
// doubtful or taken back); nullopt when it does not follow them (neither its second nor its minute
// named, not later than every moment theirs may name, read before the last document an answer is
// of was handed over).
std::optional<Extension> Extend(const Quiet& quiet, const QVector<Doc>& after, const Answer& x);
// The rest after an extension whose changes were applied: its tells stored (`toldStored`: the new
// answer's activity row written) and the figures of `written` written back (0: none ever).
std::optional<Quiet> QuietAfter(const Quiet& quiet, const Answer& x, const Extension& e, bool toldStored, int written);

}  // namespace AnswerRule
