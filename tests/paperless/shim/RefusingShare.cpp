// Loaded with LD_PRELOAD by the tests of an out folder on a share that refuses an exclusive rename
// and hard links (as FUSE-mounted office shares and older kernels do): inside the folder named by
// WEXIL_REFUSING_FOLDER (read at each call, so that a test sets it once its folder exists), every
// rename with RENAME_NOREPLACE fails with EINVAL, every hard link with EPERM. Everything else, and
// every other folder, works as usual, but a rename into the folder takes as many milliseconds as
// WEXIL_REFUSING_RENAME_MS says (a slow share; none when it is not set).
// wexil_refusing_share_refusals tells how many calls it refused so far, and
// wexil_refusing_share_slowed_renames how many renames into the folder it slowed: a test proves by
// them that the code under test met the refusals and the slow share.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

std::atomic<int> refused{0};
std::atomic<int> slowed{0};

// Whether a path lies in the refusing folder.
bool onShare(const char* path)
{
    const char* folder = std::getenv("WEXIL_REFUSING_FOLDER");
    if (!folder || !*folder || !path)
        return false;
    const size_t n = std::strlen(folder);
    return std::strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

// A rename into the folder waits as a slow share does.
void slowShare(const char* newPath)
{
    const char* ms = std::getenv("WEXIL_REFUSING_RENAME_MS");
    if (!ms || !*ms || !onShare(newPath))
        return;
    const long wait = std::atol(ms);
    timespec t{wait / 1000, (wait % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
    ++slowed;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int rename(const char* oldPath, const char* newPath)
{
    slowShare(newPath);
    return int(syscall(SYS_renameat2, AT_FDCWD, oldPath, AT_FDCWD, newPath, 0));
}

__attribute__((visibility("default"))) int wexil_refusing_share_refusals() { return refused.load(); }

__attribute__((visibility("default"))) int wexil_refusing_share_slowed_renames() { return slowed.load(); }

__attribute__((visibility("default"))) int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                                                     unsigned int flags)
{
    if ((flags & RENAME_NOREPLACE) && (onShare(oldPath) || onShare(newPath))) {
        ++refused;
        errno = EINVAL;
        return -1;
    }
    slowShare(newPath);
    return int(syscall(SYS_renameat2, oldDir, oldPath, newDir, newPath, flags));
}

__attribute__((visibility("default"))) int link(const char* oldPath, const char* newPath)
{
    return linkat(AT_FDCWD, oldPath, AT_FDCWD, newPath, 0);
}

__attribute__((visibility("default"))) int linkat(int oldDir, const char* oldPath, int newDir, const char* newPath,
                                                  int flags)
{
    if (onShare(oldPath) || onShare(newPath)) {
        ++refused;
        errno = EPERM;
        return -1;
    }
    return int(syscall(SYS_linkat, oldDir, oldPath, newDir, newPath, flags));
}

}  // extern "C"
