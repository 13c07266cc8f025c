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

// What one round's check counted: nothing (the kill came before every moment it counts), a moment
// of the write (inside it, or a phase), or a finished write.
enum class Outcome { Early, Within, Finished };

struct Round {
    int delay = 0;  // the last kill's delay, ms
    Outcome outcome = Outcome::Early;
};

// The kill delays the next round draws from, as the last rounds found the write under the machine's
// present load: no finished write among them, a quarter farther (up to `most`); else from the last
// kill that found nothing counted below the first that found the write finished, to that one, with
// a quarter more on each side (the write's pace changes with the load while the rounds go on).
std::pair<int, int> nextBand(const std::vector<Round>& recent, std::pair<int, int> band, int most)
{
    int firstFinished = -1;
    for (const Round& r : recent)
        if (r.outcome == Outcome::Finished && (firstFinished < 0 || r.delay < firstFinished))
            firstFinished = r.delay;
    if (firstFinished < 0)
        return {band.first, std::min(most, std::max(band.second + band.second / 4, band.first + 2))};
    int lastEarly = 0;
    for (const Round& r : recent)
        if (r.outcome == Outcome::Early && r.delay < firstFinished)
            lastEarly = std::max(lastEarly, r.delay);
    const int margin = std::max({(firstFinished - lastEarly) / 4, firstFinished / 20, 5});
    return {std::max(0, lastEarly - margin), firstFinished + margin};
}

// The rounds over `span`; then, while `missing` names a moment not seen, one round at a time, up to
// three times as many rounds again: every other round over the band where the rounds just before
// found the write under way (nextBand), the others from nothing to the band's end (a phase the kills
// missed may come before the last kill that found nothing counted). Returns what is still missing.
// `tally` gives the rounds counted so far: of the write's moments (inside it or a phase) and
// finished writes.
QString runUntil(const char* name, const QString& folder, int rounds, int span, int copies,
                 const std::function<void(int round)>& check, const std::function<QString()>& missing,
                 const std::function<std::pair<int, int>()>& tally)
{
    const quint32 seed = KillSeed();
    PrintKillSeed(name, seed);
    SCOPED_TRACE(QStringLiteral("WEXIL_KILL_SEED=%1").arg(seed).toStdString());
    QRandomGenerator delays(seed);
    std::printf("%s: %d rounds, kills spread over %d ms\n", name, rounds, span);
    std::fflush(stdout);
    std::vector<Round> recent;  // the last `rounds` rounds
    std::pair<int, int> band{0, span};
    QString left;
    for (int round = 0; round < rounds * 4; ++round) {
        if (round >= rounds) {
            left = missing();
            if (left.isEmpty())
                return left;
            const std::pair<int, int> next = nextBand(recent, band, span * 20);
            if (next != band || round == rounds)
                std::printf("%s: no round saw %s yet; round %d kills within %d-%d ms\n", name,
                            left == QLatin1String("finished") ? "a finished write"
                            : left == QLatin1String("inside") ? "a kill inside the write"
                                                              : qPrintable(left),
                            round + 1, next.first, next.second);
            std::fflush(stdout);
            band = next;
        }
        const int from = round >= rounds && (round - rounds) % 2 == 1 ? 0 : band.first;
        std::vector<int> kills;
        for (int copy = 0; copy < copies; ++copy)
            kills.push_back(from + int(delays.bounded(band.second - from + 1)));
        const std::pair<int, int> before = tally();
        if (!RunKillRound(name, folder, round, kills, check))
            return missing();
        const std::pair<int, int> after = tally();
        const Outcome outcome = after.second > before.second ? Outcome::Finished
                                : after.first > before.first ? Outcome::Within
                                                             : Outcome::Early;
        recent.push_back({*std::max_element(kills.begin(), kills.end()), outcome});
        if (int(recent.size()) > rounds)
            recent.erase(recent.begin());
    }
    return missing();
}

}  // namespace

void RunKillRoundsUntilSeen(const char* name, const QString& folder, int rounds, int span, KillMoments& seen,
                            const std::function<void(int round)>& check, int copies)
{
    const QString left = runUntil(
        name, folder, rounds, span, copies, check,
        [&] {
            return seen.finished == 0 ? QStringLiteral("finished")
                   : seen.inside == 0 ? QStringLiteral("inside")
                                      : QString();
        },
        [&] { return std::make_pair(seen.inside, seen.finished); });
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
    runUntil(
        name, folder, rounds, span, 1, check,
        [&]() -> QString {
            if (seen.finished == 0)
                return QStringLiteral("finished");
            if (seen.inside == 0)
                return QStringLiteral("inside");
            for (const KillPhase* p : phases)
                if (p->kills < p->least)
                    return (p->least > 1 ? QStringLiteral("%1 kills ").arg(p->least) : QStringLiteral("a kill "))
                           + QLatin1String(p->what);
            return QString();
        },
        [&] {
            int within = seen.inside;
            for (const KillPhase* p : phases)
                within += p->kills;
            return std::make_pair(within, seen.finished);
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
        EXPECT_GE(p->kills, std::max(1, p->least)) << name << ": too few kills landed " << p->what;
}

}  // namespace testing_support
