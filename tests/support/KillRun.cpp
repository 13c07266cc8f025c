#include "support/KillRun.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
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
    RunKillRounds(name, folder, rounds, maxDelayMs, 1, check);
}

void RunKillRounds(const char* name, const QString& folder, int rounds, int maxDelayMs, int copies,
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
        std::vector<std::unique_ptr<QProcess>> children;
        for (int copy = 0; copy < copies; ++copy) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment childEnv = env;
            childEnv.insert(QStringLiteral("WEXIL_KILL_COPY"), QString::number(copy));
            child->setProcessEnvironment(childEnv);
            child->setProgram(QCoreApplication::applicationFilePath());
            child->setProcessChannelMode(QProcess::SeparateChannels);
            child->start();
            ASSERT_TRUE(child->waitForStarted(30000)) << qPrintable(child->errorString());
            children.push_back(std::move(child));
        }
        for (auto& child : children) {
            QByteArray out;
            while (!out.contains("ready")) {
                if (!child->waitForReadyRead(60000)) {
                    FAIL() << "the child did not get ready: " << child->readAllStandardError().constData();
                }
                out += child->readAllStandardOutput();
            }
        }
        // Each child is killed after its own delay, in the order of the delays.
        std::vector<std::pair<int, QProcess*>> kills;
        for (auto& child : children)
            kills.emplace_back(int(QRandomGenerator::global()->bounded(maxDelayMs + 1)), child.get());
        std::sort(kills.begin(), kills.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int waited = 0;
        for (auto& [delay, child] : kills) {
            QThread::msleep(unsigned(delay - waited));
            waited = delay;
            ASSERT_EQ(child->state(), QProcess::Running)
                << "the child ended by itself: " << child->readAllStandardError().constData();
            child->kill();  // SIGKILL
        }
        for (auto& child : children)
            ASSERT_TRUE(child->waitForFinished(30000));
        check(round);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace testing_support
