// The send log tblLogSent: rows from the VAN's daily log after a send, the row of a manual filing.
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <functional>

namespace {

using testing_support::DbEnv;

const QString kDoc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212100000.xml");
const QString kOtherDoc = QStringLiteral("ebxml_SHORTDCL_ABCD000000002_20261212100500.xml");

class LogSentTest : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        addDeclaration(QStringLiteral("ABCD000000001"), QStringLiteral("A0011690000123"), QStringLiteral("CUST01"));
        addDeclaration(QStringLiteral("ABCD000000002"), QStringLiteral("A0011690000124"), QStringLiteral("CUST02"));
    }

    void addDeclaration(const QString& transno, const QString& decno, const QString& cmcode)
    {
        own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO, CMCODE, STATUS) values (?, ?, ?, 'W')"),
                      {transno, decno, cmcode});
    }
    void addLogRow(const QString& transno, int item)
    {
        own().Execute(QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, REMARK) values (?, ?, 'Manual')"),
                      {transno, item});
    }
    platform::Recordset logRows(const QString& transno)
    {
        return own().Query(QStringLiteral("select * from tblLogSent where transno=? order by item"), {transno});
    }
    int logCount() { return own().Query(QStringLiteral("select * from tblLogSent")).RecordCount(); }

    // Row 1 reads its log from <folder>/log1, row 3 from <folder>/log3.
    void setUpVan()
    {
        QDir(folder()).mkpath(QStringLiteral("log1"));
        QDir(folder()).mkpath(QStringLiteral("log3"));
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', LOG_PATH=? where rec_no=1"), {path(QStringLiteral("log1"))});
        own().Execute(QStringLiteral("update vorna set PROFILE='NBAY', LOG_PATH=? where rec_no=3"), {path(QStringLiteral("log3"))});
    }
    void writeLog(const QString& logFolder, const QString& day, const QStringList& lines)
    {
        writeFile(logFolder + QLatin1Char('/') + day + QStringLiteral(".log"), lines.join(QStringLiteral("\r\n")).toLatin1());
    }
    static QStringList dayLog()
    {
        return {
            QStringLiteral("10:30:00 - Sign file  ") + kDoc + QStringLiteral(" Success"),
            QStringLiteral("10:30:01 - Compressed ") + kDoc + QStringLiteral(" Success"),
            QStringLiteral("10:30:02 - SendFile ") + kDoc + QStringLiteral(" Failed"),
            QStringLiteral("10:30:03 - SendFile ") + kOtherDoc + QStringLiteral(" Success"),
            QStringLiteral("   10:31:00 - sendfile ") + kDoc.toUpper() + QStringLiteral(" Success   "),
        };
    }
};

// ---- the send date and the remark per database kind -----------------------------------------

TEST(SendLogDate, ServerDateAtNoonPastTwelveOnMsSqlElseTodayAtMidnight)
{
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
    for (const char* kind : {"MS SQL", "ORACLE", "SQLITE"})
        EXPECT_EQ(Module4::PaperlessRemark(QString::fromLatin1(kind)), QString()) << kind;
}

TEST(SendLogNames, LogPathAndRefNoOfADocument)
{
    EXPECT_EQ(Module4::VanLogPath(QStringLiteral("C:\\VAN\\LOG"), QDate(2026, 3, 5)), QStringLiteral("C:/VAN/LOG/20260305.log"));
    EXPECT_EQ(Module4::RefNoOfDocument(kDoc), QStringLiteral("ABCD000000001"));
}

// ---- CheckLogSent2 (manual filing) ----------------------------------------------------------

TEST_F(LogSentTest, ManualFilingWritesOneManualRow)
{
    core::state().mUserName = QStringLiteral("SOMCHAI");
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    platform::Recordset rs = logRows(QStringLiteral("ABCD000000001"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("ITEM")).toInt(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("REMARK")).toString(), QStringLiteral("Manual"));
    EXPECT_TRUE(platform::IsNull(rs.Field(QStringLiteral("FILENAME"))));
    EXPECT_EQ(rs.Field(QStringLiteral("USERNAME")).toString(), QStringLiteral("SOMCHAI"));
    EXPECT_EQ(rs.Field(QStringLiteral("DECNO")).toString(), QStringLiteral("A0011690000123"));
    EXPECT_EQ(rs.Field(QStringLiteral("CMCODE")).toString(), QStringLiteral("CUST01"));
    EXPECT_EQ(rs.Field(QStringLiteral("SENDDATE")).toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LogSentTest, ManualFilingWritesNothingForALoggedOrUnknownDeclaration)
{
    addLogRow(QStringLiteral("ABCD000000001"), 3);
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    Module4::CheckLogSent2(QStringLiteral("ABCD000000009"));
    EXPECT_EQ(logCount(), 1);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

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
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("in (Module) Module4::Sub CheckLogSent2 (Line #: ")));
    EXPECT_EQ(logCount(), 0);

    prompter->clear();
    core::state().mDBFormat = QStringLiteral("SQLITE");
    own().Execute(QStringLiteral("drop table tblLogSent"));
    Module4::CheckLogSent2(QStringLiteral("ABCD000000001"));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("(Module) Module4::Sub CheckLogSent2")));
}

// ---- CheckLogSent (paperless sends) ---------------------------------------------------------

TEST_F(LogSentTest, OneRowPerSendFileLineOfTheDocument)
{
    setUpVan();
    addLogRow(QStringLiteral("ABCD000000001"), 4);
    writeLog(QStringLiteral("log1"), QStringLiteral("20261212"), dayLog());
    core::state().mVanProfile = QStringLiteral("ZZZZ");

    Module4::CheckLogSent(kDoc);

    platform::Recordset rs = logRows(QStringLiteral("ABCD000000001"));
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.MoveNext();  // the earlier row, item 4
    for (int item : {5, 6}) {
        EXPECT_EQ(rs.Field(QStringLiteral("ITEM")).toInt(), item);
        EXPECT_EQ(rs.Field(QStringLiteral("FILENAME")).toString(), kDoc);
        // A paperless row holds the empty text, not Null.
        EXPECT_FALSE(platform::IsNull(rs.Field(QStringLiteral("REMARK"))));
        EXPECT_EQ(rs.Field(QStringLiteral("REMARK")).toString(), QString());
        EXPECT_EQ(rs.Field(QStringLiteral("USERNAME")).toString(), QStringLiteral("ADMIN"));
        EXPECT_EQ(rs.Field(QStringLiteral("DECNO")).toString(), QStringLiteral("A0011690000123"));
        EXPECT_EQ(rs.Field(QStringLiteral("SENDDATE")).toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        rs.MoveNext();
    }
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000002")).RecordCount(), 0);
    EXPECT_EQ(core::state().mVanName, QStringLiteral("CQFDZ/PDR"));
    EXPECT_EQ(core::state().mVanProfile, QStringLiteral("ABCD"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LogSentTest, RemarkPaperlessOnAccess)
{
    setUpVan();
    writeLog(QStringLiteral("log1"), QStringLiteral("20261212"), dayLog());
    core::state().mDBFormat = QStringLiteral("MS ACCESS");
    Module4::CheckLogSent(kOtherDoc);
    platform::Recordset rs = logRows(QStringLiteral("ABCD000000002"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("REMARK")).toString(), QStringLiteral("Paperless"));
}

TEST_F(LogSentTest, TheVanInConsediChoosesTheLogFolder)
{
    setUpVan();
    writeLog(QStringLiteral("log3"), QStringLiteral("20261212"), dayLog());
    struct Case {
        QVariant vanCode;
        QString vanName;
        int rows;
    };
    const Case cases[] = {
        {QStringLiteral("CQFDZ/PDR"), QStringLiteral("CQFDZ/PDR"), 0},  // row 1: no log today
        {QStringLiteral("VORNA/NETBAY"), QStringLiteral("VORNA/NETBAY"), 2},
        {QVariant(), QStringLiteral("CQFDZ/PDR"), 0},  // Null counts as row 1's VAN
        {QStringLiteral("CAT"), QStringLiteral("CAT"), 0},  // any other name reads row 1
    };
    for (const Case& c : cases) {
        own().Execute(QStringLiteral("delete from tblLogSent"));
        own().Execute(QStringLiteral("update consedi set VANCODE=?"), {c.vanCode});
        Module4::CheckLogSent(kDoc);
        EXPECT_EQ(logCount(), c.rows) << c.vanCode.toString().toStdString();
        EXPECT_EQ(core::state().mVanName, c.vanName);
    }
    EXPECT_EQ(core::state().mVanProfile, QStringLiteral("ABCD"));
}

TEST_F(LogSentTest, NothingIsWrittenWithoutVanRowLogOrDeclaration)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int rows = 0;
    };
    const Case cases[] = {
        {"as arranged", [] {}, 2},
        {"empty log folder", [&] { own().Execute(QStringLiteral("update vorna set LOG_PATH='' where rec_no=1")); }},
        {"Null log folder", [&] { own().Execute(QStringLiteral("update vorna set LOG_PATH=null where rec_no=1")); }},
        {"no log of today", [&] { QFile::remove(path(QStringLiteral("log1/20261212.log"))); }},
        {"no VAN row", [&] { own().Execute(QStringLiteral("delete from vorna where rec_no=1")); }},
        {"no consedi row", [&] { own().Execute(QStringLiteral("delete from consedi")); }},
        {"no declaration", [&] { own().Execute(QStringLiteral("delete from short_hdr")); }},
    };
    for (const Case& c : cases) {
        own().Execute(QStringLiteral("delete from tblLogSent"));
        own().Execute(QStringLiteral("delete from vorna"));
        own().Execute(QStringLiteral("insert into vorna (REC_NO, RUNNO) values (1, 0), (2, 0), (3, 0)"));
        own().Execute(QStringLiteral("delete from consedi"));
        own().Execute(QStringLiteral("insert into consedi (VANCODE) values ('CQFDZ/PDR')"));
        own().Execute(QStringLiteral("delete from short_hdr"));
        addDeclaration(QStringLiteral("ABCD000000001"), QStringLiteral("A0011690000123"), QStringLiteral("CUST01"));
        setUpVan();
        writeLog(QStringLiteral("log1"), QStringLiteral("20261212"), dayLog());
        writeLog(QStringLiteral("log1"), QStringLiteral("20261211"), dayLog());
        c.arrange();
        Module4::CheckLogSent(kDoc);
        EXPECT_EQ(logCount(), c.rows) << c.name;
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LogSentTest, AFailingRowIsReportedAndTheNextLineIsRead)
{
    setUpVan();
    writeLog(QStringLiteral("log1"), QStringLiteral("20261212"), dayLog());
    own().Execute(QStringLiteral("drop table tblLogSent"));
    Module4::CheckLogSent(kDoc);
    ASSERT_EQ(prompter->prompts.size(), 2);  // one report per matching line
    for (const auto& p : prompter->prompts)
        EXPECT_TRUE(p.text.contains(QStringLiteral("in (Module) Module4::Sub CheckLogSent (Line #: ")));
}

}  // namespace
