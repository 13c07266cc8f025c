// Search and find next: the three search fields, the order of the matches, the messages, and the
// statements per database kind.
#include "shortdecl/windows/EditorFixture.h"

#include "decl/EditorQueries.h"

using namespace editor_test;
namespace mb = platform::mb;

namespace {

// Presses the editor's search buttons over a small set of stored headers, and calls the
// EditorQueries builders directly to check their SQL. SetUp stores the rows; searchFor opens an
// editor and fills in the field and value; SSCommand8 then looks for the first match and
// SSCommand11 for the one after the record shown. The record found is read from mTransno, and what
// the user was told from the prompter. The tests of the statements open no editor but set
// mDBFormat first, because the SQL depends on it.
class SearchTest : public EditorEnv {
protected:
    void SetUp() override
    {
        EditorEnv::SetUp();
        // The rows are interleaved so that find next has to skip some: A001 begins the declaration
        // number of the first and third but not the second, and C002 is on the second and fourth.
        addShort("ABCD000000001", "N", "A0011234567890", "C001");
        addShort("ABCD000000002", "D", "A0029999999999", "C002");
        addShort("ABCD000000003", "A", "A0011234567891", "C001");
        addShort("WXYZ000000001", "N", "B0010000000000", "C002");
        // With no DECNO and a null CMCODE this row can be reached by its TRANSNO alone, since like
        // never matches a null.
        own().Execute("insert into short_hdr (TRANSNO, STATUS, CMCODE) values ('WXYZ000000002', 'N', NULL)");
    }
    frmShort& searchFor(const QString& caption, const QString& value)
    {
        frmShort& e = open();
        e.TDBCombo2->setEditText(caption);
        e.Text2->setText(value);
        return e;
    }
};

}  // namespace

TEST_F(SearchTest, SearchThenFindNextWalksTheMatches)
{
    frmShort& e = searchFor("Ref. no.", "ABCD");
    e.SSCommand8_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000001");
    e.SSCommand11_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000002");  // deleted records are found too
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ลบข้อมูล"));
    e.SSCommand11_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000003");
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // Typed just before the press that finds nothing: the record shown must stay, and mChanged
    // must still end false.
    e.Text4->setText("X");
    e.SSCommand11_Click();  // past the last match
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ไม่พบข้อมูล"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Exclamation);
    EXPECT_EQ(e.mTransno, "ABCD000000003");
    EXPECT_FALSE(e.mChanged);
}

TEST_F(SearchTest, EachFieldFindsByItsBeginning)
{
    struct Case {
        const char16_t* caption;
        const char* value;
        const char* first;
        const char* next;
    };
    // The spaces around A001 have to be trimmed before the comparison, or that case would match no
    // row.
    const Case cases[] = {
        {u"เลขที่ใบขนสินค้า", "  A001  ", "ABCD000000001", "ABCD000000003"},
        {u"รหัสบริษัท", "C002", "ABCD000000002", "WXYZ000000001"},
        {u"Ref. no.", "WXYZ", "WXYZ000000001", "WXYZ000000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        frmShort& e = searchFor(QString::fromUtf16(c.caption), QLatin1String(c.value));
        e.SSCommand8_Click();
        EXPECT_EQ(e.mTransno, QLatin1String(c.first));
        e.SSCommand11_Click();
        EXPECT_EQ(e.mTransno, QLatin1String(c.next));
        delete &e;
    }
}

TEST_F(SearchTest, FindNextFromANewRecordStartsAtTheBeginning)
{
    frmShort& e = searchFor("Ref. no.", "ABCD");
    // No first search was made, so mTransno is still "New". Used as the lower bound it would skip
    // the match, because 'ABCD000000001' sorts before 'New'.
    e.SSCommand11_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000001");
}

TEST_F(SearchTest, MessagesAndRefusals)
{
    frmShort& e = open();
    e.Text2->clear();
    e.SSCommand8_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องป้อนข้อมูล Ref. no. ที่ต้องการค้นหาก่อน"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Exclamation);

    // With both boxes empty the missing value is reported first, and the empty caption leaves two
    // spaces in the message.
    e.TDBCombo2->setEditText(QString());
    e.SSCommand11_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องป้อนข้อมูล  ที่ต้องการค้นหาก่อน"));

    e.Text2->setText("ABCD");
    e.SSCommand8_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องเลือกว่าจะค้นหาจากข้อมูลช่องไหนก่อน"));

    // A caption that is none of the three: nothing happens.
    prompter->clear();
    e.TDBCombo2->setEditText("Vessel");
    e.SSCommand8_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(e.mTransno, "New");

    // A quote in the value cannot end the literal: it is simply not found.
    e.TDBCombo2->setEditText("Ref. no.");
    e.Text2->setText("AB'CD");
    e.SSCommand8_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ไม่พบข้อมูล"));
    EXPECT_EQ(e.mTransno, "New");
}

TEST_F(SearchTest, StatementsPerDatabaseKind)
{
    struct Case {
        const char* kind;
        const char* first;
        const char* next;
    };
    // MS SQL alone takes the N prefix on its literals. Oracle numbers rows before it sorts them,
    // so its rownum limit stands outside the ordered subquery; inside, it would pick an arbitrary
    // match.
    const Case cases[] = {
        {"MS SQL", "select top 1 transno from short_hdr where DECNO like N'A001%' order by transno",
         "select top 1 transno from short_hdr where transno > N'ABCD000000001' and DECNO like N'A001%' order by transno"},
        {"MS ACCESS", "select top 1 transno from short_hdr where DECNO like 'A001%' order by transno",
         "select top 1 transno from short_hdr where transno > 'ABCD000000001' and DECNO like 'A001%' order by transno"},
        {"ORACLE",
         "select transno from (select transno from short_hdr where DECNO like 'A001%' order by transno) where rownum < 2",
         "select transno from (select transno from short_hdr where transno > 'ABCD000000001' and DECNO like 'A001%' "
         "order by transno) where rownum < 2"},
        {"SQLITE", "select transno from short_hdr where DECNO like 'A001%' order by transno limit 1",
         "select transno from short_hdr where transno > 'ABCD000000001' and DECNO like 'A001%' order by transno limit 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        core::state().mDBFormat = QLatin1String(c.kind);
        EXPECT_EQ(EditorQueries::SearchFirstSql("DECNO", "A001"), QLatin1String(c.first));
        EXPECT_EQ(EditorQueries::SearchNextSql("ABCD000000001", "DECNO", "A001"), QLatin1String(c.next));
    }
    EXPECT_EQ(EditorQueries::SearchColumn(QString::fromUtf16(u"รหัสบริษัท")), std::optional<QString>("CMCODE"));
    // Captions are compared with case: "Ref. no." is a search field, "ref. no." gives no column.
    EXPECT_FALSE(EditorQueries::SearchColumn("ref. no."));
}

TEST_F(SearchTest, TextLongerThanTheColumnIsCutToItsWidth)
{
    // The widths are 13 for TRANSNO, 14 for DECNO and 17 for CMCODE; the last case is shorter than
    // its column and stays whole.
    const struct {
        const char* column;
        const char* typed;
        const char* compared;
    } cases[] = {
        {"TRANSNO", "ABCD0000000012345", "ABCD000000001"},
        {"DECNO", "A0011234567890XYZ", "A0011234567890"},
        {"CMCODE", "C001C001C001C001C001", "C001C001C001C001C"},
        {"DECNO", "A001", "A001"},
    };
    core::state().mDBFormat = QStringLiteral("SQLITE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(EditorQueries::SearchValue(c.column, c.typed), QLatin1String(c.compared));
        // The text goes in as typed, so SearchFirstSql must cut it itself; a pattern longer than
        // the column would match nothing.
        EXPECT_EQ(EditorQueries::SearchFirstSql(c.column, c.typed),
                  QStringLiteral("select transno from short_hdr where %1 like '%2%' order by transno limit 1")
                      .arg(QLatin1String(c.column), QLatin1String(c.compared)));
    }
}
