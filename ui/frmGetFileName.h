#pragma once
// The workbook file picker of the dialog result protocol (see DialogResult.h). The choosing
// itself is done by the prompter's open-file dialog, which starts in the folder of the file
// chosen last (the program folder until one was chosen) and offers the workbooks first; this
// class keeps the picker's state and its OK and Cancel rules.
//  - OK with an existing file writes mForm->DirName (its folder), mForm->FileName (bare name)
//    and mForm->ExcelFileName (full path), remembers the folder and closes; OK with a file that
//    does not exist shows "ไม่พบแฟ้ม " and the path and lets the user choose again.
//  - Cancel writes "" into mForm->ExcelFileName only and closes.
#include "platform/Prompter.h"
#include "ui/DialogResult.h"

#include <QList>
#include <QString>

class frmGetFileName {
public:
    frmGetFileName();  // loads the picker (Form_Load)

    static QString Caption();  // "รับข้อมูลจาก Excel file"
    // The filters of the open-file dialog: workbooks (.xlsx, .xls) first, then all files.
    static QList<platform::FileFilter> Filters();

    FileNameResult* mForm = nullptr;  // the calling window, set by the caller before ShowModal
    QString fn;                       // the full path composed by OK

    struct FolderList {
        QString Path;  // the open folder
    } Dir1;
    struct FileList {
        QString FileName;  // the highlighted file, "" for none
    } File1;

    void Form_Load();  // opens the folder of the file chosen last, when it still exists
    // Shows the picker modally; returns when it has closed.
    void ShowModal();
    void Command1_Click();  // OK
    void File1_DblClick();  // same as OK
    void Command2_Click();  // Cancel
    bool IsLoaded() const { return mLoaded; }

private:
    bool mLoaded = false;
};
