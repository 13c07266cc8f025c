#pragma once
// The tests' temporary folders (every QTemporaryDir, the databases, the children's folders) go to a
// file system in memory where the machine has one with room (/dev/shm, 2 GiB free), unless TMPDIR
// names a folder already. A test's database commits there cost no wait for the disk: what a test
// shows of its files and its commits does not depend on the disk (kill tests kill processes, not
// the machine), while flushing a shared disk made a test's wall time many times its processor time
// on a busy machine. The benchmarks keep the disk: their floors include the flushes the guarantee
// needs.
namespace testing_support {

// Before anything makes a temporary folder (the start of a test executable's main).
void KeepTestFoldersInMemory();

}  // namespace testing_support
