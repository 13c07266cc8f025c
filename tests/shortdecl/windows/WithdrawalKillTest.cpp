// A press that takes a waiting document back from the out folder (no VAN program here at first, so
// the document waited for the site's own program; then a program that cannot start) is killed
// (SIGKILL) at random moments, above all between the rename that puts the file aside and the commit
// that removes its mark: whatever moment the kill hit, the file is in place or aside under a mark
// that says it is being withdrawn, or the withdrawal is whole (no mark, the document marked
// withdrawn); nothing is ever judged taken by the VAN program nor removed while its mark stands, and
// the next press finishes the withdrawal.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/SendRun.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

using namespace handover_test;

namespace {

// The child waits this long once the file is aside, before the statements that remove its mark.
constexpr int kPauseAfterTheRenameMs = 250;

QString demoOf(const QString& folder) { return folder + QStringLiteral("/demo"); }
// The marker of the whole press (the one of the span from the rename to the commit is the kill
// folder's).
QString pressMarkerOf(const QString& folder) { return folder + QStringLiteral("/press"); }

void press()
{
    SendReceive::Context context;
    SendReceive::Run(context, {});
}

}  // namespace

KILL_CHILD(WithdrawalPress)
{
    testing_support::OpenTestDatabases(demoOf(folder));
    platform::SetPrompter(std::make_shared<testing_support::TakeOverPrompter>());
    core::state().mCheckLog = QStringLiteral("Y");
    QDir().mkpath(pressMarkerOf(folder));
    testing_support::WriteMarker whole(pressMarkerOf(folder));
    testing_support::WriteMarker between(folder);
    shortdecl::HandOver::SetWithdrawalHook([&] {
        between.begin();
        QThread::msleep(kPauseAfterTheRenameMs);
    });
    SendRun::SetStageHook([&](const QString& stage) {
        if (stage == QLatin1String("withdrawn"))
            between.end();
    });
    testing_support::ReadyThenWrite(whole, [] { press(); });
}

namespace {

class WithdrawalKill : public AnswersOnTheDemo {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        if (HasFatalFailure())
            return;
        core::state().mCheckLog = QStringLiteral("Y");
        // The document waits in the out folder for the site's own program; then the site sets a
        // program that cannot start.
        own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL"));
        sendReceive();
        const QString out = shortdecl::HandOver::OutFolder(own());
        const QStringList waiting =
            QDir(out).entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*")}, QDir::Files);
        ASSERT_EQ(waiting.size(), 1) << told().toStdString();
        file = out + QLatin1Char('/') + waiting.first();
        aside = shortdecl::HandOver::SetAsidePath(file);
        own().Execute(QStringLiteral("update vorna set SEND_RCV=?"), {path(QStringLiteral("no-such-van-program.exe"))});
        // What every round starts from.
        testing_support::CloseTestDatabases();
        ASSERT_TRUE(QDir().mkpath(snapshot()));
        for (const QString& name : QDir(demo).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(demo + QLatin1Char('/') + name, snapshot() + QLatin1Char('/') + name));
        ASSERT_TRUE(QFile::copy(file, snapshot() + QStringLiteral("/document")));
        reopen();
    }
    void TearDown() override
    {
        shortdecl::HandOver::SetWithdrawalHook({});
        AnswersOnTheDemo::TearDown();
    }
    QString snapshot() const { return path(QStringLiteral("snapshot")); }
    void reopen()
    {
        testing_support::OpenTestDatabases(demo);
        core::state().mCheckLog = QStringLiteral("Y");
        platform::SetPrompter(prompter);
    }
    void reset()
    {
        testing_support::CloseTestDatabases();
        for (const QString& name : QDir(demo).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(demo + QLatin1Char('/') + name));
        for (const QString& name : QDir(snapshot()).entryList(QDir::Files))
            if (name != QLatin1String("document")) {
                ASSERT_TRUE(QFile::copy(snapshot() + QLatin1Char('/') + name, demo + QLatin1Char('/') + name));
            }
        QFile::remove(file);
        QFile::remove(aside);
        ASSERT_TRUE(QFile::copy(snapshot() + QStringLiteral("/document"), file));
        reopen();
    }
    QString markState()
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SEND_PENDING where TRANSNO=?"), {kX});
        return rs.IsEOF() ? QStringLiteral("(none)") : rs.Field(0).toString().trimmed();
    }
    QString documentState()
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SENT_DOC where TRANSNO=? and SEQ=1"), {kX});
        return rs.IsEOF() ? QStringLiteral("(none)") : rs.Field(0).toString().trimmed();
    }
    // The withdrawal whole: no mark, the document kept as withdrawn, its file gone.
    void expectWithdrawn(const QString& toldByPress)
    {
        EXPECT_EQ(markState(), QStringLiteral("(none)")) << toldByPress.toStdString();
        EXPECT_EQ(documentState(), SentDocuments::WithdrawnLetter());
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(aside));
        EXPECT_EQ(status(), QStringLiteral("O"));
        EXPECT_FALSE(toldByPress.contains(QStringLiteral(u"รับไปจาก Outbound แล้ว"))) << toldByPress.toStdString();
    }
    // A press of this workstation after the child's (a lock the killed child left is taken over).
    QString pressAfter()
    {
        auto takeOver = std::make_shared<testing_support::TakeOverPrompter>();
        platform::SetPrompter(takeOver);
        press();
        platform::SetPrompter(prompter);
        return takeOver->texts.join(QStringLiteral("\n----\n"));
    }

    QString file, aside;
};

TEST_F(WithdrawalKill, AKillBetweenTheRenameAndTheCommitLeavesTheDocumentInPlaceOrWithdrawnWhole)
{
    // The span of the kills: one press as long as it takes here, with the child's pause.
    shortdecl::HandOver::SetWithdrawalHook([] { QThread::msleep(kPauseAfterTheRenameMs); });
    const int span = testing_support::KillDelaySpanMs(
        "WithdrawalPress",
        [&] {
            press();
            const bool withdrawn = markState() == QLatin1String("(none)");
            reset();
            return withdrawn;
        },
        1.5, 300);
    shortdecl::HandOver::SetWithdrawalHook({});

    testing_support::KillMoments seen;
    testing_support::KillPhase between{"between the rename and the commit of the withdrawal", 0, 3};
    testing_support::RunKillRoundsUntilPhasesSeen("WithdrawalPress", folder(), 12, span, seen, {&between}, [&](int) {
        const bool inside = testing_support::WriteMarker::InsideWrite(folder());
        const bool pressEnded = testing_support::WriteMarker::WritesEnded(pressMarkerOf(folder())) > 0;
        between.kills += inside ? 1 : 0;
        seen.inside += inside ? 1 : 0;
        seen.finished += pressEnded ? 1 : 0;
        {
            SCOPED_TRACE("at the kill");
            const QString state = markState();
            EXPECT_NE(state, shortdecl::HandOver::TakenUnheardLetter());
            EXPECT_NE(state, shortdecl::HandOver::LogsReadLetter());
            EXPECT_EQ(status(), QStringLiteral("O"));
            if (state == QLatin1String("(none)")) {
                EXPECT_EQ(documentState(), SentDocuments::WithdrawnLetter()) << "a mark gone without its withdrawal";
            } else {
                EXPECT_TRUE(QFile::exists(file) || QFile::exists(aside)) << "the file of a standing mark is gone";
                if (!QFile::exists(file)) {
                    EXPECT_EQ(state, QStringLiteral("X")) << "a file aside under a mark that does not say so";
                }
            }
            if (inside) {
                EXPECT_TRUE(state == QLatin1String("X") || state == QLatin1String("(none)"))
                    << "killed after the rename: " << state.toStdString();
            }
            if (pressEnded)
                expectWithdrawn(QString());
        }
        SCOPED_TRACE("after the next press");
        expectWithdrawn(pressAfter());
        reset();
    });
    std::printf("withdrawal kill test: %d kills between the rename and the commit, %d after the press\n", between.kills,
                seen.finished);
    std::fflush(stdout);
}

}  // namespace
