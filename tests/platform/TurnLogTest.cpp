// The program writes a turn of the event loop inside an open transaction that is not the work's
// own (a box shown inside a unit of work) to its log; the work's own turns and turns outside any
// transaction write nothing.
#include "platform/BusyWait.h"
#include "platform/Db.h"
#include "platform/TurnLog.h"
#include "support/OneTableDb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

class TurnLogTest : public testing_support::OneTableDb {
protected:
    void TearDown() override
    {
        platform::SetUnmarkedTurnHook({});
        OneTableDb::TearDown();
    }
    QString log() const
    {
        QFile f(path("program.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(TurnLogTest, ATurnOfAnotherLoopInsideATransactionIsWrittenToTheLog)
{
    platform::LogUnmarkedTurns(path("program.log"));
    // Outside a transaction, and the work's own turn inside one: nothing.
    QCoreApplication::processEvents();
    conn.BeginTrans();
    conn.Execute("update t set n=1 where k=1");
    platform::TurnEvents();
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
    // A loop of its own inside the work (a box's): written, once for the burst.
    QEventLoop box;
    QTimer::singleShot(0, &box, [&] { box.quit(); });
    box.exec();
    QCoreApplication::processEvents();
    conn.CommitTrans();
    const QStringList lines = log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << log().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("inside an open database transaction")));
    EXPECT_TRUE(platform::ProgramLogFile().endsWith(QStringLiteral(".log")));
}

}  // namespace
