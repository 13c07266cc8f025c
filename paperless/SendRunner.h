#pragma once
// The inside of a send run, shared by its files and used nowhere else: the class Runner that carries
// one run once its checks have passed, and what its parts share (the procedure and line numbers
// their failures are reported under, the tests' stage hook, the program's wait, paths).
//
// Each part of Runner is in the file of its subject: the order of the run, its lock and units
// (SendRun.cpp), its checks of the VAN row (SendChecks.cpp), settling what an earlier run left
// (SendSettle.cpp), writing and placing the documents (SendWrite.cpp), the VAN program and the
// judging against the day logs (SendJudge.cpp).
#include "paperless/SendChecks.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRun.h"
#include "paperless/WrittenDoc.h"
#include "core/BusyDatabase.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "decl/Module4.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

namespace SendRun::detail {

namespace mb = platform::mb;
using platform::Recordset;

inline const QString kProc = QStringLiteral("(Form) frmSend::Sub SSCommand2_Click");
inline const QString kCrLf = QStringLiteral("\r\n");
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
constexpr int kLineFigures = 10080;

inline std::atomic<qint64> programWaitNs{0};

inline std::function<void(const QString&)>& stageHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

inline QString nativePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

inline void removeFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(nativePath(path));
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
    Runner(const QStringList& outbox, const QString& archiveFolder, const Steps& steps,
           const QVector<HeldBack>& heldBack = {})
        : mOutbox(outbox), mArchiveFolder(archiveFolder), mSteps(steps), mHeldByAnswer(heldBack)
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
    // A document a withdrawal put aside while its mark does not say so (its transaction was taken
    // back) goes back in place (`path`, this workstation's): true when it lies in place now (or was
    // not aside); false when it could not be put back (told) or the lock was lost.
    bool restoreSetAside(const SendHandOver::Pending& mark, const QString& path);
    // The file of a document judged taken (its mark "T" or "U") found in the out folder again is a copy
    // of a document customs may have: removed (the mark and the kept document stay). True when no
    // such file lies there now; false when it could not be removed (told) or the lock was lost.
    bool removeTakenCopy(const SendHandOver::Pending& mark, const QString& path);
    // Settles the hand-overs an earlier run left pending; false when the marks cannot be read.
    bool settlePending();
    // Keeps of the list what is still in the Outbox, read under the send lock; false when it cannot be read.
    bool keepQueued();
    void screenProfiles();
    // Keeps in the Outbox, unsent, the declarations this run would write with a line whose figure a
    // workbook import could not read is still empty (mEmptyFigures); all of them when the lines
    // cannot be read.
    void screenEmptyFigures();
    void writeDocuments();
    // Puts the documents written under stored marks in place (a batch's worth in each unit).
    void placeDocuments(const QVector<WrittenDoc>& written);
    // Takes back, in a unit of the run, documents stored whose partial documents did not reach the
    // disk: their partial documents (this run's own) are removed and their marks dropped.
    void dropUnflushed(const QVector<WrittenDoc>& written, const QString& why);
    // What goes with a document put in place, inside the unit that put it there: its control
    // document (3PL); false when the document does not go (it was taken back).
    bool completePlaced(SendHandOver::UnitOfWork& u, const WrittenDoc& doc);
    // The archive copy of a document put in place, made after the unit that put it there. What the
    // user is to be told is added to `told`.
    void archiveCopy(WrittenDoc& doc, QStringList& told);
    // Reads customs' answers (SendRun::Reading); the declarations answered before this run puts its
    // documents in place leave its list.
    void readResponses(Reading reading);
    // The run's last message: what it did, or what it was to do and did not (why, and what to do).
    QString endText(const shortdecl::HandOver::WaitingDocuments& left) const;
    // Starts the VAN program and waits for it; false when it could not be started (why:
    // mProgramFailure).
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
        Told,   // the database refused a statement (told): it did not go, and the next run finishes it
    };
    // Frees the declaration of a document that did not go. One still in the out folder is taken back
    // as a window withdraws a waiting document (left waiting and marked being withdrawn in a unit of
    // its own, then put aside out of the VAN program's reach and its mark removed and the document
    // marked as `kept` says in one unit, then the file): a run that stops or fails half-way leaves a
    // withdrawal the next run finishes, never a mark without its document. `seen`: the run saw the
    // file in place; gone (and not put aside) when the withdrawal begins, a VAN program took it
    // meanwhile: Taken, left waiting with its kept document, as a withdrawal finds a file taken.
    Freed freeDocument(const SendHandOver::Pending& mark, const QString& path, bool seen,
                       shortdecl::HandOver::Kept kept = shortdecl::HandOver::Kept::MayHaveBeenRead);
    // A unit of a withdrawal: as unit(), but a statement the database refuses is told among the
    // run's failures, in Thai with the document (WithdrawalFailedText), not as a program error.
    bool withdrawalUnit(const SendHandOver::Pending& mark, const QString& path,
                        const std::function<void(SendHandOver::UnitOfWork&)>& work);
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
    // True once a write of this run was refused because another workstation updated the database
    // to a newer structure meanwhile (told where it was refused): the run writes nothing more and
    // stops at its next step without telling that it went well.
    bool refused() const { return core::NewerStructure(); }
    // What the box that tells of a busy database says the run leaves (SendRun::BusyLeftText).
    QString busyLeft() const;
    // What the box that tells a refused write says the run had done before ("" when nothing yet that
    // the user sees: no document in the out folder or taken, no status, answer or copy changed).
    QString refusedDone() const;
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
    QVector<WrittenDoc> mInPlace;  // documents this run put in place, also in a unit that did not end
    int mPlaced = 0;               // documents this run wrote and put in place
    int mUnsent = 0;               // documents this run tried to write that did not go (told as failures)
    // The document a unit of a withdrawal is taking back (withdrawalUnit): its Ref. No. and file.
    QPair<QString, QString> mWithdrawing;
    bool mArchiveWarned = false;
    SendHandOver::Lock mLock;
    QSet<QString> mCarried;                // declarations whose pending document goes again (not a new one)
    QSet<QString> mSettled;                // declarations found sent by an earlier run's hand-over
    QSet<QString> mFreed;                  // declarations whose waiting document the site's VAN program failed to send
    QHash<QString, QString> mCarriedDays;  // the day logs of the carried documents, by Ref. No.
    QHash<QString, QStringList> mDayLogs;
    QHash<QString, QString> mUnplacedWhy;  // why a marked partial document could not be put in place, by file name
    QStringList mNeverLeft;                // declarations whose document never left (neverLeft)
    QString mProgramFailure;               // why the VAN program could not be started ("" when it was, or none runs)
    QStringList mUnrecorded;               // what the readings of the responses could not do, each with why
    QStringList mPdfFailed;                // the PDF files the readings could not write, each with why
    // What became of each declaration, gathered as the run goes: what its end tells.
    QStringList mUnsentRefs;  // documents this run tried to write or put in place that did not go
    QStringList mNotStarted;  // documents the VAN program did not take because it could not be started
    QStringList mLogFailed;   // documents a day log told the VAN program could not send
    QStringList mNotLogged;   // documents no day log told of while log checking is on
    QStringList mHeldBack;    // queued declarations not sent because customs' answer to an earlier document came first
    // Queued declarations the list left out because they hold an answer whose document cannot be told.
    QVector<HeldBack> mHeldByAnswer;
    QVector<EmptyFigures> mEmptyFigures;  // queued declarations not sent because a figure not read is empty
    QStringList mUnchecked;               // queued declarations not sent because their lines could not be read
    QStringList mAnswered;                // declarations whose answers the readings recorded
    QStringList mSentRefs;                // declarations marked sent (W) by this run
    QStringList mTakenCopies;             // judged taken: its file, in the out folder again, removed as a copy
    QStringList mNoLogRefs;               // documents with no day log to judge them by, while log checking is on
    // Adds a Ref. No. to one of the lists above, once.
    static void note(QStringList& list, const QString& refNo)
    {
        if (!list.contains(refNo))
            list << refNo;
    }
    // A document this run tried to hand over that did not go.
    void unsent(const QString& refNo)
    {
        ++mUnsent;
        note(mUnsentRefs, refNo);
    }
};

}  // namespace SendRun::detail
