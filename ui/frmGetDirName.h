#pragma once
// The folder picker of the dialog result protocol (see DialogResult.h). The choosing itself is
// done by the prompter's folder dialog; this class keeps the picker's state and its OK and
// Cancel rules: OK with an existing folder writes it into mForm->DirName and closes, OK with a
// folder that does not exist shows "ไม่พบ Directory " and the folder and lets the user choose
// again, Cancel writes "" into mForm->DirName and closes.
#include "ui/DialogResult.h"

#include <QString>

class frmGetDirName {
public:
    frmGetDirName();

    DirNameResult* mForm = nullptr;  // the calling window, set by the caller before ShowModal
    QString fn;                      // the folder composed by OK

    struct FolderList {
        QString Path;  // the highlighted folder
    } Dir1;

    // Shows the picker modally; returns when it has closed.
    void ShowModal();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    bool IsLoaded() const { return mLoaded; }

private:
    bool mLoaded = false;
};
