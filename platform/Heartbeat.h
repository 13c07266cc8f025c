#pragma once
// A sign of life a long piece of work gives on the database while it runs: a thread of its own,
// with a connection of its own to the same database, calls `beat` at each interval until the
// heartbeat is stopped or destroyed. It goes on while the work waits for another program, or keeps
// the main thread busy, and it ends with the process: a row it refreshes goes stale soon after its
// holder is gone, whatever ended it.
//
// Stopping waits a bounded time for the thread (a beat may hang in opening an unreachable
// database): a thread that does not end in time is left to end by itself, with nothing of the
// heartbeat object in its hands. The program's end (platform::EndProgram) stops every heartbeat
// first, so that no thread uses its connection while the program ends: the connection of a thread
// still hanging in a beat after the stop's wait is cut off from its database (Connection::Abandon),
// and the program then ends without running the destructors the thread could still be using.
#include "platform/Db.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class Heartbeat {
public:
    // beat gets the heartbeat's own connection; it returns false when what it refreshes is no longer
    // there (lost() then turns true). A beat that fails (a busy database, once its bounded wait is
    // over) is no loss: it is tried again after RetryWait, not after a whole interval.
    Heartbeat(const QString& connectionString, std::chrono::milliseconds interval,
              std::function<bool(Connection&)> beat);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // Ends the beats: waits for the thread at most StopWait(); nothing is done a second time.
    void stop();
    // True once a beat found its row gone (another holder took it over).
    bool lost() const;
    // The beats done so far (tests).
    int beats() const;
    // The failures of beats so far (a busy or unreachable database), which the thread swallows.
    int failures() const;
    // The longest time without a beat that succeeded, from the start to the stop.
    std::chrono::milliseconds longestSilence() const;
    // Gives a beat that is due its turn: called by the work, between its writes and holding nothing
    // the beat waits for, it waits until the beat that is due now (its interval over) has been tried,
    // at most the interval and never more than a second. Work that writes one short transaction
    // after another would otherwise leave the beat no moment to write in. A beat that did not end
    // in that time (an unreachable database) is not waited for again.
    void giveWay() const;

    // The failures of beats of every heartbeat of the program so far (tests).
    static int AllFailures();
    // The longest silence of any heartbeat of the program since the last reset (tests).
    static std::chrono::milliseconds AllLongestSilence();
    static void ResetAllLongestSilence();
    // How soon a beat that failed is tried again.
    static std::chrono::milliseconds RetryWait(std::chrono::milliseconds interval);
    // Tests: told of each wait of every heartbeat's thread before it waits (on that thread).
    static void SetWaitHook(std::function<void(std::chrono::milliseconds)> hook);
    // Stops every heartbeat of the program (the program's end); the connection of one that still
    // hangs in a beat after the wait is abandoned. False when one did.
    static bool StopAll();
    // The longest a stop waits for the thread.
    static std::chrono::milliseconds StopWait();

    struct State;

private:
    // Whether the thread has ended.
    bool ended() const;
    // Cuts the thread's connection off from its database.
    void abandon();
    std::shared_ptr<State> mState;
};

}  // namespace platform
