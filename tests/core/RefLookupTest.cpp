/*
 * Checks the exchange rate lookup and the send switch against real SQLite files made for each
 * test. The fixture opens a reference database with an empty rate table, and tests add rows
 * through rate(). ExchRateSql builds the query for the database kind held in the program state,
 * GetExchRateText uses the factor found to scale the rate, and FormatExchRateNumber shows how such
 * numbers look. Failures differ by function: the rate line throws to its caller, while
 * GetSendControl turns them into 0.
 */
#include "core/MyFuncRef.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "support/TestEnv.h"

#include <QFile>

using namespace MyFunc;

namespace {

class RefLookupTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        core::ResetState();
        // Set after the reset, which would otherwise wipe it. The kind must match the SQLite file
        // opened next, or the generated rate query would be in the wrong dialect.
        core::state().mDBFormat = QStringLiteral("SQLITE");
        ref = open("CUST_REF");
        ref->Execute(
            "create table rfecu (curr_code text not null collate nocase, str_date date, fin_date date, factor numeric)");
    }
    void TearDown() override
    {
        // The program state outlives the test, so mConnRef must not carry this test's connection
        // into the next one.
        core::ResetState();
        TestEnv::TearDown();
    }

    platform::ConnectionPtr open(const QString& name)
    {
        const QString file = path(name + ".db");
        QFile f(file);
        // SQLite accepts an empty file as an empty database. EXPECT is used because ASSERT cannot
        // return from a function that yields a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        auto conn = std::make_shared<platform::Connection>();
        conn->Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        return conn;
    }
    // The factor is a QVariant so that a test can store Null as well as a number.
    void rate(const char* code, QDate from, QDate to, const QVariant& factor)
    {
        ref->Execute("insert into rfecu (curr_code, str_date, fin_date, factor) values (?, ?, ?, ?)",
                     {QString::fromLatin1(code), from, to, factor});
    }

    platform::ConnectionPtr ref;
    const QDate day{2024, 3, 15};
};

TEST_F(RefLookupTest, QueryTextPerDatabaseKind)
{
    // The quote in U'S must come out doubled in each dialect. The newest start date comes first
    // and one row is kept. Oracle numbers rows before it sorts them, so there the ordering sits in
    // an inner select and ROWNUM is tested outside it.
    const struct {
        const char* kind;
        QString sql;
    } cases[] = {
        {"MS SQL",
         "select top 1 * from rfecu where curr_code=N'U''S' and str_date <= CONVERT(DATETIME,'2024/03/15',111)"
         " and fin_date >= CONVERT(DATETIME,'2024/03/15',111) order by str_date desc"},
        {"MS ACCESS",
         "select top 1 * from rfecu where curr_code='U''S' and str_date <= #2024/03/15# and fin_date >= #2024/03/15#"
         " order by str_date desc"},
        {"ORACLE",
         "select * from (select * from rfecu where curr_code='U''S' and str_date <= TO_DATE('2024/03/15','YYYY/MM/DD')"
         " and fin_date >= TO_DATE('2024/03/15','YYYY/MM/DD') order by str_date desc) where ROWNUM < 2"},
        {"SQLITE", "select * from rfecu where curr_code='U''S' and date(str_date) <= '2024-03-15'"
                   " and date(fin_date) >= '2024-03-15' order by str_date desc limit 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        core::state().mDBFormat = QString::fromLatin1(c.kind);
        EXPECT_EQ(ExchRateSql(QStringLiteral("U'S"), day), c.sql);
    }
}

TEST_F(RefLookupTest, RateNumberFormat)
{
    // Numbers show at least four and at most seven decimals, with commas between thousands.
    // 25.67891 keeps its five decimals, 1234567.123456789 is rounded to .1234568, and 999.99999995
    // carries over to 1,000.0000. A negative value that rounds to zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {32.5, "32.5000"},
        {25.67891, "25.67891"},
        {1234.5, "1,234.5000"},
        {1234567.123456789, "1,234,567.1234568"},
        {0.00000005, "0.0000001"},  // halves away from zero
        {0.00000004, "0.0000"},
        {999.99999995, "1,000.0000"},
        {0.2567891 * 100, "25.67891"},
        {-2.5, "-2.5000"},
        {-0.00000001, "0.0000"},
        {0, "0.0000"},
        {1e15, "1,000,000,000,000,000.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatExchRateNumber(c.value), QString::fromLatin1(c.text));
    }
}

TEST_F(RefLookupTest, ExchangeRateLineTakesTheFactorValidOnTheDate)
{
    rate("USD", QDate(2024, 1, 1), QDate(2024, 12, 31), 1);
    // Two CNY rows cover the day, and the one with the later start wins: its factor 10 turns 4.5
    // into "10 CNY=45.0000". The row with 1000 starts one day too late.
    rate("CNY", QDate(2024, 1, 1), QDate(2024, 12, 31), 1);
    rate("CNY", day, QDate(2024, 3, 31), 10);                    // starts that very day
    rate("CNY", QDate(2024, 3, 16), QDate(2024, 12, 31), 1000);  // not yet valid
    rate("LAK", QDate(2024, 1, 1), QDate(2024, 12, 31), 0);
    rate("KHR", QDate(2024, 1, 1), QDate(2024, 12, 31), QVariant());
    rate("EUR", QDate(2023, 1, 1), QDate(2023, 12, 31), 5);  // expired
    core::state().mConnRef = ref;

    // Without a usable row the factor depends on the code: JPY has no row and takes 100, so
    // 0.2567891 becomes 25.67891, while the expired EUR row leaves 1. Compact form drops the
    // equals sign and THB. A Null rate leaves the number blank instead of failing.
    const struct {
        const char* code;
        QVariant rate;
        bool compact;
        QVariant date;
        QString line;
    } cases[] = {
        {"USD", 32.5, false, day, "1 USD=32.5000 THB"},
        {"USD", 32.5, true, day, "1 USD 32.5000"},
        {"USD", 1234.5, false, day, "1 USD=1,234.5000 THB"},
        {"CNY", 4.5, false, day, "10 CNY=45.0000 THB"},
        {"JPY", 0.2567891, false, day, "100 JPY=25.67891 THB"},
        {"LAK", 0.0017, false, day, "100 LAK=0.1700 THB"},  // factor 0 falls back
        {"KHR", 0.0085, false, day, "100 KHR=0.8500 THB"},  // Null factor falls back
        {"EUR", 38.25, false, day, "1 EUR=38.2500 THB"},
        {"jpy", 0.25, false, day, "1 jpy=0.2500 THB"},  // the code compares exactly
        {"USD", QVariant(), false, day, "1 USD= THB"},
        {"USD", QStringLiteral("32.5"), false, QDateTime(day, QTime(14, 0)), "1 USD=32.5000 THB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // This overload finds its connection in mConnRef, the next one is handed it; both must
        // give the same line.
        EXPECT_EQ(GetExchRateText(QString::fromLatin1(c.code), c.rate, c.compact, c.date), c.line);
        EXPECT_EQ(GetExchRateText(*ref, QString::fromLatin1(c.code), c.rate, c.compact, c.date), c.line);
    }
}

TEST_F(RefLookupTest, ExchangeRateLineWithoutDateMakesNoQuery)
{
    // No reference connection at all: a Null date must not need one.
    EXPECT_EQ(GetExchRateText("IDR", 0.00234, false, QVariant()), "1000 IDR=2.3400 THB");
    EXPECT_EQ(GetExchRateText("USD", 35.1234, true, QVariant()), "1 USD 35.1234");
}

TEST_F(RefLookupTest, ExchangeRateFailuresGoToTheCaller)
{
    // The fixture's ref is open, but the state does not point to it yet, and a date forces a
    // lookup.
    EXPECT_THROW(GetExchRateText("USD", 32.5, false, day), platform::Error);  // no connection
    core::state().mConnRef = ref;
    // The Null date rules out a query, so the error comes from the rate text that is no number.
    EXPECT_THROW(GetExchRateText("USD", QStringLiteral("abc"), false, QVariant()), platform::Error);
    // mConnRef still holds this object, so a connection that is set but closed must throw too.
    ref->Close();
    EXPECT_THROW(GetExchRateText("USD", 32.5, false, day), platform::Error);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(RefLookupTest, SendControlReadsTheSwitchAndGivesZeroOnAnyFailure)
{
    auto exp = open("EXPORT");
    EXPECT_EQ(GetSendControl(*exp), 0);  // no table
    exp->Execute("create table consedi (ref_no text)");
    exp->Execute("insert into consedi (ref_no) values ('1')");
    EXPECT_EQ(GetSendControl(*exp), 0);  // no column
    exp->Execute("drop table consedi");
    exp->Execute("create table consedi (SENDCONTROL integer)");
    EXPECT_EQ(GetSendControl(*exp), 0);  // no row

    // The result has 16 bits, so 40000 lies above the limit of 32767 and gives 0. Halves round to
    // the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const struct {
        QVariant value;
        qint16 result;
    } cases[] = {
        {1, 1}, {0, 0}, {QVariant(), 0}, {2.5, 2}, {3.5, 4}, {-1, -1}, {40000, 0}, {QStringLiteral("x"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Leaves exactly one row, so no earlier case can answer for this one.
        exp->Execute("delete from consedi");
        exp->Execute("insert into consedi (SENDCONTROL) values (?)", {c.value});
        EXPECT_EQ(GetSendControl(*exp), c.result);
    }
    exp->Close();
    EXPECT_EQ(GetSendControl(*exp), 0);  // closed connection
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace
