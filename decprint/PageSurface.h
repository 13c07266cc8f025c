#pragma once
// What the item and continuation pages need of the page canvas, in the terms they think in:
// calibrated centimetre positions, boxes with sizes given as texts ("6.3cm"), the height of the
// box last laid out in centimetres; and the number, date and field helpers of their values.
#include "decprint/DeclarationPrint.h"
#include "decprint/ValueFit.h"

#include <QString>
#include <QVariant>

namespace decprint {

// Current position at (x, y) cm, calibrated (SetPosX / SetPosY).
void At(const PageContext& w, double x, double y);
// The same without calibration on plain A4 paper (XPos / YPos).
void AtRaw(const PageContext& w, double x, double y);
// A text box at calibrated (x, y); width and height are length texts ("6.3cm", "0cm").
void Box(const PageContext& w, const QString& text, double x, double y, const QString& width, const QString& height,
         bool wrap = false, bool measureOnly = false);
// A wrapped box at half line spacing in alignment `align`; left-aligned at full spacing after.
void HalfSpacedBox(const PageContext& w, const QString& text, double x, double y, const QString& width,
                   const QString& height, int align);
// Height (cm) of the text last laid out in a box.
double LastBoxCm(const PageContext& w);

// Field values.
double Num(const QVariant& v);  // Null and texts that are no number give 0
bool NullV(const QVariant& v);
QString Str(const QVariant& v);  // dfStr
// Number texts of the pages: "#,##0.00", "#,##0.000##", "#,##0", "#,##0.000".
QString Money(double v);
QString Weight(double v);
QString Whole(double v);
QString Fixed3(double v);
// A date field (QDateTime, QDate or ISO text); invalid for Null or no date.
QDateTime DateTimeOf(const QVariant& v);

// An amount of a field for a box: its text in the given format, or "" with a warning naming the
// field by its caption when the field is Null.
QString AmountOrWarn(const PageContext& w, const QVariant& v, QString (*format)(double), const QString& caption);

}  // namespace decprint
