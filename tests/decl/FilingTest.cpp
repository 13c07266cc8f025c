// Filing by hand: the record, the write-back into the export declaration and the send-log row in
// an order that a crash cannot break. A failed write-back leaves the record pending and the next
// start completes it; a child process killed (SIGKILL) at random points of a run of filings
// leaves nothing that the next start does not complete.
#include "core/ProgramState.h"
#include "decl/ShortStore.h"
#include "shortdecl/LineFixture.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

using namespace shortdecl;

namespace {

constexpr int kDeclarations = 30;
const ShortStore::ReportNames kNames{QStringLiteral("(Form) frmShort::Function SaveRecord"),
                                     QStringLiteral("(Form) frmSend::Sub UpdExportDec")};
const char* kChildFolder = "WEXIL_FILING_CHILD_FOLDER";

QString refOf(int i) { return QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')); }
QString decnoOf(int i) { return QStringLiteral("A00112345678%1").arg(i, 2, 10, QLatin1Char('0')); }

// Export declarations R01..R30, each of two lines declared at 10 pieces, and what a save needs.
void seed(platform::Connection& own, platform::Connection& exp, platform::Connection& ref)
{
    own.Execute("update vorna set PROFILE='ABCD', RUNNO=0, EDI_USERID='EDI1' where REC_NO=1");
    exp.Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO) values ('CM1', '0105500000001', 0)");
    platform::Transaction tx(exp);
    for (int i = 1; i <= kDeclarations; ++i) {
        exp.Execute("insert into hdec (refno, dec_no, useshort, grosswgt) values (?, ?, 0, 22)",
                    {refOf(i), decnoOf(i)});
        exp.Execute(
            "insert into inv_hdr (refno, GROWU, NETWU, doctype, TOTNETW, totpack) values (?, 'KGM', 'KGM', '1', 20, 2)",
            {refOf(i)});
        for (int item = 1; item <= 2; ++item) {
            exp.Execute("insert into ddec (refno, item, invqty, qty, Weight, num_pack, fob_vf, fob_vb) "
                        "values (?, ?, 10, 10, 10, 1, 100, 3500)",
                        {refOf(i), item});
            exp.Execute("insert into inv_det (refno, decl, item, gross_wgt) values (?, ?, ?, 11)",
                        {refOf(i), item, item});
        }
    }
    tx.Commit();
    ref.Execute("insert into rfunt (G_UNITC) values ('PCE')");
    ref.Execute("insert into rfunt (G_UNITC) values ('KGM')");
    ref.Execute("insert into rfpkg (G_UNITC) values ('CT')");
}

// A new record of declaration i filed by hand, its two lines shipped at 4 pieces.
ShortRecord manualRecord(int i)
{
    ShortRecord r = testing_support::BasicRecord(decnoOf(i));
    r.TOTNUMPACK = 2;
    r.GROSSWGT = 22;
    r.TOTNETW = 8.0;
    r.mTotNetW = QStringLiteral("0.000");
    r.mCompTax = QStringLiteral("0105500000001");
    r.mCompBrch = 0;
    r.USEMANUAL = true;
    r.mChanged = true;
    for (int item = 1; item <= 2; ++item) {
        ShortLine l = testing_support::BasicLine(item, 4, 1);
        l[kQty] = 4;
        l[kGrossdWgt] = 11;
        r.arShortDet << l;
    }
    return r;
}

// Every stored record is filed completely: status A, its two lines, one send-log row, and its
// export declaration carries the shipped quantity beside the declared one; the declarations of
// no record are untouched. Returns the number of records.
int expectComplete(platform::Connection& own, platform::Connection& exp)
{
    int records = 0;
    for (platform::Recordset h = own.Query("select TRANSNO, DECNO, STATUS from short_hdr"); !h.IsEOF(); h.MoveNext()) {
        ++records;
        const QString transno = h.Field(0).toString();
        SCOPED_TRACE(transno.toStdString());
        EXPECT_EQ(h.Field(2).toString(), "A");
        EXPECT_EQ(own.Query("select count(*) from short_det where TRANSNO=?", {transno}).Field(0).toInt(), 2);
        EXPECT_EQ(own.Query("select count(*) from tblLogSent where TRANSNO=?", {transno}).Field(0).toInt(), 1);
        const platform::Recordset d = exp.Query(
            "select count(*) from ddec d, hdec h where d.refno=h.refno and h.dec_no=? and d.invqty=4 and d.INVQTY1=10",
            {h.Field(1)});
        EXPECT_EQ(d.Field(0).toInt(), 2) << "written back";
    }
    const int untouched = exp.Query("select count(*) from ddec where INVQTY1 is null and invqty=10").Field(0).toInt();
    EXPECT_EQ(untouched, 2 * (kDeclarations - records)) << "no write-back without its record";
    return records;
}

class FilingTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        seed(own(), exportDb(), ref());
    }
};

TEST_F(FilingTest, AFailedWriteBackLeavesTheRecordPendingAndTheNextStartCompletesIt)
{
    exportDb().Execute("create trigger refuse before update on ddec begin select raise(abort, 'refused'); end");
    ShortRecord r = manualRecord(1);
    ASSERT_TRUE(ShortStore::Store(r, QStringLiteral("1"), kNames).ok);
    EXPECT_EQ(own().Query("select STATUS from short_hdr").Field(0).toString(), "A");
    EXPECT_EQ(own().Query("select count(*) from tblLogSent").Field(0).toInt(), 0) << "no send-log row yet";
    EXPECT_EQ(own().Query(ShortStore::PendingFilingsSql()).RecordCount(), 1);
    EXPECT_EQ(exportDb().Query("select count(*) from ddec where INVQTY1 is not null").Field(0).toInt(), 0);

    // While the write-back fails, the record stays pending.
    prompter->clear();
    EXPECT_EQ(ShortStore::CompletePendingFilings(kNames), 0);
    EXPECT_FALSE(prompter->prompts.isEmpty()) << "the failure is reported";
    exportDb().Execute("drop trigger refuse");
    EXPECT_EQ(ShortStore::CompletePendingFilings(kNames), 1);
    EXPECT_EQ(expectComplete(own(), exportDb()), 1);
    EXPECT_EQ(ShortStore::CompletePendingFilings(kNames), 0) << "nothing left to complete";
}

TEST_F(FilingTest, FilingAgainWritesTheNewFiguresBeforeItsSendLogRowComesBack)
{
    ShortRecord r = manualRecord(1);
    ASSERT_TRUE(ShortStore::Store(r, QStringLiteral("1"), kNames).ok);
    ASSERT_EQ(expectComplete(own(), exportDb()), 1);
    // Edited and filed again while the write-back fails: pending, not complete.
    exportDb().Execute("create trigger refuse before update on ddec begin select raise(abort, 'refused'); end");
    r.arShortDet[0][kQty] = 3;
    ASSERT_TRUE(ShortStore::Store(r, QStringLiteral("1"), kNames).ok);
    EXPECT_EQ(own().Query(ShortStore::PendingFilingsSql()).RecordCount(), 1);
    exportDb().Execute("drop trigger refuse");
    EXPECT_EQ(ShortStore::CompletePendingFilings(kNames), 1);
    EXPECT_EQ(exportDb().Query("select invqty from ddec where refno='R01' and item=1").Field(0).toInt(), 3);
    EXPECT_EQ(exportDb().Query("select INVQTY1 from ddec where refno='R01' and item=1").Field(0).toInt(), 10);
    EXPECT_EQ(own().Query("select count(*) from tblLogSent").Field(0).toInt(), 1);
}

// The child of the kill test: files every declaration by hand, one after the other, in the
// databases of the folder it is given. Skipped when not started by the kill test.
TEST(FilingKillChild, FilesEveryDeclarationByHand)
{
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "started by FilingTest.AKillAtAnyPointLeavesWhatTheNextStartCompletes";
    testing_support::OpenTestDatabases(folder);
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 1; i <= kDeclarations; ++i) {
        ShortRecord r = manualRecord(i);
        ShortStore::Store(r, QStringLiteral("1"), kNames);
    }
    testing_support::CloseTestDatabases();
}

TEST_F(FilingTest, AKillAtAnyPointLeavesWhatTheNextStartCompletes)
{
    testing_support::CloseTestDatabases();
    QRandomGenerator rng(20261212);
    int pendingSeen = 0, roundsWithRecords = 0;
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString sub = path(QStringLiteral("round%1").arg(round));
        QDir().mkpath(sub);
        testing_support::CreateTestDatabases(sub);
        testing_support::OpenTestDatabases(sub);
        seed(*core::state().mConnOwn, *core::state().mConnExport, *core::state().mConnRef);
        testing_support::CloseTestDatabases();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildFolder), sub);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FilingKillChild.FilesEveryDeclarationByHand")});
        ASSERT_TRUE(child.waitForStarted(10000));
        while (!child.readAllStandardOutput().contains("ready"))
            ASSERT_TRUE(child.waitForReadyRead(10000)) << "the child did not start its filings";
        // Kill points spread over the run of filings (the last rounds may see it finish).
        QThread::usleep(rng.bounded(5000 + round * 25000));
        child.kill();  // SIGKILL
        child.waitForFinished(10000);

        testing_support::OpenTestDatabases(sub);
        pendingSeen += core::state().mConnOwn->Query(ShortStore::PendingFilingsSql()).RecordCount();
        ShortStore::CompletePendingFilings(kNames);
        roundsWithRecords += expectComplete(*core::state().mConnOwn, *core::state().mConnExport) > 0 ? 1 : 0;
        EXPECT_EQ(ShortStore::CompletePendingFilings(kNames), 0);
        testing_support::CloseTestDatabases();
    }
    std::printf("kill test: %d of %d rounds had filed records, %d pending filings completed\n", roundsWithRecords,
                kRounds, pendingSeen);
    EXPECT_GT(roundsWithRecords, 0) << "the kills all came before the first filing";
    testing_support::OpenTestDatabases(folder());
}

}  // namespace
