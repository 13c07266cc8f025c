// The statements of the answers' road, read against the rules of each server kind: every statement
// a press sends while it reads customs' answers (an acceptance and its write-back into the export
// declaration, a rejection, the same answer delivered again, an answer held among documents and the
// user's word on it, the send log's rows, the marks of the files read) on the demo, sent by the
// program's connections of that kind as its code builds them.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/ExportWriteBack.h"
#include "decl/Module4.h"
#include "decl/SentDocuments.h"
#include "paperless/AnswerApply.h"
#include "paperless/ResponseJournal.h"
#include "platform/BusyWait.h"
#include "support/KindRules.h"
#include "support/KindStandIn.h"

#include <QMutex>
#include <QSet>

#include <iostream>

namespace {

namespace mb = platform::mb;
using namespace handover_test;
using platform::DbKind;

std::string KindName(const testing::TestParamInfo<DbKind>& info)
{
    return platform::FormatOfKind(info.param).remove(QLatin1Char(' ')).toStdString();
}

// The road run with the program's connections of a server kind on the demo's files (the stand-in
// drivers run each statement there): the statements that kind's code builds and sends.
class AnswerRoadKinds : public AnswersOnTheDemo, public testing::WithParamInterface<DbKind> {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        if (HasFatalFailure())
            return;
        core::state().bZODProj = true;
        ReopenAsKind(GetParam());
    }
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        AnswersOnTheDemo::TearDown();
    }
    void record()
    {
        platform::SetStatementHooks(
            [this](platform::Connection& conn, const QString& sql) {
                const QMutexLocker lock(&mutex);
                if (conn.Kind() != GetParam())
                    others << sql;
                else if (!seen.contains(sql)) {
                    seen.insert(sql);
                    statements << sql;
                }
            },
            {});
    }
    testing_support::KindStandIn standIn;
    QMutex mutex;
    QStringList statements;
    QStringList others;  // sent on a connection of another kind (none may be)
    QSet<QString> seen;
};

TEST_P(AnswerRoadKinds, EveryStatementKeepsTheKindsRules)
{
    record();
    // One document, accepted; the same acceptance delivered again.
    sendReceive();
    answer(true, 1, QStringLiteral("2026-12-12T09:00:00"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    answer(true, 1, QStringLiteral("2026-12-12T09:00:00"));
    sendReceive();
    // Corrected and sent again twice while the first waits; customs answers one of three: held,
    // and the user's word places it.
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
    sendReceive();
    own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                  {kEditedWeight, kX, kEditedLine});
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
    sendReceive();
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
    sendReceive();
    answer(false, 2, QStringLiteral("2026-12-13T10:00:00"));
    answer(true, 3, QStringLiteral("2026-12-13T11:00:00"));
    sendReceive();
    placeHeldAnswer({mb::No, mb::Yes});
    sendReceive();
    // A schema-error rejection (no message type) asked for as a repeat, and kept.
    const SentDocuments::Received schemaError{QString(), QStringLiteral("2026-12-14T08:00:00"), QDate(2026, 12, 14),
                                              QStringLiteral("08:00:00"), QStringLiteral("schema")};
    {
        platform::Transaction t(own());
        EXPECT_FALSE(SentDocuments::Repeat(own(), kX, schemaError));
        SentDocuments::AddEvidence(own(), kX, schemaError, 0);
        EXPECT_TRUE(SentDocuments::Repeat(own(), kX, schemaError));
        t.Commit();
    }
    // The send log's rows (a send run's, and one filed by hand at the kind's moment) and the
    // write-back into the export declaration, each as a piece of work of its own.
    Module4::AddSendLogRow(own(), kX, QStringLiteral("ebxml_x.xml"), Module4::PaperlessRemark(core::state().mDBFormat),
                           Module4::SendLogDate(), decNo(),
                           own().Query(QStringLiteral("select CMCODE from short_hdr where TRANSNO=?"), {kX}).Field(0));
    Module4::AddSendLogRow(kX, QVariant(), QStringLiteral("Manual"), Module4::SendLogDate(), false);
    EXPECT_TRUE(ExportWriteBack::UpdExportDec(kX, false, QStringLiteral("AnswerRoadKinds")));
    // The export part where the export database refuses the marks: its activity rows looked for
    // first (taken back: only the statements count).
    {
        platform::Transaction t(*core::state().mConnExport);
        AnswerApply::Export(own(), *core::state().mConnExport, kX, 0, {1}, false, AnswerApply::ToldAnswers(own(), kX));
    }
    platform::SetStatementHooks({}, {});
    ASSERT_GT(statements.filter(QStringLiteral("SENT_ANSWER"), Qt::CaseInsensitive).size(), 3);

    // The send log's row and the write-back of the acceptance, as this kind words them.
    ASSERT_FALSE(statements.filter(QStringLiteral("insert into tblLogSent"), Qt::CaseInsensitive).isEmpty());
    ASSERT_FALSE(statements.filter(QStringLiteral("update inv_det"), Qt::CaseInsensitive).isEmpty());
    ASSERT_FALSE(statements.filter(QStringLiteral("response_file"), Qt::CaseInsensitive).isEmpty());
    // The road itself, on every kind (one without savepoints too): the documents sent, the answers
    // settled and applied (from the answers' rest where they are at rest), the user's word kept.
    for (const char* sent :
         {"insert into SEND_PENDING", "update SENT_DOC set ANSWER", "from SENT_ANSWER a left join",
          "update SENT_ANSWER set USERWORD", "update ddec set", "insert into SENT_DOC_DET", "from SENT_SETTLED where",
          "insert into SENT_SETTLED", "delete from SENT_SETTLED", "and ANSWERNO>?", "and TOLD=1",
          "from tblActivityResponse where ReferenceNo", "xr.ANSWERS=(select max(xm.ANSWERNO)"})
        EXPECT_FALSE(statements.filter(QLatin1String(sent), Qt::CaseInsensitive).isEmpty()) << sent;

    // Every statement of the road went through the connections of the kind: one sent through a
    // connection of another kind (the embedded one, say) would escape the kind's rules here and
    // fail on a database of the kind.
    EXPECT_EQ(others.join(QLatin1Char('\n')).toStdString(), "") << "sent on a connection of another kind";
    // A part of the send run within its unit: a savepoint in the kind's words, none on a kind
    // without them (the part joins the unit).
    const QStringList savepoints = statements.filter(
        QRegularExpression(QStringLiteral("^\\s*(savepoint|save\\s+tran)"), QRegularExpression::CaseInsensitiveOption));
    EXPECT_EQ(savepoints.isEmpty(), GetParam() == DbKind::Access) << savepoints.join(QLatin1Char('\n')).toStdString();

    // Every statement, a transaction's opening, end and savepoints too, read against the kind's
    // rules.
    QStringList faults;
    for (const QString& sql : std::as_const(statements))
        for (const QString& f : testing_support::KindFaults(GetParam(), sql))
            faults << QStringLiteral("%1\n    %2").arg(f, sql);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    if (qEnvironmentVariableIntValue("WEXIL_SHOW_STATEMENTS") == 1)
        for (const QString& sql : std::as_const(statements))
            std::cout << sql.toStdString() << "\n";
}

// The marks of the files read, on a database of the kind that lacks their table: the table made in
// the kind's words, the marks added by one and by the kind's groups of rows, read and removed.
class JournalKinds : public testing_support::TestEnv, public testing::WithParamInterface<DbKind> {};

TEST_P(JournalKinds, TheMarksStatementsKeepTheKindsRules)
{
    testing_support::KindStandIn standIn;
    writeFile(QStringLiteral("own.db"), QByteArray());
    writeFile(QStringLiteral("export.db"), QByteArray());
    platform::Connection own, exp;
    own.Open(testing_support::KindConnectionString(GetParam(), path(QStringLiteral("own.db"))));
    exp.Open(testing_support::KindConnectionString(GetParam(), path(QStringLiteral("export.db"))));
    QStringList statements;
    platform::SetStatementHooks([&](platform::Connection&, const QString& sql) { statements << sql; }, {});
    ASSERT_TRUE(ResponseJournal::Prepare(own, exp));
    QVector<ResponseJournal::Mark> marks;
    for (int i = 0; i < 130; ++i)
        marks << ResponseJournal::MarkOf(QStringLiteral("in/ebxml_%1.xml").arg(i), QByteArray::number(i));
    ResponseJournal::Add(exp, marks);
    EXPECT_EQ(ResponseJournal::Read(exp).size(), marks.size());
    ResponseJournal::Remove(exp, marks.first());
    ResponseJournal::RemoveAll(exp);
    platform::SetStatementHooks({}, {});
    ASSERT_EQ(statements.filter(QStringLiteral("CREATE TABLE response_file")).size(), 2);

    QStringList faults;
    for (const QString& sql : std::as_const(statements))
        for (const QString& f : testing_support::KindFaults(GetParam(), sql))
            faults << QStringLiteral("%1\n    %2").arg(f, sql.left(200));
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(ServerKinds, AnswerRoadKinds, testing::Values(DbKind::MsSql, DbKind::Oracle, DbKind::Access),
                         KindName);
INSTANTIATE_TEST_SUITE_P(ServerKinds, JournalKinds, testing::Values(DbKind::MsSql, DbKind::Oracle, DbKind::Access),
                         KindName);

}  // namespace
