// A whole Send/Receive without a window: the send run, the customs' acceptance, the amended
// declaration's PDF and what the run leaves for the next one, as the window and the headless road
// start it.
#include "core/ProgramState.h"
#include "paperless/SendReceive.h"
#include "support/TestDatabases.h"

#include <QDir>

namespace {

class SendReceiveTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
};

TEST_F(SendReceiveTest, OneRunFilesTheAcceptanceWritesThePdfAndTellsWhoListens)
{
    const QString demo =
        testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT));
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    // The customer takes its declarations back as XML too.
    const QString xmlFolder = QDir(demo).filePath(QStringLiteral("customer-xml"));
    ASSERT_TRUE(QDir().mkpath(xmlFolder));
    core::state().mConnExport->Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"),
                                       {QDir::toNativeSeparators(xmlFolder)});
    SendReceive::Context context;
    QList<bool> running;
    QStringList saved;
    int documents = 0, responsesRead = 0;
    QObject::connect(&context, &SendReceive::Context::runningChanged, [&](bool on) { running << on; });
    QObject::connect(&context, &SendReceive::Context::pdfSaved, [&](const QString& p) { saved << p; });
    QObject::connect(&context, &SendReceive::Context::documentRead, [&](const XmlTree&) { ++documents; });
    QObject::connect(&context, &SendReceive::Context::responsesRead, [&] { ++responsesRead; });

    const SendRun::RunResult result = SendReceive::Run(context, {QStringLiteral("DEMO000000001")});

    EXPECT_TRUE(result.ran);
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    EXPECT_EQ(core::state()
                  .mConnOwn->Query(QStringLiteral("select STATUS from short_hdr where transno='DEMO000000001'"))
                  .Field(0)
                  .toString(),
              QStringLiteral("A"));
    EXPECT_EQ(running, (QList<bool>{true, false}));
    EXPECT_EQ(documents, 1);
    EXPECT_EQ(responsesRead, 1);
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.value(0).endsWith(pdfs.first())) << saved.join(u'|').toStdString();
    // The customer's XML copy is written, and its folder is where the next run puts its archive
    // copies.
    EXPECT_EQ(QDir(xmlFolder).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 1)
        << prompter->texts().join(u'|').toStdString();
    EXPECT_EQ(QDir::fromNativeSeparators(context.archiveFolder), xmlFolder);
    EXPECT_FALSE(context.vanEdiUserId.has_value()) << "the VAN row's id is dropped when the run ends";
}

}  // namespace
