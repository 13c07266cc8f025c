#include "decl/HandOver.h"

#include "core/MyFuncSql.h"
#include "core/mdINIBas.h"
#include "decl/ShortRecord.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace shortdecl::HandOver {
namespace {

const QString kLockName = QStringLiteral("SEND");
const QString kCrLf = QStringLiteral("\r\n");
const QString kShownAgain = QStringLiteral(u"รายการจะแสดงใหม่ตามที่บันทึกไว้");

QString shown(const QDateTime& at) { return at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

// The condition that the status is the one a window showed, and its bound values.
struct StatusMatch {
    QString sql;
    QVariantList values;
};
StatusMatch matchOf(const QString& shownStatus)
{
    const std::optional<Status> status = FromLetter(shownStatus);
    if (shownStatus.trimmed().isEmpty() || status == Status::NotSent)
        return {QStringLiteral("(STATUS is null or STATUS='' or STATUS=%1)").arg(SqlLetter(Status::NotSent)), {}};
    if (status)
        return {QStringLiteral("STATUS=") + SqlLetter(*status), {}};
    return {QStringLiteral("STATUS=?"), {shownStatus}};
}

bool sentStatus(const QString& letter)
{
    const std::optional<Status> s = FromLetter(letter);
    return s == Status::Waiting || s == Status::Error || s == Status::Finished || s == Status::SubGate;
}

}  // namespace

QString Workstation() { return QSysInfo::machineHostName(); }

bool ProcessRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    // Without a way to look, only the lock's age makes it stale.
    Q_UNUSED(pid);
    return true;
#endif
}

int StaleMinutes()
{
    bool ok = false;
    const int minutes = mdINIBas::GetPrivateProfileString(QStringLiteral("PAPERLESS"),
                                                          QStringLiteral("SENDLOCKMINUTES"), QStringLiteral("120"),
                                                          platform::ProgramFolder() + QStringLiteral("/mirkav.ini"))
                            .trimmed()
                            .toInt(&ok);
    return ok && minutes > 0 ? minutes : 120;
}

LockAge AgeOf(const QString& station, qint64 pid, const QDateTime& started, const QDateTime& now)
{
    LockAge age;
    const bool here = station.compare(Workstation(), Qt::CaseInsensitive) == 0;
    age.gone = here && pid != QCoreApplication::applicationPid() && !ProcessRuns(pid);
    age.old = !started.isValid() || started.addSecs(qint64(StaleMinutes()) * 60) < now;
    return age;
}

QString NotHeldSql() { return QStringLiteral("not exists (select * from SEND_PENDING where TRANSNO=?)"); }

std::optional<Sender> HeldBy(platform::Connection& own, const QString& transno)
{
    if (own.Query(QStringLiteral("select TRANSNO from SEND_PENDING where TRANSNO=?"), {transno}).IsEOF())
        return std::nullopt;
    Sender sender;
    const platform::Recordset lock =
        own.Query(QStringLiteral("select WORKSTATION,PID,STARTED from SEND_LOCK where LOCKNAME=?"), {kLockName});
    if (lock.IsEOF()) {
        sender.stopped = true;
        return sender;
    }
    sender.workstation = lock.Field(0).toString();
    sender.started = lock.Field(2).toDateTime();
    sender.stopped =
        AgeOf(sender.workstation, lock.Field(1).toLongLong(), sender.started, platform::Clock::now()).stale();
    return sender;
}

QString HeldText(const QString& transno, const Sender& sender)
{
    const QString station =
        sender.workstation.isEmpty() ? QStringLiteral(u"เครื่องอื่น") : QStringLiteral(u"เครื่อง %1").arg(sender.workstation);
    const QString since =
        sender.started.isValid() ? QStringLiteral(u" (เริ่มเมื่อ %1)").arg(shown(sender.started)) : QString();
    if (sender.stopped)
        return QStringLiteral(u"Ref. No. %1 ถูกส่งจาก%2%3 แต่การส่งหยุดไปก่อนทราบผล จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้")
                   .arg(transno, station, since)
               + kCrLf + QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล เพื่อตรวจสอบผลการส่งก่อน");
    return QStringLiteral(u"Ref. No. %1 กำลังถูกส่งจาก%2%3 จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้").arg(transno, station, since) + kCrLf
           + QStringLiteral(u"กรุณารอให้ส่งเสร็จก่อน");
}

namespace {

Change trySetStatus(platform::Connection& own, const QString& transno, const QString& shownStatus, Status to)
{
    const StatusMatch match = matchOf(shownStatus);
    Change change;
    const int changed = own.Execute(QStringLiteral("update short_hdr set STATUS=? where TRANSNO=? and ") + match.sql
                                        + QStringLiteral(" and ") + NotHeldSql(),
                                    QVariantList{ToLetter(to), transno} + match.values + QVariantList{transno});
    if (changed > 0)
        return change;
    const platform::Recordset rs = own.Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {transno});
    if (rs.IsEOF()) {
        change.outcome = Change::Outcome::Gone;
        return change;
    }
    change.statusNow = EffectiveStatus(MyFunc::dfStr(rs.Field(0)));
    change.sender = HeldBy(own, transno);
    if (change.sender) {
        change.outcome = Change::Outcome::Held;
        return change;
    }
    change.outcome = Change::Outcome::Moved;
    return change;
}

}  // namespace

Change SetStatus(platform::Connection& own, const QString& transno, const QString& shownStatus, Status to)
{
    Change change;
    // A run's hold may end between the change and the look: the shown status then stands, and the
    // change is tried once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        change = trySetStatus(own, transno, shownStatus, to);
        if (change.outcome != Change::Outcome::Moved || change.statusNow != EffectiveStatus(shownStatus))
            break;
    }
    return change;
}

QString ChangeText(const QString& transno, const Change& change)
{
    switch (change.outcome) {
    case Change::Outcome::Changed: return QString();
    case Change::Outcome::Held: return HeldText(transno, *change.sender);
    case Change::Outcome::Gone:
        return QStringLiteral(u"ไม่พบ Ref. No. %1 แล้ว จึงไม่ได้เปลี่ยนสถานะ").arg(transno) + kCrLf + kShownAgain;
    case Change::Outcome::Moved: break;
    }
    const QString caption = StatusCaption(change.statusNow);
    const QString status = caption.isEmpty() ? change.statusNow : caption;
    if (sentStatus(change.statusNow))
        return QStringLiteral(u"Ref. No. %1 ถูกส่งจากเครื่องอื่นไปแล้ว (สถานะ %2) จึงไม่ได้เปลี่ยนสถานะ").arg(transno, status)
               + kCrLf + kShownAgain;
    return QStringLiteral(u"สถานะของ Ref. No. %1 ถูกเปลี่ยนเป็น %2 จากเครื่องอื่นแล้ว จึงไม่ได้เปลี่ยนสถานะ").arg(transno, status)
           + kCrLf + kShownAgain;
}

}  // namespace shortdecl::HandOver
