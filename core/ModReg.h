#pragma once
// Single values of the per-user and machine registry, addressed by the full key text as Windows
// shows it ("HKEY_CURRENT_USER\Software\Maker\Program"): numbers (DWORD) and texts of up to 254
// characters. On Windows the values are the registry's own (QSettings' native format); elsewhere
// they live in one settings file (RegistryFile(), tests point it at a temporary file).
//
// Failures stay inside: writing and deleting fail silently, reading gives the text "Error".
// Only a key text of the wrong form is shown to the user ("Incorrect Format:").
#include <QString>
#include <QVariant>

namespace ModReg {

// Root keys; 0 is no root.
enum Root : int {
    NoRoot = 0,
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

// Writes a number / a text. Nothing happens for a key text without a known root.
void SetDWORDValue(const QString& key, const QString& valueName, quint32 value);
void SetStringValue(const QString& key, const QString& valueName, const QString& value);
// The stored number (quint32) or text; the text "Error" when the key or the value cannot be read
// (a text of 255 characters or more cannot); no value (invalid QVariant) for a key text without a
// known root.
QVariant GetDWORDValue(const QString& key, const QString& valueName);
QVariant GetStringValue(const QString& key, const QString& valueName);
// Deletes one value of a key below HKEY_CURRENT_USER (path without root name).
void deleteKey2(const QString& subKey, const QString& valueName);

// Splits a full key text into root and path (key becomes the path). A text that does not begin
// with "HKEY_" or ends with a backslash shows "Incorrect Format:" and gives no root.
void ParseKey(QString& key, Root& root);
// The root of a root name ("HKEY_CURRENT_USER"), compared exactly; NoRoot for any other name.
Root GetMainKeyHandle(const QString& rootName);
// The text of a registry result code.
QString ErrorMsg(long code);

// Where the values are kept off Windows (default: "registry.ini" in the user's configuration
// folder of the program). An empty path restores the default.
void SetRegistryFile(const QString& path);
QString RegistryFile();

}  // namespace ModReg
