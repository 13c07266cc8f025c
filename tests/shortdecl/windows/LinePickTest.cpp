// The line pick of the grid's line-number button and the key rule of the unit columns: the row is
// filled again from the export declaration line after the line window, without the package-unit
// step; goods and package units turn to capitals, the weight unit does not.
#include "shortdecl/windows/EditorFixture.h"
#include "shortdecl/CellChecks.h"
#include "shortdecl/windows/LineGrid.h"
#include "shortdecl/windows/LineGridDelegate.h"
#include "shortdecl/LinePick.h"
#include "shortdecl/windows/frmDecData.h"
#include "ui/ModalDialog.h"
#include "support/TestDatabases.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace shortdecl;
using LinePick::Outcome;

namespace {

// Fixture for the refill rules: export declaration R1 holds a single line, number 1, with its
// figures in ddec and its invoice details in inv_det. A test builds a stale row with row(),
// refills it and sees by the values which source each cell came from.
class LinePickTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // invqty (100) and qty (90) differ on purpose, so a refilled quantity shows which of the
        // two columns it was read from.
        exportDb().Execute("insert into ddec (refno, item, tar_cl, invqty, qty, unit_pack, fob_vf, exch_r) "
                           "values ('R1', 1, '01012100', 100, 90, 'XX', 1000, 35.5)");
        // The invoice number, invoice date and gross weight stand only in this table, so finding
        // them in a refilled row shows that inv_det was read as well as ddec.
        exportDb().Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) "
                           "values ('R1', 1, 1, 'INV-1', '2024-03-15', 55)");
    }

    // Builds a row whose tariff code "OLD" and quantity 40 match nothing in the database, so a row
    // that was refilled and one left alone can't be confused. The line number is a QVariant so
    // that a test can pass null, zero or text.
    static ShortLine row(const QVariant& lineNo)
    {
        ShortLine r = EmptyLine();
        r[kDecline] = lineNo;
        r[kTarcl] = QStringLiteral("OLD");
        r[kQty] = 40.0;
        return r;
    }
};

TEST(LinePickRules, OnlyTheLineNumberButtonOpensTheWindowAndOnlyWithAnExportDeclaration)
{
    // Both conditions have to hold: a non-empty export reference and the line-number column. Each
    // refusal below breaks just one of them.
    EXPECT_TRUE(LinePick::OpensLineWindow(QStringLiteral("R1"), kDecline));
    EXPECT_FALSE(LinePick::OpensLineWindow(QString(), kDecline));
    EXPECT_FALSE(LinePick::OpensLineWindow(QStringLiteral("R1"), kWeightU));
    EXPECT_FALSE(LinePick::OpensLineWindow(QStringLiteral("R1"), kQty));
}

TEST(LinePickRules, UnitCodesTurnToCapitalsButNotTheWeightUnit)
{
    ShortLine r = EmptyLine();
    r[kQtyU] = QStringLiteral("pce");
    // Mixed case, to show that the whole code is turned to capitals and not just its first letter.
    r[kDeclQtyU] = QStringLiteral("kGm");
    r[kUnitPack] = QStringLiteral("ct");
    r[kWeightU] = QStringLiteral("kgm");
    r[kTarcl] = QStringLiteral("abc");
    LinePick::UpperCaseUnits(r);
    EXPECT_EQ(r[kQtyU], QVariant(QStringLiteral("PCE")));
    EXPECT_EQ(r[kDeclQtyU], QVariant(QStringLiteral("KGM")));
    EXPECT_EQ(r[kUnitPack], QVariant(QStringLiteral("CT")));
    EXPECT_EQ(r[kWeightU], QVariant(QStringLiteral("kgm")));
    EXPECT_EQ(r[kTarcl], QVariant(QStringLiteral("abc")));
    // The per-column rule must name the same three columns that UpperCaseUnits changes; the loop
    // checks columns 0 to 19 so that a further one among them would fail.
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(LinePick::UpperCasedColumn(c), c == kQtyU || c == kDeclQtyU || c == kUnitPack) << c;
}

TEST_F(LinePickTest, RefillAfterTheLineWindow)
{
    ShortLine r = row(1);
    bool changed = false;
    EXPECT_EQ(LinePick::RefillAfterPick(&r, QStringLiteral("R1"), changed), Outcome::Refilled);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(r[kTarcl], QVariant(QStringLiteral("01012100")));
    // 100 is ddec's invqty; it replaces the row's old 40, and ddec's qty of 90 is not used.
    EXPECT_DOUBLE_EQ(CellValue(r[kQty]), 100) << "declared figures over the shipped ones";
    EXPECT_EQ(r[kUnitPack], QVariant(QStringLiteral("XX"))) << "the pick runs no package-unit step";
    EXPECT_EQ(r[kInvno], QVariant(QStringLiteral("INV-1")));
    EXPECT_EQ(r[kInvdate], QVariant(QDate(2024, 3, 15)));
    EXPECT_DOUBLE_EQ(CellValue(r[kGrossdWgt]), 55);
}

TEST_F(LinePickTest, RowsWithoutALineOrWithoutAnExportDeclaration)
{
    // One flag is shared by the null row and the three bad line numbers, so the single check after
    // the loop shows that none of them marked the record as changed.
    bool changed = false;
    EXPECT_EQ(LinePick::RefillAfterPick(nullptr, QStringLiteral("R1"), changed), Outcome::NoLineNumber);
    // A null, a zero and a text that is no number all count as having no line number, and the row
    // comes back exactly as it went in.
    for (const QVariant& lineNo : {QVariant(), QVariant(0), QVariant(QStringLiteral("x"))}) {
        ShortLine r = row(lineNo);
        EXPECT_EQ(LinePick::RefillAfterPick(&r, QStringLiteral("R1"), changed), Outcome::NoLineNumber);
        EXPECT_EQ(r, row(lineNo));
    }
    EXPECT_FALSE(changed);

    ShortLine r = row(1);
    // With a valid line number but no export reference the record is marked as changed even though
    // no cell is altered. The line number is therefore judged before the flag is set, and the
    // reference does not hold the flag back.
    EXPECT_EQ(LinePick::RefillAfterPick(&r, QString(), changed), Outcome::NoExport);
    EXPECT_TRUE(changed);
    EXPECT_EQ(r, row(1));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LinePickTest, LineRemovedFromTheExportDeclaration)
{
    ShortLine r = row(5);
    bool changed = false;
    EXPECT_EQ(LinePick::RefillAfterPick(&r, QStringLiteral("R1"), changed), Outcome::NotFound);
    EXPECT_TRUE(changed);
    EXPECT_EQ(r, row(5));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบลำดับที่ 5 ในใบขน"));
    EXPECT_EQ(prompter->prompts.last().style, platform::mb::Critical);
}

// The grid as the editor builds it: the model over the lines, the cell checks before an edit is
// stored, and the cell editors of the delegate.
class GridEditingTest : public LinePickTest {
protected:
    void SetUp() override
    {
        LinePickTest::SetUp();
        // The model is given a pointer to this vector, so tests can read and write the cells in
        // lines directly and the grid works on the same data.
        lines = {row(1)};
        model = std::make_unique<LineGridModel>(&lines);
        // Runs before an edit is stored: a false result leaves the cell as it was, and value is
        // passed by reference so that a check can rewrite what gets stored.
        model->beforeColUpdate = [this](int r, int column, QVariant& value) {
            return CellChecks::BeforeColUpdate(lines[r], column, value, {QString(), &changed});
        };
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->setItemDelegate(&delegate);
        delegate.listRows = [](int column) {
            return column == kUnitPack ? QList<QStringList>{{"CT", "CARTON"}} : QList<QStringList>{{"PCE", "PIECE"}};
        };
        view->resize(1200, 200);
        view->show();
    }

    // Types a text into a cell's editor and leaves the cell.
    void type(int column, const QString& text)
    {
        const QModelIndex index = model->index(0, column);
        view->setCurrentIndex(index);
        view->edit(index);
        // The view hands back the editor that edit() has just opened. The assertion below ends
        // only this helper on failure, not the test that called it.
        QWidget* editor = view->indexWidget(index);
        ASSERT_NE(editor, nullptr);
        // Columns with a pick list are edited in a combo box, the others in a plain line edit; the
        // keys go to the line edit in either case.
        auto* combo = qobject_cast<QComboBox*>(editor);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
        edit->selectAll();
        // An empty text sends no keys at all, so the selected content has to be deleted by a key
        // of its own.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid stores an edit after the key
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // view goes before the model and delegate it uses, and the model before the lines it points
    // to.
    QVector<ShortLine> lines;
    bool changed = false;
    LineGridDelegate delegate;
    std::unique_ptr<LineGridModel> model;
    std::unique_ptr<QTableView> view;
};

TEST_F(GridEditingTest, RefusedEditKeepsTheCellAndAcceptedOneIsStored)
{
    // The weight unit is not turned to capitals while typing, so "kgm" reaches the check as it
    // stands and is refused; the cell, empty until then, stays null.
    type(kWeightU, QStringLiteral("kgm"));
    EXPECT_TRUE(platform::IsNull(lines[0][kWeightU]));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสหน่วยน้ำหนักไม่ถูกต้อง"));
    type(kWeightU, QStringLiteral("KGM"));
    EXPECT_EQ(lines[0][kWeightU], QVariant(QStringLiteral("KGM")));
    EXPECT_TRUE(changed);
}

TEST_F(GridEditingTest, UnitCodesAreCapitalisedAsTypedAndNumbersFollowTheirPattern)
{
    ref().Execute("insert into rfunt (G_UNITC) values ('PCE')");
    type(kQtyU, QStringLiteral("pce"));
    EXPECT_EQ(lines[0][kQtyU], QVariant(QStringLiteral("PCE")));
    // The letter is dropped, leaving 12345, and the fifth digit is not taken, so 1234 is stored.
    type(kDecline, QStringLiteral("12a345"));
    EXPECT_EQ(lines[0][kDecline].toLongLong(), 1234) << "at most 4 digits";
    // The "x" is dropped, leaving "1,500.5"; the comma is read as a thousands separator, which
    // gives 1500.5.
    type(kDeclQty, QStringLiteral("1,5x00.5"));
    EXPECT_DOUBLE_EQ(CellValue(lines[0][kDeclQty]), 1500.5);
}

TEST_F(GridEditingTest, TypedInvoiceDateBecomesADate)
{
    // A date from 1925 shows why the two texts differ: the cell displays "25", but the editor must
    // start with the full year or the century would be lost.
    lines[0][kInvdate] = QDate(1925, 5, 1);
    const QModelIndex cell = model->index(0, kInvdate);
    EXPECT_EQ(model->data(cell, Qt::DisplayRole).toString(), QStringLiteral("01/05/25"));
    EXPECT_EQ(model->data(cell, Qt::EditRole).toString(), QStringLiteral("01/05/1925")) << "edited with its century";

    struct Case {
        const char* typed;
        QVariant stored;  // what the cell holds after the edit
    };
    // The cases run in this order on one cell. "3/7/2024" is read day first as 3 July 2024, and
    // the refused entries after it expect that date to be still there, so moving a case changes
    // what the others must hold.
    const Case cases[] = {
        {"02/06/1926", QDate(1926, 6, 2)},
        {"3/7/2024", QDate(2024, 7, 3)},
        {"15/03/24", QDate(2024, 7, 3)},    // a two-digit year is refused: the cell keeps its date
        {"31/02/2024", QDate(2024, 7, 3)},  // no such day
        {"15-03-2024", QDate(2024, 7, 3)},  // "-" cannot be typed: "15032024" is no date
        {"", QVariant()},                   // emptied
    };
    for (const Case& c : cases) {
        type(kInvdate, QString::fromLatin1(c.typed));
        EXPECT_EQ(lines[0][kInvdate], c.stored) << c.typed;
    }
    EXPECT_TRUE(prompter->prompts.isEmpty()) << "a refused date shows no message";
}

TEST_F(GridEditingTest, OnlyTheLineNumberColumnHasAButton)
{
    QSignalSpy clicks(&delegate, &LineGridDelegate::buttonClicked);
    // The same click, two pixels inside the right edge and halfway down, is made in three columns;
    // only the line-number cell may answer it with a signal.
    for (int column : {int(kDecline), int(kQty), int(kWeightU)}) {
        const QRect cell = view->visualRect(model->index(0, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, cell.center().y()));
    }
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first().first().toInt(), int(kDecline));
    EXPECT_TRUE(LineGridDelegate::ButtonRect(QRect(0, 0, 80, 20), kQty).isEmpty());
}

// The grid of the editor window: its cell checks, line pick, click and keys.
class EditorGridTest : public editor_test::EditorEnv {
protected:
    // The editor on a stored record of the declaration A0011234567890 (export declaration R1).
    frmShort& onRecord()
    {
        // Gives the declaration line the values that a refill is later expected to bring into the
        // row, such as the FOB value of 100.
        exportDb().Execute("update ddec set tar_cl='01012100', fob_vf=100, exch_r=35 where refno='R1' and item=1");
        addShort(QStringLiteral("ABCD000000001"), QStringLiteral("N"));
        addLine(QStringLiteral("ABCD000000001"), 1, 4);
        frmShort& e = open();
        e.mTransno = QStringLiteral("ABCD000000001");
        e.GetData();
        // Loading may leave traces of its own, so the flag and the recorded messages are cleared;
        // what a test then finds comes from its own steps.
        e.mChanged = false;
        prompter->clear();
        return e;
    }

    static bool setCell(frmShort& e, int row, int column, const QString& text)
    {
        // Goes straight to the model, without a cell editor, so the text is not filtered as it is
        // when typed. The result is false when the edit was refused.
        return e.gridModel->setData(e.gridModel->index(row, column), text, Qt::EditRole);
    }
};

TEST_F(EditorGridTest, CellEditsGoThroughTheChecks)
{
    frmShort& e = onRecord();
    ASSERT_EQ(e.mExpRefno, QStringLiteral("R1"));
    EXPECT_FALSE(setCell(e, 0, kWeightU, QStringLiteral("kgm")));
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสหน่วยน้ำหนักไม่ถูกต้อง"));
    EXPECT_EQ(e.arShortDet[0][kWeightU], QVariant(QStringLiteral("KGM")));
    EXPECT_FALSE(e.mChanged);

    // With 10 pieces worth 100 at a rate of 35, changing the quantity to 5 gives 100 / 10 * 5 = 50
    // in foreign currency and 50 * 35 = 1750 in baht.
    e.arShortDet[0][kQty1] = 10.0;
    e.arShortDet[0][kFob1Vf] = 100.0;
    e.arShortDet[0][kExch] = 35.0;
    EXPECT_TRUE(setCell(e, 0, kQty, QStringLiteral("5")));
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVf]), 50);
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVb]), 1750);
    EXPECT_TRUE(e.mChanged);
    EXPECT_EQ(e.lbl_SumFOB->text(), QStringLiteral("100.00")) << "the sums keep the loaded lines";

    const auto* heading = e.findChild<QLabel*>(QStringLiteral("TDBGrid1Caption"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QString::fromUtf16(u"ส่งออกจริง"));
}

TEST_F(EditorGridTest, LinePickOpensTheLineWindowAndRefillsTheRow)
{
    frmShort& e = onRecord();
    QStringList opened;
    // The hook answers in place of the modal dialog, so the test does not wait for a user. It
    // reports Rejected, and the row is refilled all the same: the refill does not depend on how
    // the window was closed.
    ui::SetModalHook([&](QDialog& d) {
        if (auto* lines = qobject_cast<frmDecData*>(&d)) {
            opened << lines->mRef + QLatin1Char(' ') + lines->mDecno;
            EXPECT_FALSE(lines->mViewOnly);
        }
        return int(QDialog::Rejected);
    });
    // The button handler is told only the column, so the row has to be made current first.
    e.TDBGrid1->setCurrentIndex(e.gridModel->index(0, kDecline));
    e.TDBGrid1_ButtonClick(kWeightU);
    EXPECT_TRUE(opened.isEmpty()) << "only the line-number button opens it";
    e.TDBGrid1_ButtonClick(kDecline);
    EXPECT_EQ(opened, QStringList{QStringLiteral("R1 A0011234567890")});
    // The stored line was added with a quantity of 4; the 10 can only have come with the refill.
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kQty]), 10) << "declared figures from ddec";
    EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kFobVf]), 100);
    EXPECT_TRUE(e.mChanged);

    e.mExpRefno.clear();
    e.TDBGrid1_ButtonClick(kDecline);
    EXPECT_EQ(opened.size(), 1) << "no export declaration known: nothing opens";
}

TEST_F(EditorGridTest, LinePickOnALockedRecordOnlyShowsTheLineWindow)
{
    for (const char* status : {"W", "O", "A"}) {
        SCOPED_TRACE(status);
        // Each round adds the same record again under the same number, so the lines and header of
        // the round before are removed first.
        own().Execute("delete from short_det");
        own().Execute("delete from short_hdr");
        frmShort& e = onRecord();
        own().Execute("update short_hdr set STATUS=? where TRANSNO='ABCD000000001'", {QString::fromLatin1(status)});
        // The status was changed in the database after the editor had loaded the record, so it is
        // loaded again to take up the lock; the flag and messages are then reset a second time.
        e.GetData();
        e.mChanged = false;
        prompter->clear();
        ASSERT_TRUE(e.mLocked);
        QList<bool> readOnly;
        ui::SetModalHook([&](QDialog& d) {
            if (auto* lines = qobject_cast<frmDecData*>(&d)) {
                // The activation step is called by hand, before ReadOnly() is asked, because the
                // hook stands in for showing the window.
                lines->Form_Activate();
                readOnly << (lines->mViewOnly && lines->ReadOnly());
            }
            return int(QDialog::Rejected);
        });
        const auto before = e.arShortDet;
        e.TDBGrid1->setCurrentIndex(e.gridModel->index(0, kDecline));
        prompter->answer(platform::mb::No);  // were a refill offered
        e.TDBGrid1_ButtonClick(kDecline);
        EXPECT_EQ(readOnly, QList<bool>{true});
        EXPECT_EQ(e.arShortDet, before) << "nothing refilled";
        EXPECT_DOUBLE_EQ(CellValue(e.arShortDet[0][kQty]), 4);
        EXPECT_FALSE(e.mChanged);
        EXPECT_TRUE(prompter->prompts.isEmpty());
        // The stored line is checked as well as the one in memory: the pick must not write to the
        // database either.
        EXPECT_EQ(own().Query("select QTY from short_det where TRANSNO='ABCD000000001'").Field(0).toDouble(), 4.0);
    }
}

TEST_F(EditorGridTest, ClickKeysAndUnitCapitals)
{
    frmShort& e = onRecord();
    // A mere click on the grid marks the record as changed, without any edit.
    e.TDBGrid1_Click();
    EXPECT_TRUE(e.mChanged);

    e.TDBGrid1->setCurrentIndex(e.gridModel->index(0, kQtyU));
    // Written straight into the array, past the cell checks, so that the key release alone
    // accounts for the capitals.
    e.arShortDet[0][kQtyU] = QStringLiteral("pce");
    e.arShortDet[0][kWeightU] = QStringLiteral("kgm");
    QTest::keyRelease(e.TDBGrid1, Qt::Key_A);
    EXPECT_EQ(e.arShortDet[0][kQtyU], QVariant(QStringLiteral("PCE")));
    EXPECT_EQ(e.arShortDet[0][kWeightU], QVariant(QStringLiteral("kgm")));

    QTest::keyClick(e.TDBGrid1, Qt::Key_Down);
    ASSERT_EQ(e.arShortDet.size(), 2) << "Down on the last row opens a new line";
    QTest::keyClick(e.TDBGrid1, Qt::Key_Down);
    EXPECT_EQ(e.arShortDet.size(), 2) << "not while the new line has no number";
    e.TDBGrid1->selectRow(1);
    QTest::keyClick(e.TDBGrid1, Qt::Key_Delete);
    EXPECT_EQ(e.arShortDet.size(), 1);
    EXPECT_EQ(e.arShortDet[0][kDecline].toInt(), 1);

    // Switched off directly here, without loading a locked record; the same key that added a line
    // above must now do nothing.
    e.gridModel->AllowAddNew = false;
    e.TDBGrid1->setCurrentIndex(e.gridModel->index(0, kDecline));
    QTest::keyClick(e.TDBGrid1, Qt::Key_Down);
    EXPECT_EQ(e.arShortDet.size(), 1) << "a locked record adds no line";
}

}  // namespace
