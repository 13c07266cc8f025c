#include "paperless/SendHandOver.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"
#include "core/BusyDatabase.h"
#include "core/RunningProcess.h"
#include "paperless/DocumentFile.h"
#include "paperless/ShortDocument.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/WriteCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

namespace SendHandOver {
namespace {

namespace mb = platform::mb;
using platform::Recordset;

const QString kLockName = QStringLiteral("SEND");
// The record of the last take-over: the run taken over (RUNID) and the workstation that took it
// (WORKSTATION), for that run to name when it finds its lock gone after the taker has finished.
const QString kTakenName = QStringLiteral("TAKEN");
const QString kCrLf = QStringLiteral("\r\n");

QString shown(const QDateTime& at) { return at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

// The send lock's sign of life as a run's heartbeat writes it: a new value at every beat, in whole
// seconds.
class BeatSign {
public:
    explicit BeatSign(const QDateTime& started) : mStarted(started), mLast(wholeSeconds(started)) { mLived.start(); }
    QDateTime next()
    {
        QDateTime at = wholeSeconds(mStarted.addMSecs(mLived.elapsed()));
        if (at <= mLast)
            at = mLast.addSecs(1);
        mLast = at;
        return at;
    }

private:
    static QDateTime wholeSeconds(const QDateTime& at) { return at.addMSecs(-at.time().msec()); }
    const QDateTime mStarted;
    QDateTime mLast;
    QElapsedTimer mLived;
};

}  // namespace

QVector<Pending> ReadPending(platform::Connection& own)
{
    QVector<Pending> marks;
    for (Recordset rs = own.Query(QStringLiteral("select TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY,STATE,OUTPATH "
                                                 "from SEND_PENDING order by TRANSNO"));
         !rs.IsEOF(); rs.MoveNext())
        marks.append({rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toDateTime(), rs.Field(3).toString(),
                      rs.Field(4).toString(), rs.Field(5).toString().trimmed().toUpper(), rs.Field(6).toString()});
    return marks;
}

void AddPending(platform::Connection& own, const Pending& mark)
{
    own.Execute(QStringLiteral("delete from SEND_PENDING where TRANSNO=?"), {mark.refNo});
    InsertPending(own, mark);
}

void InsertPending(platform::Connection& own, const Pending& mark)
{
    own.Execute(QStringLiteral("insert into SEND_PENDING (TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY,STATE,OUTPATH) "
                               "values (?,?,?,?,?,?,?)"),
                {mark.refNo, mark.fileName, mark.sendDate, mark.sendTime, mark.logDay,
                 platform::NullIfEmpty(mark.state), platform::NullIfEmpty(mark.outPath)});
}

void RemovePending(UnitOfWork& unit, const QString& refNo)
{
    unit.conn().Execute(QStringLiteral("delete from SEND_PENDING where TRANSNO=?"), {refNo});
}

bool Take(UnitOfWork& unit, const Pending& mark)
{
    platform::Connection& own = unit.conn();
    const bool taken =
        own.Execute(
            QStringLiteral("insert into SEND_PENDING (TRANSNO,FILENAME,SENDDATE,SENDTIME,LOGDAY,OUTPATH) select "
                           "TRANSNO,?,?,?,?,? from short_hdr where TRANSNO=? and STATUS=? and not exists "
                           "(select * from SEND_PENDING where TRANSNO=?) and exists "
                           "(select * from SEND_LOCK where LOCKNAME=? and RUNID=?)"),
            {mark.fileName, mark.sendDate, mark.sendTime, mark.logDay, platform::NullIfEmpty(mark.outPath), mark.refNo,
             shortdecl::ToLetter(shortdecl::Status::Outbox), mark.refNo, kLockName, unit.runId()})
        > 0;
    if (!taken)
        return false;
    // The moment of the hand-over on the database's clock where it has one.
    SentDocuments::Keep(own, mark.refNo, mark.fileName, shortdecl::HandOver::LockClock(own));
    return true;
}

void Untake(UnitOfWork& unit, const Pending& mark)
{
    RemovePending(unit, mark.refNo);
    SentDocuments::Forget(unit.conn(), mark.refNo, mark.fileName);
}

void LeaveWaiting(UnitOfWork& unit, const QString& refNo, const QString& name)
{
    unit.conn().Execute(QStringLiteral("update SEND_PENDING set STATE='W',OUTPATH=? where TRANSNO=? and "
                                       "(STATE is null or STATE='' or STATE='W')"),
                        {name, refNo});
}

void Unheard(UnitOfWork& unit, const QString& refNo, bool logsRead)
{
    namespace ho = shortdecl::HandOver;
    unit.conn().Execute(QStringLiteral("update SEND_PENDING set STATE=? where TRANSNO=? and (STATE is null or STATE in "
                                       "('','W','T'))"),
                        {logsRead ? ho::LogsReadLetter() : ho::TakenUnheardLetter(), refNo});
}

bool HoldAgain(UnitOfWork& unit, const QString& refNo)
{
    return unit.conn().Execute(QStringLiteral("update SEND_PENDING set STATE=null where TRANSNO=? and STATE='W'"),
                               {refNo})
           > 0;
}

bool Holds(platform::Connection& own, const QString& runId)
{
    if (runId.isEmpty())
        return false;
    return own.Execute(QStringLiteral("update SEND_LOCK set RUNID=? where LOCKNAME=? and RUNID=?"),
                       {runId, kLockName, runId})
           > 0;
}

QString TakerOf(platform::Connection& own, const QString& runId)
{
    const Recordset taken = own.Query(QStringLiteral("select WORKSTATION from SEND_LOCK where LOCKNAME=? and RUNID=?"),
                                      {kTakenName, runId});
    if (!taken.IsEOF())
        return taken.Field(0).toString().trimmed();
    const Recordset holder =
        own.Query(QStringLiteral("select WORKSTATION,RUNID from SEND_LOCK where LOCKNAME=?"), {kLockName});
    if (!holder.IsEOF() && holder.Field(1).toString() != runId)
        return holder.Field(0).toString().trimmed();
    return QString();
}

Outcome Judge(bool sentInLog, bool failedInLog, bool inOutFolder, bool checkLog, bool programRuns, bool neverLeft)
{
    // A document whose partial file is still there was never put in place (the rename that puts it
    // there moves the partial file): it cannot have been taken, whatever a log says of its name or
    // whatever else lies under the name.
    if (neverLeft)
        return Outcome::NeverLeft;
    // A document the client took is no longer in the out folder: one still there was not sent,
    // whatever an earlier document of the same name left in the log. The site's own program may
    // leave a document it failed to send there: that failure is its answer.
    if (inOutFolder)
        return checkLog && failedInLog && !sentInLog && !programRuns ? Outcome::NotSent : Outcome::HandOverAgain;
    if (checkLog && sentInLog)
        return Outcome::Sent;
    if (checkLog && failedInLog)
        return Outcome::NotSent;
    // Without log checking a document the client took counts as sent, as in the run itself.
    return checkLog ? Outcome::Unknown : Outcome::Sent;
}

namespace {

// Whether a partial document is a whole XML document. Its batch's partial documents reach the disk
// after the batch's commit: after a power cut in between, one under a stored mark may be cut short.
bool wholeDocument(const QString& path, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral(u"เปิดไฟล์ %1 ไม่ได้").arg(QFileInfo(path).fileName());
        return false;
    }
    QXmlStreamReader xml(&file);
    bool element = false;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            element = true;
    if (element && !xml.hasError())
        return true;
    why = QStringLiteral(u"ไฟล์ %1 ไม่สมบูรณ์ (โปรแกรมหยุดหรือเครื่องดับก่อนบันทึกไฟล์ลงดิสก์เสร็จ)").arg(QFileInfo(path).fileName());
    return false;
}

}  // namespace

QStringList DocumentFiles(const QString& folder, QLatin1String suffix)
{
    // The names read at once; the pattern matched as the folder's own list matches it (without
    // regard to case, in the order of the names).
    const QLatin1String prefix("ebxml_SHORTDCL_");
    const auto names = DocumentFile::ReadFolder(folder);
    if (!names)
        return QDir(folder).entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files);
    QStringList files;
    for (const QString& name : names->files)
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix, Qt::CaseInsensitive)
            && name.endsWith(suffix, Qt::CaseInsensitive))
            files << name;
    files.sort(Qt::CaseInsensitive);
    return files;
}

bool SettlePartialDocument(const QString& folder, const QString& name, const QSet<QString>& marked,
                           QHash<QString, QString>* unplaced, const QSet<QString>& logged)
{
    const QDir dir(folder);
    const QString final = name.chopped(5);
    QString why;
    if (marked.contains(final) && logged.contains(final))
        why = QStringLiteral(u"โปรแกรมส่งข้อมูลของ VAN บันทึกชื่อไฟล์นี้ไว้ใน Log แล้ว ก่อนที่เอกสารนี้จะถูกวางลงในโฟลเดอร์ "
                             u"จึงเป็นไฟล์อื่นที่ใช้ชื่อเดียวกัน");
    if (marked.contains(final) ? why.isEmpty() && wholeDocument(dir.filePath(name), why)
                                     && ShortDocument::Publish(dir.filePath(final), &why)
                               : QFile::remove(dir.filePath(name)))
        return true;
    if (unplaced && marked.contains(final))
        unplaced->insert(final, why);
    return false;
}

QStringList RemovePartialDocuments(const QString& folder, const QSet<QString>& marked,
                                   QHash<QString, QString>* unplaced, const QSet<QString>& logged)
{
    QStringList left;
    for (const QString& name : DocumentFiles(folder, QLatin1String(".xml.part")))
        if (!SettlePartialDocument(folder, name, marked, unplaced, logged))
            left << name;
    return left;
}

bool NeverLeft(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path + QStringLiteral(".part")); }

const std::optional<DocumentFile::FolderNames>& FolderLook::namesOf(const QString& path, QString& name)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    name = path.mid(slash + 1);
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    auto found = mFolders.find(folder);
    if (found == mFolders.end())
        found = mFolders.insert(folder, DocumentFile::ReadFolder(folder));
    return *found;
}

bool FolderLook::isFile(const QString& path)
{
    QString name;
    if (const auto& names = namesOf(path, name))
        return names->files.contains(name);
    return QFileInfo(path).isFile();
}

bool FolderLook::neverLeft(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString name;
    if (const auto& names = namesOf(path, name))
        return names->exists(name + QStringLiteral(".part"));
    return NeverLeft(path);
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

QString Lock::Workstation() { return shortdecl::HandOver::Workstation(); }

namespace {

// The lock of a run of this program that the database was too busy to remove at the run's end: the
// next run of the program removes it before it looks, instead of showing it as another's run.
QString& leftBehind()
{
    static QString runId;
    return runId;
}

void removeLeftBehind(platform::Connection& own)
{
    if (leftBehind().isEmpty())
        return;
    own.Execute(QStringLiteral("delete from SEND_LOCK where LOCKNAME=? and RUNID=?"), {kLockName, leftBehind()});
    leftBehind().clear();
}

}  // namespace

Lock::State Lock::take(platform::Connection& own)
{
    namespace ho = shortdecl::HandOver;
    const QString me = Workstation();
    const qint64 pid = QCoreApplication::applicationPid();
    removeLeftBehind(own);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<ho::LockRow> held = ho::ReadLock(own);
        if (held) {
            if (!held->age.stale()) {
                // Alive until it has been seen silent for its stale time: the user learns when a
                // holder that has stopped can be taken over. A program seen giving signs of life
                // holds on however long its run takes (also one stuck there): it is ended there.
                const QString what =
                    held->living
                        ? QStringLiteral(u"โปรแกรมที่เครื่อง %1 ยังทำงานอยู่ จึงส่งข้อมูลแทนจากเครื่องนี้ไม่ได้ "
                                         u"หากการส่งที่เครื่อง %1 ค้างอยู่ กรุณาปิดโปรแกรมที่เครื่อง %1 ก่อน "
                                         u"แล้วจึงกด ส่ง/รับ ข้อมูลอีกครั้ง")
                              .arg(held->workstation)
                        : QStringLiteral(u"หากเครื่อง %1 ดับหรือโปรแกรมหยุดทำงานไปแล้ว กรุณากด ส่ง/รับ ข้อมูลอีกครั้งในอีก %2 วินาที "
                                         u"เพื่อส่งข้อมูลจากเครื่องนี้แทน")
                              .arg(held->workstation)
                              .arg(held->age.staleIn);
                platform::MsgBox(
                    QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง %1 อยู่ (เริ่มเมื่อ %2)").arg(held->workstation, shown(held->started))
                        + kCrLf + QStringLiteral(u"กรุณารอให้ส่งเสร็จก่อน แล้วจึงส่ง/รับข้อมูลอีกครั้ง") + kCrLf + what,
                    mb::OKOnly | mb::Exclamation);
                return State::Busy;
            }
            const QString why =
                held->age.gone
                    ? QStringLiteral(u"โปรแกรมที่ส่งข้อมูลนั้นไม่ได้ทำงานแล้ว")
                    : QStringLiteral(u"เครื่องนั้นไม่ได้แจ้งว่ายังส่งอยู่ตั้งแต่ %1 (เกิน %2 วินาที เครื่องอาจดับหรือโปรแกรมหยุดทำงาน)")
                          .arg(shown(held->lastSign))
                          .arg(held->age.staleSeconds);
            if (platform::MsgBox(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง %1 (เริ่มเมื่อ %2) ")
                                         .arg(held->workstation, shown(held->started))
                                     + why + kCrLf + QStringLiteral(u"ต้องการส่งข้อมูลจากเครื่องนี้แทนหรือไม่?"),
                                 mb::YesNo | mb::Question | mb::DefaultButton2)
                != mb::Yes)
                return State::Declined;
            // Only the row that was judged stale is removed: its run and its last sign of life as
            // read. One taken meanwhile, or a run that came back and gave a sign of life, stays.
            // A holder still inside a write of its own keeps the database busy: the user is told
            // that it is still writing.
            try {
                QString where = QStringLiteral("LOCKNAME=?");
                QVariantList values{kLockName};
                if (held->runId.isEmpty()) {
                    where += QStringLiteral(" and RUNID is null");
                } else {
                    where += QStringLiteral(" and RUNID=?");
                    values << held->runId;
                }
                if (platform::IsNull(held->beat)) {
                    where += QStringLiteral(" and BEAT is null");
                } else {
                    where += QStringLiteral(" and BEAT=?");
                    values << held->beat;
                }
                // The row is locked first, waiting a bounded time for a holder inside a write of
                // its own (on the server kinds its writes keep the row locked; on the embedded
                // kind the transaction's start waits for its write lock).
                platform::Transaction t(own);
                if (const QString lockRow = own.dialect().RowLock(QStringLiteral("RUNID"), QStringLiteral("SEND_LOCK"),
                                                                  where, platform::BusyWaitLimit());
                    !lockRow.isEmpty())
                    own.Query(lockRow, values);
                // The run taken over learns who took it, also once this run has finished.
                if (own.Execute(QStringLiteral("delete from SEND_LOCK where ") + where, values) > 0
                    && !held->runId.isEmpty()) {
                    own.Execute(QStringLiteral("delete from SEND_LOCK where LOCKNAME=?"), {kTakenName});
                    own.Execute(
                        QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,RUNID) values (?,?,?,?)"),
                        {kTakenName, me, pid, held->runId});
                }
                t.Commit();
            } catch (const platform::Error& e) {
                // A database another workstation updated to a newer structure: refused, told by the caller.
                if (e.number() == platform::err::NewerStructure)
                    throw;
                platform::MsgBox(
                    QStringLiteral(u"เครื่อง %1 ยังเขียนข้อมูลลงฐานข้อมูลอยู่ จึงยังรับการส่งข้อมูลแทนไม่ได้").arg(held->workstation)
                        + kCrLf + QStringLiteral(u"กรุณารอสักครู่ แล้วจึงกด ส่ง/รับ ข้อมูลอีกครั้ง"),
                    mb::OKOnly | mb::Exclamation);
                return State::Busy;
            }
        }
        try {
            const QString runId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QDateTime started = ho::LockClock(own);
            own.Execute(
                QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS,"
                               "PROCSTART) values (?,?,?,?,?,?,?,?)"),
                {kLockName, me, pid, started, started, runId, ho::StaleSeconds(),
                 platform::NullIfEmpty(core::OwnProcessStart())});
            mConn = &own;
            mHold = std::make_shared<RunHold>(own, runId);
            mGuard = std::make_unique<platform::WriteGuard>(own);
            // The sign of life changes at every beat: the start's time moved on by the time the run
            // has lived since, at least a second past the beat before (a whole second, so that a
            // column that keeps seconds only changes too). Other workstations only see it change.
            auto sign = std::make_shared<BeatSign>(started);
            mBeat = std::make_unique<platform::Heartbeat>(
                own.ConnectionString(), ho::BeatInterval(), [sign, runId](platform::Connection& conn) {
                    // The lock's own sign of life, not data: it goes on until the run releases the
                    // lock, also once another workstation updated the database's structure.
                    const platform::UncheckedWrites lockOnly(conn);
                    return conn.Execute(QStringLiteral("update SEND_LOCK set BEAT=? where LOCKNAME=? and RUNID=?"),
                                        {sign->next(), kLockName, runId})
                           > 0;
                });
            mHold->mBeat = mBeat.get();
            return State::Taken;
        } catch (const platform::Error& e) {
            // Another workstation took it between the look and the insert: look again. One that
            // kept the database busy past the wait is told as such; a database another workstation
            // updated to a newer structure refuses the run, told by the caller.
            if (e.number() == platform::err::NewerStructure)
                throw;
            if (e.busy()) {
                core::TellBusy();
                return State::Busy;
            }
        }
    }
    platform::MsgBox(QStringLiteral(u"มีการส่งข้อมูลจากเครื่องอื่นอยู่ กรุณารอให้ส่งเสร็จก่อน แล้วจึงส่ง/รับข้อมูลอีกครั้ง"),
                     mb::OKOnly | mb::Exclamation);
    return State::Busy;
}

QString Lock::HolderNow(platform::Connection& own)
{
    try {
        if (const std::optional<shortdecl::HandOver::LockRow> row = shortdecl::HandOver::ReadLock(own))
            return row->workstation;
    } catch (const platform::Error&) {
    }
    return QString();
}

void Lock::release()
{
    if (mHold) {
        // What the heartbeat found stays known to the hold, which may outlive the lock.
        if (mBeat && mBeat->lost())
            mHold->setLost();
        mHold->mBeat = nullptr;
        if (!mHold->lost())
            mHold->mReleased = true;
    }
    mBeat.reset();
    mGuard.reset();
    if (!mConn)
        return;
    platform::Connection* conn = mConn;
    mConn = nullptr;
    const QString runId = mHold ? mHold->runId() : QString();
    try {
        // Removes only what the run added, also on a database another workstation updated to a
        // newer structure meanwhile: left behind, it would hold every workstation's run.
        const platform::UncheckedWrites lockOnly(*conn);
        conn->Execute(QStringLiteral("delete from SEND_LOCK where LOCKNAME=? and RUNID=?"), {kLockName, runId});
    } catch (const platform::Error& e) {
        // Left behind, the lock goes stale without its heartbeat and is shown to other workstations'
        // runs; this program's next run removes it (a database busy at this moment).
        if (e.busy())
            leftBehind() = runId;
    }
}

Lock::~Lock() { release(); }

}  // namespace SendHandOver
