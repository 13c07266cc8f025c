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
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

using testing_support::TakeOverPrompter;

const QString kRef = QStringLiteral("ABCD000000001");
constexpr int kStaleSeconds = 2;
constexpr int kVanDelayMs = 9000;  // the stand-in VAN client's work, longer than the checks below

QString iniPath() { return platform::ProgramFolder() + QStringLiteral("/mirkav.ini"); }

}  // namespace

KILL_CHILD(SendRunWaitsForTheVan)
{
    testing_support::OpenTestDatabases(folder);
    platform::SetPrompter(std::make_shared<TakeOverPrompter>());
    core::state().mCheckLog = QStringLiteral("Y");
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    SendRun::Steps hooks;
    hooks.receiveResponses = [] {};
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
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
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
        startRun();
        if (HasFatalFailure())
            return;
        if (death == Death::OnAnotherComputer)
            own().Execute(QStringLiteral("update SEND_LOCK set WORKSTATION='OTHER-PC'"));

        // Alive and waiting for the VAN program, long past the stale time: still live.
        QThread::msleep(3 * kStaleSeconds * 1000);
        ASSERT_TRUE(sender());
        EXPECT_FALSE(sender()->stopped) << "a live run's lock went stale while it waited for the VAN program";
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
        // is not the holder (its start time differs): gone at once.
        QElapsedTimer sinceDeath;
        sinceDeath.start();
        const qint64 bound = death == Death::OnAnotherComputer ? kStaleSeconds * 1000 * 5 / 4 + 500 : 500;
        while (sender() && !sender()->stopped && sinceDeath.elapsed() < bound)
            QThread::msleep(20);
        ASSERT_TRUE(sender());
        EXPECT_TRUE(sender()->stopped) << "the dead run's hold outlived the stale time";
        const QString text = shortdecl::HandOver::HeldText(kRef, *sender());
        EXPECT_TRUE(text.contains(death == Death::OnAnotherComputer ? QStringLiteral(u"เครื่อง OTHER-PC")
                                                                    : shortdecl::HandOver::Workstation()))
            << text.toStdString();
        EXPECT_TRUE(text.contains(death == Death::OnAnotherComputer ? QStringLiteral(u"ไม่ได้แจ้งว่ายังส่งอยู่ตั้งแต่")
                                                                    : QStringLiteral(u"ไม่ได้ทำงานแล้ว")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล"))) << text.toStdString();

        // The next Send/Receive takes the lock over (asked) and settles the hand-over once the
        // VAN client the dead run started has finished.
        {
            const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
        }
        prompter->clear();
        prompter->answer(platform::mb::Yes);
        EXPECT_TRUE(SendRun::Run({}, QString(), {}).ran);
        ASSERT_FALSE(prompter->prompts.isEmpty());
        EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง")))
            << prompter->prompts[0].text.toStdString();
        EXPECT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
        EXPECT_FALSE(sender());
        EXPECT_TRUE(own().Query(QStringLiteral("select * from SEND_LOCK")).IsEOF());
    }
}

}  // namespace
