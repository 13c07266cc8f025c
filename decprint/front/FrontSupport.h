#pragma once
// Small helpers the sections of the declaration's front page share: field readers of the
// declaration row, placed texts and boxes through the calibration, queries with bound values on
// the print window's connections, the settings-file switches, and the warnings of a composition.
#include "decprint/DeclarationPrint.h"
#include "platform/Db.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace decprint::front {

// The procedure text the front page's failures are collected under.
QString procDoc();

// Field `col` of the declaration row (Null when the row has no such column: a field the row
// lacks is reported by the statement that needs it, through Field()).
QVariant Fld(const PageContext& w, const QString& col);
// dfStr / dfNumber (as a double) / Null test of a field of the declaration row.
QString Str(const PageContext& w, const QString& col);
double Num(const PageContext& w, const QString& col);
bool IsNullCol(const PageContext& w, const QString& col);
// The same for a field of any recordset.
QString Str(const platform::Recordset& r, const QString& col);
double Num(const platform::Recordset& r, const QString& col);
// A numeric value of a field (Null gives 0; a text that is no number throws 13).
double NumOf(const QVariant& v);

// Prints text on one line at (SetPosX(x), SetPosY(y)).
void At(const PageContext& w, double x, double y, const QString& text);
// Prints text into a box at (SetPosX(x), SetPosY(y)), width and height given as texts.
void Box(const PageContext& w, const QString& text, double x, double y, const QString& width, const QString& height,
         bool wrap);
// Height (cm) the same box takes, drawing nothing.
double BoxHeightCm(const PageContext& w, const QString& text, double x, double y, const QString& width,
                   const QString& height, bool wrap);
// Sets the canvas's font size / bold / alignment / line spacing.
void Size(const PageContext& w, double points);
void Bold(const PageContext& w, bool on);
void Align(const PageContext& w, int code);
void Spacing(const PageContext& w, double percent);

// Runs a query on the export / own / reference connection (values bound); throws Error 3704
// when the connection is missing.
platform::Recordset QExport(const PageContext& w, const QString& sql, const QVariantList& params = {});
platform::Recordset QOwn(const PageContext& w, const QString& sql, const QVariantList& params = {});
platform::Recordset QRef(const PageContext& w, const QString& sql, const QVariantList& params = {});

// Key of section EXPORT of mirkav.ini in the program folder, read at each call.
QString ExportSetting(const QString& key, const QString& def);

// Adds a warning to the composition (each text once per composition).
void Warn(const PageContext& w, const QString& text);

// "#,##0.00", "#,##0.000##" (three to five decimals) and "#,##0" number texts.
QString FmtMoney(double v);
QString FmtWeight(double v);
QString FmtCount(double v);
// The number in its plain decimal text (no grouping, no trailing zeros): 200, 150.5.
QString PlainNumber(double v);
// "000000"-style zero padding of a value: a number is padded to `digits`; a text that is no
// number comes back unchanged.
QString ZeroPad(const QVariant& v, int digits);

}  // namespace decprint::front
