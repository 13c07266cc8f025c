// Test entry: a QApplication on the offscreen platform with the Thai font aliases; or the write
// loop of a kill test's child (support/KillRun.h).
#include "support/KillRun.h"
#include "support/TestEnv.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::UseHeadlessPlatform();
    QApplication app(argc, argv);
    // A child of a kill test runs its write loop instead of the tests.
    if (const int code = testing_support::RunKillChildFromEnvironment(); code >= 0)
        return code;
    ui::InstallReadOnlyLook(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
