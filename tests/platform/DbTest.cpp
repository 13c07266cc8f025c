/*
 * Checks the database layer on SQLite, from typed values and dates up to transactions, kept
 * statements and compact row storage. Most tests write to the table t through the fixture's
 * connection and read it back through recordsets; a second connection to the same file shows what
 * is really committed or whether a lock is still held. The transaction and snapshot tests rely on
 * scopes: leaving a block ends the guard object declared in it, so the braces are part of what is
 * tested. The RowStore tests fill a store by hand, without a database, row by row and in column
 * order.
 */
#include "platform/Db.h"
#include "support/OneTableDb.h"

#include <QFile>
#include <cstring>
#include <limits>

using platform::Connection;

namespace {

// Gives the table one column of each kind the tests need and leaves it without rows, so the row
// counts below are exactly what each test inserted.
class DbTest : public testing_support::OneTableDb {
protected:
    // The declared types matter: texts in a datetime column are read back as dates, those in a
    // text column are not, and the key compares without case.
    const char* columns() const override
    {
        return "(k text collate nocase primary key, n numeric, d datetime, s text)";
    }
    void fill() override {}
};

// Names are looked up without regard to case, a column not given in the insert is Null, and
// reading past the last row throws.
TEST_F(DbTest, FieldsByNameWithoutCaseNullAndDatesRoundTrip)
{
    conn.Execute("insert into t (k, n, d) values (?, ?, ?)",
                 {QStringLiteral("ก1"), 4.045, QDateTime(QDate(2024, 3, 15), QTime(8, 5, 1))});
    conn.Execute("insert into t (k) values (?)", {QStringLiteral("b")});
    // The row b comes first: SQLite's nocase folds ASCII letters only and otherwise compares
    // bytes, where Thai letters stand after the Latin ones.
    platform::Recordset rs = conn.Query("select * from t order by k");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field("K").toString(), "b");
    EXPECT_TRUE(platform::IsNull(rs["n"]));
    rs.MoveNext();
    EXPECT_DOUBLE_EQ(rs["N"].toDouble(), 4.045);
    EXPECT_EQ(rs["d"].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(8, 5, 1)));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // After the last row there is no current row, so asking for a field is an error and not a
    // Null.
    EXPECT_THROW(rs.Field("k"), platform::Error);
}

// The column's declared type decides what is a date, not the look of the text: s holds a perfect
// date and time and still comes back as a string.
TEST_F(DbTest, OnlyDateColumnsReadBackAsDatesAndMidnightEqualsTheDateLiteral)
{
    conn.Execute("insert into t (k, d, s) values (?, ?, ?)",
                 {QStringLiteral("a"), QDate(2024, 3, 15), QStringLiteral("2024-03-15 08:00:00")});
    platform::Recordset rs = conn.Query("select d, s, d as alias_d from t");
    EXPECT_EQ(rs["d"].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(rs["s"].typeId(), QMetaType::QString);
    EXPECT_EQ(rs["s"].toString(), "2024-03-15 08:00:00");
    // Dates are compared as texts. Midnight must be stored without a time, since "2024-03-15
    // 00:00:00" would neither equal '2024-03-15' nor fall within a range that ends on that day.
    EXPECT_EQ(conn.Query("select k from t where d='2024-03-15'").RecordCount(), 1);
    EXPECT_EQ(conn.Query("select k from t where d between '2024-03-01' and '2024-03-15'").RecordCount(), 1);
}

// A text becomes a date only if all of it is a valid date in the stored form; otherwise the caller
// gets the text unchanged, so odd data is not lost.
TEST_F(DbTest, DateTextsReadBackAsDatesOnlyWhenWhole)
{
    struct Case {
        const char* stored;
        QDateTime expected;  // invalid: the text comes back as it is
    };
    // The fraction .250 is dropped. A day or an hour that does not exist, slashes, or a T between
    // date and time leave the value as text.
    const Case cases[] = {
        {"2024-03-15", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
        {"2024-03-15 08:05:01", QDateTime(QDate(2024, 3, 15), QTime(8, 5, 1))},
        {"2024-03-15 08:05:01.250", QDateTime(QDate(2024, 3, 15), QTime(8, 5, 1))},
        {"2024-02-30", QDateTime()},
        {"2024-03-15 25:00:00", QDateTime()},
        {"2024/03/15", QDateTime()},
        {"2024-03-15T08:05:01", QDateTime()},
        {"not a date", QDateTime()},
    };
    for (const Case& c : cases) {
        // Every case uses the key 'a' again, so the row of the case before has to go.
        conn.Execute("delete from t");
        conn.Execute("insert into t (k, d) values ('a', ?)", {QString::fromLatin1(c.stored)});
        // Twice: the second read is the kept conversion of the same text.
        for (int round = 0; round < 2; ++round) {
            const QVariant v = conn.Query("select d from t").Field(0);
            if (c.expected.isValid()) {
                EXPECT_EQ(v.typeId(), QMetaType::QDateTime) << c.stored;
                EXPECT_EQ(v.toDateTime(), c.expected) << c.stored;
                // Checked apart from the value, because two date-times with different time specs
                // can still compare equal.
                EXPECT_EQ(v.toDateTime().timeSpec(), Qt::LocalTime) << c.stored;
            } else {
                EXPECT_EQ(v.toString(), QString::fromLatin1(c.stored)) << c.stored;
            }
        }
    }
    // The year is padded to four digits, 987 to 0987, so that the order of the texts is the order
    // of the dates.
    EXPECT_EQ(platform::SqliteDateText(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))), "0987-01-02 03:04:05");
    EXPECT_EQ(platform::SqliteDateText(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), "2024-12-31");
    EXPECT_EQ(platform::SqliteDateText(QDateTime()), "");
}

// Numbers keep their own type within one column: 7 comes back as an integer and 2.5 as a double. A
// call takes one statement and no more values than it has placeholders.
TEST_F(DbTest, ValuesComeBackTypedAndOneStatementACall)
{
    conn.Execute("insert into t (k, n, s) values (?, ?, ?)", {QStringLiteral("a"), 7, QByteArray("\x01\x02", 2)});
    conn.Execute("insert into t (k, n, s) values (?, ?, ?)", {QStringLiteral("b"), 2.5, true});
    platform::Recordset rs = conn.Query("select k, n, s, d, n + 1 as \"next\" from t order by k");
    EXPECT_EQ(rs["n"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs["s"].toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(platform::IsNull(rs["d"]));
    // A computed column is found by its alias; 7 + 1 gives 8.
    EXPECT_EQ(rs["next"].toInt(), 8);
    rs.MoveNext();
    EXPECT_EQ(rs["n"].typeId(), QMetaType::Double);
    EXPECT_EQ(rs["s"].toInt(), -1) << "true is stored as -1";
    // Execute returns the number of rows changed, here both.
    EXPECT_EQ(conn.Execute("update t set n=0"), 2);
    // Refused as a whole: the first of the two statements must not run either, which the highest
    // n, still 0, shows next.
    EXPECT_THROW(conn.Execute("update t set n=1; update t set n=2"), platform::Error);
    EXPECT_EQ(conn.Query("select max(n) from t").Field(0).toInt(), 0);
    // Three values for two placeholders are an error. Fewer values are allowed and leave the rest
    // Null, as a later test shows.
    EXPECT_THROW(conn.Execute("update t set n=? where k=?", {1, 2, 3}), platform::Error);
}

// A recordset read again in place gives what a fresh query gives, row by row and value by value
// (type, Null, date, text of any script, blob), for more and fewer rows than it held; a value taken
// from it before keeps what it was.
TEST_F(DbTest, ARecordsetReadAgainInPlaceGivesWhatAFreshQueryGives)
{
    conn.Execute("insert into t (k, n, d, s) values (?, ?, ?, ?)",
                 {QStringLiteral("a"), 7, QDateTime(QDate(2024, 3, 15), QTime(8, 5, 1)), QStringLiteral("KGM")});
    conn.Execute("insert into t (k, n, s) values (?, ?, ?)", {QStringLiteral("b"), 2.5, QStringLiteral(u"ชิ้น")});
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("c"), QByteArray("\x01\x00\x02", 3)});
    conn.Execute("insert into t (k, n, s) values (?, ?, ?)", {QStringLiteral("d"), 1, QString()});
    conn.Execute("insert into t (k, s) values (?, ?)",
                 {QStringLiteral("e"), QStringLiteral("a much longer text than before")});
    // Compares on copies, so the cursors of the recordsets passed in do not move; the position
    // check after the call depends on that. An assert in here leaves only the lambda, not the
    // test.
    const auto same = [](const platform::Recordset& a, const platform::Recordset& b) {
        ASSERT_EQ(a.RecordCount(), b.RecordCount());
        ASSERT_EQ(a.FieldCount(), b.FieldCount());
        platform::Recordset x = a, y = b;
        for (x.MoveFirst(), y.MoveFirst(); !x.IsEOF(); x.MoveNext(), y.MoveNext())
            for (int i = 0; i < x.FieldCount(); ++i) {
                SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(x.AbsolutePosition()).arg(i).toStdString());
                // The type is compared as well as the value, because QVariant finds an integer and
                // a double of the same value equal.
                EXPECT_EQ(x.Field(i).typeId(), y.Field(i).typeId());
                EXPECT_EQ(platform::IsNull(x.Field(i)), platform::IsNull(y.Field(i)));
                EXPECT_EQ(x.Field(i), y.Field(i));
            }
    };
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("f"), QStringLiteral("ABC")});
    // One recordset is used for every reading, so each QueryInto has to replace the rows of the
    // one before.
    platform::Recordset kept;
    QVariant taken;  // the first row's text of the reading before, as a caller keeps it
    QString takenWas;
    // Each reading in place after others of other rows: the texts change length, type and script
    // ("ABC" and "KGM" keep it).
    for (const char* where : {"k in ('a','b','c','d','e')", "k in ('e','d')", "k in ('b','c','a')", "k='f'", "k='a'",
                              "k='none'", "k in ('d','e','a','b')"}) {
        SCOPED_TRACE(where);
        const QString sql =
            QStringLiteral("select s, k, n, d from t where %1 order by k desc").arg(QLatin1String(where));
        conn.QueryInto(kept, sql);
        same(kept, conn.Query(sql));
        EXPECT_EQ(kept.AbsolutePosition(), 0);
        // Nothing has been taken before the first reading. After an empty reading the older value
        // stays and is checked again in the next round.
        if (taken.isValid()) {
            EXPECT_EQ(taken.toString(), takenWas) << "a value taken before changed with the reading";
        }
        if (!kept.IsEOF()) {
            taken = kept.Field(0);
            // Built from the raw characters to force a copy of its own. A plain assignment would
            // share the buffer with taken, and an overwrite in place would change both without
            // being noticed.
            takenWas = QString(taken.toString().constData(), taken.toString().size());
        }
    }
}

// A null QString and an empty one are both stored as empty text; only a value that is not given at
// all becomes Null.
TEST_F(DbTest, TextsAreStoredAsTheyStandAndUnboundValuesAreNull)
{
    const QString thai = QStringLiteral("กิโลกรัม ๑๒๓ €");
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("a"), thai});
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("b"), QString()});
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("c"), QStringLiteral("")});
    // Fewer values than placeholders: the last run's value does not stay bound.
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("d")});
    EXPECT_EQ(conn.Query("select s from t where k='a'").Field(0).toString(), thai);
    // The text is written into the statement itself here, so the stored bytes must match an SQL
    // literal; the length is counted in characters, not bytes.
    EXPECT_EQ(
        conn.Query(QStringLiteral("select count(*) from t where s='%1' and length(s)=%2").arg(thai).arg(thai.size()))
            .Field(0)
            .toInt(),
        1);
    // The rows b and c, the null and the empty string.
    EXPECT_EQ(conn.Query("select count(*) from t where s=''").Field(0).toInt(), 2);
    // Only d, whose second placeholder got no value. Had the binding of the run before stayed,
    // this would be 0.
    EXPECT_EQ(conn.Query("select count(*) from t where s is null").Field(0).toInt(), 1);
    EXPECT_EQ(conn.Query("select k from t where s is null").Field(0).toString(), "d");
    // After closing, a statement must throw an error with a number of its own rather than run or
    // be ignored.
    conn.Close();
    try {
        conn.Execute("insert into t (k) values ('e')");
        ADD_FAILURE() << "a closed connection ran a statement";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 3704);
    }
}

// The key's collation works for uniqueness and for lookups alike: ABC collides with abc and also
// finds it.
TEST_F(DbTest, KeyComparesWithoutCase)
{
    conn.Execute("insert into t (k) values ('abc')");
    try {
        conn.Execute("insert into t (k) values ('ABC')");
        FAIL() << "duplicate key accepted";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::DbIntegrityViolation);
    }
    // The failure is also kept in the connection's error list, once.
    EXPECT_EQ(conn.Errors().size(), 1);
    EXPECT_EQ(conn.Query("select * from t where k='ABC'").RecordCount(), 1);
}

// SQLite reports an abort raised by a trigger as a constraint failure too, so the layer has to
// tell it apart from a duplicate key and pass on the trigger's own text.
TEST_F(DbTest, TriggerAbortIsNoIntegrityViolation)
{
    conn.Execute("create trigger no_x before insert on t begin select raise(abort, 'refused'); end");
    try {
        conn.Execute("insert into t (k) values ('x')");
        FAIL() << "insert accepted";
    } catch (const platform::Error& e) {
        EXPECT_NE(e.number(), platform::err::DbIntegrityViolation);
        EXPECT_TRUE(e.description().contains("refused"));
    }
}

// Leaving the scope without Commit takes the writes back; that is what protects a caller that
// leaves early or through an exception.
TEST_F(DbTest, TransactionRollsBackUnlessCommitted)
{
    {
        platform::Transaction tx(conn);
        conn.Execute("insert into t (k) values ('x')");
    }
    EXPECT_EQ(conn.Query("select * from t").RecordCount(), 0);
    {
        platform::Transaction tx(conn);
        conn.Execute("insert into t (k) values ('y')");
        tx.Commit();
    }
    EXPECT_EQ(conn.Query("select * from t").RecordCount(), 1);
}

// A transaction opened inside another is a savepoint of it: its commit is kept by the enclosing
// transaction only, its rollback takes back its own writes only.
TEST_F(DbTest, ATransactionWithinAnotherIsPartOfIt)
{
    // A second connection sees only what is committed to the file, so it can tell a savepoint's
    // commit from a real one.
    Connection other;
    other.Open(conn.ConnectionString());
    auto visible = [&](const char* k) {
        return !other.Query("select k from t where k=?", {QString::fromLatin1(k)}).IsEOF();
    };
    // Whether the outer transaction commits, and the keys that must then be in the file.
    struct Case {
        bool outerCommits;
        QStringList stored;
    };
    // Four inner steps write a, b, c with x, and d. The block with c is not committed, so a, b and
    // d remain, or nothing at all if the outer transaction is not committed.
    for (const Case& c : {Case{true, {"a", "b", "d"}}, Case{false, {}}}) {
        SCOPED_TRACE(c.outerCommits);
        conn.Execute("delete from t");
        {
            platform::Transaction outer(conn);
            conn.Execute("insert into t (k) values ('a')");
            {
                platform::Transaction inner(conn);
                conn.Execute("insert into t (k) values ('b')");
                inner.Commit();
            }
            // The inner commit must not end the outer transaction.
            EXPECT_TRUE(conn.InTransaction());
            EXPECT_FALSE(visible("b")) << "an inner commit is not stored before the outer one";
            {
                platform::Transaction inner(conn);
                conn.Execute("insert into t (k) values ('c')");
                {
                    // Committed, but into a block that is itself taken back, so x disappears
                    // together with c.
                    platform::Transaction innermost(conn);
                    conn.Execute("insert into t (k) values ('x')");
                    innermost.Commit();
                }
            }  // taken back, with what was committed inside it
            {
                platform::Transaction inner(conn);
                conn.Execute("insert into t (k) values ('d')");
                inner.Commit();
            }
            // The connection sees its own uncommitted rows: a, b and d.
            EXPECT_EQ(conn.Query("select count(*) from t").Field(0).toInt(), 3);
            if (c.outerCommits)
                outer.Commit();
        }
        EXPECT_FALSE(conn.InTransaction());
        QStringList stored;
        // Read through the other connection, so only rows that reached the file count.
        for (platform::Recordset rs = other.Query("select k from t order by k"); !rs.IsEOF(); rs.MoveNext())
            stored << rs.Field(0).toString();
        EXPECT_EQ(stored, c.stored);
    }
    // Without an enclosing transaction a savepoint is refused.
    EXPECT_THROW(conn.Savepoint(), platform::Error);
}

// SQLite can create a database file that does not exist; here a wrong path has to fail, and the
// connection must not count as open afterwards.
TEST_F(DbTest, BadStatementAndMissingFileThrow)
{
    EXPECT_THROW(conn.Execute("selec nonsense"), platform::Error);
    Connection other;
    EXPECT_THROW(other.Open(QStringLiteral("Provider=SQLite;Data Source=") + path("missing.db")), platform::Error);
    EXPECT_FALSE(other.IsOpen());
}

TEST(ConnectionString, PasswordIsMaskedAndKindFollowsProvider)
{
    // Only the value of the password is replaced. The other parts, their order and the last
    // semicolon stay, so the string is still useful in a message.
    EXPECT_EQ(platform::MaskPassword("Provider=SQLOLEDB;Data Source=s;User ID=sa;Password=secret;"),
              "Provider=SQLOLEDB;Data Source=s;User ID=sa;Password=***;");
    EXPECT_EQ(platform::KindOfConnectionString("Provider=SQLite;Data Source=/x/WEXIL.db"), platform::DbKind::Sqlite);
    EXPECT_EQ(platform::KindOfConnectionString("Provider=MSDASQL.1;DSN=MS Access Database;"), platform::DbKind::Access);
    EXPECT_EQ(platform::KindOfConnectionString("Provider=ORAOLEDB.ORACLE;Data Source=x"), platform::DbKind::Oracle);
}

}  // namespace

namespace {

TEST_F(DbTest, AStatementRunAgainIsNotPreparedAgain)
{
    // The fixture has already run statements on this connection, so only the difference counts.
    const long long before = conn.PrepareCount();
    for (int i = 0; i < 50; ++i)
        conn.Execute("insert into t (k, n) values (?, ?)", {QStringLiteral("k%1").arg(i), i});
    // Asks with a capital K for keys stored with a small one; the text of the statement stays the
    // same, only the value changes.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(conn.Query("select n from t where k=?", {QStringLiteral("K%1").arg(i)}).Field(0).toInt(), i);
    // One preparation for the fifty inserts and one for the fifty queries. The count further down
    // has a different text and is run after this check.
    EXPECT_EQ(conn.PrepareCount() - before, 2);
    EXPECT_EQ(conn.Query("select count(*) from t").Field(0).toInt(), 50);
}

TEST_F(DbTest, AKeptStatementFollowsAChangeOfItsTablesColumns)
{
    // The recordsets of one kept statement share its column names, resolved once; a change of
    // the table's columns is seen by the next run of the statement.
    conn.Execute("insert into t (k, n, s, d) values ('a', 1, ?, '2026-12-12')", {QStringLiteral(u"ไทย é")});
    // Kept alive across the change of the table, to show that its columns are its own.
    platform::Recordset first = conn.Query("select * from t");
    EXPECT_EQ(first.FieldCount(), 4);
    EXPECT_EQ(first["S"].toString(), QStringLiteral(u"ไทย é"));
    EXPECT_EQ(first["d"].toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    conn.Execute("alter table t add column extra datetime");
    conn.Execute("update t set extra='2026-01-02 03:04:05'");
    // The same text as before, so a kept statement may be used again, but it must now give five
    // columns, the new one with its type known as a date.
    const platform::Recordset second = conn.Query("select * from t");
    ASSERT_EQ(second.FieldCount(), 5);
    EXPECT_EQ(second.FieldName(4), QStringLiteral("extra"));
    EXPECT_EQ(second["EXTRA"].toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(first.FieldCount(), 4) << "a recordset read before keeps its columns";
    // The older recordset does not learn the new name either: asking for it throws.
    EXPECT_THROW(first.Field(QStringLiteral("extra")), platform::Error);
}

// A kept statement must not leave anything behind: no open read that blocks a commit or another
// connection, and no failed state that spoils its next run.
TEST_F(DbTest, KeptStatementsLeaveTransactionsAndFailuresAsTheyWere)
{
    conn.Execute("insert into t (k, n) values ('a', 1)");
    {
        platform::Transaction tx(conn);
        conn.Query("select n from t where k=?", {QStringLiteral("a")});
        conn.Execute("update t set n=? where k=?", {2, QStringLiteral("a")});
        tx.Commit();  // a kept reading statement does not hold the commit up
    }
    {
        platform::Transaction tx(conn);
        conn.Execute("update t set n=? where k=?", {3, QStringLiteral("a")});
    }  // rolled back
    // The 2 of the committed transaction; the 3 was rolled back.
    EXPECT_EQ(conn.Query("select n from t where k=?", {QStringLiteral("a")}).Field(0).toInt(), 2);
    // A failing run of a kept statement throws and the next run works.
    EXPECT_THROW(conn.Execute("insert into t (k, n) values (?, ?)", {QStringLiteral("a"), 9}), platform::Error);
    // The same statement text that has just failed on the duplicate key; it must run normally with
    // a new key and report one row.
    EXPECT_EQ(conn.Execute("insert into t (k, n) values (?, ?)", {QStringLiteral("b"), 9}), 1);
    // Another connection can write the file once this one's statements are done.
    Connection other;
    // A statement left unfinished would still hold its read lock, and this write would fail as
    // busy.
    other.Open(conn.ConnectionString());
    EXPECT_EQ(other.Execute("update t set n=5 where k='b'"), 1);
}

// Each text differs from the others, so each would be a new kept statement; 20 more than the limit
// force older ones out. Closing must release them all.
TEST_F(DbTest, KeptStatementsStayBelowTheLimitAndGoWithTheConnection)
{
    for (int i = 0; i < Connection::kPreparedLimit + 20; ++i)
        conn.Query(QStringLiteral("select %1 as n").arg(i));
    EXPECT_LE(conn.PreparedCount(), Connection::kPreparedLimit);
    conn.Close();
    EXPECT_EQ(conn.PreparedCount(), 0);
}

}  // namespace

// A snapshot opens a transaction for its scope and ends it, except where one is already open: then
// it leaves both the beginning and the end to the owner.
TEST_F(DbTest, ReadSnapshotHoldsItsReadingAndLeavesAnOpenTransactionAlone)
{
    conn.Execute("insert into t (k, n) values ('a', 1)");
    {
        const platform::ReadSnapshot snapshot(conn);
        EXPECT_TRUE(conn.InTransaction());
        // Several readings within the snapshot belong to one transaction, so a writer cannot
        // change the data between them.
        EXPECT_EQ(conn.Query("select n from t where k=?", {QStringLiteral("a")}).Field(0).toInt(), 1);
        EXPECT_EQ(conn.Query("select count(*) from t").Field(0).toInt(), 1);
    }
    EXPECT_FALSE(conn.InTransaction());
    // Its read lock is gone: another connection writes the file.
    Connection other;
    other.Open(conn.ConnectionString());
    EXPECT_EQ(other.Execute("update t set n=5 where k='a'"), 1);
    {
        platform::Transaction tx(conn);
        // Not committed, so this 7 must be gone at the end.
        conn.Execute("update t set n=? where k=?", {7, QStringLiteral("a")});
        {
            const platform::ReadSnapshot snapshot(conn);  // inside a transaction: adds nothing
            EXPECT_EQ(conn.Query("select n from t where k='a'").Field(0).toInt(), 7);
        }
        // The end of the inner snapshot must not have ended the caller's transaction.
        EXPECT_TRUE(conn.InTransaction());
    }  // the transaction is still the caller's: rolled back here
    // The 5 written by the other connection. A 7 would mean that the snapshot had committed the
    // caller's work.
    EXPECT_EQ(conn.Query("select n from t where k='a'").Field(0).toInt(), 5);
}

namespace {

// A query's named columns kept compactly read back as Query gives them, row by row: numbers,
// reals, texts (Thai ones too), blobs, Null and dates; a column the results lack is Null; with no
// names the rows are only counted; a failure throws as Query's does.
TEST_F(DbTest, QueryColumnsKeepsTheNamedColumnsAsQueryGivesThem)
{
    conn.Execute(
        "insert into t (k, n, d, s) values (?, ?, ?, ?)",
        {QStringLiteral("ก1"), 4.045, QDateTime(QDate(2024, 3, 15), QTime(8, 5, 1)), QStringLiteral("ข้อความ")});
    conn.Execute("insert into t (k, n, d) values (?, ?, ?)", {QStringLiteral("b"), 7, QDate(2024, 3, 16)});
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("c"), QByteArray("\x01\x00\x02", 3)});
    conn.Execute("insert into t (k, s) values (?, ?)", {QStringLiteral("d"), QStringLiteral("2024-03-15")});
    // The bound x matches no key, so all four rows come back, while the placeholder is still
    // tested.
    const QString sql = QStringLiteral("select * from t where k <> ? order by k");
    const platform::Recordset rs = conn.Query(sql, {QStringLiteral("x")});
    // Deliberately in another order and case than the table, with one name the results do not
    // have, so that columns must be matched by name and not by position.
    const QStringList names = {QStringLiteral("S"), QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("k"),
                               QStringLiteral("missing")};
    const platform::RowStore kept = conn.QueryColumns(sql, {QStringLiteral("x")}, names);
    ASSERT_EQ(kept.rowCount(), rs.RecordCount());
    ASSERT_EQ(kept.rowCount(), 4);
    // The unknown name still gets a column, so the positions of the names asked for hold for the
    // caller.
    EXPECT_EQ(kept.columnCount(), 5);
    EXPECT_EQ(kept.columnIndex(QStringLiteral("K")), 3);
    EXPECT_EQ(kept.columnIndex(QStringLiteral("other")), -1);
    // A copy to move through in step with the rows of the store.
    platform::Recordset r = rs;
    for (int row = 0; row < kept.rowCount(); ++row, r.MoveNext())
        for (int c = 0; c < 4; ++c) {
            const QVariant want = r.Field(names[c]);
            const QVariant got = kept.value(row, c);
            // Only the first four names are compared this way; the fifth is not in the recordset,
            // and asking for it would throw.
            EXPECT_EQ(got.typeId(), want.typeId()) << row << " " << names[c].toStdString();
            EXPECT_EQ(got, want) << row << " " << names[c].toStdString();
            EXPECT_EQ(platform::IsNull(got), platform::IsNull(want)) << row << " " << names[c].toStdString();
        }
    // In the order of the keys: b, c, d, ก1.
    EXPECT_EQ(kept.value(3, 0).toString(), QStringLiteral("ข้อความ"));
    EXPECT_EQ(kept.value(0, 1).toDateTime(), QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    EXPECT_EQ(kept.value(1, 0).toByteArray(), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(kept.value(2, 0).typeId(), QMetaType::QString) << "a text column's date-like text stays a text";
    for (int row = 0; row < kept.rowCount(); ++row)
        EXPECT_TRUE(platform::IsNull(kept.value(row, 4)));
    // Rows 0 to 3 exist; row 4 gives an invalid value instead of an error.
    EXPECT_FALSE(kept.value(4, 0).isValid()) << "outside the rows";

    // All keys but b, so three rows are counted although no column is kept.
    EXPECT_EQ(conn.QueryColumns(sql, {QStringLiteral("b")}, {}).rowCount(), 3);
    EXPECT_THROW(conn.QueryColumns("select * from nowhere", {}, {QStringLiteral("k")}), platform::Error);
    // As with other statements, the failure is also in the connection's error list.
    EXPECT_FALSE(conn.Errors().isEmpty());
}

// A value replaced in the store reads back as given; the others stay.
TEST(RowStore, ValuesReplacedReadBackAndOthersStay)
{
    platform::RowStore store({QStringLiteral("a"), QStringLiteral("b")});
    for (int i = 0; i < 3; ++i) {
        // A row is begun first and then gets its values from left to right: the number goes to a,
        // the text to b.
        store.beginRow();
        store.appendInteger(i);
        const QByteArray t = QByteArray("v") + QByteArray::number(i);
        store.appendUtf8(t.constData(), t.size());
    }
    store.beginRow();  // a row left without values is Null
    // A replacement may be of another type or length than what was there: a longer Thai text for
    // v1, Null for 2, a date for 0.
    store.setValue(1, 1, QStringLiteral("สถานะ"));
    store.setValue(2, 0, QVariant());
    store.setValue(0, 0, QDate(2026, 12, 1));
    EXPECT_EQ(store.value(1, 1).toString(), QStringLiteral("สถานะ"));
    EXPECT_TRUE(platform::IsNull(store.value(2, 0)));
    EXPECT_EQ(store.value(0, 0).toDate(), QDate(2026, 12, 1));
    // The neighbours of each replaced cell, in the same row and in the same column, must be
    // untouched.
    EXPECT_EQ(store.value(0, 1).toString(), QStringLiteral("v0"));
    EXPECT_EQ(store.value(2, 1).toString(), QStringLiteral("v2"));
    EXPECT_EQ(store.value(1, 0).toLongLong(), 1);
    EXPECT_EQ(store.rowCount(), 4);
    EXPECT_TRUE(platform::IsNull(store.value(3, 0)));
    EXPECT_TRUE(platform::IsNull(store.value(3, 1)));
}

// Texts of every length read back as given, however they are kept (in the cell, in a shared
// block, in a block of their own), also once many more rows followed; so do the extremes of the
// numbers.
TEST(RowStore, TextsOfEveryLengthAndExtremeNumbersReadBack)
{
    const QByteArray thai = QStringLiteral("ก").toUtf8();  // 3 bytes
    // Lengths around the cell's own room (14 bytes) and a block's (65,536; a quarter of it and
    // more has a block of its own).
    const QList<qsizetype> lengths = {0, 1, 13, 14, 15, 16, 100, 16383, 16384, 16385, 65535, 65536, 70000};
    // Builds a text of exactly the given number of bytes that starts with its row number, so texts
    // of the same length still differ. Row 3 with length 14 gives "3:f" and four Thai letters, 15
    // bytes in all, and is cut to 14 in the middle of the last letter.
    auto textOf = [&](qsizetype length, int row) {
        QByteArray t = QByteArray::number(row) + ':';
        while (t.size() < length)
            t += (row + t.size()) % 3 ? QByteArray(1, char('a' + (row + t.size()) % 26)) : thai;
        return t.left(length);  // may cut a Thai letter: its bytes are kept as they are
    };
    // Four integers, five reals and thirteen lengths have no common factor, so 6000 rows go
    // through all 260 combinations of them.
    const QList<qint64> integers = {0, -1, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    const QList<double> reals = {0.0, -0.0, 1e-300, -1.5e308, std::numeric_limits<double>::infinity()};
    platform::RowStore store({QStringLiteral("t"), QStringLiteral("i"), QStringLiteral("r")});
    const int rows = 6000;  // some 15 blocks of texts and 5 of cells
    for (int row = 0; row < rows; ++row) {
        store.beginRow();
        const QByteArray t = textOf(lengths.at(row % lengths.size()), row);
        store.appendUtf8(t.constData(), t.size());
        store.appendInteger(integers.at(row % integers.size()));
        store.appendReal(reals.at(row % reals.size()));
    }
    ASSERT_EQ(store.rowCount(), rows);
    // Read only after all rows are written, so a block that moved or was reused as the store grew
    // would show here. Asserts stop at the first wrong row instead of reporting thousands.
    for (int row = 0; row < rows; ++row) {
        const QByteArray t = textOf(lengths.at(row % lengths.size()), row);
        const QVariant text = store.value(row, 0);
        ASSERT_EQ(text.typeId(), QMetaType::QString) << row;
        // The expected text goes through the same UTF-8 decoding, so a cut letter has to come out
        // the same way on both sides.
        ASSERT_EQ(text.toString(), QString::fromUtf8(t)) << row << " of " << t.size() << " bytes";
        ASSERT_FALSE(text.toString().isNull()) << "an empty text is not Null, row " << row;
        const QVariant i = store.value(row, 1);
        ASSERT_EQ(i.typeId(), QMetaType::LongLong);
        ASSERT_EQ(i.toLongLong(), integers.at(row % integers.size())) << row;
        const QVariant r = store.value(row, 2);
        ASSERT_EQ(r.typeId(), QMetaType::Double);
        const double want = reals.at(row % reals.size());
        // Compared bit by bit, because 0.0 == -0.0 holds and a lost sign would go unnoticed.
        ASSERT_EQ(std::memcmp(&want, r.constData(), sizeof want), 0) << row << " " << want;
    }
    // A replaced short text, long text and number read back; their neighbours stay.
    store.setValue(1, 0, QString::fromUtf8(textOf(20000, 9)));
    // Row 8 held 16,384 bytes and now gets a short text; row 1 goes the other way, from 1 byte to
    // 20,000.
    store.setValue(8, 0, QStringLiteral("สั้น"));
    EXPECT_EQ(store.value(1, 0).toString(), QString::fromUtf8(textOf(20000, 9)));
    EXPECT_EQ(store.value(8, 0).toString(), QStringLiteral("สั้น"));
    // Rows 2 and 7 lie next to the replaced ones, with 13 and 16,383 bytes, each just below a
    // change in how texts are kept.
    EXPECT_EQ(store.value(2, 0).toString(), QString::fromUtf8(textOf(lengths.at(2), 2)));
    EXPECT_EQ(store.value(7, 0).toString(), QString::fromUtf8(textOf(lengths.at(7), 7)));
    // The last row is 5999, and 5999 % 4 is 3, so the largest integer is expected.
    EXPECT_EQ(store.value(rows - 1, 1).toLongLong(), integers.at((rows - 1) % integers.size()));
}

}  // namespace
