#pragma once
// The superuser may write into a read-only folder, so a test of that failure cannot see it as the
// superuser (as the tests run in CI). Such a test runs itself once more as an unprivileged user:
// the same test of the same executable in a child process whose user is "nobody".
#include <QString>

namespace testing_support {

// True when this process runs as the superuser.
bool RunsAsSuperuser();

// Runs the current test again in a child process of this test executable as the user "nobody"
// (its own temporary home, the same environment otherwise) and fails the current test when the
// child's run fails or cannot start; the child's output is printed. Call it only as the
// superuser (RunsAsSuperuser()).
void RunCurrentTestUnprivileged();

}  // namespace testing_support
