// Loaded into a test's child process (LD_PRELOAD): the file-system flush (syncfs) of a slow or
// failing disk. WEXIL_SYNCFS_DELAY_MS: how long each flush takes; WEXIL_SYNCFS_ERRNO: the error
// each flush then fails with (none: it flushes).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int syncfs(int fd)
{
    const char* delay = getenv("WEXIL_SYNCFS_DELAY_MS");
    if (delay) {
        const long ms = atol(delay);
        struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
    const char* fail = getenv("WEXIL_SYNCFS_ERRNO");
    if (fail && atoi(fail) != 0) {
        errno = atoi(fail);
        return -1;
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    return real ? real(fd) : 0;
}
