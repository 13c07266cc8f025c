// Loaded into a test's child process (LD_PRELOAD): the file-system flush (syncfs) of a slow or
// failing disk, and the exclusive rename (renameat2) of a slow share. WEXIL_SYNCFS_DELAY_MS: how
// long each flush takes; WEXIL_SYNCFS_ERRNO: the error each flush then fails with (none: it
// flushes); WEXIL_RENAME_DELAY_MS: how long each exclusive rename takes (the placing of a file);
// WEXIL_FSYNC_DELAY_MS: how long each flush of one file takes (fsync, fdatasync: the database's
// commits). WEXIL_SHIM_SLOWED: a file that gets two letters for each call slowed, its capital when the
// call starts and the small letter when it returns ('f' a flush of the file system, 'r' a rename,
// 's' a flush of a file), so that a test knows the disk really was slow, and what was in progress.
// WEXIL_SHIM_BEATS: a file the run's heartbeat marks before each of its waits ('w' after a beat that
// wrote, 'n' after one that failed); when set, each flush of the file system lasts its delay and then
// until a beat begun after the flush began has written (at most WEXIL_SYNCFS_BEAT_CAP_MS), and marks
// '+' before its small letter when it ended by that beat, '!' when by the cap.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static void mark(char letter)
{
    const char* marks = getenv("WEXIL_SHIM_SLOWED");
    if (marks && *marks) {
        const int fd = open(marks, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            (void)!write(fd, &letter, 1);
            close(fd);
        }
    }
}

static void waitMs(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

static long long nowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// How many marks the heartbeat made so far.
static off_t beatsSoFar(const char* beats)
{
    struct stat st;
    return stat(beats, &st) == 0 ? st.st_size : 0;
}

// Whether a beat begun after the heartbeat's mark at `from` (the first one made after the flush
// began) has written: a 'w' past it, whose wait before came after the flush began.
static int beatWroteSince(const char* beats, off_t from)
{
    const int fd = open(beats, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[256];
    off_t at = from;
    int wrote = 0;
    ssize_t n;
    while (!wrote && (n = pread(fd, buffer, sizeof buffer, at)) > 0) {
        for (ssize_t i = 0; i < n && !wrote; ++i)
            wrote = at + i > from && buffer[i] == 'w';
        at += n;
    }
    close(fd);
    return wrote;
}

static void slowed(const char* variable, char letter, const char* beats)
{
    const char* delay = getenv(variable);
    if (!delay || atol(delay) <= 0)
        return;
    const long ms = atol(delay);
    mark((char)(letter - 'a' + 'A'));
    if (!beats || !*beats) {
        waitMs(ms);
        mark(letter);
        return;
    }
    const off_t from = beatsSoFar(beats);
    const long long start = nowMs();
    const char* capped = getenv("WEXIL_SYNCFS_BEAT_CAP_MS");
    const long long cap = capped && atol(capped) > ms ? atol(capped) : ms;
    waitMs(ms);
    int beaten = beatWroteSince(beats, from);
    while (!beaten && nowMs() - start < cap) {
        waitMs(10);
        beaten = beatWroteSince(beats, from);
    }
    mark(beaten ? '+' : '!');
    mark(letter);
}

int syncfs(int fd)
{
    const int saved = errno;
    slowed("WEXIL_SYNCFS_DELAY_MS", 'f', getenv("WEXIL_SHIM_BEATS"));
    errno = saved;
    const char* fail = getenv("WEXIL_SYNCFS_ERRNO");
    if (fail && atoi(fail) != 0) {
        errno = atoi(fail);
        return -1;
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    return real ? real(fd) : 0;
}

int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned int flags)
{
    const int saved = errno;
    slowed("WEXIL_RENAME_DELAY_MS", 'r', NULL);
    errno = saved;
    int (*real)(int, const char*, int, const char*, unsigned int) =
        (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(oldDir, oldPath, newDir, newPath, flags);
}

static int syncedFile(const char* name, int fd)
{
    const int saved = errno;
    slowed("WEXIL_FSYNC_DELAY_MS", 's', NULL);
    errno = saved;
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, name);
    return real ? real(fd) : 0;
}

int fsync(int fd) { return syncedFile("fsync", fd); }

int fdatasync(int fd) { return syncedFile("fdatasync", fd); }
