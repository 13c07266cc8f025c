/*
 * Reads one export declaration, works out the amount to pay and composes the payment form for it.
 * Load must succeed before DoDocument, since it fills data only after all its checks pass, and
 * DoDocument draws from data without checking again. PaymentText builds one string that feeds the
 * QR code, the barcode and the readable line, while the printed references and amount are
 * formatted separately from the same fields and have to be kept in step with it. Money is held as
 * whole satang from the moment a column is read.
 */
#include "decprint/epayment/EBillForm.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "decprint/clsCode128.h"
#include "platform/Prompter.h"
#include "platform/QrCode.h"
#include "platform/TextFit.h"

#include <cmath>

namespace decprint {

namespace {

const QString kProcActivate = QStringLiteral("(Form) frmPrnEBill_EX::Sub Form_Activate");
const QString kProc = QStringLiteral("(Form) frmPrnEBill_EX::Sub DoDocument");

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }

// The frame of the payment's fields (x 1.5 to 20, y 8 to 12.3): the payer's name at its top,
// the two references and the amount a centimetre apart under it, the amount on the last line.
constexpr double kFrameTextLeftCm = 2;
constexpr double kNameTopCm = 8.3;
// The right edge of the frame less 0.3 cm of white and less the left edge of the text: 17.7 cm.
constexpr double kNameWidthCm = 20 - 0.3 - kFrameTextLeftCm;
constexpr double kAmountTopCm = 11.3;
constexpr double kLinesPitchCm = 1;
// The least white between the lines of the frame.
constexpr double kLinesGapCm = 0.1;

// Reads an amount column; throws when it holds no number.
qint64 Satang(const platform::Recordset& rs, const char* column)
{
    const std::optional<qint64> v = EBillForm::ToSatang(rs.Field(QLatin1String(column)));
    if (!v)
        throw platform::Error(platform::err::TypeMismatch,
                              QStringLiteral("The amount %1 is not a number.").arg(QLatin1String(column)));
    return *v;
}

}  // namespace

std::optional<qint64> EBillForm::ToSatang(const QVariant& baht)
{
    // A null column counts as nothing to pay, but an empty text is not a number and gives no
    // value.
    if (platform::IsNull(baht))
        return qint64(0);
    bool ok = false;
    const double v = baht.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9e15 / 100)
        return std::nullopt;
    // The stored value at 15 significant digits first, so 1234.505 reads as it is shown.
    const double shown = QString::number(v, 'g', 15).toDouble();
    return qint64(std::llround(shown * 100));
}

// Three digits are a minimum, so 5 gives "005" and 123450 stays "123450", without a point or
// separators.
QString EBillForm::AmountField(qint64 satang) { return QStringLiteral("%1").arg(satang, 3, 10, QLatin1Char('0')); }

// Works on the absolute value and puts the sign back at the end, so -5 gives "-0.05". For
// 123456789 the baht part 1234567 gets commas at positions 4 and 1, which gives "1,234,567.89";
// stopping at 0 avoids a leading comma.
QString EBillForm::AmountText(qint64 satang)
{
    const qint64 a = std::llabs(satang);
    QString baht = QString::number(a / 100);
    for (qsizetype i = baht.size() - 3; i > 0; i -= 3)
        baht.insert(i, QLatin1Char(','));
    return (satang < 0 ? QStringLiteral("-") : QString()) + baht
           + QStringLiteral(".%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The branch is padded to six digits, so 12 becomes "000012"; a longer number is not cut. The
// carriage returns exist only in set A of Code 128, so the barcode gets a code-set switch for
// them.
QString EBillForm::PaymentText(const EBillData& d)
{
    const QChar cr(13);
    return QStringLiteral("|099400016301105") + cr + QStringLiteral("10") + d.dec_no.trimmed() + cr
           + QStringLiteral("%1").arg(d.comp_branc, 6, 10, QLatin1Char('0')) + d.comp_tax.trimmed() + cr
           + AmountField(d.amountSatang);
}

bool EBillForm::Load()
{
    platform::Recordset rs;
    bool read = Step(kProcActivate, 20, [&] {
        rs = core::ExportConn().Query(QStringLiteral("select * from hdec where refno=?"), {mRefno});
    });
    // The order matters: rs is asked for rows only after the query has succeeded. A failed query
    // and a missing row give the same message.
    if (!read || rs.IsEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขนสินค้า Ref.no. ") + mRefno,
                         platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    EBillData d;
    bool refused = false;
    const bool ok = Step(kProcActivate, 40, [&] {
        d.dec_no = Str(rs.Field(QStringLiteral("dec_no")));
        if (d.dec_no.isEmpty()) {
            platform::MsgBox(QStringLiteral("Ref.no. ") + mRefno + QStringLiteral(u" ยังไม่ได้เลขที่ใบขน"),
                             platform::mb::OKOnly);
            // The return below leaves only the lambda, not Load, so refused carries the decision
            // out to the test after the Step.
            refused = true;
            return;
        }
        if (MyFunc::dfNumber(rs.Field(QStringLiteral("Cancel"))).toDouble() != 0) {
            platform::MsgBox(QStringLiteral("Ref.no. ") + mRefno + QStringLiteral(u" ได้ถูกยกเลิกแล้ว"),
                             platform::mb::OKOnly);
            refused = true;
            return;
        }
        d.comp_branc = MyFunc::dfNumber(rs.Field(QStringLiteral("comp_branc"))).toLongLong();
        d.comp_tax = Str(rs.Field(QStringLiteral("comp_tax")));
        d.prefix_th = Str(rs.Field(QStringLiteral("prefix_th")));
        d.thaidescr = Str(rs.Field(QStringLiteral("thaidescr")));
        d.TEL = Str(rs.Field(QStringLiteral("TEL")));
        qint64 amount = Satang(rs, "total_tax") + Satang(rs, "deposit");
        const bool fee = MyFunc::dfNumber(rs.Field(QStringLiteral("PAYFEE1"))).toDouble() != 0;
        // The fee is added only when tax or deposit is due. With 100.00 tax and a 200.00 fee the
        // amount is 30000 satang; with nothing due it stays 0 and the fee column is not read.
        if (fee && amount != 0)
            amount += Satang(rs, "PayFee1Amnt");
        d.amountSatang = amount;
    });
    if (!ok || refused)
        return false;
    if (d.amountSatang < 0 || d.amountSatang > kMaxSatang) {
        platform::MsgBox(QStringLiteral(u"จำนวนเงินที่ชำระ ") + AmountText(d.amountSatang)
                             + QStringLiteral(u" ไม่สามารถชำระด้วยแบบฟอร์มชำระค่าภาษีได้ (ต้องไม่เกิน 99,999,999.99 บาท)"),
                         platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    // Copied only here, so a refused or failed load leaves the earlier data as it was.
    data = d;
    return true;
}

void EBillForm::DoDocument()
{
    const EBillData& d = data;
    cuts.clear();
    // Gives each text a Step of its own, with its own number for the error report. The result is
    // ignored, so the composition goes on to the next text either way.
    auto at = [&](int line, double x, double y, const QString& s) {
        Step(kProc, line, [&] {
            vp->setCurrentX(Cm(x));
            vp->setCurrentY(Cm(y));
            vp->text(s);
        });
    };
    drewQr = drewBarcode = false;
    vp->setPaper(platform::paper::A4);
    vp->setOrientation(platform::Orientation::Portrait);
    vp->setMargins(0, 0, 0, 0);
    vp->setPenWidth(QStringLiteral("0.02cm"));
    vp->setPenStyle(0);
    vp->setFillStyle(1);
    vp->setFontSize(12);
    vp->setFontBold(false);
    vp->setTextAlign(0);
    vp->startDoc();

    const QString decNo = d.dec_no.trimmed();
    at(20, 1.5, 1.5, QStringLiteral(u"แบบฟอร์มชำระค่าภาษีของใบขนสินค้าเลขที่ ") + decNo);
    at(30, 1.5, 2.5, QStringLiteral(u"สำหรับผ่านช่องทางอิเล็กทรอนิกส์ของธนาคาร/ตัวแทนรับชำระ"));

    const QString payment = PaymentText(d);
    // The QR code has its own handler instead of a Step, to show its own message. The flag is set
    // after the drawing, so it stays false on failure, and the page goes on with the barcode.
    try {
        const platform::PagePicture qr = platform::QrCode::encode(payment.toUtf8());
        vp->picture(qr, Cm(1.5), Cm(3.5), QStringLiteral("1.5in"), QStringLiteral("1.5in"));
        drewQr = true;
    } catch (const platform::Error&) {
        platform::MsgBox(QStringLiteral(u"ไม่สามารถสร้าง QR code ได้"), platform::mb::OKOnly);
    }
    Step(kProc, 50, [&] {
        const platform::PagePicture bar = clsCode128::BarcodePicture(payment, 32);
        if (bar.isNull())
            return;  // a text Code 128 cannot carry: the readable line stands alone
        vp->picture(bar, Cm(5.5), Cm(4), QStringLiteral("5in"), QStringLiteral("0.5in"));
        drewBarcode = true;
    });
    vp->setFontSize(10);
    // Only this copy gets blanks for the carriage returns; payment itself keeps them, as both
    // codes need them as field ends.
    at(60, 5.8, 5.4, QString(payment).replace(QChar(13), QLatin1Char(' ')));

    Step(kProc, 70, [&] { vp->rectangle(Cm(1.5), Cm(8), Cm(20), Cm(12.3)); });
    vp->setFontSize(12);
    // The payer's name on one line where it fits; a longer one wraps into the frame's room over
    // the lines under it (smaller, and cut and named in the warnings, only when even that does
    // not hold it), and those lines close up under it, the amount keeping its place.
    double nameFoot = kNameTopCm;
    // Has to follow the change back to 12 points, or the height would be that of the 10 point font
    // used for the readable line.
    const double lineCm = platform::TwipsToCm(vp->measurer().lineHeight(vp->font()));
    Step(kProc, 80, [&] {
        const QString name =
            QStringLiteral(u"ชื่อ : ") + d.prefix_th.trimmed() + QLatin1Char(' ') + d.thaidescr.trimmed();
        if (!platform::FitText(*vp, name, kNameWidthCm, {12}).cut) {
            vp->setCurrentX(Cm(kFrameTextLeftCm));
            vp->setCurrentY(Cm(kNameTopCm));
            vp->text(name);
            nameFoot = kNameTopCm + lineCm;
            return;
        }
        // What is left for the name after two reference lines and three gaps, above the name,
        // between them and the amount. With lines of 0.5 cm that is 11.3 - 1.2 - 0.1 - 8.3 = 1.7
        // cm.
        const double room = kAmountTopCm - 2 * (lineCm + kLinesGapCm) - kLinesGapCm - kNameTopCm;
        nameFoot =
            kNameTopCm
            + FitBoxAt(*vp, cuts, FieldPlace{PageName(1), QStringLiteral(u"ชื่อ")}, name,
                       platform::PageLength(kFrameTextLeftCm), platform::PageLength(kNameTopCm), kNameWidthCm, room);
    });
    // the same white under the name and between the lines, as on the form (a centimetre a line)
    const double pitch = std::min(kLinesPitchCm, lineCm + (kAmountTopCm - nameFoot - 2 * lineCm) / 3);
    at(90, kFrameTextLeftCm, kAmountTopCm - 2 * pitch,
       QStringLiteral(u"เลขที่อ้างอิง 1 (Reference 1) :  ") + QStringLiteral("10") + MyFunc::Addspace(d.dec_no, 16));
    at(100, kFrameTextLeftCm, kAmountTopCm - pitch,
       QStringLiteral(u"เลขที่อ้างอิง 2 (Reference 2) :  ")
           + QStringLiteral("%1").arg(d.comp_branc, 6, 10, QLatin1Char('0')) + d.comp_tax.trimmed());
    at(110, kFrameTextLeftCm, kAmountTopCm, QStringLiteral(u"จำนวนเงินที่ชำระ :  ") + AmountText(d.amountSatang));

    const double base = 13;
    const QString tel = d.TEL.trimmed();
    at(120, 2, base,
       QStringLiteral(u"หมายเลขโทรศัพท์ของผู้ประกอบการ : ") + (tel.isEmpty() ? QString(53, QLatin1Char('.')) : tel));
    at(130, 2, base + 1,
       QStringLiteral(
           u"ธนาคาร/ตัวแทนรับชำระเงิน ......................................................  สาขา ......................................"));
    at(140, 7, base + 2.4, QStringLiteral(u"ลงชื่อ  .......................................................  (ผู้รับเงิน)"));
    at(150, 2, base + 4,
       QStringLiteral(u"ท่านสามารถตรวจสอบรายชื่อธนาคาร/ตัวแทนรับชำระ ที่ให้บริการได้ที่ ") + QStringLiteral("www.customs.go.th"));
    const double base2 = 20;
    Step(kProc, 160, [&] { vp->line(Cm(2), Cm(base2), Cm(20), Cm(base2)); });
    at(170, 2, base2 + 0.3, QStringLiteral(u"จัดทำโดยระบบ WEXIL"));
    at(180, 2, base2 + 0.9, QStringLiteral(u"สอบถามการใช้งานระบบได้ที่ผู้ดูแลระบบของท่าน"));
    vp->endDoc();
}

}  // namespace decprint
