#include "support/BusyHolder.h"

#include "platform/BusyWait.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace testing_support {

bool OnMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

BusyHolder::BusyHolder(const QString& connectionString,
                       std::function<void(platform::Connection&, const QString&)> before)
{
    platform::SetBusyWaitLimit(std::chrono::milliseconds(100));
    mOther.Open(connectionString);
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
    mOther.Close();
}

bool BusyHolder::hold(const char* how)
{
    // Through the driver: the holder's own statement is none of the program's waits.
    QSqlQuery q(mOther.Database());
    if (!q.exec(QString::fromLatin1(how)))
        return false;
    mHolding = true;
    mFiredWhileWaiting = false;
    QTimer::singleShot(0, [this] { mFiredWhileWaiting = platform::BusyWait::Waiting(); });
    return true;
}

void BusyHolder::letGo()
{
    QSqlQuery q(mOther.Database());
    q.exec(QStringLiteral("ROLLBACK"));
    mHolding = false;
}

QString BusyText(const QString& station)
{
    return station
           + QStringLiteral(u"กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่ จึงยังทำรายการนี้ไม่ได้ (รอแล้ว 1 วินาที)\r\n"
                            u"กรุณารอสักครู่ แล้วกดอีกครั้ง");
}

}  // namespace testing_support
