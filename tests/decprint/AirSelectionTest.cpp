// The choice of air declarations: range checks, the filter and its bound values.
#include "AirDocsFixture.h"
#include "decprint/air/AirSelection.h"

#include <gtest/gtest.h>

using decprint::AirFilter;
using decprint::AirSelection;

// The six fields are the from and to of Ref. no., AWB no. and Declaration no., in that order. An
// empty message means the ranges are accepted.
TEST(AirSelectionTest, RangeMessages)
{
    struct Case {
        AirSelection s;
        QString message;
    };
    const QString tail;
    // Equal ends are a valid range. With both Ref. and AWB reversed, the AWB message alone is
    // expected, while a missing AWB start is added on a second line after the Ref. message. Ends
    // are compared as text: "a" (0x61) is above "B" (0x42), and "2" is above "10" because '2' is
    // above '1'.
    const Case cases[] = {
        {{u"A"_qs, u"B"_qs, {}, {}, {}, {}}, QString()},
        {{u"A"_qs, u"A"_qs, {}, {}, {}, {}}, QString()},
        {{{}, u"B"_qs, {}, {}, {}, {}}, QStringLiteral(u"ต้องใส่ ตั้งแต่ Ref. no. ด้วย")},
        {{u"B"_qs, u"A"_qs, u"Y"_qs, u"X"_qs, {}, {}}, QStringLiteral(u"ตั้งแต่ AWB no. มากกว่า ถึง AWB no.")},
        {{u"B"_qs, u"A"_qs, {}, u"X"_qs, {}, {}},
         QStringLiteral(u"ตั้งแต่ Ref. no. มากกว่า ถึง Ref. no.\r\nต้องใส่ ตั้งแต่ AWB no. ด้วย")},
        {{u"a"_qs, u"B"_qs, {}, {}, {}, {}}, QStringLiteral(u"ตั้งแต่ Ref. no. มากกว่า ถึง Ref. no.")},  // by code
        {{{}, {}, {}, {}, u"2"_qs, u"10"_qs}, QStringLiteral(u"ตั้งแต่ Declaration no. มากกว่า ถึง Declaration no.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.s.RangeMessage(), c.message);
    EXPECT_TRUE(AirSelection{}.isEmpty());
    // A single blank counts as input.
    EXPECT_FALSE((AirSelection{{}, {}, {}, {}, {}, u" "_qs}).isEmpty());
}

// Values must be listed in the order of their question marks.
TEST(AirSelectionTest, FilterBindsEveryValue)
{
    // Both ends give >= and <=, a start alone gives =. The fixed conditions follow in any case,
    // and dec_no>='0' drops empty numbers.
    const AirSelection s{u"A"_qs, u"B"_qs, u"X"_qs, {}, u"A0011"_qs, {}};
    const AirFilter f = s.Filter();
    EXPECT_EQ(f.sql(), QStringLiteral("h.refno>=? and h.refno<=? and i.fbl_n=? and h.dec_no=? and h.dec_no>='0' and "
                                      "(h.cancel=0 or h.cancel is null) and h.tran_mode='4' order by h.refno"));
    EXPECT_EQ(f.params, (QVariantList{u"A"_qs, u"B"_qs, u"X"_qs, u"A0011"_qs}));
    const AirFilter one = AirSelection{{}, {}, {}, {}, u"D1"_qs, u"D9"_qs}.Filter();
    EXPECT_EQ(one.sql(),
              QStringLiteral("h.dec_no>=? and h.dec_no<=? and h.dec_no>='0' and (h.cancel=0 or h.cancel is null) "
                             "and h.tran_mode='4' order by h.refno"));
    // ForRefNo carries none of the fixed conditions, so it also reaches a declaration that has no
    // number yet.
    EXPECT_EQ(AirFilter::ForRefNo(u"R'1"_qs).sql(), QStringLiteral("h.refno=?"));
    EXPECT_EQ(AirFilter::ForRefNo(u"R'1"_qs).params, QVariantList{u"R'1"_qs});
}

namespace {
class AirSelectionDbTest : public air_test::AirEnv {};
}  // namespace

TEST_F(AirSelectionDbTest, QuotesInValuesSelectOnlyTheirOwnRows)
{
    addAir(QStringLiteral("A'1"), QStringLiteral("D'1"), {}, {{QStringLiteral("fbl_n"), QStringLiteral("H'1")}});
    addAir(QStringLiteral("A2"), QStringLiteral("D2"));
    // The filter names its columns through h and i, so the query has to use these aliases.
    auto count = [&](const AirSelection& s) {
        const AirFilter f = s.Filter();
        return exportDb()
            .Query(QStringLiteral("select h.refno from hdec h,inv_hdr i where h.refno=i.refno and ") + f.sql(),
                   f.params)
            .RecordCount();
    };
    EXPECT_EQ(count({u"A'1"_qs, {}, {}, {}, {}, {}}), 1);
    EXPECT_EQ(count({{}, {}, u"H'1"_qs, {}, {}, {}}), 1);
    EXPECT_EQ(count({{}, {}, {}, {}, u"D'1"_qs, {}}), 1);
    // Bound as a value, the whole string is looked up as one Ref. no., which no row has.
    EXPECT_EQ(count({u"x' or '1'='1"_qs, {}, {}, {}, {}, {}}), 0);
    // Both A'1 and A2 sort between A and B, which proves that both rows were there to be found
    // above.
    EXPECT_EQ(count({u"A"_qs, u"B"_qs, {}, {}, {}, {}}), 2);
}
