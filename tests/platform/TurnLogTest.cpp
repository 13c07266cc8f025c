// The program writes a turn of the event loop inside an open transaction that is not the work's
// own (a box shown inside a unit of work) to its log; the work's own turns and turns outside any
// transaction write nothing. Where the program folder cannot be written, the log is in the user's
// own folder.
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/ProgramFolder.h"
#include "platform/TurnLog.h"
#include "support/OneTableDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

class TurnLogTest : public testing_support::OneTableDb {
protected:
    void SetUp() override
    {
        OneTableDb::SetUp();
        // The user's application data folder inside the test's home.
        mOldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", path("home/.local/share").toUtf8());
    }
    void TearDown() override
    {
        platform::SetUnmarkedTurnHook({});
        QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_HOME", mOldData);
        OneTableDb::TearDown();
    }
    static QString read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString log() const { return read(path("program.log")); }
    // A box's loop inside the work.
    void boxInsideTheWork()
    {
        conn.BeginTrans();
        conn.Execute("update t set n=n+1 where k=1");
        QEventLoop box;
        QTimer::singleShot(0, &box, [&] { box.quit(); });
        box.exec();
        QCoreApplication::processEvents();
        conn.CommitTrans();
    }
    QByteArray mOldData;
};

TEST_F(TurnLogTest, ATurnOfAnotherLoopInsideATransactionIsWrittenToTheLog)
{
    platform::LogUnmarkedTurns(path("program.log"));
    // Outside a transaction, and the work's own turn inside one: nothing.
    QCoreApplication::processEvents();
    conn.BeginTrans();
    conn.Execute("update t set n=1 where k=1");
    platform::TurnEvents();
    conn.CommitTrans();
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
    // A loop of its own inside the work (a box's): written, once for the burst, at the program's time.
    boxInsideTheWork();
    QStringList lines = log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << log().toStdString();
    EXPECT_TRUE(lines.first().startsWith(defaultNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "))))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("inside an open database transaction")));
    // Within five seconds: counted, and told with the next line.
    boxInsideTheWork();
    platform::Clock::advanceSteady(5000);
    boxInsideTheWork();
    lines = log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << log().toStdString();
    EXPECT_TRUE(lines.last().contains(QStringLiteral("more such turns since the line before")));
    EXPECT_EQ(platform::ProgramLogFile(),
              folder() + QStringLiteral("/") + platform::ExeName() + QStringLiteral(".log"));
}

// A program folder its user cannot write in: the log is the file of that name in the user's
// application data folder (inside the test's home). The folder made read-only refuses a user who
// is not the superuser; a folder in the log's place refuses everyone.
TEST_F(TurnLogTest, WhereTheProgramFolderRefusesTheLogIsInTheUsersFolder)
{
    const struct {
        const char* what;
        bool readOnly;  // the program folder without the right to write
        bool folderIn;  // a folder where the log file would be
    } cases[] = {
        {"writable", false, false},
        {"read-only", true, false},
        {"taken", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path("program")).removeRecursively();
        QDir(path("home/.local")).removeRecursively();
        ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("program")));
        const QString logFile = path("program/WEXIL.log");
        if (c.folderIn) {
            ASSERT_TRUE(QDir(path("program")).mkdir(QStringLiteral("WEXIL.log")));
        }
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::ExeOwner));
        }
        // Whether this user can write there after all (the superuser can in a read-only folder).
        bool refused = c.folderIn;
        if (c.readOnly) {
            QFile probe(path("program/probe"));
            refused = !probe.open(QIODevice::WriteOnly);
            probe.remove();
        }
        const QString user = platform::UserLogFile(logFile);
        ASSERT_TRUE(user.startsWith(path("home/"))) << user.toStdString();
        ASSERT_TRUE(user.endsWith(QStringLiteral("/WEXIL.log"))) << user.toStdString();
        platform::LogUnmarkedTurns(logFile);
        boxInsideTheWork();
        platform::SetUnmarkedTurnHook({});
        const QString written = read(refused ? user : logFile);
        EXPECT_EQ(written.count(QLatin1Char('\n')), 1) << written.toStdString();
        EXPECT_TRUE(written.contains(QStringLiteral("inside an open database transaction"))) << written.toStdString();
        EXPECT_TRUE(read(refused ? logFile : user).isEmpty());
        QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

}  // namespace
