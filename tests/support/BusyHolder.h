#pragma once
// Another workstation that holds a database in a write or a read of its own (a transaction in
// another process: a copy of the test executable with a connection of its own) for longer than a
// statement of this one waits: it lets go once a statement of the main thread has given up waiting
// for it (platform/BusyWait.h), and a timer of the main thread is due at every turn of the event loop
// while it holds the database, so a test can tell whether the windows ran while the statement waited. Statement waits
// are a tenth of a second while it lives. The other process never waits itself: what it cannot
// take at once it does not take.
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace testing_support {

// What a transaction of another connection to a database file, begun by `begin` ("BEGIN
// IMMEDIATE", "BEGIN EXCLUSIVE"), meets at once: SQLITE_OK or SQLITE_BUSY.
int TryBegin(const QString& file, const char* begin);

// What a write transaction of another connection to a database file meets at once: SQLITE_OK when
// no other holds its write lock, SQLITE_BUSY when one does.
inline int TryWrite(const QString& file) { return TryBegin(file, "BEGIN IMMEDIATE"); }

// A prompter that, at each message box, tells what another connection's write meets then
// (results: TryWrite's answers in order): whether the database is free while the box is shown. A box
// the program keeps for later (platform::DeferredMessages) is also probed when it is asked for
// (kept: its text and TryWrite's answer then), as the database stands at that moment.
class WriteCheckingPrompter : public ScriptedPrompter {
public:
    explicit WriteCheckingPrompter(QString file) : mFile(std::move(file))
    {
        platform::SetKeptBoxHook([this](const QString& text) { kept.append({text, TryWrite(mFile)}); });
    }
    ~WriteCheckingPrompter() override { platform::SetKeptBoxHook({}); }
    WriteCheckingPrompter(const WriteCheckingPrompter&) = delete;
    WriteCheckingPrompter& operator=(const WriteCheckingPrompter&) = delete;
    int msgBox(const QString& text, int style, const QString& title) override
    {
        results << TryWrite(mFile);
        return ScriptedPrompter::msgBox(text, style, title);
    }
    QList<int> results;
    QList<QPair<QString, int>> kept;

private:
    QString mFile;
};

class BusyHolder {
public:
    // `before`: called before each statement of the program's connections, as
    // platform::SetStatementHooks passes them (none: no such call).
    explicit BusyHolder(const QString& connectionString,
                        std::function<void(platform::Connection&, const QString&)> before = {});
    ~BusyHolder();
    BusyHolder(const BusyHolder&) = delete;
    BusyHolder& operator=(const BusyHolder&) = delete;

    // Takes the database ("BEGIN EXCLUSIVE": nobody reads; "BEGIN IMMEDIATE": others read but do
    // not write; kReading: others read and write but do not commit, the database being in
    // rollback-journal mode), without waiting itself; false when it could not.
    bool hold(const char* how);
    static constexpr const char* kReading = "BEGIN; SELECT count(*) FROM sqlite_master";
    void letGo();
    bool holding() const { return mHolding; }
    // Whether it lets go once a statement of the main thread gave up waiting for it (as it does
    // unless told otherwise); holding on, nobody reads while it holds "BEGIN EXCLUSIVE".
    void letGoAtGiveUp(bool letGo) { mLetGoAtGiveUp = letGo; }
    // Whether the window's timer, due at every turn of the event loop since the last hold, fired
    // while a statement waited for the database.
    bool firedWhileWaiting() const { return mFiredWhileWaiting; }

private:
    // Runs one line of SQL in the other process: whether it went through.
    bool run(const QString& sql);
    QByteArray nextLine();  // the other process's next line of output ("" when none came)
    QTemporaryDir mHome;    // the other process's folder
    QProcess mOther;
    bool mHolding = false;
    bool mLetGoAtGiveUp = true;
    bool mFiredWhileWaiting = false;
    QTimer mWatch;  // the window's timer
};

// What the user is told of a database `station` writes in ("เครื่อง WS-B", "เครื่องอื่น") while a
// statement waits a tenth of a second; `left` what the stopped work left, when it says.
QString BusyText(const QString& station, const QString& left = QString());
// Whether a statement runs on the program's main thread.
bool OnMainThread();

}  // namespace testing_support
