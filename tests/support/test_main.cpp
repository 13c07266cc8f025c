// Test entry: a QApplication on the offscreen platform with the Thai font aliases; or the write
// loop of a kill test's child (support/KillRun.h).
#include "support/KillRun.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", WEXIL_FONTCONFIG_FILE);
    QApplication app(argc, argv);
    // A child of a kill test runs its write loop instead of the tests.
    if (const int code = testing_support::RunKillChildFromEnvironment(); code >= 0)
        return code;
    ui::InstallReadOnlyLook(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
