#pragma once
// The structure upgrade's two statement runners. With core::state().bUpdScript off they run
// a statement on the own or the export connection; with it on they append the statement as one
// line to that database's script file in the program folder.
#include <QString>
#include <functional>

namespace UpgradeRun {

// Own database: executes on mConnOwn, or appends to the own script file. Execution errors
// reach the caller as platform::Error; writing a script line never fails the caller.
void UpdExecSQL(const QString& sql);
// Export database: the same on mConnExport and the export script file.
void UpdExecSQLExport(const QString& sql);

// Script file names for today: <exe>_SQLSCRIPT_yyyymmdd.sql and
// <exe>_<export database>_SQLSCRIPT_yyyymmdd.sql, and their full paths in the program folder.
QString OwnScriptFileName();
QString ExportScriptFileName();
QString ScriptFilePath(const QString& fileName);

// Appends one statement line (code page 874, CR LF) to the file, creating it when missing. An
// open that fails is tried 10 times, pausing 2 seconds after each failure; then the user is asked
// whether to give up: Yes drops this one statement, No starts 10 more tries.
void AppendScriptLine(const QString& path, const QString& sql);

// The pause between tries (milliseconds); tests replace it. An empty function restores the real one.
void SetRetryPause(std::function<void(int)> pause);

}  // namespace UpgradeRun
