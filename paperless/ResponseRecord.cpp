// The recording of one customs answer: its status, response row, write-back and activity row, what
// the user is told of an answer to figures other than those stored now, and why a file's answers
// cannot be recorded yet.
#include "paperless/ResponseReading.h"

#include "core/ProgramState.h"
#include "paperless/ActivityResponse.h"
#include "decl/ExportWriteBack.h"
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseTable.h"

namespace ResponseReading {
namespace {

// An element that was not read gives the empty text, never a Null.
QString Text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

// What the user is told of an answer whose figures are not the declaration's stored ones: an
// answer to an earlier document (moved false; moved, the acceptance of one moment with its
// rejection, while a later document awaits its own answer), or an acceptance of figures saved over
// since.
QString AnswerNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, bool moved)
{
    const QString handed = doc.handed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString answer = accepted ? QStringLiteral("ตอบรับ") : QStringLiteral("ปฏิเสธ");
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ %2ข้อมูลที่ส่งไปเมื่อ %3").arg(refNo, answer, handed);
    if (accepted)
        text += QStringLiteral(" ใบขนขาออกถูกปรับตามข้อมูลที่กรมศุลฯ รับนั้น");
    if (!moved)
        return text + QStringLiteral(" ส่วนข้อมูลที่แก้ไขภายหลังรอส่งหรือรอผลของตัวเองอยู่ สถานะจึงไม่เปลี่ยน");
    if (doc.newer)
        return text + QStringLiteral(" (ผลนี้ลงเวลาเดียวกับผลที่บันทึกไว้แล้วของข้อมูลนั้น) ส่วนข้อมูลที่ส่งไปภายหลังรอผลของตัวเองอยู่");
    return text + QStringLiteral(" แต่ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ ข้อมูลใหม่จะถึงกรมศุลฯ เมื่อส่งอีกครั้งเท่านั้น");
}

QString AnswerWord(bool accepted) { return accepted ? QStringLiteral("ตอบรับ") : QStringLiteral("ปฏิเสธ"); }

// An answer recorded already, delivered again.
QString RepeatNotice(const QString& refNo, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ได้รับซ้ำกับที่บันทึกไว้แล้ว "
                          "สถานะและใบขนขาออกจึงไม่เปลี่ยน")
        .arg(refNo, AnswerWord(accepted), stamp);
}

// An answer made, by customs' own stamps, before the answer the declaration's last document holds
// (or a rejection of the same second as its acceptance).
QString EarlierNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ไม่ได้มาหลังผล%4ที่บันทึกไว้แล้ว ลงเวลา %5 "
                          "จึงไม่เปลี่ยนผลนั้น สถานะและใบขนขาออกจึงไม่เปลี่ยน")
        .arg(refNo, AnswerWord(accepted), stamp, AnswerWord(doc.answer == QLatin1String("SDCA")), doc.answerStamp);
}

// An answer that came while two documents awaited theirs: which one customs answered cannot be
// told. It is recorded; nothing is written back and the declaration stays waiting for the answer
// that settles it, or for the user's word from the Outbox.
QString HeldNotice(const QString& refNo, const SentDocuments::Answer& answer, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 อาจเป็นผลของ%4 ก็ได้ (ส่งข้อมูลซ้ำระหว่างรอผล) "
                          "ผลนี้บันทึกไว้แล้ว แต่ใบขนขาออกยังไม่ถูกปรับ และสถานะยังคงรอผลจากกรมศุลฯ "
                          "ผลถัดไปของกรมศุลฯ จะทำให้ทราบว่าผลใดเป็นของข้อมูลใด และจะปรับใบขนขาออกและสถานะเอง "
                          "หากกรมศุลฯ ได้รับข้อมูลเพียงครั้งเดียว ให้เลือกข้อมูลที่กรมศุลฯ ตอบที่หน้าจอ รับ/ส่ง ข้อมูล")
               .arg(refNo, AnswerWord(accepted), stamp, SentDocuments::DescribedAwaiting(answer))
           + (accepted ? QStringLiteral(" กรุณาอย่าส่งข้อมูลไปอีกครั้ง เพราะกรมศุลฯ อาจรับข้อมูลนั้นไว้แล้ว")
                       : QStringLiteral(" หากไม่ได้รับผลภายในเวลาที่ควร กรุณาตรวจสอบกับกรมศุลฯ ก่อนส่งข้อมูลไปอีกครั้ง"));
}

// Whether every document a held answer may belong to carries the figures the declaration holds now:
// whichever customs answered, the answer is not to figures other than those stored.
bool AwaitingCarryStoredFigures(platform::Connection& own, const QString& refNo, const SentDocuments::Answer& answer)
{
    for (const SentDocuments::Document& doc : answer.awaiting) {
        if (doc.unkept)
            return false;
        platform::Recordset sent = SentDocuments::Lines(own, refNo, doc.seq);
        platform::Recordset now = SentDocuments::CurrentLines(own, refNo);
        if (!SentDocuments::SameFigures(sent, now))
            return false;
    }
    return true;
}

// Held answers known now as their documents' own: the answers came in the order of the documents.
QString SettledNotice(const QString& refNo, const SentDocuments::Answer& answer, bool accepted, const QString& stamp)
{
    QStringList held;
    for (const SentDocuments::Document& doc : answer.settled)
        held << QStringLiteral("ผล%1ลงเวลา %2 เป็นผลของ%3")
                    .arg(AnswerWord(doc.answer == QLatin1String("SDCA")), doc.answerStamp,
                         SentDocuments::Described(doc));
    return QStringLiteral("Ref.no. %1 : %2 และผล%3ลงเวลา %4 เป็นผลของ%5")
        .arg(refNo, held.join(QStringLiteral(" ")), AnswerWord(accepted), stamp, SentDocuments::Described(answer.doc));
}

// An answer to figures sent before they were kept, of a declaration edited and queued again since.
QString UnkeptNotice(const QString& refNo, bool accepted)
{
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ %2ข้อมูลที่ส่งไปก่อนแก้ไข").arg(refNo, AnswerWord(accepted));
    if (accepted)
        text += QStringLiteral(" ซึ่งไม่ได้เก็บไว้ ใบขนขาออกจึงไม่ถูกปรับ");
    return text + QStringLiteral(" ส่วนข้อมูลที่แก้ไขภายหลังรอส่งอยู่ สถานะจึงไม่เปลี่ยน");
}

}  // namespace

void Record(SendHandOver::UnitOfWork& unit, const ResponseReader::Response& r, bool writeBackFlag, bool exportDone,
            FileRecord& file, const ShortHeader* header)
{
    const core::ProgramState& s = core::state();
    platform::Connection& own = unit.conn();
    platform::Connection& exp = core::ExportConn();
    const bool accepted = r.msgType == QLatin1String("SDCA");
    const ResponseReader::ReceiveTime rcv = ResponseReader::ReceiveTimeOf(r.timestamp);

    // The answer belongs to the oldest of the declaration's documents awaiting one; the figures
    // written back are those that document carried. An answer to a document followed by a newer
    // one (queued, lying in the out folder or sent) is recorded but leaves the declaration where it
    // is; an answer recorded already (delivered again) and one that customs made before the answer
    // the last document holds answer nothing: their response rows are added, nothing else moves.
    // One that came while two documents awaited theirs is held: it writes nothing back and leaves
    // the declaration waiting, for the next answer or the user to settle.
    const QString letter = shortdecl::ToLetter(accepted ? shortdecl::Status::Finished : shortdecl::Status::Error);
    const QString outbox = shortdecl::ToLetter(shortdecl::Status::Outbox);
    // A stamp that names no date gives no time to compare: the answer is never taken for a repeat.
    const bool stamped = SentDocuments::StampDate(r.timestamp).isValid();
    const SentDocuments::Answer taken = SentDocuments::Match(
        own, r.refNo, {r.msgType, r.timestamp, stamped ? rcv.date : QDate(), stamped ? rcv.time : QString(), {}});
    using Kind = SentDocuments::Answer::Kind;
    // A declaration queued again stays in the Outbox, unless nothing was handed over after the
    // released document answered.
    const auto setStatus = [&](const QString& to, bool fromOutbox) {
        if (fromOutbox)
            return own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=?"),
                               {to, rcv.date, rcv.time, r.refNo})
                   > 0;
        return own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=? and "
                                          "(status is null or status<>?)"),
                           {to, rcv.date, rcv.time, r.refNo, outbox})
               > 0;
    };
    SentDocuments::Take(own, r.refNo, taken, r.msgType, r.timestamp);
    bool moved = false;
    switch (taken.kind) {
    case Kind::Repeat: file.notices << RepeatNotice(r.refNo, accepted, r.timestamp); break;
    case Kind::Earlier: file.notices << EarlierNotice(r.refNo, taken.doc, accepted, r.timestamp); break;
    case Kind::Held:
        (AwaitingCarryStoredFigures(own, r.refNo, taken) ? file.heldNotices : file.notices)
            << HeldNotice(r.refNo, taken, accepted, r.timestamp);
        break;
    case Kind::NoDocument:
        // Sent before the figures of documents were kept: what the declaration holds is what
        // went, unless it was edited and queued again since (then nothing of it is known).
        moved = setStatus(letter, false);
        if (!moved && !own.Query(QStringLiteral("select TRANSNO from short_hdr where transno=?"), {r.refNo}).IsEOF())
            file.notices << UnkeptNotice(r.refNo, accepted);
        break;
    case Kind::Document:
        moved = taken.moves && setStatus(letter, taken.fromOutbox);
        if (!taken.settled.isEmpty())
            file.notices << SettledNotice(r.refNo, taken, accepted, r.timestamp);
        if (taken.doc.unkept)
            file.notices << UnkeptNotice(r.refNo, accepted);
        break;
    }
    // The figures written back: those of the document this acceptance answers or, where a rejection
    // settles held answers, of the last of them that was an acceptance. The figures of a document
    // that went unkept are not known: nothing is written back for it.
    std::optional<SentDocuments::Document> acceptedDoc;
    if (taken.kind == Kind::Document && accepted && !taken.doc.unkept)
        acceptedDoc = taken.doc;
    else if (taken.kind == Kind::Document)
        for (const SentDocuments::Document& doc : taken.settled)
            if (doc.answer == QLatin1String("SDCA") && !doc.unkept)
                acceptedDoc = doc;
    std::optional<ExportWriteBack::WrittenBack> writtenBack;
    bool sameFigures = true;
    if (!exportDone && acceptedDoc) {
        platform::Recordset sent = SentDocuments::Lines(own, r.refNo, acceptedDoc->seq);
        writtenBack = ExportWriteBack::WriteBackLines(exp, sent, writeBackFlag);
        platform::Recordset now = SentDocuments::CurrentLines(own, r.refNo);
        sameFigures = !accepted || SentDocuments::SameFigures(sent, now);
    } else if (!exportDone && accepted && taken.kind == Kind::NoDocument && moved) {
        writtenBack = ExportWriteBack::WriteBackInTransaction(own, exp, r.refNo, writeBackFlag);
    }
    if (taken.kind == Kind::Document && !taken.doc.unkept && (!moved || !sameFigures || taken.doc.newer))
        file.notices << AnswerNotice(r.refNo, taken.doc, accepted, moved);
    const int item = ResponseTable::NextItem(own, r.refNo);

    // The declaration's row.
    ShortHeader known;
    QString status;
    bool found = header != nullptr;
    if (header) {
        known = *header;
    } else {
        const platform::Recordset hdr =
            own.Query(QStringLiteral("select CMCODE,DECNO from short_hdr where transno=?"), {r.refNo});
        found = !hdr.IsEOF();
        if (found)
            known = {hdr.Field(0), hdr.Field(1)};
    }
    // The activity row tells the status the answer gave the declaration; an answer that moves
    // nothing (a repeat, one made before the answer held, one to a document followed by a newer
    // one, one held while two documents await) has none: the status it would tell of is not the
    // declaration's.
    const bool told = moved;
    if (found && told)
        status = letter;
    const QString message = Text(ResponseTable::CutMessage(r.message));
    if (found) {
        if (accepted && s.bSendDcla && told) {
            file.xmlFolder = QString();
            const platform::Recordset company = exp.Query(
                QStringLiteral("select senddecl,pathxml,sendpdf from company where cmcode=?"), {known.cmcode});
            if (!company.IsEOF()) {
                if (Flag(company, "senddecl"))
                    file.xmlFolder = Str(company, "pathxml").trimmed();
                if (Flag(company, "sendpdf"))
                    file.pdfWanted = true;
            }
            if (!file.xmlFolder->isEmpty()) {
                file.xmlFolder = ResponseFiles::DropTrailingSeparator(*file.xmlFolder);
                file.xmlCopies.append({*file.xmlFolder, r.refNo});
            }
        }
        ResponseTable::Add(own, r.refNo, item,
                           {{QStringLiteral("MSGTYPE"), r.msgType},
                            {QStringLiteral("CONTNO"), Text(r.containerNo)},
                            {QStringLiteral("GOODSNO"), QString(QLatin1String(""))},
                            {QStringLiteral("DECNO"), Text(r.declarationNumber)},
                            {QStringLiteral("MESSAGE"), message},
                            {QStringLiteral("ERRORCODE"), Text(r.errorCode)},
                            {QStringLiteral("SENDID"), QString(QLatin1String(""))},
                            {QStringLiteral("SENDDATE"), rcv.date},
                            {QStringLiteral("SENDTIME"), rcv.time},
                            {QStringLiteral("AUDITTIME"), Text(r.auditTime)}});
    }

    if (s.bZODProj && !exportDone && found) {
        const std::optional<shortdecl::Status> stored = shortdecl::FromLetter(status);
        if (stored == shortdecl::Status::Finished || stored == shortdecl::Status::Error) {
            // The response row just added is the one the activity row tells of; the write-back
            // of an acceptance has read the lines and the export declaration already.
            const bool hasLines =
                writtenBack
                    ? writtenBack->lines > 0
                    : !own.Query(QStringLiteral("select TRANSNO from SHORT_DET where TRANSNO=?"), {r.refNo}).IsEOF();
            ActivityResponse::Known activity;
            activity.decNo = MyFunc::dfStr(known.decNo);
            // The write-back looks hdec up by the number without NUL characters.
            if (writtenBack && writtenBack->lines > 0 && !activity.decNo.contains(QChar(u'\0')))
                activity.exportRefNo = writtenBack->refno;
            if (hasLines)
                ActivityResponse::Insert_tblActivityResponse(
                    r.refNo, ActivityResponse::ActivityStatus(status, message, r.msgType), activity);
        }
    }

    if (found) {
        file.cmcode = MyFunc::dfStr(known.cmcode);
        file.fileIt = true;
    } else {
        file.fileIt = false;
    }
}

QString WaitReason(const QVector<ResponseReader::Response>& responses, std::pair<qsizetype, ShortHeader>* last)
{
    if (responses.isEmpty())
        return QStringLiteral("ไม่พบ DocumentControl");
    for (auto r = responses.crbegin(); r != responses.crend(); ++r) {
        if (r->msgType != QLatin1String("SDCA") && r->msgType != QLatin1String("SDCR"))
            continue;
        if (r->refNo.trimmed().isEmpty())
            return QStringLiteral("ไม่มี Ref.no.");
        const platform::Recordset hdr =
            core::OwnConn().Query(QStringLiteral("select CMCODE,DECNO from short_hdr where transno=?"), {r->refNo});
        if (hdr.IsEOF())
            return QStringLiteral("ไม่พบ Ref.no. ") + r->refNo + QStringLiteral(" ในระบบ");
        if (last)
            *last = {responses.crend() - r - 1, {hdr.Field(0), hdr.Field(1)}};
        return QString();
    }
    QStringList types;
    for (const ResponseReader::Response& r : responses)
        if (!types.contains(r.msgType))
            types << r.msgType;
    return QStringLiteral("ไม่รู้จัก MessageType ") + types.join(QStringLiteral(", "));
}

}  // namespace ResponseReading
