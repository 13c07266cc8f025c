#pragma once
// What the program checks before it changes a database (platform/Db.h's connections).
#include <functional>

namespace platform {

class Connection;

// `check` runs before the first statement that changes rows or the schema in each transaction of
// every connection of the program (inside the transaction, before that statement), and before each
// such statement sent outside a transaction; it refuses the write by throwing, and the statement is
// not run. It runs on the thread of the connection; the statements it sends itself are not checked
// (a write of a turn of the event loop that its wait for a busy database makes is). An empty
// function removes it.
void SetWriteCheck(std::function<void(Connection&)> check);

// While it lives, the connection's writes are not checked (SetWriteCheck): what a piece of work
// writes of its own bookkeeping that must not be left behind (a lock it holds, kept alive and
// released), never data. Opened and closed on the connection's thread.
class UncheckedWrites {
public:
    explicit UncheckedWrites(Connection& conn);
    ~UncheckedWrites();
    UncheckedWrites(const UncheckedWrites&) = delete;
    UncheckedWrites& operator=(const UncheckedWrites&) = delete;

private:
    Connection& mConn;
};

}  // namespace platform
