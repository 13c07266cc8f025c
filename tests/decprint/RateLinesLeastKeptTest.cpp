// What a cut exchange-rate line keeps at least: its currency, its rate as far as a digit other
// than 0, and as much as tells it from the other lines.
#include "decprint/ValueFit.h"

#include <gtest/gtest.h>

namespace {

TEST(RateLinesLeastKeptTest, CurrencyRateAndWhatTellsTheLinesApart)
{
    struct Case {
        QStringList lines;
        QVector<int> least;
    } cases[] = {
        // two rates of one currency: as far as their first different digit ("1 USD 33.81")
        {{QStringLiteral("1 USD 33.8125"), QStringLiteral("1 USD 33.8250"), QStringLiteral("1 EUR 1.5000")},
         {11, 11, 7}},
        {{QStringLiteral("1 USD=33.8125 THB"), QStringLiteral("1 USD=33.8250 THB"),
          QStringLiteral("1 EUR=36.9120 THB")},
         {11, 11, 7}},
        // a factor and a rate below 1: as far as its first digit other than 0
        {{QStringLiteral("1000 IDR=0.0021714 THB"), QStringLiteral("1000 KRW=26.1234567 THB")}, {14, 10}},
        {{QStringLiteral("1000 VND 0.0013891"), QStringLiteral("1000 VND 0.0013899")}, {18, 18}},
        // a line alone; a line twice (the same words: nothing more tells them apart)
        {{QStringLiteral("100 JPY 23.4510")}, {9}},
        {{QStringLiteral("1 USD 33.8125"), QStringLiteral("1 USD 33.8125")}, {7, 7}},
        {{QString(), QStringLiteral("1 USD 33.8125")}, {1, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decprint::RateLinesLeastKept(c.lines), c.least) << c.lines.join(u'|').toStdString();
}

}  // namespace
