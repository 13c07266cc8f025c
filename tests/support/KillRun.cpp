/*
 * Plays both sides of a kill test within one executable. On the test's side, RunKillRound starts
 * copies of the running program with a child's name and folder in their environment, waits for
 * "ready", kills them after the given delays and then calls the check. On the child's side,
 * RunKillChildFromEnvironment looks the name up among the registered functions and runs it. The
 * two sides share the child's output pipe and a marker file in the kill folder, whose two counts
 * outlive the killed process.
 */
#include "support/KillRun.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace testing_support {
namespace {

// A static inside a function is built on first use, so children registered during static
// initialisation of other sources find the map ready whatever the order.
QMap<QString, KillChild>& children()
{
    static QMap<QString, KillChild> map;
    return map;
}

// The marker of a child: of the first (or only) copy "kill-write-marker", of copy n "…-n".
QString markerPath(const QString& folder, int copy)
{
    return folder + QStringLiteral("/kill-write-marker") + (copy > 0 ? QStringLiteral("-%1").arg(copy) : QString());
}

// Both counts of a child's marker as the file holds them (zero when there is none).
std::pair<quint64, quint64> markerCounts(const QString& folder, int copy)
{
    // A missing file leaves both zeros, so a child killed before it made its marker reads as being
    // outside a write.
    quint64 counts[2] = {0, 0};
    QFile f(markerPath(folder, copy));
    if (f.open(QIODevice::ReadOnly))
        f.read(reinterpret_cast<char*>(counts), sizeof counts);
    return {counts[0], counts[1]};
}

}  // namespace

quint32 KillSeed()
{
    // An unset, malformed or out-of-range value leaves ok false and a random seed is drawn; a
    // given 0 counts as a seed.
    bool ok = false;
    const quint32 given = qEnvironmentVariable("WEXIL_KILL_SEED").trimmed().toUInt(&ok);
    return ok ? given : QRandomGenerator::system()->generate();
}

// When the file cannot be opened, sized or mapped, mCounts stays null and begin() and end() do
// nothing.
WriteMarker::WriteMarker(const QString& folder)
{
#ifdef Q_OS_UNIX
    // The copy this child is (WEXIL_KILL_COPY): each has a marker of its own.
    const int copy = qEnvironmentVariableIntValue("WEXIL_KILL_COPY");
    const int fd = ::open(QFile::encodeName(markerPath(folder, copy)).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    // The emptied file grows to two counts of zero bytes. It needs this size before it is mapped:
    // touching a page past the end of a file raises SIGBUS.
    if (fd < 0 || ::ftruncate(fd, 2 * sizeof(quint64)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // MAP_SHARED puts each store in the file's own pages, which the kernel keeps after SIGKILL; a
    // private mapping would die with the process. The mapping outlasts the closed descriptor.
    void* mapped = ::mmap(nullptr, 2 * sizeof(quint64), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped != MAP_FAILED)
        mCounts = static_cast<volatile quint64*>(mapped);
#else
    Q_UNUSED(folder);
#endif
}

WriteMarker::~WriteMarker()
{
#ifdef Q_OS_UNIX
    if (mCounts)
        ::munmap(const_cast<quint64*>(mCounts), 2 * sizeof(quint64));
#endif
}

// Raised before the work, while end() raises the other count after it: a kill during the third
// write leaves 3 and 2, one after it 3 and 3.
void WriteMarker::begin()
{
    if (mCounts)
        mCounts[0] = mCounts[0] + 1;
}

void WriteMarker::end()
{
    if (mCounts)
        mCounts[1] = mCounts[1] + 1;
}

bool WriteMarker::InsideWrite(const QString& folder, int copy)
{
    const auto [begun, ended] = markerCounts(folder, copy);
    return begun != ended;
}

quint64 WriteMarker::WritesEnded(const QString& folder, int copy) { return markerCounts(folder, copy).second; }

bool RegisterKillChild(const char* name, KillChild child)
{
    // A second child registered under the same name replaces the first.
    children().insert(QLatin1String(name), std::move(child));
    return true;
}

int RunKillChildFromEnvironment()
{
    const QString name = qEnvironmentVariable("WEXIL_KILL_CHILD");
    if (name.isEmpty())
        return -1;
    const KillChild child = children().value(name);
    // An unknown name yields an empty function, which must not be called.
    if (!child) {
        std::fprintf(stderr, "no kill child named %s\n", qPrintable(name));
        return 2;
    }
    const QString folder = qEnvironmentVariable("WEXIL_KILL_FOLDER");
    // Set before the child runs, because a path applies only to QSettings objects created after
    // it.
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
    // The delays of the kills: printed, so that WEXIL_KILL_SEED can give the same ones again.
    const quint32 seed = KillSeed();
    PrintKillSeed(name, seed);
    SCOPED_TRACE(QStringLiteral("WEXIL_KILL_SEED=%1").arg(seed).toStdString());
    QRandomGenerator delays(seed);
    RunKillRounds(name, folder, rounds, maxDelayMs, copies, delays, check);
}

void PrintKillSeed(const char* name, quint32 seed)
{
    std::printf("kill test %s: seed %u (WEXIL_KILL_SEED=%u repeats its delays)\n", name, unsigned(seed),
                unsigned(seed));
    std::fflush(stdout);
}

namespace {

// A child's environment: the kill folder is its program folder and its home.
QProcessEnvironment childEnvironment(const char* name, const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEXIL_KILL_CHILD"), QLatin1String(name));
    env.insert(QStringLiteral("WEXIL_KILL_FOLDER"), folder);
    env.insert(QStringLiteral("WEXIL_HOME"), folder);
    env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir(folder).mkpath(QStringLiteral("home/.config"));
    return env;
}

}  // namespace

bool StartKillChild(QProcess& child, const char* name, const QString& folder)
{
    child.setProcessEnvironment(childEnvironment(name, folder));
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start();
    // Any first output counts here; the text itself is not compared with "ready".
    return child.waitForStarted() && child.waitForReadyRead(60000);
}

void RunKillRounds(const char* name, const QString& folder, int rounds, int maxDelayMs, int copies,
                   QRandomGenerator& delays, const std::function<void(int round)>& check)
{
    for (int round = 0; round < rounds; ++round) {
        std::vector<int> kills;
        // bounded() excludes its upper limit, hence the + 1: a maximum of 100 draws 0 to 100. One
        // draw per copy, in copy order, keeps a seed repeatable.
        for (int copy = 0; copy < copies; ++copy)
            kills.push_back(int(delays.bounded(maxDelayMs + 1)));
        if (!RunKillRound(name, folder, round, kills, check))
            return;
    }
}

bool RunKillRound(const char* name, const QString& folder, int round, const std::vector<int>& delaysMs,
                  const std::function<void(int round)>& check)
{
    bool ran = false;
    // ASSERT_* and FAIL return from the enclosing function, which must be void. The lambda takes
    // that return, and ran stays false.
    [&] {
        const int copies = int(delaysMs.size());
        const QProcessEnvironment env = childEnvironment(name, folder);
        SCOPED_TRACE(round);
        // No marker of an earlier child is taken for this one's (a child makes its own anew).
        for (int copy = 0; copy < copies; ++copy)
            QFile::remove(markerPath(folder, copy));
        // Owned here so that an early return destroys the processes, and QProcess kills a child
        // still running when destroyed.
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
        // All children must be ready before the first delay starts. Output is gathered because
        // "ready" may arrive in pieces.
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
        for (int copy = 0; copy < copies; ++copy)
            kills.emplace_back(delaysMs.at(copy), children.at(copy).get());
        std::sort(kills.begin(), kills.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int waited = 0;
        for (auto& [delay, child] : kills) {
            // Sleeps only the difference to the previous kill: delays 40, 10 and 25 sleep 10, 15
            // and 15 ms.
            QThread::msleep(unsigned(std::max(0, delay - waited)));
            waited = std::max(waited, delay);
            ASSERT_EQ(child->state(), QProcess::Running)
                << "the child ended by itself: " << child->readAllStandardError().constData();
            child->kill();  // SIGKILL
        }
        // The check must wait until the children are gone, since kill() returns before they have
        // ended.
        for (auto& child : children)
            ASSERT_TRUE(child->waitForFinished(30000));
        check(round);
        // A fatal failure inside check returns only from check, so it is looked up here to stop
        // the rounds.
        ran = !::testing::Test::HasFatalFailure();
    }();
    return ran;
}

void ReadyThenWrite(WriteMarker& marker, const std::function<void()>& work)
{
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, so without the flush the test would not see "ready" before the
    // work starts.
    std::fflush(stdout);
    marker.begin();
    work();
    marker.end();
    // Stays alive after its single write, so that a late kill still finds a running child, with
    // equal counts.
    for (;;)
        QThread::sleep(1);
}

}  // namespace testing_support
