#pragma once
// The dialog result protocol: a window that opens a picker derives from the result type the
// picker writes, clears its result variables, sets the picker's mForm to itself and shows the
// picker modally; afterwards an empty result means nothing was chosen.
//
//     class frmBackup : public QWidget, public DirNameResult { ... };
//     DirName.clear();
//     frmGetDirName picker;
//     picker.mForm = this;
//     picker.ShowModal();
//     if (DirName.isEmpty()) return;
#include <QString>

// Result of the folder picker frmGetDirName.
class DirNameResult {
public:
    QString DirName;  // the chosen folder; "" when cancelled

protected:
    ~DirNameResult() = default;
};

// Result of the file picker frmGetFileName.
class FileNameResult : public DirNameResult {
public:
    QString FileName;       // bare file name
    QString ExcelFileName;  // full path; "" when cancelled

protected:
    ~FileNameResult() = default;
};
