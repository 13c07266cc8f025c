// The blank sheets of the export declaration form: the first sheet and the continuation sheet,
// drawn on plain paper (and behind the values of the pre-printed layout when its background
// picture is missing).
#include "decprint/front/FrontPage.h"

#include "core/ProgramState.h"
#include "decprint/front/FrontSections.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"

#include <QFileInfo>
#include <algorithm>

using platform::PageLength;

namespace decprint {

namespace {

// The column headings of the goods table on the first sheet: text, x, y (customs / A4 where
// they differ) and width; the continuation sheet moves them up with its bands. All centred, 10
// points.
struct Heading {
    const char16_t* text;
    double x;
    double customsY, a4Y, width;
};
const Heading kHeadings[] = {
    {u"ราย", 0.85, 12.1, 12.1, 0.7},
    {u"การ", 0.85, 12.5, 12.5, 0.7},
    {u"ที่", 0.85, 12.9, 12.9, 0.7},
    {u"เครื่องหมายหีบห่อ", 1.7, 12.1, 12.1, 6.5},
    {u"จำนวนลักษณะและหีบห่อ", 8.2, 12.1, 12.1, 3.1},
    {u"น้ำหนักสุทธิ", 11.3, 12.1, 12.1, 2.7},
    {u"ราคาของ FOB", 14, 12.05, 12.05, 2.9},
    {u"(เงินต่างประเทศ)", 14, 12.34, 12.34, 2.9},
    {u"ใช้สิทธิประโยชน์", 16.9, 12.1, 12.1, 3.4},
    {u"ปริมาณ", 11.3, 13.1, 12.9, 2.7},
    {u"ชนิดของ", 1.55, 14.1, 13.7, 9.0},  // ends clear of the brand box at 7.1
    {u"ประเภทพิกัด", 11.3, 14.1, 13.7, 2.7},
    {u"รหัสสถิติหน่วย", 11.3, 14.72, 14.7, 2.7},
    {u"ราคาของ FOB (บาท)", 14, 13.3, 13.3, 2.9},
    {u"ราคาประเมินอากร", 14, 14.6, 14.6, 2.9},
    {u"อัตราอากร", 16.9, 14.0, 14.0, 3.4},
    {u"อากรขาออก", 16.9, 14.8, 14.8, 3.4},
};

// How many goods bands the drawn sheet of the current page shows: all of them, but on a page
// that carries memo rows only the bands that hold the page's items (three on page 1, five on each
// continuation page), so that the memo is written across the page's width below them.
int bandsDrawn(const PageContext& w, int bands)
{
    bool memo = false;
    if (w.memo.bMemoRows)
        for (const MemoRow& m : w.memo.memoRows)
            memo = memo || m.page_no == w.page.CurPage;
    if (!memo)
        return bands;
    const int before = w.page.CurPage <= 1 ? 0 : 3 + 5 * (w.page.CurPage - 2);
    return std::clamp(w.data.TRec - before, 0, bands);
}

// The headings hang this far lower than their positions, clear of the rule over them.
constexpr double kHeadingDrop = 0.02;
// The top of the goods table on the first and on the continuation sheet.
constexpr double kFirstBandTop = 12.1;
constexpr double kContinuationBandTop = 3;

class SheetPen {
public:
    SheetPen(const PageContext& state, QString procText) : w(state), proc(std::move(procText)) {}

    void rule(double x1, double y1, double x2, double y2)
    {
        Trap(w, proc, [&] {
            w.vp->line(PageLength::parse(Cm(x1)), PageLength::parse(Cm(y1)), PageLength::parse(Cm(x2)),
                       PageLength::parse(Cm(y2)));
        });
    }
    void vrule(double x, double y1, double y2) { rule(x, y1, x, y2); }
    void hrule(double x1, double x2, double y) { rule(x1, y, x2, y); }
    // A caption in a box 1 cm high; the canvas's size, bold and alignment are put back.
    void caption(const QString& text, double x, double y, double width, double size = 10, bool bold = false,
                 int align = 0)
    {
        platform::PageCanvas& vp = *w.vp;
        const double oldSize = vp.fontSize();
        const bool oldBold = vp.fontBold();
        const int oldAlign = vp.textAlign();
        Trap(w, proc, [&] {
            vp.setFontSize(size);
            vp.setFontBold(bold);
            vp.setTextAlign(align);
            vp.textBox(text, PageLength::parse(Cm(x)), PageLength::parse(Cm(y)), PageLength::parse(Cm(width)),
                       PageLength::parse(QStringLiteral("1cm")), false);
        });
        vp.setFontSize(oldSize);
        vp.setFontBold(oldBold);
        vp.setTextAlign(oldAlign);
    }
    void start()
    {
        Trap(w, proc, [&] {
            w.vp->setFillColor(16777215);
            w.vp->setFillStyle(0);
            w.vp->setPenWidth(PageLength::parse(QStringLiteral("0.02cm")));
            w.vp->setPenStyle(0);
        });
    }
    void frame(double y2)
    {
        Trap(w, proc, [&] {
            w.vp->rectangle(PageLength::parse(QStringLiteral("0.85cm")), PageLength::parse(QStringLiteral("2cm")),
                            PageLength::parse(QStringLiteral("20.3cm")), PageLength::parse(Cm(y2)));
        });
    }
    // The rules of one goods band with top t.
    void band(double t, bool customs, bool dottedFoot)
    {
        const double h = customs ? 2 : 1.6, g = customs ? 1 : 0.8;
        vrule(8.1, t, t + h);
        vrule(14.1, t, t + 3.6);
        vrule(17, t, t + 3.6);
        hrule(11.3, 14.1, t + g);
        hrule(14.1, 17, t + 1.2);
        hrule(14.1, 17, t + 2.4);
        hrule(17, 20.3, t + 1.75);
        hrule(17, 20.3, t + 2.7);
        hrule(11.3, 14.1, t + 2.7);
        hrule(1.55, 14.1, t + h);
        if (dottedFoot)
            Trap(w, proc, [&] {
                w.vp->setPenStyle(2);
                w.vp->setPenWidth(PageLength::parse(QStringLiteral("0.01cm")));
            });
        hrule(11.3, 20.3, t + 3.6);
        hrule(0.85, 20.3, t + 4.5);
        if (dottedFoot)
            Trap(w, proc, [&] {
                w.vp->setPenWidth(PageLength::parse(QStringLiteral("0.02cm")));
                w.vp->setPenStyle(0);
            });
    }
    // The goods bands of the continuation sheet are those of the first sheet moved up from
    // 12.1 cm to 3 cm, and the items are placed in them alike: the headings keep their place in
    // the band, clear of the first item's values on either sheet.
    void headings(bool first, bool customs)
    {
        const double up = first ? 0 : kFirstBandTop - kContinuationBandTop;
        for (const Heading& h : kHeadings)
            caption(QString::fromUtf16(h.text), h.x, kHeadingDrop + (customs ? h.customsY : h.a4Y) - up, h.width, 10,
                    false, 1);
    }

private:
    PageContext w;
    QString proc;
};

}  // namespace

void DrawFirstSheet(const PageContext& w, bool customs)
{
    SheetPen s(w, QStringLiteral("(Form) frmPrintDec1::Sub PrnForm"));
    const bool a4 = !customs;
    s.start();
    // frame and title
    s.frame(25.6);
    s.vrule(11.3, 2, 12.1);
    // title and form number clear of the frame under them
    s.caption(QStringLiteral(u"ใบขนสินค้าขาออก"), 0.85, 1.2, 19.45, 20, true, 1);
    s.caption(QStringLiteral(u"กศก. 101/1"), 17.3, 1.45, 3, 12, true, 2);
    if (customs)  // clear of the frame under it
        s.caption(QStringLiteral(u"แผ่นที่  1/") + QString::number(w.page.TPage + w.page.mBackPages), 14.8, 1.5, 3, 10,
                  false, 2);
    // header rows
    s.caption(QStringLiteral(u"ผู้ส่งของออก (ชื่อ ที่อยู่ โทรศัพท์)"), 1.1, 2.1, 4);
    s.vrule(5.8, 2, 2.9);
    s.caption(QStringLiteral(u"เลขประจำตัวผู้เสียภาษีอากร"), 5.9, 2.05, 4);  // clear of the number under it
    s.hrule(5.8, 11.3, 2.9);
    s.caption(QStringLiteral(u"ประเภทใบขน"), 11.4, 2.1, 3);
    s.vrule(15.9, 2, 3);
    s.caption(QStringLiteral(u"เลขที่ใบขนสินค้าฯ"), 16, 2.1, 3);
    s.hrule(15.9, 20.3, 3);
    s.hrule(0.85, 20.3, 5.3);
    s.caption(QStringLiteral(u"ชื่อและเลขที่บัตรผ่านพิธีการ"), 1.1, 5.3, 4);
    s.caption(QStringLiteral(u"สั่งการตรวจ"), 11.5, 5.3, 3);
    s.hrule(0.85, 11.3, 6.1);
    s.caption(customs ? QStringLiteral(u"ตัวแทนออกของ") : QStringLiteral(u"ใบอนุญาตส่งออกหรือหนังสือรับรอง"), 1.1, 6.2, 8);
    s.hrule(11.3, 20.3, 7.5);
    // the heads of the tax columns in their row; the duty's name starts the row of its amounts,
    // left of the amount of the first column
    s.caption(QStringLiteral(u"ภาษีที่ต้องเสีย"), 11.5, 7.5, 3, 10, false, 1);
    s.caption(QStringLiteral(u"อากรขาออก"), 11.4, 8.05, 3, 10, false, 0);
    s.vrule(14.5, 7.5, 8.7);
    s.caption(QStringLiteral(u"ค่าภาษีอากร (บาท)"), 14.5, 7.5, 3, 10, false, 1);
    s.vrule(17.5, 7.5, 8.7);
    s.caption(QStringLiteral(u"เงินประกัน (บาท)"), 17.5, 7.5, 3, 10, false, 1);
    s.hrule(0.85, 20.3, 8);
    if (a4)
        s.caption(QStringLiteral(u"แบบ ธ.ต.1 วันที่"), 1.1, 8.1, 3);
    s.hrule(0.85, 20.3, 8.7);
    s.caption(QStringLiteral(u"ชื่อยานพาหนะ"), 1.1, customs ? 8.1 : 8.8, 3);
    s.vrule(6, 8.7, 11);
    s.caption(QStringLiteral(u"วันที่ส่งออก"), 6.1, 8.8, 3);
    s.caption(QStringLiteral(u"เลขที่ชำระภาษีอากร/ประกัน"), 11.5, 8.8, 3);
    s.hrule(0.85, 20.3, 9.7);
    s.caption(QStringLiteral(u"ส่งออกโดยทาง"), 1.1, customs ? 8.8 : 9.8, 3);
    if (a4) {
        s.caption(QStringLiteral(u"ท่าหรือที่ส่งของออก"), 6.1, 9.8, 3);
    } else {
        s.caption(QStringLiteral(u"ท่าหรือที่ตรวจปล่อยของ"), 1.1, 9.8, 3);
        s.caption(QStringLiteral(u"รหัส"), 5.4, 9.8, 3);
        s.caption(QStringLiteral(u"ท่าหรือที่รับบรรทุกของ"), 6.1, 9.8, 3);
    }
    s.caption(QStringLiteral(u"รหัส"), 10.7, 9.8, 3);
    s.vrule(15.5, 9.7, 11);
    s.caption(QStringLiteral(u"ขายไปยังประเทศ"), 11.5, 9.8, 3);
    s.caption(QStringLiteral(u"รหัส"), 14.9, 9.8, 3);
    s.caption(QStringLiteral(u"ประเทศปลายทาง"), 15.6, 9.8, 3);
    s.caption(QStringLiteral(u"รหัส"), 19.7, 9.8, 3);
    s.hrule(0.85, 20.3, 11);
    s.caption(QStringLiteral(u"จำนวนหีบห่อ (ตัวเลข)"), 1.1, 11.1, 3);
    s.caption(QStringLiteral(u"(ตัวอักษร)"), 7.3, 11.1, 3);
    s.caption(QStringLiteral(u"อัตราแลกเปลี่ยน"), 11.5, 11.1, 3);
    s.hrule(0.85, 20.3, 12.1);
    // head of the goods table
    const int bands = bandsDrawn(w, 3);
    if (bands > 0)
        s.headings(true, customs);
    // goods bands
    const double tableFoot = 12.1 + 4.5 * bands;
    for (int i = 0; i < bands; ++i)
        s.band(12.1 + 4.5 * i, customs, false);
    s.vrule(1.55, 12.1, tableFoot);
    s.vrule(11.3, 12.1, tableFoot);
    // totals and certification
    s.vrule(14.1, 25.6, 27);
    s.vrule(17, 25.6, 27.75);
    s.hrule(14.1, 17, 26.3);
    s.hrule(14.1, 20.3, 27);
    s.hrule(17, 20.3, 27.7);
    s.hrule(17, 20.3, 27.75);
    s.hrule(0.85, 20.3, 28.5);
    s.vrule(0.85, 25.6, 28.5);
    s.vrule(20.3, 25.6, 28.5);
    // under the carried totals, clear of the weights and quantities beside them
    s.caption(QStringLiteral(u"รวม/ยกไป"), 11.4, 27.05, 2.6, 8, false, 2);
    s.caption(QStringLiteral(u"รวมค่าภาษีอากรทั้งสิ้น"), 14.7, 27.1, 2.4);
    if (customs) {
        s.caption(QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและ"), 1.7, 27.2, 10);
        s.caption(QStringLiteral(u"ส่งออกสำเร็จตามระเบียบพิธีการศุลกากรในรูปแบบ"), 1.7, 27.52, 10);
        s.caption(QStringLiteral(u"อิเล็กทรอนิกส์แล้ว"), 1.7, 27.84, 10);
    } else {
        s.caption(QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและส่งออกสำเร็จ"), 1.7, 27.5, 10);
        s.caption(QStringLiteral(u"ตามระเบียบพิธีการศุลกากรในรูปแบบอิเล็กทรอนิกส์แล้ว"), 1.4, 27.82, 10);
    }
    // a word space before the signer's name
    s.caption(QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)"), 7.71, 27.5, 2.75, 9, false, 2);
    s.caption(QStringLiteral(u"วันที่ยื่น"), 9.7, 28.05, 10);
}

void DrawContinuationSheet(const PageContext& w, bool customs)
{
    SheetPen s(w, QStringLiteral("(Form) frmPrintDec1::Sub PrnForm2"));
    s.start();
    s.frame(25.5);
    s.hrule(0.85, 20.3, kContinuationBandTop);
    s.caption(QStringLiteral(u"จำนวนหีบห่อ (ตัวเลข)"), 1.7, 2.1, 3);
    s.caption(QStringLiteral(u"(ตัวอักษร)"), 7.8, 2.1, 3);
    s.vrule(15.6, 2, 3);
    s.caption(QStringLiteral(u"อัตราแลกเปลี่ยน"), 15.7, 2.1, 3);
    s.caption(QStringLiteral(u"ใบขนสินค้าขาออก"), 0.85, 1.2, 19.45, 20, true, 1);  // clear of the frame under it
    // The declaration number stands at the top right of the pre-printed layouts: the form's
    // number goes to the top left there.
    if (customs)
        s.caption(QStringLiteral(u"กศก. 101/1"), 17.3, 0.9, 3, 14, true, 2);
    else
        s.caption(QStringLiteral(u"กศก. 101/1"), 0.85, 1.35, 3, 12, true, 0);
    if (customs)
        s.caption(QStringLiteral(u"แผ่นที่"), 15.6, 1.5, 3, 9, true,
                  2);  // between the declaration number and the sheet counter
    else
        s.caption(QStringLiteral(u"ใบต่อแผ่นที่"), 16, 1.5, 3.1, 10, true, 2);  // left of the sheet counter
    const int bands = bandsDrawn(w, 5);
    if (bands > 0)
        s.headings(false, customs);
    const double tableFoot = kContinuationBandTop + 4.5 * bands;
    for (int i = 0; i < bands; ++i)
        s.band(kContinuationBandTop + 4.5 * i, customs, true);
    s.vrule(11.3, kContinuationBandTop, tableFoot);
    s.vrule(1.55, kContinuationBandTop, tableFoot);
    s.vrule(14.1, 25.5, 26.9);
    s.vrule(17, 25.5, 27.65);
    s.hrule(14.1, 17, 26.2);
    s.hrule(14.1, 20.3, 26.9);
    s.hrule(17, 20.3, 27.6);
    s.hrule(17, 20.3, 27.65);
    s.hrule(0.85, 20.3, 28.5);
    s.vrule(0.85, 25.5, 28.5);
    s.vrule(20.3, 25.5, 28.5);
    s.caption(QStringLiteral(u"รวม/ยกไป"), 11.4, 26.95, 2.6, 8, false, 2);
    s.caption(QStringLiteral(u"รวมค่าภาษีอากรทั้งสิ้น"), 14.7, 27, 2.4);
    if (customs) {
        s.caption(QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและ"), 1.7, 26.6, 10);
        s.caption(QStringLiteral(u"ส่งออกสำเร็จตามระเบียบพิธีการศุลกากรในรูปแบบ"), 1.7, 26.94, 10);
        s.caption(QStringLiteral(u"อิเล็กทรอนิกส์แล้ว"), 1.7, 27.28, 10);
    } else {
        // below the totals, which take up to four lines
        s.caption(QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและส่งออกสำเร็จ"), 1.7, 27.5, 10);
        s.caption(QStringLiteral(u"ตามระเบียบพิธีการศุลกากรในรูปแบบอิเล็กทรอนิกส์แล้ว"), 1.4, 27.84, 10);
    }
    // a word space before the signer's name
    s.caption(QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)"), 7.71, 27.3, 2.75, 9, false, 2);
    s.caption(QStringLiteral(u"วันที่ยื่น"), 9.8, 28.1, 10, 8);
}

namespace {
// The pre-printed layout has no form on the page when the paper is blank and the picture of the
// sheet is missing: the drawn sheet stands in for it.
bool formMissing(const PageContext& w, const char* picture)
{
    return !w.opt.bPaperA4 && !w.road.mPrintPreForm
           && !QFileInfo::exists(core::state().mAppPath + QString::fromLatin1(picture));
}
}  // namespace

void PrnForm(const PageContext& w)
{
    if (w.opt.bPaperA4 || formMissing(w, "export.gif"))
        DrawFirstSheet(w, w.opt.bCustomsLayout);
}

void PrnForm2(const PageContext& w)
{
    if (w.opt.bPaperA4 || formMissing(w, "expext.gif"))
        DrawContinuationSheet(w, w.opt.bCustomsLayout);
}

}  // namespace decprint
