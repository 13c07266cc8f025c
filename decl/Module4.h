#pragma once
// Shared routines of the paperless road: the send log, the VAN profile check and lookups, the
// column probe of the export database, the connection error box, the one-line file writer and
// the renumbering of an unsent short declaration. Every routine works on the program-wide
// connections of core::state() (mConnOwn, mConnExport) and follows mDBFormat.
#include "platform/Db.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

namespace Module4 {

// ---- send log (tblLogSent) -----------------------------------------------------------------

// Adds the send-log row of a declaration filed by hand: ITEM 1, REMARK "Manual", FILENAME Null,
// USERNAME mUserName, DECNO and CMCODE of its short_hdr row, SENDDATE as SendLogDate gives it.
// Writes nothing when short_hdr has no such row or the declaration already has any send-log row.
// Failures are reported under "(Module) Module4::Sub CheckLogSent2".
void CheckLogSent2(const QString& transno);

// The lines of a VAN log file (Thai code page), each trimmed of blanks at both ends. Throws
// platform::Error when the file cannot be read.
QStringList ReadLogLines(const QString& path);

// Adds one send-log row for a declaration that short_hdr holds (none otherwise): ITEM one above
// the highest of its Ref. No., USERNAME mUserName, DECNO and CMCODE of its short_hdr row. With
// onlyFirst the row is added only when the declaration has none yet. Throws platform::Error.
void AddSendLogRow(const QString& transno, const QVariant& fileName, const QString& remark, const QDateTime& sendDate,
                   bool onlyFirst);
// The same for a declaration whose short_hdr row the caller has read (its DECNO and CMCODE),
// written on conn: a send run's unit gives its own, so the row is written under the run's proof of
// its lock and goes with the unit's commit or rollback.
void AddSendLogRow(platform::Connection& conn, const QString& transno, const QVariant& fileName, const QString& remark,
                   const QDateTime& sendDate, const QVariant& decNo, const QVariant& cmCode);

// The SENDDATE of a send-log row for a database kind: on "MS SQL" the server's date with the time
// of day 12:12:12; on every other kind the workstation's date at midnight.
QDateTime SendLogDateOf(const QString& dbFormat, const QDateTime& serverNow, const QDate& today);
// The same for the current kind: reads "select getdate() as sysdate" on mConnOwn on "MS SQL",
// the program clock otherwise. Throws platform::Error when the server clock cannot be read.
QDateTime SendLogDate();

// REMARK of a paperless send-log row: "Paperless" on "MS ACCESS", the empty text on every other
// kind (the send report then selects "(remark = '' or remark is null)").
QString PaperlessRemark(const QString& dbFormat);

// ---- VAN profile check and helpers ---------------------------------------------------------

// True when the settings row of the VAN (row 1, 2 or 3 for "CQFDZ/PDR", "VORNA/TRADESIAM",
// "VORNA/NETBAY") exists and its PROFILE equals the first four characters of the Ref. No.,
// compared exactly. Any other VAN name, a missing row or any failure gives false, silently.
bool CheckVan(const QString& refNo, const QString& vanName);
// The same with the VAN in use (VanSettings::CurrentVan); a failing read gives false, silently.
bool CheckVan(const QString& refNo);

// PROFILE of the VAN named in consedi.VANCODE; "" when VANCODE is empty or Null or names none of
// the three VANs, when the row is missing, and on any failure (silently).
QString GetVanProfile();
// PROFILE of the VAN whose counter the renumbering (CopyRefNo) takes: the VAN in use
// (VanSettings::CurrentVan); "" when that row is missing, and on any failure (silently).
QString RenumberVanProfile();

// True when the export database's hdec answers a query of its column useshort with a row; false
// when the column is missing, hdec is empty, or the query fails (silently).
bool CheckFieldMiss();
// The probe statement for a database kind.
QString FieldMissSql(const QString& dbFormat);

// The text ShowADOError shows: one line "number - description" per connection error (each ended
// by CR LF); without errors "number - description" of the failure itself, unless its number is
// that of a cancelled operation (-2147217842), which gives "".
QString ADOErrorText(const QList<platform::DbErrorEntry>& errors, long number, const QString& description);
// Shows the provider's errors the failure carries (or, without any, the failure) in a message
// box with OK only and no icon; shows nothing when the text is empty.
void ShowADOError(const platform::Error& failure);
// The same with a given error list.
void ShowADOError(const platform::Error& failure, const QList<platform::DbErrorEntry>& errors);

// Writes the line and a line break into a new file at the path (replacing one), in the Thai code
// page; true when the path exists afterwards. Failures are not reported.
bool create_File(const QString& path, const QString& line);

// ---- Ref. No. renumbering ------------------------------------------------------------------

// Gives an unsent short declaration (status N, empty or Null) a new Ref. No. and returns it, or ""
// when nothing was changed; shows its own messages.
//   target "New": "" at once, without a message.
//   automatic: the next free number of the VAN named in consedi (PROFILE + RUNNO+1, raised while
//     short_hdr holds it; RUNNO takes the number); target is not used.
//   chosen: the first four characters of target followed by its characters 5 to 13 padded to nine
//     digits; refused when current normalises to the same number.
// The counter, the header row and all its lines change in one transaction: a number another
// declaration holds, a record no longer in status N, or any failure leaves everything as it was.
QString CopyRefNo(const QString& target, const QString& current, bool automatic);

// Characters 1-4 of a Ref. No. followed by characters 5-13 in the form "000000000": a number is
// padded with zeros to nine digits, any other text stays as it stands.
QString NormaliseRefNo(const QString& refNo);
// A running number as nine digits ("000000044").
QString RunNoText(qint64 n);

}  // namespace Module4
