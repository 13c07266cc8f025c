#pragma once
// What the send run's kill tests share: the children's answers and the wait for the stand-in VAN
// client that a killed run started.
#include "platform/Prompter.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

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

}  // namespace testing_support
