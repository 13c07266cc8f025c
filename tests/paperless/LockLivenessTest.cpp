// A send run's lock and its holds die with their holder. A run (a child process) hands its
// document over and waits for the stand-in VAN client: while it lives its lock stays live, also
// long after the stale time, because it refreshes it while it waits. Killed, as if on another
// computer (the lock names a workstation this one cannot look into) or with its process id taken
// by another process of this workstation, its lock and hold count as stopped within the stale time
// ([PAPERLESS] HOLDERSTALESECONDS, shortened here, and a beat) or at once (the process that has its
// id now started at another time), the user is told what happened and what to do,
// and the next Send/Receive takes the lock over and settles the hand-over.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decl/HandOver.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRun.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "schema/DemoData.h"
#include "support/KillRun.h"
#include "support/SendKillChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString kRef = QStringLiteral("ABCD000000001");
// Long enough that a live run's beat (a quarter of it) and this test's looks keep within it on a
// machine loaded four times its cores.
constexpr int kStaleSeconds = 4;
// The stand-in VAN client's work, longer than the checks below (the watch of three stale times, the
// death and its look).
constexpr int kVanDelayMs = 3 * kStaleSeconds * 1000 + 9000;
// The time this test's looks at a lock may take on a loaded machine, beyond what they judge.
constexpr int kLooksMs = 2000;

QString iniPath() { return platform::ProgramFolder() + QStringLiteral("/mirkav.ini"); }

}  // namespace

KILL_CHILD(SendRunWaitsForTheVan)
{
    testing_support::OpenForSendRun(folder, QStringLiteral("Y"));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    SendRun::Steps hooks;
    hooks.receiveResponses = [](SendHandOver::RunHold&, SendRun::Reading) { return SendRun::ResponsesRead{}; };
    SendRun::Run({kRef}, QString(), hooks);
    for (;;)
        QThread::sleep(1);
}

namespace {

class LockLivenessTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        // Liveness is a matter of the time that really passes.
        platform::Clock::reset();
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT),
                      QStringLiteral("RESPONSE=none\r\nDELAY_MS=%1\r\n").arg(kVanDelayMs));
        addDeclaration(kRef, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                              {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
        addLine(kRef, 1, {{QStringLiteral("WEIGHT"), 1}});
        mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                            QString::number(kStaleSeconds), iniPath());
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    }
    void TearDown() override
    {
        // A VAN client that waits on the test's clock ends at once.
        writeFile(QStringLiteral("van-clock.txt"), QByteArray::number(kVanDelayMs));
        testing_support::EndChild(child, path(QStringLiteral("van/client")));
        PaperlessEnv::TearDown();
    }
    bool handedOver()
    {
        return !own().Query(QStringLiteral("select * from SEND_PENDING where TRANSNO=?"), {kRef}).IsEOF()
               && !own().Query(QStringLiteral("select * from SEND_LOCK")).IsEOF();
    }
    // Starts the child run and waits until it has handed the document over and waits on the VAN.
    void startRun()
    {
        ASSERT_TRUE(testing_support::StartKillChild(child, "SendRunWaitsForTheVan", folder()))
            << child.readAllStandardError().toStdString();
        QElapsedTimer waited;
        waited.start();
        while (!(handedOver() && QDir(path(QStringLiteral("van/out"))).entryList({"*.xml"}, QDir::Files).isEmpty())) {
            ASSERT_LT(waited.elapsed(), 60000) << "the run never handed its document to the VAN client";
            ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
            QThread::msleep(50);
        }
    }
    std::optional<shortdecl::HandOver::Sender> sender() { return shortdecl::HandOver::HeldBy(own(), kRef); }

    QProcess child;
};

TEST_F(LockLivenessTest, ALockDiesWithItsHolderWithinTheStaleTime)
{
    enum class Death { OnAnotherComputer, ItsProcessIdReused };
    for (const Death death : {Death::OnAnotherComputer, Death::ItsProcessIdReused}) {
        SCOPED_TRACE(death == Death::OnAnotherComputer ? "on another computer" : "its process id reused");
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        own().Execute(QStringLiteral("delete from SEND_PENDING"));
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        // The VAN client's work ends when the test says (its clock file moved on to the end), or at
        // its delay's end.
        QFile::remove(path(QStringLiteral("van-clock.txt")));
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT),
                      QStringLiteral("RESPONSE=none\r\nDELAY_MS=%1\r\nCLOCK_FILE=%2\r\n")
                          .arg(kVanDelayMs)
                          .arg(path(QStringLiteral("van-clock.txt"))));
        startRun();
        if (HasFatalFailure())
            return;
        if (death == Death::OnAnotherComputer)
            own().Execute(QStringLiteral("update SEND_LOCK set WORKSTATION='OTHER-PC'"));

        // Alive and waiting for the VAN program, watched long past the stale time: its heartbeat's
        // sign of life changes, and it stays live.
        QElapsedTimer watched;
        watched.start();
        qint64 longestUnchanged = 0;  // the longest this workstation saw its sign of life unchanged
        while (watched.elapsed() < 3 * kStaleSeconds * 1000) {
            const std::optional<shortdecl::HandOver::Sender> live = sender();
            ASSERT_TRUE(live);
            longestUnchanged = std::max(longestUnchanged, live->lastSign.msecsTo(platform::Clock::now()));
            ASSERT_FALSE(live->stopped) << "a live run's lock went stale while it waited for the VAN program";
            QThread::msleep(50);
        }
        std::printf("a live run's sign of life stayed unchanged up to %lld ms (stale after %d s)\n",
                    static_cast<long long>(longestUnchanged), kStaleSeconds);
        std::fflush(stdout);
        prompter->clear();
        EXPECT_EQ(SendRun::Run({kRef}, QString(), {}).ran, false);
        ASSERT_FALSE(prompter->prompts.isEmpty());
        EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง"))) << "busy";

        child.kill();
        child.waitForFinished();
#ifdef Q_OS_UNIX
        if (death == Death::ItsProcessIdReused)
            own().Execute(QStringLiteral("update SEND_LOCK set PID=?"), {qint64(::getppid())});
#endif
        // Its last sign of life was at most a beat (a quarter of the stale time) before its death:
        // stale within the stale time and that beat. A process id used again by another process
        // is not the holder (its start time differs): gone at the first look. Looks are waited
        // for, not timed: only a look begun after the bound that still finds the run live fails,
        // however long a loaded machine keeps this process from its next look.
        QElapsedTimer sinceDeath;
        sinceDeath.start();
        const qint64 bound = death == Death::OnAnotherComputer ? kStaleSeconds * 1000 * 5 / 4 + kLooksMs : 0;
        qint64 lastSeenLive = -1;  // when the last look that found the run live began
        for (;;) {
            const qint64 lookedAt = sinceDeath.elapsed();
            const std::optional<shortdecl::HandOver::Sender> held = sender();
            ASSERT_TRUE(held);
            if (held->stopped)
                break;
            lastSeenLive = lookedAt;
            ASSERT_LT(lookedAt, 60000) << "the dead run's hold never went stale";
            QThread::msleep(20);
        }
        EXPECT_LT(lastSeenLive, bound) << "the dead run's hold outlived the stale time: live " << lastSeenLive
                                       << " ms after its death";
        ASSERT_TRUE(sender());
        EXPECT_TRUE(sender()->stopped);
        const QString text = shortdecl::HandOver::HeldText(kRef, *sender());
        EXPECT_TRUE(text.contains(death == Death::OnAnotherComputer ? QStringLiteral(u"เครื่อง OTHER-PC")
                                                                    : shortdecl::HandOver::Workstation()))
            << text.toStdString();
        EXPECT_TRUE(text.contains(death == Death::OnAnotherComputer ? QStringLiteral(u"ไม่ได้แจ้งว่ายังส่งอยู่ตั้งแต่")
                                                                    : QStringLiteral(u"ไม่ได้ทำงานแล้ว")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล"))) << text.toStdString();

        // The next Send/Receive takes the lock over (asked) and settles the hand-over once the
        // VAN client the dead run started has finished: its work ends now.
        writeFile(QStringLiteral("van-clock.txt"), QByteArray::number(kVanDelayMs));
        {
            const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
        }
        // The taking-over run's VAN program does not wait.
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=none\r\n"));
        prompter->clear();
        prompter->answer(platform::mb::Yes);
        EXPECT_TRUE(SendRun::Run({}, QString(), {}).ran);
        ASSERT_FALSE(prompter->prompts.isEmpty());
        EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง")))
            << prompter->prompts[0].text.toStdString();
        EXPECT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
        EXPECT_FALSE(sender());
        EXPECT_TRUE(own().Query(QStringLiteral("select * from SEND_LOCK where LOCKNAME='SEND'")).IsEOF());
    }
}

// No workstation's clock decides whether another's lock lives: the holder's sign of life is only
// seen to change or not, and the time it stays as it is is measured on this workstation's steady
// clock (moved on here without waiting). A holder whose clock is 2 minutes behind is never offered
// for take-over while it beats; a dead holder whose clock is 15 minutes ahead is offered once it
// has been seen silent for its stale time (within a look after it), not 15 minutes later. A lock
// seen for the first time is alive: the user is told how many seconds to wait before a holder that
// stopped can be taken over, and after those seconds it is.
TEST_F(LockLivenessTest, NoClockOfAnotherWorkstationDecidesWhetherItsLockLives)
{
    constexpr int kHolderStale = 60;  // the holder's own, kept in its lock
    constexpr int kBeat = kHolderStale / 4;
    constexpr int kLook = 5;  // how often this workstation looks, in seconds
    platform::Clock::set(platform::Clock::now());
    const struct {
        const char* what;
        int holderClock;  // seconds its clock is ahead (behind when negative)
    } cases[] = {{"its clock 2 minutes behind", -120}, {"its clock 15 minutes ahead", 900}, {"its clock right", 0}};
    SendHandOver::AddPending(
        own(), {kRef, QStringLiteral("ebxml_x.xml"), QDateTime(), QString(), QString(), QString(), QString()});
    // One look: the send lock's take (as Send/Receive) and the editor's look at the declaration.
    struct Look {
        bool offered = false;  // the take-over question was asked
        bool stopped = false;  // the editor was told the run stopped
        QString text;
    };
    const auto look = [&] {
        prompter->clear();
        SendHandOver::Lock lock;
        const SendHandOver::Lock::State state = lock.take(own());  // a question left unanswered is declined
        Look seen;
        seen.text = prompter->lastText();
        seen.offered = seen.text.startsWith(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง OTHER-PC"));
        EXPECT_EQ(state, seen.offered ? SendHandOver::Lock::State::Declined : SendHandOver::Lock::State::Busy)
            << seen.text.toStdString();
        seen.stopped = sender() && sender()->stopped;
        EXPECT_EQ(seen.stopped, seen.offered);
        return seen;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        QDateTime holderNow = platform::Clock::now().addSecs(c.holderClock);
        own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                     "values ('SEND','OTHER-PC',4242,?,?,?,?)"),
                      {holderNow, holderNow, QString::fromLatin1(c.what), kHolderStale});

        // Alive: it beats, for three times its stale time.
        for (int second = 0; second < 3 * kHolderStale; second += kLook) {
            if (second % kBeat == 0) {
                holderNow = holderNow.addSecs(kBeat);
                own().Execute(QStringLiteral("update SEND_LOCK set BEAT=?"), {holderNow});
            }
            const Look seen = look();
            ASSERT_FALSE(seen.offered) << "a live holder was offered for take-over " << second << " s on";
            EXPECT_TRUE(seen.text.startsWith(QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง OTHER-PC อยู่")))
                << seen.text.toStdString();
            // Once seen beating, the user is no longer sent back to wait for a take-over that
            // never comes: its program is alive and is ended there.
            if (second >= kBeat) {
                EXPECT_FALSE(seen.text.contains(QStringLiteral(u"เพื่อส่งข้อมูลจากเครื่องนี้แทน"))) << second;
                EXPECT_TRUE(
                    seen.text.endsWith(QStringLiteral(u"โปรแกรมที่เครื่อง OTHER-PC ยังทำงานอยู่ จึงส่งข้อมูลแทนจากเครื่องนี้ไม่ได้ "
                                                      u"หากการส่งที่เครื่อง OTHER-PC ค้างอยู่ กรุณาปิดโปรแกรมที่เครื่อง OTHER-PC ก่อน "
                                                      u"แล้วจึงกด ส่ง/รับ ข้อมูลอีกครั้ง")))
                    << second << " " << seen.text.toStdString();
            }
            platform::Clock::advanceSteady(kLook * 1000);
        }

        // Dead after its last beat: offered once seen silent for its stale time.
        int silent = 0;
        Look seen = look();
        while (!seen.offered && silent <= kHolderStale + kBeat) {
            platform::Clock::advanceSteady(kLook * 1000);
            silent += kLook;
            seen = look();
        }
        EXPECT_TRUE(seen.offered) << "a dead holder still blocks after it was seen silent for " << silent + kBeat
                                  << " s";
        EXPECT_GE(silent, kHolderStale - kBeat) << "a holder was offered before it was silent for its stale time";
        EXPECT_TRUE(seen.text.contains(QStringLiteral(u"เกิน %1 วินาที").arg(kHolderStale))) << seen.text.toStdString();
    }

    // Seen for the first time, however old its times: alive, and the user is told when to look again.
    for (const int holderClock : {-3600, 0, 3600}) {
        SCOPED_TRACE(holderClock);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        const QDateTime holderNow = platform::Clock::now().addSecs(holderClock);
        own().Execute(
            QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                           "values ('SEND','OTHER-PC',4242,?,?,?,?)"),
            {holderNow.addSecs(-600), holderNow, QStringLiteral("FIRST-SEEN-%1").arg(holderClock), kHolderStale});
        const Look first = look();
        EXPECT_FALSE(first.offered);
        EXPECT_TRUE(first.text.endsWith(QStringLiteral(u"หากเครื่อง OTHER-PC ดับหรือโปรแกรมหยุดทำงานไปแล้ว กรุณากด ส่ง/รับ "
                                                       u"ข้อมูลอีกครั้งในอีก %1 วินาที เพื่อส่งข้อมูลจากเครื่องนี้แทน")
                                            .arg(kHolderStale)))
            << first.text.toStdString();
        platform::Clock::advanceSteady((kHolderStale - 1) * 1000);
        EXPECT_FALSE(look().offered);
        platform::Clock::advanceSteady(1000);
        EXPECT_TRUE(look().offered);
    }
}

}  // namespace
