/*
 * Detects the superuser and repeats the running gtest test in a child process that has given up
 * those rights. The parent looks up "nobody", prepares a home for it, starts its own executable
 * with a filter for just this test, and judges the run by exit status, exit code and output. In
 * the child RunsAsSuperuser returns false, so a test that branches on it does its real work there
 * instead of starting another child.
 */
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testing_support {

bool RunsAsSuperuser()
{
#ifdef Q_OS_UNIX
    // The effective user decides, as it is the one file permission checks go by.
    return ::geteuid() == 0;
#else
    return false;
#endif
}

void RunCurrentTestUnprivileged()
{
#ifdef Q_OS_UNIX
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    const struct passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user \"nobody\" to run " << test->name() << " without the superuser's rights";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // A home the child may write (the test makes its own folders below the temporary folder).
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The temporary folder belongs to the superuser and is closed to others, so the child could
    // not use it without this.
    ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), uid, gid), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    // For a test Name in suite Suite this gives --gtest_filter=Suite.Name.
    child.setArguments({QStringLiteral("--gtest_filter=%1.%2")
                            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    // Puts both output streams into the one buffer that is printed and searched for gtest's
    // summary below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The order matters: after setuid the process may no longer change its groups. The ids are
    // looked up beforehand and captured by value, and exit code 97 is recognised again when the
    // result is checked.
    child.setChildProcessModifier([uid, gid] {
        // Only what is safe between fork and exec; a child that cannot drop its rights ends at once.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(97);
    });
    child.start();
    ASSERT_TRUE(child.waitForStarted(30000)) << qPrintable(child.errorString());
    // Waits up to four minutes. On a failure here child is destroyed before home, which ends a
    // process still running before its folder is removed.
    ASSERT_TRUE(child.waitForFinished(240000)) << "the run as nobody did not end";
    const QByteArray out = child.readAll();
    std::printf("---- %s.%s as the user nobody (uid %u) ----\n%s---- end of the run as nobody ----\n",
                test->test_suite_name(), test->name(), unsigned(uid), out.constData());
    std::fflush(stdout);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the run as nobody failed"
                                   << (child.exitCode() == 97 ? ": it could not drop the superuser's rights" : "");
    // gtest runs nothing, and passes, when the filter names no test.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << "the run as nobody did not run the test";
#endif
}

}  // namespace testing_support
