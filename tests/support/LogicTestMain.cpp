// Entry of the logic tests: a QGuiApplication (no widgets) on the offscreen platform with the
// Thai font aliases; or the write loop of a kill test's child (support/KillRun.h).
#include "support/KillRun.h"
#include "support/MemoryFolders.h"
#include "support/TestEnv.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::UseHeadlessPlatform();
    testing_support::KeepTestFoldersInMemory();
    QGuiApplication app(argc, argv);
    // A child of a kill test runs its write loop instead of the tests.
    if (const int code = testing_support::RunKillChildFromEnvironment(); code >= 0)
        return code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
