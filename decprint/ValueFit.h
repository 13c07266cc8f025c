#pragma once
// A value made to fit its place on a declaration page: smaller down to a size that can still be
// read, wrapped inside its box where it has one, and cut only when even that does not hold it;
// a cut value is named in the composition's warnings (the preview's status line).
#include "decprint/DeclarationPrint.h"
#include "platform/PageLength.h"
#include "reports/FieldWarnings.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace decprint {

// The right ends of the signer's lines (cm on the form): on the pre-printed layouts one line to
// the frame's right edge; on A4 the name (from kSignNameLeftA4Cm) left of the caption of the tax total beside it, the
// card left of the totals' column.
constexpr double kSignRightCm = 20.2;
constexpr double kSignNameLeftA4Cm = 11.1;
constexpr double kSignNameRightA4Cm = 15;
constexpr double kSignCardRightA4Cm = 17.3;
// Captions of fields that several pages print, as the warnings name them.
inline const QString kSignerCaption = QStringLiteral(u"ลายมือชื่อผู้ส่งของออกหรือตัวแทน");
inline const QString kCardCaption = QStringLiteral(u"ชื่อและเลขที่บัตรผ่านพิธีการ");
inline const QString kPermitCaption = QStringLiteral(u"ใบอนุญาตส่งออกหรือหนังสือรับรอง");
// The caption a warning names an exchange-rate line by: the field's and the line itself (its
// currency and rate), so that every rate cut is named apart from the others.
inline QString RateCaption(const QString& line) { return QStringLiteral(u"อัตราแลกเปลี่ยน ") + line; }
// The white a value fitted to its place keeps from the rule that ends it (cm).
constexpr double kClearOfRuleCm = 0.15;
// The white a one-line value's ink (its letters with the marks over and under them) keeps from
// a rule or another text over or beside it, and from a rule under its foot (closer, the rule
// reads as the value's underline), from the middle of the rule (cm).
constexpr double kInkClearCm = 0.08;
constexpr double kInkClearUnderCm = 0.12;
// The least white between two inks as drawn, a rule's among them, for a reader to see them apart
// (cm): where a line of values sits so close under a rule it moves down by what it lacks.
constexpr double kLeastWhiteCm = 0.03;
// The smallest size a value is made to fit its place at (points).
constexpr double kFitFloorPt = 6;
// Where a value stands and the warnings that name it (page, caption, what was printed): the
// words every printed document uses.
using reports::CutShown;
using reports::CutWarning;
using reports::FieldPlace;
using reports::FieldWarning;
using reports::NoteCut;
using reports::PageName;
using reports::WarningList;
void NoteCut(const PageContext& w, const QString& caption, const QString& shown);
// Adds it to the warnings of the page being composed (each text once).
void NoteField(const PageContext& w, const QString& caption, const QString& what);
// What a warning says of a field that has no value and is left empty.
inline const QString kLeftEmpty = QStringLiteral(u"ไม่มีข้อมูล เว้นว่างไว้");
// The place of a field on the page being composed.
FieldPlace Field(const PageContext& w, const QString& caption);
// Prints `text` on one line at calibrated (x, y), at most `widthCm` wide: at the canvas's size,
// smaller by steps down to kFitFloorPt when it does not fit, cut with an ellipsis at that size
// (and named in the warnings by `caption`) when it does not fit even then. The canvas's size is
// put back. Returns the size drawn.
double FitLine(const PageContext& w, const QString& caption, double x, double y, double widthCm, const QString& text);
// Where a one-line value's ink may reach over and under its line: from `top` down to `foot`
// (cm on the form, before calibration, as the line's y), the white it keeps from its neighbours
// already taken off.
struct LineRoom {
    double top = 0;
    double foot = 0;
};
// The same in a row of limited height: the value's ink, the marks stacked over and under its
// letters included, also stays within `room`. The line keeps the baseline of the canvas's size
// where its ink fits there, and moves up or down within the room where it does not; a value
// whose ink is taller than the room at the least size is cut (and named) until it fits.
double FitLine(const PageContext& w, const QString& caption, double x, double y, double widthCm, const QString& text,
               const LineRoom& room);
// Lines in columns of `rowY.size()` lines (the line i of a column at y rowY[i]), the columns a
// word space (`gapCm`) apart, each as wide as its widest line, from `left` (or ending at `right`
// when `flushRight` and they are narrower than the room) to `right`: all at one size, the
// canvas's or the largest below it down to kFitFloorPt at which every line fits, on the baseline
// the canvas's size would have. At the least size a line past `right` is cut (and named in the
// warnings by its own caption, `captions[i]`); a line with no room left, or with room for fewer
// than `leastKept[i]` of its characters, is not drawn (named too).
// The canvas's size is put back.
struct LineColumns {
    QStringList lines;
    QStringList captions;
    QVector<double> rowY;
    double left = 0;
    double right = 0;
    double gapCm = 0.3;
    bool flushRight = false;
    // How many characters a cut line keeps at least (by line; none when missing): a cut that
    // would keep fewer leaves the line out (named as not printed).
    QVector<int> leastKept;
};
// What a cut exchange-rate line keeps at least: its factor, its currency code and its rate as far
// as its first digit other than 0, and as much more as it takes to tell it from every other of
// `lines`.
QVector<int> RateLinesLeastKept(const QStringList& lines);
void PrintLineColumns(const PageContext& w, const LineColumns& c);
// The foot of the ink of `text` on one line at form y (before calibration) in the canvas's font.
double InkFootCm(const PageContext& w, double y, const QString& text);
// A text wrapped into the box at calibrated (x, y), `widthCm` wide and `heightCm` high, in the
// canvas's alignment: at the canvas's size, smaller by steps down to kFitFloorPt until its lines
// fit the box's height; at that size the lines past the box are left out, the last one ends in an
// ellipsis and the value is named in the warnings by `caption` (a box too low for one line draws
// nothing). Lines of a wrapped value stand a whole line apart, whatever the canvas's line spacing
// (a closer pitch puts the marks over a line into the line above), and Thai wraps between words.
// The canvas's size and spacing are put back. Returns the height of the lines drawn (cm).
double FitBox(const PageContext& w, const QString& caption, const QString& text, double x, double y, double widthCm,
              double heightCm);
// The same at a place of the canvas (no calibration), a cut named in `warnings`: the one fitting
// of wrapped values that every page and document of the declaration print shares.
double FitBoxAt(platform::PageCanvas& vp, QStringList& warnings, const FieldPlace& place, const QString& text,
                platform::PageLength left, platform::PageLength top, double widthCm, double heightCm);
double FitBoxAt(platform::PageCanvas& vp, WarningList& warnings, const FieldPlace& place, const QString& text,
                platform::PageLength left, platform::PageLength top, double widthCm, double heightCm);

}  // namespace decprint
