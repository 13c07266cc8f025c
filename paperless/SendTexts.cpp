// What a send run tells the user in its own texts: its failure lines, the documents the VAN
// program took whose day log has not told yet, and a run stopped because it lost its lock.
#include "paperless/SendTexts.h"

#include "decl/HandOver.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"

#include <QFile>
#include <QFileInfo>

namespace SendRun {
namespace {

// Builds the Thai messages a send run shows, from Ref. Nos. and reasons its callers have already
// gathered. Texts go back as strings for the caller to show or to join into the failure text with
// AddFailure. The two withdrawal texts share WithdrawnFileWhere, which looks at the disk at the
// moment of the call, so their wording depends on when they are built. Lines inside a text are
// parted by CR LF with none at the end, so texts can be chained without blank lines.
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Splits the held entries into two lists in the same order: the Ref. Nos. fill one sentence, the
// reasons follow one to a line. An empty list is not caught here and would give a sentence naming
// nothing, so the caller checks first.
QString HeldBackText(const QVector<HeldBack>& held)
{
    QStringList refNos;
    QStringList whys;
    for (const HeldBack& h : held) {
        refNos << h.refNo;
        whys << h.why;
    }
    // The button's name comes from OutboxRows rather than being typed into the sentence, so the
    // text follows a change of the caption.
    return QStringLiteral(u"ไม่ได้ส่ง %1 ในรอบนี้ เพราะมีผลของกรมศุลฯ ที่ยังไม่ทราบว่าเป็นผลของข้อมูลที่ส่งครั้งใด "
                          u"รายการยังอยู่ใน Outbox :")
               .arg(refNos.join(QStringLiteral(", ")))
           + kCrLf + whys.join(kCrLf) + kCrLf
           + QStringLiteral(u"กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ แล้วกดปุ่ม \"%1\" ของรายการนั้นในรายการ Outbox "
                            u"เพื่อเลือกว่าเป็นผลของข้อมูลใด เมื่อเลือกแล้ว รายการที่ยังอยู่ใน Outbox จะถูกส่งเมื่อกด ส่ง/รับ ข้อมูลอีกครั้ง")
                 .arg(OutboxRows::HeldCaption());
}

// Like HeldBackText, does not test for an empty list.
QString TakenCopiesText(const QStringList& refNos)
{
    return QStringLiteral(u"เอกสารของ %1 ที่โปรแกรมส่งข้อมูลของ VAN รับไปแล้ว กลับมาอยู่ใน Outbound อีก จึงนำสำเนานั้นออก "
                          u"และไม่ส่งซ้ำ เพราะกรมศุลฯ อาจได้รับเอกสารนี้แล้ว")
               .arg(refNos.join(QStringLiteral(", ")))
           + kCrLf
           + QStringLiteral(u"ไม่ต้องส่งใหม่ รายการรอผลการส่งจาก Log ของ VAN หรือผลตอบกลับจากกรมศุลฯ ตามเดิม "
                            u"หากไม่มีผลใดมา กดปุ่ม \"%1\" ของรายการนั้นในรายการ Outbox เมื่อปุ่มนั้นแสดง")
                 .arg(OutboxRows::ReleaseCaption());
}

QString WithdrawnFileWhere(const QString& path)
{
    const QString aside = shortdecl::HandOver::SetAsidePath(path);
    // The original place is asked about first: if a file lies at both paths, the document counts
    // as still in Outbound, because there it can still be picked up.
    if (QFile::exists(path))
        return QStringLiteral(u"ไฟล์ %1 ยังอยู่ใน Outbound ตามเดิม เอกสารนี้ยังไม่ได้ถูกส่ง").arg(path);
    if (QFile::exists(aside))
        return QStringLiteral(u"ไฟล์ถูกย้ายออกจาก Outbound ไปไว้ที่ %1 แล้ว (โปรแกรมส่งข้อมูลของ VAN จะไม่รับไปส่ง) "
                              u"เอกสารนี้ไม่ได้ถูกส่ง")
            .arg(aside);
    // Found at neither path, the file may have been taken by the VAN program, so this answer alone
    // does not say that the document was not sent.
    return QStringLiteral(u"ไฟล์ %1 ไม่อยู่ใน Outbound แล้ว โปรแกรมส่งข้อมูลของ VAN อาจรับไปส่งแล้ว").arg(path);
}

QString WithdrawalFailedText(const QString& refNo, const QString& path, const QString& why)
{
    // The three values go into one arg call, which fills the places in a single pass: a percent
    // sign with a digit inside the database's own message is left as it is. Chained calls could
    // replace it. The file's whereabouts are appended afterwards for the same effect.
    return QStringLiteral(u"นำเอกสาร %1 ของ Ref No. %2 ออกจาก Outbound ไม่เสร็จ : บันทึกลงฐานข้อมูลของโปรแกรมไม่ได้ (%3) ")
               .arg(QFileInfo(path).fileName(), refNo, why)
           + WithdrawnFileWhere(path) + QStringLiteral(u" รายการยังอยู่ใน Outbox และการ ส่ง/รับ ข้อมูลครั้งถัดไปจะจัดการเอกสารนี้ต่อ")
           + kCrLf
           + QStringLiteral(u"กรุณาตรวจสอบพื้นที่ว่างและสิทธิ์ของฐานข้อมูล แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง "
                            u"(ถ้ายังไม่ได้ กรุณาแจ้งผู้ดูแลระบบพร้อมข้อความนี้)");
}

QString WithdrawalStuckText(const QString& refNo, const QString& path, bool busy)
{
    // The flag picks the reason here and the advice at the end of the text; a further cause needs
    // both choices extended, or the user is told to fix the wrong thing.
    const QString why = busy ? QStringLiteral(u"เครื่องอื่นกำลังบันทึกข้อมูลลงฐานข้อมูลอยู่นานเกินรอ")
                             : QStringLiteral(u"ย้ายไฟล์ออกจาก Outbound ไม่ได้");
    return QStringLiteral(u"นำเอกสาร %1 ของ Ref No. %2 ออกจาก Outbound ไม่เสร็จ : %3 ")
               .arg(QFileInfo(path).fileName(), refNo, why)
           + WithdrawnFileWhere(path) + QStringLiteral(u" รายการยังอยู่ใน Outbox และการ ส่ง/รับ ข้อมูลครั้งถัดไปจะจัดการเอกสารนี้ต่อ")
           + kCrLf
           + (busy ? QStringLiteral(u"กรุณารอสักครู่ แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง")
                   : QStringLiteral(u"กรุณาตรวจสอบสิทธิ์ของโฟลเดอร์ Outbound แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง"));
}

void AddFailure(QString& failures, const QString& text)
{
    // The separator goes in before a line, and not before the first: "" plus A gives A, then
    // adding B gives A, CR LF, B. An empty text added to a non-empty one would leave a trailing
    // line break.
    if (!failures.isEmpty())
        failures += kCrLf;
    failures += text;
}

QString TakenText(const QStringList& refNos, const QStringList& unheard)
{
    // The count is filled in before the names, so nothing in a Ref. No. is scanned for a place
    // marker.
    QString text =
        QStringLiteral(u"มีเอกสาร %1 ฉบับที่โปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound แล้ว แต่ Log ของ VAN ยังไม่แจ้งผลการส่ง : %2")
            .arg(refNos.size())
            .arg(refNos.join(QStringLiteral(", ")))
        + kCrLf + QStringLiteral(u"เอกสารเหล่านี้จะไม่ถูกส่งซ้ำ");
    // Each document is told one thing: those a day log may still tell of wait for the next run,
    // those every day log was read about are the user's to check and release.
    QStringList waiting;
    // Keeps the order of refNos. With refNos A, B, C and unheard B, waiting becomes A, C.
    for (const QString& refNo : refNos)
        if (!unheard.contains(refNo))
            waiting << refNo;
    if (!waiting.isEmpty()) {
        text += QStringLiteral(u" การส่ง/รับ ข้อมูลครั้งถัดไปจะอ่าน Log ของ VAN ตั้งแต่วันก่อนวันที่ส่งจนถึงวันถัดจากวันนั้นอีกครั้ง "
                               u"และเปลี่ยนสถานะเมื่อ Log แจ้งผล");
        // The waiting ones are named again only when the list is split; otherwise they are exactly
        // the Ref. Nos. in the first sentence.
        if (!unheard.isEmpty())
            text += QStringLiteral(" : ") + waiting.join(QStringLiteral(", "));
    }
    if (!unheard.isEmpty())
        text += kCrLf
                + QStringLiteral(u"Log ของ VAN ทุกวันที่โปรแกรมอาจใช้ไม่มีผลการส่งของ : %1 หาก Log ถูกลบหรือวันที่ของเครื่อง VAN ผิด "
                                 u"จะไม่มี Log ใดแจ้งผลอีก ตรวจสอบกับ VAN หรือกรมศุลฯ แล้วปลดรายการได้ที่หน้าจอ Outbox")
                      .arg(unheard.join(QStringLiteral(", ")));
    return text;
}

QString LostText(const QString& holder, const QStringList& handed)
{
    // With no name, or with this workstation's own name in any letter case, the text says "another
    // machine": naming this one would have it stopped by itself.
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

// Sorts the Ref. Nos. into groups, each with its own line. With queued A, B, C, D, handed A, B, C,
// sent A and withdrawn C, the lines tell C taken back, A sent, B waiting for its result and D not
// sent.
QString BusyLeftText(const QStringList& queued, const QStringList& handed, const QStringList& sent,
                     const QList<QPair<QString, QString>>& withdrawn)
{
    const QString comma = QStringLiteral(", ");
    // Taken back from the out folder, each with where its file lies.
    QStringList takenBack, withdrawnRefs;
    for (const auto& [refNo, where] : withdrawn) {
        takenBack << QStringLiteral(u"เอกสารที่ดึงกลับจาก Outbound : ") + where + QStringLiteral(u" รายการยังอยู่ใน Outbox : ")
                         + refNo;
        withdrawnRefs << refNo;
    }
    QStringList waiting, left;  // handed over and not told sent; not handed over
    // A withdrawn document is left out here and below even though it was handed over, since its
    // own line already says where its file lies. The test against the list being built drops
    // duplicates.
    for (const QString& refNo : handed)
        if (!sent.contains(refNo) && !waiting.contains(refNo) && !withdrawnRefs.contains(refNo))
            waiting << refNo;
    for (const QString& refNo : queued)
        if (!handed.contains(refNo) && !sent.contains(refNo) && !left.contains(refNo) && !withdrawnRefs.contains(refNo))
            left << refNo;
    // Nothing sent and nothing waiting means no document of this run is on its way, so the
    // remaining ones are told that the run stopped before sending. Documents taken back may still
    // come first.
    if (waiting.isEmpty() && sent.isEmpty()) {
        if (!left.isEmpty())
            takenBack << QStringLiteral(u"การส่ง/รับ ข้อมูลครั้งนี้หยุดก่อนส่งเอกสารใด รายการยังอยู่ใน Outbox : ") + left.join(comma);
        // Joining an empty list gives "", the result when all the lists are empty.
        return takenBack.join(kCrLf);
    }
    QStringList text = takenBack;
    if (!sent.isEmpty())
        text << QStringLiteral(u"ส่งข้อมูลแล้ว : ") + sent.join(comma);
    if (!waiting.isEmpty())
        text << QStringLiteral(u"เอกสารที่วางไว้ใน Outbound ให้โปรแกรมส่งข้อมูลของ VAN แล้ว การส่ง/รับ ข้อมูลครั้งถัดไป"
                               u"จะตรวจผลการส่งและเปลี่ยนสถานะเอง : ")
                    + waiting.join(comma);
    if (!left.isEmpty())
        text << QStringLiteral(u"ยังไม่ได้ส่ง รายการยังอยู่ใน Outbox : ") + left.join(comma);
    return text.join(kCrLf);
}

}  // namespace SendRun
