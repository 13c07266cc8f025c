/*
 * Makes a duplicate key fail inside a transaction and checks that the caught exception still
 * carries its one provider error, matching its own number and description, while an error built by
 * hand carries none.
 */
#include "platform/Db.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ProviderErrorsTest, TheErrorListSurvivesTheRollback)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/e.db");
    // The temporary QFile closes the new, empty file at the end of the statement; SQLite takes an
    // empty file as an empty database.
    QFile(file).open(QIODevice::WriteOnly);
    platform::Connection conn;
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    conn.Execute(QStringLiteral("create table t (k integer primary key)"));
    try {
        platform::Transaction tx(conn);
        conn.Execute(QStringLiteral("insert into t values (1)"));
        conn.Execute(QStringLiteral("insert into t values (1)"));
        tx.Commit();
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        // the guard has rolled back; the list came along with the exception
        ASSERT_EQ(e.providerErrors().size(), 1);
        EXPECT_EQ(e.providerErrors()[0].number, e.number());
        EXPECT_EQ(e.providerErrors()[0].description, e.description());
    }
    const platform::Error plain(5, QStringLiteral("Invalid procedure call or argument"));
    EXPECT_TRUE(plain.providerErrors().isEmpty());
}

}  // namespace
