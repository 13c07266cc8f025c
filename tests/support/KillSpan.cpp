#include "support/KillSpan.h"

#include "support/KillRun.h"

#include "platform/PageRender.h"

#include <QElapsedTimer>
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
    const int span = std::max(atLeastMs, int(std::ceil(ms * writes)));
    std::printf("%s: one write took %.0f ms here; kills spread over %d ms\n", name, ms, span);
    std::fflush(stdout);
    return span;
}

void RunKillRoundsUntilOneFinished(const char* name, const QString& folder, int rounds, int span,
                                   const std::function<void(int round)>& check, const std::function<bool()>& finished)
{
    for (int widened = 0;; ++widened, span *= 2) {
        RunKillRounds(name, folder, rounds, span, check);
        if (::testing::Test::HasFatalFailure() || finished() || widened == 3)
            return;
        std::printf("%s: no round finished a write within %d ms; the rounds run again over %d ms\n", name, span,
                    span * 2);
        std::fflush(stdout);
    }
}

}  // namespace testing_support
