// A send run killed (SIGKILL) at random moments, alone or with a second workstation's run on the
// same database: every document file the run and the stand-in VAN client left is a whole XML
// document, every declaration is either still in the Outbox (status O, no send-log row) or sent
// (status W with its send-log rows), no declaration is handed to the VAN twice, and the database
// is intact. A run killed inside a batch of documents leaves every document of that batch as before
// it.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/DocumentBatch.h"
#include "paperless/SendRun.h"
#include "paperless/UnitOfWork.h"
#include "platform/Clock.h"
#include "schema/DemoData.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"
#include "support/ScriptedPrompter.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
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
using testing_support::Say;

constexpr int kDeclarations = 12;

using paperless_test::refOf;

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
    testing_support::OpenForSendRun(folder, QStringLiteral("Y"));
    platform::Connection& own = *core::state().mConnOwn;
    testing_support::WriteMarker marker(folder);
    Say(QStringLiteral("ready"));
    const SendRun::Steps hooks = testing_support::SendingOnly();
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

// The declarations of the batch test, and the least time the killed run takes to write each of
// them (a slow disk): together several times the time a batch lasts (DocumentBatch::Longest()), so
// that the run's own batches, bounded by time only, end within the run.
constexpr int kBatchDeclarations = 250;
constexpr int kWriteMs = 4;

QStringList batchOutbox()
{
    QStringList refs;
    for (int i = 1; i <= kBatchDeclarations; ++i)
        refs << refOf(i);
    return refs;
}

// The Ref. Nos. whose hand-over the connection sees (inside a transaction: its own too), in order.
QStringList marked(platform::Connection& own)
{
    QStringList refs;
    for (platform::Recordset rs = own.Query(QStringLiteral("select TRANSNO from SEND_PENDING order by TRANSNO"));
         !rs.IsEOF(); rs.MoveNext())
        refs << rs.Field(0).toString();
    return refs;
}

}  // namespace

// One send run that stops inside a batch, at the document KILL_AT (counted from 1) once it is
// written: it tells the test what was stored before the batch began, what the batch holds and how
// many batches the run began, and waits there to be killed. Each document takes at least kWriteMs
// to write; the batches are the program's own, ended by their time.
KILL_CHILD(SendRunInsideABatch)
{
    testing_support::OpenForSendRun(folder, QStringLiteral("Y"));
    platform::Connection& own = *core::state().mConnOwn;
    const int killAt = qEnvironmentVariableIntValue("KILL_AT");
    int written = 0, batches = 0;
    QStringList before;
    SendRun::SetStageHook([&](const QString& stage) {
        if (stage == QLatin1String("batch")) {
            ++batches;
            before = marked(own);
        }
        if (stage != QLatin1String("written"))
            return;
        QThread::msleep(kWriteMs);
        if (++written != killAt)
            return;
        Say(QStringLiteral("before ") + before.join(QLatin1Char(',')));
        Say(QStringLiteral("batches %1 longest %2").arg(batches).arg(SendRun::DocumentBatch::Longest().count()));
        Say(QStringLiteral("inside ") + marked(own).join(QLatin1Char(',')));
        testing_support::WaitToBeStopped();
    });
    Say(QStringLiteral("ready"));
    SendRun::Run(batchOutbox(), QString(), testing_support::SendingOnly());
    Say(QStringLiteral("ended"));
    testing_support::WaitToBeStopped();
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

// A run killed inside one of its batches of documents (bounded by time, as the program bounds
// them), at a random document of it: every declaration of that batch is as before the batch (no mark, status O, no
// document in place: at most a partial one no mark names, which the next run removes), what the batches before it
// stored waits whole under its marks, and the next run hands every declaration over once.
TEST_F(SendRunKillTest, AKillInsideABatchLeavesItsDocumentsAsBeforeAndTheNextRunHandsEachOverOnce)
{
    for (int i = kDeclarations + 1; i <= kBatchDeclarations; ++i) {
        addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                  {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
        addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
    }
    platform::Clock::reset();  // the stand-in client logs by the real day, as the child's run does
    core::state().mCheckLog = QStringLiteral("Y");
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    const quint32 seed = testing_support::KillSeed();
    testing_support::PrintKillSeed("SendRunKillTest.AKillInsideABatch", seed);
    QRandomGenerator random(seed);
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        own().Execute(QStringLiteral("delete from tblLogSent"));
        for (const char* sub : {"van/out", "van/sent", "van/log"})
            for (const QString& name : filesIn(QLatin1String(sub)))
                QFile::remove(path(QLatin1String(sub)) + QLatin1Char('/') + name);
        // The first round early (in the first batch unless the machine is very slow), the second in
        // the second half of the documents: they took at least half the run's write time, twice
        // the time a batch lasts, so a batch ended before it; the third anywhere.
        const int firstOfLater = kBatchDeclarations / 2 + 1;
        static_assert(kBatchDeclarations / 2 * kWriteMs >= 2 * 250, "the first half outlasts a batch");
        const int killAt = round == 0   ? 1 + int(random.bounded(kDeclarations))
                           : round == 1 ? firstOfLater + int(random.bounded(kBatchDeclarations - firstOfLater + 1))
                                        : 1 + int(random.bounded(kBatchDeclarations));
        std::printf("round %d: killed at document %d\n", round, killAt);
        QProcess child;
        qputenv("KILL_AT", QByteArray::number(killAt));
        const bool started = testing_support::StartKillChild(child, "SendRunInsideABatch", folder());
        qunsetenv("KILL_AT");
        ASSERT_TRUE(started) << child.readAllStandardError().toStdString();
        QString before, inside, batches;
        QElapsedTimer waited;
        waited.start();
        while (inside.isEmpty() && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                if (line.startsWith(QLatin1String("before")))
                    before = line.mid(7);
                else if (line.startsWith(QLatin1String("batches")))
                    batches = line;
                else if (line.startsWith(QLatin1String("inside")))
                    inside = line.mid(7);
            }
        }
        ASSERT_FALSE(inside.isEmpty()) << "the run never reached the document " << killAt;
        child.kill();  // SIGKILL, inside the batch's transaction
        child.waitForFinished();
        const QStringList stored = before.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList batch = [&] {
            QStringList refs;
            for (const QString& ref : inside.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!stored.contains(ref))
                    refs << ref;
            return refs;
        }();
        ASSERT_FALSE(batch.isEmpty());
        if (killAt >= firstOfLater) {
            EXPECT_FALSE(stored.isEmpty()) << "no batch was stored before the one killed";
        }
        std::printf("round %d: %lld documents stored before the batch, %lld in it (%s ms)\n", round,
                    (long long)stored.size(), (long long)batch.size(), batches.toUtf8().constData());
        EXPECT_EQ(own().Query(QStringLiteral("pragma integrity_check")).Field(0).toString(), QStringLiteral("ok"));
        EXPECT_EQ(marked(own()), stored) << "the marks stored are those of the batches before";
        const QStringList out = filesIn(QStringLiteral("van/out"));
        for (const QString& ref : batch) {
            SCOPED_TRACE(ref.toStdString());
            EXPECT_EQ(hdr(ref, QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
            // At most its partial document, which no mark names: the next run removes it.
            for (const QString& name : out.filter(ref + QLatin1Char('_')))
                EXPECT_TRUE(name.endsWith(QLatin1String(".part")))
                    << "a document of the killed batch in place: " << name.toStdString();
        }
        for (const QString& ref : stored) {
            SCOPED_TRACE(ref.toStdString());
            const QStringList files = out.filter(ref + QLatin1Char('_'));
            ASSERT_EQ(files.size(), 1) << "the document under a stored mark";
            QFile f(path(QStringLiteral("van/out/")) + files.first());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(wholeXml(f.readAll())) << "a partial document under a stored mark";
        }

        // The next run (this workstation again) takes the dead run's lock over and sends the rest.
        prompter->clear();
        prompter->answer(platform::mb::Yes);
        ASSERT_TRUE(SendRun::Run(batchOutbox(), QString(), {}).ran);
        const ClientIdle idle(path(QStringLiteral("van/client")));
        const QStringList sent = filesIn(QStringLiteral("van/sent"));
        for (const QString& ref : batchOutbox()) {
            SCOPED_TRACE(ref.toStdString());
            EXPECT_EQ(hdr(ref, QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
            EXPECT_EQ(sent.filter(ref).size(), 1) << "handed to the VAN " << sent.filter(ref).size() << " times";
        }
        EXPECT_TRUE(marked(own()).isEmpty());
        EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty())
            << filesIn(QStringLiteral("van/out")).join(' ').toStdString();
        if (HasFailure())
            return;
    }
}

}  // namespace
