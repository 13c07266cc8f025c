// Indexes of the looked-up columns: in a new embedded database, added to an existing file by the
// upgrade (after its steps, or at the first activation when the version is current), and used
// by the look-ups they are for.
#include "UpgradeTestEnv.h"

#include <QDir>

using namespace upgrade_test;
namespace mb = platform::mb;
using EmbeddedSchema::Which;

namespace {

// SQLite's own indexes for keys are named sqlite_autoindex_... and cannot be dropped, so the ix_
// prefix picks those the schema creates by name.
QStringList indexNames(platform::Connection& c)
{
    QStringList names;
    platform::Recordset rs =
        c.Query(QStringLiteral("select name from sqlite_master where type='index' and name like 'ix_%' order by name"));
    for (; !rs.IsEOF(); rs.MoveNext())
        names << rs.Field(0).toString();
    return names;
}

// The plan SQLite picks for a statement, its detail texts joined.
QString plan(platform::Connection& c, const QString& sql)
{
    QStringList detail;
    platform::Recordset rs = c.Query(QStringLiteral("explain query plan ") + sql);
    for (; !rs.IsEOF(); rs.MoveNext())
        detail << rs.Field(QStringLiteral("detail")).toString();
    return detail.join(QStringLiteral(" | "));
}

// indexNames() has read the whole list before the first drop, so no query is open on sqlite_master
// while it changes.
void dropIndexes(platform::Connection& c)
{
    for (const QString& name : indexNames(c))
        c.Execute(QStringLiteral("drop index ") + name);
}

class IndexTest : public UpgradeTest {};

TEST_F(IndexTest, LookUpsOfANewDatabaseUseAnIndex)
{
    const QString dir = path("fresh");
    QDir().mkpath(dir);
    auto own = openEmbedded(dir, Which::Own, QStringLiteral("WEXIL"));
    auto exp = openEmbedded(dir, Which::Export, QStringLiteral("ZIZEDUVIV"));
    auto goods = openEmbedded(dir, Which::Goods, QStringLiteral("GOODSCTL"));
    struct Case {
        platform::Connection* conn;
        const char* sql;
    };
    const Case cases[] = {
        {own.get(), "select transno from short_hdr where DECNO='A1' and status<>'D'"},
        {own.get(), "select transno from short_hdr where CMCODE='C1'"},
        {own.get(), "select transno from short_hdr where status='O'"},
        {exp.get(), "select refno,cmcode from hdec where dec_no='A1'"},
        {exp.get(), "select invno,invdate from inv_det where refno='R1' and decl=1 order by invno,invdate"},
        {exp.get(), "update inv_det set gross_wgt1=gross_wgt where refno='R1' and item=1 and gross_wgt1 is null"},
        {exp.get(), "select * from invoice where refno='R1'"},
        {goods.get(), "select h.goodsno from cont_hdr h, cont_det d where h.transno=d.transno and d.decno='A1'"},
    };
    for (const Case& c : cases) {
        const QString p = plan(*c.conn, QString::fromLatin1(c.sql));
        // SQLite names a covering index when the index alone holds all the columns read; either
        // wording means that an index is used.
        EXPECT_TRUE(p.contains(QLatin1String("USING INDEX")) || p.contains(QLatin1String("USING COVERING INDEX")))
            << c.sql << " -> " << p.toStdString();
        // Needed beside the check above: a join whose first table is read in full can still say
        // USING INDEX for the second one, and a SCAN can itself go through an index from end to
        // end.
        EXPECT_FALSE(p.startsWith(QLatin1String("SCAN"))) << c.sql << " -> " << p.toStdString();
    }
}

TEST_F(IndexTest, FirstActivationAddsMissingIndexesToACurrentFileAndKeepsItsRows)
{
    const QString dir = path("current");
    QDir().mkpath(dir);
    core::state().mDBFormat = QStringLiteral("SQLITE");
    core::state().mConnOwn = openEmbedded(dir, Which::Own, QStringLiteral("WEXIL"));
    core::state().mConnExport = openEmbedded(dir, Which::Export, QStringLiteral("ZIZEDUVIV"));
    // The counts of the new files are the measure, taken before the indexes are dropped, so that
    // an index added to the schema needs no change here.
    const int ownIndexes = int(indexNames(own()).size());
    const int exportIndexes = int(indexNames(exp()).size());
    // Zero would let the comparisons after the upgrade pass with nothing added.
    ASSERT_GT(ownIndexes, 0);
    ASSERT_GT(exportIndexes, 0);
    dropIndexes(own());
    dropIndexes(exp());
    // Inserted while there is no index, so the index made by the upgrade must take in a row that
    // is already there.
    exp().Execute("insert into hdec (refno, dec_no) values ('R1', 'A1')");

    UpgradeRun::UpgradeAtFirstActivation(hooks);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(indexNames(own()).size(), ownIndexes);
    EXPECT_EQ(indexNames(exp()).size(), exportIndexes);
    EXPECT_EQ(exp().Query("select refno from hdec where dec_no='A1'").Field(0).toString(), "R1");

    // Again: nothing to add, nothing shown.
    UpgradeRun::UpgradeAtFirstActivation(hooks);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(indexNames(own()).size(), ownIndexes);
}

TEST_F(IndexTest, UpgradeOfAnOldFileEndsWithTheIndexes)
{
    useOldDatabases();
    // The answers are queued before the call, in the order the upgrade asks for them: Yes first,
    // then OK.
    prompter->answer(mb::Yes);
    prompter->answer(mb::OK);
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_TRUE(prompter->texts().contains(UpgradeRun::DoneText())) << prompter->texts().join(" / ").toStdString();
    EXPECT_TRUE(indexNames(own()).contains(QStringLiteral("ix_short_hdr_decno")))
        << prompter->texts().join(" / ").toStdString();
    EXPECT_TRUE(indexNames(exp()).isEmpty()) << "the old export file has none of the indexed tables";
    // Once the table is there, the next start adds its index.
    exp().Execute("create table hdec (refno text, dec_no text, cmcode text)");
    // The export file had no hdec table during the upgrade; this start finds the table and adds
    // ix_hdec_dec_no, though the upgrade itself is already done.
    UpgradeRun::UpgradeAtFirstActivation(hooks);
    EXPECT_TRUE(indexNames(exp()).contains(QStringLiteral("ix_hdec_dec_no")));
}

// The connection is still an SQLite file, which lets its indexes be listed; the format alone says
// MS SQL, and that is enough to keep the upgrade from adding any.
TEST_F(IndexTest, OtherKindsAreLeftAlone)
{
    const QString dir = path("other");
    QDir().mkpath(dir);
    core::state().mDBFormat = QStringLiteral("MS SQL");
    core::state().mConnOwn = openEmbedded(dir, Which::Own, QStringLiteral("WEXIL"));
    dropIndexes(own());
    UpgradeRun::UpgradeAtFirstActivation(hooks);
    EXPECT_TRUE(indexNames(own()).isEmpty());
}

}  // namespace
