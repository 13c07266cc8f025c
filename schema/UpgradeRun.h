#pragma once
// The structure upgrade run: brings the own database (and the export database's customer table)
// from its stored structure version (consedi.version) to the program's, step by step, or writes
// the statements into two script files instead. It works on the program-wide state (connections,
// database kind) and asks and reports through platform::MsgBox, so it runs without a window;
// the main window passes what it must do to itself as hooks.
#include "schema/UpgradeSteps.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace UpgradeRun {

// What the run asks of the main window; any member may be left empty.
struct WindowHooks {
    std::function<void(bool)> setMainWindowEnabled;  // false before the steps, true at the end
    std::function<void()> focusMainWindow;           // after enabling it again
    std::function<void()> showWait;                  // frmWait, modeless
    std::function<void()> unloadWait;
    std::function<void()> closeGeneralRecordset;  // the main window's general-purpose recordset
};

// What the run tells when its steps are done: the update, and that workstations still running an
// earlier program must update it before they send or save (an earlier program does not know what
// the new structure stores).
QString DoneText(double programVersion = UpgradeSteps::kStructureVersion);

// The user name of the lock row in the own database's username table, present while a run
// works. The login refuses this name whatever password is typed.
QString UpgradeLockUserName();
// True when a user name names the lock row as the database finds it: blanks around it and letter
// case do not matter (MS SQL ignores trailing blanks in "=", the embedded kind ignores case).
bool IsUpgradeLockUser(const QString& userName);
// True while a run of this program holds the lock row (from its insert until its release).
bool Running();
// What the lock row holds in ulevel: five characters (digits and capitals) that stand for this
// workstation's name; its UserColor holds the run's process id. A row of this workstation whose
// process no longer runs is of a run that was stopped: the next run removes it, tells the user and
// goes on.
QString UpgradeLockWorkstation();
// The password stored in the lock row: [DATABASE] UPGRADELOCKPASSWORD of mirkav.ini, "KBRM" when
// the file, the key or its value is missing. Nothing checks it; the row is found by its name.
QString UpgradeLockPassword();

// Set by the program: what tells the user, before the run asks, that a send run holds the send lock
// and still gives its signs of life (perhaps another workstation's, as the lock's own judgement of
// it reads); nothing when none does. A send run the update stops part way would leave its work for
// the next one.
inline std::function<std::optional<QString>()> RunningSendText;

// The run of the menu item "Update database structure" (mnuUpdDB). Asks before it changes
// anything, takes the lock row, runs the steps or writes the script files, and reports. It
// reports every error itself and throws nothing but platform::ProgramExit (when a report's Cancel
// ends the program under a test's exit hook).
void mnuUpdDB_Click(const WindowHooks& hooks = {}, double programVersion = UpgradeSteps::kStructureVersion);

// The main window's first activation: reads consedi.version and starts the run when it is below
// the program's version; above it, tells the user so (NewerStructureText) and changes nothing. A
// Null version starts nothing; a version that cannot be read is reported under "(Form)
// MDIForm1::Sub MDIForm_Activate" and the run starts all the same.
void UpgradeAtFirstActivation(const WindowHooks& hooks = {}, double programVersion = UpgradeSteps::kStructureVersion);

// True when a stored version (a consedi.version value) asks for the run: not Null and below.
bool NeedsUpgrade(const QVariant& storedVersion, double programVersion = UpgradeSteps::kStructureVersion);

// While the stored structure (consedi.version) is older than the program's: what a window that
// needs the newer structure tells the user in Thai instead of working (the stored and the
// program's version, the menu item that updates it and who may run it); nothing otherwise, and
// nothing when the version cannot be read.
std::optional<QString> OlderStructureText(const QString& window,
                                          double programVersion = UpgradeSteps::kStructureVersion);

// While the stored structure (consedi.version) is newer than the program's (a later program updated
// the database): what the user is told in Thai at the program's start (`menu` false) or instead of
// the run of "Update database structure" (`menu` true), which changes nothing. Nothing otherwise.
std::optional<QString> NewerStructureText(const QVariant& storedVersion, bool menu,
                                          double programVersion = UpgradeSteps::kStructureVersion);

// A version as the questions show it (format "#.000"): 4.045 -> "4.045", 0 -> ".000".
QString FormatVersion(double version);

// Shows the errors of the own connection's last failure (number " - " description per line), or
// else the given current error unless it is 0x80040E4E; nothing when there is no text.
void ShowADOError(long currentNumber, const QString& currentDescription);

}  // namespace UpgradeRun
