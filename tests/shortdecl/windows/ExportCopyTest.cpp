// Filling a short declaration from an export declaration: the header, the refusal of a declaration
// that another short declaration covers, the goods-transport number and the copy of the lines.
#include "shortdecl/windows/EditorFixture.h"
#include "shortdecl/windows/frmGetExport.h"
#include "ui/ModalDialog.h"

#include "core/ProgramState.h"
#include "shortdecl/ExportCopy.h"
#include "support/TestDatabases.h"
#include "support/windows/WaitCursorWatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// The name handed to every fill and goods-number call here. AirModeUnknownUnitAndBadBrokerBranch
// looks for the same text, written out again, in the error message, so the two literals must
// change together.
const QString kGetExpData = QStringLiteral("(Form) frmShort::Sub GetExpData");

using ExportCopy::ExpData;
using shortdecl::ShortRecord;

// Seeds export declaration R1 with a header, two lines and two invoice lines, then leaves each
// test to change that data before it fills or copies.
class ExportCopyTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        // Has to come first, because the inserts below run on the databases that the base
        // environment sets up.
        DbEnv::SetUp();
        // The blanks around dec_no and the fourth decimal of GROSSWGT are deliberate: the fill is
        // expected to give A0011234567890 and 1234.568, so values passed through unchanged would
        // fail.
        exportDb().Execute(
            "insert into hdec (refno, dec_no, tran_mode, voy, GROSSWGT, comp_tax, comp_branc, broker_tax, broker_brh, "
            "Cancel) values ('R1', ' A0011234567890 ', '1', 'V9', 1234.5678, '0105551234567', 2, '0105559999999', 5, 0)");
        // TOTNETW has five decimals so that rounding to 100.123 shows, and the vessel name is
        // longer than ten characters so that the cut made for FLIGHTNO shows.
        exportDb().Execute(
            "insert into inv_hdr (refno, cmcode, totpack, packu, GROWU, TOTNETW, NETWU, rele_port, vesname1, M3PL_CODE) "
            "values ('R1', 'C001', 10, 'CT', 'KGM', 100.12345, 'TNE', '2801', 'OCEAN QUEEN EXPRESS', 'P1')");
        // Makes CT a known package unit. A header whose unit has no row here, such as ZZ, ends
        // with an empty TOTUNITPACK.
        ref().Execute("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')");
        // Lines stored out of order; line 1 has two invoice lines, line 2 none.
        exportDb().Execute(
            "insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, Weight, weight_u, num_pack, "
            "unit_pack, fob_vf, fob_vb, exch_r) values ('R1', 2, '8471', '000', 20, 'PCE', 40, 'KGM', 7.5, 'KGM', 3, "
            "'CT', 200.5, 6500.25, 32.4)");
        // The nulls in num_pack and unit_pack check that an absent package count is copied as null
        // and not turned into 0.
        exportDb().Execute(
            "insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, Weight, weight_u, num_pack, "
            "unit_pack, fob_vf, fob_vb, exch_r) values ('R1', 1, '8473', '100', 10, 'PCE', 12, 'KGM', 1.25, 'KGM', "
            "NULL, NULL, 100, 3240, 32.4)");
        // Item order and invoice-number order disagree on purpose: INV-B is item 1 and INV-A item
        // 2. Taking the first by item would give a gross weight of 9.5, while the copy test
        // expects 4.5 from INV-A.
        exportDb().Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) values "
                           "('R1', 1, 1, 'INV-B', '1925-06-01', 9.5)");
        exportDb().Execute("insert into inv_det (refno, decl, item, invno, invdate, gross_wgt) values "
                           "('R1', 1, 2, 'INV-A', '1925-05-01', 4.5)");
    }

    // The default number is R1's dec_no without its blanks, so a row added this way covers R1. The
    // status is a QVariant so that a null one can be stored too.
    void addShort(const QString& transno, const QVariant& status, const QString& decno = "A0011234567890")
    {
        own().Execute("insert into short_hdr (TRANSNO, DECNO, STATUS) values (?,?,?)", {transno, decno, status});
    }

    // A record with a line and header values that a fill must leave or replace.
    static ShortRecord openRecord(const QString& transno)
    {
        ShortRecord rec;
        rec.mTransno = transno;
        rec.DECNO = "OLD";
        rec.CONTNO = "CONT-KEPT";
        rec.GOODSNO = "G-KEPT";
        // Differs from the 5 stored for R1, which lets a test tell a replaced branch from a kept
        // one.
        rec.mBrokerBrch = 9;
        // One line is enough to tell the outcomes apart: the list is empty after a successful fill
        // and still has size 1 after a refusal or when no header is found.
        rec.arShortDet << shortdecl::EmptyLine();
        return rec;
    }
};

// Sea mode, tran_mode 1, with all values usable: the fill replaces the header, empties the lines
// and shows no message.
TEST_F(ExportCopyTest, FillsTheHeader)
{
    ShortRecord rec = openRecord("New");
    EXPECT_EQ(ExportCopy::FillFromExport(rec, "R1", kGetExpData), ExpData::Filled);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_TRUE(rec.arShortDet.isEmpty());
    EXPECT_EQ(rec.DECNO, "A0011234567890");
    // Set along with DECNO, and also without the blanks of the stored number.
    EXPECT_EQ(rec.mLastDecno, "A0011234567890");
    EXPECT_EQ(rec.mExpRefno, "R1");
    EXPECT_EQ(rec.CMCODE, "C001");
    EXPECT_EQ(rec.TOTNUMPACK.toDouble(), 10);
    EXPECT_EQ(rec.TOTUNITPACK, "CT");
    EXPECT_EQ(rec.TRANTYPE, "1");
    EXPECT_EQ(rec.VESSEL, "OCEAN QUEEN EXPRESS");
    EXPECT_EQ(rec.VOY, "V9");
    EXPECT_EQ(rec.LOAD_PORT, "2801");
    EXPECT_DOUBLE_EQ(rec.GROSSWGT.toDouble(), 1234.568);
    EXPECT_EQ(rec.GROWU, "KGM");
    EXPECT_DOUBLE_EQ(rec.TOTNETW.toDouble(), 100.123);
    // Compared as text as well, since the rounded weight has to read 100.123 with no trailing
    // digits from the stored 100.12345.
    EXPECT_EQ(rec.mTotNetW.toString(), "100.123");
    EXPECT_EQ(rec.TOTNETWUNIT, "TNE");
    EXPECT_EQ(rec.mCompTax.toString(), "0105551234567");
    EXPECT_EQ(rec.mCompBrch.toString(), "2");
    EXPECT_EQ(rec.mBrokerTax, "0105559999999");
    EXPECT_EQ(rec.mBrokerBrch, 5);
    // Fields the fill does not name keep their values; no 3PL code without the 3PL feature.
    EXPECT_EQ(rec.CONTNO, "CONT-KEPT");
    EXPECT_EQ(rec.GOODSNO, "G-KEPT");
    EXPECT_EQ(rec.M3PL_CODE, "");

    // The flag turns on the 3PL code. A second record is filled, so P1 can't be mixed up with
    // anything the first fill left behind.
    core::state().bSendControl = true;
    ShortRecord with3pl = openRecord("New");
    ExportCopy::FillFromExport(with3pl, "R1", kGetExpData);
    EXPECT_EQ(with3pl.M3PL_CODE, "P1");
}

// Three departures from the plain header in one fill: mode 4, a package unit without a reference
// row and a null broker branch. None of them stops the fill, which still returns Filled.
TEST_F(ExportCopyTest, AirModeUnknownUnitAndBadBrokerBranch)
{
    // A null branch can't be converted to a whole number, which gives the single Type mismatch
    // message below. The record's own branch, 9, then stays.
    exportDb().Execute("update hdec set tran_mode='4', broker_brh=NULL where refno='R1'");
    exportDb().Execute("update inv_hdr set packu='ZZ' where refno='R1'");
    ShortRecord rec = openRecord("New");
    EXPECT_EQ(ExportCopy::FillFromExport(rec, "R1", kGetExpData), ExpData::Filled);
    EXPECT_EQ(rec.GOODSNO, " A0011234567890 ");  // the declaration number as stored
    // Mode 4 puts the vessel name into FLIGHTNO, cut to its first ten characters: OCEAN QUEEN
    // EXPRESS becomes OCEAN QUEE.
    EXPECT_EQ(rec.FLIGHTNO, "OCEAN QUEE");
    EXPECT_EQ(rec.TOTUNITPACK, "");
    EXPECT_EQ(rec.mBrokerBrch, 9);  // kept
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmShort::Sub GetExpData"));
    EXPECT_TRUE(prompter->prompts[0].text.contains("Type mismatch"));
}

TEST_F(ExportCopyTest, CoveredDeclarationIsRefusedBeforeAnythingChanges)
{
    // One stored short declaration, ABCD000000001, is tried with varying status against the number
    // of the record being filled. The refusal depends on both.
    struct Case {
        QVariant status;
        const char* openTransno;
        bool refused;
    };
    // A status of D or null does not cover the declaration, because the condition status<>'D' in
    // CoveredSql is not true for null either. The last two rows differ in the open number alone:
    // the record's own row is no obstacle, while another record's is.
    const Case cases[] = {
        {"N", "New", true},           {"O", "New", true},
        {"W", "New", true},           {"E", "New", true},
        {"A", "New", true},           {"U", "New", true},
        {"X", "New", true},           {"D", "New", false},
        {QVariant(), "New", false},   {"N", "ABCD000000001", false},  // the open record itself
        {"N", "ABCD000000002", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toString().toStdString() + " " + c.openTransno);
        // Each case inserts the same TRANSNO again, and a row left from the case before would also
        // count as cover.
        own().Execute("delete from short_hdr");
        addShort("ABCD000000001", c.status);
        // The prompts are counted per case, so those of the case before have to go first.
        prompter->clear();
        ShortRecord rec = openRecord(QLatin1String(c.openTransno));
        const ExpData result = ExportCopy::FillFromExport(rec, "R1", kGetExpData);
        if (c.refused) {
            EXPECT_EQ(result, ExpData::Refused);
            ASSERT_EQ(prompter->prompts.size(), 1);
            // The message names the short declaration that already covers the goods, not the open
            // record, so the user can look it up.
            EXPECT_EQ(prompter->prompts[0].text,
                      QString::fromUtf16(u"รายการนี้ได้ทำรายการ Short ไปแล้วที่ ref.no. ABCD000000001 จะทำซ้ำไม่ได้"));
            EXPECT_EQ(prompter->prompts[0].style, platform::mb::OKOnly | platform::mb::Critical);
            EXPECT_EQ(rec.arShortDet.size(), 1);  // nothing emptied
            EXPECT_EQ(rec.DECNO, "OLD");
            // Together with the two checks above, this shows that the cover is looked up before
            // the record is touched: no export reference, old number and line still there.
            EXPECT_EQ(rec.mExpRefno, "");
        } else {
            EXPECT_EQ(result, ExpData::Filled);
            EXPECT_TRUE(prompter->prompts.isEmpty());
            EXPECT_TRUE(rec.arShortDet.isEmpty());
        }
    }
}

// Covers the ways to find no header: no reference number at all, a declaration without an inv_hdr
// row, a cancelled one and an unknown one. The record must stay as it was and the user gets no
// message, so the caller has the result value alone to go by.
TEST_F(ExportCopyTest, NothingFilledWithoutAHeaderRow)
{
    // HeaderSql joins hdec with inv_hdr, so an hdec row by itself yields nothing.
    exportDb().Execute("insert into hdec (refno, dec_no, Cancel) values ('R2', 'B001', 0)");  // no inv_hdr
    exportDb().Execute("insert into hdec (refno, dec_no, Cancel) values ('R3', 'C001', 1)");
    exportDb().Execute("insert into inv_hdr (refno, cmcode) values ('R3', 'C001')");  // cancelled
    // An empty reference has its own result, NoRefno; the other three can't be told apart by the
    // caller and all give NoHeader.
    const std::pair<const char*, ExpData> cases[] = {
        {"", ExpData::NoRefno}, {"R2", ExpData::NoHeader}, {"R3", ExpData::NoHeader}, {"R9", ExpData::NoHeader}};
    for (const auto& [refno, expected] : cases) {
        ShortRecord rec = openRecord("New");
        EXPECT_EQ(ExportCopy::FillFromExport(rec, QLatin1String(refno), kGetExpData), expected) << refno;
        EXPECT_EQ(rec.arShortDet.size(), 1);
        EXPECT_EQ(rec.DECNO, "OLD");
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Newest means the highest transno that has a goods number. T3 is the highest but its number is
// empty, so it is passed over and T2 gives G-NEW.
TEST_F(ExportCopyTest, GoodsNumberIsTheNewestDocument)
{
    goods().Execute("insert into cont_hdr (transno, goodsno) values ('T1', 'G-OLD')");
    goods().Execute("insert into cont_hdr (transno, goodsno) values ('T2', 'G-NEW')");
    goods().Execute("insert into cont_hdr (transno, goodsno) values ('T3', '')");
    for (const char* t : {"T1", "T2", "T3"})
        goods().Execute("insert into cont_det (transno, decno) values (?, 'A001')", {t});
    EXPECT_EQ(ExportCopy::GoodsNumber("A001", kGetExpData), std::optional<QString>("G-NEW"));
    EXPECT_EQ(ExportCopy::GoodsNumber("A999", kGetExpData), std::nullopt);
    // The rows for A001 are still in place here. With no container database name set, the lookup
    // gives no number even so.
    core::state().mDatabaseContainer.clear();
    EXPECT_EQ(ExportCopy::GoodsNumber("A001", kGetExpData), std::nullopt);
}

TEST_F(ExportCopyTest, CopiesLinesWithDeclaredFiguresInBothColumns)
{
    // A row of the same line number is overwritten in place.
    own().Execute("insert into short_det (TRANSNO, DECLINE, QTY, INVNO) values ('ABCD000000042', 2, 1, 'X')");
    EXPECT_EQ(ExportCopy::CopyLines(exportDb(), own(), "R1", "ABCD000000042"), 2);
    platform::Recordset rs = own().Query(
        "select DECLINE, TARCL, TARST, QTY, QTY1, QTY_U, DECL_QTY, DECL_QTYU, FOB_VF, FOB1_VF, FOB_VB, FOB1_VB, "
        "WEIGHT, WEIGHT1, WEIGHTU, EXCH, NUM_PACK, UNIT_PACK, GROSSD_WGT, INVNO, INVDATE from short_det "
        "where TRANSNO='ABCD000000042' order by DECLINE");
    ASSERT_EQ(rs.RecordCount(), 2);
    // A null reads as 0 through this helper, which is why NUM_PACK and INVDATE are checked with
    // IsNull instead.
    auto num = [&](const char* f) { return rs.Field(f).toDouble(); };
    auto text = [&](const char* f) { return rs.Field(f).toString(); };
    EXPECT_EQ(num("DECLINE"), 1);
    EXPECT_EQ(text("TARCL"), "8473");
    EXPECT_EQ(text("TARST"), "100");
    EXPECT_EQ(num("QTY"), 10);
    EXPECT_EQ(num("QTY1"), 10);
    EXPECT_EQ(text("QTY_U"), "PCE");
    EXPECT_EQ(num("DECL_QTY"), 12);
    EXPECT_EQ(text("DECL_QTYU"), "KGM");
    EXPECT_EQ(num("FOB_VF"), 100);
    EXPECT_EQ(num("FOB1_VF"), 100);
    EXPECT_EQ(num("FOB_VB"), 3240);
    EXPECT_EQ(num("FOB1_VB"), 3240);
    EXPECT_EQ(num("WEIGHT"), 1.25);
    EXPECT_EQ(num("WEIGHT1"), 1.25);
    EXPECT_EQ(text("WEIGHTU"), "KGM");
    EXPECT_EQ(num("EXCH"), 32.4);
    EXPECT_TRUE(platform::IsNull(rs.Field("NUM_PACK")));
    EXPECT_EQ(num("GROSSD_WGT"), 4.5);  // first invoice line by invoice number
    EXPECT_EQ(text("INVNO"), "INV-A");
    EXPECT_EQ(rs.Field("INVDATE").toDateTime().date(), QDate(1925, 5, 1));  // the date, not a guessed century
    rs.MoveNext();
    EXPECT_EQ(num("DECLINE"), 2);
    // The row held a QTY of 1 before the copy, so 20 shows that the existing line took the
    // declared figure.
    EXPECT_EQ(num("QTY"), 20);
    EXPECT_EQ(num("QTY1"), 20);
    EXPECT_EQ(num("FOB_VB"), 6500.25);
    EXPECT_EQ(num("FOB1_VB"), 6500.25);
    EXPECT_EQ(num("NUM_PACK"), 3);
    EXPECT_EQ(text("UNIT_PACK"), "CT");
    EXPECT_EQ(num("GROSSD_WGT"), 0);  // no invoice line
    EXPECT_EQ(text("INVNO"), "X");    // left as it was
    EXPECT_TRUE(platform::IsNull(rs.Field("INVDATE")));
}

// The copy is all or nothing: a failure on one line must also undo the lines written before it.
TEST_F(ExportCopyTest, FailedCopyLeavesNoLines)
{
    own().Execute("create trigger refuse_two before insert on short_det when NEW.DECLINE = 2 "
                  "begin select raise(abort, 'refused'); end");
    EXPECT_THROW(ExportCopy::CopyLines(exportDb(), own(), "R1", "ABCD000000042"), platform::Error);
    EXPECT_EQ(own().Query("select * from short_det").RecordCount(), 0);
}

// Uses no database, so it runs without the fixture and has to reset the program state itself.
TEST(ExportCopySql, WholeNumbersAndStatements)
{
    struct Case {
        QVariant value;
        long error;  // 0: converts to expected
        qint16 expected;
    };
    // The limits of a 16-bit number: 32767 converts and 32768 raises error 6. Surrounding blanks
    // are accepted, but empty, null, fractional and non-numeric values raise error 13; 1.5 is not
    // rounded.
    const Case cases[] = {
        {"5", 0, 5}, {" -32768 ", 0, -32768}, {32767, 0, 32767}, {"32768", 6, 0},
        {"", 13, 0}, {QVariant(), 13, 0},     {"1.5", 13, 0},    {"abc", 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        try {
            EXPECT_EQ(ExportCopy::WholeNumber16(c.value), c.expected);
            // Reached when nothing was thrown. It fails a case that should have raised an error
            // but converted, whatever number came out.
            EXPECT_EQ(c.error, 0);
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    core::ResetState();
    // The database kind shapes the text literals: for MS SQL they carry the N prefix expected
    // below.
    core::state().mDBFormat = "MS SQL";
    // The quote in R'1 must be doubled, giving N'R''1'; otherwise the literal would end early and
    // break the statement.
    EXPECT_EQ(ExportCopy::HeaderSql("R'1", true),
              "select h.dec_no,i.cmcode,i.totpack,i.packu,i.rele_port,h.tran_mode,i.vesname1,h.voy,h.GROSSWGT,i.GROWU,"
              "TOTNETW,NETWU,h.COMP_TAX, h.COMP_BRANC, h.BROKER_TAX, h.BROKER_BRH,i.M3PL_CODE from inv_hdr i, hdec h "
              "where h.refno=i.refno and h.refno=N'R''1' and (h.cancel=0 or h.cancel is null)");
    // The open record's own number is excluded, which is what lets a stored declaration be filled
    // again from the same export.
    EXPECT_EQ(ExportCopy::CoveredSql("New", "A1"),
              "select transno,status from short_hdr where transno<>N'New' and DECNO=N'A1' and status<>'D'");
    EXPECT_EQ(ExportCopy::GoodsNoSql("A1"),
              "select h.goodsno from cont_hdr h, cont_det d where h.transno=d.transno and d.decno=N'A1' and "
              "h.goodsno is not null and h.goodsno<>'' order by h.transno desc");
    // The state is shared by the whole program, so the MS SQL setting must not reach the next
    // test.
    core::ResetState();
}

}  // namespace

// ------------------------------------------------------------------------------ through the editor

namespace {

// The editor picking an export declaration through the picker, the user's choice scripted.
class EditorPickTest : public editor_test::EditorEnv {
protected:
    void SetUp() override
    {
        EditorEnv::SetUp();
        // The base environment already holds R1 with its declaration and one line, so these are
        // updates. The values complete them to what the header fill and the checks in the editor
        // need.
        exportDb().Execute("update hdec set tran_mode='1', voy='V1', GROSSWGT=10, depar_date='2026-12-01', "
                           "comp_tax='0105551234567', comp_branc=0, broker_brh=0 where refno='R1'");
        exportDb().Execute(
            "insert into inv_hdr (refno, cmcode, doctype, totpack, packu, GROWU, TOTNETW, NETWU, "
            "rele_port, vesname1) values ('R1', 'C001', '0', 1, 'CT', 'KGM', 8, 'KGM', '2801', 'SEA STAR')");
        exportDb().Execute("update ddec set tar_cl='01012100', tar_st='000', invqty_u='PCE', qty_u='KGM', Weight=8, "
                           "weight_u='KGM', num_pack=1, unit_pack='CT', fob_vf=100, fob_vb=3500 where refno='R1'");
        exportDb().Execute(
            "insert into ddec (refno, item, tar_cl, tar_st, invqty, invqty_u, qty, qty_u, Weight, "
            "weight_u, fob_vf, fob_vb) values ('R1', 2, '01012100', '000', 4, 'PCE', 4, 'KGM', 2, 'KGM', "
            "40, 1400)");
    }

    // The picker as the user works it: types a number and presses a take button.
    static void pickWith(void (frmGetExport::*button)())
    {
        // The hook runs later, when Image3_Click opens the picker, so the button is captured by
        // value. Any other dialog that opens in the meantime is answered with Rejected.
        ui::SetModalHook([button](QDialog& d) {
            auto* picker = qobject_cast<frmGetExport*>(&d);
            if (!picker)
                return int(QDialog::Rejected);
            // Typing moves the list to the first number that begins with A001, which is R1's; the
            // button then takes that row.
            picker->Text1->setText(QStringLiteral("A001"));
            (picker->*button)();
            return picker->result();
        });
    }

    // Counts the rows of the whole table, not those of one record, so a stray row left by a failed
    // take is noticed as well. The name goes into the statement as it is.
    int stored(const char* table) { return own().Query(QStringLiteral("select * from ") + table).RecordCount(); }

    // A new record in Manual mode, with its receipt date and time, taking header and lines of R1.
    frmShort& pickManually()
    {
        frmShort& e = open();
        e.PMOption2->setChecked(true);
        // setChecked alone does not emit clicked, so the handler that switches the mode is called
        // by hand.
        e.PMOption2_Click();
        e.TDBDate1->setText(QStringLiteral("11/12/2026"));
        e.Text6->setText(QStringLiteral("14:20"));
        // Must be set before Image3_Click, which opens the picker and returns only after the take
        // is finished.
        pickWith(&frmGetExport::Command3_Click);
        e.Image3_Click();
        return e;
    }
};

// Taking the header alone changes the screen and stores nothing: the record is still New, has no
// lines and counts as changed.
TEST_F(EditorPickTest, HeaderOnly)
{
    frmShort& e = open();
    pickWith(&frmGetExport::Command1_Click);
    // Cleared first, so that the true value found afterwards can only come from the pick.
    e.mChanged = false;
    e.Image3_Click();
    EXPECT_EQ(e.mRet1, 1);
    EXPECT_EQ(e.mRefno.toString(), "R1");
    EXPECT_EQ(e.Text1->text(), "A0011234567890");
    EXPECT_EQ(e.txtCmcode->currentText(), "C001");
    EXPECT_EQ(e.TDBCombo37->currentText(), "CT");
    EXPECT_EQ(e.TDBNumber5->value().toDouble(), 8);
    EXPECT_EQ(e.mExpRefno, "R1");
    EXPECT_TRUE(e.arShortDet.isEmpty());
    EXPECT_TRUE(e.mChanged);
    EXPECT_EQ(stored("short_hdr"), 0);
    EXPECT_EQ(e.mTransno, "New");
}

TEST_F(EditorPickTest, HeaderAndLinesStoreTheDeclaredFiguresTwice)
{
    // The stored number is OTHER, so this row doesn't cover R1; the take is to change it to R1's
    // number under the same TRANSNO.
    addShort("ABCD000000009", "N", "OTHER");
    addLine("ABCD000000009", 7);
    frmShort& e = open();
    e.mTransno = "ABCD000000009";
    e.GetData();
    ASSERT_EQ(e.arShortDet.size(), 1);
    pickWith(&frmGetExport::Command3_Click);
    // The answer is queued before the click, because the question comes up while Image3_Click is
    // running.
    prompter->answer(platform::mb::Yes);  // empty the lines first
    e.Image3_Click();
    EXPECT_EQ(prompter->prompts.value(0).text, ExportCopy::ClearLinesQuestion());
    EXPECT_EQ(e.mTransno, "ABCD000000009");
    ASSERT_EQ(e.arShortDet.size(), 2);  // the old line is gone
    // On the screen too, each shipped figure starts out equal to the declared one beside it, for
    // quantity, baht value and weight.
    for (const shortdecl::ShortLine& line : e.arShortDet) {
        EXPECT_EQ(shortdecl::CellValue(line[shortdecl::kQty]), shortdecl::CellValue(line[shortdecl::kQty1]));
        EXPECT_EQ(shortdecl::CellValue(line[shortdecl::kFobVb]), shortdecl::CellValue(line[shortdecl::kFob1Vb]));
        EXPECT_EQ(shortdecl::CellValue(line[shortdecl::kWeight]), shortdecl::CellValue(line[shortdecl::kWeight1]));
    }
    // The second line has quantity 4 in the export, so the lines come in item order.
    EXPECT_EQ(shortdecl::CellValue(e.arShortDet[1][shortdecl::kQty]), 4);
    EXPECT_EQ(
        own().Query("select * from short_hdr where TRANSNO='ABCD000000009' and DECNO='A0011234567890'").RecordCount(),
        1);
    EXPECT_EQ(stored("short_det"), 2);
}

// The same screen meets two ways out of a take: the refusal, which must come before the question
// about the lines, and then the user's No to that question. Header and line survive both.
TEST_F(EditorPickTest, CoveredDeclarationLeavesTheScreen)
{
    addShort("ABCD000000001", "E");
    frmShort& e = open();
    e.Text1->setText("KEPT");
    e.arShortDet << shortdecl::EmptyLine();
    pickWith(&frmGetExport::Command3_Click);
    // Yes is ready on purpose: if the question were asked in spite of the refusal, the line would
    // be emptied and the size check below would fail.
    prompter->answer(platform::mb::Yes);
    e.Image3_Click();
    // Refused in the picker, before the lines on screen are offered to be emptied.
    EXPECT_EQ(prompter->texts(), QStringList{ExportCopy::CoveredText("ABCD000000001")});
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
    EXPECT_EQ(e.arShortDet.size(), 1);
    EXPECT_EQ(e.Text1->text(), "KEPT");
    EXPECT_EQ(stored("short_hdr"), 1);

    // A declaration no other covers: answering No to the question changes nothing either.
    own().Execute("delete from short_hdr");
    prompter->clear();
    prompter->answer(platform::mb::No);
    // The picker script set above serves this click too. With the covering row deleted the pick
    // gets through, and the question is what stops the take.
    e.Image3_Click();
    EXPECT_EQ(prompter->texts(), QStringList{ExportCopy::ClearLinesQuestion()});
    EXPECT_EQ(e.arShortDet.size(), 1);
    EXPECT_EQ(e.Text1->text(), "KEPT");
}

// The picker stays open after it refused a declaration another short declaration covers: the user
// picks another there, and the editor takes that one.
TEST_F(EditorPickTest, ThePickerStaysOpenAfterARefusalForAnotherPick)
{
    exportDb().Execute("insert into hdec (refno, dec_no, Cancel, tran_mode, depar_date, comp_tax, comp_branc, "
                       "broker_brh) values ('R2', 'A0029876543210', 0, '1', '2026-12-02', '0105551234567', 0, 0)");
    exportDb().Execute(
        "insert into inv_hdr (refno, cmcode, doctype, totpack, packu, GROWU, TOTNETW, NETWU, rele_port, vesname1) "
        "values ('R2', 'C001', '0', 2, 'CT', 'KGM', 4, 'KGM', '2801', 'SEA MOON')");
    addShort("ABCD000000001", "E");  // covers R1
    frmShort& e = open();
    bool openAfterRefusal = false;
    QStringList toldAtRefusal;
    ui::SetModalHook([&](QDialog& d) {
        auto* picker = qobject_cast<frmGetExport*>(&d);
        if (!picker)
            return int(QDialog::Rejected);
        picker->Text1->setText(QStringLiteral("A001"));
        picker->Command1_Click();
        // Still open means both not unloaded and without an answer; either one alone could hide a
        // picker that had already handed over R1.
        openAfterRefusal = !picker->IsUnloaded() && !picker->Answer();
        // Copied at this moment, so that the comparison after the click proves that the second
        // pick added no message.
        toldAtRefusal = prompter->texts();
        picker->Text1->setText(QStringLiteral("A002"));
        picker->Command1_Click();
        return picker->result();
    });
    e.Image3_Click();
    EXPECT_TRUE(openAfterRefusal) << "the picker closed after the refusal";
    EXPECT_EQ(toldAtRefusal, QStringList{ExportCopy::CoveredText("ABCD000000001")});
    EXPECT_EQ(prompter->texts(), toldAtRefusal) << prompter->texts().join(" | ").toStdString();
    EXPECT_EQ(e.mRefno.toString(), "R2");
    EXPECT_EQ(e.mRet1, 1);
    EXPECT_EQ(e.Text1->text(), "A0029876543210");
    EXPECT_EQ(e.mExpRefno, "R2");
}

}  // namespace

namespace {

TEST_F(EditorPickTest, ManualHeaderAndLinesThatFailTheChecksStayOnScreenUnsaved)
{
    frmShort& e = pickManually();  // line 2 has no package unit
    EXPECT_EQ(e.mTransno, "New");
    // Both lines are on screen although the checks refused the record, so the user can complete
    // them and save.
    EXPECT_EQ(e.arShortDet.size(), 2);
    EXPECT_TRUE(e.mChanged);
    EXPECT_EQ(stored("short_hdr"), 0) << "no filed record without its lines";
    EXPECT_EQ(stored("short_det"), 0);
    EXPECT_FALSE(prompter->texts().contains(ExportCopy::HeaderNotSavedText()));
}

TEST_F(EditorPickTest, ManualHeaderAndLinesAreFiledOnceWithTheirLines)
{
    exportDb().Execute("update ddec set num_pack=1, unit_pack='CT' where refno='R1' and item=2");
    frmShort& e = pickManually();
    // An ASSERT, since the queries below use the number the record was filed under. The messages
    // are printed to show which check refused it.
    ASSERT_NE(e.mTransno, "New") << prompter->texts().join(" | ").toStdString();
    EXPECT_EQ(status(e.mTransno), "A");
    EXPECT_EQ(stored("short_hdr"), 1);
    EXPECT_EQ(stored("short_det"), 2);
    EXPECT_EQ(e.arShortDet.size(), 2);
    // One log row for one take: header and lines are filed together, not the header first and the
    // record once more with its lines.
    EXPECT_EQ(own().Query("select * from tblLogSent where TRANSNO=?", {e.mTransno}).RecordCount(), 1);
    // The write-back saw the lines: the declared figures were kept beside the shipped ones.
    EXPECT_DOUBLE_EQ(exportDb().Query("select INVQTY1 from ddec where refno='R1' and item=2").Field(0).toDouble(), 4);
    EXPECT_TRUE(e.mLocked);
}

}  // namespace

#include "support/BusyHolder.h"

namespace {

// "รับข้อมูลทุกรายการในใบขน" while another workstation takes the whole database at each moment of
// the take in turn: the record is stored with its header and every line, or not at all and the
// user is told that neither was taken.
TEST_F(EditorPickTest, TakingEveryLineOnABusyDatabaseStoresHeaderAndLinesOrNothing)
{
    // Counts the moments at which the other workstation could step in during one take. holdAt
    // picks the one to use, and -1 matches none.
    int moment = 0;
    int holdAt = -1;
    // Declared before it is created, because the callback passed to its constructor uses the
    // pointer itself.
    std::unique_ptr<testing_support::BusyHolder> other;
    other = std::make_unique<testing_support::BusyHolder>(own().ConnectionString(),
                                                          [&](platform::Connection& c, const QString&) {
                                                              // Only statements of the editor's own database
                                                              // outside a transaction count as moments, and none
                                                              // counts while the lock is already held.
                                                              if (&c != &own() || c.InTransaction() || other->holding())
                                                                  return;
                                                              // When the lock can't be had at this moment, the
                                                              // target moves on to the next one, so the round
                                                              // still gets its interruption if a later moment
                                                              // exists.
                                                              if (moment++ == holdAt && !other->hold("BEGIN EXCLUSIVE"))
                                                                  ++holdAt;
                                                          });
    int held = 0, nothing = 0;
    // Has no fixed end, as the number of moments depends on the take. With five of them, 0 to 4,
    // round 5 ends with moment at 5, equal to holdAt, and leaves the loop.
    for (int at = 0;; ++at) {
        SCOPED_TRACE(at);
        own().Execute("delete from short_det");
        own().Execute("delete from short_hdr");
        frmShort& e = open();
        pickWith(&frmGetExport::Command3_Click);
        // Reset after the clean-up and the opening, whose statements count as well; from here on
        // moment 0 is the first of the take. Before this line the counter is already past the old
        // holdAt, so nothing is held.
        moment = 0;
        holdAt = at;
        e.Image3_Click();
        if (moment <= holdAt)
            break;  // the take ended before
        ++held;
        // The lock has to be gone by the end of the click, as the queries below read the same
        // database.
        EXPECT_FALSE(other->holding());
        // Sorts the round by its header: without one there may be no lines either and the user
        // must have been told; with one, both lines have to be there.
        if (stored("short_hdr") == 0) {
            ++nothing;
            EXPECT_EQ(stored("short_det"), 0);
            EXPECT_EQ(e.mTransno, "New");
            EXPECT_TRUE(prompter->texts().contains(ExportCopy::HeaderNotSavedText()))
                << prompter->texts().join(" | ").toStdString();
        } else {
            EXPECT_EQ(own().Query("select * from short_hdr where DECNO='A0011234567890'").RecordCount(), 1);
            EXPECT_EQ(stored("short_det"), 2) << "a header stored without the lines asked for";
            EXPECT_FALSE(prompter->texts().contains(ExportCopy::HeaderNotSavedText()));
            // Shown as stored, unless reading it back met the other workstation (and said so).
            if (prompter->texts().isEmpty()) {
                EXPECT_EQ(e.arShortDet.size(), 2);
            }
        }
    }
    std::printf("%d moments held, %d took nothing\n", held, nothing);
    // These two keep the loop from passing without testing anything: at least one moment was held,
    // and at least one of them made the take fail.
    EXPECT_GT(held, 0);
    EXPECT_GT(nothing, 0);
}

// "รับข้อมูลทุกรายการในใบขน" while another workstation keeps the database: the wait cursor shows
// while its statements wait, none over the messages that tell of it, none after.
TEST_F(EditorPickTest, TakingEveryLineShowsTheWaitCursorWhileItWaits)
{
    testing_support::BusyHolder other(own().ConnectionString());
    frmShort& e = open();
    // Replaces the usual prompter for this take with one that notes, for each message box, whether
    // the wait cursor was showing. The usual one is put back after the click.
    auto boxes = std::make_shared<testing_support::CursorAtBoxesPrompter>();
    platform::SetPrompter(boxes);
    ui::SetModalHook([&](QDialog& d) {
        auto* picker = qobject_cast<frmGetExport*>(&d);
        if (!picker)
            return int(QDialog::Rejected);
        picker->Text1->setText(QStringLiteral("A001"));
        picker->Command3_Click();
        // Taken: the other workstation keeps the database from here on.
        EXPECT_TRUE(other.hold("BEGIN EXCLUSIVE"));
        return picker->result();
    });
    testing_support::WaitCursorWatch watch;
    e.Image3_Click();
    // The lock may still be held when the take gives up, and is released before the test goes on.
    if (other.holding())
        other.letGo();
    platform::SetPrompter(prompter);
    // Needed for the next check, which would hold with 0 equal to 0 if no statement had waited.
    EXPECT_GT(watch.waited, 0);
    EXPECT_EQ(watch.shown, watch.waited) << "no sign of work while the take waited";
    EXPECT_FALSE(boxes->texts().isEmpty()) << "the user was told";
    EXPECT_FALSE(boxes->waitCursorAtBoxes.contains(true)) << boxes->texts().join(" | ").toStdString();
    EXPECT_FALSE(testing_support::WaitCursorShows());
}

}  // namespace
