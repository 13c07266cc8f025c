#pragma once
// The copy of one customer's print settings (every tblSettings row of its code, whatever the
// application key and section) to another customer, and the print-settings right it needs.
#include "decprint/DeclarationPrint.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

namespace decprint {

// The user's print-settings right: p12 of the own database's users table is not 0. A user
// without a row, or with a Null p12, has no right. Throws platform::Error.
bool HasPrintSettingsRight(platform::Connection& own, const QString& userName);
// The customer code as the customer file keeps it (the code compared without letter case);
// nothing when there is no such customer. Throws platform::Error.
std::optional<QString> StoredCustomerCode(platform::Connection& exportConn, const QString& code);

// Copies every settings row of `from` to `to` in one transaction: keys `to` has get the value,
// the user and the time; keys it lacks are added; its other rows stay. Returns the rows copied.
// Throws platform::Error, and then nothing is written.
int CopyCustomerSettings(platform::Connection& conn, const QString& from, const QString& to, const QString& userName,
                         const QDateTime& stamp);

// What the copy handler of the print window came to.
enum class SettingsCopyResult { Copied, Cancelled, NoRight, SameCustomer, UnknownCustomer, Failed };

// The print window's settings copy (Command7_Click): checks the user's right, asks the target
// customer (frmAskCMCODE, through the modal seam), refuses the declaration's own customer
// ("รหัสบริษัทเดียวกัน") and a code that is not in the customer file, copies the rows of w.data.mCmcode
// under the target's stored code, and reports success only after the commit. A failed
// statement is reported ("(Form) frmPrintDec1::Sub Command7_Click") and ends the copy.
SettingsCopyResult Command7_Click(DeclarationPrint& w, QWidget* parent = nullptr);

}  // namespace decprint
