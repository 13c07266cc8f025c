// A structure step stopped inside (a run killed, a lost connection) on a kind whose structure
// statements stand at once (ORACLE, MS ACCESS) leaves part of its work: the next upgrade runs the
// step again over it and ends as an uninterrupted run does. Shown on the embedded kind run without
// the step's transaction: in that mode every statement is committed when it has run (a kill inside a
// statement leaves it whole or not at all), so a run stopped before each statement of the step in
// turn covers every state a kill can leave.
#include "UpgradeTestEnv.h"

#include "schema/UpgradeStepRunner.h"
#include "support/LandedStructure.h"

#include "platform/BusyWait.h"

#include <functional>

using namespace upgrade_test;

namespace {

struct Stopped {};  // the run's end before a statement

class UpgradeStepAgainTest : public UpgradeTest {
protected:
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        UpgradeTest::TearDown();
    }
    static UpgradeSteps::Step stepOf(int milli)
    {
        for (const UpgradeSteps::Step& s : UpgradeSteps::Steps(UpgradeSteps::Kind::Sqlite))
            if (s.milli == milli)
                return s;
        return {};
    }
    void open(const QString& file)
    {
        core::state().mConnOwn.reset();
        core::state().mConnOwn = std::make_shared<platform::Connection>();
        own().Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    }
    void runStep(int milli, bool transactional)
    {
        UpgradeRun::StepContext ctx;
        ctx.kind = UpgradeSteps::Kind::Sqlite;
        ctx.transactional = transactional;
        UpgradeRun::RunStep(stepOf(milli), ctx);
    }
    // What the step leaves: the answers kept as evidence and the documents' answers.
    QStringList rows()
    {
        QStringList out;
        for (platform::Recordset rs = own().Query(QStringLiteral(
                 "select TRANSNO,ANSWERNO,MSGTYPE,STAMP,BOUND,USERWORD,TOLD,WRITTEN from SENT_ANSWER order by 1,2"));
             !rs.IsEOF(); rs.MoveNext()) {
            QStringList f;
            for (int c = 0; c < 8; ++c)
                f << rs.Field(c).toString();
            out << QStringLiteral("answer ") + f.join(QLatin1Char(','));
        }
        for (platform::Recordset rs =
                 own().Query(QStringLiteral("select TRANSNO,SEQ,ANSWER,ANSWERSTAMP,STATE from SENT_DOC order by 1,2"));
             !rs.IsEOF(); rs.MoveNext()) {
            QStringList f;
            for (int c = 0; c < 5; ++c)
                f << rs.Field(c).toString();
            out << QStringLiteral("document ") + f.join(QLatin1Char(','));
        }
        return out;
    }
    // Step `milli` run over a copy of `base` stopped before each of its statements after the first
    // in turn (the version before it `was`, after it `is`), then run again: each ends with `want` of
    // `state`. `stopped` checks what the stop left.
    void expectEachStopRunsAgainTo(int milli, const QString& base, double was, double is,
                                   const std::function<QStringList()>& state, const QStringList& want,
                                   const std::function<void()>& stopped = {})
    {
        QStringList statements;
        for (const UpgradeSteps::Action& a : stepOf(milli).actions)
            statements << a.sql;
        ASSERT_EQ(statements.size(), 6);
        for (int stop = 1; stop < statements.size(); ++stop) {
            SCOPED_TRACE(
                QStringLiteral("stopped before statement %1: %2").arg(stop + 1).arg(statements.at(stop)).toStdString());
            const QString file = path(QStringLiteral("stopped%1.db").arg(stop));
            ASSERT_TRUE(QFile::copy(base, file));
            open(file);
            int sent = 0;
            platform::SetStatementHooks(
                [&](platform::Connection&, const QString& sql) {
                    if (statements.contains(sql) && sent++ == stop)
                        throw Stopped{};
                },
                {});
            EXPECT_THROW(runStep(milli, false), Stopped);
            platform::SetStatementHooks({}, {});
            // The stop landed inside the step: its version not written.
            EXPECT_EQ(sent, stop + 1);
            if (stopped)
                stopped();
            EXPECT_EQ(storedVersion().toDouble(), was);
            // The next upgrade runs the step again.
            EXPECT_NO_THROW(runStep(milli, false));
            EXPECT_EQ(storedVersion().toDouble(), is);
            EXPECT_EQ(state(), want);
        }
    }
};

TEST_F(UpgradeStepAgainTest, Step4050StoppedBeforeEachStatementRunsAgainToTheSameEnd)
{
    core::state().mDBFormat = QStringLiteral("SQLITE");
    // A database of 4.048 (with the documents' state) brought to 4.049, holding answers of each
    // kind the step carries: an acceptance, a rejection, an answer held between two documents.
    const QString base = path(QStringLiteral("base.db"));
    testing_support::CreateLandedDatabase(QStringLiteral("4.048-54eecff"), QStringLiteral("own"), base);
    open(base);
    runStep(4049, true);
    own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,ANSWER,ANSWERSTAMP,STATE) values "
                                 "('CARRY0000001',1,'a.xml','SDCA','2026-12-12T10:00:00',NULL),"
                                 "('CARRY0000002',1,'b.xml','SDCR','2026-12-12T11:00:00','R'),"
                                 "('CARRY0000003',1,'c.xml',NULL,NULL,NULL),"
                                 "('CARRY0000003',2,'d.xml','SDCA','2026-12-12T12:00:00','H')"));
    ASSERT_EQ(storedVersion().toDouble(), 4.049);
    core::state().mConnOwn.reset();

    // The step run whole, without its transaction.
    const QString whole = path(QStringLiteral("whole.db"));
    ASSERT_TRUE(QFile::copy(base, whole));
    open(whole);
    runStep(4050, false);
    const QStringList want = rows();
    ASSERT_EQ(want.filter(QStringLiteral("answer ")).size(), 3) << want.join(u'\n').toStdString();
    ASSERT_EQ(storedVersion().toDouble(), 4.050);

    expectEachStopRunsAgainTo(
        4050, base, 4.049, 4.050, [&] { return rows(); }, want,
        [&] { EXPECT_TRUE(own().Tables().contains(QStringLiteral("SENT_ANSWER"), Qt::CaseInsensitive)); });
}

// 4.052 from a database of 4.051 holding documents with lines and without: each document's lines
// counted, the indexes and the table of settlements made, as an uninterrupted run leaves them.
TEST_F(UpgradeStepAgainTest, Step4052StoppedBeforeEachStatementRunsAgainToTheSameEnd)
{
    core::state().mDBFormat = QStringLiteral("SQLITE");
    const QString base = path(QStringLiteral("base.db"));
    testing_support::CreateLandedDatabase(QStringLiteral("4.051-647c2eb"), QStringLiteral("own"), base);
    open(base);
    own().Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,ANSWER) values "
                                 "('LINES0000001',1,'a.xml','SDCR'),('LINES0000001',2,'b.xml',NULL),"
                                 "('LINES0000002',2,NULL,'SDCA')"));
    own().Execute(
        QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE) values "
                       "('LINES0000001',1,1),('LINES0000001',1,2),('LINES0000001',1,3),('LINES0000001',2,1)"));
    ASSERT_EQ(storedVersion().toDouble(), 4.051);
    core::state().mConnOwn.reset();
    const auto state = [&] {
        QStringList out;
        for (platform::Recordset rs =
                 own().Query(QStringLiteral("select TRANSNO,SEQ,LINES from SENT_DOC order by 1,2"));
             !rs.IsEOF(); rs.MoveNext())
            out << QStringLiteral("document %1,%2,%3")
                       .arg(rs.Field(0).toString(), rs.Field(1).toString(),
                            platform::IsNull(rs.Field(2)) ? QStringLiteral("null") : rs.Field(2).toString());
        for (platform::Recordset rs = own().Query(QStringLiteral(
                 "select name,tbl_name from sqlite_master where type='index' and name like 'ix_%' order by 1"));
             !rs.IsEOF(); rs.MoveNext())
            out << QStringLiteral("index %1 on %2").arg(rs.Field(0).toString(), rs.Field(1).toString());
        out << QStringLiteral("settled ") + own().Columns(QStringLiteral("SENT_SETTLED")).join(QLatin1Char(','));
        return out;
    };

    const QString whole = path(QStringLiteral("whole.db"));
    ASSERT_TRUE(QFile::copy(base, whole));
    open(whole);
    runStep(4052, false);
    const QStringList want = state();
    EXPECT_TRUE(want.contains(QStringLiteral("document LINES0000001,1,3"))) << want.join(u'\n').toStdString();
    EXPECT_TRUE(want.contains(QStringLiteral("document LINES0000001,2,1")));
    EXPECT_TRUE(want.contains(QStringLiteral("document LINES0000002,2,0")));
    EXPECT_TRUE(want.contains(QStringLiteral("index ix_sent_answer_stamp on SENT_ANSWER")));
    EXPECT_TRUE(want.contains(QStringLiteral("index ix_response_refno_type on response")));
    EXPECT_TRUE(want.contains(
        QStringLiteral("settled TRANSNO,ANSWERS,LASTMOMENT,LASTBOUND,OWNEDSEQ,STATUSNO,ACCEPTEDNO,FIGURESSEQ")));
    ASSERT_EQ(storedVersion().toDouble(), 4.052);

    expectEachStopRunsAgainTo(4052, base, 4.051, 4.052, state, want);
}

}  // namespace
