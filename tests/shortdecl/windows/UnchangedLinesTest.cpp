// The export declaration behind a declaration number and the warning on lines whose shipped
// quantities still equal the declared ones.
#include "shortdecl/windows/EditorFixture.h"

#include "core/ProgramState.h"
#include "shortdecl/UnchangedLines.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

namespace {

// Procedure names passed into the checked functions. A look-up that fails names the GetRef one in
// its prompt, even when the call came through GetInvDec, which is how UnreadableExportDatabase
// tells where the failure was caught.
const UnchangedLines::Procs kProcs{QStringLiteral("(Form) frmShort::Sub GetInvDec"),
                                   QStringLiteral("(Form) frmShort::Sub GetRef")};

using shortdecl::ShortLine;

class UnchangedLinesTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The three cancel flags, 0, 1 and NULL, each sit on a declaration number of their own, so
        // a look-up by number shows how that flag alone is treated.
        exportDb().Execute("insert into hdec (refno, dec_no, Cancel) values ('R1', 'D1', 0)");
        exportDb().Execute("insert into hdec (refno, dec_no, Cancel) values ('R2', 'D2', 1)");
        exportDb().Execute("insert into hdec (refno, dec_no, Cancel) values ('R3', 'D3', NULL)");
        // Item 1 has different values in its two quantities, so a mix-up of the columns would
        // show. Item 2 has no declared quantity, and item 3 has 30 in both.
        exportDb().Execute("insert into ddec (refno, item, invqty, qty) values ('R1', 1, 10, 5)");
        exportDb().Execute("insert into ddec (refno, item, invqty, qty) values ('R1', 2, 20, NULL)");
        exportDb().Execute("insert into ddec (refno, item, invqty, qty) values ('R1', 3, 30, 30)");
    }
};

// Starts from an empty editor line and fills only what the check reads. kQty is held against
// ddec.invqty and kDeclQty against ddec.qty, so line(1, 10, 5) matches item 1 of R1 in both.
ShortLine line(const QVariant& item, const QVariant& qty, const QVariant& declQty)
{
    ShortLine l = shortdecl::EmptyLine();
    l[shortdecl::kDecline] = item;
    l[shortdecl::kQty] = qty;
    l[shortdecl::kDeclQty] = declQty;
    return l;
}

// The expected wording is spelled out here, so a change of the shown text fails the tests.
QString inv(int item) { return QString::fromUtf16(u"ลำดับที่ใบขน %1 ยังไม่มีการแก้ไขค่าปริมาณตาม Invoice").arg(item); }
QString dec(int item) { return QString::fromUtf16(u"ลำดับที่ใบขน %1 ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ").arg(item); }

TEST_F(UnchangedLinesTest, WarningsPerLine)
{
    struct Case {
        const char* name;
        QVector<ShortLine> lines;
        QStringList expected;
    };
    // Warnings follow the order of the lines passed in, not the item numbers, and within a line
    // the invoice warning precedes the declaration one. For item 2, 19 differs from 20 and gives
    // no invoice warning, while an empty declared quantity against NULL counts as 0 = 0 and warns.
    const Case cases[] = {
        {"both unchanged", {line(1, 10, 5)}, {inv(1), dec(1)}},
        {"invoice lowered", {line(1, 9, 5)}, {dec(1)}},
        {"declaration lowered", {line(1, 10, 4)}, {inv(1)}},
        {"both lowered", {line(1, 9, 4)}, {}},
        {"numbers as text", {line("1", "10.000", "5")}, {inv(1), dec(1)}},
        {"Null compares as 0", {line(2, 19, QVariant())}, {dec(2)}},
        {"grid order", {line(3, 30, 30), line(1, 10, 4)}, {inv(3), dec(3), inv(1)}},
        // A line without a ddec row is passed over, not compared with the line before it.
        {"no ddec row", {line(1, 10, 5), line(9, 10, 5)}, {inv(1), dec(1)}},
        {"no item number", {line(QVariant(), 0, 0), line("x", 0, 0)}, {}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Joining puts CR LF only between warnings, and an empty list gives an empty text.
        EXPECT_EQ(UnchangedLines::WarningText(exportDb(), "R1", c.lines), c.expected.join("\r\n"));
    }
}

TEST_F(UnchangedLinesTest, GetInvDecShowsOneWarning)
{
    // Item 1 matches in both quantities; item 3 has 29 against 30 for the invoice but 30 against
    // 30 for the declaration. The full message is therefore three warnings.
    const QVector<ShortLine> unchanged = {line(1, 10, 5), line(3, 29, 30)};
    struct Case {
        const char* decno;
        QVector<ShortLine> lines;
        const char* expRefno;  // after the run
        QString message;       // "" = no message
    };
    const Case cases[] = {
        {"", unchanged, "BEFORE", ""},  // no number: nothing looked at
        {"D2", unchanged, "", ""},      // cancelled
        {"D9", unchanged, "", ""},      // unknown
        {"D1", {}, "R1", ""},           // no lines
        {"D1", {line(1, 9, 4)}, "R1", ""},
        {"D1", unchanged, "R1", inv(1) + "\r\n" + dec(1) + "\r\n" + dec(3)},
        {"D3", {}, "R3", ""},  // a Null cancel flag counts as not cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decno);
        prompter->clear();
        // A value no look-up returns tells a reference left alone (empty number) from one that was
        // cleared (cancelled or unknown number).
        QString expRefno = "BEFORE";
        UnchangedLines::GetInvDec(QLatin1String(c.decno), expRefno, c.lines, kProcs);
        EXPECT_EQ(expRefno, QLatin1String(c.expRefno));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter->prompts.isEmpty());
        } else {
            ASSERT_EQ(prompter->prompts.size(), 1);
            EXPECT_EQ(prompter->prompts[0].text, c.message);
            EXPECT_EQ(prompter->prompts[0].style, platform::mb::OKOnly | platform::mb::Exclamation);
        }
    }
}

TEST_F(UnchangedLinesTest, UnreadableExportDatabase)
{
    // Without an export connection the look-up fails: GetRef returns false, empties the old
    // reference and tells the error once.
    core::state().mConnExport.reset();
    QString expRefno = "R-OLD";
    EXPECT_FALSE(UnchangedLines::GetRef("D1", expRefno, kProcs.getRef));
    EXPECT_EQ(expRefno, "");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmShort::Sub GetRef"));
    prompter->clear();
    UnchangedLines::GetInvDec("D1", expRefno, {line(1, 10, 5)}, kProcs);
    ASSERT_EQ(prompter->prompts.size(), 1);  // the failed look-up only; no warning
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmShort::Sub GetRef"));
}

TEST(UnchangedLinesSql, Statements)
{
    // The state is shared by the whole process, so it is reset before the format is set and again
    // at the end, to keep that format out of later tests.
    core::ResetState();
    core::state().mDBFormat = "MS ACCESS";
    // The quote in the number is doubled, so it stays inside the SQL literal.
    EXPECT_EQ(UnchangedLines::RefSql("A'1"),
              "select refno from hdec where dec_no='A''1' and (cancel=0 or cancel is null)");
    EXPECT_EQ(UnchangedLines::LineSql("R1", 12), "select d.* from ddec d where d.refno='R1' and d.item=12");
    core::ResetState();
}

// The editor's GetInvDec on the record it shows.
class EditorUnchangedTest : public editor_test::EditorEnv {};

TEST_F(EditorUnchangedTest, WarnsOnTheShownLines)
{
    addShort("ABCD000000001", "N");
    addLine("ABCD000000001", 1, 10);  // R1 declares 10 in both units
    frmShort& e = open();
    e.mTransno = "ABCD000000001";
    e.GetData();
    prompter->clear();
    // Emptied after GetData, so that the R1 expected below can only come from GetInvDec.
    e.mExpRefno.clear();
    e.GetInvDec();
    EXPECT_EQ(e.mExpRefno, "R1");
    EXPECT_EQ(prompter->texts(), QStringList{inv(1) + "\r\n" + dec(1)});
    prompter->clear();
    // Changed only in the editor's array, not saved: 9 against 10 in both quantities must silence
    // the warning, which shows that GetInvDec goes by the lines in memory.
    e.arShortDet[0][shortdecl::kQty] = 9;
    e.arShortDet[0][shortdecl::kDeclQty] = 9;
    e.GetInvDec();
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace
