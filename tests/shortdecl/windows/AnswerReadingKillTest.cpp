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
// response files (table response_file) refused on one of the databases; and two workstations, one
// clock 15 minutes fast, each pressing once to read one of two answers of one declaration.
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
#include <string>
#include <tuple>

using namespace handover_test;

namespace {

// The child waits this long after the export database's commit, before the own database's; or, in
// the rounds that go on until kills landed there, long enough that a few rounds' kills do also on a
// loaded machine, where the rest of the press takes seconds.
constexpr int kPauseBetweenCommitsMs = 150;
constexpr int kLongPauseBetweenCommitsMs = 2000;

QString demoOf(const QString& folder) { return folder + QStringLiteral("/demo"); }
QString xmlFolderOf(const QString& demo) { return demo + QStringLiteral("/customer-xml"); }
// The markers of the whole press and of the span between the two databases' commits (the one of
// the own database's writes is the kill folder's).
QString pressMarkerOf(const QString& folder) { return folder + QStringLiteral("/press"); }
QString betweenMarkerOf(const QString& folder) { return folder + QStringLiteral("/between"); }
// The file that gives the child its pause between the commits (milliseconds; none: kPauseBetweenCommitsMs).
QString pauseFileOf(const QString& folder) { return folder + QStringLiteral("/pause"); }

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
    // The workstation's clock: as far from the test's day as the folder's file "clock" says.
    QFile clock(folder + QStringLiteral("/clock"));
    const qint64 offset = clock.open(QIODevice::ReadOnly) ? clock.readAll().trimmed().toLongLong() : 0;
    QFile pauseFile(pauseFileOf(folder));
    const int pause =
        pauseFile.open(QIODevice::ReadOnly) ? pauseFile.readAll().trimmed().toInt() : kPauseBetweenCommitsMs;
    platform::Clock::set(testing_support::TestEnv::defaultNow().addSecs(offset));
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
            QThread::msleep(static_cast<unsigned long>(pause));
        } else if (stage == QLatin1String("recorded")) {
            between.end();
        }
    });
    testing_support::ReadyThenWrite(whole, [] { press(); });
}

namespace {

// The phases of the press whose kills a test's rounds go on until they saw: both, or one of them (a
// road's rounds are two tests, one for each phase, so that neither needs the kills of both: on a
// loaded machine each ends in half the time).
enum class Phases { Both, BetweenTheCommits, FilesDue };
void PrintTo(Phases p, std::ostream* os)
{
    *os << (p == Phases::Both ? "both phases" : p == Phases::FilesDue ? "a file due" : "between the commits");
}

// What a round's child reads and how the press after it ends: the base of the cases.
class AnswerReadingKill : public AnswersOnTheDemo {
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
        prepare();
        if (HasFatalFailure())
            return;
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

    // The case's declaration once its first document went; sets expectedWeight.
    virtual void prepare() = 0;
    // The answers the child's press reads, put in the inbound folder.
    virtual void childsAnswers() = 0;
    // The answers the press after the child's reads besides (none unless a case says).
    virtual void othersAnswers() {}
    // The declaration's status when the child's press recorded its answers and nothing else did.
    virtual QString statusAfterTheChild() const { return QStringLiteral("A"); }
    // How far the clock of each workstation is from the test's day: the child's, and the one
    // that presses after it (later: a file named at its writing would take another stamp).
    virtual qint64 childsClock() const { return 0; }
    virtual qint64 othersClock() const { return 3600; }

    QString snapshot() const { return path(QStringLiteral("snapshot")); }
    void reopen()
    {
        testing_support::OpenTestDatabases(demo);
        settingsForThePress();
        platform::SetPrompter(prompter);
    }
    QStringList inFiles() const { return QDir(demo + QStringLiteral("/van/in")).entryList(QDir::Files); }
    QStringList pdfs() const
    {
        return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    }
    QStringList xmlCopies() const
    {
        return QDir(xmlFolderOf(demo))
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*.xml")}, QDir::Files);
    }
    // The declaration's documents and answers as the rule reads them, for a failure's message.
    std::string documents()
    {
        QStringList rows;
        for (platform::Recordset rs = own().Query(
                 QStringLiteral("select SEQ,HANDED,STATE,ANSWER from SENT_DOC where TRANSNO=? order by SEQ"), {kX});
             !rs.IsEOF(); rs.MoveNext())
            rows << QStringLiteral("document %1 handed %2 state %3 answer %4")
                        .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString(),
                             rs.Field(3).toString());
        for (platform::Recordset rs = own().Query(QStringLiteral("select ANSWERNO,MSGTYPE,STAMP,BOUND,TOLD from "
                                                                 "SENT_ANSWER where TRANSNO=? order by ANSWERNO"),
                                                  {kX});
             !rs.IsEOF(); rs.MoveNext())
            rows << QStringLiteral("answer %1 %2 stamp %3 bound %4 told %5")
                        .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString(),
                             rs.Field(3).toString(), rs.Field(4).toString());
        return rows.join(u'\n').toStdString();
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

    // A press of the other workstation in this process, after the child's. A lock a killed child
    // left is taken over.
    void pressAfter()
    {
        {
            const testing_support::ClientIdle idle(demo + QStringLiteral("/van/client"));
        }
        auto takeOver = std::make_shared<testing_support::TakeOverPrompter>();
        platform::SetPrompter(takeOver);
        platform::Clock::set(testing_support::TestEnv::defaultNow().addSecs(othersClock()));
        press();
        platform::Clock::set(testing_support::TestEnv::defaultNow());
        platform::SetPrompter(prompter);
        toldByPress = takeOver->texts.join(QStringLiteral("\n----\n"));
    }

    // The state of a finished press: accepted, the accepted document's figures written back and
    // carried by the copy, one activity row, one PDF, nothing due or marked, the files gone.
    void expectAccepted(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(status(), QStringLiteral("A")) << toldByPress.toStdString();
        EXPECT_EQ(writtenBackWeight(), expectedWeight) << toldByPress.toStdString() << "\n" << documents();
        EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
        EXPECT_EQ(pdfs().size(), 1) << pdfs().join(u' ').toStdString();
        ASSERT_EQ(xmlCopies().size(), 1) << xmlCopies().join(u' ').toStdString();
        const QList<double> copied = weightsIn(xmlFolderOf(demo) + QLatin1Char('/') + xmlCopies().first());
        ASSERT_GE(copied.size(), kEditedLine);
        EXPECT_EQ(copied.at(kEditedLine - 1), expectedWeight) << "the copy carries the accepted document's figures";
        EXPECT_EQ(ownCount(QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=?")), 0);
        EXPECT_EQ(marks(), 0);
        EXPECT_TRUE(inFiles().isEmpty()) << inFiles().join(u' ').toStdString();
    }

    // Back to the state before the child's press: the databases of the snapshot (what a killed
    // child left beside them, its journal too, goes), no PDF, copy or answer read, the child's
    // answers waiting in the inbound folder.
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
        for (const QString& name : inFiles())
            QFile::remove(demo + QStringLiteral("/van/in/") + name);
        reopen();
        childsAnswers();
    }

    // Kills the child's press at random moments (`rounds` rounds, more while a phase of `need` was
    // not seen); after each kill, checks what it left, presses on the other workstation and checks
    // that the answers ended once, also when delivered again.
    void killRounds(const char* name, Phases need = Phases::Both, int rounds = 20)
    {
        QFile clock(folder() + QStringLiteral("/clock"));
        ASSERT_TRUE(clock.open(QIODevice::WriteOnly));
        clock.write(QByteArray::number(childsClock()));
        clock.close();
        const int pause = need == Phases::BetweenTheCommits ? kLongPauseBetweenCommitsMs : kPauseBetweenCommitsMs;
        QFile pauseFile(pauseFileOf(folder()));
        ASSERT_TRUE(pauseFile.open(QIODevice::WriteOnly));
        pauseFile.write(QByteArray::number(pause));
        pauseFile.close();
        childsAnswers();
        // The span of the kills: one press as long as it took here, with the child's pause.
        const int span = testing_support::KillDelaySpanMs(
            "AnswerReadingPress",
            [&] {
                ResponseReader::SetStageHook([pause](const QString& stage) {
                    if (stage == QLatin1String("exported"))
                        QThread::msleep(static_cast<unsigned long>(pause));
                });
                press();
                ResponseReader::SetStageHook({});
                const bool read = answersKept() > 0 && inFiles().isEmpty();
                reset();
                return read;
            },
            1.2, 300);

        // Inside: kills inside a write of the own database or between the two databases'
        // commits, as the markers prove; finished: kills after the press ended. The phases the
        // test is for: kills after the export database's commit, before the own database's, and
        // kills that left the XML copy or the PDF due.
        testing_support::KillMoments seen;
        testing_support::KillPhase between{"between the export database's commit and the own database's", 0, 3};
        testing_support::KillPhase due{"that left the XML copy or the PDF due", 0, 1};
        // A child whose answer stays held leaves nothing due.
        const bool dueAfterTheChild = statusAfterTheChild() == QLatin1String("A");
        const bool needBetween = need != Phases::FilesDue;
        const bool needDue = need != Phases::BetweenTheCommits && dueAfterTheChild;
        testing_support::RunKillRoundsUntilPhasesSeen(
            "AnswerReadingPress", folder(), rounds, span, seen,
            needBetween && needDue ? std::initializer_list<testing_support::KillPhase*>{&between, &due}
            : needDue              ? std::initializer_list<testing_support::KillPhase*>{&due}
                                   : std::initializer_list<testing_support::KillPhase*>{&between},
            [&](int) {
                const bool inOwnWrite = testing_support::WriteMarker::InsideWrite(folder());
                const bool inBetween = testing_support::WriteMarker::InsideWrite(betweenMarkerOf(folder()));
                const bool pressEnded = testing_support::WriteMarker::WritesEnded(pressMarkerOf(folder())) > 0;
                between.kills += inBetween ? 1 : 0;
                const bool leftDue = ownCount(QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=?")) > 0;
                due.kills += leftDue ? 1 : 0;
                // A file due is left only by a press under way (one that ended leaves none): a kill
                // inside the press as well, in the rounds of either phase (counted as found nothing,
                // such kills after the commits would draw the next rounds' kills past the span
                // between them).
                seen.inside += inOwnWrite || inBetween || leftDue ? 1 : 0;
                seen.finished += pressEnded ? 1 : 0;
                {
                    // What the kill left: each database whole, a file gone only once recorded.
                    SCOPED_TRACE("at the kill");
                    const bool recorded = answersKept() > 0;
                    EXPECT_LE(answersKept(), 1);
                    EXPECT_EQ(status(), recorded ? statusAfterTheChild() : QStringLiteral("W"));
                    const bool written = writtenBackWeight() == expectedWeight;
                    EXPECT_TRUE(written || writtenBackWeight() == exportWeight) << writtenBackWeight();
                    EXPECT_EQ(activity().size(), written ? 1 : 0) << "the figures and the activity row go together";
                    EXPECT_TRUE(recorded || !inFiles().isEmpty()) << "a file went before its answer was recorded";
                    EXPECT_LE(pdfs().size(), 1);
                    EXPECT_LE(xmlCopies().size(), 1);
                    if (pressEnded) {
                        EXPECT_TRUE(recorded);
                        EXPECT_TRUE(inFiles().isEmpty()) << inFiles().join(u' ').toStdString();
                        if (dueAfterTheChild)
                            expectAccepted("the press ended before the kill");
                    }
                }
                othersAnswers();
                pressAfter();
                expectAccepted("after the next press");
                const int answers = answersKept();
                // The child's answers delivered again: no answer more.
                childsAnswers();
                pressAfter();
                expectAccepted("after the files were delivered again");
                EXPECT_EQ(answersKept(), answers);
                reset();
            });
        std::printf("%s: %d kills inside the press's writes (%d between the two commits, %d with a file due), %d "
                    "after it\n",
                    name, seen.inside, between.kills, due.kills, seen.finished);
        std::fflush(stdout);
    }

    double expectedWeight = 0;  // line 2's weight the acceptance writes back
    QString toldByPress;
};

// The roads of an acceptance read alone: the figures the document sent with were kept, or never
// were; the record of response files refused by a database or not.
struct Road {
    const char* name;
    bool kept;                 // the document's figures were kept (and the declaration corrected since)
    const char* refusedMarks;  // the database whose table response_file refuses its rows ("" none)
    friend void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }
};

class AnswerReadingKillTest : public AnswerReadingKill, public ::testing::WithParamInterface<std::tuple<Road, Phases>> {
protected:
    void prepare() override
    {
        const Road& road = std::get<0>(GetParam());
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
    }
    void childsAnswers() override { answer(true, 1, QStringLiteral("2026-12-12T11:00:00")); }
};

// Each road twice: its rounds go on until kills landed between the two databases' commits, or until
// one left the XML copy or the PDF due; every round checks all.
TEST_P(AnswerReadingKillTest, AKilledPressLeavesTheAnswerWholeAndTheNextPressEndsItOnce)
{
    killRounds(std::get<0>(GetParam()).name, std::get<1>(GetParam()), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, AnswerReadingKillTest,
    ::testing::Combine(::testing::Values(Road{"KeptFigures", true, ""}, Road{"UnkeptFigures", false, ""},
                                         Road{"KeptFiguresMarksRefusedByTheExportDatabase", true, "export"},
                                         Road{"UnkeptFiguresMarksRefusedByTheExportDatabase", false, "export"},
                                         Road{"UnkeptFiguresMarksRefusedByTheOwnDatabase", false, "own"}),
                       ::testing::Values(Phases::BetweenTheCommits, Phases::FilesDue)),
    [](const ::testing::TestParamInfo<std::tuple<Road, Phases>>& info) {
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == Phases::FilesDue ? "_FilesDue" : "_BetweenTheCommits");
    });

// Where the export database refuses the marks, the activity rows already there tell a stopped
// press's export part; answers read one by one, none stopped, each still write their own row: a
// rejection, an acceptance of the document sent again, and customs' acceptance of the same figures
// sent once more.
class ExportMarksRefused : public AnswersOnTheDemo {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        settingsForThePress();
        for (const char* what : {"INSERT", "DELETE"})
            core::state().mConnExport->Execute(
                QStringLiteral("CREATE TRIGGER response_file_%1 BEFORE %1 ON response_file "
                               "BEGIN SELECT RAISE(ABORT, 'not authorized'); END")
                    .arg(QLatin1String(what)));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    }
    void sendAgain()
    {
        ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
        sendReceive();
    }
};

TEST_F(ExportMarksRefused, EachAnswerToldWritesItsActivityRow)
{
    answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9801")}) << told().toStdString();
    correctTheWeight();
    sendAgain();
    answer(true, 2, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(activity(), (QStringList{QStringLiteral("9801"), QStringLiteral("9809")}));
    sendAgain();
    answer(true, 3, QStringLiteral("2026-12-12T13:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(activity(), (QStringList{QStringLiteral("9801"), QStringLiteral("9809"), QStringLiteral("9809")}));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
}

// Two workstations, one clock 15 minutes fast: the first document went from the one that is right,
// the second (corrected) from the fast one a minute later. Customs rejects the first and accepts the
// second; one press of each workstation reads one of the answers, the fast one's killed. Customs'
// stamps alone order the answers: the second document's figures stand.
struct Clocks {
    const char* name;
    bool fastReadsTheAcceptance;  // else the rejection
    friend void PrintTo(const Clocks& c, std::ostream* os) { *os << c.name; }
};

constexpr qint64 kFast = 15 * 60;

class TwoClocksKillTest : public AnswerReadingKill, public ::testing::WithParamInterface<Clocks> {
protected:
    void prepare() override
    {
        correctTheWeight();
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
        platform::Clock::set(testing_support::TestEnv::defaultNow().addSecs(60 + kFast));
        sendReceive();
        platform::Clock::set(testing_support::TestEnv::defaultNow());
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        ASSERT_EQ(sentDocuments().size(), 2);
        expectedWeight = kEditedWeight;
    }
    void acceptance() { answer(true, 2, QStringLiteral("2026-12-12T10:35:00")); }
    void rejection() { answer(false, 1, QStringLiteral("2026-12-12T10:33:00")); }
    void childsAnswers() override { GetParam().fastReadsTheAcceptance ? acceptance() : rejection(); }
    void othersAnswers() override { GetParam().fastReadsTheAcceptance ? rejection() : acceptance(); }
    // Either answer alone may be of either document: held, the declaration waits.
    QString statusAfterTheChild() const override { return QStringLiteral("W"); }
    qint64 childsClock() const override { return 6 * 60 + kFast; }
    qint64 othersClock() const override { return 8 * 60; }
};

TEST_P(TwoClocksKillTest, TheAnswersOfOneDeclarationEndOnceWhicheverWorkstationReadsThem)
{
    killRounds(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(FastAndRight, TwoClocksKillTest,
                         ::testing::Values(Clocks{"FastReadsTheAcceptance", true},
                                           Clocks{"FastReadsTheRejection", false}),
                         [](const ::testing::TestParamInfo<Clocks>& info) { return info.param.name; });

}  // namespace
