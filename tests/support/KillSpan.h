#pragma once
// The span of a kill test's kill moments, measured in the build at hand: one write takes longer
// under the sanitizers or on a loaded machine than in the normal build, and kills spread over a
// span fixed for the normal build would all land before the first write ends there.
#include <QString>
#include <functional>

namespace testing_support {

// Runs `write` once (as a first run in this process, as the child's first write is: the lines of
// text kept from earlier PDF files are dropped first) and returns
// the longest kill delay for RunKillRounds: `writes` times the time it took, at least atLeastMs.
// `write` returns false when it did not write; the current test then fails. Prints what it
// measured and the span it chose.
int KillDelaySpanMs(const char* name, const std::function<bool()>& write, double writes = 3.0, int atLeastMs = 100);

// RunKillRounds over `span`, for a test that must also see rounds whose kill came after a write had
// finished. When none did (`finished` still false: the machine is slower now than when the span
// was measured, for instance under a load that came meanwhile), the rounds run again over twice
// the span, at most three more times. Every round's check runs as in RunKillRounds.
void RunKillRoundsUntilOneFinished(const char* name, const QString& folder, int rounds, int span,
                                   const std::function<void(int round)>& check, const std::function<bool()>& finished);

}  // namespace testing_support
