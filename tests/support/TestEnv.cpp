/*
 * Swaps the process-wide surroundings of a test and puts them back afterwards. SetUp makes the
 * folder first, since the paths that follow lie inside it, and saves the old environment variables
 * before overwriting them. TearDown runs the optional windows hook first and deletes the folder
 * last, so nothing is torn down while a later step still relies on it.
 */
#include "support/TestEnv.h"

#include "platform/Clock.h"
#include "platform/ExitHook.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace testing_support {

namespace {
// A function-local static exists from its first use, so SetWindowsSetUp also works from another
// file's static initialiser. Left empty, the hook is skipped.
std::function<void(TestEnv&)>& windowsSetUp()
{
    static std::function<void(TestEnv&)> setUp;
    return setUp;
}
std::function<void()>& windowsTearDown()
{
    static std::function<void()> tearDown;
    return tearDown;
}
}  // namespace

void TestEnv::SetWindowsSetUp(std::function<void(TestEnv&)> setUp, std::function<void()> tearDown)
{
    windowsSetUp() = std::move(setUp);
    windowsTearDown() = std::move(tearDown);
}

void TestEnv::SetUp()
{
    mDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(mDir->isValid());
    mOldHome = qgetenv("HOME");
    mOldWexilHome = qgetenv("WEXIL_HOME");
    mOldXdg = qgetenv("XDG_CONFIG_HOME");
    QDir(folder()).mkpath(QStringLiteral("home/.config"));
    qputenv("WEXIL_HOME", folder().toUtf8());
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home/.config")).toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("home/.config")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("home/.config")));
    prompter = std::make_shared<ScriptedPrompter>();
    platform::SetPrompter(prompter);
    platform::Clock::set(defaultNow());
    platform::SetExitHook([](int code) { throw platform::ProgramExit(code); });
    // Comes last, so the hook finds the folder, prompter, clock and exit hook of this test in
    // place.
    if (windowsSetUp())
        windowsSetUp()(*this);
}

void TestEnv::TearDown()
{
    if (windowsTearDown())
        windowsTearDown()();
    platform::SetExitHook({});
    platform::Clock::reset();
    platform::SetPrompter(nullptr);
    qputenv("HOME", mOldHome);
    qputenv("WEXIL_HOME", mOldWexilHome);
    qputenv("XDG_CONFIG_HOME", mOldXdg);
    mDir.reset();
}

void TestEnv::writeFile(const QString& name, const QByteArray& bytes) const
{
    // Opening does not create missing parent folders; a test makes those itself.
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray TestEnv::readFile(const QString& name) const
{
    QFile f(path(name));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void UseHeadlessPlatform()
{
    // A variable that is set but empty counts as not set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", WEXIL_FONTCONFIG_FILE);
}

}  // namespace testing_support
