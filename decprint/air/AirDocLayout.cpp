/*
 * Turns positions given in centimetres on a half sheet into drawing calls on the canvas, and makes
 * texts and barcodes fit their place. AirPlacer sends its coordinates through SetPosX and SetPosY,
 * so changing mYOffset moves a whole form down the sheet. The fitting methods set the canvas font
 * to the wanted size to measure, put it back, and note shortened values in cuts. The rest is
 * lookup and parsing: port to warehouse, filter to SQL text, typed answer to page number.
 */
#include "decprint/air/AirDocLayout.h"

#include "platform/TextFit.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "decprint/clsCode128.h"

#include <cmath>

namespace decprint {

QString AirWarehouseCode(const QString& relePort)
{
    if (relePort == u"1191" || relePort == u"1194")
        return QStringLiteral("TG");
    if (relePort == u"1192" || relePort == u"1193")
        return QStringLiteral("BFS");
    if (relePort == u"1203")
        return QStringLiteral("DMK");
    if (relePort == u"4801")
        return QStringLiteral("CNX");
    if (relePort == u"7101")
        return QStringLiteral("HKT");
    if (relePort == u"6001")
        return QStringLiteral("HDY");
    return QString();
}

QString AirPlacer::SetPosX(double x) const { return Cm(x); }

// On the lower half sheet, with an offset of 14.85 and a shift of -0.2, y = 3.7 lands at 18.35 cm.
QString AirPlacer::SetPosY(double y) const { return Cm(y + mYOffset + mYShift); }

void AirPlacer::DispText(const QVariant& text, double x, double y, double width, double size, bool bold,
                         int align) const
{
    const double oldSize = vp->fontSize();
    const bool oldBold = vp->fontBold();
    const int oldAlign = vp->textAlign();
    vp->setFontSize(size);
    vp->setFontBold(bold);
    vp->setTextAlign(align);
    // The font settings are put back on a throw too, because callers run under Step and go on
    // drawing with the same canvas.
    try {
        vp->textBox(MyFunc::dfVntToTrimStr(text), SetPosX(x), SetPosY(y), Cm(width), QStringLiteral("1cm"), mWrap);
    } catch (...) {
        vp->setFontSize(oldSize);
        vp->setFontBold(oldBold);
        vp->setTextAlign(oldAlign);
        throw;
    }
    vp->setFontSize(oldSize);
    vp->setFontBold(oldBold);
    vp->setTextAlign(oldAlign);
}

void AirPlacer::FitValue(const QString& caption, const QVariant& text, double x, double y, double width, double room,
                         double size) const
{
    const double oldSize = vp->fontSize();
    const bool oldBold = vp->fontBold();
    vp->setFontSize(size);
    vp->setFontBold(false);
    // FitText measures with the canvas's current font, hence the size and bold flag set just
    // before. The floor is 6 points, or the asked size itself when that is already smaller.
    const platform::FittedText f =
        platform::FitText(*vp, MyFunc::dfVntToTrimStr(text), room, platform::StepSizes(size, std::min(size, 6.0)));
    if (f.cut)
        NoteCut(cuts, FieldPlace{PageName(vp->currentPage()), caption}, f.text);
    platform::PageFontSpec font = vp->font();
    const double full = vp->measurer().ascent(font);
    font.points = f.points;
    // Text is placed by its top edge, so a smaller font would sit higher. Moving it down by the
    // difference in ascent keeps the baseline: if the ascent shrinks from 0.40 to 0.30 cm, the
    // text goes 0.10 cm lower.
    const double drop = platform::TwipsToCm(full - vp->measurer().ascent(font));
    // Put back before DispText, which saves and restores whatever it finds on the canvas.
    vp->setFontSize(oldSize);
    vp->setFontBold(oldBold);
    DispText(f.text, x, y + drop, width, f.points, false, 0);
}

void AirPlacer::FitBox(const QString& caption, const QString& text, double x, double y, double widthCm, double heightCm,
                       double size) const
{
    const double oldSize = vp->fontSize();
    vp->setFontSize(size);
    FitBoxAt(*vp, cuts, FieldPlace{PageName(vp->currentPage()), caption}, text, platform::PageLength::parse(SetPosX(x)),
             platform::PageLength::parse(SetPosY(y)), widthCm, heightCm);
    vp->setFontSize(oldSize);
}

int BarcodeModuleDots(int modules, double percent, double roomCm)
{
    // one module of the picture is 15 twips (a pixel at 96 dpi) at 100 %
    const double askedCm = percent / 100 * platform::TwipsToCm(15);
    // At 70 percent a module is asked at about 0.0185 cm, or 2.19 dots, so the search starts at 2;
    // at 100 percent it is 3.13 dots and starts at 3. The 1e-9 keeps rounding noise from losing a
    // dot on an exact fit.
    for (int dots = std::max(kLeastModuleDots, int(std::floor(askedCm / kPrinterDotCm + 1e-9)));
         dots >= kLeastModuleDots; --dots)
        if (modules * dots * kPrinterDotCm <= roomCm + 1e-9)
            return dots;
    return 0;
}

bool AirPlacer::Barcode(const QString& caption, const QString& text, double x, double y, double percent, int heightPx,
                        double ruleCm) const
{
    const platform::PagePicture pic = clsCode128::BarcodePicture(text, heightPx);
    if (pic.isNull())
        return false;
    // The picture has one pixel a module, so its natural width is the module count.
    const int dots = BarcodeModuleDots(pic.naturalWidthPx(), percent, ruleCm - 0.05 - x);
    if (dots == 0) {
        const QString warning = FieldWarning(FieldPlace{PageName(vp->currentPage()), caption},
                                             QStringLiteral(u"บาร์โค้ดยาวเกินช่อง พิมพ์เฉพาะตัวเลข"));
        // Two forms on one page give the same page and caption, and the warning is listed once.
        if (!cuts.contains(warning))
            cuts << warning;
        return false;
    }
    // The width is set outright in whole printer dots, while the height follows the percentage.
    vp->picture(pic, SetPosX(x), SetPosY(y), platform::PageLength(pic.naturalWidthPx() * dots * kPrinterDotCm),
                platform::PageLength::percent(percent));
    return true;
}

// A caption of the drawn sheet stays on one line of its box: a caption ending in a row of dots
// (the place a value is written on) is drawn as its words and a dotted rule under the rest of
// the box, so a value written there stands over the rule instead of on the dots; a caption wider
// than its box is drawn smaller, by up to 4 points, and then cut.
void AirPlacer::FormText(const QString& proc, int line, const QString& text, double x, double y, double width,
                         double size, bool bold, int align, double wordsRoom) const
{
    Step(proc, line, [&] {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char('.'))
            --end;
        // It takes at least three trailing dots to make a rule: "Name..." is split into "Name" and
        // a rule, while "No." is drawn as it stands.
        const bool leader = end < text.size() - 2 && align == 0;
        const QString words = leader ? text.left(end) : text;
        const double oldSize = vp->fontSize();
        const bool oldBold = vp->fontBold();
        vp->setFontBold(bold);
        vp->setFontSize(size);
        const platform::FittedText f = platform::FitText(*vp, words, wordsRoom > 0 ? wordsRoom : width,
                                                         platform::StepSizes(size, std::max(6.0, size - 4)));
        platform::PageFontSpec font = vp->font();
        font.points = f.points;
        const double advance = platform::TwipsToCm(vp->measurer().advance(f.text, font));
        const double base = platform::TwipsToCm(vp->measurer().ascent(font));
        // The measuring is done, so the font goes back before DispText draws with its own
        // settings.
        vp->setFontSize(oldSize);
        vp->setFontBold(oldBold);
        DispText(f.text, x, y, width, f.points, bold, align);
        // The rule keeps a millimetre from the words' last letter, and stands a millimetre under
        // their baseline so a value written on it keeps clear of it.
        if (leader && advance + 0.2 < width) {
            const int pen = vp->penStyle();
            vp->setPenStyle(2);
            // With x = 1.6, width 10 and words 4 cm long, the rule runs from 5.7 to 11.6.
            vp->line(SetPosX(x + advance + 0.1), SetPosY(y + base + 0.1), SetPosX(x + width), SetPosY(y + base + 0.1));
            vp->setPenStyle(pen);
        }
    });
}

void AirPlacer::FormRect(const QString& proc, int line, double x1, double y1, double x2, double y2) const
{
    Step(proc, line, [&] { vp->rectangle(SetPosX(x1), SetPosY(y1), SetPosX(x2), SetPosY(y2)); });
}

void AirPlacer::FormLine(const QString& proc, int line, double x1, double y1, double x2, double y2) const
{
    Step(proc, line, [&] { vp->line(SetPosX(x1), SetPosY(y1), SetPosX(x2), SetPosY(y2)); });
}

QString AirFilter::sql() const
{
    // DoDocument puts this text straight after "and ", so a filter needs a condition or airTail
    // for the query to be valid. The tail ends in an order by, so nothing can follow it.
    QString s = conditions.join(QStringLiteral(" and "));
    if (airTail) {
        if (!s.isEmpty())
            s += QStringLiteral(" and ");
        s += QStringLiteral("h.dec_no>='0' and (h.cancel=0 or h.cancel is null) and h.tran_mode='4' order by h.refno");
    }
    return s;
}

AirFilter AirFilter::ForRefNo(const QString& refno)
{
    // airTail stays false, so the declaration is found whatever its number, cancel mark or
    // transport mode.
    AirFilter f;
    f.conditions << QStringLiteral("h.refno=?");
    f.params << refno;
    return f;
}

}  // namespace decprint

namespace decprint {

int AirGoToPage(const QString& answer, int pageCount)
{
    const QString s = answer.trimmed();
    qsizetype end = 0;
    if (end < s.size() && (s[end] == u'+' || s[end] == u'-'))
        ++end;
    // Reading stops at the first other character: "3abc" gives 3, while "1.2.3" is taken whole,
    // fails to convert and gives 0.
    while (end < s.size() && (s[end].isDigit() || s[end] == u'.'))
        ++end;
    bool ok = false;
    const double v = s.left(end).toDouble(&ok);
    // The range is tested before rounding, so 3.2 is refused in a document of 3 pages instead of
    // becoming page 3.
    if (!ok || v > pageCount || v < 1)
        return 0;
    // In the default rounding mode 2.5 goes to page 2 and 3.5 to page 4.
    const int page = int(std::nearbyint(v));
    return page >= 1 && page <= pageCount ? page : 0;
}

}  // namespace decprint
