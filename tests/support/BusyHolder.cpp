#include "support/BusyHolder.h"

#include "platform/BusyWait.h"
#include "support/KillRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sqlite3.h>

// The other workstation's process: opens the database its first line names, then runs each line
// it is given, answering "ok" or "no". It never waits for a lock: what it cannot take at once it
// does not take.
KILL_CHILD(BusyHolderWorkstation)
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    std::string line;
    if (!std::getline(std::cin, line))
        return;
    sqlite3* db = nullptr;
    const bool open = sqlite3_open_v2(line.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    std::fputs(open ? "ok\n" : "no\n", stdout);
    std::fflush(stdout);
    while (open && std::getline(std::cin, line)) {
        const bool done = sqlite3_exec(db, line.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!done && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);  // half taken: nothing held
        std::fputs(done ? "ok\n" : "no\n", stdout);
        std::fflush(stdout);
    }
    sqlite3_close(db);
}

namespace testing_support {

bool OnMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

BusyHolder::BusyHolder(const QString& connectionString,
                       std::function<void(platform::Connection&, const QString&)> before)
{
    platform::SetBusyWaitLimit(std::chrono::milliseconds(100));
    bool started = StartKillChild(mOther, "BusyHolderWorkstation", mHome.path());
    while (started && nextLine() != "ready")
        started = mOther.state() == QProcess::Running;
    EXPECT_TRUE(started) << "the other workstation's process did not start";
    EXPECT_TRUE(run(platform::ConnectionStringValue(connectionString, QStringLiteral("Data Source"))))
        << "the other workstation could not open the database";
    mWatch.setInterval(0);
    QObject::connect(&mWatch, &QTimer::timeout, [this] {
        if (platform::BusyWait::Waiting()) {
            mFiredWhileWaiting = true;
            mWatch.stop();
        }
    });
    platform::SetStatementHooks(std::move(before), [this] {
        if (OnMainThread() && mHolding && mLetGoAtGiveUp)
            letGo();
    });
}

BusyHolder::~BusyHolder()
{
    platform::SetStatementHooks({}, {});
    platform::SetBusyWaitLimit(std::chrono::milliseconds(5000));
    if (mHolding)
        letGo();
    mOther.closeWriteChannel();
    if (!mOther.waitForFinished(30000))
        mOther.kill();
}

QByteArray BusyHolder::nextLine()
{
    while (!mOther.canReadLine())
        if (!mOther.waitForReadyRead(60000))
            return QByteArray();
    return mOther.readLine().trimmed();
}

bool BusyHolder::run(const QString& sql)
{
    if (mOther.state() != QProcess::Running)
        return false;
    mOther.write(sql.toUtf8() + '\n');
    return nextLine() == "ok";
}

bool BusyHolder::hold(const char* how)
{
    if (!run(QString::fromLatin1(how)))
        return false;
    mHolding = true;
    mFiredWhileWaiting = false;
    // Due at once and again at every turn of the event loop while it holds (a turn outside a wait,
    // as the window shows its progress, tells nothing): fired once a turn came inside a wait.
    mWatch.start();
    return true;
}

void BusyHolder::letGo()
{
    run(QStringLiteral("ROLLBACK"));
    mHolding = false;
    mWatch.stop();
}

QString BusyText(const QString& station, const QString& left)
{
    return station + QStringLiteral(u"กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่ จึงยังทำรายการนี้ไม่ได้ (รอแล้ว 1 วินาที)\r\n")
           + (left.isEmpty() ? QString() : left + QStringLiteral("\r\n")) + QStringLiteral(u"กรุณารอสักครู่ แล้วกดอีกครั้ง");
}

int TryBegin(const QString& file, const char* begin)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 0);
        rc = sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc;
}

}  // namespace testing_support
