#include "paperless/SendHandOver.h"

#include "decl/HandOver.h"
#include "decl/ShortStatus.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace SendHandOver {
namespace {

namespace mb = platform::mb;
using platform::Recordset;

const QString kLockName = QStringLiteral("SEND");
const QString kCrLf = QStringLiteral("\r\n");

QString shown(const QDateTime& at) { return at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

}  // namespace

QVector<Pending> ReadPending(platform::Connection& own)
{
    QVector<Pending> marks;
    for (Recordset rs = own.Query(QStringLiteral("select TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY from SEND_PENDING "
                                                 "order by TRANSNO"));
         !rs.IsEOF(); rs.MoveNext())
        marks.append({rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toDateTime(), rs.Field(3).toString(),
                      rs.Field(4).toString()});
    return marks;
}

void AddPending(platform::Connection& own, const Pending& mark)
{
    RemovePending(own, mark.refNo);
    InsertPending(own, mark);
}

void InsertPending(platform::Connection& own, const Pending& mark)
{
    own.Execute(
        QStringLiteral("insert into SEND_PENDING (TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY) values (?,?,?,?,?)"),
        {mark.refNo, mark.fileName, mark.sendDate, mark.sendTime, mark.logDay});
}

void RemovePending(platform::Connection& own, const QString& refNo)
{
    own.Execute(QStringLiteral("delete from SEND_PENDING where TRANSNO=?"), {refNo});
}

bool Take(platform::Connection& own, const Pending& mark)
{
    return own.Execute(QStringLiteral("insert into SEND_PENDING (TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY) select "
                                      "TRANSNO,?,?,?,? from short_hdr where TRANSNO=? and STATUS=? and not exists "
                                      "(select * from SEND_PENDING where TRANSNO=?)"),
                       {mark.fileName, mark.sendDate, mark.sendTime, mark.logDay, mark.refNo,
                        shortdecl::ToLetter(shortdecl::Status::Outbox), mark.refNo})
           > 0;
}

Outcome Judge(bool sentInLog, bool inOutFolder, bool checkLog)
{
    // A document the client took is no longer in the out folder: one still there was not sent,
    // whatever an earlier document of the same name left in the log.
    if (inOutFolder)
        return Outcome::HandOverAgain;
    if (checkLog && sentInLog)
        return Outcome::Sent;
    // Without log checking a document the client took counts as sent, as in the run itself.
    return checkLog ? Outcome::Unknown : Outcome::Sent;
}

QStringList RemovePartialDocuments(const QString& folder)
{
    QStringList left;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("ebxml_SHORTDCL_*.xml.part")}, QDir::Files))
        if (!QFile::remove(dir.filePath(name)))
            left << name;
    return left;
}

QSet<QString> LoggedNames(const QStringList& lines)
{
    QSet<QString> names;
    for (const QString& line : lines)
        for (qsizetype p = line.indexOf(QLatin1String("ebxml")); p >= 0;
             p = line.indexOf(QLatin1String("ebxml"), p + 1)) {
            qsizetype end = line.indexOf(QLatin1Char(' '), p);
            names.insert(line.mid(p, end < 0 ? -1 : end - p));
            if (end < 0)
                break;
            p = end;
        }
    return names;
}

QDateTime UnusedStamp(const QDateTime& now, const QString& refNo, const QSet<QString>& used,
                      const std::function<QString(const QString&, const QDateTime&)>& nameOf)
{
    QDateTime at = now;
    while (used.contains(nameOf(refNo, at)))
        at = at.addSecs(1);
    return at;
}

QStringList DocumentsOf(const QString& folder, const QString& refNo)
{
    return DocumentsByRefNo(folder).value(refNo.trimmed());
}

QHash<QString, QStringList> DocumentsByRefNo(const QString& folder)
{
    const QString head = QStringLiteral("ebxml_SHORTDCL_");
    QHash<QString, QStringList> byRefNo;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("ebxml_SHORTDCL_*.xml")}, QDir::Files)) {
        // The stamp after the Ref. No. holds no "_": the Ref. No. ends at the last one.
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        if (name.startsWith(head) && cut >= head.size())
            byRefNo[name.mid(head.size(), cut - head.size())] << name;
    }
    return byRefNo;
}

int StaleMinutes() { return shortdecl::HandOver::StaleMinutes(); }

QString Lock::Workstation() { return shortdecl::HandOver::Workstation(); }

bool Lock::ProcessRuns(qint64 pid) { return shortdecl::HandOver::ProcessRuns(pid); }

Lock::State Lock::take(platform::Connection& own)
{
    const QString me = Workstation();
    const qint64 pid = QCoreApplication::applicationPid();
    const QDateTime now = platform::Clock::now();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Recordset rs =
            own.Query(QStringLiteral("select WORKSTATION,PID,STARTED from SEND_LOCK where LOCKNAME=?"), {kLockName});
        if (!rs.IsEOF()) {
            const QString station = rs.Field(0).toString();
            const qint64 heldBy = rs.Field(1).toLongLong();
            const QDateTime started = rs.Field(2).toDateTime();
            const shortdecl::HandOver::LockAge age = shortdecl::HandOver::AgeOf(station, heldBy, started, now);
            const bool gone = age.gone;
            if (!age.stale()) {
                platform::MsgBox(QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง %1 อยู่ (เริ่มเมื่อ %2)").arg(station, shown(started))
                                     + kCrLf + QStringLiteral(u"กรุณารอให้ส่งเสร็จก่อน แล้วจึงส่ง/รับข้อมูลอีกครั้ง"),
                                 mb::OKOnly | mb::Exclamation);
                return State::Busy;
            }
            const QString why = gone ? QStringLiteral(u"โปรแกรมที่ส่งข้อมูลนั้นไม่ได้ทำงานแล้ว")
                                     : QStringLiteral(u"ค้างอยู่นานกว่า %1 นาที").arg(StaleMinutes());
            if (platform::MsgBox(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง %1 (เริ่มเมื่อ %2) ").arg(station, shown(started))
                                     + why + kCrLf + QStringLiteral(u"ต้องการส่งข้อมูลจากเครื่องนี้แทนหรือไม่?"),
                                 mb::YesNo | mb::Question | mb::DefaultButton2)
                != mb::Yes)
                return State::Declined;
            // Only the lock that was shown is removed: one taken meanwhile stays.
            own.Execute(QStringLiteral("delete from SEND_LOCK where LOCKNAME=? and WORKSTATION=? and PID=?"),
                        {kLockName, station, heldBy});
        }
        try {
            own.Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED) values (?,?,?,?)"),
                        {kLockName, me, pid, now});
            mConn = &own;
            mPid = pid;
            return State::Taken;
        } catch (const platform::Error&) {
            // Another workstation took it between the look and the insert: look again.
        }
    }
    platform::MsgBox(QStringLiteral(u"มีการส่งข้อมูลจากเครื่องอื่นอยู่ กรุณารอให้ส่งเสร็จก่อน แล้วจึงส่ง/รับข้อมูลอีกครั้ง"),
                     mb::OKOnly | mb::Exclamation);
    return State::Busy;
}

void Lock::release()
{
    if (!mConn)
        return;
    platform::Connection* conn = mConn;
    mConn = nullptr;
    try {
        conn->Execute(QStringLiteral("delete from SEND_LOCK where LOCKNAME=? and WORKSTATION=? and PID=?"),
                      {kLockName, Workstation(), mPid});
    } catch (const platform::Error&) {
        // Left behind, the lock is shown as stale to the next run.
    }
}

Lock::~Lock() { release(); }

}  // namespace SendHandOver
