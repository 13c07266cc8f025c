#pragma once
// The XML error viewer: the schema-error files ("*.txt") of one VAN inbound folder, the chosen
// file's XML as a tree, and the button that records its errors against their declarations and
// moves the file into the folder's "error" sub-folder.
#include "paperless/XmlTree.h"

#include <QDialog>
#include <memory>

namespace SendHandOver {
class RunHold;
}

class QListWidget;
class QPushButton;
class QTreeWidget;

class frmViewError : public QDialog {
    Q_OBJECT
public:
    explicit frmViewError(QWidget* parent = nullptr);

    // Shows the viewer modally on a folder (the response reader's opening); `hold`: the send run
    // whose reading opened it, through which it records (nothing once the run lost its lock).
    static void ShowOn(const QString& folder, QWidget* parent = nullptr,
                       std::shared_ptr<SendHandOver::RunHold> hold = nullptr);

    // The file list: the folder it lists and its refill.
    void SetFolder(const QString& folder);
    QString Folder() const { return mFolder; }
    void RefreshFiles();

    void File1_Click(const QString& name);
    void FileOpen();
    void Command1_Click();

    QString CurrentFile;  // full path of the file last selected
    XmlTree XMLDoc;       // the file shown

    QListWidget* File1 = nullptr;
    QTreeWidget* tvwXMLDoc = nullptr;
    QPushButton* Command1 = nullptr;

private:
    QString mFolder;
    std::shared_ptr<SendHandOver::RunHold> mHold;
};
