#include "paperless/OutboxRows.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "decl/ShortRecord.h"
#include "decl/ShortStatus.h"
#include "paperless/AnswerApply.h"
#include "paperless/ResponseDue.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <functional>
#include <utility>

namespace OutboxRows {
namespace {

QVector<Row> rowsOf(platform::Connection& own, const QString& where)
{
    platform::Recordset rs =
        own.Query(QStringLiteral("select TRANSNO, DECNO, CMCODE, TOTNUMPACK, STATUS from short_hdr where ") + where
                  + QStringLiteral(" order by transno"));
    QVector<Row> rows;
    rows.reserve(rs.RecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Row row{MyFunc::dfStr(rs.Field(0)), MyFunc::dfStr(rs.Field(1)), MyFunc::dfStr(rs.Field(2)),
                MyFunc::dfNumber(rs.Field(3)).toDouble()};
        row.status = MyFunc::dfStr(rs.Field(4)).trimmed().toUpper();
        rows.push_back(row);
    }
    return rows;
}

// The declarations that may hold an answer whose document cannot be told, whatever status they stand
// in (waiting, queued again, accepted or rejected by an earlier answer or word): those with answers
// and more than one document kept whose answers are not all at rest (no SENT_SETTLED row, or one
// behind the last answer kept: read by a program that keeps no rest). Answers at rest hold none, and
// a document handed over since changes no answer's place; one withdrawn drops the row.
// `hdr`: how the statement names short_hdr.
QString mayHoldAnswer(const QString& hdr)
{
    return QStringLiteral("exists (select * from SENT_ANSWER xa, SENT_DOC xs where xa.TRANSNO=%1.TRANSNO and "
                          "xs.TRANSNO=%1.TRANSNO and xs.SEQ>1) and not exists (select * from SENT_SETTLED xr where "
                          "xr.TRANSNO=%1.TRANSNO and xr.ANSWERS=(select max(xm.ANSWERNO) from SENT_ANSWER xm where "
                          "xm.TRANSNO=%1.TRANSNO))")
        .arg(hdr);
}

// What the list weighed of each declaration it weighed last, kept for the next opening: the answer
// held among its documents (none: none held), with everything that settlement was made of.
struct Weighed {
    QByteArray rows;  // SentDocuments::RowsKey
    std::optional<SentDocuments::Answer> held;
};

struct WeighedList {
    QMutex lock;
    QByteArray zone;  // SentDocuments::ZoneKey of what is kept
    QHash<QString, Weighed> byRefNo;
};

WeighedList& weighed()
{
    static WeighedList list;
    return list;
}

// The answers held among documents of the declarations that may hold one, by Ref. No.: each weighed
// from its rows read for all at once, unless the rows are those the list weighed last (then what it
// found stands), or from its own reading where those rows leave it out.
QHash<QString, SentDocuments::Answer> heldAnswers(platform::Connection& own, const QVector<Row>& candidates)
{
    if (candidates.isEmpty())
        return {};
    const QHash<QString, SentDocuments::Rows> read = SentDocuments::ReadRows(own, mayHoldAnswer(QStringLiteral("h")));
    WeighedList& list = weighed();
    const QByteArray zone = SentDocuments::ZoneKey();
    {
        const QMutexLocker locker(&list.lock);
        if (list.zone != zone)
            list.byRefNo.clear();
    }
    QHash<QString, Weighed> now;
    QHash<QString, SentDocuments::Answer> held;
    for (const Row& row : candidates) {
        const auto rows = read.constFind(row.transno);
        if (rows == read.constEnd()) {
            const SentDocuments::Answer answer = SentDocuments::HeldAnswer(own, row.transno);
            if (answer.kind == SentDocuments::Answer::Kind::Held)
                held.insert(row.transno, answer);
            continue;
        }
        Weighed w{SentDocuments::RowsKey(*rows), std::nullopt};
        bool known = false;
        {
            const QMutexLocker locker(&list.lock);
            const auto last = list.byRefNo.constFind(row.transno);
            if (last != list.byRefNo.constEnd() && last->rows == w.rows) {
                w.held = last->held;
                known = true;
            }
        }
        if (!known) {
            const SentDocuments::Answer answer = SentDocuments::HeldAnswerOf(SentDocuments::SettleRows(*rows));
            if (answer.kind == SentDocuments::Answer::Kind::Held)
                w.held = answer;
        }
        if (w.held)
            held.insert(row.transno, *w.held);
        now.insert(row.transno, std::move(w));
    }
    const QMutexLocker locker(&list.lock);
    list.byRefNo.swap(now);
    list.zone = zone;
    return held;
}

}  // namespace

QVector<Row> Queued(platform::Connection& own)
{
    QVector<Row> rows = rowsOf(own, QStringLiteral("status=") + shortdecl::SqlLetter(shortdecl::Status::Outbox));
    const shortdecl::HandOver::WaitingDocuments waiting =
        shortdecl::HandOver::Waiting(own, shortdecl::HandOver::OutFolder(own));
    // A release is refused while a send run holds the send lock, also one that stopped without
    // releasing it: it is not offered then, the row tells why and what frees it.
    bool lockRead = false;
    std::optional<shortdecl::HandOver::LockRow> runLock;
    for (Row& row : rows) {
        row.taken = waiting.taken.contains(row.transno);
        row.releasable = waiting.unheard.contains(row.transno);
        if (row.releasable) {
            const platform::Recordset mark =
                own.Query(QStringLiteral("select FILENAME from SEND_PENDING where TRANSNO=?"), {row.transno});
            row.takenFile = mark.IsEOF() ? QString() : mark.Field(0).toString().trimmed();
            if (!std::exchange(lockRead, true))
                runLock = shortdecl::HandOver::ReadLock(own);
            if (runLock) {
                shortdecl::HandOver::Release refused;
                refused.outcome = runLock->age.stale() ? shortdecl::HandOver::Release::Outcome::Stopped
                                                       : shortdecl::HandOver::Release::Outcome::Running;
                refused.workstation = runLock->workstation;
                row.releaseRefused = shortdecl::HandOver::ReleaseText(row.transno, refused);
            }
        }
    }
    // The declarations that hold an answer whose document cannot be told, whatever status they
    // stand in (waiting, queued again, accepted or rejected by an earlier answer or word): the row
    // shown once, with its choice. Answers at rest (SENT_SETTLED) hold none.
    // Each is weighed from its rows, read for them all at once; one whose rows are those the list
    // weighed at its last opening is not weighed again.
    const QVector<Row> candidates = rowsOf(own, mayHoldAnswer(QStringLiteral("short_hdr")));
    const QHash<QString, SentDocuments::Answer> heldOf = heldAnswers(own, candidates);
    // The declaration's row, listed already or added in its place, with `set` applied.
    const auto onItsRow = [&](const Row& row, const std::function<void(Row&)>& set) {
        const auto listed =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.transno == row.transno; });
        if (listed != rows.end()) {
            set(*listed);
            return;
        }
        Row added = row;
        set(added);
        InsertSorted(rows, added);
    };
    for (const Row& row : candidates) {
        const auto found = heldOf.constFind(row.transno);
        if (found != heldOf.constEnd())
            onItsRow(row, [&](Row& r) { r.held = *found; });
    }
    // The declarations with words that can be taken back: no answer read since they were given.
    for (const Row& row : rowsOf(
             own, QStringLiteral("exists (select * from SENT_ANSWER a where a.TRANSNO=short_hdr.TRANSNO and "
                                 "a.USERWORD>0 and a.WORDREAD is not null and not exists (select * from SENT_ANSWER b "
                                 "where b.TRANSNO=a.TRANSNO and b.ANSWERNO>a.WORDREAD))"))) {
        const QVector<WordTakeBack::Word> words = WordTakeBack::Words(own, row.transno);
        if (!words.isEmpty())
            onItsRow(row, [&](Row& r) { r.words = words; });
    }
    // The declarations a send run holds (a mark without a waiting state): one look at the lock
    // tells the run of them all.
    QSet<QString> held;
    for (platform::Recordset rs = own.Query(QStringLiteral("select TRANSNO,STATE from SEND_PENDING")); !rs.IsEOF();
         rs.MoveNext())
        if (MyFunc::dfStr(rs.Field(1)).trimmed().isEmpty())
            held.insert(MyFunc::dfStr(rs.Field(0)));
    if (held.isEmpty())
        return rows;
    shortdecl::HandOver::Sender sender;
    if (const std::optional<shortdecl::HandOver::LockRow> lock = shortdecl::HandOver::ReadLock(own)) {
        sender.workstation = lock->workstation;
        sender.started = lock->started;
        sender.lastSign = lock->lastSign;
        sender.stopped = lock->age.stale();
        sender.gone = lock->age.gone;
    } else {
        sender.stopped = true;
    }
    for (Row& row : rows)
        if (!row.taken && held.contains(row.transno))
            row.sending = sender;
    return rows;
}

QVector<Row> NotQueued(platform::Connection& own)
{
    return rowsOf(
        own, QStringLiteral("(status is null or status=%1)").arg(shortdecl::SqlLetter(shortdecl::Status::NotSent)));
}

StillQueuedRows StillQueued(platform::Connection& own, const QStringList& list)
{
    using shortdecl::Status;
    QSet<QString> queued;
    for (platform::Recordset rs = own.Query(QStringLiteral("select TRANSNO from short_hdr where status=?"),
                                            {shortdecl::ToLetter(Status::Outbox)});
         !rs.IsEOF(); rs.MoveNext())
        queued.insert(MyFunc::dfStr(rs.Field(0)));
    StillQueuedRows left;
    for (const QString& refNo : list) {
        if (queued.contains(refNo)) {
            left.refNos << refNo;
            continue;
        }
        const platform::Recordset rs =
            own.Query(QStringLiteral("select STATUS from short_hdr where transno=?"), {refNo});
        if (rs.IsEOF())
            continue;
        const std::optional<Status> status = shortdecl::FromLetter(MyFunc::dfStr(rs.Field(0)));
        if (status == Status::Waiting || status == Status::Error || status == Status::Finished
            || status == Status::SubGate)
            ++left.sentMeanwhile;
    }
    return left;
}

QStringList SendList(const QVector<Row>& shown, const QVector<Row>& queued)
{
    QStringList list;
    for (const QVector<Row>* rows : {&queued, &shown})
        for (const Row& row : *rows)
            if (!row.held && (row.words.isEmpty() || row.status == shortdecl::ToLetter(shortdecl::Status::Outbox)))
                list << row.transno;
    list.sort();
    list.removeDuplicates();
    return list;
}

QVector<SendRun::HeldBack> HeldBack(const QVector<Row>& queued)
{
    QVector<SendRun::HeldBack> held;
    for (const Row& row : queued)
        if (row.held && row.status == shortdecl::ToLetter(shortdecl::Status::Outbox))
            held.push_back({row.transno, shortdecl::HandOver::HeldAnswerText(row.transno, *row.held)});
    return held;
}

shortdecl::HandOver::Change SetStatus(platform::Connection& own, const QString& transno, shortdecl::Status status)
{
    using shortdecl::Status;
    // The list the row was in: the Outbox for a move out of it, the other list for a move in.
    const Status shown = status == Status::Outbox ? Status::NotSent : Status::Outbox;
    return shortdecl::HandOver::SetStatus(own, transno, shortdecl::ToLetter(shown), status);
}

void InsertSorted(QVector<Row>& rows, const Row& row)
{
    const auto at = std::upper_bound(rows.begin(), rows.end(), row,
                                     [](const Row& a, const Row& b) { return a.transno < b.transno; });
    rows.insert(at, row);
}

QString TakenCaption() { return QStringLiteral(u"VAN รับไปแล้ว รอผลจาก Log"); }

QString TakenTip()
{
    return QStringLiteral(u"โปรแกรมส่งข้อมูลของ VAN รับเอกสารไปจาก Outbound แล้ว แต่ Log ของ VAN ยังไม่แจ้งผลการส่ง "
                          u"จะไม่ถูกส่งซ้ำ การส่ง/รับ ข้อมูลครั้งถัดไปจะอ่าน Log อีกครั้ง และเปลี่ยนสถานะเมื่อ Log แจ้งผล");
}

QString ReleaseCaption() { return QStringLiteral(u"ปลดรายการ"); }

QString ReleaseTip()
{
    return QStringLiteral(
        u"โปรแกรมส่งข้อมูลของ VAN รับเอกสารไปจาก Outbound แล้ว และ Log ของ VAN ทุกวันที่โปรแกรมอาจใช้ไม่มีผลการส่ง "
        u"กดเพื่อปลดรายการให้กลับมาแก้ไขหรือส่งได้ (กรมศุลฯ อาจได้รับเอกสารนี้แล้ว)");
}

QString NotReleasableCaption() { return QStringLiteral(u"ยังปลดรายการไม่ได้"); }

QString SendingCaption(const shortdecl::HandOver::Sender& sender)
{
    if (sender.workstation.isEmpty())
        return QStringLiteral(u"ส่งแล้ว รอตรวจผล");
    if (sender.stopped)
        return QStringLiteral(u"ส่งจากเครื่อง %1 หยุดก่อนทราบผล").arg(sender.workstation);
    return QStringLiteral(u"กำลังส่งจากเครื่อง %1").arg(sender.workstation);
}

QString SendingTip(const QString& transno, const shortdecl::HandOver::Sender& sender)
{
    return shortdecl::HandOver::HeldText(transno, sender);
}

QString HeldCaption() { return QStringLiteral(u"เลือกข้อมูลที่กรมศุลฯ ตอบ"); }

QString HeldTip(const QString& status)
{
    // What the status says meanwhile: an earlier answer's or word's, not customs' last word.
    const std::optional<shortdecl::Status> now = shortdecl::FromLetter(status);
    QString standing;
    if (now == shortdecl::Status::Finished)
        standing = QStringLiteral(u"สถานะตอนนี้เป็นตอบรับ (A) ตามผลที่ทราบก่อนหน้านี้ ซึ่งผลนี้อาจเปลี่ยนได้ ");
    else if (now == shortdecl::Status::Error)
        standing = QStringLiteral(u"สถานะตอนนี้เป็นปฏิเสธ (E) ตามผลที่ทราบก่อนหน้านี้ ซึ่งผลนี้อาจเปลี่ยนได้ ");
    else if (now == shortdecl::Status::Waiting)
        standing = QStringLiteral(u"สถานะยังคงรอผลจากกรมศุลฯ ");
    return QStringLiteral(u"ส่งข้อมูลไปมากกว่าหนึ่งครั้ง และกรมศุลฯ ตอบมาหนึ่งผล ซึ่งไม่ทราบว่าเป็นผลของข้อมูลที่ส่งครั้งใด ") + standing
           + QStringLiteral(u"ผลถัดไปของกรมศุลฯ จะปรับสถานะเอง หากทราบจาก VAN หรือกรมศุลฯ ว่าเป็นผลของข้อมูลใด "
                            u"กดเพื่อเลือกข้อมูลนั้น");
}

namespace {

// What the user's word leaves in the own database, read inside the unit that applied it.
struct WordApplied {
    std::optional<ResponseDue::Due> due;
    QString filesNotice;
    std::optional<shortdecl::Status> status;  // the status after it
    bool told = false;                        // an answer told, or an acceptance found, moved the status
    int written = 0;                          // the document whose figures stand written back (0: none)
    bool filesAnew = false;                   // the amended declaration's PDF and the copy are made anew
    QSet<int> answered;                       // the documents that hold an answer after it
    bool stillHeld = false;                   // an answer is still held among documents
    QVector<SentDocuments::Document> docs;    // the declaration's documents
};

// The user's word and what it changes in the own database (the export database's part recorded as
// due), inside the caller's transaction: the one road of the word, whether it is given or only shown
// (WordFollowsApplied, which takes it back; WordFollows works the same out without writing). Nothing
// when the held answer is no longer the one shown. The declaration is read and weighed once with the
// word: what the rule gives then is what is applied, and what stands after it (applying it stores what
// the assignment changes, none of what it weighs). `before`: the declaration as settled before the
// word, where it is read already.
std::optional<WordApplied> applyWord(platform::Connection& own, const QString& transno,
                                     const SentDocuments::Answer& shown, int to, const QString& user,
                                     const SentDocuments::Settlement* before = nullptr)
{
    core::ThrowIfNewerStructure();
    std::optional<SentDocuments::Settlement> placed = shortdecl::HandOver::PlaceHeldAnswer(
        own, transno, before ? *before : SentDocuments::Settle(own, transno), shown, to, user);
    if (!placed)
        return std::nullopt;
    WordApplied applied;
    SentDocuments::Settlement& settled = *placed;
    AnswerApply::OwnWord(own, transno, settled);
    applied.told = settled.changes.accepted.has_value();
    applied.due = AnswerApply::AddDues(own, transno, settled, &applied.filesNotice, &applied.filesAnew, true);
    applied.status = shortdecl::FromLetter(shortdecl::StoredLetter(own, transno));
    applied.written = SentDocuments::WrittenDoc(own, transno);
    for (const SentDocuments::Document& doc : std::as_const(settled.docs))
        if (settled.assignment.standingOn(doc.seq) >= 0)
            applied.answered << doc.seq;
    applied.stillHeld = settled.assignment.heldGroup >= 0;
    applied.docs = std::move(settled.docs);
    return applied;
}

}  // namespace

Placed PlaceHeldAnswer(platform::Connection& own, const Row& row, int to, const QString& user)
{
    Placed placed;
    if (!row.held || row.held->awaiting.isEmpty())
        return placed;
    core::ThrowIfNewerStructure();
    // An export part a busy database or a stop left due is written first: the word's own follows it.
    for (const ResponseDue::Due& due : ResponseDue::Read(own))
        if (due.kind == ResponseDue::Kind::Export && due.refNo.compare(row.transno, Qt::CaseInsensitive) == 0)
            AnswerApply::SettleExport(due, nullptr);
    // The word, and what it changes applied as for an answer read: the own database's part with the
    // export database's part due, in one transaction.
    std::optional<ResponseDue::Due> due;
    QString filesNotice;
    {
        platform::Transaction t(own);
        const std::optional<WordApplied> applied = applyWord(own, row.transno, *row.held, to, user);
        if (!applied)
            return placed;
        due = applied->due;
        filesNotice = applied->filesNotice;
        t.Commit();
    }
    placed.placed = true;
    placed.filesNotice = filesNotice;
    if (!due)
        return placed;
    try {
        AnswerApply::SettleExport(*due, nullptr);
    } catch (const platform::Error&) {
        // Left due: the next Send/Receive writes it.
        placed.exportLeft = true;
    }
    return placed;
}

namespace {

QString statusNamed(bool accepted) { return accepted ? QStringLiteral(u"ตอบรับ (A)") : QStringLiteral(u"ปฏิเสธ (E)"); }

}  // namespace

namespace {

// The declaration as the question of a held answer reads it, once for all its choices: each choice's
// word is worked out from it, nothing written.
struct Asked {
    platform::Connection& own;
    QString transno;
    std::optional<QString> status;  // its status letter (none: no row)
    SentDocuments::Settlement settled;
    // Read when a choice first needs them: the files recorded for the declaration, and whether a
    // document (by its file name) is still handed over.
    std::optional<QVector<WordTakeBack::AcceptanceFile>> files;
    QHash<QString, bool> handed;
};

Asked asked(platform::Connection& own, const QString& transno)
{
    core::ThrowIfNewerStructure();
    Asked q{own, transno, std::nullopt, {}, std::nullopt, {}};
    const platform::Recordset hdr =
        own.Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {transno});
    if (!hdr.IsEOF())
        q.status = MyFunc::dfStr(hdr.Field(0)).trimmed();
    q.settled = SentDocuments::Settle(own, transno);
    return q;
}

// What the word that the answer shown is of the document `to` leaves, as applyWord leaves it, worked
// out from what the question read (nothing when the answer shown is no longer held).
std::optional<WordApplied> wordOutcome(Asked& q, const SentDocuments::Answer& shown, int to)
{
    std::optional<SentDocuments::Settlement> placed = SentDocuments::Placed(q.settled, shown, to);
    if (!placed)
        return std::nullopt;
    SentDocuments::Settlement& settled = *placed;
    WordApplied applied;
    applied.status = shortdecl::FromLetter(AnswerApply::OwnWordWeighed(settled, q.status, [&](const QString& fileName) {
        const auto known = q.handed.constFind(fileName);
        if (known != q.handed.constEnd())
            return *known;
        const bool handed =
            !q.own
                 .Query(QStringLiteral("select TRANSNO from SEND_PENDING where TRANSNO=? and FILENAME=?"),
                        {q.transno, fileName})
                 .IsEOF();
        q.handed.insert(fileName, handed);
        return handed;
    }));
    applied.told = settled.changes.accepted.has_value();
    applied.filesAnew = AnswerApply::FilesOwedAnew(settled, [&] {
        if (!q.files)
            q.files = WordTakeBack::Files(q.own, q.transno);
        return *q.files;
    });
    // The figures written back after it, as SentDocuments::WrittenDoc reads them once the last
    // answer's are stored (SentDocuments::Store).
    for (qsizetype i = 0; i < settled.answers.size(); ++i) {
        const int written = i + 1 == settled.answers.size() && settled.changes.writeBack != 0
                                ? settled.changes.writeBack
                                : settled.answers.at(i).written;
        if (written > 0)
            applied.written = written;
    }
    // The answer standing on each document (AnswerRule::Assignment::standingOn), the groups gone
    // through once.
    QHash<int, int> standing;
    standing.reserve(settled.assignment.groups.size());
    for (const AnswerRule::Group& g : std::as_const(settled.assignment.groups))
        standing.insert(g.doc(), g.standing);
    for (const SentDocuments::Document& doc : std::as_const(settled.docs))
        if ((doc.seq != 0 ? standing.value(doc.seq, -1) : settled.assignment.standingOn(0)) >= 0)
            applied.answered << doc.seq;
    applied.stillHeld = settled.assignment.heldGroup >= 0;
    applied.docs = std::move(settled.docs);
    return applied;
}

// The documents the answer shown may be of, each named as the user knows it (SentDocuments::Described).
QStringList namedOf(const SentDocuments::Answer& shown)
{
    QStringList named;
    for (const SentDocuments::Document& doc : shown.awaiting)
        named << SentDocuments::Described(doc);
    return named;
}

// What the word told in lines (WordFollows): `w` what it leaves, `now` the status before it and
// `writtenBefore` the figures written back before it; `named`: the documents of the answer shown
// named (namedOf).
QStringList followsOf(const std::optional<WordApplied>& w, const std::optional<shortdecl::Status>& now,
                      int writtenBefore, const SentDocuments::Answer& shown, int to, const QStringList& named)
{
    QStringList lines;
    if (!w)
        return lines;
    const auto docOf = [&](int seq) {
        for (const SentDocuments::Document& d : std::as_const(w->docs))
            if (d.seq == seq)
                return d;
        return SentDocuments::Document{};
    };
    const bool accepted = w->status == shortdecl::Status::Finished;
    const bool answered = accepted || w->status == shortdecl::Status::Error;
    if (w->status == now && (!answered || !w->told))
        lines << QStringLiteral(u"สถานะไม่เปลี่ยน");
    else if (!answered)
        lines
            << (w->status == shortdecl::Status::Waiting
                    ? QStringLiteral(u"สถานะเปลี่ยนเป็นรอผลจากกรมศุลฯ")
                    : QStringLiteral(u"สถานะเปลี่ยนเป็น %1").arg(w->status ? shortdecl::ToLetter(*w->status) : QString()));
    else if (w->status == now)
        lines << QStringLiteral(u"สถานะยังเป็น%1").arg(statusNamed(accepted));
    else
        lines << QStringLiteral(u"สถานะเปลี่ยนเป็น%1").arg(statusNamed(accepted));
    // The figures written back, and the files that follow them.
    if (w->written == 0) {
        lines << QStringLiteral(u"ใบขนขาออกไม่ถูกปรับ");
    } else if (w->written == writtenBefore && !w->filesAnew) {
        lines << QStringLiteral(u"ใบขนขาออกยังถือตามข้อมูลที่ปรับไว้แล้ว (%1) ไม่ทำ PDF และสำเนา XML ใหม่")
                     .arg(SentDocuments::Described(docOf(w->written)));
    } else if (docOf(w->written).unkept) {
        lines << QStringLiteral(u"ใบขนขาออกไม่ถูกปรับ เพราะไม่ได้เก็บข้อมูลที่ส่งไปนั้นไว้");
    } else if (!w->filesAnew) {
        // The files of those figures were made before: no second set.
        lines << QStringLiteral(u"ใบขนขาออกถูกปรับตามตัวเลขของ%1 ไม่ทำ PDF และสำเนา XML ใหม่ "
                                u"(ใช้ไฟล์ที่ทำไว้แล้วตามตัวเลขนั้น ถ้ามี)")
                     .arg(SentDocuments::Described(docOf(w->written)));
    } else {
        lines << QStringLiteral(u"ใบขนขาออก%1ตามตัวเลขของ%2 และทำ PDF ของใบขนที่ปรับแล้วกับสำเนา XML ของลูกค้า "
                                u"(ถ้ากำหนดไว้) ใหม่ตามตัวเลขนั้น")
                     .arg(w->written == writtenBefore ? QStringLiteral(u"ยังถือ") : QStringLiteral(u"ถูกปรับ"),
                          SentDocuments::Described(docOf(w->written)));
    }
    // The other documents the answer may be of: each holds an answer of its own, or still awaits one.
    for (qsizetype i = 0; i < shown.awaiting.size(); ++i) {
        const int seq = shown.awaiting.at(i).seq;
        if (seq == to)
            continue;
        // One line for each document of each choice: put together, not formatted.
        lines << (w->answered.contains(seq)
                      ? QString(QStringLiteral(u"ผลเดิมของ") % named.at(i) % QStringLiteral(u" ยังคงเป็นผลของข้อมูลนั้น"))
                      : QString(named.at(i) % QStringLiteral(u" ยังรอผลของตัวเองจากกรมศุลฯ")));
    }
    if (w->stillHeld)
        lines << QStringLiteral(u"ยังมีผลของกรมศุลฯ ที่ไม่ทราบว่าเป็นของข้อมูลใด ให้เลือกต่อในรายการนี้");
    lines << QStringLiteral(u"ไม่มีการส่งข้อมูลใดไปกรมศุลฯ จากการเลือกนี้");
    return lines;
}

// The question of the answer shown: the declaration read once (the workstation's zone read once too),
// and what each choice's word would leave told in lines.
class Question {
public:
    Question(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown)
        : mAsked(asked(own, transno)), mNow(shortdecl::FromLetter(mAsked.status.value_or(QString()))), mShown(shown),
          mNamed(namedOf(shown))
    {
    }

    // What the word that the answer shown is of the document `to` leaves, in lines.
    QStringList follows(int to)
    {
        return followsOf(wordOutcome(mAsked, mShown, to), mNow, mAsked.settled.written, mShown, to, mNamed);
    }

private:
    const SentDocuments::OneZone mZone;  // first: the declaration is read within it
    Asked mAsked;
    std::optional<shortdecl::Status> mNow;
    const SentDocuments::Answer& mShown;
    QStringList mNamed;
};

}  // namespace

QStringList WordFollows(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown, int to)
{
    return Question(own, transno, shown).follows(to);
}

QStringList WordFollowsApplied(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown,
                               int to)
{
    std::optional<shortdecl::Status> now;
    int writtenBefore = 0;
    std::optional<WordApplied> w;
    {
        platform::Transaction t(own);
        now = shortdecl::FromLetter(shortdecl::StoredLetter(own, transno));
        const SentDocuments::Settlement before = SentDocuments::Settle(own, transno);
        writtenBefore = before.written;
        w = applyWord(own, transno, shown, to, QString(), &before);
    }
    return followsOf(w, now, writtenBefore, shown, to, namedOf(shown));
}

QVector<Choice> Choices(platform::Connection& own, const Row& row)
{
    QVector<Choice> choices;
    if (!row.held)
        return choices;
    QVector<int> seqs;
    for (const SentDocuments::Document& doc : row.held->awaiting)
        seqs << (doc.unkept ? -1 : doc.seq);
    const QVector<SentDocuments::Apart> figures = SentDocuments::FiguresApart(own, row.transno, seqs);
    // The declaration read once for every choice, each choice's word worked out from it.
    Question question(own, row.transno, *row.held);
    for (int i = 0; i < row.held->awaiting.size(); ++i) {
        Choice choice;
        choice.doc = row.held->awaiting.at(i);
        choice.figures = figures.at(i).lines();
        if (choice.figures.isEmpty())
            choice.figures << QStringLiteral(u"ไม่ได้เก็บตัวเลขไว้");
        choice.follows = question.follows(choice.doc.seq);
        choices << choice;
    }
    return choices;
}

QString FinalText()
{
    return QStringLiteral(u"การเลือกนี้ยกเลิกได้ด้วยปุ่ม \"%1\" ในรายการนี้ จนกว่าจะได้รับผลถัดไปของกรมศุลฯ")
        .arg(WordTakeBack::Caption());
}

QString PlaceQuestion(platform::Connection& own, const Row& row)
{
    const QString question = shortdecl::HandOver::PlaceQuestion(row.transno, *row.held);
    if (row.held->awaiting.size() != 2)
        return question;
    Question choices(own, row.transno, *row.held);
    const auto follows = [&](const SentDocuments::Document& doc) {
        return choices.follows(doc.seq).join(QStringLiteral(u" / "));
    };
    return question + QStringLiteral("\r\n") + QStringLiteral(u"เมื่อกด Yes : ") + follows(row.held->awaiting.last())
           + QStringLiteral("\r\n") + QStringLiteral(u"เมื่อกด No : ") + follows(row.held->awaiting.first())
           + QStringLiteral("\r\n") + FinalText();
}

namespace {

// What a take-back leaves in the own database, read inside the unit that applied it.
struct TakeBackApplied {
    AnswerApply::TakenBack applied;
    QString statusBefore, status;  // the status letters before and after it
    bool heldAgain = false;        // the answer it was on is held again among documents
    QVector<int> heldOn;           // ... else the documents it is of now (none: of none yet)
    bool otherWords = false;       // other words of the declaration stand
};

// The recorded files of a declaration found on the disk (looked at outside every unit).
QVector<WordTakeBack::AcceptanceFile> filesOnDisk(platform::Connection& own, const QString& transno)
{
    QVector<WordTakeBack::AcceptanceFile> there;
    for (const WordTakeBack::AcceptanceFile& f : WordTakeBack::Files(own, transno))
        if (QFileInfo::exists(f.path))
            there << f;
    return there;
}

// The take-back of a word and what it changes in the own database (the export database's part
// recorded as due), inside the caller's transaction: the one road of the take-back, whether it is done
// or only shown (TakeBackFollows, which rolls it back). Nothing, with the refusal, when the word is no
// longer as shown.
std::optional<TakeBackApplied> applyTakeBack(platform::Connection& own, const QString& transno,
                                             const WordTakeBack::Word& word, const QString& user,
                                             const QVector<WordTakeBack::AcceptanceFile>& onDisk, QString* refusal)
{
    const SentDocuments::Settlement withWord = SentDocuments::Settle(own, transno);
    TakeBackApplied t;
    t.statusBefore = shortdecl::StoredLetter(own, transno);
    if (!shortdecl::HandOver::TakeBackWord(own, transno, word, user, refusal))
        return std::nullopt;
    t.applied = AnswerApply::TakeBack(own, transno, withWord, word, onDisk);
    t.status = shortdecl::StoredLetter(own, transno);
    const SentDocuments::Settlement after = SentDocuments::Settle(own, transno);
    for (int i = 0; i < after.answers.size(); ++i) {
        if (after.answers.at(i).no != word.answers.first().answerNo)
            continue;
        for (const AnswerRule::Group& g : after.assignment.groups)
            if (g.answers.contains(i)) {
                t.heldAgain = g.held();
                t.heldOn = g.docs;
            }
        break;
    }
    t.otherWords = !WordTakeBack::Words(own, transno).isEmpty();
    return t;
}

}  // namespace

QStringList TakeBackFollows(platform::Connection& own, const Row& row, const WordTakeBack::Word& word)
{
    const QVector<WordTakeBack::AcceptanceFile> onDisk = filesOnDisk(own, row.transno);
    // The take-back applied as it would be, read, and rolled back: what is told is what follows.
    std::optional<TakeBackApplied> t;
    QVector<SentDocuments::Document> docs;
    {
        platform::Transaction tx(own);
        t = applyTakeBack(own, row.transno, word, QString(), onDisk, nullptr);
        docs = SentDocuments::Documents(own, row.transno);
    }
    QStringList lines;
    if (!t)
        return lines;
    const auto docOf = [&](int seq) {
        for (const SentDocuments::Document& d : std::as_const(docs))
            if (d.seq == seq)
                return d;
        return SentDocuments::Document{};
    };
    if (t->heldAgain) {
        lines << QStringLiteral(u"ผลของกรมศุลฯ ที่เลือกไว้กลับมารอการเลือกในรายการนี้อีกครั้ง");
    } else if (t->heldOn.size() == 1) {
        lines << QStringLiteral(u"ผลของกรมศุลฯ นี้ยังเป็นผลของ%1 ตามผลอื่นของกรมศุลฯ และการเลือกที่เหลือ ไม่ต้องเลือกอีก")
                     .arg(SentDocuments::Described(docOf(t->heldOn.first())));
    }
    if (t->status == t->statusBefore)
        lines << QStringLiteral(u"สถานะไม่เปลี่ยน");
    else if (t->status == word.statusBefore)
        lines << QStringLiteral(u"สถานะกลับเป็น %1 ตามก่อนการเลือก").arg(shortdecl::StatusCaption(t->status));
    else
        lines << QStringLiteral(u"สถานะเปลี่ยนเป็น %1").arg(shortdecl::StatusCaption(t->status));
    const AnswerApply::TakenBack& a = t->applied;
    if (a.written == a.writtenBefore)
        lines << QStringLiteral(u"ใบขนขาออกไม่เปลี่ยน");
    else if (a.written == 0)
        lines << QStringLiteral(u"ใบขนขาออกกลับเป็นตัวเลขที่สำแดงไว้ก่อนถูกปรับ");
    else
        lines << QStringLiteral(u"ใบขนขาออกถูกปรับกลับตามตัวเลขของ%1 ที่กรมศุลฯ รับ")
                     .arg(SentDocuments::Described(docOf(a.written)));
    if (!a.removed.isEmpty())
        lines << QStringLiteral(u"ไฟล์ PDF ของใบขนที่ปรับแล้วและสำเนา XML ของลูกค้าที่ทำตามการเลือกนี้ (ตามตัวเลขของ%1) ถูกลบ")
                     .arg(SentDocuments::Described(docOf(a.writtenBefore)));
    if (!a.restored.isEmpty())
        lines << QStringLiteral(
            u"ไฟล์ PDF ของใบขนที่ปรับแล้วและสำเนา XML ของลูกค้าที่การเลือกนี้ทำแทนไฟล์เดิมชื่อเดียวกัน กลับเป็นไฟล์เดิมก่อนการเลือก");
    if (a.filesAnew)
        lines << QStringLiteral(
                     u"ทำ PDF ของใบขนที่ปรับแล้วกับสำเนา XML ของลูกค้า (ถ้ากำหนดไว้) ตามตัวเลขของ%1 ใหม่ เพราะไม่พบไฟล์เดิม")
                     .arg(SentDocuments::Described(docOf(a.written)));
    if (t->otherWords)
        lines << QStringLiteral(u"การเลือกผลอื่นของรายการนี้ยังคงอยู่ ไม่ถูกยกเลิก");
    lines << QStringLiteral(u"ไม่มีการส่งข้อมูลใดไปกรมศุลฯ จากการยกเลิกนี้");
    return lines;
}

TakenBack TakeBackWord(platform::Connection& own, const Row& row, const WordTakeBack::Word& word, const QString& user)
{
    // Nothing is settled or taken back on a database a later program updated.
    core::ThrowIfNewerStructure();
    TakenBack taken;
    // An export part a busy database or a stop left due is written first: the take-back's follows it.
    for (const ResponseDue::Due& due : ResponseDue::Read(own))
        if (due.kind == ResponseDue::Kind::Export && due.refNo.compare(row.transno, Qt::CaseInsensitive) == 0)
            AnswerApply::SettleExport(due, nullptr);
    // The files are looked at before the unit: no unit waits on the disk.
    const QVector<WordTakeBack::AcceptanceFile> onDisk = filesOnDisk(own, row.transno);
    std::optional<ResponseDue::Due> due;
    {
        platform::Transaction t(own);
        const std::optional<TakeBackApplied> applied =
            applyTakeBack(own, row.transno, word, user, onDisk, &taken.refusal);
        if (!applied)
            return taken;
        due = applied->applied.due;
        taken.filesDue = applied->applied.removed + applied->applied.restored;
        t.Commit();
    }
    taken.taken = true;
    if (!due)
        return taken;
    try {
        AnswerApply::SettleExport(*due, nullptr);
    } catch (const platform::Error&) {
        // Left due: the next Send/Receive writes it.
        taken.exportLeft = true;
    }
    return taken;
}

QString TakenBackText(const QString& transno, const WordTakeBack::Word& word)
{
    return QStringLiteral(u"ยกเลิกการเลือกผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 แล้ว")
               .arg(word.msgType == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                    shortdecl::HandOver::StampShown(word.stamp), transno)
           + QStringLiteral("\r\n")
           + QStringLiteral(u"ผลนี้กลับมารอการเลือกในรายการนี้ กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ แล้วเลือกข้อมูลที่ถูกต้อง");
}

QString ExportLeftText(const QString& transno)
{
    return QStringLiteral(u"บันทึกผลของกรมศุลฯ ของ Ref. No. %1 ตามที่เลือกแล้ว แต่ฐานข้อมูลใบขนขาออกไม่ว่างในขณะนี้ "
                          u"ใบขนขาออกจะถูกปรับ และไฟล์ PDF ของใบขนที่ปรับแล้วกับสำเนา XML ของลูกค้า (ถ้ามี) "
                          u"จะถูกบันทึก เมื่อกด ส่ง/รับ ข้อมูล ครั้งถัดไป")
        .arg(transno);
}

QString ProfileRefusal(const QString& transno)
{
    return QStringLiteral("Profile:") + transno.left(4) + QStringLiteral(u" ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup");
}

}  // namespace OutboxRows
