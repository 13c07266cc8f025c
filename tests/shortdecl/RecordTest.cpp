// The short declaration record: Ref. No. form, status letters, cell conversions, the rows the
// save writes and the values a load reads back.
#include "core/MyFuncSql.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "decl/ShortRecord.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace shortdecl;

namespace {

// Returns the first field with this name, or a marker text when there is none, so a field that is
// absent cannot pass for one that is present but null.
QVariant fieldOf(const MyFunc::RecordRow& row, const QString& name)
{
    for (const MyFunc::RecordField& f : row)
        if (f.name == name)
            return f.value;
    return QVariant(QStringLiteral("<missing>"));
}

// Tests presence alone, for fields that the row must leave out altogether rather than carry as
// null.
bool hasField(const MyFunc::RecordRow& row, const QString& name)
{
    for (const MyFunc::RecordField& f : row)
        if (f.name == name)
            return true;
    return false;
}

}  // namespace

// The number is padded with zeros to nine digits, so 1234 becomes 000001234 and a four-letter
// profile always gives 13 characters; 999999999 is the largest number that fits the form.
TEST(ShortRecord, RefNoIsProfileAndNineDigits)
{
    EXPECT_EQ(MakeTransno(QStringLiteral("ABCD"), 1234), QStringLiteral("ABCD000001234"));
    EXPECT_EQ(MakeTransno(QStringLiteral("ABCD"), 1), QStringLiteral("ABCD000000001"));
    EXPECT_EQ(MakeTransno(QStringLiteral("WXYZ"), 999999999).size(), 13);
}

TEST(ShortRecord, StatusCaptionsAndLocks)
{
    struct Case {
        const char* status;
        QString caption;
        bool locks;
    };
    // Only N and E, among the known letters, leave the record open for editing. An empty or
    // unknown letter has no caption and does not lock either.
    const Case cases[] = {
        {"N", QStringLiteral(u"ยังไม่ส่ง"), false},
        {"O", QStringLiteral("Outbox"), true},
        {"W", QStringLiteral(u"รอรับผล"), true},
        {"E", QStringLiteral(u"มีข้อผิดพลาด"), false},
        {"A", QStringLiteral("FINISHED"), true},
        {"U", QStringLiteral("SUB GATE"), true},
        {"X", QStringLiteral("CANCEL"), true},
        {"D", QStringLiteral(u"ลบข้อมูล"), true},
        {"", QString(), false},
        {"Q", QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusCaption(QLatin1String(c.status)), c.caption) << c.status;
        EXPECT_EQ(IsLockingStatus(QLatin1String(c.status)), c.locks) << c.status;
    }
}

// Checks the mapping in both directions: each status gives its letter, bare and in single quotes
// for SQL text, and the letter read back gives the same status.
TEST(ShortRecord, StatusLettersAreTheStoredOnes)
{
    struct Case {
        Status status;
        const char* letter;
    };
    const Case cases[] = {
        {Status::NotSent, "N"},  {Status::Outbox, "O"},  {Status::Waiting, "W"},   {Status::Error, "E"},
        {Status::Finished, "A"}, {Status::SubGate, "U"}, {Status::Cancelled, "X"}, {Status::Deleted, "D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToLetter(c.status), QLatin1String(c.letter)) << c.letter;
        EXPECT_EQ(SqlLetter(c.status), QLatin1Char('\'') + QLatin1String(c.letter) + QLatin1Char('\'')) << c.letter;
        EXPECT_EQ(FromLetter(QLatin1String(c.letter)), c.status) << c.letter;
        // Reading ignores case and surrounding spaces, so "n" and " N " both give NotSent.
        EXPECT_EQ(FromLetter(QLatin1String(c.letter).toString().toLower()), c.status) << c.letter;
        EXPECT_EQ(FromLetter(QLatin1Char(' ') + QLatin1String(c.letter) + QLatin1Char(' ')), c.status) << c.letter;
    }
    // The whole trimmed text has to be one known letter: "NO" is not taken as N, and a blank gives
    // no status instead of a default.
    for (const char* other : {"", " ", "C", "Q", "AA", "NO"})
        EXPECT_EQ(FromLetter(QLatin1String(other)), std::nullopt) << other;
    EXPECT_TRUE(IsStatus(QStringLiteral("a"), Status::Finished));
    // An empty status does not count as NotSent, so a caller that wants to treat a blank as unsent
    // must test for it separately.
    EXPECT_FALSE(IsStatus(QString(), Status::NotSent));
}

TEST(ShortRecord, CellConversions)
{
    struct DateCase {
        QVariant cell;
        QVariant expected;
    };
    // Slashed dates are read day first, so 5/1/2025 is 5 January. A four-digit year is kept as
    // typed, 1925 included, and a date-time cell loses its time. Anything else, even the number
    // 42, gives null and not an error.
    const DateCase dates[] = {
        {QStringLiteral("15/03/2024"), QDate(2024, 3, 15)},
        {QStringLiteral("01/05/1925"), QDate(1925, 5, 1)},
        {QStringLiteral("5/1/2025"), QDate(2025, 1, 5)},
        {QStringLiteral("2024-03-15"), QDate(2024, 3, 15)},
        {QDate(2023, 7, 9), QDate(2023, 7, 9)},
        {QDateTime(QDate(1925, 5, 1), QTime(0, 0)), QDate(1925, 5, 1)},
        {QStringLiteral("15/03/24"), QVariant()},  // a two-digit year: no century is guessed
        {QStringLiteral("01/12/99"), QVariant()},
        {QStringLiteral("31/02/24"), QVariant()},
        {QStringLiteral("INV-1"), QVariant()},
        {QStringLiteral(""), QVariant()},
        {QVariant(), QVariant()},
        {42, QVariant()},
    };
    for (const DateCase& c : dates)
        EXPECT_EQ(CellDate(c.cell), c.expected) << c.cell.toString().toStdString();

    // CellNumber keeps blank apart from zero by returning null, trims spaces, and throws on text
    // that is not a number. CellValue is the lenient counterpart used for arithmetic: the same
    // kind of bad text counts as 0.
    EXPECT_TRUE(platform::IsNull(CellNumber(QStringLiteral("  "))));
    EXPECT_TRUE(platform::IsNull(CellNumber(QVariant())));
    EXPECT_DOUBLE_EQ(CellNumber(QStringLiteral(" 12.5 ")).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(CellNumber(7).toDouble(), 7.0);
    EXPECT_THROW(CellNumber(QStringLiteral("12a")), platform::Error);
    EXPECT_DOUBLE_EQ(CellValue(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(CellValue(QStringLiteral("3.25")), 3.25);
}

// Flags are written as the texts "1" and "0", numbers stay numbers, and an unset date is still
// listed with a null value.
TEST(ShortRecord, HeaderFieldRowFollowsTheControls)
{
    ShortRecord rec;
    rec.DECNO = QStringLiteral("A001");
    rec.CARFLAG = true;
    rec.TOTNETW = 12.5;
    MyFunc::RecordRow row = HeaderFieldRow(rec);
    EXPECT_EQ(fieldOf(row, QStringLiteral("DECNO")), QVariant(QStringLiteral("A001")));
    EXPECT_EQ(fieldOf(row, QStringLiteral("CARFLAG")), QVariant(QStringLiteral("1")));
    EXPECT_EQ(fieldOf(row, QStringLiteral("TOTNETW")), QVariant(12.5));
    EXPECT_TRUE(platform::IsNull(fieldOf(row, QStringLiteral("SENDDATE"))));
    // CONTTYPE is left out of the row while it is null, but a chosen 0 is written, so the code
    // must test for null and not for zero.
    EXPECT_FALSE(hasField(row, QStringLiteral("CONTTYPE")));  // no container option chosen
    EXPECT_FALSE(hasField(row, QStringLiteral("SENDTIME")));

    rec.CARFLAG = false;
    rec.CONTTYPE = 0;  // "None" chosen
    row = HeaderFieldRow(rec);
    EXPECT_EQ(fieldOf(row, QStringLiteral("CARFLAG")), QVariant(QStringLiteral("0")));
    EXPECT_EQ(fieldOf(row, QStringLiteral("CONTTYPE")), QVariant(0));
}

// How a blank cell is saved depends on its column: DECL_QTY becomes 0, DECL_QTYU an empty string,
// and INVDATE null, which is also what unreadable date text gives.
TEST(ShortRecord, LineRowConvertsTheCells)
{
    ShortLine line = EmptyLine();
    line[kDecline] = 3;
    line[kTarcl] = QStringLiteral("0101");
    line[kQty] = QStringLiteral("5");
    line[kDeclQty] = QStringLiteral("");
    line[kDeclQtyU] = QVariant();
    line[kInvdate] = QStringLiteral("not a date");
    line[kWeight1] = 9.5;
    const MyFunc::RecordRow row = LineRow(QStringLiteral("ABCD000000001"), line);
    // TRANSNO comes first, followed by one field for each grid column, so a new column has to
    // reach the row as well as the column count.
    ASSERT_EQ(row.size(), 1 + kLineColumnCount);
    EXPECT_EQ(row.at(0).name, QStringLiteral("TRANSNO"));
    EXPECT_DOUBLE_EQ(fieldOf(row, QStringLiteral("DECLINE")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(fieldOf(row, QStringLiteral("QTY")).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(fieldOf(row, QStringLiteral("DECL_QTY")).toDouble(), 0.0);
    EXPECT_EQ(fieldOf(row, QStringLiteral("DECL_QTYU")), QVariant(QString()));
    EXPECT_TRUE(platform::IsNull(fieldOf(row, QStringLiteral("INVDATE"))));
    EXPECT_TRUE(platform::IsNull(fieldOf(row, QStringLiteral("NUM_PACK"))));
    EXPECT_DOUBLE_EQ(fieldOf(row, QStringLiteral("WEIGHT1")).toDouble(), 9.5);

    line[kInvdate] = QDate(1925, 3, 15);
    EXPECT_EQ(fieldOf(LineRow(QStringLiteral("X"), line), QStringLiteral("INVDATE")), QVariant(QDate(1925, 3, 15)));

    // Text that is not a number in a numeric column stops the save with an error instead of being
    // stored as 0.
    line[kFobVf] = QStringLiteral("ten");
    EXPECT_THROW(LineRow(QStringLiteral("X"), line), platform::Error);
    // The bad FOB cell is cleared first, so the second throw can only come from the line number,
    // which may not be blank although DECL_QTY may.
    line[kFobVf] = QVariant();
    line[kDecline] = QStringLiteral("");
    EXPECT_THROW(LineRow(QStringLiteral("X"), line), platform::Error);
}

TEST(ShortRecord, LoadReadsHeaderAndLineRows)
{
    const QStringList hdrNames = {
        "DECNO",       "CMCODE",    "GOODSNO",  "CONTNO",   "CONTCODE",   "VESSEL",      "VOY",      "CARLICENSE",
        "CARPROVINCE", "CARTYPE",   "FLIGHTNO", "TRANTYPE", "LOAD_PORT",  "TOTUNITPACK", "GROWU",    "TOTNETWUNIT",
        "M3PL_CODE",   "RCVTIME",   "CONTTYPE", "CARFLAG",  "TOTNUMPACK", "GROSSWGT",    "TOTNETW",  "SENDDATE",
        "RCVDATE",     "USEMANUAL", "COMPTAX",  "COMPBRCH", "BROKERTAX",  "BROKERBRCH",  "DIVISION", "STATUS"};
    QVariantList values;
    // Values are matched to names by position, so the list is first filled with one null per name
    // and then set through indexOf; columns left null show what the load makes of missing data.
    for (int i = 0; i < hdrNames.size(); ++i)
        values << QVariant();
    values[0] = QStringLiteral("A001");
    values[hdrNames.indexOf("CONTTYPE")] = 2;
    values[hdrNames.indexOf("CARFLAG")] = QStringLiteral("1");
    values[hdrNames.indexOf("TOTNETW")] = 12.34567;
    // Any doubt about flag forms is settled here: the number -1 loads as true, just as the text
    // "1" does for CARFLAG.
    values[hdrNames.indexOf("USEMANUAL")] = -1;
    values[hdrNames.indexOf("STATUS")] = QStringLiteral("A");
    values[hdrNames.indexOf("BROKERBRCH")] = 3;
    const platform::Recordset hdr(hdrNames, {values});

    ShortRecord rec;
    FillHeaderFromRow(rec, hdr);
    EXPECT_EQ(rec.DECNO, QStringLiteral("A001"));
    // Null text loads as an empty string, while the null SENDDATE below stays null.
    EXPECT_EQ(rec.CMCODE, QString());
    EXPECT_EQ(rec.CONTTYPE, QVariant(2));
    EXPECT_TRUE(rec.CARFLAG);
    EXPECT_TRUE(rec.USEMANUAL);
    EXPECT_EQ(rec.mStatus, QStringLiteral("A"));
    EXPECT_EQ(rec.mBrokerBrch, 3);
    // mTotNetW holds the net weight as text with three decimals, so 12.34567 reads back as
    // "12.346".
    EXPECT_EQ(rec.mTotNetW, QVariant(QStringLiteral("12.346")));
    EXPECT_TRUE(platform::IsNull(rec.SENDDATE));
    EXPECT_EQ(MyFunc::dfNumber(rec.TOTNUMPACK).toInt(), 0);

    // The same record is filled again, so the 2 from the first load must be cleared and not merely
    // left alone. Loading is not the mirror of saving here: HeaderFieldRow writes a chosen 0, yet
    // a stored 0 comes back as null.
    values[hdrNames.indexOf("CONTTYPE")] = 0;
    FillHeaderFromRow(rec, platform::Recordset(hdrNames, {values}));
    EXPECT_TRUE(platform::IsNull(rec.CONTTYPE));  // 0 shows no container option

    QVariantList cells;
    for (int i = 0; i < kLineColumnCount; ++i)
        cells << QVariant();
    // Cells are placed by column constant but named by LineColumnNames(), so this works only while
    // the names and the constants keep the same order.
    cells[kDecline] = 4;
    cells[kTarcl] = QStringLiteral("0101");
    cells[kInvdate] = QDateTime(QDate(1925, 3, 15), QTime(0, 0));
    const ShortLine line = LineFromRow(platform::Recordset(LineColumnNames(), {cells}));
    EXPECT_EQ(line.at(kDecline), QVariant(4));
    EXPECT_EQ(line.at(kTarcl), QVariant(QStringLiteral("0101")));
    EXPECT_EQ(line.at(kTarst), QVariant(QString()));
    EXPECT_EQ(MyFunc::dfNumber(line.at(kQty)).toInt(), 0);
    EXPECT_EQ(line.at(kInvdate), QVariant(QDate(1925, 3, 15)));  // the date itself, not its text
    // A null date must stay null on loading, unlike the null text in kTarst, which becomes an
    // empty string.
    cells[kInvdate] = QVariant();
    EXPECT_TRUE(platform::IsNull(LineFromRow(platform::Recordset(LineColumnNames(), {cells})).at(kInvdate)));
}
