#pragma once
// A sign of life a long piece of work gives on the database while it runs: a thread of its own,
// with a connection of its own to the same database, calls `beat` at each interval until the
// heartbeat is destroyed. It goes on while the work waits for another program, or keeps the main
// thread busy, and it ends with the process: a row it refreshes goes stale soon after its holder
// is gone, whatever ended it.
#include "platform/Db.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class Heartbeat {
public:
    // beat gets the heartbeat's own connection; it returns false when what it refreshes is no longer
    // there (lost() then turns true). A failure of a beat (a busy database) is tried again at the next.
    Heartbeat(const QString& connectionString, std::chrono::milliseconds interval,
              std::function<bool(Connection&)> beat);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // True once a beat found its row gone (another holder took it over).
    bool lost() const { return mLost.load(); }
    // The beats done so far (tests).
    int beats() const { return mBeats.load(); }

private:
    void loop();

    QString mConnectionString;
    std::chrono::milliseconds mInterval;
    std::function<bool(Connection&)> mBeat;
    std::atomic<bool> mLost{false};
    std::atomic<int> mBeats{0};
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::thread mThread;
};

}  // namespace platform
