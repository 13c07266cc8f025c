// The order of a send run and its entry points: the run's steps one after the other (checks, the
// send lock, settling what an earlier run left, the responses, writing, the VAN program, judging,
// the responses the program fetched), what it tells at its end or when it lost its lock, and the
// units of work its writes go through.
#include "paperless/SendRun.h"

#include "core/modAutoErrHandler.h"
#include "paperless/Module2.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendLogs.h"
#include "paperless/SendRunner.h"
#include "paperless/SendTexts.h"
#include "decl/HandOver.h"

#include <QDir>
#include <algorithm>

namespace SendRun {
namespace detail {

RunResult Runner::run()
{
    RunResult result;
    // The box that tells of a database another workstation kept too long says what this run leaves.
    const core::BusyLeaves leaves([this] { return busyLeft(); });
    // The box of a write refused on a database another workstation updated meanwhile says what the
    // run had done before, where it had done something.
    const core::RefusalStops stops([this] { return refusedDone(); });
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
    if (busy() || refused() || !settlePending() || !keepQueued())
        return lost() ? stopLost() : result;
    result.sentMeanwhile = mSentMeanwhile;
    // Customs' answers are read before this run puts any document of its own in place (what an
    // earlier run left is settled above, under that run's marks): a declaration answered now is
    // not sent in this run.
    const bool program = !mVan.sendRcv.trimmed().isEmpty();
    readResponses(program ? Reading::BeforeProgram : Reading::Only);
    if (lost())
        return stopLost();
    if (busy() || refused())
        return result;
    screenProfiles();
    screenEmptyFigures();
    if (busy() || refused())
        return result;
    // A VAN program that is seen not to start (no such file, a folder, no right to run it) takes
    // nothing: no document of this run is put in place for it, and the declarations stay in the
    // Outbox as they are. What an earlier run left there is judged as when a start fails.
    if (program)
        mProgramFailure = Module2::CannotStart(mVan.sendRcv.trimmed());
    writeDocuments();
    if (lost())
        return stopLost();
    // A run that waited in vain for another writer stops here: what it stored stays under its marks,
    // which the next run judges (or puts in place and hands over) as those of a run that stopped.
    if (busy() || refused())
        return result;
    if (program) {
        const bool launched = mProgramFailure.isEmpty() && runProgram();
        if (lost())
            return stopLost();
        if (busy() || refused())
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
            if (busy() || refused())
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
        if (busy() || refused())
            return result;
    }
    // What waits in the out folder now, and what the VAN program took whose log has not told yet
    // (and customs has not answered): this run's documents and earlier ones together.
    shortdecl::HandOver::WaitingDocuments left;
    Step(kProc, kLinePending,
         [&] { left = shortdecl::HandOver::Waiting(core::OwnConn(), nativePath(mVan.outPath.trimmed())); });
    if (busy() || refused())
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
    mPdfFailed += read.pdfFailed;
    for (const QString& refNo : std::as_const(read.answered))
        note(mAnswered, refNo);
    if (reading == Reading::AfterProgram)
        return;
    // A declaration answered now is not sent in this run. One still queued (corrected and queued
    // again while its earlier document awaited customs' answer) stays in the Outbox unsent: the end
    // tells it. An answer that changed nothing (delivered again, or held among the documents that
    // went) holds back nothing the user queued.
    QStringList answeredQueued;
    for (const QString& refNo : std::as_const(read.answered))
        if (!read.unmoved.contains(refNo) && mOutbox.removeAll(refNo) > 0)
            answeredQueued << refNo;
    if (answeredQueued.isEmpty())
        return;
    OutboxRows::StillQueuedRows still;
    if (Step(kProc, kLineQueued, [&] { still = OutboxRows::StillQueued(core::OwnConn(), answeredQueued); }))
        for (const QString& refNo : std::as_const(still.refNos))
            note(mHeldBack, refNo);
}

QString Runner::endText(const shortdecl::HandOver::WaitingDocuments& left) const
{
    // Built from what became of each declaration in this run: what it was to do and did not, each
    // with its Ref. Nos., why and what to do; then what it did. It says it is done only without any.
    const QString comma = QStringLiteral(", ");
    const QString again = QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง");
    QStringList notDone;
    if (!mProgramFailure.isEmpty()) {
        QString text = QStringLiteral(u"ไม่ได้ส่งและรับข้อมูลกับกรมศุลฯ ในรอบนี้ : เรียกโปรแกรมส่งและรับข้อมูล Paperless ของ VAN "
                                      u"ไม่ได้ (%1)")
                           .arg(mProgramFailure);
        if (!mNotStarted.isEmpty())
            text += kCrLf
                    + QStringLiteral(u"เอกสาร %1 ฉบับไม่ได้ถูกส่ง รายการยังอยู่ใน Outbox : %2")
                          .arg(mNotStarted.size())
                          .arg(mNotStarted.join(comma));
        text += kCrLf + QStringLiteral(u"ยังไม่ได้รับผลตอบกลับใหม่จากกรมศุลฯ");
        if (!mAnswered.isEmpty())
            text += QStringLiteral(u" (ผลตอบกลับที่อยู่ใน Inbound อยู่แล้วถูกบันทึกตามที่แสดงด้านล่าง)");
        text += kCrLf
                + QStringLiteral(u"กรุณาตรวจสอบโปรแกรมส่งและรับข้อมูลที่ตั้งไว้ของ VAN (ชื่อไฟล์ โฟลเดอร์ "
                                 u"และสิทธิ์เรียกใช้) แล้ว")
                + again;
        notDone << text;
    }
    // Documents that were not written or not put in place (their failures told above).
    const int unsent = int(mUnsentRefs.size());
    QStringList unsentOthers;  // those not told again below as never left
    for (const QString& refNo : mUnsentRefs)
        if (!mNeverLeft.contains(refNo))
            unsentOthers << refNo;
    if (unsent > 0) {
        QString text =
            mPlaced == 0
                ? QStringLiteral(u"ไม่ได้ส่งเอกสารในรอบนี้ : เอกสาร %1 ฉบับยังอยู่ใน Outbox เพราะปัญหาที่แจ้งไว้").arg(unsent)
                : QStringLiteral(u"ส่งเอกสาร %1 ฉบับ ส่วนอีก %2 ฉบับยังอยู่ใน Outbox เพราะปัญหาที่แจ้งไว้").arg(mPlaced).arg(unsent);
        if (!unsentOthers.isEmpty())
            text += QStringLiteral(" : ") + unsentOthers.join(comma);
        notDone << text + kCrLf + QStringLiteral(u"เมื่อแก้ไขแล้ว กรุณา") + again;
    }
    if (!mNeverLeft.isEmpty())
        notDone << QStringLiteral(u"มีเอกสาร %1 ฉบับที่ไม่ได้ถูกส่ง เพราะวางไฟล์ลงในโฟลเดอร์ %2 ไม่ได้ (ตามที่แจ้งไว้) "
                                  u"รายการเหล่านี้ยังอยู่ใน Outbox : %3")
                           .arg(mNeverLeft.size())
                           .arg(QDir::toNativeSeparators(nativePath(mVan.outPath.trimmed())), mNeverLeft.join(comma))
                       + kCrLf + QStringLiteral(u"กรุณาย้ายหรือลบไฟล์ที่ชื่อซ้ำออกจากโฟลเดอร์นั้น หรือแก้ไขสิทธิ์ของโฟลเดอร์ แล้ว")
                       + again;
    if (!mLogFailed.isEmpty())
        notDone << QStringLiteral(u"Log ของ VAN แจ้งว่าส่งเอกสาร %1 ฉบับไม่สำเร็จ (ตามที่แจ้งไว้) รายการยังอยู่ใน Outbox : %2")
                           .arg(mLogFailed.size())
                           .arg(mLogFailed.join(comma))
                       + kCrLf + QStringLiteral(u"กรุณาตรวจสอบสาเหตุกับ VAN แล้ว") + again;
    if (!mNoLogRefs.isEmpty()) {
        // Taken by the program or taken back from the out folder: the end says which (below and
        // here), and that no log told of any.
        QString text = QStringLiteral(u"ไม่พบ Log file ของ VAN จึงตรวจผลการส่งเอกสาร %1 ฉบับไม่ได้ : %2 (Log file : %3)")
                           .arg(mNoLogRefs.size())
                           .arg(mNoLogRefs.join(comma), QDir::toNativeSeparators(nativePath(mLogPath)));
        if (!mNotLogged.isEmpty())
            text += kCrLf + QStringLiteral(u"เอกสารที่ยังอยู่ใน Outbound ถูกนำออก รายการยังอยู่ใน Outbox : ")
                    + mNotLogged.join(comma);
        notDone << text + kCrLf
                       + QStringLiteral(u"กรุณาตรวจสอบโฟลเดอร์ Log ที่ตั้งไว้ของ VAN และการทำงานของโปรแกรมของ VAN แล้ว")
                       + again;
    } else if (!mNotLogged.isEmpty()) {
        notDone << QStringLiteral(
                       u"Log ของ VAN ไม่มีผลการส่งของเอกสาร %1 ฉบับ เอกสารถูกนำออกจาก Outbound รายการยังอยู่ใน Outbox : %2")
                           .arg(mNotLogged.size())
                           .arg(mNotLogged.join(comma))
                       + kCrLf + QStringLiteral(u"กรุณาตรวจสอบโฟลเดอร์ Log ที่ตั้งไว้ของ VAN และการทำงานของโปรแกรมของ VAN แล้ว")
                       + again;
    }
    if (!mHeldBack.isEmpty())
        notDone << QStringLiteral(u"ไม่ได้ส่งข้อมูลที่แก้ไขแล้วของ %1 ในรอบนี้ เพราะรอบนี้ได้รับผลตอบกลับของข้อมูลที่ส่งไปก่อนหน้า "
                                  u"(ตามที่แจ้งไว้) รายการยังอยู่ใน Outbox")
                           .arg(mHeldBack.join(comma))
                       + kCrLf + QStringLiteral(u"กรุณาตรวจสอบผลนั้น หากยังต้องส่งข้อมูลที่แก้ไขแล้ว กรุณา") + again;
    if (!mHeldByAnswer.isEmpty())
        notDone << HeldBackText(mHeldByAnswer);
    if (!mEmptyFigures.isEmpty())
        notDone << EmptyFiguresText(mEmptyFigures);
    if (!mUnchecked.isEmpty())
        notDone << QStringLiteral(u"ไม่ได้ส่ง %1 ในรอบนี้ เพราะอ่านรายการเพื่อตรวจตัวเลขไม่ได้ (ตามที่แจ้งไว้) "
                                  u"รายการยังอยู่ใน Outbox")
                           .arg(mUnchecked.join(comma))
                       + kCrLf + QStringLiteral(u"กรุณา") + again;
    if (!mUnrecorded.isEmpty())
        notDone << QStringLiteral(u"รับข้อมูลไม่ครบ : บันทึกผลตอบกลับจากกรมศุลฯ ไม่ได้ ไฟล์ผลตอบกลับยังอยู่ใน Inbound "
                                  u"และสถานะของรายการยังไม่เปลี่ยน")
                       + kCrLf + mUnrecorded.join(kCrLf) + kCrLf
                       + QStringLiteral(u"เมื่อแก้ไขปัญหาที่แจ้งไว้แล้ว กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง "
                                        u"(ถ้ายังไม่ได้ กรุณาแจ้งผู้ดูแลระบบพร้อมข้อความนี้)");
    if (!mPdfFailed.isEmpty())
        notDone << QStringLiteral(u"save PDF file ของใบขนขาออกที่ปรับแล้วไม่สำเร็จ %1 ไฟล์ :").arg(mPdfFailed.size()) + kCrLf
                       + mPdfFailed.join(kCrLf) + kCrLf
                       + QStringLiteral(u"จะ save อีกครั้งในการ ส่ง/รับ ข้อมูลครั้งถัดไป กรุณาแก้ไขตามสาเหตุที่แจ้งไว้ "
                                        u"(โฟลเดอร์ PDF ของลูกค้า หรือโปรแกรมสร้าง PDF ที่ตั้งไว้) แล้ว")
                       + again;

    QString text;
    if (notDone.isEmpty()) {
        text = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");
    } else {
        // What the run did all the same.
        QStringList done;
        if (!mSentRefs.isEmpty())
            done << QStringLiteral(u"ส่งข้อมูลแล้ว %1 รายการ : %2").arg(mSentRefs.size()).arg(mSentRefs.join(comma));
        if (!mAnswered.isEmpty())
            done << QStringLiteral(u"บันทึกผลตอบกลับจากกรมศุลฯ แล้ว : %1").arg(mAnswered.join(comma));
        else if (mSteps.receiveResponses && mUnrecorded.isEmpty() && mProgramFailure.isEmpty())
            done << QStringLiteral(u"รับข้อมูลเรียบร้อยแล้ว (ไม่มีผลตอบกลับใหม่ใน Inbound)");
        text = notDone.join(kCrLf);
        if (!done.isEmpty())
            text += kCrLf + done.join(kCrLf);
    }
    if (!left.waiting.isEmpty())
        text +=
            kCrLf + QStringLiteral(u"มีเอกสาร %1 ฉบับรอโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound").arg(left.waiting.size());
    if (!mTakenCopies.isEmpty())
        text += kCrLf + TakenCopiesText(mTakenCopies);
    if (!left.taken.isEmpty())
        text += kCrLf + TakenText(left.taken, left.unheard);
    return text;
}

QString Runner::busyLeft() const
{
    // Put in place: its document lies in the out folder, for the VAN program, until the next run
    // judges it (one taken back lies there no longer).
    // One being taken back, or whose file a withdrawal set aside, is told with where its file lies.
    QList<QPair<QString, QString>> withdrawn;
    if (!mWithdrawing.first.isEmpty())
        withdrawn.append({mWithdrawing.first, WithdrawnFileWhere(mWithdrawing.second)});
    const auto taken = [&](const QString& refNo) {
        return std::any_of(withdrawn.cbegin(), withdrawn.cend(), [&](const auto& w) { return w.first == refNo; });
    };
    QStringList handed;
    for (const WrittenDoc& doc : mDocs) {
        const QString file = nativePath(doc.path);
        if (taken(doc.refNo))
            continue;
        if (!QFile::exists(file) && QFile::exists(shortdecl::HandOver::SetAsidePath(file)))
            withdrawn.append({doc.refNo, WithdrawnFileWhere(file)});
        else
            note(handed, doc.refNo);
    }
    for (const WrittenDoc& doc : mInPlace)
        if (QFile::exists(nativePath(doc.path)))
            note(handed, doc.refNo);
    QStringList queued = mOutbox + mHeldBack + mUnchecked;
    for (const EmptyFigures& h : mEmptyFigures)
        queued << h.refNo;
    // A whole document of a queued declaration this run has not judged yet lies in the out folder
    // all the same (one an earlier run handed over, or its partial document this run put in place):
    // it is there for the VAN program, never told as not sent. The folder as it is now, by name.
    if (const QString folder = nativePath(mVan.outPath.trimmed()); !folder.isEmpty()) {
        const QStringList files = SendHandOver::DocumentFiles(folder, QLatin1String(".xml"));
        for (const QString& refNo : std::as_const(queued)) {
            const QString prefix = QStringLiteral("ebxml_SHORTDCL_%1_").arg(refNo.trimmed());
            if (!taken(refNo) && std::any_of(files.cbegin(), files.cend(), [&](const QString& file) {
                    return file.startsWith(prefix, Qt::CaseInsensitive);
                }))
                note(handed, refNo);
        }
    }
    return BusyLeftText(queued, handed, mSentRefs, withdrawn);
}

QString Runner::refusedDone() const
{
    const bool changed = !mInPlace.isEmpty() || !mSentRefs.isEmpty() || !mAnswered.isEmpty() || !mTakenCopies.isEmpty()
                         || !mNotStarted.isEmpty() || !mLogFailed.isEmpty() || !mNotLogged.isEmpty()
                         || !mNeverLeft.isEmpty() || !mWithdrawing.first.isEmpty();
    if (!changed)
        return QString();
    QStringList text{busyLeft()};
    if (!mAnswered.isEmpty())
        text << QStringLiteral(u"บันทึกผลตอบกลับจากกรมศุลฯ แล้ว : %1").arg(mAnswered.join(QStringLiteral(", ")));
    if (!mTakenCopies.isEmpty())
        text << TakenCopiesText(mTakenCopies);
    text.removeAll(QString());
    return text.join(kCrLf);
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

RunResult Run(const QStringList& outbox, const QString& archiveFolder, const Steps& steps,
              const QVector<HeldBack>& heldBack)
{
    return detail::Runner(outbox, archiveFolder, steps, heldBack).run();
}

qint64 ProgramWaitNs() { return detail::programWaitNs.load(); }

void SetStageHook(std::function<void(const QString&)> hook) { detail::stageHook() = std::move(hook); }

}  // namespace SendRun
