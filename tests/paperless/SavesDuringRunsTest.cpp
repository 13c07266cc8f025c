// Another workstation (a child process) saves a declaration again and again, reading before it
// writes, while this one runs whole Send/Receive runs whose responses are read and written back:
// neither side is ever refused, nor shown anything of a busy database; each waits for the other's
// write. What the runs promise holds: their sign of life (the heartbeat, beating often here) never
// goes silent for as long as a lock takes to go stale, also in runs that outlive it. The other
// workstation counts by itself the saves it made while a run held the send lock: nothing here
// waits for them.
//
// In the runs that outlive the staleness the time their heartbeat waits for its next beat is not
// waited out: the test moves the workstation's steady clock (the clock a lock's silence is judged
// by) on over it, as if it had passed, once the other workstation has saved since the clock last
// moved; the stand-in VAN program counts the moves in its delay. So such a run outlives the
// staleness on that clock in a fraction of a second, the saves going on between its beats, and what
// a beat or a save takes still counts.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "platform/Clock.h"
#include "platform/Heartbeat.h"
#include "platform/ProgramFolder.h"
#include "paperless/SendReceive.h"
#include "paperless/SendRun.h"
#include "paperless/UnitOfWork.h"
#include "paperless/ResponseReader.h"
#include "schema/DemoData.h"
#include "support/KillRun.h"
#include "support/SendKillChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

constexpr int kDeclarations = 4;
constexpr int kRounds = 50;
// A beat every second and a half: on a machine loaded four times its cores a run's beats still come
// well within it (its longest silence here was 2.1 s with a beat every 0.75 s under a lighter load).
constexpr int kStaleSeconds = 6;
const QString kSaved = QStringLiteral("ABCD000000099");

using paperless_test::refOf;

// The saves the other workstation made so far.
int SavesOf(platform::Connection& conn)
{
    return conn.Query(QStringLiteral("select WEIGHT from short_det where TRANSNO=? and DECLINE=1"), {kSaved})
        .Field(0)
        .toInt();
}

// While it lives, a heartbeat does not wait out its wait for its next beat: the heartbeat's thread
// moves the steady clock on over it (what is left of it) once the other workstation has saved since
// the clock last moved, which it waits for at most that wait. The saves are watched on a connection
// of their own; the milliseconds moved so far are written to `clockFile` for the stand-in VAN program.
class MovedClock {
public:
    MovedClock(const QString& connectionString, const QString& clockFile) : mClockFile(clockFile)
    {
        writeMoved();
        mWatch = std::thread([this, connectionString] { watch(connectionString); });
        platform::Heartbeat::SetWaitHook([this](std::chrono::milliseconds wait) { passOver(wait); });
    }
    ~MovedClock()
    {
        platform::Heartbeat::SetWaitHook({});
        mStop = true;
        mWatch.join();
    }
    qint64 moved() const { return mMoved; }

private:
    // On the heartbeat's thread, before it waits `wait` from now.
    void passOver(std::chrono::milliseconds wait)
    {
        QElapsedTimer waited;
        waited.start();
        while (mSaves.load() == mSavesAtMove && waited.elapsed() < wait.count())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mSavesAtMove = mSaves.load();
        const qint64 left = wait.count() - waited.elapsed();
        if (left <= 0)
            return;
        platform::Clock::advanceSteady(left);
        mMoved += left;
        writeMoved();
    }
    void watch(const QString& connectionString)
    {
        platform::Connection conn;
        while (!mStop) {
            try {
                if (!conn.IsOpen())
                    conn.Open(connectionString);
                mSaves = SavesOf(conn);
            } catch (const platform::Error&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void writeMoved()
    {
        QFile file(mClockFile + QStringLiteral(".new"));
        if (file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(mMoved.load())) > 0) {
            file.close();
            // Whole or not at all for the program that reads it.
            std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(mClockFile).constData());
        }
    }
    QString mClockFile;
    std::atomic<bool> mStop{false};
    std::atomic<int> mSaves{0};
    std::atomic<int> mSavesAtMove{-1};  // the saves when the clock last moved
    std::atomic<qint64> mMoved{0};
    std::thread mWatch;
};

}  // namespace

KILL_CHILD(SavesWithoutEnd)
{
    testing_support::OpenTestDatabases(folder);
    platform::Connection& own = *core::state().mConnOwn;
    QFile failures(folder + QStringLiteral("/saver-failures.txt"));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        try {
            // As a save does: the row read, then written, in one transaction.
            platform::Transaction t(own);
            const double weight =
                own.Query(QStringLiteral("select WEIGHT from short_det where TRANSNO=? and DECLINE=1"), {kSaved})
                    .Field(0)
                    .toDouble();
            own.Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=1"),
                        {weight + 1, kSaved});
            own.Execute(QStringLiteral("update short_hdr set VOY=? where TRANSNO=?"), {QString::number(n), kSaved});
            // Counted by this workstation itself: a save made while a run holds the send lock (its row, not
            // the record of a take-over).
            own.Execute(QStringLiteral("update short_det set QTY=coalesce(QTY,0)+1 where TRANSNO=? and DECLINE=1 and "
                                       "exists (select * from SEND_LOCK where LOCKNAME='SEND')"),
                        {kSaved});
            t.Commit();
        } catch (const platform::Error& e) {
            if (failures.open(QIODevice::Append)) {
                failures.write(e.description().toUtf8() + '\n');
                failures.close();
            }
        }
        QThread::usleep(500);
    }
}

namespace {

class SavesDuringRunsTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=SDCA\r\n"));
        core::state().mCheckLog = QStringLiteral("N");
        // A beat every three quarters of a second: the heartbeat writes while the runs and the saves do.
        mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                            QString::number(kStaleSeconds),
                                            platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        for (int i = 1; i <= kDeclarations; ++i) {
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
        addDeclaration(kSaved, {{QStringLiteral("STATUS"), QStringLiteral("N")}});
        addLine(kSaved, 1, {{QStringLiteral("WEIGHT"), 0}, {QStringLiteral("QTY"), 0}});
    }
    void TearDown() override
    {
        if (saver.state() != QProcess::NotRunning) {
            saver.kill();
            saver.waitForFinished();
        }
        PaperlessEnv::TearDown();
    }
    QProcess saver;
};

TEST_F(SavesDuringRunsTest, NoRunAndNoSaveIsRefusedAsLocked)
{
    ASSERT_TRUE(testing_support::StartKillChild(saver, "SavesWithoutEnd", folder()))
        << "the saving workstation did not start: " << saver.readAllStandardError().toStdString();

    QStringList refs;
    for (int i = 1; i <= kDeclarations; ++i)
        refs << refOf(i);
    SendRun::Steps steps;
    ResponseReader reader;
    ResponseReport report;
    steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
        reader.RecvCusres_Short(1, QString(), report, hold);
        return SendRun::ResponsesRead{};
    };
    const auto saved = [&](const char* column) {
        return own()
            .Query(QStringLiteral("select %1 from short_det where TRANSNO=?").arg(QLatin1String(column)), {kSaved})
            .Field(0)
            .toInt();
    };
    // The other workstation has begun to save.
    for (int i = 0; i < 30000 && saved("WEIGHT") == 0; ++i)
        QThread::msleep(1);
    const int beatFailures = platform::Heartbeat::AllFailures();
    platform::Heartbeat::ResetAllLongestSilence();
    int accepted = 0;
    qint64 moved = 0;  // the milliseconds the clock was moved on
    for (int round = 0; round < kRounds; ++round) {
        own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO<>?"), {kSaved});
        // Every fifth run outlives the staleness: the VAN program takes longer than it, on the
        // steady clock moved on over the heartbeat's waits.
        const bool outlives = round % 5 == 0;
        std::optional<MovedClock> clock;
        if (outlives)
            clock.emplace(own().ConnectionString(), path(QStringLiteral("van-clock.txt")));
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT),
                      outlives ? QStringLiteral("RESPONSE=SDCA\r\nDELAY_MS=%1\r\nCLOCK_FILE=%2\r\n")
                                     .arg(kStaleSeconds * 1000 + 500)
                                     .arg(path(QStringLiteral("van-clock.txt")))
                               : QStringLiteral("RESPONSE=SDCA\r\n"));
        prompter->clear();
        const qint64 start = platform::Clock::steadyMs();
        SendRun::Run(refs, QString(), steps);
        if (outlives) {
            EXPECT_GT(platform::Clock::steadyMs() - start, kStaleSeconds * 1000) << "round " << round;
            moved += clock->moved();
        }
        // Only what a run that went well tells.
        EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")}) << "round " << round;
        accepted += own().Query(QStringLiteral("select count(*) from short_hdr where STATUS='A'")).Field(0).toInt();
    }
    const int saves = saved("WEIGHT");
    const int savesDuringRuns = saved("QTY");
    saver.kill();
    saver.waitForFinished();
    QFile failures(path(QStringLiteral("saver-failures.txt")));
    if (failures.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "the saving workstation was refused: " << failures.readAll().toStdString();
    const auto silence = platform::Heartbeat::AllLongestSilence();
    std::printf("%d runs, %d acceptances recorded, %d saves, %d of them while a run held the lock; longest silence "
                "of a run %lld ms, %d beats failed and were tried again; the clock moved on %lld ms\n",
                kRounds, accepted, saves, savesDuringRuns, static_cast<long long>(silence.count()),
                platform::Heartbeat::AllFailures() - beatFailures, static_cast<long long>(moved));
    EXPECT_EQ(accepted, kRounds * kDeclarations) << "every document sent was answered and recorded";
    EXPECT_GT(savesDuringRuns, 0) << "the other workstation never saved while a run held the lock";
    EXPECT_LT(silence, std::chrono::seconds(kStaleSeconds))
        << "a run gave no sign of life for as long as a lock goes stale";
}

}  // namespace
