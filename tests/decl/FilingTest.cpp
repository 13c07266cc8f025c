// Filing by hand: the record, the write-back into the export declaration and the send-log row in
// an order that a crash cannot break. A failed write-back leaves the record pending and the next
// start completes it; a child process killed (SIGKILL) at random points of a run of filings
// leaves nothing that the next start does not complete.
#include "core/ProgramState.h"
#include "decl/ShortStore.h"
#include "shortdecl/LineFixture.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

using namespace shortdecl;

namespace {

constexpr int kDeclarations = 30;
const ShortStore::ReportNames kNames{QStringLiteral("(Form) frmShort::Function SaveRecord"),
                                     QStringLiteral("(Form) frmSend::Sub UpdExportDec")};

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

}  // namespace

// The child of the kill test: files every declaration by hand, one after the other (each filing
// its write, marked), in the databases of its folder, then waits to be killed.
KILL_CHILD(FilingsByHand)
{
    testing_support::OpenTestDatabases(folder);
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    testing_support::WriteMarker marker(folder);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 1; i <= kDeclarations; ++i) {
        ShortRecord r = manualRecord(i);
        marker.begin();
        ShortStore::Store(r, QStringLiteral("1"), kNames);
        marker.end();
    }
    for (;;)
        QThread::sleep(1);
}

namespace {

// Fresh databases in `folder` (what a killed child left of the last ones goes, journals too),
// with the declarations to file.
void freshDatabases(const QString& folder)
{
    QDir dir(folder);
    for (const QString& f :
         dir.entryList({QStringLiteral("*-journal"), QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files))
        dir.remove(f);
    testing_support::CreateTestDatabases(folder);
    testing_support::OpenTestDatabases(folder);
    seed(*core::state().mConnOwn, *core::state().mConnExport, *core::state().mConnRef);
    testing_support::CloseTestDatabases();
}

TEST_F(FilingTest, AKillAtAnyPointLeavesWhatTheNextStartCompletes)
{
    testing_support::CloseTestDatabases();
    const QString kill = path(QStringLiteral("kill"));
    QDir().mkpath(kill);
    freshDatabases(kill);
    // The rounds must see a kill inside a filing that left it pending (its record stored, its
    // send-log row not yet), which the next start completes, and a filing finished before the kill.
    int pendingSeen = 0, roundsWithRecords = 0;
    testing_support::KillMoments seen;
    testing_support::RunKillRoundsUntilSeen("FilingsByHand", kill, 12, 300, seen, [&](int) {
        testing_support::OpenTestDatabases(kill);
        const int pending = core::state().mConnOwn->Query(ShortStore::PendingFilingsSql()).RecordCount();
        pendingSeen += pending;
        const bool inside = testing_support::WriteMarker::InsideWrite(kill);
        EXPECT_TRUE(pending == 0 || inside) << "a filing left pending while none was under way";
        seen.inside += pending > 0 ? 1 : 0;
        ShortStore::CompletePendingFilings(kNames);
        const int records = expectComplete(*core::state().mConnOwn, *core::state().mConnExport);
        roundsWithRecords += records > 0 ? 1 : 0;
        // Each filing the child ended is there, complete.
        const quint64 ended = testing_support::WriteMarker::WritesEnded(kill);
        seen.finished += ended > 0 ? 1 : 0;
        EXPECT_GE(quint64(records), ended);
        EXPECT_EQ(ShortStore::CompletePendingFilings(kNames), 0);
        testing_support::CloseTestDatabases();
        freshDatabases(kill);
    });
    std::printf("kill test: %d rounds had filed records, %d pending filings completed\n", roundsWithRecords,
                pendingSeen);
    testing_support::OpenTestDatabases(folder());
}

}  // namespace
