// FOB proration in the line grid: a new shipped quantity spreads the declared foreign FOB value
// over it and converts it to baht; a new foreign FOB value converts without rounding.
#include "core/MyFuncFormat.h"
#include "shortdecl/CellChecks.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace shortdecl;

namespace {

// Fixture whose helper builds one grid line from the three inputs the FOB arithmetic reads, so a
// test can hand it to CellChecks::BeforeColUpdate and compare the row afterwards.
class ProrationTest : public testing_support::TestEnv {
protected:
    static ShortLine declared(const QVariant& qty1, const QVariant& fob1, const QVariant& rate)
    {
        ShortLine row = EmptyLine();
        row[kDecline] = 1;
        row[kQty1] = qty1;
        row[kFob1Vf] = fob1;
        row[kExch] = rate;
        // Both FOB cells start at 999, a value no case computes, so a recomputed 0 can be told
        // apart from a cell that was left alone.
        row[kFobVf] = 999.0;
        row[kFobVb] = 999.0;
        return row;
    }
};

// Foreign FOB is fob1 / qty1 * shipped rounded to 2 places, and baht is that rounded figure times
// the rate, rounded again.
TEST_F(ProrationTest, ShippedQuantityProratesForeignAndBahtFob)
{
    struct Case {
        QVariant qty1, fob1, rate, shipped;
        double fobF, fobB;
    };
    // The 3 / 10 / 2.0 row pins the order of rounding: 10 / 3 * 2 gives 6.67, and 6.67 * 2.0 gives
    // 13.34, whereas converting the unrounded 6.6667 would give 13.33.
    const Case cases[] = {
        {100.0, 1000.0, 35.5, QStringLiteral("40"), 400.00, 14200.00},
        {3.0, 10.0, 35.5, QStringLiteral("1"), 3.33, MyFunc::SRound(3.33 * 35.5, 2)},
        {3.0, 10.0, 2.0, QStringLiteral("2"), 6.67, 13.34},
        {0.0, 1000.0, 35.5, QStringLiteral("40"), 0, 0},  // nothing declared: both 0
        {QVariant(), 1000.0, 35.5, QStringLiteral("40"), 0, 0},
        {-5.0, 1000.0, 35.5, QStringLiteral("40"), 0, 0},
        {100.0, 1000.0, 0.0, QStringLiteral("40"), 400.00, 0},  // no rate: baht 0
        {100.0, 1000.0, 35.5, QStringLiteral("0"), 0, 0},       // shipped 0 is accepted
        {100.0, 1000.0, 35.5, QString(), 0, 0},
        {100.0, 0.0, 35.5, QStringLiteral("40"), 0, 0},  // no declared FOB
        {200.0, 20.0, 30.0, QStringLiteral("100"), 10.00, 300.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("qty1 %1 fob1 %2 rate %3 shipped '%4'")
                         .arg(c.qty1.toString(), c.fob1.toString(), c.rate.toString(), c.shipped.toString())
                         .toStdString());
        ShortLine row = declared(c.qty1, c.fob1, c.rate);
        bool changed = false;
        QVariant value = c.shipped;
        EXPECT_TRUE(CellChecks::BeforeColUpdate(row, kQty, value, {QString(), &changed}));
        EXPECT_TRUE(changed);
        EXPECT_DOUBLE_EQ(CellValue(row[kFobVf]), c.fobF);
        EXPECT_DOUBLE_EQ(CellValue(row[kFobVb]), c.fobB);
    }
    // Zero, negative or missing declared figures and an empty shipped quantity all fall back to 0
    // without prompting the user.
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// A negative quantity is refused before any cell is touched: the call returns false, the changed
// flag stays down and the user gets a message.
TEST_F(ProrationTest, NegativeQuantityRecomputesNothing)
{
    ShortLine row = declared(100.0, 1000.0, 35.5);
    const ShortLine before = row;
    bool changed = false;
    QVariant value = QStringLiteral("-40");
    EXPECT_FALSE(CellChecks::BeforeColUpdate(row, kQty, value, {QString(), &changed}));
    EXPECT_EQ(row, before);
    EXPECT_FALSE(changed);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ปริมาณเป็นลบไม่ได้"));
}

TEST_F(ProrationTest, ForeignFobConvertsToBahtUnrounded)
{
    struct Case {
        QVariant rate, typed;
        double fobB;
    };
    // 1.234 * 2.0 must stay 2.468; rounding as the quantity path does would give 2.47. A zero or
    // null rate, or an empty typed value, gives 0 baht.
    const Case cases[] = {
        {2.0, QStringLiteral("1.234"), 2.468},  {35.5, QStringLiteral("400"), 14200}, {0.0, QStringLiteral("400"), 0},
        {QVariant(), QStringLiteral("400"), 0}, {35.5, QStringLiteral("0"), 0},       {35.5, QString(), 0},
    };
    for (const Case& c : cases) {
        ShortLine row = declared(100.0, 1000.0, c.rate);
        bool changed = false;
        QVariant value = c.typed;
        EXPECT_TRUE(CellChecks::BeforeColUpdate(row, kFobVf, value, {QString(), &changed}));
        EXPECT_FALSE(changed) << "the grid's change event marks the record";
        EXPECT_DOUBLE_EQ(CellValue(row[kFobVb]), c.fobB) << c.typed.toString().toStdString();
        EXPECT_DOUBLE_EQ(CellValue(row[kFobVf]), 999.0) << "the edited cell is stored by the grid";
    }
}

// Conversion runs one way only: typing baht does not work back to the foreign value, and a new
// rate does not reconvert the baht already in the row.
TEST_F(ProrationTest, BahtFobAndRateEditsRecomputeNothing)
{
    for (int column : {int(kFobVb), int(kExch)}) {
        ShortLine row = declared(100.0, 1000.0, 35.5);
        const ShortLine before = row;
        bool changed = false;
        QVariant value = QStringLiteral("5");
        EXPECT_TRUE(CellChecks::BeforeColUpdate(row, column, value, {QString(), &changed}));
        EXPECT_EQ(row, before);
    }
}

}  // namespace
