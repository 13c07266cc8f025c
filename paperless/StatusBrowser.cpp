/*
 * Builds the query behind a list of short_hdr rows, composes the Thai messages around it and moves
 * a declaration to the Outbox status. ListSql puts its text together from FilterCondition and
 * ReceivedSql, and HeadClick works out the order to pass to it next. SendToOutbox runs
 * OutboxRefusal itself and leaves the change to HandOver::SetStatus. WaitingCaution is not called
 * on that path, so the caller has to ask its question first. Without an own connection
 * OutboxRefusal throws once it gets to its query, while WaitingCaution returns an empty text.
 */
#include "paperless/StatusBrowser.h"

#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "decl/Module4.h"
#include "decl/SentDocuments.h"
#include "decl/ShortRecord.h"
#include "paperless/AnswerApply.h"
#include "paperless/OutboxRows.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

#include <algorithm>

namespace StatusBrowser {

QString FilterCondition(Filter filter)
{
    using shortdecl::SqlLetter;
    using shortdecl::Status;
    switch (filter) {
    case Filter::NotSent:
        // A comparison with null is not true in SQL, so a row without a status has to be asked for
        // explicitly, or no filter but All would list it.
        return QStringLiteral("(h.STATUS=%1 or h.STATUS is null or h.status='')").arg(SqlLetter(Status::NotSent));
    case Filter::Outbox: return QStringLiteral("(h.STATUS=%1)").arg(SqlLetter(Status::Outbox));
    case Filter::Waiting: return QStringLiteral("(h.STATUS=%1)").arg(SqlLetter(Status::Waiting));
    case Filter::Errors: return QStringLiteral("(h.STATUS=%1)").arg(SqlLetter(Status::Error));
    // Finished declarations are split by USEMANUAL, 0 here and -1 for Manual; a finished row with
    // null or another value there shows up under All alone.
    case Filter::Paperless: return QStringLiteral("(h.STATUS=%1 and h.USEMANUAL=0)").arg(SqlLetter(Status::Finished));
    case Filter::Manual: return QStringLiteral("(h.STATUS=%1 and h.USEMANUAL=-1)").arg(SqlLetter(Status::Finished));
    case Filter::All: break;
    }
    return QString();
}

// With documents SEQ 1 answered and SEQ 2 unanswered, nothing follows SEQ 2 and the result is
// null. With SEQ 1 unanswered and SEQ 2 answered, SEQ 1 is ruled out by the later row and the
// stored value is shown. A declaration without documents shows its stored value too.
QString ReceivedSql(const QString& field)
{
    // The last document kept for the declaration waits for its answer.
    const QString waiting =
        QStringLiteral("exists (select * from SENT_DOC d where d.TRANSNO=h.TRANSNO and d.ANSWER is null and not exists "
                       "(select * from SENT_DOC n where n.TRANSNO=d.TRANSNO and n.SEQ>d.SEQ))");
    const core::ProgramState& s = core::state();
    // Access SQL has no "case" expression, so the same choice is written with iif there; without a
    // connection the "case" form is built.
    if (s.mConnOwn && s.mConnOwn->dialect().is(platform::DbKind::Access))
        return QStringLiteral("iif(%1, null, h.%2)").arg(waiting, field);
    return QStringLiteral("case when %1 then null else h.%2 end").arg(waiting, field);
}

namespace {

bool isReceived(const QString& field)
{
    return field.compare(QLatin1String("RCVDATE"), Qt::CaseInsensitive) == 0
           || field.compare(QLatin1String("RCVTIME"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ListSql(Filter filter, const QString& sortExpression, const QString& sortDirection, const QStringList& columns)
{
    // The receive date and time shown, and sorted by, are those of the answer of the declaration's
    // last document (ReceivedSql).
    QString sortBy = sortExpression;
    // ReceivedSql adds its own "h.", so the prefix comes off first: "h.rcvdate" becomes "RCVDATE"
    // and the order uses the whole conditional expression. Other sort expressions go in unchanged.
    if (sortBy.startsWith(QLatin1String("h."), Qt::CaseInsensitive) && isReceived(sortBy.mid(2)))
        sortBy = ReceivedSql(sortBy.mid(2).toUpper());
    const QString order = QStringLiteral(" order by ") + sortBy + QLatin1Char(' ') + sortDirection;
    QStringList read;
    for (const QString& column : columns)
        read << (isReceived(column) ? ReceivedSql(column) + QStringLiteral(" as ") + column
                                    : QStringLiteral("h.") + column);
    const QString shown = columns.isEmpty() ? QStringLiteral("h.*") : read.join(QStringLiteral(", "));
    const QString select = QStringLiteral("select ") + shown + QStringLiteral(" from short_hdr h");
    if (filter == Filter::All)
        return select + order;
    return select + QStringLiteral(" where ") + FilterCondition(filter) + order;
}

Order HeadClick(const Order& current, const QString& clicked)
{
    if (clicked.isEmpty())
        return current;
    Order next = current;
    // From h.TRANSNO desc, a click on another column keeps desc, a second click on that column
    // gives asc, and a click back on h.TRANSNO gives desc again whatever was chosen meanwhile.
    if (clicked == current.expression) {
        next.direction = current.direction == QLatin1String("desc") ? QStringLiteral("asc") : QStringLiteral("desc");
    } else {
        next.expression = clicked;
        if (clicked.compare(QLatin1String("h.TRANSNO"), Qt::CaseInsensitive) == 0)
            next.direction = QStringLiteral("desc");
    }
    return next;
}

QString StatusText(const QString& letter) { return shortdecl::StatusCaption(letter); }

// The first check that fails decides the message. *icon is written together with a refusal and
// keeps its old value on success; it must point to a variable.
QString OutboxRefusal(const QString& refNo, const QString& storedStatus, int* icon)
{
    namespace mb = platform::mb;
    const core::ProgramState& s = core::state();
    if (refNo.isEmpty()) {
        *icon = mb::Exclamation;
        return QStringLiteral("ไม่มีข้อมูลจะส่งไป OUTBOX");
    }
    if (!Module4::CheckVan(refNo)) {
        *icon = mb::Information;
        return QStringLiteral("Profile:") + refNo.left(4) + QStringLiteral(" ไม่ถูกต้อง ไม่ตรงกับใน Paperless Setup");
    }
    if (!s.mConnOwn)
        throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
    if (s.mConnOwn->Query(QStringLiteral("select TRANSNO from short_det where transno=?"), {refNo}).IsEOF()) {
        *icon = mb::Information;
        return QStringLiteral("คุณยังไม่ได้ใส่ลำดับรายการในใบขนฯ กรุณาใส่ข้อมูลด้วยค่ะ");
    }
    if (shortdecl::IsStatus(storedStatus, shortdecl::Status::Cancelled)) {
        *icon = mb::Critical;
        return QStringLiteral("ยกเลิกแล้วจะส่ง Paperless อีกไม่ได้");
    }
    return QString();
}

namespace {

// "สอง", "สาม", ... for how many times customs would have the declaration.
QString TimesWord(int n)
{
    static const char16_t* const kWords[] = {u"สอง", u"สาม", u"สี่", u"ห้า", u"หก", u"เจ็ด", u"แปด", u"เก้า", u"สิบ"};
    // 2 takes the first word and 10 the ninth; outside that range digits are used, with a space so
    // that the Thai word after them stays apart, as in "11 ".
    return n >= 2 && n <= 10 ? QString::fromUtf16(kWords[n - 2]) : QString::number(n) + QLatin1Char(' ');
}

}  // namespace

QString WaitingCaution(const QString& refNo, const QString& storedStatus)
{
    const bool waiting = shortdecl::IsStatus(storedStatus, shortdecl::Status::Waiting);
    const bool accepted = shortdecl::IsStatus(storedStatus, shortdecl::Status::Finished);
    if (refNo.isEmpty() || !core::state().mConnOwn)
        return QString();
    platform::Connection& own = *core::state().mConnOwn;
    // A database of an older structure keeps no documents: one went, none accepted is known.
    SentDocuments::Settlement s;
    // s is assigned when Settle returns, so after a swallowed error it is still empty and the
    // texts below count one document. A busy database is passed on, because it says nothing about
    // the documents.
    try {
        s = SentDocuments::Settle(own, refNo);
    } catch (const platform::Error& e) {
        if (e.busy())
            throw;
    }
    const QString crLf = QStringLiteral("\r\n");
    const QString ask = QStringLiteral(u"ต้องการส่งไป OUTBOX หรือไม่?");
    // An answer held among its documents holds it back from sending, whatever its status: what is
    // put into the Outbox waits for the user's word on that answer.
    QString held;
    if (const SentDocuments::Answer answer = SentDocuments::HeldAnswerOf(s);
        answer.kind == SentDocuments::Answer::Kind::Held)
        held = shortdecl::HandOver::HeldAnswerText(refNo, answer) + crLf
               + QStringLiteral(u"รายการที่ไป OUTBOX จะยังไม่ถูกส่ง จนกว่าจะเลือกว่าผลนี้เป็นผลของข้อมูลใด ด้วยปุ่ม \"%1\" "
                                u"ของรายการนี้ที่หน้าจอ รับ/ส่ง ข้อมูล")
                     .arg(OutboxRows::HeldCaption())
               + crLf;
    if (!waiting && !accepted)
        return held.isEmpty() ? QString() : held + ask;
    // The documents that went (one at least), and the one the user would send now.
    const int next = std::max(int(s.docs.size()), 1) + 1;
    if (waiting)
        return QStringLiteral(u"Ref. No. %1 ส่งไปแล้วและกำลังรอผลจากกรมศุลฯ").arg(refNo) + crLf
               + QStringLiteral(u"หากส่งไป OUTBOX แล้วส่งอีกครั้ง กรมศุลฯ อาจได้รับใบขนนี้%1ครั้ง "
                                u"และผลที่กรมศุลฯ ตอบอาจเป็นผลของข้อมูลที่ส่งครั้งใดก็ได้ กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ ก่อน")
                     .arg(TimesWord(next))
               + crLf + held + ask;
    // Accepted: customs holds the declaration with the figures of the document it accepted.
    QString text;
    // A figuresDoc of 0 means no document is known as the accepted one, so neither it nor
    // differing figures can be named.
    if (s.assignment.figuresDoc != 0) {
        const SentDocuments::Document doc = s.doc(s.assignment.figuresDoc);
        text = QStringLiteral(u"Ref. No. %1 : กรมศุลฯ ตอบรับ%2 แล้ว และถือใบขนนี้ตามข้อมูลนั้น (ใบขนขาออกก็ถือตามข้อมูลนั้น)")
                   .arg(refNo, SentDocuments::Described(doc));
        const QStringList differing = AnswerApply::DifferingFigures(own, refNo, doc.seq);
        if (!differing.isEmpty())
            text += crLf + QStringLiteral(u"ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ : ") + differing.join(QStringLiteral(", "));
    } else {
        text = QStringLiteral(u"Ref. No. %1 : กรมศุลฯ ตอบรับใบขนนี้แล้ว").arg(refNo);
    }
    return text + crLf
           + QStringLiteral(u"หากส่งไป OUTBOX แล้วส่งอีกครั้ง กรมศุลฯ จะได้รับใบขนนี้เป็นครั้งที่ %1 "
                            u"ซึ่งกรมศุลฯ อาจปฏิเสธเพราะซ้ำกับใบขนที่ตอบรับไว้แล้ว และผลตอบรับเดิมยังคงอยู่ "
                            u"หากต้องแก้ไขข้อมูลที่กรมศุลฯ ตอบรับไว้แล้ว กรุณาตรวจสอบกับกรมศุลฯ ก่อน")
                 .arg(next)
           + crLf + held + ask;
}

QString SendToOutbox(const QString& refNo, const QString& storedStatus, int* icon, bool* changedElsewhere)
{
    namespace mb = platform::mb;
    // Checked here even if the caller did so earlier, which also proves that mConnOwn is set
    // before it is dereferenced below.
    if (QString refusal = OutboxRefusal(refNo, storedStatus, icon); !refusal.isEmpty())
        return refusal;
    const core::ProgramState& s = core::state();
    // Only from the status the list showed, and not while a send run holds it.
    const shortdecl::HandOver::Change change =
        shortdecl::HandOver::SetStatus(*s.mConnOwn, refNo, storedStatus, shortdecl::Status::Outbox);
    if (change.changed())
        return QString();
    *icon = mb::Exclamation;
    // Set to true on this path and left alone on the others, so the caller initialises it to
    // false.
    if (changedElsewhere)
        *changedElsewhere = true;
    return shortdecl::HandOver::ChangeText(refNo, change);
}

}  // namespace StatusBrowser
