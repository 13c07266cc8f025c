#pragma once
// Where the program's document writers put a file's bytes on the disk: a writer tells Begun() just
// before the first byte of the file (its temporary) is written and Ended() once its last byte is
// there and the file has its name. Nothing in the program listens; a kill test's child does, to
// know that its kill landed while the file itself was being written (not while the data was read
// or the pages composed).
#include <functional>

namespace platform::WriteWatch {

// Both run on the writing thread; empty functions stop the watch.
void Set(std::function<void()> begun, std::function<void()> ended);
void Begun();
void Ended();

// Tells Ended() when it goes, once Begun() was told through it: a write that fails half-way ends
// its watch too.
class Span {
public:
    Span() = default;
    ~Span() { end(); }
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;
    void begin()
    {
        if (!mOpen) {
            mOpen = true;
            Begun();
        }
    }
    void end()
    {
        if (mOpen) {
            mOpen = false;
            Ended();
        }
    }

private:
    bool mOpen = false;
};

}  // namespace platform::WriteWatch
