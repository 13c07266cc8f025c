// Another workstation (a child process) saves a declaration again and again, reading before it
// writes, while this one runs whole Send/Receive runs whose responses are read and written back:
// neither side is ever refused with "database is locked"; each waits for the other's write. The
// saves counted are those made while a run held the send lock and worked, and the run's sign of
// life (its heartbeat, beating often here) never failed for a busy database either.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "platform/Heartbeat.h"
#include "platform/ProgramFolder.h"
#include "paperless/SendReceive.h"
#include "paperless/SendRun.h"
#include "paperless/ResponseReader.h"
#include "schema/DemoData.h"
#include "support/KillRun.h"
#include "support/SendKillChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {

constexpr int kDeclarations = 4;
constexpr int kRounds = 50;
const QString kSaved = QStringLiteral("ABCD000000099");

QString refOf(int i) { return QStringLiteral("ABCD%1").arg(i, 9, 10, QLatin1Char('0')); }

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
        // A beat every quarter second: the heartbeat writes while the runs and the saves do.
        mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                            QStringLiteral("1"),
                                            platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        for (int i = 1; i <= kDeclarations; ++i) {
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
        addDeclaration(kSaved, {{QStringLiteral("STATUS"), QStringLiteral("N")}});
        addLine(kSaved, 1, {{QStringLiteral("WEIGHT"), 0}});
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
    steps.receiveResponses = [&] { reader.RecvCusres_Short(1, QString(), report); };
    // The saves the other workstation made while a run held the lock and worked.
    const auto savedSoFar = [&] {
        return own().Query(QStringLiteral("select WEIGHT from short_det where TRANSNO=?"), {kSaved}).Field(0).toInt();
    };
    int savesDuringRuns = 0;
    int savedAtStart = 0;
    int runs = 0;
    steps.setRunning = [&](bool running) {
        if (!running) {
            savesDuringRuns += savedSoFar() - savedAtStart;
            return;
        }
        // Each run goes on once the other workstation has saved while it holds the lock; every
        // fifth one only after its heartbeat has beaten among the saves.
        savedAtStart = savedSoFar();
        const bool beating = runs++ % 5 == 0;
        QElapsedTimer waited;
        waited.start();
        while ((savedSoFar() == savedAtStart || (beating && waited.elapsed() < 400)) && waited.elapsed() < 30000)
            QThread::msleep(1);
    };
    const int beatFailures = platform::Heartbeat::AllFailures();
    int accepted = 0;
    for (int round = 0; round < kRounds; ++round) {
        own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO<>?"), {kSaved});
        prompter->clear();
        SendRun::Run(refs, QString(), steps);
        for (const QString& text : prompter->texts())
            ASSERT_FALSE(text.contains(QStringLiteral("locked"))) << "round " << round << ": " << text.toStdString();
        accepted += own().Query(QStringLiteral("select count(*) from short_hdr where STATUS='A'")).Field(0).toInt();
    }
    const int saves = savedSoFar();
    saver.kill();
    saver.waitForFinished();
    QFile failures(path(QStringLiteral("saver-failures.txt")));
    if (failures.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "the saving workstation was refused: " << failures.readAll().toStdString();
    std::printf("%d runs, %d acceptances recorded, %d saves, %d of them while runs worked\n", kRounds, accepted, saves,
                savesDuringRuns);
    EXPECT_EQ(accepted, kRounds * kDeclarations) << "every document sent was answered and recorded";
    EXPECT_GE(savesDuringRuns, kRounds) << "the saves did not run while the runs worked";
    EXPECT_EQ(platform::Heartbeat::AllFailures() - beatFailures, 0)
        << "a beat of a run's heartbeat failed (swallowed, the lock would have gone stale)";
}

}  // namespace
