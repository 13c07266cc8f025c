// Loaded into a test's child process (LD_PRELOAD): the machine's name (the node name of uname,
// which the program takes for its workstation's name) is the one WEXIL_WORKSTATION gives, so
// that the child is another workstation than the test that started it on the same machine.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/utsname.h>

int uname(struct utsname* name)
{
    int (*real)(struct utsname*) = (int (*)(struct utsname*))dlsym(RTLD_NEXT, "uname");
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    const int rc = real(name);
    const char* station = getenv("WEXIL_WORKSTATION");
    if (rc == 0 && station && *station) {
        strncpy(name->nodename, station, sizeof name->nodename - 1);
        name->nodename[sizeof name->nodename - 1] = '\0';
    }
    return rc;
}
