// The line grid's cell checks: which edits each column refuses, with which message, whether the
// record counts as changed, and the line refill from the export declaration when a line number
// is typed.
#include "core/ProgramState.h"
#include "shortdecl/CellChecks.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace shortdecl;
namespace mb = platform::mb;

namespace {

// The fixture seeds export declaration R1 with two lines, one quantity unit and one package unit,
// and every edit goes through check(), which hands the typed value to CellChecks::BeforeColUpdate.
// A test then looks at four results: the returned verdict, the value as rewritten for the grid,
// the other cells of the row, and the changed flag. Messages are collected by the prompter.
// Without a declaration reference a line number is judged alone; with R1 it also refills the row
// from the seeded lines.
class CellChecksTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The figures differ from each other, so a value landing in the wrong column is noticed:
        // invqty 100 against qty 90, Weight 50 against the invoice line's gross 55. fob_vb is 1000
        // * 35.5 = 35500. Package unit XX is deliberately absent from rfpkg.
        exportDb().Execute(
            "insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, num_pack, unit_pack, "
            "Weight, weight_u, fob_vf, fob_vb, exch_r) values ('R1', 1, '01012100', '001', 100, 'PCE', 90, 'KGM', "
            "5, 'XX', 50, 'KGM', 1000, 35500, 35.5)");
        exportDb().Execute(
            "insert into ddec (refno, item, tar_cl, unit_pack, invqty) values ('R1', 2, '02023000', 'CT', 7)");
        exportDb().Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) "
                           "values ('R1', 1, 1, 'INV-1', '2024-03-15', 55)");
        ref().Execute("insert into rfunt (G_UNITC) values ('PCE')");
        ref().Execute("insert into rfpkg (G_UNITC) values ('CT')");
    }

    // A row as the grid holds it before the edit.
    static ShortLine startRow()
    {
        // These values match nothing in R1, so a refilled cell can be told from a kept one. ZZ is
        // no known package unit either, which shows when the unit is checked although nobody
        // edited it.
        ShortLine row = EmptyLine();
        row[kDecline] = 3;
        row[kTarcl] = QStringLiteral("OLD");
        row[kQty] = 10.0;
        row[kUnitPack] = QStringLiteral("ZZ");
        row[kGrossdWgt] = 9.0;
        row[kInvno] = QStringLiteral("OLD-INV");
        row[kInvdate] = QDate(2020, 1, 2);
        return row;
    }

    // Runs one edit as the grid would. BeforeColUpdate may rewrite the value, so it gets a copy
    // and the result is handed out through stored, also after a refusal. The edited cell itself is
    // not written into row. GridState holds a pointer to the caller's flag, so changed starts with
    // whatever the caller set.
    bool check(ShortLine& row, int column, const QVariant& typed, const QString& exportRef, bool& changed,
               QVariant* stored = nullptr)
    {
        CellChecks::GridState st{exportRef, &changed};
        QVariant value = typed;
        const bool ok = CellChecks::BeforeColUpdate(row, column, value, st);
        if (stored)
            *stored = value;
        return ok;
    }
};

struct Case {
    int column;
    QVariant typed;
    bool accepted;
    const char16_t* message;  // nullptr: no message
    // Only the icon part of the style; the comparison below adds mb::OKOnly.
    int style;
    bool changed;
};

// Runs every case with an empty export reference, so line number 7 is accepted without a lookup.
// The start row's unknown unit ZZ also has to survive here, since the whole row is compared with
// its copy.
TEST_F(CellChecksTest, EachColumnAcceptsOrRefusesWithItsMessage)
{
    // Quantity and package units may be empty, a weight unit may not. Weight units are compared
    // exactly: lower case, a blank on either side or a shortened code is refused, and so is PCE
    // although it is a known quantity unit. The tariff code, FOB and exchange rate cases are
    // accepted without marking the record changed.
    const Case cases[] = {
        {kDecline, QString(), false, u"ต้องใส่ลำดับรายการในใบขนด้วย", mb::OKOnly, false},
        {kDecline, QStringLiteral("0"), false, u"ต้องใส่ลำดับรายการในใบขนด้วย", mb::OKOnly, false},
        {kDecline, QStringLiteral("abc"), false, u"ต้องใส่ลำดับรายการในใบขนด้วย", mb::OKOnly, false},
        {kDecline, QStringLiteral("7"), true, nullptr, 0, true},  // no export declaration known
        {kQty, QStringLiteral("-1"), false, u"ปริมาณเป็นลบไม่ได้", mb::Critical, false},
        {kQtyU, QString(), true, nullptr, 0, true},
        {kQtyU, QStringLiteral("PCE"), true, nullptr, 0, true},
        {kQtyU, QStringLiteral("XYZ"), false, u"ไม่พบรหัสหน่วยปริมาณ", mb::Critical, false},
        {kDeclQtyU, QStringLiteral("XYZ"), false, u"ไม่พบรหัสหน่วยปริมาณ", mb::Critical, false},
        {kDeclQtyU, QStringLiteral("PCE"), true, nullptr, 0, true},
        {kUnitPack, QStringLiteral("CT"), true, nullptr, 0, true},
        {kUnitPack, QString(), true, nullptr, 0, true},
        {kUnitPack, QStringLiteral("ZZ"), false, u"ไม่พบรหัสหน่วยหีบห่อ", mb::Critical, false},
        {kWeight, QStringLiteral("-0.5"), false, u"น้ำหนักสุทธิเป็นลบไม่ได้", mb::Critical, false},
        {kWeight, QStringLiteral("0"), true, nullptr, 0, true},
        {kWeightU, QStringLiteral("KGM"), true, nullptr, 0, true},
        {kWeightU, QStringLiteral("TNE"), true, nullptr, 0, true},
        {kWeightU, QStringLiteral("GRM"), true, nullptr, 0, true},
        {kWeightU, QStringLiteral("CTM"), true, nullptr, 0, true},
        {kWeightU, QStringLiteral("kgm"), false, u"รหัสหน่วยน้ำหนักไม่ถูกต้อง", mb::Critical, false},
        {kWeightU, QStringLiteral(" KGM"), false, u"รหัสหน่วยน้ำหนักไม่ถูกต้อง", mb::Critical, false},
        {kWeightU, QStringLiteral("KGM "), false, u"รหัสหน่วยน้ำหนักไม่ถูกต้อง", mb::Critical, false},
        {kWeightU, QStringLiteral("KG"), false, u"รหัสหน่วยน้ำหนักไม่ถูกต้อง", mb::Critical, false},
        {kWeightU, QStringLiteral("PCE"), false, u"รหัสหน่วยน้ำหนักไม่ถูกต้อง", mb::Critical, false},
        {kWeightU, QString(), false, u"รหัสหน่วยน้ำหนักไม่ถูกต้อง", mb::Critical, false},
        {kTarcl, QStringLiteral("anything"), true, nullptr, 0, false},
        {kFobVb, QStringLiteral("123.45"), true, nullptr, 0, false},
        {kExch, QStringLiteral("36"), true, nullptr, 0, false},
        {kDeclQty, QStringLiteral("12x"), false, nullptr, 0, false},  // no number: refused, no message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("column %1, typed '%2'").arg(c.column).arg(c.typed.toString()).toStdString());
        // The prompter is shared by all cases; messages left from the previous one would break the
        // count of exactly one.
        prompter->clear();
        ShortLine row = startRow();
        const ShortLine before = row;
        bool changed = false;
        EXPECT_EQ(check(row, c.column, c.typed, QString(), changed), c.accepted);
        EXPECT_EQ(changed, c.changed);
        if (c.message) {
            // Asserted rather than expected, because last() must not be called on an empty list.
            ASSERT_EQ(prompter->prompts.size(), 1);
            EXPECT_EQ(prompter->lastText(), QString::fromUtf16(c.message));
            EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | c.style);
        } else {
            EXPECT_TRUE(prompter->prompts.isEmpty());
        }
        EXPECT_EQ(row, before) << "no other cell changes";
    }
}

TEST_F(CellChecksTest, TypedNumbersAreStoredAsNumbers)
{
    ShortLine row = startRow();
    bool changed = false;
    QVariant stored;
    // Outer blanks and the thousands comma are dropped before the conversion, so the grid receives
    // the number 1234.5 and not the text.
    ASSERT_TRUE(check(row, kDeclQty, QStringLiteral(" 1,234.5 "), QString(), changed, &stored));
    EXPECT_EQ(stored, QVariant(1234.5));
    ASSERT_TRUE(check(row, kDecline, QStringLiteral("12"), QString(), changed, &stored));
    EXPECT_EQ(stored.toLongLong(), 12);
    // An emptied number cell becomes Null, not 0.
    ASSERT_TRUE(check(row, kNumPack, QString(), QString(), changed, &stored));
    EXPECT_TRUE(platform::IsNull(stored));
    ASSERT_TRUE(check(row, kTarst, QStringLiteral(" 001 "), QString(), changed, &stored));
    EXPECT_EQ(stored, QVariant(QStringLiteral(" 001 "))) << "text kept as typed";
}

// Starts from a flag already set: neither a refused line number nor an accepted FOB value may undo
// an earlier change.
TEST_F(CellChecksTest, ChangedFlagIsNeverCleared)
{
    ShortLine row = startRow();
    bool changed = true;
    EXPECT_FALSE(check(row, kDecline, QStringLiteral("0"), QString(), changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(check(row, kFobVf, QStringLiteral("5"), QString(), changed));
    EXPECT_TRUE(changed);
}

TEST_F(CellChecksTest, LineNumberFillsTheRowFromTheExportDeclaration)
{
    ShortLine row = startRow();
    bool changed = false;
    QVariant stored;
    // The typed 1 comes back through stored while the row still holds line number 3; every other
    // cell checked below is filled by the refill.
    ASSERT_TRUE(check(row, kDecline, QStringLiteral("1"), QStringLiteral("R1"), changed, &stored));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(stored.toLongLong(), 1);
    EXPECT_EQ(row[kDecline].toInt(), 3) << "the edited cell is stored by the grid";
    EXPECT_EQ(row[kTarcl], QVariant(QStringLiteral("01012100")));
    EXPECT_EQ(row[kTarst], QVariant(QStringLiteral("001")));
    // The shipped quantity starts from invqty (100), the declared quantity from qty (90).
    EXPECT_DOUBLE_EQ(CellValue(row[kQty]), 100);
    EXPECT_EQ(row[kQtyU], QVariant(QStringLiteral("PCE")));
    EXPECT_DOUBLE_EQ(CellValue(row[kDeclQty]), 90);
    EXPECT_EQ(row[kDeclQtyU], QVariant(QStringLiteral("KGM")));
    EXPECT_DOUBLE_EQ(CellValue(row[kNumPack]), 5);
    EXPECT_EQ(row[kUnitPack], QVariant(QString())) << "XX is not a package unit: emptied";
    EXPECT_DOUBLE_EQ(CellValue(row[kWeight]), 50);
    EXPECT_EQ(row[kWeightU], QVariant(QStringLiteral("KGM")));
    EXPECT_DOUBLE_EQ(CellValue(row[kFobVf]), 1000);
    EXPECT_DOUBLE_EQ(CellValue(row[kFobVb]), 35500);
    EXPECT_DOUBLE_EQ(CellValue(row[kGrossdWgt]), 55);
    EXPECT_EQ(row[kInvno], QVariant(QStringLiteral("INV-1")));
    EXPECT_EQ(row[kInvdate], QVariant(QDate(2024, 3, 15))) << "the invoice date keeps its date value";
    // The second set of quantity and FOB columns receives the same figures as the first, here 100,
    // 1000 and 35500.
    EXPECT_DOUBLE_EQ(CellValue(row[kQty1]), 100);
    EXPECT_DOUBLE_EQ(CellValue(row[kFob1Vf]), 1000);
    EXPECT_DOUBLE_EQ(CellValue(row[kFob1Vb]), 35500);
    EXPECT_DOUBLE_EQ(CellValue(row[kExch]), 35.5);
}

TEST_F(CellChecksTest, LineWithoutInvoiceLineKeepsInvoiceColumns)
{
    ShortLine row = startRow();
    bool changed = false;
    ASSERT_TRUE(check(row, kDecline, QStringLiteral("2"), QStringLiteral("R1"), changed));
    EXPECT_EQ(row[kTarcl], QVariant(QStringLiteral("02023000")));
    EXPECT_EQ(row[kTarst], QVariant(QString())) << "Null text reads as empty";
    EXPECT_DOUBLE_EQ(CellValue(row[kQty1]), 7);
    EXPECT_EQ(row[kUnitPack], QVariant(QStringLiteral("CT")));
    // With no invoice line found, gross weight, invoice number and invoice date stay as in the
    // start row, while the ddec columns are overwritten even where the source is Null.
    EXPECT_DOUBLE_EQ(CellValue(row[kGrossdWgt]), 9);
    EXPECT_EQ(row[kInvno], QVariant(QStringLiteral("OLD-INV")));
    EXPECT_EQ(row[kInvdate], QVariant(QDate(2020, 1, 2)));
}

// Unlike the refusals in the table above, this one marks the record changed. The message quotes
// the text as typed, 09 and not 9. Of the row only the package unit differs afterwards: ZZ is not
// in rfpkg and is emptied.
TEST_F(CellChecksTest, MissingLineIsRefusedButStillChecksThePackageUnit)
{
    ShortLine row = startRow();
    bool changed = false;
    EXPECT_FALSE(check(row, kDecline, QStringLiteral("09"), QStringLiteral("R1"), changed));
    EXPECT_TRUE(changed);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบลำดับที่ 09 ในใบขน"));
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | mb::Critical);
    ShortLine expected = startRow();
    expected[kUnitPack] = QString();
    EXPECT_EQ(row, expected);
}

TEST_F(CellChecksTest, FailedLookupRefusesAfterTheErrorReport)
{
    // Without the reference connection the unit lookup cannot run. PCE would otherwise be
    // accepted, so the refusal comes from the failure alone, and the flag stays clear.
    core::state().mConnRef.reset();
    ShortLine row = startRow();
    bool changed = false;
    EXPECT_FALSE(check(row, kQtyU, QStringLiteral("PCE"), QString(), changed));
    EXPECT_FALSE(changed);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmShort::Sub TDBGrid1_BeforeColUpdate")));
}

// Reads the number at the start of a text and ignores the rest; text without one gives 0. Leading
// blanks are skipped and an exponent counts, so 1e2 is 100. A comma ends the number: 1,234 gives
// 1, unlike the cell conversion, which turns 1,234.5 into 1234.5.
TEST(CellChecksReading, LeadingNumber)
{
    const std::pair<QVariant, double> cases[] = {
        {QVariant(), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("  -3.5x"), -3.5},
        {QStringLiteral("1e2"), 100},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("1,234"), 1},
        {QVariant(2.25), 2.25},
        {QStringLiteral("0"), 0},
        {QStringLiteral("-"), 0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_DOUBLE_EQ(CellChecks::LeadingNumber(value), expected) << value.toString().toStdString();
}

TEST(CellChecksReading, InputPatterns)
{
    // The pattern admits at most four digits, so 9999 is the highest line number. It also lets an
    // empty text and 0 through; those are refused by the cell check.
    EXPECT_EQ(CellChecks::InputPattern(kDecline), QStringLiteral("^[0-9]{0,4}$"));
    EXPECT_FALSE(CellChecks::InputPattern(kQty).isEmpty());
    // An empty pattern means no restriction while typing; a weight unit is judged by
    // BeforeColUpdate.
    EXPECT_TRUE(CellChecks::InputPattern(kTarcl).isEmpty());
    EXPECT_TRUE(CellChecks::InputPattern(kWeightU).isEmpty());
}

}  // namespace

namespace {

TEST_F(CellChecksTest, RefillTakesTheInvoiceLineTheCopyTakes)
{
    // Stored out of order: the copy takes the first by invoice number, whatever the row order.
    exportDb().Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) "
                       "values ('R1', 2, 1, 'INV-9', '2024-05-01', 1)");
    // Both insertion order and item order would pick INV-9; only the order by invoice number gives
    // INV-2. Date and gross weight must come from that same row.
    exportDb().Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) "
                       "values ('R1', 2, 2, 'INV-2', '2024-04-01', 2)");
    ShortLine row = startRow();
    bool changed = false;
    ASSERT_TRUE(check(row, kDecline, QStringLiteral("2"), QStringLiteral("R1"), changed));
    EXPECT_EQ(row[kInvno], QVariant(QStringLiteral("INV-2")));
    EXPECT_EQ(row[kInvdate], QVariant(QDate(2024, 4, 1)));
    EXPECT_DOUBLE_EQ(CellValue(row[kGrossdWgt]), 2);
}

}  // namespace
