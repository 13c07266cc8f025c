#pragma once
// The login's check of a user name and password against the users table of the own database.
#include "platform/Db.h"

#include <QString>

namespace shell {

// True when the users table holds a row for the name whose password equals the typed one exactly
// (case and blanks count) or is Null (any password passes). The structure upgrade's lock row never
// passes, whatever password is typed. Throws platform::Error when the lookup fails.
bool UserPasswordPasses(platform::Connection& own, const QString& userName, const QString& password);

// Messages of the login window.
QString EmptyUserNameMessage();
QString WrongPasswordMessage();
QString InvalidPasswordMessage();
QString SettingsFileMissingMessage();

}  // namespace shell
