// The demo sends end to end: the queued demo declaration goes through the stand-in VAN client.
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "paperless/SendRun.h"
#include "paperless/frmSend.h"
#include "schema/DemoData.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

// Runs a demo declaration from the queued status O through a send, once through SendRun::Run
// directly and twice through the send window's own handlers. OpenQueuedDemo builds the folder,
// opens its databases and fills the shared program state, so each test calls it before creating a
// window or starting a run. The results are then read back from the database, the VAN folders, the
// PDF folder and the recorded prompts. Run on its own leaves the status at W with the response
// still waiting in van/in, while the window's click goes on to A and files that response.
class DemoSendTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        // The databases opened by OpenQueuedDemo are closed first, while the base environment
        // still stands.
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    // The demo folder with its stand-in VAN client logging under the test's frozen day, opened, and
    // the demo declaration queued.
    QString OpenQueuedDemo()
    {
        const QString demo = path(QStringLiteral("demo"));
        DemoData::CreateDemoFolder(demo, QStringLiteral(WEXIL_VAN_CLIENT));
        QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
        // Append keeps what the ini already holds and adds the log date at its end.
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write("LOG_DATE=20261212\r\n");
        // Closing flushes the line to disk, so a client started later reads it.
        ini.close();
        testing_support::OpenTestDatabases(demo);
        core::ProgramState& s = core::state();
        s.mCheckLog = QStringLiteral("Y");
        s.mVanName = QStringLiteral("CQFDZ/PDR");
        s.mConnOwn->Execute(QStringLiteral("update short_hdr set status='O' where transno='DEMO000000001'"));
        return demo;
    }
};

TEST_F(DemoSendTest, SendReceiveInTheOutboxWindowFilesTheCustomsAcceptance)
{
    const QString demo = OpenQueuedDemo();
    frmSend window;
    // The handlers are called directly, in the order load, activate, click.
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const core::ProgramState& s = core::state();
    const platform::Recordset hdr =
        s.mConnOwn->Query(QStringLiteral("select * from short_hdr where transno='DEMO000000001'"));
    EXPECT_EQ(hdr.Field(QStringLiteral("STATUS")).toString(), QStringLiteral("A")) << prompter->texts().join(u'|').toStdString();
    EXPECT_EQ(s.mConnOwn->Query(QStringLiteral("select * from response where refno='DEMO000000001'")).RecordCount(), 1);
    EXPECT_TRUE(QDir(demo + QStringLiteral("/van/in")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty())
        << "the filed response leaves the inbound folder";
}

TEST_F(DemoSendTest, SendReceiveInTheDemoEndsInAPdfInTheDemoFolderAndTheWindowSaysWhere)
{
    const QString demo = OpenQueuedDemo();
    // The demo's settings switch the PDF road on, as the start-up reads them.
    const QString sendDcla = mdINIBas::GetPrivateProfileString(QStringLiteral("WEXIL"), QStringLiteral("SENDDCLA"),
                                                               QStringLiteral("N"), demo + QStringLiteral("/mirkav.ini"));
    ASSERT_EQ(sendDcla, QStringLiteral("Y"));
    // No start-up runs here, so the setting just read is carried into the state by hand.
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");  // the start-up's default
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    // This must stop the test on failure, because pdfs.first() below needs a non-empty list.
    ASSERT_EQ(pdfs.size(), 1) << prompter->texts().join(u'|').toStdString();
    const QString written = QDir::toNativeSeparators(demo + QStringLiteral("/pdf/") + pdfs.first());
    EXPECT_TRUE(window.lblPdf->text().contains(written)) << window.lblPdf->text().toStdString();
    // The whole list is compared, so one extra prompt of any kind fails the test.
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")}) << "no error box";
}

TEST_F(DemoSendTest, QueuedDemoDeclarationBecomesSent)
{
    const QString demo = OpenQueuedDemo();
    const core::ProgramState& s = core::state();
    // The empty steps give the run no receiveResponses hook, so the status stops at W and the
    // response stays in van/in.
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
