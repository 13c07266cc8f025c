// A document a run judged taken by the VAN program (its mark "U": every day log read without its
// send) whose file comes back into the out folder, once a day log told a failure from before it was
// taken: the run that finds it removes the file as a copy, and is killed (SIGKILL) inside the unit
// that removes it (before the removal) and once it has removed it. Whichever moment the kill hit,
// the mark, the kept document and the status are as before (the copy there or gone), and the next
// run settles the document as taken: the copy gone, nothing handed over again nor taken back, no
// failure told, the row's release offered.
#include "paperless/PaperlessFixture.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRun.h"
#include "paperless/UnitOfWork.h"
#include "platform/WriteCheck.h"
#include "schema/UpgradeSteps.h"
#include "support/KillRun.h"
#include "support/SendKillChild.h"

#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

const QString kRef = QStringLiteral("ABCD000000001");
const QString kDoc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261211093000.xml");

// The stage of the run at which the child kills itself, as the test wrote it.
QString killAtOf(const QString& folder) { return folder + QStringLiteral("/kill-at"); }

}  // namespace

KILL_CHILD(TakenCopyRun)
{
    testing_support::OpenForSendRun(folder, QStringLiteral("Y"));
    QFile at(killAtOf(folder));
    const QString stage = at.open(QIODevice::ReadOnly) ? QString::fromUtf8(at.readAll()).trimmed() : QString();
    SendRun::SetStageHook([stage](const QString& now) {
#ifdef Q_OS_UNIX
        if (now == stage)
            ::raise(SIGKILL);
#endif
    });
    testing_support::Say(QStringLiteral("ready"));
    SendRun::Run({kRef}, QString(), testing_support::SendingOnly());
    testing_support::WaitToBeStopped();
}

namespace {

class TakenCopyKill : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        for (const char* sub : {"van/out", "van/in", "van/log"})
            makeDir(QLatin1String(sub));
        // The site runs its own VAN program: no program of the run's.
        own().Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
        own().Execute(
            QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                           "LOG_PATH=?, SEND_RCV=NULL where rec_no=1"),
            {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log"))});
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        addDeclaration(kRef, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                              {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
        addLine(kRef, 1, {{QStringLiteral("WEIGHT"), 1}});
    }
    // Judged taken ("U") with its kept figures, a failure told before it was taken, and its file in
    // the out folder again.
    void takenAndBack()
    {
        for (const char* table : {"SEND_PENDING", "SEND_LOCK", "SENT_DOC", "SENT_DOC_DET"})
            own().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        SendHandOver::AddPending(own(),
                                 {kRef, kDoc, QDateTime(QDate(2026, 12, 11), QTime(0, 0)), QStringLiteral("09:30:00"),
                                  QStringLiteral("20261211"), shortdecl::HandOver::LogsReadLetter(), kDoc});
        SentDocuments::Keep(own(), kRef, kDoc, QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
        writeFile(QStringLiteral("van/log/20261211.log"),
                  QStringLiteral("09:31:00 - SendFile %1 Failed\r\n").arg(kDoc).toUtf8());
        writeFile(QStringLiteral("van/out/") + kDoc, QByteArray("<ShortDeclaration/>"));
    }
    QString mark()
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SEND_PENDING where TRANSNO=?"), {kRef});
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Field(0).toString().trimmed();
    }
    int kept()
    {
        return own().Query(QStringLiteral("select count(*) from SENT_DOC where TRANSNO=?"), {kRef}).Field(0).toInt();
    }
    bool copyThere() { return QFile::exists(path(QStringLiteral("van/out/")) + kDoc); }
    // Which unit of a run removes the copy, counted on the same data (0: none).
    int unitThatRemoves()
    {
        int units = 0;
        int removing = 0;
        takenAndBack();
        SendHandOver::SetBetweenStepsHook([&](platform::Connection&) { ++units; });
        SendRun::SetStageHook([&](const QString& stage) {
            if (stage == QLatin1String("taken copy") && removing == 0)
                removing = units;
        });
        SendRun::Run({kRef}, QString(), testing_support::SendingOnly());
        SendHandOver::SetBetweenStepsHook({});
        SendRun::SetStageHook({});
        return copyThere() ? 0 : removing;
    }
    // The declaration's row of the Outbox list.
    OutboxRows::Row row()
    {
        for (const OutboxRows::Row& r : OutboxRows::Queued(own()))
            if (r.transno == kRef)
                return r;
        return {};
    }
};

TEST_F(TakenCopyKill, AKillBeforeOrAfterTheRemovalLeavesTheMarkAndTheNextRunSettlesIt)
{
    for (const char* at : {"taken copy", "taken copy removed"}) {
        SCOPED_TRACE(at);
        takenAndBack();
        EXPECT_TRUE(row().taken);
        EXPECT_FALSE(row().releasable) << "no release while its copy lies in the out folder";
        writeFile(QStringLiteral("kill-at"), QByteArray(at));
        QProcess child;
        ASSERT_TRUE(testing_support::StartKillChild(child, "TakenCopyRun", folder()));
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed at the stage";
        {
            SCOPED_TRACE("as the kill left it");
            EXPECT_EQ(mark(), shortdecl::HandOver::LogsReadLetter());
            EXPECT_EQ(kept(), 1);
            EXPECT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
            EXPECT_EQ(copyThere(), QByteArray(at) == "taken copy");
        }
        // The next run takes over the lock the killed one left, and settles it.
        auto next = std::make_shared<testing_support::TakeOverPrompter>();
        platform::SetPrompter(next);
        SendRun::Run({kRef}, QString(), testing_support::SendingOnly());
        platform::SetPrompter(prompter);
        const QString texts = next->texts.join(u'|');
        EXPECT_FALSE(copyThere()) << texts.toStdString();
        EXPECT_EQ(mark(), shortdecl::HandOver::LogsReadLetter()) << texts.toStdString();
        EXPECT_EQ(kept(), 1);
        EXPECT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
        EXPECT_FALSE(texts.contains(QStringLiteral(u"ล้มเหลว"))) << texts.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral(u"ออกจาก Outbound ไม่เสร็จ"))) << texts.toStdString();
        EXPECT_TRUE(filesIn(QStringLiteral("van/out"), QStringLiteral("*.xml*")).isEmpty());
        EXPECT_TRUE(row().releasable) << texts.toStdString();
    }
}

// Another workstation updates the database's structure while the run holds its lock, just before
// the unit that would remove the copy: the run removes nothing (a newer program may do with the file
// what this one does not know), tells the refusal once and never that it went well, and releases its
// lock; the mark and the kept document stay.
TEST_F(TakenCopyKill, ADatabaseUpdatedMeanwhileKeepsTheCopy)
{
    const int removingUnit = unitThatRemoves();
    ASSERT_GT(removingUnit, 0) << "no unit removed the copy";
    takenAndBack();
    platform::Connection other;
    other.Open(own().ConnectionString());
    const double newer = (UpgradeSteps::kStructureVersionMilli + 1) / 1000.0;
    int units = 0;
    bool upgraded = false;
    SendHandOver::SetBetweenStepsHook([&](platform::Connection&) {
        if (++units != removingUnit)
            return;
        platform::UncheckedWrites update(other);
        other.Execute(QStringLiteral("update consedi set version=?"), {newer});
        upgraded = true;
    });
    SendRun::SetStageHook({});
    prompter->clear();
    SendRun::Run({kRef}, QString(), testing_support::SendingOnly());
    SendHandOver::SetBetweenStepsHook({});
    const QStringList texts = prompter->texts();
    {
        platform::UncheckedWrites back(other);
        other.Execute(QStringLiteral("update consedi set version=?"), {UpgradeSteps::kStructureVersion});
    }
    ASSERT_TRUE(upgraded);
    EXPECT_TRUE(copyThere()) << texts.join(u'|').toStdString();
    EXPECT_EQ(mark(), shortdecl::HandOver::LogsReadLetter());
    EXPECT_EQ(kept(), 1);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SEND_LOCK")).Field(0).toInt(), 0);
    ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral(u"ซึ่งใหม่กว่ารุ่น"))) << texts.first().toStdString();
    EXPECT_FALSE(texts.first().contains(QStringLiteral(u"เรียบร้อยแล้ว")));
    EXPECT_FALSE(texts.first().contains(QStringLiteral(u"นำออกไม่ได้")));
}

// Another workstation's run takes the lock over just before the unit that would remove the copy:
// the run that lost it removes nothing and says it stopped; the mark and the kept document stay.
TEST_F(TakenCopyKill, ARunThatLostItsLockKeepsTheCopy)
{
    const int removingUnit = unitThatRemoves();
    ASSERT_GT(removingUnit, 0) << "no unit removed the copy";
    takenAndBack();
    int units = 0;
    SendHandOver::SetBetweenStepsHook([&](platform::Connection& conn) {
        if (++units != removingUnit)
            return;
        const platform::WritesAllowed other(conn);
        conn.Execute(QStringLiteral("update SEND_LOCK set RUNID='OTHER-RUN', WORKSTATION='OTHER-PC'"));
    });
    prompter->clear();
    SendRun::Run({kRef}, QString(), testing_support::SendingOnly());
    SendHandOver::SetBetweenStepsHook({});
    const QString texts = prompter->texts().join(QStringLiteral("\n----\n"));
    EXPECT_TRUE(copyThere()) << texts.toStdString();
    EXPECT_EQ(mark(), shortdecl::HandOver::LogsReadLetter());
    EXPECT_EQ(kept(), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("OTHER-PC"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"เรียบร้อยแล้ว"))) << texts.toStdString();
}

}  // namespace
