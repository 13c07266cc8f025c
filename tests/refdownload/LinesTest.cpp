// The fixed-width lines of the reference files and their import, line by line.
#include "refdownload/LineBuilder.h"
#include "refdownload/RefLines.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

using namespace refdownload;
using testing_support::FixedLine;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// Dates come as day, month and year without separators. A year above 2500 is a Buddhist one and
// loses 543, so 2556 becomes 2013, while 2013 and 2500 itself stay. Zeros or blanks take the
// default, and year 9999 becomes the last day of 9999 whatever the day and month. A blank year is
// left out, giving "/02/31".
TEST(ConvBRDate, TableOfDates)
{
    const QList<std::tuple<QString, QString, QString>> cases{
        {s("25122556"), s("1999/01/01"), s("2013/12/25")}, {s("01012013"), s("1999/01/01"), s("2013/01/01")},
        {s("01012500"), s("1999/01/01"), s("2500/01/01")}, {s("00000000"), s("1999/01/01"), s("1999/01/01")},
        {s("        "), s("2010/12/31"), s("2010/12/31")}, {s("99999999"), s("x"), s("9999/12/31")},
        {s("01029999"), s("x"), s("9999/12/31")},          {s("3102    "), s("x"), s("/02/31")},
    };
    for (const auto& [text, def, expected] : cases)
        EXPECT_EQ(ConvBRDate(text, def), expected) << text.toStdString();
    // The flag decides about year 9999: with it the year means no end and gives 9999/12/31,
    // without it the year is converted like others, 9999 - 543 = 9456.
    EXPECT_EQ(YearRuleDate(s("01019999"), true), s("9999/12/31"));
    EXPECT_EQ(YearRuleDate(s("01019999"), false), s("9456/01/01"));
    EXPECT_EQ(YearRuleDate(QString(), true), s("//"));
    // Both forms are read, with slashes and without. What is no real date, such as 30 February,
    // gives an invalid QVariant and not a neighbouring day.
    EXPECT_EQ(DateValue(s("2013/12/25")), QVariant(QDate(2013, 12, 25)));
    EXPECT_EQ(DateValue(s("20131225")), QVariant(QDate(2013, 12, 25)));
    for (const QString& no : {s("//"), s("/02/31"), s("2013/02/30"), s("        "), QString()})
        EXPECT_FALSE(DateValue(no).isValid()) << no.toStdString();
}

// BRDateValue does in one step what ConvBRDate and DateValue do in two. The two-step result is the
// yardstick, so a change to a date rule has to reach both ways.
TEST(ConvBRDate, DateValueOfAFieldAsTheTwoStepsGiveIt)
{
    // Every way a field of eight characters can read: digits of every year rule, impossible days
    // and months, blanks, letters, Thai digits, short and long fields.
    QStringList fields{s("25122556"), s("00000000"),  s("        "), s("01019999"), s("31122599"), s("29022543"),
                       s("29022544"), s("30022556"),  s("00012556"), s("01002556"), s("01130556"), s("01010000"),
                       s("01010099"), s("01010100"),  s("01012500"), s("01012501"), s("01013043"), s("0101 556"),
                       s("01012 56"), s("0101255 "),  s("  012556"), s("AB012556"), s("0101๒๕๕๖"), s("3102    "),
                       s("0101255"),  s("010125561"), QString(),     s("99999999"), s("00009999"), s("00000001")};
    // The years lie on both sides of the rule's limits, 2500 and 2501 among them. 2543 becomes
    // 2000, a leap year, and 2544 becomes 2001, so 29 February is real in one and not in the
    // other. The loops add 13 x 5 x 7 = 455 fields to the 30 above.
    for (int y : {0, 1, 99, 100, 1999, 2500, 2501, 2543, 2544, 2599, 3000, 9998, 9999})
        for (int m : {0, 1, 2, 12, 13})
            for (int d : {0, 1, 28, 29, 30, 31, 32})
                fields << QStringLiteral("%1%2%3")
                              .arg(d, 2, 10, QLatin1Char('0'))
                              .arg(m, 2, 10, QLatin1Char('0'))
                              .arg(y, 4, 10, QLatin1Char('0'));
    // The default "x" is not a date, so the two ways must also agree when the default itself
    // cannot be read.
    for (const QString& def : {s("1999/01/01"), s("2010/12/31"), s("x")})
        for (const QString& field : fields)
            EXPECT_EQ(BRDateValue(field, def), DateValue(ConvBRDate(field, def))) << field.toStdString();
}

// The yen rate is divided by 100 and the rupiah rate by 1000, while the dollar rate stays as it
// is: 31.25 becomes 0.3125 and 2.3 becomes 0.0023. The code's letter case makes no difference, and
// text that is no number throws.
TEST(ExchangeRate, ScaledPerCurrency)
{
    EXPECT_DOUBLE_EQ(ExchangeRate(s("JPY"), s("      31.25")), 0.3125);
    EXPECT_DOUBLE_EQ(ExchangeRate(s("IDR"), s("        2.3")), 0.0023);
    EXPECT_DOUBLE_EQ(ExchangeRate(s("USD"), s("    32.5000")), 32.5);
    EXPECT_DOUBLE_EQ(ExchangeRate(s("jpy"), s("      31.25")), 0.3125);
    EXPECT_DOUBLE_EQ(ExchangeRate(s("Idr"), s("        2.3")), 0.0023);
    EXPECT_THROW(ExchangeRate(s("USD"), s("   abc     ")), platform::Error);
}

// The table can hold equal rows of one call, so each database needs its own way to limit a delete
// to a single row.
TEST(VesselDelete, OneRowPerKind)
{
    EXPECT_EQ(DeleteOneVesselCallSql(platform::Dialect(platform::DbKind::MsSql)),
              s("delete top (1) from cvvsl where vslnme=? and voynum=? and callsign=? and dtearv=?"));
    EXPECT_TRUE(DeleteOneVesselCallSql(platform::Dialect(platform::DbKind::Oracle)).contains(s("rownum=1")));
    EXPECT_TRUE(DeleteOneVesselCallSql(platform::Dialect(platform::DbKind::Sqlite)).contains(s("limit 1")));
}

// Gives the tests the reference database, two short queries and the counters that the line imports
// add to. The counters start at zero for each test, as GoogleTest builds a new fixture object
// every time.
class LinesTest : public testing_support::DbEnv {
protected:
    QVariant value(const QString& sql, const QString& col, const QVariantList& p = {})
    {
        platform::Recordset rs = ref().Query(sql, p);
        // Without a row the result is an invalid QVariant, so a comparison with an expected value
        // fails instead of reading past the end.
        return rs.IsEOF() ? QVariant() : rs.Field(col);
    }
    int count(const QString& table)
    {
        return ref().Query(s("select count(*) as n from ") + table).Field(s("n")).toInt();
    }
    LineCounts counts;
};

// The first line inserts and the second, with the same code, updates. Columns that the line does
// not carry, such as G_UNITN_S, must survive the update.
TEST_F(LinesTest, GoodsUnitsInsertThenUpdate)
{
    ref().Execute(s("delete from rfunt"));
    // The dates 01012556 and 31122560 are Buddhist years and have to be stored as 1 January 2013
    // and 31 December 2017.
    const QString first =
        FixedLine({{1, s("KGM")}, {4, s("KILOGRAM")}, {39, s("01012556")}, {47, s("31122560")}, {55, s("AB 1  ")}});
    ImportRfuntLine(ref(), first, counts);
    EXPECT_EQ(value(s("select * from rfunt where g_unitc='KGM'"), s("G_UNITN")), QVariant(s("KILOGRAM")));
    EXPECT_EQ(value(s("select * from rfunt where g_unitc='KGM'"), s("STR_DATE")).toDate(), QDate(2013, 1, 1));
    EXPECT_EQ(value(s("select * from rfunt where g_unitc='KGM'"), s("FIN_DATE")).toDate(), QDate(2017, 12, 31));
    // The insert stores the stamp with its trailing blanks; the update further down stores it
    // trimmed, so " X    " becomes "X".
    EXPECT_EQ(value(s("select * from rfunt where g_unitc='KGM'"), s("CRE_AME")), QVariant(s("AB 1  ")));
    // Blank dates take the defaults; the code's row is updated in place; a quote is kept.
    ref().Execute(s("update rfunt set G_UNITN_S='KILOS', FLAG='Y'"));
    // Nothing is given for columns 39 to 54, so both dates are blank there. The start then becomes
    // 1 January 1999 and the end 31 December 2010.
    ImportRfuntLine(ref(), FixedLine({{1, s("KGM")}, {4, s("KILO'S")}, {55, s(" X    ")}}, 60), counts);
    EXPECT_EQ(count(s("rfunt")), 1);
    EXPECT_EQ(value(s("select * from rfunt"), s("G_UNITN")), QVariant(s("KILO'S")));
    EXPECT_EQ(value(s("select * from rfunt"), s("STR_DATE")).toDate(), QDate(1999, 1, 1));
    EXPECT_EQ(value(s("select * from rfunt"), s("FIN_DATE")).toDate(), QDate(2010, 12, 31));
    EXPECT_EQ(value(s("select * from rfunt"), s("CRE_AME")), QVariant(s("X")));
    EXPECT_EQ(value(s("select * from rfunt"), s("G_UNITN_S")), QVariant(s("KILOS")));
    EXPECT_EQ(counts.rows, 2);
}

// The difference in RunCount must be 2 for a unit line and a package line together, one statement
// each. A look-up before the write would raise it.
TEST_F(LinesTest, AUnitLineIsOneStatementOnTheEmbeddedDatabase)
{
    ref().Execute(s("delete from rfunt"));
    ref().Execute(s("delete from rfpkg"));
    // New codes, then the same codes in other letter case: inserted once, then updated in place.
    for (const char* code : {"kgm", "KGM"}) {
        const long long before = ref().RunCount();
        ImportRfuntLine(ref(), FixedLine({{1, s(code)}, {4, s("KILOGRAM")}, {39, s("0101255631122560AB 1  ")}}),
                        counts);
        // The package code is two characters wide, so "kgm" is cut to "kg" and the name starts at
        // column 3.
        ImportRfpkgLine(ref(), FixedLine({{1, s(code).left(2)}, {3, s("BOX")}}), counts);
        EXPECT_EQ(ref().RunCount() - before, 2) << code;
    }
    EXPECT_EQ(count(s("rfunt")), 1);
    EXPECT_EQ(count(s("rfpkg")), 1);
    // The update finds the row whatever the letter case and leaves the code as it was first
    // stored.
    EXPECT_EQ(value(s("select * from rfunt"), s("G_UNITC")), QVariant(s("kgm")));
    EXPECT_EQ(value(s("select * from rfunt"), s("CRE_AME")), QVariant(s("AB 1")));
    EXPECT_EQ(value(s("select * from rfpkg"), s("G_UNITC")), QVariant(s("kg")));
    // Updates count as rows too: two lines in each of two rounds make 4.
    EXPECT_EQ(counts.rows, 4);
}

// A package line brings only a code and a name. The plural and the stamp of a known code stay as
// they were, and the dates are set to 1 January 2013 and 31 December 2029.
TEST_F(LinesTest, PackageUnitsKeepTheirPluralAndGetFixedDates)
{
    ref().Execute(s("delete from rfpkg"));
    ref().Execute(s("insert into rfpkg (G_UNITC,G_UNITN,G_UNITN_S,CRE_AME) values ('BX','OLD','BOXES','C1')"));
    // A line counts as a package only if it has a code; one blank character in the code, as in "B
    // ", is allowed.
    EXPECT_FALSE(IsRfpkgLine(QString()));
    EXPECT_FALSE(IsRfpkgLine(s("  NAME")));
    EXPECT_TRUE(IsRfpkgLine(s("B ")));
    // The padding to 132 characters must neither be stored with the name nor count as a cut, which
    // is why counts.cut ends at 1 for the CT line alone.
    ImportRfpkgLine(ref(), FixedLine({{1, s("BX")}, {3, s("BOX")}}, 132), counts);
    ImportRfpkgLine(ref(), FixedLine({{1, s("CT")}, {3, QString(60, QLatin1Char('C'))}}), counts);
    EXPECT_EQ(count(s("rfpkg")), 2);
    EXPECT_EQ(value(s("select * from rfpkg where g_unitc='BX'"), s("G_UNITN")), QVariant(s("BOX")));
    EXPECT_EQ(value(s("select * from rfpkg where g_unitc='BX'"), s("G_UNITN_S")), QVariant(s("BOXES")));
    EXPECT_EQ(value(s("select * from rfpkg where g_unitc='BX'"), s("CRE_AME")), QVariant(s("C1")));
    EXPECT_EQ(value(s("select * from rfpkg where g_unitc='BX'"), s("STR_DATE")).toDate(), QDate(2013, 1, 1));
    EXPECT_EQ(value(s("select * from rfpkg where g_unitc='BX'"), s("FIN_DATE")).toDate(), QDate(2029, 12, 31));
    // A name longer than its column is cut to the column's width and counted.
    EXPECT_EQ(value(s("select * from rfpkg where g_unitc='CT'"), s("G_UNITN")),
              QVariant(QString(kUnitNameWidth, QLatin1Char('C'))));
    EXPECT_EQ(counts.cut, 1);
}

// A tariff reference row is known by tar_cl and tar_st together. The test also separates two cases
// that look alike: dates that are blank in the line and dates that the line is too short to have.
TEST_F(LinesTest, TariffReferenceDatesAndReplacement)
{
    // The stamp at column 330 stretches the line past the dates at 314, so these are blank and
    // take the defaults, 1 January 1999 and 31 December 9999.
    const QString a =
        FixedLine({{1, s("0101100")}, {8, s("001")}, {11, s("KGM")}, {14, s("HORSE'S")}, {330, s("CRE001")}});
    ImportRftrsLine(ref(), a, counts);
    platform::Recordset rs = ref().Query(s("select * from rftrs"));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Field(s("str_date")).toDate(), QDate(1999, 1, 1));
    EXPECT_EQ(rs.Field(s("fin_date")).toDate(), QDate(9999, 12, 31));
    EXPECT_EQ(rs.Field(s("des1")).toString(), s("HORSE'S").leftJustified(60, QLatin1Char(' ')));  // blanks kept
    EXPECT_EQ(rs.Field(s("cre_ame")).toString(), s("CRE001"));
    // Same tar_cl and tar_st: replaced; another tar_st: both stay. A short line stores Null dates.
    ImportRftrsLine(ref(), FixedLine({{1, s("0101100")}, {8, s("001")}, {314, s("0101255631129999")}}), counts);
    // This line ends at column 10, long before the dates, and so gets Null and no default.
    ImportRftrsLine(ref(), FixedLine({{1, s("0101100")}, {8, s("002")}}), counts);
    EXPECT_EQ(count(s("rftrs")), 2);
    EXPECT_EQ(value(s("select * from rftrs where tar_st='001'"), s("str_date")).toDate(), QDate(2013, 1, 1));
    EXPECT_EQ(value(s("select * from rftrs where tar_st='001'"), s("fin_date")).toDate(), QDate(9999, 12, 31));
    EXPECT_TRUE(platform::IsNull(value(s("select * from rftrs where tar_st='002'"), s("str_date"))));
}

// For rftrc the code at column 1 alone identifies the row, so the line with B takes the place of
// the one with A. For rfpmg the same line is imported twice and must leave one row.
TEST_F(LinesTest, TariffControlsAndPermitGoodsKeepTheLastLine)
{
    ImportRftrcLine(ref(), FixedLine({{1, s("0101100")}, {8, s("A")}, {14, s("0101255601019999")}, {30, s("C1    ")}}),
                    counts);
    // The start date is blank here and is stored as Null, unlike in rftrs, where blanks take a
    // default. The end year 2013 is not above 2500 and stays.
    ImportRftrcLine(ref(), FixedLine({{1, s("0101100")}, {8, s("B")}, {14, s("        01012013")}}), counts);
    EXPECT_EQ(count(s("rftrc")), 1);
    EXPECT_EQ(value(s("select * from rftrc"), s("com_ind")), QVariant(s("B")));
    EXPECT_TRUE(platform::IsNull(value(s("select * from rftrc"), s("str_date"))));
    EXPECT_EQ(value(s("select * from rftrc"), s("fin_date")).toDate(), QDate(2013, 1, 1));

    // Three dates stand together at column 233: 15012556, 99999999 and 01012556. They are the
    // announcement, start and end dates in that order, and the nines become 31 December 9999.
    const QString pmg = FixedLine({{1, s("0201100")},
                                   {8, s("001")},
                                   {11, s("01")},
                                   {13, s("PERMIT0001")},
                                   {23, s("MEAT 'A'")},
                                   {223, s("ANN-1")},
                                   {233, s("150125569999999901012556")},
                                   {257, s("STAMP1")}});
    ImportRfpmgLine(ref(), pmg, counts);
    ImportRfpmgLine(ref(), pmg, counts);
    EXPECT_EQ(count(s("rfpmg")), 1);
    platform::Recordset rs = ref().Query(s("select * from rfpmg"));
    // Trimmed for the comparison, so the test does not depend on blanks kept from the field's
    // width.
    EXPECT_EQ(rs.Field(s("g_des1")).toString().trimmed(), s("MEAT 'A'"));
    EXPECT_EQ(rs.Field(s("ann_date")).toDate(), QDate(2013, 1, 15));
    EXPECT_EQ(rs.Field(s("str_date")).toDate(), QDate(9999, 12, 31));
    EXPECT_EQ(rs.Field(s("fin_date")).toDate(), QDate(2013, 1, 1));
    EXPECT_EQ(rs.Field(s("cre_ame")).toString(), s("STAMP1"));
}

// A rate is replaced only by a line with the same currency and start date; rates for other start
// dates stay as a history.
TEST_F(LinesTest, ExchangeRatesReplaceTheirStartDateOnly)
{
    ref().Execute(s("delete from rficu"));
    auto rate = [](const char* cur, const char* start, const char* r) {
        return FixedLine({{1, s(cur)}, {4, s(start)}, {12, s("31122556")}, {20, s(r)}, {31, s("CRE001")}});
    };
    // A new start and a known one: a delete and an insert each, no look-up first.
    for (const auto& [start, r] :
         {std::pair{"01012556", "      31.25"}, {"01022556", "      30.00"}, {"01012556", "      32.00"}}) {
        const long long before = ref().RunCount();
        ImportRficuLine(ref(), rate("JPY", start, r), counts);
        EXPECT_EQ(ref().RunCount() - before, 2) << start;
    }
    ImportRficuLine(ref(), rate("IDR", "01012556", "        2.3"), counts);
    EXPECT_EQ(count(s("rficu")), 3);
    EXPECT_DOUBLE_EQ(
        value(s("select * from rficu where curr_code='JPY' and str_date='2013-01-01'"), s("exch_r")).toDouble(), 0.32);
    EXPECT_DOUBLE_EQ(
        value(s("select * from rficu where curr_code='JPY' and str_date='2013-02-01'"), s("exch_r")).toDouble(), 0.30);
    EXPECT_DOUBLE_EQ(value(s("select * from rficu where curr_code='IDR'"), s("exch_r")).toDouble(), 0.0023);
    // A rate of blanks is an error and is not read as zero.
    EXPECT_THROW(ImportRficuLine(ref(), rate("USD", "01012556", "           "), counts), platform::Error);
    // A code in small letters replaces the row of its date with the scaled rate too.
    ImportRficuLine(ref(), rate("jpy", "01012556", "      33.00"), counts);
    // Still two yen rows and one rupiah row: "jpy" found the row stored under "JPY", and the
    // dollar line that threw has left none.
    EXPECT_EQ(count(s("rficu")), 3);
    EXPECT_DOUBLE_EQ(
        value(s("select * from rficu where curr_code='JPY' and str_date='2013-01-01'"), s("exch_r")).toDouble(), 0.33);
}

// Reference lines may end early. A field beyond the end must be empty but not null, because its
// text column is to hold empty text and not Null; a field cut by the end gives the part that is
// there.
TEST_F(LinesTest, ALineEndingBeforeAFieldGivesAnEmptyField)
{
    EXPECT_FALSE(Field(s("AB"), 5, 3).isNull());
    EXPECT_FALSE(Field(QString(), 1, 3).isNull());
    EXPECT_EQ(Field(s("ABCDE"), 4, 3), s("DE"));
    // One short line per table. The import is kept as a function so that it runs inside the loop,
    // under the trace that names its table; where finds the stored row again.
    struct Case {
        const char* table;
        std::function<void()> import;
        const char* where;
        QStringList emptyColumns;
    };
    // The tables are emptied first, since some cases find their row with "1=1" and would otherwise
    // meet an older one.
    for (const char* t : {"rfunt", "rfpkg", "rftrs", "rftrc", "rfpmg", "rficu", "cvvsl"})
        ref().Execute(s("delete from ") + s(t));
    // Fills the number columns of the vessel line, which fails on blank numbers; only what comes
    // after them may be absent.
    const QString zeros(200, QLatin1Char('0'));
    // For rftrc even a null line is stored, with an empty code. The rficu line has to reach as far
    // as its rate, as a blank rate throws, so only its stamp is absent.
    const QList<Case> cases = {
        {"rfunt", [&] { ImportRfuntLine(ref(), s("KG"), counts); }, "g_unitc='KG'", {s("g_unitn"), s("cre_ame")}},
        {"rfpkg", [&] { ImportRfpkgLine(ref(), s("BX"), counts); }, "g_unitc='BX'", {s("g_unitn")}},
        {"rftrs",
         [&] { ImportRftrsLine(ref(), s("0101100"), counts); },
         "tar_cl='0101100'",
         {s("tar_st"), s("g_unit"), s("des1"), s("des5"), s("cre_ame")}},
        {"rftrc", [&] { ImportRftrcLine(ref(), QString(), counts); }, "1=1", {s("tar_cl"), s("com_ind"), s("cre_ame")}},
        {"rfpmg",
         [&] { ImportRfpmgLine(ref(), s("0101100"), counts); },
         "tar_cl='0101100'",
         {s("tar_st"), s("goodtype"), s("g_des1"), s("ann_no"), s("cre_ame")}},
        {"rficu",
         [&] { ImportRficuLine(ref(), s("USD0101255631122556      32.50"), counts); },
         "curr_code='USD'",
         {s("cre_ame")}},
        {"cvvsl",
         [&] {
             ImportCvvslLine(ref(), FixedLine({{1, s("SHIP")}, {105, zeros.left(42)}, {150, zeros.left(15)}}), counts);
         },
         "1=1",
         {s("nmecap")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_NO_THROW(c.import());
        platform::Recordset rs = ref().Query(s("select * from ") + s(c.table) + s(" where ") + s(c.where));
        ASSERT_FALSE(rs.IsEOF());
        for (const QString& col : c.emptyColumns) {
            // Both checks are needed: a Null column also reads as an empty string, so the text
            // alone would not tell Null from empty.
            EXPECT_FALSE(platform::IsNull(rs.Field(col))) << col.toStdString();
            EXPECT_EQ(rs.Field(col).toString(), QString()) << col.toStdString();
        }
    }
}

// A vessel call is known by name, voyage, call sign and arrival date, the four values of the
// single-row delete. A line deletes at most one such row and then inserts its own.
TEST_F(LinesTest, VesselCallReplacesOneOfTwoStoredRows)
{
    // The dates at column 53 are written year first, 20130102 and 20130105, unlike the day-first
    // dates of the other files.
    const QString line = FixedLine({{1, s("OCEAN STAR")},
                                    {36, s("V001")},
                                    {46, s("CALL1")},
                                    {53, s("2013010220130105")},
                                    {69, s("TH")},
                                    {105, s("   1")},
                                    {109, s("      10")},
                                    {117, s("PK ")},
                                    {120, s("    2")},
                                    {125, s("    100")},
                                    {132, s("         1500.5")},
                                    {147, s("KGM")},
                                    {150, s("             10")},
                                    {165, s("CAPTAIN")}});
    // A new call and a known one: a delete and an insert each, no look-up first.
    for (const QString& l : {line, line.left(104) + s("   2") + line.mid(108)}) {  // same call: replaces
        const long long before = ref().RunCount();
        ImportCvvslLine(ref(), l, counts);
        EXPECT_EQ(ref().RunCount() - before, 2);
    }
    EXPECT_EQ(count(s("cvvsl")), 1);
    // Two stored rows of one call: a line removes one of them.
    ref().Execute(s("insert into cvvsl select * from cvvsl"));
    ImportCvvslLine(ref(), line, counts);
    EXPECT_EQ(count(s("cvvsl")), 2);
    EXPECT_EQ(value(s("select * from cvvsl limit 1"), s("dtearv")).toDate(), QDate(2013, 1, 2));
    EXPECT_DOUBLE_EQ(value(s("select * from cvvsl limit 1"), s("wgtgrt")).toDouble(), 1500.5);
    // A blank number fails the line.
    EXPECT_THROW(ImportCvvslLine(ref(), line.left(104) + s("    ") + line.mid(108), counts), platform::Error);
}

}  // namespace
