#include "platform/Heartbeat.h"

namespace platform {

Heartbeat::Heartbeat(const QString& connectionString, std::chrono::milliseconds interval,
                     std::function<bool(Connection&)> beat)
    : mConnectionString(connectionString), mInterval(interval), mBeat(std::move(beat))
{
    mThread = std::thread([this] { loop(); });
}

Heartbeat::~Heartbeat()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void Heartbeat::loop()
{
    // The connection belongs to this thread: opened, used and closed here.
    Connection conn;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mMutex);
            if (mWake.wait_for(lock, mInterval, [this] { return mStop; }))
                return;
        }
        try {
            if (!conn.IsOpen())
                conn.Open(mConnectionString);
            if (!mBeat(conn))
                mLost = true;
            ++mBeats;
        } catch (const Error&) {
            // A busy or unreachable database: the next beat tries again.
        }
    }
}

}  // namespace platform
