// Previous and next: Ref. No. order over every status, the ends of the table, the save before a
// move, and the statements per database kind.
#include "shortdecl/windows/EditorFixture.h"

#include "decl/EditorQueries.h"

using namespace editor_test;
namespace mb = platform::mb;

namespace {

// Drives the editor's previous button (SSCommand3) and next button (SSCommand4) against stored
// declarations, and compares the SQL text EditorQueries builds for each database kind. A test
// stores its records first, then opens an editor, clicks, and reads back mTransno, the fields, the
// prompts or the table. The flag mChanged links these steps: a move made while it is set saves
// first, and a save that fails stops the move. Tests of plain movement therefore clear it before
// they click.
class NavigationTest : public EditorEnv {
protected:
    // Stores the records in ascending Ref. No. order under two prefixes with statuses N, D, A and
    // N, so a move that skipped a status or stopped at the prefix change would land on the wrong
    // number.
    void addFour()
    {
        addShort("ABCD000000001", "N");
        addShort("ABCD000000002", "D");
        addShort("ABCD000000003", "A");
        addShort("WXYZ000000001", "N");
    }
    // The number has to be set before GetData, which loads by it. Clearing the flag and the
    // prompts afterwards means that whatever a test then finds there came from its own actions.
    frmShort& openAt(const QString& transno)
    {
        frmShort& e = open();
        e.mTransno = transno;
        e.GetData();
        e.mChanged = false;
        prompter->clear();
        return e;
    }
};

}  // namespace

TEST_F(NavigationTest, NextWalksEveryStatusAndStaysOnTheLast)
{
    addFour();
    frmShort& e = openAt("ABCD000000001");
    e.Text2->setText("x");
    // Four clicks for three remaining records: the last click finds no number above WXYZ000000001
    // and must stay there.
    const QStringList expected = {"ABCD000000002", "ABCD000000003", "WXYZ000000001", "WXYZ000000001"};
    for (const QString& t : expected) {
        e.SSCommand4_Click();
        EXPECT_EQ(e.mTransno, t);
        EXPECT_EQ(e.LABEL1->text(), t);
        EXPECT_FALSE(e.mChanged);
        EXPECT_TRUE(e.Text2->text().isEmpty());
    }
    // The deleted record is stepped onto like any other.
    e.SSCommand3_Click();
    // Two steps back from WXYZ000000001 pass ABCD000000003 and reach ABCD000000002, stored with
    // status D.
    e.SSCommand3_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000002");
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ลบข้อมูล"));
}

TEST_F(NavigationTest, PreviousOnTheFirstDoesNotReload)
{
    addFour();
    frmShort& e = openAt("ABCD000000001");
    e.Text4->setText("NOT STORED");
    // Typing into Text4 raises the flag; left set, the click would save the typed text first. With
    // it cleared, the text can only survive if the record is not loaded again.
    e.mChanged = false;
    e.SSCommand3_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000001");
    EXPECT_EQ(e.Text4->text(), "NOT STORED");
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// A fresh editor holds "New" as its number, which sorts between the prefixes: ABCD000000003 is the
// nearest below it and WXYZ000000001 the nearest above.
TEST_F(NavigationTest, FromANewRecordTheTextNewIsCompared)
{
    addFour();
    frmShort& prev = open();
    prev.SSCommand3_Click();
    EXPECT_EQ(prev.mTransno, "ABCD000000003");
    frmShort& next = open();
    next.SSCommand4_Click();
    EXPECT_EQ(next.mTransno, "WXYZ000000001");
}

// With no row to land on, the number stays "New", yet the click still empties Text2 and leaves the
// editor unchanged.
TEST_F(NavigationTest, AnEmptyTableGoesNowhere)
{
    frmShort& e = open();
    e.Text2->setText("abc");
    e.Text4->setText("V1");
    e.mChanged = false;
    e.SSCommand4_Click();
    e.SSCommand3_Click();
    EXPECT_EQ(e.mTransno, "New");
    EXPECT_TRUE(e.Text2->text().isEmpty());
    EXPECT_FALSE(e.mChanged);
}

TEST_F(NavigationTest, UnsavedEditsAreSavedBeforeTheMove)
{
    addFour();
    frmShort& e = openAt("ABCD000000001");
    e.Text4->setText("VOY9");
    // Without the flag the move would skip the save, and the test would not reach what it checks.
    ASSERT_TRUE(e.mChanged);
    e.SSCommand4_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000002");
    // Read from the table, since the editor already shows the next record.
    platform::Recordset rs = own().Query("select VOY from short_hdr where TRANSNO='ABCD000000001'");
    EXPECT_EQ(rs.Field(0).toString(), "VOY9");
}

TEST_F(NavigationTest, AFailedSaveStopsTheMoveAndKeepsTheEdits)
{
    addFour();
    frmShort& e = openAt("ABCD000000001");
    // An empty Text1 makes the save refuse with the message checked below. The field must stay
    // empty afterwards, as a reload would bring the stored value back.
    e.Text1->clear();
    e.SSCommand4_Click();
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องใส่เลขที่ใบขนสินค้าขาออกด้วย"));
    EXPECT_EQ(e.mTransno, "ABCD000000001");
    EXPECT_TRUE(e.Text1->text().isEmpty());
    EXPECT_TRUE(e.mChanged);
}

TEST_F(NavigationTest, StatementsPerDatabaseKind)
{
    struct Case {
        const char* kind;
        const char* previous;
        const char* next;
        const char* last;
    };
    // Only the text is compared; nothing is run. ORACLE needs the nested select because rownum is
    // counted before the ordering of the same select, so the sort must be finished inside.
    const Case cases[] = {
        {"MS SQL", "select top 1 transno from short_hdr where transno<N'ABCD000000002' order by transno desc",
         "select top 1 transno from short_hdr where transno>N'ABCD000000002' order by transno",
         "select top 1 transno from short_hdr order by transno desc"},
        {"MS ACCESS", "select top 1 transno from short_hdr where transno<'ABCD000000002' order by transno desc",
         "select top 1 transno from short_hdr where transno>'ABCD000000002' order by transno",
         "select top 1 transno from short_hdr order by transno desc"},
        {"ORACLE",
         "select transno from (select transno from short_hdr where transno < 'ABCD000000002' order by transno desc)"
         " where rownum < 2",
         "select transno from (select transno from short_hdr where transno > 'ABCD000000002' order by transno)"
         " where rownum < 2",
         "select transno from (select transno from short_hdr order by transno desc) where rownum < 2"},
        {"SQLITE", "select transno from short_hdr where transno<'ABCD000000002' order by transno desc limit 1",
         "select transno from short_hdr where transno>'ABCD000000002' order by transno limit 1",
         "select transno from short_hdr order by transno desc limit 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The builders take the kind from this shared state when called, so it is set before each
        // comparison.
        core::state().mDBFormat = QLatin1String(c.kind);
        EXPECT_EQ(EditorQueries::PreviousSql("ABCD000000002"), QLatin1String(c.previous));
        EXPECT_EQ(EditorQueries::NextSql("ABCD000000002"), QLatin1String(c.next));
        EXPECT_EQ(EditorQueries::LastSql(), QLatin1String(c.last));
    }
    core::state().mDBFormat = "SQLITE";
    // A quote inside the number is doubled, so A'B becomes 'A''B' and does not end the literal
    // early.
    EXPECT_EQ(EditorQueries::NextSql("A'B"),
              "select transno from short_hdr where transno>'A''B' order by transno limit 1");
}

namespace {

TEST_F(NavigationTest, AfterSaveTheReloadedRecordIsUnchangedAndAMoveDoesNotSaveItAgain)
{
    addFour();
    addLine("ABCD000000001", 1);
    frmShort& e = openAt("ABCD000000001");
    e.Text4->setText("VOY9");
    e.SSCommand2_Click();
    EXPECT_EQ(own().Query("select VOY from short_hdr where TRANSNO='ABCD000000001'").Field(0).toString(), "VOY9");
    EXPECT_FALSE(e.mChanged);
    // Whatever the save showed, a move shows nothing more and writes nothing.
    const qsizetype shown = prompter->prompts.size();
    // Changes the row behind the editor's back: a second save during the move would put VOY9 back
    // over OTHER.
    own().Execute("update short_hdr set VOY='OTHER' where TRANSNO='ABCD000000001'");
    e.SSCommand4_Click();
    EXPECT_EQ(e.mTransno, "ABCD000000002");
    EXPECT_EQ(prompter->prompts.size(), shown) << prompter->texts().join(" / ").toStdString();
    EXPECT_EQ(own().Query("select VOY from short_hdr where TRANSNO='ABCD000000001'").Field(0).toString(), "OTHER");
}

}  // namespace
