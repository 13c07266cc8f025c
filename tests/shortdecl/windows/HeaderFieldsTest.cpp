// The header fields: transport mode, province, load port, package and weight units, the totals,
// the exporter with its 3PL list, the goods transport document and the declaration number.
#include "shortdecl/windows/EditorFixture.h"

#include "shortdecl/HeaderFields.h"

using namespace editor_test;
namespace mb = platform::mb;

namespace {
class HeaderFieldsTest : public EditorEnv {};
}  // namespace

TEST_F(HeaderFieldsTest, TransportMode)
{
    struct Case {
        const char* code;
        bool cancel;
        QStringList messages;
        const char16_t* name;  // nullptr: the label keeps what it showed
        QStringList enabled;
    };
    const QString bad = QString::fromUtf16(u"ประเภทการขนส่งไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย");
    const Case cases[] = {
        {"1", false, {}, u"เรือ", {"TDBCombo7", "Text4"}},
        {"3", false, {}, u"รถยนต์, คนเดินทางบก", {"Text3", "TDBCombo6", "Text12"}},
        {"8",
         false,
         {},
         u"เรือที่เข้าออกด่านศุลกากรทางบก,  เรือเล็กทางทะเล",
         {"TDBCombo7", "Text4", "Text11", "Text3", "TDBCombo6", "Text12"}},
        {"4", false, {}, u"เครื่องบิน", {}},
        {"6", true, {bad}, nullptr, {}},
        {"12", true, {QString::fromUtf16(u"ประเภทการขนส่ง ห้ามเกิน 1 ตัวอักษร"), bad}, nullptr, {}},
        {"", true, {}, u"", {}},
    };
    frmShort& e = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (const char* f : {"TDBCombo7", "Text4", "Text11", "Text3", "TDBCombo6", "Text12"})
            e.findChild<QWidget*>(f)->setEnabled(false);
        e.Label9->setText("before");
        prompter->clear();
        e.TDBCombo9->setEditText(QLatin1String(c.code));
        bool cancel = false;
        e.TDBCombo9_Validate(cancel);
        EXPECT_EQ(cancel, c.cancel);
        QStringList shownTexts;
        for (const auto& p : prompter->prompts)
            shownTexts << p.text;
        EXPECT_EQ(shownTexts, c.messages);
        EXPECT_EQ(e.Label9->text(), c.name ? QString::fromUtf16(c.name) : QStringLiteral("before"));
        for (const char* f : {"TDBCombo7", "Text4", "Text11", "Text3", "TDBCombo6", "Text12"})
            EXPECT_EQ(e.findChild<QWidget*>(f)->isEnabled(), c.enabled.contains(QLatin1String(f))) << f;
    }
    EXPECT_EQ(HeaderFields::TranTypes().size(), 8);
    EXPECT_FALSE(HeaderFields::TranTypeName("6"));
}

TEST_F(HeaderFieldsTest, ProvinceAndLoadPort)
{
    struct Case {
        const char* field;
        const char* code;
        const char* carLicense;
        bool cancel;
        const char16_t* message;  // nullptr: none
        const char16_t* name;     // nullptr: the label keeps what it showed
    };
    const Case cases[] = {
        {"TDBCombo6", "123", "", true, u"รหัสจังหวัดของทะเบียนรถยนต์ ห้ามเกิน 2 ตัวอักษร", nullptr},
        {"TDBCombo6", "", "", false, nullptr, u""},
        {"TDBCombo6", "", "AB123", true, u"รหัสจังหวัดไม่ถูกต้อง", u""},
        {"TDBCombo6", "99", "", true, u"รหัสจังหวัดไม่ถูกต้อง", nullptr},
        {"TDBCombo6", "10", "AB123", false, nullptr, u"กรุงเทพมหานคร"},
        {"TDBCombo24", "", "", false, nullptr, u""},
        {"TDBCombo24", "9999", "", true, u"ไม่พบรหัสสถานที่บรรทุก/ส่งออก", nullptr},
        {"TDBCombo24", "28'1", "", true, u"ไม่พบรหัสสถานที่บรรทุก/ส่งออก", nullptr},
        {"TDBCombo24", "2801", "", false, nullptr, u"ท่าเรือกรุงเทพ"},
    };
    frmShort& e = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.code);
        const bool province = QLatin1String(c.field) == QLatin1String("TDBCombo6");
        QLabel* label = province ? e.Label8 : e.Label7;
        label->setText("before");
        e.Text3->setText(QLatin1String(c.carLicense));
        e.findChild<QComboBox*>(c.field)->setEditText(QLatin1String(c.code));
        prompter->clear();
        bool cancel = false;
        province ? e.TDBCombo6_Validate(cancel) : e.TDBCombo24_Validate(cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(prompter->lastText(), c.message ? QString::fromUtf16(c.message) : QString());
        EXPECT_EQ(label->text(), c.name ? QString::fromUtf16(c.name) : QStringLiteral("before"));
    }
}

TEST_F(HeaderFieldsTest, UnitsAndTotals)
{
    frmShort& e = open();
    e.TDBCombo37->setEditText("ct");
    e.TDBCombo37_GotFocus();
    EXPECT_EQ(e.TDBCombo37->currentText(), "CT");
    e.mChanged = false;
    bool cancel = false;
    e.TDBCombo37_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(e.mChanged);  // a known unit marks the record changed
    for (const char* code : {"", "XX", "C'T"}) {
        e.TDBCombo37->setEditText(QLatin1String(code));
        cancel = false;
        e.TDBCombo37_Validate(cancel);
        EXPECT_TRUE(cancel) << code;
        EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ต้องใส่จำนวนหีบห่อรวมด้วย"));
    }
    // Weight units: upper case on leaving, no change mark.
    e.mChanged = false;
    e.TDBComboGWUnit->setEditText("kgm");
    e.TDBComboGWUnit_LostFocus();
    e.TDBComboNetWUnit->setEditText("tne");
    e.TDBComboNetWUnit_LostFocus();
    EXPECT_EQ(e.TDBComboGWUnit->currentText(), "KGM");
    EXPECT_EQ(e.TDBComboNetWUnit->currentText(), "TNE");
    EXPECT_FALSE(e.mChanged);
    // Gross and net weight cannot be left empty; zero is accepted.
    prompter->clear();
    e.TDBNumber2->clear();
    cancel = false;
    e.TDBNumber2_Validate(cancel);
    EXPECT_TRUE(cancel);
    e.TDBNumber5->setText("0");
    cancel = false;
    e.TDBNumber5_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_TRUE(e.mChanged);  // the number boxes mark it
}

TEST_F(HeaderFieldsTest, ExporterAndItsProviders)
{
    frmShort& e = open();
    e.Label5->setText("before");
    e.txtCmcode->setEditText("C999");
    bool cancel = false;
    e.txtCmcode_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ไม่พบรหัสบริษัทส่งออกในแฟ้มผู้ส่งออก"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Critical);
    EXPECT_EQ(e.Label5->text(), "before");

    // A typed code takes the exporter's name, tax id and branch; with the 3PL feature, the
    // division and the providers in code order (a missing provider with an empty name).
    core::state().bSendControl = true;
    e.txt3PL->setEditText("P9");
    e.mChanged = false;
    e.txtCmcode->setEditText("C001");
    cancel = false;
    e.txtCmcode_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(e.Label5->text(), QString::fromUtf16(u"บริษัท หนึ่ง"));
    EXPECT_TRUE(e.mChanged);
    EXPECT_EQ(e.mCompTax.toString(), "0105551234567");
    EXPECT_EQ(e.mCompBrch.toString(), "0");
    EXPECT_EQ(e.mDivision, "DIV1");
    const QList<QStringList> rows = e.ThreePLRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"P1", "Logistic One"}));
    EXPECT_EQ(rows[1], (QStringList{"P2", ""}));
    EXPECT_EQ(e.txt3PL->currentText(), "P9");  // the field keeps its value

    // A pick from the list does the same for tax id and branch.
    e.txtCmcode->setEditText("C002");
    e.txtCmcode_ItemChange();
    EXPECT_EQ(e.mCompTax.toString(), "0105559999999");
    EXPECT_EQ(e.mCompBrch.toString(), "3");

    // A load keeps the stored tax id; an exporter no longer on file is reported and the load goes on.
    addShort("ABCD000000001", "N", "A0011234567890", "C777");
    own().Execute("update short_hdr set COMPTAX='OLDTAX' where TRANSNO='ABCD000000001'");
    prompter->clear();
    e.mTransno = "ABCD000000001";
    EXPECT_TRUE(e.GetData());
    EXPECT_EQ(prompter->prompts.first().text, QString::fromUtf16(u"ไม่พบรหัสบริษัทส่งออกในแฟ้มผู้ส่งออก"));
    EXPECT_EQ(e.mCompTax.toString(), "OLDTAX");
    EXPECT_EQ(e.Label4->text(), QString::fromUtf16(u"ยังไม่ส่ง"));
}

// An empty exporter code is no unknown exporter: leaving the box empty, the editor shown empty
// again and a record stored without one pass without a word; the focus may leave the box.
TEST_F(HeaderFieldsTest, AnEmptyExporterCodeIsNotAnUnknownOne)
{
    frmShort& e = open();
    for (const char* code : {"", "   "}) {
        SCOPED_TRACE(std::string("[") + code + "]");
        prompter->clear();
        e.Label5->setText("before");
        e.txtCmcode->setEditText(QLatin1String(code));
        bool cancel = false;
        e.txtCmcode_Validate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u" | ").toStdString();
        EXPECT_EQ(e.Label5->text(), "before");
    }
    addShort("ABCD000000001", "N", "A0011234567890", "");
    prompter->clear();
    e.mTransno = "ABCD000000001";
    EXPECT_TRUE(e.GetData());
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u" | ").toStdString();
}

TEST_F(HeaderFieldsTest, GoodsTransportDocument)
{
    frmShort& e = open();
    e.Text5->setText("MINE");
    e.Option3->setChecked(true);
    e.mChanged = false;
    bool cancel = false;
    e.Text3a->setText("G404");
    e.Text3a_Validate(cancel);
    EXPECT_EQ(e.Text5->text(), "MINE");
    EXPECT_FALSE(e.mChanged);
    EXPECT_TRUE(prompter->prompts.isEmpty());

    e.Text3a->setText("  G001 ");
    e.Text3a_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(e.Text3a->text(), "G001");
    EXPECT_TRUE(e.Option2->isChecked());
    EXPECT_EQ(e.Text5->text(), "CONT1");
    EXPECT_EQ(e.Text7->text(), "22G1");
    EXPECT_EQ(e.TDBCombo9->currentText(), "1");
    EXPECT_EQ(e.Text3->text(), "AB123");
    EXPECT_EQ(e.TDBCombo6->currentText(), "10");
    EXPECT_TRUE(e.Check1->isChecked());
    EXPECT_EQ(e.Text12->text(), "TRUCK");
    EXPECT_EQ(e.TDBCombo7->currentText(), "SEA STAR");
    EXPECT_EQ(e.Text4->text(), "V1");
    EXPECT_EQ(e.TDBCombo24->currentText(), "2801");
    EXPECT_TRUE(e.mChanged);

    // Without a goods-control-list database the number is only trimmed.
    core::state().mDatabaseContainer.clear();
    e.Text5->setText("MINE");
    e.Text3a->setText(" G001");
    e.Text3a_Validate(cancel);
    EXPECT_EQ(e.Text3a->text(), "G001");
    EXPECT_EQ(e.Text5->text(), "MINE");
}

TEST_F(HeaderFieldsTest, DeclarationNumberEntry)
{
    addShort("ABCD000000005", "A", "A00199999999");
    frmShort& e = open();
    // Accepted under another Ref. No.: refused, the focus stays, the check repeats.
    e.Text1_GotFocus();
    e.Text1->setText(" a00199999999 ");  // at most 14 characters
    bool cancel = false;
    e.Text1_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(e.Text1->text(), "A00199999999");
    EXPECT_EQ(
        prompter->lastText(),
        QString::fromUtf16(u"รายการนี้ได้ทำรายการ Short ไปแล้วที่ ref.no. ABCD000000005 และได้รับผล Accept แล้วจะทำซ้ำไม่ได้"));
    prompter->clear();
    cancel = false;
    e.Text1_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompter->prompts.size(), 1);

    // The record's own Ref. No. does not count.
    e.mTransno = "ABCD000000005";
    cancel = false;
    e.Text1_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(e.mLastDecno, "A00199999999");
    EXPECT_TRUE(e.mExpRefno.isEmpty());
    EXPECT_EQ(e.mRet1, 0);  // unknown in the export database: nothing is copied

    // A known declaration: its reference, and the header copy is asked for.
    e.mTransno = "New";
    e.Text1->setText("A0011234567890");
    cancel = false;
    e.Text1_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(e.mExpRefno, "R1");
    EXPECT_EQ(e.mRefno.toString(), "R1");
    EXPECT_EQ(e.mRet1, 1);

    // Leaving without a change runs nothing.
    prompter->clear();
    e.mRet1 = 0;
    e.Text1_GotFocus();
    cancel = false;
    e.Text1_Validate(cancel);
    EXPECT_EQ(e.mRet1, 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(HeaderFieldsTest, DeclarationLineCheck)
{
    frmShort& e = open();
    EXPECT_TRUE(e.CheckDecLine(3, 2));  // no lines
    for (int line : {1, 3}) {
        shortdecl::ShortLine l = shortdecl::EmptyLine();
        l[shortdecl::kDecline] = line;
        e.arShortDet << l;
    }
    EXPECT_TRUE(e.CheckDecLine(3, 0));
    EXPECT_TRUE(e.CheckDecLine(3, 2));  // its own row
    EXPECT_TRUE(e.CheckDecLine(5, 1));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_FALSE(e.CheckDecLine(3, 1));
    EXPECT_EQ(prompter->lastText(), QString::fromUtf16(u"ลำดับรายการในใบขนนี้ถูกบันทึกแล้ว ห้ามบันทึกซ้ำ"));
}

TEST_F(HeaderFieldsTest, AListThatCannotBeReadIsReported)
{
    frmShort& e = open();
    ref().Execute("drop table rfvsl");
    e.SetAdodc8();
    const QString text = prompter->lastText();
    EXPECT_TRUE(text.startsWith("Error : ADODC8 ")) << text.toStdString();
    const QStringList parts = text.split("\r\n");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[1].startsWith("Provider=SQLite"));
    EXPECT_EQ(parts[2], "select distinct  ves_name as VES_NAME,ves_reg as VES_REG from rfvsl order by ves_name");
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly);
    EXPECT_TRUE(e.ListRows("adodc8").isEmpty());
    core::state().mDBFormat = "MS ACCESS";
    EXPECT_EQ(HeaderFields::VesselListSql(), "select VES_NAME,VES_REG from rfvsl order by ves_name");
}
