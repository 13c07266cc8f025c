#pragma once
// Reading the settings file "mirkav.ini" and the per-user settings into the program-wide state
// during start-up: the login window's part and the main window's part.
#include <QString>

namespace shell {

// The settings file in the program folder.
QString SettingsFilePath();

// The numeric value of the leading numeric part of a text (blanks ignored, "" and letters give
// 0), rounded half to even to a 16-bit integer. Throws platform::Error (Overflow) when the value
// does not fit.
qint16 LeadingNumberToInt16(const QString& text);

// A settings switch that is on only for exactly "Y", and one that is on unless exactly "N".
inline bool SwitchIsY(const QString& value) { return value == QLatin1String("Y"); }
inline bool SwitchNotN(const QString& value) { return value != QLatin1String("N"); }

// The login window's reading: the fixed values mProgramMode and bPrintOwnConn, then the
// [DATABASE] and [WEXIL] keys in their order, the user id and password deciphered. A settings
// file that exists but whose [DATABASE] section cannot be read (no such header, another encoding)
// is named in a message; the defaults are used.
void LoadDatabaseSettings(const QString& iniPath);
// "อ่าน section [<section>] ของ file <path> ไม่ได้ จะใช้ค่าเริ่มต้นแทน".
QString UnreadableSectionText(const QString& iniPath, const QString& section);

// The main window's reading of [EXPORT], [E_CON] and [WEXIL] (after bSkipSchemaCheck := off).
// Throws platform::Error when a value does not fit its variable.
void LoadMainSettings(const QString& iniPath);

// The provisional screen width: the stored value ZAZIDADI / SCREEN / RESOLUTION when it is not
// empty, otherwise the screen's width in pixels.
qint16 ScreenWidthFromSetting(const QString& stored, int screenPixels);

// The connection question of the login window for a database kind (empty for a kind that has
// no text of its own).
QString LoginConnectionQuestion(const QString& dbFormat);

}  // namespace shell
