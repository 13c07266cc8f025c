#include "platform/Heartbeat.h"

#include "platform/Clock.h"
#include "platform/SteadyWait.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace platform {

struct Heartbeat::State {
    QString connectionString;
    std::chrono::milliseconds interval;
    std::function<bool(Connection&)> beat;
    std::atomic<bool> lost{false};
    std::atomic<int> beats{0};
    std::atomic<int> failures{0};
    std::atomic<long long> longestSilenceMs{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool ended = false;
    bool stopped = false;                 // stop() was done
    unsigned long long due = 0;           // the beat being tried now (its number), 0 while it waits
    unsigned long long tried = 0;         // the beats tried so far
    unsigned long long waitedInVain = 0;  // the beat a giveWay() stopped waiting for
    Connection* connection = nullptr;     // the thread's own, while the thread has it
};

namespace {

std::atomic<int> allFailures{0};
std::atomic<long long> allLongestSilenceMs{0};

std::function<void(std::chrono::milliseconds)>& waitHook()
{
    static std::function<void(std::chrono::milliseconds)> hook;
    return hook;
}

void keepLongest(std::atomic<long long>& longest, long long ms)
{
    long long seen = longest.load();
    while (ms > seen && !longest.compare_exchange_weak(seen, ms)) {
    }
}

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}
std::set<Heartbeat*>& registry()
{
    static std::set<Heartbeat*> r;
    return r;
}

void loop(const std::shared_ptr<Heartbeat::State>& s)
{
    {
        // The connection belongs to this thread: opened, used and closed here. Known to the state
        // while it lives, so that the program's end can cut it off (Abandon) when the thread hangs.
        Connection conn;
        struct Known {
            const std::shared_ptr<Heartbeat::State>& s;
            Known(const std::shared_ptr<Heartbeat::State>& state, Connection& c) : s(state)
            {
                std::lock_guard<std::mutex> lock(s->mutex);
                s->connection = &c;
            }
            ~Known()
            {
                std::lock_guard<std::mutex> lock(s->mutex);
                s->connection = nullptr;
            }
        } known(s, conn);
        // The time since the last sign of life given (or since the start), on the workstation's
        // steady clock: the clock other runs of this workstation judge a lock's silence by.
        qint64 lastSign = Clock::steadyMs();
        const auto silence = [&] {
            const long long ms = Clock::steadyMs() - lastSign;
            keepLongest(s->longestSilenceMs, ms);
            keepLongest(allLongestSilenceMs, ms);
        };
        bool failed = false;
        for (;;) {
            // A beat that failed (a busy database, after its bounded wait) is tried again soon, not
            // after a whole interval: the sign of life stays within the staleness.
            const std::chrono::milliseconds wait = failed ? Heartbeat::RetryWait(s->interval) : s->interval;
            const qint64 due = Clock::steadyMs() + wait.count();
            if (waitHook())
                waitHook()(wait);
            {
                std::unique_lock<std::mutex> lock(s->mutex);
                if (WaitSteadyUntil(lock, s->wake, due, [&] { return s->stop; }))
                    break;
            }
            {
                std::lock_guard<std::mutex> lock(s->mutex);
                s->due = ++s->tried;
            }
            struct Tried {
                Heartbeat::State& s;
                ~Tried()
                {
                    std::lock_guard<std::mutex> lock(s.mutex);
                    s.due = 0;
                    s.wake.notify_all();
                }
            } tried{*s};
            try {
                if (!conn.IsOpen())
                    conn.Open(s->connectionString);
                // Only a beat that finds its row gone (taken over) is a loss; a failure is not.
                if (!s->beat(conn))
                    s->lost = true;
                silence();
                lastSign = Clock::steadyMs();
                ++s->beats;
                failed = false;
            } catch (const Error&) {
                ++s->failures;
                ++allFailures;
                failed = true;
            }
        }
        silence();
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->ended = true;
    s->wake.notify_all();
}

}  // namespace

Heartbeat::Heartbeat(const QString& connectionString, std::chrono::milliseconds interval,
                     std::function<bool(Connection&)> beat)
    : mState(std::make_shared<State>())
{
    mState->connectionString = connectionString;
    mState->interval = interval;
    mState->beat = std::move(beat);
    std::thread(loop, mState).detach();
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(this);
}

Heartbeat::~Heartbeat()
{
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        registry().erase(this);
    }
    stop();
}

void Heartbeat::stop()
{
    std::unique_lock<std::mutex> lock(mState->mutex);
    if (mState->stopped)
        return;
    mState->stopped = true;
    mState->stop = true;
    mState->wake.notify_all();
    // A beat that hangs (an unreachable database) is not waited for longer than this; the thread
    // ends by itself, holding only the shared state.
    mState->wake.wait_for(lock, StopWait(), [&] { return mState->ended; });
}

bool Heartbeat::ended() const
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->ended;
}

void Heartbeat::abandon()
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    if (mState->connection)
        mState->connection->Abandon();
}

void Heartbeat::giveWay() const
{
    std::unique_lock<std::mutex> lock(mState->mutex);
    const unsigned long long beat = mState->due;
    if (beat == 0 || beat == mState->waitedInVain)
        return;
    const std::chrono::milliseconds most = std::min(mState->interval, std::chrono::milliseconds(1000));
    if (!mState->wake.wait_for(lock, most, [&] { return mState->due != beat; }))
        mState->waitedInVain = beat;
}

bool Heartbeat::lost() const { return mState->lost.load(); }
int Heartbeat::beats() const { return mState->beats.load(); }
int Heartbeat::failures() const { return mState->failures.load(); }

int Heartbeat::AllFailures() { return allFailures.load(); }

std::chrono::milliseconds Heartbeat::longestSilence() const
{
    return std::chrono::milliseconds(mState->longestSilenceMs.load());
}

std::chrono::milliseconds Heartbeat::AllLongestSilence()
{
    return std::chrono::milliseconds(allLongestSilenceMs.load());
}

void Heartbeat::ResetAllLongestSilence() { allLongestSilenceMs = 0; }

std::chrono::milliseconds Heartbeat::RetryWait(std::chrono::milliseconds interval)
{
    return std::min(interval, std::chrono::milliseconds(100));
}

void Heartbeat::SetWaitHook(std::function<void(std::chrono::milliseconds)> hook) { waitHook() = std::move(hook); }

std::chrono::milliseconds Heartbeat::StopWait() { return std::chrono::milliseconds(2000); }

bool Heartbeat::StopAll()
{
    std::set<Heartbeat*> all;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        all = registry();
    }
    bool allEnded = true;
    for (Heartbeat* h : all) {
        h->stop();
        // Still hanging in a beat after the wait: its connection is cut off, so that the row it
        // refreshes is not refreshed again while (or after) the program ends.
        if (!h->ended()) {
            h->abandon();
            allEnded = false;
        }
    }
    return allEnded;
}

}  // namespace platform
