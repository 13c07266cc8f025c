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

}  // namespace
