#pragma once
// The users table `username` of the own database: listing, finding, storing and deleting users,
// the rules for which users may be deleted, and the password and colour changes. Values reach
// the statements as bound parameters only. Passwords are stored as the table keeps them (plain,
// upper case where typed, Null for a user without a password) and are never shown or logged.
#include "platform/Db.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace UserMaintenance {

// The only user who may maintain users; it cannot be deleted.
inline const QString kAdmin = QStringLiteral("ADMIN");
// The row the structure upgrade keeps in the table while it runs.
QString LockRowName();

constexpr int kMaxCodeLength = 10;        // uname
constexpr int kMaxPasswordLength = 10;    // Password, through the users window
constexpr int kMaxLevelLength = 5;        // ulevel
constexpr int kMaxNewPasswordLength = 8;  // Password, through the password change

// One row of the table as the users window edits it.
struct UserRow {
    QString uname;
    QVariant password;    // Null: a user without a password
    QVariant ulevel;      // Null: no level
    bool stored = false;  // false: begun in the window, not yet in the table
};

// The shared connection of the own database (core::state().mConnOwn); throws platform::Error
// when there is none.
platform::Connection& OwnConnection();

// Every user code in ascending order ("select * from username order by uname").
QStringList ListUserCodes(platform::Connection& conn);
// The stored row of a user, or nothing when the table has none.
std::optional<UserRow> FindUser(platform::Connection& conn, const QString& code);
// Inserts a begun row or updates a stored one; returns the number of rows the statement
// touched (0 when a stored row has gone meanwhile).
int StoreUser(platform::Connection& conn, const UserRow& row);
// Deletes a user; returns the number of rows deleted.
int DeleteUser(platform::Connection& conn, const QString& code);

// Why a user may not be deleted. The structure upgrade's lock row may be deleted by ADMIN only,
// and not while a run of this program holds it (a row left by a cancelled or crashed run).
enum class DeleteRefusal { None, Admin, LoggedIn, LockRow };
DeleteRefusal DeleteRefusalFor(const QString& code, const QString& loggedInUser);
// True for the code of the structure upgrade's lock row.
bool IsLockRow(const QString& code);
// The question before the lock row is deleted: what the row is and when it may go.
QString DeleteLockRowQuestion(const QString& code);
// The message that refuses the deletion ("" for None).
QString DeleteRefusalText(DeleteRefusal refusal, const QString& code);

// The rules of the password change window.
enum class NewPasswordCheck { Empty, Mismatch, Ok };
NewPasswordCheck CheckNewPassword(const QString& newPassword, const QString& confirmation);
// Stores a new password for a user; returns the number of rows changed.
int SetPassword(platform::Connection& conn, const QString& user, const QString& password);

// A colour as the table stores it: red + 256 * green + 65536 * blue.
qint64 ColourValue(const QColor& colour);
// Stores a user's colour; returns the number of rows changed.
int SetUserColour(platform::Connection& conn, const QString& user, qint64 colour);

}  // namespace UserMaintenance
