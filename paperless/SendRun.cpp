// The order of a send run and its entry points: the run's steps one after the other (checks, the
// send lock, settling what an earlier run left, the responses, writing, the VAN program, judging,
// the responses the program fetched), what it tells at its end or when it lost its lock, and the
// units of work its writes go through.
#include "paperless/SendRun.h"

#include "core/modAutoErrHandler.h"
#include "paperless/SendLogs.h"
#include "paperless/SendRunner.h"
#include "paperless/SendTexts.h"
#include "decl/HandOver.h"

#include <QDir>

namespace SendRun {
namespace detail {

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
    // Customs' answers are read before this run puts any document of its own in place (what an
    // earlier run left is settled above, under that run's marks): a declaration answered now is
    // not sent in this run.
    const bool program = !mVan.sendRcv.trimmed().isEmpty();
    readResponses(program ? Reading::BeforeProgram : Reading::Only);
    if (lost())
        return stopLost();
    if (busy())
        return result;
    screenProfiles();
    writeDocuments();
    if (lost())
        return stopLost();
    // A run that waited in vain for another writer stops here: what it stored stays under its marks,
    // which the next run judges (or puts in place and hands over) as those of a run that stopped.
    if (busy())
        return result;
    if (program) {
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
    // What the VAN program fetched.
    if (program) {
        readResponses(Reading::AfterProgram);
        if (lost())
            return stopLost();
        if (busy())
            return result;
    }
    // What waits in the out folder now, and what the VAN program took whose log has not told yet
    // (and customs has not answered): this run's documents and earlier ones together.
    shortdecl::HandOver::WaitingDocuments left;
    Step(kProc, kLinePending,
         [&] { left = shortdecl::HandOver::Waiting(core::OwnConn(), nativePath(mVan.outPath.trimmed())); });
    if (busy())
        return result;
    release.now();
    platform::MsgBox(endText(left));
    return result;
}

void Runner::readResponses(Reading reading)
{
    if (!mSteps.receiveResponses)
        return;
    ResponsesRead read;
    if (!Step(kProc, kLineResponses, [&] { read = mSteps.receiveResponses(mLock.hold(), reading); }))
        read.unrecorded << QStringLiteral(u"การอ่านผลตอบกลับหยุดก่อนจบ (ตามที่แจ้งไว้)");
    mUnrecorded += read.unrecorded;
    if (reading == Reading::AfterProgram)
        return;
    for (const QString& refNo : std::as_const(read.answered))
        mOutbox.removeAll(refNo);
}

QString Runner::endText(const shortdecl::HandOver::WaitingDocuments& left) const
{
    // What the run was to do and did not, each with why and what to do: the run says it is done
    // only without any.
    QStringList notDone;
    if (!mProgramFailure.isEmpty())
        notDone << QStringLiteral(u"ไม่ได้ส่งและรับข้อมูลกับกรมศุลฯ ในรอบนี้ : เรียกโปรแกรมส่งและรับข้อมูล Paperless ของ VAN "
                                  u"ไม่ได้ (%1) เอกสารที่เตรียมไว้ไม่ได้ถูกส่ง รายการยังอยู่ใน Outbox และไม่ได้รับผลตอบกลับใหม่")
                           .arg(mProgramFailure)
                       + kCrLf
                       + QStringLiteral(u"กรุณาตรวจสอบโปรแกรมส่งและรับข้อมูลที่ตั้งไว้ของ VAN (ชื่อไฟล์ โฟลเดอร์ "
                                        u"และสิทธิ์เรียกใช้) แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง");
    if (!mUnrecorded.isEmpty())
        notDone << QStringLiteral(u"รับข้อมูลไม่ครบ : บันทึกผลตอบกลับจากกรมศุลฯ ไม่ได้ ไฟล์ผลตอบกลับยังอยู่ใน Inbound "
                                  u"และสถานะของรายการยังไม่เปลี่ยน")
                       + kCrLf + mUnrecorded.join(kCrLf) + kCrLf
                       + QStringLiteral(u"เมื่อแก้ไขปัญหาที่แจ้งไว้แล้ว กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง "
                                        u"(ถ้ายังไม่ได้ กรุณาแจ้งผู้ดูแลระบบพร้อมข้อความนี้)");
    // A run that put none of its documents in place does not say that it sent: what the failures
    // above told is what kept them, and they are sent by the next run once it is mended.
    QString done;
    if (!notDone.isEmpty())
        done = notDone.join(kCrLf);
    else if (mPlaced == 0 && mUnsent > 0)
        done = QStringLiteral(u"ไม่ได้ส่งเอกสารในรอบนี้ : เอกสาร %1 ฉบับยังอยู่ใน Outbox เพราะปัญหาที่แจ้งไว้").arg(mUnsent) + kCrLf
               + QStringLiteral(u"เมื่อแก้ไขแล้ว กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง")
               + (mSteps.receiveResponses ? kCrLf + QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว") : QString());
    else
        done = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");
    if (mPlaced > 0 && mUnsent > 0)
        done +=
            kCrLf
            + QStringLiteral(u"ส่งเอกสาร %1 ฉบับ ส่วนอีก %2 ฉบับยังอยู่ใน Outbox เพราะปัญหาที่แจ้งไว้").arg(mPlaced).arg(mUnsent);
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
    return done;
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

bool Runner::lock()
{
    SendHandOver::Lock::State state = SendHandOver::Lock::State::Busy;
    return Step(kProc, kLineLock, [&] { state = mLock.take(core::OwnConn()); })
           && state == SendHandOver::Lock::State::Taken;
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

}  // namespace detail

RunResult Run(const QStringList& outbox, const QString& archiveFolder, const Steps& steps)
{
    return detail::Runner(outbox, archiveFolder, steps).run();
}

qint64 ProgramWaitNs() { return detail::programWaitNs.load(); }

void SetStageHook(std::function<void(const QString&)> hook) { detail::stageHook() = std::move(hook); }

}  // namespace SendRun
