// A send run killed (SIGKILL) at random moments, alone or with a second workstation's run on the
// same database: every document file the run and the stand-in VAN client left is a whole XML
// document, every declaration is either still in the Outbox (status O, no send-log row) or sent
// (status W with its send-log rows), no declaration is handed to the VAN twice, and the database
// is intact.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/SendRun.h"
#include "paperless/UnitOfWork.h"
#include "schema/DemoData.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"
#include "support/ScriptedPrompter.h"

#include <QDirIterator>
#include <QThread>
#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

using testing_support::ClientIdle;
using testing_support::TakeOverPrompter;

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
    platform::SetPrompter(std::make_shared<TakeOverPrompter>());
    core::state().mCheckLog = QStringLiteral("Y");
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    platform::Connection& own = *core::state().mConnOwn;
    testing_support::WriteMarker marker(folder);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    SendRun::Steps hooks;
    hooks.setRunning = [](bool) {};
    hooks.receiveResponses = [](SendHandOver::RunHold&) {};
    bool ran = true;
    for (;;) {
        // A workstation that was refused (the other one's run holds the lock) tries again shortly:
        // what the other one sent stays sent until one of them has run again.
        if (!ran) {
            QThread::msleep(5);
        } else
            try {
                // Back into the Outbox for the next run: status and send-log rows together, each sent
                // declaration counted.
                platform::Transaction tx(own);
                own.Execute(QStringLiteral("update handovers set N=N+1 where TRANSNO in "
                                           "(select TRANSNO from short_hdr where STATUS='W')"));
                own.Execute(QStringLiteral("delete from tblLogSent"));
                own.Execute(QStringLiteral("update short_hdr set STATUS='O'"));
                tx.Commit();
            } catch (const platform::Error&) {
                // The other workstation writes meanwhile: the next round counts them.
            }
        marker.begin();
        ran = SendRun::Run(outbox(), QString(), hooks).ran;
        marker.end();
        if (ran)
            QThread::msleep(20);  // the user reads the run's message before the next one
    }
}

namespace {

class SendRunKillTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        for (const char* sub : {"van/out", "van/in", "van/log", "van/control", "van/sent"})
            makeDir(QLatin1String(sub));
        // WEXIL_VAN_CLIENT_PROGRAM names a stand-in built another way (linked statically, say).
        const QString program = qEnvironmentVariableIsEmpty("WEXIL_VAN_CLIENT_PROGRAM")
                                    ? QStringLiteral(WEXIL_VAN_CLIENT)
                                    : qEnvironmentVariable("WEXIL_VAN_CLIENT_PROGRAM");
        const QString client = DemoData::InstallVanClient(folder(), program);
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  (QStringLiteral("OUT_PATH=") + path(QStringLiteral("van/out")) + QStringLiteral("\r\nLOG_PATH=")
                   + path(QStringLiteral("van/log")) + QStringLiteral("\r\nIN_PATH=") + path(QStringLiteral("van/in"))
                   + QStringLiteral("\r\nSENT_PATH=") + path(QStringLiteral("van/sent")) + QStringLiteral("\r\n"))
                      .toUtf8());
        configureVan(own(), folder(), client);
        own().Execute(QStringLiteral("create table handovers (TRANSNO TEXT PRIMARY KEY, N INTEGER NOT NULL)"));
        for (const QString& ref : outbox()) {
            addDeclaration(ref, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                 {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(ref, 1, {{QStringLiteral("WEIGHT"), 1}});
            own().Execute(QStringLiteral("insert into handovers (TRANSNO, N) values (?, 0)"), {ref});
        }
    }

    // Kills `copies` runs at once, `rounds` times, and checks what they left after each kill. The
    // rounds must see a kill inside a send run and a declaration sent (status W): the one send-log
    // row per hand-over is checked on those.
    void killRuns(int rounds, int copies)
    {
        int sentSeen = 0, files = 0, handedOver = 0;
        testing_support::KillMoments seen;
        const auto check = [&](int) {
            const ClientIdle idle(path(QStringLiteral("van/client")));
            bool inside = false;
            for (int copy = 0; copy < copies; ++copy)
                inside = inside || testing_support::WriteMarker::InsideWrite(folder(), copy);
            seen.inside += inside ? 1 : 0;
            const int sentBefore = sentSeen;
            EXPECT_EQ(own().Query(QStringLiteral("pragma integrity_check")).Field(0).toString(), QStringLiteral("ok"));
            const QStringList sentFolder = filesIn(QStringLiteral("van/sent"));
            for (const QString& ref : outbox()) {
                SCOPED_TRACE(ref.toStdString());
                const QString status = hdr(ref, QStringLiteral("STATUS")).toString();
                const int logRows = own()
                                        .Query(QStringLiteral("select count(*) from tblLogSent where transno=?"), {ref})
                                        .Field(0)
                                        .toInt();
                if (status == QLatin1String("W")) {
                    ++sentSeen;
                    EXPECT_EQ(logRows, 1) << "one send-log row per hand-over";
                } else {
                    EXPECT_EQ(status, QStringLiteral("O"));
                    EXPECT_EQ(logRows, 0) << "a send-log row without the status";
                }
                // Every document the VAN took is one the database accounts for: a declaration
                // counted back into the Outbox, sent now, or handed over and not yet judged.
                const int taken =
                    int(sentFolder.filter(QStringLiteral("ebxml_SHORTDCL_") + ref + QLatin1Char('_')).size());
                const int counted =
                    own().Query(QStringLiteral("select N from handovers where TRANSNO=?"), {ref}).Field(0).toInt();
                const platform::Recordset mark =
                    own().Query(QStringLiteral("select FILENAME from SEND_PENDING where TRANSNO=?"), {ref});
                // A document still beside its name (".part") was not put in place yet.
                const QString out =
                    mark.IsEOF() ? QString() : path(QStringLiteral("van/out/")) + mark.Field(0).toString();
                const bool pendingTaken =
                    !mark.IsEOF() && !QFile::exists(out) && !QFile::exists(out + QStringLiteral(".part"));
                EXPECT_EQ(taken, counted + (status == QLatin1String("W") ? 1 : 0) + (pendingTaken ? 1 : 0))
                    << "handed to the VAN twice (or a hand-over lost)";
                handedOver += taken;
            }
            QDirIterator it(path(QStringLiteral("van")), {QStringLiteral("*.xml"), QStringLiteral("*.xml~*")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                ++files;
                EXPECT_TRUE(wholeXml(f.readAll())) << file.toStdString();
            }
            seen.finished += sentSeen > sentBefore ? 1 : 0;
        };
        testing_support::RunKillRoundsUntilSeen("SendRunRepeats", folder(), rounds, 400, seen, check, copies);
        const ClientIdle idle(path(QStringLiteral("van/client")));  // before the folder goes
        std::printf(
            "send run kill test (%d at once): %d sent declarations, %d hand-overs and %d document files checked\n",
            copies, sentSeen, handedOver, files);
        EXPECT_GT(files, 0) << "the kills all came before the first document";
    }
};

TEST_F(SendRunKillTest, AKillLeavesWholeDocumentsAndEachDeclarationSentOrInTheOutbox) { killRuns(15, 1); }

TEST_F(SendRunKillTest, TwoWorkstationsKilledAtOnceHandNothingOverTwice) { killRuns(12, 2); }

}  // namespace
