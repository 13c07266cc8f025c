// The recording of one customs answer: its status, response row, write-back and activity row, what
// the user is told of an answer to figures other than those stored now, and why a file's answers
// cannot be recorded yet.
#include "paperless/ResponseReading.h"

#include "core/ProgramState.h"
#include "paperless/ActivityResponse.h"
#include "paperless/AnswerApply.h"
#include "decl/ExportWriteBack.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"
#include "decl/WordTakeBack.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseTable.h"

#include <QHash>
#include <algorithm>

namespace ResponseReading {
namespace {

// An element that was not read gives the empty text, never a Null.
QString Text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

// Customs' stamp in a notice, as the program writes moments (dd/MM/yyyy hh:mm:ss).
QString Shown(const QString& stamp) { return shortdecl::HandOver::StampShown(stamp); }

// What the user is told of an answer whose figures are not the declaration's stored ones: an
// answer to an earlier document (moved false), or an acceptance of figures saved over since.
QString AnswerNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, bool moved)
{
    const QString handed = doc.handed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString answer = accepted ? QStringLiteral("ตอบรับ") : QStringLiteral("ปฏิเสธ");
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ %2ข้อมูลที่ส่งไปเมื่อ %3").arg(refNo, answer, handed);
    if (accepted)
        text += QStringLiteral(" ใบขนขาออกถูกปรับตามข้อมูลที่กรมศุลฯ รับนั้น");
    if (!moved)
        return text + QStringLiteral(" ส่วนข้อมูลที่แก้ไขภายหลังรอส่งหรือรอผลของตัวเองอยู่ สถานะจึงไม่เปลี่ยน");
    return text + QStringLiteral(" แต่ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ ข้อมูลใหม่จะถึงกรมศุลฯ เมื่อส่งอีกครั้งเท่านั้น");
}

// An acceptance of the document that went, read while the declaration stood in the Outbox again:
// it ends accepted with that document's figures, and what was queued since is not sent.
QString QueuedAgainNotice(const QString& refNo, const SentDocuments::Document& doc, const QStringList& differing)
{
    // A blank before "แล้ว": after a moment, and after a document not kept ("…ไม่ได้เก็บไว้แล้ว" would read
    // "no longer kept").
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ ตอบรับ%2 แล้ว สถานะจึงเป็นตอบรับ (A) ")
                       .arg(refNo, SentDocuments::Described(doc));
    text += doc.unkept ? QStringLiteral("แต่ใบขนขาออกไม่ถูกปรับ เพราะไม่ได้เก็บข้อมูลที่ส่งไปนั้นไว้ ")
                       : QStringLiteral("และใบขนขาออกถูกปรับตามข้อมูลที่กรมศุลฯ รับนั้น ");
    text += QStringLiteral("ข้อมูลที่นำเข้า Outbox ภายหลังจึงไม่ได้ถูกส่ง และออกจาก Outbox แล้ว");
    if (!differing.isEmpty())
        text += QStringLiteral(" ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ : ") + differing.join(QStringLiteral(", "))
                + QStringLiteral(" ข้อมูลที่แก้ไขนั้นไม่ได้ถูกส่งและกรมศุลฯ ไม่ได้รับ ส่วนใบขนขาออกและ PDF ถือตามข้อมูลที่กรมศุลฯ รับ "
                                 "หากต้องแก้ไขข้อมูลที่กรมศุลฯ ตอบรับไว้แล้ว กรุณาตรวจสอบกับกรมศุลฯ ก่อน "
                                 "(การส่งไป OUTBOX อีกครั้งจะส่งใบขนนี้ให้กรมศุลฯ อีกฉบับ)");
    return text;
}

QString AnswerWord(bool accepted) { return accepted ? QStringLiteral("ตอบรับ") : QStringLiteral("ปฏิเสธ"); }

// The figures the export declaration holds after a settlement: those of the document customs accepted.
QString FiguresHeld(const SentDocuments::Settlement& s)
{
    if (s.assignment.figuresDoc == 0)
        return QStringLiteral(" ใบขนขาออกไม่ได้ถูกปรับตามผลใด");
    return QStringLiteral(" ใบขนขาออก%1ตาม%2 ที่กรมศุลฯ ตอบรับ")
        .arg(s.changes.writeBack != 0 ? QStringLiteral("ถูกปรับ") : QStringLiteral("ยังคงถือ"),
             SentDocuments::Described(s.doc(s.assignment.figuresDoc)));
}

// A rejection of a document, made after customs accepted another one: customs' acceptance stands.
// Which document customs rejected, that the declaration stays accepted with the figures of the
// document customs accepted, and what customs does not hold. `differing`: the figures stored now
// that differ from those customs accepted.
QString AcceptanceStandsNotice(const QString& refNo, const SentDocuments::Settlement& s, int rejection,
                               const QStringList& differing)
{
    const SentDocuments::Evidence& rejected = s.answers.at(rejection);
    const SentDocuments::Document doc = s.doc(s.assignment.groups.at(AnswerApply::GroupOf(s, rejection)).doc());
    const SentDocuments::Evidence* accepted = s.statusAnswer();
    const SentDocuments::Document acceptedDoc = s.doc(s.assignment.groups.at(s.assignment.statusGroup).doc());
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ ปฏิเสธ%2 (ผลลงเวลา %3)")
                       .arg(refNo, SentDocuments::Described(doc), Shown(rejected.stamp));
    text += QStringLiteral(" แต่กรมศุลฯ ตอบรับ%1 ไว้แล้ว (ผลลงเวลา %2) ผลตอบรับนั้นยังคงอยู่ สถานะจึงยังเป็นตอบรับ (A) ")
                .arg(SentDocuments::Described(acceptedDoc), Shown(accepted->stamp));
    text += acceptedDoc.unkept ? QStringLiteral("แต่ใบขนขาออกไม่ถูกปรับ เพราะไม่ได้เก็บข้อมูลที่ส่งไปนั้นไว้ ")
                               : QStringLiteral("และใบขนขาออกถือตามข้อมูลที่กรมศุลฯ ตอบรับนั้น ");
    text += QStringLiteral("กรมศุลฯ ไม่ได้รับ%1 ไว้เป็นข้อมูลของใบขนนี้").arg(SentDocuments::Described(doc));
    if (!differing.isEmpty())
        text += QStringLiteral(" ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ : ") + differing.join(QStringLiteral(", "))
                + QStringLiteral(" หากต้องแก้ไขข้อมูลที่กรมศุลฯ ตอบรับไว้แล้ว กรุณาตรวจสอบกับกรมศุลฯ");
    return text;
}

// A rejection of the document that went, read while the declaration stands in the Outbox again
// (queued with corrected figures): the declaration stays in the Outbox.
QString RejectedWhileQueuedNotice(const QString& refNo, const SentDocuments::Document& doc, const QString& stamp,
                                  const QString& message)
{
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ ปฏิเสธ%2 (ผลลงเวลา %3)")
                       .arg(refNo, SentDocuments::Described(doc), Shown(stamp));
    if (!message.trimmed().isEmpty())
        text += QStringLiteral(" : ") + message.trimmed();
    return text
           + QStringLiteral(" ข้อมูลที่นำเข้า Outbox ภายหลังยังอยู่ใน Outbox สถานะจึงยังเป็น Outbox "
                            "กรุณาตรวจสอบว่าข้อมูลนั้นแก้ไขตามผลนี้แล้ว แล้วกด ส่ง/รับ ข้อมูล เพื่อส่ง");
}

// What an answer that moved the declaration's status did, where a later document of the declaration
// went after the one it answers: which document customs answered, the status now, the figures the
// export declaration holds, and what became of each later document. `sameMoment`: the answer is one
// of a rejection and an acceptance of one second of customs' clock, the other recorded before.
QString MovedNotice(const QString& refNo, const SentDocuments::Settlement& s, const SentDocuments::Document& doc,
                    bool accepted, const QString& stamp, bool sameMoment)
{
    QString text = QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 เป็นผลของ%4")
                       .arg(refNo, AnswerWord(accepted), Shown(stamp), SentDocuments::Described(doc));
    if (sameMoment)
        text += QStringLiteral(" (ผลนี้ลงเวลาเดียวกับผลที่บันทึกไว้แล้วของข้อมูลนั้น)");
    if (s.changes.accepted)
        text +=
            *s.changes.accepted ? QStringLiteral(" สถานะตอนนี้ : ตอบรับ (A)") : QStringLiteral(" สถานะตอนนี้ : ปฏิเสธ (E)");
    text += FiguresHeld(s);
    // The documents handed over after it: each awaits its own answer, holds one, or is no longer
    // awaited (withdrawn).
    for (const SentDocuments::Document& later : s.docs) {
        if (later.seq <= doc.seq)
            continue;
        const int standing = s.assignment.standingOn(later.seq);
        if (standing >= 0)
            continue;  // told by its own answer
        bool owned = false;
        for (const AnswerRule::Group& g : s.assignment.groups)
            owned = owned || g.docs.contains(later.seq);
        if (owned)
            text += QStringLiteral(" ส่วน%1 ยังไม่ทราบผล").arg(SentDocuments::Described(later));
        else if (later.state == SentDocuments::WithdrawnLetter())
            text += QStringLiteral(" ส่วน%1 ถูกดึงกลับจาก Outbound จึงไม่รอผลแล้ว").arg(SentDocuments::Described(later));
        else
            text += QStringLiteral(" ส่วน%1 รอผลของตัวเองอยู่").arg(SentDocuments::Described(later));
    }
    return text;
}

// An answer recorded already, delivered again.
QString RepeatNotice(const QString& refNo, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ได้รับซ้ำกับที่บันทึกไว้แล้ว "
                          "สถานะและใบขนขาออกจึงไม่เปลี่ยน")
        .arg(refNo, AnswerWord(accepted), Shown(stamp));
}

// An answer made, by customs' own stamps, before the answer the declaration's last document holds
// (or a rejection of the same second as its acceptance).
QString EarlierNotice(const QString& refNo, const SentDocuments::Document& doc, bool accepted, const QString& stamp)
{
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 ไม่ได้มาหลังผล%4ที่บันทึกไว้แล้ว ลงเวลา %5 "
                          "จึงไม่เปลี่ยนผลนั้น สถานะและใบขนขาออกจึงไม่เปลี่ยน")
        .arg(refNo, AnswerWord(accepted), Shown(stamp), AnswerWord(doc.answer == QLatin1String("SDCA")),
             Shown(doc.answerStamp));
}

// What the status of a declaration holding an answer says meanwhile (its stored letter `status`):
// waiting, or an earlier answer's or word's, which the held answer may still change; of one in the
// Outbox, whether the run that reads the answer sends it (`sentNow`: the answer holds back nothing
// queued when it was pressed) or it waits for the answer to be placed (the send window's list
// offers no held declaration to a run).
QString StatusWhileHeld(const QString& status, bool sentNow)
{
    const std::optional<shortdecl::Status> now = shortdecl::FromLetter(status.trimmed());
    if (now == shortdecl::Status::Finished)
        return QStringLiteral("สถานะยังเป็นตอบรับ (A) ตามผลที่ทราบก่อนหน้านี้ ซึ่งอาจเปลี่ยนเมื่อทราบว่าผลนี้เป็นของข้อมูลใด");
    if (now == shortdecl::Status::Error)
        return QStringLiteral("สถานะยังเป็นปฏิเสธ (E) ตามผลที่ทราบก่อนหน้านี้ ซึ่งอาจเปลี่ยนเมื่อทราบว่าผลนี้เป็นของข้อมูลใด");
    if (now == shortdecl::Status::Waiting)
        return QStringLiteral("สถานะยังคงรอผลจากกรมศุลฯ");
    if (now == shortdecl::Status::Outbox && sentNow)
        return QStringLiteral("รายการอยู่ใน Outbox และจะถูกส่งใน ส่ง/รับ ข้อมูล รอบนี้ตามที่ส่งไป Outbox ไว้ (ผลนี้ไม่ทำให้งดส่ง)");
    if (now == shortdecl::Status::Outbox)
        return QStringLiteral("รายการยังอยู่ใน Outbox แต่จะไม่ถูกส่งจนกว่าจะทราบว่าผลนี้เป็นของข้อมูลใด");
    return QStringLiteral("สถานะยังไม่เปลี่ยน");
}

// An answer that came while more than one document awaited: which one customs answered cannot be
// told. It is recorded; nothing is written back for it and the status stays as it stands (`status`)
// until the answer that settles it, or the user's word from the send window's list.
QString HeldNotice(const QString& refNo, const SentDocuments::Answer& answer, bool accepted, const QString& stamp,
                   const QString& status, bool sentNow)
{
    // A caution against sending again, except where this run sends what the user queued.
    const bool queuedSent = sentNow && shortdecl::FromLetter(status.trimmed()) == shortdecl::Status::Outbox;
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 อาจเป็นผลของ%4 ก็ได้ (ส่งข้อมูลไปมากกว่าหนึ่งครั้ง) "
                          "ผลนี้บันทึกไว้แล้ว แต่ใบขนขาออกยังไม่ถูกปรับตามผลนี้ และ%5 "
                          "ผลถัดไปของกรมศุลฯ จะทำให้ทราบว่าผลใดเป็นของข้อมูลใด และจะปรับใบขนขาออกและสถานะเอง "
                          "หากทราบว่ากรมศุลฯ ได้รับข้อมูลใด ให้เลือกข้อมูลที่กรมศุลฯ ตอบที่หน้าจอ รับ/ส่ง ข้อมูล "
                          "(รายการนี้แสดงในรายการ Outbox พร้อมปุ่มเลือก)")
               .arg(refNo, AnswerWord(accepted), Shown(stamp), SentDocuments::DescribedAwaiting(answer),
                    StatusWhileHeld(status, sentNow))
           + (queuedSent ? QString()
              : accepted ? QStringLiteral(" กรุณาอย่าส่งข้อมูลไปอีกครั้ง เพราะกรมศุลฯ อาจรับข้อมูลนั้นไว้แล้ว")
                         : QStringLiteral(" หากไม่ได้รับผลภายในเวลาที่ควร กรุณาตรวจสอบกับกรมศุลฯ ก่อนส่งข้อมูลไปอีกครั้ง"));
}

// An answer of the type, stamp and message of one read before, its stamp naming no second, that may be
// another document's (one handed over since, or one the earlier answer left without its own): the same
// answer delivered again, or customs' answer to that document; nothing tells which. It is recorded and
// held for the user's word.
QString AgainOrAnswerNotice(const QString& refNo, const SentDocuments::Answer& answer, bool accepted,
                            const QString& stamp, const QString& status, bool sentNow)
{
    const SentDocuments::AgainDescribed again = SentDocuments::DescribedAgain(answer);
    return QStringLiteral("Ref.no. %1 : ผล%2ของกรมศุลฯ ลงเวลา %3 มีข้อความเดียวกับผลที่ได้รับไว้แล้วสำหรับ%4 "
                          "และเวลาที่ลงไม่ระบุวินาที จึงไม่ทราบว่าเป็นผลเดิมที่ได้รับซ้ำ หรือเป็นผลของ%5 "
                          "ผลนี้บันทึกไว้แล้ว แต่ใบขนขาออกยังไม่ถูกปรับตามผลนี้ และ%6 "
                          "กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ แล้วเลือกที่หน้าจอ รับ/ส่ง ข้อมูล (รายการนี้แสดงในรายการ Outbox "
                          "พร้อมปุ่มเลือก) ว่าเป็นผลเดิมที่ได้รับซ้ำ หรือเป็นผลของข้อมูลที่ส่งไปภายหลัง")
        .arg(refNo, AnswerWord(accepted), Shown(stamp), again.first, again.since, StatusWhileHeld(status, sentNow));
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

// Answers known now as their documents' own: each as the document it answers.
QString SettledNotice(const QString& refNo, const QStringList& settled)
{
    return QStringLiteral("Ref.no. %1 : %2").arg(refNo, settled.join(QStringLiteral(" และ")));
}

// The user's word on a held answer set aside: customs' later answers leave no room for it.
QString WordSetAsideNotice(const QString& refNo)
{
    return QStringLiteral("Ref.no. %1 : ผลของกรมศุลฯ ที่ได้รับภายหลังแสดงว่ากรมศุลฯ ได้รับข้อมูลมากกว่าที่ผู้ใช้เลือกไว้ "
                          "จึงจัดผลตามลำดับเวลาของกรมศุลฯ แทนที่จะเป็นตามที่ผู้ใช้เลือก")
        .arg(refNo);
}

// The same, naming the answer the user placed, the document the user chose, and customs' answer
// read now that leaves no room for the choice.
QString WordOverruledNotice(const QString& refNo, const SentDocuments::Evidence& placed,
                            const SentDocuments::Document& chosen, const SentDocuments::Evidence& now)
{
    return QStringLiteral("Ref.no. %1 : ผู้ใช้เลือกไว้ว่าผล%2ของกรมศุลฯ ลงเวลา %3 เป็นผลของ%4 "
                          "แต่ผล%5ของกรมศุลฯ ลงเวลา %6 ที่ได้รับภายหลังแสดงว่ากรมศุลฯ ได้รับข้อมูลมากกว่าที่ผู้ใช้เลือกไว้ "
                          "จึงจัดผลตามลำดับเวลาของกรมศุลฯ แทนที่จะเป็นตามที่ผู้ใช้เลือก")
        .arg(refNo, AnswerWord(placed.msgType == QLatin1String("SDCA")), Shown(placed.stamp),
             SentDocuments::Described(chosen), AnswerWord(now.msgType == QLatin1String("SDCA")), Shown(now.stamp));
}

// An answer to figures sent before they were kept, of a declaration edited and queued again since.
QString UnkeptNotice(const QString& refNo, bool accepted)
{
    QString text = QStringLiteral("Ref.no. %1 : กรมศุลฯ %2ข้อมูลที่ส่งไปก่อนแก้ไข").arg(refNo, AnswerWord(accepted));
    if (accepted)
        text += QStringLiteral(" ซึ่งไม่ได้เก็บไว้ ใบขนขาออกจึงไม่ถูกปรับ");
    return text + QStringLiteral(" ส่วนข้อมูลที่แก้ไขภายหลังรอส่งอยู่ สถานะจึงไม่เปลี่ยน");
}

// What the user is told of the answer just read (the last of the settlement's answers): held
// among documents, an answer to a document a later one followed, one customs made before the answer
// standing on its document, an acceptance of figures saved over since, held answers known now.
void tell(platform::Connection& own, const QString& refNo, const SentDocuments::Settlement& s, bool accepted,
          bool moved, bool queuedAgain, FileRecord& file)
{
    QStringList& notices = file.notices;
    QStringList& heldNotices = file.heldNotices;
    QStringList& sameNotices = file.sameNotices;
    const int cur = int(s.answers.size()) - 1;
    const QString& stamp = s.answers.at(cur).stamp;
    // The group of each answer, before this one and now.
    const auto groupsOf = [](const QVector<AnswerRule::Group>& in) {
        QHash<int, const AnswerRule::Group*> of;
        for (const AnswerRule::Group& g : in)
            for (const int a : g.answers)
                of.insert(a, &g);
        return of;
    };
    const QHash<int, const AnswerRule::Group*> nowOf = groupsOf(s.assignment.groups);
    const AnswerRule::Group* g = nowOf.value(cur);
    if (!g)
        return;
    // What the answers before this one left held: settled from their rest, nothing (none was held,
    // known as another document's, or placed by the user's word).
    AnswerRule::Assignment prev;
    if (!s.partial)
        prev = SentDocuments::AssignedBefore(s);
    const QHash<int, const AnswerRule::Group*> was = groupsOf(prev.groups);
    QStringList settled;
    QStringList placedAnew;  // the notices of answers placed anew: headed by the figures they answer
    const auto asItsDocument = [&](int answer, int seq) {
        return QStringLiteral("ผล%1ลงเวลา %2 เป็นผลของ%3")
            .arg(AnswerWord(s.answers.at(answer).msgType == QLatin1String("SDCA")), Shown(s.answers.at(answer).stamp),
                 SentDocuments::Described(s.doc(seq)));
    };
    for (const AnswerRule::Group& held : prev.groups) {
        const AnswerRule::Group* known = nowOf.value(held.standing);
        // Held before and known now, or known before as another document's: told as its document's.
        if (known && known->doc() != 0 && (held.held() || (held.doc() != 0 && held.doc() != known->doc())))
            settled << asItsDocument(held.standing, known->doc());
    }
    // A user's word this answer leaves no room for: the word, and the answer that overrules it.
    bool overruled = false;
    for (int a = 0; a < cur; ++a) {
        const int word = s.answers.at(a).word;
        const AnswerRule::Group* before = was.value(a);
        const AnswerRule::Group* after = nowOf.value(a);
        if (word == 0 || !before || before->doc() != word || (after && after->doc() == word))
            continue;
        placedAnew << WordOverruledNotice(refNo, s.answers.at(a), s.doc(word), s.answers.at(cur));
        overruled = true;
    }
    if (s.assignment.wordSetAside && !prev.wordSetAside && !overruled)
        placedAnew << WordSetAsideNotice(refNo);
    // Rejections customs' standing acceptance outranks: each told with what it did not change.
    const QVector<int> outranked = AnswerApply::Outranked(s);
    if (!outranked.isEmpty()) {
        const QStringList differing =
            AnswerApply::DifferingFigures(own, refNo, s.assignment.groups.at(s.assignment.statusGroup).doc());
        for (const int rejection : outranked)
            placedAnew << AcceptanceStandsNotice(refNo, s, rejection, differing);
    }
    if (g->held()) {
        SentDocuments::Answer held;
        for (const int seq : g->docs)
            held.awaiting << s.doc(seq);
        held.againOf = SentDocuments::AgainOfDocument(s, cur);
        // The status as the reading leaves it (this unit's own write included).
        const QString status = shortdecl::StoredLetter(own, refNo);
        const bool sentNow = file.sentAfter.contains(refNo);
        const QString notice = held.againOf != 0 ? AgainOrAnswerNotice(refNo, held, accepted, stamp, status, sentNow)
                                                 : HeldNotice(refNo, held, accepted, stamp, status, sentNow);
        (AwaitingCarryStoredFigures(own, refNo, held) ? heldNotices : notices) << notice;
        file.held.append({refNo, notice});
    } else if (g->docs.isEmpty()) {
        notices << UnkeptNotice(refNo, accepted);
    } else {
        const SentDocuments::Document doc = s.doc(g->doc());
        const int standing = s.assignment.standingOn(doc.seq);
        if (standing != cur) {
            // One of the same second as the acceptance that stands, or made before a later answer
            // of its document.
            SentDocuments::Document held = doc;
            held.answer = s.answers.at(standing).msgType;
            held.answerStamp = s.answers.at(standing).stamp;
            notices << EarlierNotice(refNo, held, accepted, stamp);
        } else if (!doc.unkept) {
            bool sameFigures = true;
            if (accepted && g->told) {
                platform::Recordset sent = SentDocuments::Lines(own, refNo, doc.seq);
                platform::Recordset now = SentDocuments::CurrentLines(own, refNo);
                sameFigures = SentDocuments::SameFigures(sent, now);
            }
            // An acceptance of a declaration queued again is told by a notice of its own.
            if (!queuedAgain && moved && g->told && doc.newer)
                placedAnew << MovedNotice(refNo, s, doc, accepted, stamp, g->answers.size() > 1);
            else if (!queuedAgain && outranked.isEmpty() && (!g->told || !sameFigures || doc.newer))
                notices << AnswerNotice(refNo, doc, accepted, moved && g->told);
        }
        // An answer of a declaration whose acceptance stands is told above, with that acceptance.
        if (doc.unkept && !queuedAgain && outranked.isEmpty())
            notices << UnkeptNotice(refNo, accepted);
        if (!settled.isEmpty())
            settled << asItsDocument(cur, doc.seq);
    }
    if (!settled.isEmpty())
        placedAnew << SettledNotice(refNo, settled);
    if (placedAnew.isEmpty())
        return;
    // Under the heading of answers to other figures only where a document carries other figures.
    SentDocuments::Answer all;
    all.awaiting = s.partial ? SentDocuments::Documents(own, refNo) : s.docs;
    (AwaitingCarryStoredFigures(own, refNo, all) ? sameNotices : notices) << placedAnew;
}

}  // namespace

void Record(SendHandOver::UnitOfWork& unit, const ResponseReader::Response& r, bool writeBackFlag, bool exportDone,
            FileRecord& file, const ShortHeader* header, bool exportUnmarked)
{
    const core::ProgramState& s = core::state();
    platform::Connection& own = unit.conn();
    platform::Connection& exp = core::ExportConn();
    const bool accepted = r.msgType == QLatin1String("SDCA");
    const ResponseReader::ReceiveTime rcv = ResponseReader::ReceiveTimeOf(r.timestamp);

    // The declaration's row.
    ShortHeader known;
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
    if (!found) {
        file.fileIt = false;
        return;
    }
    // A stamp that names no date gives no time to compare with the response rows of answers read
    // before stamps were kept.
    const bool stamped = SentDocuments::StampDate(r.timestamp).isValid();
    const SentDocuments::Received received{r.msgType,
                                           r.written,
                                           stamped ? rcv.date : QDate(),
                                           stamped ? rcv.time : QString(),
                                           Text(ResponseTable::CutMessage(r.message)),
                                           r.named};
    const bool repeat = SentDocuments::Repeat(own, r.refNo, received);
    const int item = ResponseTable::NextItem(own, r.refNo);
    const QString message = Text(ResponseTable::CutMessage(r.message));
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
    file.cmcode = MyFunc::dfStr(known.cmcode);
    file.fileIt = true;
    if (repeat) {
        // An answer read already (delivered again) answers nothing: its response row is added.
        file.notices << RepeatNotice(r.refNo, accepted, r.timestamp);
        return;
    }

    // The answer is kept as evidence, and which document each answer of the declaration is of is
    // decided again from all of them; what that changes is applied.
    SentDocuments::AddEvidence(own, r.refNo, received, item);
    SentDocuments::Settlement settled = SentDocuments::SettleRead(own, r.refNo);
    if (settled.partial)
        Stage("settled from the rest");
    file.heldAfter.insert(r.refNo, SentDocuments::HeldAnswerOf(settled).kind == SentDocuments::Answer::Kind::Held);
    // Words the user could take back until this answer was read can be no more: the user is told
    // (answers with a word are never at rest, so only a whole settlement may have them).
    if (!settled.partial && settled.answers.size() > 1
        && std::any_of(settled.answers.cbegin(), settled.answers.cend(),
                       [](const SentDocuments::Evidence& e) { return e.word > 0; }))
        if (const QString text = WordTakeBack::NoLongerText(
                r.refNo, WordTakeBack::WordsKeptWith(own, r.refNo, settled.answers.last().no - 1));
            !text.isEmpty())
            file.wordNotices << text;
    // The activity rows the answers told before account for, read before this answer's own part.
    std::optional<int> accounted;
    if (exportUnmarked && !exportDone && s.bZODProj)
        accounted = AnswerApply::ToldAnswers(own, r.refNo);
    bool acceptanceTold = false;
    int movedFrom = 0;  // the document whose figures stood as accepted before they moved (0: none moved)
    int movedTo = 0;    // ... and the one whose figures stand now
    if (settled.docs.isEmpty()) {
        // Sent before the figures of documents were kept (AnswerApply::OwnUnkept).
        const AnswerApply::UnkeptOutcome outcome =
            AnswerApply::OwnUnkept(own, r.refNo, accepted, item, rcv.date, rcv.time);
        const bool moved = outcome.moved;
        const bool queuedAgain = outcome.queuedAgain;
        if (!moved)
            file.notices << UnkeptNotice(r.refNo, accepted);
        if (queuedAgain) {
            SentDocuments::Document unkept;
            unkept.unkept = true;
            file.notices << QueuedAgainNotice(r.refNo, unkept, {});
        }
        if (moved && !exportDone)
            AnswerApply::ExportUnkept(own, exp, r.refNo, {r.msgType, message, MyFunc::dfStr(known.decNo)},
                                      accepted && !queuedAgain, writeBackFlag, accounted);
        acceptanceTold = moved && accepted && !queuedAgain;
        if (!file.moved.contains(r.refNo))
            file.moved << r.refNo;
        if (acceptanceTold)
            file.pdfDecNo = QPair<QString, QString>(r.refNo, Text(r.declarationNumber));
        else if (moved && file.pdfDecNo && file.pdfDecNo->first == r.refNo)
            file.pdfDecNo.reset();  // rejected after it in the same file
    } else {
        bool queuedAgain = false;
        bool rejectionQueued = false;
        const bool moved = AnswerApply::Own(own, r.refNo, settled, &queuedAgain, &rejectionQueued);
        std::optional<ExportWriteBack::WrittenBack> writtenBack;
        if (!exportDone)
            writtenBack = AnswerApply::Export(own, exp, r.refNo, settled.changes.writeBack, AnswerApply::Told(settled),
                                              writeBackFlag, accounted);
        // An acceptance of a document whose figures were never kept writes nothing back: no amended
        // declaration's PDF or copy claims otherwise. Figures written back whose document customs'
        // acceptance may stand on (placed, or held where every place writes them) owe theirs.
        // Figures written back have one PDF and one copy, made where they lack them; the files of
        // figures no known acceptance stands on go.
        // (Files are made for figures written back: none before any.)
        const QVector<WordTakeBack::AcceptanceFile> files =
            settled.written != 0 ? WordTakeBack::Files(own, r.refNo) : QVector<WordTakeBack::AcceptanceFile>();
        const int written = settled.changes.writeBack != 0 ? settled.changes.writeBack : settled.written;
        if (const AnswerApply::FilesDropped dropped =
                AnswerApply::DropFilesOfNoAcceptance(own, r.refNo, settled, files, written);
            (!dropped.removed.isEmpty() || !dropped.restored.isEmpty()) && !file.filesDropped.contains(r.refNo))
            file.filesDropped << r.refNo;
        if (AnswerApply::AcceptanceOwed(settled)) {
            const AnswerApply::FilesDue lacking = AnswerApply::FilesLacking(settled, written, files);
            acceptanceTold = lacking.pdf || lacking.copy;
        }
        const bool acceptanceMoved = acceptanceTold && !AnswerApply::AcceptanceTold(settled) && settled.written != 0
                                     && settled.written != written;
        tell(own, r.refNo, settled, accepted, moved, queuedAgain, file);
        // An answer held among documents that changed nothing is no answer yet to what is queued.
        const int cur = int(settled.answers.size()) - 1;
        const int group = AnswerApply::GroupOf(settled, cur);
        const bool heldOnly = group >= 0 && settled.assignment.groups.at(group).held() && !moved
                              && settled.changes.tell.isEmpty() && settled.changes.writeBack == 0;
        if (!heldOnly && !file.moved.contains(r.refNo))
            file.moved << r.refNo;
        if (rejectionQueued) {
            const int seq = settled.assignment.statusGroup < 0
                                ? 0
                                : settled.assignment.groups.at(settled.assignment.statusGroup).doc();
            // Under the heading of answers to other figures only where the figures differ.
            (seq != 0 && AnswerApply::DifferingFigures(own, r.refNo, seq).isEmpty() ? file.sameNotices : file.notices)
                << RejectedWhileQueuedNotice(r.refNo, settled.doc(seq), r.timestamp, message);
        }
        if (queuedAgain) {
            const int seq = settled.assignment.groups.at(settled.assignment.statusGroup).doc();
            const QStringList differing = AnswerApply::DifferingFigures(own, r.refNo, seq);
            // Under the heading of answers to other figures only where the figures differ.
            (differing.isEmpty() ? file.sameNotices : file.notices)
                << QueuedAgainNotice(r.refNo, settled.doc(seq), differing);
        }
        if (acceptanceTold)
            file.pdfDecNo = QPair<QString, QString>(
                r.refNo, AnswerApply::AcceptanceDecNo(own, r.refNo, settled, item, Text(r.declarationNumber))
                             .value_or(AnswerApply::FiguresDecNo(own, r.refNo, settled, written).value_or(QString())));
        else if (moved && file.pdfDecNo && file.pdfDecNo->first == r.refNo)
            file.pdfDecNo.reset();  // rejected after it in the same file
        if (acceptanceMoved && s.bSendDcla) {
            movedFrom = settled.written;
            movedTo = written;
        }
    }
    if (acceptanceTold && s.bSendDcla) {
        file.xmlFolder = QString();
        const platform::Recordset company =
            exp.Query(QStringLiteral("select senddecl,pathxml,sendpdf from company where cmcode=?"), {known.cmcode});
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
        if (movedFrom != 0 && (file.pdfWanted || !file.xmlFolder->isEmpty())) {
            // Made for the figures of another document: the customer is to take the new files.
            SentDocuments::Answer all;
            all.awaiting = settled.partial ? SentDocuments::Documents(own, r.refNo) : settled.docs;
            (AwaitingCarryStoredFigures(own, r.refNo, all) ? file.sameNotices : file.notices)
                << AnswerApply::FilesFollowNotice(r.refNo, settled.doc(movedFrom), settled.doc(movedTo), file.pdfWanted,
                                                  !file.xmlFolder->isEmpty());
        }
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
