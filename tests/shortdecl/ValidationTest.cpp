// The checks before a save: every header and line fault in its list, in order, and the boxes
// that show the lists.
#include "decl/SaveValidation.h"
#include "shortdecl/LineFixture.h"
#include "support/TestDatabases.h"

#include <functional>
#include <gtest/gtest.h>

using namespace shortdecl;
using namespace shortdecl::SaveValidation;

namespace {

// Feeds records with known faults to CheckRecord and compares the two lists it returns, critical
// and exclaim, then tests how ShowValidationLists turns them into a message box. CheckRecord looks
// up the exporter, the declaration and the units in the databases the fixture fills, and collects
// fault texts without showing them. A record with nothing wrong gives two empty texts and passes
// without a box. A look-up that breaks is different: it raises an error report naming the calling
// procedure and adds no fault.
const QString kSaveProc = QStringLiteral("(Form) frmShort::Function SaveRecord");

// The good record passes as it stands, so a case changes just the fields whose fault it is about.
class ValidationTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // CM1 is complete, NOTAX has an empty tax number and NEGBR a branch below 0. Branch 0 is
        // valid, so the check must look for negative values and not for zero.
        exportDb().Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO) values ('CM1', '0105500000001', 0)");
        exportDb().Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO) values ('NOTAX', '', 0)");
        exportDb().Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO) values ('NEGBR', '0105500000002', -1)");
        // The declaration number leads to refno R1, and that to the units and the document type in
        // inv_hdr.
        exportDb().Execute("insert into hdec (refno, dec_no) values ('R1', 'A0011234567890')");
        exportDb().Execute("insert into inv_hdr (refno, GROWU, NETWU, doctype) values ('R1', 'KGM', 'KGM', '1')");
        ref().Execute("insert into rfunt (G_UNITC, G_UNITN) values ('PCE', 'PIECE')");
        ref().Execute("insert into rfunt (G_UNITC, G_UNITN) values ('KGM', 'KILOGRAM')");
        // Package units have a table of their own, so PCE is known as a quantity unit but not as a
        // package unit.
        ref().Execute("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')");
    }

    static ShortLine goodLine(int decline) { return testing_support::BasicLine(decline, 8, 1); }

    static ShortRecord goodRecord()
    {
        ShortRecord r = testing_support::BasicRecord(QStringLiteral("A0011234567890"));
        // Two lines let a case break one and show that the other adds nothing.
        r.arShortDet = {goodLine(1), goodLine(2)};
        return r;
    }
};

// Joins the expected texts with the separator of the checked result, so their order is compared
// too. An empty list gives an empty string.
QString lines(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

}  // namespace

TEST_F(ValidationTest, ListsEveryFaultInItsList)
{
    struct Case {
        const char* name;
        std::function<void(ShortRecord&)> change;
        QStringList critical;
        QStringList exclaim;
    };
    const QString rowTarcl = QStringLiteral(u"ลำดับที่ใบขน 2 ต้องใส่พิกัดศุลกากรด้วย");
    // Blank text counts as a missing exporter. An exporter code that finds no company is a
    // warning, whereas a company found with an empty tax number or a branch below 0 is an error.
    const Case cases[] = {
        {"valid", [](ShortRecord&) {}, {}, {}},
        {"no declaration number",
         [](ShortRecord& r) { r.DECNO.clear(); },
         {},
         {QStringLiteral(u"ต้องใส่เลขที่ใบขนสินค้าขาออกด้วย")}},
        {"no exporter",
         [](ShortRecord& r) { r.CMCODE = QStringLiteral("  "); },
         {},
         {QStringLiteral(u"ต้องใส่รหัสบริษัทด้วย")}},
        {"exporter without tax id",
         [](ShortRecord& r) { r.CMCODE = QStringLiteral("NOTAX"); },
         {QStringLiteral(u" ต้องใส่เลขประจำตัวผู้เสียภาษีของบริษัทผู้ส่งออกด้วย")},
         {}},
        {"exporter branch below 0",
         [](ShortRecord& r) { r.CMCODE = QStringLiteral("NEGBR"); },
         {QStringLiteral(u" ต้องใส่ลำดับสาขาของบริษัทผู้ส่งออกด้วย")},
         {}},
        {"unknown exporter with a quote",
         [](ShortRecord& r) { r.CMCODE = QStringLiteral("X' OR '1'='1"); },
         {},
         {QStringLiteral(u" ไม่พบรหัสบริษัทผู้ส่งออกในแฟ้มบริษัทผู้ส่งออก")}},
        {"header lists and units",
         [](ShortRecord& r) {
             r.TOTUNITPACK.clear();
             r.TRANTYPE.clear();
             r.LOAD_PORT.clear();
             r.GROWU = QStringLiteral("TNE");
             // The comparison is case sensitive: kgm does not match the declaration's KGM.
             r.TOTNETWUNIT = QStringLiteral("kgm");
         },
         {QStringLiteral(u"ต้องใส่หน่วยหีบห่อรวมด้วย"), QStringLiteral(u"ต้องใส่ประเภทการขนส่ง ด้วย"),
          QStringLiteral(u"ต้องใส่บรรทุกท่า/ส่งออกที่ ด้วย"), QStringLiteral(u"หน่วยของ Gross Weight ไม่ตรงกับใบขนสินค้าขาออก"),
          QStringLiteral(u"หน่วยของ Net Weight ไม่ตรงกับใบขนสินค้าขาออก")},
         {}},
        {"declaration not found: no unit checks",
         [](ShortRecord& r) {
             // Without a declaration there is nothing to compare the units with, so TNE goes
             // unreported, and the unknown number itself adds no fault either.
             r.DECNO = QStringLiteral("Z999");
             r.GROWU = QStringLiteral("TNE");
         },
         {},
         {}},
        {"line without number, twice",
         [](ShortRecord& r) {
             // A line without a number yields one warning and none for its other fields, so the
             // emptied kTarcl is not listed. Both 0 and a blank count as no number.
             r.arShortDet[0][kDecline] = 0;
             r.arShortDet[0][kTarcl] = QString();
             r.arShortDet[1][kDecline] = QStringLiteral(" ");
         },
         {},
         {QStringLiteral(u"ต้องใส่ลำดับที่ในใบขนด้วย"), QStringLiteral(u"ต้องใส่ลำดับที่ในใบขนด้วย")}},
        {"line texts and negatives",
         [](ShortRecord& r) {
             r.arShortDet[1][kTarcl] = QStringLiteral(" ");
             r.arShortDet[1][kTarst] = QVariant();
             r.arShortDet[1][kQty] = -1;
             r.arShortDet[1][kWeight] = -0.5;
             r.arShortDet[1][kWeightU] = QString();
         },
         {},
         {rowTarcl, QStringLiteral(u"ลำดับที่ใบขน 2 ต้องใส่รหัสสถิติด้วย"),
          QStringLiteral(u"ลำดับที่ใบขน 2 ต้องใส่ปริมาณตาม Invoiceด้วย"), QStringLiteral(u"ลำดับที่ใบขน 2 ต้องใส่น.น.สุทธิด้วย"),
          QStringLiteral(u"ลำดับที่ใบขน 2 ต้องใส่หน่วยน้ำหนักด้วย")}},
        {"line units empty and unknown",
         [](ShortRecord& r) {
             // An empty unit and an unknown one get different texts. PCE fails as a package unit
             // although it is a valid quantity unit.
             r.arShortDet[0][kQtyU] = QString();
             r.arShortDet[0][kDeclQtyU] = QStringLiteral("XXX");
             r.arShortDet[0][kUnitPack] = QStringLiteral("PCE");
             r.arShortDet[1][kUnitPack] = QString();
         },
         {QStringLiteral(u"ลำดับที่ใบขน 1 ต้องใส่หน่วยปริมาณด้วย"), QStringLiteral(u"ลำดับที่ใบขน 1  ไม่พบหน่วยปริมาณ"),
          QStringLiteral(u"ลำดับที่ใบขน 1  ไม่พบหน่วยหีบห่อ"), QStringLiteral(u"ลำดับที่ใบขน 2 ต้องใส่หน่วยหีบห่อด้วย")},
         {}},
        {"a line without customs quantity, packages, FOB or invoice is accepted",
         [](ShortRecord& r) {
             r.arShortDet[0][kDeclQty] = QVariant();
             r.arShortDet[0][kNumPack] = QVariant();
             r.arShortDet[0][kInvno] = QVariant();
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh record, so one change does not carry over to the next.
        ShortRecord rec = goodRecord();
        c.change(rec);
        const ValidationResult r = CheckRecord(rec, kSaveProc);
        EXPECT_EQ(r.mMsgCritical, lines(c.critical)) << c.name;
        EXPECT_EQ(r.mMsgExclaim, lines(c.exclaim)) << c.name;
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(ValidationTest, FindsTheDocumentType)
{
    ValidationResult r = CheckRecord(goodRecord(), kSaveProc);
    EXPECT_TRUE(r.exportFound);
    EXPECT_EQ(r.docType, QStringLiteral("1"));
    ShortRecord other = goodRecord();
    // An unknown declaration shows up as exportFound false with an empty docType, which a caller
    // can test.
    other.DECNO = QStringLiteral("NONE");
    r = CheckRecord(other, kSaveProc);
    EXPECT_FALSE(r.exportFound);
    EXPECT_EQ(r.docType, QString());
}

TEST_F(ValidationTest, ErrorsHideWarningsUntilMended)
{
    ShortRecord rec = goodRecord();
    rec.DECNO.clear();     // warning
    rec.TRANTYPE.clear();  // error
    // Both lists are filled, but the error box is shown alone and the call returns false. The
    // warning turns up at the next attempt, once the error is mended, and it makes the call return
    // false too.
    EXPECT_FALSE(ShowValidationLists(CheckRecord(rec, kSaveProc)));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"ต้องใส่ประเภทการขนส่ง ด้วย"));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
    EXPECT_EQ(prompter->prompts[0].buttons(), platform::mb::OKOnly);

    rec.TRANTYPE = QStringLiteral("1");
    EXPECT_FALSE(ShowValidationLists(CheckRecord(rec, kSaveProc)));
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[1].text, QStringLiteral(u"ต้องใส่เลขที่ใบขนสินค้าขาออกด้วย"));
    EXPECT_EQ(prompter->prompts[1].icon(), platform::mb::Exclamation);

    rec.DECNO = QStringLiteral("A0011234567890");
    EXPECT_TRUE(ShowValidationLists(CheckRecord(rec, kSaveProc)));
    EXPECT_EQ(prompter->prompts.size(), 2);
}

TEST_F(ValidationTest, AFailedLookupIsReportedAndPasses)
{
    // Dropping the table makes the look-up fail rather than find nothing. An unknown unit would be
    // an error, but a failed look-up is reported and leaves the record valid.
    ref().Execute("drop table rfpkg");
    const ValidationResult r = CheckRecord(goodRecord(), kSaveProc);
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(prompter->prompts.size(), 2);  // one report per line's package unit lookup
    EXPECT_EQ(prompter->prompts[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("(Form) frmShort::Function SaveRecord")));
}
