#pragma once
// What the send run's kill tests share: the children's answers and the wait for the stand-in VAN
// client that a killed run started.
#include "core/ProgramState.h"
#include "paperless/SendRun.h"
#include "platform/Prompter.h"
#include "platform/Clock.h"
#include "support/DatabaseWrites.h"
#include "support/KillRun.h"
#include "support/TestDatabases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace testing_support {

// Answers Yes to taking over the send lock that a killed run left, OK to the rest; keeps the texts.
class TakeOverPrompter : public platform::Prompter {
public:
    int msgBox(const QString& text, int style, const QString&) override
    {
        texts << text;
        return (style & platform::mb::ButtonsMask) == platform::mb::YesNo ? platform::mb::Yes : platform::mb::OK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QList<platform::FileFilter>&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QList<platform::FileFilter>&) override { return {}; }
    QString folder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> colour(const QColor&) override { return std::nullopt; }
    QStringList texts;
};

// Tells the test a line of a child's (its output, passed on at once).
inline void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// What a send run's child begins with: the test's databases of `folder`, a prompter that takes
// over (returned: it keeps what the run told), log checking as `checkLog` says and the site's VAN.
inline std::shared_ptr<TakeOverPrompter> OpenForSendRun(const QString& folder, const QString& checkLog)
{
    OpenTestDatabases(folder);
    auto prompter = std::make_shared<TakeOverPrompter>();
    platform::SetPrompter(prompter);
    core::state().mCheckLog = checkLog;
    SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    return prompter;
}

// Where a child stays once it has told the test what it had to: until the test stops it.
[[noreturn]] inline void WaitToBeStopped()
{
    for (;;)
        QThread::sleep(1);
}

// Tells the test what the run told its user ("text:", one line each), then "ended", and waits to be
// stopped.
[[noreturn]] inline void EndRun(const TakeOverPrompter& prompter)
{
    for (QString text : prompter.texts)
        Say(QStringLiteral("text:") + text.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")));
    Say(QStringLiteral("ended"));
    WaitToBeStopped();
}

// The steps of a run that only sends: no window told that it runs, no answers read.
inline SendRun::Steps SendingOnly()
{
    SendRun::Steps steps;
    steps.setRunning = [](bool) {};
    steps.receiveResponses = [](SendHandOver::RunHold&, SendRun::Reading) { return SendRun::ResponsesRead{}; };
    return steps;
}

// Waits until no copy of the stand-in VAN client works in its folder (a killed run's copy goes on),
// and keeps a new one from starting while it lives (a process started meanwhile does not inherit
// the hold).
class ClientIdle {
public:
    explicit ClientIdle(const QString& clientFolder)
    {
#ifdef Q_OS_UNIX
        mFd = ::open(QFile::encodeName(clientFolder + QStringLiteral("/van-client.lock")).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFd >= 0)
            ::flock(mFd, LOCK_EX);
#endif
    }
    ~ClientIdle()
    {
#ifdef Q_OS_UNIX
        if (mFd >= 0)
            ::close(mFd);
#endif
    }
    ClientIdle(const ClientIdle&) = delete;
    ClientIdle& operator=(const ClientIdle&) = delete;

private:
    int mFd = -1;
};

// What a fixture's tear-down does before its folder goes: a child still running (also one stopped
// for the test) is killed and waited for, then the stand-in VAN client of `clientFolder` is let end.
inline void EndChild(QProcess& child, const QString& clientFolder)
{
    if (child.state() != QProcess::NotRunning) {
#ifdef Q_OS_UNIX
        ::kill(pid_t(child.processId()), SIGCONT);
#endif
        child.kill();
        child.waitForFinished();
    }
    const ClientIdle idle(clientFolder);
}

// A child that gives or takes back the user's word on the demo of `folder` (the site's VAN, the
// amended declaration's copies owed): `work` runs once the test is told it is ready, its writes
// marked in `markerFolder` and the own database's writes in `folder` (each row changed followed by
// a pause of `pauseMs`, DatabaseWrites); with `exportPauseMs`, each row the export database changes
// is followed by such a pause too (its writes marked in `folder`/export).
[[noreturn]] inline void WordChild(const QString& folder, const QString& markerFolder,
                                   const std::function<void()>& work, int pauseMs = 0, int exportPauseMs = 0)
{
    platform::Clock::set(TestEnv::defaultNow());
    OpenTestDatabases(folder + QStringLiteral("/demo"));
    platform::SetPrompter(std::make_shared<TakeOverPrompter>());
    SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    core::state().bZODProj = true;
    core::state().bSendDcla = true;
    QDir().mkpath(markerFolder);
    WriteMarker marker(markerFolder);
    const DatabaseWrites writes(*core::state().mConnOwn, folder, pauseMs);
    std::optional<DatabaseWrites> exportWrites;
    if (exportPauseMs > 0) {
        const QString exportMarkerFolder = folder + QStringLiteral("/export");
        QDir().mkpath(exportMarkerFolder);
        exportWrites.emplace(*core::state().mConnExport, exportMarkerFolder, exportPauseMs);
    }
    ReadyThenWrite(marker, work);
}

}  // namespace testing_support
