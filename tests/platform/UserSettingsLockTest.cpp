// The settings store's lock file left by a program stopped between making it and writing its owner
// in it: the next writer takes it once it is two seconds old, instead of waiting half a minute; a
// lock whose owner is written is left to its owner.
#include "platform/UserSettings.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An empty lock file at `path`, last changed `secondsAgo` seconds ago.
void ownerlessLock(const QString& path, int secondsAgo)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

TEST(UserSettingsLockTest, AnOwnerlessLockIsFreedOnceItIsTwoSecondsOld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("store.conf.lock"));
    // Made by a program stopped a moment ago (the next child of a test that kills them), or long ago.
    for (const int secondsAgo : {0, 10, 25}) {
        SCOPED_TRACE(secondsAgo);
        ASSERT_NO_FATAL_FAILURE(ownerlessLock(path, secondsAgo));
        platform::FreeOwnerlessLock(path);
        // What the store's next writer finds (the lock's own rules: half a minute for a lock with no owner).
        QLockFile next(path);
        EXPECT_TRUE(next.tryLock(0));
        next.unlock();
        QFile::remove(path);
    }
}

// A live owner in this process holds the lock file open under the system's own lock, which the lock's
// removal of a stale file also takes: that alone keeps the owner's file whatever FreeOwnerlessLock
// does (without its owner check it only waits its three seconds and gives up). So this test sees
// the owner kept, not the check itself; the next one does.
TEST(UserSettingsLockTest, ALockWithALiveOwnerIsLeftHowOldSoEverItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("store.conf.lock"));
    QLockFile owner(path);
    ASSERT_TRUE(owner.tryLock(0));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-10), QFileDevice::FileModificationTime));
    }
    platform::FreeOwnerlessLock(path);
    EXPECT_TRUE(owner.isLocked());
    QLockFile next(path);
    EXPECT_FALSE(next.tryLock(0)) << "a live owner's lock was taken";
}

// A lock file with its owner written and no system lock held on it: what a workstation sharing the
// settings folder leaves (the system's lock does not reach across computers), or a live program of
// this computer on a file system without such locks. Ten seconds old, it is past the two seconds
// after which FreeOwnerlessLock takes a lock nobody can ask about; it is left as it is, so that
// only the lock's own rules (its owner asked) decide.
TEST(UserSettingsLockTest, ALockWithItsOwnerWrittenIsNeverTakenByTheOwnerlessRule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("store.conf.lock"));
    // What a live owner writes: this program, as a lock of its own writes it.
    QByteArray ours;
    {
        QLockFile own(path);
        ASSERT_TRUE(own.tryLock(0));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ours = f.readAll();
        own.unlock();
    }
    const QList<QByteArray> lines = ours.split('\n');
    ASSERT_GE(lines.size(), 3) << ours.toStdString();
    QList<QByteArray> elsewhere = lines;
    elsewhere[2] = "another-workstation";
    struct Case {
        const char* owner;
        QByteArray content;
    };
    for (const Case& c :
         {Case{"a live program of this computer", ours}, Case{"a program of another computer", elsewhere.join('\n')}}) {
        SCOPED_TRACE(c.owner);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.content), c.content.size());
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-10), QFileDevice::FileModificationTime));
        }
        platform::FreeOwnerlessLock(path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "the owner's lock was removed";
        EXPECT_EQ(f.readAll(), c.content) << "the owner's lock was taken";
        f.close();
        QFile::remove(path);
    }
}

}  // namespace
