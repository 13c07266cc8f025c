#pragma once
// SQL literals and field readers. The literal functions follow the database kind in
// core::state().mDBFormat at every call ("MS SQL", "ORACLE", "MS ACCESS", "SQLITE").
// Field values are QVariant; Null is an invalid QVariant (platform::IsNull).
#include <QString>
#include <QVariant>

namespace MyFunc {

// The value as an SQL text literal: its text (dfStr, Null gives ""), every single quote doubled,
// nothing trimmed, NUL characters dropped; N'...' on "MS SQL", '...' on every other kind.
QString MakeStr(const QVariant& value);

// The text with every single quote doubled.
QString ConvQuot(const QString& text);

// At most `length` characters from the 1-based `start`, quotes doubled, blanks trimmed at both
// ends; cuts fields out of fixed-width lines. A start below 1 or a negative length is reported
// and gives "".
QString MidQ(const QString& text, int start, int length);

// The date literal of the database kind for a date text in one of the forms dd/mm/yyyy,
// dd/mm/yy, yyyy/mm/dd (the two four-digit-year forms may carry a time " hh:mm[:ss]") or the
// compact yyyymmdd; "Null" for a text that is no date.
//   MS SQL     CONVERT(DATETIME,'yyyy/mm/dd',111)
//   MS ACCESS  #yyyy/mm/dd#
//   ORACLE     TO_DATE('yyyy/mm/dd','YYYY/MM/DD')
//   SQLITE     'yyyy-mm-dd'
//   other      ""
// SQLite keeps dates as ISO text "yyyy-mm-dd hh:mm:ss", so the date-only literal equals a stored
// value only when that value carries no time: a query that compares a date-and-time column with
// a day writes date(col)=<literal> (or col >= <literal> for "from that day on").
QString FmtDate(const QString& dateText);

// The date literal of the database kind for a date value (QDate, QDateTime, or a date text);
// "Null" when the value is Null or no date.
QString FmtDate2(const QVariant& date);

// A day-first date text rewritten year first (yyyy/mm/dd, or yyyymmdd without the flag); a
// year-first text comes back unchanged. Two-digit years below 95 are 20xx, the others 19xx.
// A month outside 1..12 gives ""; a month position that holds no number is reported and gives "".
QString CStrDateBrit(const QString& dateText, bool withSeparator);

// The value's text: "" for Null; numbers without digit grouping ("." as decimal point, up to
// 15 significant digits), dates as dd/mm/yyyy (with " hh:mm:ss" when the time is not midnight),
// Booleans as "True"/"False". Nothing is trimmed. A value without a text form gives "".
QString dfVntToTrimStr(const QVariant& value);
// The same as dfVntToTrimStr.
QString dfStr(const QVariant& value);

// The text without leading and trailing blanks (spaces only; tabs and line breaks stay).
QString TrimBlanks(const QString& text);

// Null gives the 16-bit integer 0; any other value comes back unchanged, of its own type.
QVariant dfNumber(const QVariant& value);

}  // namespace MyFunc
