// The rules of the server kinds that statement texts are read against: each fault a kind refuses,
// planted in a statement, is caught; the statements the code builds for each kind pass.
#include "platform/Dialect.h"
#include "support/KindRules.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using platform::DbKind;

// One planted row: a statement, the kind it is read under, and a piece of the line that must be
// told about it. Both texts are taken as Latin-1. A row says nothing about the other kinds, and
// the same statement may be right for one of them.
struct Planted {
    DbKind kind;
    const char* sql;
    // Matched case-sensitively as a substring, so it must be a non-empty piece that singles out
    // the rule meant. An empty text would match whichever line is told.
    const char* fault;  // the fault told (part of its line)
};

// Many rows have a near twin in accepted() that must pass, and the pair marks where a rule ends.
// `(select ITEM from response) as r` is refused for Oracle while the same join without `as`
// passes, and `count(*) as lines` passes because that `as` names a column. The three-table join
// fails on Access only until its first join is put in parentheses. The long column name has 34
// characters, four over the limit of 30. The array has no fixed size, so a new row is tested as
// soon as it is added.
const Planted kPlanted[] = {
    // ORACLE
    {DbKind::Oracle, "select d.REFNO from hdec as d where d.REFNO=?", "as before a table"},
    {DbKind::Oracle, "select r.ITEM from ddec d inner join (select ITEM from response) as r on r.ITEM=d.ITEM",
     "as before a table"},
    {DbKind::Oracle, "select SIZE from SENT_DOC where TRANSNO=?", "reserved word"},
    {DbKind::Oracle, "select REFNO from response where LEVEL=?", "reserved word"},
    {DbKind::Oracle, "update SENT_DOC set COMMENT=? where TRANSNO=?", "reserved word"},
    {DbKind::Oracle, "select LINES_COUNTED_AT_THE_DOCUMENT_HAND from SENT_DOC", "over 30 characters"},
    {DbKind::Oracle, "insert into tblLogSent (TRANSNO, ITEM, REMARK) values (?, ?, '')", "empty text stored"},
    {DbKind::Oracle, "update tblLogSent set REMARK='' where TRANSNO=?", "empty text stored"},
    {DbKind::Oracle, "select ITEM from tblLogSent where REMARK = ''", "compare with an empty text"},
    {DbKind::Oracle, "select ITEM from tblLogSent where trim(REMARK) <> ''", "compare with an empty text"},
    {DbKind::Oracle, "select ITEM from tblLogSent where '' = REMARK", "compare with an empty text"},
    {DbKind::Oracle, "select isnull(max(ITEM), 0) from tblLogSent where TRANSNO=?", "function of another kind"},
    {DbKind::Oracle, "select ITEM from tblLogSent where len(REMARK) > 0", "function of another kind"},
    {DbKind::Oracle, "select ITEM from SENT_DOC where HELD = false", "boolean"},
    {DbKind::Oracle, "select ITEM from response where STAMPED > '2026-12-12 09:00:00'", "date written as a text"},
    {DbKind::Oracle, "select top 1 ITEM from tblLogSent", "top"},
    // MS ACCESS
    {DbKind::Access,
     "select d.REFNO from hdec d inner join ddec i on i.REFNO=d.REFNO inner join inv_det v on v.REFNO=d.REFNO",
     "joins without parentheses"},
    {DbKind::Access, "select d.REFNO from hdec d join ddec i on i.REFNO=d.REFNO", "join of no side"},
    {DbKind::Access, "select count(distinct SEQ) from SENT_DOC where TRANSNO=?", "count(distinct)"},
    {DbKind::Access,
     "insert into tblLogSent (TRANSNO, ITEM) values (?, (select max(ITEM) + 1 from tblLogSent where transno=?))",
     "a select among the values"},
    {DbKind::Access, "select cast(ITEM as integer) from tblLogSent", "function of another kind"},
    {DbKind::Access, "select ITEM from tblLogSent where SENDDATE >= '2026/12/12'", "date written as a text"},
    {DbKind::Access, "select coalesce(max(ITEM), 0) + 1 from tblLogSent where transno=?", "coalesce"},
    // MS SQL
    {DbKind::MsSql, "select SEQ from SENT_DOC where HELD = false", "boolean"},
    {DbKind::MsSql, "update SENT_DOC set HELD=true where TRANSNO=?", "boolean"},
    {DbKind::MsSql, "select ITEM from tblLogSent where rownum = 1", "rownum"},
    {DbKind::MsSql, "select nvl(max(ITEM), 0) from tblLogSent", "function of another kind"},
    // A transaction's opening, end and savepoints
    {DbKind::MsSql, "SAVEPOINT wexil_sp1", "savepoint (save transaction"},
    {DbKind::MsSql, "ROLLBACK TO SAVEPOINT wexil_sp1", "rollback to"},
    {DbKind::MsSql, "RELEASE wexil_sp1", "release"},
    {DbKind::MsSql, "BEGIN IMMEDIATE", "begin immediate"},
    {DbKind::Oracle, "SAVE TRANSACTION wexil_sp1", "save transaction"},
    {DbKind::Oracle, "ROLLBACK TRANSACTION wexil_sp1", "rollback transaction"},
    {DbKind::Oracle, "RELEASE SAVEPOINT wexil_sp1", "release"},
    {DbKind::Oracle, "BEGIN TRANSACTION", "a block on this kind"},
    {DbKind::Oracle, "END", "end"},
    {DbKind::Access, "SAVEPOINT wexil_sp1", "a savepoint"},
    {DbKind::Access, "SAVE TRANSACTION wexil_sp1", "a savepoint"},
    {DbKind::Access, "ROLLBACK TO wexil_sp1", "a savepoint"},
    {DbKind::Access, "ROLLBACK TRANSACTION wexil_sp1", "a savepoint"},
    {DbKind::Access, "BEGIN IMMEDIATE", "begin immediate"},
};

// Checks that the rules are strict enough. A row passes when at least one told line holds its
// piece, so further faults told for the same statement do not fail it. The expectation does not
// stop the loop, so one run lists every row that was missed.
TEST(KindRules, EveryPlantedFaultIsCaught)
{
    for (const Planted& p : kPlanted) {
        const QStringList faults = testing_support::KindFaults(p.kind, QLatin1String(p.sql));
        EXPECT_FALSE(faults.filter(QLatin1String(p.fault)).isEmpty())
            << platform::FormatOfKind(p.kind).toStdString() << ": " << p.sql
            << "\n  told: " << faults.join(QStringLiteral("; ")).toStdString();
    }
}

// Statements each kind takes, as the code builds them (the Dialect's pieces among them).
QStringList accepted(DbKind kind)
{
    // The pieces asked of `d` come out in the words of `kind`, so the list has to be built anew
    // for each kind.
    const platform::Dialect d(kind);
    // The texts written out in full here are read under all three kinds, so a statement that suits
    // only some of them belongs in the branches further down. `REMARK is null or REMARK = ''` has
    // to pass on Oracle too, although the compare with '' alone is a planted fault there.
    QStringList sql{
        d.FirstRow(QStringLiteral("ITEM"), QStringLiteral(" from response where REFNO=? order by ITEM desc")),
        d.AnyRow(QStringLiteral("useshort"), QStringLiteral("hdec")),
        QStringLiteral("select WORKSTATION from ") + d.UnlockedRead(QStringLiteral("SEND_LOCK"))
            + QStringLiteral(" where LOCKNAME=?"),
        QStringLiteral("select ITEM from tblLogSent where SENDDATE >= ") + d.DateLiteral(QDate(2026, 12, 12)),
        QStringLiteral("select ITEM from tblLogSent where transno=? order by item desc"),
        QStringLiteral("insert into tblLogSent (TRANSNO, ITEM, FILENAME, SENDDATE, USERNAME, DECNO, CMCODE, REMARK) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?)"),
        QStringLiteral("update inv_det set gross_wgt1=gross_wgt where refno=? and item=? and gross_wgt1 is null"),
        QStringLiteral("update inv_det set gross_wgt=? where refno=? and item=?"),
        QStringLiteral("select FILEPATH from response_file where FILEPATH is null"),
        QStringLiteral("select d.REFNO from (hdec d inner join ddec i on i.REFNO=d.REFNO) inner join inv_det v on "
                       "v.REFNO=d.REFNO"),
        QStringLiteral("select r.ITEM from ddec d inner join (select ITEM from response) r on r.ITEM=d.ITEM"),
        QStringLiteral("select count(*) as lines from SENT_DOC_DET where TRANSNO=? and SEQ=?"),
        QStringLiteral("select ITEM from tblLogSent where REMARK is null or REMARK = ''"),
        QStringLiteral("select REFNO from response where ") + d.Concat(QStringLiteral("REFNO"), QStringLiteral("?"))
            + QStringLiteral(" = ?"),
    };
    // The lock statement may be empty for a kind. It is then left out, so that the rules are not
    // run on a blank text.
    if (const QString lock = d.RowLock(QStringLiteral("RUNID"), QStringLiteral("SEND_LOCK"),
                                       QStringLiteral("LOCKNAME=?"), std::chrono::seconds(5));
        !lock.isEmpty())
        sql << lock;
    // The server time query may be empty as well and is skipped in the same way.
    if (const QString now = d.ServerTimeSql(); !now.isEmpty())
        sql << now;
    // A transaction's end, and its savepoints in the kind's words (platform::Connection).
    sql << QStringLiteral("COMMIT") << QStringLiteral("ROLLBACK");
    // Each kind gets only its own savepoint words: these two texts are planted as faults for
    // Oracle and Access. Access enters neither branch, since both ways of writing a savepoint are
    // faults for it.
    if (kind == DbKind::MsSql)
        sql << QStringLiteral("SAVE TRANSACTION wexil_sp1") << QStringLiteral("ROLLBACK TRANSACTION wexil_sp1");
    // The block holds both `begin` and `end`, yet it must pass, while `BEGIN TRANSACTION` and a
    // bare `END` are faults on Oracle. The rules therefore have to tell a block from a
    // transaction's opening or end.
    if (kind == DbKind::Oracle)
        sql << QStringLiteral("SAVEPOINT wexil_sp1") << QStringLiteral("ROLLBACK TO SAVEPOINT wexil_sp1")
            << QStringLiteral("begin execute immediate 'drop index ix'; exception when others then null; end;");
    return sql;
}

// Checks the other direction: a rule drawn too wide shows up here as a fault told on a good
// statement. No fault at all is allowed. An empty list joins to an empty text, and otherwise the
// failed compare prints the faults themselves.
TEST(KindRules, TheStatementsTheCodeBuildsPass)
{
    // The kinds are listed by hand, so a kind added to DbKind is not read here until it is named
    // in this list.
    for (const DbKind kind : {DbKind::MsSql, DbKind::Oracle, DbKind::Access})
        for (const QString& sql : accepted(kind))
            EXPECT_EQ(testing_support::KindFaults(kind, sql).join(QStringLiteral("; ")).toStdString(), "")
                << platform::FormatOfKind(kind).toStdString() << ": " << sql.toStdString();
}

}  // namespace
