// The unit and package code lists: columns, the edit switch, add, save through the grid, delete,
// and the cell values of the date columns.
#include "core/ProgramState.h"
#include "masterdata/UnitListStore.h"
#include "masterdata/windows/frm3PL.h"
#include "masterdata/windows/frmCompany.h"
#include "masterdata/windows/frmRFPKG.h"
#include "masterdata/windows/frmRFUNT.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace platform::mb;
using masterdata::MasterGridModel;

// The tests cover two code-list windows over the tables rfunt and rfpkg, from the conversion of
// single cells up to save and delete. The fixture seeds two goods units and one package unit; a
// test loads a window, switches editing on with SSCommand5_Click, changes cells through the model
// and then calls the save or delete handler. Edits stay in the model until save, so storedUnit()
// is used to see what reached the table. Row numbers in the tests follow the sorted seed rows,
// with the new-row line after them.
class UnitListTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        ref().Execute(QStringLiteral(
            "insert into rfunt (G_UNITC, G_UNITN, STR_DATE, FLAG) values ('KGM', 'KILOGRAM', '2020-01-31', 'Y')"));
        // C62 goes in after KGM but sorts before it, so the order test can tell sorting from
        // insertion order. Its date stays null.
        ref().Execute(QStringLiteral("insert into rfunt (G_UNITC, G_UNITN) values ('C62', 'PIECE')"));
        ref().Execute(QStringLiteral("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')"));
    }
    // Gives name and date joined by a slash, or "none" without a row. A null date leaves the end
    // empty, as in "PIECES/". The table name is joined into the SQL because a placeholder can
    // stand for a value but not for a table; the code is bound.
    QString storedUnit(const QString& table, const QString& code)
    {
        platform::Recordset rs = ref().Query(
            QStringLiteral("select G_UNITN, STR_DATE from ") + table + QStringLiteral(" where G_UNITC=?"), {code});
        if (rs.IsEOF())
            return QStringLiteral("none");
        return rs.Field(0).toString() + QLatin1Char('/') + rs.Field(1).toDate().toString(Qt::ISODate);
    }
    // Reads the codes from the model's rows, so the new-row line of the grid does not appear in
    // the result.
    static QStringList column0(const MasterGridModel& m)
    {
        QStringList out;
        for (const auto& r : m.rows())
            out << r.values.value(0).toString();
        return out;
    }
};

TEST(UnitListCells, DatesAndEmptyCells)
{
    using namespace UnitListStore;
    EXPECT_EQ(CellValue(3, QStringLiteral("31/01/2020")), QVariant(QDate(2020, 1, 31)));
    // Day comes before month, and a two-digit year can fall in either century: 25 gives 2025 and
    // 98 gives 1998.
    EXPECT_EQ(CellValue(4, QStringLiteral("1/2/25")), QVariant(QDate(2025, 2, 1)));
    EXPECT_EQ(CellValue(4, QStringLiteral("1/2/98")), QVariant(QDate(1998, 2, 1)));
    EXPECT_EQ(CellValue(3, QStringLiteral("2020-01-31 00:00:00")), QVariant(QDate(2020, 1, 31)));
    // Two results must be kept apart: no value at all means the input is refused, while a value
    // that is null means the cell is stored empty. 31 February is refused; a blank date is null.
    EXPECT_FALSE(CellValue(3, QStringLiteral("31/02/2020")).has_value());
    EXPECT_FALSE(CellValue(3, QStringLiteral("soon")).has_value());
    EXPECT_TRUE(platform::IsNull(*CellValue(3, QStringLiteral(" "))));
    EXPECT_TRUE(platform::IsNull(*CellValue(1, QString())));
    // Text columns keep their blanks, unlike the date columns, where a single blank counts as
    // empty.
    EXPECT_EQ(CellValue(1, QStringLiteral(" a ")), QVariant(QStringLiteral(" a ")));
    // The grid shows a two-digit year, but editing starts from four digits, so the century is not
    // lost when a date is opened and left as it was.
    EXPECT_EQ(DisplayText(3, QDateTime(QDate(2020, 1, 31), QTime(0, 0))), QStringLiteral("31/01/20"));
    EXPECT_EQ(EditText(3, QDate(2020, 1, 31)), QStringLiteral("31/01/2020"));
    EXPECT_EQ(SelectSql(GoodsUnits()), QStringLiteral("select * from rfunt order by g_unitc"));
    EXPECT_EQ(SelectSql(PackageUnits()), QStringLiteral("select * from rfpkg order by g_unitc"));
}

TEST_F(UnitListTest, OpensReadOnlyWithTheColumnsOfItsTable)
{
    frmRFUNT goods;
    ASSERT_TRUE(goods.Form_Load());
    EXPECT_EQ(goods.windowTitle(), QStringLiteral(u"แฟ้มรหัสหน่วยสินค้า"));
    // The goods list has one column more than the package list, FLAG at the end.
    EXPECT_EQ(goods.adodc1->columnCount(), 7);
    EXPECT_EQ(goods.adodc1->headerData(6, Qt::Horizontal).toString(), QStringLiteral("FLAG"));
    EXPECT_EQ(column0(*goods.adodc1), (QStringList{QStringLiteral("C62"), QStringLiteral("KGM")}));
    EXPECT_EQ(goods.adodc1->data(goods.adodc1->index(1, 3)).toString(), QStringLiteral("31/01/20"));
    EXPECT_EQ(goods.adodc1->rowCount(), 2);  // no new-row line while read-only
    EXPECT_FALSE(goods.SSCommand2->isEnabled());
    EXPECT_FALSE(goods.SSCommand3->isEnabled());
    EXPECT_FALSE(goods.SSCommand4->isEnabled());
    EXPECT_EQ(goods.SSCommand5->text(), QStringLiteral(u"ต้องการแก้ไข"));
    // The model itself refuses the change while read-only, so the rule does not rest on the
    // disabled buttons.
    EXPECT_FALSE(goods.adodc1->SetCell(0, 1, QStringLiteral("X")));
    EXPECT_FALSE(goods.adodc1->AllowDelete);

    frmRFPKG packages;
    ASSERT_TRUE(packages.Form_Load());
    EXPECT_EQ(packages.windowTitle(), QStringLiteral(u"แฟ้มรหัสหน่วยหีบห่อ"));
    EXPECT_EQ(packages.adodc1->columnCount(), 6);
    EXPECT_EQ(packages.adodc1->headerData(1, Qt::Horizontal).toString(), QStringLiteral(u"ชื่อหน่วยสินค้า"));
    EXPECT_EQ(packages.adodc1->columns().at(0).maxLength, 3);

    core::state().mDBFormat = QStringLiteral("NONE");
    frmRFPKG none;
    EXPECT_FALSE(none.Form_Load());
}

TEST_F(UnitListTest, EditSwitchTogglesTheGridAndTheButtons)
{
    frmRFUNT w;
    ASSERT_TRUE(w.Form_Load());
    w.SSCommand5_Click();
    EXPECT_EQ(w.SSCommand5->text(), QStringLiteral(u"ไม่ให้แก้ไข"));
    EXPECT_TRUE(w.SSCommand2->isEnabled());
    EXPECT_TRUE(w.adodc1->AllowAddNew);
    EXPECT_TRUE(w.adodc1->AllowUpdate);
    // The two stored rows plus the new-row line, which is there while adding is allowed.
    EXPECT_EQ(w.adodc1->rowCount(), 3);
    w.SSCommand5_Click();
    EXPECT_EQ(w.SSCommand5->text(), QStringLiteral(u"ต้องการแก้ไข"));
    EXPECT_FALSE(w.adodc1->AllowAddNew);
    EXPECT_FALSE(w.SSCommand4->isEnabled());
}

TEST_F(UnitListTest, AddedAndChangedRowsAreWrittenBySave)
{
    frmRFUNT w;
    ASSERT_TRUE(w.Form_Load());
    w.SSCommand5_Click();
    w.SSCommand3_Click();
    EXPECT_EQ(w.TDBGrid1->currentIndex().row(), 2);  // the new-row line under the last row
    // Writing into the line at index 2 starts a new row, which the following calls fill.
    EXPECT_TRUE(w.adodc1->SetCell(2, 0, QStringLiteral("BOX")));
    EXPECT_TRUE(w.adodc1->SetCell(2, 1, QStringLiteral("A BOX")));
    // A refused cell does not spoil the row: code and name stay, and the next valid date is taken.
    EXPECT_FALSE(w.adodc1->SetCell(2, 3, QStringLiteral("not a date")));
    EXPECT_TRUE(w.adodc1->SetCell(2, 3, QStringLiteral("01/12/2026")));
    EXPECT_TRUE(w.adodc1->SetCell(0, 1, QStringLiteral("PIECES")));
    // Nothing is in the table yet; the new row and the changed name of C62 go out together with
    // the save.
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("BOX")), QStringLiteral("none"));
    w.SSCommand2_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("BOX")), QStringLiteral("A BOX/2026-12-01"));
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("C62")), QStringLiteral("PIECES/"));
    // A changed code is written under the code it was read with.
    EXPECT_TRUE(w.adodc1->SetCell(0, 0, QStringLiteral("C63")));
    // Row 0 is still C62 although BOX now sorts before it, so a save leaves the row order alone.
    // The old code must find the row to update: searching for C63 would match nothing.
    w.SSCommand2_Click();
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("C62")), QStringLiteral("none"));
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("C63")), QStringLiteral("PIECES/"));
}

TEST_F(UnitListTest, ARefusedWriteIsReportedAndTheRowKeepsItsEdits)
{
    frmRFPKG w;
    ASSERT_TRUE(w.Form_Load());
    w.SSCommand5_Click();
    // The package list has one row, so index 1 is the new-row line. The model accepts the taken
    // code, and the conflict comes up when the row is written.
    EXPECT_TRUE(w.adodc1->SetCell(1, 0, QStringLiteral("CT")));  // a code that is taken
    EXPECT_TRUE(w.adodc1->SetCell(1, 1, QStringLiteral("DUPLICATE")));
    prompter->answer(OK);
    w.SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts.at(0).title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmRFPKG::Sub SSCommand2_Click")));
    // The row must stay dirty after the failure, or the next save would pass over it and the entry
    // would be lost.
    EXPECT_TRUE(w.adodc1->rows().at(1).dirty);
    EXPECT_EQ(storedUnit(QStringLiteral("rfpkg"), QStringLiteral("CT")), QStringLiteral("CARTON/"));
    // Fixed, it goes in with the next save.
    EXPECT_TRUE(w.adodc1->SetCell(1, 0, QStringLiteral("BG")));
    w.SSCommand2_Click();
    EXPECT_EQ(storedUnit(QStringLiteral("rfpkg"), QStringLiteral("BG")), QStringLiteral("DUPLICATE/"));
}

TEST_F(UnitListTest, DeleteAsksAndSkipsTheNewRowLine)
{
    frmRFUNT w;
    ASSERT_TRUE(w.Form_Load());
    w.SSCommand5_Click();
    // Index 2 is the new-row line, which has no stored row behind it, so delete does not even ask.
    w.TDBGrid1->setCurrentIndex(w.adodc1->index(2, 0));
    w.SSCommand4_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    w.TDBGrid1->setCurrentIndex(w.adodc1->index(1, 0));
    prompter->answer(No);
    w.SSCommand4_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องการลบข้อมูล"));
    EXPECT_EQ(prompter->prompts.last().style, YesNo | Question | DefaultButton2);
    // After No the row is still stored and still current, so the second click deletes the same
    // one.
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("KGM")), QStringLiteral("KILOGRAM/2020-01-31"));
    prompter->answer(Yes);
    w.SSCommand4_Click();
    EXPECT_EQ(storedUnit(QStringLiteral("rfunt"), QStringLiteral("KGM")), QStringLiteral("none"));
    EXPECT_EQ(column0(*w.adodc1), QStringList{QStringLiteral("C62")});
}

}  // namespace

namespace {

// Every master-file window fits a 1024x768 screen with its frame.
TEST_F(UnitListTest, WindowsFitTheSmallestScreen)
{
    // Both flags are on before the windows load, so the sizes are measured with them set.
    core::state().bSendDcla = true;
    core::state().bSendControl = true;
    frmCompany company;
    ASSERT_TRUE(company.Form_Load());
    frm3PL providers;
    ASSERT_TRUE(providers.Form_Load());
    frmRFUNT goods;
    ASSERT_TRUE(goods.Form_Load());
    // The casts give the list one element type; a range-based for cannot deduce it from different
    // window classes.
    for (QWidget* w :
         {static_cast<QWidget*>(&company), static_cast<QWidget*>(&providers), static_cast<QWidget*>(&goods)}) {
        // Takes the larger value per dimension: a hint of 900x600 and a minimum of 800x650 would
        // need 900x650. The limits of 1000 and 700 leave 24 and 68 pixels of the screen for the
        // frame and the like.
        const QSize need = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_LE(need.width(), 1000) << w->objectName().toStdString();
        EXPECT_LE(need.height(), 700) << w->objectName().toStdString();
        // A window can open larger than its minimum, so its actual size is checked as well.
        EXPECT_LE(w->width(), 1000) << w->objectName().toStdString();
        EXPECT_LE(w->height(), 700) << w->objectName().toStdString();
    }
}

TEST_F(UnitListTest, EnterMovesTheFocusOnInTheCustomerAndProviderFiles)
{
    frm3PL providers;
    ASSERT_TRUE(providers.Form_Load());
    providers.show();
    providers.activateWindow();
    providers.txtCode->setEditText(QStringLiteral("P9"));
    providers.TDBNumber1->setFocus();
    // Setting the text alone does not run txtCode_Validate, so the frame is enabled by hand. A
    // disabled widget cannot take the focus, hence the second setFocus afterwards.
    providers.SSFrame1->setEnabled(true);
    // QApplication::focusWidget() follows the active window, so the window must be active before
    // the focus is checked.
    QApplication::setActiveWindow(&providers);
    providers.TDBNumber1->setFocus();
    QTest::keyClick(providers.TDBNumber1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), providers.SSCommand1);
}

}  // namespace
