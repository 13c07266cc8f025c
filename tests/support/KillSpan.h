#pragma once
// The span of a kill test's kill moments, measured in the build at hand: one write takes longer
// under the sanitizers or on a loaded machine than in the normal build, and kills spread over a
// span fixed for the normal build would all land before the first write ends there.
#include <QString>
#include <functional>
#include <initializer_list>

namespace testing_support {

// Runs `write` once (as a first run in this process, as the child's first write is: the lines of
// text kept from earlier PDF files are dropped first) and returns
// the longest kill delay for RunKillRounds: `writes` times the time it took, at least atLeastMs.
// `write` returns false when it did not write; the current test then fails. Prints what it
// measured and the span it chose. WEXIL_KILL_SPAN (milliseconds), when set, is the span instead of
// the one measured: with the seed (WEXIL_KILL_SEED) it gives a failing test's kill delays again.
int KillDelaySpanMs(const char* name, const std::function<bool()>& write, double writes = 3.0, int atLeastMs = 100);

// What the rounds of a kill test saw; its check counts them after each kill.
struct KillMoments {
    int inside = 0;    // rounds whose kill landed inside the write (proven: WriteMarker, or a state
                       // only a write under way leaves)
    int finished = 0;  // rounds that found a write finished before the kill
};

// RunKillRounds over `span` until the rounds saw both moments a kill test exists for: a kill inside
// the write and a round with a finished write (`check` counts them in `seen`). The span was measured
// once, perhaps under another load than now: while a moment is missing after `rounds` rounds, the
// rounds go on, one at a time, each with its kill drawn where the last `rounds` rounds found the
// write under way: between the latest kill that found nothing counted and the earliest that found
// the write finished, every other round from nothing on (when none found it finished, the kills came
// too early: each round reaches a quarter farther). At most three times `rounds` more rounds; then the current test
// fails for each moment no round saw. All the delays come from one seed, printed first (WEXIL_KILL_SEED gives it). With
// `copies`, as many children at once (RunKillRounds).
void RunKillRoundsUntilSeen(const char* name, const QString& folder, int rounds, int span, KillMoments& seen,
                            const std::function<void(int round)>& check, int copies = 1);

// A phase of the write that a kill test must see kills in; its check counts them.
struct KillPhase {
    const char* what;  // the phase, as "while ..." after "a kill": printed and named in a failure
    int kills = 0;
    int least = 1;  // the kills it must see
};

// RunKillRoundsUntilSeen for a test whose write has phases it exists for: the rounds go on (as when
// no kill landed inside the write) also while a phase has seen fewer kills than its least, and then
// the current test fails for each such phase as well. A round that counted a phase counts as one inside the write.
void RunKillRoundsUntilPhasesSeen(const char* name, const QString& folder, int rounds, int span, KillMoments& seen,
                                  std::initializer_list<KillPhase*> phases,
                                  const std::function<void(int round)>& check);

}  // namespace testing_support
