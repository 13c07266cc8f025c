// The heap every program of the project keeps, set once at its start (before main), in this one
// place: each executable that links the platform library links this file's object too (see the
// top CMakeLists.txt), so no part of the program sets the process-wide heap after it.
//
// With glibc's defaults a block of 128 KiB or more is mapped on its own and given back when freed,
// and the heap's free top is given back to the system once it passes 128 KiB. Two kinds of work
// paid for that again and again:
// - A savepoint's journal lives in memory in one piece of 64 KiB (SQLite's statement journal),
//   taken at the savepoint's first write and given back at its release: a send run that stores
//   each document under a savepoint of its own took the top of the heap back once a document.
// - The PDF engine compresses each page through two buffers of 10 MB that it takes and gives back
//   page by page: mapped again for each page, a third of the time of a long document.
// Blocks under 32 MiB come from the heap, and the heap keeps up to 64 MiB free at its top (glibc's
// own dynamic threshold would rise too, but a set trim stops it from moving).
#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

struct KeptHeap {
    KeptHeap()
    {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    }
} const keptHeap;

}  // namespace
#endif
