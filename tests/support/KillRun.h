#pragma once
// Kill tests: the test executable starts a copy of itself as a child that repeats one write
// without end, kills it with SIGKILL at random moments and checks what the write left.
//
// A child is a function registered under a name; the test executable's main() runs it instead of
// the tests when the environment names it (WEXIL_KILL_CHILD), with WEXIL_KILL_FOLDER as its work
// folder (its program folder and home). It writes "ready" on its standard output once it is set
// up, then loops until killed.
//
// The random delays of the kills come from a seed that each RunKillRounds prints; the environment
// variable WEXIL_KILL_SEED, when set, gives the seed instead, so that a failure seen once can be
// run again with the same delays.
#include <QProcess>
#include <QString>
#include <QRandomGenerator>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace testing_support {

using KillChild = std::function<void(const QString& folder)>;

// Registers a child under a name (at static initialisation: see KILL_CHILD below).
bool RegisterKillChild(const char* name, KillChild child);
// Runs the child that the environment names and returns the process's exit code; -1 when the
// environment names none (main() then runs the tests).
int RunKillChildFromEnvironment();

// Starts the child `name` on `folder` `rounds` times; each run is killed with SIGKILL after a
// random delay of up to maxDelayMs once it is ready, and `check` is called after each kill with
// the round's number. Fails the current test when a child cannot start or ends by itself.
void RunKillRounds(const char* name, const QString& folder, int rounds, int maxDelayMs,
                   const std::function<void(int round)>& check);
// The same with `copies` children at once on the same folder (two workstations), each killed
// after its own random delay; the environment gives each its number (WEXIL_KILL_COPY, from 0).
void RunKillRounds(const char* name, const QString& folder, int rounds, int maxDelayMs, int copies,
                   const std::function<void(int round)>& check);

// The same with the delays drawn from `delays` (a test that runs its rounds more than once draws
// them all from one seed).
void RunKillRounds(const char* name, const QString& folder, int rounds, int maxDelayMs, int copies,
                   QRandomGenerator& delays, const std::function<void(int round)>& check);

// One round of RunKillRounds (number `round`, passed to `check`): as many children as delays, each
// killed that many milliseconds after it is ready. False when the current test failed fatally (the
// rounds stop).
bool RunKillRound(const char* name, const QString& folder, int round, const std::vector<int>& delaysMs,
                  const std::function<void(int round)>& check);

// Starts the child `name` on `folder` once, in the environment RunKillRounds gives its children,
// and waits until it has written its first line ("ready"); the test stops it itself. False when it
// did not start or said nothing within a minute.
bool StartKillChild(QProcess& child, const char* name, const QString& folder);

// The seed of the kill delays: WEXIL_KILL_SEED when set (a decimal number), else a new random one.
quint32 KillSeed();
// Prints the seed of a kill test and how to run it again with it.
void PrintKillSeed(const char* name, quint32 seed);

// Tells the test whether a kill landed inside a write: the child brackets each write with
// begin() and end(), which count in a small file of the kill folder mapped into memory (what the
// child stored there survives its kill); after the kill, the test asks InsideWrite(). Each copy
// of a child (RunKillRounds with copies) has its own; a child makes its marker before it reports
// ready, and RunKillRounds removes the markers of the last round before it starts the next.
class WriteMarker {
public:
    // In the child: maps the marker of the folder, with both counts set to zero.
    explicit WriteMarker(const QString& folder);
    ~WriteMarker();
    WriteMarker(const WriteMarker&) = delete;
    WriteMarker& operator=(const WriteMarker&) = delete;
    void begin();
    void end();

    // In the test, after a kill: true when the child (copy `copy`) had begun a write it did not end.
    static bool InsideWrite(const QString& folder, int copy = 0);
    // The number of writes the child ended.
    static quint64 WritesEnded(const QString& folder, int copy = 0);

private:
    volatile quint64* mCounts = nullptr;
};

// What a child does once it is set up: tells the test it is ready, does `work` inside `marker`,
// and waits to be stopped.
[[noreturn]] void ReadyThenWrite(WriteMarker& marker, const std::function<void()>& work);

}  // namespace testing_support

#define WEXIL_KILL_CHILD_CAT2(a, b) a##b
#define WEXIL_KILL_CHILD_CAT(a, b) WEXIL_KILL_CHILD_CAT2(a, b)
// KILL_CHILD(name) { body using `folder` } defines and registers a child.
#define KILL_CHILD(name)                                                                                               \
    static void WEXIL_KILL_CHILD_CAT(killChild_, name)(const QString& folder);                                         \
    [[maybe_unused]] static const bool WEXIL_KILL_CHILD_CAT(killChildRegistered_, name) =                              \
        ::testing_support::RegisterKillChild(#name, &WEXIL_KILL_CHILD_CAT(killChild_, name));                          \
    static void WEXIL_KILL_CHILD_CAT(killChild_, name)([[maybe_unused]] const QString& folder)
