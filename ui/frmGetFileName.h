#pragma once
// The workbook file picker. The choosing itself is done by the prompter's open-file dialog, which
// starts in the folder of the file chosen last (the program folder until one was chosen) and offers
// the workbooks first; this class keeps the picker's state and its OK and Cancel rules.
//  - OK with an existing file answers it (its folder, bare name and full path), remembers the
//    folder and closes; OK with a file that does not exist shows "ไม่พบแฟ้ม " and the path and
//    lets the user choose again.
//  - Cancel answers nothing and closes.
//
//     if (const auto file = frmGetFileName().ShowModal()) ... file->ExcelFileName ...
#include "platform/Prompter.h"

#include <QList>
#include <QString>
#include <optional>

class frmGetFileName {
public:
    frmGetFileName();  // loads the picker (Form_Load)

    static QString Caption();  // "รับข้อมูลจาก Excel file"
    // The filters of the open-file dialog: workbooks (.xlsx, .xls) first, then all files.
    static QList<platform::FileFilter> Filters();

    // The picker's answer.
    struct Chosen {
        QString DirName;        // the file's folder
        QString FileName;       // bare file name
        QString ExcelFileName;  // full path
    };

    QString fn;  // the full path composed by OK

    struct FolderList {
        QString Path;  // the open folder
    } Dir1;
    struct FileList {
        QString FileName;  // the highlighted file, "" for none
    } File1;

    void Form_Load();  // opens the folder of the file chosen last, when it still exists
    // Shows the picker modally; the chosen file, or nothing when cancelled.
    std::optional<Chosen> ShowModal();
    // The picker's answer: the file OK took; nothing before that or after Cancel.
    const std::optional<Chosen>& Answer() const { return mChosen; }
    void Command1_Click();  // OK
    void File1_DblClick();  // same as OK
    void Command2_Click();  // Cancel
    bool IsLoaded() const { return mLoaded; }

private:
    std::optional<Chosen> mChosen;
    bool mLoaded = false;
};
