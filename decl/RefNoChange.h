#pragma once
// The rules behind the Ref. No. change dialog frmRefNo: what it shows when it opens and the
// checks of a chosen number before the renumbering (Module4::CopyRefNo) runs.
#include <QString>

namespace shortdecl::RefNoChange {

// What the dialog shows for a Ref. No. to change.
struct Presets {
    QString refNo;              // Text1: the Ref. No. to change
    QString profile;            // Text2 and Text3: the profile of the VAN whose counter the
                                // renumbering takes (Module4::RenumberVanProfile; "" when none)
    QString number;             // Text4: characters 5 to 13 of the Ref. No.
    bool counterChoice = true;  // Option1 offered and chosen; false when the Ref. No. already
                                // carries the current profile (only Option2 then)
};
Presets LoadPresets(const QString& refNo);

// The outcome of the checks of a chosen profile and number.
struct ChosenCheck {
    bool ok = false;
    QString message;   // the refusal, shown in an information box
    QString newRefNo;  // profile text followed by number text, as typed
};
// The checks in order: a profile text of fewer than 4 characters ("กำหนด VAN ไม่ครบ"); no VAN
// row with that profile (trimmed) ("Profile:" + profile + " ไม่ถูกต้อง ไม่พบใน Paperless Setup");
// a number above that row's RUNNO ("กำหนด Ref.no. เองไม่ถูกต้อง : " + the number without leading
// zeros + " มากกว่าเลขรายการสุดท้ายใน Paperless Setup"); a number equal to RUNNO passes.
// A number text that is not a whole number from 0 up, and a failing query, throw platform::Error.
ChosenCheck CheckChosen(const QString& profileText, const QString& numberText);

// The number of a number text: its digits (surrounding blanks allowed) as a whole number; throws
// platform::Error (type mismatch) for anything else, a sign or a fraction included.
qint64 ChosenNumber(const QString& numberText);

}  // namespace shortdecl::RefNoChange
