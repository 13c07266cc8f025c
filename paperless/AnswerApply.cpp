#include "paperless/AnswerApply.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "decl/ShortStatus.h"
#include "paperless/ActivityResponse.h"
#include "paperless/ResponseJournal.h"
#include "paperless/ResponseReader.h"
#include "paperless/ServerClock.h"

#include <QStringList>
#include <QUuid>

namespace AnswerApply {
namespace {

const QString kAccepted = QStringLiteral("SDCA");

QString letterOf(bool accepted)
{
    return shortdecl::ToLetter(accepted ? shortdecl::Status::Finished : shortdecl::Status::Error);
}

}  // namespace

QVector<int> Told(const SentDocuments::Settlement& settlement)
{
    QVector<int> told;
    for (const int a : settlement.changes.tell)
        told << settlement.answers.at(a).no;
    return told;
}

bool AcceptanceTold(const SentDocuments::Settlement& settlement)
{
    for (const int a : settlement.changes.tell)
        if (settlement.answers.at(a).msgType == kAccepted)
            return true;
    return false;
}

bool Own(platform::Connection& own, const QString& transno, SentDocuments::Settlement& settlement)
{
    const SentDocuments::Evidence* status = settlement.statusAnswer();
    if (settlement.changes.accepted && status) {
        // Queued again by the user after its document went (to send corrected figures): the
        // declaration stays in the Outbox and tells no answer, unless that document is still handed
        // over (in the out folder, taken without a log line) or was released.
        const int seq = settlement.assignment.groups.at(settlement.assignment.statusGroup).doc();
        const SentDocuments::Document doc = settlement.doc(seq);
        const platform::Recordset hdr =
            own.Query(QStringLiteral("select STATUS from short_hdr where transno=?"), {transno});
        const bool queued =
            !hdr.IsEOF() && MyFunc::dfStr(hdr.Field(0)).trimmed() == shortdecl::ToLetter(shortdecl::Status::Outbox);
        if (queued && doc.state != SentDocuments::ReleasedLetter()
            && own.Query(QStringLiteral("select TRANSNO from SEND_PENDING where TRANSNO=? and FILENAME=?"),
                         {transno, doc.fileName})
                   .IsEOF()) {
            settlement.changes.accepted.reset();
            settlement.changes.tell.clear();
        }
    }
    SentDocuments::Store(own, transno, settlement);
    if (!settlement.changes.accepted || !status)
        return false;
    // The receive date and time of the answer's stamp, as written.
    const ResponseReader::ReceiveTime rcv = ResponseReader::ReceiveTimeOf(status->stamp);
    return own.Execute(QStringLiteral("update short_hdr set status=?,rcvdate=?,rcvtime=? where transno=?"),
                       {letterOf(*settlement.changes.accepted), rcv.date.isValid() ? QVariant(rcv.date) : QVariant(),
                        rcv.date.isValid() ? QVariant(rcv.time) : QVariant(), transno})
           > 0;
}

std::optional<ExportWriteBack::WrittenBack> Export(platform::Connection& own, platform::Connection& exp,
                                                   const QString& transno, int writeBack, const QVector<int>& tell,
                                                   bool writeBackFlag)
{
    std::optional<ExportWriteBack::WrittenBack> written;
    if (writeBack != 0) {
        platform::Recordset lines = SentDocuments::Lines(own, transno, writeBack);
        if (lines.RecordCount() > 0)
            written = ExportWriteBack::WriteBackLines(exp, lines, writeBackFlag);
    }
    if (!core::state().bZODProj || tell.isEmpty())
        return written;
    const platform::Recordset hdr = own.Query(QStringLiteral("select DECNO from short_hdr where transno=?"), {transno});
    if (hdr.IsEOF())
        return written;
    // The write-back has read the lines and the export declaration already.
    const bool hasLines =
        written ? written->lines > 0
                : !own.Query(QStringLiteral("select TRANSNO from SHORT_DET where TRANSNO=?"), {transno}).IsEOF();
    if (!hasLines)
        return written;
    ActivityResponse::Known known;
    known.decNo = MyFunc::dfStr(hdr.Field(0));
    // The write-back looks hdec up by the number without NUL characters.
    if (written && written->lines > 0 && !known.decNo.contains(QChar(u'\0')))
        known.exportRefNo = written->refno;
    for (const int no : tell) {
        const platform::Recordset answer = own.Query(
            QStringLiteral("select a.MSGTYPE,r.MESSAGE from SENT_ANSWER a left join response r on r.REFNO=a.TRANSNO "
                           "and r.ITEM=a.ITEM where a.TRANSNO=? and a.ANSWERNO=?"),
            {transno, no});
        if (answer.IsEOF())
            continue;
        const QString msgType = MyFunc::dfStr(answer.Field(0)).trimmed();
        ActivityResponse::Insert_tblActivityResponse(
            transno,
            ActivityResponse::ActivityStatus(letterOf(msgType == kAccepted), MyFunc::dfStr(answer.Field(1)), msgType),
            known);
    }
    return written;
}

std::optional<ResponseDue::Due> AddDues(platform::Connection& own, const QString& transno,
                                        const SentDocuments::Settlement& settlement)
{
    const QVector<int> told = Told(settlement);
    if (settlement.changes.writeBack == 0 && told.isEmpty())
        return std::nullopt;
    QStringList numbers;
    for (const int no : told)
        numbers << QString::number(no);
    const ResponseDue::Due due{transno,
                               ResponseDue::Kind::Export,
                               QUuid::createUuid().toString(QUuid::WithoutBraces),
                               QString::number(settlement.changes.writeBack),
                               numbers.join(QLatin1Char(',')),
                               {}};
    ResponseDue::Add(own, due);
    if (!AcceptanceTold(settlement) || !core::state().bSendDcla)
        return due;
    // As after an acceptance read: the customer's XML copy and the amended declaration's PDF.
    const platform::Recordset hdr =
        own.Query(QStringLiteral("select CMCODE from short_hdr where transno=?"), {transno});
    if (hdr.IsEOF())
        return due;
    const QString cmcode = MyFunc::dfStr(hdr.Field(0));
    const platform::Recordset company = core::ExportConn().Query(
        QStringLiteral("select senddecl,pathxml,sendpdf from company where cmcode=?"), {cmcode});
    if (company.IsEOF())
        return due;
    const auto flag = [&](const char* name) {
        return MyFunc::dfNumber(company.Field(QLatin1String(name))).toDouble() != 0;
    };
    const QDateTime now = ServerClock::ServerNow(own);
    const QString folder = MyFunc::dfStr(company.Field(QStringLiteral("pathxml"))).trimmed();
    if (flag("senddecl") && !folder.isEmpty())
        ResponseDue::Add(own, {transno, ResponseDue::Kind::XmlCopy, folder, QString(), QString(), now});
    if (flag("sendpdf")) {
        // The declaration number of customs' latest acceptance, as its response row holds it.
        QString decNo;
        for (const int a : settlement.changes.tell)
            if (settlement.answers.at(a).msgType == kAccepted) {
                const platform::Recordset response =
                    own.Query(QStringLiteral("select DECNO from response where REFNO=? and ITEM=?"),
                              {transno, settlement.answers.at(a).item});
                if (!response.IsEOF())
                    decNo = MyFunc::dfStr(response.Field(0)).trimmed();
            }
        ResponseDue::Add(own, {transno, ResponseDue::Kind::Pdf, QString(), decNo, cmcode, now});
    }
    return due;
}

void SettleExport(const ResponseDue::Due& due, SendHandOver::RunHold* hold)
{
    const bool writeBackFlag = !Module4::CheckFieldMiss();
    platform::Connection& own = core::OwnConn();
    platform::Connection& exp = core::ExportConn();
    // Without marks (a database kind that keeps none) the export part is written whenever its due stands.
    const bool marks = ResponseJournal::Prepare(own, exp);
    const ResponseJournal::Mark mark = ResponseJournal::DueMark(due.folder);
    {
        platform::Transaction t(exp);
        if (!marks || !ResponseJournal::Read(exp).contains(mark)) {
            QVector<int> tell;
            for (const QString& no : due.cmcode.split(QLatin1Char(','), Qt::SkipEmptyParts))
                tell << no.toInt();
            // The figures the answers applied by now have written back: a later reading may have
            // written another document's since this was due.
            Export(own, exp, due.refNo, due.decNo.toInt() != 0 ? SentDocuments::WrittenDoc(own, due.refNo) : 0, tell,
                   writeBackFlag);
            if (marks)
                ResponseJournal::Add(exp, {mark});
            t.Commit();
        }
    }
    {
        std::optional<SendHandOver::UnitOfWork> unit;
        if (hold)
            unit.emplace(*hold);
        else
            unit.emplace(own, SendHandOver::UnitOfWork::NoRun{});
        if (!unit->held())
            return;
        ResponseDue::Remove(unit->conn(), due);
        unit->commit();
    }
    if (marks) {
        platform::Transaction t(exp);
        ResponseJournal::Remove(exp, mark);
        t.Commit();
    }
}

}  // namespace AnswerApply
