/*
 * Checks how amounts and digit groups are spelled out in English words, comparing the exact text,
 * blanks included. The first test runs whole amounts through NumToWord with a unit and a fraction
 * unit. The second feeds short digit texts to GetWord, GetTens and GetDigit side by side, to show
 * where their results part. The tests share no state, so their order does not matter.
 */
#include "core/MyFuncWords.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(NumToWordTest, AmountsInWords)
{
    struct Case {
        double amount;
        QString unit, fractionUnit, expected;
    };
    // Words and unit come out in capitals, so "Boxes" becomes BOXES. A whole amount ends in ONLY
    // when the fraction unit is empty, and in NO CENTS when one is given. A round ten keeps its
    // own trailing blank, so 20 gives "TWENTY  BAGS" with two blanks.
    const QList<Case> cases = {
        {1234, "CARTONS", "", "ONE THOUSAND TWO HUNDRED THIRTY FOUR CARTONS ONLY"},
        {1234.56, "BAHT", "SATANG", "ONE THOUSAND TWO HUNDRED THIRTY FOUR BAHT AND FIFTY SIX SATANG"},
        {10, "US DOLLARS", "CENTS", "TEN US DOLLARS AND NO CENTS"},
        {12.5, "CARTONS", "", "TWELVE CARTONS AND FIFTY  "},
        {0.75, "BAHT", "SATANG", " NO BAHT AND SEVENTY FIVE SATANG"},
        {0, "CARTONS", "", " CARTONS ONLY"},
        {1000000, "PACKAGES", "", "ONE MILLION  PACKAGES ONLY"},
        {20, "BAGS", "", "TWENTY  BAGS ONLY"},
        {105, "BAGS", "", "ONE HUNDRED FIVE BAGS ONLY"},
        {110, "BAGS", "", "ONE HUNDRED TEN BAGS ONLY"},
        {1010, "BAGS", "", "ONE THOUSAND TEN BAGS ONLY"},
        {123456789, "PCS", "",
         "ONE HUNDRED TWENTY THREE MILLION FOUR HUNDRED FIFTY SIX THOUSAND SEVEN HUNDRED EIGHTY NINE PCS ONLY"},
        {0.345, "BAHT", "SATANG", " NO BAHT AND THIRTY FIVE SATANG"},  // first and last digits
        {0.123, "BAHT", "SATANG", " NO BAHT AND NO SATANG"},
        {0.123, "BAHT", "", " NO BAHT ONLY"},
        {0.1 + 0.2, "BAHT", "SATANG", " NO BAHT AND THIRTY  SATANG"},  // 0.30000000000000004 is .3
        {2000000000, "BAHT", "", "TWO BILLION  BAHT ONLY"},
        {3000000000000, "BAHT", "", "THREE TRILLION  BAHT ONLY"},
        {100, "BOXES", "", "ONE HUNDRED  BOXES ONLY"},
        {19, "Boxes", "", "NINETEEN BOXES ONLY"},
        {1.05, "บาท", "สตางค์", "ONE บาท AND FIVE สตางค์"},
        {-5, "BAGS", "", "MINUS FIVE BAGS ONLY"},
    };
    for (const Case& c : cases) {
        // Seventeen digits identify a double exactly, so a failing 0.1 + 0.2 is not shown as plain
        // 0.3.
        SCOPED_TRACE(qPrintable(QString::number(c.amount, 'g', 17)));
        EXPECT_EQ(MyFunc::NumToWord(c.amount, c.unit, c.fractionUnit), c.expected);
    }
}

TEST(NumToWordTest, GroupWords)
{
    struct Case {
        QString text, word, tens, digit;
    };
    // The length of the text matters to GetTens: "7" gives Seventy Seven but "07" gives Seven, so
    // a single digit needs its leading zero. GetDigit finds a word for "7", "07" and "005", and
    // gives an empty text for "10" and above.
    const QList<Case> cases = {
        {"0", "", "", ""},
        {"7", "Seven", "Seventy Seven", "Seven"},  // one character is both tens and units digit
        {"07", "Seven", "Seven", "Seven"},
        {"10", "Ten", "Ten", ""},
        {"19", "Nineteen", "Nineteen", ""},
        {"40", "Forty ", "Forty ", ""},
        {"99", "Ninety Nine", "Ninety Nine", ""},
        {"000", "", "", ""},
        {"005", "Five", "Five", "Five"},
        {"100", "One Hundred ", "", ""},
        {"115", "One Hundred Fifteen", "", ""},
        {"999", "Nine Hundred Ninety Nine", "Ninety Nine", ""},
        {"", "", "", ""},
        {"x", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        EXPECT_EQ(MyFunc::GetWord(c.text), c.word);
        EXPECT_EQ(MyFunc::GetTens(c.text), c.tens);
        EXPECT_EQ(MyFunc::GetDigit(c.text), c.digit);
    }
}

}  // namespace
