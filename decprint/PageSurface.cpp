#include "decprint/PageSurface.h"

#include "core/MyFuncSql.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"
#include "reports/ReportFormat.h"

#include <algorithm>

namespace decprint {

void At(const PageContext& w, double x, double y)
{
    w.vp->setCurrentX(platform::PageLength::parse(SetPosX(w, x)));
    w.vp->setCurrentY(platform::PageLength::parse(SetPosY(w, y)));
}

void AtRaw(const PageContext& w, double x, double y)
{
    w.vp->setCurrentX(platform::PageLength::parse(XPos(w, x)));
    w.vp->setCurrentY(platform::PageLength::parse(YPos(w, y)));
}

void Box(const PageContext& w, const QString& text, double x, double y, const QString& width, const QString& height,
         bool wrap, bool measureOnly)
{
    w.vp->textBox(text, platform::PageLength::parse(SetPosX(w, x)), platform::PageLength::parse(SetPosY(w, y)),
                  platform::PageLength::parse(width), platform::PageLength::parse(height), wrap, measureOnly);
}

void HalfSpacedBox(const PageContext& w, const QString& text, double x, double y, const QString& width,
                   const QString& height, int align)
{
    w.vp->setTextAlign(align);
    w.vp->setLineSpacing(50);
    Box(w, text, x, y, width, height, true);
    w.vp->setTextAlign(0);
    w.vp->setLineSpacing(100);
}

double LastBoxCm(const PageContext& w) { return w.vp->lastTextBoxHeight() / 1440.0 * 2.54; }

FieldPlace Field(const PageContext& w, const QString& caption) { return {PageName(w.page.CurPage), caption}; }

void NoteField(const PageContext& w, const QString& caption, const QString& what)
{
    w.log.warnings.add(FieldWarning(Field(w, caption), what));
}

void NoteCut(const PageContext& w, const QString& caption, const QString& shown)
{
    NoteCut(w.log.warnings, Field(w, caption), shown);
}

namespace {

double fitLine(const PageContext& w, const QString& caption, double x, double y, double widthCm, const QString& text,
               const LineRoom* room)
{
    platform::PageCanvas& vp = *w.vp;
    const QVector<double> sizes = platform::StepSizes(vp.fontSize(), std::min(vp.fontSize(), kFitFloorPt));
    const platform::FittedText f = room ? platform::FitText(vp, text, widthCm, room->foot - room->top, sizes)
                                        : platform::FitText(vp, text, widthCm, sizes);
    if (f.cut)
        NoteCut(w, caption, f.text);
    // A room too low for even the ellipsis shows nothing of the value (the warning names it).
    if (f.text == QStringLiteral(u"\u2026"))
        return f.points;
    // Smaller letters stand on the same baseline, clear of what is over the line.
    platform::PageFontSpec font = vp.font();
    const double fullAscent = vp.measurer().ascent(font);
    font.points = f.points;
    const double ascent = vp.measurer().ascent(font);
    double drop = platform::TwipsToCm(fullAscent - ascent);
    if (room) {
        // The ink inside the room: the baseline moved up or down as far as it needs.
        const platform::TextMeasurer::Ink ink = vp.measurer().ink(f.text, font);
        const double baseline = y + drop + platform::TwipsToCm(ascent);
        const double lowest = room->foot - platform::TwipsToCm(ink.foot);
        const double highest = room->top - platform::TwipsToCm(ink.top);
        drop += std::max(highest, std::min(lowest, baseline)) - baseline;
    }
    const double size = vp.fontSize();
    vp.setFontSize(f.points);
    At(w, x, y + drop);
    vp.text(f.text);
    vp.setFontSize(size);
    return f.points;
}

}  // namespace

double FitLine(const PageContext& w, const QString& caption, double x, double y, double widthCm, const QString& text)
{
    return fitLine(w, caption, x, y, widthCm, text, nullptr);
}

double FitLine(const PageContext& w, const QString& caption, double x, double y, double widthCm, const QString& text,
               const LineRoom& room)
{
    return fitLine(w, caption, x, y, widthCm, text, &room);
}

namespace {

// The slack of a column's room over its measured width (cm): far below what a letter takes.
constexpr double kColumnSlackCm = 0.001;

}  // namespace

QVector<int> RateLinesLeastKept(const QStringList& lines)
{
    QVector<int> least;
    for (const QString& line : lines) {
        // "<factor> <code> <rate>" or "<factor> <code>=<rate> THB": the code and the rate as far as
        // its first digit other than 0 at least ("0…" tells nothing of a rate).
        qsizetype at = 0;
        while (at < line.size() && !line.at(at).isLetter())
            ++at;
        while (at < line.size() && line.at(at).isLetter())
            ++at;
        while (at < line.size() && !line.at(at).isDigit())
            ++at;
        while (at + 1 < line.size() && (line.at(at) == QLatin1Char('0') || !line.at(at).isDigit()))
            ++at;
        qsizetype keep = std::min(line.size(), at + 1);
        // And a character past what it shares with any other line.
        for (const QString& other : lines) {
            if (&other == &line || other == line)
                continue;
            qsizetype same = 0;
            while (same < line.size() && same < other.size() && line.at(same) == other.at(same))
                ++same;
            keep = std::max(keep, same + 1);
        }
        least << int(keep);
    }
    return least;
}

void PrintLineColumns(const PageContext& w, const LineColumns& c)
{
    platform::PageCanvas& vp = *w.vp;
    const int rows = std::max(1, int(c.rowY.size()));
    const int n = int(c.lines.size());
    const int columns = (n + rows - 1) / rows;
    const double size = vp.fontSize();
    QVector<double> widths(columns, 0.0);
    double first = c.left;
    // The columns' widths at the canvas's size, and where the first of them starts.
    const auto measure = [&] {
        widths.fill(0.0);
        for (int i = 0; i < n; ++i) {
            const platform::PageCanvas::Extent e = vp.measureText(c.lines[i]);
            widths[i / rows] = std::max(widths[i / rows], platform::TwipsToCm(e.right - e.left));
        }
        double total = c.gapCm * (columns - 1);
        for (double width : widths)
            total += width;
        first = c.flushRight ? std::max(c.left, c.right - total) : c.left;
    };
    // A column's lines end at the next column or at the room's end, whichever comes first, with
    // the same slack for every column: the columns' places are sums of measured widths, and a
    // line as wide as its column (the last column of flush-right columns ends exactly at the
    // room's end) must not be taken for a line too wide for it by the rounding of those sums.
    const auto roomOf = [&](int column, double x) { return std::min(widths[column], c.right - x) + kColumnSlackCm; };
    // Each line of the columns at the canvas's size, as far as it fits its room.
    const auto eachLine = [&](const auto& f) {
        double x = first;
        for (int column = 0; column < columns; ++column) {
            for (int i = column * rows; i < std::min(n, (column + 1) * rows); ++i)
                if (!c.lines[i].isEmpty())
                    f(i, x, platform::FitText(vp, c.lines[i], roomOf(column, x), {vp.fontSize()}));
            x += widths[column] + c.gapCm;
        }
    };
    for (double points : platform::StepSizes(size, std::min(size, kFitFloorPt))) {
        vp.setFontSize(points);
        measure();
        bool whole = true;
        eachLine([&](int, double, const platform::FittedText& f) { whole = whole && !f.cut; });
        if (whole)
            break;
    }
    // On the baseline of the canvas's size.
    platform::PageFontSpec full = vp.font();
    full.points = size;
    const double drop = platform::TwipsToCm(vp.measurer().ascent(full) - vp.measurer().ascent(vp.font()));
    const QString ellipsis = QStringLiteral(u"\u2026");
    eachLine([&](int i, double x, platform::FittedText f) {
        // A cut that keeps less of the line than it needs to be told from the others is no line:
        // it is left out (its warning says it is not printed).
        if (f.cut && f.text != ellipsis && f.text.chopped(1).trimmed().size() < c.leastKept.value(i, 0))
            f.text = ellipsis;
        if (f.cut)
            NoteCut(w, c.captions.value(i), f.text);
        // No room for even the ellipsis: nothing of the line (its warning says so).
        if (f.text == ellipsis)
            return;
        At(w, x, c.rowY[i % rows] + drop);
        vp.text(f.text);
    });
    vp.setFontSize(size);
}

double InkFootCm(const PageContext& w, double y, const QString& text)
{
    const platform::PageFontSpec font = w.vp->font();
    return y + platform::TwipsToCm(w.vp->measurer().ascent(font) + w.vp->measurer().ink(text, font).foot);
}

double FitBox(const PageContext& w, const QString& caption, const QString& text, double x, double y, double widthCm,
              double heightCm)
{
    return FitBoxAt(*w.vp, w.log.warnings, Field(w, caption), text, platform::PageLength::parse(SetPosX(w, x)),
                    platform::PageLength::parse(SetPosY(w, y)), widthCm, heightCm);
}

namespace {

// FitBoxAt, the cut value's text handed to `noteCut`.
template <class NoteCutOf>
double fitBoxAt(platform::PageCanvas& vp, const NoteCutOf& noteCut, const QString& text, platform::PageLength left,
                platform::PageLength top, double widthCm, double heightCm)
{
    const double size = vp.fontSize();
    // The lines of a wrapped value a whole line apart: the marks above and below a Thai line
    // take the font's ascent and descent.
    const double spacing = vp.lineSpacing();
    if (spacing < 100)
        vp.setLineSpacing(100);
    const platform::PageLength width(widthCm);
    auto box = [&](const QString& t, double dropCm, double boxHeightCm, bool measureOnly) {
        vp.textBox(t, left, platform::PageLength(top.cm() + dropCm), width, platform::PageLength(boxHeightCm), true,
                   measureOnly);
        return platform::TwipsToCm(vp.lastTextBoxHeight());
    };
    auto heightAt = [&](const QString& t) { return box(t, 0, heightCm, true); };
    const QVector<double> sizes = platform::StepSizes(size, std::min(size, kFitFloorPt));
    QString shown = text;
    for (double points : sizes) {
        vp.setFontSize(points);
        if (heightAt(text) <= heightCm + 1e-9)
            break;
        if (points == sizes.last()) {
            // The longest start of the text whose lines, ending in an ellipsis, fit the box.
            shown = platform::CutToFit(text, [&](const QString& t) { return heightAt(t) <= heightCm + 1e-9; });
            noteCut(shown);
        }
    }
    auto restore = [&] {
        vp.setFontSize(size);
        if (spacing < 100)
            vp.setLineSpacing(spacing);
    };
    // A place too low for one line of the value shows none of it (the warning names it).
    if (shown == QStringLiteral(u"\u2026")) {
        restore();
        return 0;
    }
    // A smaller line stands on the baseline the full size would have, as far as the box allows,
    // clear of what is over it (in a box that holds a line of the full size).
    double drop = 0;
    platform::PageFontSpec full = vp.font();
    full.points = size;
    if (vp.fontSize() < size && platform::TwipsToCm(vp.measurer().lineHeight(full)) <= heightCm + 1e-9) {
        drop = std::clamp(platform::TwipsToCm(vp.measurer().ascent(full) - vp.measurer().ascent(vp.font())), 0.0,
                          std::max(0.0, heightCm - heightAt(shown)));
    }
    const double drawn = box(shown, drop, heightCm - drop, false);
    restore();
    return drawn;
}

}  // namespace

double FitBoxAt(platform::PageCanvas& vp, QStringList& warnings, const FieldPlace& place, const QString& text,
                platform::PageLength left, platform::PageLength top, double widthCm, double heightCm)
{
    return fitBoxAt(
        vp, [&](const QString& shown) { NoteCut(warnings, place, shown); }, text, left, top, widthCm, heightCm);
}

double FitBoxAt(platform::PageCanvas& vp, WarningList& warnings, const FieldPlace& place, const QString& text,
                platform::PageLength left, platform::PageLength top, double widthCm, double heightCm)
{
    return fitBoxAt(
        vp, [&](const QString& shown) { NoteCut(warnings, place, shown); }, text, left, top, widthCm, heightCm);
}

double Num(const QVariant& v) { return reports::Num(v); }
bool NullV(const QVariant& v) { return platform::IsNull(v); }
QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Money(double v) { return reports::FormatNumber(v, 2, 2); }
QString Weight(double v) { return reports::FormatNumber(v, 3, 5); }
QString Whole(double v) { return reports::FormatNumber(v, 0, 0); }
QString Fixed3(double v) { return reports::FormatNumber(v, 3, 3); }

QDateTime DateTimeOf(const QVariant& v)
{
    if (platform::IsNull(v))
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

QString AmountOrWarn(const PageContext& w, const QVariant& v, QString (*format)(double), const QString& caption)
{
    if (platform::IsNull(v)) {
        NoteField(w, caption, kLeftEmpty);
        return QString();
    }
    return format(Num(v));
}

}  // namespace decprint
