#pragma once
// "Save XML File": writes the short declaration document of the editor's declaration into a folder
// the user chooses (creating it on request). Nothing is sent and the status does not change.
//
//     auto* w = new frmSaveXml;   // deletes itself when closed
//     w->mTransno = transno;
//     w->show();

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmSaveXml : public QWidget {
    Q_OBJECT
public:
    explicit frmSaveXml(QWidget* parent = nullptr);

    // Opens a new window for a Ref. No., modeless.
    static frmSaveXml* Open(const QString& transno);

    QString mTransno;  // the Ref. No. to write
    // Creates a folder with every missing parent; failures are passed over.
    static void CreateFolder(const QString& FolderName);

    QLabel* Label1 = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QTreeWidget* tvwXMLDoc = nullptr;

    void btnBrowse_Click();
    void btnSave_Click();
    void btnCancel_Click();

    // The last document written.
    QString mFileName;
    QString mFilePath;

    // The folder text the window starts with.
    static QString DefaultFolder();
};
