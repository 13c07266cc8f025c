#pragma once
// The reference download window: fetches the customs reference files from the download site
// into the reference folder and imports the goods-unit and package-unit files into the customs
// reference database. Opened modeless from the main window, which owns it; one window at a time.
//
// Every file's outcome (downloaded, not found, failed, imported rows) is collected and listed
// with the closing message. Event handlers are public members named Control_Event; tests call
// them directly and read the controls by objectName.
#include "refdownload/Inet.h"
#include "refdownload/RefImport.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmGetRef : public QWidget {
    Q_OBJECT
public:
    explicit frmGetRef(QWidget* parent = nullptr);
    ~frmGetRef() override;

    // The open window, or nullptr.
    static frmGetRef* Loaded();
    // Creates the window on first use (running Form_Load), owned by `owner` (the main window) so
    // that it stays in front of it, and shows it modeless.
    static frmGetRef* Open(QWidget* owner = nullptr);
    // The folder box's start when no folder was chosen before: "C:\\RF" where drives have letters,
    // else the folder "rf" of the program folder.
    static QString DefaultRefFolder();

    // Set where the editor is linked: refreshes the editor's goods-unit list after the goods-unit
    // import (when the editor is loaded).
    inline static std::function<void()> GoodsUnitsImported;

    QGroupBox* SSFrame1 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* CheckRFPKG = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check9 = nullptr;
    QCheckBox* SSCheck4 = nullptr;
    QCheckBox* SSCheck1 = nullptr;
    QCheckBox* Check11 = nullptr;
    QCheckBox* SSCheck6 = nullptr;
    QVector<QLabel*> Label2;            // 0 to 18: status of each reference file
    QVector<QLabel*> Label1;            // 0: folder caption, 1: address caption
    QLineEdit* Text2 = nullptr;         // download address
    QPushButton* SSCommand4 = nullptr;  // download run
    QLineEdit* Text1 = nullptr;         // reference folder
    QPushButton* SSCommand3 = nullptr;  // Browse
    QPushButton* SSCommand1 = nullptr;  // import
    QLabel* Label3 = nullptr;           // status line
    QPushButton* SSCommand5 = nullptr;  // Internet access
    QPushButton* SSCommand2 = nullptr;  // close or cancel

    refdownload::Inet Inet1;

    QString mRefDir;
    QString mRefFile;
    bool mCancelImport = false;
    bool mCancelAsked = false;  // the cancel command was pressed during an import: the question waits
    bool mAddrChanged = false;
    QStringList mLinks;

    void Form_Load();
    void Text2_Change();
    void SSCommand1_Click();  // import
    void SSCommand2_Click();  // close, or cancel a running download or import
    void SSCommand3_Click();  // folder
    void SSCommand4_Click();  // download run
    void SSCommand5_Click();  // Internet access

    // Downloads one reference file by its number and default base name.
    void GetFile(int number, const QString& defaultName);
    // Transfers "<address box>/<file name>" into the folder box's folder.
    bool TransferFile(const QString& fileName);

    // The outcomes of the last download run, one line per file.
    QStringList DownloadReport;
    // The outcomes of the last import, one per importer run.
    QVector<refdownload::ImportReport> ImportReports;

    bool Busy() const { return mDownloading || mImporting; }

    // The message at the end of an import the user cancelled: what each cancelled file stored,
    // what the reference data holds now and what to do, then every file's outcome.
    QString CancelMessage() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void status(const QString& text);
    // Every file's outcome of the last run, one line each: downloads, then imports.
    QStringList reportLines() const;
    // The message at the end of an import: the fixed text, then every file's outcome.
    QString finalMessage(bool& anyFailure) const;
    bool mDownloading = false;
    bool mImporting = false;
    bool mCancelDownload = false;
    bool mKeepDownloadReport = false;  // the import follows a download run
};
