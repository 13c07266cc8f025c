// The response table's numbering and rows, the activity row and the automatic print request.
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "paperless/ActivityResponse.h"
#include "paperless/PrintAutoRequest.h"
#include "paperless/ResponseTable.h"

namespace {

using namespace responses_test;

// Each database limits a result to one row in its own way. The text differs per dialect, but all
// of them sort by item descending, so the row that comes back holds the highest item of one refno.
TEST(ResponseTableSql, HighestItemPerKind)
{
    // Oracle gives out rownum before it sorts, so the limit has to stand outside the ordered
    // subquery. In one flat query it would pick some row first and sort that single row
    // afterwards.
    EXPECT_EQ(ResponseTable::HighestItemSql(platform::Dialect(QStringLiteral("ORACLE"))),
              QStringLiteral(
                  "select item from (select item from response where refno=? order by item desc) where rownum < 2"));
    for (const char* kind : {"MS SQL", "MS ACCESS"})
        EXPECT_EQ(ResponseTable::HighestItemSql(platform::Dialect(QLatin1String(kind))),
                  QStringLiteral("select top 1 item from response where refno=? order by item desc"));
    EXPECT_EQ(ResponseTable::HighestItemSql(platform::Dialect(QStringLiteral("SQLITE"))),
              QStringLiteral("select item from response where refno=? order by item desc limit 1"));
}

using ResponseRows = ResponseDb;

// NextItem continues from the highest item stored for the same REFNO and starts at 1 when there is
// none. After items 1 and 2 kRef1 gets 3, while kRef2 still gets 1 because the numbering is
// separate for each declaration.
TEST_F(ResponseRows, ItemsCountUpPerDeclarationAndAnExistingRowIsOverwritten)
{
    EXPECT_EQ(ResponseTable::NextItem(own(), kRef1), 1);
    ResponseTable::Store(own(), kRef1, 1, {{QStringLiteral("MESSAGE"), QStringLiteral("first")}});
    ResponseTable::Store(own(), kRef1, 2, {{QStringLiteral("MESSAGE"), QStringLiteral("second")}});
    EXPECT_EQ(ResponseTable::NextItem(own(), kRef1), 3);
    EXPECT_EQ(ResponseTable::NextItem(own(), kRef2), 1);
    // A quote in a Ref. No. is a value, not SQL.
    EXPECT_EQ(ResponseTable::NextItem(own(), QStringLiteral("X' or '1'='1")), 1);
    // Storing under an item that exists replaces that row: the count stays at 2 and item 2 now
    // reads "again".
    ResponseTable::Store(own(), kRef1, 2, {{QStringLiteral("MESSAGE"), QStringLiteral("again")}});
    EXPECT_EQ(responses(kRef1), 2);
    EXPECT_EQ(ownValue(QStringLiteral("select MESSAGE from response where REFNO=? and ITEM=2"), {kRef1}).toString(),
              QStringLiteral("again"));
    // Messages are cut to 255 characters, so 300 characters lose their last 45.
    EXPECT_EQ(ResponseTable::CutMessage(QString(300, QLatin1Char('m'))).size(), 255);
}

// A unit is kept only when all entries agree exactly; any difference gives C62. The comparison is
// case-sensitive, so KGM and kgm differ, and a blank beside KGM counts as a difference too. An
// empty list, or one holding only blanks, gives an empty unit rather than C62.
TEST(ActivityRules, CommonUnit)
{
    const struct {
        QStringList units;
        const char* unit;
    } cases[] = {
        {{"KGM", "KGM", "KGM"}, "KGM"},
        {{"KGM", "TNE"}, "C62"},
        {{"KGM", "kgm"}, "C62"},
        {{"KGM", ""}, "C62"},
        {{"", "KGM"}, "C62"},
        {{"KGM"}, "KGM"},
        {{}, ""},
        {{"", ""}, ""},
        {{"KGM", "KGM", "TNE"}, "C62"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActivityResponse::CommonUnit(c.units), QLatin1String(c.unit))
            << c.units.join(QLatin1Char(',')).toStdString();
}

// The result depends on three inputs together. With SDCR, both A and E give 9801, with or without
// a message. With SDCA, the exact acceptance text under A gives 9809, another text gives NONE and
// an empty message gives an empty status. Short status W gives nothing even with SDCR, and neither
// does E without a message type.
TEST(ActivityRules, Status)
{
    const struct {
        const char *shortStatus, *message, *msgType, *status;
    } cases[] = {
        {"A", "SHORT DECLARATION ACCEPTED", "SDCA", "9809"},
        {"A", "OTHER", "SDCA", "NONE"},
        {"A", "", "SDCA", ""},
        {"A", "SHORT DECLARATION ACCEPTED", "SDCR", "9801"},
        {"E", "", "SDCR", "9801"},
        {"E", "x", "SDCA", "NONE"},
        {"E", "x", "", ""},
        {"W", "x", "SDCR", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActivityResponse::ActivityStatus(QLatin1String(c.shortStatus), QLatin1String(c.message),
                                                   QLatin1String(c.msgType)),
                  QLatin1String(c.status))
            << c.shortStatus << c.message << c.msgType;
}

using ActivityRow = ResponseDb;

// One call writes one row to tblActivityResponse, with the quantities, weights and packs of the
// export declaration's items added up and each unit reduced by the rule tested in CommonUnit.
TEST_F(ActivityRow, TotalsAndUnitsOfAllItemsOfTheExportDeclaration)
{
    // Item 3 gets a different weight unit from the others, so the units no longer agree and
    // WeightUnit has to become C62.
    exportDb().Execute(QStringLiteral("update ddec set weight_u='TNE' where refno='E1' and item=3"));
    ActivityResponse::Insert_tblActivityResponse(kRef1, QStringLiteral("9809"), 1);
    const platform::Recordset rs = exportDb().Query(QStringLiteral("select * from tblActivityResponse"));
    // The field checks below need a current row, so the test stops here if the count is wrong.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("ReferenceNo")).toString(), kRef1);
    EXPECT_EQ(rs.Field(QStringLiteral("Status")).toString(), QStringLiteral("9809"));
    EXPECT_EQ(rs.Field(QStringLiteral("EntryNo")).toString(), kDec1);
    EXPECT_DOUBLE_EQ(rs.Field(QStringLiteral("Qty")).toDouble(), 27);
    EXPECT_EQ(rs.Field(QStringLiteral("QtyUnit")).toString(), QStringLiteral("C62"));
    EXPECT_DOUBLE_EQ(rs.Field(QStringLiteral("Weight")).toDouble(), 900);
    EXPECT_EQ(rs.Field(QStringLiteral("WeightUnit")).toString(), QStringLiteral("C62"));
    EXPECT_DOUBLE_EQ(rs.Field(QStringLiteral("Pack")).toDouble(), 120);
    EXPECT_EQ(rs.Field(QStringLiteral("PackUnit")).toString(), QStringLiteral("CT"));
    // The time is compared for equality, which works only while the row takes its time from the
    // test environment's clock and not from the real one.
    EXPECT_EQ(rs.Field(QStringLiteral("StatDatetime")).toDateTime(), testing_support::TestEnv::defaultNow());
}

TEST_F(ActivityRow, TotalsAreTheDatabasesOwnSums)
{
    // The three items' quantities; each total is what the database's sum() gives (0 for none,
    // and for a sum the database refuses).
    struct Case {
        QVariant a, b, c;
    };
    // The values are chosen where ways of adding differ. For 1e16, 1 and -1e16, plain addition
    // from left to right in doubles loses the 1 and gives 0, while a compensated sum gives 1. The
    // largest 64-bit integer plus 1 overflows an integer sum, and three nulls have no sum at all.
    const Case cases[] = {
        {0.1, 0.2, 0.3},
        {1e16, 1.0, -1e16},
        {qint64(3), 0.25, qint64(4)},
        {QVariant(), QVariant(), QVariant()},
        {QVariant(), qint64(7), QVariant()},
        {QStringLiteral("12abc"), 0.5, qint64(1)},
        {qint64(9223372036854775807LL), qint64(1), qint64(0)},
        {1e308, 1e308, -1e308},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        // Items restart at 1 for each case, so all three quantities are overwritten and none is
        // left over from the case before.
        int item = 1;
        for (const QVariant& v : {c.a, c.b, c.c})
            exportDb().Execute(QStringLiteral("update ddec set QTY=? where refno='E1' and item=?"), {v, item++});
        // The expected total comes from the same rows through the database itself. It stays 0 when
        // sum() returns null or the query throws, which is why the catch block is empty.
        double expected = 0;
        try {
            const QVariant sum = exportValue(QStringLiteral("select sum(QTY) from ddec where refno='E1'"));
            if (!platform::IsNull(sum))
                expected = sum.toDouble();
        } catch (const platform::Error&) {
        }
        ActivityResponse::Insert_tblActivityResponse(kRef1, QString(), 1);
        // Each pass adds another row and the old ones stay, so the newest is read by taking the
        // highest Id first.
        const QVariant qty = exportValue(QStringLiteral("select Qty from tblActivityResponse order by Id desc"));
        // The values must match exactly, with no tolerance, because a total added in another way
        // may differ only in its last digits.
        EXPECT_EQ(qty.toDouble(), expected);
        ++row;
    }
}

// A row is written even when there is no export declaration to add up: the totals are 0, the entry
// number reads as empty and the weight unit is null.
TEST_F(ActivityRow, WithoutExportDeclarationTheRowHoldsZerosAndNoUnits)
{
    // DECNO links the short declaration to its export declaration. The header row itself stays, so
    // only the link is gone.
    own().Execute(QStringLiteral("update short_hdr set DECNO=null where TRANSNO=?"), {kRef1});
    ActivityResponse::Insert_tblActivityResponse(kRef1, QString(), 1);
    const platform::Recordset rs = exportDb().Query(QStringLiteral("select * from tblActivityResponse"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("Status")).toString(), QString());
    EXPECT_EQ(rs.Field(QStringLiteral("EntryNo")).toString(), QString());
    EXPECT_EQ(rs.Field(QStringLiteral("Qty")).toDouble(), 0);
    // The unit has to be a database null. The toString() comparisons above would accept either a
    // null or an empty string.
    EXPECT_TRUE(platform::IsNull(rs.Field(QStringLiteral("WeightUnit"))));
    // Two calls give two rows; a missing table adds nothing and says nothing.
    ActivityResponse::Insert_tblActivityResponse(kRef1, QString(), 1);
    EXPECT_EQ(exportValue(QStringLiteral("select count(*) from tblActivityResponse")).toInt(), 2);
    exportDb().Execute(QStringLiteral("drop table tblActivityResponse"));
    ActivityResponse::Insert_tblActivityResponse(kRef1, QString(), 1);
    // The check covers all three calls, including the one after the table was dropped.
    // PrintAutoRequest differs here, as it reports its failures with a prompt.
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Fixture with one invoice header for each answer to the automatic print question: E1 says yes, E2
// says no and E3 holds null. C001 is the only customer with a print path.
class PrintAuto : public ResponseDb {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the tables below are created through own().
        ResponseDb::SetUp();
        // This request reads the invoice header and the customer on the connection it is given.
        own().Execute(QStringLiteral("create table inv_hdr (refno text, useautoprint integer)"));
        own().Execute(QStringLiteral("create table company (cmcode text, AUTOPRINTPATH text)"));
        Insert(own(), "inv_hdr", {{"refno", "E1"}, {"useautoprint", 1}});
        Insert(own(), "inv_hdr", {{"refno", "E2"}, {"useautoprint", 0}});
        Insert(own(), "inv_hdr", {{"refno", "E3"}, {"useautoprint", QVariant()}});
        Insert(own(), "company", {{"cmcode", "C001"}, {"AUTOPRINTPATH", "\\\\srv\\print"}});
    }
    int rows() { return ownValue(QStringLiteral("select count(*) from printauto")).toInt(); }
};

TEST_F(PrintAuto, RowsOnlyForDeclarationsThatAskForAutomaticPrinting)
{
    // Three ways of not asking for printing: the flag is 0, the flag is null, or, for E9, there is
    // no invoice header at all.
    for (const char* refno : {"E2", "E3", "E9"})
        PrintAutoRequest::WritePrintAuto(QLatin1String(refno), QStringLiteral("Upshort"), QStringLiteral("C001"),
                                         own());
    EXPECT_EQ(rows(), 0);
    PrintAutoRequest::WritePrintAuto(QStringLiteral("E1"), QStringLiteral("Upshort"), QStringLiteral("C001"), own());
    // An unknown customer does not stop the request. The row is still written, with a null
    // pathfile.
    PrintAutoRequest::WritePrintAuto(QStringLiteral("E1"), QStringLiteral("Upshort"), QStringLiteral("C404"), own());
    // Sorting by cmcode puts C001 on the first row and C404 on the second, which the checks below
    // rely on.
    const platform::Recordset rs = own().Query(QStringLiteral("select * from printauto order by cmcode"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field(QStringLiteral("pathfile")).toString(), QStringLiteral("\\\\srv\\print"));
    EXPECT_EQ(rs.Field(QStringLiteral("refno_status")).toString(), QStringLiteral("Upshort"));
    EXPECT_EQ(rs.Field(QStringLiteral("print_status")).toString(), QStringLiteral("W"));
    EXPECT_EQ(rs.Field(QStringLiteral("create_time")).toDateTime(), testing_support::TestEnv::defaultNow());
    // MoveNext changes the current row and rs is const, so the step is made on a copy.
    platform::Recordset second = rs;
    second.MoveNext();
    EXPECT_TRUE(platform::IsNull(second.Field(QStringLiteral("pathfile"))));  // customer C404 unknown
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Without the company table the path lookup fails. That gives exactly one message, and the row for
// E1 is still written, so a missing path never holds back the print request.
TEST_F(PrintAuto, AFailureIsReportedAndTheRequestGoesOn)
{
    own().Execute(QStringLiteral("drop table company"));
    // The answer has to be queued before the call, since the message appears while WritePrintAuto
    // is running.
    prompter->answer(platform::mb::OK);
    PrintAutoRequest::WritePrintAuto(QStringLiteral("E1"), QStringLiteral("Upshort"), QStringLiteral("C001"), own());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmSend::Sub WritePrintAuto")));
    EXPECT_EQ(rows(), 1);
}

}  // namespace
