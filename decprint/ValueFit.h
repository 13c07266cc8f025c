#pragma once
// A value made to fit its place on a declaration page: smaller down to a size that can still be
// read, wrapped inside its box where it has one, and cut only when even that does not hold it;
// a cut value is named in the composition's warnings (the preview's status line).
#include "decprint/DeclarationPrint.h"
#include "platform/PageLength.h"

#include <QString>
#include <QStringList>

namespace decprint {

// The right ends of the signer's lines (cm on the form): on the pre-printed layouts one line to
// the frame's right edge; on A4 the name left of the caption of the tax total beside it, the card
// left of the totals' column.
constexpr double kSignRightCm = 20.2;
constexpr double kSignNameRightA4Cm = 15;
constexpr double kSignCardRightA4Cm = 17.3;
// The white a value fitted to its place keeps from the rule that ends it (cm).
constexpr double kClearOfRuleCm = 0.15;
// The smallest size a value is made to fit its place at (points).
constexpr double kFitFloorPt = 6;
// Names a value cut to fit its place in the composition's warnings (each once).
void NoteCut(QStringList& warnings, const QString& text);
void NoteCut(const PageContext& w, const QString& text);
// Prints `text` on one line at calibrated (x, y), at most `widthCm` wide: at the canvas's size,
// smaller by steps down to kFitFloorPt when it does not fit, cut with an ellipsis at that size
// (and named in the warnings) when it does not fit even then. The canvas's size is put back.
// Returns the size drawn.
double FitLine(const PageContext& w, double x, double y, double widthCm, const QString& text);
// A text wrapped into the box at calibrated (x, y), `widthCm` wide and `heightCm` high, in the
// canvas's alignment and line spacing: at the canvas's size, smaller by steps down to
// kFitFloorPt until its lines fit the box's height; at that size the lines past the box are
// left out, the last one ends in an ellipsis and the value is named in the warnings (a box too
// low for one line draws nothing). The canvas's size is put back. Returns the height of the
// lines drawn (cm).
double FitBox(const PageContext& w, const QString& text, double x, double y, double widthCm, double heightCm);
// The same at a place of the canvas (no calibration), a cut named in `warnings`: the one fitting
// of wrapped values that every page and document of the declaration print shares.
double FitBoxAt(platform::PageCanvas& vp, QStringList& warnings, const QString& text, platform::PageLength left,
                platform::PageLength top, double widthCm, double heightCm);

}  // namespace decprint
