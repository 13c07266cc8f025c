#pragma once
// A kill test's marker (WriteMarker) of the writes of an SQLite connection, as its engine makes
// them: the first row a transaction changes begins a write; the statement after which no
// transaction is open any more (its commit, once stored, or its rollback) ends it. A kill the
// marker finds inside a write came after the child changed a row and before that change was stored
// or taken back.
//
// With a pause, the child waits that long at each row it changes: a write's moments between its
// file work and its commit, a few microseconds wide, become wide enough for random kills to land in.
#include "platform/Db.h"
#include "support/KillRun.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace testing_support {

class DatabaseWrites {
public:
    // Marks the writes of `conn` in the marker of `folder` (none for a connection of another kind).
    DatabaseWrites(platform::Connection& conn, const QString& folder, int pauseMs = 0)
        : mMarker(folder), mPauseMs(pauseMs)
    {
        const QVariant handle = conn.Database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return;
        mDb = *static_cast<sqlite3* const*>(handle.data());
        sqlite3_update_hook(mDb, &DatabaseWrites::changed, this);
        sqlite3_trace_v2(mDb, SQLITE_TRACE_PROFILE, &DatabaseWrites::ran, this);
    }
    DatabaseWrites(const DatabaseWrites&) = delete;
    DatabaseWrites& operator=(const DatabaseWrites&) = delete;

private:
    static void changed(void* self, int, const char*, const char*, sqlite3_int64)
    {
        auto* w = static_cast<DatabaseWrites*>(self);
        if (!w->mOpen) {
            w->mOpen = true;
            w->mMarker.begin();
        }
        if (w->mPauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(w->mPauseMs));
    }
    static int ran(unsigned, void* self, void*, void*)
    {
        auto* w = static_cast<DatabaseWrites*>(self);
        if (w->mOpen && sqlite3_get_autocommit(w->mDb)) {
            w->mOpen = false;
            w->mMarker.end();
        }
        return 0;
    }
    WriteMarker mMarker;
    sqlite3* mDb = nullptr;
    bool mOpen = false;
    int mPauseMs = 0;
};

}  // namespace testing_support
