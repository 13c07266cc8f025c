#pragma once
// What a turn of the event loop inside a piece of work's open transaction may send that
// transaction's connection, each kind of statement once: every write, opening or end of a
// transaction is refused (err::WriteDuringAnotherWork), whatever its first word; reads go through.
// The statements work on a table t (k integer primary key, n integer) holding the row k=1; none
// that is refused leaves a row k=2 or changes n.
#include "platform/Db.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

struct TurnStatement {
    const char* what;
    std::function<void(platform::Connection&)> statement;
    bool refused;
};

inline std::vector<TurnStatement> TurnStatements()
{
    using platform::Connection;
    return {
        {"insert", [](Connection& c) { c.Execute("insert into t (k, n) values (2, 7)"); }, true},
        {"replace into", [](Connection& c) { c.Execute("replace into t (k, n) values (2, 7)"); }, true},
        {"with ... insert",
         [](Connection& c) { c.Execute("with v(k, n) as (select 2, 7) insert into t (k, n) select k, n from v"); },
         true},
        {"/* */ insert", [](Connection& c) { c.Execute("/* a note */ insert into t (k, n) values (2, 7)"); }, true},
        {"-- insert", [](Connection& c) { c.Execute("-- a note\n  update t set n=9"); }, true},
        {"a write through a query", [](Connection& c) { c.Query("insert into t (k, n) values (2, 7) returning k"); },
         true},
        {"the commit", [](Connection& c) { c.CommitTrans(); }, true},
        {"the rollback", [](Connection& c) { c.RollbackTrans(); }, true},
        {"a begin", [](Connection& c) { c.BeginTrans(); }, true},
        {"a commit statement", [](Connection& c) { c.Execute("COMMIT"); }, true},
        {"a rollback statement", [](Connection& c) { c.Execute("/* */ rollback"); }, true},
        {"a transaction of its own",
         [](Connection& c) {
             platform::Transaction t(c);
             c.Execute("update t set n=9");
             t.Commit();
         },
         true},
        {"a read", [](Connection& c) { c.Query("select n from t where k=1"); }, false},
        {"a read with a common table expression",
         [](Connection& c) { c.Query("with v(k) as (select 1) select n from t join v on v.k=t.k"); }, false},
    };
}

// The verdict on one statement sent from a turn: a read ran; anything else was refused as a write
// during another work. False where the statement was refused, for the caller's further checks.
inline bool ExpectTurnVerdict(const TurnStatement& c, bool ran, const std::optional<platform::Error>& refused)
{
    if (!c.refused) {
        EXPECT_TRUE(ran) << (refused ? refused->description().toStdString() : std::string());
        return false;
    }
    if (!refused) {
        ADD_FAILURE() << "went through";
        return false;
    }
    EXPECT_EQ(refused->number(), platform::err::WriteDuringAnotherWork) << refused->description().toStdString();
    return true;
}

}  // namespace testing_support
