// A whole Send/Receive killed (SIGKILL) at random moments while it sends the demo's declaration,
// the stand-in VAN client answers with the customs' acceptance and the run writes the customer's
// XML copy and the amended declaration's PDF. The next run completes what the kill left: each
// accepted declaration ends with one PDF and one XML copy, whenever the kill came. The child waits
// once the XML copy and once the PDF is written, before the file's due record is removed, and the
// rounds go on until kills have landed in both of these windows and after the run had settled.
#include "core/ProgramState.h"
#include "paperless/SendReceive.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

using testing_support::ClientIdle;
using testing_support::TakeOverPrompter;

const QString kRef = QStringLiteral("DEMO000000001");
// The child waits this long once the XML copy and once the PDF is written, before their due
// records are removed: long enough that a few rounds' kills land there also on a loaded machine,
// where the rest of the run takes seconds.
constexpr int kPauseAfterFileMs = 1000;

QString demoOf(const QString& folder) { return folder + QStringLiteral("/demo"); }
QString xmlFolderOf(const QString& demo) { return demo + QStringLiteral("/customer-xml"); }

// The program's settings for a Send/Receive of the demo: its VAN, the customer's XML copies and
// PDFs, the clock the demo's VAN log is dated by.
void settingsForTheDemo()
{
    core::ProgramState& s = core::state();
    s.mCheckLog = QStringLiteral("Y");
    s.bSendDcla = true;
    s.mAutoPDFProgram = QStringLiteral("PDFCreator");
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    platform::Clock::set(testing_support::TestEnv::defaultNow());
}

// The responses' report of a Send/Receive that waits once each customer file is written: the
// XML copy, written as SendReceive writes it, and the PDF.
class PausingReport : public ResponseReport {
public:
    explicit PausingReport(const SendReceive::Context& context) : mContext(context) {}
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        const bool written =
            SendReceive::WriteCopy(mContext, folder, refno, stamp).outcome == ShortDocument::Result::Written;
        QThread::msleep(kPauseAfterFileMs);
        return written;
    }
    void XMLFileSaved(platform::Connection& own, const QString& refno) override
    {
        SendReceive::StoreCopyUserId(mContext, own, refno);
    }
    void PdfSaved(const QString&) override { QThread::msleep(kPauseAfterFileMs); }

private:
    const SendReceive::Context& mContext;
};

// A Send/Receive of the declaration as SendReceive::Run makes it, with the pauses of PausingReport.
void SendReceivePausing()
{
    SendReceive::Context context;
    PausingReport report(context);
    SendRun::Steps steps;
    steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading reading) {
        context.responses.RecvCusres_Short(1, QString(), report, hold, reading == SendRun::Reading::AfterProgram);
        return SendRun::ResponsesRead{};
    };
    steps.setVanEdiUserId = [&](const std::optional<QVariant>& id) { context.vanEdiUserId = id; };
    SendRun::Run({kRef}, QString(), steps);
}

}  // namespace

KILL_CHILD(SendReceiveWithPdf)
{
    testing_support::OpenTestDatabases(demoOf(folder));
    settingsForTheDemo();
    platform::SetPrompter(std::make_shared<TakeOverPrompter>());
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    SendReceivePausing();
    for (;;)
        QThread::sleep(1);
}

namespace {

class SendReceiveKillTest : public testing_support::TestEnv, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        mDemo = testing_support::OpenQueuedDemo(demoOf(folder()), QStringLiteral(WEXIL_VAN_CLIENT));
        settingsForTheDemo();
        ASSERT_TRUE(QDir().mkpath(xmlFolderOf(mDemo)));
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        core::state().mConnExport->Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"),
                                           {QDir::toNativeSeparators(xmlFolderOf(mDemo))});
        platform::SetPrompter(mPrompter);
    }
    void TearDown() override
    {
        const ClientIdle idle(mDemo + QStringLiteral("/van/client"));  // before the folder goes
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }

    static platform::Connection& own() { return *core::state().mConnOwn; }
    int ownCount(const QString& sql) { return own().Query(sql).Field(0).toInt(); }
    QString status()
    {
        return own().Query(QStringLiteral("select STATUS from short_hdr where transno=?"), {kRef}).Field(0).toString();
    }
    QStringList pdfs() const
    {
        return QDir(mDemo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    }
    QStringList xmlCopies() const
    {
        return QDir(xmlFolderOf(mDemo))
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kRef + QStringLiteral("_*.xml")}, QDir::Files);
    }
    // The round's acceptance is read and its files settled: the declaration accepted, nothing due,
    // and customs' answer in on the last document handed over. From the second round on, the
    // declaration shows A already as its document goes (customs' earlier acceptance stands), until
    // the answer to the new document is read and its files are made.
    bool settled()
    {
        const bool lastAnswered =
            !own()
                 .Query(QStringLiteral("select ANSWER from SENT_DOC where TRANSNO=? and ANSWER is not null and "
                                       "SEQ=(select max(SEQ) from SENT_DOC where TRANSNO=?)"),
                        {kRef, kRef})
                 .IsEOF();
        return status() == QLatin1String("A") && lastAnswered
               && ownCount(QStringLiteral("select count(*) from RESPONSE_DUE")) == 0;
    }

    // One Send/Receive in this process over the declaration, with the child's pauses or without.
    void sendReceive(bool pause)
    {
        {
            const ClientIdle idle(mDemo + QStringLiteral("/van/client"));
        }  // the client of a killed run is done
        if (pause) {
            SendReceivePausing();
            return;
        }
        SendReceive::Context context;
        SendReceive::Run(context, {kRef});
    }
    // The declaration back in the Outbox, its files gone, for the next round.
    void queueAgain()
    {
        const ClientIdle idle(mDemo + QStringLiteral("/van/client"));
        for (const QString& name : pdfs())
            QFile::remove(mDemo + QStringLiteral("/pdf/") + name);
        for (const QString& name : xmlCopies())
            QFile::remove(xmlFolderOf(mDemo) + QLatin1Char('/') + name);
        own().Execute(QStringLiteral("delete from tblLogSent"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='O' where transno=?"), {kRef});
        mPrompter->texts.clear();
    }

    QString mDemo;
    std::shared_ptr<TakeOverPrompter> mPrompter = std::make_shared<TakeOverPrompter>();
};

// Each of the tests kills its own rounds, so that the hundred kills share the machine's cores (and
// each test ends well within its time on a busy machine).
TEST_P(SendReceiveKillTest, AKillLeavesOnePdfAndOneXmlCopyPerAcceptedDeclaration)
{
    constexpr int kRounds = 9;
    // The span of the kills: a first Send/Receive in this process and a tenth more, so that some
    // kills come after the child's run settled (when none do, the span is widened).
    const int span = testing_support::KillDelaySpanMs(
        "SendReceiveWithPdf",
        [&] {
            sendReceive(true);
            const bool wrote = settled() && pdfs().size() == 1 && xmlCopies().size() == 1;
            queueAgain();
            return wrote;
        },
        1.1, 500);

    // Inside: kills that left a file due, which only a run under way leaves (counted as found
    // nothing, those between the two windows would draw the next rounds' kills past the first);
    // finished: kills after the child's run had settled everything. The windows the test is for:
    // kills after the XML copy was written, and after the PDF was written, before its due record
    // was removed.
    testing_support::KillMoments seen;
    testing_support::KillPhase xmlWindow{"between the XML copy and its due record"};
    testing_support::KillPhase pdfWindow{"between a PDF and its due record"};
    int rounds = 0;
    testing_support::RunKillRoundsUntilPhasesSeen(
        "SendReceiveWithPdf", folder(), kRounds, span, seen, {&xmlWindow, &pdfWindow}, [&](int) {
            ++rounds;
            {
                const ClientIdle idle(mDemo + QStringLiteral("/van/client"));
                const int pdfDue = ownCount(QStringLiteral("select count(*) from RESPONSE_DUE where KIND='P'"));
                const int xmlDue = ownCount(QStringLiteral("select count(*) from RESPONSE_DUE where KIND='X'"));
                EXPECT_LE(pdfs().size(), 1);
                EXPECT_LE(xmlCopies().size(), 1);
                seen.inside += pdfDue > 0 || xmlDue > 0 ? 1 : 0;
                pdfWindow.kills += pdfDue > 0 && !pdfs().isEmpty() ? 1 : 0;
                xmlWindow.kills += xmlDue > 0 && !xmlCopies().isEmpty() ? 1 : 0;
                seen.finished += settled() ? 1 : 0;
            }
            // The next run comes later: a file named at its writing would take another stamp.
            platform::Clock::set(testing_support::TestEnv::defaultNow().addSecs(3600));
            for (int run = 0; run < 3 && !settled(); ++run)
                sendReceive(false);
            platform::Clock::set(testing_support::TestEnv::defaultNow());
            ASSERT_TRUE(settled()) << "status " << status().toStdString()
                                   << "; told: " << mPrompter->texts.join(u'|').toStdString();
            EXPECT_EQ(pdfs().size(), 1) << pdfs().join(u' ').toStdString();
            EXPECT_EQ(xmlCopies().size(), 1) << xmlCopies().join(u' ').toStdString();
            queueAgain();
        });
    std::printf("Send/Receive kill test: %d kills; %d between a PDF and its due record, %d between an XML copy and "
                "its due record, %d after the run had settled\n",
                rounds, pdfWindow.kills, xmlWindow.kills, seen.finished);
}

INSTANTIATE_TEST_SUITE_P(Twelfths, SendReceiveKillTest, ::testing::Range(0, 12));

}  // namespace
