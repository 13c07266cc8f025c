#include "schema/UpgradeRun.h"

#include "core/MyFunc.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/RunningProcess.h"
#include "core/mdINIBas.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "schema/EmbeddedSchema.h"
#include "schema/UpgradeScript.h"
#include "schema/UpgradeStepRunner.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace UpgradeRun {
namespace {

namespace mb = platform::mb;

const QString kProc = QStringLiteral("(Form) MDIForm1::Sub mnuUpdDB_Click");
const QString kProcActivate = QStringLiteral("(Form) MDIForm1::Sub MDIForm_Activate");
const QString kProcAdoError = QStringLiteral("(Form) MDIForm1::Sub ShowADOError");
constexpr int kLineVersion = 10000;
constexpr int kLineScriptFiles = 10005;
constexpr int kLineSteps = 10010;
constexpr int kLineRelease = 10015;
constexpr int kLineActivateRead = 10020;
constexpr int kLineActivateRun = 10025;
constexpr int kLineAdoError = 10030;
constexpr int kLineIndexes = 10035;

const QString kAskScript = QStringLiteral("ต้องการ บันทึกไฟล์ script เพื่อใช้ทำการ update database หรือไม่?");
const QString kLocked = QStringLiteral("ยังไม่สามารถทำการ Update database ได้ มีอีกเครื่องกำลังทำ Update database อยู่แล้ว");
const QString kDoneScript = QStringLiteral("บันทึกไฟล์ script เพื่อใช้ทำการ update database เรียบร้อยแล้ว");
const QString kFailed = QStringLiteral("Update database structure มีปัญหายังไม่เสร็จสมบูรณ์");

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

platform::Connection& own()
{
    if (!core::state().mConnOwn)
        throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *core::state().mConnOwn;
}

// The main window stays disabled from the lock on until the run ends, however it ends.
class MainWindowDisabled {
public:
    explicit MainWindowDisabled(const WindowHooks& hooks) : mHooks(hooks)
    {
        if (mHooks.setMainWindowEnabled)
            mHooks.setMainWindowEnabled(false);
    }
    ~MainWindowDisabled()
    {
        if (mHooks.setMainWindowEnabled)
            mHooks.setMainWindowEnabled(true);
        call(mHooks.focusMainWindow);
    }

private:
    const WindowHooks& mHooks;
};

// bUpdScript holds only while a run works.
struct ScriptFlagReset {
    ~ScriptFlagReset() { core::state().bUpdScript = false; }
};

bool sRunning = false;

// Set while this program holds the lock row.
struct RunningFlag {
    RunningFlag() { sRunning = true; }
    ~RunningFlag() { sRunning = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

QString lockQuery() { return QStringLiteral("select * from username where uname='%1'").arg(UpgradeLockUserName()); }

// The lock row names its run in the columns a user row has room for: ulevel (5 characters) the
// workstation (UpgradeLockWorkstation), UserColor the process id. A run that was stopped (a kill,
// a power cut) leaves its row; on the workstation it ran on, its process no longer running shows
// that it is gone. Its row is then removed, and the user told, before this run takes the lock.
// A row of another workstation, or one that names no run, stays: only that workstation can tell.
struct LockHolder {
    QString workstation;
    qint64 pid = 0;
};

LockHolder holderOf(const platform::Recordset& lock)
{
    return {MyFunc::dfStr(lock.Field(QStringLiteral("ulevel"))).trimmed(),
            MyFunc::dfNumber(lock.Field(QStringLiteral("UserColor"))).toLongLong()};
}

// The 5 characters of ulevel cannot tell every workstation from every other: where the database
// has the send lock's table, the run also keeps a row there (LOCKNAME "UPGRADE") with the
// workstation's full name, its process id and the process's start time, which is what tells whose
// the lock is. Without that row (a database from before that table) the tag alone tells. The two
// rows are written and removed in one transaction, and read in one snapshot: no reader sees one
// without the other.
const QString kCompanion = QStringLiteral("UPGRADE");

struct Companion {
    QString workstation;
    qint64 pid = 0;
    QString processStart;
};

std::optional<Companion> companionOf()
{
    try {
        const platform::Recordset rs = own().Query(
            QStringLiteral("select WORKSTATION,PID,PROCSTART from SEND_LOCK where LOCKNAME=?"), {kCompanion});
        if (rs.IsEOF())
            return std::nullopt;
        return Companion{MyFunc::dfStr(rs.Field(0)).trimmed(), MyFunc::dfNumber(rs.Field(1)).toLongLong(),
                         MyFunc::dfStr(rs.Field(2)).trimmed()};
    } catch (const platform::Error&) {
        return std::nullopt;  // no such table (or column) yet
    }
}

void removeCompanion()
{
    try {
        own().Execute(QStringLiteral("delete from SEND_LOCK where LOCKNAME=?"), {kCompanion});
    } catch (const platform::Error&) {
    }
}

// Within the transaction that inserts the lock row.
void addCompanion()
{
    removeCompanion();  // the lock row is this run's now: a companion left is of an earlier run
    const QString me = core::ThisWorkstation();
    const qint64 pid = QCoreApplication::applicationPid();
    try {
        own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,PROCSTART) values (?,?,?,?)"),
                      {kCompanion, me, pid, platform::NullIfEmpty(core::OwnProcessStart())});
    } catch (const platform::Error&) {
        try {
            own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID) values (?,?,?)"),
                          {kCompanion, me, pid});
        } catch (const platform::Error&) {
        }
    }
}

bool holderIsGone(const LockHolder& holder, const std::optional<Companion>& companion)
{
    if (holder.pid <= 0 || holder.workstation != UpgradeLockWorkstation())
        return false;
    QString processStart;
    if (companion && companion->pid == holder.pid) {
        // Another workstation whose name gives the same tag: its run may still work.
        if (companion->workstation.compare(core::ThisWorkstation(), Qt::CaseInsensitive) != 0)
            return false;
        processStart = companion->processStart;
    }
    // This process holds no lock before it takes one: a row with its id is of an earlier process.
    if (holder.pid == QCoreApplication::applicationPid()
        && (processStart.isEmpty() || processStart == core::OwnProcessStart()))
        return !Running();
    return !core::ProcessRuns(holder.pid, processStart);
}

QString goneRunText(const LockHolder& holder)
{
    return QStringLiteral("การ Update database ครั้งก่อนบนเครื่องนี้ (process %1) หยุดไปก่อนจะปลด lock "
                          "โปรแกรมได้ปลด lock นั้นแล้ว และจะทำ Update database ต่อ")
        .arg(holder.pid);
}

void deleteScriptFile(const QString& fileName)
{
    Step(kProc, kLineScriptFiles, [&] {
        const QString path = ScriptFilePath(fileName);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Permission denied"));
    });
}

// The embedded kind: the indexes of the schema that the open database files lack. The statements
// keep what is there, so this runs at every start.
void addIndexes(const QString& procText)
{
    if (UpgradeSteps::KindOf(core::state().mDBFormat) != UpgradeSteps::Kind::Sqlite)
        return;
    using EmbeddedSchema::Which;
    const std::pair<platform::ConnectionPtr, Which> targets[] = {{core::state().mConnOwn, Which::Own},
                                                                 {core::state().mConnExport, Which::Export},
                                                                 {core::state().mConnGoods, Which::Goods}};
    for (const auto& [conn, which] : targets)
        if (conn && conn->IsOpen() && conn->Kind() == platform::DbKind::Sqlite)
            Step(procText, kLineIndexes, [&] { EmbeddedSchema::AddIndexes(*conn, which); });
}

// Runs the steps above the current version. False when one failed (after its report).
bool runSteps(const WindowHooks& hooks, int currentMilli)
{
    try {
        call(hooks.closeGeneralRecordset);
        const auto kind = UpgradeSteps::KindOf(core::state().mDBFormat);
        if (!kind)
            throw platform::Error(platform::err::InvalidProcedureCall,
                                  QStringLiteral("Invalid procedure call or argument"));
        StepContext ctx;
        ctx.kind = *kind;
        ctx.script = core::state().bUpdScript;
        ctx.closeGeneralRecordset = hooks.closeGeneralRecordset;
        ctx.versionMilli = currentMilli;
        for (const UpgradeSteps::Step& step : UpgradeSteps::Steps(*kind))
            if (ctx.versionMilli < step.milli)
                RunStep(step, ctx);
        return true;
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(kProc, e, kLineSteps);
        call(hooks.unloadWait);
        platform::MsgBox(kFailed, mb::OKOnly | mb::Critical);
        return false;
    }
}

// The whole run; errors after the steps (releasing the lock) reach the caller.
void run(const WindowHooks& hooks, double programVersion)
{
    core::ProgramState& st = core::state();
    ScriptFlagReset scriptFlagReset;

    // Asking: a failure is reported and the run goes on from version 0.
    double current = 0;
    Step(kProc, kLineVersion, [&] {
        const platform::Recordset rs = own().Query(QStringLiteral("select version from consedi"));
        current = MyFunc::SRound(MyFunc::dfNumber(rs.Field(QStringLiteral("version"))), 3);
    });
    st.bUpdScript = false;
    // A database a later program updated is never taken down to this program's structure.
    if (const std::optional<QString> newer = NewerStructureText(current, true, programVersion)) {
        platform::MsgBox(*newer, mb::OKOnly | mb::Exclamation);
        return;
    }
    QString question = QStringLiteral("Update database structure version ") + FormatVersion(current)
                       + QStringLiteral(" to ") + FormatVersion(programVersion) + QStringLiteral("?");
    // A send run working now is told of first, and No is the answer offered.
    std::optional<QString> sending;
    try {
        if (RunningSendText)
            sending = RunningSendText();
    } catch (const platform::Error&) {
        // no send lock to read (a structure from before it): no run to tell of
    }
    if (sending)
        question = *sending + QStringLiteral("\n\n") + question;
    if (platform::MsgBox(question, mb::YesNo | (sending ? mb::Exclamation | mb::DefaultButton2 : mb::Information))
        != mb::Yes) {
        if (platform::MsgBox(kAskScript, mb::YesNo) != mb::Yes)
            return;
        st.bUpdScript = true;
        deleteScriptFile(OwnScriptFileName());
        deleteScriptFile(ExportScriptFileName());
    }

    // The lock: a lock query that fails counts as a lock held.
    bool locked = true;
    try {
        LockHolder holder;
        std::optional<Companion> companion;
        {
            const platform::ReadSnapshot snapshot(own());
            const platform::Recordset lock = own().Query(lockQuery());
            locked = !lock.IsEOF();
            if (locked) {
                holder = holderOf(lock);
                companion = companionOf();
            }
        }
        if (holderIsGone(holder, companion)) {
            {
                platform::Transaction t(own());
                own().Execute(QStringLiteral("delete from username where uname=? and ulevel=? and UserColor=?"),
                              {UpgradeLockUserName(), holder.workstation, holder.pid});
                removeCompanion();
                t.Commit();
            }
            platform::MsgBox(goneRunText(holder), mb::OKOnly | mb::Information);
            locked = !own().Query(lockQuery()).IsEOF();
        }
    } catch (const platform::Error&) {
    }
    if (locked) {
        platform::MsgBox(kLocked, mb::OKOnly | mb::Critical);
        return;
    }
    MainWindowDisabled disabled(hooks);
    call(hooks.showWait);
    // The key of username lets one workstation only insert the row: when the insert fails,
    // another one took the lock between the test above and here (or the table refuses writes),
    // and this run stops without touching that workstation's lock.
    try {
        platform::Transaction t(own());
        own().Execute(QStringLiteral("insert into username (uname,Password,ulevel,UserColor) values (?,?,?,?)"),
                      {UpgradeLockUserName(), UpgradeLockPassword(), UpgradeLockWorkstation(),
                       QCoreApplication::applicationPid()});
        addCompanion();
        t.Commit();
    } catch (const platform::Error&) {
        call(hooks.unloadWait);
        platform::MsgBox(kLocked, mb::OKOnly | mb::Critical);
        return;
    }
    const RunningFlag running;

    if (runSteps(hooks, UpgradeSteps::VersionMilli(current))) {
        if (!st.bUpdScript)
            addIndexes(kProc);
        call(hooks.unloadWait);
        if (st.bUpdScript)
            platform::MsgBox(kDoneScript, mb::OKOnly);
        else
            platform::MsgBox(DoneText(programVersion), mb::OKOnly | mb::Information);
        st.bUpdScript = false;
    }

    // Releasing the lock, directly in the database in both modes.
    platform::Transaction t(own());
    removeCompanion();
    own().Execute(QStringLiteral("delete from username where uname='%1'").arg(UpgradeLockUserName()));
    t.Commit();
}

}  // namespace

QString DoneText(double programVersion)
{
    return QStringLiteral("Update database structure OK.\n\n")
           + QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น %1 แล้ว เครื่องอื่นที่ยังใช้โปรแกรมรุ่นก่อนหน้า ต้อง Update โปรแกรม"
                            u"ให้เป็นรุ่นเดียวกับเครื่องนี้ก่อนส่ง/รับข้อมูล หรือบันทึกและแก้ไขใบขน "
                            u"(โปรแกรมรุ่นก่อนหน้าไม่รู้จักข้อมูลที่โครงสร้างรุ่นนี้เก็บ จึงอาจส่งหรือบันทึกข้อมูลไม่ครบ)")
                 .arg(FormatVersion(programVersion));
}

QString UpgradeLockUserName() { return QStringLiteral("YSYIHRFD"); }

bool IsUpgradeLockUser(const QString& userName)
{
    return userName.trimmed().compare(UpgradeLockUserName(), Qt::CaseInsensitive) == 0;
}

bool Running() { return sRunning; }

QString UpgradeLockWorkstation()
{
    // 5 characters of base 36 from a digest of the name: the same on every run of the workstation.
    const QByteArray digest =
        QCryptographicHash::hash(core::ThisWorkstation().toUpper().toUtf8(), QCryptographicHash::Sha1);
    quint32 n = 0;
    for (int i = 0; i < 4; ++i)
        n = (n << 8) | quint8(digest.at(i));
    QString tag = QString::number(n % (36u * 36u * 36u * 36u * 36u), 36).toUpper();
    return tag.rightJustified(5, QLatin1Char('0'));
}

QString UpgradeLockPassword()
{
    const QString defaultPassword = QStringLiteral("KBRM");
    const QString password =
        mdINIBas::GetPrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("UPGRADELOCKPASSWORD"),
                                          defaultPassword, platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
    return password.isEmpty() ? defaultPassword : password;
}

void mnuUpdDB_Click(const WindowHooks& hooks, double programVersion)
{
    Step(kProc, kLineRelease, [&] { run(hooks, programVersion); });
}

void UpgradeAtFirstActivation(const WindowHooks& hooks, double programVersion)
{
    bool start = true;
    std::optional<QString> newer;
    Step(kProcActivate, kLineActivateRead, [&] {
        const platform::Recordset rs = own().Query(QStringLiteral("select version from consedi"));
        start = NeedsUpgrade(rs.Field(QStringLiteral("version")), programVersion);
        newer = NewerStructureText(rs.Field(QStringLiteral("version")), false, programVersion);
    });
    if (start)
        Step(kProcActivate, kLineActivateRun, [&] { run(hooks, programVersion); });
    else if (newer)
        platform::MsgBox(*newer, mb::OKOnly | mb::Exclamation);
    else
        addIndexes(kProcActivate);
}

std::optional<QString> NewerStructureText(const QVariant& storedVersion, bool menu, double programVersion)
{
    if (platform::IsNull(storedVersion))
        return std::nullopt;
    bool ok = false;
    const double stored = MyFunc::SRound(storedVersion.toDouble(&ok), 3);
    if (!ok || UpgradeSteps::VersionMilli(stored) <= UpgradeSteps::VersionMilli(programVersion))
        return std::nullopt;
    const QString versions = core::NewerStructureWhy(stored, programVersion);
    const QString update = core::NewerStructureUpdate();
    if (menu)
        return QStringLiteral(u"ไม่ได้ Update database structure : ") + versions
               + QStringLiteral(u" โปรแกรมไม่ลดรุ่นโครงสร้างฐานข้อมูล จึงไม่ได้เปลี่ยนแปลงฐานข้อมูลใด ๆ\n\n") + update;
    return versions + QStringLiteral(u" ") + core::NewerStructureReadOnly() + QStringLiteral(u"\n\n") + update;
}

bool NeedsUpgrade(const QVariant& storedVersion, double programVersion)
{
    if (platform::IsNull(storedVersion))
        return false;
    bool ok = false;
    const double v = storedVersion.toDouble(&ok);
    return !ok || v < programVersion;
}

namespace {

// The other way of an update the older-structure text offers: the script files saved in the
// program's folder, named, when there are any; otherwise how to save them.
QString scriptWay()
{
    const QString folder = platform::ProgramFolder();
    const QStringList saved = QDir(folder).entryList(
        {platform::ExeName().trimmed() + QStringLiteral("_*SQLSCRIPT_*.sql")}, QDir::Files, QDir::Time);
    if (!saved.isEmpty())
        return QStringLiteral(u"หรือให้ผู้ดูแลฐานข้อมูลรัน script ที่บันทึกไว้ในโฟลเดอร์ของโปรแกรม (%1) : %2")
            .arg(QDir::toNativeSeparators(folder), saved.join(QStringLiteral(", ")));
    return QStringLiteral(u"หรือบันทึกไฟล์ script ให้ผู้ดูแลฐานข้อมูลรัน (เลือกเมนูเดียวกัน ตอบ No แล้วตอบ Yes "
                          u"เมื่อถามว่าต้องการบันทึกไฟล์ script)");
}

}  // namespace

std::optional<QString> OlderStructureText(const QString& window, double programVersion)
{
    QVariant stored;
    try {
        stored = own().Query(QStringLiteral("select version from consedi")).Field(QStringLiteral("version"));
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    if (!NeedsUpgrade(stored, programVersion))
        return std::nullopt;
    const double version = MyFunc::SRound(stored.toDouble(), 3);
    return QStringLiteral(u"โครงสร้างฐานข้อมูลยังเป็นรุ่น ") + FormatVersion(version) + QStringLiteral(u" แต่โปรแกรมนี้ใช้รุ่น ")
           + FormatVersion(programVersion) + QStringLiteral(u" หน้าจอ ") + window
           + QStringLiteral(u" จึงยังทำงานไม่ได้ และไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ")
           + QStringLiteral(u"\n\nกรุณา Update โครงสร้างฐานข้อมูลก่อน: เลือกเมนู File > \"Update database structure\" "
                            u"แล้วตอบ Yes (ผู้ใช้โปรแกรมคนใดก็ทำได้ เมื่อไม่มีเครื่องอื่นกำลัง Update อยู่ "
                            u"และบัญชีที่โปรแกรมใช้เชื่อมต่อฐานข้อมูลต้องมีสิทธิแก้ไขโครงสร้างตาราง) ")
           + scriptWay() + QStringLiteral(u" แล้วเปิดหน้าจอนี้ใหม่");
}

QString FormatVersion(double version) { return core::StructureVersionText(version); }

void ShowADOError(long currentNumber, const QString& currentDescription)
{
    Step(kProcAdoError, kLineAdoError, [&] {
        QString text;
        if (core::state().mConnOwn)
            for (const platform::DbErrorEntry& e : core::state().mConnOwn->Errors())
                text += QString::number(e.number) + QStringLiteral(" - ") + e.description + QStringLiteral("\r\n");
        constexpr long kOperationCanceled = -2147217842;  // 0x80040E4E
        if (text.isEmpty() && currentNumber != kOperationCanceled)
            text = QString::number(currentNumber) + QStringLiteral(" - ") + currentDescription;
        if (!text.isEmpty())
            platform::MsgBox(text, mb::OKOnly);
    });
}

}  // namespace UpgradeRun
