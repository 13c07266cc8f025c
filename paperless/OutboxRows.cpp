#include "paperless/OutboxRows.h"

#include "core/MyFuncSql.h"

#include <QSet>
#include <algorithm>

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
    for (Row& row : rows) {
        row.taken = waiting.taken.contains(row.transno);
        row.releasable = waiting.unheard.contains(row.transno);
        if (row.releasable) {
            const platform::Recordset mark =
                own.Query(QStringLiteral("select FILENAME from SEND_PENDING where TRANSNO=?"), {row.transno});
            row.takenFile = mark.IsEOF() ? QString() : mark.Field(0).toString().trimmed();
        }
    }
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

QString ProfileRefusal(const QString& transno)
{
    return QStringLiteral("Profile:") + transno.left(4) + QStringLiteral(u" ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup");
}

}  // namespace OutboxRows
