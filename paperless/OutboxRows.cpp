#include "paperless/OutboxRows.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "paperless/AnswerApply.h"
#include "paperless/ResponseDue.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace OutboxRows {
namespace {

QVector<Row> rowsOf(platform::Connection& own, const QString& where)
{
    platform::Recordset rs = own.Query(QStringLiteral("select TRANSNO, DECNO, CMCODE, TOTNUMPACK from short_hdr where ")
                                       + where + QStringLiteral(" order by transno"));
    QVector<Row> rows;
    rows.reserve(rs.RecordCount());
    for (; !rs.IsEOF(); rs.MoveNext())
        rows.push_back({MyFunc::dfStr(rs.Field(0)), MyFunc::dfStr(rs.Field(1)), MyFunc::dfStr(rs.Field(2)),
                        MyFunc::dfNumber(rs.Field(3)).toDouble()});
    return rows;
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
    // The declarations that hold an answer whose document cannot be told: waiting for customs, or
    // queued again (the row shown once, with its choice).
    for (const Row& row : rowsOf(own, QStringLiteral("status in (%1,%2) and exists (select * from SENT_ANSWER a, "
                                                     "SENT_DOC s where a.TRANSNO=short_hdr.TRANSNO and "
                                                     "s.TRANSNO=short_hdr.TRANSNO and s.SEQ>1)")
                                          .arg(shortdecl::SqlLetter(shortdecl::Status::Waiting),
                                               shortdecl::SqlLetter(shortdecl::Status::Outbox)))) {
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own, row.transno);
        if (held.kind != SentDocuments::Answer::Kind::Held)
            continue;
        const auto queued =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.transno == row.transno; });
        if (queued != rows.end()) {
            queued->held = held;
            continue;
        }
        Row answered = row;
        answered.held = held;
        InsertSorted(rows, answered);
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
            if (!row.held)
                list << row.transno;
    list.sort();
    list.removeDuplicates();
    return list;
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

QString HeldTip()
{
    return QStringLiteral(u"ส่งข้อมูลซ้ำระหว่างรอผล และกรมศุลฯ ตอบมาหนึ่งผล ซึ่งไม่ทราบว่าเป็นผลของข้อมูลที่ส่งครั้งใด "
                          u"ผลถัดไปของกรมศุลฯ จะปรับสถานะเอง หากกรมศุลฯ ได้รับข้อมูลเพียงครั้งเดียว กดเพื่อเลือกข้อมูลนั้น");
}

Placed PlaceHeldAnswer(platform::Connection& own, const Row& row, int to, const QString& user)
{
    Placed placed;
    if (!row.held || row.held->awaiting.isEmpty())
        return placed;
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
        if (!shortdecl::HandOver::PlaceHeldAnswer(own, row.transno, *row.held, to, user))
            return placed;
        SentDocuments::Settlement settled = SentDocuments::Settle(own, row.transno);
        AnswerApply::Own(own, row.transno, settled);
        due = AnswerApply::AddDues(own, row.transno, settled, &filesNotice);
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
