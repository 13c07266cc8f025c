#include "decl/HandOver.h"

#include "core/BusyDatabase.h"
#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/RunningProcess.h"
#include "core/mdINIBas.h"
#include "decl/SentDocuments.h"
#include "decl/ShortRecord.h"
#include "decl/VanSettings.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace shortdecl::HandOver {
namespace {

const QString kLockName = QStringLiteral("SEND");
const QString kCrLf = QStringLiteral("\r\n");
const QString kShownAgain = QStringLiteral(u"รายการจะแสดงใหม่ตามที่บันทึกไว้");

// Where a withdrawal puts a waiting document aside before its mark goes.
QString asideOf(const QString& path) { return path + QStringLiteral(".withdrawn"); }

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

QString Workstation() { return core::ThisWorkstation(); }

QString StationNamed(const QString& workstation)
{
    if (workstation.compare(Workstation(), Qt::CaseInsensitive) == 0)
        return QStringLiteral(u"เครื่องนี้");
    return QStringLiteral(u"เครื่อง %1").arg(workstation);
}

int StaleSeconds()
{
    bool ok = false;
    const int seconds = mdINIBas::GetPrivateProfileString(QStringLiteral("PAPERLESS"),
                                                          QStringLiteral("HOLDERSTALESECONDS"), QStringLiteral("60"),
                                                          platform::ProgramFolder() + QStringLiteral("/mirkav.ini"))
                            .trimmed()
                            .toInt(&ok);
    return ok && seconds > 0 ? seconds : 60;
}

std::chrono::milliseconds BeatInterval() { return std::chrono::milliseconds(qint64(StaleSeconds()) * 250); }

QDateTime LockClock(platform::Connection& own)
{
    const platform::Dialect dialect = own.dialect();
    if (const QString sql = dialect.ServerTimeSql(); !sql.isEmpty()) {
        const platform::Recordset rs = own.Query(sql);
        if (!rs.IsEOF() && rs.Field(0).toDateTime().isValid())
            return rs.Field(0).toDateTime();
    }
    return platform::Clock::now();
}

namespace {

// What this workstation last saw of each lock: whose run, its sign of life, and when (steady clock)
// it first saw that sign.
struct Seen {
    QString run;
    QString sign;
    qint64 steadySince = 0;
    QDateTime since;
    bool changed = false;  // the run's sign was seen to change
};

struct SeenLocks {
    QMutex mutex;
    QHash<QString, Seen> locks;
};
SeenLocks& seenLocks()
{
    static SeenLocks seen;
    return seen;
}

// A lock found gone: a run that holds it later is seen anew.
void forgetSeen(const QString& lockName)
{
    SeenLocks& seen = seenLocks();
    const QMutexLocker locker(&seen.mutex);
    seen.locks.remove(lockName);
}

}  // namespace

SignSeen SeenUnchanged(const QString& lockName, const QString& run, const QString& sign)
{
    SeenLocks& seen = seenLocks();
    const QMutexLocker locker(&seen.mutex);
    const qint64 now = platform::Clock::steadyMs();
    Seen& last = seen.locks[lockName];
    if (last.run != run || last.sign != sign)
        last = {run, sign, now, platform::Clock::now(), last.run == run && !run.isEmpty()};
    return {now - last.steadySince, last.since, last.changed};
}

LockAge AgeOf(const QString& station, qint64 pid, const QString& processStart, qint64 unchangedMs, int staleSeconds)
{
    LockAge age;
    age.staleSeconds = staleSeconds > 0 ? staleSeconds : StaleSeconds();
    const bool here = station.compare(Workstation(), Qt::CaseInsensitive) == 0;
    const bool me = pid == QCoreApplication::applicationPid()
                    && (processStart.isEmpty() || processStart == core::OwnProcessStart());
    age.gone = here && !me && !core::ProcessRuns(pid, processStart);
    const qint64 promised = qint64(age.staleSeconds) * 1000;
    age.silent = unchangedMs >= promised;
    age.staleIn = age.silent ? 0 : int((promised - unchangedMs + 999) / 1000);
    return age;
}

std::optional<LockRow> ReadLock(platform::Connection& own)
{
    // Read past a writer's row lock: the row is advice, and a run keeps it locked inside its writes.
    const platform::Recordset lock =
        own.Query(QStringLiteral("select WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS,PROCSTART from ")
                      + own.dialect().UnlockedRead(QStringLiteral("SEND_LOCK")) + QStringLiteral(" where LOCKNAME=?"),
                  {kLockName});
    if (lock.IsEOF()) {
        forgetSeen(kLockName);
        return std::nullopt;
    }
    LockRow row;
    row.workstation = lock.Field(0).toString();
    row.pid = lock.Field(1).toLongLong();
    row.started = lock.Field(2).toDateTime();
    row.beat = lock.Field(3);
    row.runId = MyFunc::dfStr(lock.Field(4));
    row.staleSeconds = MyFunc::dfNumber(lock.Field(5)).toInt();
    row.processStart = MyFunc::dfStr(lock.Field(6)).trimmed();
    // The run is told by its name in the lock (a lock of an earlier version by its holder and start);
    // the sign is only compared with the one seen before, never with a clock of this workstation.
    QString run = row.runId;
    if (run.isEmpty())
        run = QStringList{row.workstation, QString::number(row.pid), lock.Field(2).toString(), row.processStart}.join(
            QLatin1Char('|'));
    const SignSeen seen = SeenUnchanged(kLockName, run, platform::IsNull(row.beat) ? QString() : row.beat.toString());
    row.lastSign = seen.since;
    row.age = AgeOf(row.workstation, row.pid, row.processStart, seen.unchangedMs, row.staleSeconds);
    // Its program lives: it was seen to give a new sign, the last one less than two beats ago.
    row.living = !row.age.stale() && seen.changed && seen.unchangedMs < qint64(row.age.staleSeconds) * 1000 / 2;
    return row;
}

namespace {

// A path as the file functions take it.
QString slashed(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// A full path: from the root, a drive ("C:") or a share ("\\host").
bool fullPath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
           || (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter());
}

}  // namespace

QString DocumentPath(const QString& outPath, const QString& fileName, const QString& outFolder)
{
    const QString stored = outPath.trimmed();
    if (!stored.isEmpty() && fullPath(stored)) {
        const QString path = slashed(stored);
        if (QFile::exists(path) || QFile::exists(asideOf(path)))
            return path;
    }
    // Documents lie in the out folder itself: only a name is taken from the mark.
    const QString name = QFileInfo(slashed(stored.isEmpty() || fullPath(stored) ? fileName : stored)).fileName();
    QString folder = slashed(outFolder.trimmed());
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

QString OutFolder(platform::Connection& own)
{
    const int recNo = VanSettings::VanRecNo(VanSettings::CurrentVan(own));
    const platform::Recordset rs =
        recNo == 0 ? own.Query(QStringLiteral("select out_path from vorna"))
                   : own.Query(QStringLiteral("select out_path from vorna where rec_no=?"), {recNo});
    return rs.IsEOF() ? QString() : MyFunc::dfStr(rs.Field(0)).trimmed();
}

namespace {

// Whether the document of a waiting mark has left the out folder: neither there nor put aside.
bool takenFrom(const QString& path) { return !QFile::exists(path) && !QFile::exists(asideOf(path)); }

// Whether a mark's state says a run judged its document taken by a VAN program ("T" or "U").
bool judgedTaken(const QString& state) { return state == TakenUnheardLetter() || state == LogsReadLetter(); }

}  // namespace

WaitingDocuments Waiting(platform::Connection& own, const QString& outFolder)
{
    WaitingDocuments documents;
    // A document customs answered reached it: its mark is left for its log to settle, and it waits
    // for nothing.
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select p.TRANSNO,p.FILENAME,p.OUTPATH,p.STATE from SEND_PENDING p where p.STATE in "
                            "('W','T','U') and not exists (select * from SENT_DOC s where s.TRANSNO=p.TRANSNO and "
                            "s.FILENAME=p.FILENAME and s.ANSWER is not null) order by p.TRANSNO"));
         !rs.IsEOF(); rs.MoveNext()) {
        const QString path = DocumentPath(MyFunc::dfStr(rs.Field(2)), MyFunc::dfStr(rs.Field(1)), outFolder);
        const QString transno = MyFunc::dfStr(rs.Field(0));
        const QString state = MyFunc::dfStr(rs.Field(3)).trimmed().toUpper();
        // Judged taken, it stays taken also where its file lies in the out folder again (a copy the
        // next run removes); until then the user is not offered its release.
        const bool gone = takenFrom(path);
        if (!gone && !judgedTaken(state)) {
            documents.waiting << transno;
            continue;
        }
        documents.taken << transno;
        if (gone && state == LogsReadLetter())
            documents.unheard << transno;
    }
    return documents;
}

bool LiesInOutFolder(platform::Connection& own, const QString& outPath, const QString& fileName)
{
    const QString path = DocumentPath(outPath, fileName, OutFolder(own));
    return !path.isEmpty() && (!takenFrom(path) || QFile::exists(path + QStringLiteral(".part")));
}

QString NotHeldSql() { return QStringLiteral("not exists (select * from SEND_PENDING where TRANSNO=?)"); }

std::optional<Sender> HeldBy(platform::Connection& own, const QString& transno)
{
    const platform::Recordset mark =
        own.Query(QStringLiteral("select FILENAME,STATE,OUTPATH from SEND_PENDING where TRANSNO=?"), {transno});
    if (mark.IsEOF())
        return std::nullopt;
    Sender sender;
    if (const QString state = MyFunc::dfStr(mark.Field(1)).trimmed().toUpper(); !state.isEmpty()) {
        // Waiting in the out folder (or being withdrawn): a hold only once the site's VAN program
        // has taken it; until then a change withdraws it. One judged taken stays held also where its
        // file lies in the out folder again (a copy the next run removes), and is not released
        // while that copy lies there.
        const bool gone =
            takenFrom(DocumentPath(MyFunc::dfStr(mark.Field(2)), MyFunc::dfStr(mark.Field(0)), OutFolder(own)));
        if (!gone && !judgedTaken(state))
            return std::nullopt;
        sender.takenFile = MyFunc::dfStr(mark.Field(0));
        sender.releasable = gone && state == LogsReadLetter();
        return sender;
    }
    const std::optional<LockRow> lock = ReadLock(own);
    if (!lock) {
        sender.stopped = true;
        return sender;
    }
    sender.workstation = lock->workstation;
    sender.started = lock->started;
    sender.lastSign = lock->lastSign;
    sender.stopped = lock->age.stale();
    sender.gone = lock->age.gone;
    return sender;
}

QString HeldText(const QString& transno, const Sender& sender)
{
    if (!sender.takenFile.isEmpty())
        return QStringLiteral(u"Ref. No. %1 ถูกโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound แล้ว (%2) จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้")
                   .arg(transno, sender.takenFile)
               + kCrLf
               + (sender.releasable ? QStringLiteral(u"Log ของ VAN ทุกวันที่โปรแกรมอาจใช้ไม่มีผลการส่งของเอกสารนี้ "
                                                     u"หากต้องการแก้ไขหรือส่งใหม่ ให้ปลดรายการที่หน้าจอ Outbox ก่อน")
                                    : QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล เมื่อโปรแกรมของ VAN ส่งเสร็จแล้ว เพื่ออ่านผลการส่ง"));
    const QString since =
        sender.started.isValid() ? QStringLiteral(u" (เริ่มเมื่อ %1)").arg(shown(sender.started)) : QString();
    if (sender.workstation.isEmpty())
        return QStringLiteral(u"Ref. No. %1 ถูกส่งไปแล้ว แต่การส่งหยุดไปก่อนทราบผล จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้").arg(transno)
               + kCrLf + QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล เพื่อตรวจสอบผลการส่งก่อน");
    const QString station = QStringLiteral(u"เครื่อง %1").arg(sender.workstation);
    if (sender.stopped) {
        const QString why = sender.gone ? QStringLiteral(u"โปรแกรมที่ส่งบน%1ไม่ได้ทำงานแล้ว").arg(station)
                                        : QStringLiteral(u"%1ไม่ได้แจ้งว่ายังส่งอยู่ตั้งแต่ %2 (เครื่องอาจดับหรือโปรแกรมหยุดทำงาน)")
                                              .arg(station, shown(sender.lastSign));
        return QStringLiteral(u"Ref. No. %1 ถูกส่งจาก%2%3 แต่การส่งหยุดไปก่อนทราบผล จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้")
                   .arg(transno, station, since)
               + kCrLf + why + kCrLf + QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล เพื่อตรวจสอบผลการส่งก่อน");
    }
    return QStringLiteral(u"Ref. No. %1 กำลังถูกส่งจาก%2%3 จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้").arg(transno, station, since) + kCrLf
           + QStringLiteral(u"กรุณารอให้ส่งเสร็จก่อน");
}

namespace {

const QString kWaiting = QStringLiteral("W");
const QString kWithdrawing = QStringLiteral("X");

}  // namespace

QString SetAsidePath(const QString& path) { return asideOf(path); }

namespace {

std::function<void()>& withdrawalHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetWithdrawalHook(std::function<void()> hook) { withdrawalHook() = std::move(hook); }

namespace {

// How far a withdrawal got, for what a refused statement is told to have left.
struct Progress {
    bool writing = false;  // the statement under way writes
    bool marked = false;   // the mark says "being withdrawn" ("X"), committed outside a transaction
    QString path;          // the document's file in the out folder, once read
    QString fileName;      // its name as the mark reads
};

bool beginWithdrawal(platform::Connection& own, const QString& transno, Progress& progress)
{
    progress.writing = true;
    if (own.Execute(QStringLiteral("update SEND_PENDING set STATE=? where TRANSNO=? and STATE=?"),
                    {kWithdrawing, transno, kWaiting})
        > 0)
        progress.marked = true;
    progress.writing = false;
    const platform::Recordset mark =
        own.Query(QStringLiteral("select STATE from SEND_PENDING where TRANSNO=?"), {transno});
    return !mark.IsEOF() && MyFunc::dfStr(mark.Field(0)).trimmed().toUpper() == kWithdrawing;
}

// The mark back to waiting: the file stays (or is gone) where the VAN program reads it.
void leftWaiting(platform::Connection& own, const QString& transno, Progress& progress)
{
    progress.writing = true;
    own.Execute(QStringLiteral("update SEND_PENDING set STATE=? where TRANSNO=? and STATE=?"),
                {kWaiting, transno, kWithdrawing});
    progress.writing = false;
    progress.marked = false;
}

Withdrawal withdraw(platform::Connection& own, const QString& transno, Kept kept, Progress& progress)
{
    Withdrawal result;
    const platform::Recordset mark =
        own.Query(QStringLiteral("select FILENAME,STATE,OUTPATH from SEND_PENDING where TRANSNO=?"), {transno});
    if (mark.IsEOF())
        return result;
    const QString state = MyFunc::dfStr(mark.Field(1)).trimmed().toUpper();
    if (state != kWaiting && state != kWithdrawing)
        return result;
    result.fileName = MyFunc::dfStr(mark.Field(0));
    const QString path = DocumentPath(MyFunc::dfStr(mark.Field(2)), result.fileName, OutFolder(own));
    progress.path = path;
    progress.fileName = result.fileName;
    progress.marked = progress.marked || state == kWithdrawing;
    // One withdrawer at a time; a withdrawal that stopped half-way ("X") is finished here. Outside
    // a transaction the mark "X" is committed before the file moves: a file put aside is named by a
    // mark that says so, never judged taken by a send run nor removed as a leftover. A caller inside
    // a transaction commits BeginWithdrawal first; where it did not (a transaction taken back after
    // the rename), the file aside under a mark that is not "X" is put back in place by the next
    // send run.
    if (state == kWaiting && !beginWithdrawal(own, transno, progress))
        return withdraw(own, transno, kept, progress);
    const QString aside = asideOf(path);
    bool withdrawn = false;
    if (QFile::exists(path)) {
        QFile::remove(aside);
        QFile file(path);
        withdrawn = file.rename(aside);
        if (!withdrawn && QFile::exists(path)) {
            result.outcome = Withdrawal::Outcome::Failed;
            result.why = file.errorString();
            leftWaiting(own, transno, progress);
            return result;
        }
    }
    // A withdrawal that stopped after its rename left the file aside.
    if (!withdrawn && !QFile::exists(aside)) {
        // Gone before it could be renamed: the VAN program has it.
        leftWaiting(own, transno, progress);
        result.outcome = Withdrawal::Outcome::Taken;
        return result;
    }
    if (withdrawalHook())
        withdrawalHook()();
    progress.writing = true;
    {
        platform::Transaction t(own);
        own.Execute(QStringLiteral("delete from SEND_PENDING where TRANSNO=? and STATE=?"), {transno, kWithdrawing});
        if (kept == Kept::NeverLeft)
            SentDocuments::Forget(own, transno, result.fileName);
        else
            SentDocuments::Withdrawn(own, transno, result.fileName);
        t.Commit();
    }
    progress.writing = false;
    // Inside the caller's transaction the file stays aside until it is committed.
    if (own.InTransaction())
        result.setAside = aside;
    else
        QFile::remove(aside);
    result.outcome = Withdrawal::Outcome::Withdrawn;
    return result;
}

}  // namespace

bool BeginWithdrawal(platform::Connection& own, const QString& transno)
{
    core::ThrowIfNewerStructure();
    Progress progress;
    return beginWithdrawal(own, transno, progress);
}

Withdrawal Withdraw(platform::Connection& own, const QString& transno, Kept kept)
{
    core::ThrowIfNewerStructure();
    Progress progress;
    // Inside a caller's transaction a refused statement is the caller's to take back and tell.
    if (own.InTransaction())
        return withdraw(own, transno, kept, progress);
    try {
        return withdraw(own, transno, kept, progress);
    } catch (const platform::Error& e) {
        // A refused statement of the transaction took it back: the mark stands as it was committed.
        // Another workstation's write is told as every busy moment is, with where the file lies.
        Withdrawal refused;
        refused.outcome = Withdrawal::Outcome::Refused;
        refused.why = e.description();
        refused.busy = e.busy();
        refused.newer = e.number() == platform::err::NewerStructure;
        if (refused.busy)
            refused.station = core::WritingStation(own);
        refused.reading = !progress.writing;
        refused.fileName = progress.fileName;
        refused.path = progress.path;
        if (!progress.marked)
            refused.left = Withdrawal::Left::AsItWas;
        else if (QFile::exists(asideOf(progress.path)))
            refused.left = Withdrawal::Left::MarkedAside;
        else if (QFile::exists(progress.path))
            refused.left = Withdrawal::Left::MarkedInPlace;
        else
            refused.left = Withdrawal::Left::MarkedGone;
        return refused;
    }
}

namespace {

// What a withdrawal a statement of which the database refused left, and what to do.
QString refusedText(const QString& transno, const Withdrawal& w)
{
    const QString database =
        w.reading ? QStringLiteral(u"อ่านฐานข้อมูลของโปรแกรมไม่ได้") : QStringLiteral(u"บันทึกลงฐานข้อมูลของโปรแกรมไม่ได้");
    const QString what =
        w.fileName.isEmpty()
            ? QStringLiteral(u"ตรวจสอบเอกสารของ Ref. No. %1 ที่รอส่งใน Outbound ไม่ได้").arg(transno)
            : QStringLiteral(u"นำเอกสาร %1 ของ Ref. No. %2 ออกจาก Outbound ไม่เสร็จ").arg(w.fileName, transno);
    // Where the file lies, once the withdrawal read it: in place, or set aside.
    const QString file = w.path.isEmpty() ? QString() : QDir::toNativeSeparators(w.path);
    const QString lies = file.isEmpty() ? QString() : QStringLiteral(u" (ไฟล์ %1)").arg(file);
    QString left;
    switch (w.left) {
    case Withdrawal::Left::AsItWas:
        left = w.fileName.isEmpty() ? QStringLiteral(u"ยังไม่มีสิ่งใดถูกเปลี่ยน")
                                    : QStringLiteral(u"ยังไม่มีสิ่งใดถูกเปลี่ยน เอกสารยังรอส่งอยู่ใน Outbound ตามเดิม") + lies;
        break;
    case Withdrawal::Left::MarkedAside:
        left = QStringLiteral(u"เอกสารถูกย้ายออกจาก Outbound แล้ว (โปรแกรมส่งข้อมูลของ VAN จะไม่รับไปส่ง) "
                              u"และบันทึกไว้ว่ากำลังดึงกลับ เอกสารยังอยู่ครบ%1 เมื่อกดอีกครั้งจะดึงกลับต่อจนเสร็จ")
                   .arg(file.isEmpty() ? QString()
                                       : QStringLiteral(u" ที่ %1").arg(QDir::toNativeSeparators(asideOf(w.path))));
        break;
    case Withdrawal::Left::MarkedInPlace:
        left = QStringLiteral(u"บันทึกไว้ว่ากำลังดึงกลับ แต่เอกสารยังอยู่ใน Outbound") + lies
               + QStringLiteral(u" เมื่อกดอีกครั้งจะดึงกลับต่อจนเสร็จ");
        break;
    case Withdrawal::Left::MarkedGone:
        left = QStringLiteral(u"เอกสารไม่อยู่ใน Outbound แล้ว") + lies
               + QStringLiteral(u" โปรแกรมส่งข้อมูลของ VAN อาจรับไปส่งแล้ว กรุณากด ส่ง/รับ ข้อมูล เพื่ออ่านผลการส่ง");
        break;
    }
    const QString busyLeft = what + QStringLiteral(u" จึงยังไม่ได้แก้ไขหรือเปลี่ยนสถานะ") + kCrLf + left;
    // A database a later program updated meanwhile: refused as every write is (nothing changed), or,
    // past the mark, with where the document was left.
    if (w.newer)
        return w.left == Withdrawal::Left::AsItWas ? w.why : core::NewerStructureNotDone(busyLeft);
    // Another workstation's write: told as every busy moment is, with what it left; before any
    // document was read there is none to tell of.
    if (w.busy)
        return core::BusyText(w.station, w.fileName.isEmpty() ? QString() : busyLeft);
    return what + QStringLiteral(u" : %1 (%2) จึงยังไม่ได้แก้ไขหรือเปลี่ยนสถานะ").arg(database, w.why) + kCrLf + left + kCrLf
           + QStringLiteral(u"กรุณาตรวจสอบพื้นที่ว่างและสิทธิ์ของฐานข้อมูล แล้วกดอีกครั้ง "
                            u"(ถ้ายังไม่ได้ กรุณาแจ้งผู้ดูแลระบบพร้อมข้อความนี้)");
}

}  // namespace

QString WithdrawalText(const QString& transno, const Withdrawal& withdrawal)
{
    switch (withdrawal.outcome) {
    case Withdrawal::Outcome::Nothing:
    case Withdrawal::Outcome::Withdrawn: return QString();
    case Withdrawal::Outcome::Taken: {
        Sender sender;
        sender.takenFile = withdrawal.fileName;
        return HeldText(transno, sender);
    }
    case Withdrawal::Outcome::Refused: return refusedText(transno, withdrawal);
    case Withdrawal::Outcome::Failed: break;
    }
    return QStringLiteral(u"Ref. No. %1 มีเอกสารรอส่งอยู่ใน Outbound แต่ดึงกลับไม่ได้ จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้").arg(transno)
           + kCrLf + withdrawal.fileName + QStringLiteral(" : ") + withdrawal.why;
}

QString TakenUnheardLetter() { return QStringLiteral("T"); }
QString LogsReadLetter() { return QStringLiteral("U"); }

namespace {

// A row of the declaration's log: what the user did, on which workstation.
void logged(platform::Connection& own, const QString& transno, const QString& what, const QString& user,
            const QDateTime& at)
{
    const platform::Recordset last = own.Query(QStringLiteral("select max(ITEM) from LOG1 where TRANSNO=?"), {transno});
    const int item = last.IsEOF() || platform::IsNull(last.Field(0)) ? 1 : last.Field(0).toInt() + 1;
    own.Execute(QStringLiteral("insert into LOG1 (TRANSNO,ITEM,DESCR,USERNAME,UPDDATE,UPDTIME) values (?,?,?,?,?,?)"),
                {transno, item, what, user, at, at.time().toString(QStringLiteral("hh:mm:ss"))});
}

}  // namespace

Release ReleaseTaken(platform::Connection& own, const QString& transno, const QString& fileName, const QString& user)
{
    core::ThrowIfNewerStructure();
    Release release;
    const QDateTime at = LockClock(own);
    platform::Transaction t(own);
    // In one statement with the look at the send lock: a run that holds it may be judging the
    // document at this moment.
    const int released =
        own.Execute(QStringLiteral("delete from SEND_PENDING where TRANSNO=? and FILENAME=? and STATE=? and not exists "
                                   "(select * from SEND_LOCK where LOCKNAME=?)"),
                    {transno, fileName, LogsReadLetter(), kLockName});
    if (released == 0) {
        if (const std::optional<LockRow> lock = ReadLock(own)) {
            release.outcome = lock->age.stale() ? Release::Outcome::Stopped : Release::Outcome::Running;
            release.workstation = lock->workstation;
        }
        return release;
    }
    own.Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and FILENAME=? and ANSWER is null"),
                {SentDocuments::ReleasedLetter(), transno, fileName});
    logged(own, transno,
           QStringLiteral(u"ปลดรายการที่โปรแกรมส่งข้อมูลของ VAN รับไปแล้วแต่ Log ไม่แจ้งผลการส่ง : %1 (เครื่อง %2)")
               .arg(fileName, Workstation()),
           user, at);
    t.Commit();
    release.outcome = Release::Outcome::Released;
    return release;
}

QString ReleaseQuestion(const QString& transno, const QString& fileName)
{
    return QStringLiteral(u"โปรแกรมส่งข้อมูลของ VAN รับเอกสาร %1 ของ Ref. No. %2 ไปจาก Outbound แล้ว "
                          u"แต่ Log ของ VAN ทุกวันที่โปรแกรมอาจใช้ไม่มีผลการส่งของเอกสารนี้")
               .arg(fileName, transno)
           + kCrLf
           + QStringLiteral(u"กรมศุลฯ อาจได้รับเอกสารนี้แล้ว หากปลดรายการแล้วส่งอีกครั้ง กรมศุลฯ อาจได้รับใบขนนี้ซ้ำ "
                            u"กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ ก่อน")
           + kCrLf + QStringLiteral(u"ต้องการปลดรายการนี้ให้กลับมาแก้ไขหรือส่งได้หรือไม่?");
}

QString ReleaseText(const QString& transno, const Release& release)
{
    switch (release.outcome) {
    case Release::Outcome::Released: return QString();
    case Release::Outcome::Running:
        return QStringLiteral(u"มีการส่งข้อมูลจาก%1 อยู่ จึงยังปลดรายการ Ref. No. %2 ไม่ได้")
                   .arg(StationNamed(release.workstation), transno)
               + kCrLf + QStringLiteral(u"กรุณารอให้ส่งเสร็จก่อน แล้วจึงปลดรายการอีกครั้ง");
    case Release::Outcome::Stopped:
        // Waiting does not free it: that run never ends by itself.
        return QStringLiteral(u"การส่งข้อมูลจาก%1 หยุดไปโดยไม่ได้ปิดการส่ง จึงยังปลดรายการ Ref. No. %2 ไม่ได้")
                   .arg(StationNamed(release.workstation), transno)
               + kCrLf
               + QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล ที่เครื่องนี้ แล้วตอบ Yes เมื่อถามว่าต้องการส่งข้อมูลจากเครื่องนี้แทนหรือไม่ "
                                u"เมื่อส่ง/รับ เสร็จแล้วจึงปลดรายการอีกครั้ง");
    case Release::Outcome::NotYet: break;
    }
    return QStringLiteral(u"Ref. No. %1 ไม่ได้รอผลจาก Log ของ VAN อย่างที่แสดงไว้แล้ว (ส่ง/รับ ข้อมูลจากเครื่องอื่นอาจอ่านผลไปแล้ว) "
                          u"จึงไม่ได้ปลดรายการ")
               .arg(transno)
           + kCrLf + kShownAgain;
}

bool PlaceHeldAnswer(platform::Connection& own, const QString& transno, const SentDocuments::Answer& shown, int to,
                     const QString& user)
{
    core::ThrowIfNewerStructure();
    return PlaceHeldAnswer(own, transno, SentDocuments::Settle(own, transno), shown, to, user).has_value();
}

std::optional<SentDocuments::Settlement> PlaceHeldAnswer(platform::Connection& own, const QString& transno,
                                                         const SentDocuments::Settlement& before,
                                                         const SentDocuments::Answer& shown, int to,
                                                         const QString& user)
{
    core::ThrowIfNewerStructure();
    const QDateTime at = LockClock(own);
    const bool accepted = shown.doc.answer == QLatin1String("SDCA");
    std::optional<SentDocuments::Settlement> after = SentDocuments::PlaceFrom(own, transno, before, shown, to);
    if (!after)
        return std::nullopt;
    QString document;
    for (const SentDocuments::Document& doc : shown.awaiting)
        if (doc.seq == to)
            document = SentDocuments::Described(doc);
    if (shown.againOf != 0 && to == shown.againOf)
        document = QStringLiteral(u"ผลเดิมที่ได้รับซ้ำ คือผลของ") + document;
    logged(own, transno,
           QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 เป็นผลของ%3 ตามที่ผู้ใช้เลือก (เครื่อง %4)")
               .arg(accepted ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"), StampShown(shown.doc.answerStamp),
                    document, Workstation()),
           user, at);
    return after;
}

bool TakeBackWord(platform::Connection& own, const QString& transno, const WordTakeBack::Word& shown,
                  const QString& user, QString* refusal)
{
    core::ThrowIfNewerStructure();
    const QDateTime at = LockClock(own);
    if (!WordTakeBack::Clear(own, transno, shown, refusal))
        return false;
    logged(own, transno,
           QStringLiteral(u"ยกเลิกการเลือกผล%1ของกรมศุลฯ ลงเวลา %2 (เครื่อง %3)")
               .arg(shown.msgType == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                    StampShown(shown.stamp), Workstation()),
           user, at);
    return true;
}

QString StampShown(const QString& stamp)
{
    const SentDocuments::StampRead read = SentDocuments::ReadStamp(stamp);
    if (!read.date.isValid())
        return stamp;
    const QString day = read.date.toString(QStringLiteral("dd/MM/yyyy"));
    if (!read.time.isValid())
        return day;
    // A stamp that names its minute alone is a minute, not the first second of it.
    return day + QLatin1Char(' ')
           + read.time.toString(read.minuteOnly ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

namespace {

// The question's head where the held answer may be another delivered again.
QString againHead(const QString& transno, const SentDocuments::Answer& shown)
{
    const SentDocuments::AgainDescribed again = SentDocuments::DescribedAgain(shown);
    return QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 มีข้อความเดียวกับผลที่ได้รับไว้แล้วสำหรับ%4 "
                          u"และเวลาที่ลงไม่ระบุวินาที จึงไม่ทราบว่าเป็นผลเดิมที่ได้รับซ้ำ หรือเป็นผลของ%5")
        .arg(shown.doc.answer == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
             StampShown(shown.doc.answerStamp), transno, again.first, again.since);
}

// The line of the choice of a document where the held answer may be another delivered again.
QString againChoice(const SentDocuments::Answer& shown, const SentDocuments::Document& doc, const QString& button)
{
    if (doc.seq == shown.againOf)
        return QStringLiteral(u"หากเป็นผลเดิมของ%1 ที่ได้รับซ้ำ กด %2").arg(SentDocuments::Described(doc), button);
    return QStringLiteral(u"หากเป็นผลของ%1 กด %2").arg(SentDocuments::Described(doc), button);
}

// What the user's word says, and what it does not: customs may have had every document.
const QString kWordOnly = QStringLiteral(u"การเลือกบอกเพียงว่าผลนี้เป็นผลของข้อมูลใด กรมศุลฯ อาจได้รับข้อมูลทุกครั้งที่ส่ง "
                                         u"ข้อมูลที่ไม่ได้เลือกยังรอผลของตัวเอง หรือคงผลที่ได้รับไว้แล้ว");

const QString kAskFirst =
    QStringLiteral(u"หากยังไม่ทราบ กด Cancel เพื่อรอผลถัดไปจากกรมศุลฯ กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ ก่อนเลือก");

}  // namespace

QString AskedAgainText(const SentDocuments::Answer& shown)
{
    if (shown.askedAgain == 0)
        return QString();
    SentDocuments::Document named;
    for (const SentDocuments::Document& doc : shown.awaiting)
        if (doc.seq == shown.askedAgain)
            named = doc;
    return QStringLiteral(u"ผู้ใช้เคยเลือกไว้ว่าผลนี้เป็นผลของ%1 แต่การเลือกอื่นหรือผลของกรมศุลฯ ที่ได้รับภายหลังแสดงว่าเป็นไปไม่ได้ "
                          u"จึงถามอีกครั้ง")
               .arg(SentDocuments::Described(named))
           + kCrLf;
}

QString HeldAnswerText(const QString& transno, const SentDocuments::Answer& shown)
{
    if (shown.againOf != 0)
        return againHead(transno, shown);
    return QStringLiteral(u"ผล%1ของกรมศุลฯ ลงเวลา %2 ของ Ref. No. %3 อาจเป็นผลของ%4 ก็ได้ (ส่งข้อมูลซ้ำระหว่างรอผล)")
        .arg(shown.doc.answer == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
             StampShown(shown.doc.answerStamp), transno, SentDocuments::DescribedAwaiting(shown));
}

QString PlaceQuestion(const QString& transno, const SentDocuments::Answer& shown)
{
    if (shown.againOf != 0 && !shown.awaiting.isEmpty())
        return againHead(transno, shown) + kCrLf + againChoice(shown, shown.awaiting.last(), QStringLiteral("Yes"))
               + kCrLf + againChoice(shown, shown.awaiting.first(), QStringLiteral("No")) + kCrLf + kAskFirst;
    const QString first = shown.awaiting.isEmpty() ? QString() : SentDocuments::Described(shown.awaiting.first());
    const QString last = shown.awaiting.isEmpty() ? QString() : SentDocuments::Described(shown.awaiting.last());
    return HeldAnswerText(transno, shown) + kCrLf + AskedAgainText(shown)
           + QStringLiteral(u"หากผลนี้เป็นผลของ%1 กด Yes").arg(last) + kCrLf
           + QStringLiteral(u"หากผลนี้เป็นผลของ%1 กด No").arg(first) + kCrLf + kWordOnly + kCrLf
           + QStringLiteral(u"หากยังไม่ทราบ กด Cancel เพื่อรอผลถัดไปจากกรมศุลฯ กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ ก่อนเลือก");
}

QString PlaceOneQuestion(const QString& transno, const SentDocuments::Answer& shown, const SentDocuments::Document& doc)
{
    if (shown.againOf != 0)
        return againHead(transno, shown) + kCrLf + againChoice(shown, doc, QStringLiteral("Yes")) + kCrLf
               + QStringLiteral(u"หากไม่ใช่ กด No เพื่อเลือกข้อมูลที่ส่งครั้งถัดไป") + kCrLf + kAskFirst;
    return HeldAnswerText(transno, shown) + kCrLf + AskedAgainText(shown)
           + QStringLiteral(u"หากผลนี้เป็นผลของ%1 กด Yes").arg(SentDocuments::Described(doc)) + kCrLf
           + QStringLiteral(u"หากไม่ใช่ กด No เพื่อเลือกข้อมูลที่ส่งครั้งถัดไป") + kCrLf + kWordOnly + kCrLf
           + QStringLiteral(u"หากยังไม่ทราบ กด Cancel เพื่อรอผลถัดไปจากกรมศุลฯ กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ ก่อนเลือก");
}

QString PlaceLastQuestion(const QString& transno, const SentDocuments::Answer& shown,
                          const SentDocuments::Document& doc)
{
    if (shown.againOf != 0)
        return againHead(transno, shown) + kCrLf + againChoice(shown, doc, QStringLiteral("Yes")) + kCrLf
               + QStringLiteral(u"ข้อมูลนี้เป็นข้อมูลที่ส่งครั้งสุดท้าย หากไม่ใช่ข้อมูลนี้ และไม่ใช่ข้อมูลที่ตอบ No ไปแล้ว กด No "
                                u"จะยังไม่เลือกข้อมูลใด")
               + kCrLf + kAskFirst;
    return HeldAnswerText(transno, shown) + kCrLf + AskedAgainText(shown)
           + QStringLiteral(u"หากผลนี้เป็นผลของ%1 กด Yes").arg(SentDocuments::Described(doc)) + kCrLf
           + QStringLiteral(u"ข้อมูลนี้เป็นข้อมูลที่ส่งครั้งสุดท้าย หากไม่ใช่ข้อมูลนี้ และไม่ใช่ข้อมูลที่ตอบ No ไปแล้ว กด No "
                            u"จะยังไม่เลือกข้อมูลใด")
           + kCrLf + kWordOnly + kCrLf
           + QStringLiteral(u"หากยังไม่ทราบ กด Cancel เพื่อรอผลถัดไปจากกรมศุลฯ กรุณาตรวจสอบกับ VAN หรือกรมศุลฯ ก่อนเลือก");
}

QString NothingPlacedText(const QString& transno, const SentDocuments::Answer& shown)
{
    return QStringLiteral(u"Ref. No. %1 : ไม่ได้เลือกข้อมูลใด เพราะตอบ No ทุกข้อ ผล%2ของกรมศุลฯ ลงเวลา %3 "
                          u"ยังไม่ทราบว่าเป็นผลของข้อมูลที่ส่งครั้งใด สถานะยังคงรอผลจากกรมศุลฯ และใบขนขาออกไม่ถูกปรับ")
               .arg(transno,
                    shown.doc.answer == QLatin1String("SDCA") ? QStringLiteral(u"ตอบรับ") : QStringLiteral(u"ปฏิเสธ"),
                    StampShown(shown.doc.answerStamp))
           + kCrLf
           + QStringLiteral(u"ผลถัดไปของกรมศุลฯ จะทำให้ทราบว่าผลนี้เป็นของข้อมูลใด หรือเมื่อทราบจาก VAN หรือกรมศุลฯ แล้ว "
                            u"ให้กดปุ่มของรายการนี้ที่หน้าจอ Outbox อีกครั้งเพื่อเลือก");
}

QString NotPlacedText(const QString& transno)
{
    return QStringLiteral(u"Ref. No. %1 ไม่ได้รอการเลือกผลของกรมศุลฯ อย่างที่แสดงไว้แล้ว "
                          u"(ผลถัดไปของกรมศุลฯ หรือเครื่องอื่นอาจจัดการไปแล้ว) จึงไม่ได้เปลี่ยน")
               .arg(transno)
           + kCrLf + kShownAgain;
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
    core::ThrowIfNewerStructure();
    Change change;
    change.withdrawal = Withdraw(own, transno);
    if (change.withdrawal.outcome == Withdrawal::Outcome::Taken
        || change.withdrawal.outcome == Withdrawal::Outcome::Failed
        || change.withdrawal.outcome == Withdrawal::Outcome::Refused) {
        change.outcome = Change::Outcome::Taken;
        return change;
    }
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
    case Change::Outcome::Taken: return WithdrawalText(transno, change.withdrawal);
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
