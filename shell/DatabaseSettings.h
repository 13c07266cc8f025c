#pragma once
// What the database settings dialog frmSetup reads when it opens and writes when it is
// confirmed: section [DATABASE] of "mirkav.ini" in the program folder (shell::SettingsFilePath)
// and the per-user server.
#include "platform/Dialect.h"

#include <QString>

namespace core {
struct ProgramState;
}

namespace shell {

// The FORMAT value of a kind ("MS SQL", "ORACLE", "MS ACCESS", "SQLITE"); empty for None.
QString FormatOfOption(platform::DbKind kind);
// The kind of a FORMAT value as the program holds it (upper case); None for any other text.
platform::DbKind OptionOfFormat(const QString& dbFormat);
// The server field's label for a kind; "Server name" for None.
QString ServerLabelOf(platform::DbKind kind);

// The server text the dialog shows when it opens: the per-user server when the program-wide
// server name is empty, else SERVERNAME read afresh from the settings file (empty when missing).
QString InitialServerText(const core::ProgramState& state);

struct DatabaseSettings {
    QString server;
    platform::DbKind kind = platform::DbKind::Unknown;
    QString userId;
    QString password;
};

// True when the server, user id or password holds a line break (which the file cannot keep).
bool HasLineBreak(const DatabaseSettings& settings);
// The message that refuses such a value.
QString LineBreakMessage();

// Keeps the server in the per-user settings, removes SERVERNAME, FORMAT, USERID and PASSWORD
// from [DATABASE] and writes them again, all in one rewrite of the file: FORMAT only for a chosen
// kind, USERID and PASSWORD enciphered and only when not empty. A missing settings file stays
// missing. Settings with a line break are refused (false) and nothing is written.
bool WriteDatabaseSettings(const DatabaseSettings& settings);

}  // namespace shell
