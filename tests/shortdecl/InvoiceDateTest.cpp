// The invoice date of a line keeps its date value from loading to storing: it is shown
// "dd/mm/yy" but never read back from that text.
#include "EditorFixture.h"
#include "shortdecl/windows/LineGrid.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using namespace shortdecl;

// The shown text loses the century: 1925 appears as 25, just as 2025 would. The edit text
// therefore carries four digits. A QDateTime cell gives its date without the time, and a Null cell
// gives empty text both ways.
TEST(InvoiceDateDisplay, ShownWithATwoDigitYearAndEditedWithFour)
{
    struct Case {
        QVariant cell;
        const char* shown;
        const char* edited;
    };
    const Case cases[] = {
        {QDate(1925, 5, 1), "01/05/25", "01/05/1925"},
        {QDate(2026, 12, 31), "31/12/26", "31/12/2026"},
        {QDateTime(QDate(2005, 7, 9), QTime(0, 0)), "09/07/05", "09/07/2005"},
        {QVariant(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridDisplayText(kInvdate, c.cell), QString::fromLatin1(c.shown)) << c.shown;
        EXPECT_EQ(GridEditText(kInvdate, c.cell), QString::fromLatin1(c.edited)) << c.edited;
    }
}

class InvoiceDateTest : public editor_test::EditorEnv {};

// Takes a date from the database through GetData, the grid, SaveRecord and GetData again. The year
// 1925 exposes any step that goes through the two-digit text.
TEST_F(InvoiceDateTest, A1925DateSurvivesLoadSaveAndLoad)
{
    addShort(QStringLiteral("ABCD000000001"), QStringLiteral("N"));
    addLine(QStringLiteral("ABCD000000001"), 1, 5);
    own().Execute("update short_det set INVDATE='1925-05-01 00:00:00' where TRANSNO='ABCD000000001'");
    frmShort& e = open();
    e.mTransno = QStringLiteral("ABCD000000001");
    ASSERT_TRUE(e.GetData());
    ASSERT_EQ(e.arShortDet.size(), 1);
    EXPECT_EQ(e.arShortDet[0][kInvdate], QVariant(QDate(1925, 5, 1)));
    EXPECT_EQ(e.gridModel->data(e.gridModel->index(0, kInvdate)).toString(), QStringLiteral("01/05/25"));

    // No cell was edited, so the record is marked changed by hand before saving.
    e.mChanged = true;
    ASSERT_TRUE(e.SaveRecord()) << prompter->lastText().toStdString();
    // Read straight from the table, so the check does not depend on what the editor still holds in
    // memory.
    const platform::Recordset stored =
        own().Query("select INVDATE from short_det where TRANSNO='ABCD000000001' and DECLINE=1");
    ASSERT_FALSE(stored.IsEOF());
    EXPECT_EQ(stored.Field(0).toDateTime().date(), QDate(1925, 5, 1)) << "not 2025";

    ASSERT_TRUE(e.GetData());
    EXPECT_EQ(e.arShortDet[0][kInvdate], QVariant(QDate(1925, 5, 1)));
}

}  // namespace
