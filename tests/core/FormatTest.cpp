/*
 * Exercises the number, date and text formatting helpers of MyFunc with tables of values and
 * expected results. Most helpers take a QVariant, so numbers, texts and Null are tried on the same
 * function. Failures take two paths: FmtDateShort throws to its caller, while the others tested
 * for failure report through the message box and return zero or an empty text. The tests therefore
 * also check the recorded prompts, to tell a silent result from a reported one.
 */
#include "core/MyFuncFormat.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

namespace {

using FormatTest = testing_support::TestEnv;

TEST_F(FormatTest, SRoundRoundsHalvesAwayFromZeroOnTheShownDigits)
{
    struct Case {
        QVariant value;
        int decimals;
        double expected;
    };
    // Only the digits as written count, and they are rounded once: 2.345 to one decimal gives 2.3,
    // not 2.35 and then 2.4. True counts as -1. A text without leading digits, or an empty one,
    // gives 0 without a report.
    const QList<Case> cases = {
        {2.345, 1, 2.3},
        {2.35, 1, 2.4},
        {-1.25, 1, -1.3},
        {7, 0, 7},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.5, 0, 1},
        {0.125, 2, 0.13},
        {1.005, 2, 1.01},  // binary value 1.00499999...; rounded as written
        {2.675, 2, 2.68},
        {1234.5678, 3, 1234.568},
        {99.95, 1, 100},
        {0.0004, 3, 0},
        {-0.0004, 3, 0},
        {0.1 + 0.2, 1, 0.3},
        {5.5 + 0.6, 1, 6.1},
        {1e20, 2, 1e20},
        {QStringLiteral("2.35"), 1, 2.4},
        {QStringLiteral(" 12.3456 "), 2, 12.35},
        {QStringLiteral("12abc"), 2, 12},  // no number: its leading digits
        {QStringLiteral("abc"), 2, 0},
        {QString(), 2, 0},
        {true, 0, -1},
        {qlonglong(123), 2, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.value.toString() + "/" + QString::number(c.decimals)));
        EXPECT_DOUBLE_EQ(MyFunc::SRound(c.value, c.decimals), c.expected);
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(FormatTest, SRoundOfNullIsReportedAndGivesZero)
{
    // Null differs from an empty text: it raises error 94, which SRound reports itself before it
    // returns 0.
    EXPECT_EQ(MyFunc::SRound(QVariant(), 2), 0.0);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith("Error 94 in (Module) MyFunc::Function SRound (Line #: 10000)\r\n"))
        << qPrintable(prompter->lastText());
    EXPECT_EQ(prompter->prompts.last().title, "Error");
}

TEST_F(FormatTest, SDoubleGivesThePatternText)
{
    struct Case {
        QVariant value;
        int decimals;
        QString expected;
    };
    // The decimal point stays even with no decimals, so 12 gives "12." and 2.5 gives "3.". A value
    // that rounds to zero loses its minus sign. A text that is no number comes back unchanged.
    const QList<Case> cases = {
        {12, 3, "12.000"},
        {12, 0, "12."},
        {0.5, 3, "0.500"},
        {1234.5, 3, "1234.500"},
        {1234567.891, 2, "1234567.89"},
        {2.5, 0, "3."},
        {-2.5, 0, "-3."},
        {-0.0004, 3, "0.000"},
        {0.0, 2, "0.00"},
        {1e20, 1, "100000000000000000000.0"},
        {QStringLiteral("7.25"), 1, "7.3"},
        {QStringLiteral("abc"), 2, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.value.toString() + "/" + QString::number(c.decimals)));
        const QVariant v = MyFunc::SDouble(c.value, c.decimals);
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        EXPECT_EQ(v.toString(), c.expected);
    }
    // The result is a QVariant so that Null can pass through as Null, without a report.
    EXPECT_FALSE(MyFunc::SDouble(QVariant(), 3).isValid());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(FormatTest, PrintedDateForms)
{
    // The year is printed 543 higher, as in the Thai Buddhist calendar: 2024 + 543 = 2567. Day and
    // month stay the same.
    EXPECT_EQ(MyFunc::FormatDateBud2(QDate(2000, 1, 1)), "01-01-2543");
    EXPECT_EQ(MyFunc::FormatDateBud2(QDateTime(QDate(2024, 3, 15), QTime(9, 0))), "15-03-2567");
    EXPECT_EQ(MyFunc::FormatDateBud2(QVariant()), "");
    EXPECT_EQ(MyFunc::FmtDateShort(QDate(2024, 3, 5)), "05-Mar-2024");
    EXPECT_EQ(MyFunc::FmtDateShort(QDateTime(QDate(2023, 12, 31), QTime(23, 0))), "31-Dec-2023");
    // A text date is read day first, so this is 1 September and not 9 January.
    EXPECT_EQ(MyFunc::FmtDateShort(QStringLiteral("01/09/2024")), "01-Sep-2024");
    EXPECT_EQ(MyFunc::FormatDate32(QDate(2005, 7, 9)), "09/07/05");
    // Just the last two digits of the year are printed, so 2100 gives "00" and the century is
    // lost.
    EXPECT_EQ(MyFunc::FormatDate32(QDate(2100, 1, 2)), "02/01/00");
    EXPECT_EQ(MyFunc::FormatDate32(QStringLiteral("2024-03-15 00:00:00")), "15/03/24");
    EXPECT_EQ(MyFunc::FormatDate32(QVariant()), "");
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(FormatTest, DateFormsOfNoDate)
{
    // FmtDateShort takes a date: a Null or a text that is no date fails in the caller.
    try {
        MyFunc::FmtDateShort(QVariant());
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_THROW(MyFunc::FmtDateShort(QStringLiteral("soon")), platform::Error);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // The others report and give an empty text.
    EXPECT_EQ(MyFunc::FormatDate32(QStringLiteral("soon")), "");
    // A plain number is not taken as a date but gives error 13, whereas Null gives an empty text
    // without a report.
    EXPECT_EQ(MyFunc::FormatDateBud2(42), "");
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_TRUE(prompter->prompts.at(0).text.startsWith("Error 13 in (Module) MyFunc::Function FormatDate32"));
    EXPECT_TRUE(prompter->prompts.at(1).text.startsWith("Error 13 in (Module) MyFunc::Function FormatDateBud2"));
}

TEST_F(FormatTest, AddspaceFitsTheWidth)
{
    struct Case {
        QVariant value;
        int width;
        QString expected;
    };
    // The width counts characters, not bytes: three Thai letters get one blank to reach 4. A
    // longer text is cut on the right, and Null is padded like an empty text.
    const QList<Case> cases = {
        {QStringLiteral("ABC"), 5, "ABC  "},
        {QStringLiteral("ABC"), 3, "ABC"},
        {QStringLiteral("ABC"), 2, "AB"},
        {QStringLiteral("ABC"), 0, ""},
        {QVariant(), 3, "   "},
        {QVariant(), 0, ""},
        {QStringLiteral("กขค"), 4, "กขค "},
        {42, 4, "42  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.value.toString() + "/" + QString::number(c.width)));
        EXPECT_EQ(MyFunc::Addspace(c.value, c.width), c.expected);
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // Width 0 is allowed and gives an empty text, but a negative width is reported as error 5.
    EXPECT_EQ(MyFunc::Addspace(QStringLiteral("ABC"), -1), "");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith("Error 5 in (Module) MyFunc::Function Addspace"));
}

}  // namespace
