// What a send run reads of its moment and of the VAN's day logs (the send stamp, which document was
// sent or failed, how many send-log rows each gets, where a day's log is) and what it tells the user
// at its end.
#include "paperless/SendRun.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "paperless/SendHandOver.h"
#include "platform/Clock.h"
#include "paperless/ShortDocument.h"

#include <QSet>

namespace SendRun {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void AddFailure(QString& failures, const QString& text)
{
    if (!failures.isEmpty())
        failures += kCrLf;
    failures += text;
}

QString TakenText(const QStringList& refNos, const QStringList& unheard)
{
    QString text =
        QStringLiteral(u"มีเอกสาร %1 ฉบับที่โปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound แล้ว แต่ Log ของ VAN ยังไม่แจ้งผลการส่ง : %2")
            .arg(refNos.size())
            .arg(refNos.join(QStringLiteral(", ")))
        + kCrLf
        + QStringLiteral(
            u"เอกสารเหล่านี้จะไม่ถูกส่งซ้ำ การส่ง/รับ ข้อมูลครั้งถัดไปจะอ่าน Log ของ VAN ตั้งแต่วันก่อนวันที่ส่งจนถึงวันถัดจากวันนั้นอีกครั้ง "
            u"และเปลี่ยนสถานะเมื่อ Log แจ้งผล");
    if (!unheard.isEmpty())
        text += kCrLf
                + QStringLiteral(u"Log ของ VAN ทุกวันที่โปรแกรมอาจใช้ไม่มีผลการส่งของ : %1 หาก Log ถูกลบหรือวันที่ของเครื่อง VAN ผิด "
                                 u"จะไม่มี Log ใดแจ้งผลอีก ตรวจสอบกับ VAN หรือกรมศุลฯ แล้วปลดรายการได้ที่หน้าจอ Outbox")
                      .arg(unheard.join(QStringLiteral(", ")));
    return text;
}

QString DayLogPath(const QString& logFolder, const QDate& day)
{
    const QString folder = logFolder.trimmed();
    if (folder.isEmpty())
        return QString();
    return ShortDocument::JoinPath(folder, day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
}

QString JudgeLog(const QStringList& lines, QVector<WrittenDoc>& docs)
{
    // Documents by file name, grouped by the length of their names.
    QHash<QString, QVector<int>> byName;
    QSet<int> lengths;
    for (int i = 0; i < docs.size(); ++i) {
        byName[docs[i].fileName].push_back(i);
        lengths.insert(int(docs[i].fileName.size()));
    }
    QString failures;
    for (const QString& line : lines) {
        const qsizetype p = line.indexOf(QLatin1String("ebxml"));
        if (p < 0)
            continue;
        const QStringView step = QStringView(line).mid(11);
        const bool failed = line.endsWith(QLatin1String("Failed"));
        const bool success = line.endsWith(QLatin1String("Success"));
        for (const int length : lengths) {
            const auto it = byName.constFind(line.mid(p, length));
            if (it == byName.constEnd())
                continue;
            for (const int i : *it) {
                WrittenDoc& doc = docs[i];
                QString text;
                if (step.startsWith(QLatin1String("Sign file")) && failed)
                    text = QStringLiteral(u"การลงลายเซ็นต์ล้มเหลว ให้ทำการส่ง Ref No. ") + doc.refNo
                           + QStringLiteral(u" อีกครั้ง");
                else if (step.startsWith(QLatin1String("Compressed")) && failed)
                    text = QStringLiteral(u"การบีบอัดไฟล์ล้มเหลว ให้ตรวจสอบโปรแกรมสำหรับ บีบอัดไฟล์ แล้วทำการส่ง Ref No. ")
                           + doc.refNo + QStringLiteral(u" อีกครั้ง");
                else if (step.startsWith(QLatin1String("SendFile")) && failed)
                    text = QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ") + doc.refNo + QStringLiteral(u" อีกครั้ง");
                else if (step.startsWith(QLatin1String("SendFile")) && success)
                    doc.sent = true;
                if (!text.isEmpty()) {
                    doc.failed = true;
                    AddFailure(failures, text);
                }
            }
        }
    }
    return failures;
}

QHash<QString, int> SendFileLineCounts(const QStringList& lines, const QVector<WrittenDoc>& docs)
{
    QHash<QString, int> counts;
    QSet<int> lengths;
    for (const WrittenDoc& doc : docs) {
        counts.insert(doc.fileName.toLower(), 0);
        lengths.insert(int(doc.fileName.size()));
    }
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("SendFile"), Qt::CaseInsensitive))
            continue;
        const QString lower = line.toLower();
        // Every place a name could start: document names begin with "ebxml".
        QSet<QString> named;
        for (qsizetype p = lower.indexOf(QLatin1String("ebxml")); p >= 0;
             p = lower.indexOf(QLatin1String("ebxml"), p + 1))
            for (const int length : lengths) {
                const QString candidate = lower.mid(p, length);
                if (counts.contains(candidate))
                    named.insert(candidate);
            }
        for (const QString& name : named)
            ++counts[name];
    }
    return counts;
}

QStringList ForeignRefNos(const QStringList& outbox, const QString& profile)
{
    QStringList foreign;
    for (const QString& ref : outbox)
        if (ref.left(4) != profile)
            foreign << ref;
    return foreign;
}

SendStamp ReadSendStamp()
{
    SendStamp stamp;
    const platform::Dialect& dialect = core::dialect();
    if (dialect.ServerClock()) {
        const platform::Recordset rs = core::OwnConn().Query(dialect.ServerNowSql());
        stamp.date = rs.Field(QStringLiteral("sysdate")).toDateTime();
        stamp.time = stamp.date.time().toString(QStringLiteral("hh:mm:ss"));
    } else {
        const QDateTime now = platform::Clock::now();
        stamp.date = QDateTime(now.date(), QTime(0, 0));
        stamp.time = now.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return stamp;
}

QString LostText(const QString& holder, const QStringList& handed)
{
    const QString other =
        holder.isEmpty() || holder.compare(SendHandOver::Lock::Workstation(), Qt::CaseInsensitive) == 0
            ? QStringLiteral(u"เครื่องอื่น")
            : QStringLiteral(u"เครื่อง %1 ").arg(holder);  // a blank after the name, before the Thai
    QString text = QStringLiteral(u"การส่ง/รับ ข้อมูลของเครื่องนี้หยุดแล้ว เพราะ%1รับการส่งข้อมูลต่อไปแล้ว "
                                  u"(เครื่องนี้ไม่ได้แจ้งว่ายังส่งอยู่นานเกินกำหนด เช่น เครื่องถูกพักหรือค้างไประยะหนึ่ง)")
                       .arg(other)
                   + kCrLf + QStringLiteral(u"ตั้งแต่นั้นเครื่องนี้ไม่ได้เปลี่ยนสถานะ ไม่ได้บันทึกผลการส่งและผลตอบกลับใดๆ อีก");
    if (!handed.isEmpty())
        text += kCrLf
                + QStringLiteral(u"เอกสารที่เครื่องนี้ส่งให้โปรแกรมของ VAN แล้ว การส่ง/รับ ข้อมูลที่รับต่อ (หรือครั้งถัดไป) "
                                 u"จะตรวจผลการส่งจาก Log ของ VAN และเปลี่ยนสถานะเอง : ")
                + handed.join(QStringLiteral(", "));
    text += kCrLf + QStringLiteral(u"ไฟล์ตอบกลับที่ยังไม่ได้บันทึกยังอยู่ใน Inbound และจะถูกบันทึกในการส่ง/รับ ข้อมูลครั้งถัดไป") + kCrLf
            + QStringLiteral(u"กรุณาตรวจสอบสถานะของรายการอีกครั้ง");
    return text;
}

}  // namespace SendRun
