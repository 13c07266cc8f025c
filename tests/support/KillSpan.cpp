#include "support/KillSpan.h"

#include "support/KillRun.h"

#include "platform/PageRender.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace testing_support {

int KillDelaySpanMs(const char* name, const std::function<bool()>& write, double writes, int atLeastMs)
{
    // A first write: the lines of text kept from earlier PDF files of this process are dropped.
    platform::ForgetKeptLines();
    QElapsedTimer t;
    t.start();
    const bool wrote = write();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    EXPECT_TRUE(wrote) << name << ": the write to measure did not write";
    bool given = false;
    const int givenSpan = qEnvironmentVariable("WEXIL_KILL_SPAN").trimmed().toInt(&given);
    given = given && givenSpan > 0;
    const int span = given ? givenSpan : std::max(atLeastMs, int(std::ceil(ms * writes)));
    std::printf("%s: one write took %.0f ms here; kills spread over %d ms (%s)\n", name, ms, span,
                given ? "given by WEXIL_KILL_SPAN"
                      : qPrintable(QStringLiteral("WEXIL_KILL_SPAN=%1 gives it again").arg(span)));
    std::fflush(stdout);
    return span;
}

namespace {

// The rounds over `span`, again over a wider or narrower span while `missing` names a moment not
// seen (twice the span for "finished", half for "inside" or any other moment it names), at most
// three more times. Returns what is still missing.
QString runUntil(const char* name, const QString& folder, int rounds, int span, int copies,
                 const std::function<void(int round)>& check, const std::function<QString()>& missing)
{
    const quint32 seed = KillSeed();
    PrintKillSeed(name, seed);
    SCOPED_TRACE(QStringLiteral("WEXIL_KILL_SEED=%1").arg(seed).toStdString());
    QRandomGenerator delays(seed);
    for (int again = 0;; ++again) {
        std::printf("%s: %d rounds, kills spread over %d ms\n", name, rounds, span);
        std::fflush(stdout);
        RunKillRounds(name, folder, rounds, span, copies, delays, check);
        const QString left = missing();
        if (::testing::Test::HasFatalFailure() || left.isEmpty() || again == 3)
            return left;
        const int next = left == QLatin1String("finished") ? span * 2 : std::max(1, span / 2);
        std::printf("%s: no round saw %s within %d ms; the rounds run again over %d ms\n", name,
                    left == QLatin1String("finished") ? "a finished write"
                    : left == QLatin1String("inside") ? "a kill inside the write"
                                                      : qPrintable(left),
                    span, next);
        std::fflush(stdout);
        span = next;
    }
}

}  // namespace

void RunKillRoundsUntilSeen(const char* name, const QString& folder, int rounds, int span, KillMoments& seen,
                            const std::function<void(int round)>& check, int copies)
{
    const QString left = runUntil(name, folder, rounds, span, copies, check, [&] {
        return seen.finished == 0 ? QStringLiteral("finished")
               : seen.inside == 0 ? QStringLiteral("inside")
                                  : QString();
    });
    std::printf("%s: %d rounds with a kill inside the write, %d with a finished write\n", name, seen.inside,
                seen.finished);
    std::fflush(stdout);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_GT(seen.inside, 0) << name << ": no kill landed inside the write";
    EXPECT_GT(seen.finished, 0) << name << ": no round found a finished write";
}

void RunKillRoundsUntilPhasesSeen(const char* name, const QString& folder, int rounds, int span, KillMoments& seen,
                                  std::initializer_list<KillPhase*> phases, const std::function<void(int round)>& check)
{
    runUntil(name, folder, rounds, span, 1, check, [&]() -> QString {
        if (seen.finished == 0)
            return QStringLiteral("finished");
        if (seen.inside == 0)
            return QStringLiteral("inside");
        for (const KillPhase* p : phases)
            if (p->kills == 0)
                return QStringLiteral("a kill ") + QLatin1String(p->what);
        return QString();
    });
    std::printf("%s: %d rounds with a kill inside the write, %d with a finished write\n", name, seen.inside,
                seen.finished);
    for (const KillPhase* p : phases)
        std::printf("%s: %d rounds with a kill %s\n", name, p->kills, p->what);
    std::fflush(stdout);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_GT(seen.inside, 0) << name << ": no kill landed inside the write";
    EXPECT_GT(seen.finished, 0) << name << ": no round found a finished write";
    for (const KillPhase* p : phases)
        EXPECT_GT(p->kills, 0) << name << ": no kill landed " << p->what;
}

}  // namespace testing_support
