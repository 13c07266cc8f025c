/*
 * Checks the helpers that turn values into SQL literals and database fields back into text or
 * numbers. MakeStr, FmtDate and FmtDate2 pick their form from the database kind in the program
 * state, so each test calls kind() before them, and the fixture resets that state on both sides of
 * a test. CStrDateBrit and the field readers are checked without regard to the kind. Many tests
 * also look at the prompter, because bad input is either answered silently or reported to the
 * user, and callers depend on which.
 */
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSize>

namespace {

class SqlLiteralTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        core::ResetState();
    }
    void TearDown() override
    {
        core::ResetState();
        TestEnv::TearDown();
    }
    // Changes shared program state, so the setting holds for later calls until the next kind() or
    // reset.
    static void kind(const QString& k) { core::state().mDBFormat = k; }
};

TEST_F(SqlLiteralTest, MakeStrQuotesPerKindAndKeepsTheTextWhole)
{
    struct Case {
        QVariant value;
        QString msSql, others;
    };
    // Null becomes an empty quoted text, not the keyword Null. Outer blanks, double quotes and
    // backslashes stay as they are, single quotes are doubled, and NUL characters are dropped.
    const QList<Case> cases = {
        {QStringLiteral("O'Neil"), "N'O''Neil'", "'O''Neil'"},
        {QVariant(), "N''", "''"},
        {QStringLiteral("  a b  "), "N'  a b  '", "'  a b  '"},
        {QStringLiteral("say \"hi\" \\ ''"), "N'say \"hi\" \\ '''''", "'say \"hi\" \\ '''''"},
        {QStringLiteral("ก'ข"), "N'ก''ข'", "'ก''ข'"},
        {12.5, "N'12.5'", "'12.5'"},
        {QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b'") + QChar(u'\0')), "N'ab'''", "'ab'''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.value.toString()));
        kind("MS SQL");
        EXPECT_EQ(MyFunc::MakeStr(c.value), c.msSql);
        // The lower-case "ms sql" belongs here: the kind is compared exactly, so it gets no N
        // prefix.
        for (const char* k : {"ORACLE", "MS ACCESS", "SQLITE", "ms sql"}) {
            kind(k);
            EXPECT_EQ(MyFunc::MakeStr(c.value), c.others) << k;
        }
    }
}

TEST_F(SqlLiteralTest, ConvQuotAndMidQ)
{
    EXPECT_EQ(MyFunc::ConvQuot("it's 'x'"), "it''s ''x''");
    EXPECT_EQ(MyFunc::ConvQuot(""), "");
    // MidQ counts from 1. Sixteen characters from position 4 take in the blank before KILOGRAM'S
    // and the blanks after it, which are then trimmed.
    const QString line = QStringLiteral("KGM KILOGRAM'S      X");
    EXPECT_EQ(MyFunc::MidQ(line, 1, 3), "KGM");
    EXPECT_EQ(MyFunc::MidQ(line, 4, 16), "KILOGRAM''S");  // blanks trimmed, quote doubled
    EXPECT_EQ(MyFunc::MidQ(line, 20, 10), "X");           // fewer characters at the end
    EXPECT_EQ(MyFunc::MidQ(line, 40, 3), "");             // start beyond the end
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // Position 0 does not exist, so this reports error 5 and returns an empty text, whereas a
    // start beyond the end stays silent.
    EXPECT_EQ(MyFunc::MidQ(line, 0, 3), "");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith("Error 5 in (Module) MyFunc::Function MidQ (Line #: 10000)"));
}

TEST_F(SqlLiteralTest, FmtDateWritesTheLiteralOfEachKind)
{
    struct Case {
        QString kind, text, expected;
    };
    // FmtDate reads eight digits, day-first and year-first texts, and drops the time. Two-digit
    // years turn between 94 and 95: 94 becomes 2094, 95 becomes 1995. A valid date on an unknown
    // kind gives an empty text, so a statement built with it would lack the value.
    const QList<Case> cases = {
        {"MS SQL", "20240315", "CONVERT(DATETIME,'2024/03/15',111)"},
        {"MS SQL", "15/03/2024", "CONVERT(DATETIME,'2024/03/15',111)"},
        {"ORACLE", "15/03/2024", "TO_DATE('2024/03/15','YYYY/MM/DD')"},
        {"MS ACCESS", "15/03/2024", "#2024/03/15#"},
        {"SQLITE", "15/03/2024", "'2024-03-15'"},
        {"SQLITE", "20240315", "'2024-03-15'"},
        {"SQLITE", "15/03/94", "'2094-03-15'"},
        {"MS SQL", "15/03/94", "CONVERT(DATETIME,'2094/03/15',111)"},
        {"MS SQL", "15/03/95", "CONVERT(DATETIME,'1995/03/15',111)"},
        {"MS ACCESS", "2024/03/15", "#2024/03/15#"},
        {"MS SQL", "15/03/2024 10:30:15", "CONVERT(DATETIME,'2024/03/15',111)"},
        {"SQLITE", "2024/03/15 10:30", "'2024-03-15'"},
        {"MS ACCESS", "29/02/2024", "#2024/02/29#"},
        {"DB2", "15/03/2024", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.kind + " " + c.text));
        kind(c.kind);
        EXPECT_EQ(MyFunc::FmtDate(c.text), c.expected);
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(SqlLiteralTest, FmtDateOfNoDateIsNullOnEveryKind)
{
    // Day and month need two digits, and dashes are not accepted. A bad time such as 25:00 spoils
    // the whole text, even though a good time is merely dropped. This check comes before the kind,
    // so even DB2 gives Null here.
    const QStringList notDates = {"",         "//",      "abc",      "31/02/2024", "29/02/2023",
                                  "20241315", "2024031", "5/3/2024", "2024-03-15", "15/03/2024 25:00"};
    for (const char* k : {"MS SQL", "ORACLE", "MS ACCESS", "SQLITE", "DB2"}) {
        kind(k);
        for (const QString& t : notDates)
            EXPECT_EQ(MyFunc::FmtDate(t), "Null") << k << " " << qPrintable(t);
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(SqlLiteralTest, FmtDate2TakesDateValues)
{
    kind("MS SQL");
    EXPECT_EQ(MyFunc::FmtDate2(QDate(2024, 3, 5)), "CONVERT(DATETIME,'2024/03/05',111)");
    // The time is cut off, not rounded: one second before midnight still gives the same day.
    EXPECT_EQ(MyFunc::FmtDate2(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))), "CONVERT(DATETIME,'2024/03/05',111)");
    kind("ORACLE");
    EXPECT_EQ(MyFunc::FmtDate2(QDate(1899, 12, 30)), "TO_DATE('1899/12/30','YYYY/MM/DD')");
    kind("MS ACCESS");
    EXPECT_EQ(MyFunc::FmtDate2(QDate(2024, 3, 5)), "#2024/03/05#");
    kind("SQLITE");
    EXPECT_EQ(MyFunc::FmtDate2(QDate(2024, 3, 5)), "'2024-03-05'");
    // Dashed text with a time is accepted here, while FmtDate answers Null for a dashed date.
    EXPECT_EQ(MyFunc::FmtDate2(QStringLiteral("2024-03-05 08:00:00")), "'2024-03-05'");
    EXPECT_EQ(MyFunc::FmtDate2(QVariant()), "Null");
    EXPECT_EQ(MyFunc::FmtDate2(QDate()), "Null");
}

TEST_F(SqlLiteralTest, SqliteDateLiteralMatchesStoredDatesThroughDate)
{
    QFile f(path("t.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    platform::Connection conn;
    conn.Open("Provider=SQLite;Data Source=" + path("t.db"));
    conn.Execute("create table t (k text, d text)");
    conn.Execute("insert into t values (?, ?)", {"noon", QDateTime(QDate(2024, 3, 15), QTime(12, 0))});
    conn.Execute("insert into t values (?, ?)", {"next", QDateTime(QDate(2024, 3, 16), QTime(0, 0))});
    kind("SQLITE");
    const QString day = MyFunc::FmtDate("15/03/2024");
    // date(d) cuts the stored time off, so the noon row equals the bare day literal.
    platform::Recordset rs = conn.Query("select k from t where date(d)=" + day);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["k"].toString(), "noon");
    // Column d holds text and compares as text. A value that starts with the day and goes on with
    // a time sorts after the bare day, so the noon row counts as later than its own day and both
    // rows match.
    EXPECT_EQ(conn.Query("select k from t where d>" + day).RecordCount(), 2);
    EXPECT_EQ(conn.Query("select k from t where d>=" + MyFunc::FmtDate2(QDate(2024, 3, 16))).RecordCount(), 1);
}

TEST_F(SqlLiteralTest, CStrDateBritRewritesDayFirstTexts)
{
    // The flag chooses between slashes and eight bare digits. A year-first text comes back
    // unchanged even with false, and a month outside 1 to 12 gives an empty text without a prompt.
    EXPECT_EQ(MyFunc::CStrDateBrit("15/03/2024", true), "2024/03/15");
    EXPECT_EQ(MyFunc::CStrDateBrit("15/03/2024", false), "20240315");
    EXPECT_EQ(MyFunc::CStrDateBrit("15/03/07", true), "2007/03/15");
    EXPECT_EQ(MyFunc::CStrDateBrit("15/03/99", true), "1999/03/15");
    EXPECT_EQ(MyFunc::CStrDateBrit("2024/03/15", false), "2024/03/15");
    EXPECT_EQ(MyFunc::CStrDateBrit("15/13/2024", true), "");
    EXPECT_EQ(MyFunc::CStrDateBrit("15/00/2024", true), "");
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // Not zero-padded: the month position holds no number.
    EXPECT_EQ(MyFunc::CStrDateBrit("5/3/2024", true), "");
    // Characters 4 and 5 hold the month in 15/03/2024, but in 5/3/2024 they are "/2", so this bad
    // input prompts where month 13 did not.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith("Error 13 in (Module) MyFunc::Function CStrDateBrit"));
    EXPECT_EQ(prompter->prompts.last().title, "Error");
}

TEST_F(SqlLiteralTest, FieldReadersGiveTextAndNumbersWithoutFailingOnNull)
{
    struct Case {
        QVariant value;
        QString text;
    };
    // Doubles are written with at most fifteen significant digits, which turns 0.1 + 0.2 into 0.3.
    // Dates are day first, and a time of midnight is left out. A type with no text form, such as
    // QSize, gives an empty text.
    const QList<Case> cases = {
        {QVariant(), ""},
        {QVariant(QMetaType(QMetaType::QString)), ""},
        {QStringLiteral("  ก ข  "), "  ก ข  "},
        {12, "12"},
        {qlonglong(1234567890123LL), "1234567890123"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"},
        {-0.75, "-0.75"},
        {4.045, "4.045"},
        {1e20, "1E+20"},
        // Whole numbers as doubles: digits alone up to fifteen of them, then the exponent form.
        {999.0, "999"},
        {-42.0, "-42"},
        {-0.0, "0"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {-1e15, "-1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {true, "True"},
        {false, "False"},
        {QDate(2024, 3, 5), "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 5, 1)), "05/03/2024 08:05:01"},
        {QVariant::fromValue(QSize(1, 2)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        EXPECT_EQ(MyFunc::dfStr(c.value), c.text);
        // Gives the same text as dfStr, outer blanks included.
        EXPECT_EQ(MyFunc::dfVntToTrimStr(c.value), c.text);
    }
    // A day-first date text from a date value goes straight back into a literal.
    kind("MS SQL");
    // The fifth of March tells the orders apart: dfStr writes 05/03/2024 08:05:01, and reading it
    // month first would give 2024/05/03.
    EXPECT_EQ(MyFunc::FmtDate(MyFunc::dfStr(QDateTime(QDate(2024, 3, 5), QTime(8, 5, 1)))),
              "CONVERT(DATETIME,'2024/03/05',111)");

    // dfNumber replaces Null with a 16-bit zero and hands other values back with their type, so
    // the text "12" stays text and is not converted.
    const QVariant zero = MyFunc::dfNumber(QVariant());
    EXPECT_EQ(zero.typeId(), QMetaType::Short);
    EXPECT_EQ(zero.toInt(), 0);
    const QVariant text = MyFunc::dfNumber(QStringLiteral("12"));
    EXPECT_EQ(text.typeId(), QMetaType::QString);
    EXPECT_EQ(text.toString(), "12");
    EXPECT_EQ(MyFunc::dfNumber(4.5), QVariant(4.5));
    // In Qt 6 a QVariant holding a null QString is not itself null, so this stays an empty text
    // and does not become 0.
    EXPECT_EQ(MyFunc::dfNumber(QString()).toString(), "");
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace
