#pragma once
// Per-test environment: a temporary program folder (WEXIL_HOME), HOME and the per-user
// settings store inside it, the scripted prompter, a frozen clock and an exit hook that
// throws platform::ProgramExit instead of ending the test run.
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace testing_support {

// Before the QApplication of a test or benchmark executable: the offscreen platform and the
// project's font aliases (Thai faces), unless the environment names others.
void UseHeadlessPlatform();

class TestEnv : public ::testing::Test {
public:
    // What the window tests' entry adds to every test's set-up and tear-down (the modal seam);
    // the logic tests run without it.
    static void SetWindowsSetUp(std::function<void(TestEnv&)> setUp, std::function<void()> tearDown);

protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary program folder (no trailing separator).
    QString folder() const { return mDir->path(); }
    QString path(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;

public:
    std::shared_ptr<ScriptedPrompter> prompter;
    // objectNames of the modal windows of our own that were run; none blocks: each is closed
    // at once with Rejected unless a test installs its own ui::SetModalHook.
    QStringList shownDialogs;
    // The clock stands at this moment unless a test sets another.
    static QDateTime defaultNow() { return QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)); }

protected:
private:
    std::unique_ptr<QTemporaryDir> mDir;
    QByteArray mOldHome, mOldWexilHome, mOldXdg;
};

}  // namespace testing_support
