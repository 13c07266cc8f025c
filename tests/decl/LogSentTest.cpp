// The send log tblLogSent: the send date and remark of its rows, the row of a manual filing.
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <functional>

namespace {

using testing_support::DbEnv;

// Checks how rows of tblLogSent get their date, remark, item number and contents. SendLogDateOf
// and PaperlessRemark are tested as plain functions of the database kind, without a database.
// AddSendLogRow gets its values and connection from the caller, while CheckLogSent2 takes only the
// Ref. No. and draws on the declaration's header and the program state. The fixture seeds
// declarations ending in 1 and 2; tests use the one ending in 9 where no header may exist. Errors
// of CheckLogSent2 are read from the recorded prompts.
class LogSentTest : public DbEnv {
protected:
    // The base set-up comes first because the inserts go through its database. The two
    // declarations differ in DECNO and CMCODE, so a log row filled from the wrong header would
    // show.
    void SetUp() override
    {
        DbEnv::SetUp();
        addDeclaration(QStringLiteral("ABCD000000001"), QStringLiteral("A0011690000123"), QStringLiteral("CUST01"));
        addDeclaration(QStringLiteral("ABCD000000002"), QStringLiteral("A0011690000124"), QStringLiteral("CUST02"));
    }

    // DECNO and CMCODE are the header values a manual filing has to copy into its log row.
    void addDeclaration(const QString& transno, const QString& decno, const QString& cmcode)
    {
        own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS) values (?, ?, ?, 'W')"),
                      {transno, decno, cmcode});
    }
    // Writes a log row directly, with a chosen ITEM, so a test can leave gaps that numbering by
    // the program would not produce.
    void addLogRow(const QString& transno, int item)
    {
        own().Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, REMARK) values (?, ?, 'Manual')"),
                      {transno, item});
    }
    // Sorted by item, so callers can compare the numbers as an ordered list.
    platform::Recordset logRows(const QString& transno)
    {
        return own().Query(QStringLiteral("select * from tblLogSent where transno=? order by item"), {transno});
    }
    // Counts the rows of all Ref. Nos. as seen by own(), so rows another connection has not
    // committed are not included.
    int logCount() { return own().Query(QStringLiteral("select * from tblLogSent")).RecordCount(); }
};

// ---- the send date and the remark per database kind -----------------------------------------

TEST(SendLogDate, ServerDateAtNoonPastTwelveOnMsSqlElseTodayAtMidnight)
{
    // The server clock is put two seconds before midnight and one day behind the local date, so
    // the two sources cannot be confused. MS SQL must give the 11th at 12:12:12, replacing the
    // server's 23:59:58; the other kinds give the 12th at 00:00.
    const QDateTime server(QDate(2026, 12, 11), QTime(23, 59, 58));
    const QDate today(2026, 12, 12);
    struct Case {
        QString kind;
        QDateTime expected;
    };
    const Case cases[] = {
        {QStringLiteral("MS SQL"), QDateTime(QDate(2026, 12, 11), QTime(12, 12, 12))},
        {QStringLiteral("MS ACCESS"), QDateTime(today, QTime(0, 0))},
        {QStringLiteral("ORACLE"), QDateTime(today, QTime(0, 0))},
        {QStringLiteral("SQLITE"), QDateTime(today, QTime(0, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module4::SendLogDateOf(c.kind, server, today), c.expected) << c.kind.toStdString();
}

TEST(SendLogRemark, PaperlessOnlyOnAccess)
{
    EXPECT_EQ(Module4::PaperlessRemark(QStringLiteral("MS ACCESS")), QStringLiteral("Paperless"));
    // A null and an empty QString compare equal, so either satisfies this check.
    for (const char* kind : {"MS SQL", "ORACLE", "SQLITE"})
        EXPECT_EQ(Module4::PaperlessRemark(QString::fromLatin1(kind)), QString()) << kind;
}

// ---- the send run's rows ------------------------------------------------------------------------

// A row's item number follows the highest of its own Ref. No.'s rows (gaps kept), whatever the
// other Ref. Nos. hold; the first row of a Ref. No. is item 1.
TEST_F(LogSentTest, SendRunRowsFollowTheHighestItemOfTheirRefNo)
{
    // Items 1 and 5 leave a gap, and the other Ref. No. holds a 9. The next item must be 6:
    // counting rows would give 3, and the highest item of the whole table would give 10.
    addLogRow(QStringLiteral("ABCD000000001"), 1);
    addLogRow(QStringLiteral("ABCD000000001"), 5);
    addLogRow(QStringLiteral("ABCD000000009"), 9);
    const QDateTime day(QDate(2026, 12, 12), QTime(0, 0));
    // The second Ref. No. comes twice: its first row has nothing to follow and becomes item 1, the
    // next one item 2.
    for (const char* ref : {"ABCD000000001", "ABCD000000002", "ABCD000000002"})
        Module4::AddSendLogRow(own(), QString::fromLatin1(ref), QStringLiteral("ebxml_x.xml"), QString(), day,
                               QStringLiteral("A0011690000123"), QStringLiteral("CUST01"));
    QList<int> items;
    for (platform::Recordset rs = logRows(QStringLiteral("ABCD000000001")); !rs.IsEOF(); rs.MoveNext())
        items << rs.Field(QStringLiteral("ITEM")).toInt();
    EXPECT_EQ(items, QList<int>({1, 5, 6}));
    items.clear();
    for (platform::Recordset rs = logRows(QStringLiteral("ABCD000000002")); !rs.IsEOF(); rs.MoveNext())
        items << rs.Field(QStringLiteral("ITEM")).toInt();
    EXPECT_EQ(items, QList<int>({1, 2}));
}

// A send run's row is written on the connection of the run's unit, inside its transaction: taken
// back with it, and nothing written on another connection meanwhile.
TEST_F(LogSentTest, ASendRunsRowGoesWithTheTransactionOfItsConnection)
{
    // A second connection to the same database stands for the send run's unit, with own() as an
    // outside observer.
    platform::Connection unitConn;
    unitConn.Open(own().ConnectionString());
    {
        // The transaction is never committed, so leaving this block rolls it back. Both counts
        // inside the block must be taken while it is open: the unit sees its row, own() does not.
        platform::Transaction unit(unitConn);
        Module4::AddSendLogRow(unitConn, QStringLiteral("ABCD000000001"), QStringLiteral("ebxml_x.xml"), QString(),
                               QDateTime(QDate(2026, 12, 12), QTime(0, 0)), QStringLiteral("A0011690000123"),
                               QStringLiteral("CUST01"));
        EXPECT_EQ(unitConn.Query(QStringLiteral("select * from tblLogSent")).RecordCount(), 1);
        EXPECT_EQ(logCount(), 0) << "written outside the unit's transaction";
    }
    EXPECT_EQ(logCount(), 0) << "the row outlived its unit's rollback";
}

// ---- CheckLogSent2 (manual filing) ----------------------------------------------------------

TEST_F(LogSentTest, ManualFilingWritesOneManualRow)
{
    // The user name reaches the log row through the shared program state, not through an argument.
    core::state().mUserName = QStringLiteral("SOMCHAI");
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    platform::Recordset rs = logRows(QStringLiteral("ABCD000000001"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("ITEM")).toInt(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("REMARK")).toString(), QStringLiteral("Manual"));
    // A manual filing has no file, and the column must be Null.
    EXPECT_TRUE(platform::IsNull(rs.Field(QStringLiteral("FILENAME"))));
    EXPECT_EQ(rs.Field(QStringLiteral("USERNAME")).toString(), QStringLiteral("SOMCHAI"));
    EXPECT_EQ(rs.Field(QStringLiteral("DECNO")).toString(), QStringLiteral("A0011690000123"));
    EXPECT_EQ(rs.Field(QStringLiteral("CMCODE")).toString(), QStringLiteral("CUST01"));
    // Midnight of the current day, as SendLogDateOf gives for SQLITE. The test sets no clock
    // itself, so the day comes from the fixture.
    EXPECT_EQ(rs.Field(QStringLiteral("SENDDATE")).toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// One existing row is enough to stop a manual filing, whatever its item number. An unknown Ref.
// No. is passed over too, and neither case prompts the user.
TEST_F(LogSentTest, ManualFilingWritesNothingForALoggedOrUnknownDeclaration)
{
    addLogRow(QStringLiteral("ABCD000000001"), 3);
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    Module4::CheckLogSent2(QStringLiteral("ABCD000000009"));
    EXPECT_EQ(logCount(), 1);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Spliced into the SQL, this text would make the condition true for both seeded declarations and
// rows would appear. Bound as a value it matches nothing.
TEST_F(LogSentTest, ManualFilingTakesTheRefNoAsAValue)
{
    Module4::CheckLogSent2(QStringLiteral("x' or '1'='1"));
    EXPECT_EQ(logCount(), 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LogSentTest, ManualFilingReportsAFailureAndWritesNothing)
{
    // The server clock of MS SQL cannot be read on this connection: no row without a send date.
    core::state().mDBFormat = QStringLiteral("MS SQL");
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    ASSERT_EQ(prompter->prompts.size(), 1);
    // Only the fixed part of the message is compared, up to where the line number begins.
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("in (Module) Module4::Sub CheckLogSent2 (Line #: ")));
    EXPECT_EQ(logCount(), 0);

    // Cleared so that the next size check counts the second failure alone.
    prompter->clear();
    // Back to SQLITE, so that the send date can be had again and the missing table is the only
    // cause of the second failure.
    core::state().mDBFormat = QStringLiteral("SQLITE");
    own().Execute(QStringLiteral("drop table tblLogSent"));
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("(Module) Module4::Sub CheckLogSent2")));
}

}  // namespace
