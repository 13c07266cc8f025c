// Entry of the window tests: a QApplication on the offscreen platform with the Thai font aliases
// and the program's read-only look and wait cursor; every test's modal windows of our own are recorded and closed
// at once with Rejected unless the test installs its own ui::SetModalHook; a Qt warning of our own
// code's faults fails the running test (support/windows/QtWarningsFail.h). Or the write loop of a
// kill test's child (support/KillRun.h).
#include "support/KillRun.h"
#include "support/MemoryFolders.h"
#include "support/TestEnv.h"
#include "support/windows/QtWarningsFail.h"
#include "ui/BusyWaitCursor.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::UseHeadlessPlatform();
    testing_support::KeepTestFoldersInMemory();
    QApplication app(argc, argv);
    // A child of a kill test runs its write loop instead of the tests.
    if (const int code = testing_support::RunKillChildFromEnvironment(); code >= 0)
        return code;
    ui::InstallReadOnlyLook(app);
    ui::InstallBusyWaitCursor();
    testing_support::InstallQtWarningsFail();
    testing_support::TestEnv::SetWindowsSetUp(
        [](testing_support::TestEnv& env) {
            ui::SetModalHook([&env](QDialog& d) {
                env.shownDialogs << d.objectName();
                return int(QDialog::Rejected);
            });
        },
        [] { ui::SetModalHook({}); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
