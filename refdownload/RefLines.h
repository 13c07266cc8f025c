#pragma once
// The fixed-width lines of the customs reference files and their import into the reference
// database, one line at a time. Every value of a line reaches SQL as a bound parameter; dates go
// in as dates (Null for a text that is no date).
#include "platform/Db.h"
#include "platform/Dialect.h"

#include <QString>
#include <QVariant>

namespace refdownload {

// A date of eight characters day, month, year ("25122556") as "yyyy/mm/dd": eight blanks or
// "00000000" give the default; year 9999 gives "9999/12/31"; a year above 2500 is a Buddhist-era
// year (543 less). Day and month are copied as they stand.
QString ConvBRDate(const QString& text, const QString& defaultDate);
// The year rule alone (no defaults): with test9999 a year 9999 gives "9999/12/31"; a year of 0
// (no digits) writes no year, which is no date.
QString YearRuleDate(const QString& field, bool test9999);
// The date a text "yyyy/mm/dd" (or "yyyymmdd") names, or Null when it names none.
QVariant DateValue(const QString& dateText);
// DateValue(ConvBRDate(field, defaultDate)), without the text between for a field of eight digits.
QVariant BRDateValue(QStringView field, const QString& defaultDate);
// Characters start..start+width-1 (1-based) of a line as they stand; "" beyond its end.
QString Field(const QString& line, int start, int width);

// Widths of the name columns the goods-unit and package-unit imports write.
constexpr int kUnitNameWidth = 35;

// What the lines of one file did to their table.
struct LineCounts {
    int rows = 0;  // rows inserted or updated
    int cut = 0;   // names cut to their column's width
};

// One line of each file into its table. A failing statement throws platform::Error.
void ImportRfuntLine(platform::Connection& ref, const QString& line, LineCounts& counts);
// A line whose first two characters are blank is skipped: false.
bool IsRfpkgLine(const QString& line);
void ImportRfpkgLine(platform::Connection& ref, const QString& line, LineCounts& counts);
void ImportRftrsLine(platform::Connection& ref, const QString& line, LineCounts& counts);
void ImportRftrcLine(platform::Connection& ref, const QString& line, LineCounts& counts);
void ImportRfpmgLine(platform::Connection& ref, const QString& line, LineCounts& counts);
void ImportRficuLine(platform::Connection& ref, const QString& line, LineCounts& counts);
void ImportCvvslLine(platform::Connection& ref, const QString& line, LineCounts& counts);

// The exchange rate of an rficu line: the 11 rate characters as a number, divided by 100 for
// "JPY" and by 1000 for "IDR" (codes compared without regard to letter case, as the rate table
// compares them). Throws platform::Error for a field that
// is no number.
double ExchangeRate(const QString& currCode, const QString& rateField);

// The statement that deletes the first stored row of a vessel call (one row only).
QString DeleteOneVesselCallSql(const platform::Dialect& dialect);

}  // namespace refdownload
