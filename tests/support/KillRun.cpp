#include "support/KillRun.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace testing_support {
namespace {

QMap<QString, KillChild>& children()
{
    static QMap<QString, KillChild> map;
    return map;
}

}  // namespace

bool RegisterKillChild(const char* name, KillChild child)
{
    children().insert(QLatin1String(name), std::move(child));
    return true;
}

int RunKillChildFromEnvironment()
{
    const QString name = qEnvironmentVariable("WEXIL_KILL_CHILD");
    if (name.isEmpty())
        return -1;
    const KillChild child = children().value(name);
    if (!child) {
        std::fprintf(stderr, "no kill child named %s\n", qPrintable(name));
        return 2;
    }
    const QString folder = qEnvironmentVariable("WEXIL_KILL_FOLDER");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/home/.config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("/home/.config"));
    child(folder);
    return 0;
}

void RunKillRounds(const char* name, const QString& folder, int rounds, int maxDelayMs,
                   const std::function<void(int round)>& check)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEXIL_KILL_CHILD"), QLatin1String(name));
    env.insert(QStringLiteral("WEXIL_KILL_FOLDER"), folder);
    env.insert(QStringLiteral("WEXIL_HOME"), folder);
    env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir(folder).mkpath(QStringLiteral("home/.config"));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start();
        ASSERT_TRUE(child.waitForStarted(30000)) << qPrintable(child.errorString());
        QByteArray out;
        while (!out.contains("ready")) {
            if (!child.waitForReadyRead(60000)) {
                FAIL() << "the child did not get ready: " << child.readAllStandardError().constData();
            }
            out += child.readAllStandardOutput();
        }
        QThread::msleep(QRandomGenerator::global()->bounded(maxDelayMs + 1));
        ASSERT_EQ(child.state(), QProcess::Running) << "the child ended by itself: "
                                                    << child.readAllStandardError().constData();
        child.kill();  // SIGKILL
        ASSERT_TRUE(child.waitForFinished(30000));
        check(round);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace testing_support
