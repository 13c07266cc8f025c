// The demo sends end to end: the queued demo declaration goes through the stand-in VAN client.
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "paperless/SendRun.h"
#include "paperless/windows/frmSend.h"
#include "schema/DemoData.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

class DemoSendTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    // The demo folder with its stand-in VAN client logging under the test's frozen day, opened, and
    // the demo declaration queued.
    QString OpenQueuedDemo()
    {
        return testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT));
    }
};

TEST_F(DemoSendTest, SendReceiveInTheOutboxWindowFilesTheCustomsAcceptance)
{
    const QString demo = OpenQueuedDemo();
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const core::ProgramState& s = core::state();
    const platform::Recordset hdr =
        s.mConnOwn->Query(QStringLiteral("select * from short_hdr where transno='DEMO000000001'"));
    EXPECT_EQ(hdr.Field(QStringLiteral("STATUS")).toString(), QStringLiteral("A"))
        << prompter->texts().join(u'|').toStdString();
    EXPECT_EQ(s.mConnOwn->Query(QStringLiteral("select * from response where refno='DEMO000000001'")).RecordCount(), 1);
    EXPECT_TRUE(QDir(demo + QStringLiteral("/van/in")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty())
        << "the filed response leaves the inbound folder";
}

// With a slow VAN program the window keeps processing events, and its progress bar counts the
// documents written and the response files read.
TEST_F(DemoSendTest, TheWindowCountsAndKeepsProcessingEventsDuringASlowRun)
{
    const QString demo = OpenQueuedDemo();
    QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("DELAY_MS=400\r\n");
    ini.close();
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    QStringList shown;  // "done/total" each time the bar changes while running
    QObject::connect(window.prgRun, &QProgressBar::valueChanged,
                     [&](int value) { shown << QStringLiteral("%1/%2").arg(value).arg(window.prgRun->maximum()); });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += window.mRunning ? 1 : 0; });
    timer.start(20);
    window.SSCommand2_Click();
    EXPECT_GE(ticks, 5) << "events were processed while the VAN program ran";
    EXPECT_TRUE(shown.contains(QStringLiteral("1/1"))) << shown.join(u' ').toStdString();  // the one document
    EXPECT_EQ(shown.count(QStringLiteral("1/1")), 2) << shown.join(u' ').toStdString();    // and its one response
    EXPECT_EQ(core::state()
                  .mConnOwn->Query(QStringLiteral("select STATUS from short_hdr where transno='DEMO000000001'"))
                  .Field(0)
                  .toString(),
              QStringLiteral("A"));
}

TEST_F(DemoSendTest, SendReceiveInTheDemoEndsInAPdfInTheDemoFolderAndTheWindowSaysWhere)
{
    const QString demo = OpenQueuedDemo();
    // The demo's settings switch the PDF road on, as the start-up reads them.
    const QString sendDcla = mdINIBas::GetPrivateProfileString(
        QStringLiteral("WEXIL"), QStringLiteral("SENDDCLA"), QStringLiteral("N"), demo + QStringLiteral("/mirkav.ini"));
    ASSERT_EQ(sendDcla, QStringLiteral("Y"));
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");  // the start-up's default
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << prompter->texts().join(u'|').toStdString();
    const QString written = QDir::toNativeSeparators(demo + QStringLiteral("/pdf/") + pdfs.first());
    EXPECT_TRUE(window.lblPdf->text().contains(written)) << window.lblPdf->text().toStdString();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")}) << "no error box";
}

// What the composition of the PDF left empty is listed in the window's summary of the run's PDFs
// (the tooltip of the PDF line), under the PDF it belongs to.
TEST_F(DemoSendTest, CompositionWarningsReachTheSendWindowsPdfSummary)
{
    const QString demo = OpenQueuedDemo();
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    // The package units lose their names: the composition leaves them out and says so.
    const QString decno =
        core::state()
            .mConnOwn->Query(QStringLiteral("select DECNO from short_hdr where transno='DEMO000000001'"))
            .Field(0)
            .toString();
    const QString refno = core::state()
                              .mConnExport->Query(QStringLiteral("select refno from hdec where dec_no=?"), {decno})
                              .Field(0)
                              .toString();
    ASSERT_FALSE(refno.isEmpty());
    core::state().mConnRef->Execute(QStringLiteral("delete from rfpkg"));
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << prompter->texts().join(u'|').toStdString();
    const QString summary = window.lblPdf->toolTip();
    const QStringList lines = summary.split(u'\n');
    ASSERT_GE(lines.size(), 2) << summary.toStdString();
    EXPECT_TRUE(lines.first().endsWith(pdfs.first())) << summary.toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(refno + QStringLiteral(": "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("has no name"))) << summary.toStdString();
}

TEST_F(DemoSendTest, QueuedDemoDeclarationBecomesSent)
{
    const QString demo = OpenQueuedDemo();
    const core::ProgramState& s = core::state();
    SendRun::Run({QStringLiteral("DEMO000000001")}, QString(), {});

    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    const platform::Recordset hdr =
        s.mConnOwn->Query(QStringLiteral("select * from short_hdr where transno='DEMO000000001'"));
    EXPECT_EQ(hdr.Field(QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
    EXPECT_EQ(s.mConnOwn->Query(QStringLiteral("select * from tblLogSent")).RecordCount(), 1);
    EXPECT_EQ(QDir(demo + QStringLiteral("/van/sent")).entryList(QDir::Files).size(), 1);
    // The stand-in placed the customs' acceptance for the response reader.
    EXPECT_EQ(QDir(demo + QStringLiteral("/van/in")).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 1);
}

}  // namespace
