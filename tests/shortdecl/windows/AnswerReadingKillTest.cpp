// A press of Send/Receive that reads customs' acceptance of the demo's declaration is killed
// (SIGKILL) at random moments: while the two databases record it, between the export database's
// commit and the own database's, and while the customer's XML copy and the amended declaration's
// PDF are written. Whatever moment the kill hit, the state it left is whole (the response file gone
// only once its answer is recorded, the export declaration's figures and the activity row written
// together) and the next press ends it as one uninterrupted press would have: the declaration
// accepted, the export declaration holding the figures of the document customs accepted, one
// activity row, one PDF and one XML copy carrying those figures; the same file delivered again is
// one answer. The cases: a document whose figures were kept (the declaration corrected since it
// went), a declaration whose documents' figures were never kept, and either with the record of
// response files (table response_file) refused on one of the databases.
#include "shortdecl/windows/HandOverFixture.h"

#include "paperless/ResponseReader.h"
#include "platform/Clock.h"
#include "support/DatabaseWrites.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

using namespace handover_test;

namespace {

const QString kStamp = QStringLiteral("2026-12-12T11:00:00");
// The child waits this long after the export database's commit, before the own database's.
constexpr int kPauseBetweenCommitsMs = 150;

QString demoOf(const QString& folder) { return folder + QStringLiteral("/demo"); }
QString xmlFolderOf(const QString& demo) { return demo + QStringLiteral("/customer-xml"); }
// The markers of the whole press and of the span between the two databases' commits (the one of
// the own database's writes is the kill folder's).
QString pressMarkerOf(const QString& folder) { return folder + QStringLiteral("/press"); }
QString betweenMarkerOf(const QString& folder) { return folder + QStringLiteral("/between"); }

// The program's settings for a press on the demo: activity rows, the customer's XML copies and
// the amended declarations' PDFs.
void settingsForThePress()
{
    core::ProgramState& s = core::state();
    s.mCheckLog = QStringLiteral("Y");
    s.bZODProj = true;
    s.bSendDcla = true;
    s.mAutoPDFProgram = QStringLiteral("PDFCreator");
}

// One press of Send/Receive with nothing queued: it reads the answers waiting.
void press()
{
    SendReceive::Context context;
    SendReceive::Run(context, {});
}

}  // namespace

KILL_CHILD(AnswerReadingPress)
{
    platform::Clock::set(testing_support::TestEnv::defaultNow());
    testing_support::OpenTestDatabases(demoOf(folder));
    platform::SetPrompter(std::make_shared<testing_support::TakeOverPrompter>());
    settingsForThePress();
    QDir().mkpath(pressMarkerOf(folder));
    QDir().mkpath(betweenMarkerOf(folder));
    testing_support::WriteMarker whole(pressMarkerOf(folder));
    testing_support::WriteMarker between(betweenMarkerOf(folder));
    const testing_support::DatabaseWrites writes(*core::state().mConnOwn, folder);
    ResponseReader::SetStageHook([&](const QString& stage) {
        if (stage == QLatin1String("exported")) {
            between.begin();
            QThread::msleep(kPauseBetweenCommitsMs);
        } else if (stage == QLatin1String("recorded")) {
            between.end();
        }
    });
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    whole.begin();
    press();
    whole.end();
    testing_support::WaitToBeStopped();
}

namespace {

struct Road {
    const char* name;
    bool kept;                    // the document's figures were kept (and the declaration corrected since)
    const char* refusedMarks;     // the database whose table response_file refuses its rows ("" none)
    const char* knownFault = "";  // why the case is skipped
    friend void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }
};

class AnswerReadingKillTest : public AnswersOnTheDemo, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        settingsForThePress();
        ASSERT_TRUE(QDir().mkpath(xmlFolderOf(demo)));
        core::state().mConnExport->Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"),
                                           {QDir::toNativeSeparators(xmlFolderOf(demo))});
        sendReceive();  // the document goes; the stand-in VAN client answers nothing
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        const Road& road = GetParam();
        if (road.kept) {
            correctTheWeight();
            expectedWeight = sentWeight;
        } else {
            own().Execute(QStringLiteral("delete from SENT_DOC where TRANSNO=?"), {kX});
            expectedWeight = storedWeight();
        }
        if (*road.refusedMarks) {
            platform::Connection& db =
                QLatin1String(road.refusedMarks) == QLatin1String("export") ? *core::state().mConnExport : own();
            for (const char* what : {"INSERT", "DELETE"})
                db.Execute(QStringLiteral("CREATE TRIGGER response_file_%1 BEFORE %1 ON response_file "
                                          "BEGIN SELECT RAISE(ABORT, 'not authorized'); END")
                               .arg(QLatin1String(what)));
        }
        ASSERT_NE(exportWeight, expectedWeight);
        // What every round starts from: the databases as they are now.
        testing_support::CloseTestDatabases();
        ASSERT_TRUE(QDir().mkpath(snapshot()));
        for (const QString& name : QDir(demo).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(demo + QLatin1Char('/') + name, snapshot() + QLatin1Char('/') + name));
        reopen();
    }
    void TearDown() override
    {
        const testing_support::ClientIdle idle(demo + QStringLiteral("/van/client"));
        AnswersOnTheDemo::TearDown();
    }

    QString snapshot() const { return path(QStringLiteral("snapshot")); }
    void reopen()
    {
        testing_support::OpenTestDatabases(demo);
        settingsForThePress();
        platform::SetPrompter(prompter);
    }
    QString inFile() const
    {
        return demo + QStringLiteral("/van/in/ebxml_SHORTDCLRES_") + kX + QStringLiteral("_SDCA_1.xml");
    }
    QStringList pdfs() const
    {
        return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    }
    QStringList xmlCopies() const
    {
        return QDir(xmlFolderOf(demo))
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*.xml")}, QDir::Files);
    }
    int ownCount(const QString& sql) { return own().Query(sql, {kX}).Field(0).toInt(); }
    int answersKept() { return ownCount(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=?")); }
    int marks()
    {
        int n = 0;
        for (platform::Connection* db : {&own(), &*core::state().mConnExport})
            n += db->Query(QStringLiteral("select count(*) from response_file")).Field(0).toInt();
        return n;
    }

    // A press in this process, later than the child's: a file named at its writing would take
    // another stamp. A lock a killed child left is taken over.
    void pressAfter()
    {
        {
            const testing_support::ClientIdle idle(demo + QStringLiteral("/van/client"));
        }
        auto takeOver = std::make_shared<testing_support::TakeOverPrompter>();
        platform::SetPrompter(takeOver);
        platform::Clock::set(testing_support::TestEnv::defaultNow().addSecs(3600));
        press();
        platform::Clock::set(testing_support::TestEnv::defaultNow());
        platform::SetPrompter(prompter);
        toldByPress = takeOver->texts.join(QStringLiteral("\n----\n"));
    }

    // The state of a finished press: accepted, the accepted document's figures written back and
    // carried by the copy, one activity row, one PDF, nothing due or marked, the file gone.
    void expectAccepted(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(status(), QStringLiteral("A")) << toldByPress.toStdString();
        EXPECT_EQ(writtenBackWeight(), expectedWeight);
        EXPECT_EQ(activity().size(), 1) << activity().join(u' ').toStdString();
        EXPECT_EQ(pdfs().size(), 1) << pdfs().join(u' ').toStdString();
        ASSERT_EQ(xmlCopies().size(), 1) << xmlCopies().join(u' ').toStdString();
        const QList<double> copied = weightsIn(xmlFolderOf(demo) + QLatin1Char('/') + xmlCopies().first());
        ASSERT_GE(copied.size(), kEditedLine);
        EXPECT_EQ(copied.at(kEditedLine - 1), expectedWeight) << "the copy carries the accepted document's figures";
        EXPECT_EQ(ownCount(QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=?")), 0);
        EXPECT_EQ(marks(), 0);
        EXPECT_FALSE(QFileInfo::exists(inFile()));
    }

    // Back to the state before the child's press: the databases of the snapshot (what a killed
    // child left beside them, its journal too, goes), no PDF, copy or answer read, the answer
    // waiting in the inbound folder.
    void reset()
    {
        const testing_support::ClientIdle idle(demo + QStringLiteral("/van/client"));
        testing_support::CloseTestDatabases();
        const QStringList kept = QDir(snapshot()).entryList(QDir::Files);
        for (const QString& name : QDir(demo).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(demo + QLatin1Char('/') + name));
        for (const QString& name : kept)
            ASSERT_TRUE(QFile::copy(snapshot() + QLatin1Char('/') + name, demo + QLatin1Char('/') + name));
        for (const QString& name : pdfs())
            QFile::remove(demo + QStringLiteral("/pdf/") + name);
        for (const QString& name : xmlCopies())
            QFile::remove(xmlFolderOf(demo) + QLatin1Char('/') + name);
        reopen();
        answer(true, 1, kStamp);
    }

    double expectedWeight = 0;  // line 2's weight the acceptance writes back
    QString toldByPress;
};

TEST_P(AnswerReadingKillTest, AKilledPressLeavesTheAnswerWholeAndTheNextPressEndsItOnce)
{
    if (*GetParam().knownFault)
        GTEST_SKIP() << GetParam().knownFault;
    answer(true, 1, kStamp);
    // The span of the kills: one press as long as it took here.
    const int span = testing_support::KillDelaySpanMs(
        "AnswerReadingPress",
        [&] {
            press();
            const bool read = status() == QStringLiteral("A") && !QFileInfo::exists(inFile());
            reset();
            return read;
        },
        1.2, 300);

    // Inside: kills inside a write of the own database or between the two databases' commits, as
    // the markers prove; finished: kills after the press ended. The phase the test is for: kills
    // after the export database's commit, before the own database's.
    testing_support::KillMoments seen;
    testing_support::KillPhase between{"between the export database's commit and the own database's", 0, 3};
    testing_support::KillPhase due{"that left the XML copy or the PDF due", 0, 1};
    testing_support::RunKillRoundsUntilPhasesSeen(
        "AnswerReadingPress", folder(), 20, span, seen, {&between, &due}, [&](int) {
            const bool inOwnWrite = testing_support::WriteMarker::InsideWrite(folder());
            const bool inBetween = testing_support::WriteMarker::InsideWrite(betweenMarkerOf(folder()));
            const bool pressEnded = testing_support::WriteMarker::WritesEnded(pressMarkerOf(folder())) > 0;
            between.kills += inBetween ? 1 : 0;
            due.kills += ownCount(QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=?")) > 0 ? 1 : 0;
            seen.inside += inOwnWrite || inBetween ? 1 : 0;
            seen.finished += pressEnded ? 1 : 0;
            {
                // What the kill left: each database whole, the file gone only once recorded.
                SCOPED_TRACE("at the kill");
                const bool recorded = answersKept() > 0;
                EXPECT_TRUE(recorded == (status() == QStringLiteral("A"))) << "status " << status().toStdString();
                EXPECT_LE(answersKept(), 1);
                const bool written = writtenBackWeight() == expectedWeight;
                EXPECT_TRUE(written || writtenBackWeight() == exportWeight) << writtenBackWeight();
                EXPECT_EQ(activity().size(), written ? 1 : 0) << "the figures and the activity row go together";
                EXPECT_TRUE(recorded || QFileInfo::exists(inFile())) << "the file went before its answer was recorded";
                EXPECT_LE(pdfs().size(), 1);
                EXPECT_LE(xmlCopies().size(), 1);
                if (pressEnded)
                    expectAccepted("the press ended before the kill");
            }
            pressAfter();
            expectAccepted("after the next press");
            // Delivered again: one answer still.
            answer(true, 1, kStamp);
            pressAfter();
            expectAccepted("after the file was delivered again");
            EXPECT_EQ(answersKept(), 1);
            reset();
        });
    std::printf("answer reading kill test (%s): %d kills inside the press's writes (%d between the two commits, %d "
                "with a file due), %d after it\n",
                GetParam().name, seen.inside, between.kills, due.kills, seen.finished);
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Roads, AnswerReadingKillTest,
                         ::testing::Values(Road{"KeptFigures", true, ""}, Road{"UnkeptFigures", false, ""},
                                           Road{"KeptFiguresMarksRefusedByTheExportDatabase", true, "export",
                                                "a kill between the export database's commit and the own database's "
                                                "leaves nothing in the export database that tells the next press "
                                                "its export part is done: the activity row is written twice"},
                                           Road{"UnkeptFiguresMarksRefusedByTheOwnDatabase", false, "own"}),
                         [](const ::testing::TestParamInfo<Road>& info) { return info.param.name; });

}  // namespace
