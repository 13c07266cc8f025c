#pragma once
// The rules behind the edit-reason dialog frmChangeTran: the password test of the logged-in
// user, the reasons recorded for a Ref. No. (table LOG1 of the own database) and the recording
// of a new one. Passwords are compared as the users table stores them and never shown.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace shortdecl::EditReason {

// "สาเหตุที่แก้ไขข้อมูล :  ", the start of every recorded reason.
QString DescrPrefix();

// The text with a to z raised to A to Z; every other character as it stands.
QString UpperAscii(const QString& text);

// Whether the typed password equals the Password of mUserName's row of username on mConnOwn
// (Null read as ""), exactly. No row gives false. A failing query is reported under
// the caller's procedure text proc and gives false.
bool PasswordMatches(const QString& typed, const QString& proc);

// One recorded reason as the dialog lists it.
struct ReasonRow {
    QString descr;
    QVariant upddate;
    QString updtime;
    QString username;
};
// The reasons of a Ref. No., newest (highest ITEM) first. Throws platform::Error.
QVector<ReasonRow> ReadReasons(const QString& transno);

// The moment of a new reason: on "MS SQL" the server's date and time (select getdate()), on the
// other kinds the program clock's date alone; the time of day as "hh:mm:ss" on every kind.
struct Moment {
    QVariant upddate;
    QString updtime;
};
// Throws platform::Error when the server clock cannot be read.
Moment TakeMoment();

// The ITEM of the next reason of a Ref. No.: the highest so far plus 1, or 1. Throws.
int NextItem(const QString& transno);

// Records a reason: a LOG1 row with the next ITEM, DESCR the prefix and the reason without
// surrounding blanks, USERNAME mUserName, UPDDATE and UPDTIME the moment. True when the row is
// stored; a failure is reported under the caller's procedure text proc and gives false.
bool RecordReason(const QString& transno, const QString& reason, const QString& proc);

}  // namespace shortdecl::EditReason
