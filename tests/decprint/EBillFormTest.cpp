// The customs e-payment form composed without a window: payment text, amounts in satang, the
// QR code and barcode content, the refusals.
#include "AirDocsFixture.h"
#include "decprint/epayment/EBillForm.h"
#include "decprint/clsCode128.h"
#include "platform/QrCode.h"

#include <gtest/gtest.h>

using namespace air_test;
using decprint::EBillData;
using decprint::EBillForm;
using testing_support::HasTextAt;

namespace {

// The form draws into vp, the same page object whose document the checks read through doc(). A
// test adds a declaration, loads it by its Ref. No. and then calls DoDocument, which works on the
// data that Load has filled.
class EBillFormTest : public AirEnv {
protected:
    EBillForm form{vp};
    // Inserts a payable declaration: 1000 tax and 234.50 deposit make 1,234.50, and the fee of 20
    // stays out because PAYFEE1 is 0. Some values carry blanks at their ends so that trimming
    // shows in the results.
    void addDecl(const QString& refno, Row h)
    {
        Row base{{QStringLiteral("refno"), refno},
                 {QStringLiteral("dec_no"), QStringLiteral("A1234  ")},
                 {QStringLiteral("comp_branc"), 12},
                 {QStringLiteral("comp_tax"), QStringLiteral(" 0105555000001 ")},
                 {QStringLiteral("prefix_th"), QStringLiteral(u"บริษัท ")},
                 {QStringLiteral("thaidescr"), QStringLiteral(u"ชำระภาษี จำกัด")},
                 {QStringLiteral("TEL"), QStringLiteral(" 02-111-2222 ")},
                 {QStringLiteral("total_tax"), 1000},
                 {QStringLiteral("deposit"), 234.5},
                 {QStringLiteral("PAYFEE1"), 0},
                 {QStringLiteral("PayFee1Amnt"), 20}};
        // The caller's fields replace the defaults by name, and a null value replaces one too.
        // That is how a test makes a column Null.
        for (const auto& [k, v] : h)
            base[k] = v;
        insertRow(exportDb(), QStringLiteral("hdec"), base);
    }
    bool load(const QString& refno)
    {
        form.mRefno = refno;
        return form.Load();
    }
    const platform::PageDocument& doc() const { return vp.document(); }
};

}  // namespace

// The amount is tax plus deposit, plus the fee when PAYFEE1 is 1: 60 + 40 + 20 gives 12000 satang.
// With nothing else to pay the fee is not charged, and Null counts as zero. The field has at least
// three digits, so 0.30 is 030. A half satang goes up: 1234.505 becomes 123451.
TEST_F(EBillFormTest, AmountsInSatang)
{
    struct Case {
        QVariant tax, deposit, payFee, fee;
        QString field, box;
    };
    const Case cases[] = {
        {1000, 234.5, 0, 20, QStringLiteral("123450"), QStringLiteral("1,234.50")},
        {60, 40, 1, 20, QStringLiteral("12000"), QStringLiteral("120.00")},
        {0, 0, 1, 20, QStringLiteral("000"), QStringLiteral("0.00")},
        {QVariant(), QVariant(), 0, 0, QStringLiteral("000"), QStringLiteral("0.00")},
        {0.1, 0.2, 0, 0, QStringLiteral("030"), QStringLiteral("0.30")},
        {99999999.99, 0, 0, 0, QStringLiteral("9999999999"), QStringLiteral("99,999,999.99")},
        {1234.505, 0, 0, 0, QStringLiteral("123451"), QStringLiteral("1,234.51")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A Ref. No. for each case, because the rows of the earlier cases stay in the table.
        const QString refno = QStringLiteral("R%1").arg(++n);
        addDecl(refno, {{QStringLiteral("total_tax"), c.tax},
                        {QStringLiteral("deposit"), c.deposit},
                        {QStringLiteral("PAYFEE1"), c.payFee},
                        {QStringLiteral("PayFee1Amnt"), c.fee}});
        ASSERT_TRUE(load(refno)) << n;
        EXPECT_EQ(EBillForm::AmountField(form.data.amountSatang), c.field) << n;
        EXPECT_EQ(EBillForm::AmountText(form.data.amountSatang), c.box) << n;
    }
}

// The largest amount accepted above is 99,999,999.99, ten digits in satang. 100,000,000 baht would
// need eleven and is refused, and so is a negative amount.
TEST_F(EBillFormTest, AmountsTheFormCannotCarryAreRefused)
{
    addDecl(QStringLiteral("BIG"), {{QStringLiteral("total_tax"), 100000000}, {QStringLiteral("deposit"), 0}});
    addDecl(QStringLiteral("NEG"), {{QStringLiteral("total_tax"), -5}, {QStringLiteral("deposit"), 0}});
    for (const char* r : {"BIG", "NEG"}) {
        // Forgets the earlier prompts, so that the count of 1 belongs to this load.
        prompter->clear();
        EXPECT_FALSE(load(QLatin1String(r)));
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral(u"จำนวนเงินที่ชำระ ")))
            << prompter->lastText().toStdString();
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
    }
    // The last prompt is that of NEG, which the loop loads second; the message quotes the refused
    // amount.
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("-5.00")));
    // a fee that cannot be read stops the form
    addDecl(QStringLiteral("FEE"),
            {{QStringLiteral("PAYFEE1"), 1}, {QStringLiteral("PayFee1Amnt"), QStringLiteral("abc")}});
    prompter->clear();
    EXPECT_FALSE(load(QStringLiteral("FEE")));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(u"PayFee1Amnt"));
    EXPECT_TRUE(prompter->lastText().contains(u"frmPrnEBill_EX::Sub Form_Activate"));
}

TEST_F(EBillFormTest, DeclarationsThatCannotBePaid)
{
    addDecl(QStringLiteral("R1"), {{QStringLiteral("dec_no"), QString()}});
    addDecl(QStringLiteral("R2"), {{QStringLiteral("Cancel"), 1}});
    // No row, no declaration number yet, cancelled. The last Ref. No. holds a quote and must be
    // looked up as a plain value: pasted into the statement, its "or" part would find rows and
    // lead to another message.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("R0"), QStringLiteral(u"ไม่พบข้อมูลใบขนสินค้า Ref.no. R0")},
        {QStringLiteral("R1"), QStringLiteral(u"Ref.no. R1 ยังไม่ได้เลขที่ใบขน")},
        {QStringLiteral("R2"), QStringLiteral(u"Ref.no. R2 ได้ถูกยกเลิกแล้ว")},
        {QStringLiteral("R2' or '1'='1"), QStringLiteral(u"ไม่พบข้อมูลใบขนสินค้า Ref.no. R2' or '1'='1")},
    };
    for (const auto& [refno, message] : cases) {
        prompter->clear();
        EXPECT_FALSE(load(refno));
        EXPECT_EQ(prompter->texts(), QStringList{message});
    }
}

TEST_F(EBillFormTest, PaymentTextQrBarcodeAndFields)
{
    addDecl(QStringLiteral("R1"), {});
    ASSERT_TRUE(load(QStringLiteral("R1")));
    form.DoDocument();
    // The four parts of the payment text are separated by a carriage return alone, with none at
    // the end.
    const QChar cr(13);
    // The second part ends in the trimmed declaration number. The third is branch 12 filled up to
    // six digits, 000012, followed by the trimmed tax number 0105555000001. The last is 1,234.50
    // baht in satang.
    const QString payment = QStringLiteral("|099400016301105") + cr + QStringLiteral("10A1234") + cr
                            + QStringLiteral("0000120105555000001") + cr + QStringLiteral("123450");
    EXPECT_EQ(EBillForm::PaymentText(form.data), payment);
    ASSERT_EQ(doc().pageCount(), 1);
    EXPECT_TRUE(form.drewQr);
    EXPECT_TRUE(form.drewBarcode);

    const QVector<PictureAt> pics = Pictures(doc());
    ASSERT_EQ(pics.size(), 2);
    EXPECT_EQ(pics[0].kind, u"QR");
    EXPECT_EQ(pics[0].text, payment);  // the exact text given to the encoder, carriage returns kept
    EXPECT_NEAR(pics[0].x, 1.5, 1e-9);
    EXPECT_NEAR(pics[0].y, 3.5, 1e-9);
    EXPECT_NEAR(pics[0].width, 3.81, 1e-9);
    EXPECT_NEAR(pics[0].height, 3.81, 1e-9);
    const platform::PagePicture& qr = pics[0].picture;
    // 16 + 7 + 19 + 6 characters and three carriage returns. A version 2 code holds 32 bytes at
    // level L and version 3 holds 53, so 51 bytes need version 3.
    EXPECT_EQ(payment.size(), 51);
    EXPECT_EQ(platform::QrCode::versionOf(qr), 3);  // 51 bytes at level L
    // Version 3 has 17 + 4 x 3 = 29 modules a side; the other 6 are margin. The isDark checks
    // below count from the symbol's own corner, so 28 is its last column or row.
    EXPECT_EQ(qr.naturalWidthPx(), 29 + 6);
    EXPECT_EQ(qr.modules(), platform::QrCode::encode(payment.toLatin1()).modules());
    EXPECT_TRUE(platform::QrCode::isDark(qr, 0, 0));  // finder pattern corners
    EXPECT_TRUE(platform::QrCode::isDark(qr, 28, 0));
    EXPECT_TRUE(platform::QrCode::isDark(qr, 0, 28));
    EXPECT_FALSE(platform::QrCode::isDark(qr, 7, 7));  // separator

    EXPECT_EQ(pics[1].kind, u"Code128");
    EXPECT_EQ(pics[1].text, payment);
    EXPECT_NEAR(pics[1].x, 5.5, 1e-9);
    EXPECT_NEAR(pics[1].y, 4, 1e-9);
    EXPECT_NEAR(pics[1].width, 12.7, 1e-9);
    EXPECT_NEAR(pics[1].height, 1.27, 1e-9);
    const QVector<int> values = decprint::clsCode128().Code128_Values(payment);
    // Start in set B (104), the bar as 124 - 32 = 92, then 99 switches to set C, which packs the
    // digits in pairs: 09 94 00 01 63 01 10. The odd fifteenth digit needs set B again (100, then
    // 21 for 5), and the carriage return exists only in set A (101, then 13 + 64 = 77).
    const QVector<int> head{104, 92, 99, 9, 94, 0, 1, 63, 1, 10, 100, 21, 101, 77};
    EXPECT_EQ(values.mid(0, head.size()), head);

    struct At {
        QString text;
        double x, y, size;
    };
    // The payment text is printed with blanks for its carriage returns. The first reference is
    // filled with trailing blanks on this line, while the payment text carries it without them.
    const At texts[] = {
        {QStringLiteral(u"แบบฟอร์มชำระค่าภาษีของใบขนสินค้าเลขที่ A1234"), 1.5, 1.5, 12},
        {QStringLiteral(u"สำหรับผ่านช่องทางอิเล็กทรอนิกส์ของธนาคาร/ตัวแทนรับชำระ"), 1.5, 2.5, 12},
        {QString(payment).replace(cr, QLatin1Char(' ')), 5.8, 5.4, 10},
        {QStringLiteral(u"ชื่อ : บริษัท ชำระภาษี จำกัด"), 2, 8.3, 12},
        {QStringLiteral(u"เลขที่อ้างอิง 1 (Reference 1) :  10A1234           "), 2, 9.3, 12},
        {QStringLiteral(u"เลขที่อ้างอิง 2 (Reference 2) :  0000120105555000001"), 2, 10.3, 12},
        {QStringLiteral(u"จำนวนเงินที่ชำระ :  1,234.50"), 2, 11.3, 12},
        {QStringLiteral(u"หมายเลขโทรศัพท์ของผู้ประกอบการ : 02-111-2222"), 2, 13, 12},
        {QStringLiteral(u"ลงชื่อ  .......................................................  (ผู้รับเงิน)"), 7, 15.4, 12},
    };
    for (const At& a : texts) {
        const auto t = Text(doc(), a.text);
        ASSERT_TRUE(t) << a.text.toStdString();
        EXPECT_FALSE(t->box);
        EXPECT_NEAR(t->x, a.x, 1e-9) << a.text.toStdString();
        EXPECT_NEAR(t->y, a.y, 1e-9) << a.text.toStdString();
        EXPECT_EQ(t->size, a.size) << a.text.toStdString();
    }
    const auto rects = testing_support::PageRects(doc(), 1);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_NEAR(rects[0].x2Cm, 20, 1e-9);
    EXPECT_NEAR(rects[0].y2Cm, 12.3, 1e-9);
    const auto lines = testing_support::PageLines(doc(), 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_NEAR(lines[0].y1Cm, 20, 1e-9);
}

// A blank telephone leaves a dotted line of 53 points in its place. A Null branch counts as 0 and
// still fills its six digits, so the second reference keeps its length.
TEST_F(EBillFormTest, BlankTelephoneAndBranch)
{
    addDecl(QStringLiteral("R1"),
            {{QStringLiteral("TEL"), QStringLiteral("   ")}, {QStringLiteral("comp_branc"), QVariant()}});
    ASSERT_TRUE(load(QStringLiteral("R1")));
    form.DoDocument();
    EXPECT_TRUE(Text(doc(), QStringLiteral(u"หมายเลขโทรศัพท์ของผู้ประกอบการ : ") + QString(53, u'.')).has_value());
    EXPECT_TRUE(EBillForm::PaymentText(form.data).contains(QStringLiteral("\r0000000105555000001\r")));
}

TEST_F(EBillFormTest, ALongNameWrapsIntoTheFrameAndTheLinesUnderItCloseUp)
{
    // The fixed measurer: 0.2 cm a character and a line of 0.5 cm at 12 pt; the name's line is
    // 17.7 cm (88 characters). A name of three lines at 12 pt fits the frame's room over the
    // lines under it (8.3 down to 11.3 - 2 x 0.6 - 0.1); four lines do at a smaller size.
    struct Case {
        int words;  // of nine letters and a blank
        double size, nameFoot;
    };
    // From 8.3 down to 10.0 there are 1.7 cm for the name. Three lines at 12 points take 1.5; four
    // would take 2.0, but at 10 points they take 4 x 0.5 x 10 / 12 = 1.67.
    const Case cases[] = {{19, 12, 8.3 + 1.5}, {30, 10, 8.3 + 4 * 0.5 * 10 / 12}};
    for (const Case& c : cases) {
        QStringList words;
        for (int i = 0; i < c.words; ++i)
            words << QString(9, QChar(u'A' + i % 26));
        const QString refno = QStringLiteral("R%1").arg(c.words);
        addDecl(refno, {{QStringLiteral("prefix_th"), QString()}, {QStringLiteral("thaidescr"), words.join(u' ')}});
        ASSERT_TRUE(load(refno));
        form.DoDocument();
        // Two blanks after the colon: the empty prefix still leaves the blank that separates it
        // from the name.
        const QString name = QStringLiteral(u"ชื่อ :  ") + words.join(u' ');
        const auto t = Text(doc(), name);
        ASSERT_TRUE(t) << c.words;
        EXPECT_TRUE(t->box && t->wrap);
        EXPECT_NEAR(t->x, 2, 1e-9);
        EXPECT_GE(t->y, 8.3 - 1e-9);
        EXPECT_EQ(t->size, c.size);
        // The name is made smaller and wrapped, but no part of it is cut off.
        EXPECT_TRUE(form.cuts.isEmpty()) << form.cuts.join(u'\n').toStdString();
        // the lines under the name close up, clear of it, the amount in its place
        const auto ref1 = Text(doc(), QStringLiteral(u"เลขที่อ้างอิง 1 (Reference 1) :  10A1234           "));
        ASSERT_TRUE(ref1);
        EXPECT_GE(ref1->y, c.nameFoot + 0.1) << c.words;
        EXPECT_GT(ref1->y, 9.3) << c.words;  // under the line it takes under a one-line name
        EXPECT_TRUE(testing_support::HasTextAt(doc(), 1, QStringLiteral(u"จำนวนเงินที่ชำระ :  1,234.50"), 2, 11.3));
    }
}
