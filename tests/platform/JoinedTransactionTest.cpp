// A transaction opened inside another on a kind without savepoints (MS ACCESS, stood in by an
// embedded file) joins it: what it commits is stored with the enclosing transaction, and one that
// ends without its commit takes back the enclosing transaction as a whole, never a part of it.
#include "platform/Db.h"
#include "support/KindStandIn.h"
#include "support/OneTableDb.h"

using platform::Connection;

namespace {

class JoinedTransactionTest : public testing_support::OneTableDb {
protected:
    const char* columns() const override { return "(k varchar(10) primary key)"; }
    void fill() override { conn.Execute("insert into t (k) values ('before')"); }
    QString connectionString() override
    {
        return testing_support::KindConnectionString(platform::DbKind::Access, path("t.db"));
    }
    void SetUp() override
    {
        OneTableDb::SetUp();
        ASSERT_EQ(conn.Kind(), platform::DbKind::Access);
        ASSERT_FALSE(conn.HasSavepoints());
        other.Open(conn.ConnectionString());
    }
    void TearDown() override
    {
        other.Close();
        conn.Close();
        OneTableDb::TearDown();
    }
    // The rows as another connection sees them.
    QStringList stored()
    {
        QStringList keys;
        for (platform::Recordset rs = other.Query("select k from t order by k"); !rs.IsEOF(); rs.MoveNext())
            keys << rs.Field(0).toString();
        return keys;
    }
    testing_support::KindStandIn standIn;
    Connection other;
};

struct Failed {};

TEST_F(JoinedTransactionTest, APartEndsWithTheWholeNeverAlone)
{
    // What the inner part does, and whether the outer one commits.
    enum class Inner { Commits, LeavesAfterWriting, LeavesWithoutWriting, Throws };
    struct Case {
        const char* name;
        Inner inner;
        bool outerCommits;
        QStringList stored;
        bool commitFails;  // the outer commit fails: the whole was taken back
    };
    const Case cases[] = {
        {"both commit", Inner::Commits, true, {"a", "b", "before", "c"}, false},
        {"the outer does not commit", Inner::Commits, false, {"before"}, false},
        {"the part leaves after writing", Inner::LeavesAfterWriting, true, {"before"}, true},
        {"the part leaves without writing", Inner::LeavesWithoutWriting, true, {"before"}, true},
        {"the part fails", Inner::Throws, true, {"before"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool commitFailed = false;
        try {
            platform::Transaction outer(conn);
            conn.Execute("insert into t (k) values ('a')");
            {
                platform::Transaction inner(conn);
                if (c.inner != Inner::LeavesWithoutWriting)
                    conn.Execute("insert into t (k) values ('b')");
                if (c.inner == Inner::Throws)
                    conn.Execute("insert into t (k) values ('a')");  // a duplicate key
                if (c.inner == Inner::Commits)
                    inner.Commit();
            }
            EXPECT_TRUE(conn.InTransaction());
            EXPECT_EQ(conn.TakenBackWhole(), c.inner != Inner::Commits);
            if (conn.TakenBackWhole()) {
                // Nothing more is written in the whole taken back, nor begun as a part of it.
                EXPECT_THROW(conn.Execute("insert into t (k) values ('c')"), platform::Error);
                EXPECT_THROW(platform::Transaction(conn).Commit(), platform::Error);
            } else {
                conn.Execute("insert into t (k) values ('c')");
            }
            EXPECT_EQ(stored(), QStringList{"before"}) << "nothing is stored before the outer commit";
            if (c.outerCommits) {
                try {
                    outer.Commit();
                } catch (const platform::Error& e) {
                    commitFailed = true;
                    EXPECT_EQ(e.number(), platform::err::WorkTakenBack);
                    EXPECT_TRUE(e.description().contains(QStringLiteral("MS ACCESS"))) << e.what();
                    EXPECT_TRUE(e.description().contains(QStringLiteral(u"ไม่มีส่วนใดของงานนี้ถูกบันทึก"))) << e.what();
                    EXPECT_TRUE(e.description().contains(QStringLiteral(u"กรุณาทำรายการนี้อีกครั้ง"))) << e.what();
                }
            }
        } catch (const platform::Error&) {
            EXPECT_EQ(c.inner, Inner::Throws);
        }
        EXPECT_EQ(commitFailed, c.commitFails);
        EXPECT_FALSE(conn.InTransaction());
        EXPECT_FALSE(conn.TakenBackWhole());
        EXPECT_EQ(stored(), c.stored);
        // The connection works on as before.
        conn.Execute("delete from t where k<>'before'");
        {
            platform::Transaction next(conn);
            conn.Execute("insert into t (k) values ('z')");
            next.Commit();
        }
        EXPECT_EQ(stored(), (QStringList{"before", "z"}));
        conn.Execute("delete from t where k<>'before'");
    }
}

}  // namespace
