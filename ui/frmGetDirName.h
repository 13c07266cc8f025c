#pragma once
// The folder picker. The choosing itself is done by the prompter's folder dialog; this class
// keeps the picker's state and its OK and Cancel rules: OK with an existing folder answers it and
// closes, OK with a folder that does not exist shows "ไม่พบ Directory " and the folder and lets
// the user choose again, Cancel answers nothing and closes.
//
//     if (const auto folder = frmGetDirName().ShowModal()) ... *folder ...
#include <QString>
#include <optional>

class frmGetDirName {
public:
    // Opens at the folder of the path in the caller's box (a folder, or a file's folder), or at
    // the working folder when the box names none that exists.
    explicit frmGetDirName(const QString& boxPath = QString());
    static QString StartFolder(const QString& boxPath);

    QString fn;  // the folder composed by OK

    struct FolderList {
        QString Path;  // the highlighted folder
    } Dir1;

    // Shows the picker modally; the chosen folder, or nothing when cancelled.
    std::optional<QString> ShowModal();
    // The picker's answer: the folder OK took; nothing before that or after Cancel.
    const std::optional<QString>& Answer() const { return mChosen; }
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    bool IsLoaded() const { return mLoaded; }

private:
    std::optional<QString> mChosen;
    bool mLoaded = false;
};
