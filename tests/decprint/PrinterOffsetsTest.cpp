/*
 * Checks how GetPrinterCtrl finds the declaration printer's name in the settings, reads that
 * printer's shifts from PRINTERCTRL and leaves them in w.cal as tenths of the stored numbers.
 * SetPosX and SetPosY then add them to positions, depending on the road flags, so the offsets have
 * to be loaded before positions are asked for. The last test works on the table's rows directly,
 * through functions that take the connection.
 */
#include "decprint/PrinterOffsets.h"

#include "core/ProgramState.h"
#include "decprint/Placement.h"
#include "decprint/PrintSettings.h"
#include "platform/UserSettings.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace decprint;
using testing_support::DbEnv;
using testing_support::Insert;

namespace {

class PrinterOffsetsTest : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        w.db.mConnData = &exportDb();
        w.data.mCmcode = QStringLiteral("C001");
        // Since no offset starts at zero, a zero expected later shows that GetPrinterCtrl wrote
        // it.
        w.cal.offsetX2 = w.cal.offsetY2 = w.cal.offsetX3 = w.cal.offsetY3 = 9;  // left from an earlier printer
    }
    // An empty QVariant stores a null. The BIS19 columns always get 7 and 8, so a mix-up with them
    // would show as 0.7 or 0.8.
    void printer(const char* name, QVariant a1, QVariant b1, QVariant a2, QVariant b2)
    {
        Insert(exportDb(), "PRINTERCTRL",
               {{"PRINTERNAME", name},
                {"DEC1A", a1},
                {"DEC1B", b1},
                {"DEC2A", a2},
                {"DEC2B", b2},
                {"BIS19A", 7},
                {"BIS19B", 8}});
    }
    // The arguments follow the column order DEC1A, DEC1B, DEC2A, DEC2B: A is the Y shift and B the
    // X shift, with DEC1 going to offsets 2 and DEC2 to offsets 3. A row of 15, -3, 5, -6 thus
    // gives 1.5, -0.3, 0.5, -0.6.
    void expectOffsets(float y2, float x2, float y3, float x3)
    {
        EXPECT_FLOAT_EQ(w.cal.offsetY2, y2);
        EXPECT_FLOAT_EQ(w.cal.offsetX2, x2);
        EXPECT_FLOAT_EQ(w.cal.offsetY3, y3);
        EXPECT_FLOAT_EQ(w.cal.offsetX3, x3);
    }
    DeclarationPrint w;
};

TEST_F(PrinterOffsetsTest, NoPrinterNameAndAnEmptyTableGiveZeros)
{
    GetPrinterCtrl(w);
    EXPECT_EQ(w.cal.mDecPrinterName, QString());
    expectOffsets(0, 0, 0, 0);
    // An empty table is an ordinary case and is not logged as an issue.
    EXPECT_TRUE(w.log.issues.isEmpty());
}

// ZEBRA is inserted first, so getting EPSON's shifts shows that the name decides and not the order
// of insertion.
TEST_F(PrinterOffsetsTest, NoPrinterNameTakesTheLowestPrinterName)
{
    printer("ZEBRA", 1, 2, 3, 4);
    printer("EPSON", 15, -3, 5, -6);
    GetPrinterCtrl(w);
    expectOffsets(1.5f, -0.3f, 0.5f, -0.6f);
}

TEST_F(PrinterOffsetsTest, ANamedPrinterWithoutARowGetsZerosAndNullShiftsAreZero)
{
    printer("EPSON", 15, -3, 5, -6);
    printer("HP", QVariant(), 2, QVariant(), 4);
    platform::SaveSetting(kPrintApp, kPrinterSection, QStringLiteral("PRINTERNAME"), QStringLiteral("OKI"));
    GetPrinterCtrl(w);
    EXPECT_EQ(w.cal.mDecPrinterName, QStringLiteral("OKI"));
    // The lowest name stands in only when no printer is named: OKI has no row and gets zeros, not
    // EPSON's shifts.
    expectOffsets(0, 0, 0, 0);

    platform::SaveSetting(kPrintApp, kPrinterSection, QStringLiteral("PRINTERNAME"), QStringLiteral("HP"));
    GetPrinterCtrl(w);
    expectOffsets(0, 0.2f, 0, 0.4f);
}

TEST_F(PrinterOffsetsTest, APrinterNameWithAnApostropheIsFound)
{
    printer("Somchai's HP", 10, 20, 30, 40);
    platform::SaveSetting(kPrintApp, kPrinterSection, QStringLiteral("PRINTERNAME"), QStringLiteral("Somchai's HP"));
    GetPrinterCtrl(w);
    expectOffsets(1, 2, 3, 4);
}

// The two stores disagree on purpose. HP in the user store would give 0.1 everywhere, so 1.5 and
// -0.3 can only come from the customer's row.
TEST_F(PrinterOffsetsTest, PerCustomerThePrinterComesFromTheCustomersRow)
{
    core::state().bGetSettingDB = true;
    printer("EPSON", 15, -3, 0, 0);
    printer("HP", 1, 1, 1, 1);
    // The row is found only if these literals match kPrintApp and kPrinterSection.
    Insert(exportDb(), "tblSettings",
           {{"cmcode", "C001"},
            {"settingmain", "VIZADAROD"},
            {"settinggroup", "PRINTERDEC"},
            {"settingitem", "PRINTERNAME"},
            {"settingvalue", "EPSON"}});
    platform::SaveSetting(kPrintApp, kPrinterSection, QStringLiteral("PRINTERNAME"), QStringLiteral("HP"));
    GetPrinterCtrl(w);
    EXPECT_EQ(w.cal.mDecPrinterName, QStringLiteral("EPSON"));
    expectOffsets(1.5f, -0.3f, 0, 0);
}

TEST_F(PrinterOffsetsTest, ShiftsApplyOnlyToPreprintedPaperAtThePrinter)
{
    printer("EPSON", 15, -3, 5, -6);
    platform::SaveSetting(kPrintApp, kPrinterSection, QStringLiteral("PRINTERNAME"), QStringLiteral("EPSON"));
    GetPrinterCtrl(w);
    w.road.mPrinter = true;
    w.road.mPrintPreForm = true;
    w.page.CurPage = 1;
    // Page 1 uses the offsets numbered 2: 2 - 0.3 = 1.7 across and 4 + 1.5 = 5.5 down. The result
    // is text, and chopped(2) takes off its last two characters so that the rest reads as a
    // number.
    EXPECT_NEAR(SetPosX(w, 2).chopped(2).toDouble(), 1.7, 1e-6);
    EXPECT_NEAR(SetPosY(w, 4).chopped(2).toDouble(), 5.5, 1e-6);
    // the PDF road: loaded, not applied
    w.road.mPrintPreForm = false;
    EXPECT_NEAR(SetPosX(w, 2).chopped(2).toDouble(), 2, 1e-6);
}

TEST_F(PrinterOffsetsTest, AnUnreadableTableGivesZerosAndIsReported)
{
    printer("EPSON", 15, -3, 5, -6);
    exportDb().Execute(QStringLiteral("drop table PRINTERCTRL"));
    GetPrinterCtrl(w);
    expectOffsets(0, 0, 0, 0);
    ASSERT_EQ(w.log.issues.size(), 1);
    EXPECT_EQ(w.log.issues[0].section, QStringLiteral("(Form) frmPrintDec1::Sub GetPrinterCtrl"));
}

TEST_F(PrinterOffsetsTest, WriteAddsOrChangesTheOneRowAndDeleteRemovesIt)
{
    EXPECT_EQ(WritePrinterShifts(exportDb(), QStringLiteral("EPSON"), {1, 2, 3, 4, 5, 6}), 1);
    // The second write returns 1 as well, but replaces all six shifts of the existing row; the
    // single name listed below shows that no second row was added.
    EXPECT_EQ(WritePrinterShifts(exportDb(), QStringLiteral("EPSON"), {-1, -2, -3, -4, -5, -6}), 1);
    EXPECT_EQ(ReadPrinterShifts(exportDb(), QStringLiteral("EPSON")), (PrinterShifts{-1, -2, -3, -4, -5, -6}));
    EXPECT_EQ(PrinterNames(exportDb()), QStringList{QStringLiteral("EPSON")});
    EXPECT_EQ(DeletePrinterShifts(exportDb(), QStringLiteral("EPSON")), 1);
    // A printer without a row gives an empty optional here, which a caller can tell apart from
    // shifts that are all zero.
    EXPECT_FALSE(ReadPrinterShifts(exportDb(), QStringLiteral("EPSON")).has_value());
}

}  // namespace
