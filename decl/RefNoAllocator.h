#pragma once
// The one Ref. No. allocator: the next free number of a VAN's settings row (vorna).
//
// Every caller runs it inside its own transaction on the own database, and the first statement
// takes the write lock of the VAN row, so that two workstations number one after the other:
// the second waits until the first has committed (or rolled back) and then reads the counter
// the first wrote. The save, the copy and the Ref. No. change all number through here.
#include <QString>

namespace platform {
class Connection;
}

namespace shortdecl::RefNoAllocator {

struct Allocation {
    bool missingProfile = false;  // the row is missing or its PROFILE is blank: nothing taken
    bool missingRow = false;      // the row is missing (missingProfile is then set too)
    int recNo = 1;                // the VAN row (vorna.REC_NO)
    QString profile;              // its PROFILE, the first four characters of the number
    qint64 counter = 0;           // the running number of `transno`
    QString transno;              // PROFILE followed by the counter as nine digits
    QString ediUserId;            // its EDI_USERID
};

// Locks VAN row recNo (first statement), reads its profile and counter and forms the first
// Ref. No. after the counter that short_hdr does not hold. Writes nothing else; the caller's
// transaction must be open. Throws platform::Error on a database failure.
Allocation Reserve(platform::Connection& own, int recNo);
// Passes on to the next free number (after the key refused `a.transno`).
void Next(platform::Connection& own, Allocation& a);
// Stores the counter of the number taken (RUNNO).
void Take(platform::Connection& own, const Allocation& a);
// Reserve and Take in one (unless the profile is missing).
Allocation Allocate(platform::Connection& own, int recNo);

}  // namespace shortdecl::RefNoAllocator
