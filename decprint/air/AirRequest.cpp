/*
 * Composes the request to change aircraft, two forms to an A4 sheet, for the declarations that
 * mQuery selects. DoDocument reads the declarations, skips those without a recorded change, and
 * for each of the others has PrnForm draw the empty form before it writes the values over it. Both
 * draw through place, whose mYOffset decides which half of the sheet they land on, so form and
 * values move together. The coordinates in the two methods belong together: moving a rule in
 * PrnForm means moving the values that stand in its cell.
 */
#include "decprint/air/AirRequest.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/ValueFit.h"
#include "platform/Prompter.h"

namespace decprint {

namespace {

const QString kProc = QStringLiteral("(Form) frmPrnAirDoc2::Function DoDocument");
const QString kProcForm = QStringLiteral("(Form) frmPrnAirDoc2::Sub PrnForm");

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
// A run of dots at the end of a caption makes FormText draw a dotted rule to the end of the box,
// so beyond three the number of dots does not change the length of the rule.
QString Dots(int n) { return QString(n, QLatin1Char('.')); }

// The air waybills' column: its number right of the captions "Master" and "House", both up to
// the column's rule; the fields as the warnings name them.
constexpr double kBillLeftCm = 6.7;
// Has to match the vertical rule that PrnForm draws at 11.9; barcodes and bill numbers are fitted
// against it.
constexpr double kBillRightCm = 11.9;
const QString kMasterBefore = QStringLiteral(u"เลขที่ใบตราส่ง Master (จากเดิม)");
const QString kHouseBefore = QStringLiteral(u"เลขที่ใบตราส่ง House (จากเดิม)");
const QString kMasterAfter = QStringLiteral(u"เลขที่ใบตราส่ง Master (แก้ไขเป็น)");
const QString kHouseAfter = QStringLiteral(u"เลขที่ใบตราส่ง House (แก้ไขเป็น)");

}  // namespace

void AirRequestDocument::PrnForm()
{
    // The line argument is the step number handed to the error trap, not a position; the positions
    // follow the text.
    auto caption = [&](int line, const QString& text, double x, double y, double w, double size = 12, bool bold = false,
                       int align = 0) { place.FormText(kProcForm, line, text, x, y, w, size, bold, align); };
    auto rect = [&](int line, double x1, double y1, double x2, double y2) {
        place.FormRect(kProcForm, line, x1, y1, x2, y2);
    };
    auto rule = [&](int line, double x1, double y1, double x2, double y2) {
        place.FormLine(kProcForm, line, x1, y1, x2, y2);
    };

    vp->setFontSize(mFontSize);
    vp->setFillColor(16777215);
    vp->setPenStyle(0);
    vp->setPenWidth(QStringLiteral("0.04cm"));
    caption(20, QStringLiteral(u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)"), 1, 1.47, 19, 14, true, 1);
    rect(30, 1.4, 2.1, 19.9, 14.8);
    // Thinner rules for the inside of the form; the width goes back to 0.04 cm before the
    // officer's box.
    vp->setPenWidth(QStringLiteral("0.02cm"));
    caption(50, QStringLiteral(u"เรียน เจ้าหน้าที่ศุลกากรประจำ") + Dots(88), 1.6, 2.6, 10);
    caption(60, QStringLiteral(u"ข้าพเจ้า") + Dots(121), 1.6, 3.2, 9.7);
    caption(70, QStringLiteral(u"ขอแก้ไขเปลี่ยนอากาศยานตามใบกำกับฯ เลขที่") + Dots(79), 1.6, 3.8, 9.7);
    caption(80, QStringLiteral(u"จากเดิม"), 1.6, 4.4, 2);
    rect(90, 1.6, 4.9, 14.1, 14.7);
    // These close the heading row, the table of present values and the strip holding the second
    // table's title.
    for (double y : {6.3, 8.7, 9.2})
        rule(100, 1.6, y, 14.1, y);
    // Splits the bill column into a Master cell (6.3 to 7.5) and a House cell (7.5 to 8.7).
    rule(110, 5.5, 7.5, 11.9, 7.5);
    for (double x : {3.5, 5.5, 11.9})
        rule(120, x, 4.9, x, 8.7);
    caption(130, QStringLiteral(u"แก้ไขเป็น"), 1.8, 8.7, 2);
    // The second table repeats the first 2.9 cm lower: 6.3 becomes 9.2, 7.5 becomes 10.4 and 8.7
    // becomes 11.6. The values in DoDocument keep the same distance, for example 7.01 and 9.91 for
    // the Master number.
    for (double x : {3.5, 5.5, 11.9})
        rule(140, x, 9.2, x, 11.6);
    rule(150, 5.5, 10.4, 11.9, 10.4);
    rule(160, 1.6, 11.6, 14.1, 11.6);
    caption(170, QStringLiteral(u"เที่ยวบิน"), 1.6, 5.1, 1.9, 12, false, 7);
    // Stacked as three captions 0.38 cm apart, because FormText keeps a caption on one line.
    caption(180, QStringLiteral(u"วันที่"), 3.5, 4.8, 2, 12, false, 7);
    caption(181, QStringLiteral(u"อากาศยาน"), 3.5, 5.18, 2, 12, false, 7);
    caption(182, QStringLiteral(u"ออก"), 3.5, 5.56, 2, 12, false, 7);
    caption(190, QStringLiteral(u"เลขที่ใบตราส่ง (Airway Bill No)"), 5.5, 5.1, 6.1, 12, false, 7);
    caption(200, QStringLiteral(u"คลังสินค้าที่"), 11.9, 4.8, 2.2, 12, false, 7);
    caption(201, QStringLiteral(u"ส่งออก"), 11.9, 5.2, 2.2, 12, false, 7);
    caption(210, QStringLiteral("Master"), 5.6, 7.01, 2);
    caption(211, QStringLiteral("House"), 5.6, 8.21, 2);
    caption(212, QStringLiteral("Master"), 5.6, 9.91, 2);
    caption(213, QStringLiteral("House"), 5.6, 11.11, 2);
    // One statement split over two captions, since a caption is shrunk or cut rather than wrapped.
    caption(220, QStringLiteral(u"ข้าพเจ้าขอรับรองว่าข้อมูลดังกล่าวข้างต้นเป็นความจริง หากเป็นการสำแดงเท็จหรือทำให้เกิดความเสียหาย"), 1.7,
            11.66, 13);
    caption(230, QStringLiteral(u"แก่ทางราชการ ข้าพเจ้ายินยอมให้ดำเนินคดีตามกฎหมายศุลกากรและกฎหมายอื่นที่เกี่ยวข้องทุกประการ"), 1.7,
            12.16, 13);
    caption(240, QStringLiteral(u"(ผู้ส่งออก/ตัวแทนอากาศยาน)") + Dots(81), 3, 13.5, 8);
    caption(250, QStringLiteral(u"วันเดือนปี/เวลาที่ยื่นขอแก้ไข") + Dots(80), 3, 14.1, 8);
    vp->setPenWidth(QStringLiteral("0.04cm"));
    vp->setPenStyle(0);
    // The officer's box; the rules at 3.3, 7.3 and 10.4 divide it into the title and three parts
    // to be signed.
    rect(270, 14.3, 2.6, 19.7, 14.7);
    caption(280, QStringLiteral(u"ช่องบันทึกเจ้าหน้าที่ศุลกากร"), 14.3, 2.7, 5.4, 14, true, 1);
    rule(290, 14.3, 3.3, 19.7, 3.3);
    caption(300, QStringLiteral(u"เรียน") + Dots(56), 14.5, 3.6, 5);
    caption(310, QStringLiteral(u"โปรดพิจารณาดำเนินการ"), 15.3, 4.1, 4, 12, false, 7);
    caption(320, QStringLiteral(u"(ลงชื่อ)") + Dots(65), 14.5, 5.9, 5);
    caption(330, QStringLiteral(u"วันเดือนปี/เวลา") + Dots(56), 14.5, 6.7, 5);
    rule(340, 14.3, 7.3, 19.7, 7.3);
    caption(350, QStringLiteral(u"ตรวจสอบแล้วเห็นควรอนุมัติให้แก้ไขได้"), 14.3, 7.5, 5.4, 12, false, 1);
    caption(360, QStringLiteral(u"(ลงชื่อ)") + Dots(65), 14.5, 9, 5);
    caption(370, QStringLiteral(u"วันเดือนปี/เวลา") + Dots(54), 14.5, 9.8, 5);
    rule(380, 14.3, 10.4, 19.7, 10.4);
    caption(390, QStringLiteral(u"อนุมัติ"), 14.3, 10.6, 5.4, 12, false, 1);
    caption(400, QStringLiteral(u"(ลงชื่อ)") + Dots(65), 14.5, 12.3, 5);
    caption(410, QStringLiteral(u"วันเดือนปี/เวลา") + Dots(54), 14.5, 13.1, 5);
}

bool AirRequestDocument::DoDocument()
{
    mFontSize = 12;
    // Back to the upper half, as an earlier run leaves the offset where its last form ended.
    place.mYOffset = 0;
    platform::Recordset rs;
    const bool opened = Step(kProc, 30, [&] {
        rs = core::ExportConn().Query(QStringLiteral("select h.* from hdec h,inv_hdr i where h.refno=i.refno and ")
                                          + mQuery.sql(),
                                      mQuery.params);
    });
    // A failed query and an empty result end alike, before startDoc has opened a document.
    if (!opened || rs.IsEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล"), platform::mb::OKOnly);
        return false;
    }
    bool printed = false;
    vp->setPaper(platform::paper::A4);
    vp->setOrientation(platform::Orientation::Portrait);
    vp->setMargins(0, 0, 0, 0);
    vp->setTextAlign(0);
    vp->setFontName(core::state().mFontName1);
    vp->startDoc();
    AirPlacer& p = place;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        auto f = [&](const char* column) { return rs.Field(QLatin1String(column)); };
        platform::Recordset inv;
        // A failed read of the invoice header drops this declaration and the run goes on with the
        // next.
        if (!Step(kProc, 60, [&] {
                inv = core::ExportConn().Query(
                    QStringLiteral("select mawb,fbl_n,mawb1,fbl_n1 from inv_hdr where refno=?"), {Str(f("refno"))});
            }))
            continue;
        if (inv.IsEmpty())
            continue;
        // One non-null value among the five change columns is enough to print the form. The skip
        // comes before any drawing, so a declaration without changes takes up no half sheet.
        bool hasChange = false;
        for (const char* c : {"ves_name1", "depar_date1", "rele_port1"})
            hasChange = hasChange || !platform::IsNull(f(c));
        for (const char* c : {"mawb1", "fbl_n1"})
            hasChange = hasChange || !platform::IsNull(inv.Field(QLatin1String(c)));
        if (!hasChange)
            continue;
        printed = true;
        // The offset is 0 for the first form, 14.85 for the second and 29.7 after it, which passes
        // 28 and starts a new page. Testing here, rather than after drawing, avoids a blank page
        // at the end.
        if (p.mYOffset > 28) {
            vp->newPage();
            p.mYOffset = 0;
        }
        PrnForm();
        vp->setFontSize(mFontSize);

        // Values are written under a trap of their own, so one that fails is reported and the rest
        // of the form is still filled.
        auto text = [&](int line, const QString& t, double x, double y, double w, int align = 0) {
            Step(kProc, line, [&] { p.DispText(t, x, y, w, 12, false, align); });
        };
        // inside its cell of the form, over the rule under it
        auto flight = [&](int line, const QString& t, double y, double height) {
            Step(kProc, line, [&] { p.FitBox(QStringLiteral(u"เที่ยวบิน"), t, 1.7, y, 1.8, height, vp->fontSize()); });
        };
        // A bill's barcode and number stay inside their column, left of the rule at 11.9.
        auto barcode = [&](int line, const QString& caption, const QString& t, double y) {
            // From 5.6 to half a millimetre before the rule leaves 6.25 cm. At 70 percent a module
            // is 2 dots wide, so up to 369 modules fit; a longer code is left out and its number
            // stands alone.
            Step(kProc, line, [&] { p.Barcode(caption, t, 5.6, y, 70, kBarcodeHeightPx, kBillRightCm); });
        };
        auto bill = [&](int line, const QString& caption, const QString& t, double y) {
            Step(kProc, line, [&] {
                p.FitValue(caption, t, kBillLeftCm, y, kBillRightCm - kBillLeftCm - kClearOfRuleCm,
                           kBillRightCm - kBillLeftCm - kClearOfRuleCm, vp->fontSize());
            });
        };
        // The second table shows the full state after the change: a value that was not changed
        // repeats the declared one.
        auto changed = [](const QString& changedValue, const QString& declared) {
            return changedValue.isEmpty() ? declared : changedValue;
        };

        const QString prefix = Str(f("prefix_th")).trimmed();
        // The name ends with the rule it is written on.
        Step(kProc, 100, [&] {
            // The rule of this caption starts in a box at 1.6 that is 9.7 wide and so ends at
            // 11.3; from 2.8, less a millimetre, the name has 8.4 cm. It is written 0.1 cm above
            // the caption's y to stand over the rule.
            p.FitValue(QStringLiteral(u"ข้าพเจ้า"),
                       (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + Str(f("thaidescr")).trimmed(), 2.8,
                       3.1, 9, 11.3 - 2.8 - 0.1, 12);
        });
        text(110, Str(f("dec_no")), 7.2, 3.7, 5);
        vp->setFontSize(12);
        vp->setTextAlign(0);
        // Tighter spacing lets a flight that wraps keep to its low cell; it stays in force until
        // it is set to 100 below.
        vp->setLineSpacing(50);
        flight(120, Str(f("ves_name")).trimmed(), 7, 1.4);
        text(130, MyFunc::FormatDateBud2(f("depar_date")), 3.6, 7, 4);
        const QString mawb = Str(inv.Field(QStringLiteral("mawb")));
        const QString hawb = Str(inv.Field(QStringLiteral("fbl_n")));
        barcode(140, kMasterBefore, mawb.trimmed(), 6.37);
        barcode(150, kHouseBefore, hawb.trimmed(), 7.57);
        vp->setFontSize(mFontSize);
        bill(160, kMasterBefore, mawb.trimmed(), 7.01);
        bill(170, kHouseBefore, hawb.trimmed(), 8.21);
        const QString rele = Str(f("rele_port"));
        // The lookup gets the stored code untrimmed because AirWarehouseCode compares exactly;
        // "1191" prints as "1191 TG".
        text(180, rele.trimmed() + QLatin1Char(' ') + AirWarehouseCode(rele), 11.6, 7, 2.2, 1);

        vp->setFontSize(12);
        vp->setTextAlign(0);
        vp->setLineSpacing(50);
        flight(190, changed(Str(f("ves_name1")), Str(f("ves_name"))).trimmed(), 9.9, 1.4);
        // Put back here so that the next form does not start with the tighter spacing.
        vp->setLineSpacing(100);
        const QVariant date1 = f("depar_date1");
        text(200, MyFunc::FormatDateBud2(platform::IsNull(date1) ? f("depar_date") : date1), 3.6, 9.9, 4);
        const QString mawb1 = changed(Str(inv.Field(QStringLiteral("mawb1"))), mawb).trimmed();
        const QString hawb1 = changed(Str(inv.Field(QStringLiteral("fbl_n1"))), hawb).trimmed();
        barcode(210, kMasterAfter, mawb1, 9.27);
        barcode(220, kHouseAfter, hawb1, 10.47);
        vp->setFontSize(mFontSize);
        bill(230, kMasterAfter, mawb1, 9.91);
        bill(240, kHouseAfter, hawb1, 11.11);
        const QString rele1 = changed(Str(f("rele_port1")), rele);
        text(250, rele1.trimmed() + QLatin1Char(' ') + AirWarehouseCode(rele1), 11.6, 9.9, 2.2, 1);
        // Half the height of an A4 sheet, 29.7 cm.
        p.mYOffset += 14.85;
    }
    // Closes the document even when no form was drawn, since startDoc has already run; the message
    // about missing changes comes after it.
    vp->endDoc();
    if (printed)
        return true;
    platform::MsgBox(QStringLiteral(u"ยังไม่ได้บันทึกข้อมูลคำร้องขอเปลี่ยนอากาศยาน"),
                     platform::mb::OKOnly | platform::mb::Critical);
    return false;
}

}  // namespace decprint
