#include "paperless/SendRun.h"

#include "core/BusyDatabase.h"
#include "core/MyFuncFiles.h"
#include "core/MyFuncRef.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "paperless/ControlDocument.h"
#include "paperless/DocumentBatch.h"
#include "paperless/DocumentFile.h"
#include "paperless/Module2.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"
#include "paperless/UnitOfWork.h"
#include "decl/HandOver.h"
#include "decl/Module4.h"
#include "decl/ShortStatus.h"
#include "decl/VanSettings.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>

namespace SendRun {
namespace {

namespace mb = platform::mb;
using platform::Recordset;

const QString kProc = QStringLiteral("(Form) frmSend::Sub SSCommand2_Click");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kStop = mb::OKOnly | mb::Critical;

constexpr int kLineConsedi = 10005;
constexpr int kLineControlPath = 10010;
constexpr int kLineVanRow = 10015;
constexpr int kLineStamp = 10020;
constexpr int kLineWrite = 10025;
constexpr int kLineControl = 10030;
constexpr int kLineArchive = 10035;
constexpr int kLineReadLog = 10040;
constexpr int kLineJudge = 10045;
constexpr int kLineDelete = 10050;
constexpr int kLineResponses = 10055;
constexpr int kLineLock = 10060;
constexpr int kLinePending = 10065;
constexpr int kLinePartial = 10070;
constexpr int kLineQueued = 10075;

std::atomic<qint64> programWaitNs{0};

std::function<void(const QString&)>& stageHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

QString nativePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(nativePath(path));
}

// The statement and refusal of a VAN name's settings row.
struct VanChoice {
    QString sql;
    QString missing;
    bool named;
};
VanChoice ChoiceOf(const QString& vanName)
{
    const int recNo = VanSettings::VanRecNo(vanName);
    if (recNo == 0)
        return {QStringLiteral("select * from vorna"), QStringLiteral(u"ไม่มีข้อมูลใน Table : VORNA"), false};
    return {QStringLiteral("select * from vorna where rec_no=%1").arg(recNo),
            QStringLiteral(u"ไม่มีข้อมูล VAN %1 ใน Table : VORNA").arg(vanName), true};
}

// The send date and remark of the send-log rows of a send stamp, worked out once for its
// declarations.
struct SendLogStamp {
    explicit SendLogStamp(const SendStamp& stamp)
        : date(Module4::SendLogDateOf(core::state().mDBFormat, stamp.date, stamp.date.date())),
          remark(Module4::PaperlessRemark(core::state().mDBFormat))
    {
    }
    QDateTime date;
    QString remark;
};

// The run once its checks have passed.
class Runner {
public:
    Runner(const QStringList& outbox, const QString& archiveFolder, const Steps& steps)
        : mOutbox(outbox), mArchiveFolder(archiveFolder), mSteps(steps)
    {
    }
    RunResult run();

private:
    bool check();
    // The send lock; false when this run may not send.
    bool lock();
    // Removes the partial documents earlier runs left in the out folder; those under marks it puts
    // in place (why one could not be: mUnplacedWhy).
    void removePartials();
    // A document that was never put in place (its partial document lies beside its name): its
    // mark and kept figures go, then its partial document; the declaration is in the Outbox again,
    // not sent, and the user is told the folder and the reason.
    void neverLeft(const QString& refNo, const QString& fileName, const QString& path, const QString& why);
    // Settles the hand-overs an earlier run left pending; false when the marks cannot be read.
    bool settlePending();
    // Keeps of the list what is still in the Outbox, read under the send lock; false when it cannot be read.
    bool keepQueued();
    void screenProfiles();
    void writeDocuments();
    // Puts the documents written under stored marks in place (a batch's worth in each unit).
    void placeDocuments(const QVector<WrittenDoc>& written);
    // Takes back, in a unit of the run, documents stored whose partial documents did not reach the
    // disk: their partial documents (this run's own) are removed and their marks dropped.
    void dropUnflushed(const QVector<WrittenDoc>& written, const QString& why);
    // What goes with a document put in place, inside the unit that put it there: its control
    // document (3PL) and its archive copy. What the user is to be told is added to `told`, shown
    // once the unit has ended; false when the document does not go (it was taken back).
    bool completePlaced(SendHandOver::UnitOfWork& u, WrittenDoc& doc, QStringList& told);
    void archiveCopy(WrittenDoc& doc, QStringList& told);
    bool runProgram();
    void judge(bool launched);
    // Status W, send date and time and the send-log rows of one declaration (inside the caller's
    // transaction). A declaration short_hdr no longer holds is passed over.
    void markSent(SendHandOver::UnitOfWork& unit, const WrittenDoc& doc, int logRows, const SendStamp& stamp,
                  const SendLogStamp& logStamp);
    // The lines of the day log of a day (yyyyMMdd), read once; none when there is no such log.
    const QStringList& dayLog(const QString& day);
    // The lines of every day log the VAN program may have written about a document handed over on a
    // day: from that day to today by this workstation's clock, and one day more on either side for a
    // program whose clock is not this one's (a run across midnight, a clock some minutes off).
    QStringList logsSince(QDate handedOver);
    // Whether a day log from a day to today (and the day after) exists.
    bool logFrom(const QDate& day) const;
    // What became of a document that did not go (freeDocument).
    enum class Freed {
        Yes,    // its mark and kept figures are gone, and so is its file
        Taken,  // the VAN program took it meanwhile: it stays handed over
        Stuck,  // it could not be taken back from the out folder: it waits there (its mark "W")
        Lost,   // the run lost its lock: nothing was changed
    };
    // Frees the declaration of a document that did not go. One still in the out folder is taken back
    // as a window withdraws a waiting document (left waiting, put aside out of the VAN program's
    // reach, its mark and kept figures removed, then the file): a run that stops half-way leaves a
    // withdrawal the next run finishes, never a mark without its document.
    Freed freeDocument(const SendHandOver::Pending& mark, const QString& path);
    // Runs `work` in a unit of this run (SendHandOver::UnitOfWork: a transaction of the own database
    // that holds only while this run holds the send lock), committed after it unless `work` ended
    // it; false when it failed (reported) or the lock was lost (the run then stops).
    bool unit(int line, const std::function<void(SendHandOver::UnitOfWork&)>& work);
    // True once another workstation took this run's lock over: the run changes nothing more.
    bool lost() const;
    // True once a step of this run gave up waiting for a database another workstation was writing
    // in and the user was told (core/BusyDatabase.h): the run stops at its next step, as a run
    // that was stopped would, and the next Send/Receive goes on from there.
    bool busy() const { return core::BusyTold() != mBusyToldAtStart; }
    // What the user is told when the run stopped because it lost its lock.
    QString lostText() const;

    QStringList mOutbox;
    const int mBusyToldAtStart = core::BusyTold();
    int mSentMeanwhile = 0;
    QString mArchiveFolder;
    const Steps& mSteps;
    QString mProfile;  // Ref. No. prefix of the VAN this run sends through

    bool m3pl = false;
    QString mControlFolder;
    VanRow mVan;
    SendStamp mStamp;
    QString mLogPath;
    QString mFailures;
    QVector<WrittenDoc> mDocs;
    bool mArchiveWarned = false;
    SendHandOver::Lock mLock;
    QSet<QString> mCarried;                // declarations whose pending document goes again (not a new one)
    QSet<QString> mSettled;                // declarations found sent by an earlier run's hand-over
    QSet<QString> mFreed;                  // declarations whose waiting document the site's VAN program failed to send
    QHash<QString, QString> mCarriedDays;  // the day logs of the carried documents, by Ref. No.
    QHash<QString, QStringList> mDayLogs;
    QHash<QString, QString> mUnplacedWhy;  // why a marked partial document could not be put in place, by file name
    QStringList mNeverLeft;                // declarations whose document never left (neverLeft)
};

bool Runner::lock()
{
    SendHandOver::Lock::State state = SendHandOver::Lock::State::Busy;
    return Step(kProc, kLineLock, [&] { state = mLock.take(core::OwnConn()); })
           && state == SendHandOver::Lock::State::Taken;
}

void Runner::removePartials()
{
    // Inside a unit of the run: a run that lost its lock removes no partial document of the run that
    // took over.
    unit(kLinePartial, [&](SendHandOver::UnitOfWork& u) {
        // A partial document whose mark is stored was written whole by a run that stopped before
        // it put it in place; any other is of a run that stopped before its marks were stored.
        QSet<QString> marked;
        for (const SendHandOver::Pending& mark : SendHandOver::ReadPending(u.conn()))
            marked.insert(mark.fileName);
        SendHandOver::RemovePartialDocuments(nativePath(mVan.outPath.trimmed()), marked, &mUnplacedWhy);
        u.rollback();  // it wrote no row: no durable commit of its proof of the lock
    });
}

void Runner::neverLeft(const QString& refNo, const QString& fileName, const QString& path, const QString& why)
{
    // The mark goes first: a stop before the partial document is removed leaves one no mark names,
    // which the next run removes. A partial document without its file under a mark would be
    // judged as taken otherwise.
    if (!unit(kLineDelete, [&](SendHandOver::UnitOfWork& u) {
            SendHandOver::Untake(u, {refNo, fileName, {}, {}, {}});
        }))
        return;
    const QString part = path + QStringLiteral(".part");
    Step(kProc, kLineDelete, [&] { QFile::remove(part); });
    const QFileInfo file(path);
    AddFailure(mFailures,
               QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : วางไฟล์ %2 ลงในโฟลเดอร์ %3 ไม่ได้ (%4) "
                              u"เอกสารนี้ไม่ได้ถูกส่ง รายการยังอยู่ใน Outbox")
                   .arg(refNo, file.fileName(), QDir::toNativeSeparators(file.path()),
                        why.isEmpty() ? QStringLiteral(u"ไฟล์ยังค้างอยู่เป็น %1").arg(QFileInfo(part).fileName()) : why));
    if (!mNeverLeft.contains(refNo))
        mNeverLeft << refNo;
}

const QStringList& Runner::dayLog(const QString& day)
{
    auto found = mDayLogs.find(day);
    if (found != mDayLogs.end())
        return *found;
    QStringList lines;
    const QString path = nativePath(ShortDocument::JoinPath(mVan.logPath.trimmed(), day + QStringLiteral(".log")));
    if (!day.isEmpty() && QFileInfo(path).isFile())
        Step(kProc, kLineReadLog, [&] { lines = Module4::ReadLogLines(path); });
    return *mDayLogs.insert(day, lines);
}

QStringList Runner::logsSince(QDate handedOver)
{
    const QDate today = platform::Clock::today();
    if (!handedOver.isValid())
        handedOver = today;
    const QDate last = std::max(handedOver, today).addDays(1);
    QStringList lines;
    for (QDate day = handedOver.addDays(-1); day <= last; day = day.addDays(1))
        lines += dayLog(day.toString(QStringLiteral("yyyyMMdd")));
    return lines;
}

bool Runner::logFrom(const QDate& day) const
{
    const QDate last = std::max(day, platform::Clock::today()).addDays(1);
    for (QDate d = day; d <= last; d = d.addDays(1)) {
        const QString path = DayLogPath(mVan.logPath, d);
        if (!path.isEmpty() && QFileInfo(nativePath(path)).isFile())
            return true;
    }
    return false;
}

Runner::Freed Runner::freeDocument(const SendHandOver::Pending& mark, const QString& path)
{
    // Taken back inside a unit of the run: the file is renamed aside and removed between the proof of
    // the lock and the commit, so that a take-over waits for it and a run that lost its lock removes
    // nothing the taking-over run judges.
    Freed freed = Freed::Stuck;
    const bool done = unit(kLineDelete, [&](SendHandOver::UnitOfWork& u) {
        if (!QFileInfo::exists(nativePath(path))) {
            SendHandOver::Untake(u, mark);
            freed = Freed::Yes;
            return;
        }
        const QString name = mark.outPath.trimmed().isEmpty() ? mark.fileName : mark.outPath;
        SendHandOver::LeaveWaiting(u, mark.refNo, name);
        switch (shortdecl::HandOver::Withdraw(u.conn(), mark.refNo).outcome) {
        case shortdecl::HandOver::Withdrawal::Outcome::Withdrawn: freed = Freed::Yes; break;
        case shortdecl::HandOver::Withdrawal::Outcome::Taken: freed = Freed::Taken; break;
        case shortdecl::HandOver::Withdrawal::Outcome::Nothing:
        case shortdecl::HandOver::Withdrawal::Outcome::Failed: freed = Freed::Stuck; break;
        }
    });
    if (!done)
        return lost() ? Freed::Lost : Freed::Stuck;
    return freed;
}

bool Runner::settlePending()
{
    QVector<SendHandOver::Pending> marks;
    if (!Step(kProc, kLinePending, [&] { marks = SendHandOver::ReadPending(core::OwnConn()); }))
        return false;
    const bool checkLog = core::state().mCheckLog == QLatin1String("Y");
    const bool program = !mVan.sendRcv.trimmed().isEmpty();
    const QString outFolder = mVan.outPath.trimmed();
    for (const SendHandOver::Pending& mark : marks) {
        if (mark.state == QLatin1String("X")) {
            // A window stopped while it withdrew the document: the withdrawal is finished.
            unit(kLinePending,
                 [&](SendHandOver::UnitOfWork& u) { shortdecl::HandOver::Withdraw(u.conn(), mark.refNo); });
            if (lost())
                return false;
            continue;
        }
        if (mark.state == QLatin1String("W") && program) {
            // Waiting for the site's own VAN program, now handed to the configured one (unless a
            // window withdraws it at this moment).
            bool held = false;
            unit(kLinePending, [&](SendHandOver::UnitOfWork& u) { held = SendHandOver::HoldAgain(u, mark.refNo); });
            if (lost())
                return false;
            if (!held)
                continue;
        }
        // Found by this workstation's own path to the out folder.
        const QString path = shortdecl::HandOver::DocumentPath(mark.outPath, mark.fileName, outFolder);
        QVector<WrittenDoc> one{WrittenDoc{mark.refNo, mark.fileName, path, QString(), false}};
        // The VAN program may take and log the document on any day after it was handed over:
        // every day log from that day to today is read.
        const QStringList lines = logsSince(QDate::fromString(mark.logDay, QStringLiteral("yyyyMMdd")));
        const QString failures = JudgeLog(lines, one);
        const bool inOutFolder = QFileInfo(nativePath(path)).isFile();
        SendHandOver::Outcome outcome = SendHandOver::Judge(one.first().sent, one.first().failed, inOutFolder, checkLog,
                                                            program, SendHandOver::NeverLeft(nativePath(path)));
        // Taken and not yet logged, but answered meanwhile (the response reader moved its status on):
        // customs has it, so it was sent.
        if (outcome == SendHandOver::Outcome::Unknown) {
            bool answered = false;
            Step(kProc, kLinePending,
                 [&] { answered = OutboxRows::StillQueued(core::OwnConn(), {mark.refNo}).sentMeanwhile > 0; });
            if (answered)
                outcome = SendHandOver::Outcome::Sent;
        }
        switch (outcome) {
        case SendHandOver::Outcome::NeverLeft:
            // Not put in place by the removal of partial documents above: the declaration is free
            // again and goes when the user sends it again, not in this run.
            neverLeft(mark.refNo, mark.fileName, nativePath(path), mUnplacedWhy.value(mark.fileName));
            mFreed.insert(mark.refNo);
            break;
        case SendHandOver::Outcome::Sent:
            if (unit(kLinePending, [&](SendHandOver::UnitOfWork& u) {
                    const SendStamp stamp{mark.sendDate, mark.sendTime};
                    markSent(u, one.first(), SendFileLineCounts(lines, one).value(mark.fileName.toLower()), stamp,
                             SendLogStamp(stamp));
                }))
                mSettled.insert(mark.refNo);
            break;
        case SendHandOver::Outcome::NotSent:
            // The VAN program logged that it could not send it (the site's own, which may leave it
            // in the out folder, or the configured one under a run that stopped): the document is
            // taken back, the declaration is free again (still in the Outbox), and the failure is
            // told as one of this run's. It goes again when the user sends it again, not in this run.
            switch (freeDocument(mark, path)) {
            case Freed::Yes:
                AddFailure(mFailures, failures);
                mFreed.insert(mark.refNo);
                break;
            case Freed::Stuck:
                AddFailure(mFailures, failures);
                AddFailure(mFailures, QStringLiteral(u"ลบไฟล์ %1 ที่ยังไม่ได้ส่งไม่ได้").arg(nativePath(path)));
                mCarried.insert(mark.refNo);
                break;
            case Freed::Taken:  // taken again by the site's program at this moment: it waits for its log
                mCarried.insert(mark.refNo);
                break;
            case Freed::Lost: break;
            }
            break;
        case SendHandOver::Outcome::HandOverAgain:
        case SendHandOver::Outcome::Unknown:
            if (!program) {
                // Still waiting in the out folder, or taken by the site's VAN program and not yet
                // logged: it waits, and the declaration gets no second document meanwhile. Taken, it
                // counts as unheard of in every log once a run after the one that found it taken read
                // them all (the site's program writes its log when it likes).
                unit(kLinePending, [&](SendHandOver::UnitOfWork& u) {
                    if (outcome == SendHandOver::Outcome::HandOverAgain)
                        SendHandOver::LeaveWaiting(u, mark.refNo, mark.fileName);
                    else
                        SendHandOver::Unheard(u, mark.refNo,
                                              mark.state == shortdecl::HandOver::TakenUnheardLetter()
                                                  || mark.state == shortdecl::HandOver::LogsReadLetter());
                });
                mCarried.insert(mark.refNo);
                break;
            }
            // Judged with this run's documents; it is never written anew while its mark stands.
            mDocs.push_back(one.first());
            mCarried.insert(mark.refNo);
            mCarriedDays.insert(mark.refNo, mark.logDay);
            break;
        }
        if (lost() || busy())
            return false;
    }
    // A document is written only under a mark recorded before it: what no mark names in the out
    // folder is not this program's and stays. What a withdrawal left aside goes, in a unit of the
    // run: a run that lost its lock removes nothing.
    unit(kLinePending, [&](SendHandOver::UnitOfWork& u) {
        QSet<QString> withdrawing;
        for (const SendHandOver::Pending& mark : SendHandOver::ReadPending(u.conn()))
            if (mark.state == QLatin1String("X"))
                withdrawing.insert(mark.fileName + QStringLiteral(".withdrawn"));
        const QDir dir(nativePath(outFolder));
        for (const QString& name : dir.entryList({QStringLiteral("ebxml_SHORTDCL_*.xml.withdrawn")}, QDir::Files))
            if (!withdrawing.contains(name))
                QFile::remove(dir.filePath(name));
        u.rollback();  // it wrote no row: no durable commit of its proof of the lock
    });
    return true;
}

bool Runner::keepQueued()
{
    // The list was read before this run held the lock: another workstation's run may have sent
    // part of it since. Only what the database holds now is current.
    // What this run found sent from an earlier hand-over is its own judgement, not another's send.
    QStringList list;
    for (const QString& refNo : std::as_const(mOutbox))
        if (!mSettled.contains(refNo))
            list << refNo;
    OutboxRows::StillQueuedRows left;
    if (!Step(kProc, kLineQueued, [&] { left = OutboxRows::StillQueued(core::OwnConn(), list); }))
        return false;
    mOutbox = left.refNos;
    mSentMeanwhile = left.sentMeanwhile;
    return true;
}

bool Runner::check()
{
    m3pl = core::state().bSendControl;  // as the session opener read it

    bool stop = false;
    QString vanName;  // the VAN in use
    const bool read = Step(kProc, kLineConsedi, [&] {
        const Recordset rs = core::OwnConn().Query(QStringLiteral("select * from consedi"));
        if (rs.IsEOF()) {
            platform::MsgBox(QStringLiteral(u"ไม่มีข้อมูลใน Table : CONSEDI"), kStop);
            stop = true;
            return;
        }
        vanName = VanSettings::CurrentVanOf(rs);
    });
    if (stop || (!read && busy()))
        return false;

    if (m3pl) {
        bool ok = true;
        if (!Step(kProc, kLineControlPath, [&] {
                const Recordset rs =
                    core::OwnConn().Query(QStringLiteral("select CONTROLPATH from vorna where rec_no=1"));
                if (rs.IsEOF())
                    return;
                mControlFolder = MyFunc::dfStr(rs.Field(QStringLiteral("CONTROLPATH"))).trimmed();
                if (mControlFolder.isEmpty()) {
                    platform::MsgBox(QStringLiteral(u"ยังไม่ได้กำหนด Path ที่เก็บข้อมูล Control Outbound"));
                    ok = false;
                } else if (!ShortDocument::FolderExists(mControlFolder)) {
                    platform::MsgBox(QStringLiteral(u"Path ที่เก็บข้อมูล Control Outbound ไม่ถูกต้อง : ") + mControlFolder);
                    ok = false;
                }
            }))
            return false;
        if (!ok)
            return false;
    }

    bool haveRow = false;
    const VanChoice choice = ChoiceOf(vanName);
    if (!Step(kProc, kLineVanRow,
              [&] {
                  const Recordset rs = core::OwnConn().Query(choice.sql);
                  if (rs.IsEOF()) {
                      platform::MsgBox(choice.missing, kStop);
                      return;
                  }
                  haveRow = true;
                  mVan.profile = rs.Field(QStringLiteral("Profile"));
                  mVan.inPath = MyFunc::dfStr(rs.Field(QStringLiteral("in_path")));
                  mVan.outPath = MyFunc::dfStr(rs.Field(QStringLiteral("out_path")));
                  mVan.logPath = MyFunc::dfStr(rs.Field(QStringLiteral("log_path")));
                  mVan.sendRcv = MyFunc::dfStr(rs.Field(QStringLiteral("send_rcv")));
                  mVan.ediUserId = rs.Field(QStringLiteral("edi_userid"));
              })
        || !haveRow)
        return false;
    // The profile of the VAN in use, read for this run; a named VAN's own row gives it when set.
    mProfile = choice.named && !platform::IsNull(mVan.profile) ? MyFunc::dfStr(mVan.profile) : Module4::GetVanProfile();
    if (mProfile.isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่สามารถตรวจสอบ VAN ได้ กรุณาตรวจสอบ Paperless Setup?"));
        return false;
    }

    struct FolderCheck {
        const QString& folder;
        QString text;
        bool asked;
    };
    const FolderCheck folders[] = {
        {mVan.inPath, QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Inbound ไม่ถูกต้อง : "), true},
        {mVan.outPath, QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Outbound ไม่ถูกต้อง : "), true},
        {mVan.logPath, QStringLiteral(u"Path ที่เก็บ Log ไม่ถูกต้อง : "), core::state().mCheckLog == QLatin1String("Y")},
    };
    for (const FolderCheck& f : folders) {
        if (!f.asked || ShortDocument::FolderExists(f.folder.trimmed()))
            continue;
        platform::MsgBox(f.text + f.folder + kCrLf + QStringLiteral(u"ให้ไปกำหนดใน Paperless Setup ให้ถูกต้อง"), kStop);
        return false;
    }
    return true;
}

void Runner::screenProfiles()
{
    const QStringList foreign = ForeignRefNos(mOutbox, mProfile);
    if (foreign.isEmpty())
        return;
    QString text = QStringLiteral(u"มี Ref.no. อยู่ใน Outbox ที่จะส่งไม่ได้ เพราะไม่ตรงกับรหัส Profile:") + mProfile;
    for (const QString& ref : foreign)
        text += kCrLf + ref;
    platform::MsgBox(text, kStop);
}

void Runner::writeDocuments()
{
    const QString outFolder = mVan.outPath.trimmed();
    platform::Connection& own = core::OwnConn();
    // The documents are stored in short batches (paperless/DocumentBatch.h), each document's
    // hand-over, the EDI user id copy of its header and its partial document ("<name>.part", which
    // the VAN client does not take) together. Only once all are written do they go in place: a
    // document in the out folder is always one a stored mark names. Names the VAN has logged in the
    // day logs a document of today is judged by, and the documents still waiting, are not taken again.
    QSet<QString> used = SendHandOver::LoggedNames(logsSince(mStamp.date.date()));
    const QString logDay = mStamp.date.toString(QStringLiteral("yyyyMMdd"));
    // Every declaration is counted, told outside a batch (those a batch took once it is stored):
    // nothing the window does meanwhile runs in the batch's unit.
    const int total = int(mOutbox.size());
    int done = 0, told = 0;
    const auto tell = [&] {
        for (; told < done && mSteps.progress; ++told) {
            const SendHandOver::HandOverToUser user(own);
            mSteps.progress(told + 1, total);
        }
    };
    for (const WrittenDoc& doc : std::as_const(mDocs))
        used.insert(doc.fileName);
    QVector<WrittenDoc> written;
    DocumentBatch batch;
    // What a document of the open batch has to tell (a failure, the folder missing) waits for the
    // batch's end: no box is shown while its unit holds the database.
    struct HeldError {
        int line;
        platform::Error error;
    };
    QVector<HeldError> heldErrors;
    QStringList heldTexts;
    const auto tellHeld = [&] {
        for (const QString& text : std::exchange(heldTexts, {}))
            platform::MsgBox(text, kStop);
        for (const HeldError& held : std::exchange(heldErrors, {}))
            modAutoErrHandler::ProjectErrorHandler(kProc, held.error, held.line);
    };
    // Stores the open batch; false when it could not be (its documents are not handed over).
    const auto store = [&] {
        const bool stored = Step(kProc, kLineWrite, [&] { written += batch.commit(); });
        tellHeld();
        tell();
        return stored;
    };
    for (const QString& refNo : mOutbox) {
        if (batch.isOpen() && batch.full() && !store() && busy())
            break;
        ++done;
        if (!batch.isOpen())
            tell();
        if (refNo.left(4) != mProfile || mCarried.contains(refNo) || mSettled.contains(refNo) || mFreed.contains(refNo))
            continue;
        if (!batch.isOpen()) {
            bool held = false;
            if (!Step(kProc, kLineWrite, [&] {
                    SendHandOver::BetweenSteps(own);
                    held = batch.begin(mLock.hold());
                })) {
                if (busy())
                    break;
                continue;
            }
            if (!held)
                break;  // the lock was taken over: nothing more is written
            if (stageHook())
                stageHook()(QStringLiteral("batch"));
        }
        // The hand-over is recorded before the document is written, in one statement with the
        // check that the declaration is still in the Outbox and that this run still holds the send
        // lock: one moved out meanwhile is not written, and from here until its status is judged
        // no window changes it.
        const QDateTime stamp =
            SendHandOver::UnusedStamp(platform::Clock::now(), refNo, used, ShortDocument::DocumentFileName);
        const QString fileName = ShortDocument::DocumentFileName(refNo, stamp);
        // The mark names the document relative to the out folder: each workstation finds it by its own
        // path to the folder.
        const SendHandOver::Pending mark{refNo, fileName, mStamp.date, mStamp.time, logDay, QString(), fileName};
        const QString part = nativePath(ShortDocument::JoinPath(outFolder, fileName)) + QStringLiteral(".part");
        bool taken = false, stored = false, ran = true, busyNow = false;
        ShortDocument::Result r;
        // The document in a savepoint of the batch's unit.
        const auto writeOne = [&] {
            SendHandOver::UnitOfWork& u = batch.unit();
            platform::Transaction document(u.conn());  // a savepoint of the batch's unit
            taken = SendHandOver::Take(u, mark);
            if (!taken)
                return;
            r = ShortDocument::Write(u.conn(), outFolder, refNo, mVan.ediUserId, false, stamp, false);
            if (r.outcome != ShortDocument::Result::Written)
                return;
            document.Commit();
            batch.add({refNo, r.fileName, r.path, QString(), false, r.decNo, r.cmCode}, part);
            stored = true;
            if (stageHook())
                stageHook()(QStringLiteral("written"));
        };
        try {
            writeOne();
        } catch (const platform::Error& e) {
            ran = false;
            busyNow = e.busy();
            heldErrors.push_back({kLineWrite, e});
        }
        if (!stored)
            QFile::remove(part);
        if (!ran && busyNow)
            break;  // what was stored goes in place below; the run stops after it
        if (!ran || !taken)
            continue;
        if (r.outcome == ShortDocument::Result::FolderMissing) {
            heldTexts << QStringLiteral(u"Path สำหรับ XML file : ") + outFolder + QStringLiteral(u" ไม่ถูกต้อง");
            continue;
        }
        if (r.outcome == ShortDocument::Result::Failed)
            AddFailure(mFailures, QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : %2").arg(refNo, r.failure));
    }
    store();
    // The stored documents reach the disk outside every unit, before they go in place: the disk
    // takes as long as it takes, and meanwhile the run's heartbeat and other workstations write.
    if (const QString why = FlushDocuments(written); !why.isEmpty()) {
        dropUnflushed(written, why);
        return;
    }
    placeDocuments(written);
}

void Runner::dropUnflushed(const QVector<WrittenDoc>& written, const QString& why)
{
    // In units of a bounded size (a batch is bounded by its time alone, unless a test bounds it).
    const qsizetype most = DocumentBatch::MostDocuments() > 0 ? DocumentBatch::MostDocuments() : 200;
    for (qsizetype from = 0; from < written.size(); from += most) {
        const auto some = written.mid(from, most);
        if (!unit(kLineWrite, [&](SendHandOver::UnitOfWork& u) {
                for (const WrittenDoc& doc : some) {
                    SendHandOver::Untake(u, {doc.refNo, doc.fileName, {}, {}, {}});
                    removeFile(doc.path + QStringLiteral(".part"));
                }
            }))
            return;  // the next run finds them under their marks
        for (const WrittenDoc& doc : some)
            AddFailure(mFailures, QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : %2").arg(doc.refNo, why));
    }
}

void Runner::placeDocuments(const QVector<WrittenDoc>& written)
{
    // The documents go in place in units of the run, a batch's worth in each, with their control
    // documents and archive copies: a take-over waits for it, and a run that lost its lock puts
    // nothing more in place and copies nothing; what it stored is the taking-over run's, which puts
    // whole documents under stored marks in place itself.
    for (qsizetype next = 0; next < written.size();) {
        QVector<WrittenDoc> placed, failed, going;
        QStringList told;
        const qsizetype from = next;
        const bool done = unit(kLineWrite, [&](SendHandOver::UnitOfWork& u) {
            placed.clear();
            failed.clear();
            going.clear();
            told.clear();
            PlaceDocuments(written, next = from, placed, failed);
            for (WrittenDoc& doc : placed)
                if (completePlaced(u, doc, told))
                    going.push_back(doc);
            // Where every document went with its control document, the unit wrote nothing: it
            // held the lock while they went in place and ends taken back (no durable commit of
            // its proof of the lock).
            if (going.size() == placed.size())
                u.rollback();
        });
        for (const QString& text : std::as_const(told))
            platform::MsgBox(text, kStop);
        if (!done)
            break;
        // Tried once more, for its reason; one that still cannot go in place (a file of that name
        // stays as it is) never left: its declaration is free again and the user is told why.
        // Put in place now, it is completed in the same unit.
        for (WrittenDoc doc : std::as_const(failed)) {
            QString why;
            bool now = false, goes = false;
            QStringList toldNow;
            unit(kLineWrite, [&](SendHandOver::UnitOfWork& u) {
                now = ShortDocument::Publish(nativePath(doc.path), &why);
                goes = now && completePlaced(u, doc, toldNow);
            });
            for (const QString& text : std::as_const(toldNow))
                platform::MsgBox(text, kStop);
            if (now) {
                if (goes)
                    going.push_back(doc);
                continue;
            }
            if (lost())
                return;
            neverLeft(doc.refNo, doc.fileName, nativePath(doc.path), why);
        }
        if (stageHook())
            stageHook()(QStringLiteral("placed"));
        mDocs += going;
    }
}

bool Runner::completePlaced(SendHandOver::UnitOfWork& u, WrittenDoc& doc, QStringList& told)
{
    if (m3pl && !mControlFolder.isEmpty()) {
        QString why;
        try {
            ControlDocument::SaveCtrlFile(u.conn(), core::ExportConn(), mControlFolder, doc.fileName, doc.refNo);
        } catch (const platform::Error& e) {
            why = e.busy() ? core::BusyText(core::WritingStation(u.conn())) : e.description();
        }
        if (!why.isEmpty()) {
            // A document does not go without its control document: removed with its mark.
            SendHandOver::Untake(u, {doc.refNo, doc.fileName, {}, {}, {}});
            removeFile(doc.path);
            AddFailure(mFailures, QStringLiteral(u"สร้าง Control ไฟล์ของ Ref No. %1 ไม่สำเร็จ : %2").arg(doc.refNo, why));
            return false;
        }
    }
    if (!mArchiveFolder.isEmpty())
        archiveCopy(doc, told);
    return true;
}

bool Runner::lost() const { return mLock.lost(); }

bool Runner::unit(int line, const std::function<void(SendHandOver::UnitOfWork&)>& work)
{
    if (lost())
        return false;
    bool held = false;
    const bool ran = Step(kProc, line, [&] {
        SendHandOver::BetweenSteps(core::OwnConn());
        SendHandOver::UnitOfWork unit(mLock.hold());
        held = unit.held();
        if (!held)
            return;
        work(unit);
        if (unit.open())
            unit.commit();
    });
    return ran && held;
}

void Runner::archiveCopy(WrittenDoc& doc, QStringList& told)
{
    // Inside the unit that put the document in place: a run that lost its lock makes no copy. The
    // copy goes into the XML folder of the declaration's own customer.
    if (mArchiveWarned)
        return;
    QString folder;
    try {
        const Recordset company =
            core::ExportConn().Query(QStringLiteral("select pathxml from company where cmcode=?"), {doc.cmCode});
        if (!company.IsEOF())
            folder = MyFunc::dfStr(company.Field(QStringLiteral("pathxml"))).trimmed();
    } catch (const platform::Error& e) {
        mArchiveWarned = true;
        told << QStringLiteral(u"มีปัญหา บันทึกไฟล์ : ") + doc.fileName + QStringLiteral(u" ไม่สำเร็จ") + kCrLf
                    + (e.busy() ? core::BusyText(QString()) : e.description());
        return;
    }
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!ShortDocument::FolderExists(folder)) {
        mArchiveWarned = true;
        told << QStringLiteral(u"ไม่พบ Path : ") + folder + kCrLf + QStringLiteral(u"โปรดตรวจสอบและแก้ไข");
        return;
    }
    const QString target = ShortDocument::JoinPath(folder, doc.fileName);
    QFile::remove(nativePath(target));
    if (QFile::copy(nativePath(doc.path), nativePath(target))) {
        doc.archivePath = target;
        return;
    }
    mArchiveWarned = true;
    told << QStringLiteral(u"มีปัญหา บันทึกไฟล์ : ") + folder + QLatin1Char('\\') + doc.fileName
                + QStringLiteral(u" ไม่สำเร็จ") + kCrLf + QStringLiteral(u"โปรดตรวจสอบและแก้ไข");
}

bool Runner::runProgram()
{
    // The documents reach the disk before the VAN client program takes them.
    if (!mDocs.isEmpty())
        DocumentFile::SyncFolder(nativePath(mVan.outPath.trimmed()));
    const QString program = mVan.sendRcv.trimmed();
    if (mSteps.progress) {
        const SendHandOver::HandOverToUser user(core::OwnConn());
        mSteps.progress(0, 0);
    }
    // The program starts inside a unit of the run (between the proof of the lock and the commit): a
    // run that lost its lock does not start it, the run that took over does; a take-over waits for
    // the start. The wait for its end is outside, given to the user.
    if (lost())
        return false;
    std::optional<SendHandOver::UnitOfWork> start;
    if (!Step(kProc, kLineLock,
              [&] {
                  SendHandOver::BetweenSteps(core::OwnConn());
                  start.emplace(mLock.hold());
              })
        || !start->held())
        return false;
    QElapsedTimer waited;
    waited.start();
    bool launched = false;
    {
        const SendHandOver::HandOverToUser user(core::OwnConn());
        launched = Module2::LaunchAppSyncCmdLine(program, QString(), MyFunc::ExtractPathName(program), [&] {
            // Only the lock's proof is in it: taken back, no durable commit of nothing.
            start.reset();
        });
    }
    start.reset();
    programWaitNs += waited.nsecsElapsed();
    if (!launched) {
        const QString text = QStringLiteral(u"ไม่สามารถเรียกโปรแกรมส่งและรับข้อมูล Paperless ของ VAN") + kCrLf + program;
        platform::MsgBox(text);
        AddFailure(mFailures, text);
    }
    return launched;
}

void Runner::judge(bool launched)
{
    using SendHandOver::Outcome;
    const bool checkLog = core::state().mCheckLog == QLatin1String("Y");
    // Every day log since the earliest hand-over judged here, read again: the program has written
    // since.
    mDayLogs.clear();
    QDate handedOver = mStamp.date.date();
    for (const QString& day : std::as_const(mCarriedDays)) {
        const QDate carried = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
        if (carried.isValid() && carried < handedOver)
            handedOver = carried;
    }
    const QStringList lines = logsSince(handedOver);
    const QString failures = checkLog ? JudgeLog(lines, mDocs) : QString();
    const bool named =
        std::any_of(mDocs.cbegin(), mDocs.cend(), [](const WrittenDoc& doc) { return doc.sent || doc.failed; });
    if (launched && checkLog && !named && !logFrom(mStamp.date.date()))
        platform::MsgBox(QStringLiteral(u"ไม่พบ Log file : ") + mLogPath, kStop);
    if (mDocs.isEmpty())
        return;
    if (!failures.isEmpty())
        AddFailure(mFailures, failures);
    const QHash<QString, int> logRows = SendFileLineCounts(lines, mDocs);
    QVector<const WrittenDoc*> sent;
    for (const WrittenDoc& doc : mDocs) {
        const bool inOutFolder = QFileInfo(nativePath(doc.path)).isFile();
        // Never put in place: neither taken nor sent, whatever a log says of its name.
        if (SendHandOver::Judge(doc.sent, doc.failed, inOutFolder, checkLog, true,
                                SendHandOver::NeverLeft(nativePath(doc.path)))
            == Outcome::NeverLeft) {
            neverLeft(doc.refNo, doc.fileName, nativePath(doc.path), QString());
            if (lost())
                return;
            continue;
        }
        // A program that did not start took nothing of this run; with log checking only a logged
        // send counts.
        if (launched ? !checkLog || doc.sent : doc.sent && !inOutFolder) {
            sent.push_back(&doc);
            continue;
        }
        if (SendHandOver::Judge(doc.sent, doc.failed, inOutFolder, checkLog, true) == Outcome::Unknown) {
            // Taken by the VAN program and named by no log yet: never freed nor sent again; it stays
            // handed over, and a later run settles it once its log tells. The program has ended, and
            // every day log it may have used was read: the user may release it.
            unit(kLineJudge, [&](SendHandOver::UnitOfWork& u) {
                SendHandOver::LeaveWaiting(u, doc.refNo, doc.fileName);
                SendHandOver::Unheard(u, doc.refNo, true);
            });
            if (lost())
                return;
            continue;
        }
        // A document of a run that lost its lock is the taking-over run's to judge: it stays (the
        // removal proves the lock in its own unit).
        if (lost())
            return;
        // Not taken (still in the out folder) or logged as failed: the declaration is free again.
        // A file that stays keeps its mark.
        switch (freeDocument({doc.refNo, doc.fileName, {}, {}, {}, {}, doc.fileName}, doc.path)) {
        case Freed::Yes:
            // The archive copy goes under the run's proof of the lock, as its document did.
            if (!doc.archivePath.isEmpty())
                unit(kLineDelete, [&](SendHandOver::UnitOfWork& u) {
                    removeFile(doc.archivePath);
                    u.rollback();  // no row written: no durable commit of its proof of the lock
                });
            break;
        case Freed::Stuck:
            AddFailure(mFailures, QStringLiteral(u"ลบไฟล์ %1 ที่ยังไม่ได้ส่งไม่ได้").arg(nativePath(doc.path)));
            break;
        case Freed::Taken:
        case Freed::Lost: break;
        }
        if (lost())
            return;
    }
    if (sent.isEmpty())
        return;

    // All sent declarations in one transaction; when one of them fails, each declaration again in
    // its own transaction, so the others are kept and the failing one is reported and left as it was.
    const SendLogStamp logStamp(mStamp);
    // Each in a unit of the run: it holds only while this run still holds the send lock.
    try {
        SendHandOver::BetweenSteps(core::OwnConn());
        SendHandOver::UnitOfWork u(mLock.hold());
        if (!u.held())
            return;
        for (const WrittenDoc* doc : sent)
            markSent(u, *doc, logRows.value(doc->fileName.toLower()), mStamp, logStamp);
        u.commit();
        return;
    } catch (const platform::Error&) {
    }
    for (const WrittenDoc* doc : sent)
        if (!unit(kLineJudge,
                  [&](SendHandOver::UnitOfWork& u) {
                      markSent(u, *doc, logRows.value(doc->fileName.toLower()), mStamp, logStamp);
                  })
            && (lost() || busy()))
            return;
}

void Runner::markSent(SendHandOver::UnitOfWork& unit, const WrittenDoc& doc, int logRows, const SendStamp& stamp,
                      const SendLogStamp& logStamp)
{
    platform::Connection& conn = unit.conn();
    SendHandOver::RemovePending(unit, doc.refNo);
    // Only a declaration still as it was handed over (in the Outbox) becomes sent.
    const int changed = conn.Execute(
        QStringLiteral("update short_hdr set status=?, senddate=?, sendtime=? where transno=? and status=?"),
        {shortdecl::ToLetter(shortdecl::Status::Waiting), stamp.date, stamp.time, doc.refNo,
         shortdecl::ToLetter(shortdecl::Status::Outbox)});
    if (changed == 0 || logRows == 0)
        return;
    // A document an earlier run handed over carries no header figures here: the declaration's own
    // are those of its document, as nothing changes it while it is handed over.
    QVariant decNo = doc.decNo, cmCode = doc.cmCode;
    if (!decNo.isValid() && !cmCode.isValid()) {
        const Recordset hdr =
            conn.Query(QStringLiteral("select DECNO,CMCODE from short_hdr where transno=?"), {doc.refNo});
        if (!hdr.IsEOF()) {
            decNo = hdr.Field(0);
            cmCode = hdr.Field(1);
        }
    }
    for (int i = 0; i < logRows; ++i)
        Module4::AddSendLogRow(doc.refNo, doc.fileName, logStamp.remark, logStamp.date, decNo, cmCode);
}

RunResult Runner::run()
{
    RunResult result;
    if (!check())
        return result;
    // One send run per database at a time: a second workstation is told and stops here.
    if (!lock())
        return result;
    result.ran = true;
    // Nothing waits for a person while the run holds the lock: what the run has to tell is shown
    // once the lock is released, also when the run ends early.
    struct Release {
        SendHandOver::Lock& lock;
        platform::DeferredMessages waiting;
        void now()
        {
            lock.release();
            waiting.Show();
        }
        ~Release() { now(); }
    } release{mLock, {}};
    if (!Step(kProc, kLineStamp, [&] { mStamp = ReadSendStamp(); }))
        return result;
    mLogPath = DayLogPath(mVan.logPath, mStamp.date.date());

    {
        const SendHandOver::HandOverToUser user(core::OwnConn());
        if (mSteps.setRunning)
            mSteps.setRunning(true);
        if (mSteps.setVanEdiUserId)
            mSteps.setVanEdiUserId(mVan.ediUserId);
    }
    struct End {
        const Steps& h;
        ~End()
        {
            const SendHandOver::HandOverToUser user(core::OwnConn());
            if (h.setVanEdiUserId)
                h.setVanEdiUserId(std::nullopt);
            if (h.setRunning)
                h.setRunning(false);
        }
    } end{mSteps};

    // A run that lost its lock to another workstation stops at once and says what became of its
    // documents: it changes nothing more.
    const auto stopLost = [&] {
        const QString text = lostText();
        release.now();
        platform::MsgBox(text, mb::OKOnly | mb::Exclamation);
        result.lost = true;
        return result;
    };
    removePartials();
    if (busy() || !settlePending() || !keepQueued())
        return lost() ? stopLost() : result;
    result.sentMeanwhile = mSentMeanwhile;
    screenProfiles();
    writeDocuments();
    if (lost())
        return stopLost();
    // A run that waited in vain for another writer stops here: what it stored stays under its marks,
    // which the next run judges (or puts in place and hands over) as those of a run that stopped.
    if (busy())
        return result;
    if (!mVan.sendRcv.trimmed().isEmpty()) {
        const bool launched = runProgram();
        if (lost())
            return stopLost();
        if (busy())
            return result;
        judge(launched);
        if (lost())
            return stopLost();
    } else {
        // No VAN program here: the site runs its own, which takes the documents from the out
        // folder. They wait there, and their declarations stay the user's (a change withdraws the
        // document first); the next run reads what became of each.
        for (const WrittenDoc& doc : std::as_const(mDocs)) {
            unit(kLinePending,
                 [&](SendHandOver::UnitOfWork& u) { SendHandOver::LeaveWaiting(u, doc.refNo, doc.fileName); });
            if (lost())
                return stopLost();
            if (busy())
                return result;
        }
    }
    if (!mFailures.isEmpty())
        platform::MsgBox(QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้") + kCrLf + mFailures, kStop);
    // What waits in the out folder now, and what the VAN program took whose log has not told yet:
    // this run's documents and earlier ones together.
    shortdecl::HandOver::WaitingDocuments left;
    Step(kProc, kLinePending,
         [&] { left = shortdecl::HandOver::Waiting(core::OwnConn(), nativePath(mVan.outPath.trimmed())); });
    if (busy())
        return result;
    if (mSteps.receiveResponses)
        Step(kProc, kLineResponses, [&] { mSteps.receiveResponses(mLock.hold()); });
    if (lost())
        return stopLost();
    if (busy())
        return result;
    release.now();
    QString done = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");
    if (!mNeverLeft.isEmpty())
        done += kCrLf
                + QStringLiteral(u"มีเอกสาร %1 ฉบับที่ไม่ได้ถูกส่ง เพราะวางไฟล์ลงในโฟลเดอร์ %2 ไม่ได้ (ตามที่แจ้งไว้) "
                                 u"รายการเหล่านี้ยังอยู่ใน Outbox : %3")
                      .arg(mNeverLeft.size())
                      .arg(QDir::toNativeSeparators(nativePath(mVan.outPath.trimmed())),
                           mNeverLeft.join(QStringLiteral(", ")));
    if (!left.waiting.isEmpty())
        done +=
            kCrLf + QStringLiteral(u"มีเอกสาร %1 ฉบับรอโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound").arg(left.waiting.size());
    if (!left.taken.isEmpty())
        done += kCrLf + TakenText(left.taken, left.unheard);
    platform::MsgBox(done);
    return result;
}

QString Runner::lostText() const
{
    // The workstation the run's unit found holding the lock when it found it gone; otherwise the one
    // the take-over recorded, which stays known once that workstation has finished.
    QString holder = mLock.hold().taker();
    if (holder.isEmpty()) {
        try {
            holder = SendHandOver::TakerOf(core::OwnConn(), mLock.runId());
        } catch (const platform::Error&) {
        }
    }
    QStringList handed;
    for (const WrittenDoc& doc : mDocs)
        if (!handed.contains(doc.refNo))
            handed << doc.refNo;
    return LostText(holder, handed);
}

}  // namespace

RunResult Run(const QStringList& outbox, const QString& archiveFolder, const Steps& steps)
{
    return Runner(outbox, archiveFolder, steps).run();
}

qint64 ProgramWaitNs() { return programWaitNs.load(); }

void SetStageHook(std::function<void(const QString&)> hook) { stageHook() = std::move(hook); }

}  // namespace SendRun
