// The VAN program of a send run and the judging of its documents: the day logs a run reads, the
// program started and waited for, each document judged sent, failed, taken or never left, and the
// sent ones marked (status W, or A still where customs accepted one of their documents; send date and
// time, send-log rows).
#include "paperless/SendRunner.h"

#include "core/MyFuncFiles.h"
#include "core/modAutoErrHandler.h"
#include "paperless/AnswerApply.h"
#include "paperless/DocumentFile.h"
#include "paperless/Module2.h"
#include "paperless/SendLogs.h"
#include "paperless/SendTexts.h"
#include "paperless/ShortDocument.h"
#include "decl/ShortStatus.h"
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

namespace SendRun {
namespace detail {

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
    // A clock set back while the run worked (by days, as a wrong clock set right by a time server)
    // has the VAN program log under a day before the hand-over: the days read run from the earlier.
    const QDate last = std::max(handedOver, today).addDays(1);
    QStringList lines;
    for (QDate day = std::min(handedOver, today).addDays(-1); day <= last; day = day.addDays(1))
        lines += dayLog(day.toString(QStringLiteral("yyyyMMdd")));
    return lines;
}

bool Runner::logFrom(const QDate& day) const
{
    const QDate today = platform::Clock::today();
    const QDate last = std::max(day, today).addDays(1);
    for (QDate d = std::min(day, today); d <= last; d = d.addDays(1)) {
        const QString path = DayLogPath(mVan.logPath, d);
        if (!path.isEmpty() && QFileInfo(nativePath(path)).isFile())
            return true;
    }
    return false;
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
    // A program that could not be started is told once, by the run's end, with what it kept from
    // going (each Ref. No.) and what the run did all the same.
    if (!launched)
        mProgramFailure = Module2::StartFailure(program);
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
    if (mDocs.isEmpty())
        return;
    // No day log to judge this run's documents by: they did not go, and the box names them.
    if (launched && checkLog && !named && !logFrom(mStamp.date.date())) {
        for (const WrittenDoc& doc : std::as_const(mDocs))
            note(mNoLogRefs, doc.refNo);
        platform::MsgBox(QStringLiteral(u"ไม่พบ Log file : ") + mLogPath + kCrLf
                             + QStringLiteral(u"จึงตรวจผลการส่งของเอกสารเหล่านี้ไม่ได้ : ")
                             + mNoLogRefs.join(QStringLiteral(", ")),
                         kStop);
    }
    // What the logs tell of failures is told before what the judging below adds; a document the
    // judging finds taken (a VAN program took it as the run took it back) is not told as failed:
    // that failure is of before it was taken.
    const QString earlier = std::exchange(mFailures, QString());
    QSet<QString> takenNow;
    const auto tellFailures = [&] {
        QString logged = failures;
        if (!failures.isEmpty() && !takenNow.isEmpty()) {
            QVector<WrittenDoc> docs = mDocs;
            for (WrittenDoc& doc : docs)
                doc.taken = doc.taken || takenNow.contains(doc.refNo);
            logged = JudgeLog(lines, docs);
        }
        const QString judging = std::exchange(mFailures, earlier);
        for (const QString& text : {logged, judging})
            if (!text.isEmpty())
                AddFailure(mFailures, text);
    };
    const struct AtEnd {
        const std::function<void()> tell;
        ~AtEnd() { tell(); }
    } atEnd{tellFailures};
    const QHash<QString, int> logRows = SendFileLineCounts(lines, mDocs);
    QVector<const WrittenDoc*> sent;
    // One look at the out folder for every document; one the VAN program takes after it is found
    // taken where its file is withdrawn (freeDocument).
    SendHandOver::FolderLook outFolder;
    for (const WrittenDoc& doc : mDocs) {
        const bool inOutFolder = outFolder.isFile(nativePath(doc.path));
        // Never put in place: neither taken nor sent, whatever a log says of its name.
        if (SendHandOver::Judge(doc.sent, doc.failed, inOutFolder, checkLog, true,
                                outFolder.neverLeft(nativePath(doc.path)))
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
        // One this run put in place for a program that did not start lay there only while no VAN
        // program ran: it never reached customs. One an earlier run left there may have been read.
        const shortdecl::HandOver::Kept kept = !launched && !mCarried.contains(doc.refNo)
                                                   ? shortdecl::HandOver::Kept::NeverLeft
                                                   : shortdecl::HandOver::Kept::MayHaveBeenRead;
        const Freed freed =
            freeDocument({doc.refNo, doc.fileName, {}, {}, {}, {}, doc.fileName}, doc.path, inOutFolder, kept);
        if (freed == Freed::Yes || freed == Freed::Told)
            note(!launched ? mNotStarted : doc.failed ? mLogFailed : mNotLogged, doc.refNo);
        if (freed == Freed::Taken)
            takenNow.insert(doc.refNo);
        switch (freed) {
        case Freed::Yes:
            // The archive copy goes under the run's proof of the lock, as its document did.
            if (!doc.archivePath.isEmpty())
                unit(kLineDelete, [&](SendHandOver::UnitOfWork& u) {
                    removeFile(doc.archivePath);
                    u.rollback();  // no row written: no durable commit of its proof of the lock
                });
            break;
        case Freed::Stuck: AddFailure(mFailures, WithdrawalStuckText(doc.refNo, nativePath(doc.path), busy())); break;
        case Freed::Taken:
        case Freed::Told:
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
        for (const WrittenDoc* doc : sent)
            note(mSentRefs, doc->refNo);
        return;
    } catch (const platform::Error&) {
    }
    for (const WrittenDoc* doc : sent) {
        const bool marked = unit(kLineJudge, [&](SendHandOver::UnitOfWork& u) {
            markSent(u, *doc, logRows.value(doc->fileName.toLower()), mStamp, logStamp);
        });
        if (marked)
            note(mSentRefs, doc->refNo);
        else if (lost() || busy() || refused())
            return;
    }
}

void Runner::markSent(SendHandOver::UnitOfWork& unit, const WrittenDoc& doc, int logRows, const SendStamp& stamp,
                      const SendLogStamp& logStamp)
{
    platform::Connection& conn = unit.conn();
    SendHandOver::RemovePending(unit, doc.refNo);
    // Only a declaration still as it was handed over (in the Outbox) becomes sent: waiting for the
    // answer, or, where it told customs' acceptance of one of its documents before, accepted still
    // where its answers show that acceptance (final, whatever the user sent since).
    const QString outbox = shortdecl::ToLetter(shortdecl::Status::Outbox);
    int changed = conn.Execute(
        QStringLiteral("update short_hdr set status=?, senddate=?, sendtime=? where transno=? and status=? and not "
                       "exists (select * from SENT_ANSWER a where a.TRANSNO=? and a.MSGTYPE=? and a.TOLD=1)"),
        {shortdecl::ToLetter(shortdecl::Status::Waiting), stamp.date, stamp.time, doc.refNo, outbox, doc.refNo,
         QStringLiteral("SDCA")});
    if (changed == 0)
        changed = conn.Execute(
            QStringLiteral("update short_hdr set status=?, senddate=?, sendtime=? where transno=? and status=?"),
            {AnswerApply::HandedOverLetter(conn, doc.refNo), stamp.date, stamp.time, doc.refNo, outbox});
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
        Module4::AddSendLogRow(conn, doc.refNo, doc.fileName, logStamp.remark, logStamp.date, decNo, cmCode);
}

}  // namespace detail
}  // namespace SendRun
