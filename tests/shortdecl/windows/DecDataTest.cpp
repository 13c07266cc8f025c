// The export declaration line window: loading, the read-only rule, the unit-code check of a cell,
// and the save: its checks, one transaction, items updated in place.
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "shortdecl/windows/DecDataGrid.h"
#include "shortdecl/DecDataStore.h"
#include "shortdecl/windows/frmDecData.h"
#include "support/TestDatabases.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Calls the handlers of frmDecData directly on seeded test databases, then compares the window,
// the prompts and the rows of hdec and ddec. Most tests take a window from open(), change cells
// through edit(), and save or close with the two command buttons. Two tests also hand a Sheet
// straight to Save, so the store's rules are checked without a window. Message boxes are collected
// in prompter, which also gives back answers queued beforehand; an answer must therefore be queued
// before the click that asks.
const QString kSaveProc = QStringLiteral("(Form) frmDecData::Sub SaveRecord");

using namespace DecDataStore;
namespace mb = platform::mb;

// Each test starts from one declaration, R1, with two items, one unit code and one package code.
// Row 0 of the grid is item 1 and row 1 is item 2.
class DecDataTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        exportDb().Execute("insert into hdec (refno, dec_no, fob_vf, fob_vb) values ('R1', 'D1', 7, 8)");
        // Item 2 is inserted before item 1, so a load that merely followed the order of insertion
        // would fail the order check.
        exportDb().Execute(
            "insert into ddec (refno, item, Weight, weight_u, invqty, invqty_u, qty, qty_u, num_pack, unit_pack, "
            "fob_vf, fob_vb, exch_r, tar_cl) values ('R1', 2, 5.5, 'KGM', 20, 'PCE', 40, 'KGM', 3, 'CT', 200, 6400, "
            "32, '8471')");
        // Weight, units and amounts stay Null here: the load test needs a Null to show as 0 or
        // empty text, and the failed-save test looks for Weight still being Null.
        exportDb().Execute("insert into ddec (refno, item, invqty) values ('R1', 1, 10)");
        // The two lists hold different codes on purpose: PCE is a unit but no package, CT a
        // package but no unit. KGM is in neither, yet item 2 loads with it, because the check is
        // on what is typed.
        ref().Execute("insert into rfunt (G_UNITC, G_UNITN) values ('PCE', 'PIECE')");
        ref().Execute("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')");
    }

    // The window as the editor opens it, activated.
    std::unique_ptr<frmDecData> open(const QString& ref, const QString& decno = "D1")
    {
        // The keys are set before Form_Activate, which loads by them. An empty ref opens a new
        // declaration.
        auto w = std::make_unique<frmDecData>();
        w->mRef = ref;
        w->mDecno = decno;
        w->Form_Activate();
        return w;
    }

    // Goes through the model's setData, where the unit check and the read-only rule apply. False
    // means that the entry was refused.
    static bool edit(frmDecData& w, int row, int column, const QString& text)
    {
        return w.gridModel->setData(w.gridModel->index(row, column), text);
    }

    // Counts the rows the query returns, so pass a plain select: a count(*) query returns one row
    // whatever the number in it.
    int count(const QString& sql) { return exportDb().Query(sql).RecordCount(); }
};

TEST_F(DecDataTest, LoadsTheItemsInOrder)
{
    auto w = open("R1");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf16(u"ข้อมูลใบขนขาออก"));
    EXPECT_EQ(w->Label2->text(), "D1");
    EXPECT_EQ(w->Text1->text(), "R1");
    EXPECT_FALSE(w->Text1->isEnabled());
    ASSERT_EQ(w->Items().size(), 2);
    const auto& first = w->Items()[0].cells;
    EXPECT_EQ(first[kItem].toInt(), 1);
    EXPECT_EQ(first[kWeight].toInt(), 0);  // Null as 0
    EXPECT_EQ(first[kWeightU].toString(), "");
    const auto& second = w->Items()[1].cells;
    EXPECT_EQ(second[kInvQtyU].toString(), "PCE");
    // The model gives formatted text, while Items() holds the values: 6400 shows as 6,400.00, 32
    // as 32.00000 and 5.5 as 5.500.
    EXPECT_EQ(w->gridModel->index(1, kFobVb).data().toString(), "6,400.00");
    EXPECT_EQ(w->gridModel->index(1, kExchR).data().toString(), "32.00000");
    EXPECT_EQ(w->gridModel->index(1, kWeight).data().toString(), "5.500");
    EXPECT_EQ(w->gridModel->rowCount(), 3);  // and the new-row line
    EXPECT_EQ(w->TDBDropDown1->rowCount(), 1);
    EXPECT_EQ(w->TDBDropDown2->rowCount(), 1);
    EXPECT_FALSE(w->ReadOnly());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(DecDataTest, RecordStatusMakesItReadOnly)
{
    // The status has to be in hdec before the window opens, since it is read while loading.
    exportDb().Execute("update hdec set rec_stat='A' where refno='R1'");
    auto w = open("R1");
    EXPECT_TRUE(w->ReadOnly());
    EXPECT_FALSE(w->SSCommand2->isEnabled());
    EXPECT_EQ(w->gridModel->rowCount(), 2);  // no new-row line
    EXPECT_FALSE(edit(*w, 0, kWeight, "1"));
    EXPECT_FALSE(w->gridModel->removeRows(0, 1));
    w->SSCommand1_Click();  // asks nothing
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_TRUE(w->IsUnloaded());
}

// Here hdec carries no status, so mViewOnly alone must lock the window. It is set before
// Form_Activate, which is why open() is not used.
TEST_F(DecDataTest, ViewOnlyOpensItReadOnly)
{
    auto w = std::make_unique<frmDecData>();
    w->mRef = QStringLiteral("R1");
    w->mDecno = QStringLiteral("D1");
    w->mViewOnly = true;
    w->Form_Activate();
    EXPECT_TRUE(w->ReadOnly());
    EXPECT_FALSE(w->SSCommand2->isEnabled());
    EXPECT_FALSE(edit(*w, 0, kWeight, "1"));
    EXPECT_EQ(w->Items().size(), 2);
    w->SSCommand1_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(count("select * from ddec where refno='R1' and Weight=1"), 0);
}

// The cases run on one window in turn, so a refused entry must leave the cell as the case before
// left it.
TEST_F(DecDataTest, UnitCodesAreChecked)
{
    auto w = open("R1");
    struct Case {
        int column;
        const char* text;
        bool accepted;
        const char* cell;  // afterwards
        QString message;
    };
    const QString notFound = QString::fromUtf16(u"ไม่พบรหัสหน่วย");
    // "pce" is raised to PCE before it is stored. PCE is refused as a package because that column
    // looks in rfpkg, not rfunt. LBS is in no list and still passes, so the weight unit is not
    // checked. "abc" is refused without a message and leaves 5.5, while "1,234.5" loses its comma
    // and becomes 1234.5.
    const Case cases[] = {
        {kInvQtyU, "XXX", false, "PCE", notFound}, {kInvQtyU, "pce", true, "PCE", ""},
        {kQtyU, "ZZZ", false, "KGM", notFound},    {kUnitPack, "ct", true, "CT", ""},
        {kUnitPack, "PCE", false, "CT", notFound}, {kWeightU, "LBS", true, "LBS", ""},
        {kWeight, "abc", false, "5.5", ""},        {kWeight, "1,234.5", true, "1234.5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + c.text);
        prompter->clear();
        EXPECT_EQ(edit(*w, 1, c.column, QLatin1String(c.text)), c.accepted);
        EXPECT_EQ(MyFunc::dfStr(w->Items()[1].cells[c.column]), QLatin1String(c.cell));
        EXPECT_EQ(prompter->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    EXPECT_TRUE(w->Changed());
    // The item number of a loaded row is not edited.
    EXPECT_FALSE(edit(*w, 0, kItem, "7"));
}

TEST_F(DecDataTest, EditedItemIsUpdatedInPlace)
{
    auto w = open("R1");
    ASSERT_TRUE(edit(*w, 0, kWeight, "2.25"));
    // Removing a grid row does not delete the stored item: after the save ddec still has two rows,
    // and item 2 keeps its tar_cl.
    ASSERT_TRUE(w->gridModel->removeRows(1, 1));  // removed from the grid only
    w->SSCommand2_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(count("select * from ddec where refno='R1'"), 2);
    platform::Recordset rs = exportDb().Query("select Weight, invqty from ddec where refno='R1' and item=1");
    EXPECT_EQ(rs.Field("Weight").toDouble(), 2.25);
    // A column that was not edited must survive the save, so invqty is still 10.
    EXPECT_EQ(rs.Field("invqty").toDouble(), 10);
    EXPECT_EQ(count("select * from ddec where refno='R1' and item=2 and tar_cl='8471'"), 1);

    // A row written with a changed number still goes back under the number it was loaded with.
    Sheet sheet{"R1", "R1", "D1", LoadItems(exportDb(), "R1")};
    // The row was loaded as item 1, and loadedItem still says so. The save finds the row by that:
    // Weight 3 lands on item 1 and no item 7 appears.
    sheet.rows[0].cells[kItem] = 7;
    sheet.rows[0].cells[kWeight] = 3;
    EXPECT_EQ(Save(exportDb(), sheet, kSaveProc), SaveResult::Saved);
    EXPECT_EQ(count("select * from ddec where refno='R1'"), 2);
    EXPECT_EQ(count("select * from ddec where refno='R1' and item=1 and Weight=3"), 1);
}

TEST_F(DecDataTest, NewDeclarationCreatesItsHeader)
{
    auto w = open("", "D5");
    EXPECT_TRUE(w->Text1->isEnabled());
    EXPECT_EQ(w->Items().size(), 0);
    // Without a Ref. No. the save stops at its message.
    w->SSCommand2_Click();
    EXPECT_EQ(prompter->texts(), QStringList{QString::fromUtf16(u"ต้องใส่ Ref. no. ด้วย")});

    w->Text1->setText("R5");
    // With no items, row 0 is the new-row line. Typing there turns it into an item and the new-row
    // line moves down to row 1, where the second item is typed.
    ASSERT_TRUE(edit(*w, 0, kItem, "1"));  // typed into the new-row line
    ASSERT_TRUE(edit(*w, 0, kFobVf, "10.5"));
    ASSERT_TRUE(edit(*w, 1, kItem, "2"));
    ASSERT_TRUE(edit(*w, 1, kFobVf, "4"));
    ASSERT_TRUE(edit(*w, 1, kFobVb, "128"));
    prompter->clear();
    w->SSCommand2_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    platform::Recordset h = exportDb().Query("select dec_no, fob_vf, fob_vb from hdec where refno='R5'");
    ASSERT_FALSE(h.IsEOF());
    EXPECT_EQ(h.Field("dec_no").toString(), "D5");
    // The new header gets the sums of the lines: 10.5 + 4 = 14.5 for fob_vf, and 128 for fob_vb,
    // as the first line has none.
    EXPECT_EQ(h.Field("fob_vf").toDouble(), 14.5);
    EXPECT_EQ(h.Field("fob_vb").toDouble(), 128);
    EXPECT_EQ(count("select * from ddec where refno='R5'"), 2);
    // After the first save the declaration counts as an existing one: mRef holds its number and
    // the box is locked, so it cannot be saved under another.
    EXPECT_FALSE(w->Text1->isEnabled());
    EXPECT_EQ(w->mRef, "R5");

    // A second save writes the items only; the header's totals stay.
    ASSERT_TRUE(edit(*w, 0, kFobVf, "99"));
    // With mRef set, this save leaves hdec alone: fob_vf stays 14.5 although the lines now add up
    // to 99 + 4 = 103.
    w->SSCommand2_Click();
    EXPECT_EQ(count("select * from hdec where refno='R5' and fob_vf=14.5"), 1);
    EXPECT_EQ(count("select * from ddec where refno='R5' and item=1 and fob_vf=99"), 1);
}

TEST_F(DecDataTest, SaveChecksWriteNothing)
{
    // Rows without a line number, at positions 2 and 5.
    Sheet sheet{"", "R7", "D7", QVector<DecRow>(5)};
    // Indexes 0, 2 and 3 get the numbers 1, 3 and 4. Index 1 stays without a value and index 4
    // gets 0 below; both count as missing. The message counts from 1 and names both rows, 2 and 5,
    // in one box.
    for (int i : {0, 2, 3})
        sheet.rows[i].cells[kItem] = i + 1;
    sheet.rows[4].cells[kItem] = 0;
    EXPECT_EQ(Save(exportDb(), sheet, kSaveProc), SaveResult::Stopped);
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"บรรทัดที่ 2 ยังไม่มีลำดับที่\r\nบรรทัดที่ 5 ยังไม่มีลำดับที่"));

    // A new Ref. No. that hdec already holds.
    prompter->clear();
    // The empty first field marks the sheet as new, so R1 being in hdec already is a clash. With
    // "R1" there it would be an ordinary save of a loaded declaration.
    Sheet taken{"", "R1", "D1", LoadItems(exportDb(), "R1")};
    // Without loadedItem the row counts as a new one, so a write that slipped through would show
    // up as item 9 under R1.
    taken.rows[0].loadedItem = QVariant();
    taken.rows[0].cells[kItem] = 9;
    EXPECT_EQ(Save(exportDb(), taken, kSaveProc), SaveResult::Refused);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, QString::fromUtf16(u"Ref. no. R1 มีอยู่แล้วจะเขียนทับไม่ได้"));
    EXPECT_EQ(prompter->prompts[0].style, mb::OKOnly | mb::Critical);
    // A refused save must leave mRef empty, or the next try would take the sheet for a stored
    // declaration and skip this check.
    EXPECT_EQ(taken.mRef, "");
    EXPECT_EQ(count("select * from ddec where refno='R1' and item=9"), 0);
    EXPECT_EQ(count("select * from hdec where refno='R7'"), 0);

    // A Ref. No. with no hdec row: the items only, no header.
    Sheet noHeader{"R8", "R8", "D8", QVector<DecRow>(1)};
    // The first field is filled, so the sheet counts as loaded and no header is made, even though
    // hdec has no R8.
    noHeader.rows[0].cells[kItem] = 1;
    EXPECT_EQ(Save(exportDb(), noHeader, kSaveProc), SaveResult::Saved);
    EXPECT_EQ(count("select * from hdec where refno='R8'"), 0);
    EXPECT_EQ(count("select * from ddec where refno='R8'"), 1);
}

TEST_F(DecDataTest, FailedWriteLeavesTheDatabaseAndTheWindow)
{
    // Item 99 is the last row written, so the failure comes after other writes have gone through.
    // That is what shows whether they are rolled back.
    exportDb().Execute("create trigger refuse_99 before insert on ddec when NEW.item = 99 "
                       "begin select raise(abort, 'refused'); end");
    // The first pass edits the stored declaration R1, the second creates R6, where the header must
    // be undone too.
    for (const char* ref : {"R1", ""}) {
        SCOPED_TRACE(ref);
        auto w = open(QLatin1String(ref));
        w->Text1->setText(*ref ? "R1" : "R6");
        // The index of the new-row line: 2 for R1 and 0 for the new declaration. Once 98 is typed
        // there, the next new-row line is one below.
        const int newRow = int(w->Items().size());
        if (*ref) {
            ASSERT_TRUE(edit(*w, 0, kWeight, "8"));
        }
        ASSERT_TRUE(edit(*w, newRow, kItem, "98"));
        ASSERT_TRUE(edit(*w, newRow + 1, kItem, "99"));
        prompter->clear();
        prompter->answer(mb::Yes);  // save at closing
        w->SSCommand1_Click();
        // Two boxes: the question whether to save, then the error report.
        ASSERT_EQ(prompter->prompts.size(), 2);
        EXPECT_EQ(prompter->prompts[0].text, QString::fromUtf16(u"ต้องการบันทึกข้อมูลหรือไม่ ?"));
        EXPECT_TRUE(prompter->prompts[1].text.contains("(Form) frmDecData::Sub SaveRecord"));
        EXPECT_FALSE(w->IsUnloaded());
        EXPECT_TRUE(w->Changed());
        // For the new declaration mRef must still be empty after the failure, so that another try
        // creates the header again.
        EXPECT_EQ(w->mRef, QLatin1String(ref));
        EXPECT_EQ(w->Text1->isEnabled(), !*ref);
        EXPECT_EQ(w->Items().size(), newRow + 2);
        // Item 98 was accepted by the database, so its absence proves the rollback. So does the
        // Null Weight of item 1, which had been set to 8.
        EXPECT_EQ(count("select * from ddec where item in (98, 99)"), 0);
        EXPECT_EQ(count("select * from ddec where refno='R1' and item=1 and Weight is null"), 1);
        EXPECT_EQ(count("select * from hdec where refno='R6'"), 0);
    }
}

TEST_F(DecDataTest, ClosingAsksOnlyAfterEdits)
{
    struct Case {
        int answer;     // 0: nothing edited
        bool lineless;  // a row without a line number
        int written;    // rows of item 1 with Weight 4 afterwards
    };
    // In the last case the save stops at the missing line number and the window closes all the
    // same, with two boxes shown and Weight 4 not written. A failed write, by contrast, keeps the
    // window open.
    const Case cases[] = {{0, false, 0}, {mb::No, false, 0}, {mb::Yes, false, 1}, {mb::Yes, true, 0}};
    for (const Case& c : cases) {
        // The third case stores Weight 4; without this reset the fourth would find that row and
        // count 1 instead of 0.
        exportDb().Execute("update ddec set Weight=NULL where refno='R1'");
        auto w = open("R1");
        if (c.answer) {
            ASSERT_TRUE(edit(*w, 0, kWeight, "4"));
            if (c.lineless) {
                // Row 2 is the new-row line. A weight typed there adds an item without a line
                // number.
                ASSERT_TRUE(edit(*w, 2, kWeight, "1"));
            }
        }
        prompter->clear();
        if (c.answer)
            prompter->answer(c.answer);
        w->SSCommand1_Click();
        EXPECT_TRUE(w->IsUnloaded());
        EXPECT_EQ(prompter->prompts.size(), c.answer ? (c.lineless ? 2 : 1) : 0);
        EXPECT_EQ(count("select * from ddec where refno='R1' and item=1 and Weight=4"), c.written);
    }
}

TEST_F(DecDataTest, CellEditorLeftUnchangedIsNoEdit)
{
    auto w = open("R1");
    QAbstractItemDelegate* delegate = w->TDBGrid1->itemDelegate();
    // Opens the cell editor of a cell, types `typed` (or nothing) and closes it as the grid does.
    auto editCell = [&](int row, int column, const QString* typed) {
        const QModelIndex index = w->gridModel->index(row, column);
        std::unique_ptr<QWidget> editor(delegate->createEditor(w->TDBGrid1->viewport(), QStyleOptionViewItem(), index));
        delegate->setEditorData(editor.get(), index);
        if (typed) {
            if (auto* combo = qobject_cast<QComboBox*>(editor.get()))
                combo->setEditText(*typed);
            else
                qobject_cast<QLineEdit*>(editor.get())->setText(*typed);
        }
        delegate->setModelData(editor.get(), w->gridModel, index);
    };
    const int rows = int(w->Items().size());
    // A cell's text differs from its value, such as 5.500 for 5.5, so writing it back unchanged
    // could pass for an edit.
    for (int column : {int(kWeight), int(kInvQtyU), int(kExchR)}) {
        SCOPED_TRACE(column);
        editCell(1, column, nullptr);     // a loaded cell
        // An editor opened and closed on the new-row line must not add an item.
        editCell(rows, column, nullptr);  // the new-row line
    }
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(w->Items().size(), rows);
    EXPECT_TRUE(prompter->prompts.isEmpty());  // no unit check ran

    const QString typed = QStringLiteral("7");
    // The counterpart: a typed value does get through the same path, so the checks above do not
    // pass merely because the delegate writes nothing.
    editCell(1, kWeight, &typed);
    EXPECT_TRUE(w->Changed());
    EXPECT_DOUBLE_EQ(w->Items().at(1).cells.at(kWeight).toDouble(), 7);
}

TEST_F(DecDataTest, EnterKeyAndListErrors)
{
    auto w = open("R1");
    // The form takes Enter (13) until the grid gets the focus, and then leaves it to the grid.
    // Other keys, such as 65, are not taken.
    EXPECT_TRUE(w->Form_KeyPress(13));
    w->TDBGrid1_GotFocus();
    EXPECT_FALSE(w->Form_KeyPress(13));
    w->TDBGrid1_LostFocus();
    EXPECT_FALSE(w->Form_KeyPress(65));

    // The constructor fills the two code lists, so with the reference connection gone it reports
    // both errors, one per list, before any Form_Activate.
    core::state().mConnRef.reset();
    prompter->clear();
    frmDecData broken;
    const QString conn = "Provider=SQLite;Data Source=" + folder() + "/CUST_REF.db";
    EXPECT_EQ(prompter->texts(), QStringList({"Error : ADODC1 Object required\r\n" + conn
                                                  + "\r\nselect G_UNITC,G_UNITN from RFUNT order by G_UNITC",
                                              "Error : ADODC2Object required\r\n" + conn
                                                  + "\r\nSELECT G_UNITC,G_UNITN FROM RFPKG ORDER BY G_UNITC"}));
}

}  // namespace
