// A send run killed (SIGKILL) at random moments: every document file the run and the stand-in VAN
// client left is a whole XML document, every declaration is either still in the Outbox (status O,
// no send-log row) or sent (status W with its send-log rows), and the database is intact.
#include "PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/SendRun.h"
#include "schema/DemoData.h"
#include "support/KillRun.h"
#include "support/ScriptedPrompter.h"

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

constexpr int kDeclarations = 12;

QString refOf(int i) { return QStringLiteral("ABCD%1").arg(i, 9, 10, QLatin1Char('0')); }

QStringList outbox()
{
    QStringList refs;
    for (int i = 1; i <= kDeclarations; ++i)
        refs << refOf(i);
    return refs;
}

// The VAN row and the stand-in client over the folder's VAN folders.
void configureVan(platform::Connection& own, const QString& folder, const QString& client)
{
    const auto p = [&](const char* sub) { return folder + QLatin1Char('/') + QLatin1String(sub); };
    own.Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
    own.Execute(QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                               "LOG_PATH=?, CONTROLPATH=?, SEND_RCV=? where rec_no=1"),
                {p("van/out"), p("van/in"), p("van/log"), p("van/control"), client});
}

bool wholeXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

}  // namespace

KILL_CHILD(SendRunRepeats)
{
    testing_support::OpenTestDatabases(folder);
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    core::state().mCheckLog = QStringLiteral("Y");
    core::state().mVanName = QStringLiteral("CQFDZ/PDR");
    platform::Connection& own = *core::state().mConnOwn;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    SendRun::WindowHooks hooks;
    hooks.setRunning = [](bool) {};
    hooks.receiveResponses = [] {};
    hooks.reload = [] {};
    for (;;) {
        {
            // Back into the Outbox for the next run: status and send-log rows together.
            platform::Transaction tx(own);
            own.Execute(QStringLiteral("delete from tblLogSent"));
            own.Execute(QStringLiteral("update short_hdr set STATUS='O'"));
            tx.Commit();
        }
        SendRun::Run(outbox(), QString(), hooks);
    }
}

namespace {

class SendRunKillTest : public paperless_test::PaperlessEnv {};

TEST_F(SendRunKillTest, AKillLeavesWholeDocumentsAndEachDeclarationSentOrInTheOutbox)
{
    for (const char* sub : {"van/out", "van/in", "van/log", "van/control", "van/sent"})
        makeDir(QLatin1String(sub));
    const QString client = DemoData::InstallVanClient(folder(), QStringLiteral(WEXIL_VAN_CLIENT));
    writeFile(QStringLiteral("van/client/van-client.ini"),
              (QStringLiteral("OUT_PATH=") + path(QStringLiteral("van/out")) + QStringLiteral("\r\nLOG_PATH=") +
               path(QStringLiteral("van/log")) + QStringLiteral("\r\nIN_PATH=") + path(QStringLiteral("van/in")) +
               QStringLiteral("\r\nSENT_PATH=") + path(QStringLiteral("van/sent")) + QStringLiteral("\r\n"))
                  .toUtf8());
    configureVan(own(), folder(), client);
    for (const QString& ref : outbox()) {
        addDeclaration(ref, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                             {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
        addLine(ref, 1, {{QStringLiteral("WEIGHT"), 1}});
    }
    int sentSeen = 0, files = 0;
    testing_support::RunKillRounds("SendRunRepeats", folder(), 15, 400, [&](int) {
        EXPECT_EQ(own().Query(QStringLiteral("pragma integrity_check")).Field(0).toString(), QStringLiteral("ok"));
        for (const QString& ref : outbox()) {
            SCOPED_TRACE(ref.toStdString());
            const QString status = hdr(ref, QStringLiteral("STATUS")).toString();
            const int logRows =
                own().Query(QStringLiteral("select count(*) from tblLogSent where transno=?"), {ref}).Field(0).toInt();
            if (status == QLatin1String("W")) {
                ++sentSeen;
                EXPECT_GT(logRows, 0) << "sent without its send-log row";
            } else {
                EXPECT_EQ(status, QStringLiteral("O"));
                EXPECT_EQ(logRows, 0) << "a send-log row without the status";
            }
        }
        QDirIterator it(path(QStringLiteral("van")), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The stand-in VAN client started by the killed run may still be moving documents
            // from the outbound folder to the sent folder: a document gone meanwhile is not checked.
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++files;
            EXPECT_TRUE(wholeXml(f.readAll())) << file.toStdString();
        }
    });
    std::printf("send run kill test: %d sent declarations and %d document files checked\n", sentSeen, files);
    EXPECT_GT(files, 0) << "the kills all came before the first document";
}

}  // namespace
