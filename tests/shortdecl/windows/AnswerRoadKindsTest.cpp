// The statements of the answers' road, read against the rules of each server kind: every statement
// a press sends while it reads customs' answers (an acceptance, a rejection, the same answer
// delivered again, an answer held among documents and the user's word on it) on the demo, recorded
// as the embedded kind sends them. A statement the kinds share must keep every kind's rules; the
// statements a kind words its own way are shown per kind in the table below them.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/Module4.h"
#include "decl/SentDocuments.h"
#include "paperless/ResponseTable.h"
#include "platform/BusyWait.h"
#include "support/KindRules.h"

#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

namespace mb = platform::mb;
using namespace handover_test;
using platform::DbKind;

// Statements that open, end or mark a transaction, and what the embedded kind sends on opening:
// every kind words them its own way in the connection itself.
bool transactionControl(const QString& sql)
{
    static const QRegularExpression control(
        QStringLiteral("^\\s*(begin|commit|rollback|savepoint|release|pragma|end)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return control.match(sql).hasMatch();
}

// The statements of the road the embedded kind words its own way, and how each server kind words
// them: the first row of a query, any row of a table, the next item of the send log (read first on
// the server kinds), the declared gross weight kept before the write-back's (two statements there).
struct Worded {
    QString embedded;
    std::function<QStringList(DbKind)> server;
};
QVector<Worded> kindWorded()
{
    const auto dialect = [](DbKind k) { return platform::Dialect(k); };
    return {
        {ResponseTable::HighestItemSql(dialect(DbKind::Sqlite)),
         [=](DbKind k) { return QStringList{ResponseTable::HighestItemSql(dialect(k))}; }},
        {Module4::FieldMissSql(QStringLiteral("SQLITE")),
         [](DbKind k) { return QStringList{Module4::FieldMissSql(platform::FormatOfKind(k))}; }},
        {QStringLiteral(
             "insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, DECNO, CMCODE, REMARK) "
             "values (?, (select coalesce(max(ITEM), 0) + 1 from tblLogSent where transno=?), ?, ?, ?, ?, ?, "
             "?)"),
         [](DbKind) {
             return QStringList{QStringLiteral("select ITEM from tblLogSent where transno=? order by item desc"),
                                QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, "
                                               "DECNO, CMCODE, REMARK) values (?, ?, ?, ?, ?, ?, ?, ?)")};
         }},
        {QStringLiteral("update inv_det set gross_wgt1=coalesce(gross_wgt1,gross_wgt),gross_wgt=? where refno=? and "
                        "item=?"),
         [](DbKind) {
             return QStringList{QStringLiteral("update inv_det set gross_wgt1=gross_wgt where refno=? and item=? and "
                                               "gross_wgt1 is null"),
                                QStringLiteral("update inv_det set gross_wgt=? where refno=? and item=?")};
         }},
    };
}

class AnswerRoadKinds : public AnswersOnTheDemo {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        core::state().bZODProj = true;
    }
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        AnswersOnTheDemo::TearDown();
    }
    void record()
    {
        platform::SetStatementHooks(
            [this](platform::Connection&, const QString& sql) {
                if (!seen.contains(sql)) {
                    seen.insert(sql);
                    statements << sql;
                }
            },
            {});
    }
    QStringList statements;
    QSet<QString> seen;
};

TEST_F(AnswerRoadKinds, EveryStatementKeepsTheRulesOfEveryServerKind)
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
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        if (r >= 0 && window->OutboxArray()[r].held) {
            auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
            ASSERT_NE(button, nullptr);
            prompter->clear();
            prompter->answer(mb::No);
            prompter->answer(mb::Yes);
            button->click();
        }
    }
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
    platform::SetStatementHooks({}, {});
    ASSERT_GT(statements.filter(QStringLiteral("SENT_ANSWER"), Qt::CaseInsensitive).size(), 3);

    const QVector<Worded> worded = kindWorded();
    QStringList faults;
    for (const QString& sql : std::as_const(statements)) {
        if (transactionControl(sql))
            continue;
        const auto own = std::find_if(worded.begin(), worded.end(), [&](const Worded& w) { return w.embedded == sql; });
        for (const DbKind kind : {DbKind::MsSql, DbKind::Oracle, DbKind::Access})
            for (const QString& server : own == worded.end() ? QStringList{sql} : own->server(kind))
                for (const QString& f : testing_support::KindFaults(kind, server))
                    faults << QStringLiteral("%1: %2\n    %3").arg(platform::FormatOfKind(kind), f, server);
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    if (qEnvironmentVariableIntValue("WEXIL_SHOW_STATEMENTS") == 1)
        for (const QString& sql : std::as_const(statements))
            std::cout << sql.toStdString() << "\n";
}

}  // namespace
