#include "decprint/air/AirSlip.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/ValueFit.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "reports/ReportFormat.h"

#include <cmath>

namespace decprint {

namespace {

const QString kProc = QStringLiteral("(Form) frmPrnAirDoc1::Function DoDocument");
const QString kProcForm = QStringLiteral("(Form) frmPrnAirDoc1::Sub PrnForm");

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Trim(const QVariant& v) { return MyFunc::dfStr(v).trimmed(); }
double Num(const QVariant& v) { return platform::IsNull(v) ? 0.0 : v.toDouble(); }
QString Dots(int n) { return QString(n, QLatin1Char('.')); }

// The port of export's line: from after its caption to the caption "e-Seal No" on its right.
constexpr double kPortX = 3.6;
constexpr double kESealCaptionX = 12;
// The rule that ends the air waybills' column.
constexpr double kBillRightCm = 13.2;

// The font size of the box: its numeric value rounded to a whole number, halves to even.
int RoundedSize(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(std::nearbyint(v)) : 0;
}

}  // namespace

void AirSlipDocument::PrnForm()
{
    auto caption = [&](int line, const QString& text, double x, double y, double w, double size = 12, bool bold = false,
                       int align = 0,
                       double room = 0) { place.FormText(kProcForm, line, text, x, y, w, size, bold, align, room); };
    auto rect = [&](int line, double x1, double y1, double x2, double y2) {
        place.FormRect(kProcForm, line, x1, y1, x2, y2);
    };
    auto rule = [&](int line, double x1, double y1, double x2, double y2) {
        place.FormLine(kProcForm, line, x1, y1, x2, y2);
    };

    vp->setFontName(core::state().mFontName1);
    vp->setFontSize(mFontSize);
    vp->setFillColor(16777215);
    vp->setFillStyle(0);
    vp->setPenStyle(0);
    vp->setPenWidth(QStringLiteral("0.04cm"));

    caption(10, QStringLiteral(u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน"), 1, 1.3, 19, 14, true, 1);
    rect(20, 1.4, 1.9, 19.9, 14.6);
    vp->setPenWidth(QStringLiteral("0.02cm"));
    caption(40, QStringLiteral(u"หมายเลขอ้างอิง") + Dots(81), 1.6, 2.6, 9.5, 12, false, 0);
    caption(50, QStringLiteral(u"เลขที่"), 11.5, 2.6, 3, 12, false, 0);
    caption(60, QStringLiteral(u"ข้าพเจ้า") + Dots(121), 2.5, 3.6, 9.7, 12, false, 0);
    caption(70, QStringLiteral(u"เลขที่ประจำตัวผู้เสียภาษีอากร") + Dots(64), 12.3, 3.6, 7, 12, false, 0);
    caption(80, QStringLiteral(u"ที่อยู่") + Dots(238), 1.6, 4.4, 18, 12, false, 0);
    caption(90, QStringLiteral(u"เพื่อส่งออกทางท่า") + Dots(142), 1.6, 5.3, 10, 10, false, 0);
    caption(100, QStringLiteral("e-Seal No") + Dots(85), kESealCaptionX, 5.3, 7.6, 12, false, 0);
    rect(110, 1.6, 5.9, 19.8, 10.5);
    rule(120, 1.6, 7.2, 19.8, 7.2);
    for (double x : {4.0, 6.1, 13.2, 15.3, 17.2})
        rule(130, x, 5.9, x, 10.5);
    caption(140, QStringLiteral(u"เที่ยวบิน"), 1.6, 6.1, 2.4, 12, false, 7);
    caption(150, QStringLiteral(u"วันที่อากาศยาน"), 4, 5.8, 2.1, 12, false, 7);
    caption(160, QStringLiteral(u"ออก"), 4, 6.4, 2.1, 12, false, 7);
    caption(170, QStringLiteral(u"เลขที่ใบตราส่ง (Airway Bill No)"), 6.1, 6.1, 5.8, 12, false, 7);
    caption(180, QStringLiteral(u"คลังสินค้า"), 13.2, 5.8, 2, 12, false, 7);
    caption(190, QStringLiteral(u"ที่ส่งออก"), 13.2, 6.4, 2, 12, false, 7);
    caption(200, QStringLiteral(u"จำนวนหีบห่อ"), 15.3, 5.8, 1.9, 12, false, 7);
    caption(210, QStringLiteral(u"รวม/หน่วย"), 15.3, 6.4, 1.9, 12, false, 7);
    caption(220, QStringLiteral(u"น้ำหนักรวมหีบ"), 17.2, 5.8, 2.7, 12, false, 7);
    caption(230, QStringLiteral(u"ห่อ/หน่วย"), 17.2, 6.4, 2.7, 12, false, 7);
    caption(240, QStringLiteral("Master"), 6.6, 7.15, 5, 12, false, 0);
    caption(250, QStringLiteral("House"), 6.6, 8.85, 5, 12, false, 0);
    // The signer's name is written from x 4.3 and the date from 4.5: the captions end before.
    caption(260, QStringLiteral(u"(ผู้ส่งของออก/ตัวแทน)") + Dots(106), 1.7, 12, 9.7, 12, false, 0, 4.3 - 1.7 - 0.05);
    caption(270, QStringLiteral(u"วันเดือนปีที่ยื่นเอกสาร") + Dots(109), 1.7, 12.8, 9.7, 12, false, 0, 4.5 - 1.7 - 0.05);
    rule(280, 1.6, 13.5, 11.9, 13.5);
    caption(290, QStringLiteral(u"หมายเหตุ การแก้ไขจำนวนหีบห่อ ผู้ที่ลงลายมือชื่อกำกับการแก้ไขเป็นผู้รับรองว่าข้อมูลที่"), 1.7, 13.55, 10.2,
            12, false, 0);
    caption(300, QStringLiteral(u"แก้ไขเป็นความจริง หากไม่ถูกต้อง ผู้ที่แก้ไขต้องยอมรับเป็นความผิดตามกฎหมาย"), 1.7, 14.0, 10.2, 12,
            false, 0);
    vp->setPenWidth(QStringLiteral("0.04cm"));
    rect(320, 11.9, 10.7, 19.7, 14.5);
    rule(330, 11.9, 11.5, 19.7, 11.5);
    caption(340, QStringLiteral(u"ช่องบันทึกเจ้าหน้าที่ศุลกากร"), 11.9, 10.8, 7.8, 14, true, 1);
    rect(350, 12.2, 11.6, 12.5, 11.9);
    caption(360, QStringLiteral(u"ตัดบัญชีใบกำกับฯ"), 12.7, 11.53, 7.8, 14, true, 0);
    caption(370, QStringLiteral("(Green Line)"), 13.2, 12, 7.8, 12, true, 0);
    rect(380, 16.2, 11.6, 16.5, 11.9);
    caption(390, QStringLiteral(u"ตรวจปล่อยสินค้า"), 16.7, 11.53, 7.8, 14, true, 0);
    caption(400, QStringLiteral("(Red Line)"), 17.3, 12, 7.8, 12, true, 0);
    caption(410, QStringLiteral(u"(เจ้าหน้าที่ศุลกากร)") + Dots(100), 12, 13.1, 7.7, 12, false, 0);
    caption(420, QStringLiteral(u"วันเดือนปี/เวลา") + Dots(98), 12, 13.8, 7.7, 12, false, 0);
}

bool AirSlipDocument::DoDocument()
{
    mFontSize = RoundedSize(options.fontSizeText);
    place.mYOffset = 0;
    platform::Recordset rs;
    bool opened = Step(kProc, 40, [&] {
        rs = core::ExportConn().Query(
            QStringLiteral("select h.*,i.jobcode,i.invnoopt from hdec h,inv_hdr i where h.refno=i.refno and ")
                + mQuery.sql(),
            mQuery.params);
    });
    if (!opened || rs.IsEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล"), platform::mb::OKOnly);
        return false;
    }
    // The slips are portrait, also on the pages of a caller's document; its orientation is
    // given back afterwards.
    const platform::Orientation callerOrientation = vp->orientation();
    vp->setOrientation(platform::Orientation::Portrait);
    if (!intoCallerDocument) {
        vp->setPaper(platform::paper::A4);
        vp->setMargins(0, 0, 0, 0);
        vp->startDoc();
    }
    vp->setTextAlign(0);
    vp->setFontName(core::state().mFontName1);
    for (rs.MoveFirst(); !rs.IsEOF();) {
        PrnForm();
        vp->setFontSize(mFontSize);
        slip(rs);
        rs.MoveNext();
        if (rs.IsEOF())
            break;
        if (options.perSheet == 2 && place.mYOffset < 14) {
            place.mYOffset += 14.1;
        } else {
            vp->newPage();
            place.mYOffset = 0;
        }
    }
    if (!intoCallerDocument)
        vp->endDoc();
    else
        vp->setOrientation(callerOrientation);
    return true;
}

void AirSlipDocument::slip(const platform::Recordset& rs)
{
    AirPlacer& p = place;
    const double fs = mFontSize;
    auto step = [&](int line, auto&& fn) { return Step(kProc, line, fn); };
    auto text = [&](int line, const QVariant& t, double x, double y, double w, double size, int align = 0) {
        step(line, [&] { p.DispText(t, x, y, w, size, false, align); });
    };
    auto f = [&](const char* column) { return rs.Field(QLatin1String(column)); };

    const QString refno = Str(f("refno"));
    text(100, refno, 4, 2.4, 5, 14);
    const QString decNo = Str(f("dec_no"));
    if (!decNo.isEmpty()) {
        step(110,
             [&] { p.Barcode(QStringLiteral(u"เลขที่"), decNo.trimmed(), 12.4, 2.05, 140, kBarcodeHeightPx, 19.9); });
        text(120, decNo.left(4) + QLatin1Char(' ') + decNo.mid(4), 13.7, 1.26, 4, 16, 2);
    }
    vp->setFontName(core::state().mFontName1);
    vp->setFontSize(fs);

    QString exporter;
    step(130, [&] {
        const QString prefix = Trim(f("prefix_th"));
        exporter = (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + Trim(f("thaidescr"));
    });
    // The name ends before the tax number's caption, the address at the end of its rule.
    step(140, [&] { p.FitValue(QStringLiteral(u"ข้าพเจ้า"), exporter, 3.5, 3.5, 9, 12.2 - 3.5 - 0.1, fs); });
    text(150, f("comp_tax"), 16, 3.5, 4, fs);

    vp->setLineSpacing(50);
    step(160, [&] {
        QString addr = Trim(f("addrl1"));
        for (const char* c : {"addrl2", "addrl3", "city", "zipcode"}) {
            const QString part = Trim(f(c));
            if (!part.isEmpty())
                addr += QLatin1Char(' ') + part;
        }
        p.FitValue(QStringLiteral(u"ที่อยู่"), addr, 2.3, 4.3, 17.5, 19.6 - 2.3, fs);
    });
    const QString loadPort = Str(f("load_port"));
    if (!loadPort.isEmpty()) {
        step(170, [&] {
            QString port = loadPort;
            const platform::Recordset ars =
                core::RefConn().Query(QStringLiteral("select * from rfars where ar_code=?"), {loadPort});
            if (!ars.IsEmpty())
                port = loadPort + QLatin1Char('-') + Trim(ars.Field(QStringLiteral("ar_name")));
            // one line over the dotted rule under it, left of the caption "e-Seal No"
            p.FitValue(QStringLiteral(u"เพื่อส่งออกทางท่า"), port, kPortX, 5.1, 9, kESealCaptionX - kClearOfRuleCm - kPortX,
                       vp->fontSize());
        });
    }
    vp->setLineSpacing(100);
    text(180, Trim(f("esealno")), 13.5, 5.1, 4, fs);

    vp->setLineSpacing(50);
    vp->setFontSize(fs);
    vp->setTextAlign(0);
    step(190, [&] {
        // inside its cell, clear of the column's rule on its right and the rule under it
        p.FitBox(QStringLiteral(u"เที่ยวบิน"), Trim(f("ves_name")), 1.7, 7.5, 2.15, 1.4, vp->fontSize());
    });
    vp->setLineSpacing(100);
    text(200, MyFunc::FormatDateBud2(f("depar_date")), 4.2, 7.5, 4, fs);

    platform::Recordset inv;
    step(210, [&] {
        inv = core::ExportConn().Query(
            QStringLiteral("select mawb,fbl_n,totpack,packu,growu from inv_hdr where refno=?"), {refno});
    });
    const bool hasInv = !inv.IsEmpty();
    if (hasInv) {
        const QString mawb = Trim(inv.Field(QStringLiteral("mawb")));
        const QString hawb = Trim(inv.Field(QStringLiteral("fbl_n")));
        // barcodes and numbers inside their column, left of the rule at 13.2
        const QString master = QStringLiteral(u"เลขที่ใบตราส่ง Master");
        const QString house = QStringLiteral(u"เลขที่ใบตราส่ง House");
        step(220, [&] { p.Barcode(master, mawb, 6.2, 7.6, 110, kBarcodeHeightPx, kBillRightCm); });
        step(230, [&] { p.Barcode(house, hawb, 6.2, 9.3, 110, kBarcodeHeightPx, kBillRightCm); });
        vp->setFontSize(fs);
        const double room = kBillRightCm - 7.6 - kClearOfRuleCm;
        step(240, [&] { p.FitValue(master, mawb, 7.6, 7.13, room, room, fs); });
        step(250, [&] { p.FitValue(house, hawb, 7.6, 8.83, room, room, fs); });
    }
    const QString rele = Str(f("rele_port"));
    text(260, rele.trimmed() + QLatin1Char(' ') + AirWarehouseCode(rele), 13.2, 7.5, 2, fs, 1);

    if (hasInv) {
        const double totpack2 = Num(f("totpack2"));
        const double grosswgt2 = Num(f("grosswgt2"));
        if (totpack2 != 0)
            vp->setFontStrikethru(true);
        text(270,
             QStringLiteral("  ") + reports::FormatNumber(Num(inv.Field(QStringLiteral("totpack"))), 0, 0)
                 + QStringLiteral("  "),
             15.3, 7.5, 1.9, fs, 1);
        text(280, QStringLiteral("  ") + Str(inv.Field(QStringLiteral("packu"))) + QStringLiteral("  "), 15.3, 7.9, 1.9,
             fs, 1);
        vp->setFontStrikethru(false);
        if (totpack2 != 0) {
            text(290, reports::FormatNumber(totpack2, 0, 0), 15.3, 8.7, 1.9, fs, 1);
            text(300, f("packu2"), 15.3, 9.1, 1.9, fs, 1);
        }
        const QString weight =
            QStringLiteral("  ") + reports::FormatNumber(Num(f("GROSSWGT")), 3, 3) + QStringLiteral("  ");
        const QString weightUnit =
            QStringLiteral("  ") + Str(inv.Field(QStringLiteral("growu"))) + QStringLiteral("  ");
        if (grosswgt2 != 0) {
            vp->setFontStrikethru(true);
            text(310, weight, 17.3, 7.5, 2.5, fs, 1);
            text(320, weightUnit, 17.3, 7.9, 2.5, fs, 1);
            vp->setFontStrikethru(false);
            text(330, reports::FormatNumber(grosswgt2, 3, 3), 17.3, 8.7, 2.5, fs, 1);
            text(340, f("growu2"), 17.3, 9.1, 2.5, fs, 1);
        } else {
            text(310, weight, 17.3, 7.5, 2.5, fs, 1);
            text(320, weightUnit, 17.3, 7.9, 2.5, fs, 1);
        }
    }
    const QString discharge = Str(f("DISCHARGEPORT"));
    if (!discharge.isEmpty())
        text(350, QStringLiteral(u"ท่าขนถ่ายสินค้า ") + discharge, 1.7, 10.5, 10.4, fs);

    QStringList invoices;
    step(360, [&] {
        const bool bySeq = Num(f("invnoopt")) != 0;
        platform::Recordset list = core::ExportConn().Query(
            bySeq ? QStringLiteral("select invno,invdate from invnoseq where refno=? order by seq")
                  : QStringLiteral("select distinct invno,invdate from inv_det where refno=? order by invno"),
            {refno});
        for (list.MoveFirst(); !list.IsEOF(); list.MoveNext())
            invoices << Trim(list.Field(QStringLiteral("invno"))) + QLatin1Char(' ')
                            + MyFunc::FormatDate32(list.Field(QStringLiteral("invdate")));
    });
    const QString jobcode = Str(f("jobcode"));
    if (!jobcode.isEmpty())
        text(370, QStringLiteral("Job code ") + jobcode, 1.7, 11.5, 10.4, fs);
    if (options.submitDate)
        text(380,
             MyFunc::FormatDateBud2(platform::Clock::today()) + QStringLiteral("  ")
                 + platform::Clock::time().toString(QStringLiteral("HH:mm:ss")),
             4.5, 12.6, 5, fs);
    // The signer's name ends with the rule it is written on.
    step(390, [&] {
        p.FitValue(QStringLiteral(u"(ผู้ส่งของออก/ตัวแทน)"), options.exporterName ? exporter : Trim(f("broker_name")), 4.3,
                   11.8, 7.8, 11.4 - 4.3 - 0.05, fs);
    });

    vp->setLineSpacing(50);
    step(400, [&] {
        vp->textBox(QStringLiteral("Invoice no. ") + invoices.join(QLatin1Char(',')), p.SetPosX(1.7), p.SetPosY(14.55),
                    QStringLiteral("18.2cm"), options.perSheet == 2 ? QStringLiteral("1cm") : QStringLiteral("15cm"),
                    true);
    });
    vp->setLineSpacing(100);
}

}  // namespace decprint
