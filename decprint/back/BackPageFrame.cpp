// The fixed parts of every back page: the blank form, the header block, the bottom block, and
// the frame and bottom block of the attachment sheets that carry a long memo.
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/back/BackPageState.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

namespace decprint::back {
namespace {

// Labels for the compose log: a procedure's name is added to kProc for the steps run under Trap,
// while DispText uses kFunc for the failure it records itself.
const QString kProc = QStringLiteral("(Form) frmPrnDecBack::Sub ");
const QString kFunc = QStringLiteral("(Form) frmPrnDecBack::Function ");

// Gives Trap one small piece of a block, with the page's log and the caller's label, so an issue
// can be filed under the procedure that drew it.
template <class F> void step(BackComposer& c, const QString& proc, F&& f) { Trap(c.log, proc, std::forward<F>(f)); }

QString str(const BackComposer& c, const char* col) { return MyFunc::dfStr(c.data.hdec.Field(QLatin1String(col))); }
double num(const BackComposer& c, const char* col)
{
    // Flags are compared as numbers, so a header column goes through dfNumber first; PrnHdr tests
    // the result against -1.
    return MyFunc::dfNumber(c.data.hdec.Field(QLatin1String(col))).toDouble();
}

// A text element: size 12 (mFontSize), not bold, left-aligned.
void txt(BackComposer& c, const QString& proc, const QString& text, double x, double y, double width)
{
    // The text argument is built by the caller before this step begins. A header read that may
    // throw therefore belongs inside a step of its own, as PrnHdr does for the transport mode.
    step(c, proc, [&] { DispText(c, text, x, y, width, c.opt.mFontSize, false, 0); });
}

// The foot's declaration date and the declaration number at the top (at `decNoY`), then the memo
// size for what follows.
void DateAndDecNo(BackComposer& c, const QString& proc, double decNoY)
{
    platform::PageCanvas& vp = c.vp;
    step(c, proc, [&] {
        // Starts at x 11.7 like the signer's lines, on the row where PrnBot and PrnBot2 put the
        // date caption at x 10.5.
        DispText(c, MyFunc::FormatDateBud2(c.data.hdec.Field(QStringLiteral("dec_date"))), 11.7, 27.8, 10,
                 c.opt.mFontSize, false, 0);
    });
    step(c, proc, [&] {
        // text() draws at the cursor with the size in force, so the size and both coordinates have
        // to be set before it.
        vp.setFontSize(c.opt.mFontSizeDecNo);
        vp.setCurrentX(SetPosX(11));
        vp.setCurrentY(SetPosY(decNoY));
        vp.text(QStringLiteral(u"เลขที่ใบขน  ") + str(c, "dec_no"));
    });
    // DispText puts back the size it found, but the number above is drawn with text() and leaves
    // mFontSizeDecNo behind. Without this line the memo would start in that size.
    vp.setFontSize(c.opt.mFontSizeMemo);
}

void formSettings(BackComposer& c)
{
    // Fill and pen are canvas state that the later line and rectangle calls draw with, so PrnForm
    // and PrnForm2 run this before their first element. The former values are not put back.
    platform::PageCanvas& vp = c.vp;
    vp.setFontSize(c.opt.mFontSize);
    vp.setFillColor(0xFFFFFF);
    vp.setFillStyle(0);
    vp.setPenWidth(QStringLiteral("0.02cm"));
    vp.setPenStyle(0);
}

// The signer lines and the date shared by both bottom blocks; the status line first.
void statusLine(BackComposer& c, const QString& proc)
{
    QString s;
    // Read in a step of its own, whether or not the status is printed. A header without a status
    // code gives an empty text, and the box then shows just "STATUS=".
    step(c, proc, [&] { s = StatusText(c.data.hdec); });
    c.vp.setFontSize(c.opt.mFontSize);
    if (c.opt.mPrintStatus == 1)
        step(c, proc, [&] {
            c.vp.textBox(QStringLiteral("STATUS=") + s, SetPosX(2), SetPosY(26.5), QStringLiteral("10cm"),
                         QStringLiteral("1.5cm"));
        });
}

// The caption of the signer's name, ending before the name at x 11.7.
void signerCaption(BackComposer& c, const QString& proc)
{
    // The box ends at 7.4 + 4.1 = 11.5 cm, which leaves 0.2 cm before the name.
    step(c, proc,
         [&] { DispText(c, QStringLiteral(u"(ชื่อผู้ส่งของออก / ผู้รับมอบ)"), 7.4, 27, 4.1, c.opt.mFontSize, false, 2); });
}

}  // namespace

// Neither axis adds an offset here, so coordinates passed in are plain centimetres on the page.
QString SetPosX(double v) { return Cm(v); }
QString SetPosY(double v) { return Cm(v); }

// Draws one text in a box with its own size, weight and alignment, then puts the canvas's former
// three back, so a caller's settings survive the call. The result is 0 even when drawing failed;
// the entry in the log is the sign of a failure.
int DispText(BackComposer& c, const QString& text, double x, double y, double width, double size, bool bold, int align)
{
    platform::PageCanvas& vp = c.vp;
    const double oldSize = vp.fontSize();
    const bool oldBold = vp.fontBold();
    const int oldAlign = vp.textAlign();
    vp.setFontSize(size);
    vp.setFontBold(bold);
    vp.setTextAlign(align);
    try {
        vp.textBox(text, SetPosX(x), SetPosY(y), Cm(width), QStringLiteral("1cm"), false);
    } catch (const platform::Error& e) {
        // Caught here instead of being passed on, so that the restoring lines below still run
        // after a failed draw.
        c.log.issues.append({kFunc + QStringLiteral("DispText"), e.description()});
    }
    vp.setFontSize(oldSize);
    vp.setFontBold(oldBold);
    vp.setTextAlign(oldAlign);
    return 0;
}

namespace {
// The signer's lines from x 11.7 to the frame's right edge (x 20): one line each, smaller down to
// 6 points and cut only when even that does not hold them (named in the warnings).
void signerLine(BackComposer& c, const QString& text, double y)
{
    // The text is fitted to 20 - 0.15 - 11.7 = 8.15 cm although its box is 8.3 cm wide, which
    // keeps the last letter 0.15 cm off the frame.
    constexpr double kLeft = 11.7, kRoom = 20 - 0.15 - 11.7;
    // FitText measures on this canvas, so size and weight must match what DispText draws with
    // below; a bold font left in force would give wrong widths.
    c.vp.setFontSize(c.opt.mFontSize);
    c.vp.setFontBold(false);
    const platform::FittedText f = platform::FitText(c.vp, text, kRoom, platform::StepSizes(c.opt.mFontSize, 6));
    // The warning carries the shortened text, under the signer's field name.
    if (f.cut)
        NoteCut(c.log.warnings, BackField(c, kSignerCaption), f.text);
    DispText(c, f.text, kLeft, y, 20 - kLeft, f.points, false, 0);
}
}  // namespace

QString CargoPackText(const QString& code)
{
    // Code 8 has no entry. "2" becomes "2 - Large freight containers", while "8" or another
    // unlisted code comes back bare.
    static const QList<QPair<QString, QString>> codes{
        {QStringLiteral("0"), QStringLiteral(" - No cargo unit (liquid bulk goods)")},
        {QStringLiteral("1"), QStringLiteral(" - No cargo unit (solid bulk goods)")},
        {QStringLiteral("2"), QStringLiteral(" - Large freight containers")},
        {QStringLiteral("3"), QStringLiteral(" - Other freight containers")},
        {QStringLiteral("4"), QStringLiteral(" - Palletized")},
        {QStringLiteral("5"), QStringLiteral(" - Pre-slung")},
        {QStringLiteral("6"), QStringLiteral(" - Mobile self-propelled units")},
        {QStringLiteral("7"), QStringLiteral(" - Other mobile units")},
        {QStringLiteral("9"), QStringLiteral(" - Other cargo types")}};
    if (!code.isEmpty())
        for (const auto& c : codes)
            if (c.first == code)
                return code + c.second;
    return code;
}

QString StatusText(const platform::DbRow& rs)
{
    QString s;
    const QString code = MyFunc::dfStr(rs.Field(QStringLiteral("status_code")));
    // The code decides whether there is a status: without it the date and time are left out even
    // when they are filled.
    if (code.isEmpty())
        return s;
    s = code;
    const QVariant date = rs.Field(QStringLiteral("status_date"));
    if (!platform::IsNull(date))
        s += QStringLiteral("  ") + MyFunc::FormatDateBud2(date);
    const QString time = MyFunc::dfStr(rs.Field(QStringLiteral("status_time")));
    // The first 11 characters are dropped as a date and a blank: "1899-12-30 14:05:00" gives
    // "14:05:00". A text of 11 characters or fewer adds just the blank.
    if (!time.isEmpty())
        s += QLatin1Char(' ') + time.mid(11);
    return s;
}

void PrnForm(BackComposer& c)
{
    // The blank form: four rows of two sections between y 1.8 and 10.2, each caption 0.1 cm below
    // its row's rule; the assessment and analysis sections with a strip of two cells.
    enum Kind { Text, Line, Rect };
    // One entry of the form table. Lines and rectangles carry no text pointer, and y2 is not used
    // for texts, so those entries hold 0 there.
    struct Element {
        Kind kind;
        const char16_t* text;
        double x, y, x2, y2;  // texts: x2 is the box width; lines and rectangles: two corners
    };
    // Elements are drawn in table order. The frame comes before the captions and rules inside it,
    // because a rectangle drawn with a fill after them could cover them.
    static const Element form[] = {
        {Text, u"กศก. 101/1", 18.5, 0.8, 1.5, 0},
        {Text, u"แผ่นที่", 18, 1.3, 0.85, 0},  // the sheet number follows at 18.9
        {Rect, nullptr, 1.4, 1.8, 20, 28.4},
        {Text, u"สำหรับผู้ส่งออกของ", 1.5, 1.9, 5, 0},
        {Text, u"บันทึกการตรวจสอบพิธีการ", 10.8, 1.9, 5, 0},
        {Line, nullptr, 1.4, 4.2, 20, 4.2},
        {Text, u"บันทึกการป้องกันและปราบปราม", 1.5, 4.2 + 0.1, 5, 0},
        {Text, u"บันทึกการประเมินอากร", 10.8, 4.2 + 0.1, 5, 0},
        {Line, nullptr, 14.2, 4.2, 14.2, 5},
        {Line, nullptr, 17, 4.2, 17, 5},
        {Line, nullptr, 14.2, 5, 20, 5},
        {Line, nullptr, 1.4, 6.2, 20, 6.2},
        {Text, u"บันทึกรายการนำส่ง", 1.5, 6.2 + 0.1, 5, 0},
        {Text, u"บันทึกการวิเคราะห์สินค้า", 10.8, 6.2 + 0.1, 5, 0},
        {Line, nullptr, 14.2, 6.2, 14.2, 7},
        {Line, nullptr, 17, 6.2, 17, 7},
        {Line, nullptr, 14.2, 7, 20, 7},
        {Line, nullptr, 1.4, 8.2, 20, 8.2},
        {Text, u"บันทึกการตรวจ", 1.5, 8.2 + 0.1, 5, 0},
        {Text, u"บันทึกการปล่อย", 10.8, 8.2 + 0.1, 5, 0},
        {Line, nullptr, 1.4, 10.2, 20, 10.2},
        {Text, u"บันทึกการรับบรรทุก", 1.5, 10.2 + 0.1, 5, 0},
        {Line, nullptr, 10.7, 1.8, 10.7, 10.2},
    };
    const QString proc = kProc + QStringLiteral("PrnForm");
    step(c, proc, [&] { formSettings(c); });
    platform::PageCanvas& vp = c.vp;
    // Each element is a step of its own, so log entries stay separate for each caption, line or
    // rectangle.
    for (const Element& e : form) {
        if (e.kind == Text)
            txt(c, proc, QString::fromUtf16(e.text), e.x, e.y, e.x2);
        else if (e.kind == Line)
            step(c, proc, [&] { vp.line(SetPosX(e.x), SetPosY(e.y), SetPosX(e.x2), SetPosY(e.y2)); });
        else
            step(c, proc, [&] { vp.rectangle(SetPosX(e.x), SetPosY(e.y), SetPosX(e.x2), SetPosY(e.y2)); });
    }
}

void PrnHdr(BackComposer& c)
{
    const QString proc = kProc + QStringLiteral("PrnHdr");
    // Pre-printed paper already carries the form, so just the values and the captions below are
    // drawn on it.
    if (!c.road.mPrintPreForm)
        PrnForm(c);
    // formSettings sets this size when the form is drawn; on pre-printed paper it is skipped and
    // this line does it.
    c.vp.setFontSize(c.opt.mFontSize);
    // Declared outside the step because the caption is drawn after it; until the transport mode
    // has been read it is empty.
    QString first;
    step(c, proc, [&] {
        first =
            str(c, "tran_mode") == QLatin1String("4") ? QStringLiteral("AWB. No.") : QStringLiteral("Container No.");
    });
    txt(c, proc, first, 1.5, 10.7, 5);
    txt(c, proc, QStringLiteral("Vessel / Voyage"), 9.2, 10.7, 5);
    txt(c, proc, QStringLiteral("Release / Load"), 15.4, 10.7, 5);
    txt(c, proc, QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและ"), 2, 27, 6.5);
    txt(c, proc, QStringLiteral(u"ส่งออกสำเร็จตามระเบียบพิธีการศุลกากรในรูปแบบ"), 2, 27.4, 6.5);
    txt(c, proc, QStringLiteral(u"อิเล็กทรอนิกส์แล้ว"), 2, 27.8, 6);
    // The sheet number goes on from the pages counted in mDecTotPage: with 3 of them, canvas page
    // 2 is numbered 5.
    txt(c, proc, QString::number(c.vp.currentPage() + c.page.mDecTotPage), 18.9, 1.2, 1.5);
    txt(c, proc, QStringLiteral("Inspection Request"), 1.5, 2.5, 10);
    step(c, proc, [&] {
        // Yes is stored as -1; other numbers, 1 included, print No.
        DispText(c, num(c, "INSP_REQ") == -1 ? QStringLiteral("Yes") : QStringLiteral("No"), 4.5, 2.5, 1,
                 c.opt.mFontSize, false, 0);
    });
    txt(c, proc, QStringLiteral("Assessment Request"), 1.5, 3, 10);
    step(c, proc, [&] {
        DispText(c, num(c, "ASS_REQ") == -1 ? QStringLiteral("Yes") : QStringLiteral("No"), 4.5, 3, 1, c.opt.mFontSize,
                 false, 0);
    });
    txt(c, proc, QStringLiteral("Cargo Packing Type"), 1.5, 3.5, 10);
    step(c, proc,
         [&] { DispText(c, CargoPackText(str(c, "CARGOPACKTYPE")), 4.5, 3.5, 10, c.opt.mFontSize, false, 0); });
}

void PrnBot(BackComposer& c)
{
    const QString proc = kProc + QStringLiteral("PrnBot");
    platform::PageCanvas& vp = c.vp;
    // User texts of this back page: page_no counts the back pages from 1.
    if (!c.data.userTexts.isEmpty()) {
        vp.setFontSize(c.opt.mFontSize);
        // mPagesBefore is set by ComposeBackPages before the first page is drawn. With 3 pages
        // before, canvas page 5 is back page 2.
        const int backPage = vp.currentPage() - c.page.mPagesBefore;
        for (const PlacedText& t : c.data.userTexts) {
            step(c, proc, [&] {
                // Leaves the lambda, not the loop, so the texts after this one are still looked
                // at.
                if (t.page_no != backPage)
                    return;
                vp.setFontSize(c.opt.mFontSize);
                // Stored positions are twips, 1440 to the inch: 2880 / 1440 * 2.54 = 5.08 cm.
                vp.setCurrentX(SetPosX(t.posx / 1440 * 2.54));
                vp.setCurrentY(SetPosY(t.posy / 1440 * 2.54));
                vp.text(t.txt);
            });
        }
    }
    statusLine(c, proc);
    signerCaption(c, proc);
    txt(c, proc, QStringLiteral(u"วันที่ยื่น"), 10.5, 27.8, 10);
    step(c, proc, [&] {
        QString name;
        // At the counter service the card holder's name is used whatever the card option says.
        if (core::state().bCounterService) {
            name = str(c, "cscardname");
        } else {
            // ComposeBackPages has already replaced option 0 by 1 or 2. Option 2 takes the broker
            // and falls back to the card holder, 4 takes the Thai name with its prefix, and the
            // rest take the card holder.
            switch (c.opt.mCardOpt) {
            case 2:
                name = str(c, "broker_name");
                if (name.isEmpty())
                    name = str(c, "cscardname");
                break;
            case 4: {
                const QString prefix = str(c, "prefix_th").trimmed();
                name = prefix + (prefix.isEmpty() ? QString() : QStringLiteral(" ")) + str(c, "thaidescr");
                break;
            }
            default: name = str(c, "cscardname"); break;
            }
            name = name.trimmed();
        }
        signerLine(c, name, 27);
    });
    step(c, proc, [&] {
        // "N/A" stands for no card number and is not printed; the user's option can suppress a
        // real one as well.
        if (str(c, "cscardid") != QLatin1String("N/A") && c.opt.mPrintCardId)
            signerLine(c, str(c, "cscardid"), 27.4);
    });
    DateAndDecNo(c, proc, 1.17);  // clear of the frame under it
}

void PrnForm2(BackComposer& c)
{
    const QString proc = kProc + QStringLiteral("PrnForm2");
    platform::PageCanvas& vp = c.vp;
    step(c, proc, [&] { formSettings(c); });
    step(c, proc, [&] { DispText(c, QStringLiteral(u"เอกสารแนบท้ายใบขนฯ"), 1.4, 0.8, 20, 10, true, 1); });
    // the sheet's number follows at x 19
    step(c, proc, [&] { DispText(c, QStringLiteral(u"แผ่นที่"), 17.4, 1.4, 1.5, c.opt.mFontSize, false, 2); });
    // mDecBackTotPage is the page count taken before the memo sheets begin, so the first sheet
    // after 2 pages is canvas page 3 and gets number 1.
    txt(c, proc, QString::number(vp.currentPage() - c.page.mDecBackTotPage), 19, 1.3, 2);
    step(c, proc, [&] { vp.rectangle(SetPosX(1.4), SetPosY(1.9), SetPosX(20), SetPosY(28.4)); });
    step(c, proc, [&] { vp.rectangle(SetPosX(1.9), SetPosY(2.3), SetPosX(20 - 0.5), SetPosY(26.2)); });
    step(c, proc, [&] {
        // Drawn at the cursor in the size set by formSettings, which the DispText calls before it
        // have put back.
        vp.setCurrentX(SetPosX(2.1));
        vp.setCurrentY(SetPosY(2.4));
        vp.text(QStringLiteral(u"โอนสิทธิ BOI และอื่นๆ"));
    });
    txt(c, proc, QStringLiteral(u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและ"), 2, 27, 10);
    txt(c, proc, QStringLiteral(u"ส่งออกสำเร็จตามระเบียบพิธีการศุลกากรในรูปแบบ"), 2, 27.4, 10);
    txt(c, proc, QStringLiteral(u"อิเล็กทรอนิกส์แล้ว"), 2, 27.8, 10);
}

void PrnBot2(BackComposer& c)
{
    const QString proc = kProc + QStringLiteral("PrnBot2");
    statusLine(c, proc);
    signerCaption(c, proc);
    txt(c, proc, QStringLiteral(u"วันที่ยื่น"), 10.5, 27.8, 10);
    step(c, proc, [&] {
        // A real card number settles the signer here: card holder and number are printed without
        // asking mCardOpt or mPrintCardId, unlike in PrnBot.
        if (str(c, "cscardid") != QLatin1String("N/A")) {
            signerLine(c, str(c, "cscardname"), 27);
            signerLine(c, str(c, "cscardid"), 27.4);
            return;
        }
        QString name;
        // Without a card number the order is: the Thai name when there is no broker or option 1 is
        // in force, then ccardname when the invoice header asks for the second broker, then the
        // broker.
        if (str(c, "broker_name").isEmpty() || c.opt.mCardOpt == 1) {
            const QString prefix = str(c, "prefix_th").trimmed();
            name = prefix + (prefix.isEmpty() ? QString() : QStringLiteral(" ")) + str(c, "thaidescr").trimmed();
        } else if (c.data.signing.value.mUseBroker2) {
            name = str(c, "ccardname").trimmed();
        } else {
            name = str(c, "broker_name").trimmed();
        }
        signerLine(c, name, 27);
    });
    DateAndDecNo(c, proc, 1.27);  // clear of the frame under it
}

}  // namespace decprint::back
