// What a send run settles of what earlier runs left before it writes anything: partial documents in
// the out folder, documents never put in place, the hand-overs still pending (sent, failed, taken
// or waiting by the day logs), and which of its list are still in the Outbox.
#include "paperless/SendRunner.h"

#include "core/modAutoErrHandler.h"
#include "paperless/DocumentBatch.h"
#include "paperless/DocumentFile.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendLogs.h"
#include "paperless/SendTexts.h"
#include "decl/HandOver.h"

#include <QDir>
#include <QFileInfo>

namespace SendRun {
namespace detail {

void Runner::removePartials()
{
    // What this run puts in place is judged only by what the VAN program logs after it: a name the
    // day logs since its mark's day already hold (another file went under it, such as the empty one
    // an earlier version of this program left while it put a document in place) never gets the
    // document, which then never left. The logs are read before the placing and are those the
    // settling below judges by (read once per run): no line after the placing is among them.
    QSet<QString> logged;
    QVector<SendHandOver::Pending> marks;
    if (!Step(kProc, kLinePartial, [&] { marks = SendHandOver::ReadPending(core::OwnConn()); }))
        return;
    QSet<QString> days;
    for (const SendHandOver::Pending& mark : std::as_const(marks))
        if (!days.contains(mark.logDay)) {
            days.insert(mark.logDay);
            logged += SendHandOver::LoggedNames(logsSince(QDate::fromString(mark.logDay, QStringLiteral("yyyyMMdd"))));
        }
    // Inside units of the run, as the placing puts documents in place: a batch's worth in each (no
    // longer than a batch lasts, and the heartbeat's turn between two), so that a slow share holds
    // neither the heartbeat nor another workstation longer than a batch. A run that lost its lock
    // removes no partial document of the run that took over.
    const QString folder = nativePath(mVan.outPath.trimmed());
    QVector<WrittenDoc> partials;
    for (const QString& name : SendHandOver::DocumentFiles(folder, QLatin1String(".xml.part")))
        partials.push_back(WrittenDoc{QString(), name, QString(), QString(), false});
    for (qsizetype next = 0; next < partials.size();) {
        const qsizetype from = next;
        if (!unit(kLinePartial, [&](SendHandOver::UnitOfWork& u) {
                // A partial document whose mark is stored was written whole by a run that stopped
                // before it put it in place; any other is of a run that stopped before its marks
                // were stored.
                QSet<QString> marked;
                for (const SendHandOver::Pending& mark : SendHandOver::ReadPending(u.conn()))
                    marked.insert(mark.fileName);
                EachInBatch(partials, next = from, [&](const WrittenDoc& partial) {
                    SendHandOver::SettlePartialDocument(folder, partial.fileName, marked, &mUnplacedWhy, logged);
                });
                u.rollback();  // it wrote no row: no durable commit of its proof of the lock
            }))
            break;
    }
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

bool Runner::withdrawalUnit(const SendHandOver::Pending& mark, const QString& path,
                            const std::function<void(SendHandOver::UnitOfWork&)>& work)
{
    if (lost())
        return false;
    // A busy database told meanwhile says where the document's file lies (busyLeft).
    struct Withdrawing {
        QPair<QString, QString>& now;
        ~Withdrawing() { now = {}; }
    } withdrawing{mWithdrawing = {mark.refNo, nativePath(path)}};
    try {
        SendHandOver::BetweenSteps(core::OwnConn());
        SendHandOver::UnitOfWork u(mLock.hold());
        if (!u.held())
            return false;
        work(u);
        if (u.open())
            u.commit();
        return true;
    } catch (const platform::Error& e) {
        // A database that stayed busy is told as every step tells it (the run stops at its next step).
        if (e.busy()) {
            modAutoErrHandler::ProjectErrorHandler(kProc, e, kLineDelete);
            return false;
        }
        AddFailure(mFailures,
                   WithdrawalFailedText(mark.refNo, QDir::toNativeSeparators(nativePath(path)), e.description()));
        return false;
    }
}

Runner::Freed Runner::freeDocument(const SendHandOver::Pending& mark, const QString& path, bool seen,
                                   shortdecl::HandOver::Kept kept)
{
    namespace ho = shortdecl::HandOver;
    // Taken back inside units of the run: the file is renamed aside and removed between the proof of
    // the lock and the commit, so that a take-over waits for it and a run that lost its lock removes
    // nothing the taking-over run judges. The mark says "being withdrawn" in a unit of its own before
    // the file moves: a stop or a failed statement after it leaves a withdrawal the next run (or a
    // window's change) finishes, never a file aside that a mark not saying so would have judged
    // taken. The file aside goes once the withdrawal is committed.
    const QString file = nativePath(path);
    Freed freed = Freed::Stuck;
    bool begun = false;
    if (stageHook())
        stageHook()(QStringLiteral("withdrawing"));
    if (!withdrawalUnit(mark, path, [&](SendHandOver::UnitOfWork& u) {
            const QString name = mark.outPath.trimmed().isEmpty() ? mark.fileName : mark.outPath;
            if (!QFileInfo::exists(file) && !QFileInfo::exists(ho::SetAsidePath(file))) {
                if (seen) {
                    // In place when the run looked, gone now: a VAN program (the site's own) took it
                    // meanwhile. Customs may have it: it stays handed over with its kept figures, and
                    // waits for its log. The judgement stays with its mark ("T"): a failure its logs
                    // told before is not of this taking, in this run or a later one.
                    SendHandOver::LeaveWaiting(u, mark.refNo, name);
                    SendHandOver::Unheard(u, mark.refNo, false);
                    freed = Freed::Taken;
                    return;
                }
                SendHandOver::Untake(u, mark);
                freed = Freed::Yes;
                return;
            }
            SendHandOver::LeaveWaiting(u, mark.refNo, name);
            begun = ho::BeginWithdrawal(u.conn(), mark.refNo);
        }))
        return lost() ? Freed::Lost : busy() ? Freed::Stuck : Freed::Told;
    if (!begun)
        return freed;
    ho::Withdrawal withdrawal;
    const bool done = withdrawalUnit(mark, path, [&](SendHandOver::UnitOfWork& u) {
        withdrawal = ho::Withdraw(u.conn(), mark.refNo, kept);
        // Gone before it was put aside: taken, judged as above.
        if (withdrawal.outcome == ho::Withdrawal::Outcome::Taken)
            SendHandOver::Unheard(u, mark.refNo, false);
    });
    if (stageHook())
        stageHook()(QStringLiteral("withdrawn"));
    if (!done)
        return lost() ? Freed::Lost : busy() ? Freed::Stuck : Freed::Told;
    switch (withdrawal.outcome) {
    case ho::Withdrawal::Outcome::Withdrawn:
        if (!withdrawal.setAside.isEmpty())
            unit(kLineDelete, [&](SendHandOver::UnitOfWork& u) {
                QFile::remove(withdrawal.setAside);
                u.rollback();  // no row written: no durable commit of its proof of the lock
            });
        return Freed::Yes;
    case ho::Withdrawal::Outcome::Nothing: return Freed::Yes;  // withdrawn meanwhile by a window's change
    case ho::Withdrawal::Outcome::Taken: return Freed::Taken;
    case ho::Withdrawal::Outcome::Failed:
    case ho::Withdrawal::Outcome::Refused: break;  // refused inside a unit: thrown, never returned
    }
    return Freed::Stuck;
}

bool Runner::restoreSetAside(const SendHandOver::Pending& mark, const QString& path)
{
    const QString aside = shortdecl::HandOver::SetAsidePath(path);
    if (QFileInfo::exists(path) || !QFileInfo::exists(aside))
        return true;
    QString why;
    bool restored = false;
    unit(kLinePending, [&](SendHandOver::UnitOfWork& u) {
        restored = DocumentFile::RenameNoReplace(aside, path, &why);
        u.rollback();  // no row written: no durable commit of its proof of the lock
    });
    if (!restored && !lost() && !busy())
        AddFailure(mFailures, QStringLiteral(u"ย้ายเอกสาร %1 ของ Ref No. %2 กลับเข้า Outbound ไม่ได้ (%3) เอกสารนี้ยังไม่ได้ถูกส่ง "
                                             u"รายการยังอยู่ใน Outbox")
                                      .arg(QDir::toNativeSeparators(aside), mark.refNo, why)
                                  + kCrLf + QStringLiteral(u"กรุณาตรวจสอบสิทธิ์ของโฟลเดอร์ Outbound แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง"));
    return restored;
}

bool Runner::removeTakenCopy(const SendHandOver::Pending& mark, const QString& path)
{
    if (!QFileInfo(path).isFile())
        return true;
    // Under the run's proof of the lock, as a document is put in place: a run that lost its lock
    // removes nothing. It writes no row: a stop before or after the removal leaves the mark as it
    // was, which the next run settles the same way.
    bool removed = false;
    QString why;
    unit(kLinePending, [&](SendHandOver::UnitOfWork& u) {
        if (stageHook())
            stageHook()(QStringLiteral("taken copy"));
        QFile file(path);
        removed = file.remove() || !QFileInfo(path).isFile();
        if (!removed)
            why = file.errorString();
        u.rollback();  // no row written: no durable commit of its proof of the lock
    });
    if (stageHook())
        stageHook()(QStringLiteral("taken copy removed"));
    if (removed) {
        note(mTakenCopies, mark.refNo);
        return true;
    }
    if (!lost() && !busy() && !refused())
        AddFailure(mFailures,
                   QStringLiteral(u"เอกสาร %1 ของ Ref No. %2 ที่โปรแกรมส่งข้อมูลของ VAN รับไปแล้ว กลับมาอยู่ใน Outbound อีก "
                                  u"และนำออกไม่ได้ (%3) โปรแกรมส่งข้อมูลของ VAN อาจส่งเอกสารนี้ซ้ำ")
                           .arg(QDir::toNativeSeparators(path), mark.refNo, why)
                       + kCrLf
                       + QStringLiteral(u"กรุณาตรวจสอบสิทธิ์ของโฟลเดอร์ Outbound และลบไฟล์นั้นออก แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง"));
    return false;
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
            // A window or a run stopped (or failed) while it withdrew the document: the withdrawal
            // is finished. The file it put aside goes with the others below.
            const QString path = shortdecl::HandOver::DocumentPath(mark.outPath, mark.fileName, outFolder);
            withdrawalUnit(mark, path,
                           [&](SendHandOver::UnitOfWork& u) { shortdecl::HandOver::Withdraw(u.conn(), mark.refNo); });
            if (lost() || busy() || refused())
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
        // Put aside by a withdrawal whose mark was taken back with its transaction: the document
        // never left and was never withdrawn. It goes back in place before it is judged (never
        // judged taken by its absence); one that cannot is left as it is, for the next run.
        if (!restoreSetAside(mark, nativePath(path))) {
            mCarried.insert(mark.refNo);
            if (lost() || busy() || refused())
                return false;
            continue;
        }
        // Judged taken by an earlier run: it stays taken until its send is logged, customs answers it
        // or the user releases it; a failure its logs tell is of before. Its file back in the out
        // folder (a share that was away when the run looked, a copy put back) is a copy of a document
        // customs may have: it is removed, not handed over again (customs would have it twice) nor
        // taken back as a document that never went; the kept document and the mark stay.
        const bool judgedTaken = mark.state == shortdecl::HandOver::TakenUnheardLetter()
                                 || mark.state == shortdecl::HandOver::LogsReadLetter();
        if (judgedTaken && !removeTakenCopy(mark, nativePath(path))) {
            mCarried.insert(mark.refNo);
            if (lost() || busy() || refused())
                return false;
            continue;
        }
        const bool inOutFolder = QFileInfo(nativePath(path)).isFile();
        QVector<WrittenDoc> one{WrittenDoc{mark.refNo, mark.fileName, path, QString(), false}};
        one.first().taken = judgedTaken;
        // The VAN program may take and log the document on any day after it was handed over:
        // every day log from that day to today is read.
        const QStringList lines = logsSince(QDate::fromString(mark.logDay, QStringLiteral("yyyyMMdd")));
        const QString failures = JudgeLog(lines, one);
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
                })) {
                mSettled.insert(mark.refNo);
                note(mSentRefs, mark.refNo);
            }
            break;
        case SendHandOver::Outcome::NotSent:
            // The VAN program logged that it could not send it (the site's own, which may leave it
            // in the out folder, or the configured one under a run that stopped): the document is
            // taken back, the declaration is free again (still in the Outbox), and the failure is
            // told as one of this run's. It goes again when the user sends it again, not in this run.
            switch (freeDocument(mark, path, inOutFolder)) {
            case Freed::Yes:
                AddFailure(mFailures, failures);
                mFreed.insert(mark.refNo);
                if (mOutbox.contains(mark.refNo))
                    note(mLogFailed, mark.refNo);
                break;
            case Freed::Stuck:
                AddFailure(mFailures, failures);
                AddFailure(mFailures, WithdrawalStuckText(mark.refNo, nativePath(path), busy()));
                mCarried.insert(mark.refNo);
                break;
            case Freed::Told:  // the database refused the withdrawal (told): the next run settles it
                AddFailure(mFailures, failures);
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
        if (lost() || busy() || refused())
            return false;
    }
    // A document is written only under a mark recorded before it: what no mark names in the out
    // folder is not this program's and stays. What a withdrawal left aside goes once no mark names
    // its document (the withdrawal was committed), in a unit of the run: a run that lost its lock
    // removes nothing.
    unit(kLinePending, [&](SendHandOver::UnitOfWork& u) {
        QSet<QString> withdrawing;
        for (const SendHandOver::Pending& mark : SendHandOver::ReadPending(u.conn()))
            withdrawing.insert(QFileInfo(shortdecl::HandOver::SetAsidePath(mark.fileName)).fileName());
        const QDir dir(nativePath(outFolder));
        for (const QString& name : SendHandOver::DocumentFiles(dir.path(), QLatin1String(".xml.withdrawn")))
            if (!withdrawing.contains(name))
                QFile::remove(dir.filePath(name));
        u.rollback();  // it wrote no row: no durable commit of its proof of the lock
    });
    return !refused();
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

}  // namespace detail
}  // namespace SendRun
